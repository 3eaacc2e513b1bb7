/*
 * Takes a text through growing, waiting and flying, and pays out its coins or score at the goal.
 * Each initializer turns its own kind of coordinates into positions and hands over to one common
 * start, which copies the data; the copy's times are then counted down in place. A frame handles
 * the flash first and the state second, so a fade's alpha has the last word over the flash's
 * colour.
 */
#include "ui/hud/ui_coins_flyer.h"

#include "core/objects/manager.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "progression/missions/quorvel_achievements.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"

using engine::Vec2;
using engine::Vec3;

ENGINE_TYPE(UICoinsFlyer);

namespace {

constexpr float kStartScale = 0.1f;
constexpr float move_speed = 4;
constexpr float kArrivalDistance = 0.2f;
constexpr float kFlashesPerSecond = 16;  ///< How fast a flash comes and goes.
constexpr float kFlashSwell = 0.25f;
constexpr float kRightEdgeOverhang = 0.9f;

}  // namespace

void UICoinsFlyer::CoinsFlyerData::Describe(engine::TypeBuilder<CoinsFlyerData>& type) {
    using Data = CoinsFlyerData;
    type.Field("text", &Data::text)
        .Field("initPosition", &Data::initPosition)
        .Field("goalPosition", &Data::goalPosition)
        .Field("scaleSpeed", &Data::scaleSpeed)
        .Field("timeInIdle", &Data::timeInIdle)
        .Field("timeToExit", &Data::timeToExit)
        .Field("coinsGained", &Data::coinsGained)
        .Field("scoreGained", &Data::scoreGained)
        .Field("flyerWidth", &Data::flyerWidth)
        .Field("fadeAfter", &Data::fadeAfter)
        .Field("fadeSpeed", &Data::fadeSpeed)
        .Field("flashColor", &Data::flashColor)
        .Field("flashAfter", &Data::flashAfter)
        .Field("flashTime", &Data::flashTime);
}

void UICoinsFlyer::Describe(engine::TypeBuilder<UICoinsFlyer>& type) {
    type.Method("Initialize", &UICoinsFlyer::Initialize)
        .Method("InitializeWithPercentage", &UICoinsFlyer::InitializeWithPercentage)
        .Method("InitializeWithPercentageY", &UICoinsFlyer::InitializeWithPercentageY)
        .Method("InitializeWithPercentageY2", &UICoinsFlyer::InitializeWithPercentageY2);
}

void UICoinsFlyer::OnCreate() {
    if (const auto text = Owner().FindChild("Text")) flyierTextfield = text->GetComponent<UITextField>();
    if (const auto stroke = Owner().FindChild("Text/stroke")) flyierStroke = stroke->GetComponent<UITextField>();
}

void UICoinsFlyer::Begin(const CoinsFlyerData& data, Vec3 start, Vec3 goal) {
    flight = data;
    flight.goalPosition = goal;
    // Switched off for every start; `Initialize` puts the delay back afterwards.
    flight.flashAfter = -1;
    state = FlyerState::SCALING;
    currentAlpha = 1;
    Owner().SetPosition(start);
    Owner().SetLocalScale(Vec3(kStartScale));
    if (flyierTextfield) flyierTextfield->SetText(data.text);
}

void UICoinsFlyer::Initialize(const CoinsFlyerData& data) {
    Begin(data, data.initPosition, data.goalPosition);
    // `UpdateFlash` uses the text field without a check, so a flyer without one must not get a
    // flash.
    if (flyierTextfield) flight.flashAfter = data.flashAfter;
}

void UICoinsFlyer::InitializeWithPercentage(const CoinsFlyerData& data) {
    const Vec3 half{UIManager::Instance()->HalfScreen(), 0};
    Begin(data, half * data.initPosition, half * data.goalPosition);
}

// In these two, the goal's x counts in aspects rather than in half screens.
void UICoinsFlyer::InitializeWithPercentageY(const CoinsFlyerData& data) {
    const Vec2 half = UIManager::Instance()->HalfScreen();
    // With half a screen of 1.5 by 1, a width of 0.4 starts at x = -1.1, and a goal x of 0.2
    // becomes 0.3.
    Begin(data, {data.flyerWidth - half.x, half.y * data.initPosition.y, 0},
          {half.x / half.y * data.goalPosition.x, half.y * data.goalPosition.y, 0});
}

void UICoinsFlyer::InitializeWithPercentageY2(const CoinsFlyerData& data) {
    const Vec2 half = UIManager::Instance()->HalfScreen();
    // Mirrors the left-hand start, plus the overhang: with the same numbers it starts at 2.0,
    // beyond the edge at 1.5, and heads for -0.3.
    Begin(data, {half.x - data.flyerWidth + kRightEdgeOverhang, half.y * data.initPosition.y, 0},
          {-half.x / half.y * data.goalPosition.x, half.y * data.goalPosition.y, 0});
}

void UICoinsFlyer::OnFrame() {
    const float dt = TimeManager::Master().DeltaTime();
    UpdateFlash(dt);
    switch (state) {
        case FlyerState::SCALING: return Grow(dt);
        case FlyerState::IDLE:
            if ((flight.timeInIdle -= dt) < 0) state = FlyerState::MOVING;
            return;
        case FlyerState::MOVING: Fly(dt); return Fade(dt);
    }
}

void UICoinsFlyer::UpdateFlash(float dt) {
    // A delay of 0 flashes on the first frame. Setting it to -1 afterwards keeps the flash from
    // starting twice.
    if (!flashing && flight.flashAfter >= 0 && (flight.flashAfter -= dt) <= 0) {
        flight.flashAfter = -1;
        flashing = true;
        baseColor = flyierTextfield->color;
        flashLerp = 0;
    }
    if (!flashing) return;
    // While `flashTime` lasts the flash swells and holds, then it runs backwards. At 16 a second,
    // either way takes a sixteenth of a second.
    const bool holding = (flight.flashTime -= dt) > 0;
    flashLerp = engine::Clamp01(flashLerp + (holding ? dt : -dt) * kFlashesPerSecond);
    // Cleared before the last values are written, so the frame that ends the flash still puts back
    // scale 1 and the base colour.
    flashing = holding || flashLerp > 0;
    Owner().SetLocalScale(Vec3(1 + kFlashSwell * flashLerp));
    flyierTextfield->color = engine::Lerp(baseColor, flight.flashColor, flashLerp);
    flyierTextfield->ApplyParameters();
}

void UICoinsFlyer::Grow(float dt) {
    // From 0.1 with a speed of 3, full size takes 0.3 seconds. The cap yields exactly 1, which the
    // comparison below relies on.
    const float scale = std::min(Owner().LocalScale().x + dt * flight.scaleSpeed, 1.0f);
    Owner().SetLocalScale(Vec3(scale));
    if (scale == 1) state = FlyerState::IDLE;
}

void UICoinsFlyer::Fly(float dt) {
    // On the screen's plane: the flight never changes its depth.
    const Vec2 way = flight.goalPosition - Owner().Position();
    if (glm::length(way) <= kArrivalDistance) return Arrive();
    // A share of the way that is left, so the flight slows towards the goal: with a `timeToExit`
    // of 1, a frame of 0.02 seconds covers 8% of it. It would only creep closer, hence the arrival
    // distance. Without a `timeToExit` it jumps to the goal and arrives on the next frame.
    const float share = flight.timeToExit > 0 ? std::min(dt * move_speed / flight.timeToExit, 1.0f) : 1;
    Owner().SetPosition(Owner().Position() + Vec3(way * share, 0));
}

void UICoinsFlyer::Fade(float dt) {
    // Counted only while moving. The default `fadeAfter` of -1 fades from the first frame of the
    // flight, given a speed above 0.
    if (flight.fadeSpeed <= 0 || (flight.fadeAfter -= dt) >= 0) return;
    currentAlpha = std::max(currentAlpha - dt * flight.fadeSpeed, 0.0f);
    for (const auto& field : {flyierTextfield, flyierStroke}) {
        if (!field) continue;
        field->color.a = currentAlpha;
        field->ApplyParameters();
    }
}

void UICoinsFlyer::Arrive() {
    engine::Destroy(Owner());
    // Coins go before score, so a flyer that carries both credits only the coins. The gameplay
    // object must exist by then, while the achievements may be absent.
    if (const int coins = flight.coinsGained; coins > 0) {
        QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
        gameplay.SetCoinsCollected(gameplay.CoinsCollected() + coins);
        if (const auto achievements = QuorvelAchievements::Instance()) {
            achievements->AchievementEvent(QuorvelAchievements::AchievementType::COINS_MEDIUM, coins);
            achievements->AchievementEvent(QuorvelAchievements::AchievementType::COINS_HARD, coins);
        }
    } else if (flight.scoreGained > 0) {
        UISharedData::Find()->AddScore(flight.scoreGained);
    }
}
