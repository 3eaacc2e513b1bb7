#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class InputState;

struct WindowSettings {
    std::string title;
    glm::ivec2 size{1280, 720};  ///< In the desktop's units: a dense display gives more pixels.
    bool fullscreen = false;
};

/// A resizable window whose OpenGL ES 3.0 context is current for as long as it lives. Edges are multisampled where a
/// GPU draws them. F11 switches to the full screen and back; where no window manager grants it, the window covers the
/// screen by itself. The picture follows the drawable, whatever size the system gives it.
class Window {
public:
    /// Throws `Error` when there is no display, or no OpenGL ES 3.0.
    explicit Window(const WindowSettings& settings);
    ~Window();

    /// Queues what the player has done on `input`. While the window is minimised, this sleeps until something happens.
    void PumpEvents(InputState& input);
    /// The window was closed, or the process was sent SIGTERM or SIGINT.
    bool QuitRequested() const { return quitRequested; }
    bool IsMinimised() const { return minimised; }

    glm::ivec2 PixelSize() const;
    float DotsPerInch() const;
    void KeepScreenAwake(bool awake);

    /// Shows what was drawn, and waits out the rest of the frame unless the display has done so.
    void Present(int framesPerSecond);

private:
    struct Video;
    struct Surface;

    void Handle(const SDL_Event& event, InputState& input);
    void HandleWindowChange(int change, InputState& input);
    void HandleKey(const SDL_Event& event, InputState& input);
    void HandleFinger(const SDL_Event& event, InputState& input);
    void SwitchFullscreen();
    Vec2 MouseToPixels(int x, int y) const;
    SDL_Window* Native() const;

    std::unique_ptr<Video> video;
    std::unique_ptr<Surface> surface;
    std::vector<std::optional<std::int64_t>> fingers;  ///< The system's id of each of our fingers that is down.
    glm::ivec2 windowedSize{}, windowedPosition{};     ///< Where the window goes back to from the full screen.
    std::int64_t frameDueNanoseconds = 0;
    bool quitRequested = false, minimised = false;
};

/// Reads "1280x720". Throws `Error` for any other form, and for a size that no screen has.
glm::ivec2 ParseScreenSize(std::string_view text);

}  // namespace engine
