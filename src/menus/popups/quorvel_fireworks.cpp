/*
 * Plays a show of particle bursts over the children of a placeholder object. StartFireworksEffect
 * gathers one particle system for each child, queues a random selection and arms a timer;
 * UpdateFireworks, called every frame, then sets off a burst whenever the timer is due, until the
 * queue is empty. The full list is kept beside the queue so that ClearFireworks can also stop
 * those already set off.
 */
#include "menus/popups/quorvel_fireworks.h"

#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/render/particle_system.h"
#include "run/spawning/quorvel_utils.h"
#include "services/sound/quorvel_interface_sounds.h"

using engine::ParticleSystem;
using engine::Ref;

namespace {

constexpr float kFirstBurstSeconds = 0.5f;
constexpr float kShortestGapSeconds = 0.1f, kLongestGapSeconds = 0.2f;
/// Of the fireworks of one turn; each may be up to `kSizeSpread` larger.
constexpr std::array kLeastSizes{1.75f, 1.5f, 1.75f};
constexpr float kSizeSpread = 1;

}  // namespace

ENGINE_TYPE(QuorvelFireworks);

void QuorvelFireworks::Describe(engine::TypeBuilder<QuorvelFireworks>& type) {
    type.Field("fireworksPrefab", &QuorvelFireworks::fireworksPrefab)
        .Method("ClearFireworks", &QuorvelFireworks::ClearFireworks);
}

void QuorvelFireworks::StartFireworksEffect(int fireworksCount, const engine::SceneObject& placeholders) {
    // Must come before InitFireworks, which replaces the list through which the previous show is
    // stopped.
    ClearFireworks();
    if (const auto sounds = QuorvelInterfaceSounds::Instance()) sounds->PlayFireworkSound();
    InitFireworks(placeholders);
    if (fireworksCount > placeholders.ChildCount()) {
        engine::LogWarning("{} has {} places for {} fireworks", placeholders.Path(), fireworks.size(), fireworksCount);
    }
    // All places are shuffled before the list is cut, so a smaller count gets a random choice of
    // places. The clamp turns a negative count into no fireworks, and 25 fireworks for 10 places
    // into 10.
    fireworksToPlay.assign(fireworks.begin(), fireworks.end());
    QuorvelUtils::Shuffle(fireworksToPlay);
    fireworksToPlay.resize(std::clamp(fireworksCount, 0, placeholders.ChildCount()));
    fireworksTimer = TimeManager::Master().TotalTime() + kFirstBurstSeconds;
}

void QuorvelFireworks::InitFireworks(const engine::SceneObject& placeholders) {
    fireworks.clear();
    for (const Ref<engine::SceneObject>& place : placeholders.Children()) {
        Ref<ParticleSystem> firework = place->GetComponentInChildren<ParticleSystem>();
        if (!firework) {
            firework = engine::Clone(*fireworksPrefab, place->Position(), {}, place)->GetComponent<ParticleSystem>();
        }
        fireworks.push_back(firework);
    }
    fireworksTimer = -1;
}

void QuorvelFireworks::ClearFireworks() {
    fireworksTimer = -1;
    for (const Ref<ParticleSystem>& firework : fireworks) {
        if (!firework) continue;
        firework->Stop();
        firework->Clear();
    }
}

void QuorvelFireworks::UpdateFireworks() {
    if (fireworksTimer <= 0) return;
    const float now = TimeManager::Master().TotalTime();
    if (now < fireworksTimer) return;
    // One firework for each entry, so the length of this array sets the size of a burst. The first
    // gets a size from 1.75 to 2.75.
    for (const float leastSize : kLeastSizes) {
        if (fireworksToPlay.empty()) break;
        if (const Ref<ParticleSystem> firework = fireworksToPlay.front()) {
            firework->startSize = engine::Random().Float(leastSize, leastSize + kSizeSpread);
            firework->Play();
        }
        fireworksToPlay.pop_front();
    }
    // 25 fireworks take nine bursts, the last with a single one. With the first at 0.5 s and eight
    // gaps of 0.1 to 0.2 s, the last goes off after about 1.3 to 2.1 s.
    fireworksTimer =
        fireworksToPlay.empty() ? -1 : now + engine::Random().Float(kShortestGapSeconds, kLongestGapSeconds);
}
