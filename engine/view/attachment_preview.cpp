// The index-head preview: the attachment record the dialog describes, its tool point P and
// direction D by kind, and the drawing of both in the preview view.
#include "view/attachment_preview.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "sl_angle.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_view.h"
#include "sl_view_overlay.h"
#include "txl_attach.h"

#include <GL/gl.h>
#include "core/engine_status.h"

namespace {

constexpr double kArrowLength = 100.0, kGuideLength = 300.0;
constexpr long kAttachmentColour = 2, kAttachmentShowFlags = 20;
constexpr double kThinBox = 1e-10;

// One instance is shared by all the functions below. pvBuildIndexHead fills it, drawing and
// fitting only read it and do nothing unless built is set, and pvFreeAttachmentPreview returns it
// to these defaults.
struct PreviewState {
    tagAttachment* object = nullptr;
    bool built = false;
    AttachmentPreviewArrow arrow;
    bool guide = false; // the extended universal head's guide line
    txpos guidePoint{0, 0, 0};
    double guideTilt = 0.0; // about X, degrees
};
PreviewState g_preview;

// Right-handed turn in degrees, like rotY and rotZ: {0, 1, 0} turned by 90 becomes {0, 0, 1}.
txpos rotX(const txpos& v, double deg)
{
    const double c = std::cos(deg * kDegree), s = std::sin(deg * kDegree);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
txpos rotY(const txpos& v, double deg)
{
    const double c = std::cos(deg * kDegree), s = std::sin(deg * kDegree);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}
txpos rotZ(const txpos& v, double deg)
{
    const double c = std::cos(deg * kDegree), s = std::sin(deg * kDegree);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

// P, D and the angle about Z of a kind; false for a kind without a preview.
bool arrowOfKind(long kind, const double* s, PreviewState& p)
{
    AttachmentPreviewArrow& a = p.arrow;
    p.guide = false;
    switch (kind) {
    case kAttachStdType1: a = {{s[0], 0, -s[2]}, {1, 0, 0}, s[7]}; return true;
    case kAttachStdType2: {
        const double t = s[4] * kDegree;
        // The point lies s[3] along the direction from {0, 0, -s[2]}. With s[2] = 50, s[3] = 100
        // and s[4] = 30 it is about {86.6, 0, -100}, and the direction is {0.866, 0, -0.5}.
        a = {{s[3] * std::cos(t), 0, -(s[3] * std::sin(t) + s[2])}, {std::cos(-t), 0, std::sin(-t)}, s[5]};
        return true;
    }
    case kAttachIdxStl: case kAttachIdxStep: a = {{s[0], s[1], s[2]}, {s[3], s[4], -s[5]}, s[6]}; return true;
    case kAttachStdStl: case kAttachStdBox: case kAttachStdCyl: case kAttachStdStep:
        // The tool point stays at the origin and s[10] tilts the direction in the XZ plane: 0
        // gives -Z, 90 gives -X.
        a = {{0, 0, 0}, {-std::sin(s[10] * kDegree), 0, -std::cos(s[10] * kDegree)}, 0};
        return true;
    case kAttachUniversal: case kAttachUniversalStep: a = {{0, 0, -(s[1] + s[0])}, {0, 0, -1}, s[2]}; return true;
    case kAttachUnivPdif: case kAttachUnivPdifStep: a = {{0, s[3], -(s[1] + s[0])}, {0, 0, -1}, s[2]}; return true;
    case kAttachUnivEx: case kAttachUnivExStep:
        // The innermost call acts first, so the turn about Y precedes the one about X. With s[7] =
        // 90 and s[6] = 0 the direction becomes -X.
        a = {{s[0], s[1], -s[2]}, rotX(rotY(rotZ({0, 0, -1}, -s[8]), s[7]), -s[6]), s[10]};
        p.guide = true;
        // The guide point takes the same turn about X that guideTilt later gives the line, so both
        // tilt together.
        p.guidePoint = rotX({s[3], s[4], -s[5]}, -s[9]);
        p.guideTilt = -s[9];
        return true;
    default: return false;
    }
}

// Reads values up to index 14, so the caller must pass at least 15. A null files array, or a null
// entry in it, becomes an empty path.
void fillRecord(tagAttachParam& r, long kind, const double* values, const wchar_t* const* files)
{
    r.kind = static_cast<int32_t>(kind);
    std::copy(values, values + kTxlAttachParams, r.params);
    r.linTol[0] = values[11], r.linTol[1] = values[12];
    r.angTol[0] = values[13], r.angTol[1] = values[14];
    for (int f = 0; f < 3; ++f) {
        const wchar_t* from = files && files[f] ? files[f] : L"";
        // A path too long for its field is cut, leaving room for the terminator.
        const size_t n = std::min(std::wcslen(from), std::size(r.paths[f]) - 1);
        std::wmemcpy(r.paths[f], from, n);
        r.paths[f][n] = 0;
    }
}

void widen(txpos& lo, txpos& hi, const txpos& p)
{
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

} // namespace

long pvBuildIndexHead(long kind, const double* values, const wchar_t* const* files, bool buildFacets)
{
    PreviewState& p = g_preview;
    // The attachment is created on first use and then refilled by later builds until it is freed.
    if (!p.object && !(p.object = txlCreateAttachment()))
        return kNoIndex;
    if (!values || !arrowOfKind(kind, values, p))
        return kNoIndex;
    // Cleared before the record changes, so a build that fails at either step below leaves nothing
    // to draw or fit.
    p.built = false;
    fillRecord(*p.object->param, kind, values, files);
    if (buildFacets) {
        if (const long r = txlBuildAttachmentFacet(p.object); r != 0)
            return r;
    }
    const long r = txlBuildAttachmentParam(p.object);
    p.built = r == 0;
    return r;
}

// The reference is to the shared state, so what it shows changes with a later build or free.
const AttachmentPreviewArrow& pvAttachmentArrow() { return g_preview.arrow; }

void pvDrawAttachmentCallback()
{
    const PreviewState& p = g_preview;
    if (!p.object || !p.built)
        return;
    txlShowAttachment(p.object, kAttachmentColour, kAttachmentShowFlags);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    // Without the depth test the guide and arrow stay visible through the solids drawn before
    // them. Lighting is off so that the plain red applies.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor3ub(255, 0, 0);
    glPushMatrix();
    // Turns the guide and the arrow together; the attachment was drawn before this and is
    // unaffected.
    glRotated(p.arrow.angle, 0, 0, 1);
    if (p.guide) {
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(3, 0xAAAA);
        // The line starts along +Y and is tilted about X: a tilt of -90 makes it run 300 along -Z.
        const txpos along = rotX({0, kGuideLength, 0}, p.guideTilt);
        glBegin(GL_LINES);
        glVertex3d(p.guidePoint.x, p.guidePoint.y, p.guidePoint.z);
        glVertex3d(p.guidePoint.x + along.x, p.guidePoint.y + along.y, p.guidePoint.z + along.z);
        glEnd();
        // Switched off here so that what is drawn next does not inherit the dashes.
        glDisable(GL_LINE_STIPPLE);
        glPointSize(4);
        glBegin(GL_POINTS);
        glVertex3d(p.guidePoint.x, p.guidePoint.y, p.guidePoint.z);
        glEnd();
    }
    slDrawArrowGL(p.arrow.point, p.arrow.direction, kArrowLength, 1);
    glPointSize(4);
    glBegin(GL_POINTS);
    glVertex3d(p.arrow.point.x, p.arrow.point.y, p.arrow.point.z);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

void pvFitAttachmentView(SLview* view)
{
    const PreviewState& p = g_preview;
    if (!view || !p.object || !p.built)
        return;
    // Starting both corners at the origin keeps the origin inside the box and gives widen a real
    // point to compare with.
    txpos lo{0, 0, 0}, hi{0, 0, 0};
    widen(lo, hi, rotZ(p.arrow.point, -p.arrow.angle));
    for (int part = 0; part < 2; ++part) {
        const tagfacets* f = p.object->facets[part];
        // A part without facets, or whose extents cannot be read, is skipped; the others still
        // count.
        txpos a{}, b{};
        if (!f || slGetMinMaxFacets(&a, &b, f) != 0)
            continue;
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of corner picks the low or high end of one axis: 5 gives {b.x, a.y, b.z}.
            // All eight corners are transformed because a rotated box can reach its extremes at
            // any of them.
            const txpos c{corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z};
            widen(lo, hi, slMultiM4x4(c, &p.object->pose->partTransform[part]));
        }
    }
    if (hi.x - lo.x < kThinBox || hi.y - lo.y < kThinBox || hi.z - lo.z < kThinBox)
        return;
    slSetViewRange(view, hi.x, hi.y, hi.z, lo.x, lo.y, lo.z);
}

void pvFreeAttachmentPreview()
{
    g_preview.object = txlDestroyAttachment(g_preview.object);
    // Clears the object and built together, so the next build starts with a new attachment.
    g_preview = PreviewState{};
}
