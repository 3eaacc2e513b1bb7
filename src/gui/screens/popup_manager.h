#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "framework/bindings/text_field.h"

class Run;
namespace engine {
class Animator;
class Button;
class UiGroup;
}  // namespace engine

namespace Brindlewick::Gui::Runtime {

using PopupCallback = std::function<void()>;

/// A message with buttons. It shows through an animator's flag or, without an animator, by switching its group. Parts
/// that the template does not name are looked for in their usual places: see docs/gui.md.
class PopupVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PopupVisuals>& type);

    void OnCreate() override;

    bool IsShowing() const { return showing; }
    void Show();
    /// Hides again after that many real seconds, unless it is shown or hidden before.
    void Show(float delay);
    void Hide();

    TextField TitleText() const { return _titleText; }
    TextField MessageText() const { return _messageText; }
    TextField AcceptButtonText() const;
    TextField RejectButtonText() const;
    engine::Ref<engine::Button> AcceptButton() const { return _acceptButton; }
    engine::Ref<engine::Button> RejectButton() const { return _rejectButton; }
    engine::Ref<engine::Button> BackgroundButton() const { return _backgroundButton; }

    PopupVisuals& SetTitle(std::string text);
    PopupVisuals& SetMessage(std::string text);
    PopupVisuals& SetAcceptButtonText(std::string text);
    PopupVisuals& SetRejectButtonText(std::string text);
    /// These add to the listeners that a button has.
    PopupVisuals& SetAcceptButtonCallback(PopupCallback callback) { return Listen(_acceptButton, callback); }
    PopupVisuals& SetRejectButtonCallback(PopupCallback callback) { return Listen(_rejectButton, callback); }
    PopupVisuals& SetBackgroundButtonCallback(PopupCallback callback) { return Listen(_backgroundButton, callback); }

private:
    void SetShowing(bool value);
    PopupVisuals& Listen(engine::Ref<engine::Button> button, const PopupCallback& callback);

    TextField _titleText, _messageText;
    engine::Ref<engine::Button> _acceptButton, _rejectButton, _backgroundButton;
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Name _showAnimatorBool;
    engine::Ref<engine::Animator> _animator;

    bool showing = false;
    std::shared_ptr<Run> delayedHide;
};

/// Hands out copies of the popup templates among the resources, and reuses those that are not showing.
class PopupManager {
public:
    /// Placed and filled in, for the caller to show. Empty for an unknown resource.
    static engine::Ref<PopupVisuals> GetPopupInstance(engine::Ref<engine::Component> sender,
                                                      const std::string& resourcePath, std::optional<std::string> title,
                                                      std::optional<std::string> message,
                                                      PopupCallback acceptCallback = {},
                                                      PopupCallback rejectCallback = {});
    /// On top of the sender's root canvas, or else of the highest overlay, which is made if there is none.
    static engine::Ref<PopupVisuals> GetPopupVisuals(engine::Ref<engine::Component> sender,
                                                     const std::string& resourcePath);
    /// A text that is not given stays. Each button hides the popup and then calls back; the background rejects.
    static void SetPopupVisualsValues(engine::Ref<PopupVisuals> popupVisuals, std::optional<std::string> title,
                                      std::optional<std::string> message, PopupCallback acceptCallback,
                                      PopupCallback rejectCallback);
    static engine::Ref<PopupVisuals> InstanciatePopupVisuals(const std::string& resourcePath);
};

}  // namespace Brindlewick::Gui::Runtime
