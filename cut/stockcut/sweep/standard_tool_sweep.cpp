// Recognises the standard tool ends from a classic solid's tip outline and checks that the
// rings above the end keep its radius up to the top of the swept part.
#include "stockcut/sweep/standard_tool_sweep.h"

#include <cmath>

namespace txl {

namespace {

constexpr int kLine = 0;
constexpr int kArc = 1;
constexpr double kSame = 1e-9;
constexpr double kStepRise = 1e-4;
constexpr int kNoRing = -1;  // of a neck's step above the cutting part, in mm

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kSame * std::max(1.0, std::fabs(b));
}

bool IsLine(const OutlineElm& e, double angle)
{
    return e.kind == kLine && Near(e.angle, angle);
}

// The end of the outline as one of the four kinds, with its radius.
bool ClassifyEnd(const tagToolShape& shape, tagBassSweepTool& out)
{
    const OutlineElm* o = shape.outline;
    if (shape.outlinecount == 1 && IsLine(o[0], 0) && Near(o[0].z, 0)) {
        out.end = BassSweepEnd::Flat;
        out.radius = o[0].x;
        return true;
    }
    if (shape.outlinecount == 1 && o[0].kind == kArc && Near(o[0].radius, o[0].x) && Near(o[0].z, o[0].x)) {
        out.end = BassSweepEnd::Ball;
        out.radius = o[0].x;
        return true;
    }
    if (shape.outlinecount == 1 && o[0].kind == kLine && o[0].angle > 0 && o[0].angle < 90 && o[0].x > 0) {
        out.end = BassSweepEnd::Cone;
        out.radius = o[0].x;
        out.coneRise = o[0].z / o[0].x;
        return true;
    }
    // A bull-nose: the flat to R - c, then a convex quarter arc of radius c.
    if (shape.outlinecount == 2 && IsLine(o[0], 0) && Near(o[0].z, 0) && o[1].kind == kArc && o[1].radius > 0 &&
        Near(o[1].x - o[0].x, o[1].radius) && Near(o[1].z, o[1].radius)) {
        out.end = BassSweepEnd::Bull;
        out.radius = o[1].x;
        out.cornerRadius = o[1].radius;
        return true;
    }
    return false;
}

bool OnCylinder(const tagToolShape& shape, int ring, double radius)
{
    return Near(shape.ringpos[ring][0], radius) && Near(shape.ringpos[ring][kRingPoints], 0);
}

// The ring where the end meets the cylinder: the first at the end's height and radius.
int EndRing(const tagToolShape& shape, double endHeight, double radius)
{
    for (int k = 0; k < shape.ringcount && k < kRingCapacity; ++k)
        if (Near(shape.ringz[k], endHeight) && OnCylinder(shape, k, radius))
            return k;
    return kNoRing;
}

} // namespace

bool StandardToolSweep(const tagToolShape& shape, double cutLimit, long colour, tagBassSweepTool& out)
{
    out = tagBassSweepTool{};
    if (!ClassifyEnd(shape, out) || !(out.radius > 0))
        return false;
    const double endHeight = shape.outline[shape.outlinecount - 1].z;
    const int top = SweptTopRing(&shape, cutLimit);
    const int end = EndRing(shape, endHeight, out.radius);
    if (end < 0 || top < end || top >= shape.ringcount || top >= kRingCapacity)
        return false;
    // Every ring from the end's top up to the swept top keeps the radius. The rings of a step
    // into a neck at the top (one of them a hundred-thousandth above it) only close the
    // volume there: narrower, they add nothing the top does not cover.
    const double height = shape.ringz[top];
    for (int k = end; k <= top; ++k) {
        const bool atTop = shape.ringz[k] >= height - kStepRise;
        if (atTop ? shape.ringpos[k][0] > out.radius * (1 + kSame) : !OnCylinder(shape, k, out.radius))
            return false;
    }
    out.height = height;
    out.colour = static_cast<uint8_t>(colour);
    return true;
}

bool ToolStandsUpright(const tagSLm4x4s& posture, const tagSLm4x4s& toolFrame)
{
    for (int i = 0; i < 16; ++i) {
        const double identity = (i % 5 == 0) ? 1.0 : 0.0;
        if (std::fabs(posture.m[i] - identity) > 1e-12 || std::fabs(toolFrame.m[i] - identity) > 1e-12)
            return false;
    }
    return true;
}

} // namespace txl
