#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/variables/variables.h"

namespace engine {
class Body2D;
class Camera;
}  // namespace engine
class Wallet;

/// One prize: a child of the wheel with its pivot at the hub, drawn under the pointer while it is not turned.
class FortuneWheelPrize : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FortuneWheelPrize>& type);

    void PrizeSelected() { _onPrizeSelected.Invoke(); }

    engine::Event<> _onPrizeSelected;
};

class FortuneWheelReward : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FortuneWheelReward>& type);

    void SetReward(int reward) { _reward = reward; }
    void Claim();

    engine::Ref<::Wallet> Wallet;

private:
    int _reward = 0;
};

/// A wheel that the player swipes clockwise or spins with a button. The 2D physics slows it down, and the prize that
/// comes to rest unturned wins. It charges nothing: whoever sells a spin calls `SetReadyToSpin`.
///
/// Angular velocities are degrees a second, and negative is clockwise.
class FortuneWheelController : public engine::Component {
public:
    enum class State { Default, ReadyToSpin, Spinning };
    using Prizes = std::vector<engine::Ref<FortuneWheelPrize>>;

    static void Describe(engine::TypeBuilder<FortuneWheelController>& type);
    static bool IsGestureClockwise(engine::Vec3 startPoint, engine::Vec3 endPoint, engine::Vec3 centerPoint);

    void OnFirstFrame() override;
    void OnFrame() override;

    /// Deals the prizes into random slots: the cheap ones first, and the expensive ones if there is room.
    void SetupPrizes();
    /// Takes the slots that it fills out of the list.
    void SetPrizesRandomly(std::vector<int>& availableSlotIndexes, Prizes availablePrize);

    State CurrentState() const { return _currentState; }
    void SwitchState(State newState) { _currentState = newState; }
    void SetReadyToSpin() { SwitchState(State::ReadyToSpin); }
    /// For the spin button: does nothing unless the wheel is ready.
    void SpinWheel();
    void SpinWheel(float angularVelocity);
    /// Finishes a spin without a prize.
    void CancelSpin();
    void ApplyWheelSpeed(float angularVelocity);
    bool CheckIfWheelShouldSpinAfterDrag() const;

    engine::Event<> _onWheelSpinStarted, _onWheelSpinFinished;

private:
    void SetSimulated(bool simulated);
    void FollowFinger();
    void BeginSwipe(engine::Vec3 point);
    void Drag(engine::Vec3 point);
    void EndSwipe();
    void FinishSpin();
    engine::Ref<FortuneWheelPrize> PrizeUnderPointer() const;

    int _totalPrizes = 8;
    float _minSwipeDistanceForSpin = 1;  ///< World units.
    float _minAngularVelocityForSpin = 500;
    float _maxAngularVelocityForForcedSpin = 800;
    float _dampening = 0.8f;  ///< The share of the finger's turn that the wheel makes.
    /// Notes for designers: the lists decide.
    IntReference _numberOfCheapItemsReference, _numberOfDefaultItemsReference, _numberOfExpensiveItemsReference;
    engine::Ref<engine::Body2D> _arrowRigidbody;  ///< Optional.
    engine::Ref<engine::Body2D> _wheelRigidbody;
    engine::Ref<engine::SceneObject> _wheelCenter;
    engine::Ref<engine::Collider2D> _dragAreaCollider;  ///< Without one, only the button spins.
    engine::Ref<engine::Camera> _camera;                ///< None on an overlay canvas, whose world is the screen.
    Prizes _cheapPrizes, _defaultPrizes, _expensivePrizes;

    bool _isUserSwipping = false;
    float _wheelAngularVelocity = 0;  ///< Of the swipe's last move, clockwise.
    float _currentSwipeDistance = 0;
    State _currentState = State::Default;
    engine::Vec3 _previousSwipeInputPosition;
    Prizes _currentPrizes;  ///< By slot.
};

/// A bulb on the rim. It blinks in step with all the others, those that start lit against those that start dark.
/// While it is not animated, it lights when the arrow touches it.
class FortuneWheelBulbVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FortuneWheelBulbVisuals>& type);

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnContactBegin2D(const engine::Contact2D&) override;
    void OnContactEnd2D(const engine::Contact2D&) override;

    void SetAnimated(bool animated);
    /// The shared clock leaves nothing to set up.
    void SetupAnimation() {}

    engine::Ref<engine::SceneObject> LitBulb;
    float Interval = 0.5f;  ///< Real seconds.

private:
    engine::Task FadeAfterTouch();

    bool _animated = false;
    bool _startLit = false;
};
