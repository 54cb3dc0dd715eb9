// The swept volume of one straight move of a tool of revolution standing on the stock's Z
// axis, in closed form: over any point, the lowest and highest heights the tool reaches
// along the move, and the footprint's extent on a board line. Its shading writes the
// volume's section with each board as the bar-end pairs the scan converter would give.
#pragma once
#include "sl_bass_subtract.h"
#include "tilestock/bass_raster.h"

class BassLineSweep {
public:
    // False when the tool has no radius or the move or the tool is not finite.
    bool Set(const tagBassSweepTool& tool, const txpos& from, const txpos& to);

    // The volume's lowest height over (x, y) and its gradient; false outside the footprint.
    bool Bottom(double x, double y, double& z, double gradient[2]) const;
    // The volume's highest height over a point of the footprint and its gradient.
    double Top(double x, double y, double gradient[2]) const;
    // Bottom and Top of one point at once, the move's frame worked out once for both.
    bool Heights(double x, double y, double& bottom, double gBottom[2], double& top, double gTop[2]) const;
    // Where the volume is sampled for the board line at c: a hair past it, see Footprint.
    double SampledLine(double c) const;
    // The footprint's extent along a sampled line: axis 0 the line y = c (x from lo to hi),
    // axis 1 the line x = c; false when the line misses it.
    bool Footprint(int axis, double c, double& lo, double& hi) const;
    // Where a sampled line passes nearest a pointed tip plunged along the axis, whose section
    // has its lowest point and a kink there; false for other sweeps.
    bool TipOnLine(int axis, double& t) const;
    // The footprint's outward horizontal normal at a point of its rim.
    txpos RimNormal(double x, double y) const;

    // A height the volume's bottom stays at or above over the board line at c (axis as in
    // Footprint) from t0 to t1: the tip's lowest height within a radius of that stretch.
    double BottomAtLeast(int axis, double c, double t0, double t1) const;
    const tagBassSweepTool& tool() const { return tool_; }
    txpos boxMin{}, boxMax{};

private:
    // Where along the move the tool gives the lowest point over (u, v), in move coordinates.
    struct Contact {
        double s, r;
        bool rimLow, rimHigh;  // s lies on the footprint's rim before or after the point
    };
    // w: the half width of the reach across the move at v.
    bool Reach(double u, double v, double& lo, double& hi, double& w) const;
    void BottomInReach(double u, double v, double lo, double hi, double w, double& z, double gradient[2]) const;
    double TopInReach(double u, double v, double lo, double hi, double w, double gradient[2]) const;
    bool AxialBottom(double x, double y, double& z, double gradient[2]) const;
    double AlongMinimum(double u, double v, double lo, double hi) const;
    double Rise(double r) const;       // the end's height above the tip at radius r
    double RiseSlope(double r) const;  // its derivative
    void ToMove(double x, double y, double& u, double& v) const;
    void FromMove(double gu, double gv, double gradient[2]) const;

    tagBassSweepTool tool_{};
    txpos from_{};
    double length_ = 0;  // of the move's projection on XY; 0 for a move along the axis
    double ex_ = 1, ey_ = 0;  // its direction
    double slope_ = 0;        // height gained per unit of that length
    double zLow_ = 0, zHigh_ = 0;  // a move along the axis: its lower and upper tip heights
};

class BassZRanges;
// Writes the sweep's pairs on the boards of the target's tiles, leaving out the boards whose
// bars (as `heights` has them) all lie below the volume.
void BassShadeLineSweep(const BassRasterTarget& target, SLbass* stock, const BassLineSweep& sweep,
                        const BassZRanges& heights);
