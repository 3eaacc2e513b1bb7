#pragma once

#include <deque>
#include <vector>

#include "core/objects/manager.h"

namespace engine {
class ParticleSystem;
}

/// The fireworks with which popups celebrate a reward. One show runs at a time, on the master clock.
class QuorvelFireworks : public Manager<QuorvelFireworks> {
public:
    static void Describe(engine::TypeBuilder<QuorvelFireworks>& type);

    /// After half a second, sets off one firework at each of `fireworksCount` children of `placeholders`, in a random
    /// order and three at a time.
    void StartFireworksEffect(int fireworksCount, const engine::SceneObject& placeholders);
    /// Gives every child its firework, which it keeps for later shows.
    void InitFireworks(const engine::SceneObject& placeholders);
    void ClearFireworks();
    void UpdateFireworks();

    void OnFrame() override { UpdateFireworks(); }

    engine::Ref<engine::SceneObject> fireworksPrefab;  ///< Has a particle system.

private:
    std::vector<engine::Ref<engine::ParticleSystem>> fireworks;
    std::deque<engine::Ref<engine::ParticleSystem>> fireworksToPlay;
    float fireworksTimer = -1;  ///< Master time of the next burst; not positive between shows.
};
