/*
 * Shows and hides panels through a canvas group or an animator. The menu's `Toggle` flips its
 * group and controls the flag that lets the frame code close it on an outside touch. The other
 * component switches at once or waits out its animation, and then records the new state.
 */
#include "gui/widgets/panels.h"

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/engine.h"
#include "engine/input/input.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime::Utils {
namespace {

constexpr float kOpaqueTolerance = 0.01f;

}  // namespace

ENGINE_TYPE(BaseInGameMenu);
ENGINE_TYPE(CanvasToggle);

BaseInGameMenu::BaseInGameMenu() {
    pressedScale = 1;
    pressedTint = kWhite;
}

void BaseInGameMenu::Describe(TypeBuilder<BaseInGameMenu>& type) {
    type.Base<Control>()
        .Field("_hideWhenInputOutside", &BaseInGameMenu::_hideWhenInputOutside)
        .Field("_canvasGroup", &BaseInGameMenu::_canvasGroup)
        .Field("_checkListRectTransforms", &BaseInGameMenu::_checkListRectTransforms)
        .Method("Toggle", &BaseInGameMenu::Toggle);
}

void BaseInGameMenu::OnFrame() {
    if (!_checkForInput || !_hideWhenInputOutside || Input().Touches().empty()) return;
    // Only the first touch is tested; further fingers are ignored.
    const Vec2 touch = Input().Touches().front().position;
    const auto holdsTouch = [touch](Ref<UiRect> rect) { return rect->ContainsScreenPoint(touch); };
    // An empty list contains no touch, so any touch then closes the menu.
    if (std::ranges::none_of(_checkListRectTransforms, holdsTouch)) Toggle();
}

bool BaseInGameMenu::IsShowing() const {
    return _canvasGroup->IsInteractable() && _canvasGroup->Alpha() > 0;
}

void BaseInGameMenu::Toggle() {
    UiGroup& group = *_canvasGroup;
    // This reads the state before the flip below: interactable means that the menu is now closing.
    if (group.IsInteractable()) {
        _checkForInput = false;
    } else {
        StartTask(WatchInputFromNextFrame());
    }
    // Alpha above 0.99 goes to 0, anything lower to 1. Alpha and the two flags each flip from
    // their own value, so they must start in step.
    group.SetAlpha(1 - group.Alpha() < kOpaqueTolerance ? 0 : 1);
    group.SetInteractable(!group.IsInteractable());
    group.SetBlocksInput(!group.BlocksInput());
}

/// Or the touch that opened the menu would close it.
Task BaseInGameMenu::WatchInputFromNextFrame() {
    co_await EndOfFrame();
    // Reading the group again keeps a menu that was closed within the same frame from being armed.
    _checkForInput = _canvasGroup->IsInteractable();
}

void CanvasToggle::Describe(TypeBuilder<CanvasToggle>& type) {
    type.Field("_isShowing", &CanvasToggle::_isShowing)
        .Field("_canvasGroup", &CanvasToggle::_canvasGroup)
        .Field("_animator", &CanvasToggle::_animator)
        .Method("Toggle", Overload<>(&CanvasToggle::Toggle))
        .Method("Toggle", Overload<bool>(&CanvasToggle::Toggle));
}

Task CanvasToggle::Toggle(bool show) {
    if (_animator) {
        _animator->SetBool("Show", show);
        // The animator needs this wait to react to the flag before the length of its current state
        // is read.
        co_await EndOfFrame();
        co_await RealSeconds(_animator->CurrentState().length);
    } else {
        _canvasGroup->SetShown(show);
    }
    _isShowing = show;
}

}  // namespace Brindlewick::Gui::Runtime::Utils
