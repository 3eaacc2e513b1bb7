/*
 * Gives the renderer an OpenGL ES 3 context bound to no surface, and tells whether a window's
 * context is current instead.
 */
#include "engine/render/gl/offscreen_context.h"

#include "engine/base/log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

namespace engine::gl {
namespace {

EGLDisplay OpenDisplay() {
    // Mesa's surfaceless platform needs no display server. Where it's missing, `eglInitialize`
    // fails on the null display and the default one is tried next.
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (eglInitialize(display, nullptr, nullptr)) return display;
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (eglInitialize(display, nullptr, nullptr)) return display;
    Fail("Can't draw without a window: EGL has no display (error {:#x})", eglGetError());
}

}  // namespace

OffscreenContext::OffscreenContext() : display(OpenDisplay()) {
    constexpr EGLint kAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kAttributes);
    if (context == EGL_NO_CONTEXT) Fail("Can't draw without a window: no OpenGL ES 3 (error {:#x})", eglGetError());
    MakeCurrent();
}

// The display stays open: the whole process shares it, and EGL doesn't count its users.
OffscreenContext::~OffscreenContext() {
    if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
}

void OffscreenContext::MakeCurrent() const {
    if (eglGetCurrentContext() != context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

bool IsWindowContextCurrent() {
    // An `OffscreenContext` is current with no draw surface, so it doesn't count as a window.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) return eglGetCurrentSurface(EGL_DRAW) != EGL_NO_SURFACE;
    // Covers a context that another API made, of which EGL knows nothing: `glGetString` gives null
    // with no context current.
    return glGetString(GL_VERSION) != nullptr;
}

}  // namespace engine::gl
