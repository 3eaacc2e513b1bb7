#pragma once

#include <vector>

#include "engine/canvas/controls.h"

namespace engine {
class Animator;
class UiGroup;
}  // namespace engine

namespace Brindlewick::Gui::Runtime::Utils {

/// A panel that `Toggle` shows and hides, and that a touch outside it can close.
class BaseInGameMenu : public engine::Control {
public:
    BaseInGameMenu();
    static void Describe(engine::TypeBuilder<BaseInGameMenu>& type);

    void OnFrame() override;

    bool IsShowing() const;
    virtual void Toggle();

private:
    engine::Task WatchInputFromNextFrame();

    bool _hideWhenInputOutside = false;
    engine::Ref<engine::UiGroup> _canvasGroup;
    std::vector<engine::Ref<engine::UiRect>> _checkListRectTransforms;  ///< What counts as inside.
    bool _checkForInput = false;
};

/// Shows and hides a panel through its animator's flag "Show" or, without an animator, by switching its group.
class CanvasToggle : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CanvasToggle>& type);

    /// Changes once the animation has ended.
    bool IsShowing() const { return _isShowing; }
    void Toggle() { StartTask(Toggle(!_isShowing)); }
    engine::Task Toggle(bool show);

private:
    bool _isShowing = false;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Brindlewick::Gui::Runtime::Utils
