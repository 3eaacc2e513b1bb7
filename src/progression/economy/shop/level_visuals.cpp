/*
 * Shows a level card as locked or open, and opens it for payment or for free. OnFirstFrame loads
 * the flag, OnLevelPressed only raises an event, and both OnUnlockLevel and ForceUnlock go through
 * UnlockLevel, which alone saves the change.
 */
#include "progression/economy/shop/level_visuals.h"

#include "engine/engine.h"
#include "framework/preferences/player_prefs_utils.h"
#include "progression/economy/purchasable_item.h"

ENGINE_TYPE(LevelVisuals);

namespace {

constexpr bool kSecondaryStore = true;
constexpr bool kSaveAtOnce = true;

}  // namespace

void LevelVisuals::Describe(engine::TypeBuilder<LevelVisuals>& type) {
    type.Field("_levelUniqueId", &LevelVisuals::_levelUniqueId)
        .Field("_levelCost", &LevelVisuals::_levelCost)
        .Field("_lockedVisuals", &LevelVisuals::_lockedVisuals)
        .Field("_unlockedVisuals", &LevelVisuals::_unlockedVisuals)
        .Field("_onPlay", &LevelVisuals::_onPlay)
        .Field("_onPurchasePrompt", &LevelVisuals::_onPurchasePrompt)
        .Field("_onNotEnoughMoney", &LevelVisuals::_onNotEnoughMoney)
        .Field("_onForceUnlocked", &LevelVisuals::_onForceUnlocked)
        .Field("Locked", &LevelVisuals::Locked)
        .Method("OnLevelPressed", &LevelVisuals::OnLevelPressed)
        .Method("OnUnlockLevel", &LevelVisuals::OnUnlockLevel)
        .Method("UnlockLevel", &LevelVisuals::UnlockLevel)
        .Method("ForceUnlock", &LevelVisuals::ForceUnlock);
}

void LevelVisuals::OnFirstFrame() {
    // With nothing saved, the default is locked exactly when a cost is set; a saved false wins
    // over it, so a bought card stays open.
    Locked = PlayerPrefsUtils::GetBool(LockKey(), static_cast<bool>(_levelCost), kSecondaryStore);
    ShowLock();
}

void LevelVisuals::OnLevelPressed() {
    (Locked ? _onPurchasePrompt : _onPlay).Invoke();
}

void LevelVisuals::OnUnlockLevel() {
    if (!Locked) return;
    if (!_levelCost) return engine::LogError("{}: locked, with no _levelCost to pay", Path());
    if (!_levelCost->CanPay()) return _onNotEnoughMoney.Invoke();
    _levelCost->Pay();
    UnlockLevel();
}

// Checks neither the lock nor the payment, so callers do that first. The flag must change before
// ShowLock, which reads it.
void LevelVisuals::UnlockLevel() {
    Locked = false;
    ShowLock();
    PlayerPrefsUtils::SetBool(LockKey(), false, kSaveAtOnce, kSecondaryStore);
}

void LevelVisuals::ForceUnlock() {
    // An open card returns here, so a repeated call raises no second event.
    if (!Locked) return;
    UnlockLevel();
    _onForceUnlocked.Invoke();
}

void LevelVisuals::ShowLock() const {
    if (_lockedVisuals) _lockedVisuals->SetActive(Locked);
    if (_unlockedVisuals) _unlockedVisuals->SetActive(!Locked);
}
