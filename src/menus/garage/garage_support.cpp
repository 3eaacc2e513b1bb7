/*
 * Gathers what the garage and shop screens share: the swipe and tap rules of a vehicle carousel,
 * helpers for widgets, purchases in either currency, the loan of the main camera and the steps
 * into a run. Carousel remembers drags and taps between frames, so Follow and CoolDown rely on
 * being called steadily. The free functions hold no state of their own and reach the profile,
 * camera and gameplay through their instances. BorrowCamera and ReturnCamera work as a pair, and
 * ReadyRun leaves the gameplay in ReadyToRace, from where StartRace takes it to Racing.
 */
#include "menus/garage/garage_support.h"

#include "core/objects/finite_state_machine.h"
#include "core/objects/manager.h"
#include "data/places.h"
#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "menus/garage/ui_garage_page.h"
#include "progression/economy/quorvel_booster.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/missions/quorvel_achievements.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_gameplay.h"
#include "services/social/quorvel_ingame_hi_score_check.h"
#include "services/sound/quorvel_sounds.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_enter_exit_animations.h"
#include "ui/hud/ui_root.h"

using engine::SceneObject;

// The carousel

float Carousel::ScaleAt(float offCentre, float minScale, float maxScale) {
    constexpr float kShrinkPerScreen = 1.2f, kPlateau = 0.05f;
    // With scales from 0.5 to 1, a vehicle in the centre gets 0.95, one 0.25 screens away gets 1 -
    // 0.3 = 0.7, and one 0.5 away comes to 0.4 but is held at 0.5. The upper limit keeps the size
    // steady within about 0.04 screens of the centre.
    return std::max(minScale,
                    engine::Clamp(maxScale - kShrinkPerScreen * std::abs(offCentre), 0.0f, maxScale - kPlateau));
}

// During a drag this just notes where it began and its latest direction; the move happens in the
// first frame after release.
std::optional<int> Carousel::Follow(UIScroller& scroller, int& selected) {
    constexpr float kLeastSwipe = 0.001f;  // Of a step.
    const float step = scroller.snapSpace().x;
    const int resting = std::abs(scroller.snapX());
    if (scroller.IsDragging()) {
        if (!dragStartIndex) dragStartIndex = resting;
        // The content slides to negative x as the index grows, so this is the distance from the
        // resting place. With a step of 4 and vehicle 2 at rest, an offset of -8.5 gives -0.5,
        // hence a sign of -1, and the release selects 2 - (-1) = 3.
        const float moved = scroller.Offset().x + resting * step;
        if (std::abs(moved) > kLeastSwipe * step) nextSnapIndex = moved > 0 ? 1 : -1;
    } else {
        // If the scroller has already come to another vehicle during the drag, the swipe was long
        // enough by itself and must not add a further step.
        if (nextSnapIndex && dragStartIndex == oldScrollIndex) {
            selected = std::clamp(selected - *nextSnapIndex, 0, kVehicles - 1);
            scroller.easeToSnapX(-selected);
        }
        nextSnapIndex = dragStartIndex = std::nullopt;
    }
    // The index is stored on every call, so a change is reported once and not again in the next
    // frame.
    if (std::exchange(oldScrollIndex, resting) == resting) return std::nullopt;
    return resting;
}

bool Carousel::AcceptTap(const UIScroller& scroller, int selected, int step) {
    constexpr float kCalmSpeed = 2.5f, kTapGapSeconds = 0.3f;
    const int next = selected + step;
    // Wrap serves here as a range check: from vehicle 4 a step of 1 gives 5, which wraps to 0 and
    // so differs, and the tap is refused. A refused tap doesn't restart the timer.
    if (std::abs(scroller.OffsetVelocity().x) >= kCalmSpeed || invisibleButtonsTimer >= 0 || Wrap(next) != next)
        return false;
    invisibleButtonsTimer = kTapGapSeconds;
    return true;
}

void Carousel::CoolDown(float dt) {
    // Stops once below zero, which is the state in which AcceptTap lets a tap through; exactly
    // zero still blocks.
    if (invisibleButtonsTimer >= 0) invisibleButtonsTimer -= dt;
}

namespace garage {

// Widgets

void Show(const SceneObject& parent, std::string_view path, bool shown) {
    Child(parent, path).SetActive(shown);
}

void Show(ObjectRef object, bool shown) {
    if (object) object->SetActive(shown);
}

void Write(const SceneObject& parent, std::string_view path, std::string text) {
    Child<UITextField>(parent, path).SetText(std::move(text));
}

void Write(engine::Ref<UITextField> field, std::string text) {
    if (field) field->SetText(std::move(text));
}

void Reshow(SceneObject& object) {
    object.SetActive(false);
    object.SetActive(true);
}

void SetEnabled(UIButton& button, bool enabled) {
    button.SetState(enabled ? UIButton::StateType::Normal : UIButton::StateType::Disabled);
}

void ShowCurrency(const SceneObject& parent, CurrencyType currency) {
    Show(parent, "coin", currency == CurrencyType::FirstCurrency);
    Show(parent, "diamond", currency == CurrencyType::SecondCurrency);
}

void ShowPrice(const SceneObject& button, int price, CurrencyType currency) {
    Write(button, "tfTextfield", UIRoot::FormatTextNumber(price));
    ShowCurrency(button, currency);
}

void ShowOffer(const SceneObject& button, int price, CurrencyType currency) {
    Write(button, "PriceTextField", UIRoot::FormatTextNumber(price));
    ShowCurrency(Child(button, "Currency"), currency);
}

void ShowPlayArrow(const UIButton& playButton, bool enabled) {
    Show(playButton.Owner(), "Arrow_enable", enabled);
    Show(playButton.Owner(), "Arrow_disable", !enabled);
}

// Elements are found by name, numbered from 1, so the bar's children must be barElement1 upwards
// without gaps. With 3 filled of a length of 5 and six children, 1 to 3 are full, 4 and 5 empty,
// and 6 shows neither.
void FillBar(const SceneObject& bar, int filled, int length) {
    for (int number = 1; number <= bar.ChildCount(); ++number) {
        const SceneObject& element = Child(bar, fmt::format("barElement{}", number));
        Show(element, "full", number <= length && number <= filled);
        Show(element, "empty", number <= length && number > filled);
    }
}

// Level 3 gives barElement4, so the level must be below the number of elements.
engine::Vec3 NextBarElement(const SceneObject& item, int level) {
    return Child(item, fmt::format("Bar/barElement{}", level + 1)).Position();
}

void DestroyEffects(std::vector<ObjectRef>& effects) {
    // The list is emptied before anything is destroyed, so it keeps no references to effects that
    // are gone.
    for (const ObjectRef& effect : std::exchange(effects, {})) engine::Destroy(effect);
}

void HideWebArrows(const SceneObject& page) {
    Show(page.FindChild("InvisibleButtonLeftWeb"), false);
    Show(page.FindChild("InvisibleButtonRightWeb"), false);
}

float NominalWidth(const UITextField& field) {
    constexpr float kCharacterWidth = 0.2f;
    // Counts decoded characters, not bytes, so accented letters don't widen the result: ten
    // characters give 2 units.
    return kCharacterWidth * engine::DecodeUtf8(field.text).size();
}

// Buying

bool CanPay(CurrencyType currency, int cost) {
    return cost >= 0 && Profile().CanAfford(currency, cost);
}

void PayForUnlock(CurrencyType currency, int cost, std::string_view descriptionKey, std::string_view itemName) {
    Profile().BuyItem(currency, cost, true, Translate("popup_amazing"), Translate(descriptionKey), itemName);
}

// The lock and the price are checked before anything changes, and the save comes last so that it
// holds both the payment and the opened tier.
bool BuyTier(int tier, CurrencyType currency, int cost) {
    if (!Profile().IsParkingLotLocked(tier) || !CanPay(currency, cost)) return false;
    PayForUnlock(currency, cost, "popup_unlocked_tier", TierTitle(tier));
    Profile().UnlockParkingLot(tier);
    Profile().SaveWithCars();
    return true;
}

std::string TierTitle(int tier) {
    // A tier outside the table gets the first place's title instead of reading past the end.
    const std::size_t place = tier >= 0 && tier < std::ssize(places::kPlaces) ? static_cast<std::size_t>(tier) : 0;
    return Translate(places::kPlaces[place].titleKey);
}

std::string EarlyUnlockHint(float cost, float level, std::string_view postfixKey) {
    return fmt::format("{} {} {} {} {} {} {}", Translate("buy_for"), cost, Translate("diamonds"), Translate("or"),
                       Translate("unlock_specials_prefix"), level, Translate(postfixKey));
}

// The opening padlock must exist and have a ClipPlayer, while the closed one may be empty.
engine::Task OpenPadlock(ObjectRef opening, ObjectRef closed) {
    constexpr float kOpeningSeconds = 1.5f;
    Reshow(*opening);
    engine::ClipPlayer& player = *opening->GetComponent<engine::ClipPlayer>();
    player.Rewind();
    player.Play();
    // The closed padlock stays until the frame's end, so there is no frame in which neither is
    // seen.
    co_await engine::EndOfFrame();
    Show(closed, false);
    co_await engine::Seconds(kOpeningSeconds);
}

void StartLasting(engine::Task task) {
    UIRoot::Instance()->StartTask(std::move(task));
}

// The main camera

float BorrowCamera(engine::Vec3 position, engine::Vec3 euler) {
    constexpr float kShowroomFieldOfView = 35;
    engine::Camera& camera = *QuorvelGameplay::Instance()->MainCamera();
    // The state machine has to be off, or it could move the camera away from the pose set next.
    camera.GetComponent<FiniteStateMachine>()->SetEnabled(false);
    camera.Owner().SetPose(position, engine::FromEuler(euler));
    // A second call before ReturnCamera would give back the showroom's own 35, so the caller must
    // keep the first value.
    return std::exchange(camera.fieldOfView, kShowroomFieldOfView);
}

void ReturnCamera(float fieldOfView) {
    // Looked up by tag and allowed to be missing, so a page can call this when the camera is
    // already gone. The pose isn't restored here; the state machine takes over again.
    const engine::Ref<engine::Camera> camera = hud::Tagged<engine::Camera>("MainCamera");
    if (!camera) return;
    camera->GetComponent<FiniteStateMachine>()->SetEnabled(true);
    camera->fieldOfView = fieldOfView;
}

float ViewportX(engine::Vec3 point) {
    return QuorvelGameplay::Instance()->MainCamera()->WorldToViewport(point).x;
}

// Starting a run

void TakeFuel() {
    QuorvelFuelManager& tank = *QuorvelFuelManager::Instance();
    if (!tank.IsFuelFreezeActive() && tank.Fuel() > 0) tank.SetFuel(tank.Fuel() - 1);
}

engine::Task ScreensAtRest() {
    while (UIEnterExitAnimations::activeAnimationsCounter() > 0) co_await engine::NextFrame();
}

void ReadyRun(ObjectRef car, ObjectRef baseCar) {
    using enum QuorvelGameplay::GameplayStates;
    QuorvelGameplay& gameplay = *QuorvelGameplay::Instance();
    HorribleHelper::SetCurrentState(HorribleHelper::GameState::IngamePage);
    // A car that is made while the countdown is at zero starts by braking to a halt.
    gameplay.OnInitGameplayTime();
    // By way of Racing, so that Start is a change whatever came before.
    gameplay.ChangeState(Racing);
    // The car is created between Start and ReadyToRace, so whatever reacts to ReadyToRace finds it
    // in place.
    gameplay.ChangeState(Start);
    UIGaragePage::ActivatePlayer(car, true);
    gameplay.CreatePlayerCarByRef(car, baseCar);
    gameplay.ChangeState(ReadyToRace);
}

void PlayRunMusic() {
    const auto sounds = QuorvelSounds::Instance();
    // Music that is already playing goes on without starting afresh.
    if (sounds && !sounds->IsInGameMusicPlaying()) sounds->PlayInGameMusic();
}

void StartRace() {
    // Boosters are saved before the state changes. The high score check and the achievements hear
    // of the run once it is Racing, and either may be absent.
    QuorvelBooster::Instance()->SaveBoosters();
    QuorvelGameplay::Instance()->ChangeState(QuorvelGameplay::GameplayStates::Racing);
    if (const auto rivals = QuorvelIngameHiScoreCheck::Instance()) rivals->OnGameplayStarted();
    if (const auto achievements = QuorvelAchievements::Instance()) achievements->OnRunStarted();
}

}  // namespace garage
