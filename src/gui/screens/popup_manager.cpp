/*
 * Serves popups from a shared pool kept by resource path. A request takes an idle copy or clones
 * the template, moves it onto a canvas, fills in the texts and rewires the buttons, and leaves
 * showing it to the caller. Showing and hiding both go through PopupVisuals::SetShowing, whose
 * flag also tells the pool which copies are free.
 */
#include "gui/screens/popup_manager.h"

#include <map>

#include "engine/animation/animator.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls.h"
#include "engine/engine.h"
#include "framework/startup/task_hosts.h"

using namespace engine;

namespace Brindlewick::Gui::Runtime {
namespace {

// Used just for the canvas that CanvasFor makes itself; a canvas that is found keeps its own
// scaling.
constexpr Vec2 kPopupCanvasSize{1920, 1080};

struct PopupInstances {
    std::map<std::string, std::vector<Ref<PopupVisuals>>> byResource;  ///< In order of creation.
};

// The popup may be destroyed during the wait, hence the check. Hide leads to SetShowing, which
// stops the run this coroutine belongs to, so a step added after it could not count on running.
Task HideAfter(Ref<PopupVisuals> popup, float seconds) {
    co_await RealSeconds(seconds);
    if (popup) popup->Hide();
}

TextField CaptionOf(Ref<Button> button) {
    return TextField::GetTextFieldComponent(button->Owner().FindChild("Text"));
}

// A popup counts as free until Show is called, so two requests for one path with no Show between
// them get the same object. Show the first before asking for a second.
Ref<PopupVisuals> TakeFreePopup(const std::string& resourcePath) {
    auto& instances = Shared<PopupInstances>().byResource;
    if (const auto known = instances.find(resourcePath); known != instances.end()) {
        // Popups go with the scene of their canvas.
        std::erase_if(known->second, [](Ref<PopupVisuals> popup) { return !popup; });
        // The test dereferences each entry, so the dead ones must be gone by now. Of three copies
        // with only the first showing, the second is taken.
        const auto idle =
            std::ranges::find_if(known->second, [](Ref<PopupVisuals> popup) { return !popup->IsShowing(); });
        if (idle != known->second.end()) return *idle;
    }
    const Ref<PopupVisuals> popup = PopupManager::InstanciatePopupVisuals(resourcePath);
    // A failed load is not stored, so the next request for that path tries again.
    if (popup) instances[resourcePath].push_back(popup);
    return popup;
}

Ref<Canvas> HighestOverlay() {
    Ref<Canvas> highest;
    for (const Ref<Canvas>& canvas : FindComponents<Canvas>()) {
        if (!canvas->IsOverlay() || !canvas->SortsItself() || !Canvas::AllEnabledAbove(canvas->Owner())) continue;
        // With equal orders the canvas found later wins: orders 0, 5, 5 give the third.
        if (!highest || canvas->Order() >= highest->Order()) highest = canvas;
    }
    return highest;
}

// An empty sender and one that stands under no canvas both fall through to the overlay. There is
// always a result, hence the reference.
const Canvas& CanvasFor(Ref<Component> sender) {
    if (const Ref<Canvas> own = sender ? Canvas::Of(sender->Owner()) : nullptr) return own->Root();
    if (const Ref<Canvas> overlay = HighestOverlay()) return *overlay;
    Canvas& made = *CreateObject("Popup Canvas")->AddComponent<Canvas>();
    made.SetScaling(CanvasScaling::Match, kPopupCanvasSize);
    return made;
}

// Reused popups still carry the listeners of their last use, so these are removed first. That also
// drops what the Set...ButtonCallback methods added; call those after SetPopupVisualsValues. A
// missing button is skipped, and an empty callback still leaves a button that closes.
void CloseWith(Ref<Button> button, PopupVisuals& popup, PopupCallback callback) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(popup, [&popup, callback] {
        // Hides before calling back, so a callback may show this same popup again without having
        // it hidden right after.
        popup.Hide();
        if (callback) callback();
    });
}

}  // namespace

ENGINE_TYPE(PopupVisuals);

void PopupVisuals::Describe(TypeBuilder<PopupVisuals>& type) {
    type.Field("_titleText", &PopupVisuals::_titleText)
        .Field("_messageText", &PopupVisuals::_messageText)
        .Field("_acceptButton", &PopupVisuals::_acceptButton)
        .Field("_rejectButton", &PopupVisuals::_rejectButton)
        .Field("_backgroundButton", &PopupVisuals::_backgroundButton)
        .Field("_canvasGroup", &PopupVisuals::_canvasGroup)
        .Field("_showAnimatorBool", &PopupVisuals::_showAnimatorBool)
        .Field("_animator", &PopupVisuals::_animator)
        .Method("Show", Overload<>(&PopupVisuals::Show))
        .Method("Show", Overload<float>(&PopupVisuals::Show))
        .Method("Hide", &PopupVisuals::Hide)
        .Method("SetTitle", &PopupVisuals::SetTitle)
        .Method("SetMessage", &PopupVisuals::SetMessage);
}

// Fills only what the template left empty. A button that is not found stays empty, which CloseWith
// accepts.
void PopupVisuals::OnCreate() {
    const auto findLabel = [this](TextField& label, std::string_view path) {
        if (!label) label = TextField::GetTextFieldComponent(Owner().FindChild(path));
    };
    const auto findButton = [this](Ref<Button>& button, std::string_view path) {
        if (const Ref<SceneObject> child = Owner().FindChild(path); child && !button)
            button = child->GetComponent<Button>();
    };
    findLabel(_titleText, "Container/Header/Title");
    findLabel(_messageText, "Container/Body/Message");
    findButton(_acceptButton, "Container/Accept Button");
    findButton(_rejectButton, "Container/Reject Button");
    findButton(_backgroundButton, "Background Reject Button");
    if (!_canvasGroup) _canvasGroup = GetComponent<UiGroup>();
    // Without an animator SetShowing falls back on the group, so a popup needs at least one of the
    // two.
    if (!_animator) _animator = GetComponent<Animator>();
}

void PopupVisuals::Show() {
    SetShowing(true);
}

void PopupVisuals::Show(float delay) {
    // Has to come first, since it cancels the pending hide and would cancel the new one too.
    // Show(5) followed one second later by Show(2) hides at second 3, not 5.
    Show();
    delayedHide = Run::Coroutine(HideAfter(*this, delay));
}

void PopupVisuals::Hide() {
    SetShowing(false);
}

// Each change of state cancels a pending timed hide, so an old timer cannot close a popup that has
// been shown anew. The flag flips at once, even if the animator still has a transition to play.
void PopupVisuals::SetShowing(bool value) {
    if (const auto pending = std::exchange(delayedHide, nullptr)) pending->Stop();
    showing = value;
    _animator ? _animator->SetBool(_showAnimatorBool, value) : _canvasGroup->SetShown(value);
}

TextField PopupVisuals::AcceptButtonText() const {
    return CaptionOf(_acceptButton);
}

TextField PopupVisuals::RejectButtonText() const {
    return CaptionOf(_rejectButton);
}

PopupVisuals& PopupVisuals::SetTitle(std::string text) {
    _titleText.SetText(std::move(text));
    return *this;
}

PopupVisuals& PopupVisuals::SetMessage(std::string text) {
    _messageText.SetText(std::move(text));
    return *this;
}

PopupVisuals& PopupVisuals::SetAcceptButtonText(std::string text) {
    AcceptButtonText().SetText(std::move(text));
    return *this;
}

PopupVisuals& PopupVisuals::SetRejectButtonText(std::string text) {
    RejectButtonText().SetText(std::move(text));
    return *this;
}

PopupVisuals& PopupVisuals::Listen(Ref<Button> button, const PopupCallback& callback) {
    // An empty std::function would throw when called, so it is never added. Unlike the listeners
    // from CloseWith, this one does not hide the popup.
    if (callback) button->onClick.AddListener(callback);
    return *this;
}

Ref<PopupVisuals> PopupManager::GetPopupInstance(Ref<Component> sender, const std::string& resourcePath,
                                                 std::optional<std::string> title, std::optional<std::string> message,
                                                 PopupCallback acceptCallback, PopupCallback rejectCallback) {
    const Ref<PopupVisuals> popup = GetPopupVisuals(sender, resourcePath);
    SetPopupVisualsValues(popup, std::move(title), std::move(message), std::move(acceptCallback),
                          std::move(rejectCallback));
    return popup;
}

Ref<PopupVisuals> PopupManager::GetPopupVisuals(Ref<Component> sender, const std::string& resourcePath) {
    const Ref<PopupVisuals> popup = TakeFreePopup(resourcePath);
    // Leaves before CanvasFor, so that an unknown resource does not cause a canvas to be made.
    if (!popup) return nullptr;
    SceneObject& canvas = CanvasFor(sender).Owner();
    SceneObject& object = popup->Owner();
    object.SetParent(canvas, Keep::LocalPose);
    object.SetLocalScale(Vec3(1));
    object.GetOrAddComponent<UiRect>()->SetOffsets({0, 0}, {0, 0});
    // A reused popup may already be a child of this canvas, below others, so it is moved to the
    // end each time.
    object.SetSiblingIndex(canvas.ChildCount());
    return popup;
}

// On a reused popup a text that is not given is the one from its last use. An empty string does
// count as given and clears it.
void PopupManager::SetPopupVisualsValues(Ref<PopupVisuals> popupVisuals, std::optional<std::string> title,
                                         std::optional<std::string> message, PopupCallback acceptCallback,
                                         PopupCallback rejectCallback) {
    if (!popupVisuals) return;
    PopupVisuals& popup = *popupVisuals;
    if (title) popup.SetTitle(std::move(*title));
    if (message) popup.SetMessage(std::move(*message));
    CloseWith(popup.AcceptButton(), popup, std::move(acceptCallback));
    // Copied rather than moved, because the background button needs the same callback.
    CloseWith(popup.RejectButton(), popup, rejectCallback);
    CloseWith(popup.BackgroundButton(), popup, rejectCallback);
}

// Copies made by calling this directly are not in the pool; only TakeFreePopup records them.
Ref<PopupVisuals> PopupManager::InstanciatePopupVisuals(const std::string& resourcePath) {
    const Ref<PopupVisuals> source = Assets().Resource<PopupVisuals>(resourcePath);
    return source ? Clone(*source) : nullptr;
}

}  // namespace Brindlewick::Gui::Runtime
