// OpenGL views of txsolid: one SLview per 3D view window, bound to a drawing surface.
// The record is shared by txsolid, the engine and the machine model, which write some of
// its fields directly, so this is its one definition. Functions without a view work on
// the GL context current on the calling thread.
#pragma once
#include "sl_geom_status.h"
#include "sl_types.h"

#include <cstdint>
#include <vector>

class PlatDrawSurface;

// Integer window point.
struct tagSLintpos {
    long x, y;
};

// The view functions return 0, kSlErrGeneral (a bad argument), kSlErrNoMemory (an image
// buffer could not be allocated) or kSlViewNoContext (sl_status_codes.h).

// The view's rendering context: the surface's context, kept but not owned.
struct SLglcontext {
    PlatDrawSurface* surface;
    uint8_t ready; // the context could be made current when the view was built
};

// Bitmap-font lists 1000..1255 of a view, built by the engine.
struct SLglfont {
    uint8_t built;
};

// One set of a view's tile-stock images; each block is zeroed and owned by the set.
// Window images hold (width+1) x (height+1) pixels, rotation images diagonal^2.
struct SLbassKeptImage;

struct SLbassViewBuf {
    uint32_t* color;    // RGBA bytes per pixel, first row at the bottom
    uint32_t* colorRot; // colour for an image turned in the view plane
    float* depth;       // window depth per pixel; 1.0 = no stock there
    float* depthRot;
    SLbassKeptImage* kept; // what the images show, for the next display pass; freed with the set
};

constexpr int kSlViewBufSets = 8;   // one set per stock slot
constexpr int kSlViewPlanes = 10;   // rows of the view-plane table
constexpr int kSlMdlCmpElement = 72; // three points of three doubles per comparison pixel

struct SLview {
    double angle[3]; // degrees about X, Y, Z
    txpos rangeMax;
    txpos rangeMin;
    txpos boxMax; // current orthographic box: right, top, far
    txpos boxMin; // left, bottom, near
    txpos homeMax; // the box before fitting to the window
    txpos homeMin;
    double viewWidth;
    double viewHeight;
    double extentCentre[2];
    double pixelsPerUnit[2];
    txpos rotateCentre;
    tagSLm4x4s rotX, rotY, rotZ;
    tagSLm4x4s rotAll;
    uint32_t rotOrder; // '0'..'5'
    int32_t planeIndex;
    int32_t width, height;
    int16_t showAxis;
    double axisLength; // 50 pixels in world units
    tagSLintpos axisOrigin, axisEndX, axisEndY, axisEndZ;
    float clearColor[4];
    int32_t pickX, pickY; // GL window coordinates of the last pick
    int32_t savedViewport[4]; // non-zero while a pick matrix is in force
    double savedModelview[16];
    double savedProjection[16];
    uint32_t bassShowMode;
    SLbassViewBuf* bassViewBuf[kSlViewBufSets];
    void* mdlCmpBuf;
    void* mdlCmpRotBuf;
    int32_t mdlCmpOn;
    int32_t diagonal;
    uint32_t useBackImage;
    uint8_t* backImage; // width x height RGB, rows from the bottom
    int32_t backColor[3];
    int32_t gradFrom[3];
    int32_t gradTo[3];
    float axisColor[4];
    uint32_t customAxisList;
    wchar_t dumpFolder[260];
    SLglcontext* context;
    uint8_t isCurrent;
    uint8_t depthComposite;
    SLglfont font;
};

// An axis widget: three axes of a fixed screen size at a world point, drawn in 2D mode.
struct SLglaxis {
    long size; // pixels; each axis is size / 2 - 16 long
    unsigned long flags; // bits 0-2 axes, 4-6 arrow heads, 8-10 letters of X, Y, Z
    unsigned char lineColor[3][3];
    unsigned char letterColor[3][3];
    wchar_t letter[3][7];
    tagSLintpos window[4]; // origin, X, Y, Z ends in GL window coordinates
    txpos world;
    tagSLm4x4s matrix; // rows 0-2: the directions of the widget's X, Y, Z
};

constexpr int kSlCirclePoints = 36; // 10-degree steps

// A circle placed in the world once and drawn many times.
struct SLcircle {
    txpos points[kSlCirclePoints];
    txpos centre;
    txpos axisPoint;
    double radius;
    unsigned long colour; // kept for the caller
};

// A box divided into nx x ny x nz areas, numbered x fastest: which area holds a point,
// which areas a segment crosses, and GL drawing of the areas and the grid's outer faces.
class SL_API CSlAreaMap {
public:
    CSlAreaMap();
    ~CSlAreaMap();
    CSlAreaMap& operator=(const CSlAreaMap& other);
    CSlAreaMap(const CSlAreaMap& other) = default;

    void Initialize();
    // Counts above 0 replace the current ones; the pitch follows at the next BuildArea.
    void SetAreaCnt(long nx, long ny, long nz);
    void BuildArea(txpos& minimum, txpos& maximum);
    long GetAreaCount();
    void GetMinMax(txpos& minimum, txpos& maximum);
    // The area holding the point; a point on a boundary counts to the lower area. -1 outside.
    long GetIndex(txpos& point);
    // The faces of one area's box, or of every area for a negative index.
    void Draw(long index);
    void DrawContours();
    void GetIndexSegment(txpos start, txpos end, std::vector<long>& result);
    // 2 when the segment crosses the area's box (entry and exit written), else 0.
    int GetCrossPosSegment(long index, txpos start, txpos end, txpos* entry, txpos* exit);

private:
    int GetXYZ(long index, long* ix, long* iy, long* iz);
    void GetXYZ(const txpos& point, long* ix, long* iy, long* iz);
    long GetIndex(long ix, long iy, long iz);
    int GetAreaMinMax(long index, txpos* minimum, txpos* maximum);
    void DrawBox(const txpos& minimum, const txpos& maximum, unsigned faces);
    int SegmentXArea(long index, const txpos& start, const txpos& end, txpos* entry, txpos* exit);

    txpos minimum_;
    txpos maximum_;
    long areaCount_;
    long count_[3];
    double pitch_[3];
    double tolerance_;
};

// A debug switch kept for callers; it changes nothing.
SL_API void slDebugShowBassGrid2D(bool on);

struct SLbass;

// Model-comparison display options of a tile-stock display pass, filled by the caller.
struct BassMdlcmpView {
    SLbass* target; // the design model as a tile stock
    long gougeLevels; // 0..3
    long uncutLevels;
    long gougeTopLevel; // carried for the caller
    long uncutTopLevel;
    float gougeColour[3][3];
    float uncutColour[3][3];
    double gougeLimit[3]; // lower distance limits, ascending
    double uncutLimit[3];
    long areaOnly; // 1: colour only inside the area box
    txpos areaMin, areaMax;
};

// Flags of the tile-stock display pass.
constexpr int kBassShowTranslucent = 0x40;
// Set by the display pass itself (a caller's bit is ignored) when the view's images still show
// the stock as the pass would draw it but for the tiles changed since: only what those tiles
// cover is rendered again.
constexpr int kBassShowIncremental = 0x400;
constexpr int kBassShowGouge = 0x4000;
constexpr int kBassShowUncut = 0x8000;
constexpr int kBassShowPick = 0x10000000;
constexpr int kBassShowTileMode = 0x40000000;

// Life cycle. The surface is kept, not owned: it must outlive the view.
SL_API SLview* slCreateView();
SL_API long slBuildView(SLview* view, PlatDrawSurface* surface, const char* name);
SL_API SLview* slDestroyView(SLview* view);

// View direction and projection.
SL_API void slSetViewPlane(SLview* view, long index);
SL_API void slSetViewAngle(SLview* view, double ax, double ay, double az);
SL_API void slGetViewAngle(SLview* view, double* ax, double* ay, double* az);
SL_API void slSetViewRange(SLview* view, double x1, double y1, double z1, double x2, double y2, double z2);
SL_API void slSetViewSize(SLview* view, int width, int height);
SL_API void slSetViewZoom(SLview* view, double zoom);
SL_API void slSetViewScroll(SLview* view, double fx, double fy);
SL_API void slSetRotateCenterView(SLview* view, double x, double y, double z);

// Drawing frame and render state.
SL_API int slBeginDraw(SLview* view, int clear);
SL_API void slEndDraw(SLview* view, int swap);
SL_API void slRender(long flags);
SL_API void slRenderLightMode(long flags, wchar_t* lights);
SL_API long slInit2DGL();
SL_API void slTerm2DGL();

// Background and gradient back image.
SL_API void slSetBackgroundColor(SLview* view, int r, int g, int b);
SL_API void slSetBackgroundGradColor(SLview* view, int r1, int g1, int b1, int r2, int g2, int b2);
SL_API long slInitViewBackImage(SLview* view);
SL_API long slSetUseBackImage(SLview* view, int on);
SL_API long slCreateViewBackImage(SLview* view);
SL_API long slDestroyViewBackImage(SLview* view);
SL_API long slClearViewBackImage(SLview* view);

// Picking with GL selection: begin, draw with names, end. slEndPick returns the first
// name of the nearest hit, 0 for none. slPickView runs the three steps with the caller's
// drawing and draws again with a larger selection buffer when the hits did not fit.
SL_API int slBeginPick(SLview* view, int x, int y);
SL_API int slEndPick(SLview* view);
SL_API int slPickView(SLview* view, int x, int y, void (*draw)(void* arg), void* arg);

// Screen and world points of the current context; "screen" points have their origin at
// the top left, "GL screen" points at the bottom left.
SL_API tagSLintpos slGetScreenPoint2i(txpos p);
SL_API txpos slGetScreenPoint3f(txpos p);
SL_API tagSLintpos slGetGLScreenPoint2i(txpos p);
SL_API txpos slGetGLScreenPoint3f(txpos p);
SL_API txpos slGetWorldPointFromScreenPoint(int x, int y);
SL_API txpos slGetWorldPoint3f(const txpos* p);

// Other.
SL_API void slSetViewDump(SLview* view, wchar_t* folder);
SL_API const unsigned char* slCheckOpenGLError();
SL_API const unsigned char* slGetOpenGLVersion();
SL_API int slIsSupportOpenGLExtension(wchar_t* name);

// Tile-stock view buffers: count sets (at most 8) for the current window size.
SL_API long slBuildBassViewBuf(SLview* view, long count);
SL_API long slBuildBassViewMdlCmpBuf(SLview* view);
SL_API long slDestroyBassViewBuf(SLview* view);
SL_API long slDestroyBassViewMdlCmpBuf(SLview* view);
