// World points into window pixels through the GL matrices current at construction: what a
// pick compares with the cursor.
#pragma once
#include <GL/gl.h>

#include <array>
#include <cmath>

#include "sl_types.h"

struct WindowProjector {
    std::array<double, 16> modelview{}, projection{};
    std::array<GLint, 4> viewport{};

    WindowProjector()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
        glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
        glGetIntegerv(GL_VIEWPORT, viewport.data());
    }
    // Window x, y of a world point; false behind the eye.
    bool window(const txpos& p, double* x, double* y) const
    {
        const std::array<double, 4> in{p.x, p.y, p.z, 1};
        std::array<double, 4> eye{}, clip{};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                eye[static_cast<size_t>(r)] += modelview[static_cast<size_t>(k * 4 + r)] * in[static_cast<size_t>(k)];
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                clip[static_cast<size_t>(r)] += projection[static_cast<size_t>(k * 4 + r)] * eye[static_cast<size_t>(k)];
        if (clip[3] <= 0)
            return false;
        *x = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1) / 2;
        *y = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1) / 2;
        return true;
    }
    // Window distance from (px, py) to the segment a-b, and the fraction t along it of the
    // nearest point; false when an end lies behind the eye.
    bool segmentDistance(const txpos& a, const txpos& b, double px, double py, double* distance, double* t) const
    {
        double ax, ay, bx, by;
        if (!window(a, &ax, &ay) || !window(b, &bx, &by))
            return false;
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        *t = length2 > 0 ? std::fmin(1, std::fmax(0, ((px - ax) * dx + (py - ay) * dy) / length2)) : 0;
        *distance = std::hypot(ax + *t * dx - px, ay + *t * dy - py);
        return true;
    }
};
