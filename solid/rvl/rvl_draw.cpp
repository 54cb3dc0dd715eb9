// Drawing a revolved solid through OpenGL: the profile swept band by band, the section's
// sector with capped cut faces and an optional transparent remainder, the contour, a bare
// element chain, and the stencil-capped section plane.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "rvl/rvl_internal.h"
#include "sl_color.h"
#include "sl_view.h"
#include "sl_view_tess.h"

namespace {

constexpr long kPickMode = 0x10000000;
constexpr long kElementColors = 8;
constexpr float kBandAlpha = 0.52f;

void Vertex(const txpos& p, const txpos& n)
{
    // OpenGL attaches the current normal to a vertex when the vertex is issued, so the normal must
    // come first.
    glNormal3d(n.x, n.y, n.z);
    glVertex3d(p.x, p.y, p.z);
}

void SetBandColor(int index)
{
    float rgba[4] = {0, 0, 0, 1};
    slGetColor(index, rgba);
    // The band alpha is put into the colour entry just long enough for slSetColor to use it. The
    // alpha read above is then restored, so other users of that colour are unaffected.
    slSetAlpha(index, kBandAlpha);
    slSetColor(index);
    slSetAlpha(index, rgba[3]);
}

// Joins each element to its counterpart in the copy turned by one step. Both chains are walked
// together, so they must hold the same elements in the same order.
void DrawBand(long mode, const tagRvls& solid, const tagRvlForms* turned)
{
    bool first = true;
    int color = 0;
    const tagRvlForms* b = turned;
    for (const tagRvlForms* a = solid.forms; a && b; a = a->next, b = b->next) {
        // An element with neither end above the axis sweeps no visible surface.
        if (a->start.x <= 0 && a->end.x <= 0)
            continue;
        const int wanted = (mode & kElementColors) ? a->color : solid.color;
        // The colour is set only when it changes. The first flag is needed because 0 may itself be
        // the wanted colour.
        if (first || wanted != color) {
            color = wanted;
            first = false;
            SetBandColor(color);
        }
        // Names may not be changed between glBegin and glEnd, so this stands before the triangles.
        if (mode & kPickMode)
            glLoadName(a->id);
        // Two triangles share the diagonal from the turned start to the unturned end. If one end
        // lies on the axis, one of them shrinks to nothing.
        glBegin(GL_TRIANGLES);
        Vertex(a->start, a->startNormal);
        Vertex(b->start, b->startNormal);
        Vertex(a->end, a->endNormal);
        Vertex(b->start, b->startNormal);
        Vertex(b->end, b->endNormal);
        Vertex(a->end, a->endNormal);
        glEnd();
    }
}

void DrawCap(GLUtesselator* tess, const tagRvls& solid, float angle, double normalY)
{
    // The profile is turned about z into the plane of the cut. The polygon must be ended before
    // the matrix is popped, as the tessellator issues its vertices under the current matrix.
    glPushMatrix();
    glRotatef(angle, 0, 0, 1);
    glNormal3d(0, normalY, 0);
    slBeginPolygonGLTess(tess);
    for (const tagRvlForms* f = solid.forms; f; f = f->next)
        slPushVertexGLTess(tess, f->start);
    slEndPolygonGLTess(tess);
    glPopMatrix();
}

long DrawCaps(const tagRvls& solid, float start, float end)
{
    const GLfloat grey[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, grey);
    GLUtesselator* tess = slCreateGLTess();
    if (!tess)
        return kSlErrNoMemory;
    // The profile lies in a plane of constant y, so the tessellator is told the normal instead of
    // working it out. The two caps then get opposite lighting normals, as they face away from each
    // other.
    gluTessNormal(tess, 0, -1, 0);
    DrawCap(tess, solid, start, -1);
    DrawCap(tess, solid, end, 1);
    slDestroyGLTess(tess);
    return kSlOk;
}

// Bands from k = increment + from while k <= to. A step below one degree counts by the
// real step, so the count still ends.
template <typename Band>
void Sweep(float step, double from, double to, Band band)
{
    const double whole = std::trunc(step);
    const double increment = whole >= 1 ? whole : step;
    // With a step of 15 from 90 to 180, k runs from 105 to 180 and gives six bands. The rotations
    // add up in the current matrix, so the caller has to push and pop it around the sweep.
    for (double k = increment + from; k <= to; k += increment) {
        band();
        glRotatef(step, 0, 0, 1);
    }
}

} // namespace

static long ShowRvlUnguarded(int mode, tagRvls* solid, int section, double endAngle, double startAngle, int transparent)
{
    // The step count is a divisor below, so zero and negative counts are refused.
    if (!solid || !solid->forms || solid->stepCount <= 0)
        return kSlErrGeneral;
    const float step = 360.0f / static_cast<float>(solid->stepCount);
    const double start = section ? startAngle : 0.0;
    const double end = section ? endAngle : 360.0;
    const double from = std::trunc(start);
    // A section passing through zero gets its end raised by a turn: 300 to 60 becomes 300 to 420,
    // eight bands at 15 degrees.
    double to = std::trunc(end);
    if (to < from)
        to += 360;
    // This copy, one step further round, is the other edge of every band. It is owned here and
    // freed at the end, also when the caps fail.
    tagRvlForms* turned = slRotateRvlForm(solid->forms, step);
    if (!turned)
        return kSlErrNoMemory;
    const bool pick = (mode & kPickMode) != 0;
    // The elements need their numbers before drawing, because DrawBand loads them as pick names.
    if (pick)
        slNumberingRvlForm(solid);
    slRender(mode);
    auto band = [&] { DrawBand(mode, *solid, turned); };
    glPushMatrix();
    glRotatef(static_cast<float>(start), 0, 0, 1);
    Sweep(step, from, to, band);
    glPopMatrix();
    long status = kSlOk;
    // Cut faces are left out when picking, as they belong to no single element.
    if (section && !pick)
        status = DrawCaps(*solid, static_cast<float>(start), static_cast<float>(end));
    if (status == kSlOk && section && !pick && transparent) {
        glPushMatrix();
        glRotatef(static_cast<float>(end), 0, 0, 1);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_BLEND);
        // Depth writing is off so that the transparent remainder does not hide what is drawn
        // behind it later. It must be switched on again, or later drawing would leave no depth.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
        // The remainder runs from the end of the section round to its start: 90 to 180 leaves 180
        // to 450, eighteen bands at 15 degrees. Equal angles leave no band.
        const double limit = from < to ? from + 360 : from;
        Sweep(step, to, limit, band);
        glPopMatrix();
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    slFreeRvlForm(turned);
    return status;
}

// Each element is drawn twice, as stored and mirrored in x, which gives both halves of the
// outline.
SL_API long slShowRvlContour(long mode, tagRvls* solid)
{
    if (!solid)
        return kSlErrGeneral;
    const bool pick = (mode & kPickMode) != 0;
    if (pick)
        slNumberingRvlForm(solid);
    slRender(mode);
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        // An element lying on the axis would fall on its own mirror image, so it is left out.
        if (f->start.x == 0 && f->end.x == 0)
            continue;
        // With bit 0x100 set, the colour already current is kept.
        if (!(mode & 0x100))
            slSetColor(f->color);
        if (pick) {
            // Leaves two names on the stack, the element's id and below it in detail 0 for the
            // stored half or 1 for the mirrored one. glLoadName replaces the top entry, so the
            // caller must have put one name on the stack already.
            glLoadName(f->id);
            glPushName(f->id);
            glLoadName(0);
        }
        glBegin(GL_LINES);
        glVertex3d(f->start.x, f->start.y, f->start.z);
        glVertex3d(f->end.x, f->end.y, f->end.z);
        glEnd();
        if (pick)
            glLoadName(1);
        glBegin(GL_LINES);
        glVertex3d(-f->start.x, f->start.y, f->start.z);
        glVertex3d(-f->end.x, f->end.y, f->end.z);
        glEnd();
        // Brings the stack back to its former depth, so it does not grow with each element.
        if (pick)
            glPopName();
    }
    return kSlOk;
}

SL_API long slShowRvlForm(const tagRvlForms* first)
{
    if (!first)
        return kSlErrGeneral;
    slSetColor(0);
    slRender(2);
    glBegin(GL_LINE_STRIP);
    glNormal3f(0, -1, 0);
    glVertex3d(first->start.x, first->start.y, first->start.z);
    // After the first start only end points are issued, so the strip is true to the chain when
    // each element begins where the previous one ended.
    for (const tagRvlForms* f = first; f; f = f->next) {
        glNormal3f(0, -1, 0);
        glVertex3d(f->end.x, f->end.y, f->end.z);
    }
    glEnd();
    return kSlOk;
}

SL_API long slShowRvlSection(int mode, tagRvls* solid)
{
    if (!solid)
        return 0;
    const tagRvlSection* section = solid->section;
    if (!section)
        return slShowRvl(mode, solid, 0, 0, 0, 0);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    const GLdouble plane[4] = {section->a, section->b, section->c, section->d};
    // OpenGL transforms the plane by the modelview matrix current at this call, so the solid's
    // matrix must already be set. The half with a non-negative plane value is kept.
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Each surface fragment flips the stencil, whatever the depth test says. A pixel covered by
    // two surfaces ends at 0, and one whose front surface is cut away ends at 1.
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    const long status = slShowRvl(mode, solid, 0, 0, 0, 0);
    // The cap lies in the clipping plane itself, so clipping must be off before it is drawn.
    glDisable(GL_CLIP_PLANE0);
    if (mode != kPickMode) {
        // Where an odd number of the solid's surfaces lies in front, the cap closes the cut.
        glShadeModel(GL_FLAT);
        glStencilFunc(GL_EQUAL, 1, 1);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        slSetColor(section->color);
        glBegin(GL_POLYGON);
        // The plane's normal points into the kept half, so it is negated to make the cap face the
        // side that was cut away.
        glNormal3d(-section->a, -section->b, -section->c);
        for (const txpos& c : section->corners)
            glVertex3d(c.x, c.y, c.z);
        glEnd();
    }
    glDisable(GL_STENCIL_TEST);
    return status;
}

SL_API long slShowRvl(int mode, tagRvls* solid, int section, double endAngle, double startAngle, int transparent)
{
    return rvl::NoThrow<long>(
        kSlErrNoMemory, [&] { return ShowRvlUnguarded(mode, solid, section, endAngle, startAngle, transparent); });
}
