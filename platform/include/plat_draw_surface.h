// Drawing surfaces for OpenGL: the Linux form of what Windows code calls a window's
// device context. GL calls go to the surface whose context is current on the thread.
#pragma once
#include <memory>
#include <string>

class PlatDrawSurface {
public:
    virtual ~PlatDrawSurface() = default;
    // Makes the surface's GL context current on the calling thread.
    virtual bool MakeCurrent() = 0;
    // Releases the context from the calling thread.
    virtual void Done() = 0;
    // Shows what was drawn (a no-op for off-screen surfaces, which are read back instead).
    virtual bool Swap() = 0;
    virtual void Size(int* width, int* height) const = 0;
};

// Headless surface: an EGL pbuffer on Mesa's surfaceless platform with a compatibility
// OpenGL context (fixed-function 1.x), RGBA8, depth 24 and stencil 8. Returns null with
// the reason in *error when the environment offers no such context.
std::unique_ptr<PlatDrawSurface> platCreatePbufferSurface(int width, int height, std::string* error);
