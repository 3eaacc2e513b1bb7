/*
 * Bakes sound recipes to WAV files and measures the samples, reads a note pattern directly, and
 * then checks the sounds that ship. Wav loads a file back into memory, and the tests derive
 * length, peak, pitch and the join of the loop from it. The last test reads the folder of baked
 * content, so that must have been filled before it runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "sound/notation.h"
#include "sound/sound_baker.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

// Reads a WAV file by the fixed places of the plain 44-byte header: the rate at byte 24 and the
// size of a frame at byte 32. Samples are taken as 16 bits, and only the first channel of each
// frame is kept.
struct Wav {
    explicit Wav(const fs::path& file) {
        std::string bytes(fs::file_size(file), 0);
        std::ifstream(file, std::ios::binary).read(bytes.data(), std::ssize(bytes));
        const size_t frameBytes = bytes[32];
        std::memcpy(&rate, &bytes[24], sizeof rate);
        for (size_t at = 44; at < bytes.size(); at += frameBytes) {
            int16_t sample;
            std::memcpy(&sample, &bytes[at], sizeof sample);
            left.push_back(sample / 32768.0f);
        }
    }

    double Seconds() const { return static_cast<double>(left.size()) / rate; }
    float Peak() const {
        // The projection only guides the search: max returns the sample itself, which may be
        // negative, hence the outer abs.
        return std::abs(std::ranges::max(left, {}, [](float x) { return std::abs(x); }));
    }

    /// Whether the step from the last sample to the first is no steeper than those around it.
    bool IsSeamless() const {
        float steepest = 0;
        // Takes the 99 steps at either end as the measure, so the sound needs at least 100
        // samples.
        for (size_t i = 1; i < 100; ++i) {
            steepest = std::max(
                {steepest, std::abs(left[i] - left[i - 1]), std::abs(left.rbegin()[i] - left.rbegin()[i - 1])});
        }
        return std::abs(left.front() - left.back()) <= steepest * 1.1f;
    }

    int32_t rate = 0;
    std::vector<float> left;
};

TEST(SoundBaker, ALoopHasItsLengthPitchAndLoudnessAndNoSeam) {
    const test::TempDir dir;
    dir.Write("_kit.yaml", "tone: [{wave: sine, attack: 0.1, release: 0.1}]");
    const fs::path source = dir.Write(
        "a.yaml", "{use: _kit.yaml, tempo: 120, loop: 2, loudness: -20, tracks: [{play: tone, notes: A3 -}]}");
    bake::BakeSound(source, dir.Path() / "a.wav");

    const Wav wav(dir.Path() / "a.wav");
    // Two beats at 120 a minute last one second.
    EXPECT_EQ(wav.Seconds(), 1);
    // -20 dB is an average level of 0.1, and a sine peaks at the square root of 2 times its
    // average level.
    EXPECT_NEAR(wav.Peak(), 0.1 * std::sqrt(2), 0.002);
    EXPECT_TRUE(wav.IsSeamless());
    int waves = 0;
    // Counts the crossings from below zero upwards, one for each wave. A3 is 220 Hz, and the ends
    // of the file may cost or add one.
    for (size_t i = 1; i < wav.left.size(); ++i) waves += wav.left[i - 1] < 0 && wav.left[i] >= 0;
    EXPECT_NEAR(waves, 220, 1);
}

TEST(SoundBaker, ARecipeLikeAnotherTakesItsKeysAndInstrumentsAndSetsItsOwn) {
    const test::TempDir dir;
    dir.Write("tunes/_kit.yaml", "tone: [{wave: sine, attack: 0.1, release: 0.1}]");
    const fs::path tune =
        dir.Write("tunes/_tune.yaml",
                  "{use: _kit.yaml, tempo: 120, loop: 2, loudness: -20, tracks: [{play: tone, notes: A3 -}]}");
    // The kit lies only in tunes, so its name must be resolved beside the recipe that uses it, not
    // beside this one.
    const fs::path quieter = dir.Write("quieter.yaml", "{like: tunes/_tune.yaml, loudness: -26}");
    bake::BakeSound(tune, dir.Path() / "tune.wav");
    bake::BakeSound(quieter, dir.Path() / "quieter.wav");

    const Wav loud(dir.Path() / "tune.wav");
    const Wav soft(dir.Path() / "quieter.wav");
    EXPECT_EQ(soft.Seconds(), loud.Seconds());
    // 6 dB less is a factor of 10^(-6/20), about one half.
    EXPECT_NEAR(soft.Peak(), loud.Peak() / 2, 0.002);
    EXPECT_TRUE(soft.IsSeamless());
}

TEST(SoundBaker, NoiseIsRepeatableAndPeaksAreLimited) {
    const test::TempDir dir;
    const fs::path source = dir.Write("a.yaml", "{loudness: -6, tracks: [{play: [{wave: crackle, hz: 90}]}]}");
    bake::BakeSound(source, dir.Path() / "a.wav");
    bake::BakeSound(source, dir.Path() / "b.wav");
    // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
    EXPECT_TRUE(dir.Read("a.wav") == dir.Read("b.wav"));
    EXPECT_NEAR(Wav(dir.Path() / "a.wav").Peak(), 0.84, 0.01);
}

TEST(SoundBaker, PatternsRepeatAndFollowTheChords) {
    using namespace bake::sound;
    std::vector<std::tuple<double, double, int>> notes;
    for (const Note& note : ReadPattern({"1 - 10' c |", 1, ParseKey("C3")}, ParseChords("Am F"), 0, 7)) {
        notes.emplace_back(note.start, note.length, note.key);
    }
    // The one bar is played first under Am and then again under F. The tenth follows the chord: 57
    // + 15 = 72 is minor, 53 + 16 = 69 is major. The chord's notes are folded into the octave from
    // C3 (48), which gives 57, 48 and 52. The end at beat 7 cuts off the second chord.
    const decltype(notes) expected = {{0, 2, 57}, {2, 1, 72}, {3, 1, 57}, {3, 1, 48},
                                      {3, 1, 52}, {4, 2, 53}, {6, 1, 69}};
    EXPECT_EQ(notes, expected);
}

TEST(SoundBaker, AFaultyRecipeIsAnErrorThatNamesTheFileAndTheFault) {
    const std::pair<const char*, const char*> cases[] = {
        {"tracks: [", "line"},
        {"tracks: []", "silent"},
        {"tracks: [{play: kazoo}]", "unknown instrument 'kazoo'"},
        {"tracks: [{play: [{wave: sine, atack: 1}]}]", "unknown key 'atack'"},
        {"tracks: [{play: [{wave: sine}], step: 0}]", "'step' must be"},
        {"tracks: [{play: [{wave: sine}], notes: H4}]", "'H4' is not a note"},
        {"tracks: [{play: [{wave: sine}], notes: x x x |}]", "bar 1"},
        {"tracks: [{play: [{wave: sine}], notes: c}]", "no 'chords'"},
        {"{use: _absent.yaml, tracks: []}", "_absent.yaml"},
        {"{like: _absent.yaml}", "_absent.yaml"},
    };
    const test::TempDir dir;
    for (const auto& [recipe, fault] : cases) {
        const fs::path source = dir.Write("faulty.yaml", recipe);
        // Even when the fault is an absent second file, the message has to name the recipe that
        // asked for it.
        EXPECT_THAT([&] { bake::BakeSound(source, dir.Path() / "faulty.wav"); },
                    testing::ThrowsMessage<std::runtime_error>(
                        testing::AllOf(testing::HasSubstr("faulty.yaml"), testing::HasSubstr(fault))));
    }
}

TEST(ShippedSounds, AreAudibleUnclippedAndSeamlessAndTheTunesAreLong) {
    int tunes = 0;
    for (const fs::path& file : fs::recursive_directory_iterator(test::BakedDir() / "sounds")) {
        if (file.extension() != ".wav") continue;
        SCOPED_TRACE(file);
        const Wav wav(file);
        EXPECT_THAT(wav.Peak(), testing::AllOf(testing::Gt(0.1f), testing::Lt(0.9f)));
        EXPECT_TRUE(wav.IsSeamless());
        if (file.parent_path().filename() != "music") continue;
        EXPECT_GE(wav.Seconds(), 45);
        ++tunes;
    }
    // Without this the test would pass on a folder that holds no tunes.
    EXPECT_GE(tunes, 5);
}

}  // namespace
