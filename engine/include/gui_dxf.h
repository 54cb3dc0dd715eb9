// Exported functions of txengine for DXF drawings laid over the 3D view: up to 8 drawings
// with up to 64 layers in all, each layer an entry of the layer table with its own
// placement; the standard colour and line width; tool positions taken from a DXF layer
// for the tool editors; and the tool path written as DXF.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "sl_types.h"

constexpr long kDxfMaxDrawings = 8;
constexpr long kDxfMaxLayers = 64;

// Messages of the DXF functions.
constexpr long kDxfErrRead = -3914;          // a drawing cannot be read or taken (the path as detail)
constexpr long kDxfErrToolPathOut = -3904;   // the tool path cannot be written as DXF
constexpr long kDxfErrBaseCircle = -1410;    // no single base circle on the layer
constexpr long kDxfErrNoChain = -1411;       // the layer gives no chain
constexpr long kDxfErrClip = -1412;          // the chain cannot be clipped
constexpr long kDxfErrTooManyElements = -1413;

// Standard colour (255, 255, 255 is the automatic colour) and line width (1 to 3).
struct txDxfStdSettingParam {
    uint8_t red = 255, green = 255, blue = 255;
    int32_t lineWidth = 1;
};

// One layer of a loaded drawing as the layer table shows it.
struct txDxfLayerDraw {
    txpos rotation{0, 0, 0};    // A, B, C in degrees
    txpos translation{0, 0, 0};
    uint8_t visible = 1;
    uint8_t red = 255, green = 255, blue = 255;
    int32_t drawing = 0; // position of the layer's drawing in load order
    std::wstring name;
};

// Entity kinds counted per layer, in the order of guiGetLayerShapeCount.
enum DxfShapeKind { kDxfLine, kDxfArc, kDxfCircle, kDxfLwPolyline, kDxfPolyline, kDxfPoint, kDxfInsert, kDxfShapeKinds };

// ---- Drawings and layers ----------------------------------------------------------------
// Loads the file as a further drawing: one layer-table entry per layer, unplaced, in the
// standard colour, shown (without allLayers the layers the drawing's own LAYER table
// switches off or freezes start hidden). 0; a path already loaded is not loaded again (0).
// -1 with message -3914 (the path as detail) for no path, a 9th drawing, more than 64
// layers in all, a file without layers or one that cannot be read; the loaded drawings stay
// as they were.
GUI_API long guiLoadDxfDisplay(const wchar_t* path, long allLayers);
// Removes the drawing of the path with its layer entries. 0.
GUI_API long guiUnloadDxfDisplay(const wchar_t* path);
GUI_API long guiAllUnloadDxfDisplay();
GUI_API void guiUpdateDxfLayerDrawDL();
// The layer table (never null); read it under the engine lock while drawings may change.
GUI_API std::vector<txDxfLayerDraw>* guiGetDxfLayerDraw();
// head[0] = 7 and ints[0..6] = the layer's numbers of each kind of DxfShapeKind; 0, or -1
// for no block or a layer outside the table.
GUI_API long guiGetLayerShapeCount(long layer, tagGUIPackParams* params);
GUI_API long guiGetDxfCircleCenterCount(long layer);
// Highlights one entry of the layer table; any index outside highlights none.
GUI_API void guiSetDxfCurrentLayer(long layer);
// The colour the view draws the entry in, the highlight aside: its own, or for the automatic
// colour the one its layer has in the file. 0, or -1 for a layer outside the table.
GUI_API long guiGetDxfLayerDrawnColour(long layer, uint8_t rgb[3]);

// ---- Settings ---------------------------------------------------------------------------
GUI_API void guiGetDxfStdSetting(txDxfStdSettingParam& setting);
// Takes the colour always, the line width only when it is 1, 2 or 3.
GUI_API void guiSetDxfStdSetting(const txDxfStdSettingParam& setting);
GUI_API long guiGetDxfDisplayLineWidth();
// Keeps 1, 2 or 3; any other width becomes the standard one.
GUI_API void guiSetDxfDisplayLineWidth(long width);
// Kind 1: flags[0] the shown switch; 2: ints[0] a drawing, paths[0] its file; 3: ints[0]
// the number of drawings; 4: ints[0] a drawing, ints[1] its number of layers; 5: ints[0]
// the display mode; 6: ints[0] the number of layer-table entries. 0.
GUI_API long guiGetDxfDisplaySetting(long kind, tagGUIPackParams* params);
// Kind 1 stores flags[0] as the shown switch, kind 5 ints[0] as the display mode. 0.
GUI_API long guiSetDxfDisplaySetting(long kind, const tagGUIPackParams* params);
// Accepts the flag word and keeps nothing of it.
GUI_API void guiSetEnvValueCommon(unsigned long flags);

// ---- Tool path ----------------------------------------------------------------------------
// Low byte of the flags: the output plane, 0 and 1 as the path is, 2-6 "YZ" "ZX" "XZ" "YX"
// "ZY" with the axes turned; kDxfSkipRapids leaves out rapid moves; a work coordinate of 1
// or more adds that entry's offset. 0, or the failure (-1 no path or the path of an open
// NC program, else the writer's).
constexpr long kDxfSkipRapids = 0x10000000;
long dxfWriteToolPath(const wchar_t* path, long flags, long workCoordinate);
// dxfWriteToolPath; a failure is also reported as -3904 with the writer's value as cause.
GUI_API int guiToolpathDxfOut(const wchar_t* path, long flags, long workCoordinate);

// ---- Tool positions from a DXF layer ------------------------------------------------------
// 0 and the number of slots of the layer map (257); -1 for no pointer.
GUI_API long guiGetMaxLayerCnt(long* count);
// 1 and the layer's name (its index when unnamed) into 256 characters; 0 for a slot without
// a layer; -1 (reported) without a drawing read or for an index above 256.
GUI_API long guiGetLayerName(long index, wchar_t* name);
// Clears the position state; later loads take chains of at most maxElements elements. 0.
GUI_API long guiBeginGetPosDXF(long maxElements);
// Reads the drawing into a wireframe and a layer map: 0, or -1 (reported: -2 no path,
// -3914 the file cannot be read).
GUI_API long guiReadDxfFile(const wchar_t* path);
// Chains the layer's elements into one closed counter-clockwise loop clipped at X = 0: 0;
// a negative layer does nothing; -1 (reported: -3914 nothing read, -1411 no chain, -1412
// clipping failed, -1413 more elements than the maximum).
GUI_API long guiLoadDxfPosForTool(long kind, long layer, long allLayers);
// One (X, Z, R) triple per element of the chain: its end point's drawing X and Y and the
// signed arc radius (0 for a line); kinds 100005 and 90012 stop after the first element
// ending on the axis. 0, or -1 when they do not fit into size doubles.
GUI_API long guiGetDxfPos(double* positions, long size, long* marked, long kind);
GUI_API long guiEndGetPosDXF();

// ---- Placement ------------------------------------------------------------------------------
// The overall placement of the overlay: stores both and rebuilds its matrix.
GUI_API void guiBuildMcDxfDisplay(txpos translation, txpos rotation);
GUI_API txpos guiGetDxfDisplayTrans();
GUI_API txpos guiGetDxfDisplayRot();
// Rebuilds the layer entry's matrix from its translation and rotation.
GUI_API void guiBuildDxfLayerMc(long layer);

// One layer-table entry as the project file keeps it: its placement (the rotation A, B, C in
// degrees), whether it is shown, its colour and the position of its drawing in load order.
// A record read from a file starts shown, white and unplaced.
struct txDxfLayerInfo {
    double rotation[3] = {};
    double position[3] = {};
    uint8_t show = 1;
    uint8_t colour[3] = {255, 255, 255};
    int32_t number = 0;
};

// The overlay as the project file keeps it: the drawings' files, the layer table, the
// overall placement, line width and colour (the standard colour when created).
class GUI_API txDxfInterface {
public:
    txDxfInterface();
    std::vector<std::wstring> files;
    std::vector<txDxfLayerInfo> layers;
    txpos translation{0, 0, 0};
    txpos rotation{0, 0, 0}; // degrees
    int32_t lineWidth = 1;
    uint8_t colour[3] = {255, 255, 255};

    // The rotation becomes the given one and the translation the given one turned by it.
    void ConvertToTransRot(const txpos& translation, const txpos& rotation);
    // The inverse: the translation turned back and the rotation as it is.
    void ConvertFromTransRot(txpos* translation, txpos* rotation) const;
};
GUI_API void guiGetDxfPrjInterface(txDxfInterface& prj);
GUI_API void guiSetDxfPrjInterface(const txDxfInterface& prj);
// Loads the stored interface's drawings and applies its layer settings and placement.
GUI_API void guiApplyPrjInterface();

// ---- Three views on a base circle ----------------------------------------------------------
struct txDxf3ViewDraw {
    enum DxfPlane { XY, XZMinus, YZPlus, XZPlus, YZMinus, PlaneCount };
    struct Plane {
        double offset[3] = {0, 0, 0}; // added to a layer point before the plane's turn
        uint8_t shown = 0;
        int32_t layer = -1;
    };
    Plane planes[PlaneCount];
    double diameter = 0.5;
    int32_t colour = 1;
};
// Base layer, diameter and DXF colour number; -1, 0.5 and 1 without a three-view drawing.
GUI_API void guiGetBaseCircleDxfDisplay(long* layer, double* diameter, long* colour);
// The layer's single circle of the diameter (within 1e-10) and colour becomes the XY
// plane's base: 0; -1410 (reported) for none, several or a negative layer.
GUI_API long guiSetBaseCircleDxfDisplay(long layer, double diameter, long colour);
// Stands the layer in a side plane against its own base circle: 0; -1 without a three-view
// drawing or for the base layer; -1410 when its circle is not found.
GUI_API long guiCheckBaseCircleDxfDisplay(long layer, long plane);
GUI_API long guiGetDxfSet3Face();
GUI_API void guiInitDxf3View();
GUI_API txDxf3ViewDraw* guiGetDxf3ViewDraw();
GUI_API void guiBuildDxf3ViewLayerMc(long plane);
// 1 and the layer's placement in its plane while the display mode is 2; else 0.
GUI_API long guiGetDxf3ViewTransRot(long layer, txpos* translation, txpos* rotation);
GUI_API void guiEnableDxfLayerDrawAxis(long on);

// ---- Adjusting the overlay by two picked points ------------------------------------------------
// flags[0] 0 places the base marker, 1 the target marker at trailDbls[0..2]; the adjust
// translation becomes target minus base turned by the overlay's rotation. 0.
GUI_API long guiSetDxfAdjustInfo(const tagGUIPackParams* params);
// The last view pick as a marker: flags[0] 0 for the base point (only a pick on an overlay
// entity counts), 1 for the target (a stock hit counts too). 0 with trailDbls[0..2] the
// point in the overlay's coordinates and ints[0] the entity's layer entry (-1 off the
// overlay), the marker placed; -1 with the pick cleared when the pick holds nothing fit.
GUI_API long guiGetDxfAdjustInfo(tagGUIPackParams* params);
GUI_API long guiGetDxfAdjustTrans(txpos* translation);
// Clears the markers, the adjust translation and the last pick. 0.
GUI_API long guiDxfClearPickInfo();

// ---- Views of a layer -----------------------------------------------------------------------------
// Turns the view (0-8) to look straight at the layer's plane; nothing for a missing view or
// a layer outside the table.
GUI_API void guiSetDxfLayerVerticalView(long number, long layer);
// Non-zero while a current layer is highlighted to look at.
GUI_API long guiGetEnableDxfVerticalView();
// Fits the view to the layer's extent; nothing for a missing view or an empty layer.
GUI_API void guiFitDxfLayerView(long number, long layer);

// ---- Centre-of-gravity coordinates ----------------------------------------------------------------
// Off (the default), the overlay follows the machine table's matrix; setting it recomputes
// the overlay's base transform and matrices.
GUI_API long guiGetDxfGravityCoord();
GUI_API void guiSetDxfGravityCoord(long on);
// With the switch on and a machine of structure kind 11 (an A table on a C table): the
// position through the table matrix and the rotation reordered to (first, third, second);
// otherwise both unchanged.
GUI_API void guiConvertWorkTablePos(txpos* position, txpos* rotation);
