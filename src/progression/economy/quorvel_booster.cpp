/*
 * Manages the boosters that a player buys, equips and takes into the next run. Each type has one
 * record, which moves from absent to held (quantity 1) to equipped (quantity 0) and back to absent
 * when ActivateEquippedBoosters hands it to the run. Buying also writes a waiting key, which is
 * what a new record reads to restore the booster after a restart. The two packs skip these states:
 * one spins in the shop page, the other buys and equips the single boosters through the same
 * methods, free of charge.
 */
#include "progression/economy/quorvel_booster.h"

#include "core/objects/manager.h"

#include <algorithm>
#include <array>

#include "core/level/level_root.h"
#include "core/util/asserts.h"
#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "run/control/quorvel_gameplay.h"

using config::BoosterType;
using config::CurrencyType;
using Qel::Core::Asserts::Assert;

ENGINE_TYPE(EquipBooster);

namespace {

constexpr int kTypeCount = static_cast<int>(BoosterType::Count);
// What EquippingBooster gives for a pack or an unknown type, distinct from a real quantity of 0.
constexpr int kNoQuantity = -1;

/// How the translation keys of each type begin. The packs have no texts.
constexpr std::array<std::string_view, 6> kTextKeys = {"booster_turbo",       "booster_shield",    "booster_specialcar",
                                                       "booster_doublecoins", "booster_doubleexp", "booster_moreckp"};

bool IsPack(BoosterType type) {
    return type == BoosterType::SurprisePack || type == BoosterType::MultiplePack;
}

CurrencyType CurrencyOf(BoosterType type) {
    const bool inDiamonds = type == BoosterType::DoubleCoins || type == BoosterType::DoubleExp;
    return inDiamonds ? CurrencyType::SecondCurrency : CurrencyType::FirstCurrency;
}

/// Holds 1 while a booster that was bought waits for a run.
std::string WaitingKey(const QuorvelBooster::Booster& booster) {
    return "boost_" + booster.name;
}

// False when the page is not found, which makes OnBuyBooster stop before it charges.
bool SpinForSurprisePack() {
    const engine::Ref<engine::SceneObject> page = engine::FindObject("InAppPage");
    if (page) return page->Send("SpinForSurprisePack", {}, engine::Receiver::Required);
    engine::LogError("a surprise pack needs the object \"InAppPage\"");
    return false;
}

}  // namespace

PriceData::PriceDataId QuorvelBooster::Booster::GetPriceDataIdFromBoosterType(BoosterType type) {
    // A plain cast, so both enums must keep the same numbering; inserting a type in one of them
    // alone would shift the prices.
    return static_cast<PriceData::PriceDataId>(type);
}

QuorvelBooster::Booster::Booster(QuorvelBooster& boosterManager, BoosterType type, int quantity)
    : type(type),
      name(engine::EnumName(type)),
      quantity(quantity),
      priceData(GetPriceDataIdFromBoosterType(type), CurrencyOf(type)),
      boosterManager(&boosterManager) {
    // Comes back as equipped with a quantity of 0, even if it was only held when the key was
    // written. It needs name, which the key is built from.
    equipped = EncryptedPlayerPrefs::GetInt(WaitingKey(*this)) == 1;
    // The packs are numbered beyond the table, so this check keeps them from reading past its end.
    if (const auto index = static_cast<std::size_t>(type); index < kTextKeys.size()) {
        const QuorvelDataLoader& texts = *QuorvelDataLoader::Instance();
        displayedName = texts.GetLocaleString(fmt::format("{}_name", kTextKeys[index]));
        description = texts.GetLocaleString(fmt::format("{}_descr", kTextKeys[index]));
    }
}

bool QuorvelBooster::Booster::TryBuying(int howMany, bool avoidPaying, bool /*skipFlyier*/) {
    return boosterManager->OnBuyBooster(type, howMany, avoidPaying);
}

bool QuorvelBooster::Booster::TryEquipping() {
    if (quantity <= 0 && !equipped) return false;
    // Toggles: a held booster goes from quantity 1 to equipped with 0, and a second call brings it
    // back to 1.
    boosterManager->EquippingBooster(type, !equipped);
    return true;
}

QuorvelBooster* QuorvelBooster::Instance() {
    return &engine::Shared<QuorvelBooster>();
}

void QuorvelBooster::Load() {
    // Pointers and references to the old records are invalid from here on, including those that
    // GetBoosterById gave out.
    boosters.clear();
    for (int type = 0; type < kTypeCount; ++type) boosters.emplace_back(*this, static_cast<BoosterType>(type), 0);
}

QuorvelBooster::Booster* QuorvelBooster::GetBoosterById(BoosterType type) {
    const auto found = std::ranges::find(boosters, type, &Booster::type);
    // Points into the vector, so it holds until the records are made anew.
    return found == boosters.end() ? nullptr : &*found;
}

bool QuorvelBooster::IsBoosterEquipped(BoosterType type) {
    if (const Booster* booster = GetBoosterById(type)) return booster->equipped;
    return Assert(false, "IsBoosterEquipped Exception: no booster " + engine::EnumName(type) + "found.");
}

bool QuorvelBooster::OnBuyBooster(BoosterType type, int quantityBought, bool avoidPaying, Booster* /*boosterRef*/,
                                  bool /*skipFlyier*/) {
    Booster* booster = GetBoosterById(type);
    // One that is held or equipped cannot be bought again. Buying a pack sets neither on the
    // pack's own record, so this does not stop a second one.
    if (!booster || booster->quantity > 0 || booster->equipped) return false;

    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    const CurrencyType currency = booster->priceData.Currency();
    const float cost = quantityBought * booster->priceData.Price();
    if (!avoidPaying && !profile.CanAfford(currency, cost)) return false;

    if (type == BoosterType::SurprisePack) {
        if (!SpinForSurprisePack()) return false;
    } else if (type == BoosterType::MultiplePack) {
        // Comes back into this method for each single booster, but never for a pack, so it cannot
        // recurse without end.
        EquipEverything();
    } else {
        // Written at purchase and not at equipping, so a booster that is merely held survives a
        // restart too.
        EncryptedPlayerPrefs::SetInt(WaitingKey(*booster), 1);
        booster->quantity = std::clamp(booster->quantity + quantityBought, 0, 1);
    }
    // Charged last, so a spin that fails costs nothing.
    if (!avoidPaying) profile.BuyItem(currency, cost);
    return true;
}

int QuorvelBooster::EquippingBooster(BoosterType type, bool equipped) {
    if (type == BoosterType::SurprisePack) SpinForSurprisePack();
    if (type == BoosterType::MultiplePack) EquipEverything();
    // A pack has acted by now and has no held or equipped state to change.
    if (IsPack(type)) return kNoQuantity;

    Booster* booster = GetBoosterById(type);
    if (!booster) {
        Assert(false, "OnEquipBooster Exception: no booster " + engine::EnumName(type) + "found.");
        return kNoQuantity;
    }
    booster->equipped = equipped;
    // The single unit is either equipped or held, so the quantity mirrors the flag. It is set
    // outright, which is why no earlier purchase is needed.
    booster->quantity = equipped ? 0 : 1;
    return booster->quantity;
}

void QuorvelBooster::EquipEverything() {
    for (Booster& booster : boosters) {
        // Equipped boosters are passed over below because TryEquipping would toggle them off.
        if (IsPack(booster.type)) {
            booster.used = true;
        } else if (!booster.equipped) {
            // Refused when one is already held, which does no harm: the next call then equips that
            // one.
            booster.TryBuying(1, true);
            booster.TryEquipping();
        }
    }
}

void QuorvelBooster::ActivateEquippedBoosters() {
    for (Booster& booster : boosters) {
        // Handed over before the flag is cleared, since the flag decides who takes part.
        if (booster.equipped) HandToRun(booster.type);
        booster.equipped = false;
        booster.used = false;
        // Clears the key for what was just used up. A booster held but not equipped has quantity
        // 1, so it keeps its key and waits for a later run.
        if (booster.quantity == 0) EncryptedPlayerPrefs::SetInt(WaitingKey(booster), 0);
    }
}

void QuorvelBooster::HandToRun(BoosterType type) {
    // Looked up again on each call until one is found, then reused while the reference holds.
    if (!gameplayManager) gameplayManager = QuorvelGameplay::Instance();
    if (gameplayManager) {
        gameplayManager->UpdateRunParameter(QuorvelGameplay::RunParameters::Booster, static_cast<int>(type));
    }
    // Sent even without a gameplay manager, so objects in the level still learn of the booster.
    LevelRoot::Broadcast("OnEquipBooster", type);
}

void QuorvelBooster::DebugResetBoosters() {
    for (const Booster& booster : boosters) {
        EncryptedPlayerPrefs::DeleteKey(booster.name + "_quantity");
        EncryptedPlayerPrefs::DeleteKey(booster.name + "_equipped");
    }
}

void EquipBooster::Describe(engine::TypeBuilder<EquipBooster>& type) {
    type.Method("Equip", &EquipBooster::Equip)
        .Method("EquipTurbo", &EquipBooster::EquipTurbo)
        .Method("EquipShield", &EquipBooster::EquipShield)
        .Method("EquipSpecialCar", &EquipBooster::EquipSpecialCar)
        .Method("EquipDoubleCoins", &EquipBooster::EquipDoubleCoins)
        .Method("EquipDoubleExp", &EquipBooster::EquipDoubleExp)
        .Method("EquipMoreCheckpointTime", &EquipBooster::EquipMoreCheckpointTime);
}
