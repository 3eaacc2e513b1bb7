#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

namespace drive {

/// What the game's loopback sound device plays, written to a WAV file of 32-bit float samples as it comes, so that a
/// peak above full scale stays visible to whoever measures it. Beside it, FILE.voices lists where voices start, stop
/// and start over, and how long the limiter holds the mix down: a line "FRAME STARTS STOPS RESTARTS HELD HELD_HARD" for
/// each stretch in which any of these is not 0, HELD counting the frames held down by more than 0.1 dB and HELD_HARD
/// those by more than 1 dB, from FRAME on. And FILE.moments tells what the sound alone can't: "FRAME paused" and
/// "FRAME playing" where the game's clock stops and goes on, and "FRAME restart CLIP SECONDS" where a music clip starts
/// again from its top while the same clip was playing, SECONDS into it.
class Recording {
public:
    /// Throws `engine::Error` when the file can't be written.
    explicit Recording(const std::filesystem::path& file);
    /// Writes the lengths that the file's header waited for.
    ~Recording();

    /// Mixes the next `seconds` of the running game's sound, and keeps them unless the recording is paused.
    void Hear(double seconds);

    bool paused = false;

private:
    /// What a source of music held when the last frame ended.
    struct Music {
        std::string clip;
        float seconds = 0;
        float length = 0;
        bool playing = false;
    };

    /// Notes the moments that the frame just run brought, at the frame of the recording at which they are heard.
    void Watch(double seconds, bool kept);

    std::ofstream out;
    std::ofstream voices;
    std::ofstream moments;
    std::filesystem::path file;
    std::uint32_t bytes = 0;  ///< Of samples so far.
    bool gamePaused = false;
    std::unordered_map<std::uint64_t, Music> music;  ///< By the source's instance id.
};

}  // namespace drive
