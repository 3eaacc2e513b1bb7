#pragma once

#include <optional>
#include <string>
#include <vector>

#include "progression/missions/quorvel_rank_manager.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine
class UIScroller;
class UITextField;

/// The stretch of the rank bar that leads up to one level, with the diamonds which that level pays.
class UIRankElement : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankElement>& type);

    /// `text` is the level. `visible` says that something else stands there, and takes the labels' place.
    void Initialize(const std::string& text, bool visible) const;

    engine::Ref<UITextField> diamondTextfield, levelTextfield;
    engine::Ref<engine::SceneObject> diamondIcon;
};

/// A place, a car or a special vehicle on the rank bar. It sparkles while it is near the bar's middle.
class UIRankUnlockable : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankUnlockable>& type);

    void Initialize(std::string text, engine::Ref<engine::Sprite> iconSprite) const;

    void OnFrame() override;

    engine::Ref<UITextField> levelTextfield;
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::SceneObject> fireworksGo;  ///< Optional.
    engine::Ref<engine::SceneObject> scrollerGo;   ///< The bar sets it.
};

/// A level's gift on the rank bar.
class UIRankBonus : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankBonus>& type);

    void Initialize(const config::ConsumableBonus& cons) const;

    engine::Ref<engine::SpriteRenderer> itemSprite;
    engine::Ref<UITextField> levelTextfield, numTextfield;
};

/// Marks the player, or a friend, on the rank bar.
class UIRankPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankPlayer>& type);

    /// What is left empty stays as the template has it.
    void Initialize(engine::Ref<engine::Sprite> iconSprite, std::string text) const;
    void StartFX();
    void StopFX();

    engine::Ref<UITextField> rankTagTextfield;  ///< Optional, as is `fx`.
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::ParticleSystem> fx;
    bool fxPlaying = false;
};

/// A strip of the levels from the player's rank upwards, with what each one brings, to be dragged sideways.
class UIRankScroller : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIRankScroller>& type);

    /// Builds the whole strip again.
    void InitRankScroller(bool isPopup);
    void DestroyScroller();
    void ResetRankScroller() const;
    void UpdatePlayerElement();
    bool IsAnimationPlaying() const { return playerElement && playerElement->fxPlaying; }

    // The two levels are both left out. An `xPos` is in the scroller's space.

    void AddUnlockableElements(float startLevel, float endLevel);
    void AddBonusConsumables(float startLevel, float endLevel);
    void AddPlayerElement();
    void AddSingleUnlockable(const QuorvelRankManager::Unlockable& unlockableElement, float xPos);
    void AddBonusConsumableElement(float xPos, const config::ConsumableBonus& cons);
    /// `increaseLayer` draws it over the marker before it.
    void AddFriendsElement(float xPos, engine::Ref<engine::Sprite> friendSprite, bool increaseLayer);
    /// For trying the look out.
    void AddFakeFriendsListElements();

    /// A page's steps and the bar's taps, which need no answer: the bar is only there to be looked at.
    void HideRank() const {}
    void GoToSecondStep() const {}
    void Signal_OnTapPress() const {}
    void Signal_OnTapScrollBar() const {}

    void OnCreate() override;
    void OnFrame() override { UpdatePlayerElement(); }

    engine::Ref<UIScroller> scroller;
    engine::Ref<UIRankElement> baseElementRef;  ///< Its sprite "grid/horizontal_bar" is one level long.
    engine::Ref<UIRankUnlockable> unlockableElementRef;
    engine::Ref<UIRankPlayer> friendElementRef;
    engine::Ref<UIRankPlayer> playerElementRef;  ///< Its child "Bar" is stretched back to the scroller's origin.
    engine::Ref<UIRankBonus> bonusConsumableRef;
    float initXPosition = 0;      ///< Of the first level.
    int defaultLevelWindow = 35;  ///< Levels to show when the configuration has no highest one.

private:
    float LevelSpacing() const;
    float SlotX(float level) const { return initXPosition + (level - firstLevel) * deltaXPosition; }
    template <class Element>
    Element& Place(const Element& prototype, float x, float y = 0);

    std::vector<engine::Ref<engine::SceneObject>> scrollerItems;
    std::vector<int> alreadyUsedIndex;  ///< Levels that have an icon or a card.
    int maxLevel = -1;
    float firstLevel = 0;
    float deltaXPosition = 0;
    bool updatePlayerFlag = false;  ///< On a page, and not in a popup.
    int sortingOffset = 1;
    engine::Ref<UIRankPlayer> playerElement;
    engine::Ref<engine::SceneObject> playerBar;
    std::optional<float> lastXPos;
};
