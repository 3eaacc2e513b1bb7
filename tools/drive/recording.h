#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace drive {

/// What the game's loopback sound device plays, written to a WAV file of 32-bit float samples as it comes, so that a
/// peak above full scale stays visible to whoever measures it. Beside it, FILE.voices lists where voices start, stop
/// and start over, and how long the limiter holds the mix down: a line "FRAME STARTS STOPS RESTARTS HELD HELD_HARD" for
/// each stretch in which any of these is not 0, HELD counting the frames held down by more than 0.1 dB and HELD_HARD
/// those by more than 1 dB, from FRAME on.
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
    std::ofstream out;
    std::ofstream voices;
    std::filesystem::path file;
    std::uint32_t bytes = 0;  ///< Of samples so far.
};

}  // namespace drive
