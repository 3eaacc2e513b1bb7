#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "menus/popups/car_sprite.h"

namespace engine {
class Body2D;
class Hinge2D;
struct Touch;
}  // namespace engine
class UIButton;
class UITextField;
class UIWheelActiveElement;
class UIWheelArrow;

/// The classic fortune wheel: eight prizes on a body that a hinge's motor turns, by the spin button or by a clockwise
/// swipe. A spin aims at a slice drawn by chance, but what pays is the slice that the pointer shows at the end.
///
/// A `FiniteStateMachine` on the same object has the `WheelStates` and sends their messages. The popup must not pause
/// the game, nor be hidden while it `IsSpinning`.
class UIWheelPopup : public engine::Component {
public:
    using CarSprite = ::CarSprite;
    using WheelItem = config::WheelItem;

    enum class WheelStates { RotateDots, Spinning, EndSpin, CollectReward };

    static constexpr int kSliceCount = 8;

    static void Describe(engine::TypeBuilder<UIWheelPopup>& type);

    /// True while the pointer works the lights, from the start of a spin until its prize is collected.
    static bool& ACTIVATE_LIGHTS();
    bool IsSpinning() const;

    void Signal_OnEnter();
    void Signal_OnExit();
    void OnExitWheelPopup() {}
    void UpdateInterface();

    // The prizes: ui_wheel_popup_prizes.cpp

    /// Brings the stored layout back, or draws a new one. A layout is stored until the next spin.
    void InitializeWheel();
    void SetupAvailableWheelCars();
    void SaveWheelConfiguration() const;
    void RefreshWheelGraphic() const;
    /// Picks the next car, or replaces the car's slice when none is left.
    void CheckForAvailableCars();
    const std::vector<WheelItem>& Prizes() const { return wheelItems; }
    /// Draws the slice to aim at. A near miss aims beside a rich one.
    int ComputeReward();
    /// Coins, diamonds and spins wait for the profile's next save.
    void GetYourReward(WheelItem priceType);
    void Signal_OnExtraSpinRelease();
    void ShowNoMoreSpinPopup(bool forceShow);
    void SetBackCurrencyPopupFlag(bool value) { backFromCurrencyPopup = value; }

    // The spin: ui_wheel_popup_spin.cpp

    void Signal_OnSpinWheelRelease();
    /// The slice that the last spin aimed at.
    int GoalSlice() const { return goalSlice; }
    void OnSpinEnter();
    void OnSpinExec();
    void OnEndSpinEnter();
    void OnEndSpinExec();
    void OnCollectRewardEnter();
    /// Hears the result popup's collect button, and pays.
    void OnPopupClosed(engine::Ref<UIButton> button);
    /// Lets the wheel and the pointer follow their parent while a tween moves `wheelGO`, and pins them afterwards.
    void UpdateKinematic();

    // The swipe, in screen pixels

    void UpdateDragArea();
    void InitSpinDragArea();
    void StartSwipe(int fingerId, engine::Vec2 pos);
    void ResetSwipe();
    void UpdateSwipe();
    static bool ClockwiseTest(engine::Vec2 start, engine::Vec2 end, engine::Vec2 centre);

    // The idle lights

    void OnRotateDotsEnter() { ACTIVATE_LIGHTS() = false; }
    void OnRotateDotsExec();
    void OnRotateDotsExit();
    void RandomSliceBlink();
    void ResetSlices() const;

    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    std::vector<engine::Ref<UIWheelActiveElement>> slices, dots;  ///< Clockwise, 8 and 24 of them.
    std::vector<CarSprite> carIcons;
    engine::Ref<UIWheelArrow> spinArrow;
    engine::Ref<UIButton> spinButton;
    engine::Ref<engine::SceneObject> extraSpinButtonTr;
    engine::Ref<UITextField> spinRemainingText;
    std::vector<engine::Ref<engine::SceneObject>> physicsAnchorPoints;  ///< The wheel's pin, then the pointer's.
    engine::Ref<engine::SceneObject> wheelGO;
    /// Both open over the wheel, which stays shown.
    std::string resultPopup = "WheelResultPopup", noMoreSpinsPopup = "NoMoreSpinsPopup";
    float minAngularVelocity = 400;  ///< Degrees a second that a swipe has to exceed.

private:
    static constexpr int kTierCount = 3;

    struct Tier {
        float percentage = 0;
        std::vector<WheelItem> pool;  ///< What is left to draw.
        std::vector<int> slices;
    };

    /// What the fingers did in one frame.
    struct SwipeStep {
        float degrees = 0;
        bool released = false;
    };

    Tier& TierOf(WheelItem::Level level) { return tiers[static_cast<std::size_t>(level)]; }
    bool CanBeWon(const WheelItem& prize) const;
    bool RestoreLayout();
    static void ForgetStoredLayout();
    void DrawLayout();
    /// From another tier's pool when its own has nothing to give.
    std::optional<WheelItem> DrawPrize(WheelItem::Level level);
    const std::vector<int>& CandidateSlices(float roll);
    void GiveCar();
    engine::SceneObject& BringUp(const std::string& popupName) const;

    void SetState(WheelStates state);
    void StartSpin(bool fromSwipe);
    float TakeAimOffset();
    void DriveWheel() const;
    void SetBodiesKinematic(bool kinematic) const;
    void TrackTouch(const engine::Touch& touch, SwipeStep& step);

    std::vector<WheelItem> wheelItems;  ///< By slice.
    std::array<Tier, kTierCount> tiers;
    std::vector<config::CarId> carAvailableForReward;
    config::CarId nextCarToWin = config::CarId::None;
    int extraSpinGained = 0, extraSpinCost = 0;
    bool noSpinPopupShowed = false, backFromCurrencyPopup = false;

    engine::Ref<engine::Body2D> wheelRb, redArrow;
    engine::Ref<engine::Hinge2D> wheelHinge, arrowHinge;
    engine::Ref<engine::SceneObject> wheelCentre, wheelEdge;
    engine::Vec3 redArrowBakcupPos;

    bool isWheelRotating = false, spinFromSwipe = false;
    int goalSlice = 0;
    int lastSliceIndex = -1;   ///< Among the candidates of the last draw.
    int nearWinDirection = 0;  ///< The side of a pending near miss, or 0.
    float wheelSpeed = 0;      ///< Degrees a second, clockwise.
    float angDec = 0;
    float deltaRot = 0, swipeRotation = 0;  ///< Degrees to turn, and those turned so far.
    float prevRotation = 0;
    float endSpinTimer = 0;
    engine::Ref<UIWheelActiveElement> currentSlice;
    int lastPrizeIndex = -1;  ///< The slice that is still to be paid.

    engine::Rect spinDragArea;
    bool spinDragAreaInitialized = false;
    int fingerOnSpinArea = -1;
    engine::Vec2 swipePrevPos;
    float swipeDist = 0;

    std::array<int, 6> movingDotsIndexes{0, 4, 8, 12, 16, 20};
    float dotsFrequencyTimer = 0;
    float lastSliceBlinkTime = 0;
    int currBlinkSlice = 0;  ///< Above 0 during a sweep.
    bool alternate = false;
    float blinkingTimer = 0;  ///< Of the slice that was won.
    bool blinkState = false;
};
