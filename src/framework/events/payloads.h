#pragma once

#include <functional>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/object.h"

/// Coins earned at a place in the world.
struct CollisionCoinData {
    static void Describe(engine::TypeBuilder<CollisionCoinData>& type);

    engine::Vec3 collisionWorldPosition;
    int coinsAmount = 0;
    bool waterfallEffect = false;
};

/// The player's standing before a gain of experience, and the gain.
struct XpInfo {
    static void Describe(engine::TypeBuilder<XpInfo>& type);

    int CurrentLevel = 0;
    int CurrentXp = 0;
    int CurrentXpThreshold = 0;
    int ExperienceToAdd = 0;
};

/// A wait for `WaitForCondition` to carry out.
struct WaitData {
    static void Describe(engine::TypeBuilder<WaitData>& type);

    std::int64_t Timeout = 0;  ///< Ticks of 100 ns.
    std::function<bool()> Condition;
    std::function<void()> ConditionMetAction;
};

/// What a shop says about an item.
struct PurchasableItemData {
    static void Describe(engine::TypeBuilder<PurchasableItemData>& type);

    PurchasableItemData() = default;
    /// A copy of an item's own.
    template <class Item>
    requires std::derived_from<Item, engine::Object>
    explicit PurchasableItemData(const Item& item) : PurchasableItemData(item.Data) {}

    std::string Title;
    std::string ConfirmationText;
};
