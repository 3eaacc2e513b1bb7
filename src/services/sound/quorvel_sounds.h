#pragma once

#include <array>

#include "data/object_type.h"
#include "services/sound/sound_tools.h"

class PlayerSounds;

/// Directs the sound of a run: its music, pickups, special vehicles, and the ducking under the news helicopter. It
/// shares the object tagged "Sounds" with `QuorvelInterfaceSounds` and `QuorvelEffectsSounds`.
class QuorvelSounds : public engine::Component {
public:
    enum class GeneralGameSounds {
        Ramp,
        StartBigfoot,
        StartTank,
        TankCannon,
        Landing,
        LandingTank,
        BackToCar,
        JingleTv,
        MoneyOnAir,
        UfoTractorBeam,
        PlaneGun,
        WoodHit,
        MissionCompleted,
    };

    enum class Speech {
        Initial,
        Tank,
        Bigfoot,
        Bolt,
        Checkpoint,
        TruckTurbo,
        Collision,
        TimeEnd,
        BadGuy,
        Hurry,
        Boom,
        PoliceEnter,
        HelicopterEnter,
        PlaneEnter,
        UFOEnter,
        FiretruckEnter,
        ReporterFirtstPart,
        ReporterSecondPart,
    };

    struct ListWrapper {
        static void Describe(engine::TypeBuilder<ListWrapper>& type);

        sound::Clips speechList;
    };

    static void Describe(engine::TypeBuilder<QuorvelSounds>& type);
    /// Empty while no scene holds one.
    static engine::Ref<QuorvelSounds> Instance();

    void OnCreate() override;
    void OnFrame() override;

    // Effects. The first two share ten sources, and are dropped when all of those are busy.

    void PlayGeneralGameSound(GeneralGameSounds gameSound);
    void PlayBonusCollected(ObjectType type);
    /// `count` is the number of bolts held, from 1.
    void PlayTurboBonusCollected(int count);
    void PlayMetersOk();
    void StartFiretruckSounds();
    void StopFiretruckSounds();
    /// Gives the source half its volume while the music is ducked, and all of it otherwise.
    void CheckForMusicDownVolume(engine::Ref<engine::AudioSource> source) const;

    // Music

    void PlayInGameMusic();
    /// True of any music, that of the menus too.
    bool IsInGameMusicPlaying() const;
    void StopIngameMusic();
    /// Ends the fades and the ducking, and stops the music.
    void ResetIngameMusic();
    /// Fades the music and the player's engine down or back up, from where they are.
    void bgVolumeControl(bool down);
    /// These two give way to a fade that is running.
    void StartReduceMusicVolume();
    void StopReduceMusicVolume();
    void badguysVolumeControl(bool down);

    // Speech

    /// The commentator is silent; the run still says where he would speak.
    void PlaySpeech(Speech) {}
    void StopSpeech();
    void RemoveHelicopter();
    /// Two lines over the wind. Start it under its own name, by which it is stopped.
    engine::Task PlayReporterSpeech(float delay);
    /// Fades the speech out, then brings the music back.
    engine::Task FadeOutReporterSpeech();
    engine::Task StopWindDelayed(float delay);
    void StartWind();
    void StopWind();
    /// Refills and shuffles the reporter's first part for 1, the second for 2, and both for anything else.
    void InitializeReporterSpeech(int partIndex);
    /// Gives the speech source the list's next clip; the list is shuffled before each round.
    void GetRandomspeech(sound::Clips& list, Speech speech);

    bool changeBgVolume = false;  ///< A music fade is running.
    float offgameMusicBaseVolume = 1;
    sound::Clip ingameMusic, ingameMusicBadGuys, metersOk;
    sound::Clips bonusTurbo;  ///< One for each number of bolts.
    sound::Clip bonusMoney, bonusBigMoney, bonusMagnet, bonusShield;
    sound::Clip ramp, startBigfoot, startTank, tankCannon, landing, landingTank, backToCar, jingleTv, moneyOnAir,
        ufoTractorBeam, planeGun, woodHit, missionCompleted;
    sound::Clip firetruckSiren, wind;
    sound::Clips speechInitial, speechTank, speechBigfoot, speechBolt, speechCheckpoint, speechTruckTurbo,
        speechCollision, speechTimeEnded, speechBadGuy, speechHurry, speechBoom, speechPoliceEnter,
        speechHelicopterEnter, speechPlaneEnter, speechUFOEnter, speechFiretruckEnter;
    std::vector<ListWrapper> speechReporterFirstPart, speechReporterSecondPart;

private:
    static constexpr std::size_t kSpeechCount = static_cast<std::size_t>(Speech::ReporterSecondPart) + 1;

    struct Fade {
        /// Moves the source's volume on; true once it has arrived.
        bool Step(engine::AudioSource& source) const;

        float startTime = -1;
        float startVolume = 0;
        float finalVolume = 0;
    };

    /// The lines that one part of the report has yet to use. Its lists take turns.
    struct ReporterQueue {
        void Refill(const std::vector<ListWrapper>& lists);
        sound::Clip Take(const std::vector<ListWrapper>& lists);

        std::vector<ListWrapper> remaining;
        std::size_t turn = 0;
    };

    sound::Clip ClipOf(GeneralGameSounds gameSound) const;
    void PlayDucked(sound::Source source, sound::Clip clip) const;
    /// With a pitch that varies from one play to the next by up to that share.
    void PlayVaried(sound::Source source, sound::Clip clip, float pitchVariation) const;
    void StepMusicFade();
    void StepBadGuysFade();
    /// Gives the line's length in seconds.
    float Say(sound::Clip line);

    sound::Source bonusSource, metersSource, badguysSource, speechSource, windSource, firetruckSirenSource;
    sound::Sources gameSoundsSources;
    engine::Ref<PlayerSounds> playerEngineSound;
    Fade musicFade, badGuysFade;
    bool isMusicDownActive = false;
    bool changeBadGuysVolume = false;
    std::array<std::size_t, kSpeechCount> speechIndexes{};
    ReporterQueue nextSpeechFirstPart, nextSpeechSecondPart;
};
