// The part every EGL drawing surface shares: it owns its EGL surface and context, makes
// them current, releases and swaps them, and destroys both (releasing the context first
// when the calling thread still has it).
#pragma once
#include <EGL/egl.h>

#include "plat_draw_surface.h"

class PlatEglSurface : public PlatDrawSurface {
public:
    PlatEglSurface(EGLDisplay display, EGLSurface surface, EGLContext context)
        : display_(display), surface_(surface), context_(context)
    {
    }
    ~PlatEglSurface() override;
    PlatEglSurface(const PlatEglSurface&) = delete;
    PlatEglSurface& operator=(const PlatEglSurface&) = delete;

    bool MakeCurrent() override;
    // Another thread can take the context only once it is current nowhere (EGL refuses a
    // context still current on a thread with EGL_BAD_ACCESS).
    void Done() override;
    bool Swap() override;

protected:
    EGLDisplay display_;
    EGLSurface surface_;
    EGLContext context_;
};
