/*
 * Plays the layered particles behind a car as its slipstream level rises. Attach finds or clones
 * an effect for each template under the car's nodes and leaves it silent; StepUp then silences
 * what plays, moves the level on and starts the layers that kLevels lists for it. Start multiplies
 * the size and speed of the particle systems in place and StopEffects divides them back, so the
 * two must alternate for each effect. Until Attach has succeeded, StepUp does nothing.
 */
#include "vehicles/player/slipstream_trail.h"

#include "engine/engine.h"
#include "engine/render/particle_system.h"

using engine::ParticleSystem;
using engine::Ref;
using engine::SceneObject;

namespace {

/// Kinds count from 1, as their templates do; 0 is none.
struct Layer {
    int kind = 0, strength = 1;
};

// A row for each level from 0, with up to three layers at once; those left out keep kind 0 and are
// skipped. Level 2 plays kind 1 at strength 2 with kind 2 at strength 1. No kind may stand twice
// within one row, or its second Start would overwrite the factors that StopEffects divides by.
constexpr Layer kLevels[][3] = {
    {{1, 1}}, {{1, 2}}, {{1, 2}, {2, 1}},         {{5, 1}},         {{5, 2}}, {{3, 1}}, {{3, 2}},
    {{4, 1}}, {{6, 1}}, {{1, 2}, {2, 1}, {6, 1}}, {{3, 2}, {4, 1}},
};
constexpr int kLastLevelWithTrail = 14;  ///< The last row serves up to here.

struct Kind {
    std::string_view node;
    float factors[2];  ///< At strengths 1 and 2.
    // When false, the particles grow but keep the template's speed.
    bool scalesSpeed = true;
};

constexpr std::string_view kFirstNode = "RearSlipstream_pos_1", kSecondNode = "RearSlipstream_pos_2";
constexpr Kind kKindTable[SlipstreamTrail::kKinds] = {
    {kFirstNode, {1.3f, 2.6f}}, {kFirstNode, {2.6f, 5.2f}}, {kFirstNode, {1, 1.3f}, false},
    {kSecondNode, {1, 1}},      {kFirstNode, {1, 1.3f}},    {kSecondNode, {1, 1}},
};

constexpr std::string_view kTintedParts[] = {
    "fx_1", "fx_2", "fx_1/Fx_Blue_Strobo", "fx_2/Fx_Blue_Strobo", "fx_1/Fx_Iceball", "fx_2/Fx_Iceball"};

std::vector<Ref<ParticleSystem>> ParticlesOf(const SceneObject& effect) {
    return effect.GetComponentsInChildren<ParticleSystem>(engine::Inactive::Include);
}

Ref<SceneObject> FindOrClone(const SceneObject& model, SceneObject& node) {
    for (const Ref<SceneObject>& child : node.Children()) {
        if (child->Name().starts_with(model.Name())) return child;
    }
    return engine::Clone(model, node);
}

void PlaceJet(const SceneObject& effect, std::string_view name, float x) {
    if (const Ref<SceneObject> jet = effect.FindChild(name)) {
        jet->SetLocalPosition({x, jet->LocalPosition().y, jet->LocalPosition().z});
    }
}

}  // namespace

void SlipstreamTrail::Attach(SceneObject& car, const Templates& templates, float twinOffset) {
    // A car without the first node stays unattached, so a later call may try again.
    if (attached || !car.FindDescendant(kFirstNode)) return;
    attached = true;

    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Ref<SceneObject> node = car.FindDescendant(kKindTable[i].node);
        if (!node || !templates[i]) continue;

        SceneObject& effect = *(effects[i].object = FindOrClone(*templates[i], *node));
        effect.SetLocalPosition(engine::Vec3());
        effect.SetLocalRotation(templates[i]->LocalRotation());
        for (const Ref<ParticleSystem>& particles : ParticlesOf(effect)) {
            particles->playOnEnable = false;
            particles->Stop();
            particles->Clear();
        }
        if (effect.Name().starts_with("Fx_Slipstream1")) {
            PlaceJet(effect, "fx_1", twinOffset);
            PlaceJet(effect, "fx_2", -twinOffset);
        }
    }
}

void SlipstreamTrail::StepUp(int levelCount) {
    if (!attached) return;
    StopEffects();
    // From -1 with three levels, calls give 0, 1, 2 and then 2 again, which restarts the last. A
    // count of 0 still gives level 0.
    level = std::max(0, std::min(level + 1, levelCount - 1));
    if (level > kLastLevelWithTrail) return;

    for (const Layer& layer : kLevels[std::min<std::size_t>(level, std::size(kLevels) - 1)]) {
        if (layer.kind != 0) Start(layer.kind, layer.strength);
    }
}

void SlipstreamTrail::Remove() {
    StopEffects();
    level = -1;
}

void SlipstreamTrail::Start(int kind, int strength) {
    const Kind& traits = kKindTable[kind - 1];
    Effect& effect = effects[kind - 1];
    if (!effect.object) return;

    effect.playing = true;
    effect.sizeFactor = traits.factors[strength - 1];
    effect.speedFactor = traits.scalesSpeed ? effect.sizeFactor : 1;
    for (const Ref<ParticleSystem>& particles : ParticlesOf(*effect.object)) {
        particles->startSize *= effect.sizeFactor;
        particles->startSpeed *= effect.speedFactor;
        // ParticlesOf lists the nested systems too, so each is started by itself.
        particles->Play(engine::Children::Skip);
    }
}

void SlipstreamTrail::StopEffects() {
    for (Effect& effect : effects) {
        // Clearing the flag here divides the factors out just once, however often Remove or StepUp
        // follows.
        if (!std::exchange(effect.playing, false) || !effect.object) continue;
        for (const Ref<ParticleSystem>& particles : ParticlesOf(*effect.object)) {
            particles->Clear(engine::Children::Skip);
            particles->Stop(engine::Children::Skip);
            particles->startSize /= effect.sizeFactor;
            particles->startSpeed /= effect.speedFactor;
        }
    }
}

// Reaches only what plays now, and Start sets no colour, so call it again after StepUp to colour
// newly started effects.
void SlipstreamTrail::Tint(engine::Color color) {
    for (const Effect& effect : effects) {
        if (!effect.playing) continue;
        for (const std::string_view path : kTintedParts) {
            const Ref<SceneObject> part = effect.object->FindChild(path);
            if (const auto particles = part ? part->GetComponent<ParticleSystem>() : nullptr)
                particles->startColor = color;
        }
    }
}
