// The cut-away view of a B-rep stock: a wedge between two half-planes through a vertical
// axis is left out of the picture and the two cut faces are capped in colour 0 through the
// stencil buffer (drawing the clipped solid with GL_INVERT leaves 1 where the cut plane
// passes through its inside); the removed wedge may be drawn translucent.
#include <GL/gl.h>

#include <cmath>

#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_color.h"
#include "sl_view.h"
#include "txl_stock_brep.h"

namespace {

constexpr long kWholeModes = 0x102; // points or edges: never cut open
constexpr long kFacetColours = 0x8;
constexpr int kHalfTurn = 180, kTurn = 360;

struct Plane {
    double eq[4];
    txpos normal;
};

// The half-space a·x + b·y + d ≥ 0 through the centre with the given normal.
Plane PlaneThrough(const txpos& centre, double nx, double ny)
{
    Plane p{{nx, ny, 0, -(nx * centre.x + ny * centre.y)}, {nx, ny, 0}};
    return p;
}

Plane Reversed(const Plane& p) { return {{-p.eq[0], -p.eq[1], -p.eq[2], -p.eq[3]}, p.normal}; }

// The cap in the half-plane at angle a: from the axis outwards over the solid's height.
struct Cap {
    txpos corner[4];
};

Cap CapAt(const tagBreps* brep, const txpos& centre, double degrees)
{
    txpos lo{}, hi{};
    if (brep)
        slMinMaxBrep(&lo, &hi, brep);
    const double w = 2 * (hi.x - centre.x);
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    const double xs[4] = {0, 0, w, w}, zs[4] = {lo.z, hi.z, hi.z, lo.z};
    Cap cap{};
    for (int i = 0; i < 4; ++i)
        cap.corner[i] = {centre.x + c * xs[i], centre.y + s * xs[i], zs[i]};
    return cap;
}

void DrawCap(const Cap& cap, const Plane& plane)
{
    slSetColor(0);
    glBegin(GL_POLYGON);
    glNormal3d(-plane.normal.x, -plane.normal.y, -plane.normal.z);
    for (const txpos& p : cap.corner)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void ClipBy(GLenum id, const Plane& plane)
{
    glClipPlane(id, plane.eq);
    glEnable(id);
}

void StartCounting()
{
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void CountInsides()
{
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
}

void OnlyInsides()
{
    glShadeModel(GL_FLAT);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// A wedge under half a turn: the kept part is the union of the two half-spaces, one pass each.
void DrawNarrowSection(int mode, const tagBreps* brep, const Plane planes[2], const Cap caps[2])
{
    for (int i = 0; i < 2; ++i) {
        StartCounting();
        ClipBy(GL_CLIP_PLANE0, planes[i]);
        CountInsides();
        glShadeModel(GL_SMOOTH);
        slShowBrep(mode, brep);
        glDisable(GL_CLIP_PLANE0);
        OnlyInsides();
        DrawCap(caps[i], planes[i]);
    }
    glDisable(GL_STENCIL_TEST);
}

// Whether the cap whose plane has this normal faces the viewer.
bool CapFaces(const Plane& plane)
{
    const txpos origin = slGetScreenPoint3f(txpos{0, 0, 0});
    const txpos behind = slGetScreenPoint3f(txpos{-plane.normal.x, -plane.normal.y, -plane.normal.z});
    return !(origin.z < behind.z);
}

// A wedge of half a turn or more: the kept part is the intersection of the half-spaces, so
// one stencil pass counts both caps; only caps facing the viewer are drawn.
void DrawWideSection(int mode, const tagBreps* brep, const Plane planes[2], const Cap caps[2])
{
    const bool faces[2] = {CapFaces(planes[0]), CapFaces(planes[1])};
    const GLenum ids[2] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1};
    StartCounting();
    for (int i = 0; i < 2; ++i)
        if (faces[i])
            ClipBy(ids[i], planes[i]);
    CountInsides();
    glDepthMask(GL_FALSE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    slShowBrep(mode, brep);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glEnable(GL_DEPTH_TEST);
    OnlyInsides();
    for (int i = 0; i < 2; ++i)
        if (faces[i])
            DrawCap(caps[i], planes[i]);
    glDisable(GL_STENCIL_TEST);
    glShadeModel(GL_SMOOTH);
    ClipBy(GL_CLIP_PLANE0, planes[0]);
    ClipBy(GL_CLIP_PLANE1, planes[1]);
    slShowBrep(mode, brep);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
}

// The removed wedge, translucent: inside both reversed half-spaces for a narrow wedge; a
// wide one is the union of the two, drawn a half-space at a time.
void DrawRemoved(int mode, const tagBreps* brep, const Plane planes[2], bool narrow)
{
    const Plane back[2] = {Reversed(planes[0]), Reversed(planes[1])};
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    glShadeModel(GL_SMOOTH);
    const int plain = mode & ~static_cast<int>(kFacetColours);
    if (narrow) {
        ClipBy(GL_CLIP_PLANE0, back[0]);
        ClipBy(GL_CLIP_PLANE1, back[1]);
        slShowBrep(plain, brep);
    } else {
        ClipBy(GL_CLIP_PLANE0, back[0]);
        slShowBrep(plain, brep);
        // the second half-space without what the first pass drew
        ClipBy(GL_CLIP_PLANE0, planes[0]);
        ClipBy(GL_CLIP_PLANE1, back[1]);
        slShowBrep(plain, brep);
    }
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_CLIP_PLANE1);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace

TXL_API int txlShowBrepRvl(int mode, const tagBreps* brep, int section, double a1, double a2, int showRemoved,
                           const txpos* centre)
{
    if ((mode & kWholeModes) || section == 0 || static_cast<int>(a1 - a2) % kTurn == 0) {
        slShowBrep(mode, brep);
        return 0;
    }
    const int span = static_cast<int>(a1 > a2 ? a2 + kTurn : a2) - static_cast<int>(a1);
    const txpos axis = centre ? *centre : txpos{0, 0, 0};
    // plane 1 keeps the side clockwise of the half-plane at a1, plane 2 the side
    // counter-clockwise of the one at a2
    const Plane planes[2] = {PlaneThrough(axis, std::sin(a1 * kDegree), -std::cos(a1 * kDegree)),
                             PlaneThrough(axis, -std::sin(a2 * kDegree), std::cos(a2 * kDegree))};
    const Cap caps[2] = {CapAt(brep, axis, a1), CapAt(brep, axis, a2)};
    const bool narrow = span < kHalfTurn;
    if (narrow)
        DrawNarrowSection(mode, brep, planes, caps);
    else
        DrawWideSection(mode, brep, planes, caps);
    if (showRemoved)
        DrawRemoved(mode, brep, planes, narrow);
    return 0;
}
