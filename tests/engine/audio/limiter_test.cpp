#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/limiter.h"
#include "engine/base/math.h"

namespace {

using engine::Limiter;

constexpr int kRate = 44100;
constexpr int kLookAheadFrames = 88;  // The default 2 ms at this rate.

/// Left and right interleaved, each frame from `frameAt`.
template <typename Frame>
std::vector<float> Signal(int frames, Frame frameAt) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        const auto [left, right] = frameAt(i);
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

std::pair<float, float> Tone(int frame, float amplitude, float hz = 440) {
    const auto value = static_cast<float>(amplitude * std::sin(2 * engine::kPi * hz * frame / kRate));
    return {value, value};
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (const float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(Limiter, WhatStaysUnderTheCeilingOnlyComesOutLate) {
    Limiter limiter(kRate);
    const std::vector<float> in =
        Signal(4000, [](int frame) { return Tone(frame, 0.9f * Limiter::Settings().ceiling); });
    std::vector<float> out = in;
    limiter.Process(out);
    for (size_t i = 0; i + kLookAheadFrames * 2 < in.size(); ++i) ASSERT_EQ(out[i + kLookAheadFrames * 2], in[i]);
    EXPECT_EQ(limiter.Gain(), 1);
    EXPECT_EQ(limiter.TakeHeld().overTenthDb, 0);
}

TEST(Limiter, CountsTheFramesThatItHoldsDownUntilAsked) {
    Limiter limiter(kRate);
    // Half a second a decibel and a half too loud, then a second of silence for the gain to come back.
    std::vector<float> loud =
        Signal(kRate / 2, [](int frame) { return Tone(frame, 1.2f * Limiter::Settings().ceiling); });
    std::vector<float> quiet(kRate * 2, 0);
    limiter.Process(loud);
    limiter.Process(quiet);
    const Limiter::Held held = limiter.TakeHeld();
    EXPECT_GT(held.overOneDb, kRate / 2 - kLookAheadFrames);
    EXPECT_GT(held.overTenthDb, held.overOneDb);
    EXPECT_LT(held.overTenthDb, kRate / 2 + kRate) << "it lets go within a second";
    EXPECT_EQ(limiter.TakeHeld().overTenthDb, 0);
}

TEST(Limiter, NothingThatMeetsGoesOverTheCeiling) {
    struct Case {
        const char* what;
        std::function<std::pair<float, float>(int)> frameAt;
    };
    const Case cases[] = {
        {"a loud tone", [](int frame) { return Tone(frame, 3); }},
        {"a click alone", [](int frame) { return frame == 500 ? std::pair(4.f, -4.f) : std::pair(0.f, 0.f); }},
        {"a crash on a tune",
         [](int frame) {
             const auto [left, right] = Tone(frame, 0.7f);
             const float crash = frame >= 1000 && frame < 1400 ? (frame % 7 < 3 ? 1.5f : -1.2f) : 0;
             return std::pair(left + crash, right - crash);
         }},
        {"one side only", [](int frame) { return std::pair(Tone(frame, 2, 90).first, 0.f); }},
    };
    for (const Case& test : cases) {
        Limiter limiter(kRate);
        std::vector<float> samples = Signal(6000, test.frameAt);
        // Fed in pieces of uneven size, as a sound thread asks for them.
        for (size_t start = 0, piece = 2; start < samples.size(); start += piece, piece = piece * 3 % 1000 + 2) {
            limiter.Process(std::span(samples).subspan(start, std::min(piece, samples.size() - start)));
        }
        EXPECT_LE(Peak(samples), Limiter::Settings().ceiling) << test.what;
    }
}

TEST(Limiter, HoldsBothSidesDownAlikeAndLetsGoWithoutAClick) {
    Limiter limiter(kRate);
    // A burst on the left, with a quiet tone under it on the right; then the tone alone for a second.
    std::vector<float> samples = Signal(kRate + 2000, [](int frame) {
        return std::pair(frame < 2000 ? Tone(frame, 2).first : 0.f, Tone(frame, 0.1f, 220).first);
    });
    float lowest = 1, largestStep = 0, before = 1;
    for (size_t i = 0; i < samples.size(); i += 2) {
        limiter.Process(std::span(samples).subspan(i, 2));
        lowest = std::min(lowest, limiter.Gain());
        largestStep = std::max(largestStep, std::abs(limiter.Gain() - before));
        before = limiter.Gain();
    }
    EXPECT_NEAR(lowest, Limiter::Settings().ceiling / 2, 0.01f);
    // The gain takes the whole look-ahead to come down, and longer to come up.
    EXPECT_LT(largestStep, 1.5f * (1 - lowest) / kLookAheadFrames);
    EXPECT_GT(limiter.Gain(), 0.98f);
}

}  // namespace
