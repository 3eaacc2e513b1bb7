/*
 * Reads, changes and saves one currency's balance. Adding and removing go through `Get` and `Set`,
 * so loading, saving and the event happen in one place.
 */
#include "progression/economy/wallet.h"

#include <algorithm>
#include <limits>

#include "engine/engine.h"
#include "framework/preferences/player_prefs_utils.h"

ENGINE_TYPE(Wallet);

void Wallet::Describe(engine::TypeBuilder<Wallet>& type) {
    using engine::Overload;
    type.Field("Amount", &Wallet::Amount)
        .Field("IsPersistent", &Wallet::IsPersistent)
        .Field("IsEncrypted", &Wallet::IsEncrypted)
        .Field("DefaultValue", &Wallet::DefaultValue)
        .Field("Key", &Wallet::Key)
        .Field("AmountChangedEvent", &Wallet::AmountChangedEvent)
        .Method("Load", &Wallet::Load)
        .Method("Set", &Wallet::Set)
        .Method("Add", Overload<int>(&Wallet::Add))
        .Method("Add", Overload<const IntVariable&>(&Wallet::Add))
        .Method("Remove", Overload<int>(&Wallet::Remove))
        .Method("Remove", Overload<const IntVariable&>(&Wallet::Remove));
}

void Wallet::Load() {
    // Marked as loaded even when the set-up is wrong, so `Get` reports the error once instead of
    // at each call.
    _loaded = true;
    if (Amount.UseConstant || !Amount.Variable) {
        engine::LogError("{}: a wallet's Amount must be a variable", Path());
        return;
    }
    Amount.Set(PlayerPrefsUtils::GetInt(Key, DefaultValue.Value(), IsEncrypted));
}

int Wallet::Get() {
    if (!_loaded) Load();
    return Amount.Value();
}

void Wallet::Set(int value) {
    if (value == Get()) return;
    Amount.Set(value);
    PlayerPrefsUtils::SetInt(Key, value, true, IsEncrypted);
    // Raised last, so listeners find the new balance already set and saved.
    AmountChangedEvent.Invoke(value);
}

void Wallet::Add(int value) {
    Set(engine::SaturateToInt(std::int64_t{Get()} + value));  // A gain never turns into a debt.
}

// Worked out in 64 bits and then clamped: removing 1 from -2147483648 leaves it there.
void Wallet::Remove(int value) {
    Set(engine::SaturateToInt(std::int64_t{Get()} - value));
}
