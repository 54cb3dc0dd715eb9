// The engine's 3D views: one `postures` record per view slot (0-5 main views, 6-8
// previews, 9-15 reserved), each holding the GL view drawn on the window's surface, its
// window size and its two display words. Every drawer (the works, the stock engines, the
// DXF overlay) draws into a view through its record; the view's own work on the slots is in
// view/view_slots.h. Every record is read and written under the engine lock.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "sl_types.h"
#include "drawing/tool_path_display_filter.h"

struct SLview;
class PlatDrawSurface;

constexpr int kViewSlots = 16;
constexpr int kViewMainSlots = 6;
constexpr long kViewLastNumber = 8; // numbers above are refused

// Display word 0: the machine model shown, the window's two tool-path bits (0x20 hides the
// layer, 0x40 draws its steps); word 1: filter flags.
constexpr uint32_t kViewShowMachine = 0x4;
constexpr uint32_t kViewHideToolPath = 0x20;
// Draw flags: a drawing for the tile stock (the works layer adds it to every stock pass).
constexpr uint32_t kViewDrawTileMode = 0x40000000;

// Render types of guiSetSolidTypeView.
constexpr int32_t kViewSolidNormal = 0, kViewSolidWire = 1, kViewSolidFlat = 2;

constexpr long kViewErrNoSlot = -9996;
constexpr long kViewErrNoPickTool = -3906;

// Where a grid stock lies in a view's window, for the matrices it was last found with: the
// angle (radians) that turns the grid's vertical into the window's vertical, the window point
// the turn is about, the box of the grid's projected corners once turned, in whole pixels
// (x0, y0, x1, y1, y from the bottom; a corner beyond the 32-bit range is INT32_MIN), and the
// grid's box in the world.
struct GridViewExtent {
    bool set = false;
    double angle = 0;
    double centre[2] = {0, 0};
    int32_t corners[4] = {0, 0, 0, 0};
    txpos low{}, high{};
};

struct postures {
    bool used = false;
    SLview* view = nullptr;            // owned by the record
    PlatDrawSurface* surface = nullptr; // the window's, kept
    int32_t width = 0, height = 0;
    int32_t plane = 3;
    int32_t shownWork = -1;            // the one work the view draws (0-3), -1 every work
    int32_t viewpoint = 3; // the plane or saved viewpoint (14 and above) last set
    uint32_t display[2] = {0, 0};
    bool dragging = false; // a drag is under way: draw fast
    // Display switches the window sets: shading (off: GL items as wire frames), the works'
    // revolved profiles in place of their tile stocks, tile stocks rendered board by board,
    // and the render type of the next draws (kViewSolid*).
    bool shaded = true;
    bool revolved = false;
    bool fine = false;
    int32_t solidType = 0;
    bool cutSection = false; // the last works drawing showed a profile's section
    // The rubber band: its fixed and free corners in window pixels, y from the bottom.
    bool rubberBand = false;
    int32_t bandFixed[2] = {0, 0}, bandFree[2] = {0, 0};
    long bufferSets = 0;   // stock image sets built for the current size
    double zoom = 1; // enlargement since the view was last fitted to its plane
    txpos rotationCentre{0, 0, 0}; // the point the view turns about, set by each fit
    // The last stock pick: work, tile column and row, world height.
    int32_t pickWork = -1;
    int32_t pickTile[2] = {0, 0};
    double pickZ = 0;
    GridViewExtent gridExtent;
    ToolPathDisplayFilter toolPathFilter;
    // While set, every drawing of the view is also written there (guiOpenGraphicDump).
    std::wstring dumpFolder;
    long dumpFrames = 0;
    // A print of the tool path as a plot: its lines take the plot settings' width and,
    // when single-coloured, black.
    bool plotOut = false;
};

// The slot record of a view number; null for numbers outside 0-8 or free slots.
postures* viewSlot(long number);
std::array<postures, kViewSlots>& viewSlotTable();
// The number of the current view (the one a run redraws and the tool-path filter calls use).
long& viewActiveNumber();

