/*
 * Runs a prize wheel that is turned by a finger or by a call, together with its prizes, wallet
 * reward and bulbs. Prizes are dealt at random to equal slots. While the wheel is ready, each
 * frame follows the first touch; a clockwise swipe that is fast and long enough becomes a spin.
 * While it spins, each frame waits for it to slow down, then selects the prize nearest the pointer
 * and reports the end. Negative speeds turn clockwise throughout. The bulbs work apart from this,
 * blinking on a common clock or lighting on contact.
 */
#include "progression/economy/rewards/fortune_wheel.h"

#include <cmath>
#include <numeric>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "progression/economy/wallet.h"

using engine::Ref;
using engine::TypeBuilder;
using engine::Vec2;
using engine::Vec3;

ENGINE_TYPE(FortuneWheelPrize);
ENGINE_TYPE(FortuneWheelReward);
ENGINE_TYPE(FortuneWheelController);
ENGINE_TYPE(FortuneWheelBulbVisuals);
ENGINE_ENUM(FortuneWheelController::State, Default, ReadyToSpin, Spinning);

namespace {

constexpr float kFullTurnDegrees = 360;
// At or below this speed a spin counts as over; waiting for exactly 0 could take very long.
constexpr float kRestingDegreesPerSecond = 1;
/// Rounding must not open a gap between two slots, in which a spin would win nothing.
constexpr float kSlotOverlapDegrees = 0.001f;
constexpr float kBulbAfterglowSeconds = 0.2f;

/// Starts with the first bulb.
struct BulbClock {
    // One shared instance serves all bulbs, so they keep the same beat even when they appear at
    // different times.
    float timeAtStart = engine::Time().UnscaledNow();
};

// Removes what it returns, so nothing is drawn twice. The pool must not be empty.
template <class T>
T TakeAtRandom(std::vector<T>& pool) {
    const auto drawn = pool.begin() + engine::Random().Int(0, static_cast<int>(pool.size()));
    const T value = *drawn;
    pool.erase(drawn);
    return value;
}

}  // namespace

void FortuneWheelPrize::Describe(TypeBuilder<FortuneWheelPrize>& type) {
    type.Field("_onPrizeSelected", &FortuneWheelPrize::_onPrizeSelected)
        .Method("PrizeSelected", &FortuneWheelPrize::PrizeSelected);
}

void FortuneWheelReward::Describe(TypeBuilder<FortuneWheelReward>& type) {
    type.Field("Wallet", &FortuneWheelReward::Wallet)
        .Field("_reward", &FortuneWheelReward::_reward)
        .Method("SetReward", &FortuneWheelReward::SetReward)
        .Method("Claim", &FortuneWheelReward::Claim);
}

void FortuneWheelReward::Claim() {
    if (Wallet) Wallet->Add(_reward);
}

// The wheel

void FortuneWheelController::Describe(TypeBuilder<FortuneWheelController>& type) {
    using Self = FortuneWheelController;
    type.Field("_totalPrizes", &Self::_totalPrizes)
        .Field("_minSwipeDistanceForSpin", &Self::_minSwipeDistanceForSpin)
        .Field("_minAngularVelocityForSpin", &Self::_minAngularVelocityForSpin)
        .Field("_maxAngularVelocityForForcedSpin", &Self::_maxAngularVelocityForForcedSpin)
        .Field("_dampening", &Self::_dampening)
        .Field("_numberOfCheapItemsReference", &Self::_numberOfCheapItemsReference)
        .Field("_numberOfDefaultItemsReference", &Self::_numberOfDefaultItemsReference)
        .Field("_numberOfExpensiveItemsReference", &Self::_numberOfExpensiveItemsReference)
        .Field("_arrowRigidbody", &Self::_arrowRigidbody)
        .Field("_wheelRigidbody", &Self::_wheelRigidbody)
        .Field("_wheelCenter", &Self::_wheelCenter)
        .Field("_dragAreaCollider", &Self::_dragAreaCollider)
        .Field("_camera", &Self::_camera)
        .Field("_cheapPrizes", &Self::_cheapPrizes)
        .Field("_defaultPrizes", &Self::_defaultPrizes)
        .Field("_expensivePrizes", &Self::_expensivePrizes)
        .Field("_onWheelSpinStarted", &Self::_onWheelSpinStarted)
        .Field("_onWheelSpinFinished", &Self::_onWheelSpinFinished)
        .Method("SetupPrizes", &Self::SetupPrizes)
        .Method("SwitchState", &Self::SwitchState)
        .Method("SetReadyToSpin", &Self::SetReadyToSpin)
        .Method("SpinWheel", engine::Overload<>(&Self::SpinWheel))
        .Method("SpinWheel", engine::Overload<float>(&Self::SpinWheel))
        .Method("CancelSpin", &Self::CancelSpin)
        .Method("ApplyWheelSpeed", &Self::ApplyWheelSpeed);
}

// The sign of the cross product's z gives the direction. Around a hub at the origin, going from
// (1, 0) to (0, -1) gives -1, which is clockwise. A finger that has not moved gives 0 and counts
// as not clockwise.
bool FortuneWheelController::IsGestureClockwise(Vec3 startPoint, Vec3 endPoint, Vec3 centerPoint) {
    return glm::cross(startPoint - centerPoint, endPoint - centerPoint).z < 0;
}

void FortuneWheelController::OnFirstFrame() {
    // The bodies stay out of the physics until a swipe or a spin needs them.
    SetSimulated(_currentState == State::Spinning);
    SetupPrizes();
}

void FortuneWheelController::OnFrame() {
    if (_currentState == State::ReadyToSpin) {
        FollowFinger();
    } else if (_currentState == State::Spinning) {
        if (std::abs(_wheelRigidbody->AngularVelocity()) <= kRestingDegreesPerSecond) FinishSpin();
    }
}

// Can be called again: the previous prizes are hidden before new ones are drawn. A total of 0 or
// less gives an empty wheel.
void FortuneWheelController::SetupPrizes() {
    for (const Ref<FortuneWheelPrize>& prize : _currentPrizes) {
        if (prize) prize->Owner().SetActive(false);
    }
    _currentPrizes.assign(std::max(_totalPrizes, 0), {});
    std::vector<int> freeSlots(_currentPrizes.size());
    std::iota(freeSlots.begin(), freeSlots.end(), 0);
    // The order matters when there are more prizes than slots: cheap ones are placed first, and
    // expensive ones get what is left.
    SetPrizesRandomly(freeSlots, _cheapPrizes);
    SetPrizesRandomly(freeSlots, _defaultPrizes);
    SetPrizesRandomly(freeSlots, _expensivePrizes);

    for (int slot = 0; slot < _totalPrizes; ++slot) {
        if (const Ref<FortuneWheelPrize> prize = _currentPrizes[slot]) {
            // With 8 slots, slot 3 stands at 3 * 360 / 8 = 135 degrees.
            prize->Owner().SetEuler({0, 0, slot * kFullTurnDegrees / _totalPrizes});
            prize->Owner().SetActive(true);
        } else {
            engine::LogError("{}: no prize for slot {}", Path(), slot);
        }
    }
}

// The slots are passed by reference, so the next tier sees those still free. The prizes are a
// copy, so drawing from them leaves the configured list whole for the next setup.
void FortuneWheelController::SetPrizesRandomly(std::vector<int>& availableSlotIndexes, Prizes availablePrize) {
    while (!availableSlotIndexes.empty() && !availablePrize.empty()) {
        const Ref<FortuneWheelPrize> prize = TakeAtRandom(availablePrize);
        _currentPrizes.at(TakeAtRandom(availableSlotIndexes)) = prize;
    }
}

// Spins without a swipe, but only when the wheel is ready. The other overload makes no such check
// and starts from any state.
void FortuneWheelController::SpinWheel() {
    if (_currentState != State::ReadyToSpin) return;
    SpinWheel(-engine::Random().Float(_minAngularVelocityForSpin, _maxAngularVelocityForForcedSpin));
}

void FortuneWheelController::SpinWheel(float angularVelocity) {
    _isUserSwipping = false;
    // The body has to be in the physics before it is given a speed to turn with.
    SetSimulated(true);
    ApplyWheelSpeed(angularVelocity);
    SwitchState(State::Spinning);
    _onWheelSpinStarted.Invoke();
}

// Ends the spin without selecting a prize, though listeners still hear that it finished.
void FortuneWheelController::CancelSpin() {
    if (_currentState != State::Spinning) return;
    _isUserSwipping = false;
    SwitchState(State::Default);
    _onWheelSpinFinished.Invoke();
}

void FortuneWheelController::ApplyWheelSpeed(float angularVelocity) {
    _wheelRigidbody->SetAngularVelocity(angularVelocity);
}

bool FortuneWheelController::CheckIfWheelShouldSpinAfterDrag() const {
    // The speed is that of the last drag step, not an average, so a finger that slows down before
    // letting go may not start a spin. The distance is the sum over the swipe.
    return _wheelAngularVelocity > _minAngularVelocityForSpin && _currentSwipeDistance > _minSwipeDistanceForSpin;
}

void FortuneWheelController::SetSimulated(bool simulated) {
    _wheelRigidbody->SetSimulated(simulated);
    if (_arrowRigidbody) _arrowRigidbody->SetSimulated(simulated);
}

void FortuneWheelController::FollowFinger() {
    const auto touches = engine::Input().Touches();
    // Lifting the finger ends the swipe, and so does leaving the drag area below.
    if (touches.empty() || !touches.front().IsDown() || !_dragAreaCollider) return EndSwipe();

    const Vec3 onScreen(touches.front().position, 0);
    const Vec3 point = _camera ? _camera->ScreenToWorld(onScreen) : onScreen;
    if (!_dragAreaCollider->Contains(Vec2(point))) {
        EndSwipe();
    } else if (_isUserSwipping && IsGestureClockwise(_previousSwipeInputPosition, point, _wheelCenter->Position())) {
        Drag(point);
    } else {
        // Reached by a first touch, but also when the finger rests or turns back. The distance
        // then starts again from 0, so just the last unbroken clockwise stretch counts.
        BeginSwipe(point);
    }
}

void FortuneWheelController::BeginSwipe(Vec3 point) {
    _isUserSwipping = true;
    _currentSwipeDistance = 0;
    _previousSwipeInputPosition = point;
    SetSimulated(true);
}

void FortuneWheelController::Drag(Vec3 point) {
    const float seconds = engine::Time().Delta();
    // The speed below is divided by this time.
    if (seconds <= 0) return engine::LogWarning("{}: the wheel can't be turned while time stands still", Path());

    // Drops the depth, so that the angle is measured in the wheel's plane even if the touch point
    // and the hub lie at different depths.
    const auto spoke = [hub = _wheelCenter->Position()](Vec3 to) { return Vec3(Vec2(to - hub), 0); };
    // A finger movement of 10 degrees with a dampening of 0.5 turns the wheel by 5; within 0.02
    // seconds that is a speed of 250 degrees a second.
    const float degrees = engine::Angle(spoke(_previousSwipeInputPosition), spoke(point)) * _dampening;
    _currentSwipeDistance += glm::distance(point, _previousSwipeInputPosition);
    _previousSwipeInputPosition = point;
    _wheelAngularVelocity = std::abs(degrees / seconds);
    // Subtracting turns clockwise, the one direction in which `FollowFinger` lets a drag through.
    _wheelRigidbody->SetRotation(_wheelRigidbody->Rotation() - degrees);
}

void FortuneWheelController::EndSwipe() {
    // `FollowFinger` calls this on every frame without a usable touch; the exchange lets it act
    // once for each swipe.
    if (!std::exchange(_isUserSwipping, false)) return;
    if (CheckIfWheelShouldSpinAfterDrag()) {
        SpinWheel(-_wheelAngularVelocity);
    } else {
        // A weak swipe lets the wheel coast, but the state stays ready: no prize is selected and
        // the player can try again.
        ApplyWheelSpeed(-_wheelAngularVelocity);
    }
    // Cleared after use, so that a later tap without a drag does not inherit this speed.
    _wheelAngularVelocity = 0;
}

void FortuneWheelController::FinishSpin() {
    _wheelRigidbody->SetVelocity({});
    ApplyWheelSpeed(0);
    // The state changes before the prize and the listeners are called, so one that makes the wheel
    // ready again is not overruled afterwards.
    SwitchState(State::Default);
    if (const Ref<FortuneWheelPrize> prize = PrizeUnderPointer()) {
        engine::Log("#FortuneWheel# Selected {}", prize->Owner().Name());
        prize->PrizeSelected();
    }
    _onWheelSpinFinished.Invoke();
}

Ref<FortuneWheelPrize> FortuneWheelController::PrizeUnderPointer() const {
    for (const Ref<FortuneWheelPrize>& prize : _currentPrizes) {
        if (!prize) continue;
        const float halfSlot = kFullTurnDegrees / _currentPrizes.size() / 2;
        const float degrees = prize->Owner().Euler().z;
        engine::Log("#FortuneWheel# Rotation {}", engine::Repeat(halfSlot + degrees, kFullTurnDegrees));
        if (std::abs(engine::DeltaAngle(0, degrees)) <= halfSlot + kSlotOverlapDegrees) return prize;
    }
    return {};
}

// The bulbs

void FortuneWheelBulbVisuals::Describe(TypeBuilder<FortuneWheelBulbVisuals>& type) {
    type.Field("LitBulb", &FortuneWheelBulbVisuals::LitBulb)
        .Field("Interval", &FortuneWheelBulbVisuals::Interval)
        .Method("SetAnimated", &FortuneWheelBulbVisuals::SetAnimated)
        .Method("SetupAnimation", &FortuneWheelBulbVisuals::SetupAnimation);
}

void FortuneWheelBulbVisuals::OnFirstFrame() {
    _animated = true;
    // The state in which the bulb was placed sets its phase: bulbs that start lit and dark take
    // turns.
    _startLit = LitBulb->IsActiveSelf();
    if (Interval <= 0) engine::LogError("{}: Interval must be above 0", Path());
}

void FortuneWheelBulbVisuals::OnFrame() {
    if (!_animated || Interval <= 0) return;
    const float seconds = engine::Time().UnscaledNow() - engine::Shared<BulbClock>().timeAtStart;
    // With an interval of 0.5, 1.2 seconds fall in beat 2, which is even: a bulb that started lit
    // is dark, one that started dark is lit.
    const bool evenBeat = engine::FloorToInt(seconds / Interval) % 2 == 0;
    LitBulb->SetActive(evenBeat != _startLit);
}

void FortuneWheelBulbVisuals::OnContactBegin2D(const engine::Contact2D&) {
    // While the animation runs, `OnFrame` decides the light and a touch must not interfere.
    if (!_animated) LitBulb->SetActive(true);
}

void FortuneWheelBulbVisuals::OnContactEnd2D(const engine::Contact2D&) {
    // A contact can also end because the object is being switched off, and then no task is
    // started.
    if (Owner().IsActive()) StartTask(FadeAfterTouch());
}

// Switching off darkens the bulb at once; switching on leaves it to the next frame.
void FortuneWheelBulbVisuals::SetAnimated(bool animated) {
    _animated = animated;
    if (!animated) LitBulb->SetActive(false);
}

engine::Task FortuneWheelBulbVisuals::FadeAfterTouch() {
    co_await engine::RealSeconds(kBulbAfterglowSeconds);
    // Asked again after the wait, as the animation may have been switched on meanwhile.
    if (!_animated) LitBulb->SetActive(false);
}
