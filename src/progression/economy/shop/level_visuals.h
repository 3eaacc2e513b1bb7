#pragma once

#include <string>

#include "engine/scene/component.h"

class PurchasableWalletItemCost;

/// The card of a place to drive in. One with a cost is locked until it is bought, and then stays open.
class LevelVisuals : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LevelVisuals>& type);

    void OnFirstFrame() override;

    /// Raises `_onPurchasePrompt` while locked, and `_onPlay` after.
    void OnLevelPressed();
    /// Buys it, if it is locked.
    void OnUnlockLevel();
    void UnlockLevel();
    /// Opens a locked card for free, and raises `_onForceUnlocked`.
    void ForceUnlock();

    engine::Event<> _onPlay, _onPurchasePrompt, _onNotEnoughMoney, _onForceUnlocked;
    bool Locked = false;  ///< Read from the preferences before the first frame.

private:
    std::string LockKey() const { return "locked-" + _levelUniqueId; }
    void ShowLock() const;

    std::string _levelUniqueId;
    engine::Ref<PurchasableWalletItemCost> _levelCost;
    engine::Ref<engine::SceneObject> _lockedVisuals, _unlockedVisuals;
};
