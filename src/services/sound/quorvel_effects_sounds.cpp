/*
 * Plays explosions from a fixed pool of sources that are moved to where the sound happens. Each
 * source has an object of its own, so moving one leaves the others in place. The objects are built
 * with this component and outlive a change of scene, so it has to destroy them itself. Before a
 * sound starts, `QuorvelSounds` is given the source, for its check on the music's volume.
 */
#include "services/sound/quorvel_effects_sounds.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "services/sound/quorvel_sounds.h"

ENGINE_TYPE(QuorvelEffectsSounds);

namespace {

constexpr float kFullVolumeDistance = 25;
constexpr float kFarthestDistance = 150;
constexpr float kVariedPitch = 0.05f;  ///< So that a run's many explosions never sound twice the same.

}  // namespace

void QuorvelEffectsSounds::Describe(engine::TypeBuilder<QuorvelEffectsSounds>& type) {
    using Self = QuorvelEffectsSounds;
    type.Field("Explosions", &Self::Explosions)
        .Field("fxSourcesNum", &Self::fxSourcesNum)
        .Method("StopAllSources", &Self::StopAllSources);
}

engine::Ref<QuorvelEffectsSounds> QuorvelEffectsSounds::Instance() {
    return Qel::Core::UniqueInstance<QuorvelEffectsSounds>::Get();
}

void QuorvelEffectsSounds::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelEffectsSounds>::Register(*this);
    // The count limits how many effects sound at once: with 8 sources, a ninth is dropped.
    for (int i = 0; i < fxSourcesNum; ++i) {
        const engine::Ref<engine::SceneObject> object = engine::CreateObject(fmt::format("FxSoundSource_{}", i));
        engine::KeepAcrossScenes(*object);
        fxSources.push_back(sound::AddSource(*object));
        fxSources.back()->SetRange(engine::Rolloff::Logarithmic, kFullVolumeDistance, kFarthestDistance);
        fxSources.back()->pitchVariation = kVariedPitch;
    }
}

void QuorvelEffectsSounds::OnDestroy() {
    for (const sound::Source& source : fxSources) {
        // The object may have been destroyed already, for instance while the game is closing.
        if (source) engine::Destroy(source->Owner());
    }
}

void QuorvelEffectsSounds::PlayFxSoundInPosition(engine::Vec3 position, ObjectType type) {
    const sound::Source source = sound::FirstIdle(fxSources);
    if (!source) return;
    const bool explodes = type == ObjectType::Explosion || type == ObjectType::TankExplosion;
    // Moved before the clip starts, so that it is heard from the right place from its first
    // moment.
    source->Owner().SetPosition(position);
    QuorvelSounds::Instance()->CheckForMusicDownVolume(source);
    sound::Play(source, explodes ? sound::RandomClip(Explosions) : source->Clip());
}

void QuorvelEffectsSounds::StopAllSources() {
    for (const sound::Source& source : fxSources) source->Stop();
}
