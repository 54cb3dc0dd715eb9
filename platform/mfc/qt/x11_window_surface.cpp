// An EGL window surface on the program's own X connection, so that any thread may draw into a
// window while the GUI thread runs Qt.
#include "mfc/qt/x11_window_surface.h"

#include "plat_egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace {

// The connection and the EGL display opened on it, shared by the whole process. x can be set while
// egl stays EGL_NO_DISPLAY; reason then tells which step failed.
struct X11Egl {
    Display* x = nullptr;
    EGLDisplay egl = EGL_NO_DISPLAY;
    std::string reason;
};

// The first caller opens everything and callers on other threads wait in call_once until it is
// done. A failure is kept too: later calls get the same reason and nothing is tried again.
X11Egl& x11Egl()
{
    static std::once_flag once;
    static X11Egl state;
    std::call_once(once, [] {
        // Xlib sets up its locking for displays opened after this call, so it comes before
        // XOpenDisplay.
        XInitThreads();
        state.x = XOpenDisplay(nullptr);
        if (!state.x) {
            state.reason = "the X display cannot be opened";
            return;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay display =
            getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_X11_KHR, state.x, nullptr) : EGL_NO_DISPLAY;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            state.reason = "no EGL display on the X connection";
            return;
        }
        // Stored only after eglInitialize succeeded, so a value other than EGL_NO_DISPLAY means an
        // initialised display and an open x.
        state.egl = display;
    });
    return state;
}

// Mesa follows the X window's size, so the size is asked of the surface each time.
class X11WindowSurface : public PlatEglSurface {
public:
    using PlatEglSurface::PlatEglSurface;
    // Either pointer may be null. A failed query leaves that dimension at 0.
    void Size(int* width, int* height) const override
    {
        EGLint w = 0, h = 0;
        eglQuerySurface(display_, surface_, EGL_WIDTH, &w);
        eglQuerySurface(display_, surface_, EGL_HEIGHT, &h);
        if (width)
            *width = w;
        if (height)
            *height = h;
    }
};

std::unique_ptr<PlatDrawSurface> fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return nullptr;
}

// The configuration whose visual is the window's, so that EGL presents into it as is.
bool chooseConfig(EGLDisplay display, VisualID visual, EGLConfig* chosen)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                 EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, configs, 64, &count) || count < 1)
        return false;
    *chosen = configs[0];
    // The first configuration stays chosen when none of those fetched, at most 64, has the
    // window's visual. The result is still true then, and eglCreateWindowSurface decides whether
    // the pair works.
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id) && static_cast<VisualID>(id) == visual) {
            *chosen = configs[i];
            return true;
        }
    }
    return true;
}

} // namespace

// Reading pixels needs only this connection, so it is returned even when EGL could not be started
// on it.
_XDisplay* txX11Display() { return x11Egl().x; }

std::unique_ptr<PlatDrawSurface> txCreateX11WindowSurface(unsigned long window, std::string* error)
{
    X11Egl& state = x11Egl();
    if (state.egl == EGL_NO_DISPLAY)
        return fail(error, state.reason);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(state.x, window, &attributes))
        return fail(error, "the view's X window cannot be read");
    // The bound API is per thread and starts as OpenGL ES; eglCreateContext below makes its
    // context for whichever is bound.
    if (!eglBindAPI(EGL_OPENGL_API))
        return fail(error, "desktop OpenGL is not available through EGL");
    EGLConfig config;
    if (!chooseConfig(state.egl, XVisualIDFromVisual(attributes.visual), &config))
        return fail(error, "no RGB8 / depth 24 / stencil 8 window configuration");
    EGLSurface surface = eglCreateWindowSurface(state.egl, config, static_cast<EGLNativeWindowType>(window), nullptr);
    if (surface == EGL_NO_SURFACE)
        return fail(error, "eglCreateWindowSurface failed");
    // No version requested: the default desktop context is a compatibility one.
    EGLContext context = eglCreateContext(state.egl, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        // No object owns the surface yet, so it is released by hand on this path.
        eglDestroySurface(state.egl, surface);
        return fail(error, "eglCreateContext failed for desktop OpenGL");
    }
    return std::make_unique<X11WindowSurface>(state.egl, surface, context);
}

// On failure the outputs are left as they were.
bool txX11ReadWindow(unsigned long window, int* width, int* height, std::vector<uint8_t>* rgba)
{
    Display* x = txX11Display();
    XWindowAttributes attributes{};
    // XGetImage on a window that is not viewable is an X protocol error, not just a null result,
    // so the map state is tested first.
    if (!x || !XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(x, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    *width = attributes.width;
    *height = attributes.height;
    rgba->resize(static_cast<size_t>(*width) * *height * 4);
    uint8_t* out = rgba->data();
    for (int y = 0; y < *height; ++y)
        for (int col = 0; col < *width; ++col) {
            // Each mask picks out a channel and its trailing zero count shifts it down: with a red
            // mask of 0xFF0000, pixel 0x336699 gives 0x330000 >> 16 = 0x33. Alpha is written as
            // opaque whatever the window holds.
            const unsigned long pixel = XGetPixel(image, col, y);
            *out++ = static_cast<uint8_t>((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            *out++ = static_cast<uint8_t>((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            *out++ = static_cast<uint8_t>((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            *out++ = 255;
        }
    XDestroyImage(image);
    return true;
}
