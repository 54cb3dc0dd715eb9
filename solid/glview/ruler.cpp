// The measuring ruler: four quadrants of a square or polar grid in a plane of the scene.
#include "sl_angle.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>

#include <cmath>
#include "tx_math.h"

namespace {

// The counts below are cast to int, so this limit also keeps those casts in range.
constexpr double kMostLines = 100000; // a pitch this fine against the reach is refused

// Maps local (u, v) of one quadrant into the scene. matrix is borrowed and must outlive the
// object.
struct RulerPlane {
    txpos origin;
    const tagSLm4x4s* matrix;
    int quadrant; // turns the local frame by quadrant x 90 degrees about its Z

    // Turns the point by the quadrant, then passes it through the matrix and adds origin last, so
    // the matrix does not act on origin. In quadrant 1, (1, 0) becomes (0, 1) before the matrix.
    void vertex(double u, double v) const
    {
        const double c = std::cos(quadrant * kPi / 2), s = std::sin(quadrant * kPi / 2);
        const txpos p = slMultiM4x4({u * c - v * s, u * s + v * c, 0}, matrix);
        glVertex3d(p.x + origin.x, p.y + origin.y, p.z + origin.z);
    }

    void line(double u0, double v0, double u1, double v1) const
    {
        vertex(u0, v0);
        vertex(u1, v1);
    }

    void polarLine(double angle, double from, double to) const
    {
        line(from * std::cos(angle), from * std::sin(angle), to * std::cos(angle), to * std::sin(angle));
    }

    // Opens its own glBegin, so it must be called outside a glBegin/glEnd pair; line and polarLine
    // need to be inside one.
    void arc(double radius) const
    {
        glBegin(GL_LINE_STRIP);
        for (int d = 0; d <= 90; ++d)
            vertex(radius * std::cos(d * kDegree), radius * std::sin(d * kDegree));
        glEnd();
    }
};

// With fine 1, coarse 10 and reach 50 this draws 51 thin and 6 thick lines each way. The thick
// ones need a second batch because glLineWidth is not allowed between glBegin and glEnd.
void squareGrid(const RulerPlane& plane, double fine, double coarse, double reach)
{
    glLineWidth(1);
    glBegin(GL_LINES);
    const int fineLines = static_cast<int>(std::floor(reach / fine));
    for (int i = 0; i <= fineLines; ++i) {
        plane.line(0, i * fine, reach, i * fine);
        plane.line(i * fine, 0, i * fine, reach);
    }
    glEnd();
    glLineWidth(3);
    glBegin(GL_LINES);
    for (int i = 0; i <= 5; ++i) {
        plane.line(0, i * coarse, reach, i * coarse);
        plane.line(i * coarse, 0, i * coarse, reach);
    }
    glEnd();
}

void polarGrid(const RulerPlane& plane, double fine, double coarse, double reach, double fineAngle,
               double coarseAngle)
{
    glLineWidth(1);
    const int fineArcs = static_cast<int>(std::floor(reach / fine));
    // Fine arcs inside the first coarse circle are skipped: with fine 2 and coarse 10 the first
    // one drawn is i = 5.
    for (int i = 1; i <= fineArcs; ++i)
        if (i * fine >= coarse)
            plane.arc(i * fine);
    glBegin(GL_LINES);
    for (int i = 0; i <= static_cast<int>(std::floor(90 / fineAngle)); ++i)
        plane.polarLine(i * fineAngle * kDegree, coarse, reach);
    glEnd();
    glLineWidth(3);
    for (int i = 1; i <= 5; ++i)
        plane.arc(i * coarse);
    glBegin(GL_LINES);
    // Only the ray at 0 degrees starts at the centre; over the four quadrants these rays form a
    // cross.
    for (int i = 0; i <= static_cast<int>(std::floor(90 / coarseAngle)); ++i)
        plane.polarLine(i * coarseAngle * kDegree, i == 0 ? 0 : coarse, reach);
    glEnd();
}

bool positive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

// Bad arguments are refused before any GL call. quadrantStyles needs four entries, 0 for a square
// grid and any other value for a polar one.
long slDrawRulerGL(txpos origin, tagSLm4x4s* plane, int* quadrantStyles, double finePitch, double coarsePitch,
                   double fineAngle, double coarseAngle, float* colour)
{
    if (!plane || !quadrantStyles || !colour || !positive(finePitch) || !positive(coarsePitch) ||
        !positive(fineAngle) || !positive(coarseAngle))
        return kSlErrGeneral;
    const double reach = 5 * coarsePitch;
    // A coarsePitch so large that reach becomes infinite is refused here too.
    if (reach / finePitch > kMostLines || 90 / fineAngle > kMostLines || 90 / coarseAngle > kMostLines)
        return kSlErrGeneral;
    glDisable(GL_DEPTH_TEST);
    glColor3f(colour[0], colour[1], colour[2]);
    glPushMatrix();
    const RulerPlane pointerPlane{origin, plane, 0};
    glLineWidth(3);
    glBegin(GL_LINES);
    pointerPlane.line(0, 5 * coarsePitch, 0, 6 * coarsePitch);
    glEnd();
    glLineWidth(1);
    for (int k = 0; k < 4; ++k) {
        const RulerPlane quadrant{origin, plane, k};
        if (quadrantStyles[k] == 0)
            squareGrid(quadrant, finePitch, coarsePitch, reach);
        else
            polarGrid(quadrant, finePitch, coarsePitch, reach, fineAngle, coarseAngle);
        glLineWidth(1);
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    return 0;
}
