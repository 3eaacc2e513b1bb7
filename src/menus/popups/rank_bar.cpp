/*
 * Builds a horizontal strip of levels out of cloned prototypes and moves the player's marker along
 * it. InitRankScroller removes the old strip, works out the range of levels and their spacing,
 * places the cards for unlockables and bonuses, then the marker, and last the plain segments. The
 * cards come before the segments because they record their levels in alreadyUsedIndex, which tells
 * a segment to hide its own label. updatePlayerFlag, set at the start of a build, decides whether
 * the marker follows the page's rule or the popup's.
 */
#include "menus/popups/rank_bar.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "menus/popups/popup_support.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "ui/core/ui_manager.h"
#include "ui/core/ui_scroller.h"
#include "ui/core/ui_text_field.h"

using namespace popups;
using engine::Ref;

namespace {

constexpr float kSegmentOverlap = 0.985f;  ///< Hides the seams.
constexpr float kSparkleReach = 3.4f;
constexpr float kFriendY = 0.06f;
constexpr int kPageRankLead = 11;  ///< Levels by which the marker stands ahead outside a popup.
/// The scale of the marker's bar for each unit of its way.
constexpr float kPopupBarStretch = 12, kPageBarStretch = 9.35f;

// Both ends are excluded: from 7 to 28 it accepts 8 to 27.
bool LiesBetween(int level, float startLevel, float endLevel) {
    return startLevel < static_cast<float>(level) && static_cast<float>(level) < endLevel;
}

}  // namespace

ENGINE_TYPE(UIRankElement);
ENGINE_TYPE(UIRankUnlockable);
ENGINE_TYPE(UIRankBonus);
ENGINE_TYPE(UIRankPlayer);
ENGINE_TYPE(UIRankScroller);

// The elements

void UIRankElement::Describe(engine::TypeBuilder<UIRankElement>& type) {
    using Self = UIRankElement;
    type.Field("diamondTextfield", &Self::diamondTextfield)
        .Field("levelTextfield", &Self::levelTextfield)
        .Field("diamondIcon", &Self::diamondIcon);
}

void UIRankElement::Initialize(const std::string& text, bool visible) const {
    // Text that is not a number counts as level 0.
    const int level = engine::ParseInt(text).value_or(0);
    diamondTextfield->SetText(std::to_string(QuorvelConsumableBonusManager::Instance()->GetDiamondsForLevelUp(level)));
    levelTextfield->SetText(text);
    // Despite its name, `visible` hides the label and the diamond: the strip passes true for a
    // level that already has a card.
    levelTextfield->Owner().Parent()->SetActive(!visible);
    diamondIcon->SetActive(!visible);
}

void UIRankUnlockable::Describe(engine::TypeBuilder<UIRankUnlockable>& type) {
    using Self = UIRankUnlockable;
    type.Field("levelTextfield", &Self::levelTextfield)
        .Field("icon", &Self::icon)
        .Field("fireworksGo", &Self::fireworksGo);
}

void UIRankUnlockable::Initialize(std::string text, Ref<engine::Sprite> iconSprite) const {
    levelTextfield->SetText(std::move(text));
    // A null sprite leaves the prototype's picture in place.
    if (iconSprite) icon->sprite = iconSprite;
}

void UIRankUnlockable::OnFrame() {
    if (!fireworksGo || !scrollerGo) return;
    // Measured in the strip's own space, so the fireworks run only while the card is within 3.4
    // units of the strip's origin on either side, and go off and on as it scrolls.
    fireworksGo->SetActive(std::abs(scrollerGo->PointToLocal(Owner().Position()).x) < kSparkleReach);
}

void UIRankBonus::Describe(engine::TypeBuilder<UIRankBonus>& type) {
    using Self = UIRankBonus;
    type.Field("itemSprite", &Self::itemSprite)
        .Field("levelTextfield", &Self::levelTextfield)
        .Field("numTextfield", &Self::numTextfield);
}

void UIRankBonus::Initialize(const config::ConsumableBonus& cons) const {
    levelTextfield->SetText(std::to_string(cons.level));
    itemSprite->sprite = QuorvelConsumableBonusManager::Instance()->GetConsumableSprite(cons.type);
    numTextfield->SetText(std::to_string(cons.quantity));
}

void UIRankPlayer::Describe(engine::TypeBuilder<UIRankPlayer>& type) {
    using Self = UIRankPlayer;
    type.Field("rankTagTextfield", &Self::rankTagTextfield).Field("icon", &Self::icon).Field("fx", &Self::fx);
}

void UIRankPlayer::Initialize(Ref<engine::Sprite> iconSprite, std::string text) const {
    // Friends pass an empty text and the player a null sprite; in both cases the prototype's own
    // content stays.
    if (rankTagTextfield && !text.empty()) rankTagTextfield->SetText(std::move(text));
    if (iconSprite) icon->sprite = iconSprite;
    if (!fx) return;
    fx->playOnEnable = true;
    // The effect's object stays inactive until StartFX, so this has to run before StartFX and not
    // after it.
    fx->Owner().SetActive(false);
}

void UIRankPlayer::StartFX() {
    // UpdatePlayerElement calls this on each update while the marker moves, so an effect that is
    // already playing must not be restarted.
    if (!fx || fx->IsPlaying()) return;
    fxPlaying = true;
    fx->Owner().SetActive(true);
    fx->Play();
}

void UIRankPlayer::StopFX() {
    if (!fx || !fx->IsPlaying()) return;
    fxPlaying = false;
    fx->Stop();
}

// The strip

void UIRankScroller::Describe(engine::TypeBuilder<UIRankScroller>& type) {
    using Self = UIRankScroller;
    type.Field("scroller", &Self::scroller)
        .Field("baseElementRef", &Self::baseElementRef)
        .Field("unlockableElementRef", &Self::unlockableElementRef)
        .Field("friendElementRef", &Self::friendElementRef)
        .Field("playerElementRef", &Self::playerElementRef)
        .Field("bonusConsumableRef", &Self::bonusConsumableRef)
        .Field("initXPosition", &Self::initXPosition)
        .Field("defaultLevelWindow", &Self::defaultLevelWindow)
        .Method("InitRankScroller", &Self::InitRankScroller)
        .Method("DestroyScroller", &Self::DestroyScroller)
        .Method("ResetRankScroller", &Self::ResetRankScroller)
        .Method("AddFakeFriendsListElements", &Self::AddFakeFriendsListElements)
        .Method("HideRank", &Self::HideRank)
        .Method("GoToSecondStep", &Self::GoToSecondStep)
        .Method("Signal_OnTapPress", &Self::Signal_OnTapPress)
        .Method("Signal_OnTapScrollBar", &Self::Signal_OnTapScrollBar);
}

void UIRankScroller::OnCreate() {
    maxLevel = QuorvelDataLoader::Instance()->GetMaxPlayerLevel();
}

template <class Element>
Element& UIRankScroller::Place(const Element& prototype, float x, float y) {
    // Here x and y are in the scroller's space, while the clone is placed by world position, hence
    // the conversion.
    engine::SceneObject& object = *engine::Clone(prototype.Owner(), scroller->Owner().PointToWorld({x, y, 0}), {});
    scroller->AddElement(object);
    // Each clone is recorded, since DestroyScroller removes only what is in this list.
    scrollerItems.emplace_back(object);
    return *object.GetComponent<Element>();
}

void UIRankScroller::InitRankScroller(bool isPopup) {
    updatePlayerFlag = !isPopup;
    DestroyScroller();
    // A rank of 7.6 starts the strip at level 7, and a negative rank at 0.
    const int startLevel = std::max(0, engine::FloorToInt(QuorvelRankManager::Instance()->CurrentRank()));
    // A negative maxLevel means that there is no known limit. From level 7 with a window of 20,
    // the strip then ends at 27.
    const int lastLevel = maxLevel < 0 ? startLevel + defaultLevelWindow : maxLevel;
    firstLevel = static_cast<float>(startLevel);
    deltaXPosition = LevelSpacing();
    Child<engine::SpriteRenderer>(Owner(), "Scroller/Mask").sortingOrder = 0;
    alreadyUsedIndex.clear();

    scroller->BeginAddElements();
    // One is added because LiesBetween leaves out its upper end; without it a card on the last
    // level would be lost.
    AddUnlockableElements(firstLevel, static_cast<float>(lastLevel + 1));
    AddBonusConsumables(firstLevel, static_cast<float>(lastLevel + 1));
    AddPlayerElement();
    for (int level = startLevel + 1; level <= lastLevel; ++level) {
        // The segment of a level is placed at the slot of the level before it, so the first one
        // begins where the strip does.
        Place(*baseElementRef, SlotX(static_cast<float>(level - 1)))
            .Initialize(std::to_string(level), std::ranges::count(alreadyUsedIndex, level) > 0);
    }
    scroller->EndAddElements();
}

float UIRankScroller::LevelSpacing() const {
    const UIManager& manager = *UIManager::Instance();
    // The ratio of the screen's aspect to that of the base layout. For a base of 1600 by 900 on a
    // 4:3 screen it is 900 * 1.333 / 1600 = 0.75.
    const float aspectScale = static_cast<float>(manager.baseScreenHeight) * manager.UICamera()->Aspect() /
                              static_cast<float>(manager.baseScreenWidth);
    const float width =
        Child<engine::SpriteRenderer>(baseElementRef->Owner(), "grid/horizontal_bar").WorldBounds().Size().x;
    // Screens narrower than the base layout get a wider spacing, and wider ones are left alone by
    // the cap of 1. At a ratio of 0.75 and a local scale of 1, a bar 0.6 wide gives 0.6 * 0.985 /
    // 0.75 = 0.788. Dividing by the local scale undoes the strip's own scaling.
    return width * kSegmentOverlap / std::min(aspectScale, 1.0f) / Owner().LocalScale().x;
}

void UIRankScroller::DestroyScroller() {
    // The list is emptied before the first item is destroyed, so it does not keep references to
    // destroyed objects.
    for (const Ref<engine::SceneObject>& item : std::exchange(scrollerItems, {})) engine::DestroyNow(item);
    scroller->SetOffset({});
    // Without this, the next strip would inherit the speed of the last scroll.
    scroller->SetOffsetVelocity({});
    scroller->UpdateScroller(0, false);
}

void UIRankScroller::ResetRankScroller() const {
    Child(Owner(), "Scroller/RankingScroller/offsetNode").SetLocalScale(engine::Vec3(1));
}

void UIRankScroller::AddUnlockableElements(float startLevel, float endLevel) {
    // Takes the items out of the rank manager: its list is empty afterwards, and items outside the
    // range are dropped as well. A later build therefore shows only what has been added since.
    for (const auto& item : std::exchange(QuorvelRankManager::Instance()->UnlockableItems(), {})) {
        if (!LiesBetween(item.rankLevel, startLevel, endLevel)) continue;
        AddSingleUnlockable(item, SlotX(static_cast<float>(item.rankLevel)));
        alreadyUsedIndex.push_back(item.rankLevel);
    }
}

void UIRankScroller::AddSingleUnlockable(const QuorvelRankManager::Unlockable& unlockableElement, float xPos) {
    UIRankUnlockable& element = Place(*unlockableElementRef, xPos);
    // The card's OnFrame does nothing until it has this reference, against which it measures its
    // distance.
    element.scrollerGo = Owner();
    element.Initialize(std::to_string(unlockableElement.rankLevel), unlockableElement.sprite);
}

void UIRankScroller::AddBonusConsumables(float startLevel, float endLevel) {
    using enum config::ConsumableType;
    for (const config::ConsumableBonus& bonus : QuorvelConsumableBonusManager::Instance()->GetConsumableBonusList()) {
        const bool hasCard =
            bonus.type != None && bonus.type != Other && bonus.type != OnlyDiamonds && bonus.type != Car;
        // Bonuses skipped here are not recorded either, so their levels keep the label and diamond
        // of the plain segment.
        if (!hasCard || !LiesBetween(bonus.level, startLevel, endLevel)) continue;
        AddBonusConsumableElement(SlotX(static_cast<float>(bonus.level)), bonus);
        alreadyUsedIndex.push_back(bonus.level);
    }
}

void UIRankScroller::AddBonusConsumableElement(float xPos, const config::ConsumableBonus& cons) {
    Place(*bonusConsumableRef, xPos).Initialize(cons);
}

void UIRankScroller::AddPlayerElement() {
    // The marker and its bar are kept for UpdatePlayerElement; each build replaces them along with
    // the rest of the strip.
    playerElement = Place(*playerElementRef, SlotX(QuorvelRankManager::Instance()->CurrentRank()));
    playerBar = Child(playerElement->Owner(), "Bar");
    playerElement->Initialize(nullptr, Translate("rank_bar_player"));
    if (updatePlayerFlag) playerElement->StartFX();
}

void UIRankScroller::AddFriendsElement(float xPos, Ref<engine::Sprite> friendSprite, bool increaseLayer) {
    const UIRankPlayer& marker = Place(*friendElementRef, xPos, kFriendY);
    if (increaseLayer) {
        for (const auto& sprite : marker.Owner().GetComponentsInChildren<engine::SpriteRenderer>()) {
            // Raises each overlapping marker two layers above the one before it: the first of a
            // run of overlaps by 2, the next by 4. A marker that stands clear sets the offset back
            // to 1.
            sprite->sortingOrder += 2 * sortingOffset;
        }
    }
    marker.Initialize(friendSprite, "");
    sortingOffset = increaseLayer ? sortingOffset + 1 : 1;
}

void UIRankScroller::AddFakeFriendsListElements() {
    constexpr float kOverlapLevels = 0.3f;
    sortingOffset = 0;
    float previous = 0;
    for (const float lead : {1.0f, 1.13f, 1.5f, 1.65f}) {
        const float rank = static_cast<float>(PlayerPersistentData::Instance()->Level()) + lead;
        // At level 5 the ranks are 6, 6.13, 6.5 and 6.65. The second and fourth are less than 0.3
        // from their neighbour and are raised; the third, 0.37 away, is not. The first has no
        // neighbour, which `previous > 0` takes care of.
        AddFriendsElement(SlotX(rank), nullptr, previous > 0 && rank - previous < kOverlapLevels);
        previous = rank;
    }
}

void UIRankScroller::UpdatePlayerElement() {
    if (!playerBar) return;
    // Outside a popup the marker is placed by the profile's level plus the lead, so level 5 stands
    // at 16; in a popup it follows the current rank, fractions included.
    const float x =
        SlotX(updatePlayerFlag ? static_cast<float>(PlayerPersistentData::Instance()->Level() + kPageRankLead)
                               : QuorvelRankManager::Instance()->CurrentRank());
    // Stores the new place and compares it with the last one, so the effect plays while the marker
    // moves and stops on the first update that finds it still.
    if (std::exchange(lastXPos, x) != x) {
        playerElement->StartFX();
    } else {
        playerElement->StopFX();
    }
    playerElement->Owner().SetLocalPosition({x, 0, 0});
    engine::Vec3 scale = playerBar->LocalScale();
    // The scale is negative so that the bar reaches back from the marker towards the start,
    // growing with the distance covered. At x = 0.5 it is -6 in a popup and -4.675 on the page.
    scale.x = -x * (updatePlayerFlag ? kPageBarStretch : kPopupBarStretch);
    playerBar->SetLocalScale(scale);
}
