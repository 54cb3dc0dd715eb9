// Markers drawn over a view's scene: arrows, the axis cross, 2D marks, a ruler, text,
// circles and axis widgets. They draw into the GL context current on the thread.
#pragma once
#include "sl_view.h"

// Mark kinds of slDrawMarkGL; kSlMarkFilledQuarters adds two filled quarters to a circle.
constexpr int kSlMarkArrowHead = 1;
constexpr int kSlMarkSquare = 2;
constexpr int kSlMarkCircle = 3;
constexpr int kSlMarkFilledQuarters = 0x20000000;

SL_API long slDrawArrowGL(txpos start, txpos direction, double length, int lineWidth);
SL_API long slDrawAxisGL(SLview* view);
SL_API long slDrawMarkGL(SLview* view, tagSLintpos* point, double angle, int kind, float* colour);
SL_API long slDrawRulerGL(txpos origin, tagSLm4x4s* plane, int* quadrantStyles, double finePitch,
                          double coarsePitch, double fineAngle, double coarseAngle, float* colour);
SL_API long slDrawPointStringGL(wchar_t* text, SLview* view, tagSLintpos* point, tagSLintpos* offset);
SL_API long slDrawStringGL(SLview* view, const wchar_t* text, int x, int y);
SL_API void slDrawChar(SLview* view, wchar_t c);
// The first count characters of text at the raster position (x, y) through the view's font
// lists; nothing while the font is not built.
SL_API void slGlCallCharLists(const SLview* view, float x, float y, const wchar_t* text, unsigned count);

SL_API SLcircle* slCreateCircle();
SL_API SLcircle* slDestroyCircle(SLcircle* circle);
SL_API long slBuildCircle(SLcircle* circle, double radius, txpos* centre, tagSLm4x4s* matrix, unsigned long colour);
SL_API long slSetColorCircle(SLcircle* circle, unsigned long colour);
SL_API void slDrawCircle(SLcircle* circle);
SL_API void slDrawInstantCircle(double radius);

// Axis widgets: place with slSetPosWorldGLAxis, then draw in 2D mode with slShowGLAxis.
SL_API SLglaxis* slCreateGLAxis();
SL_API SLglaxis* slDestroyGLAxis(SLglaxis* axis);
SL_API long slInitGLAxis(SLglaxis* axis);
SL_API long slSetColorGLAxis(SLglaxis* axis, int xr, int xg, int xb, int yr, int yg, int yb, int zr, int zg, int zb);
SL_API long slSetDrawGLAxis(SLglaxis* axis, long bits);
SL_API long slSetDrawArrowGLAxis(SLglaxis* axis, long bits);
SL_API long slSetDrawCharGLAxis(SLglaxis* axis, int bits);
SL_API long slSetSizeGLAxis(SLglaxis* axis, int size);
SL_API long slSetAxisCharGLAxis(SLglaxis* axis, const wchar_t* x, const wchar_t* y, const wchar_t* z);
SL_API long slSetMatrixGLAxis(SLglaxis* axis, tagSLm4x4s* matrix);
SL_API void slSetPosWorldGLAxis(SLglaxis* axis, SLview* view, txpos p);
SL_API void slShowGLAxis(SLglaxis* axis, SLview* view);
// The orientation triad in the lower left 100 x 100 pixels; its list belongs to the view.
SL_API void slShowCustomGLAxis(SLview* view);
SL_API void slDestroyCustomGLAxis(SLview* view);
