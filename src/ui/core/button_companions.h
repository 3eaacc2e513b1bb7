#pragma once

#include <vector>

#include "core/objects/signal.h"
#include "engine/scene/component.h"

namespace engine {
class ClipPlayer;
class Sprite;
}  // namespace engine

class UIButton;
class UITextField;

/// Colours the texts below the button on its object by that button's state.
class UIButtonTextColor : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIButtonTextColor>& type);

    /// Collects the texts again; with none, the component is disabled.
    void RefreshTextFields();

    void OnCreate() override;

    engine::Color normal, onHover, onPressed, disabled;

protected:
    virtual bool Colours(const UITextField&) const { return true; }
    virtual engine::Color ReleaseColor() const { return onHover; }
    void Apply(engine::Color color) const;

private:
    std::vector<engine::Ref<UITextField>> textFields;
};

/// The same, but it spares hidden texts and outlines (those with "stroke" in their names), and catches up with the
/// button whenever it is shown.
class UIButtonsColorModified : public UIButtonTextColor {
public:
    void OnEnable() override { Apply(IsButtonDisabled() ? disabled : normal); }

private:
    bool Colours(const UITextField& field) const override;
    engine::Color ReleaseColor() const override { return IsButtonDisabled() ? disabled : onHover; }
    bool IsButtonDisabled() const;
};

/// Makes a radio group of the buttons below it. The chosen one is held disabled, and so shows that look.
class UIToggleButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIToggleButton>& type);

    /// Leaves `CurrentActiveIndex` as the player's last choice.
    void SetActiveButton(engine::Ref<UIButton> button);
    bool IsActiveButton(engine::Ref<UIButton> button) const { return button == lastActive; }
    int CurrentActiveIndex() const { return currentActiveIdx; }

    void OnCreate() override;
    void OnEnable() override { ShowChoice(); }
    /// Buttons that are created after the group start out normal.
    void OnFirstFrame() override { ShowChoice(); }

    engine::Ref<UIButton> firstActive;
    Qel::Core::Signal onChange;

private:
    void UIToggleButton_OnRelease(engine::Ref<UIButton> button);
    void ShowChoice() const;

    std::vector<engine::Ref<UIButton>> buttons;
    engine::Ref<UIButton> lastActive;
    int currentActiveIdx = 0;
};

/// Holds a button's animations still while it is disabled.
class StopAnimOnButtonDisable : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<StopAnimOnButtonDisable>& type);

    void StopAnim();
    void ResumeAnim();

    void OnFirstFrame() override;

    engine::Ref<UIButton> Button;
    std::vector<engine::Ref<engine::ClipPlayer>> Animations;
    bool ResumeOnEnable = true;  ///< Content may say so, but they always resume.
    bool RewindOnStop = true, RewindOnEnable = true;
};

/// Lets a clip's event hide the object that plays it.
class UIAnims : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIAnims>& type);

    void OnDeactivateMe() { Owner().SetActive(false); }
};

/// Puts an arrow after a menu button's text, and changes both while the pointer is over the button.
class UITessalineBtn : public engine::Component {
public:
    static constexpr float kArrowDistance = 30;  ///< Pixels of the arrow's sprite.

    static void Describe(engine::TypeBuilder<UITessalineBtn>& type);

    void TessalineMouseOver() { ShowHover(true); }
    void TessalineMouseOut() { ShowHover(false); }

    void OnCreate() override;
    void OnFrame() override;

    engine::Ref<engine::Sprite> arrow, arrowOver;
    engine::Color textColorOver;

private:
    engine::Ref<engine::SceneObject> CreateArrow(std::string name, engine::Ref<engine::Sprite> sprite) const;
    void ShowHover(bool over);

    engine::Ref<UIButton> button;
    engine::Ref<UITextField> textField;
    engine::Color textColor;
    engine::Ref<engine::SceneObject> arrowGO, arrowOverGO;
};
