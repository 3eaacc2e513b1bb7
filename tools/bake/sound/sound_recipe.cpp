/*
 * Reads a YAML recipe into a Recipe, refusing unknown keys and settings out of range. ReadRecipe
 * first merges in the recipe named by `like`, then reads the settings, shared instruments and
 * chords, because a track needs the loop length, the instruments and the chords before its notes
 * can be worked out. Settings that are absent keep the defaults of their structs. Problems are
 * thrown as exceptions, and Fail adds the line of the node at fault.
 */
#include "sound/sound_recipe.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bake::sound {
namespace {

constexpr float kLongestSeconds = 30;
constexpr float kShortestRampSeconds = 0.0001f;
constexpr float kHighestHz = 20000;
constexpr double kMostBeats = 1024;

using Instruments = std::map<std::string, Instrument>;

[[noreturn]] void Fail(const YAML::Node& where, std::string_view problem) {
    // yaml-cpp counts lines from 0.
    throw std::runtime_error(fmt::format("line {}: {}", where.Mark().line + 1, problem));
}

void ExpectKeys(const YAML::Node& map, std::initializer_list<std::string_view> known) {
    if (!map.IsMap()) Fail(map, "expected keys and values");
    for (const auto& entry : map) {
        // A misspelt key would otherwise go unnoticed and leave its default in place.
        if (std::ranges::find(known, entry.first.Scalar()) == known.end()) {
            Fail(entry.first, fmt::format("unknown key '{}'", entry.first.Scalar()));
        }
    }
}

YAML::Node Required(const YAML::Node& map, const char* key) {
    if (!map[key]) Fail(map, fmt::format("'{}' is missing", key));
    return map[key];
}

/// Leaves `value` at its default when the key is absent.
template <class T>
void Read(const YAML::Node& map, const char* key, T& value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    // T comes from `value` alone, so whole numbers can serve as limits for a float. The default is
    // not checked and may lie outside them: `hz` stays 0 when absent, though a written one must be
    // at least 1.
    if (!map[key]) return;
    value = map[key].as<T>();
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    if (!(value >= low && value <= high)) Fail(map[key], fmt::format("'{}' must be from {} to {}", key, low, high));
}

template <class T>
T Choose(const YAML::Node& name, const std::map<std::string, T>& choices, std::string_view what) {
    const auto found = choices.find(name.Scalar());
    if (found == choices.end()) Fail(name, fmt::format("unknown {} '{}'", what, name.Scalar()));
    return found->second;
}

Sweep ReadSweep(const YAML::Node& node, float low, float high) {
    Sweep sweep;
    if (node.IsScalar()) {
        // The single point holds for all time, so a plain number is a constant sweep.
        sweep.points = {{0.f, node.as<float>()}};
    } else {
        // The map sorts the points by time, whatever order they are written in.
        const auto points = node.as<std::map<float, float>>();
        sweep.points.assign(points.begin(), points.end());
    }
    for (const auto& [seconds, value] : sweep.points) {
        if (!(value >= low && value <= high)) Fail(node, fmt::format("values must be from {} to {}", low, high));
    }
    return sweep;
}

Wobble ReadWobble(const YAML::Node& node) {
    Wobble wobble;
    ExpectKeys(node, {"rate", "depth", "onset"});
    Read(node, "rate", wobble.rate, 0, kHighestHz);
    Read(node, "depth", wobble.depth, 0, 24);
    Read(node, "onset", wobble.onset, 0, kLongestSeconds);
    return wobble;
}

Modulator ReadModulator(const YAML::Node& node) {
    Modulator modulator;
    ExpectKeys(node, {"ratio", "depth", "decay"});
    Read(node, "ratio", modulator.ratio, 0, 64);
    Read(node, "depth", modulator.depth, 0, 64);
    Read(node, "decay", modulator.decay, 0, kLongestSeconds);
    return modulator;
}

Filter ReadFilter(const YAML::Node& layer) {
    Filter filter;
    for (const auto& [key, type] :
         {std::pair{"lowpass", FilterType::Low}, {"bandpass", FilterType::Band}, {"highpass", FilterType::High}}) {
        if (!layer[key]) continue;
        if (filter.type != FilterType::None) Fail(layer, "a layer has only one filter");
        filter.type = type;
        filter.octaves = ReadSweep(layer[key], 10, kHighestHz);
        // The limits were checked in Hz, so the corner is at least 10 and its logarithm finite. In
        // octaves, the middle of a sweep from 100 to 400 Hz is 200 Hz, not 250.
        for (auto& [seconds, corner] : filter.octaves.points) corner = std::log2(corner);
    }
    Read(layer, "q", filter.q, 0.1f, 50);
    return filter;
}

Layer ReadLayer(const YAML::Node& node) {
    static const std::map<std::string, Wave> kWaves = {
        {"sine", Wave::Sine},     {"triangle", Wave::Triangle}, {"saw", Wave::Saw},        {"square", Wave::Square},
        {"string", Wave::String}, {"noise", Wave::Noise},       {"crackle", Wave::Crackle}};
    ExpectKeys(node, {"wave",    "gain",  "ratio", "hz",      "unison",   "detune",  "width", "delay",
                      "attack",  "decay", "ring",  "sustain", "release",  "drive",   "bend",  "vibrato",
                      "tremolo", "fm",    "q",     "lowpass", "bandpass", "highpass"});
    Layer layer;
    layer.wave = Choose(Required(node, "wave"), kWaves, "wave");
    layer.rings = node["ring"].IsDefined();
    Read(node, "gain", layer.gain, 0, 100);
    Read(node, "ratio", layer.ratio, 0.01f, 64);
    Read(node, "hz", layer.hz, 1, kHighestHz);
    Read(node, "unison", layer.unison, 1, 16);
    Read(node, "detune", layer.detune, -1200, 1200);
    Read(node, "width", layer.width, 0.01f, 0.99f);
    Read(node, "delay", layer.delay, 0, kLongestSeconds);
    Read(node, "attack", layer.attack, kShortestRampSeconds, kLongestSeconds);
    // `ring` gives a decay time too, and its presence is what sets `rings`; `decay` is then not
    // read.
    Read(node, layer.rings ? "ring" : "decay", layer.decay, 0, kLongestSeconds);
    Read(node, "sustain", layer.sustain, 0, 1);
    Read(node, "release", layer.release, kShortestRampSeconds, kLongestSeconds);
    Read(node, "drive", layer.drive, 0, 100);
    if (node["bend"]) layer.bend = ReadSweep(node["bend"], -96, 96);
    if (node["vibrato"]) layer.vibrato = ReadWobble(node["vibrato"]);
    if (node["tremolo"]) layer.tremolo = ReadWobble(node["tremolo"]);
    if (node["fm"]) layer.fm = ReadModulator(node["fm"]);
    layer.filter = ReadFilter(node);
    return layer;
}

Instrument ReadInstrument(const YAML::Node& node) {
    if (!node.IsSequence()) Fail(node, "an instrument is a list of layers");
    Instrument instrument;
    for (const YAML::Node& layer : node) instrument.push_back(ReadLayer(layer));
    return instrument;
}

Instruments ReadSharedInstruments(const std::filesystem::path& path) {
    try {
        Instruments instruments;
        for (const auto& entry : YAML::LoadFile(path.string())) {
            instruments[entry.first.as<std::string>()] = ReadInstrument(entry.second);
        }
        return instruments;
    } catch (const std::exception& error) {
        // Names this file, as the line number in the message belongs to it and not to the recipe.
        throw std::runtime_error(fmt::format("{}: {}", path.string(), error.what()));
    }
}

/// "9-16" or "8", counted from 1, as the beats at which the stretch starts and ends.
std::pair<double, double> ReadBars(const YAML::Node& node) {
    std::istringstream text(node.Scalar());
    int first = 0;
    text >> first;
    int last = first;
    if (text.peek() == '-') text.ignore() >> last;
    // Text left over, as in "8x", keeps the stream short of its end and is refused; a word that is
    // not a number gives 0 and fails as well. With 4 beats to a bar, the last bar allowed is 256.
    if (!text.eof() || first < 1 || last < first || last > kMostBeats / kBeatsPerBar) {
        Fail(node, "bars are written as in [1-8, 17]");
    }
    // "9-16" becomes beats 32 to 64, and "8" becomes 28 to 32: the end is where the next bar
    // starts.
    return {(first - 1) * kBeatsPerBar, last * kBeatsPerBar};
}

std::vector<Note> ReadNotes(const YAML::Node& track, const std::vector<Chord>& chords, double loopBeats) {
    // A track without `notes` plays the drum key on each step.
    Pattern pattern{.steps = track["notes"].as<std::string>("x")};
    double start = 0;
    Read(track, "step", pattern.stepBeats, 0.005, kMostBeats);
    Read(track, "at", start, 0, kMostBeats);
    std::vector<std::pair<double, double>> stretches;
    for (const YAML::Node& bars : track["bars"]) stretches.push_back(ReadBars(bars));
    // An empty list is refused, or the track would play throughout as if `bars` were absent.
    if (track["bars"] && stretches.empty()) Fail(track, "bars are written as in [1-8, 17]");
    try {
        if (track["floor"]) pattern.floorKey = ParseKey(track["floor"].Scalar());
        // Without `bars`, a track in a loop repeats from `at` to the loop's end; otherwise it
        // plays its pattern once.
        if (stretches.empty()) stretches.emplace_back(start, loopBeats > 0 ? loopBeats : start + PatternBeats(pattern));
        std::vector<Note> notes;
        for (const auto& [from, to] : stretches) {
            // Each stretch starts the pattern from its first step again.
            std::ranges::copy(ReadPattern(pattern, chords, from, to), std::back_inserter(notes));
        }
        return notes;
    } catch (const std::runtime_error& error) {
        // Notation errors know nothing of the YAML, so the track's line is added here.
        Fail(track, error.what());
    }
}

Track ReadTrack(const YAML::Node& node, const Instruments& shared, const std::vector<Chord>& chords, double loopBeats) {
    ExpectKeys(node, {"play", "notes", "step", "at", "bars", "floor", "transpose", "gate", "level", "pan", "spread",
                      "reverb", "echo", "pump"});
    Track track;
    const YAML::Node play = Required(node, "play");
    track.instrument = play.IsScalar() ? Choose(play, shared, "instrument") : ReadInstrument(play);
    track.notes = ReadNotes(node, chords, loopBeats);
    int transpose = 0;
    Read(node, "transpose", transpose, -48, 48);
    // Comes after chord tones were placed from the floor, so it shifts them together without
    // changing the inversion; drum steps move as well.
    for (Note& note : track.notes) note.key += transpose;
    Read(node, "gate", track.gate, 0.01f, 16);
    Read(node, "level", track.level, -60, 20);
    Read(node, "pan", track.pan, -1, 1);
    Read(node, "spread", track.spread, 0, 1);
    Read(node, "reverb", track.reverb, 0, 1);
    Read(node, "echo", track.echo, 0, 1);
    Read(node, "pump", track.pump, 0, 1);
    return track;
}

}  // namespace

Recipe ReadRecipe(const std::filesystem::path& path) {
    YAML::Node root = YAML::LoadFile(path.string());
    std::filesystem::path folder = path.parent_path();
    if (root["like"]) {
        // Every key of the other recipe, and this one's in their place. Its `use` is found from its own folder.
        const std::filesystem::path likedPath = folder / root["like"].as<std::string>();
        YAML::Node liked;
        try {
            liked = YAML::LoadFile(likedPath.string());
        } catch (const std::exception& error) {
            throw std::runtime_error(fmt::format("{}: {}", likedPath.string(), error.what()));
        }
        // Only one level is followed, which also rules out circles.
        if (liked["like"])
            throw std::runtime_error(fmt::format("{} is like another recipe itself", likedPath.string()));
        if (!root["use"]) folder = likedPath.parent_path();
        for (const auto& entry : root) {
            // Keys are replaced whole: `tracks` here drops all the tracks of the other recipe.
            if (entry.first.as<std::string>() != "like") liked[entry.first.as<std::string>()] = entry.second;
        }
        root.reset(liked);
    }
    // Runs after the merge, so it covers the keys of both recipes; `like` has been dropped by then
    // and needs no entry.
    ExpectKeys(root, {"use", "rate", "stereo", "tempo", "loop", "loudness", "room", "echo", "chords", "tracks"});
    Recipe recipe;
    Read(root, "rate", recipe.sampleRate, 8000, 96000);
    Read(root, "stereo", recipe.stereo, false, true);
    Read(root, "tempo", recipe.tempo, 30, 400);
    // Has to be read before the tracks, whose notes fill the loop. A written loop is at least 0.1
    // beats, as MixDown takes 0 to mean no loop.
    Read(root, "loop", recipe.loopBeats, 0.1, kMostBeats);
    Read(root, "loudness", recipe.loudness, -60, -6);
    Read(root, "room", recipe.roomSeconds, 0.1f, 5);
    Read(root, "echo", recipe.echoBeats, 0.02, 2);

    const Instruments shared =
        root["use"] ? ReadSharedInstruments(folder / root["use"].as<std::string>()) : Instruments{};
    const std::vector<Chord> chords = ParseChords(root["chords"].as<std::string>(""));
    for (const YAML::Node& track : Required(root, "tracks")) {
        recipe.tracks.push_back(ReadTrack(track, shared, chords, recipe.loopBeats));
    }
    return recipe;
}

}  // namespace bake::sound
