// Boundary-representation solids: a closed surface of triangles held as three growable
// tables (facets, winged edges called wels, vertices) that name each other by index.
// Lifecycle, snapshot, navigation, checks, element geometry, builders, files, measures and
// the conversions to and from meshes.
#pragma once
#include <cstdint>

#include "sl_facets.h"
#include "sl_types.h"

struct SLg3tri;
struct SLg3lseg;

// One triangle, counter-clockwise seen from outside. nrm[0].spare is the facet colour.
struct tagBrepFacets {
    tagNrm8s nrm[3];   // shading normals at vid[0..2]
    int32_t vid[3];
    int32_t wid[3];    // wid[k] joins vid[k] and vid[(k+1) % 3]
    int32_t attr;
    int16_t reserved1;
    uint16_t life;     // bit 0: alive
    int32_t reserved2;
    tagMinMax3 minmax; // box of the three vertices grown by 0.01
    txpos pnrm;        // unit plane normal, (0, 0, 0) when degenerate
};
static_assert(sizeof(tagBrepFacets) == 120);

// One edge with its two wings: fl's loop runs vs->ve and continues with wl; fr's loop runs
// ve->vs and continues with wr.
struct tagBrepWels {
    int32_t vs, ve, wl, wr, fl, fr;
    int32_t reserved1;
    int16_t reserved2;
    uint16_t life;
    tagMinMax3 minmax;
};
static_assert(sizeof(tagBrepWels) == 80);

struct tagBrepVrtxs {
    txpos pos;
    int32_t reserved1;
    int16_t reserved2;
    uint16_t life;
};
static_assert(sizeof(tagBrepVrtxs) == 32);

// The solid. Tables grow in steps of 1000 records; count < capacity after any growth.
struct tagBreps {
    int32_t color;
    tagBrepFacets* ftbl;
    tagBrepWels* wtbl;
    tagBrepVrtxs* vtbl;
    int32_t fcnt, wcnt, vcnt;
    int32_t fcap, wcap, vcap;
    tagMinMax3 minmax;
    int32_t color_sav;
    tagBrepFacets* ftbl_sav;
    tagBrepWels* wtbl_sav;
    tagBrepVrtxs* vtbl_sav;
    int32_t fcnt_sav, wcnt_sav, vcnt_sav;
    int32_t fcap_sav, wcap_sav, vcap_sav;
    tagMinMax3 minmax_sav;
};

// Report of brCHECKtopology: code -10 vertex, -11 wel, -12 facet; ids not concerned are -1.
struct breperrs {
    int32_t code;
    int32_t reserved;
    int32_t vid, wid, fid;
};

struct idlists {
    idlists* next;
    int32_t id;
};

// One wel of a stretch loop. The caller gives wid, vid (where the wel starts along the
// loop; read from there its fl is the moving side) and the band normals nrm1, nrm2 (the
// spare byte of nrm2 is the band facets' colour); the stretch fills the rest.
struct bndrys {
    int32_t wid, vid;
    int32_t movedVid, wid1, wid2, wid3, fid1, fid2;
    tagNrm8s nrm1, nrm2;
};

constexpr uint16_t kBrepAlive = 1;
constexpr double kBrepBoxMargin = 0.01;

// --- lifecycle and snapshot --------------------------------------------------------------
SL_API tagBreps* slCreateBrep();
SL_API tagBreps* slDestroyBrep(tagBreps* solid);
SL_API long slResetBrep(tagBreps* solid);
SL_API long slCopyBrep(tagBreps* target, const tagBreps* source);
SL_API long slSaveBrep(tagBreps* solid);
SL_API long slInitBrep_sav(tagBreps* solid);
SL_API long slRestoreBrep(tagBreps* solid);
SL_API void brRECORY_and_DESTORYbrep(tagBreps* a, tagBreps* b);

// --- tables ------------------------------------------------------------------------------
SL_API long brADDvrtx(tagBreps* solid, long n);
SL_API long brADDwel(tagBreps* solid, long n);
SL_API long brADDfacet(tagBreps* solid, long n);
SL_API long brEXPANDvtbl(tagBreps* solid);
SL_API long brEXPANDwtbl(tagBreps* solid);
SL_API long brEXPANDftbl(tagBreps* solid);
SL_API long brMALLOCfacet(tagBreps* solid, long n);
SL_API long brMALLOCwel(tagBreps* solid, long n);
SL_API long brMALLOCvrtx(tagBreps* solid, long n);
SL_API long brREALLOCfacet(tagBreps* solid, long n);
SL_API long brREALLOCwel(tagBreps* solid, long n);
SL_API long brREALLOCvrtx(tagBreps* solid, long n);
SL_API void brINCRfcnt(tagBreps* solid);
SL_API void brINCRwcnt(tagBreps* solid);
SL_API void brINCRvcnt(tagBreps* solid);
SL_API void brDECRfcnt(tagBreps* solid);
SL_API void brDECRwcnt(tagBreps* solid);
SL_API void brDECRvcnt(tagBreps* solid);
SL_API tagBrepFacets* slGetFacetBrep(tagBreps* solid, unsigned long index);

// --- winged-edge navigation --------------------------------------------------------------
SL_API tagBrepWels brSTNDRZwel(const tagBreps* solid, long v, long w);
SL_API tagBrepWels brRIGHTswel(const tagBreps* solid, const tagBrepWels* e, long* index);
SL_API tagBrepWels brLEFTswel(const tagBreps* solid, const tagBrepWels* e, long* index);
SL_API tagBrepWels brLEFT2swel(const tagBreps* solid, tagBrepWels e, long* index);
SL_API void brGET3SWELccw(const tagBreps* solid, long f, tagBrepWels out[3]);
SL_API long brUPDATEswel(tagBreps* solid, tagBrepWels e, long w);

// --- id lists and the diagnostic hook ----------------------------------------------------
SL_API long brLISTid_front(idlists** head, long id);
SL_API idlists* brFREEidlist(idlists* chain);
SL_API void brINVALIDmsg(const tagBreps* solid, const wchar_t* where, const wchar_t* what);

// --- checks ------------------------------------------------------------------------------
SL_API breperrs* brCHECKtopology(const tagBreps* solid);
SL_API long brIsRightWelFacet(const tagBreps* solid, long* facet);
SL_API long brIsRightVrtxFacet(const tagBreps* solid, long* facet);

// --- element geometry --------------------------------------------------------------------
SL_API txpos brGETnormal_of_facet(const tagBreps* solid, const tagBrepFacets* facet, wchar_t unit);
SL_API txpos slGetNrmFacetBrep(const tagBreps* solid, long facet, wchar_t unit);
SL_API long brSetFacetPlaneUnitNrm(tagBreps* solid);
SL_API void brSetPlaneUnitNrm(tagBreps* solid, long facet);
SL_API long brIsValidPlaneFacetNrm(const tagBreps* solid, long facet);
SL_API txpos nrm8tofpos3(tagNrm8s n);
SL_API long brSetMinMax(tagBreps* solid);
SL_API void brSetObjMinMax(tagBreps* solid);
SL_API void brSetFacetMinMax(tagBreps* solid, long facet);
SL_API void brSetWelMinMax(tagBreps* solid, long wel);
SL_API long slChangeColorBrep(tagBreps* solid, long colour);
SL_API long slChangeColorBrepFacet(tagBreps* solid, long facet, long colour);
SL_API long slSetBrepFattrs(tagBreps* solid, long value);
SL_API long slCountObjBrep(const tagBreps* solid);
// The facet as the kernel's triangle on its stored plane normal (pnrm), and the wel as the
// kernel's segment from vs to ve (its direction follows the kernel's unit-vector setting).
SL_API SLg3tri brGetGeomFacet(const tagBreps* solid, long facet);
SL_API SLg3lseg brGetGeomWel(const tagBreps* solid, long wel);
// Greedy four-colouring in facet order: each facet takes the first of c0..c3 that none of
// its three neighbours holds yet, or 0 when all four are taken. -1 for a null solid.
SL_API long brSet4Color(tagBreps* solid, long c0, long c1, long c2, long c3);

// --- measures and transforms -------------------------------------------------------------
SL_API double slVolumeBrep(const tagBreps* solid);
SL_API double slSurfaceBrep(const tagBreps* solid);
SL_API txpos slGravityBrep(const tagBreps* solid);
SL_API long slMinMaxBrep(txpos* min, txpos* max, const tagBreps* solid);
SL_API long slTransBrep(tagBreps* solid, txpos offset);
// Turns the solid about the axis (i, j, k) through the origin by the angle (degrees,
// counter-clockwise seen from the axis' tip); -1 for a null solid.
SL_API long slRotateBrep(tagBreps* solid, double i, double j, double k, double degrees);
SL_API long slMultMatrixBrep(tagBreps* solid, tagSLm4x4s matrix);
// Foot of the perpendicular from (x, y, z) on the facet's plane.
SL_API long slPerpPointBrepFacet(const tagBreps* solid, const tagBrepFacets* facet, double x, double y, double z,
                                 double* ox, double* oy, double* oz);
// target = source with every vertex moved by thickness along its angle-weighted normal.
SL_API long slThickBrep(tagBreps* target, const tagBreps* source, double thickness);

// --- shading normals, sharp edges and regions ---------------------------------------------
// A sharp edge is a wel whose facets' normals are further apart than the characteristic
// angle (slSetCharAngleBrep below).
using BrepWelCallback = void (*)(tagBreps* solid, long wel);
using BrepFacetCallback = void (*)(tagBreps* solid, long facet);
SL_API long slFlatBrep(tagBreps* solid);
// -202 when the wels round a vertex do not ring it.
SL_API long slSmoothBrep(tagBreps* solid, double creaseDeg);
// Unit normal of every facet entry, allocated with malloc (the caller frees it).
SL_API txpos* brBuildFacetNrmTable(const tagBreps* solid);
SL_API long slBrepCharEdgeProc(tagBreps* solid, BrepWelCallback callback);
// Breadth-first fill across wels not blocked: marks 1 when found, 2 when visited. The
// caller zeroes one mark per facet entry.
SL_API long MarkFacet(long* marks, long start, long unused, const tagBreps* solid, const long* welBlocks);
// Colours the facets 1, 2, ... 11, 0, ... by regions bounded by edges sharper than angle.
SL_API long brIdentifyFacetGroup(tagBreps* solid, double angleDeg);
// Calls back for every facet of the start facet's region (bounded by sharp edges).
SL_API long slBrepSameSurfaceProc(tagBreps* solid, long start, BrepFacetCallback callback);

// The moving side of the loop goes by move (positions from the reference solid, which keeps
// the same vertex numbering) and a band closes the gap: n vertices, 3n wels and 2n facets
// more. Every element is reserved before anything changes. Boxes and plane normals are the
// caller's to refresh. -1 for bad arguments, -202 when a walk around a vertex does not close.
SL_API long brSTRETCH2obj(tagBreps* solid, tagBreps* reference, txpos move, long n, bndrys* loop);

// --- builders ----------------------------------------------------------------------------
SL_API long slBuildBrepBox(tagBreps* solid, double dx, double dy, double dz, long colour, txpos centre);
SL_API long slBuildBrepCylinder(tagBreps* solid, double topDiameter, double bottomDiameter,
                                double height, long colour, long divisions, txpos position);
SL_API long slBuildBrepCone(tagBreps* solid, double diameter, double height, long divisions, long colour,
                            txpos position);
SL_API long slBuildBrepSphere(tagBreps* solid, double diameter, long arcDivisions, long divisions, long colour,
                              txpos position);
// The solid revolved from a profile file (the revolved solids' profile file format).
SL_API long slBuildBrepRvl(tagBreps* solid, const wchar_t* path, long divisions, long colour, txpos position);
SL_API long slBuildBrepDividedBox(tagBreps* solid, double dx, double dy, double dz, long nx, long ny,
                                  long nz, long colour, txpos centre);
SL_API long slBuildBrepStl(tagBreps* solid, const wchar_t* path, long colour, txpos position);
// The outline of a sweep definition file extruded between its levels.
SL_API long slBuildBrepSweep(tagBreps* solid, const wchar_t* path, long colour, txpos position);

// --- files -------------------------------------------------------------------------------
// The solid record as files store it (176 bytes, little-endian, table references 0).
constexpr int32_t kBrepRecordBytes = 176;
SL_API void slBrepRecordImage(const tagBreps* solid, uint8_t out[kBrepRecordBytes]);
// Counts within capacities, finite boxes and coordinates, and every index of a live element
// inside its table: what a solid read from outside must pass before anything walks it.
SL_API bool slBrepTablesFit(const tagBreps* solid);
// The own file: 32-byte UTF-16LE title, the four record sizes, the 176-byte solid record
// (address slots written as 0) and the whole tables up to their capacities.
constexpr long kBrepFileHeaderBytes = 224;
SL_API long slOutputBrep(const wchar_t* path, const tagBreps* solid, const wchar_t* title);
SL_API long slInputBrep(const wchar_t* path, tagBreps* solid, wchar_t* title);
SL_API long slOutputStlBrep(const wchar_t* path, wchar_t mode, const tagBreps* solid);
SL_API long slOutputVRMLBrep(const wchar_t* path, long unused, const tagBreps* solid);

// --- conversions -------------------------------------------------------------------------
SL_API long slCnvBrepToFacet(SLfacet* mesh, const tagBreps* solid);
SL_API tagfacets* slCnvBrepToFacets(const tagBreps* solid);
SL_API long slCnvFacetToBrep(tagBreps* solid, const SLfacet* mesh);
SL_API long slCnvFacetsToBrep(tagBreps* solid, const tagfacets* set);

// --- revolved solids to B-reps -----------------------------------------------------------
struct tagRvlForms;
struct tagRvls;
// Elements 0 .. count-2 run from the axis round to the axis (the last closes along it);
// each sector is placed by the matrix (null: identity) and the position. -1 for fewer than
// three elements or no division, -202 when the result fails the topology check.
SL_API long slCnvRvlElmToBrep(tagBreps* solid, const tagRvlForms* elements, long count, long divisions,
                              txpos position, const tagSLm4x4s* matrix);
// A profile touching the axis, cut into short pieces first; -204 for a ring, -303 when no
// element starts on the axis.
SL_API long slCnvRvlPrimToBrep(tagBreps* solid, const tagRvls* rvl, long divisions, txpos position,
                               const tagSLm4x4s* matrix);
// Any profile: a ring directly, others through slCnvRvlPrimToBrep.
SL_API long slCnvRvlToBrep(tagBreps* solid, const tagRvls* rvl, long divisions, txpos position,
                           const tagSLm4x4s* matrix);
// The profile's full turn in the solid's steps, the z shift added, into the set (its content
// replaced; no steps: empty, 0). -1 for a null set or solid or one without elements.
SL_API long slCnvRvlToFacets(tagfacets* set, const tagRvls* rvl, double zShift);
// The profile turned from angle a to b (degrees; b < a turns clockwise) in the given sectors,
// closed by its area at both ends, into the set (its content replaced). With the helix flag
// the profile advances by pitch every full turn, |angle| / 360 of it at each angle. outward 0
// reverses every normal (the triangles' winding stays). -6 without elements, -1 for fewer
// than three or a profile lying on the axis, the tessellator's code when the area fails.
SL_API long slCnvRvlToDivFacets(tagfacets* set, const tagRvls* rvl, double a, double b, long sectors, long outward,
                                long helix, txpos pitch);
// The same triangles added to the mesh (-1 without elements or for a null mesh).
SL_API long slCnvRvlToDivFacet(SLfacet* mesh, const tagRvls* rvl, double a, double b, long sectors, long outward,
                               long helix, txpos pitch);

// --- turning profiles of B-reps and meshes -----------------------------------------------
// The outline the shape sweeps turning about the line x = 0, y = -offset (B-rep) or the Z
// axis (meshes of triangles); on success it replaces the revolved solid's profile, whose
// old elements go back to the pool. -1 for null arguments or a polygon that is not a triangle.
SL_API long slCnvBrepToRvl(tagRvls* rvl, const tagBreps* solid, double offset);
SL_API long slCnvFacetToRvl(tagRvls* rvl, const SLfacet* mesh, double unused);
SL_API long slCnvFacetsToRvl(tagRvls* rvl, const tagfacets* set, double unused);

// Drawing into the current GL context. Flags: 0x100 vertices as points; else 1 shaded (8
// each facet in its own colour byte, 0x10 flat, 0x40 blended); else edges (0x20 hidden lines
// removed, 0x80 hidden ones dashed and dimmer, 0x40 only sharp and silhouette edges);
// 0x10000000 names each facet or wel by its index and leaves the render state alone.
// -1 for a null solid, else 0.
SL_API long slShowBrep(long flags, const tagBreps* solid);
// The solid clipped by the plane through point (what the normal points to is cut away),
// the cut face filled in the colour when it is 0 or more; slShowBrep's status, else 0.
SL_API long slShowBrepSection(const tagBreps* solid, long colour, txpos point, txpos normal);
// The point under the screen point (top-left origin) on the facet's plane and the facet's
// normal (turned round when its shading normal faces the other way): 1 when the pick ray
// meets the plane from the front, else 0 with nothing written.
struct tagSLintpos;
SL_API long slGetBrepPickResult(const tagBreps* solid, const tagBrepFacets* facet, tagSLintpos screen, txpos* point,
                                txpos* normal);

// Shells: a list of solids drawn together; the nodes do not own their solids.
struct tagBrepLists {
    tagBreps* brep;
    tagBrepLists* next;
};
// A zeroed node; null when memory is short.
SL_API tagBrepLists* slCreateBrepList();
// Splits the solid into its connected shells, each a new solid the caller destroys: the head
// gets the last shell, the nodes after it the others from the last to the first. 0; -1 for a
// null argument or a wel or vertex shared by two shells; -6 for memory (nothing is kept).
SL_API long slBuildBrepList(tagBrepLists* head, const tagBreps* solid);
// Draws every solid of the list as slShowBrep does; 0.
SL_API long slShowBrepList(long flags, const tagBrepLists* list);
SL_API long slCountBrepList(const tagBrepLists* list);
// Frees the nodes, not their solids; null.
SL_API tagBrepLists* slDestroyBrepList(tagBrepLists* list);

// The angle (degrees, 30 at start) between facet normals above which an edge is sharp;
// -1 for a negative angle or a null out.
SL_API long slSetCharAngleBrep(double angle);
SL_API long slGetCharAngleBrep(double* angle);
