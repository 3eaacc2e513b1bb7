/*
 * Carries the profile's requests to the managers of the rest of the game. Ranks, fuel, sounds,
 * bonuses and missions may be absent, and their step is then skipped. `UnlockingManager`,
 * `QuorvelGameplay` and the environment component are used without a check, so they must exist
 * when they are asked.
 */
#include "data/profile/player_persistent_data.h"
#include "progression/economy/quorvel_fuel_manager.h"
#include "progression/economy/unlocking_manager.h"
#include "progression/missions/quorvel_consumable_bonus_manager.h"
#include "progression/missions/quorvel_rank_manager.h"
#include "progression/missions/quorvel_single_run_missions.h"
#include "run/control/quorvel_environment.h"
#include "run/control/quorvel_gameplay.h"
#include "services/sound/quorvel_interface_sounds.h"

// Lots are kept by tier and best runs by environment, so an environment's number must pass through
// here before it indexes a lot.
int PlayerPersistentData::TierOf(int environment) {
    return QuorvelGameplay::EnvironmentIdx(static_cast<QuorvelEnvironment::Environments>(environment));
}

void PlayerPersistentData::LoadManagers() {
    UnlockingManager::Instance()->Load();
    if (const auto ranks = QuorvelRankManager::Instance()) ranks->Load();
}

void PlayerPersistentData::SaveManagers(bool withRanks) {
    UnlockingManager::Instance()->Save();
    // Without ranks the pointer is null, the same path as for a missing manager. Only
    // `SaveBeforeStart` asks for that.
    if (const auto ranks = withRanks ? QuorvelRankManager::Instance() : nullptr) ranks->Save();
    if (const auto tank = QuorvelFuelManager::Instance()) tank->Store();
}

void PlayerPersistentData::PlayPurchaseSound() {
    if (const auto interfaceSounds = QuorvelInterfaceSounds::Instance()) interfaceSounds->Buy();
}

void PlayerPersistentData::AnnounceEarlyUnlock(int level) {
    if (const auto bonuses = QuorvelConsumableBonusManager::Instance()) bonuses->OnSpecialVehicleBought(level);
}

void PlayerPersistentData::QueueMissionsOfTier(int tier) {
    if (const auto missions = QuorvelSingleRunMissions::Instance())
        missions->AddMissionTierConstrain(QuorvelGameplay::EnvironmentFromIdx(tier));
}

// The best-run methods that take no environment come through here, so they need a scene with the
// tagged object in it.
int PlayerPersistentData::CurrentEnvironment() {
    SetupManagers();
    return static_cast<int>(gameplayManagers->GetComponent<QuorvelEnvironment>()->currentEnvironment);
}

float PlayerPersistentData::ExperienceMultiplier() {
    return static_cast<float>(QuorvelGameplay::Instance()->ExperienceMultiplier());
}
