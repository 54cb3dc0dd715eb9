// Immediate-mode drawing of meshes, triangle sets, their normals and a few shapes into the
// current GL context: the caller's view has set its matrices; slRender sets the render
// mode from the flags. A hidden-line wireframe draws the faces into the depth buffer first
// so that the outlines behind them are hidden.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>
#include <tuple>

#include "facets/facet_internal.h"
#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_view.h"
#include "tx_math.h"

using namespace slfacet;

namespace {

bool HiddenLine(long flags)
{
    // Both bits are needed: the hidden-line flag without the wireframe flag takes the ordinary
    // path with no depth prepass.
    return (flags & kSlShowHiddenLine) && (flags & kSlShowWireframe);
}

// Faces into the depth buffer only, pushed back a little so the outlines drawn next win.
template <typename DrawFaces>
void DepthPrepass(DrawFaces drawFaces)
{
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive offset moves the filled depths away from the viewer, 3 times the face's depth
    // slope plus 1 smallest depth unit. Without it an outline would tie with its own face in the
    // depth test and come out broken.
    glPolygonOffset(3, 1);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Colour writes are off for the fill, so the faces leave only depth behind. They must be on
    // again before the outlines, or nothing would show.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawFaces();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The fill mode set above must give way to lines before the caller draws its second pass.
    slRender(kSlShowWireframe);
}

void BeginTranslucent()
{
    glEnable(GL_BLEND);
    // Depth is still tested but not written, so a translucent face does not hide another one drawn
    // after it.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
}

void EndTranslucent()
{
    // Depth writes must come back on, because later opaque drawing and even glClear of the depth
    // buffer obey this mask.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
}

// The colour index travels in the spare byte of the first vertex record, so the polygon needs at
// least one record. The cast keeps the result in 0 to 255.
int ColourOf(const tagfacetlist* p)
{
    return static_cast<uint8_t>(p->records[0].spare);
}

// Shared body of slShowFacet and slBlendShowFacet. The translucent flag counts only when blend is
// true, so slShowFacet ignores it. The mesh must not be null; both callers check that.
long DrawMesh(SLfacet* mesh, long flags, bool blend)
{
    // An empty mesh is a success, and leaving here also protects the read of the first polygon's
    // colour below.
    if (!mesh->polygons)
        return 0;
    slRender(flags);
    const bool keepColour = flags & kSlShowKeepColour;
    int colour = ColourOf(mesh->polygons);
    if (!keepColour)
        slSetColor(colour);
    if (HiddenLine(flags)) {
        DepthPrepass([mesh] {
            for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
                glBegin(GL_POLYGON);
                // No normals are sent, since colour is masked out. The vertices get the same float
                // conversion as in the main pass, so both passes work from identical coordinates.
                for (int i = 0; i < p->count; ++i)
                    glVertex3f(float(p->vertices[i].x), float(p->vertices[i].y), float(p->vertices[i].z));
                glEnd();
            }
        });
        if (!keepColour)
            slSetColor(colour);
        // The outlines are hidden only if they are tested against the depths just laid down, so
        // the test is switched on again after the slRender call in the prepass.
        glEnable(GL_DEPTH_TEST);
    }
    const bool translucent = blend && (flags & kSlShowTranslucent);
    if (translucent)
        BeginTranslucent();
    const bool picking = flags & kSlShowPickNames;
    // Polygons are numbered before the loop because each number is loaded as a GL selection name.
    // In GL selection mode the caller must already have a name on the stack for glLoadName to
    // replace.
    if (picking)
        slNumberingFacetList(mesh);
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
        if (picking) {
            // The name and the colour are both set before glBegin, as glLoadName is not allowed
            // between glBegin and glEnd. While picking, polygon colours are not followed and the
            // first one stays.
            glLoadName(static_cast<GLuint>(p->polygonNumber));
        } else if (!keepColour && ColourOf(p) != colour) {
            // The variable holds the colour last sent, so a run of polygons with one colour costs
            // a single slSetColor.
            colour = ColourOf(p);
            slSetColor(colour);
        }
        // GL_POLYGON is only defined for convex polygons, so concave ones have to be split before
        // they reach this loop.
        glBegin(GL_POLYGON);
        for (int i = 0; i < p->count; ++i) {
            const txpos n = UnpackNormal(p->records[i]);
            glNormal3f(float(n.x), float(n.y), float(n.z));
            glVertex3f(float(p->vertices[i].x), float(p->vertices[i].y), float(p->vertices[i].z));
        }
        glEnd();
    }
    if (translucent)
        EndTranslucent();
    return 0;
}

// The 24 corners and normals of a box's six faces, four per face.
void BoxArrays(const txpos& lo, const txpos& hi, double vertices[72], float normals[72])
{
    const double x = lo.x, y = lo.y, z = lo.z, X = hi.x, Y = hi.y, Z = hi.z;
    const double corners[24][3] = {{X, Y, Z}, {X, y, Z}, {X, y, z}, {X, Y, z}, {x, y, z}, {x, y, Z},
                                   {x, Y, Z}, {x, Y, z}, {X, Y, Z}, {X, Y, z}, {x, Y, z}, {x, Y, Z},
                                   {x, y, z}, {X, y, z}, {X, y, Z}, {x, y, Z}, {X, Y, Z}, {x, Y, Z},
                                   {x, y, Z}, {X, y, Z}, {x, y, z}, {x, Y, z}, {X, Y, z}, {X, y, z}};
    const float faceNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Corner c belongs to face c / 4. For c = 9 that is face 2, the +Y face: its corner (X, Y, z)
    // lands in vertices[27] to [29] with normal (0, 1, 0). Reordering the corners means reordering
    // faceNormals too.
    for (int c = 0; c < 24; ++c)
        for (int k = 0; k < 3; ++k) {
            vertices[3 * c + k] = corners[c][k];
            normals[3 * c + k] = faceNormals[c / 4][k];
        }
}

} // namespace

long slShowFacet(SLfacet* mesh, long flags)
{
    if (!mesh)
        return kSlFacetNull;
    return DrawMesh(mesh, flags, false);
}

long slBlendShowFacet(SLfacet* mesh, long flags)
{
    if (!mesh)
        return kSlErrGeneral;
    return DrawMesh(mesh, flags, true);
}

// Draws the whole set in the colour of attributes[0]; the other attributes are not read.
// Translucent and pick flags get no handling here beyond what slRender does with them.
void slShowFacets(const tagfacets* set, long flags)
{
    if (!set || set->triangleCount <= 0)
        return;
    slRender(flags);
    const bool keepColour = flags & kSlShowKeepColour;
    if (!keepColour)
        slSetColor(set->attributes[0]);
    if (HiddenLine(flags)) {
        DepthPrepass([set] {
            for (int32_t t = 0; t < set->triangleCount; ++t) {
                // This pass reaches triangles through triangleIndex, while the main pass below
                // sends the chunks in storage order.
                const double* v = slFacetsVertexSlot(set, set->triangleIndex[t]);
                glBegin(GL_POLYGON);
                for (int i = 0; i < 3; ++i)
                    glVertex3d(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
                glEnd();
            }
        });
        if (!keepColour)
            slSetColor(set->attributes[0]);
        glEnable(GL_DEPTH_TEST);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int32_t c = 0; c < set->chunkCount; ++c) {
        if (set->chunkValues[c] <= 0)
            continue;
        // Stride 0 means tightly packed values. GL keeps only the pointers and reads the chunks
        // during glDrawArrays, so they must stay in place until then.
        glVertexPointer(3, GL_DOUBLE, 0, set->vertexChunks[c]);
        glNormalPointer(GL_FLOAT, 0, set->normalChunks[c]);
        // chunkValues counts doubles, not vertices: 18 values are 6 vertices, which GL_TRIANGLES
        // draws as two triangles.
        glDrawArrays(GL_TRIANGLES, 0, set->chunkValues[c] / 3);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// Draws the vertex normals of triangle t, or of all triangles when t is negative. An index past
// the end draws nothing.
void slShowFacetsNormal(const tagfacets* set, long t)
{
    if (!set || t >= set->triangleCount)
        return;
    slRender(kSlShowWireframe);
    const int32_t first = t < 0 ? 0 : static_cast<int32_t>(t);
    // For t = 4 the range is 4 to 5, one triangle; for t = -1 it runs from 0 to triangleCount.
    const int32_t last = t < 0 ? set->triangleCount : first + 1;
    for (int32_t k = first; k < last; ++k) {
        const int32_t slot = set->triangleIndex[k];
        const double* v = slFacetsVertexSlot(set, slot);
        const float* n = slFacetsNormalSlot(set, slot);
        glColor3ub(0, 0, 255);
        glBegin(GL_LINES);
        for (int i = 0; i < 9; i += 3) {
            glVertex3d(v[i], v[i + 1], v[i + 2]);
            // The line ends at the vertex plus 3 times its normal, so a unit normal shows as 3
            // model units whatever the size of the model.
            glVertex3d(v[i] + 3 * n[i], v[i + 1] + 3 * n[i + 1], v[i + 2] + 3 * n[i + 2]);
        }
        glEnd();
    }
}

// The box is centred on the origin, unlike slShowAABB, which takes its two corners.
void slShowBox(double sizeX, double sizeY, double sizeZ, long colour, long flags)
{
    const float a = float(sizeX / 2), b = float(sizeY / 2), c = float(sizeZ / 2);
    slRender(flags);
    slSetColor(static_cast<int>(colour));
    const struct {
        float n[3];
        float p[4][3];
    } faces[] = {
        {{0, -1, 0}, {{-a, -b, -c}, {a, -b, -c}, {a, -b, c}, {-a, -b, c}}},
        {{0, 1, 0}, {{-a, b, c}, {a, b, c}, {a, b, -c}, {-a, b, -c}}},
        {{0, 0, 1}, {{-a, -b, c}, {a, -b, c}, {a, b, c}, {-a, b, c}}},
        {{0, 0, -1}, {{-a, -b, -c}, {-a, b, -c}, {a, b, -c}, {a, -b, -c}}},
        {{1, 0, 0}, {{a, -b, -c}, {a, b, -c}, {a, b, c}, {a, -b, c}}},
        {{-1, 0, 0}, {{-a, -b, -c}, {-a, -b, c}, {-a, b, c}, {-a, b, -c}}},
    };
    for (const auto& f : faces) {
        glBegin(GL_POLYGON);
        for (const auto& p : f.p) {
            glNormal3fv(f.n);
            glVertex3fv(p);
        }
        glEnd();
    }
}

void slShowAABB(const txpos* min, const txpos* max, long colour, long flags, const double* matrix)
{
    if (!min || !max)
        return;
    if (matrix) {
        // The push is paired with the pop at the end, so the caller's matrix survives. The matrix
        // is 16 doubles in GL's column order; null draws in the current frame.
        glPushMatrix();
        glMultMatrixd(matrix);
    }
    slRender(flags);
    const bool keepColour = flags & kSlShowKeepColour;
    if (!keepColour)
        slSetColor(static_cast<int>(colour));
    if (HiddenLine(flags)) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_FILL);
        slRender(kSlShowWireframe);
        if (!keepColour)
            slSetColor(static_cast<int>(colour));
        glEnable(GL_DEPTH_TEST);
    }
    const bool translucent = flags & kSlShowTranslucent;
    if (translucent)
        BeginTranslucent();
    double vertices[72];
    float normals[72];
    BoxArrays(*min, *max, vertices, normals);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, vertices);
    glNormalPointer(GL_FLOAT, 0, normals);
    // A line loop draws the four edges of a face directly, whatever polygon mode is in force.
    const GLenum mode = (flags & kSlShowWireframe) ? GL_LINE_LOOP : GL_POLYGON;
    for (int face = 0; face < 6; ++face)
        glDrawArrays(mode, 4 * face, 4);
    // The pointers refer to local arrays, so the client state must be off before this function
    // returns.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (translucent)
        EndTranslucent();
    if (matrix)
        glPopMatrix();
}

// The axis runs along z from the bottom disc at 0 to the top disc at height. Equal diameters give
// a cylinder, one zero diameter a cone.
void slShowCylinder(double topDiameter, double bottomDiameter, double height, long segments, long colour, long flags)
{
    slRender(flags);
    slSetColor(static_cast<int>(colour));
    const int n = segments > 0 ? static_cast<int>(segments) : 0;
    // If no quadric can be made, the wall is left out and the end discs are still drawn.
    if (GLUquadric* q = gluNewQuadric()) {
        gluCylinder(q, bottomDiameter / 2, topDiameter / 2, height, n > 0 ? n : 1, 1);
        gluDeleteQuadric(q);
    }
    // With no segments the step is 0 instead of a division by zero, and the disc loops then send
    // no vertices.
    const double step = n > 0 ? 2 * kPi / n : 0;
    for (const auto& [radius, z, nz] : {std::tuple{topDiameter / 2, height, 1.0}, std::tuple{bottomDiameter / 2, 0.0, -1.0}}) {
        glBegin(GL_POLYGON);
        glNormal3d(0, 0, nz);
        for (int i = 0; i < n; ++i)
            glVertex3d(radius * std::cos(i * step), radius * std::sin(i * step), z);
        glEnd();
    }
}
