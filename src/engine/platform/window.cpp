#include "engine/platform/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/input/input.h"

namespace engine {
namespace {

constexpr int kSamplesOnGpu = 4;
constexpr int kSmallestSide = 160;
constexpr int kLargestSide = 8192;
constexpr int kMinimisedWaitMilliseconds = 200;
constexpr float kUsualDotsPerInch = 96;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LEFT: return Key::Left;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::Control;
        default: break;
    }
    if ((code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9)) return static_cast<Key>(code);
    return std::nullopt;
}

bool DrawsInSoftware() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = ToLower(name ? name : "");
    return Contains(renderer, "llvmpipe") || Contains(renderer, "soft") || Contains(renderer, "swiftshader");
}

/// SDL falls back on a driver that shows nothing. Nobody wants to play on that, unless they named it.
bool IsUnaskedBlindDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

/// The first display's whole area when full screen; else the asked size, centred, and shrunk to fit what the
/// desktop leaves free, so that no part of the picture is out of sight.
SDL_Rect PlaceOnFirstDisplay(const WindowSettings& settings) {
    SDL_Rect whole{0, 0, settings.size.x, settings.size.y};
    if (SDL_GetDisplayBounds(0, &whole) != 0) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, whole.w, whole.h};
    if (settings.fullscreen) return whole;
    SDL_Rect usable = whole;
    SDL_GetDisplayUsableBounds(0, &usable);
    const glm::ivec2 size = glm::clamp(settings.size, glm::ivec2(kSmallestSide), glm::ivec2(usable.w, usable.h));
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y};
}

}  // namespace

struct Window::Video {
    Video() {
        // The mouse and the fingers are told apart here, so neither may pose as the other.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // The renderer links against EGL, so the context must come from there too.
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // This also has SIGTERM and SIGINT arrive as SDL_QUIT.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on: {}", SDL_GetError());
        if (IsUnaskedBlindDriver()) {
            SDL_Quit();
            Fail("There is no display to open a window on");
        }
        // Held for as long as the video is, so that a window given up for another does not close the display's
        // driver with it, and the next one need not start that again. Without it, the window says why.
        SDL_GL_LoadLibrary(nullptr);
        SDL_StopTextInput();
    }
    ~Video() {
        SDL_GL_UnloadLibrary();
        SDL_Quit();
    }
};

/// A hidden window and its context; either is null if the system can't make it.
struct Window::Surface {
    Surface(const WindowSettings& settings, const SDL_Rect& place, int samples) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
            SDL_GL_SetAttribute(channel, 8);
        }
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                             (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window.reset(SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.w, place.h, flags));
        if (window) context.reset(SDL_GL_CreateContext(window.get()));
    }

    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, SDL_GL_DeleteContext};
};

Window::Window(const WindowSettings& settings) : video(std::make_unique<Video>()) {
    const SDL_Rect place = PlaceOnFirstDisplay(settings);
    windowedSize =
        settings.fullscreen ? glm::min(settings.size, glm::ivec2(place.w, place.h)) : glm::ivec2(place.w, place.h);
    windowedPosition = glm::ivec2(SDL_WINDOWPOS_CENTERED);
    // Only a context can tell whether a GPU is behind it.
    surface = std::make_unique<Surface>(settings, place, kSamplesOnGpu);
    if (!surface->context || DrawsInSoftware()) {
        surface.reset();
        surface = std::make_unique<Surface>(settings, place, 0);
    }
    if (!surface->context) Fail("This display can't draw with OpenGL ES 3.0: {}", SDL_GetError());
    SDL_GL_SetSwapInterval(1);
    SDL_SetWindowMinimumSize(Native(), kSmallestSide, kSmallestSide);
    SDL_ShowWindow(Native());
}

Window::~Window() = default;

SDL_Window* Window::Native() const {
    return surface->window.get();
}

void Window::PumpEvents(InputState& input) {
    if (minimised) SDL_WaitEventTimeout(nullptr, kMinimisedWaitMilliseconds);
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event, input);
}

void Window::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_QUIT: quitRequested = true; break;
        case SDL_WINDOWEVENT: HandleWindowChange(event.window.event, input); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event, input); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(event, input); break;
        case SDL_MOUSEMOTION: input.QueueTouchMove(MouseToPixels(event.motion.x, event.motion.y)); break;
        case SDL_MOUSEWHEEL: input.QueueWheel({event.wheel.preciseX, event.wheel.preciseY}); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.QueueTouchDown(MouseToPixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.QueueTouchUp(MouseToPixels(event.button.x, event.button.y));
            break;
        default: break;
    }
}

void Window::HandleWindowChange(int change, InputState& input) {
    if (change == SDL_WINDOWEVENT_MINIMIZED || change == SDL_WINDOWEVENT_HIDDEN) minimised = true;
    if (change == SDL_WINDOWEVENT_RESTORED || change == SDL_WINDOWEVENT_MAXIMIZED || change == SDL_WINDOWEVENT_SHOWN) {
        minimised = false;
    }
    if (change == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.QueueCancelAll();
        fingers.clear();
    }
}

void Window::HandleKey(const SDL_Event& event, InputState& input) {
    if (event.key.repeat) return;
    const bool down = event.type == SDL_KEYDOWN;
    if (const std::optional<Key> key = KeyOf(event.key.keysym.sym)) {
        down ? input.QueueKeyDown(*key) : input.QueueKeyUp(*key);
    } else if (down && event.key.keysym.sym == SDLK_F11) {
        SwitchFullscreen();
    }
}

void Window::SwitchFullscreen() {
    SDL_Window* window = Native();
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowedSize.x, windowedSize.y);
        SDL_SetWindowPosition(window, windowedPosition.x, windowedPosition.y);
        return;
    }
    SDL_GetWindowSize(window, &windowedSize.x, &windowedSize.y);
    SDL_GetWindowPosition(window, &windowedPosition.x, &windowedPosition.y);
    // A window manager grants the full screen; with none, only the window's own size and place cover it. Either way
    // the picture follows the size that the system then reports.
    SDL_Rect whole;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &whole) == 0) {
        SDL_SetWindowPosition(window, whole.x, whole.y);
        SDL_SetWindowSize(window, whole.w, whole.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::HandleFinger(const SDL_Event& event, InputState& input) {
    const SDL_TouchFingerEvent& touch = event.tfinger;
    if (SDL_GetTouchDeviceType(touch.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;  // A track pad moves the mouse.

    // A new finger takes the lowest free id, so a lone one is always the primary finger.
    const bool lands = event.type == SDL_FINGERDOWN;
    const std::optional<std::int64_t> wanted = lands ? std::nullopt : std::optional<std::int64_t>(touch.fingerId);
    auto slot = std::ranges::find(fingers, wanted);
    if (slot == fingers.end()) {
        if (!lands) return;
        slot = fingers.emplace(slot);
    }
    const auto finger = static_cast<int>(slot - fingers.begin());
    const Vec2 position = Vec2(touch.x, 1 - touch.y) * Vec2(PixelSize());
    if (lands) {
        *slot = touch.fingerId;
        input.QueueTouchDown(position, finger);
    } else if (event.type == SDL_FINGERUP) {
        slot->reset();
        input.QueueTouchUp(position, finger);
    } else {
        input.QueueTouchMove(position, finger);
    }
}

Vec2 Window::MouseToPixels(int x, int y) const {
    glm::ivec2 size;
    SDL_GetWindowSize(Native(), &size.x, &size.y);
    return Vec2(x, size.y - y) * Vec2(PixelSize()) / Vec2(glm::max(size, 1));
}

glm::ivec2 Window::PixelSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(Native(), &size.x, &size.y);
    return glm::max(size, 1);
}

float Window::DotsPerInch() const {
    float dots = 0;
    SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(Native()), &dots, nullptr, nullptr);
    return dots > 0 ? dots : kUsualDotsPerInch;
}

void Window::KeepScreenAwake(bool awake) {
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void Window::Present(int framesPerSecond) {
    SDL_GL_SwapWindow(Native());
    if (framesPerSecond <= 0) return;
    // A swap that waits for a display of this rate returns when the frame is already due, and nothing more is slept.
    const std::int64_t now = std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    frameDueNanoseconds = std::max(frameDueNanoseconds + kNanosecondsPerSecond / framesPerSecond, now);
    std::this_thread::sleep_for(std::chrono::nanoseconds(frameDueNanoseconds - now));
}

glm::ivec2 ParseScreenSize(std::string_view text) {
    const std::vector<std::string> sides = Split(text, 'x');
    const glm::ivec2 size(ParseInt(sides.front()).value_or(0), ParseInt(sides.back()).value_or(0));
    if (sides.size() != 2 || size != glm::clamp(size, kSmallestSide, kLargestSide)) {
        Fail("\"{}\" is not a size such as 1280x720, with sides from {} to {}", text, kSmallestSide, kLargestSide);
    }
    return size;
}

}  // namespace engine
