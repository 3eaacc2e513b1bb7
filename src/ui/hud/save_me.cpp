/*
 * Counts an offer's seconds down in a task that steps once a frame on the unscaled clock and
 * reports each change as a share of the duration. Pausing leaves the task alive but idle, while
 * stopping drops its handle, so that the next start begins from the full duration. The near-or-far
 * choice is settled on enable and kept for the later answer.
 */
#include "ui/hud/save_me.h"

#include "engine/engine.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_save_me_item.h"

ENGINE_TYPE(SaveMe);
ENGINE_TYPE(SaveMeChoice);

namespace {

// Held by the engine rather than by an item, so the static accessors below work without one.
struct SaveMeSession {
    bool isFirstTime = false;
};

}  // namespace

bool UISaveMeItem::IsFirstTimeInSession() {
    return engine::Shared<SaveMeSession>().isFirstTime;
}

void UISaveMeItem::SetIsFirstTimeInSession(bool first) {
    engine::Shared<SaveMeSession>().isFirstTime = first;
}

void SaveMe::Describe(engine::TypeBuilder<SaveMe>& type) {
    type.Field("Duration", &SaveMe::Duration)
        .Field("TimeIsUp", &SaveMe::TimeIsUp)
        .Field("NormalizedTimeLeftEvent", &SaveMe::NormalizedTimeLeftEvent)
        .Method("StartCountdown", &SaveMe::StartCountdown)
        .Method("PauseCountdown", &SaveMe::PauseCountdown)
        .Method("ResumeCountdown", &SaveMe::ResumeCountdown)
        .Method("StopCountdown", &SaveMe::StopCountdown)
        .Method("SetTimeLeft", &SaveMe::SetTimeLeft);
}

void SaveMe::StartCountdown() {
    if (_countdown) {
        ResumeCountdown();
    } else {
        _countdown = StartTask(Countdown());
    }
}

void SaveMe::StopCountdown() {
    if (_countdown) _countdown->Stop();
    _countdown.reset();
}

void SaveMe::SetTimeLeft(float seconds) {
    // With a `Duration` of 5, 2 seconds left are reported as 0.4. A `Duration` of 0 reports 0
    // instead of dividing.
    _timeLeft = seconds;
    NormalizedTimeLeftEvent.Invoke(Duration > 0 ? seconds / Duration : 0);
}

engine::Task SaveMe::Countdown() {
    SetTimeLeft(Duration);
    // The field is read anew each frame, so a `SetTimeLeft` from outside moves a running
    // countdown.
    while (_timeLeft > 0) {
        if (!_paused) SetTimeLeft(_timeLeft - engine::Time().UnscaledDelta());
        co_await engine::NextFrame();
    }
    TimeIsUp.Invoke();
}

void SaveMeChoice::Describe(engine::TypeBuilder<SaveMeChoice>& type) {
    type.Field("near", &SaveMeChoice::near)
        .Field("far", &SaveMeChoice::far)
        .Field("onNear", &SaveMeChoice::onNear)
        .Field("onFar", &SaveMeChoice::onFar)
        .Method("Take", &SaveMeChoice::Take);
}

void SaveMeChoice::OnEnable() {
    // Asked once and kept, so `Take` answers for the object that was shown even if the car's state
    // has changed since.
    isNear = hud::StoppedJustShortOfCheckpoint();
    if (near) near->SetActive(isNear);
    if (far) far->SetActive(!isNear);
}

void SaveMeChoice::Take() {
    (isNear ? onNear : onFar).Invoke();
}
