/*
 * Takes the prize wheel from a button press or a clockwise swipe to the paid reward. Either input
 * leads to StartSpin, and the enter and exec handlers then carry the spin through its states:
 * Spinning, EndSpin, CollectReward and back to RotateDots. The goal slice is drawn before the
 * wheel moves, and the braking is computed so that the wheel stops there, but the prize is read
 * from the slice that the pointer shows at rest. The swipe and the spin share wheelSpeed and the
 * hinge motor, so OnFrame drops the swipe while a spin runs.
 */
#include "core/time/time_manager.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body_2d.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "menus/popups/popup_support.h"
#include "menus/popups/ui_wheel_popup.h"
#include "menus/popups/wheel_pieces.h"
#include "progression/missions/quorvel_achievements.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_text_field.h"
#include "ui/hud/ui_root.h"

using namespace popups;
using engine::Vec2;

namespace {

// Angles are in degrees, and speeds in degrees a second.
constexpr float kTurn = 360;
constexpr float kSliceAngle = kTurn / UIWheelPopup::kSliceCount;
constexpr float kSlowestButtonSpin = 300, kFastestButtonSpin = 500;
constexpr float kAimSpread = 12;
/// These stop the wheel just short of the rich slice, or just past it.
constexpr float kNearMissOffsetAfter = 24, kNearMissOffsetBefore = -13;
constexpr float kMotorTorque = 10000;
constexpr float kSpinMusicVolume = 0.3f;
constexpr float kEndSpinSeconds = 1.2f, kPrizeBlinkSeconds = 0.2f;
constexpr engine::Vec3 kPrizeIconOffset{1.2f, 0.1f, 0};

constexpr float kPointerStartAngle = 22, kPointerDrift = 0.9f;
constexpr float kPointerStiffness = 150, kPointerMaxTorque = 30;

constexpr std::size_t kMaxTouches = 4;
constexpr float kShortestSwipe = 0.1f;  ///< Screen heights.
constexpr float kSwipeSpeedKept = 0.65f;

// A faster start gets a longer way: 300 degrees a second gives two extra turns, 400 gives three
// and 480 gives four. OnSpinEnter divides by that way, so the braking doesn't grow with the full
// square of the speed.
float ExtraTurnsAt(float speed) {
    if (speed > 450) return 4 * kTurn;
    return speed > 350 && speed < 450 ? 3 * kTurn : 2 * kTurn;
}

bool HasSpins() {
    return PlayerPersistentData::Instance()->ExtraSpin() > 0;
}

}  // namespace

// Setting noSpinPopupShowed keeps UpdateSwipe from showing the same popup again when the touch
// that pressed the button also counts as a swipe.
void UIWheelPopup::Signal_OnSpinWheelRelease() {
    if (IsSpinning()) return;
    if (HasSpins()) return StartSpin(false);
    ShowNoMoreSpinPopup(true);
    noSpinPopupShowed = true;
}

// spinFromSwipe has to be set before the state changes, because OnSpinEnter reads it to decide
// whether the goal and the speed are already chosen.
void UIWheelPopup::StartSpin(bool fromSwipe) {
    PlayClick();
    spinFromSwipe = fromSwipe;
    SetState(WheelStates::Spinning);
}

// Spends one spin and fixes the whole course of the wheel: how far it turns and how hard it
// brakes. The isWheelRotating test keeps a second entry from spending another spin.
void UIWheelPopup::OnSpinEnter() {
    ForgetStoredLayout();
    if (!wheelHinge || isWheelRotating) return;
    isWheelRotating = true;
    // After a swipe, UpdateSwipe has already drawn goalSlice and set wheelSpeed, and drawing again
    // here would discard the player's own speed.
    if (!spinFromSwipe) {
        goalSlice = ComputeReward();
        wheelSpeed = engine::Random().Float(kSlowestButtonSpin, kFastestButtonSpin);
    }
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    profile.SetExtraSpin(profile.ExtraSpin() - 1);
    UpdateInterface();
    spinButton->SetState(UIButton::StateType::Disabled);
    extraSpinButtonTr->GetComponent<UIButton>()->SetState(UIButton::StateType::Disabled);

    swipeRotation = 0;
    prevRotation = wheelRb->Owner().Euler().z;
    // The way back from a full turn to the middle of the goal slice. The last slice needs just
    // half a slice, and each lower index adds a whole one.
    const float toGoal = static_cast<float>(kSliceCount - 1 - goalSlice) * kSliceAngle + kSliceAngle / 2;
    // Subtracting (kTurn - prevRotation) cancels the angle at which the wheel starts. With toGoal
    // 45, two extra turns, a start at 90 and no offset, the way is 45 + 720 - 270 = 495. Turning
    // clockwise lowers the angle, so the wheel ends at 90 - 495 = -405, which is the same as -45,
    // whatever the start was.
    deltaRot = toGoal + ExtraTurnsAt(wheelSpeed) - (kTurn - prevRotation) + TakeAimOffset();
    // Constant braking that uses up the speed exactly over deltaRot, from v² = 2ad. At 400 degrees
    // a second over 800 degrees it is 160000 / 1600 = 100.
    angDec = wheelSpeed * wheelSpeed / (2 * deltaRot);
}

// A pending near miss is used once: reading nearWinDirection also clears it, so the next spin gets
// a random offset again unless it is set anew.
float UIWheelPopup::TakeAimOffset() {
    const int side = std::exchange(nearWinDirection, 0);
    if (side == 0) return engine::Random().Float(-kAimSpread, kAimSpread);
    return side > 0 ? kNearMissOffsetAfter : kNearMissOffsetBefore;
}

// Measures how far the wheel has really turned since the last frame and derives the motor speed
// from what is left. The spin ends when swipeRotation reaches deltaRot.
void UIWheelPopup::OnSpinExec() {
    if (const auto sounds = QuorvelSoundsManager::Instance()) sounds->SetMusicVolume(kSpinMusicVolume);
    UpdateKinematic();
    const float angle = wheelRb->Owner().Euler().z;
    const float turned = std::exchange(prevRotation, angle) - angle;
    // Clockwise turning lowers the angle, which jumps up by a full turn at zero. From 10 to 350
    // the difference is -340, and adding 360 gives the true 20 degrees. This holds as long as the
    // wheel turns less than half a turn in a frame.
    swipeRotation += turned < -kTurn / 2 ? turned + kTurn : turned;

    // The speed follows from the way left, so uneven frames don't move the point where it stops.
    wheelSpeed = std::sqrt(std::max(0.0f, 2 * angDec * (deltaRot - swipeRotation)));
    DriveWheel();
    if (wheelSpeed > 0) return;
    wheelRb->SetAngularVelocity(0);
    isWheelRotating = false;
    SetState(WheelStates::EndSpin);
    engine::Log("swipeRotation: {}", swipeRotation);
}

void UIWheelPopup::DriveWheel() const {
    if (wheelHinge) wheelHinge->SetMotor(wheelSpeed, kMotorTorque);
}

// The result

void UIWheelPopup::OnEndSpinEnter() {
    endSpinTimer = kEndSpinSeconds;
    blinkingTimer = kPrizeBlinkSeconds;
    blinkState = false;
    currentSlice = spinArrow->CurrentSliceActive();
    const auto shown = std::ranges::find(slices, currentSlice);
    if (shown == slices.end()) {
        engine::LogError("{} stopped with its pointer on no slice", Path());
        SetState(WheelStates::RotateDots);
        return UpdateInterface();
    }
    lastPrizeIndex = static_cast<int>(shown - slices.begin());
}

// The pointer has left the slice lit, so the first blink, after 0.2 seconds, turns it off, and
// later ones alternate until 1.2 seconds have passed.
void UIWheelPopup::OnEndSpinExec() {
    UpdateKinematic();
    const float dt = TimeManager::Master().DeltaTime();
    blinkingTimer -= dt;
    if (blinkingTimer <= 0) {
        blinkingTimer = kPrizeBlinkSeconds;
        currentSlice->SetLit(std::exchange(blinkState, !blinkState));
    }
    endSpinTimer -= dt;
    if (endSpinTimer <= 0) SetState(WheelStates::CollectReward);
}

// Only shows the prize. The payment waits for OnPopupClosed, which is hooked to the Collect button
// here, so lastPrizeIndex must stay untouched until then.
void UIWheelPopup::OnCollectRewardEnter() {
    const WheelItem& prize = wheelItems.at(lastPrizeIndex);
    UIWheelFeedbackPopup& result = *BringUp(resultPopup).GetComponent<UIWheelFeedbackPopup>();
    result.numText->SetText(UIRoot::FormatTextNumber(prize.quantity));
    Child<UIButton>(result.Owner(), "content/CollectButton").onReleaseEvent.AddTarget(Owner(), "OnPopupClosed");
    if (const auto achievements = QuorvelAchievements::Instance();
        achievements && prize.item == config::WheelPrize::Diamond) {
        achievements->AchievementEvent(QuorvelAchievements::AchievementType::SPIN_DIAMOND, 1);
    }
    result.icon->sprite =
        Child(currentSlice->Owner(), "icons").GetComponentInChildren<engine::SpriteRenderer>()->sprite;
    result.icon->Owner().SetLocalPosition(result.numText->Owner().LocalPosition() + kPrizeIconOffset);
    result.SetText(Translate("great_spin"), Translate("you_win"));
    StartFireworks(Owner(), "content/fireworks");
}

// Taking the index and leaving -1 behind before paying means that a repeated call returns early
// and can't pay the same prize twice.
void UIWheelPopup::OnPopupClosed(engine::Ref<UIButton> button) {
    if (button) button->onReleaseEvent.RemoveTarget(Owner());
    if (lastPrizeIndex < 0) return;
    GetYourReward(wheelItems.at(std::exchange(lastPrizeIndex, -1)));
    SetState(WheelStates::RotateDots);
    UpdateInterface();
}

// The bodies

void UIWheelPopup::SetBodiesKinematic(bool kinematic) const {
    wheelRb->SetKinematic(kinematic);
    redArrow->SetKinematic(kinematic);
    redArrow->Owner().SetLocalEuler({0, 0, kPointerStartAngle});
}

// While a tween moves the wheel, physics must not pull on its bodies, so they are kinematic until
// it ends. Work is done only when that changes. On arrival, the pointer's place is stored for the
// next move, and the hinges get the new positions of their anchor points, which may have travelled
// with the popup.
void UIWheelPopup::UpdateKinematic() {
    const bool carried = engine::IsTweening(*wheelGO);
    if (carried == wheelRb->IsKinematic()) return;
    SetBodiesKinematic(carried);
    if (carried) {
        // The pins may have held both back for a step after their parent set off.
        wheelRb->Owner().SetLocalPosition(wheelRb->Owner().LocalPosition() * engine::Vec3(1, 0, 1));
        redArrow->Owner().SetLocalPosition(redArrowBakcupPos);
        return;
    }
    redArrowBakcupPos = redArrow->Owner().LocalPosition();
    if (wheelHinge) wheelHinge->connectedAnchor = Vec2(physicsAnchorPoints.at(0)->Position());
    arrowHinge->connectedAnchor = Vec2(physicsAnchorPoints.at(1)->Position());
}

void UIWheelPopup::OnPhysicsStep() {
    if (redArrow->IsKinematic()) return;
    redArrow->SetAngularVelocity(kPointerDrift);
    // A spring towards zero, with a limit on its pull: at a rotation z of 0.2 the torque is 150 *
    // 0.2 = 30, and beyond that it grows no more.
    const float springBack = -kPointerStiffness * redArrow->Owner().Rotation().z;
    redArrow->AddTorque(engine::Clamp(springBack, -kPointerMaxTorque, kPointerMaxTorque));
}

// The swipe

void UIWheelPopup::OnFrame() {
    if (!std::exchange(spinDragAreaInitialized, true)) InitSpinDragArea();
    if (isWheelRotating || IsSpinning()) return ResetSwipe();
    if (!IsInFront(Owner()) || UIManager::Instance()->disableInputs) return;
    UpdateDragArea();
    UpdateSwipe();
}

void UIWheelPopup::InitSpinDragArea() {
    UpdateDragArea();
    swipeDist = 0;
}

// Refreshed on each frame that accepts input, since the wheel can move on screen. A centre at
// (500, 300) with its edge 200 pixels away gives a square from (300, 100) with sides of 400.
void UIWheelPopup::UpdateDragArea() {
    const engine::Camera& camera = *UIManager::Instance()->UICamera();
    const Vec2 centre = camera.WorldToScreen(wheelCentre->Position());
    const float radius = glm::distance(Vec2(camera.WorldToScreen(wheelEdge->Position())), centre);
    spinDragArea = {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius};
}

// Uses the sign of the cross product, with y pointing up. From (0, 1) to (1, 0) around the origin
// it is -1, so clockwise. Zero passes too, so a finger that hasn't moved doesn't break the swipe.
bool UIWheelPopup::ClockwiseTest(Vec2 start, Vec2 end, Vec2 centre) {
    const Vec2 from = start - centre, to = end - centre;
    return from.x * to.y - from.y * to.x <= 0;
}

void UIWheelPopup::StartSwipe(int fingerId, Vec2 pos) {
    fingerOnSpinArea = fingerId;
    swipePrevPos = pos;
    swipeDist = 0;
}

void UIWheelPopup::ResetSwipe() {
    fingerOnSpinArea = -1;
    swipeDist = 0;
}

// Follows the finger that holds the wheel, or lets a touch take hold. A counterclockwise move
// drops the hold and its distance, and the same finger can take hold afresh with its next move
// inside the area. swipeDist adds up the path, not the straight line from the start.
void UIWheelPopup::TrackTouch(const engine::Touch& touch, SwipeStep& step) {
    using enum engine::TouchPhase;
    if (touch.fingerId < 0 || touch.phase == Stationary) return;
    if (touch.phase != Began && touch.fingerId == fingerOnSpinArea) {
        const Vec2 centre = spinDragArea.Center();
        if (!ClockwiseTest(swipePrevPos, touch.position, centre)) return ResetSwipe();
        step.degrees = engine::Angle(engine::Vec3(swipePrevPos - centre, 0), engine::Vec3(touch.position - centre, 0));
        step.released = !touch.IsDown();
        swipeDist += glm::distance(std::exchange(swipePrevPos, touch.position), touch.position);
        return;
    }
    const bool takesHold = touch.phase == Began || (touch.phase == Moved && fingerOnSpinArea < 0);
    if (!takesHold || !spinDragArea.Contains(touch.position)) return;
    // A new hold allows the popup about missing spins to appear once more.
    noSpinPopupShowed = false;
    StartSwipe(touch.fingerId, touch.position);
}

void UIWheelPopup::UpdateSwipe() {
    SwipeStep step;
    const std::span<const engine::Touch> touches = engine::Input().Touches();
    for (const engine::Touch& touch : touches.first(std::min(touches.size(), kMaxTouches))) TrackTouch(touch, step);

    // Kept before ResetSwipe clears swipeDist, because the length test below still needs it.
    const float pathPixels = swipeDist;
    // The mouse is always the same finger, and its next click may be on a button.
    if (step.released) ResetSwipe();
    if (step.released && HasSpins()) {
        // Judges the throw by the wheel's real speed, not the finger's. At 600 degrees a second
        // the spin starts with 600 * 0.65 = 390, which ExtraTurnsAt rewards with three turns.
        const float speed = std::abs(wheelRb->AngularVelocity());
        if (speed <= minAngularVelocity || pathPixels <= kShortestSwipe * engine::Screen().Size().y) return;
        goalSlice = ComputeReward();
        wheelSpeed = speed * kSwipeSpeedKept;
        return StartSpin(true);
    }

    const float dt = TimeManager::Master().DeltaTime();
    // Makes the wheel follow the finger: 6 degrees in 0.02 seconds asks the motor for 300 degrees
    // a second. A frame without elapsed time would divide by zero.
    wheelSpeed = dt > 0 ? step.degrees / dt : 0;
    if (step.released && !std::exchange(noSpinPopupShowed, true)) {
        wheelSpeed = 0;  // Nothing would stop the motor under the popup.
        ShowNoMoreSpinPopup(true);
    }
    DriveWheel();
}
