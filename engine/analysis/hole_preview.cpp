// The hole report's previews, drawn from the hole list's current hole and the cycle the
// report laid out for its current process.
#include "analysis/hole_preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "analysis/hole_cycle.h"
#include "analysis/hole_list.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

constexpr int kCircleSegments = 24;
// A tool without a known diameter is drawn this wide (mm), so that its hole still shows.
constexpr double kLeastDiameter = 1.0;
// The cycle's reference levels are marked this much wider than the tool.
constexpr double kLevelMarkWidth = 1.5;
constexpr float kProcessWidth = 3.0f, kTipSize = 6.0f;
constexpr GLushort kRapidStipple = 0x0F0F;

// Each process of the hole in its own colour, in the order they were made.
constexpr std::array<std::array<GLubyte, 3>, 4> kProcessColours{{{0, 120, 255}, {0, 180, 0}, {255, 140, 0}, {200, 0, 200}}};

// Two unit vectors across the axis, at right angles to it and to each other; the first lies
// in the plane the report's cycle preview looks at (XZ, or YZ for a hole along Y), so that
// the tool and the level marks drawn along it face the viewer.
void across(const txpos& axis, txpos* u, txpos* v)
{
    const txpos other = std::abs(axis.y) < 0.9 ? txpos{0, 1, 0} : txpos{1, 0, 0};
    *u = slvec::Unit(slvec::Cross(axis, other));
    *v = slvec::Cross(axis, *u);
}

struct Box {
    txpos lo{}, hi{};
    bool any = false;
    void add(const txpos& p)
    {
        lo = any ? txpos{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)} : p;
        hi = any ? txpos{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)} : p;
        any = true;
    }
    // The circle of the radius around the centre, across the axis.
    void addCircle(const txpos& centre, const txpos& axis, double radius)
    {
        txpos u{}, v{};
        across(axis, &u, &v);
        for (const txpos& side : {u, v}) {
            add(centre + side * radius);
            add(centre - side * radius);
        }
    }
};

void vertex(const txpos& p) { glVertex3d(p.x, p.y, p.z); }

void circle(const txpos& centre, const txpos& axis, double radius)
{
    txpos u{}, v{};
    across(axis, &u, &v);
    glBegin(GL_LINE_LOOP);
    for (int k = 0; k < kCircleSegments; ++k) {
        const double a = 2 * kPi * k / kCircleSegments;
        vertex(centre + u * (radius * std::cos(a)) + v * (radius * std::sin(a)));
    }
    glEnd();
}

double holeRadius(const HoleRecord& hole)
{
    double diameter = std::max(hole.maxToolDiameter, kLeastDiameter);
    for (const HoleProcess& p : hole.processes)
        diameter = std::max(diameter, p.toolDiameter);
    return diameter / 2;
}

double toolRadius(double diameter) { return std::max(diameter, kLeastDiameter) / 2; }

// The tool stands this high above its tip.
double toolLength(double diameter) { return 3 * std::max(diameter, kLeastDiameter * 2); }

bool holeBox(Box* box)
{
    const HoleRecord* hole = holHoleList().Current();
    if (!hole)
        return false;
    const double radius = holeRadius(*hole);
    box->addCircle(HoleList::Entrance(*hole), hole->direction, radius);
    box->addCircle(HoleList::Bottom(*hole), hole->direction, radius);
    for (const HoleProcess& p : hole->processes) {
        box->add(p.start);
        box->add(p.end);
    }
    return true;
}

bool cycleBox(Box* box)
{
    HoleCycleView cycle;
    if (!holeCycleShown(&cycle))
        return false;
    const double mark = toolRadius(cycle.toolDiameter) * kLevelMarkWidth;
    for (const txpos& stop : cycle.stops)
        box->addCircle(stop, cycle.axis, mark);
    box->add(cycle.i + cycle.axis * toolLength(cycle.toolDiameter));
    return true;
}

// The hole's wall as wide as its widest tool, and each process from where its tool began
// to the depth it reached.
void drawHole(const HoleRecord& hole)
{
    const txpos top = HoleList::Entrance(hole), bottom = HoleList::Bottom(hole);
    const double radius = holeRadius(hole);
    txpos u{}, v{};
    across(hole.direction, &u, &v);
    glColor3ub(160, 160, 160);
    circle(top, hole.direction, radius);
    circle(bottom, hole.direction, radius);
    glBegin(GL_LINES);
    for (const txpos& side : {u, v, slvec::Neg(u), slvec::Neg(v)}) {
        vertex(top + side * radius);
        vertex(bottom + side * radius);
    }
    glEnd();
    // the last process first: a later one usually goes deeper and would hide the earlier
    for (size_t k = hole.processes.size(); k-- > 0;) {
        const HoleProcess& p = hole.processes[k];
        const auto& colour = kProcessColours[k % kProcessColours.size()];
        glColor3ub(colour[0], colour[1], colour[2]);
        glLineWidth(kProcessWidth);
        glBegin(GL_LINES);
        vertex(p.start);
        vertex(p.end);
        glEnd();
        glLineWidth(1);
        circle(p.end, hole.direction, toolRadius(p.toolDiameter));
    }
}

void levelMark(const txpos& at, const txpos& u, double halfWidth)
{
    vertex(at - u * halfWidth);
    vertex(at + u * halfWidth);
}

// The cycle's moves (feeds into the hole solid, rapids dashed), its I, R and Z levels
// marked across the axis, and the tool standing at the stop the steps reached.
void drawCycle(const HoleCycleView& cycle)
{
    txpos u{}, v{};
    across(cycle.axis, &u, &v);
    const double radius = toolRadius(cycle.toolDiameter);
    glColor3ub(255, 220, 0);
    glBegin(GL_LINES);
    for (const txpos& level : {cycle.i, cycle.r, cycle.z})
        levelMark(level, u, radius * kLevelMarkWidth);
    glEnd();
    for (size_t k = 0; k + 1 < cycle.stops.size(); ++k) {
        const txpos from = cycle.stops[k], to = cycle.stops[k + 1];
        const bool feed = slvec::Dot(to - from, cycle.axis) < 0; // deeper into the hole
        if (!feed) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, kRapidStipple);
        }
        glColor3ub(feed ? 255 : 0, feed ? 0 : 160, feed ? 0 : 255);
        glBegin(GL_LINES);
        vertex(from);
        vertex(to);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
    const txpos tip = cycle.stops[std::min(cycle.step, cycle.stops.size() - 1)];
    const txpos top = tip + cycle.axis * toolLength(cycle.toolDiameter);
    glColor3ub(0, 220, 0);
    glBegin(GL_LINE_LOOP);
    for (const txpos& corner : {tip - u * radius, tip + u * radius, top + u * radius, top - u * radius})
        vertex(corner);
    glEnd();
    glBegin(GL_POINTS);
    vertex(tip);
    glEnd();
}

} // namespace

bool holePreviewBox(long kind, txpos* lo, txpos* hi)
{
    Box box;
    if (!(kind == kPreviewHole ? holeBox(&box) : kind == kPreviewHoleCycle && cycleBox(&box)) || !box.any)
        return false;
    *lo = box.lo;
    *hi = box.hi;
    return true;
}

void holeDrawPreview(long kind)
{
    const HoleRecord* hole = holHoleList().Current();
    HoleCycleView cycle;
    const bool drawsHole = kind == kPreviewHole && hole;
    const bool drawsCycle = kind == kPreviewHoleCycle && holeCycleShown(&cycle);
    if (!drawsHole && !drawsCycle)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glPointSize(kTipSize);
    if (drawsHole)
        drawHole(*hole);
    else
        drawCycle(cycle);
    glPopAttrib();
}
