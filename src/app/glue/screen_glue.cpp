/*
 * Small components that tie screens to input, the profile, the save notices and the camera. Some
 * pass on an event or a stored value, while others look again after each frame and act on what
 * they find. `EscapeClicks` spreads its work over both frame calls, deciding in `OnFrame` and
 * clicking in `OnAfterFrame`. `MainCameraMask` relies on its enabling and disabling coming in
 * pairs.
 */
#include "app/glue/screen_glue.h"

#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/label.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/date_time.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "run/control/quorvel_gameplay.h"

using engine::Ref;
using engine::TypeBuilder;

ENGINE_TYPE(AnyClickListener);
ENGINE_TYPE(ApplicationPauseListener);
ENGINE_TYPE(EscapeClicks);
ENGINE_TYPE(SaveNotices);
ENGINE_TYPE(ActiveWhile);
ENGINE_TYPE(BestDistance);
ENGINE_TYPE(MainCameraMask);
ENGINE_TYPE(CountdownText);

namespace {

// Tests what a tap at the button's own place would hit. The search goes up through the parents, so
// a label or picture inside the button counts as the button, while anything lying over it makes
// this false, as does a button without a place on the screen.
bool CanBeTapped(const engine::Button& button) {
    const std::optional<engine::Vec2> place = button.ScreenPlace();
    const Ref<engine::SceneObject> hit = place ? engine::HitTestCanvases(*place) : nullptr;
    return hit && hit->GetComponentInParent<engine::Button>().Get() == &button;
}

}  // namespace

void AnyClickListener::Describe(TypeBuilder<AnyClickListener>& type) {
    type.Field("onClick", &AnyClickListener::onClick);
}

void AnyClickListener::OnCreate() {
    engine::Shared<engine::ControlEvents>().onAnyClick.AddListener(*this, [this] { onClick.Invoke(); });
}

void ApplicationPauseListener::Describe(engine::TypeBuilder<ApplicationPauseListener>& type) {
    type.Field("onPaused", &ApplicationPauseListener::onPaused);
}

void SaveNotices::Describe(engine::TypeBuilder<SaveNotices>& type) {
    type.Field("onNotice", &SaveNotices::onNotice);
}

void SaveNotices::OnAfterFrame() {
    // Over a moving car a notice would hide the clock and the road ahead for as long as it takes to read: it waits
    // until the car stops or the run pauses.
    const auto run = QuorvelGameplay::Instance();
    // Leaves before the notices are taken, so they are still there to be told once the race state
    // ends.
    if (run && run->GameState() == QuorvelGameplay::GameplayStates::Racing) return;
    if (const std::vector<std::string> notices = engine::TakeSaveNotices(); !notices.empty()) {
        onNotice.Invoke(engine::Join(notices, "\n"));
    }
}

void EscapeClicks::OnFrame() {
    // The key is checked first, so the hit test runs only when Escape was pressed. The object must
    // carry a `Button`.
    due = engine::Input().KeyPressed(engine::Key::Escape) && CanBeTapped(*Owner().GetComponent<engine::Button>());
}

void EscapeClicks::OnAfterFrame() {
    if (std::exchange(due, false)) Owner().GetComponent<engine::Button>()->Click();
}

void ActiveWhile::Describe(TypeBuilder<ActiveWhile>& type) {
    type.Field("flag", &ActiveWhile::flag)
        .Field("number", &ActiveWhile::number)
        .Field("atLeast", &ActiveWhile::atLeast)
        .Field("met", &ActiveWhile::met)
        .Field("unmet", &ActiveWhile::unmet);
}

void ActiveWhile::OnAfterFrame() {
    // With `number` at 5 and `atLeast` 5 this holds, at 4 it doesn't. The result is written after
    // every frame, so an object that something else switches is soon set back.
    const bool holds = (!flag || flag->Value) && (!number || number->Value >= atLeast.Value());
    if (met) met->SetActive(holds);
    if (unmet) unmet->SetActive(!holds);
}

void BestDistance::Describe(TypeBuilder<BestDistance>& type) {
    type.Field("environment", &BestDistance::environment).Field("onMeters", &BestDistance::onMeters);
}

void BestDistance::OnFirstFrame() {
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    const bool isNamed = environment != QuorvelEnvironment::Environments::None;
    onMeters.Invoke(isNamed ? profile.GetBestMeters(environment) : profile.GetBestMeters());
}

void MainCameraMask::Describe(TypeBuilder<MainCameraMask>& type) {
    type.Field("cullingMask", &MainCameraMask::cullingMask);
}

void MainCameraMask::Exchange() {
    // One swap serves both ways: the first gives the camera our mask and stores its own here, the
    // second puts it back. That needs both calls to find the same main camera; without one,
    // nothing is exchanged.
    if (const Ref<engine::Camera> camera = engine::Camera::Main()) std::swap(camera->cullingMask, cullingMask);
}

void CountdownText::Describe(TypeBuilder<CountdownText>& type) {
    type.Base<UpdateVeskTextTimeSpan>();
}

void CountdownText::SetTextWithFormatPattern(std::int64_t value) {
    const engine::TimeSpan left{value};
    std::string pattern = FormatPattern.Value();
    // Days are asked first, as a day or more also passes the test for hours. One day, two hours,
    // three minutes and four seconds show as 1.02:03:04, even if the pattern had hours of its own.
    if (left.Days() >= 1) {
        pattern = R"(d\.hh\:mm\:ss)";
    } else if (left.TotalHours() >= 1 && pattern.find('h') == std::string::npos) {
        // Ninety minutes would read 30:00 under a pattern of minutes and seconds; here they read
        // 1:30:00. A pattern that has an h is kept.
        pattern = R"(h\:mm\:ss)";
    }
    Label().SetText(engine::FormatDuration(value, pattern));
}
