/*
 * Plays generated tones and measures the result: decoding first, then positions and play states
 * without a sound device, then level, pitch, balance and sample steps of a loopback mix.
 * SourceWithoutDevice and Mix work through the stage's AudioSource, while HeldSamples and Streamed
 * drive a SoundDevice directly and use the stage to supply clips. Mixing moves the sound on, so
 * the order and length of the listening calls matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/audio/limiter.h"
#include "engine/audio/sound_device.h"
#include "support/hearing.h"

namespace {

using engine::AudioSource;
using test::Listen;

constexpr const char* kSpeaker = "- {name: Speaker, AudioSource: {clip: $tone.wav}}";

TEST(Wav, ReadsEveryIntegerDepthAndSkipsOtherChunks) {
    using namespace std::string_literals;
    // Each depth spells the same two samples, 16384 and -16384. WAV is unsigned around 128 at 8
    // bits, so 0xC0 gives (192 - 128) * 256 = 16384; at 24 bits 0x400011 loses its low byte and
    // leaves 0x4000.
    const std::pair<int, std::string> depths[] = {
        {8, "\xC0\x40"s}, {16, "\0\x40\0\xC0"s}, {24, "\x11\0\x40\x11\0\xC0"s}};
    for (const auto& [bits, data] : depths) {
        std::string wav = test::WavFile(data, bits, 2);
        // Offset 12 is just past the RIFF header, ahead of the first chunk. The new chunk declares
        // 3 bytes but takes a fourth as padding, so skipping only the declared size would lose the
        // place.
        wav.insert(12, "LIST\3\0\0\0abc\0"s);
        const engine::Pcm pcm = engine::DecodeWav(wav);
        EXPECT_EQ(pcm.channels, 2);
        EXPECT_EQ(pcm.samples, (std::vector<int16_t>{16384, -16384})) << bits;
    }
}

TEST(Wav, AFaultyFileIsAnErrorThatNamesIt) {
    const std::string whole = test::WavFile("12345678", 16, 1);
    // The third has data for one whole frame, 3 channels of 2 bytes, so it is the channel count
    // that must be refused.
    std::vector<std::string> faulty = {"OggS, and so no WAV at all", test::WavFile("", 16, 1),
                                       test::WavFile("123456", 16, 3), test::WavFile("1234", 0, 1)};
    for (size_t size = 0; size < whole.size(); ++size) faulty.push_back(whole.substr(0, size));

    test::Stage stage;
    for (size_t i = 0; i < faulty.size(); ++i) {
        const std::string name = fmt::format("faulty_{}.wav", i);
        stage.Write(name, faulty[i]);
        EXPECT_THAT([&] { stage.Asset<engine::AudioClip>(name); },
                    testing::ThrowsMessage<engine::Error>(testing::HasSubstr(name)));
    }
}

class SourceWithoutDevice : public testing::Test {
protected:
    AudioSource& Load() {
        stage.Write("tone.wav", test::ToneFile(440, 1));
        stage.Load(kSpeaker);
        stage.Frames();
        return stage.Get<AudioSource>("Speaker");
    }

    test::Stage stage;
    // Load uses the stage, and members are initialised in the order of declaration, so this must
    // stay below it.
    AudioSource& source = Load();
};

// The numbers fit frames of 0.02 s, the first of which after Play moves nothing: 20 steps at pitch
// 2 make 20 * 0.02 * 2 = 0.8 s. Six more would reach 1.04 s, past the end of the one-second clip,
// and the position returns to 0.
TEST_F(SourceWithoutDevice, RunsOnRealTimeEvenWhenMuted) {
    engine::Time().SetScale(0);
    source.mute = true;
    source.SetPitch(2);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    stage.Frames(21);
    EXPECT_NEAR(source.Position(), 0.8, 0.01);
    stage.Frames(6);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Position(), 0);
}

TEST_F(SourceWithoutDevice, PauseKeepsThePositionAndALoopWraps) {
    source.loop = true;
    source.SetPosition(0.5f);
    source.Play();
    stage.Frames(11);
    source.Pause();
    stage.Frames(10);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(source.Position(), 0.7, 0.01);
    source.Play();
    stage.Frames(21);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Position(), 0.1, 0.01);
}

TEST_F(SourceWithoutDevice, PlaysOnlyWhileActiveAndWithAClip) {
    source.Play();
    source.Owner().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.playOnEnable = true;
    source.Owner().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    source.SetClip(nullptr);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

class Mix : public testing::Test {
protected:
    Mix() { stage.Write("tone.wav", test::ToneFile(440, 1)); }

    test::Stage stage{test::UseLoopback};
};

TEST_F(Mix, FollowsPitchVolumeAndPauseAndEndsWithItsSource) {
    stage.Load(kSpeaker);
    AudioSource& source = stage.Get<AudioSource>("Speaker");
    source.loop = true;
    EXPECT_TRUE(Listen(stage).IsSilent());
    source.Play();
    const test::Heard full = Listen(stage);
    EXPECT_NEAR(full.hz, 440, 10);

    source.SetPitch(1.5f);
    source.SetVolume(0.5f);
    const test::Heard changed = Listen(stage, 1);
    EXPECT_NEAR(changed.hz, 660, 10);
    EXPECT_NEAR(changed.Level() / full.Level(), 0.5, 0.02);

    source.Pause();
    EXPECT_TRUE(Listen(stage).IsSilent());
    source.SetVolume(50);
    source.Play();
    EXPECT_NEAR(Listen(stage).Level() / full.Level(), 1, 0.02);
    engine::Destroy(source.Owner());
    EXPECT_TRUE(Listen(stage).IsSilent());
}

TEST_F(Mix, SnapshotsSetTheirGroupAndTheMasterVolumeSetsAll) {
    stage.Write("assets/mixer.yaml", R"(
      music: {AudioGroup: {}}
      quiet: {AudioSnapshot: {levels: [{group: $mixer/music, volume: 0}]}})");
    stage.Load("- {name: Music, AudioSource: {clip: $tone.wav, group: $mixer/music, loop: true, playOnEnable: true}}");
    EXPECT_FALSE(Listen(stage).IsSilent());
    stage.Asset<engine::AudioSnapshot>("mixer/quiet").Apply();
    EXPECT_TRUE(Listen(stage).IsSilent());

    engine::PlayClipAt(stage.Asset<engine::AudioClip>("tone.wav"), {});
    EXPECT_FALSE(Listen(stage).IsSilent());
    engine::AudioListener::SetMasterVolume(0);
    EXPECT_TRUE(Listen(stage).IsSilent());
    engine::AudioListener::SetMasterVolume(1);
    // Only the time passed counts here, to get beyond the end of the one-second clip. The master
    // volume is back at 1, so silence afterwards is not just a sound turned down.
    Listen(stage, 0.5);
    EXPECT_TRUE(Listen(stage).IsSilent()) << "the one-shot has ended";
}

TEST_F(Mix, SoundsThatMeetAtTheirLoudestStayUnderTheCeiling) {
    constexpr const char* kLoop = "{{name: {}, AudioSource: {{clip: $tone.wav, loop: true, playOnEnable: true}}}}";
    stage.Load(fmt::format("- {}", fmt::format(kLoop, "Alone")));
    const test::Heard alone = Listen(stage);
    engine::Destroy(stage.Get<AudioSource>("Alone").Owner());
    // Started in one frame, six of them are in step: each peak is six times as high.
    std::string six;
    // These looping sources are not merged as the identical sounds of a later test are. Merged,
    // six would reach only 6^0.25, about 1.57 times the level of one, and miss the doubling asked
    // for below.
    for (int i = 0; i < 6; ++i) six += "- " + fmt::format(kLoop, fmt::format("Speaker{}", i)) + "\n";
    stage.Load(six);
    const test::Heard together = Listen(stage);
    EXPECT_GT(together.Level(), 2 * alone.Level());
    EXPECT_LE(together.peak, engine::Limiter::Settings().ceiling);
    // Checks the test itself: unlimited, six tones in step would pass twice the ceiling, so the
    // check above is no empty one.
    EXPECT_GT(6 * alone.peak, 2 * engine::Limiter::Settings().ceiling);
}

TEST_F(Mix, EveryStopStartAndRestartOfASoundingVoiceGlidesWithoutAClick) {
    stage.Write("low.wav", test::ToneFile(220, 1));
    stage.Load(kSpeaker);
    AudioSource& source = stage.Get<AudioSource>("Speaker");
    source.loop = true;
    source.Play();
    Listen(stage);
    const float own = test::LargestStep(test::Record(stage, 0.2));
    // The order matters: each change starts from the state the one before left, as resuming needs
    // a pause, and destroying comes last because the others use the source.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"restarted", [&] { source.SetPosition(0); }},
        {"moved", [&] { source.SetPosition(0.37f); }},
        {"paused", [&] { source.Pause(); }},
        {"resumed", [&] { source.Play(); }},
        {"stopped", [&] { source.Stop(); }},
        {"started", [&] { source.Play(); }},
        {"given a new clip", [&] { source.SetClip(stage.Asset<engine::AudioClip>("low.wav")), source.Play(); }},
        {"muted", [&] { source.mute = true; }},
        {"heard again", [&] { source.mute = false; }},
        {"destroyed", [&] { engine::Destroy(source.Owner()); }},
    };
    for (const auto& [what, change] : changes) {
        stage.Frames();
        // 0.013 s is 5.72 periods of the 440 Hz tone, not a whole number, so changes fall at
        // shifting points of the wave. A cut at a zero crossing would hardly step at all and could
        // hide a click.
        Listen(stage, 0.013);
        change();
        EXPECT_LT(test::LargestStep(test::Record(stage, 0.05)), 1.5f * own) << "clicks when " << what;
    }
    EXPECT_TRUE(Listen(stage).IsSilent());
}

TEST_F(Mix, IdenticalSoundsStartedInOneFrameAreOneVoiceALittleLouder) {
    stage.Write("low.wav", test::ToneFile(220, 1));
    std::string speakers;
    for (int i = 0; i < 5; ++i) speakers += fmt::format("- {{name: Speaker{}, AudioSource: {{clip: $tone.wav}}}}\n", i);
    stage.Load(speakers + "- {name: Low, AudioSource: {clip: $low.wav}}");
    const auto start = [&](int count) {
        for (int i = 0; i < count; ++i) stage.Get<AudioSource>(fmt::format("Speaker{}", i)).Play();
        return Listen(stage, 0.1).Level();
    };
    const float one = start(1);
    Listen(stage, 1);
    // Five separate voices in step would be five times as loud; as one voice the level grows by
    // the fourth root of their number, 5^0.25 = 1.495.
    EXPECT_NEAR(start(5) / one, std::pow(5.0f, 0.25f), 0.05f);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(stage.Get<AudioSource>(fmt::format("Speaker{}", i)).IsPlaying());
    Listen(stage, 1);
    stage.Get<AudioSource>("Low").Play();
    // Two equally loud tones of different pitch add as power, about 1.41 times one, while two
    // merged identical sounds would give 2^0.25 = 1.19. The bound lies between.
    EXPECT_GT(start(1) / one, 1.3f) << "a different sound is a voice of its own";
}

TEST_F(Mix, AVariedPitchIsDrawnAtEachStartFromTheTop) {
    stage.Load(kSpeaker);
    AudioSource& source = stage.Get<AudioSource>("Speaker");
    source.pitchVariation = 0.1f;
    std::set<int> heard;
    for (int i = 0; i < 6; ++i) {
        source.Stop();
        source.Play();
        const float hz = Listen(stage).hz;
        EXPECT_NEAR(hz, 440, 50);
        // Pitches are counted in steps of 5 Hz, and the six starts must fall into at least three
        // of them.
        heard.insert(static_cast<int>(hz / 5));
    }
    EXPECT_GT(heard.size(), 2u);
}

TEST_F(Mix, PlacedSourcesFadeWithDistanceAndComeFromTheirSide) {
    // The yaw of 90 degrees turns the ears towards +x, so sources at z = 100 with a positive x lie
    // straight ahead, and a lower z is to the right.
    stage.Load(R"(
      - {name: Ears, position: [0, 0, 100], rotation: [0, 90, 0], AudioListener: {}}
      - name: Speaker
        AudioSource: {clip: $tone.wav, loop: true, playOnEnable: true, minDistance: 10, maxDistance: 50})");
    AudioSource& source = stage.Get<AudioSource>("Speaker");
    const auto hear = [&](engine::Rolloff rolloff, engine::Vec3 position) {
        source.rolloff = rolloff;
        source.Owner().SetPosition(position);
        return Listen(stage);
    };
    using enum engine::Rolloff;
    const float near = hear(Linear, {5, 0, 100}).Level();
    // Linear falls to zero at maxDistance: (50 - 30) / (50 - 10) = 0.5 of the level inside
    // minDistance.
    EXPECT_NEAR(hear(Linear, {30, 0, 100}).Level() / near, 0.5, 0.02);
    EXPECT_TRUE(hear(Linear, {60, 0, 100}).IsSilent());
    // Logarithmic is minDistance over distance, 10 / 40 = 0.25, and stops falling at maxDistance:
    // at 900 it is still 10 / 50 = 0.2.
    EXPECT_NEAR(hear(Logarithmic, {40, 0, 100}).Level() / near, 0.25, 0.02);
    EXPECT_NEAR(hear(Logarithmic, {900, 0, 100}).Level() / near, 0.2, 0.02);
    const test::Heard toTheRight = hear(Linear, {0, 0, 95});
    EXPECT_GT(toTheRight.right, 3 * toTheRight.left);
}

}  // namespace

/// A device of its own, beside a stage that has none, with room for the samples of two one-second clips.
class HeldSamples : public testing::Test {
protected:
    HeldSamples() {
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) stage.Write(name, test::ToneFile(440, 1));
        // The device's room is a multiple of this size, so a clip must be written and decoded
        // before the device can be made.
        clipBytes = Clip("a.wav").ReadSamples().samples.size() * sizeof(int16_t);
        device = std::make_unique<engine::SoundDevice>(engine::SoundDevice::Output::Loopback, 2 * clipBytes);
    }

    const engine::AudioClip& Clip(const char* name) { return stage.Asset<engine::AudioClip>(name); }
    engine::SoundDevice::Voice Play(const char* name, bool loop = false) {
        return device->Start(Clip(name), 0, {.loop = loop});
    }
    /// The clips whose samples the device keeps, by the letters of their names.
    std::string Held() {
        std::string letters;
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
            if (device->HoldsSamplesOf(Clip(name))) letters += name[0];
        }
        return letters;
    }
    // The root mean square over both sides. Mixing also moves the device on, so calls that drop
    // the result serve to let clips play out. The time must cover at least one frame, or the
    // division is by zero.
    float Level(float seconds) {
        const std::vector<float> mix = device->Mix(static_cast<int>(seconds * engine::SoundDevice::kLoopbackRate));
        double sum = 0;
        for (const float sample : mix) sum += static_cast<double>(sample) * sample;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(mix.size())));
    }

    test::Stage stage;
    std::size_t clipBytes = 0;
    std::unique_ptr<engine::SoundDevice> device;
};

TEST_F(HeldSamples, KeepsTheClipsLastPlayedAndReadsAnOtherAgainWhenItPlays) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        device->LetFinish(Play(name));
        Level(1.1f);
    }
    EXPECT_EQ(Held(), "bc");
    EXPECT_EQ(device->HeldSampleBytes(), 2 * clipBytes);
    // There is room for two clips, so reading a again pushes out b, which was played longer ago
    // than c.
    device->LetFinish(Play("a.wav"));
    EXPECT_GT(Level(0.5f), 0.1f);
    EXPECT_EQ(Held(), "ac");
    EXPECT_EQ(device->HeldSampleBytes(), 2 * clipBytes);
}

TEST_F(HeldSamples, NeverLetsGoOfAClipThatSounds) {
    Play("a.wav", true);
    device->LetFinish(Play("b.wav"));
    Level(1.1f);
    // A third clip needs room. The looping a was started first but still sounds, so b, which has
    // ended, must go instead.
    device->LetFinish(Play("c.wav"));
    EXPECT_EQ(Held(), "ac") << "the looping clip, the longest unplayed, was let go";
    Level(1.1f);
    EXPECT_GT(Level(0.5f), 0.1f);
}

namespace {

/// A clip long enough to be streamed, at the device's own rate so that the mix can be held to it sample by sample: a
/// tone whose level swells and falls once over the clip, so that every moment of it is unlike every other, and which
/// fits the clip a whole number of times, so that it loops without a seam.
class Streamed : public testing::Test {
protected:
    static constexpr int kRate = engine::SoundDevice::kLoopbackRate;
    static constexpr int kSeconds = 9;

    Streamed() {
        std::string data;
        for (int i = 0; i < kSeconds * kRate; ++i) {
            // The swell moves the level between 0.2 and 0.8 of full scale, and the tone makes 440
            // * 9 = 3960 whole cycles, so the clip's end meets its beginning.
            const double t = static_cast<double>(i) / kRate;
            const double swell = 0.5 + 0.3 * std::sin(2 * engine::kPi * t / kSeconds);
            const auto sample =
                static_cast<int16_t>(std::lround(INT16_MAX * swell * std::sin(2 * engine::kPi * 440 * t)));
            samples.push_back(static_cast<float>(sample) / 32768);
            data += static_cast<char>(sample & 0xFF);
            data += static_cast<char>(sample >> 8 & 0xFF);
        }
        stage.Write("long.wav", test::WavFile(data, 16, 1, kRate));
    }

    const engine::AudioClip& Clip() { return stage.Asset<engine::AudioClip>("long.wav"); }
    /// The left side, mixed in pieces that a frame would ask for, then in one.
    std::vector<float> Left(double seconds) {
        std::vector<float> left;
        const auto mix = [&](int frames) {
            const std::vector<float> mixed = device.Mix(frames);
            for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
        };
        // Small pieces make up the first second and one large piece the rest, so at least one
        // second must be asked for.
        for (int frame = 0; frame < 60; ++frame) mix(kRate / 60);
        mix(static_cast<int>(seconds * kRate) - 60 * (kRate / 60));
        return left;
    }
    /// The greatest difference between what was heard and the clip played from its top, at the level of the first
    /// loud sample.
    float LargestError(const std::vector<float>& heard, bool loops) {
        const size_t late = static_cast<size_t>(device.Latency());
        const size_t loud = kRate / 4;
        const float gain = heard[late + loud] / samples[loud];
        float largest = 0;
        for (size_t i = late; i < heard.size(); ++i) {
            const size_t at = i - late;
            const float wanted = at < samples.size() || loops ? gain * samples[at % samples.size()] : 0;
            largest = std::max(largest, std::abs(heard[i] - wanted));
        }
        return largest;
    }

    test::Stage stage;
    std::vector<float> samples;
    engine::SoundDevice device{engine::SoundDevice::Output::Loopback};
};

TEST_F(Streamed, ALongClipPlaysWholeAndLoopsWithoutASeam) {
    ASSERT_TRUE(Clip().IsStreamed());
    for (const bool loops : {false, true}) {
        const engine::SoundDevice::Voice voice = device.Start(Clip(), 0, {.loop = loops});
        // 9.9 s runs past the end of a single play, and 11.7 s goes 2.7 s into the second round of
        // a loop.
        const std::vector<float> heard = Left((loops ? 1.3 : 1.1) * kSeconds);
        EXPECT_FALSE(device.HoldsSamplesOf(Clip()));
        EXPECT_LT(LargestError(heard, loops), 1e-3f) << (loops ? "looping" : "once");
        device.Stop(voice, 0);
        // Mixes away what the stopped voice may still sound, so that it does not run into the next
        // recording.
        device.Mix(kRate / 10);
    }
}

}  // namespace

TEST_F(Mix, ACrossFadeKeepsThePower) {
    // A difference of 220 Hz fits the windows a whole number of times, so that the two tones add as power.
    constexpr double kWindowSeconds = 1.0 / 22;
    stage.Write("fifth.wav", test::ToneFile(660, 1));
    stage.Load("- {name: Music, AudioSource: {clip: $tone.wav, loop: true, joinSeconds: 0.5, playOnEnable: true}}");
    AudioSource& music = stage.Get<AudioSource>("Music");
    Listen(stage, 0.5);
    const float before = Listen(stage).Level();
    // Nothing is mixed between these three calls, so the old clip fades out while the new one
    // fades in over the same joinSeconds.
    music.Stop();
    music.SetClip(stage.Asset<engine::AudioClip>("fifth.wav"));
    music.Play();
    const std::vector<float> crossing = test::Record(stage, 0.6);
    // Counts floats, two to a frame, so each window starts on a left sample and holds window / 2
    // of them.
    const size_t window = 2 * static_cast<size_t>(kWindowSeconds * engine::SoundDevice::kLoopbackRate);
    for (size_t start = 0; start + window <= crossing.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; i += 2) sum += static_cast<double>(crossing[i]) * crossing[i];
        const double level = std::sqrt(sum / static_cast<double>(window / 2));
        // Fading both tones in a straight line would fail here: midway each has half its
        // amplitude, so the power is 0.25 + 0.25 = 0.5 of the full, a dip of 3 dB.
        EXPECT_NEAR(20 * std::log10(level / before), 0, 0.5) << "at " << start / 2 << " frames";
    }
}
