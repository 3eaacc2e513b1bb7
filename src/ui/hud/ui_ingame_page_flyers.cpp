/*
 * Launches the short-lived flyers of the run's HUD page, such as coins, combo, live news and time
 * saved. A launch clones a model or asks UIManager for a named flyer, then hands over its text,
 * path and timing. Events in the world go through PagePoint first, which maps them from the run's
 * camera to the page. Positions carry gOffset, which is zero while the page shows and ten units up
 * while it is hidden, so a flyer launched meanwhile goes up with the page. Disable2DElements and
 * Enable2dElements switch that state.
 */
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "progression/missions/driver_mission.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/ui_shared_data.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/hud_support.h"
#include "ui/hud/ui_ingame_page.h"
#include "ui/hud/ui_root.h"
#include "vehicles/player/player_kinematics.h"

using engine::Ref;
using engine::Vec3;

namespace {

constexpr engine::Vec2 kPageReach{0.85f, 0.625f};  ///< Both are shares of half the screen's width.
// Serves both as the hidden page's position and as the gOffset value by which Disable2DElements
// knows that the page is hidden already.
constexpr Vec3 kOutOfSight{0, 10, 0};
constexpr Vec3 kCoinsFall{0, -2, 0};
constexpr float kWaterfallSpread = 0.75f;
constexpr Vec3 kBehindCar{0, 0, -2.5f};
constexpr int kPoliceCoins = 100;

// UIManager must exist by now. If PlayFlyer returns nothing, the text is dropped silently.
void PlayTextFlyer(const std::string& text, Vec3 position) {
    const Ref<UIFlyer> flyer = UIManager::Instance()->PlayFlyer("SimpleFlyer", position);
    if (flyer) flyer->Owner().GetComponentInChildren<UITextField>()->SetText(text);
}

}  // namespace

// Goes from the world to the main camera's viewport, and from there to the UI camera's world. With
// a half width of 2 the result is held within 1.7 sideways and 1.25 up or down, so an event beyond
// the screen still gets a flyer at the edge. Callers add gOffset afterwards: clamped along with
// the point, an offset of 10 would be pulled back into view.
Vec3 UIIngamePage::PagePoint(Vec3 worldPoint) const {
    const UIManager& manager = *UIManager::Instance();
    const engine::Vec2 onScreen = gameplayManager->MainCamera()->WorldToViewport(worldPoint);
    const Vec3 point = manager.UICamera()->ViewportToWorld({onScreen, 0});
    const engine::Vec2 reach = kPageReach * manager.HalfScreen().x;
    return {glm::clamp(engine::Vec2(point), -reach, reach), point.z};
}

// The model needs a UICoinsFlyer on its root object, since the lookup is dereferenced at once. The
// clone has no text or path until the caller runs one of the Initialize methods on it.
UICoinsFlyer& UIIngamePage::NewFlyer(ObjectRef model) const {
    return *engine::Clone(*model, gOffset, {})->GetComponent<UICoinsFlyer>();
}

void UIIngamePage::OnCoinsForCollision(Vec3 worldPos, int howManyCoins, bool waterfallEffect) {
    // The label and coinsGained both use the multiplied amount: 10 coins at a multiplier of 2 show
    // "20" and pass on 20.
    const int gained = howManyCoins * gameplayManager->MoneyMultiplier();
    const Vec3 start = PagePoint(worldPos) + gOffset;
    // Coins of one waterfall fan out, each drifting up to 0.75 to either side; without the effect
    // they fall straight down.
    const float drift = waterfallEffect ? engine::Random().Float(-kWaterfallSpread, kWaterfallSpread) : 0;
    NewFlyer(coinsFlyer)
        .Initialize({.text = UIRoot::FormatTextNumber(gained),
                     .initPosition = start,
                     .goalPosition = start + kCoinsFall + drift * engine::kRight + gOffset,
                     .scaleSpeed = 7,
                     .timeToExit = 0.85f,
                     .coinsGained = gained});
}

void UIIngamePage::DestroyLiveNewsFlyer() {
    engine::Destroy(liveNewsFlyerRef);
}

void UIIngamePage::OnLiveNews(float duration) {
    // Only one news flyer lives at a time. The old one has to go before the ref is overwritten, or
    // nothing here could remove it any more.
    DestroyLiveNewsFlyer();
    UICoinsFlyer& flyer = NewFlyer(liveNewsFlyer);
    liveNewsFlyerRef = flyer.Owner();
    const auto flight = [&](float y, float goalX) {
        return UICoinsFlyer::CoinsFlyerData{.initPosition = Vec3(0, y, 0) + gOffset,
                                            .goalPosition = Vec3(goalX, y, 0) + gOffset,
                                            .scaleSpeed = 4,
                                            .timeInIdle = duration,
                                            .timeToExit = 0.85f,
                                            .flyerWidth = 1.8f};
    };
    if (!HORIZONTAL_PROGRESS_BAR) return flyer.InitializeWithPercentageY(flight(0.87f, -2));
    // It keeps below the mission's panel while that shows.
    const missions::DriverMission* mission = hud::CurrentMission();
    // The height is 0.5 only if there is a mission and it is done; an unfinished mission and no
    // mission at all both give 0.07.
    flyer.InitializeWithPercentageY2(flight(mission && mission->Done() ? 0.5f : 0.07f, -2.2f));
}

// Does nothing for a multiplier of zero or less, or without a car. The start lies 2.5 units back
// along the world's z axis, whichever way the car points, and the flyer travels two lengths of
// direction from there.
void UIIngamePage::StartPlayerComboFlyier(Vec3 direction) {
    const int combo = uiSharedData->ScoreDistanceMultiplier();
    if (combo <= 0 || !playerKinematics) return;
    const Vec3 start = PagePoint(playerKinematics->Owner().Position() + kBehindCar) + gOffset;
    UICoinsFlyer& flyer = NewFlyer(comboPlayerFlyer);
    // Kept so that OnTutorialPopupShown can remove the latest combo flyer early.
    comboPlayerFlyerRef = flyer.Owner();
    flyer.Initialize({.text = fmt::format("{} {}", hud::Translate("combo"), UIRoot::FormatTextNumber(combo)),
                      .initPosition = start,
                      .goalPosition = start + 2.0f * direction,
                      .scaleSpeed = 7,
                      .timeInIdle = 0.6f,
                      .fadeAfter = 0.2f,
                      .fadeSpeed = 10,
                      .flashAfter = 0,
                      .flashTime = 0.5f});
}

void UIIngamePage::OnTutorialPopupShown() {
    engine::Destroy(comboPlayerFlyerRef);
}

void UIIngamePage::OnPoliceDestroyed() {
    LaunchTurboFlyer(hud::Translate("police_destroyed"), gOffset + engine::kUp);
    NewFlyer(coinsFlyer)
        .InitializeWithPercentage({.text = UIRoot::FormatTextNumber(kPoliceCoins),
                                   .initPosition = Vec3(0.2f, 1.2f, 0) + gOffset,
                                   .goalPosition = Vec3(0.91f, 1.93f, 0) + gOffset,
                                   .scaleSpeed = 2.5f,
                                   .timeInIdle = 0.5f,
                                   .coinsGained = kPoliceCoins});
}

void UIIngamePage::OnTimeSaved(int seconds) {
    NewFlyer(timeSavedFlyer)
        .InitializeWithPercentage(
            {.text = fmt::format("{}: {}", hud::Translate("time_saved"), UIRoot::FormatTextNumber(seconds)),
             .initPosition = Vec3(0, 0.8f, 0) + gOffset,
             .goalPosition = Vec3(0, 3, 0) + gOffset,
             .scaleSpeed = 2.5f,
             .timeInIdle = 0.5f});
}

// Adds its own kUp but not gOffset, which the caller must put into offset. OnPoliceDestroyed
// passes gOffset plus kUp, so its text starts two kUp above the page's origin.
void UIIngamePage::LaunchTurboFlyer(const std::string& text, Vec3 offset) {
    PlayTextFlyer(text, offset + engine::kUp);
}

void UIIngamePage::OnLaunchTimeStoppedFlyer() {
    OnDestroyTimeStoppedFlyer();
    timeStopped = engine::Clone(*timeStoppedFlyer);
    if (const auto player = timeStopped->GetComponentInChildren<engine::ClipPlayer>()) player->Play();
    // This clone was made without a position, so the offset is added to the one it came with
    // instead of replacing it.
    timeStopped->SetPosition(timeStopped->Position() + gOffset);
}

void UIIngamePage::OnDestroyTimeStoppedFlyer() {
    engine::Destroy(timeStopped);
}

void UIIngamePage::Test_LaunchHiScoreFlyer(const std::string& text, Ref<engine::Sprite> opponentsPicture) {
    if (const auto flyer = UIManager::Instance()->PlayFlyer("SimpleFlyerWithPictures", gOffset)) {
        hud::Child<engine::SpriteRenderer>(flyer->Owner(), "opponents_avatar/fb_user").sprite = opponentsPicture;
    }
    PlayTextFlyer(text, gOffset);
}

void UIIngamePage::Disable2DElements() {
    // A second call in a row must not save again: it would store the hidden position, and
    // Enable2dElements would then leave the page out of sight.
    if (gOffset != kOutOfSight) ingamePosition = Owner().LocalPosition();
    Owner().SetLocalPosition(kOutOfSight);
    gOffset = kOutOfSight;
    SetFpsColor(engine::kClear);
}

void UIIngamePage::Enable2dElements() {
    Owner().SetLocalPosition(ingamePosition);
    gOffset = {};
    SetFpsColor(engine::kWhite);
}

// The text is a sibling of the page, so moving the page does not hide it; it is made transparent
// instead. Without such a sibling nothing happens.
void UIIngamePage::SetFpsColor(engine::Color color) const {
    const ObjectRef sibling = Owner().FindChild("../fpsText");
    const Ref<UITextField> field = sibling ? sibling->GetComponent<UITextField>() : nullptr;
    if (!field) return;
    field->color = color;
    field->ApplyParameters();
}
