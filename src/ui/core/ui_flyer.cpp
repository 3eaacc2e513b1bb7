/*
 * Plays a pooled animation clip once and hands the object back at the end. UpdateFlyer watches the
 * clip's time, and both it and Stop finish through HandBack. The clip's speed is the switch: 0
 * holds it and 1 runs it.
 */
#include "ui/core/ui_flyer.h"

#include "engine/animation/clip_player.h"
#include "engine/engine.h"

ENGINE_TYPE(UIFlyer);

void UIFlyer::Describe(engine::TypeBuilder<UIFlyer>& type) {
    type.Field("onPlay", &UIFlyer::onPlay)
        .Field("onEnd", &UIFlyer::onEnd)
        .Method("Play", &UIFlyer::Play)
        .Method("Pause", &UIFlyer::Pause)
        .Method("Stop", &UIFlyer::Stop);
}

engine::ClipPlayer& UIFlyer::Player() {
    if (!flyerAnimation) {
        flyerAnimation = Owner().GetComponentInChildren<engine::ClipPlayer>(engine::Inactive::Include);
        flyerAnimation->State().wrap = engine::WrapMode::Hold;
    }
    return *flyerAnimation;
}

void UIFlyer::OnCreate() {
    Player().Play();
}

void UIFlyer::OnDestroy() {
    if (Pool()) Pool()->OnDestroyed(*this);
}

void UIFlyer::OnInstantiation() {
    Player().State().speed = 0;
}

void UIFlyer::OnRequested() {
    Player().Play();
    Player().Rewind();
    // Sampling applies the clip's first pose at once, in place of the one the last use ended on.
    Player().Sample();
    isPlaying = isPaused = false;
}

void UIFlyer::OnFreed() {
    onEnd.Invoke(*this);
    isPlaying = isPaused = false;
}

void UIFlyer::Play() {
    Player().State().speed = 1;
    isPaused = false;
    // isPlaying stays set during a pause, so going on does not raise onPlay again.
    if (!std::exchange(isPlaying, true)) onPlay.Invoke(*this);
}

void UIFlyer::Pause() {
    if (!isPlaying || isPaused) return;
    Player().State().speed = 0;
    isPaused = true;
}

void UIFlyer::Stop() {
    // Clearing the flag first makes a second Stop do nothing, even one from an onEnd handler.
    if (!std::exchange(isPlaying, false)) return;
    Player().Rewind();
    Player().State().speed = 0;
    HandBack();
}

void UIFlyer::UpdateFlyer() {
    if (Player().State().NormalizedTime() >= 1) HandBack();
}

void UIFlyer::HandBack() {
    if (const auto collection = PoolCollection()) collection->Free(*this);
}
