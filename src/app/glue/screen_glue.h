#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/layers.h"
#include "framework/bindings/text_bindings.h"
#include "framework/variables/variables.h"
#include "run/control/quorvel_environment.h"

/// Raises `onClick` for every canvas button and toggle that is not silent. One is enough for the whole game.
class AnyClickListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AnyClickListener>& type);

    void OnCreate() override;

    engine::Event<> onClick;
};

/// Raises `onPaused` when the player leaves the application.
class ApplicationPauseListener : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ApplicationPauseListener>& type);

    void OnApplicationPause(bool paused) override {
        if (paused) onPaused.Invoke();
    }

    engine::Event<> onPaused;
};

/// Tells the player what went wrong with the saves, each thing once: a damaged save set aside, progress not being
/// saved. A player who started the game from the desktop sees no log.
class SaveNotices : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SaveNotices>& type);

    void OnAfterFrame() override;

    engine::Event<std::string> onNotice;  ///< With the sentences, a line each; each names the data folder.
};

/// Makes Escape click the button on this object, provided that a finger could: so only the topmost screen answers.
class EscapeClicks : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EscapeClicks>&) {}

    void OnFrame() override;
    void OnAfterFrame() override;

private:
    bool due = false;  ///< The click waits until all have looked, as it may uncover another such button.
};

/// Keeps one of two objects active, by whether `flag` is set and `number` has reached `atLeast`. Whatever is not
/// given counts as met.
class ActiveWhile : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ActiveWhile>& type);

    void OnFirstFrame() override { OnAfterFrame(); }
    void OnAfterFrame() override;

    engine::Ref<BoolVariable> flag;
    engine::Ref<IntVariable> number;
    IntReference atLeast;
    engine::Ref<engine::SceneObject> met, unmet;
};

/// Tells, as it starts, the profile's longest run in one place: by default, the one that is set up.
class BestDistance : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BestDistance>& type);

    void OnFirstFrame() override;

    QuorvelEnvironment::Environments environment = QuorvelEnvironment::Environments::None;
    engine::Event<int> onMeters;
};

/// Has the main camera see only these layers for as long as this is enabled.
class MainCameraMask : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MainCameraMask>& type);

    void OnEnable() override { Exchange(); }
    void OnDisable() override { Exchange(); }

private:
    void Exchange();

    engine::LayerMask cullingMask;  ///< While enabled, the camera's own.
};

/// A countdown that shows the hours once an hour or more is left, and the days once a day or more, whatever its
/// pattern leaves out: a device clock set back leaves far longer than the pattern was written for.
class CountdownText : public UpdateVeskTextTimeSpan {
public:
    static void Describe(engine::TypeBuilder<CountdownText>& type);

    void SetTextWithFormatPattern(std::int64_t value) override;
};
