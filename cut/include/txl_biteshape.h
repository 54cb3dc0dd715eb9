// The shape of a turning insert tool: its outline in the tool's XZ plane (insert corner
// followed by holder), the insert outline alone, display polylines, the revolved-profile
// lists the turning cut sweeps, and the facet solids. x is radial, z axial, y always 0.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "txl_types.h"

struct tagfacets;
struct tagRvlForms;
class tagToolList;

// Element kinds of an outline node (z to the right, x up).
constexpr int16_t kBiteLine = 101;
constexpr int16_t kBiteArcCw = 102;
constexpr int16_t kBiteArcCcw = 103;
// Attributes of an outline node.
constexpr int16_t kBiteUserClose = 0;
constexpr int16_t kBiteCutting = 2;
constexpr int16_t kBiteHolder = 8;
constexpr int16_t kBiteChord = 32;

// Build results: the kBite rows of txl_status_codes.h.

// One node of an outline: the element from the previous node's point (the last node's
// for the first) to this node's point.
struct tagBiteForms {
    tagBiteForms* next;
    int16_t kind;
    txpos point;
    txpos centre;
    int16_t attribute;
    int32_t colour;
    double aux[6]; // tool number, feed, speed, nose radius, 0, 0
};

// One point of a display polyline.
struct tagBiteViews {
    tagBiteViews* next;
    txpos point;
    int32_t colour;
};

struct tagBiteShape {
    long insertColor; // the two colours of txlSetBiteColor; every build clears them
    long holderColor;
    tagfacets* insertFacets; // drawn for flag bit 1
    tagfacets* holderFacets; // drawn for flag bit 2
    double box[6];           // min x, y, z, max x, y, z of the placed outline
    tagfacets* toolFacets;

    int32_t cutColour;
    int32_t crossCount;
    int32_t buildState; // 0 after a successful build
    int32_t toolNumber;
    int32_t kindCode;
    int32_t kindFamily; // 0 outer, 1 inner, 2 drill
    int32_t hand;
    int16_t shapeLetter;
    int32_t tipDirection;
    double shankRefZ, shankRefX, shankRefY, shankWidth;
    double placeSin, placeCos;
    double settingAngle;
    double edgeAngle;
    double pointLength;
    double insertHalfWidth;
    double spareTenth;
    double holderThickness;
    double barOffset, barLength;
    double approachAngle;
    double insertSize;
    double noseRadius;
    double dims[16];
    tagBiteForms* outline;
    tagBiteForms* insertOutline;
    tagBiteForms* insertMarkA;
    tagBiteForms* insertMarkB;
    tagBiteForms* biteStart;
    tagBiteForms* biteEnd;
    tagBiteForms* barMarkTop;
    tagBiteForms* barMarkBottom;
    tagBiteViews* viewOffsetPlaced;
    tagBiteViews* viewInsertPlaced;
    tagBiteViews* viewOutlineLocal;
    tagBiteViews* viewInsertLocal;
    tagRvlForms* rvlOutline;
    tagRvlForms* rvlBite;
    txpos tipOffset;
};

// A new zero-filled shape (null when out of memory).
TXL_API tagBiteShape* txlCreateBiteShape();
// Frees the shape with its lists and facet sets; null is accepted. Returns null.
TXL_API tagBiteShape* txlDestroyBiteShape(tagBiteShape* shape);
// Draws the insert (flags 0x1, colour1) and its holder (0x2, colour2) as txlShowToolEx
// does; nothing for a null shape. Always 0.
TXL_API long txlShowBite(long flags, tagBiteShape* shape, long colour1, long colour2);
// Keeps the two colour numbers in the shape. kTxlErrArgument for a null shape.
TXL_API long txlSetBiteColor(tagBiteShape* shape, long colour1, long colour2);
// Node heaps: a node taken from the free list or new; free gives back a chain (null frees
// the spare nodes). Thread-safe.
TXL_API tagBiteForms* txlGetBiteFormListHeap();
TXL_API tagBiteForms* txlFreeBiteFormList(tagBiteForms* chain);
TXL_API tagBiteViews* txlGetBiteViewListHeap();
TXL_API tagBiteViews* txlFreeBiteViewList(tagBiteViews* chain);
// The placement angle and mirrored flag of a setting angle (negative: mirrored).
TXL_API void txlGetBiteSetting(double setting, double* angle, long* mirrored);
// 1: arcs of the display polylines are divided into equal steps.
TXL_API void txlSetBiteArcDiv(unsigned char mode);
TXL_API unsigned char txlGetBiteArcDiv();

// Walks a closed outline, emitting every point with the node whose element produced it;
// divisions per full circle, 0 or less: chosen by radius. normalFn may be null.
using TxlBitePointFn = void (*)(void* user, txpos point, const tagBiteForms* node);
using TxlBiteNormalFn = void (*)(void* user, txpos vector);
TXL_API void txlBitef2Lines(const tagBiteForms* list, TxlBitePointFn pointFn, TxlBiteNormalFn normalFn, void* user,
                            long divisions);
// Crossings of a closed revolved profile with itself, each counted from both sides.
TXL_API long txlBiteCrossCheck(const tagRvlForms* forms);

// Fills the shape from the tool record: outlines, polylines, revolved lists and solids.
// A second build first releases what the first built. 0 or a negative code.
TXL_API long txlBuildBiteShape(tagBiteShape* shape, double feedRate, double spindleSpeed, tagToolList* tool);
// The same without the facet solids.
TXL_API long txlFormBite(tagBiteShape* shape, double feedRate, double spindleSpeed, tagToolList* tool);
