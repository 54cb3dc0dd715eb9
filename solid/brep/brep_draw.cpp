// Drawing a B-rep solid into the current OpenGL context: its vertices as points, its facets
// shaded, or its edges (all of them, or only the sharp and silhouette ones), optionally
// with hidden lines removed or dashed; and the process-wide characteristic angle that
// decides which edges are sharp.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_vec.h"
#include "sl_view.h"

namespace {

// The drawing mode is chosen in a fixed order: points win over shaded, and edges are drawn when
// neither bit is set. The other bits only modify the chosen mode.
constexpr long kShowShaded = 0x1;
constexpr long kShowFacetColours = 0x8;
constexpr long kShowFlat = 0x10;
constexpr long kShowHiddenRemoved = 0x20;
constexpr long kShowSharpEdges = 0x40; // shaded: blended instead
constexpr long kShowHiddenDashed = 0x80;
constexpr long kShowPoints = 0x100;
// When selecting, the render mode is left as the caller set it, and facets and edges carry their
// table index as the OpenGL name.
constexpr long kShowSelecting = 0x10000000;
constexpr long kRenderShaded = 1, kRenderLines = 2;
constexpr float kShadedAlpha = 0.52f;
constexpr float kHiddenDim = 0.7f;
// Silhouette: facets whose projected areas differ in sign, or that are seen edge-on.
constexpr double kSilhouetteProduct = 0.001, kEdgeOnArea = 0.01;

// In degrees. An edge is sharp when the normals of its two facets differ by more than this.
double g_charAngle = 30.0;

bool Live(uint16_t life) { return (life & 1) != 0; }
bool Selecting(long flags) { return (flags & kShowSelecting) != 0; }

const txpos& At(const tagBreps* s, int32_t v) { return s->vtbl[v].pos; }

void Vertex(const txpos& p) { glVertex3d(p.x, p.y, p.z); }

void DrawPoints(long flags, const tagBreps* s)
{
    if (!Selecting(flags))
        slRender(kRenderLines);
    slSetColor(s->color);
    // The point size is OpenGL state shared with other drawing, so it is read here and put back at
    // the end.
    GLfloat size = 1;
    glGetFloatv(GL_POINT_SIZE, &size);
    glPointSize(3);
    glBegin(GL_POINTS);
    for (int32_t i = 0; i < s->vcnt; ++i)
        if (Live(s->vtbl[i].life))
            Vertex(s->vtbl[i].pos);
    glEnd();
    glPointSize(size);
}

void SetShadedColour(int index)
{
    slSetAlpha(index, kShadedAlpha);
    slSetColor(index);
}

void DrawShaded(long flags, const tagBreps* s)
{
    if (!Selecting(flags))
        slRender(kRenderShaded);
    // Holds the colour currently set, so that the colour calls are made only when a facet's own
    // colour differs from that of the facet before.
    int colour = s->color;
    SetShadedColour(colour);
    if (flags & kShowFlat)
        glShadeModel(GL_FLAT);
    const bool blended = (flags & kShowSharpEdges) != 0;
    if (blended) {
        glEnable(GL_BLEND);
        // With depth writing off, a blended facet does not hide the ones drawn after it.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    }
    for (int32_t i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        if (!Live(f.life))
            continue;
        // OpenGL does not accept a name change between glBegin and glEnd, which is why each facet
        // is a primitive of its own.
        if (Selecting(flags))
            glLoadName(static_cast<GLuint>(i));
        // The spare byte is signed; the cast brings back the range 0 to 255, so a stored -56 is
        // read as colour 200.
        const int own = static_cast<uint8_t>(f.nrm[0].spare);
        if ((flags & kShowFacetColours) && own != colour)
            SetShadedColour(colour = own);
        glBegin(GL_TRIANGLES);
        if (flags & kShowFlat) {
            const txpos n = brGETnormal_of_facet(s, &f, 1);
            glNormal3d(n.x, n.y, n.z);
        }
        for (int k = 0; k < 3; ++k) {
            // Stored normals are signed bytes in which 127 stands for 1.0. Flat drawing has
            // already set one normal for the whole facet.
            if (!(flags & kShowFlat))
                glNormal3d(f.nrm[k].x / 127.0, f.nrm[k].y / 127.0, f.nrm[k].z / 127.0);
            Vertex(At(s, f.vid[k]));
        }
        glEnd();
    }
    if (blended) {
        glDepthMask(GL_TRUE);
        // One and zero are OpenGL's default blend factors.
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
}

// One wel as a line: its own primitive, named by its index, when selecting or when asked.
void DrawWel(long flags, const tagBreps* s, int32_t i, bool ownPrimitive)
{
    const tagBrepWels& w = s->wtbl[i];
    // Without its own primitive, the caller must already have opened GL_LINES. The name has to be
    // loaded before glBegin.
    if (ownPrimitive) {
        if (Selecting(flags))
            glLoadName(static_cast<GLuint>(i));
        glBegin(GL_LINES);
    }
    Vertex(At(s, w.vs));
    Vertex(At(s, w.ve));
    if (ownPrimitive)
        glEnd();
}

void DrawAllEdges(long flags, const tagBreps* s)
{
    // Normally all edges go into a single primitive, which saves calls; selection needs one
    // primitive per edge so that each can be named.
    const bool each = Selecting(flags);
    if (!each)
        glBegin(GL_LINES);
    for (int32_t i = 0; i < s->wcnt; ++i)
        if (Live(s->wtbl[i].life))
            DrawWel(flags, s, i, each);
    if (!each)
        glEnd();
}

bool FacetIndexUsable(const tagBreps* s, int32_t f) { return f >= 0 && f < s->fcnt; }

void DrawSharpEdges(long flags, const tagBreps* s)
{
    std::vector<txpos> normals;
    try {
        normals.resize(static_cast<size_t>(s->fcnt));
    } catch (const std::bad_alloc&) {
        // If memory runs out, the sharp edges are left out and drawing goes on with the
        // silhouette.
        return;
    }
    // There is one normal for each table entry, dead ones included, so a wel's facet index can be
    // used directly.
    for (int32_t i = 0; i < s->fcnt; ++i)
        normals[static_cast<size_t>(i)] = brGETnormal_of_facet(s, &s->ftbl[i], 1);
    // The angle is compared through its cosine, which falls as the angle grows. At 30 degrees c is
    // about 0.866: a box edge between perpendicular faces has a dot product of 0 and is drawn,
    // while the diagonal across a flat side has 1 and is not.
    const double c = std::cos(g_charAngle * kPi / 180.0);
    for (int32_t i = 0; i < s->wcnt; ++i) {
        const tagBrepWels& w = s->wtbl[i];
        if (!Live(w.life) || !FacetIndexUsable(s, w.fl) || !FacetIndexUsable(s, w.fr))
            continue;
        if (slvec::Dot(normals[static_cast<size_t>(w.fl)], normals[static_cast<size_t>(w.fr)]) < c)
            DrawWel(flags, s, i, true);
    }
}

// Doubled signed area of each facet as the viewer sees it (window y downwards).
std::vector<double> ProjectedAreas(const tagBreps* s)
{
    // The matrices and viewport are read once, so the areas hold for the view that is current
    // during this call.
    GLdouble projection[16], modelView[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<double> areas(static_cast<size_t>(s->fcnt), 0.0);
    for (int32_t i = 0; i < s->fcnt; ++i) {
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            const txpos& p = At(s, s->ftbl[i].vid[k]);
            GLdouble wx = 0, wy = 0, wz = 0;
            gluProject(p.x, p.y, p.z, modelView, projection, viewport, &wx, &wy, &wz);
            x[k] = wx;
            // Window y grows upwards in OpenGL, so it is flipped here, which also flips the sign
            // of the area. A constant offset would not matter, as only differences are used below.
            y[k] = viewport[3] - wy;
        }
        // The cross product of two sides: the corners (0, 0), (10, 0), (0, 10) give 100, and the
        // same corners in reverse order give -100. The sign thus tells which way the facet is
        // turned.
        areas[static_cast<size_t>(i)] = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    }
    return areas;
}

void DrawSilhouetteEdges(long flags, const tagBreps* s)
{
    const std::vector<double> areas = ProjectedAreas(s);
    for (int32_t i = 0; i < s->wcnt; ++i) {
        const tagBrepWels& w = s->wtbl[i];
        if (!Live(w.life) || !FacetIndexUsable(s, w.fl) || !FacetIndexUsable(s, w.fr))
            continue;
        const double a = areas[static_cast<size_t>(w.fl)], b = areas[static_cast<size_t>(w.fr)];
        // Areas 100 and -80 give a negative product, so the edge is on the outline; 100 and 50
        // give 5000 and it is not. The separate area tests catch a facet seen edge-on beside a
        // large one: 100 and 0.005 give 0.5, which the product test alone would let pass.
        if (a * b <= kSilhouetteProduct || std::fabs(a) < kEdgeOnArea || std::fabs(b) < kEdgeOnArea)
            DrawWel(flags, s, i, true);
    }
}

void DrawEdgeSet(long flags, const tagBreps* s)
{
    if (flags & kShowSharpEdges) {
        // An edge that is both sharp and on the silhouette is drawn by both passes.
        DrawSharpEdges(flags, s);
        DrawSilhouetteEdges(flags, s);
    } else {
        DrawAllEdges(flags, s);
    }
}

// The faces into the depth buffer only, pushed back a little so that the edges on them win.
void FillDepth(const tagBreps* s)
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(3, 1);
    // The depth test stays on after this function, so that the edges drawn next are compared with
    // these faces.
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Colour writing is off while the faces are drawn, so they leave their depth but no visible
    // trace.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < s->fcnt; ++i)
        if (Live(s->ftbl[i].life))
            for (int32_t v : s->ftbl[i].vid)
                Vertex(At(s, v));
    glEnd();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Hidden edges first, dashed in a dimmer colour, with the depth test off.
void DrawHiddenDashed(long flags, const tagBreps* s)
{
    // Without the depth test, edges behind the faces are drawn too. The visible ones also come out
    // dashed here and are covered by the solid pass that follows.
    glDisable(GL_DEPTH_TEST);
    GLfloat colour[4];
    // The current colour is saved because the dimmer one must not carry over to the solid edges.
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glColor4f(colour[0] * kHiddenDim, colour[1] * kHiddenDim, colour[2] * kHiddenDim, colour[3]);
    // Every other bit of the pattern is set, so with a factor of 1 the line alternates one pixel
    // on and one off.
    glLineStipple(1, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    DrawEdgeSet(flags, s);
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_DEPTH_TEST);
    glColor4fv(colour);
}

void DrawEdges(long flags, const tagBreps* s)
{
    if (!Selecting(flags))
        slRender(kRenderLines);
    slSetColor(s->color);
    const bool hidden = (flags & (kShowHiddenRemoved | kShowHiddenDashed)) != 0;
    if (hidden)
        FillDepth(s);
    if (flags & kShowHiddenDashed)
        DrawHiddenDashed(flags, s);
    // With no hidden-line mode no depth was laid down for the faces, so the edges are drawn
    // without the test and all of them show.
    if (!hidden)
        glDisable(GL_DEPTH_TEST);
    DrawEdgeSet(flags, s);
    // The depth test is off on return, whichever mode was drawn.
    glDisable(GL_DEPTH_TEST);
}

} // namespace

SL_API long slShowBrep(long flags, const tagBreps* solid)
{
    if (solid == nullptr)
        return kSlErrGeneral;
    if (flags & kShowPoints)
        DrawPoints(flags, solid);
    else if (flags & kShowShaded)
        DrawShaded(flags, solid);
    else
        DrawEdges(flags, solid);
    return 0;
}

SL_API long slSetCharAngleBrep(double angle)
{
    // Written so that NaN is refused along with negative angles; the old angle is then kept.
    if (!(angle >= 0))
        return kSlErrGeneral;
    g_charAngle = angle;
    return 0;
}

SL_API long slGetCharAngleBrep(double* angle)
{
    if (angle == nullptr)
        return kSlErrGeneral;
    *angle = g_charAngle;
    return 0;
}
