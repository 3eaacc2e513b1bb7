#pragma once

namespace engine::gl {

/// An OpenGL ES 3 context that needs no window and no display: for screenshots and tests.
class OffscreenContext {
public:
    /// Throws an `Error` when the system has none to give.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent() const;

private:
    void* display = nullptr;
    void* context = nullptr;
};

bool IsWindowContextCurrent();

}  // namespace engine::gl
