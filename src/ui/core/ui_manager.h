#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "core/collections/intrusive_list.h"
#include "core/objects/manager.h"
#include "core/time/time_source.h"
#include "engine/scene/layers.h"
#include "ui/core/ui_flyer.h"

namespace engine {
class Camera;
class Collider2D;
struct Touch;
}  // namespace engine

class UIButton;
class UILayoutAndScaling;
class UINineSlice;
class UIPopup;
class UIScroller;
class UITextField;

/// The hub of the sprite UI: it owns the UI's camera and clock, turns touches into presses and drags, keeps the stack
/// of popups and plays the pooled flyers. Place it at the world's origin, ahead of every widget.
class UIManager : public Manager<UIManager> {
public:
    using Flyers = Qel::Core::IntrusiveList<UIFlyer>;

    static void Describe(engine::TypeBuilder<UIManager>& type);

    static constexpr float kDefaultPixelsPerUnit = 320;

    /// Empty while the manager is disabled.
    engine::Ref<engine::Camera> UICamera() const { return uiCamera; }
    /// A clock that the game's pauses don't stop.
    Qel::Core::TimeSource& UITimeSource() { return uiTimeSource; }
    /// Half the screen, in units. The height is the same on every screen.
    engine::Vec2 HalfScreen() const;
    /// Fits one element to the screen now.
    void LayOut(UILayoutAndScaling& layout) const;

    // Widgets call these themselves.

    void AddButton(UIButton& button);
    void RemoveButton(UIButton& button);
    void AddNineSlice(UINineSlice& nineSlice);
    void RemoveNineSlice(UINineSlice& nineSlice);
    void AddTextField(UITextField& textField);
    void RemoveTextField(UITextField& textField);
    void AddScroller(UIScroller& scroller);
    void RemoveScroller(UIScroller& scroller);
    void AddLayout(UILayoutAndScaling& layout);
    void RemoveLayout(UILayoutAndScaling& layout);
    void AddPopup(UIPopup& popup);
    void RemovePopup(UIPopup& popup);

    // What lies under a point of the screen, in pixels

    /// The button of the highest input layer. One inside a scroller counts only within the scroller's view.
    engine::Ref<UIButton> GetButton(engine::Vec2 screenPosition);
    bool IsButtonUnder(engine::Vec2 screenPosition);
    /// `localPosition` is the same point along the camera's axes. A button above a scroller hides it.
    engine::Ref<UIScroller> GetScroller(engine::Vec2 localPosition, engine::Vec2 screenPosition);
    engine::Vec3 ScreenToWorld(engine::Vec3 screenPosition) const;

    // Popups. A name is that of the popup's object; with an unknown one nothing happens, and the result is false.

    int PopupsInStack() const { return static_cast<int>(popupsStack.size()); }
    engine::Ref<UIPopup> FrontPopup() const;
    engine::Ref<UIPopup> FindPopup(std::string_view name) const;
    /// A popup that is on the stack already goes on a second time.
    void PushPopup(UIPopup& popup, bool deactivatePrevious);
    void PushPopup(std::string_view name, bool deactivatePrevious);
    /// Takes the front popup off and shows the one below.
    bool PopPopup();
    bool RemovePopupFromStack(UIPopup& popup);
    bool RemovePopupFromStack(std::string_view name);
    bool BringPopupToFront(UIPopup& popup);
    bool BringPopupToFront(std::string_view name);
    /// Shows the popup when all the others have gone. Waiting takes no pause: only for popups that don't pause.
    void EnqueuePopup(UIPopup& popup);
    void EnqueuePopup(std::string_view name);
    bool IsPopupInStack(const UIPopup& popup) const;
    bool IsPopupInStack(std::string_view name) const;
    void ClearPopups();

    // Flyers. `flyer` is an ID, a name or the prototype.

    void RegisterFlyerPrefab(UIFlyer& prototype, int poolSize = 0) { flyers.RegisterPrefab(prototype, poolSize); }
    /// The live flyer becomes the first of its pool.
    void RegisterFlyer(UIFlyer& flyer, int poolSize = 0) { flyers.RegisterInstance(flyer, poolSize); }
    /// `Qel::Pool::kNoOriginal` for one that is not registered.
    std::uint32_t GetFlyerID(const auto& flyer) const { return flyers.GetOriginalID(flyer); }
    /// Null for one that is not registered.
    const Flyers* GetActiveFlyers(const auto& flyer) const { return flyers.GetActiveList(flyer); }
    /// The pose is in the manager's space. Empty for a flyer that is not registered.
    engine::Ref<UIFlyer> PlayFlyer(const auto& flyer, engine::Vec3 position, engine::Quat rotation = {}) {
        return Launch(flyers.Instantiate(flyer), position, rotation);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDisable() override;

    engine::LayerMask uiLayers;                         ///< What the camera shows and fingers can touch.
    int baseScreenWidth = 960, baseScreenHeight = 640;  ///< The pixels that screens are designed for.
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    float maxDepth = 1;
    bool dontDestroyOnLoad = false;
    bool disableInputs = false;  ///< Buttons ignore touches; scrollers still follow them.

private:
    struct Finger {
        engine::Ref<UIButton> button;
        engine::Ref<UIScroller> scroller;
        engine::Vec2 lastDelta, totalDelta;  ///< Of the drag, in units.
        engine::Vec2 previousPosition;       ///< Pixels.
    };

    void CreateCamera();
    void CheckScreenSize();

    Finger* FingerOf(const engine::Touch& touch);
    engine::Vec2 AlongCamera(engine::Vec3 world) const;
    bool IsInView(const UIScroller& scroller, engine::Vec2 localPosition) const;
    void UpdateButtons();
    void PressButton(Finger& finger, const engine::Touch& touch);
    void ReleaseButton(Finger& finger, const engine::Touch& touch);
    void UpdateScrollers();
    void GrabScroller(Finger& finger, const engine::Touch& touch);
    void DragScroller(Finger& finger, const engine::Touch& touch);
    void ReleaseScroller(Finger& finger, const engine::Touch& touch);

    void ShowFrontPopup(bool shown) const;
    engine::Ref<UIFlyer> Launch(engine::Ref<UIFlyer> flyer, engine::Vec3 position, engine::Quat rotation);

    Qel::Core::IntrusiveList<UIButton> buttons;
    Qel::Core::IntrusiveList<UINineSlice> nineSlices;
    Qel::Core::IntrusiveList<UITextField> textFields;
    Qel::Core::IntrusiveList<UILayoutAndScaling> layouts;
    Qel::Core::IntrusiveList<UIPopup> popups;
    Qel::Core::IntrusiveList<UIScroller> scrollers;
    std::vector<engine::Ref<UIPopup>> popupsStack;  ///< The last is in front.
    Qel::Pool::PoolCollection<UIFlyer> flyers;

    engine::Ref<engine::Camera> uiCamera;
    Qel::Core::TimeSource uiTimeSource;
    std::array<engine::Ref<engine::Collider2D>, 16> buttonsBuffer;
    std::array<Finger, 4> fingers;
    engine::Vec2 prevScreenSize;
    bool shouldDoLayout = false;
};
