#pragma once

#include <utility>
#include <vector>

namespace bake::sound {

using Samples = std::vector<float>;

/// A value that moves in straight lines between points in time, and holds before the first and after the last.
struct Sweep {
    std::vector<std::pair<float, float>> points;  ///< Seconds into the note, and the value then.

    float At(float seconds) const;
};

enum class Wave { Sine, Triangle, Saw, Square, String, Noise, Crackle };
enum class FilterType { None, Low, Band, High };

struct Wobble {
    float rate = 0;   ///< Hz.
    float depth = 0;  ///< Semitones of a vibrato, or the fraction that a tremolo takes away.
    float onset = 0;  ///< Seconds to reach the full depth.
};

struct Modulator {
    float ratio = 1;  ///< Of the layer's frequency.
    float depth = 0;  ///< Radians.
    float decay = 0;  ///< Seconds to fall by 40 dB; 0 holds.
};

struct Filter {
    FilterType type = FilterType::None;
    Sweep octaves;  ///< The corner, as log2 of Hz, so that it sweeps evenly to the ear.
    float q = 0.707f;
};

/// One oscillator with its envelope and filter.
struct Layer {
    Wave wave = Wave::Sine;
    float gain = 1;
    float ratio = 1;        ///< Of the note's frequency.
    float hz = 0;           ///< Replaces the note's frequency when above 0.
    int unison = 1;         ///< Copies of the oscillator, spread over `detune`.
    float detune = 0;       ///< Cents either side.
    float width = 0.5f;     ///< The high part of a square wave's cycle.
    float delay = 0;        ///< Seconds of silence before the layer starts.
    float attack = 0.002f;  ///< Seconds.
    float decay = 0;        ///< Seconds to come within 40 dB of `sustain`; 0 holds at full level.
    float sustain = 0;      ///< 0..1.
    float release = 0.02f;  ///< Seconds after the note's end.
    bool rings = false;     ///< Sounds for its whole decay, however short the note.
    float drive = 0;        ///< Saturation before the filter; 0 is clean.
    Sweep bend;             ///< Semitones.
    Wobble vibrato;
    Wobble tremolo;
    Modulator fm;
    Filter filter;
};

using Instrument = std::vector<Layer>;

/// One note, held for `seconds`, with its release. `key` counts semitones: 69 is the A of 440 Hz.
Samples PlayNote(const Instrument& instrument, int key, float seconds, int sampleRate);

}  // namespace bake::sound
