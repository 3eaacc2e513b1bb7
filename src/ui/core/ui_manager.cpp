/*
 * Keeps the registries of widgets, runs their updates in each frame, and manages the UI camera,
 * the popup stack and the launch of flyers. OnEnable has to find or make the camera before
 * anything measures the screen. A changed screen size puts the layouts back in OnFrame and has
 * them fitted again in OnAfterFrame. A push pauses the game if its popup asks for that, and each
 * entry taken off gives one such pause back.
 */
#include "ui/core/ui_manager.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_layout_and_scaling.h"
#include "ui/core/ui_nine_slice.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"

using engine::Ref;

ENGINE_TYPE(UIManager);

namespace {

// Undoes the pause that PushPopup took for one entry. The flag is read again here, so it must not
// change while the popup is on the stack.
void GivePauseBack(const UIPopup& popup) {
    // As the game quits, the clock may go before the popups do.
    if (popup.pausesGame && TimeManager::Instance()) TimeManager::Master().Resume();
}

}  // namespace

void UIManager::Describe(engine::TypeBuilder<UIManager>& type) {
    // The lambdas pick the overloads that take a name. A push made this way hides the popup in
    // front.
    type.Field("uiLayers", &UIManager::uiLayers)
        .Field("baseScreenWidth", &UIManager::baseScreenWidth)
        .Field("baseScreenHeight", &UIManager::baseScreenHeight)
        .Field("pixelsPerUnit", &UIManager::pixelsPerUnit)
        .Field("maxDepth", &UIManager::maxDepth)
        .Field("dontDestroyOnLoad", &UIManager::dontDestroyOnLoad)
        .Field("disableInputs", &UIManager::disableInputs)
        .Method("PushPopup", [](UIManager& self, const std::string& name) { self.PushPopup(name, true); })
        .Method("EnqueuePopup", [](UIManager& self, const std::string& name) { self.EnqueuePopup(name); })
        .Method("RemovePopupFromStack",
                [](UIManager& self, const std::string& name) { self.RemovePopupFromStack(name); })
        .Method("BringPopupToFront", [](UIManager& self, const std::string& name) { self.BringPopupToFront(name); })
        .Method("PopPopup", &UIManager::PopPopup)
        .Method("ClearPopups", &UIManager::ClearPopups)
        .Method("RegisterFlyerPrefab", [](UIManager& self, Ref<UIFlyer> flyer) { self.RegisterFlyerPrefab(*flyer); })
        .Method("RegisterFlyer", [](UIManager& self, Ref<UIFlyer> flyer) { self.RegisterFlyer(*flyer); });
}

void UIManager::OnCreate() {
    Manager::OnCreate();
    flyers.Initialize();
    if (dontDestroyOnLoad) engine::KeepAcrossScenes(Owner());
}

void UIManager::OnEnable() {
    const std::string name = "uiCamera_" + Owner().Name();
    // A camera already placed under this name keeps its own projection, clearing and depth; only
    // the settings below are imposed on it.
    if (const auto placed = engine::FindObject(name)) uiCamera = placed->GetComponent<engine::Camera>();
    if (!uiCamera) CreateCamera();
    uiCamera->cullingMask = uiLayers;
    uiCamera->orthographicSize = HalfScreen().y;
    uiCamera->farClip = maxDepth;
}

void UIManager::CreateCamera() {
    const Ref<engine::SceneObject> object = engine::CreateObject("uiCamera_" + Owner().Name());
    object->SetPose(Owner().Position(), Owner().Rotation());
    engine::KeepAcrossScenes(*object);  // It goes with the manager, and not with whichever scene is active now.
    uiCamera = object->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
    uiCamera->clear = engine::Camera::Clear::Depth;
    uiCamera->depth = std::numeric_limits<float>::max();
    // With maxDepth as the far clip, the view begins at the manager's own plane and reaches
    // maxDepth beyond it.
    uiCamera->nearClip = 0;
}

void UIManager::OnDisable() {
    // This destroys a placed camera as well, so a later enable may have to make one.
    if (uiCamera) engine::DestroyNow(uiCamera->Owner());
}

void UIManager::OnFirstFrame() {
    TimeManager::Instance()->AddSource(uiTimeSource);
}

void UIManager::OnFrame() {
    // Picks up changes made to maxDepth while the game runs.
    uiCamera->farClip = maxDepth;
    UpdateScrollers();
    for (UINineSlice& nineSlice : nineSlices) nineSlice.UpdateSlices();
    CheckScreenSize();
}

void UIManager::OnAfterFrame() {
    // Fitting comes first, so the updates below work with the new places.
    if (std::exchange(shouldDoLayout, false)) {
        for (UILayoutAndScaling& layout : layouts) LayOut(layout);
    }
    UpdateButtons();
    for (UITextField& textField : textFields) textField.UpdateText();
    // UpdateFlyer can hand its flyer back in the middle of the loop, so the iteration has to bear
    // the loss of the current element.
    for (UIFlyer& flyer : flyers) flyer.UpdateFlyer();
    for (UINineSlice& nineSlice : nineSlices) nineSlice.LateUpdateSlices();
}

engine::Vec2 UIManager::HalfScreen() const {
    // By default, 640 pixels at 320 per unit give a half height of 1; at an aspect of 2 the half
    // width is then 2.
    const float halfHeight = baseScreenHeight * 0.5f / pixelsPerUnit;
    return {halfHeight * uiCamera->Aspect(), halfHeight};
}

engine::Vec3 UIManager::ScreenToWorld(engine::Vec3 screenPosition) const {
    return uiCamera->ScreenToWorld(screenPosition);
}

void UIManager::CheckScreenSize() {
    const engine::Vec2 size = uiCamera->PixelRect().Size();
    if (size == prevScreenSize) return;
    // The elements stand at their designed places until OnAfterFrame, and code that runs in
    // between sees those.
    for (UILayoutAndScaling& layout : layouts) layout.ResetLayoutAndScaling();
    prevScreenSize = size;
    shouldDoLayout = true;
}

void UIManager::LayOut(UILayoutAndScaling& layout) const {
    // Against a design of 960 by 640, an aspect of 2 gives an aspect scale of 640 * 2 / 960, about
    // 1.33, and the design's own 1.5 gives 1.
    layout.UpdateLayoutAndScaling(baseScreenHeight / uiCamera->PixelRect().height,
                                  baseScreenHeight * uiCamera->Aspect() / baseScreenWidth);
}

// Registries

void UIManager::AddButton(UIButton& button) {
    buttons.Add(button);
}
void UIManager::RemoveButton(UIButton& button) {
    buttons.Remove(button);
}
void UIManager::AddNineSlice(UINineSlice& nineSlice) {
    nineSlices.Add(nineSlice);
}
void UIManager::RemoveNineSlice(UINineSlice& nineSlice) {
    nineSlices.Remove(nineSlice);
}
void UIManager::AddTextField(UITextField& textField) {
    textFields.Add(textField);
}
void UIManager::RemoveTextField(UITextField& textField) {
    textFields.Remove(textField);
}
void UIManager::AddScroller(UIScroller& scroller) {
    scrollers.Add(scroller);
}
void UIManager::RemoveScroller(UIScroller& scroller) {
    scrollers.Remove(scroller);
}
void UIManager::AddLayout(UILayoutAndScaling& layout) {
    layouts.Add(layout);
    // LayOut reads the camera, so while there is none the element is only registered.
    if (uiCamera) LayOut(layout);
}
void UIManager::RemoveLayout(UILayoutAndScaling& layout) {
    layouts.Remove(layout);
}
void UIManager::AddPopup(UIPopup& popup) {
    popups.Add(popup);
}
void UIManager::RemovePopup(UIPopup& popup) {
    // Leaving the stack gives back the popup's pauses and, if it was in front, shows the one
    // below.
    RemovePopupFromStack(popup);
    popups.Remove(popup);
}

// Popups

Ref<UIPopup> UIManager::FrontPopup() const {
    return popupsStack.empty() ? nullptr : popupsStack.back();
}

Ref<UIPopup> UIManager::FindPopup(std::string_view name) const {
    // Hidden popups are found too, as they register when created. Of two with the same name, the
    // first in the list wins.
    for (UIPopup& popup : popups) {
        if (popup.Owner().Name() == name) return popup;
    }
    return nullptr;
}

void UIManager::ShowFrontPopup(bool shown) const {
    if (const Ref<UIPopup> front = FrontPopup()) front->Owner().SetActive(shown);
}

void UIManager::PushPopup(UIPopup& popup, bool deactivatePrevious) {
    if (deactivatePrevious) ShowFrontPopup(false);
    // The entry and the pause come before the activation, so onShow handlers already find this
    // popup on the stack.
    popupsStack.emplace_back(popup);
    if (popup.pausesGame) TimeManager::Master().Pause();
    popup.Owner().SetActive(true);
}

bool UIManager::PopPopup() {
    const Ref<UIPopup> popup = FrontPopup();
    if (!popup) return false;
    popup->Owner().SetActive(false);
    // Its `onHide` handlers may have pushed another, or removed this one.
    const auto entry = std::find(popupsStack.rbegin(), popupsStack.rend(), popup);
    if (entry == popupsStack.rend()) return true;
    // The search from the back found the topmost entry of a popup that was pushed twice, and this
    // turns the reverse iterator into a forward one to that same entry.
    popupsStack.erase(std::next(entry).base());
    GivePauseBack(*popup);
    popup->LeaveStack();
    // The front is looked up again after the handlers, so a popup that one of them pushed is the
    // one shown. A popup with a second entry right below shows itself again.
    ShowFrontPopup(true);
    return true;
}

bool UIManager::RemovePopupFromStack(UIPopup& popup) {
    const bool wasFront = FrontPopup() == &popup;
    // All of the popup's entries go before it is hidden, so its onHide handlers no longer find it
    // on the stack. The number of entries is kept to give back one pause for each, while
    // LeaveStack runs just once.
    const std::size_t pushes = std::erase(popupsStack, &popup);
    if (pushes == 0) return false;
    popup.Owner().SetActive(false);
    for (std::size_t i = 0; i < pushes; ++i) GivePauseBack(popup);
    popup.LeaveStack();
    if (wasFront) ShowFrontPopup(true);
    return true;
}

bool UIManager::BringPopupToFront(UIPopup& popup) {
    if (!IsPopupInStack(popup)) return false;
    if (FrontPopup() == &popup) return true;
    ShowFrontPopup(false);
    // The partition is stable, so the others keep their order: A, B, C becomes B, C, A when A is
    // brought forward. No entry is added or lost, so the pauses need no change.
    std::ranges::stable_partition(popupsStack, [&](const Ref<UIPopup>& entry) { return entry != &popup; });
    ShowFrontPopup(true);
    return true;
}

void UIManager::EnqueuePopup(UIPopup& popup) {
    if (popupsStack.empty()) {
        PushPopup(popup, true);
    } else {
        // The bottom of the stack is the end of the queue: with A showing, enqueuing B and then C
        // gives C, B, A, so B comes next.
        popupsStack.emplace(popupsStack.begin(), popup);
    }
}

bool UIManager::IsPopupInStack(const UIPopup& popup) const {
    return std::find(popupsStack.begin(), popupsStack.end(), &popup) != popupsStack.end();
}

void UIManager::ClearPopups() {
    // Each pop shows the popup below, which can thus raise onShow and onHide before it goes too.
    // Popups that handlers push meanwhile are popped as well.
    while (PopPopup()) {
    }
}

void UIManager::PushPopup(std::string_view name, bool deactivatePrevious) {
    if (const Ref<UIPopup> popup = FindPopup(name)) PushPopup(*popup, deactivatePrevious);
}

bool UIManager::RemovePopupFromStack(std::string_view name) {
    const Ref<UIPopup> popup = FindPopup(name);
    return popup && RemovePopupFromStack(*popup);
}

bool UIManager::BringPopupToFront(std::string_view name) {
    const Ref<UIPopup> popup = FindPopup(name);
    return popup && BringPopupToFront(*popup);
}

void UIManager::EnqueuePopup(std::string_view name) {
    if (const Ref<UIPopup> popup = FindPopup(name)) EnqueuePopup(*popup);
}

bool UIManager::IsPopupInStack(std::string_view name) const {
    const Ref<UIPopup> popup = FindPopup(name);
    return popup && IsPopupInStack(*popup);
}

// Flyers

Ref<UIFlyer> UIManager::Launch(Ref<UIFlyer> flyer, engine::Vec3 position, engine::Quat rotation) {
    if (!flyer) return nullptr;
    // The pose is set before Play, so onPlay handlers find the flyer in place.
    flyer->Owner().SetPose(Owner().PointToWorld(position), Owner().Rotation() * rotation);
    flyer->Play();
    return flyer;
}
