// The collision preview overlay: the preview tool and its holder in a side view (the XZ
// plane), with everything of their outline that lies beyond a limit point (x0, z0) painted
// red. The tool's profile fills the stencil first; the overlay draws the tool axis, the two
// limit lines, and the red region through the stencil, then a marker at the limit point.
// It draws with OpenGL 1.x into the current context; the view services it calls come in a
// record, so that the engine view (and a test) hand in their own.
#pragma once
#include <cstdint>

#include "motion/col_detail.h"

constexpr int kColPreviewMarker = 73;
constexpr uint32_t kColPreviewMarkerColour = 0xFFFFFF;

struct ColPreviewServices {
    void* view = nullptr;
    // World point to window coordinates (x right, y down); false when it cannot be projected.
    bool (*projectPoint)(void* view, const double* world, double* window) = nullptr;
    // 0 when the 2D mode is entered.
    long (*begin2D)(void* view) = nullptr;
    void (*drawMarker)(void* view, int kind, uint32_t colour, int x, int y) = nullptr;
    void (*end2D)(void* view) = nullptr;
    // The preview tool and holder profile: the stencil pass (1) or the visible pass (0).
    void (*drawProfile)(void* view, int stencilPass) = nullptr;
};

// The services of a plain GL view: projection through the current matrices, the solid
// library's 2D mode and marks. view is the SLview.
ColPreviewServices grdGlColPreviewServices(void* view);
// The overlay: 0.
long grdDrawColPreviewOverlay(const ColPreviewServices& services);
// The layer: the profile's stencil pass, the overlay, the profile's visible pass.
void grdDrawColPreviewLayer(const ColPreviewServices& services);

struct postures;
// The layer in an engine view: the preview tool's solid as its profile, with the overlay.
void grdDrawCollisionPreview(postures* view);
