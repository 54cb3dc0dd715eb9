// Per-thread settings of the plane geometry family (private to txsolid).
#pragma once

struct G2Settings {
    bool unitVector = true;
    double tolerance = 1e-4;
    long expectedCnvx = 0; // vertex count the next convex polygon gets
    long expectedCncv = 0; // the same for general polygons
};

G2Settings& g2Settings();
