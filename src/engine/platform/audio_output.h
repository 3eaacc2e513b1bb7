#pragma once

#include <functional>
#include <memory>

namespace engine {

/// The speakers, fed from the system's own sound thread.
class AudioOutput {
public:
    /// Writes `frames` frames of left and right interleaved into `samples`. Runs on the sound thread.
    using Feed = std::function<void(float* samples, int frames)>;

    /// Opens the speakers silent, at `wantedRate` unless they play at another. Throws `Error` when there are none.
    AudioOutput(int wantedRate, Feed feed);
    /// Waits for the feed to return.
    ~AudioOutput();

    int Rate() const { return rate; }
    /// Whether the feed is called. At first it is not.
    void SetPlaying(bool playing);

private:
    struct Stream;

    Feed feed;
    std::unique_ptr<Stream> stream;
    int rate = 0;
};

}  // namespace engine
