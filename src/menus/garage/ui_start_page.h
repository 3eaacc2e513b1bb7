#pragma once

#include <vector>

#include "data/records.h"
#include "engine/scene/component.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class UIButton;
class UITextField;

/// The card of one tier on the start page: a way in while it is open, and its price while it is locked.
class UITierItem : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UITierItem>& type);

    void OnCreate() override { LockAnimationUnlock->SetActive(false); }
    void Initialize(int tier);

    int tierId = 0;
    /// A layout may leave any of the texts out.
    engine::Ref<UITextField> tfTitle, tfDescription, tfButtonLabel;
    engine::Ref<UITextField> tfLockedTitle, tfLockedDescription, tfLockedBuyFor, tfLockedLevel, tfTierPrice;
    engine::Ref<UIButton> BuyButton, btPlay, btClickArea;
    engine::Ref<engine::SpriteRenderer> tierIcon, tierSnapshot;
    std::vector<engine::Ref<engine::Sprite>> tiersIcons, tiersSnap;
    engine::Ref<engine::SceneObject> LockedArea, LockAnimationBump, LockAnimationUnlock;

private:
    void FillLock() const;
    void PlacePrizeIcons() const;
};

/// The first classic page, with a card for each tier. Choosing one sets the place that the garage opens on; a player
/// who has never played goes straight to a run in Europe, and content then calls `LevelLoaded`.
class UIStartPage : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIStartPage>& type);

    /// The button's parent is the card.
    void ClickAreaReleased(engine::Ref<UIButton> button);
    void Signal_OnPlayRelease();
    void BuyTierReleased(engine::Ref<UIButton> button);
    void LevelLoaded();

private:
    static engine::Task UnlockTierTask(engine::Ref<UITierItem> card, config::CurrencyType currency, int cost);
    static void UnlockTierInternal(UITierItem& card, config::CurrencyType currency, int cost);
};
