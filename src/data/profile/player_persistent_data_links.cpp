#include "data/profile/player_persistent_data.h"
#include "run/control/quorvel_environment.h"
#include "run/control/quorvel_gameplay.h"
#include "services/sound/quorvel_interface_sounds.h"

int PlayerPersistentData::TierOf(int environment) {
    return QuorvelGameplay::EnvironmentIdx(static_cast<QuorvelEnvironment::Environments>(environment));
}

void PlayerPersistentData::LoadManagers() {}

void PlayerPersistentData::SaveManagers(bool) {}

void PlayerPersistentData::PlayPurchaseSound() {
    const auto sounds = engine::FindWithTag("Sounds");
    if (const auto interfaceSounds = sounds ? sounds->GetComponent<QuorvelInterfaceSounds>() : nullptr)
        interfaceSounds->Buy();
}

void PlayerPersistentData::AnnounceEarlyUnlock(int) {}

void PlayerPersistentData::QueueMissionsOfTier(int) {}

int PlayerPersistentData::CurrentEnvironment() {
    SetupManagers();
    return static_cast<int>(gameplayManagers->GetComponent<QuorvelEnvironment>()->currentEnvironment);
}

float PlayerPersistentData::ExperienceMultiplier() {
    SetupManagers();
    return static_cast<float>(gameplayManagers->GetComponent<QuorvelGameplay>()->ExperienceMultiplier());
}
