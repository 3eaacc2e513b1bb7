/*
 * Checks the game's sound in two ways: by recording the loopback device's output, and by listing
 * the sources that play a given clip. Most tests load a small level with the shipped sound
 * template and steer it by messages, by event assets or by calls on its singletons. The later ones
 * play whole runs of the shipped game, or set up the separate SoundsManager in scenes of its own.
 * A source can be playing and yet inaudible, so the tests choose between the two ways with care.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/time/time_manager.h"
#include "engine/physics/body.h"
#include "engine/platform/preferences.h"
#include "framework/events/game_event.h"
#include "run/control/horrible_helper.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/enemies/quorvel_enemies_manager.h"
#include "services/sound/player_sounds.h"
#include "services/sound/quorvel_effects_sounds.h"
#include "services/sound/quorvel_interface_sounds.h"
#include "services/sound/quorvel_sounds.h"
#include "services/sound/quorvel_sounds_manager.h"
#include "services/sound/sounds_manager.h"
#include "support/hearing.h"
#include "support/shipped_game.h"
#include "vehicles/player/player_kinematics.h"

namespace {

using test::Listen;
using GameSound = QuorvelSounds::GeneralGameSounds;
using InterfaceSound = QuorvelInterfaceSounds::InterfaceSoundsType;

/// The playing sources whose clip's name starts so.
sound::Sources Playing(std::string_view clip) {
    // An empty prefix matches every clip, so Playing("") counts all that plays. The clip is read
    // only for playing sources, since an idle one may have none.
    sound::Sources sources = engine::FindComponents<engine::AudioSource>();
    std::erase_if(sources, [clip](const sound::Source& source) {
        return !source->IsPlaying() || !source->Clip()->Name().starts_with(clip);
    });
    return sources;
}

/// The game's own sound template and clips, heard through the loopback device.
class GameSounds : public testing::Test {
protected:
    GameSounds() { LoadLevel(); }

    // Kept apart from the constructor because a test that restarts the stage has to load the level
    // again.
    void LoadLevel() {
        stage.Load(R"(
          - {name: Time, TimeManager: {}}
          - {name: Camera, tag: MainCamera, AudioListener: {}}
          - {name: Level, LevelRoot: {}, children: [{name: Sounds, from: sound/sounds}]})");
        stage.Frames();
    }

    // These accessors dereference the singletons unchecked, so they may be used only while the
    // level exists.
    static QuorvelSoundsManager& Manager() { return *QuorvelSoundsManager::Instance(); }
    static QuorvelSounds& Director() { return *QuorvelSounds::Instance(); }
    static QuorvelInterfaceSounds& Interface() { return *QuorvelInterfaceSounds::Instance(); }
    static engine::AudioSource& Music() { return *Manager().BackgroundMusicSource; }
    // A receiver is required, so a misspelled message cannot pass unnoticed in tests that expect
    // silence.
    void Send(engine::Name message, const engine::Value& argument = {}) {
        stage.Object("Sounds").Send(message, argument, engine::Receiver::Required);
    }

    void Raise(const std::string& event) { stage.Asset<GameEvent>("sound/" + event).RaiseEvent(); }

    test::Stage stage{test::UseLoopback};
};

TEST_F(GameSounds, APauseSilencesAllButTheClickAndTheResumeGoesOnWhereItStopped) {
    Director().StartFiretruckSounds();
    Send("PlayEndingTimeSound");
    EXPECT_FALSE(Listen(stage).IsSilent());
    const float musicTime = Music().Position();

    TimeManager::Master().Pause();
    // The warning is stopped and another sound requested while the game is paused; neither may be
    // heard after the resume.
    Send("StopEndingTimeSound");
    Send("PlayGeneralInterfaceSound", InterfaceSound::Ready);
    EXPECT_TRUE(Listen(stage).IsSilent());
    Raise("click");
    EXPECT_FALSE(Listen(stage, 0.02).IsSilent());

    TimeManager::Master().Resume();
    // The two are the menu music and the firetruck.
    EXPECT_EQ(Playing("").size(), 2);
    // The position was read just before the pause, so equality shows that the music neither
    // restarted nor ran on silently.
    EXPECT_FLOAT_EQ(Playing("menu").at(0)->Position(), musicTime);
    EXPECT_GT(Playing("firetruck").at(0)->Position(), 0.2);
}

TEST_F(GameSounds, LoopsComeBackAfterTheApplicationsPauseUnlessTheGameIsStillPaused) {
    Director().StartFiretruckSounds();
    for (const bool gamePaused : {false, true}) {
        if (gamePaused) TimeManager::Master().Pause();
        stage.app->SetPaused(true);
        EXPECT_TRUE(Playing("").empty());
        stage.app->SetPaused(false);
        // When the game itself is paused, the end of the application's pause must bring nothing
        // back; the music and the firetruck wait for the game's own resume.
        EXPECT_EQ(Playing("").size(), gamePaused ? 0 : 2);
    }
    TimeManager::Master().Resume();
    EXPECT_EQ(Playing("").size(), 2);
}

TEST_F(GameSounds, TheOptionSwitchesActAtOnceAndAreRemembered) {
    Raise("toggle_music");
    EXPECT_TRUE(Listen(stage).IsSilent());
    Director().PlayBonusCollected(ObjectType::BonusMoney);
    // The bonus is heard with the music off, so the two switches are separate in this direction.
    EXPECT_FALSE(Listen(stage).IsSilent());

    stage.Restart();
    std::vector<bool> announced;
    // The listener is added before the level loads in order to catch the announcement made at
    // loading. The expected values are false from loading, true from the toggle and true from the
    // check.
    stage.Asset<GameEventBool>("sound/music_switched").OnEventRaised.AddListener([&](bool on) {
        announced.push_back(on);
    });
    LoadLevel();
    EXPECT_TRUE(Listen(stage).IsSilent());
    Raise("toggle_music");
    EXPECT_FALSE(Listen(stage).IsSilent());
    Raise("check_switches");
    EXPECT_THAT(announced, testing::ElementsAre(false, true, true));
    Raise("toggle_sound");
    Director().PlayBonusCollected(ObjectType::BonusMoney);
    // The music was switched back on above, so this silence shows that the sound switch covers the
    // music too.
    EXPECT_TRUE(Listen(stage).IsSilent());
}

TEST_F(GameSounds, TheManagersOwnSwitchesActAtTheNextPlay) {
    Manager().ToggleMusicOnOff();
    Manager().ToggleSoundsOnOff();
    // The default of 1 is returned when nothing is stored, so 0 proves that the switch was written
    // at once, even though the menu music plays on.
    EXPECT_EQ(engine::Preferences().GetInt("sm_mu", 1), 0);
    EXPECT_FALSE(Listen(stage).IsSilent());
    Raise("play_run_music");
    Director().PlayTurboBonusCollected(2);
    // Both new sources do play, but without being heard: these switches change the loudness of
    // what starts next, not whether it starts.
    EXPECT_EQ(Playing("europe").size() + Playing("bolt_2").size(), 2);
    EXPECT_FALSE(Listen(stage, 0.1).IsSilent()) << "the menu's music fades out under the run's";
    // Lets the rest of the menu music's fade pass, so that the next recording holds only what was
    // started with the switches off.
    Listen(stage, 0.5);
    EXPECT_TRUE(Listen(stage).IsSilent());

    Manager().ToggleSoundsOnOff();
    Director().PlayTurboBonusCollected(3);
    EXPECT_FALSE(Listen(stage).IsSilent());
}

TEST_F(GameSounds, FullPoolsDropSoundsUntilTheyEnd) {
    for (int round = 0; round < 2; ++round) {
        // Twenty-one requests are one more than the largest pool, the 20 checkpoint sources, so
        // each of the three pools overflows and the surplus is dropped.
        for (int i = 0; i < 21; ++i) {
            Director().PlayGeneralGameSound(GameSound::WoodHit);
            Send("PlayCheckpointSound");
            QuorvelEffectsSounds::Instance()->PlayFxSoundInPosition({0, 0, 40}, ObjectType::Explosion);
        }
        EXPECT_EQ(Playing("wood_hit").size(), 10);
        EXPECT_EQ(Playing("checkpoint").size(), 20);
        EXPECT_EQ(Playing("explosion").size(), 8);
        stage.Seconds(2);
        // Only the music is left. The second round then shows that sources whose sound has ended
        // can be used again.
        EXPECT_EQ(Playing("").size(), 1);
    }
    QuorvelEffectsSounds::Instance()->PlayFxSoundInPosition({0, 0, 40}, ObjectType::TankExplosion);
    // A pooled source is moved to the requested place before it plays.
    EXPECT_EQ(Playing("explosion").at(0)->Owner().Position().z, 40);
    Director().PlayInGameMusic();
    // Counts of 0 and 4 have no sound, in contrast to the 2 and 3 used in the test above, and must
    // add no source.
    for (const int count : {0, 4}) Director().PlayTurboBonusCollected(count);
    EXPECT_EQ(Playing("").size(), 1);
}

TEST_F(GameSounds, ALevelLoadedAgainHasSoundsOfItsOwnAndLeavesNoSourceBehind) {
    // The count includes idle pooled sources, so comparing it after the reload reveals a pool that
    // was left behind or built twice.
    const std::size_t sources = engine::FindComponents<engine::AudioSource>().size();
    engine::Destroy(stage.Object("Level"));
    stage.Frames();
    EXPECT_FALSE(QuorvelSoundsManager::Instance() || QuorvelSounds::Instance() || QuorvelInterfaceSounds::Instance() ||
                 QuorvelEffectsSounds::Instance());
    EXPECT_TRUE(engine::FindComponents<engine::AudioSource>().empty());

    // Only the level is loaded, because the time manager and the camera stand outside it and
    // survived its destruction.
    stage.Load("[{name: Level, LevelRoot: {}, children: [{name: Sounds, from: sound/sounds}]}]");
    stage.Frames();
    EXPECT_EQ(engine::FindComponents<engine::AudioSource>().size(), sources);
    Send("PlayGeneralInterfaceSound", InterfaceSound::Ready);
    QuorvelEffectsSounds::Instance()->PlayFxSoundInPosition({0, 0, 40}, ObjectType::Explosion);
    EXPECT_EQ(Playing("ready").size() + Playing("explosion").size(), 2);
}

TEST_F(GameSounds, DuckingFadesTheMusicHalvesEffectsAndEndsWithTheRun) {
    Director().bgVolumeControl(true);
    stage.Seconds(1);
    // The fade goes from 1 to 0.4 in the first second. At that pace it needs half a second more to
    // reach its floor of 0.1, well within the second after the resume.
    EXPECT_NEAR(Music().Volume(), 0.4, 0.02);
    Director().StopReduceMusicVolume();
    TimeManager::Master().Pause();
    stage.Seconds(1);
    // The volume holds at 0.4 because the fade does not advance while the game is paused.
    EXPECT_NEAR(Music().Volume(), 0.4, 0.02);
    TimeManager::Master().Resume();
    stage.Seconds(1);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.1f);
    Director().PlayBonusCollected(ObjectType::BonusShield);
    Raise("mission_done");
    // Effects started while the music is ducked play at half volume, whether a direct call or an
    // event starts them.
    for (const char* clip : {"shield", "mission"}) EXPECT_EQ(Playing(clip).at(0)->Volume(), 0.5);

    Director().ResetIngameMusic();
    EXPECT_FALSE(Director().IsInGameMusicPlaying());
    // The reset restores full volume at once, with no fade, and the bonus that follows is back at
    // 1.
    EXPECT_EQ(Music().Volume(), 1);
    Director().PlayBonusCollected(ObjectType::BonusMagnet);
    EXPECT_EQ(Playing("magnet").at(0)->Volume(), 1);
}

TEST_F(GameSounds, TheReporterSpeaksTwoLinesOverTheWindThenGivesTheMusicBack) {
    // Each part is reduced to a single clip, so the test knows which line is spoken and can look
    // for it by name.
    Director().speechReporterFirstPart = {{{Interface().go}}};
    Director().speechReporterSecondPart = {{{Interface().buy}}};
    Director().bgVolumeControl(true);
    Send("PlayReporterSpeech", 2.0f);
    // The first line and the wind must be playing at the same moment; the second line comes later,
    // and the music is back at full volume once the wind has ended.
    ASSERT_TRUE(stage.Until([] { return Playing("go").size() + Playing("wind").size() == 2; }));
    ASSERT_TRUE(stage.Until([] { return !Playing("buy").empty(); }));
    EXPECT_TRUE(stage.Until([] { return Music().Volume() == 1 && Playing("wind").empty(); }));

    Send("PlayReporterSpeech", 0.5f);
    // Sent before the speech has begun, the removal cancels it, so no wind may start afterwards.
    Send("RemoveHelicopter");
    EXPECT_FALSE(stage.Until([] { return !Playing("wind").empty(); }, 1));

    Director().bgVolumeControl(true);
    Send("FadeOutReporterSpeech");
    // At 2.2 seconds the music is still ducked, and at 4 seconds in all it is back at 1, so the
    // return takes place between the two checks.
    stage.Seconds(2.2);
    EXPECT_FLOAT_EQ(Music().Volume(), 0.1f);
    stage.Seconds(1.8);
    EXPECT_EQ(Music().Volume(), 1);
}

TEST_F(GameSounds, TheTimeWarningKeepsItsPlaceAndWheelTicksAreSpacedOut) {
    // Resuming a warning that was never started must not start it.
    Send("PauseEndingTimeSound", false);
    EXPECT_TRUE(Playing("ending_time").empty());
    Send("PlayEndingTimeSound");
    stage.Seconds(1);
    Send("PauseEndingTimeSound", true);
    EXPECT_TRUE(Playing("ending_time").empty());
    Send("PauseEndingTimeSound", false);
    // The warning played for one second before its pause, so a position near 1 means it went on
    // from there instead of from the beginning.
    EXPECT_NEAR(Playing("ending_time").at(0)->Position(), 1, 0.05);

    for (int frame = 0; frame < 3; ++frame) {
        Interface().WheelTick();
        stage.Frames();
    }
    // Three ticks on successive frames give two sounds, as one comes too soon after another and is
    // dropped.
    EXPECT_EQ(Playing("spin_peg").size(), 2);
}

TEST_F(GameSounds, InTheTutorialOnlyAForcedPauseStopsAnything) {
    stage.Load("- {name: Tutorial, QuorvelTutorialManager: {enabled: false}}", "Tutorial");
    QuorvelTutorialManager::Instance()->SetTutorialActive(true);
    HorribleHelper::SetCurrentState(HorribleHelper::GameState::IngamePage);
    Director().StartFiretruckSounds();
    Director().StopFiretruckSounds();
    Director().StopIngameMusic();
    TimeManager::Master().Pause();
    // The music and the firetruck play on despite two stop calls and a pause of the game. Only the
    // forced pair below can halt them and bring them back.
    EXPECT_EQ(Playing("").size(), 2);
    Manager().PauseMusicForced();
    EXPECT_TRUE(Playing("").empty());
    Manager().ResumeForced();
    EXPECT_EQ(Playing("").size(), 2);
}

TEST_F(GameSounds, TheEnginesPitchFollowsTheSpeed) {
    // The engine's clip is replaced by a pure 400 Hz tone, so the recorded frequency divided by
    // 400 is the pitch.
    stage.Write("sounds/vehicles/tone.wav", test::ToneFile(400, 1));
    // Gravity and the car's own driving are off, which leaves the speed to the test.
    stage.Load(R"(
      - name: Car
        from: sound/player_vehicle
        with: {engine: tone}
        tag: Player
        Body: {useGravity: false}
        PlayerDraft: {enabled: false}
        PlayerKinematics: {enabled: false})",
               "Car");
    engine::SceneObject& car = stage.Object("Car");
    // The listener rides on the car, so it keeps up with the source however fast the car goes.
    car.AddComponent<engine::AudioListener>();
    // The menu music has to stop first, or it would spoil both the silence check and the measured
    // frequency.
    Director().StopIngameMusic();
    car.GetComponent<PlayerSounds>()->OnStartGame();
    EXPECT_TRUE(Listen(stage).IsSilent());
    // The tones expected are 320, 800 and 960 Hz. A straight line through the first two points
    // would give a pitch of 3.5 at speed 200, so 2.4 shows that the rise levels off.
    for (const auto& [speed, pitch] : {std::pair{20.0f, 0.8f}, {100, 2}, {200, 2.4f}}) {
        car.GetComponent<engine::Body>()->SetVelocity({0, 0, speed});
        EXPECT_NEAR(Listen(stage).hz, 400 * pitch, 10);
    }
    car.GetComponent<PlayerKinematics>()->OnDead();
    // Death brings the pitch to 0.5, which is 200 Hz.
    EXPECT_NEAR(Listen(stage).hz, 200, 10);

    for (int hit = 0; hit < 4; ++hit) car.Send("PlayPlayerSound", PlayerSounds::PlayerSoundsType::Hit);
    // The fourth hit finds no free source and is dropped.
    EXPECT_EQ(Playing("crash").size(), 3);
    Director().bgVolumeControl(true);
    stage.Seconds(2);
    // Ducking reaches the engine as well as the music, down to the same 0.1.
    EXPECT_FLOAT_EQ(Playing("tone").at(0)->Volume(), 0.1f);
}

using ShippedSounds = test::ShippedGame;

class HeardRun : public test::ShippedGame {
protected:
    HeardRun() : ShippedGame(test::UseLoopback) {}

    /// The level of each quarter of a second, in dB.
    std::vector<float> Levels(double seconds) {
        std::vector<float> levels;
        // A quarter is exact in binary, so the sum does not drift: 3 seconds give exactly 12
        // levels and 6 seconds give 24.
        for (double heard = 0; heard < seconds; heard += 0.25) {
            const std::vector<float> samples = test::Record(stage, 0.25);
            double sum = 0;
            for (const float sample : samples) sum += sample * sample;
            // Ten times the logarithm of the mean square: a steady amplitude of 0.1 has a mean
            // square of 0.01 and reads as -20 dB. The small addend keeps log10 away from zero, so
            // pure silence reads as -120 dB.
            levels.push_back(10 * std::log10(sum / static_cast<double>(samples.size()) + 1e-12));
        }
        return levels;
    }
};

TEST_F(HeardRun, TheNewsHelicopterComesInWithoutAHoleInTheSound) {
    CruiseAlone("europe");
    const std::vector<float> before = Levels(3);
    // The quietest quarter of the normal run is the yardstick, so ordinary dips in the music do
    // not count as holes.
    const float usual = *std::ranges::min_element(before);
    Enemies().SpawnEnemy(QuorvelEnemiesManager::EnemyType::Helicopter);
    const std::vector<float> arriving = Levels(6);
    for (size_t i = 0; i < arriving.size(); ++i) {
        // A drop of 12 dB is about a quarter of the amplitude. Every quarter is checked, so even a
        // short gap while the helicopter arrives fails the test.
        EXPECT_GT(arriving[i], usual - 12)
            << "at " << 0.25 * static_cast<double>(i) << " s after the helicopter is announced";
    }
}

TEST_F(ShippedSounds, EveryRunHasItsPlacesMusicAndAnEngineAndAPauseStopsBoth) {
    // All runs share one game, so sounds left by one would upset the counts of the next. Asia
    // comes twice to cover the same place being played again.
    for (const char* place : {"europe", "asia", "asia", "new_york", "usa"}) {
        SCOPED_TRACE(place);
        StartRun(place);
        stage.Seconds(2);
        EXPECT_EQ(Playing(place).size(), 1);
        // An assertion rather than an expectation, because the next line indexes the first
        // element.
        ASSERT_EQ(Playing("engine").size(), 1);
        EXPECT_EQ(Playing("engine")[0]->Volume(), 1);
        Raise("pause");
        EXPECT_TRUE(Playing("").empty());
        Raise("resume");
        stage.Seconds(4);
        EXPECT_EQ(Playing(place).size() + Playing("engine").size(), 2);
        Raise("terminate");
        Raise("leave");
        stage.Seconds(1);
        EXPECT_EQ(Playing(place).size() + Playing("engine").size(), 0);
    }
}

TEST(SoundsManager, SwitchesAtOnceAndHoldsWhatStartsInAPause) {
    test::Stage stage;
    stage.Load(R"(
      - {name: Time, TimeManager: {}}
      - name: Level
        LevelRoot: {}
        SoundsManager: {musicClip: $sounds/music/menu.wav}
        children:
          - {name: Music, AudioSource: {clip: $sounds/music/menu.wav, playOnEnable: true}}
          - {name: Crash, active: false, RandomSound: {soundClips: [$sounds/run/crash_1.wav]}})");
    TimeManager::Master().Pause();
    // The crash is switched on during the pause and must wait, while the music plays on. Reading
    // at(0) after the resume throws if the held sound has not started by then.
    stage.Object("Crash").SetActive(true);
    EXPECT_TRUE(Playing("crash").empty());
    EXPECT_EQ(Playing("menu").size(), 1);
    TimeManager::Master().Resume();

    SoundsManager::Instance()->SetSoundsActive(false);
    // Switching off mutes the sources and leaves them playing. The menu source plays the clip
    // named as musicClip and is left alone by the sounds switch.
    EXPECT_TRUE(Playing("crash").at(0)->mute);
    EXPECT_FALSE(Playing("menu").at(0)->mute);
    SoundsManager::Instance()->SetMusicVolume(0.5f);
    SoundsManager::Instance()->SetMusicActive(false);
    EXPECT_TRUE(Playing("menu").at(0)->mute);
    // The volume set earlier is kept while the source is muted.
    EXPECT_EQ(Playing("menu").at(0)->Volume(), 0.5);
    SoundsManager::Instance()->StopMusicSource();
    EXPECT_TRUE(Playing("menu").empty());
}

TEST(SoundsManager, TheOtherBehaviourHoldsSoundsThroughTheApplicationsPauseAndMusicWhenAsked) {
    for (const bool pauseMusic : {false, true}) {
        test::Stage stage;
        // Doubled braces come out of fmt as single ones; the lone pair takes pauseMusic as true or
        // false.
        stage.Load(fmt::format(R"(
          - {{name: Time, TimeManager: {{}}}}
          - name: Sounds
            SoundsManager: {{musicClip: $sounds/music/menu.wav, useAlternativeBehavior: true, pauseMusic: {}}}
          - {{name: Music, AudioSource: {{clip: $sounds/music/menu.wav, playOnEnable: true}}}}
          - {{name: Crash, AudioSource: {{clip: $sounds/run/crash_1.wav, loop: true, playOnEnable: true}}}})",
                               pauseMusic));
        stage.app->SetPaused(true);
        EXPECT_TRUE(Playing("crash").empty()) << pauseMusic;
        EXPECT_EQ(Playing("menu").empty(), pauseMusic);

        stage.app->SetPaused(false);
        TimeManager::Master().Pause();
        SoundsManager& sounds = *SoundsManager::Instance();
        sounds.SetMusicActive(false);
        engine::AudioSource& music = stage.Get<engine::AudioSource>("Music");
        // Stopped first, so that IsPlaying afterwards tells only what PlayMusicSource did.
        music.Stop();
        sounds.PlayMusicSource(&music);
        EXPECT_EQ(music.IsPlaying(), !pauseMusic) << "a new track waits out the game's pause only when asked";
        // The switch set before the track began applies to it in both cases, even when the track
        // is still waiting for the pause to end.
        EXPECT_TRUE(music.mute);
    }
}

}  // namespace
