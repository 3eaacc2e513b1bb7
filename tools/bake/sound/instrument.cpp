/*
 * Synthesizes one note of an instrument as a block of samples. PlayNote adds the layers up at
 * twice the output rate, and Decimate brings the sum back down, filtering out what the lower rate
 * can't hold. In AddLayer a layer's detuned oscillators are summed, driven, sent through one
 * moving filter and shaped by the envelope. Oscillators and filters carry state from sample to
 * sample, so they must be stepped in order. Random seeds come from the key and the layer's
 * position, so the same note comes out the same each time.
 */
#include "sound/instrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace bake::sound {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr float kFortyDecibels = 4.605f;  // As an exponent of e.
constexpr int kOversampling = 2;

float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

float Decayed(float seconds, float decay) {
    // After `decay` seconds the level is down to a hundredth, as e to the power -4.605 is 0.01. A
    // decay of 0 means none at all.
    return decay > 0 ? std::exp(-kFortyDecibels * seconds / decay) : 1;
}

/// Rounds off the jump of a saw or square wave, which would otherwise fold back as unrelated tones.
double StepCorrection(double phase, double step) {
    // Only the samples within one step of the jump change. With a step of 0.1, a saw at phase 0.95
    // goes from 0.9 to 0.9 - 0.25 = 0.65, and at phase 0 from -1 to 0.
    if (phase < step) return -std::pow(1 - phase / step, 2);
    if (phase > 1 - step) return std::pow(1 + (phase - 1) / step, 2);
    return 0;
}

double Saw(double phase, double step) {
    phase -= std::floor(phase);
    return 2 * phase - 1 - StepCorrection(phase, step);
}

class Oscillator {
public:
    Oscillator(const Layer& layer, double startPhase, unsigned seed) : layer(layer), phase(startPhase), random(seed) {}

    /// `step` is in cycles a sample, `shift` in cycles.
    float Next(double step, double shift) {
        const double at = phase + shift;
        phase += step;
        switch (layer.wave) {
            case Wave::Sine: return static_cast<float>(std::sin(kTurn * at));
            case Wave::Triangle: return static_cast<float>(4 * std::abs(at - std::floor(at) - 0.5) - 1);
            case Wave::Saw: return static_cast<float>(Saw(at, step));
            // Two saws `width` apart differ by one of two constant levels, and both jumps come out
            // already rounded. The average is 0 at any width: 0.5 gives -1 and 1, 0.25 gives -0.5
            // and 1.5.
            case Wave::Square: return static_cast<float>(Saw(at, step) - Saw(at + layer.width, step));
            case Wave::String: return NextOfString(1 / step);
            case Wave::Noise: return Noise();
            // A sample clicks with a probability of `step`, which averages as many clicks a second
            // as the pitch has hertz. A second draw sets the click's strength.
            case Wave::Crackle: return std::abs(Noise()) < step ? Noise() * kCrackleGain : 0;
        }
        return 0;
    }

private:
    static constexpr float kCrackleGain = 12;

    // The standard's distributions differ between libraries; its generators do not.
    float Noise() { return static_cast<float>(static_cast<double>(random()) / std::mt19937::max() * 2 - 1); }

    /// A plucked string: one period of a rough saw, fed back through a delay that dulls it on every trip.
    float NextOfString(double period) {
        // A period of at least 3 samples keeps index + 2, the furthest that `dulled` reads, inside
        // the history.
        const double from = static_cast<double>(history.size()) - std::max(period, 3.0);
        if (from < 1) {
            history.push_back(0.7f * static_cast<float>(Saw(phase, 1 / period)) + 0.4f * Noise());
            return history.back();
        }
        const auto index = static_cast<size_t>(from);
        const auto dulled = [this](size_t i) { return (history[i - 1] + 2 * history[i] + history[i + 1]) / 4; };
        // Blending two neighbours gives the delay a fraction of a sample; whole samples would put
        // high notes out of tune.
        history.push_back(std::lerp(dulled(index), dulled(index + 1), static_cast<float>(from - std::floor(from))));
        return history.back();
    }

    const Layer& layer;
    double phase;
    std::mt19937 random;
    Samples history;
};

/// A state-variable filter, which stays stable while its corner moves.
class SweptFilter {
public:
    SweptFilter(const Filter& filter, float sampleRate) : filter(filter), sampleRate(sampleRate) {}

    float Next(float input, float seconds) {
        if (filter.type == FilterType::None) return input;
        // The sweep is in octaves above 1 Hz, so 10 means 1024 Hz. The limit stays below half the
        // sample rate, where the tangent goes to infinity.
        const float corner = std::min(std::exp2(filter.octaves.At(seconds)) / sampleRate, 0.45f);
        const float g = std::tan(std::numbers::pi_v<float> * corner);
        const float damping = 1 / filter.q;
        const float band = (bandState + g * (input - lowState)) / (1 + g * (g + damping));
        const float low = lowState + g * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
        if (filter.type == FilterType::Low) return low;
        // The band output is scaled to a gain of 1 at the corner, and the high-pass is what the
        // other two leave of the input.
        return filter.type == FilterType::Band ? band * damping : input - damping * band - low;
    }

private:
    const Filter& filter;
    float sampleRate;
    float bandState = 0;
    float lowState = 0;
};

float WobbleAt(const Wobble& wobble, float seconds) {
    if (wobble.depth == 0) return 0;
    return static_cast<float>(std::sin(kTurn * wobble.rate * seconds));
}

float DepthAt(const Wobble& wobble, float seconds) {
    return wobble.depth * (wobble.onset > 0 ? Smooth(seconds / wobble.onset) : 1);
}

// Attack and release mirror each other, so that a note as long as its loop fades into its own start.
float LevelAt(const Layer& layer, float seconds, float held) {
    // The body stays at 1 through the attack and then sinks towards `sustain`. Without a decay it
    // never leaves 1, whatever `sustain` is.
    const float body = std::lerp(layer.sustain, 1.f, Decayed(std::max(seconds - layer.attack, 0.f), layer.decay));
    // Tremolo only lowers the level, between 1 - depth and 1.
    const float tremolo = 1 - DepthAt(layer.tremolo, seconds) * (1 - WobbleAt(layer.tremolo, seconds)) / 2;
    return Smooth(seconds / layer.attack) * body * (1 - Smooth((seconds - held) / layer.release)) * tremolo;
}

void AddLayer(const Layer& layer, double noteHz, float held, float sampleRate, unsigned seed, Samples& out) {
    // A layer that rings lasts for its own attack and decay, however long the key is held.
    if (layer.rings) held = layer.attack + layer.decay;
    const auto first = static_cast<size_t>(layer.delay * sampleRate);
    const auto count = static_cast<size_t>((held + layer.release) * sampleRate);
    out.resize(std::max(out.size(), first + count));

    std::vector<std::pair<Oscillator, double>> voices;
    for (int i = 0; i < layer.unison; ++i) {
        // Voices spread evenly over both sides of the pitch: 3 voices with a detune of 10 sit at
        // -10, 0 and 10 cents. A single voice is shifted by the whole detune.
        const double cents = layer.unison > 1 ? layer.detune * (2.0 * i / (layer.unison - 1) - 1) : layer.detune;
        // Multiples of the golden ratio scatter the starting phases, here 0, 0.618, 0.236 and so
        // on, so that voices don't start in step.
        voices.emplace_back(Oscillator(layer, std::fmod(i * std::numbers::phi, 1), seed + static_cast<unsigned>(i)),
                            std::exp2(cents / 1200));
    }
    SweptFilter filter(layer.filter, sampleRate);
    const double baseStep = (layer.hz > 0 ? layer.hz : noteHz * layer.ratio) / sampleRate;
    double modulatorPhase = 0;
    for (size_t i = 0; i < count; ++i) {
        const float seconds = static_cast<float>(i) / sampleRate;
        const float bend = layer.bend.At(seconds) + DepthAt(layer.vibrato, seconds) * WobbleAt(layer.vibrato, seconds);
        const double step = baseStep * std::exp2(bend / 12);
        double shift = 0;
        if (layer.fm.depth > 0) {
            // `depth` is in radians, hence the division into cycles. The modulator follows bend
            // and vibrato through `step`, but not a voice's detune.
            shift = std::sin(kTurn * modulatorPhase) * layer.fm.depth * Decayed(seconds, layer.fm.decay) / kTurn;
            modulatorPhase += step * layer.fm.ratio;
        }
        float value = 0;
        for (auto& [oscillator, tuning] : voices) value += oscillator.Next(step * tuning, shift);
        // Voices that drift apart add up in power, so the square root keeps the loudness about
        // even. It comes before the drive, which would otherwise distort more with each added
        // voice.
        value /= std::sqrt(static_cast<float>(layer.unison));
        if (layer.drive > 0) value = std::tanh(value * layer.drive);
        out[first + i] += filter.Next(value, seconds) * LevelAt(layer, seconds, held) * layer.gain;
    }
}

/// Back to the output rate, through a windowed-sinc low-pass.
Samples Decimate(const Samples& input) {
    constexpr size_t kTaps = 33;
    // In cycles per input sample; it equals 0.46 of the output rate, just under the half that the
    // output can carry.
    constexpr double kCorner = 0.46 / kOversampling;
    std::array<float, kTaps> taps{};
    for (size_t i = 0; i < kTaps; ++i) {
        const double x = static_cast<double>(i) - (kTaps - 1) / 2.0;
        const double sinc = x == 0 ? 2 * kCorner : std::sin(kTurn * kCorner * x) / (std::numbers::pi * x);
        taps[i] = static_cast<float>(sinc * (0.54 + 0.46 * std::cos(kTurn * x / (kTaps - 1))));
    }
    // Leaves room for the filter's tail: 96000 samples become 48016. The filter's middle tap
    // delays the sound by 16 input samples, or 8 output samples.
    Samples output((input.size() + kTaps) / kOversampling);
    for (size_t i = 0; i < output.size(); ++i) {
        const size_t newest = i * kOversampling;
        for (size_t tap = 0; tap < kTaps && tap <= newest; ++tap) {
            if (newest - tap < input.size()) output[i] += taps[tap] * input[newest - tap];
        }
    }
    return output;
}

}  // namespace

float Sweep::At(float seconds) const {
    if (points.empty()) return 0;
    // Points must be in order of time. Outside them the nearest end's value holds; between (0, 0)
    // and (2, 12), 0.5 seconds gives 3. Two points at the same time make a jump to the later one.
    const auto next = std::ranges::upper_bound(points, seconds, {}, &std::pair<float, float>::first);
    if (next == points.begin()) return next->second;
    const auto [start, value] = *std::prev(next);
    return next == points.end() ? value : std::lerp(value, next->second, (seconds - start) / (next->first - start));
}

Samples PlayNote(const Instrument& instrument, int key, float seconds, int sampleRate) {
    const double noteHz = 440 * std::exp2((key - 69) / 12.0);
    Samples samples;
    auto seed = static_cast<unsigned>(key) * 1000;
    for (const Layer& layer : instrument) {
        // Layers are 16 seeds apart, so up to 16 voices each get a seed that no other layer of the
        // note uses.
        AddLayer(layer, noteHz, seconds, static_cast<float>(sampleRate * kOversampling), seed += 16, samples);
    }
    return Decimate(samples);
}

}  // namespace bake::sound
