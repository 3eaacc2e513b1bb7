/*
 * Shows coin amounts that drift away, messages that follow one another, and particle systems
 * played as a group. `FloatingText` borrows a label from a `SimplePoolGameObject` and gives it
 * back when its drift ends. `InGameMessageHandler` goes round in a circle: the show tween's end
 * starts a delay, the delay starts the hide tween, and that tween's end shows the next queued
 * message.
 */
#include "gui/effects/displays.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "gui/tweens/base_tween.h"

using namespace engine;

namespace {

constexpr float kDriftUnits = 100;
constexpr float kDriftSeconds = 1;

}  // namespace

ENGINE_TYPE(SimplePoolGameObject);
ENGINE_TYPE(FloatingText);
ENGINE_TYPE(InGameMessageHandler);
ENGINE_TYPE(ParticleSystemGroup);

void SimplePoolGameObject::Describe(TypeBuilder<SimplePoolGameObject>& type) {
    type.Field("PreLoadedInstances", &SimplePoolGameObject::PreLoadedInstances)
        .Method("Reclaim", &SimplePoolGameObject::Reclaim);
}

// Hands out the object reclaimed last, still inactive, so the caller must activate it. Gives null
// when the pool is empty and has nothing to clone.
Ref<SceneObject> SimplePoolGameObject::Instantiate() {
    if (_availableInstances.empty()) Grow();
    if (_availableInstances.empty()) return nullptr;
    const Ref<SceneObject> object = _availableInstances.back();
    _availableInstances.pop_back();
    return object;
}

// Give each object back once: a second entry for it would let two callers hold the same object.
void SimplePoolGameObject::Reclaim(Ref<SceneObject> object) {
    object->SetActive(false);
    _availableInstances.push_back(object);
}

// Adds as many clones as there are preloaded instances, each a copy of the first: with 5 listed,
// the pool grows by 5 at a time. With an empty list the loop does not run, so `front` is not
// called on an empty vector.
void SimplePoolGameObject::Grow() {
    for (std::size_t i = 0; i < PreLoadedInstances.size(); ++i) {
        const SceneObject& model = *PreLoadedInstances.front();
        Reclaim(Clone(model, model.Parent()));
    }
}

void FloatingText::Describe(TypeBuilder<FloatingText>& type) {
    type.Field("FollowCamera", &FloatingText::FollowCamera)
        .Field("CanvasRect", &FloatingText::CanvasRect)
        .Field("Pool", &FloatingText::Pool)
        .Method("DisplayCoinEarned", &FloatingText::DisplayCoinEarned);
}

void FloatingText::DisplayCoinEarned(CollisionCoinData collisionCoinData) {
    if (!FollowCamera) FollowCamera = Camera::Main();
    const Vec2 view = FollowCamera->WorldToViewport(collisionCoinData.collisionWorldPosition);
    const Ref<SceneObject> label = Pool->Instantiate();
    if (!label) return;

    label->SetParent(CanvasRect->Owner(), Keep::LocalPose);
    label->SetActive(true);
    // The viewport runs from 0 to 1, so taking off a half measures from its middle. A view of
    // (0.75, 0.5) on a canvas of 1000 by 500 gives (250, 0).
    label->GetComponent<UiRect>()->SetAnchoredPosition((view - 0.5f) * CanvasRect->Size());
    label->GetComponentInChildren<TextGraphic>()->SetText(std::to_string(collisionCoinData.coinsAmount));

    UiGroup& group = *label->GetComponent<UiGroup>();
    // A label that has been used before comes back from the pool faded to 0.
    group.SetAlpha(1);
    TweenProperty(group, &UiGroup::Alpha, &UiGroup::SetAlpha, 0.0f, kDriftSeconds).SetEase(Ease::Linear);
    // Normalised, so that each label drifts equally far, whichever way it goes. The move is
    // relative to the position set above and lasts as long as the fade, so the label is reclaimed
    // once it can't be seen.
    TweenLocalPosition(*label, {Normalized(directions.InsideUnitCircle()) * kDriftUnits, 0}, kDriftSeconds)
        .SetRelative()
        .SetEase(Ease::Linear)
        .OnComplete([pool = Pool, label] {
            // The pool may be destroyed while a label is still drifting.
            if (pool) pool->Reclaim(label);
        });
}

void InGameMessageHandler::Describe(TypeBuilder<InGameMessageHandler>& type) {
    type.Field("MessageDisplayTime", &InGameMessageHandler::MessageDisplayTime)
        .Field("TextField", &InGameMessageHandler::TextField)
        .Field("ShowTween", &InGameMessageHandler::ShowTween)
        .Field("HideTween", &InGameMessageHandler::HideTween)
        .Method("ShowMessage", &InGameMessageHandler::ShowMessage)
        .Method("ShowMessageQueued", &InGameMessageHandler::ShowMessageQueued);
}

void InGameMessageHandler::OnEnable() {
    // The object can be enabled many times but must listen once; a second pair of listeners would
    // start two delays for one message.
    if (std::exchange(subscribed, true)) return;
    ShowTween->OnComplete.AddListener(*this, [this] { OnShowTweenCompleted(); });
    HideTween->OnComplete.AddListener(*this, [this] { OnHideTweenCompleted(); });
}

void InGameMessageHandler::ShowMessage(std::string message) {
    TextField.SetText(std::move(message));
    // Stops a hide in progress, so that it does not work against the show tween.
    HideTween->PauseTween();
    ShowTween->PlayTweenForwardForced();
}

void InGameMessageHandler::ShowMessageQueued(std::string message) {
    if (ShowTween->Tween().IsPlaying() || HideTween->Tween().IsPlaying()) {
        _queuedMessages.push(std::move(message));
    } else {
        ShowMessage(std::move(message));
    }
}

void InGameMessageHandler::OnShowTweenCompleted() {
    // Tweens run on after the object is deactivated, where no task can wait.
    if (Owner().IsActive()) {
        StartTask(HideTweenAfterDelay());
    } else {
        HideTween->PlayTweenForwardForced();
    }
}

// Shows one message for each hide, oldest first; the rest wait for that message to be hidden in
// turn.
void InGameMessageHandler::OnHideTweenCompleted() {
    if (_queuedMessages.empty()) return;
    std::string next = std::move(_queuedMessages.front());
    _queuedMessages.pop();
    ShowMessage(std::move(next));
}

Task InGameMessageHandler::HideTweenAfterDelay() {
    // The display time starts when the show tween has finished, so the tween's own length comes on
    // top.
    co_await Seconds(MessageDisplayTime);
    HideTween->PlayTweenForwardForced();
}

void ParticleSystemGroup::Describe(TypeBuilder<ParticleSystemGroup>& type) {
    type.Field("ParticleSystems", &ParticleSystemGroup::ParticleSystems)
        .Method("Play", &ParticleSystemGroup::Play)
        .Method("PlayWithChildren", &ParticleSystemGroup::PlayWithChildren);
}

// Starts the listed systems in one call, so that the effect begins as a whole; an empty list does
// nothing.
void ParticleSystemGroup::Play() {
    for (const Ref<ParticleSystem>& system : ParticleSystems) system->Play();
}
