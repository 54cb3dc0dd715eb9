// Wireframes: 2D profiles of lines, arcs, circles and straight spline pieces held as a
// singly linked list whose first record is the caller's handle; chaining loose elements
// into closed oriented loops, offsets, clipping at the turning axis, and DXF exchange
// with a layer table. Angles are degrees. Every operation keeps its working state per
// call; only the current layer map is process-wide (one DXF read or write at a time).
#pragma once
#include <cstdint>

#include "sl_g2.h"
#include "sl_geom_status.h"
#include "sl_types.h"

// Element kinds (exactly one bit in a filled element; 0 in an empty record).
constexpr uint16_t kWfLine = 1;
constexpr uint16_t kWfCircle = 2;
constexpr uint16_t kWfArc = 4;
constexpr uint16_t kWfSpline = 8; // one straight piece of a DXF spline

// Arc directions and orientations of closed loops.
constexpr int32_t kWfCcw = 410;
constexpr int32_t kWfCw = 411;

// Mirror modes: across the x axis (y negated), across the y axis (x negated).
constexpr long kWfMirrorX = 501;
constexpr long kWfMirrorY = 502;

// Clip axes: keep x >= 0, or keep y >= 0.
constexpr long kWfClipAxisX = 100;
constexpr long kWfClipAxisY = 101;

// Offset sides: left and right of the direction of travel.
constexpr long kWfSideLeft = 0;
constexpr long kWfSideRight = 1;

// Comparison states written by slCompWireFrame.
constexpr int32_t kWfCompNone = 0;
constexpr int32_t kWfCompMatched = 1;
constexpr int32_t kWfCompOnlyFirst = 2;
constexpr int32_t kWfCompOnlySecond = 3;

// DXF writer flag: write the current layer map's rows and each element's layer name.
constexpr long kWfDxfWithLayers = 0x200;

struct tagWireframe {
    tagWireframe* next; // owned by whoever owns the list
    uint16_t kind;
    union {
        txpos start;  // line, spline piece
        txpos center; // arc, circle
    };
    union {
        txpos end; // line, spline piece
        struct {
            double radius;     // arc, circle
            double startAngle; // arc
            double endAngle;   // arc
        };
    };
    int32_t dir;      // arcs: kWfCcw or kWfCw (0 from slBuildWireFrameArc until set)
    txpos normal;     // plane normal of an arc or circle; zero when none was given
    int32_t dxfColor; // DXF colour number as read, 0 otherwise
    int32_t layer;    // row of the layer map
    int32_t color;    // colour code 0..12
    int32_t compFlag; // kWfComp*
};

struct SLwireframepick {
    int32_t reserved; // always 0
    uint16_t kind;
    txpos start;
    txpos end;
    txpos middle;
    txpos center;
    double radius;
    double startAngle, endAngle;
    int32_t dir;
    double length;
    txpos delta; // |end - start| per axis (lines)
};

// One row of a layer table; a table is kLayerMapRows rows and its row after the last
// layer has number -1.
constexpr int kLayerMapRows = 257;
constexpr int kLayerMapMaxLayers = 256;
constexpr int kLayerNameChars = 64;
constexpr int kLayerLineTypeChars = 20;
struct tagLayerMap {
    int32_t number;
    wchar_t name[kLayerNameChars];
    int32_t color; // colour code 0..12
    wchar_t lineType[kLayerLineTypeChars]; // "SOLIDLINE" or "DASHLINE"
    int32_t show;  // 1 shown, 0 hidden
};

// ---- The model -------------------------------------------------------------------------
SL_API tagWireframe* slCreateWireFrame();
SL_API tagWireframe* slDestroyWireFrame(tagWireframe* list);
SL_API SLwireframepick* slCreatePickWireFrame();
SL_API SLwireframepick* slDestroyPickWireFrame(SLwireframepick* pick);
// Elements whose layer is at least minLayer.
SL_API long slCntWireFrame(const tagWireframe* list, long minLayer);

// Builders: a new single element, null when memory is exhausted (or, for the three-point
// arc, when start and end are not at one distance from the centre within 1e-11).
SL_API tagWireframe* slBuildWireFrameLine(const txpos* start, const txpos* end);
SL_API tagWireframe* slBuildWireFrameLine1(double sx, double sy, double sz, double ex, double ey, double ez);
SL_API tagWireframe* slBuildWireFrameArc(const txpos* center, double radius, double startAngle, double endAngle);
SL_API tagWireframe* slBuildWireFrameArcFrom3P(double cx, double cy, double sx, double sy, double ex, double ey,
                                               long dir);
SL_API tagWireframe* slBuildWireFrameCircle(const txpos* center, double radius);

// Replaces what follows the destination with a copy of the source list in reverse element
// order, the destination record holding the copy's first element. -1 for a null argument,
// -6 when memory runs out (the destination is then unchanged).
SL_API long slCopyWireFrame(const tagWireframe* source, tagWireframe* destination);
// Copies one element's kind, geometry, dir, layer, colour and comparison state; the
// destination's next becomes null (the caller owns what it pointed to).
SL_API long slCopyOneWireFrame(const tagWireframe* source, tagWireframe* destination);
// A new list: the copies of the first and then of the second list; null on failure.
SL_API tagWireframe* slCombineWireFrame(const tagWireframe* first, const tagWireframe* second);
SL_API long slMirrorWireFrame(tagWireframe* list, long mode);
SL_API void slTransWireFrame(tagWireframe* list, txpos offset);
// Between the ZX arrangement (axial in z, radius in x) and the XY one (axial in x, radius in y).
SL_API long slTransCoordinatesWireFrameZXtoXY(tagWireframe* list);
SL_API long slTransCoordinatesWireFrameXYtoZX(tagWireframe* list);
SL_API long slTransCoordinatesOneWireFrameZXtoXY(tagWireframe* element);
SL_API long slTransCoordinatesOneWireFrameXYtoZX(tagWireframe* element);
// Plane bounds (z 0) of the list; -1 for a null list or one without a filled element.
SL_API long slGetMinMaxWireFrame(txpos* max, txpos* min, const tagWireframe* list);

SL_API long slGetWireframePoint(const tagWireframe* element, txpos* start, txpos* end);
SL_API long slGetWireframeMidlePoint(const tagWireframe* element, txpos* middle);
SL_API long slGetWireframePoint_3D(const tagWireframe* element, txpos* start, txpos* end);
SL_API long slGetWireframeMiddlePoint_3D(const tagWireframe* element, txpos* middle);
SL_API long slSetWireframePickInfo(SLwireframepick* pick, const tagWireframe* element);
SL_API long slSetWireframePickInfo_3D(SLwireframepick* pick, const tagWireframe* element);
// Moves a picked point onto the element (z 0).
SL_API long slRevWireframePickPoint(const tagWireframe* element, txpos* point);
SL_API void slChangeWireframeDirction(tagWireframe* element);
// Each coordinate to the nearest multiple of 1e-11 (halves go up).
SL_API long slRoundPointGrid(txpos* point);

// ---- Chaining and orientation ----------------------------------------------------------
// kWfCcw or kWfCw for a closed loop, else the dir of its largest arc; -1 otherwise.
SL_API long slCheckRotOneLineWireFrame(const tagWireframe* list);
SL_API long slChangRotOneLineWireFrame(tagWireframe* list, long wanted);
SL_API long slReverseWireFrame(tagWireframe* list);
// Rotates the closed loop to begin with the element that starts at the point.
SL_API long slSetWirefarmeBegin(tagWireframe* list, txpos point);
// Chains the elements of layer >= minLayer into one closed loop, dropping the others.
// 0, -1, -6 or kWfErrNotOneLoop; a failure leaves the list as it was.
SL_API long slMakeWireframeOnLineList(tagWireframe* list, long minLayer, double tolerance);

// ---- Offsets ---------------------------------------------------------------------------
// Crossings of two elements, found with the solver tolerance set to 1e-7 for the call.
// The record belongs to the calling thread and stays valid until its next call; null
// when an element is null or its segment or arc cannot be built.
SL_API SLg2sol* slJudgeCross(const tagWireframe* a, const tagWireframe* b);
SL_API tagWireframe* slMakeEasyOffsetList(long side, double distance, const tagWireframe* profile);
SL_API tagWireframe* slMakeOneSideOffsetLine(const tagWireframe* profile, long side, double distance,
                                             double tolerance);
// Both offsets as closed clockwise loops beginning at the offset of the first element:
// 0, -1, kWfErrOffsetLeft (outputs untouched) or kWfErrOffsetRight (left already filled).
SL_API long slMakeOffsetLine(const tagWireframe* profile, tagWireframe* left, double leftDistance,
                             tagWireframe* right, double rightDistance, double tolerance);
SL_API tagWireframe* slBuildChangeEdgeWireFrame(const tagWireframe* element, const txpos* start, const txpos* end);

// ---- Clipping and checks ---------------------------------------------------------------
// Removes the part of the closed profile on the negative side of the axis; the number of
// elements that reached it (0: unchanged), or a negative status (the list then unchanged).
SL_API long slClipWirframe(tagWireframe* list, long axis, long keepClosed, double tolerance);
SL_API long slOpenWfToCloseWf(tagWireframe* list);
// Frees the elements whose ends coincide within the tolerance; the first one left, or null.
SL_API tagWireframe* slDeleteZeroWireFrame(tagWireframe* list, double tolerance);
SL_API long slCompWireFrame(tagWireframe* first, tagWireframe* second, double tolerance);
SL_API long slChangWireFrameColorOnCompFlg(tagWireframe* list, long colorNone, long colorMatched,
                                           long colorOnlyFirst, long colorOnlySecond);
SL_API long slGetArcSeparatePoint(const tagWireframe* arc, txpos* points, long count);
SL_API long slGetCircleSeparatePoint(const tagWireframe* circle, txpos* points, long count);
SL_API long slGetArcSeparatePoint_3D(const tagWireframe* arc, txpos* points, long count);
SL_API long slGetCircleSeparatePoint_3D(const tagWireframe* circle, txpos* points, long count);

// ---- DXF and the layer map -------------------------------------------------------------
SL_API long slBuildWireFrameDXF(tagWireframe* list, tagLayerMap* map, const wchar_t* path);
SL_API long slInputLayerDXF(const wchar_t* path, tagLayerMap* map);
SL_API long slWriteWireFrameToDXF(const wchar_t* path, const tagWireframe* list, long flags);
typedef long (*SLdxfEntityWriter)(long flags);
SL_API long slOutputDXF(const wchar_t* path, SLdxfEntityWriter writer, long flags);

SL_API tagLayerMap* slCreateLayerMap();
SL_API tagLayerMap* slDestroyLayerMap(tagLayerMap* map);
SL_API void slSetLayerMap(tagLayerMap* map);
SL_API void slSetDefaultLayerMap();
SL_API tagLayerMap* slGetCurentLayerMap();
SL_API long slGetCurentLayerCnt();
SL_API long slGetLayerNumFromName(const tagLayerMap* map, const wchar_t* name);
// Row operations on the current table; a row outside it gives 0 (-1 for the change).
SL_API long slGetColorFromLayer(long row);
SL_API long slGetShowflgFromLayer(long row);
SL_API long slChangeLayer(long row, const wchar_t* name, long color, const wchar_t* lineType, long show);
