#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace drive {

/// What the game's loopback sound device plays, written to a WAV file of 32-bit float samples as it comes, so that a
/// peak above full scale stays visible to whoever measures it.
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
    std::filesystem::path file;
    std::uint32_t bytes = 0;  ///< Of samples so far.
};

}  // namespace drive
