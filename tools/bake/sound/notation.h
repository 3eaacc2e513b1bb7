#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bake::sound {

constexpr int kBeatsPerBar = 4;

struct Note {
    double start = 0;   ///< Beats.
    double length = 0;  ///< Beats.
    int key = 0;        ///< Semitones; 60 is middle C.
    float strength = 1;
};

struct Chord {
    double start = 0;            ///< Beats.
    int root = 0;                ///< Semitones above C.
    std::vector<int> intervals;  ///< Semitones above the root: root, third, fifth and perhaps more.
};

/// A line of steps such as "C4 - . E4+G4 | 1 5 c x", and how to read it.
struct Pattern {
    std::string steps;
    double stepBeats = 1;
    int floorKey = 48;  ///< Steps that follow the chords sound in the octave from this key up.
};

/// The key of a name such as "C4", "F#2" or "Bb5". Like the rest of this file, throws std::runtime_error on bad text.
int ParseKey(std::string_view name);

/// One word a bar, such as "Am F C Gsus4,G"; commas divide a bar evenly.
std::vector<Chord> ParseChords(const std::string& text);

/// The beats that the pattern takes to play once.
double PatternBeats(const Pattern& pattern);

/// Plays the pattern from beat `from`, over and over, until beat `to`.
std::vector<Note> ReadPattern(const Pattern& pattern, const std::vector<Chord>& chords, double from, double to);

}  // namespace bake::sound
