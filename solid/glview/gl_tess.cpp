// GLU tessellator wrapper: keeps every vertex handed to GLU alive until the polygon ends,
// and frees the vertices GLU combines at crossings.
#include "glview/gl_tess.h"
#include "sl_geom_status.h"
#include "sl_view_tess.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <forward_list>
#include <new>

namespace {

using Vertex = std::array<GLdouble, 3>;
// Feeds polygon outlines to GLU and passes the resulting triangles straight to GL. Vertices go in
// between slBeginPolygonGLTess and slEndPolygonGLTess, and GLU calls back into the functions below
// to emit primitives or to create points at crossings. Both kinds of vertex sit in per-thread
// lists that are emptied when the polygon ends.
constexpr double kSameVertex = 1e-10;

struct TessLists {
    std::forward_list<Vertex> pushed;
    std::forward_list<Vertex> combined;
    // forward_list has no size of its own, so the counts are kept alongside and raised only after
    // a push succeeds.
    size_t pushedCount = 0, combinedCount = 0, lastCombined = 0;
};

TessLists& tessLists()
{
    // The lists belong to the thread, not to a tessellator, so a thread can have only one polygon
    // open at a time: ending one frees the vertices of any other.
    thread_local TessLists lists;
    return lists;
}

void GLAPIENTRY combineVertex(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out)
{
    *out = nullptr;
    // An exception must not travel up through GLU's own C frames.
    try {
        TessLists& lists = tessLists();
        lists.combined.push_front({coords[0], coords[1], coords[2]});
        ++lists.combinedCount;
        *out = lists.combined.front().data();
    } catch (const std::bad_alloc&) {
        // GLU skips the crossing it could not resolve; nothing else is lost.
    }
}

void GLAPIENTRY vertex(void* data)
{
    glVertex3dv(static_cast<const GLdouble*>(data));
}

void GLAPIENTRY begin(GLenum mode)
{
    glBegin(mode);
}

void GLAPIENTRY end()
{
    glEnd();
}

} // namespace

GlTessCounts glTessCounts()
{
    const TessLists& lists = tessLists();
    return {lists.pushedCount, lists.combinedCount, lists.lastCombined};
}

GLUtesselator* slCreateGLTess()
{
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return nullptr;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(begin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(vertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(end));
    // Without a combine callback GLU reports an error on self-crossing outlines instead of
    // resolving them.
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combineVertex));
    return tess;
}

GLUtesselator* slDestroyGLTess(GLUtesselator* tess)
{
    if (tess)
        gluDeleteTess(tess);
    return nullptr;
}

long slBeginPolygonGLTess(GLUtesselator* tess)
{
    if (!tess)
        return kSlErrGeneral;
    gluBeginPolygon(tess); // one contour, no polygon data
    return 0;
}

long slPushVertexGLTess(GLUtesselator* tess, txpos p)
{
    if (!tess)
        return kSlErrGeneral;
    TessLists& lists = tessLists();
    if (!lists.pushed.empty()) {
        const Vertex& last = lists.pushed.front();
        // Only the previous vertex is compared, and all three axes must agree: an x step of 5e-11
        // alone is dropped, 2e-10 is kept.
        if (std::fabs(last[0] - p.x) < kSameVertex && std::fabs(last[1] - p.y) < kSameVertex &&
            std::fabs(last[2] - p.z) < kSameVertex)
            return 0;
    }
    try {
        lists.pushed.push_front({p.x, p.y, p.z});
    } catch (const std::bad_alloc&) {
        return 0; // the vertex is dropped; the polygon goes on without it
    }
    ++lists.pushedCount;
    gluTessVertex(tess, lists.pushed.front().data(), lists.pushed.front().data());
    return 0;
}

long slEndPolygonGLTess(GLUtesselator* tess)
{
    TessLists& lists = tessLists();
    // GLU may still run callbacks that read the stored vertices here, so the lists are cleared
    // only afterwards.
    if (tess)
        gluEndPolygon(tess);
    lists.lastCombined = lists.combinedCount;
    lists.pushed.clear();
    lists.combined.clear();
    lists.pushedCount = lists.combinedCount = 0;
    return 0;
}
