#pragma once

#include <filesystem>
#include <vector>

#include "sound/instrument.h"
#include "sound/notation.h"

namespace bake::sound {

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    float gate = 1;    ///< The part of its written length for which a note is held.
    float level = 0;   ///< Decibels against the other tracks, whatever the instrument's own loudness.
    float pan = 0;     ///< -1 left to 1 right.
    float spread = 0;  ///< How far alternate notes stand either side of `pan`.
    float reverb = 0;  ///< Send, 0..1.
    float echo = 0;    ///< Send, 0..1.
    float pump = 0;    ///< The fraction by which the track ducks on every beat.
};

struct Recipe {
    int sampleRate = 32000;
    bool stereo = false;
    double tempo = 60;         ///< Beats a minute; at 60, a beat is a second.
    double loopBeats = 0;      ///< The length of a loop; 0 for a sound that ends.
    float loudness = -14;      ///< Decibels of RMS below full scale: over a whole loop, or a sound's loudest moment.
    float roomSeconds = 0.8f;  ///< The time in which the reverb falls by 60 dB.
    double echoBeats = 0.75;
    std::vector<Track> tracks;
};

/// Throws std::exception, with the line where it is known, when the file is missing or wrong.
Recipe ReadRecipe(const std::filesystem::path& path);

}  // namespace bake::sound
