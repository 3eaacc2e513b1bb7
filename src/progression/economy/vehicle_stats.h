#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/base/math.h"

class PurchasableWalletItemCost;

/// What cars and special vehicles share: they are bought once and then upgraded level by level. The state is read
/// from the secondary preferences at first use and saved at every change.
///
/// A statistic has a range of levels, [lowest, highest], and starts at the lowest. Its price list begins with the
/// price of leaving that level.
class VehicleStats : public engine::Asset {
public:
    /// The upgrade price of a locked vehicle, and of a statistic that can go no higher.
    static constexpr int kNoUpgrade = -1;

    static void Describe(engine::TypeBuilder<VehicleStats>& type);

    void Load();
    bool Unlocked() { return Read(_unlocked); }
    void SetUnlocked(bool value);

    bool StartUnlocked = false;
    std::string PurchasePrompt;  ///< The price of `Cost`, in words.
    engine::Ref<PurchasableWalletItemCost> Cost;

protected:
    virtual const std::string& UniqueId() const = 0;
    virtual void LoadLevels() = 0;

    template <class T>
    T Read(const T& member) {
        if (!_loaded) Load();
        return member;
    }
    int StoredLevel(std::string_view keySuffix, engine::Vec2 range) const;
    void WriteLevel(int& member, int value, std::string_view keySuffix);
    int UpgradePrice(int level, engine::Vec2 range, const std::vector<int>& prices);

private:
    std::string Key(std::string_view suffix) const;

    bool _loaded = false;
    bool _unlocked = false;
};
