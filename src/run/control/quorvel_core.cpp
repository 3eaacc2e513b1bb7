/*
 * Loads the profile at creation and initialises the level root on the first frame, so that the
 * root starts with the profile already loaded. Going to the background saves and lets the screen
 * sleep; coming back reloads and keeps it awake.
 */
#include "run/control/quorvel_core.h"

#include "core/level/level_root.h"
#include "data/profile/player_persistent_data.h"
#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "services/sound/quorvel_sounds_manager.h"

ENGINE_TYPE(QuorvelCore);

namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

void QuorvelCore::OnCreate() {
    PlayerPersistentData::Instance()->Load();
}

void QuorvelCore::OnFirstFrame() {
    engine::Screen().targetFrameRate = kFramesPerSecond;
    engine::Screen().keepAwake = true;
    LevelRoot::Instance()->Initialize();
}

void QuorvelCore::OnApplicationPause(bool paused) {
    engine::Screen().keepAwake = !paused;
    PlayerPersistentData& profile = *PlayerPersistentData::Instance();
    if (paused) {
        // The cars first, so that the flush carries a purchase's payment and what it bought together.
        profile.SaveWithCars();
    } else {
        profile.Load();
        StartTask(UpdateDeviceMusicPlayingDelayed());
    }
}

engine::Task QuorvelCore::UpdateDeviceMusicPlayingDelayed() {
    // The sounds manager is looked up only after this wait, and without one the check is skipped.
    co_await engine::EndOfFrame();
    if (const auto sounds = QuorvelSoundsManager::Instance()) sounds->UpdateDeviceMusicPlaying();
}
