/*
 * Gives pages and popups their state at creation and raises their signals, and draws two kinds of
 * page marker. Pages and popups switch their own object off when created, and a later activation
 * raises onEnter or onShow. Popups register with UIManager, which owns the stack and calls
 * LeaveStack when it takes one off. UIPageIndicators restyles all its dots from one selected
 * index, while UIPageMarks switches whole marks on and off.
 */
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "ui/core/page_marks.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_page.h"
#include "ui/core/ui_popup.h"

ENGINE_TYPE(UIPage);
ENGINE_TYPE(UIPopup);
ENGINE_TYPE(UIPageIndicators);
ENGINE_TYPE(UIMark);
ENGINE_TYPE(UIPageMarks);

// Page

void UIPage::Describe(engine::TypeBuilder<UIPage>& type) {
    type.Field("onEnter", &UIPage::onEnter).Field("onExit", &UIPage::onExit);
}

void UIPage::OnCreate() {
    Owner().SetActive(false);
}

void UIPage::OnEnable() {
    onEnter.Invoke(*this);
}

// Popup

void UIPopup::Describe(engine::TypeBuilder<UIPopup>& type) {
    type.Field("onShow", &UIPopup::onShow)
        .Field("onHide", &UIPopup::onHide)
        .Field("onRemoveFromStack", &UIPopup::onRemoveFromStack)
        .Field("showOnAwake", &UIPopup::showOnAwake)
        .Field("pausesGame", &UIPopup::pausesGame);
}

void UIPopup::OnCreate() {
    const engine::Ref<UIManager> manager = UIManager::Instance();
    // The guard covers both the deactivation and the push for showOnAwake, so an enable or disable
    // that happens inside this method raises neither onShow nor onHide.
    awakeGuard = true;
    if (manager) manager->AddPopup(*this);
    Owner().SetActive(false);
    if (manager && showOnAwake) manager->PushPopup(*this, true);
    awakeGuard = false;
}

void UIPopup::OnEnable() {
    if (!awakeGuard) onShow.Invoke(*this);
}

void UIPopup::OnDisable() {
    if (!awakeGuard) onHide.Invoke(*this);
}

void UIPopup::LeaveStack() {
    // The count moves on before the signal, so handlers already see its new value.
    ++stay;
    onRemoveFromStack.Invoke(*this);
}

void UIPopup::OnDestroy() {
    // RemovePopup also takes the popup off the stack, which gives back the pauses it holds.
    if (const auto manager = UIManager::Instance()) manager->RemovePopup(*this);
}

// Dots

namespace {

void ShowDot(engine::SpriteRenderer& dot, bool selected) {
    dot.Owner().SetLocalScale(engine::Vec3(selected ? 1 : UIPageIndicators::normalScale));
    dot.color = selected ? UIPageIndicators::selectedColor : UIPageIndicators::normalColor;
}

}  // namespace

void UIPageIndicators::Describe(engine::TypeBuilder<UIPageIndicators>& type) {
    type.Field("indicatorPrefab", &UIPageIndicators::indicatorPrefab)
        .Method("InitIndicators", &UIPageIndicators::InitIndicators)
        .Method("SetSelected", &UIPageIndicators::SetSelected)
        .Method("SetNormalState", &UIPageIndicators::SetNormalState)
        .Method("DestroyIndicators", &UIPageIndicators::DestroyIndicators);
}

void UIPageIndicators::OnCreate() {
    if (!offsetNode) offsetNode = engine::CreateObject({}, Owner());
}

void UIPageIndicators::InitIndicators(int pagesNum) {
    OnCreate();  // A screen may fill its row before it has ever been shown.
    selectedId = 0;
    // DestroyIndicators puts the offset node back at zero, so it has to run before the node is
    // shifted.
    DestroyIndicators();
    // Moving the node left by half the row's length centres the row. For 3 pages the node goes to
    // -0.35 and the dots to 0, 0.35 and 0.7 within it, which is -0.35, 0 and 0.35 from the owner.
    offsetNode->SetLocalPosition({-(pagesNum - 1) * 0.5f * xOffsetBetweenIndicators, 0, 0});
    for (int i = 0; i < pagesNum; ++i) {
        const engine::Ref<engine::SceneObject> dot = engine::Clone(*indicatorPrefab, offsetNode);
        dot->SetLocalPosition({xOffsetBetweenIndicators * i, 0, 0});
        ShowDot(*indicatorsRndrs.emplace_back(dot->GetComponent<engine::SpriteRenderer>()), false);
    }
}

// Restyles the dots from selectedId. Right after InitIndicators that is 0, so the first dot lights
// up.
void UIPageIndicators::SetNormalState() {
    for (int i = 0; i < std::ssize(indicatorsRndrs); ++i) ShowDot(*indicatorsRndrs[i], i == selectedId);
}

void UIPageIndicators::SetSelected(int id) {
    if (id < 0 || id >= std::ssize(indicatorsRndrs)) return;
    selectedId = id;
    SetNormalState();
}

void UIPageIndicators::DestroyIndicators() {
    // The list is emptied before the first dot is destroyed, and dots that have already gone are
    // skipped, so calling this again does no harm.
    for (const auto& dot : std::exchange(indicatorsRndrs, {})) {
        if (dot) engine::DestroyNow(dot->Owner());
    }
    if (offsetNode) offsetNode->SetLocalPosition({});
}

// Marks

void UIMark::Describe(engine::TypeBuilder<UIMark>& type) {
    type.Method("SetMarkActive", &UIMark::SetMarkActive);
}

void UIMark::SetMarkActive(bool active) {
    Owner().FindChild("active")->SetActive(active);
    Owner().FindChild("inactive")->SetActive(active);
}

void UIPageMarks::Describe(engine::TypeBuilder<UIPageMarks>& type) {
    type.Field("markPrefab", &UIPageMarks::markPrefab)
        .Field("markWidth", &UIPageMarks::markWidth)
        .Method("ShowMarks", &UIPageMarks::ShowMarks)
        .Method("CreateMarks", &UIPageMarks::CreateMarks)
        .Method("SetPageMark", &UIPageMarks::SetPageMark);
}

void UIPageMarks::ShowMarks(int pagesNumber, int currentPage) {
    if (pagesNumber <= 0) {
        engine::LogWarning("Impossible to set marks with number of page = 0");
    } else if (currentPage < 0) {
        engine::LogWarning("WARNING: currentPage can't be < 0");
    } else {
        CreateMarks(pagesNumber);
        SetPageMark(currentPage);
    }
}

void UIPageMarks::CreateMarks(int marksNumber) {
    marks.clear();
    for (int i = 0; i < marksNumber; ++i) {
        UIMark& mark = *marks.emplace_back(engine::Clone(*markPrefab, Owner()));
        // This is a world position, whatever the owner's place: 3 marks of width 26 go to 65, 91
        // and 117.
        mark.Owner().SetPosition({markWidth * (marksNumber - 0.5f + i), 0, 0});
        mark.SetMarkActive(false);
    }
}

void UIPageMarks::SetPageMark(int page) {
    for (int i = 0; i < std::ssize(marks); ++i) marks[i]->SetMarkActive(i == page);
}
