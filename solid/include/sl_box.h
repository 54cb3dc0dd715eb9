// Axis-aligned boxes (closed: faces belong to the box), the min-max accumulators that
// collect the box of a stream of points, and unit normals packed into signed bytes.
// The accumulators are per thread: each thread sees its own, from its init to its get.
#pragma once
#include "sl_types.h"

// The same six values as tagMinMax3: min point, then max point.
struct fpos3x2 {
    txpos min, max;
};

struct tagMinMax2 {
    double minx, miny, maxx, maxy;
};

// Note the order: min x, max x, min y, max y.
struct SL2dminmaxDbl {
    double minx, maxx, miny, maxy;
};

// Boxes as records.
SL_API int slIsCross3DMinMaxD(const tagMinMax3* a, const tagMinMax3* b);
SL_API int slIsIn3DMinMaxD(txpos p, const tagMinMax3* box);
SL_API int slGetCross3DMinMaxD(tagMinMax3* out, const tagMinMax3* a, const tagMinMax3* b);
SL_API void slStretch3DMinMaxD(tagMinMax3* box, txpos v);
SL_API void slTranslate3DMinMaxD(tagMinMax3* box, txpos v);
SL_API void slRotate3DMinMaxD(tagMinMax3* box, const tagSLm4x4s* m);
SL_API int slIsIn2DMinMaxD(double x, double y, const tagMinMax2* box);
SL_API long slIsCross2DMinMaxD(const tagMinMax2* a, const tagMinMax2* b);
SL_API SL2dminmaxDbl* slCreate2DMinMaxDbl();
SL_API SL2dminmaxDbl* slDestroy2DMinMaxDbl(SL2dminmaxDbl* box);
SL_API int slIsIn2DMinMaxDbl(double x, double y, const SL2dminmaxDbl* box);
SL_API int slIsCross2DMinMaxDbl(const SL2dminmaxDbl* a, const SL2dminmaxDbl* b);
SL_API int slStretch2DMinMaxDbl(SL2dminmaxDbl* box, double dx, double dy);
SL_API int slGetCross2DMinMaxDbl(SL2dminmaxDbl* out, const SL2dminmaxDbl* a, const SL2dminmaxDbl* b);
// Draws the rectangle's outline into the current GL context with colour index `colour`.
SL_API int slShow2DMinMaxDbl(const SL2dminmaxDbl* box, int colour);

// The D accumulator (3D and 2D feeds share x, y and the first-point flag).
SL_API void slInitMinMaxD();
SL_API void slSetMarginMinMaxD(double margin);
SL_API double slGetMarginMinMaxD();
SL_API void slCompPoint3DMinMaxD(txpos p);
SL_API void slCompPoint2DMinMaxD(double x, double y);
SL_API void slGet3DMinMaxD(tagMinMax3* out);
SL_API void slGet2DMinMaxD(tagMinMax2* out);
// The Dbl accumulator.
SL_API int slSetMarginMinMaxDbl(double margin);
SL_API int slGetMarginMinMaxDbl(double* out);
SL_API int slInitMinMaxDbl();
SL_API int slCompPoint2DMinMaxDbl(double x, double y);
SL_API int slGet2DMinMaxDbl(SL2dminmaxDbl* out);
// The point accumulator, and the same update on a caller's record.
SL_API void slInitMinMaxPoint();
SL_API void slCompMinMaxPoint(txpos p);
SL_API txpos slGetMinPoint();
SL_API txpos slGetMaxPoint();
SL_API void slInitMinMaxPointExt2(fpos3x2* b);
SL_API fpos3x2* slCompMinMaxPointExt(fpos3x2* b, txpos p);

// Packed normals: component * 127 truncated toward zero; components outside [-1, 1]
// are clamped first so a slightly long vector cannot wrap to the opposite sign.
SL_API tagNrm8s slFPos3ToNrm8(txpos n);
SL_API tagNrm8s fpos3tonrm8(txpos n);
SL_API tagNrm8s slFPos3ToFltAry(float* v);
SL_API tagNrm8s slFPos3ToDblAry(double* v);
SL_API txpos slNrm8ToFPos3(tagNrm8s n);
SL_API tagNrm8s slInvertNrm8(tagNrm8s n);
SL_API tagNrm8s invertnrm8(tagNrm8s n);
// 256 entries indexed by a byte's unsigned value: the signed value / 127, three decimals.
SL_API double* slGetNrm8ToDoubleTbl();
SL_API void slFPos3ToNrm8x2(txpos n, char* out);
SL_API txpos slNrm8x2ToFPos3(char* in);
SL_API void slInvertNrm8x2(char* p);
SL_API void slInvertNrm8x2Both(char* p, char* q);
