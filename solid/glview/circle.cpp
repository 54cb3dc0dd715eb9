// Circles in the scene: placed once through a matrix and drawn as line loops.
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <new>
#include "tx_math.h"

// Samples circles as points ten degrees apart and draws them as closed GL loops. A stored circle
// starts zeroed apart from a unit z axis point, slBuildCircle fills in its transformed points, and
// slDrawCircle replays those without consulting the radius or colour. The instant variant computes
// its points as it draws and keeps nothing.
SLcircle* slCreateCircle()
{
    SLcircle* circle = new (std::nothrow) SLcircle;
    if (circle) {
        std::memset(circle, 0, sizeof *circle);
        circle->axisPoint = {0, 0, 1};
    }
    return circle;
}

SLcircle* slDestroyCircle(SLcircle* circle)
{
    delete circle;
    // The null result lets a caller destroy the circle and clear its pointer in one statement.
    return nullptr;
}

long slBuildCircle(SLcircle* circle, double radius, txpos* centre, tagSLm4x4s* matrix, unsigned long colour)
{
    if (!circle || !centre || !matrix)
        return kSlErrGeneral;
    for (int k = 0; k < kSlCirclePoints; ++k) {
        const double a = k * 10 * kPi / 180;
        // The centre is added after the transform, so the matrix turns the ring but never moves
        // its centre.
        const txpos p = slMultiM4x4({radius * std::cos(a), radius * std::sin(a), 0}, matrix);
        circle->points[k] = {p.x + centre->x, p.y + centre->y, p.z + centre->z};
    }
    circle->centre = *centre;
    circle->axisPoint = slMultiM4x4({0, 0, 1}, matrix);
    circle->radius = radius;
    circle->colour = colour;
    return 0;
}

long slSetColorCircle(SLcircle* circle, unsigned long colour)
{
    if (!circle)
        return kSlErrGeneral;
    circle->colour = colour;
    return 0;
}

void slDrawCircle(SLcircle* circle)
{
    if (!circle)
        return;
    glBegin(GL_LINE_LOOP);
    for (const txpos& p : circle->points)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

void slDrawInstantCircle(double radius)
{
    // The negated test also turns away a NaN radius.
    if (!(radius > 0))
        return;
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < kSlCirclePoints; ++k) {
        const double a = k * 10 * kPi / 180;
        glVertex3d(radius * std::cos(a), radius * std::sin(a), 0);
    }
    glEnd();
}
