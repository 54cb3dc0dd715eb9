// The per-pass render record of the tile-stock display: how the stock's tile grid lies on
// the screen, which images the renderer writes, and the pick result it reports back.
// Built by the display pass's set-up, read by the software renderer.
#pragma once
#include "sl_view.h"

#include <cstdint>

struct tagSLnrmtable;

// A board-mode walk end in the grid plane: the point in tiles from the grid's origin and the
// tile it falls in (floored), with the walk's third value.
struct BassWalkPos {
    double x, y;
    long column, row, third;
};

// The images a pass renders into, as chosen by the display pass.
struct BassPassImages {
    uint32_t* color;
    uint32_t* colorRot;
    float* depth;
    float* depthRot;
    void* mdlCmp;
    void* mdlCmpRot;
};

struct tagBassView {
    uint32_t flags;
    long mode; // kBassBoardMode or kBassTileMode
    BassPassImages images;
    long spareInUse; // the pairs were exchanged for a turned image
    txpos bodyViewDir;
    txpos viewDir;
    long zDown;
    long lowNear;
    long axialView; // 0, or +1 / -1 when the vertical edge projects to under a pixel
    long walkCapacity;
    double placeCopy[16];
    double postureCopy[16];
    double postureAngle[3];
    long postureOn[3];
    txpos renderMin, renderMax;
    txpos rawMin, rawMax;
    long renderWidth, renderHeight, renderPixels;
    double imageAngle; // radians; 0 when the render image is the screen image
    txpos screenMin, screenMax;
    long screenWidth, screenHeight, screenPixels;
    txpos rotOrigin;
    double renderCentre[2];
    txpos screenCentre;
    BassWalkPos walkOrigin, startEnd, depthEnd;
    long boardCode;
    double tilesPerColumn;
    float rowDepthStep;
    txpos sumStep;
    txpos baseCorner;
    double rowsPerHeight;
    long zPerRow;
    double rowsPerZ;
    float zDepthStep;
    double zDepthStepWide;
    SLview* view;
    long firstColumn, lastColumn;
    long (*startTable)[3];
    long (*walkTable)[3];
    long startCount, walkCount;
    txpos pickColumnOffset; // board mode: the pick's window column less this is its image column
    txpos walkOriginCorner; // board mode: render-image point of the walk origin's near corner
    long walkExtentA, walkExtentB;
    long quadrant; // grid corner nearest the viewer: 0 origin, 1 +X, 2 +X+Y, 3 +Y
    txpos nearCorner;
    double columnWidth;
    double columnPhase;
    long axisChoice;
    double sliceAngle;
    double sliceSin, sliceCos;
    double tileAcrossY, tileAcrossX;
    double tileColumnsY, tileColumnsX;
    txpos walkA, walkB, walkDiag;
    double walkAbs[9];
    txpos stepX, stepY, stepXY;
    double stepAbs[6];
    const void* normalTable;
    double columnsPerUnit;
    double boardUnit;
    double invTileColumnsY, invTileColumnsX;
    int16_t pickFound;
    long pickTileColumn, pickTileRow, pickZ;
    long sectionColumn, sectionRow, sectionZ;
    double boardSpanMin, boardSpanMax;
    SLbass* bass;
    long compareSide; // 1 target pass, -1 stock pass, 0 none
    BassMdlcmpView* compareView;
    double modelResolution;
    txpos areaMin, areaMax;
    long compareTiles[2];
    double zStepXPer1024, zStepYPer1024;
    double viewTilt;
    double viewCosSin[2];
    long columnStep;
    long pickColumn, pickRow;
    long glViewport[4];
    double glModelview[16];
    double glProjection[16];
    long malformedBoards; // boards the last render drew as empty because they break the chain rules
    // An incremental pass with redrawOutline set redraws only what lies within the outline of
    // the changed tiles' box: its corners in render-image pixels (changedCornerCount of them;
    // none when no tile changed). Without it the whole image is drawn again.
    long redrawOutline;
    txpos changedCorners[8];
    long changedCornerCount;
};

constexpr long kBassBoardMode = 1;
constexpr long kBassTileMode = 2;


// A new record for one pass, or null when the stock lies off the window, no memory, or a
// comparison lacks its target.
tagBassView* BassViewSetUp(SLbass* stock, SLview* view, uint32_t flags, const BassPassImages& images,
                           BassMdlcmpView* compare);
void BassViewFree(tagBassView* record);
void BassCompleteDepthScale(SLbass* stock, tagBassView* record);
// A world point through the stock's posture (when one is in force), projected to the window.
txpos BassProjectPlaced(const txpos& p, const tagBassView* record);
// A window point in render-image pixels: turned and shifted by the render origin in a turned pass.
txpos BassInRenderImage(const txpos& w, const tagBassView* record);
// A four-connected walk of tiles from `from` to `to` (column, row, third value) as steps;
// entry 0 is (0, 0, 0). Returns the entries written, at most `capacity`.
long BassTileWalk(const long from[3], const long to[3], long (*table)[3], long capacity);
// The board-mode walk ends (also the ends of the tile mode's column line), in tiles.
bool BassWalkEnds(const SLbass* stock, tagBassView* record);
// Board mode: the walk ends and the two walk tables, the near-corner sums and a tile's span.
bool BassBoardWalkSetUp(const SLbass* stock, tagBassView* record);
// Tile mode: the slice angle, the column width and the walk vectors by quadrant.
void BassTileSliceSetUp(const SLbass* stock, tagBassView* record);
// Comparison: the depth per board unit and the view's tilt and heading.
void BassCompareSetUp(tagBassView* record);
// Window x, y and depth of a world point under the pass's matrices.
txpos BassProjectWorldPoint(const txpos& p, const tagBassView* record);
// The window row and column of the render image's first pixel; 0 in a turned pass, whose
// steps and corners are already in render-image pixels.
inline long BassImageFirstRow(const tagBassView* r) { return r->imageAngle != 0 ? 0 : static_cast<long>(r->renderMin.y); }
inline long BassImageFirstColumn(const tagBassView* r) { return r->imageAngle != 0 ? 0 : static_cast<long>(r->renderMin.x); }
// An incremental pass redraws what lies within the screen outline of the changed tiles'
// window (first column, first row, last column, last row; first column -1: none), taken from
// the lowest to the highest height the stock may reach, and nothing when no tile changed.
// Without this call it draws the whole image again.
void BassSetChangedArea(const SLbass* stock, tagBassView* r, const int32_t changed[4]);
// The image columns a pass draws (all, or those an incremental pass redraws); false when none.
bool BassRedrawnColumns(const tagBassView* r, long& first, long& last);
// The rows of image column `column` a pass draws, counted as BassImageFirstRow counts them;
// false when none.
bool BassRedrawnRows(const tagBassView* r, long column, long& first, long& last);
// The colour word of a cleared pixel: the view's clear colour, translucent when the pass is.
uint32_t BassClearedWord(const tagBassView* r);
// Clears rows first..last (counted as BassImageFirstRow counts them) of image column `column`.
void BassClearImageColumn(tagBassView* r, long column, long first, long last);
// Clips a window rectangle to the view: 0 inside (clipped), 1 outside, -1 without a view.
int BassClipToWindow(const SLview* view, txpos* min, txpos* max);
