// Headless GL drawing surface on EGL: Mesa's surfaceless platform needs no display
// server, so drawing, picking and read-back work the same in CI as on a desktop.
#include "plat_draw_surface.h"

#include "plat_egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <mutex>

namespace {

// The surfaceless display is initialised once per process and shared by all surfaces;
// terminating it would invalidate every other surface's context.
EGLDisplay surfacelessDisplay(std::string* error)
{
    // The lambda returns normally on failure too, so call_once counts the attempt as made: later
    // calls repeat the stored reason and do not try again. The statics are written only inside the
    // lambda, which is why they can be read below without a lock.
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string reason;
    std::call_once(once, [] {
        // An extension entry point, so its address is asked for at run time and tested before use.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            reason = "eglGetPlatformDisplayEXT is not available";
            return;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) {
            reason = "no surfaceless EGL display";
            return;
        }
        if (!eglInitialize(d, nullptr, nullptr)) {
            reason = "eglInitialize failed on the surfaceless display";
            return;
        }
        // Stored only after eglInitialize has succeeded, so EGL_NO_DISPLAY stands for every kind
        // of failure.
        display = d;
    });
    if (display == EGL_NO_DISPLAY && error)
        *error = reason;
    return display;
}

// Adds a remembered size to the base class, whose destructor destroys the context and surface
// handed over here. The size is fixed at creation; a different one takes a new surface.
class PbufferSurface : public PlatEglSurface {
public:
    PbufferSurface(EGLDisplay display, EGLSurface surface, EGLContext context, int width, int height)
        : PlatEglSurface(display, surface, context), width_(width), height_(height)
    {
    }

    void Size(int* width, int* height) const override
    {
        if (width)
            *width = width_;
        if (height)
            *height = height_;
    }

private:
    int width_, height_;
};

// Fills the optional message and gives the null result, so each failing step of
// platCreatePbufferSurface is a single return.
std::unique_ptr<PlatDrawSurface> fail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

} // namespace

std::unique_ptr<PlatDrawSurface> platCreatePbufferSurface(int width, int height, std::string* error)
{
    if (width <= 0 || height <= 0)
        return fail(error, "the surface size must be positive");
    EGLDisplay display = surfacelessDisplay(error);
    // surfacelessDisplay has already filled in the error.
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // The bound API is per-thread state and starts as OpenGL ES; without this call
    // eglCreateContext would not make a desktop context.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail(error, "desktop OpenGL is not available through EGL");
    // The colour, depth and stencil sizes are minimums, so a deeper configuration may match as
    // well. EGL_NONE ends the list.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count must be tested before
    // config is used.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        return fail(error, "no RGBA8 / depth 24 / stencil 8 pbuffer configuration");
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
        return fail(error, "eglCreatePbufferSurface failed");
    // No version requested: the default desktop context is a compatibility one, so the
    // fixed-function pipeline (immediate mode, lights, materials, selection) is there.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        // No object owns the surface yet, so it has to be destroyed by hand on this path.
        eglDestroySurface(display, surface);
        return fail(error, "eglCreateContext failed for desktop OpenGL");
    }
    return std::make_unique<PbufferSurface>(display, surface, context, width, height);
}

PlatEglSurface::~PlatEglSurface()
{
    // EGL only marks a context for deletion while it is current, so it is let go first. The test
    // sees the calling thread alone: a context current on another thread is not released here.
    if (eglGetCurrentContext() == context_)
        Done();
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
}

// Binds the context to the calling thread, with the one surface for both drawing and reading; GL
// calls need this first.
bool PlatEglSurface::MakeCurrent() { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }

void PlatEglSurface::Done() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

// EGL defines the swap as having no effect on a pbuffer, whose pixels stay where they were drawn.
bool PlatEglSurface::Swap() { return eglSwapBuffers(display_, surface_) == EGL_TRUE; }
