#pragma once

#include <queue>
#include <string>
#include <vector>

#include "engine/platform/random.h"
#include "engine/scene/component.h"
#include "framework/bindings/text_field.h"
#include "framework/events/payloads.h"

namespace engine {
class Camera;
class ParticleSystem;
class UiRect;
}  // namespace engine
namespace Brindlewick::Tween::Runtime {
class BaseTween;
}

/// Lends out objects. Each time it runs dry it grows by as many as it began with.
class SimplePoolGameObject : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SimplePoolGameObject>& type);

    void OnCreate() override { _availableInstances = PreLoadedInstances; }

    /// The caller activates it. Empty when the pool was given no objects.
    engine::Ref<engine::SceneObject> Instantiate();
    /// Deactivates it.
    void Reclaim(engine::Ref<engine::SceneObject> object);

    std::vector<engine::Ref<engine::SceneObject>> PreLoadedInstances;  ///< The first is the model for new ones.

private:
    void Grow();

    std::vector<engine::Ref<engine::SceneObject>> _availableInstances;  ///< The last goes out first.
};

/// Shows coins earned as a number that drifts away from their place on the screen and fades.
class FloatingText : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FloatingText>& type);

    void DisplayCoinEarned(CollisionCoinData collisionCoinData);

    engine::Ref<engine::Camera> FollowCamera;  ///< With none, the main camera.
    engine::Ref<engine::UiRect> CanvasRect;    ///< Covers the camera's view.
    engine::Ref<SimplePoolGameObject> Pool;    ///< Of centred rectangles, each with a group and a label.

private:
    engine::RandomSource directions;
};

/// Shows short messages in one label, each between two tweens.
class InGameMessageHandler : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<InGameMessageHandler>& type);

    void OnEnable() override;

    /// Replaces whatever shows.
    void ShowMessage(std::string message);
    /// Waits its turn while a tween plays. A message that stands still is replaced, and the new one gets what is left
    /// of its time.
    void ShowMessageQueued(std::string message);

    float MessageDisplayTime = 0;  ///< Scaled seconds.
    ::TextField TextField;
    engine::Ref<Brindlewick::Tween::Runtime::BaseTween> ShowTween, HideTween;

private:
    void OnShowTweenCompleted();
    void OnHideTweenCompleted();
    engine::Task HideTweenAfterDelay();

    std::queue<std::string> _queuedMessages;
    bool subscribed = false;
};

/// Starts several effects together, each with those below it.
class ParticleSystemGroup : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ParticleSystemGroup>& type);

    void Play();
    void PlayWithChildren() { Play(); }

    std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystems;
};
