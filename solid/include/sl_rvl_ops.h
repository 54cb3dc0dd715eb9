// Operations on revolved solids (sl_rvl.h): appending elements and dividing
// lines and arcs into pieces, building from shapes and profile files, the
// turning subtraction, measures, transforms, conversions and the outline
// tidying. Every operation draws its element records from the solid pool and
// runs on one thread at a time.
#pragma once
#include <cstdint>

#include "sl_matrix.h"
#include "sl_rvl.h"

struct tagWireframe;
struct SLfacet;

// ---- Status codes: the kRvlErr rows of sl_status_codes.h ---------------------------

// ---- Build kinds ----------------------------------------------------------------
constexpr int32_t kRvlBuildFrustum = 301;
constexpr int32_t kRvlBuildProfileFile = 1000;
constexpr int32_t kRvlBuildStl = 1002;
constexpr int32_t kRvlBuildDxf = 1004;

// Normal sides: 400 keeps normals out of the material, 401 flips them.
constexpr int32_t kRvlSideOut = 400;
constexpr int32_t kRvlSideIn = 401;

// slSetRvlBegin mode bits.
constexpr int32_t kRvlBeginNearest = 0x01;
constexpr int32_t kRvlBeginRadialMinX = 0x02;
constexpr int32_t kRvlBeginRadialMaxX = 0x04;
constexpr int32_t kRvlBeginAxialMinZ = 0x08;
constexpr int32_t kRvlBeginAxialMaxZ = 0x10;
constexpr int32_t kRvlBeginAfter = 0x20;
constexpr int32_t kRvlBeginSplit = 0x40;
constexpr int32_t kRvlBeginGiven = 0x80;

// Section axis codes.
constexpr int32_t kRvlSectionX = 601;
constexpr int32_t kRvlSectionY = 602;
constexpr int32_t kRvlSectionZ = 603; // as any other code

// The stop value a division callback stores to end an arc's division: kRvlStopDivision
// (sl_status_codes.h).

// ---- Record setters, section and first element ----------------------------------
// Each writes the value into every element and returns the element count (0 for null).
SL_API long slSetRvlState(tagRvls* solid, uint16_t state);
SL_API long slSetRvlAttr(tagRvls* solid, int32_t attr);
SL_API long slSetRvlAux(tagRvls* solid, void* pointer);
SL_API double slGetSubGrid(const tagRvls* solid);
SL_API void slSetSubGrid(tagRvls* solid, double grid); // stores |grid|
SL_API void slResetSubGrid(tagRvls* solid);
// Switch of the subtraction's box pre-test (on at start); returns 0.
SL_API long slCheckMinMaxOnOff4Subt(long on);
SL_API void slSetRvlSection(tagRvls* solid, int32_t axis, const txpos& point, int32_t side, int32_t color);
SL_API void slClearRvlSection(tagRvls* solid);
// Makes an element the first of the profile: 0, kRvlErrNoElement, or -6.
SL_API long slSetRvlBegin(tagRvls* solid, int32_t mode, txpos point, tagRvlForms* element);

// ---- Dividing and appending -----------------------------------------------------
// Called once per piece; storing kRvlStopDivision in *stop ends an arc's division.
using SLrvlPieceFn = void (*)(txpos start, txpos end, txpos startNormal, txpos endNormal, long color, long bits,
                              tagRvlAux aux, long kind, txpos center, double radius, long* stop);
SL_API void slRvl2Lines(long kind, txpos start, txpos end, txpos center, long color, long bits, tagRvlAux aux,
                        SLrvlPieceFn callback, long division);
// The same division handing a caller's context to every piece instead of colour, bits and
// element data.
using SLrvlPieceSink = void (*)(void* context, txpos start, txpos end, txpos startNormal, txpos endNormal, long kind,
                                txpos center, double radius, long* stop);
SL_API void slRvlDivideWith(long kind, txpos start, txpos end, txpos center, long division, SLrvlPieceSink sink,
                            void* context);
// Arc division mode: 1 divides arcs into equal pieces, anything else by a fixed step.
SL_API void slSetRvlArcDiv(unsigned char mode);
SL_API long slGetArcDivCnt(double radius, double tolerance, long minimum, long maximum);
// Appends the pieces of one line or arc to the end of the list *head names. 0,
// or -6 when the pool gave no record for a piece (the pieces that had records
// stay).
SL_API long slPutRvlForm(tagRvlForms** head, long kind, txpos start, txpos end, txpos center, long color, long bits,
                         tagRvlAux aux, long division);

// ---- Building -------------------------------------------------------------------
SL_API long slBuildRvl(tagRvls* solid, int32_t kind, double a, double b, double c, const wchar_t* path, int32_t color);

// ---- Transforms -----------------------------------------------------------------
SL_API long slReverseRvl(tagRvls* solid, int32_t side);
SL_API void slRefineNrm(tagRvlForms* element, int32_t side);
SL_API void slMirrorXRvl(tagRvls* solid);
SL_API void slMirrorZRvl(tagRvls* solid);
SL_API tagRvlForms* slRotateRvlForm(const tagRvlForms* first, double degrees);
SL_API void slRotRvlform(tagRvlForms* first, const tagSLm4x4s* matrix);
SL_API void slTransRvl(tagRvls* solid, txpos offset);
SL_API void slTransRvlform(tagRvlForms* first, txpos offset);
SL_API txpos slGetRvlStepPos(const txpos* point, double s, double c);
// Refuses angles <= 0 (returns 0.0, step count unchanged).
SL_API double slSetRvlStepAngle(tagRvls* solid, double degrees);
SL_API double slGetRvlStepAngle(const tagRvls* solid);
SL_API long slUnitColorRvl(tagRvls* solid, int32_t color);

// ---- Measures -------------------------------------------------------------------
SL_API void slGetRvlMinMax(const tagRvls* solid, double* zmin, double* zmax, double* xmin, double* xmax);
SL_API void slGetRvlMinMaxX(const tagRvls* solid, double* xmin, double* xmax);
SL_API long slIsRvlTorus(const tagRvls* solid);
SL_API double slLengthRvl(const tagRvls* solid);
SL_API double slVolumeRvl(const tagRvls* solid);
SL_API double slSurfaceRvl(const tagRvls* solid);
SL_API txpos slGravityRvl(const tagRvls* solid);
SL_API tagRvlForms* slFindRvlAttr(tagRvls* solid, int32_t mask, long n);
SL_API tagRvlForms* slFindRvlState(tagRvls* solid, int16_t mask, long n);

// ---- Turning subtraction and its checks -----------------------------------------
// Cuts the tool's profile out of the
// stock's: 1 cut, 0 no cut, or a negative code.
SL_API long slSubtRvl(tagRvls* stock, tagRvls* tool);
// 0 the move may be subtracted whole, 1 it must be divided, 2 refused; -101 for
// null.
SL_API long slRvlDivideCheck(const tagRvls* stock, const tagRvls* tool);
SL_API long slContactRvl(const tagRvls* a, const tagRvls* b, tagRvlForms** elementA, tagRvlForms** elementB,
                         double tolerance);
SL_API tagRvlForms* slIsInStartPosRvl(const tagRvls* a, const tagRvls* b);

// ---- Conversions ----------------------------------------------------------------
SL_API long slCnvRvlToWireFrame(const tagRvls* solid, tagWireframe* wireframe);
SL_API long slCnvWireFrameToRvl(tagRvls* solid, tagWireframe* wireframe, long plane, int16_t shift);
// Adds the solid's surface, swept in its step count, to the mesh as outward-facing
// triangles with zOffset added to every z; -5 for an element off the half-plane.
SL_API long slCnvRvlToFacet(SLfacet* mesh, const tagRvls* solid, double zOffset);
// Adds the open band of the solid's surface from `from` to `to` degrees about Z (no end
// caps, normals toward the axis) to the mesh, two triangles per element and step, the last
// step as wide as what remains. -1 for a null or empty argument, angles outside 0..360 or
// to <= from; else the mesh's box result. For callers outside the system.
SL_API long slCnvRvlToDuctFacet(SLfacet* mesh, const tagRvls* solid, double from, double to);
SL_API tagRvls* slDeleteZeroRvlForm(tagRvls* solid, double tolerance);

// ---- Outline rebuilding ------------------------------------------------------------
// Tidies the source's profile into the destination (built aside, installed on success):
// arc runs become one arc in 10-degree pieces, gaps are closed at intersections. Mode 1
// installs one-piece lines that keep their arc data, bridged where they do not meet.
// 0, or -1 for a null solid, a missing record or a failed pass.
SL_API long slRefreshRvl(tagRvls* destination, const tagRvls* source, int mode);
// The outer envelope of overlapping elements as a new chain of lines from the largest
// radius; *result the step count, or -6, -105, -106, -107 (null returned).
SL_API tagRvlForms* slGetRidge(const tagRvlForms* elements, long count, long* result, double tolerance);
// The outer closed loop around unordered segments (start and end read; those reaching
// x < 0 ignored) as a new chain of lines running clockwise, attr 3; *result the count,
// or -6 / -107 (the refinement did not settle) with null returned.
SL_API tagRvlForms* slGetOuterLoop(const tagRvlForms* segments, int count, int* result, double tolerance);

// ---- Drawing (on the thread whose GL context is current) ----------------------------
// Mode bits: 0x10000000 pick names, 8 element colours, 1 shaded, 2 lines, 0x2000 fill.
// With section, the sector from startAngle to endAngle with capped cut faces and, when
// transparent, the rest blended. 0; -1 for no solid or no elements; -6 without a tessellator.
SL_API long slShowRvl(int mode, tagRvls* solid, int section, double endAngle, double startAngle, int transparent);
SL_API long slShowRvlContour(long mode, tagRvls* solid);
SL_API long slShowRvlForm(const tagRvlForms* first);
// The solid cut by its section plane, the cut closed by the section's cap colour.
SL_API long slShowRvlSection(int mode, tagRvls* solid);
