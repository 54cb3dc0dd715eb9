// The drawing of the view's layers into the current frame of a view.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct postures;
struct txpos;

// The works: each stock through the stock engine's draw slot.
void viewDrawWorksLayer(postures& view, uint32_t flags);
// The tool path: rapid moves dashed yellow, cutting moves solid.
void viewDrawToolPathLayer(postures& view, uint32_t flags);
// The contour of the lathe cycle in progress, else of the last one run.
void viewDrawLatheCycleLayer(postures& view, uint32_t flags);
// The current tool and holder of each path at its tip position.
void viewDrawToolLayer(postures& view, uint32_t flags);
// The shown points of the coordinate watch set, while the set is switched on.
void viewDrawWatchPointsLayer(postures& view, uint32_t flags);
bool viewWatchPointsHidden(const postures& view);
// The point of the message the message pane shows, while one is set.
void viewDrawMessageMarkerLayer(postures& view, uint32_t flags);
bool viewMessageMarkerHidden(const postures& view);

// One layer of the view: drawn in table order, picked in reverse.
struct ViewLayer {
    const char* name;
    void (*draw)(postures& view, uint32_t flags);
    bool (*hidden)(const postures& view);
};
// The layer table of the started engine (works, machine model, tool, tool path, DXF
// overlay, holes, lathe cycle, watch points, message marker); built by guiInitDll.
constexpr size_t kViewLayerCount = 9;
void viewCreateLayerTable();
// The machine-model manager's table: the model alone, in every view.
void viewCreateMachineLayerTable();
const std::array<ViewLayer, kViewLayerCount>& viewLayerTable();
// Sets (on) or clears the point the message-position layer marks, in world coordinates.
void viewSetMessageMarker(bool on, const txpos& at);

// The section display's plane for what is cut open with the stock (the machine model): on
// with the plane a*x + b*y + c*z + d >= 0 of the side kept; off draws it whole.
void viewSetSectionClip(bool on, const double plane[4]);
// False while it is off; else true with the plane.
bool viewSectionClip(double plane[4]);

// The section display's cut of the grid stocks, which the grid renderer applies itself: on
// with the axis of the plane's normal (0 X, 1 Y, 2 Z), the plane's place along it and the side
// kept (above the place, else below); the cut face in the section colour (an index into the
// engine's colour map) when colourFace is on, else in the cells' own colours.
struct ViewStockSection {
    bool on = false;
    int axis = 2;
    double at = 0;
    bool keepAbove = false;
    bool colourFace = false;
    long colour = 0;
    bool operator==(const ViewStockSection&) const = default;
};
void viewSetStockSection(const ViewStockSection& section);
const ViewStockSection& viewStockSection();
