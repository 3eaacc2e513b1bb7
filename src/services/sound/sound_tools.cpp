/*
 * Gives the sound classes their shared helpers for making sources, choosing clips and storing the
 * two switches. Play and Stop hand their work to the QuorvelSoundsManager and do nothing when
 * there is none.
 */
#include "services/sound/sound_tools.h"

#include "core/level/level_root.h"
#include "core/time/time_manager.h"
#include "engine/platform/preferences.h"
#include "engine/scene/shared.h"
#include "services/sound/quorvel_sounds_manager.h"

namespace sound {
namespace {

struct SoundRandom : engine::RandomSource {};

// A changed key would lose the player's stored choice and turn the switch back on, its default.
const char* KeyOf(Switch which) {
    return which == Switch::Music ? "sm_mu" : "sm_sf";
}

}  // namespace

bool IsStoredOn(Switch which) {
    return engine::Preferences().GetInt(KeyOf(which), 1) == 1;
}

void Store(Switch which, bool on) {
    engine::Preferences().SetInt(KeyOf(which), on ? 1 : 0);
}

Source AddSource(engine::SceneObject& object, Clip clip) {
    const Source source = object.AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    return source;
}

Source AddLoopingSource(engine::SceneObject& object, Clip clip) {
    const Source source = AddSource(object, clip);
    source->loop = true;
    return source;
}

Sources AddSources(engine::SceneObject& object, int count) {
    Sources sources;
    for (int i = 0; i < count; ++i) sources.push_back(AddSource(object));
    return sources;
}

// Empty when every source is busy, which Play accepts. The source counts as idle until it is
// played, so two calls in a row can give the same one.
Source FirstIdle(const Sources& pool) {
    const auto idle = std::ranges::find_if(pool, [](const Source& source) { return source && !source->IsPlaying(); });
    return idle == pool.end() ? nullptr : *idle;
}

Sources FindSources(bool underLevelRoot) {
    if (const engine::Ref<LevelRoot> root = LevelRoot::Instance(); root && underLevelRoot) {
        return root->Owner().GetComponentsInChildren<engine::AudioSource>(engine::Inactive::Include);
    }
    return engine::FindComponents<engine::AudioSource>(engine::Inactive::Include);
}

void Play(Source source, Clip clip, bool playInPause) {
    const engine::Ref<QuorvelSoundsManager> manager = QuorvelSoundsManager::Instance();
    if (!source || !clip || !manager) return;
    // The clip goes in first, as PlaySource plays whatever the source holds.
    source->SetClip(clip);
    manager->PlaySource(source, playInPause);
}

void Stop(Source source) {
    if (const engine::Ref<QuorvelSoundsManager> manager = QuorvelSoundsManager::Instance()) manager->StopSource(source);
}

engine::RandomSource& Random() {
    return engine::Shared<SoundRandom>();
}

Clip RandomClip(const Clips& clips) {
    // ClampedClip keeps the index in range and answers for an empty list.
    return ClampedClip(clips, Random().Int(0, static_cast<int>(clips.size())));
}

// With three clips, index 7 gives the last and -1 the first. The empty test comes first, as there
// is no valid index to clamp to.
Clip ClampedClip(const Clips& clips, int index) {
    return clips.empty() ? nullptr : clips[engine::Clamp(index, 0, static_cast<int>(clips.size()) - 1)];
}

bool IsGamePaused() {
    return TimeManager::Master().IsPaused();
}

}  // namespace sound
