// Four-sided polygon sets: a fixed array of single-precision quads with one normal and a
// colour index each, filled record by record and drawn in one call with colour arrays.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_surface_solid.h"

namespace {

// A triangle of less area than this has no direction worth taking: it faces up.
constexpr double kSmallestArea = 1e-4;

// Takes the normal from the first three corners by a cross product; the fourth has no influence,
// even when the quad is not flat. Corners (0,0,0), (1,0,0), (1,1,0) give (0,0,1), so the normal
// points to the side from which the corners run counter-clockwise.
void QuadNormal(const tagSLpoly4form& form, float normal[3])
{
    const float* p1 = form.corners[0];
    const float* p2 = form.corners[1];
    const float* p3 = form.corners[2];
    const float a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const float b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    // The cross product is twice the triangle's area long. Right-angled legs of 0.01 give an area
    // of 0.00005, under the limit, so a zero length cannot reach the division below.
    if (length / 2.0 < kSmallestArea) {
        normal[0] = 0, normal[1] = 0, normal[2] = 1;
        return;
    }
    for (int k = 0; k < 3; ++k)
        normal[k] = static_cast<float>(n[k] / length);
}

} // namespace

tagSLpolygon4* slCreatePolygon4()
{
    // Zeroed memory is already a valid empty set: no array and a count of 0, which reset, show and
    // destroy all accept.
    return static_cast<tagSLpolygon4*>(std::calloc(1, sizeof(tagSLpolygon4)));
}

long slResetPolygon4(tagSLpolygon4* set, long count)
{
    if (!set)
        return 0;
    std::free(set->quads);
    set->quads = nullptr;
    set->count = 0;
    if (count <= 0)
        return 0;
    set->quads = static_cast<tagSLpoly4*>(std::calloc(static_cast<size_t>(count), sizeof(tagSLpoly4)));
    if (!set->quads)
        return kSlErrNoMemory; // count stays 0: no record can be reached without an array
    set->count = static_cast<int32_t>(count);
    return 0;
}

tagSLpolygon4* slDestroyPolygon4(tagSLpolygon4* set)
{
    if (set) {
        std::free(set->quads);
        std::free(set);
    }
    // The null result lets a caller clear its own pointer in the same statement.
    return nullptr;
}

long slSetFormPolygon4(tagSLpolygon4* set, long index, tagSLpoly4form* form, long colour, long flag)
{
    if (!set || !form || index < 0 || index >= set->count)
        return kSlErrGeneral;
    if (flag != 0) {
        // The normal is written into the caller's form first and copied from there, so the form
        // changes too.
        form->normal[0] = 0, form->normal[1] = 0, form->normal[2] = -1;
    } else {
        QuadNormal(*form, form->normal);
    }
    tagSLpoly4& record = set->quads[index];
    std::memcpy(record.corners, form->corners, sizeof(record.corners));
    std::memcpy(record.normal, form->normal, sizeof(record.normal));
    // Keeps the low 16 bits. Index 40000 is stored as -25536, and the cast to uint16_t when
    // drawing turns it back into 40000.
    record.colour = static_cast<int16_t>(colour & 0xFFFF);
    return 0;
}

long slShowPolygon4(const tagSLpolygon4* set, long)
{
    if (!set)
        return kSlErrGeneral;
    // Blending is off for the draw. If it was on, it is switched on again at the end with the
    // usual alpha function, whatever function was set before.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    glDisable(GL_BLEND);
    glPushMatrix();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    const size_t n = static_cast<size_t>(set->count);
    // Each quad takes four corners of 3, 3 and 4 floats. Corner 2 of quad 1 starts at 12 + 6 = 18
    // in the first two arrays and at 16 + 8 = 24 in the colours.
    std::vector<float> vertices(12 * n), normals(12 * n), colours(16 * n);
    for (size_t q = 0; q < n; ++q) {
        const tagSLpoly4& r = set->quads[q];
        float rgba[4];
        slGetColor(static_cast<uint16_t>(r.colour), rgba);
        for (int c = 0; c < 4; ++c) {
            std::memcpy(&vertices[12 * q + 3 * c], r.corners[c], 3 * sizeof(float));
            std::memcpy(&normals[12 * q + 3 * c], r.normal, 3 * sizeof(float));
            std::memcpy(&colours[16 * q + 4 * c], rgba, 4 * sizeof(float));
        }
    }
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL keeps only these addresses and reads the data in glDrawArrays, so the vectors must
    // stay alive and unresized until then.
    glVertexPointer(3, GL_FLOAT, 0, vertices.data());
    glNormalPointer(GL_FLOAT, 0, normals.data());
    glColorPointer(4, GL_FLOAT, 0, colours.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(4 * n));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glPopMatrix();
    if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    return 0;
}
