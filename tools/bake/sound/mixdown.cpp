/*
 * Renders a recipe's tracks to one or two channels of samples at a set loudness. MixDown builds a
 * Desk for one run: each track is performed, scaled to its own level and summed into `mix`, while
 * mono copies go to `reverbSend` and `echoSend`. Echo and reverb then add to `mix` from those
 * sends, and the finishing steps work on `mix` in place. Their order matters: whatever lengthens
 * the sound comes before the loop is folded, and the gain is set before the limiter, which
 * compares with a fixed ceiling.
 */
#include "sound/mixdown.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace bake::sound {
namespace {

constexpr float kCeiling = 0.84f;  // -1.5 dB: room for the overshoot of resampling.
constexpr float kInaudible = 0.002f;
constexpr double kTrackMomentSeconds = 0.3;
constexpr double kSoundMomentSeconds = 0.1;
constexpr float kEchoFeedback = 0.4f;
constexpr int kAudibleEchoes = 8;

using Channels = std::vector<Samples>;

float FromDecibels(float decibels) {
    return std::pow(10.f, decibels / 20);
}

/// The RMS of the loudest stretch of `window` frames.
float Loudness(const Channels& channels, size_t window) {
    double energy = 0;
    double most = 0;
    // A running sum: each frame enters once and leaves `window` frames later, so the cost does not
    // grow with the window.
    for (size_t i = 0; i < channels[0].size(); ++i) {
        for (const Samples& samples : channels) {
            energy += samples[i] * samples[i];
            if (i >= window) energy -= samples[i - window] * samples[i - window];
        }
        most = std::max(most, energy);
    }
    if (!(most > 0)) throw std::runtime_error("a track or the whole sound is silent");
    // Divides by the whole window even when the sound is shorter, so a steady 1.0 lasting 0.1 s in
    // a 0.3 s window measures 0.577.
    return static_cast<float>(std::sqrt(most / static_cast<double>(window * channels.size())));
}

void AddInto(Samples& target, const Samples& source, float gain, size_t offset = 0) {
    // Leaves `target` as it was, so a send that no track uses stays empty and its effect is
    // skipped.
    if (gain == 0) return;
    target.resize(std::max(target.size(), offset + source.size()));
    for (size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void Lengthen(Channels& channels, size_t frames) {
    for (const Samples& samples : channels) frames = std::max(frames, samples.size());
    for (Samples& samples : channels) samples.resize(frames);
}

class Desk {
public:
    explicit Desk(const Recipe& recipe) : recipe(recipe), mix(recipe.stereo ? 2 : 1) {}

    Channels MixDown() {
        for (const Track& track : recipe.tracks) AddTrack(track);
        AddEcho();
        AddReverb();
        // Echo and reverb may leave the channels at different lengths, while later steps index
        // them all by the length of the first.
        Lengthen(mix, Frames(kSoundMomentSeconds));
        for (Samples& samples : mix) RemoveRumble(samples);
        if (recipe.loopBeats > 0) WrapTail();
        Normalise();
        Limit();
        if (recipe.loopBeats == 0) TrimTail();
        return std::move(mix);
    }

private:
    size_t Frames(double seconds) const { return static_cast<size_t>(std::llround(seconds * recipe.sampleRate)); }
    double Seconds(double beats) const { return beats * 60 / recipe.tempo; }

    /// The share of the way to its input that a one-pole low-pass at `hz` moves each frame.
    float Smoothing(double hz) const {
        return static_cast<float>(1 - std::exp(-2 * std::numbers::pi * hz / recipe.sampleRate));
    }

    Channels Perform(const Track& track) const {
        Channels channels(mix.size());
        std::map<std::pair<int, double>, Samples> played;  // Tunes repeat their notes, and synthesis is the cost.
        float side = 1;
        for (const Note& note : track.notes) {
            Samples& samples = played[{note.key, note.length}];
            if (samples.empty()) {
                const float held = static_cast<float>(Seconds(note.length)) * track.gate;
                samples = PlayNote(track.instrument, note.key, held, recipe.sampleRate);
            }
            side = -side;
            const float pan = recipe.stereo ? std::clamp(track.pan + side * track.spread, -1.f, 1.f) : 0;
            for (size_t channel = 0; channel < channels.size(); ++channel) {
                // With a strength of 1 the squares of the two gains add up to 2, so panning keeps
                // the power: pan 0.5 gives 0.707 and 1.225. Mono has pan 0 and so plain strength.
                const float gain = note.strength * std::sqrt(channel == 0 ? 1 - pan : 1 + pan);
                AddInto(channels[channel], samples, gain, Frames(Seconds(note.start)));
            }
        }
        Lengthen(channels, 0);
        return channels;
    }

    void Pump(Samples& samples, float depth) const {
        constexpr double kDipBeats = 0.03;
        constexpr double kRecoveryBeats = 0.6;
        const double framesPerBeat = Seconds(1) * recipe.sampleRate;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double beat = std::fmod(static_cast<double>(i) / framesPerBeat, 1);
            // Falls over the first 0.03 beat rather than at once, which would click, and recovers
            // by 0.6. With a depth of 0.5 the gain is lowest, about 0.52, near beat 0.029.
            const double dip = std::min(beat / kDipBeats, std::max(1 - beat / kRecoveryBeats, 0.0));
            samples[i] *= 1 - depth * static_cast<float>(dip);
        }
    }

    void AddTrack(const Track& track) {
        Channels channels = Perform(track);
        // Measured before the pump, so the dips take the track below its level instead of being
        // made up for. One gain for all channels keeps the panning.
        const float gain = FromDecibels(track.level) / Loudness(channels, Frames(kTrackMomentSeconds));
        const float sendGain = gain / static_cast<float>(channels.size());
        for (size_t channel = 0; channel < channels.size(); ++channel) {
            if (track.pump > 0) Pump(channels[channel], track.pump);
            AddInto(mix[channel], channels[channel], gain);
            AddInto(reverbSend, channels[channel], sendGain * track.reverb);
            AddInto(echoSend, channels[channel], sendGain * track.echo);
        }
    }

    /// Repeats that grow duller and cross from side to side.
    void AddEcho() {
        constexpr double kDampingHz = 3500;
        const float smoothing = Smoothing(kDampingHz);
        float gain = 1;
        for (size_t repeat = 1; repeat <= kAudibleEchoes && !echoSend.empty(); ++repeat) {
            float dulled = 0;
            // Filters the send in place, so the second repeat has passed the low-pass twice and
            // the third three times.
            for (float& sample : echoSend) sample = dulled += (sample - dulled) * smoothing;
            // In stereo, odd repeats go to channel 1 and even ones to channel 0. The gains run 1,
            // 0.4, 0.16 and so on, down to 0.0016 for the eighth.
            AddInto(mix[repeat % mix.size()], echoSend, gain, repeat * Frames(Seconds(recipe.echoBeats)));
            gain *= kEchoFeedback;
        }
    }

    /// Damped combs side by side, then all-passes that smear their echoes; each channel gets its own lengths.
    void AddReverb() {
        constexpr double kCombSeconds[] = {0.0297, 0.0331, 0.0371, 0.0411, 0.0437, 0.0479, 0.0533, 0.0571};
        constexpr double kAllPassSeconds[] = {0.0113, 0.0079, 0.0047, 0.0017};
        constexpr float kCombGain = 0.25f;
        if (reverbSend.empty()) return;
        // Silence at the end of the input gives the combs time to ring out, as their output is no
        // longer than their input.
        reverbSend.resize(reverbSend.size() + Frames(recipe.roomSeconds));
        double stretch = 1;
        for (Samples& samples : mix) {
            Samples wet;
            for (const double seconds : kCombSeconds) AddInto(wet, Comb(reverbSend, seconds * stretch), kCombGain);
            for (const double seconds : kAllPassSeconds) AllPass(wet, seconds * stretch);
            AddInto(samples, wet, 1);
            stretch *= 1.037;
        }
    }

    Samples Comb(const Samples& input, double seconds) const {
        constexpr double kDampingHz = 4500;
        // Set so that the loop loses 60 dB in `roomSeconds`: a 0.05 s comb in a 2 s room loses 1.5
        // dB a pass, over 40 passes.
        const float feedback = FromDecibels(-60 * static_cast<float>(seconds) / recipe.roomSeconds);
        const float smoothing = Smoothing(kDampingHz);
        const size_t delay = Frames(seconds);
        Samples output(input.size());
        float dulled = 0;
        for (size_t i = delay; i < input.size(); ++i) {
            output[i] = dulled += (input[i - delay] + output[i - delay] * feedback - dulled) * smoothing;
        }
        return output;
    }

    void AllPass(Samples& samples, double seconds) const {
        constexpr float kFeedback = 0.6f;
        // The shortest line, 0.0017 s, is still 14 frames at 8000 Hz, the lowest rate that a
        // recipe can ask for, so the modulo below has a divisor above 0.
        Samples line(Frames(seconds));
        for (size_t i = 0; i < samples.size(); ++i) {
            float& slot = line[i % line.size()];
            const float fed = samples[i] + slot * kFeedback;
            samples[i] = slot - fed * kFeedback;
            slot = fed;
        }
    }

    void RemoveRumble(Samples& samples) const {
        constexpr double kLowestHz = 25;
        const float smoothing = Smoothing(kLowestHz);
        samples.resize(samples.size() + Frames(2 / kLowestHz));  // The filter's own tail.
        float rumble = 0;
        for (float& sample : samples) sample -= rumble += (sample - rumble) * smoothing;
    }

    void WrapTail() {
        const size_t frames = Frames(Seconds(recipe.loopBeats));
        for (Samples& samples : mix) {
            // A tail longer than the loop folds more than once. A sound shorter than the loop is
            // padded by the resize, so the result is exactly one loop long.
            for (size_t i = frames; i < samples.size(); ++i) samples[i % frames] += samples[i];
            samples.resize(frames);
        }
    }

    void Normalise() {
        // A loop is judged by the average over its whole length, a single sound by its loudest 0.1
        // s.
        const size_t window = recipe.loopBeats > 0 ? mix[0].size() : Frames(kSoundMomentSeconds);
        const float gain = FromDecibels(recipe.loudness) / Loudness(mix, window);
        for (Samples& samples : mix) {
            for (float& sample : samples) sample *= gain;
        }
    }

    /// Eases the gain down ahead of each peak and back up after it. Two laps carry the gain across a loop's seam.
    void Limit() {
        const size_t frames = mix[0].size();
        Samples gains(frames, 1);
        for (const Samples& samples : mix) {
            for (size_t i = 0; i < frames; ++i) {
                // At most 1: a sample of 1.68 asks for 0.5, one under the ceiling for no change.
                // The lowest demand of any channel applies to all, which keeps the stereo balance.
                gains[i] = std::min(gains[i], kCeiling / std::max(std::abs(samples[i]), kCeiling));
            }
        }
        const float release = Smoothing(5);
        const float attack = Smoothing(150);
        // Both passes can only lower a gain, so no frame rises above what its own peak allows.
        for (size_t i = 1; i < 2 * frames; ++i) {
            gains[i % frames] = std::min(gains[i % frames], std::lerp(gains[(i - 1) % frames], 1.f, release));
        }
        for (size_t i = 2 * frames; i-- > 0;) {
            gains[i % frames] = std::min(gains[i % frames], std::lerp(gains[(i + 1) % frames], 1.f, attack));
        }
        for (Samples& samples : mix) std::ranges::transform(samples, gains, samples.begin(), std::multiplies());
    }

    /// A silent tail would keep one of the game's few sources busy.
    void TrimTail() {
        constexpr double kFadeSeconds = 0.005;
        size_t frames = mix[0].size();
        const auto inaudible = [&frames](const Samples& samples) { return std::abs(samples[frames - 1]) < kInaudible; };
        while (frames > 1 && std::ranges::all_of(mix, inaudible)) --frames;
        const size_t fade = std::min(Frames(kFadeSeconds), frames);
        for (Samples& samples : mix) {
            samples.resize(frames);
            // The last sample is multiplied by 0, so the cut ends without a step.
            for (size_t i = 0; i < fade; ++i)
                samples[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    const Recipe& recipe;
    Channels mix;
    Samples reverbSend;
    Samples echoSend;
};

}  // namespace

std::vector<Samples> MixDown(const Recipe& recipe) {
    return Desk(recipe).MixDown();
}

}  // namespace bake::sound
