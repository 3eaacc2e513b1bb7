#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/platform/random.h"

/// What the sound components have in common.
namespace sound {

using Clip = engine::Ref<engine::AudioClip>;
using Clips = std::vector<Clip>;
using Source = engine::Ref<engine::AudioSource>;
using Sources = std::vector<Source>;

/// The stored switches that `QuorvelSoundsManager` and `SoundsManager` share.
enum class Switch { Music, Sounds };
bool IsStoredOn(Switch which);
void Store(Switch which, bool on);

Source AddSource(engine::SceneObject& object, Clip clip = {});
Source AddLoopingSource(engine::SceneObject& object, Clip clip = {});
Sources AddSources(engine::SceneObject& object, int count);
/// The first that is not playing; empty when all are.
Source FirstIdle(const Sources& pool);
/// Inactive ones too: those under the level root if asked and there is one, or else those of every scene.
Sources FindSources(bool underLevelRoot);

/// Through the `QuorvelSoundsManager`. With an empty source, clip or manager they do nothing.
void Play(Source source, Clip clip, bool playInPause = false);
void Stop(Source source);

/// Apart from the game's source, so that sounds never change a run.
engine::RandomSource& Random();
/// Empty for an empty list.
Clip RandomClip(const Clips& clips);
Clip ClampedClip(const Clips& clips, int index);

bool IsGamePaused();

}  // namespace sound
