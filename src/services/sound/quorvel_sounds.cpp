/*
 * Sets up the sources of a run, plays its effects and steers the volume of its music. An effect
 * picks a clip and a source, takes its volume from the ducking state in PlayDucked, and goes
 * through sound::Play to the QuorvelSoundsManager, which does the actual playing. Volume changes
 * are spread over frames: a control method records a Fade and raises a flag, and OnFrame steps the
 * fade until it reports arrival. The music source belongs to the manager, so a manager must exist
 * before the music is touched. OnCreate must have run before the other methods are used, because
 * it makes the sources.
 */
#include "services/sound/quorvel_sounds.h"

#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "services/sound/player_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"

ENGINE_TYPE(QuorvelSounds);
ENGINE_ENUM(QuorvelSounds::GeneralGameSounds, Ramp, StartBigfoot, StartTank, TankCannon, Landing, LandingTank,
            BackToCar, JingleTv, MoneyOnAir, UfoTractorBeam, PlaneGun, WoodHit, MissionCompleted);
ENGINE_ENUM(QuorvelSounds::Speech, Initial, Tank, Bigfoot, Bolt, Checkpoint, TruckTurbo, Collision, TimeEnd, BadGuy,
            Hurry, Boom, PoliceEnter, HelicopterEnter, PlaneEnter, UFOEnter, FiretruckEnter, ReporterFirtstPart,
            ReporterSecondPart);

namespace {

constexpr int kGameSourceCount = 10;
// Volume units per second. Ducking the music from 1 to 0.1 takes 0.9 / 0.6 = 1.5 seconds; a full
// fade between 0 and 1 takes about 1.7.
constexpr float kFadePerSecond = 0.6f;
constexpr float kDuckedMusicVolume = 0.1f;
constexpr float kDuckedEffectVolume = 0.5f;
constexpr float kVariedCoinPitch = 0.04f;  ///< So that a row of coins never rings twice the same.

// Needs a registered manager whose BackgroundMusicSource is set, as both are dereferenced without
// a test.
engine::AudioSource& MusicSource() {
    return *QuorvelSoundsManager::Instance()->BackgroundMusicSource;
}

}  // namespace

void QuorvelSounds::Describe(engine::TypeBuilder<QuorvelSounds>& type) {
    using Self = QuorvelSounds;
    type.Field("offgameMusicBaseVolume", &Self::offgameMusicBaseVolume)
        .Field("ingameMusic", &Self::ingameMusic)
        .Field("ingameMusicBadGuys", &Self::ingameMusicBadGuys)
        .Field("metersOk", &Self::metersOk)
        .Field("bonusTurbo", &Self::bonusTurbo)
        .Field("bonusMoney", &Self::bonusMoney)
        .Field("bonusBigMoney", &Self::bonusBigMoney)
        .Field("bonusMagnet", &Self::bonusMagnet)
        .Field("bonusShield", &Self::bonusShield)
        .Field("ramp", &Self::ramp)
        .Field("startBigfoot", &Self::startBigfoot)
        .Field("startTank", &Self::startTank)
        .Field("tankCannon", &Self::tankCannon)
        .Field("landing", &Self::landing)
        .Field("landingTank", &Self::landingTank)
        .Field("backToCar", &Self::backToCar)
        .Field("jingleTv", &Self::jingleTv)
        .Field("moneyOnAir", &Self::moneyOnAir)
        .Field("ufoTractorBeam", &Self::ufoTractorBeam)
        .Field("planeGun", &Self::planeGun)
        .Field("woodHit", &Self::woodHit)
        .Field("missionCompleted", &Self::missionCompleted)
        .Field("firetruckSiren", &Self::firetruckSiren)
        .Field("wind", &Self::wind)
        .Field("speechInitial", &Self::speechInitial)
        .Field("speechTank", &Self::speechTank)
        .Field("speechBigfoot", &Self::speechBigfoot)
        .Field("speechBolt", &Self::speechBolt)
        .Field("speechCheckpoint", &Self::speechCheckpoint)
        .Field("speechTruckTurbo", &Self::speechTruckTurbo)
        .Field("speechCollision", &Self::speechCollision)
        .Field("speechTimeEnded", &Self::speechTimeEnded)
        .Field("speechBadGuy", &Self::speechBadGuy)
        .Field("speechHurry", &Self::speechHurry)
        .Field("speechBoom", &Self::speechBoom)
        .Field("speechPoliceEnter", &Self::speechPoliceEnter)
        .Field("speechHelicopterEnter", &Self::speechHelicopterEnter)
        .Field("speechPlaneEnter", &Self::speechPlaneEnter)
        .Field("speechUFOEnter", &Self::speechUFOEnter)
        .Field("speechFiretruckEnter", &Self::speechFiretruckEnter)
        .Field("speechReporterFirstPart", &Self::speechReporterFirstPart)
        .Field("speechReporterSecondPart", &Self::speechReporterSecondPart)
        .Method("PlayGeneralGameSound", &Self::PlayGeneralGameSound)
        .Method("PlayMetersOk", &Self::PlayMetersOk)
        .Method("PlayInGameMusic", &Self::PlayInGameMusic)
        .Method("StopIngameMusic", &Self::StopIngameMusic)
        .Method("ResetIngameMusic", &Self::ResetIngameMusic)
        .Method("StartReduceMusicVolume", &Self::StartReduceMusicVolume)
        .Method("StopReduceMusicVolume", &Self::StopReduceMusicVolume)
        .Method("StopSpeech", &Self::StopSpeech)
        .Method("RemoveHelicopter", &Self::RemoveHelicopter)
        .Method("PlayReporterSpeech", &Self::PlayReporterSpeech)
        .Method("FadeOutReporterSpeech", &Self::FadeOutReporterSpeech);
}

engine::Ref<QuorvelSounds> QuorvelSounds::Instance() {
    return Qel::Core::UniqueInstance<QuorvelSounds>::Get();
}

// The fields must hold their clips by now: the siren's clip is read here, and the reporter's lists
// are copied and shuffled for the first report.
void QuorvelSounds::OnCreate() {
    Qel::Core::UniqueInstance<QuorvelSounds>::Register(*this);
    bonusSource = sound::AddSource(Owner());
    metersSource = sound::AddSource(Owner());
    badguysSource = sound::AddLoopingSource(Owner());
    // Silent at first, so that a fade up starts from 0.
    badguysSource->SetVolume(0);
    speechSource = sound::AddSource(Owner());
    windSource = sound::AddLoopingSource(Owner());
    gameSoundsSources = sound::AddSources(Owner(), kGameSourceCount);
    firetruckSirenSource = sound::AddLoopingSource(Owner(), firetruckSiren);
    InitializeReporterSpeech(0);
}

// A fade rests while the game is paused, as its flag stays up and its next step comes after the
// pause.
void QuorvelSounds::OnFrame() {
    if (changeBgVolume && !sound::IsGamePaused()) StepMusicFade();
    if (changeBadGuysVolume && !sound::IsGamePaused()) StepBadGuysFade();
}

void QuorvelSounds::PlayGeneralGameSound(GeneralGameSounds gameSound) {
    PlayVaried(sound::FirstIdle(gameSoundsSources), ClipOf(gameSound), 0);
}

// The variation is written at each play because the pool is shared: a landing on the source that
// last rang a coin has to put 0.04 back to 0. An empty source passes through harmlessly, since the
// later steps test it again.
void QuorvelSounds::PlayVaried(sound::Source source, sound::Clip clip, float pitchVariation) const {
    if (source) source->pitchVariation = pitchVariation;
    PlayDucked(source, clip);
}

sound::Clip QuorvelSounds::ClipOf(GeneralGameSounds gameSound) const {
    switch (gameSound) {
        case GeneralGameSounds::Ramp: return ramp;
        case GeneralGameSounds::StartBigfoot: return startBigfoot;
        case GeneralGameSounds::StartTank: return startTank;
        case GeneralGameSounds::TankCannon: return tankCannon;
        case GeneralGameSounds::Landing: return landing;
        case GeneralGameSounds::LandingTank: return landingTank;
        case GeneralGameSounds::BackToCar: return backToCar;
        case GeneralGameSounds::JingleTv: return jingleTv;
        case GeneralGameSounds::MoneyOnAir: return moneyOnAir;
        case GeneralGameSounds::UfoTractorBeam: return ufoTractorBeam;
        case GeneralGameSounds::PlaneGun: return planeGun;
        case GeneralGameSounds::WoodHit: return woodHit;
        case GeneralGameSounds::MissionCompleted: return missionCompleted;
    }
    // Reached by a value outside the enum; sound::Play ignores an empty clip.
    return nullptr;
}

void QuorvelSounds::PlayBonusCollected(ObjectType type) {
    // Choosing a source does not reserve it, so a type without a sound leaves the pool as it was.
    const sound::Source source = sound::FirstIdle(gameSoundsSources);
    switch (type) {
        case ObjectType::BonusMoney: return PlayVaried(source, bonusMoney, kVariedCoinPitch);
        case ObjectType::BonusMoneyBig: return PlayVaried(source, bonusBigMoney, kVariedCoinPitch);
        case ObjectType::BonusMagnet: return PlayVaried(source, bonusMagnet, 0);
        case ObjectType::BonusShield: return PlayVaried(source, bonusShield, 0);
        default: return;
    }
}

void QuorvelSounds::PlayTurboBonusCollected(int count) {
    // Counts start at 1 and indexes at 0: with three clips, a count of 3 plays bonusTurbo[2],
    // while 0 and 4 play nothing. Bolts have one source to themselves, so a new one cuts off the
    // last.
    if (count >= 1 && count <= std::ssize(bonusTurbo)) PlayDucked(bonusSource, bonusTurbo[count - 1]);
}

void QuorvelSounds::PlayMetersOk() {
    // Does not pass through PlayDucked, so the ducking leaves its volume alone.
    sound::Play(metersSource, metersOk);
}

void QuorvelSounds::StartFiretruckSounds() {
    sound::Play(firetruckSirenSource, firetruckSiren);
}

void QuorvelSounds::StopFiretruckSounds() {
    sound::Stop(firetruckSirenSource);
}

void QuorvelSounds::CheckForMusicDownVolume(engine::Ref<engine::AudioSource> source) const {
    if (source) source->SetVolume(isMusicDownActive ? kDuckedEffectVolume : 1);
}

// The volume is chosen as the sound starts. One that is already playing when the ducking begins or
// ends keeps the volume it had.
void QuorvelSounds::PlayDucked(sound::Source source, sound::Clip clip) const {
    CheckForMusicDownVolume(source);
    sound::Play(source, clip);
}

void QuorvelSounds::PlayInGameMusic() {
    StopIngameMusic();
    // Reaches the interface sounds on the same object, which stop their jingle so that it does not
    // play over the music.
    Owner().Send("StopAllSources");
    QuorvelSoundsManager::Instance()->PlayMusicSource(ingameMusic);
}

bool QuorvelSounds::IsInGameMusicPlaying() const {
    return MusicSource().IsPlaying();
}

void QuorvelSounds::StopIngameMusic() {
    QuorvelSoundsManager::Instance()->StopMusicSource();
}

void QuorvelSounds::ResetIngameMusic() {
    // The flags fall first, or the next OnFrame would step an old fade and overwrite the volumes
    // set below.
    changeBgVolume = false;
    changeBadGuysVolume = false;
    isMusicDownActive = false;
    MusicSource().SetVolume(1);
    badguysSource->SetVolume(0);
    sound::Stop(badguysSource);
    StopIngameMusic();
}

void QuorvelSounds::bgVolumeControl(bool down) {
    // Changes at once, ahead of the fade, so effects that start while the music is still sinking
    // are already at half volume.
    isMusicDownActive = down;
    changeBgVolume = true;
    // Starting from the present volume avoids a jump when a fade is turned round: from 0.4 back up
    // to 1 takes 0.6 / 0.6 = 1 second.
    musicFade = {engine::Time().Now(), MusicSource().Volume(), down ? kDuckedMusicVolume : 1};
}

void QuorvelSounds::StartReduceMusicVolume() {
    if (!changeBgVolume) bgVolumeControl(true);
}

void QuorvelSounds::StopReduceMusicVolume() {
    if (!changeBgVolume) bgVolumeControl(false);
}

void QuorvelSounds::badguysVolumeControl(bool down) {
    changeBadGuysVolume = true;
    badGuysFade = {engine::Time().Now(), badguysSource->Volume(), down ? 0.0f : 1.0f};
}

// The volume is worked out from the start time rather than added to, so the frame rate does not
// alter the length of a fade. Arrival is judged by the volume that the previous step left, so a
// step may pass the goal slightly and the next one sets it exactly. When start and goal are equal,
// the first step arrives.
bool QuorvelSounds::Fade::Step(engine::AudioSource& source) const {
    const bool down = startVolume > finalVolume;
    const bool arrived = down ? source.Volume() <= finalVolume : source.Volume() >= finalVolume;
    const float change = kFadePerSecond * (engine::Time().Now() - startTime);
    source.SetVolume(arrived ? finalVolume : startVolume + (down ? -change : change));
    return arrived;
}

void QuorvelSounds::StepMusicFade() {
    // Looked up when first needed and then kept; an empty reference, as when the player is not
    // there yet, is looked up again at the next step.
    if (!playerEngineSound) {
        const engine::Ref<engine::SceneObject> player = engine::FindWithTag("Player");
        if (player) playerEngineSound = player->GetComponent<PlayerSounds>();
    }
    changeBgVolume = !musicFade.Step(MusicSource());
    // Comes after the step, so the engine gets the music's new volume, the final one included.
    if (playerEngineSound) playerEngineSound->UpdatePlayerEngineVolume(MusicSource().Volume());
}

void QuorvelSounds::StepBadGuysFade() {
    changeBadGuysVolume = !badGuysFade.Step(*badguysSource);
    // Once faded out, the looping source is stopped rather than left to run unheard. The exact
    // comparison holds because badguysVolumeControl stores a literal 0.
    if (!changeBadGuysVolume && badGuysFade.finalVolume == 0) sound::Stop(badguysSource);
}
