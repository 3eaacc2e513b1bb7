/*
 * Turns the text of chords and step patterns into chords and notes timed in beats. ReadPattern
 * walks the steps, and KeysOf turns each sounding step into keys, asking ChordAt for the chord at
 * that beat when the step follows the harmony. Chords therefore have to be parsed first and stay
 * sorted by start, as ParseChords leaves them.
 */
#include "sound/notation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bake::sound {
namespace {

constexpr int kOctave = 12;
constexpr int kDrumKey = 69;
constexpr float kSoftStrength = 0.45f;
constexpr double kBeatTolerance = 1e-3;

std::vector<std::string> Words(std::string text, char separator = ' ') {
    std::ranges::replace(text, separator, ' ');
    std::istringstream stream(text);
    return {std::istream_iterator<std::string>(stream), {}};
}

/// Takes a letter and its accidental off the front of `text`, as semitones above C.
int TakePitchClass(std::string_view& text) {
    // A letter's place in the string is its semitone: F is at 5, A at 9. The accidental is not
    // wrapped, so Cb gives -1 and B# gives 12.
    const size_t letter = text.empty() ? text.npos : std::string_view("C D EF G A B").find(text.front());
    if (letter == text.npos) throw std::runtime_error(fmt::format("'{}' is not a note", text));
    text.remove_prefix(1);
    const int accidental = text.starts_with('#') ? 1 : text.starts_with('b') ? -1 : 0;
    if (accidental != 0) text.remove_prefix(1);
    return static_cast<int>(letter) + accidental;
}

Chord ParseChord(std::string_view name, double start) {
    static const std::map<std::string_view, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},     {"m", {0, 3, 7}},     {"dim", {0, 3, 6}},    {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},
        {"6", {0, 4, 7, 9}}, {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}}, {"maj7", {0, 4, 7, 11}}};
    std::string_view quality = name;
    const int root = TakePitchClass(quality);
    const auto found = kQualities.find(quality);
    if (found == kQualities.end()) throw std::runtime_error(fmt::format("'{}' is not a chord", name));
    return {start, root, found->second};
}

const Chord& ChordAt(const std::vector<Chord>& chords, double beat) {
    if (chords.empty()) throw std::runtime_error("the notes follow the chords, but there are no 'chords'");
    // The last chord that has started; past the final chord, that one holds. The tolerance catches
    // a beat that rounding left just short of a change. The first chord starts at 0, so stepping
    // back stays within the list for any beat from 0 on.
    return *std::prev(std::ranges::upper_bound(chords, beat + kBeatTolerance, {}, &Chord::start));
}

int FirstKeyFrom(int floorKey, int pitchClass) {
    // The second modulo is for negative differences, where % gives a negative remainder: from
    // floor 50, C gives 50 + 10 = 60.
    return floorKey + ((pitchClass - floorKey) % kOctave + kOctave) % kOctave;
}

/// Semitones from the root to a degree counted from 1; the third, fifth and seventh are the chord's own.
int DegreeInterval(const Chord& chord, int degree) {
    const std::vector<int>& tones = chord.intervals;
    const int scale[] = {0, 2, tones[1], 5, tones[2], 9, tones.size() > 3 ? tones[3] : 10};
    // Degree 10 of a minor chord is its third an octave up: 3 + 12 = 15.
    return scale[(degree - 1) % 7] + (degree - 1) / 7 * kOctave;
}

std::vector<int> KeysOf(const std::string& step, int floorKey, const std::vector<Chord>& chords, double beat) {
    std::vector<int> keys;
    for (const std::string& word : Words(step, '+')) {
        if (word == "x") {
            keys.push_back(kDrumKey);
        } else if (word == "c") {
            const Chord& chord = ChordAt(chords, beat);
            // Each tone is moved into the octave above the floor by itself, so the chord may be
            // inverted: Am from 48 gives 57, 48 and 52.
            for (const int interval : chord.intervals) keys.push_back(FirstKeyFrom(floorKey, chord.root + interval));
        } else if (word.size() <= 2 && word[0] != '0' && word.find_first_not_of("0123456789") == word.npos) {
            const Chord& chord = ChordAt(chords, beat);
            // Counts up from the root instead: Am from 48 gives 57 for 1 and 64 for 5.
            keys.push_back(FirstKeyFrom(floorKey, chord.root) + DegreeInterval(chord, std::stoi(word)));
        } else {
            keys.push_back(ParseKey(word));
        }
    }
    return keys;
}

/// The pattern's steps without its bar lines, each of which must fall at the end of a bar.
std::vector<std::string> StepsOf(const Pattern& pattern) {
    std::vector<std::string> steps;
    int bars = 0;
    for (std::string& word : Words(pattern.steps)) {
        // Counts from the pattern's start, so with half-beat steps the first bar line must follow
        // 8 steps and the second 16.
        if (word != "|") {
            steps.push_back(std::move(word));
        } else if (std::abs(static_cast<double>(steps.size()) * pattern.stepBeats - ++bars * kBeatsPerBar) >
                   kBeatTolerance) {
            throw std::runtime_error(fmt::format("bar {} is not {} beats long", bars, kBeatsPerBar));
        }
    }
    // ReadPattern takes its index modulo the number of steps, which must not be 0.
    if (steps.empty()) throw std::runtime_error("there are no notes");
    return steps;
}

}  // namespace

int ParseKey(std::string_view name) {
    std::string_view octave = name;
    const int pitchClass = TakePitchClass(octave);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') {
        throw std::runtime_error(fmt::format("'{}' is not a note", name));
    }
    return (octave[0] - '0' + 1) * kOctave + pitchClass;
}

std::vector<Chord> ParseChords(const std::string& text) {
    std::vector<Chord> chords;
    double barStart = 0;
    for (const std::string& bar : Words(text)) {
        const std::vector<std::string> names = Words(bar, ',');
        if (names.empty()) throw std::runtime_error(fmt::format("'{}' is not a chord", bar));
        double start = barStart;
        for (const std::string& name : names) {
            chords.push_back(ParseChord(name, start));
            start += kBeatsPerBar / static_cast<double>(names.size());
        }
        barStart += kBeatsPerBar;
    }
    return chords;
}

double PatternBeats(const Pattern& pattern) {
    return static_cast<double>(StepsOf(pattern).size()) * pattern.stepBeats;
}

std::vector<Note> ReadPattern(const Pattern& pattern, const std::vector<Chord>& chords, double from, double to) {
    const std::vector<std::string> steps = StepsOf(pattern);
    std::vector<Note> notes;
    size_t firstHeld = 0;
    for (size_t i = 0;; ++i) {
        // Multiplied rather than summed, so rounding errors do not build up over a long loop.
        const double beat = from + static_cast<double>(i) * pattern.stepBeats;
        // The loop's normal way out, so `stepBeats` must be above 0.
        if (beat > to - kBeatTolerance) return notes;
        std::string step = steps[i % steps.size()];
        if (step == "-") {
            // Lengthens every note of the latest step, such as a chord. After a rest the range is
            // empty, so a dash there only adds silence.
            for (size_t held = firstHeld; held < notes.size(); ++held) notes[held].length += pattern.stepBeats;
            continue;
        }
        firstHeld = notes.size();
        if (step == ".") continue;
        const bool soft = step.ends_with('\'');
        if (soft) step.pop_back();
        for (const int key : KeysOf(step, pattern.floorKey, chords, beat)) {
            notes.push_back({beat, pattern.stepBeats, key, soft ? kSoftStrength : 1});
        }
    }
}

}  // namespace bake::sound
