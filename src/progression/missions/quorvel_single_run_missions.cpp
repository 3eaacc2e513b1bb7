/*
 * Fills the mission slots, one for each entry of kSlotEnvironments, and stores enough to rebuild
 * them at the next start. Init turns the catalogues into records, puts saved missions back and
 * starts a refill if a slot is still null. A refill narrows the catalogue to candidates, then
 * takes one that suits a queued wish, or a random one. The slots and lists point into records, so
 * they hold only until the next Init. After a run, SetRewardTaken has to come before
 * EvaluateMissionPassed, because a refill replaces a mission only once it is finished and paid.
 */
#include "progression/missions/quorvel_single_run_missions.h"

#include "core/objects/manager.h"

#include "data/config/quorvel_data_loader.h"
#include "data/profile/encrypted_player_prefs.h"
#include "data/profile/player_persistent_data.h"
#include "engine/base/text.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"
#include "engine/reflection/enum_names.h"
#include "run/control/quorvel_gameplay.h"
#include "run/spawning/quorvel_utils.h"

namespace Prefs = EncryptedPlayerPrefs;
using engine::Preferences;
using missions::DriverMission;

namespace {

constexpr std::string_view kFirstTimeKey = "ftgs_id";
constexpr std::string_view kPassedCounterKey = "miss_pc";
constexpr std::string_view kComboWindowKey = "maxrc_idx";
constexpr int kFirstComboWindow = 3;
constexpr const char* kTierQueueKey = "fstc_id";
constexpr const char* kVehicleQueueKey = "fssvc_id";
constexpr int kLongestQueue = 100;

/// Whether "reachcombo", digits and "_" stand together somewhere in `id`. A loop rather than a regular expression,
/// which would cost this file most of its compile time.
bool IsReachComboId(std::string_view id) {
    constexpr std::string_view kStem = "reachcombo";
    // Each stem is tried in turn, as an early one may fail where a later one fits: in
    // "reachcombo_reachcombo12_" the first has no digit after it, the second has 12 and then "_".
    // An id that ends in its digits, such as "reachcombo12", does not count.
    for (auto at = id.find(kStem); at != std::string_view::npos; at = id.find(kStem, at + 1)) {
        std::size_t end = at + kStem.size();
        while (end < id.size() && id[end] >= '0' && id[end] <= '9') ++end;
        if (end > at + kStem.size() && end < id.size() && id[end] == '_') return true;
    }
    return false;
}

struct Latest {
    engine::Ref<QuorvelSingleRunMissions> instance;
};

std::string Indexed(std::string_view key, int index) {
    return fmt::format("{}_{}", key, index);
}

std::string SlotKey(int slot) {
    return Indexed("actm_id", slot);
}

int StoredLength(const std::string& key) {
    return std::min(Preferences().GetInt(key + "_count"), kLongestQueue);
}

template <class Enum>
void LoadQueue(const std::string& key, std::vector<Enum>& queue) {
    queue.clear();
    for (int i = 0; i < StoredLength(key); ++i)
        queue.push_back(static_cast<Enum>(Preferences().GetInt(Indexed(key, i))));
}

template <class Enum>
void SaveQueue(const std::string& key, const std::vector<Enum>& queue) {
    // The old entries go while the old count is still stored, since StoredLength reads it. With
    // the new count written first, a queue that shrank from 3 entries to 1 would leave those at _1
    // and _2 behind.
    for (int i = 0; i < StoredLength(key); ++i) Preferences().DeleteKey(Indexed(key, i));
    Preferences().SetInt(key + "_count", static_cast<int>(queue.size()));
    for (int i = 0; const Enum entry : queue) Preferences().SetInt(Indexed(key, i++), static_cast<int>(entry));
}

/// The first candidate that suits the head of the queue, which goes whether or not one does.
template <class Wish>
DriverMission* TakeFor(std::vector<Wish>& queue, const std::vector<DriverMission*>& candidates,
                       bool (DriverMission::*suits)(Wish) const) {
    // The queue must not be empty. The wish is copied because, after the erase, a reference to the
    // front would no longer name it.
    const Wish wish = queue.front();
    queue.erase(queue.begin());
    const auto found =
        std::ranges::find_if(candidates, [&](const DriverMission* mission) { return (mission->*suits)(wish); });
    return found == candidates.end() ? nullptr : *found;
}

}  // namespace

ENGINE_TYPE(QuorvelSingleRunMissions);

void QuorvelSingleRunMissions::Describe(engine::TypeBuilder<QuorvelSingleRunMissions>& type) {
    using Self = QuorvelSingleRunMissions;
    type.Field("missionsPanel", &Self::missionsPanel)
        .Method("OnGenericMissionEvent", &Self::OnGenericMissionEvent)
        .Method("OnDestroyspecificCar", &Self::OnDestroyspecificCar)
        .Method("OnDraft", &Self::OnDraft)
        .Method("OnLaneChanged", &Self::OnLaneChanged)
        .Method("OnReachCombo", &Self::OnReachCombo)
        .Method("HitBarrier", &Self::HitBarrier)
        .Method("OnInitGameplayTime", &Self::OnInitGameplayTime)
        .Method("PlayerIsDead", &Self::PlayerIsDead)
        .Method("PlayerIsResurrected", &Self::PlayerIsResurrected)
        .Method("OnChangePlayerCar", &Self::OnChangePlayerCar)
        .Method("OnEndSession", &Self::OnEndSession)
        .Method("CheatPassMission", &Self::CheatPassMission);
}

engine::Ref<QuorvelSingleRunMissions> QuorvelSingleRunMissions::Instance() {
    return engine::Shared<Latest>().instance;
}

void QuorvelSingleRunMissions::OnCreate() {
    engine::Shared<Latest>().instance = this;
    missionPassedCounter = Prefs::GetInt(kPassedCounterKey);
    const engine::Ref<engine::SceneObject> managers = FindGameplayManagers();
    if (!managers) engine::Fail("missions need an object tagged GameplayManagers");
    gameplayManager = QuorvelGameplay::Instance();
    environmentManager = managers->GetComponent<QuorvelEnvironment>();
}

void QuorvelSingleRunMissions::Init(bool) {
    // The pointers into records are dropped before the records themselves go. While the lists are
    // built, emplace_back on a deque leaves earlier elements where they are; a vector could move
    // them and break the pointers already taken.
    missions = firstTimeMissions = reachComboList = {};
    activeMissions = {};
    missionUpdatedRunTime = nullptr;
    records.clear();
    // The default of 1 makes a new profile start with the first-time missions, and SetRewardTaken
    // writes 0 once one of them is done and paid.
    if (Prefs::GetInt(kFirstTimeKey, 1) == 1) {
        for (auto& definition : missions::FirstTimeCatalogue())
            firstTimeMissions.push_back(&records.emplace_back(std::move(definition)));
    }
    for (auto& definition : missions::MainCatalogue()) {
        missions.push_back(&records.emplace_back(std::move(definition)));
        if (missions.back()->IsANonRepeatibleMission()) reachComboList.push_back(missions.back());
    }
    maxReachComboIndex = Prefs::GetInt(kComboWindowKey, kFirstComboWindow);
    // reachComboList is already filled and so keeps the catalogue's order; only missions is mixed.
    QuorvelUtils::Shuffle(missions);

    RestoreSlots();
    LogSlots(" ");
    // Has to precede the refill, whose SavePreferences would otherwise overwrite the stored wishes
    // with empty queues.
    LoadPreferences();
    if (std::ranges::count(activeMissions, nullptr)) UpdateActiveMissions(true);
}

void QuorvelSingleRunMissions::RestoreSlots() {
    std::array<std::string, numActiveMissions> ids;
    for (int slot = 0; slot < numActiveMissions; ++slot) ids[slot] = Prefs::GetString(SlotKey(slot));
    // Only the main catalogue is searched, so a first-time mission is not put back here. Slot 0
    // then stays empty, unless a main mission claims it, and Init's refill draws from the
    // first-time list again.
    for (DriverMission* mission : missions) {
        // A damaged store, or a reset, may name no slot: the refill fills it.
        const int slot = mission->Active();
        if (slot >= 0 && slot < numActiveMissions && std::ranges::count(ids, mission->id))
            activeMissions[slot] = mission;
    }
    missionPassedInGame.clear();
    for (int slot = 0; slot < numActiveMissions; ++slot) {
        if (activeMissions[slot] && activeMissions[slot]->JustPassed()) missionPassedInGame.push_back(slot);
    }
}

void QuorvelSingleRunMissions::LogSlots(std::string_view gap) const {
    for (int slot = 0; const DriverMission* mission : activeMissions) {
        const std::string state =
            !mission ? "VOID"
                     : fmt::format("{} descriptionPrefix[0]: {} description: {} active: {} done: {} rewardTaken: {}",
                                   mission->id, mission->descriptionPrefix[0], mission->description, mission->Active(),
                                   mission->Done(), mission->RewardTaken());
        engine::Log("#QuorvelSingleRunMission#{}ActiveSingleRunMission[{}]: {}", gap, slot++, state);
    }
}

void QuorvelSingleRunMissions::UpdateActiveMissions(bool firstTime) {
    // Taken once, before a slot changes, and used for every refill of this pass. With slots 0 and
    // 2 empty, both are checked against the categories of 1 and 3; with all four empty, nothing is
    // ruled out by category.
    activeMissionsType.clear();
    for (const DriverMission* mission : activeMissions) {
        if (mission) activeMissionsType.push_back(mission->category);
    }
    QuorvelUtils::Shuffle(missions);
    for (int slot = 0; slot < numActiveMissions; ++slot) {
        const DriverMission* old = activeMissions[slot];
        if (!old || (old->IsFinished() && old->RewardTaken())) Refill(slot, firstTime);
    }
    // Refills use up queued wishes, so the queues are stored after the loop; stored before it, a
    // spent wish would come back at the next Init.
    SavePreferences();
    LogSlots("  ");
    for (int slot = 0; slot < numActiveMissions; ++slot) {
        if (activeMissions[slot]) Prefs::SetString(SlotKey(slot), activeMissions[slot]->id);
    }
}

std::vector<DriverMission*> QuorvelSingleRunMissions::CandidatesFor(int slot, bool firstTime) const {
    if (slot == 0 && firstTime && !firstTimeMissions.empty()) return firstTimeMissions;
    // The mission that leaves is ruled out with its category, which was among the slots' when the refill began.
    const Environments env = kSlotEnvironments[slot];
    std::vector<DriverMission*> candidates;
    std::ranges::copy_if(missions, std::back_inserter(candidates), [&](const DriverMission* mission) {
        return !mission->Done() && mission->Active() < 0 && !mission->IsLocked(env) && mission->MatchPlayerLevel() &&
               mission->MatchSpecificTier(env) && mission->MatchReachComboSequence() &&
               !CheckForMissionClassDuplicates(*mission);
    });
    return candidates;
}

DriverMission* QuorvelSingleRunMissions::TakePreferred(const std::vector<DriverMission*>& candidates) {
    // One call spends at most one wish, and vehicle wishes wait until the tier queue is empty. A
    // wish that no candidate suits is lost, and the null sends Refill to its random pick.
    if (!forceSpecificTierFlags.empty())
        return TakeFor(forceSpecificTierFlags, candidates, &DriverMission::MatchSpecificTier);
    if (forceSpecificSpecialVehicleFlags.empty()) return nullptr;
    return TakeFor(forceSpecificSpecialVehicleFlags, candidates, &DriverMission::MatchSpecificVehicle);
}

void QuorvelSingleRunMissions::Refill(int slot, bool firstTime) {
    std::vector<DriverMission*> candidates = CandidatesFor(slot, firstTime);
    if (DriverMission* old = std::exchange(activeMissions[slot], nullptr)) old->resetMission();
    // A slot number left in this list would make NotifyMissionDone take the new mission for one
    // already reported, and its pass would be dropped.
    std::erase(missionPassedInGame, slot);
    if (candidates.empty()) return;

    DriverMission* preferred = TakePreferred(candidates);
    if (!preferred) QuorvelUtils::Shuffle(candidates);
    DriverMission& chosen = preferred ? *preferred : *candidates.front();
    activeMissions[slot] = &chosen;
    chosen.SetActive(slot);
    if (preferred || !firstTime) chosen.CheckForDiamondReward(slot);
    // A mission paid in an earlier round could otherwise count as finished and paid at its next
    // pass, and be replaced before its reward was given.
    chosen.SetRewardTaken(false);
}

void QuorvelSingleRunMissions::LoadPreferences() {
    LoadQueue(kTierQueueKey, forceSpecificTierFlags);
    LoadQueue(kVehicleQueueKey, forceSpecificSpecialVehicleFlags);
}

void QuorvelSingleRunMissions::SavePreferences() const {
    SaveQueue(kTierQueueKey, forceSpecificTierFlags);
    SaveQueue(kVehicleQueueKey, forceSpecificSpecialVehicleFlags);
}

DriverMission* QuorvelSingleRunMissions::CurrentTierMission() const {
    return MissionOf(environmentManager->currentEnvironment);
}

DriverMission* QuorvelSingleRunMissions::MissionOf(Environments place) const {
    const auto slot = std::ranges::find(kSlotEnvironments, place);
    return slot == kSlotEnvironments.end() ? nullptr : activeMissions[slot - kSlotEnvironments.begin()];
}

void QuorvelSingleRunMissions::LogEmptySlot(std::string_view what) const {
    engine::LogWarning("#QuorvelSingleRunMission# {} finds no mission in the slot of {}", what,
                       engine::EnumName(environmentManager->currentEnvironment));
}

int QuorvelSingleRunMissions::ActiveMissionsRemaining() const {
    return static_cast<int>(std::ranges::count_if(
        activeMissions, [](const DriverMission* mission) { return mission && !mission->IsFinished(); }));
}

bool QuorvelSingleRunMissions::MissonLockedByTier(int tierIndex) {
    const float level = QuorvelDataLoader::Instance()->GetTiersPlayerLevelThreshold().at(tierIndex);
    // A threshold of 0 means locked at every level. Otherwise the tier opens on reaching it: with
    // a threshold of 5, level 4 is locked and level 5 is not.
    return level == 0 || level > static_cast<float>(PlayerPersistentData::Instance()->Level());
}

bool QuorvelSingleRunMissions::CheckForMissionClassDuplicates(const DriverMission& mission) const {
    return std::ranges::count(activeMissionsType, mission.category) > 0;
}

void QuorvelSingleRunMissions::ResetMissionsData() const {
    for (const DriverMission* mission : missions) mission->reset();
}

void QuorvelSingleRunMissions::SetRewardTaken(DriverMission& mission) {
    mission.SetRewardTaken(true);
    if (mission.Done() && std::ranges::count(firstTimeMissions, &mission)) Prefs::SetInt(kFirstTimeKey, 0);
}

void QuorvelSingleRunMissions::EvaluateMissionPassed(DriverMission& mission) {
    // Erased first, while Active() still names the slot that the refill may take away. The
    // reference outlives the refill, since the record stays in records, and saving the cleared
    // flag keeps RestoreSlots from reporting this pass again.
    std::erase(missionPassedInGame, mission.Active());
    UpdateActiveMissions(false);
    mission.SetJustPassed(false);
    mission.save();
    Prefs::SetInt(kPassedCounterKey, ++missionPassedCounter);
}

void QuorvelSingleRunMissions::BuyCurrentTierMission() {
    DriverMission* mission = CurrentTierMission();
    if (!mission) return LogEmptySlot("a skip");
    // Completing is not paying: the refill after it replaces this mission only if RewardTaken()
    // already holds, and otherwise it waits in its slot for SetRewardTaken.
    Complete(*mission);
    UpdateActiveMissions(false);
}

void QuorvelSingleRunMissions::TryIncrementReachComboMissionWindow(const DriverMission& mission) {
    if (IsReachComboId(mission.id)) Prefs::SetInt(kComboWindowKey, ++maxReachComboIndex);
}

void QuorvelSingleRunMissions::InitTestTime() {
    timeForTest = engine::Time().RealNow();
}

void QuorvelSingleRunMissions::PrintTestTime(int index) const {
    engine::Log("TIME DIFF {}: {}", index, engine::Time().RealNow() - timeForTest);
}
