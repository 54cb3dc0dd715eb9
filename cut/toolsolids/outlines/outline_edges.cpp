// Line and arc edges of an editable profile outline: geometry, box, drawing and text.
#include <GL/gl.h>
#include <cmath>
#include <cwchar>

#include "sl_angle.h"
#include "txl_outlines.h"

namespace {

constexpr double kTiny = 1e-10;

std::wstring Line(const wchar_t* format, double a, double b = 0, double c = 0)
{
    wchar_t text[128];
    std::swprintf(text, 128, format, a, b, c);
    return std::wstring(text) + L"\n";
}

void Vertex(const txpos& p) { glVertex3d(p.x, p.y, p.z); }

void Point(const txpos& p)
{
    glBegin(GL_POINTS);
    Vertex(p);
    glEnd();
}

// 0 to 3: the quarter of the circle an angle in (0, 2 pi] lies in.
int Quarter(double a)
{
    int q = static_cast<int>(std::floor((a - kTiny) / (kPi / 2)));
    return q < 0 ? 0 : (q > 3 ? 3 : q);
}

} // namespace

// Stores the neighbours but does not touch them; Link closes the ring. An edge runs from prev's
// vertex to its own.
CTxEdge::CTxEdge(const txpos& point, CTxEdge* p, CTxEdge* n) : vertex(point), next(n), prev(p) {}

// Joins the neighbours before updating next, since that edge now starts at prev's vertex. Deleting
// one of two edges leaves the other linked to itself, and such an edge has no neighbour to repair.
CTxEdge::~CTxEdge()
{
    if (prev == this && next == this)
        return;
    if (prev)
        prev->next = next;
    if (next) {
        next->prev = prev;
        next->Update();
    }
}

void CTxEdge::Link()
{
    if (prev)
        prev->next = this;
    if (next)
        next->prev = this;
    if (next && next != this)
        next->Update();
    Update();
}

void CTxEdge::UpdateMinMax()
{
    minPos = maxPos = vertex;
    if (!prev)
        return;
    const txpos& p = prev->vertex;
    minPos = {std::fmin(minPos.x, p.x), std::fmin(minPos.y, p.y), std::fmin(minPos.z, p.z)};
    maxPos = {std::fmax(maxPos.x, p.x), std::fmax(maxPos.y, p.y), std::fmax(maxPos.z, p.z)};
}

// A vertex is the end of this edge and the start of the next, so both are recomputed.
void CTxEdge::Moved()
{
    if (next && next != this)
        next->Update();
    Update();
}

void CTxEdge::SetX(double x) { vertex.x = x, Moved(); }
void CTxEdge::SetY(double y) { vertex.y = y, Moved(); }
void CTxEdge::SetZ(double z) { vertex.z = z, Moved(); }
void CTxEdge::SetVertex(const txpos& point) { vertex = point, Moved(); }
// Unlike the setters this updates nothing. An arc's Update raises a radius smaller than half the
// chord and does not lower it again, so updating while only one end has moved could enlarge the
// arc for good; CTxOutlines moves all edges first, then updates.
void CTxEdge::Translate(const txpos& o) { vertex = {vertex.x + o.x, vertex.y + o.y, vertex.z + o.z}; }

void CTxLine::Draw(int elements) const
{
    if ((elements & DRAW_CURVE) && prev) {
        glBegin(GL_LINES);
        Vertex(prev->GetVertex());
        Vertex(vertex);
        glEnd();
    }
    if (elements & DRAW_VERTEX)
        Point(vertex);
}

void CTxLine::DrawSelection(int elements) const
{
    if ((elements & DRAW_CURVE) && prev) {
        glPushName(1);
        Draw(DRAW_CURVE);
        glPopName();
    }
    if (elements & DRAW_VERTEX) {
        glPushName(2);
        Point(vertex);
        glPopName();
    }
}

std::wstring CTxLine::GetPropertyString() const
{
    if (!prev)
        return {};
    const txpos p = prev->GetVertex();
    return L"線分\n" + Line(L"始点( %.4f, %.4f, %.4f)", p.x, p.y, p.z) +
           Line(L"終点( %.4f, %.4f, %.4f)", vertex.x, vertex.y, vertex.z) + Line(L"角度(%.4f)", lineAngle);
}

CTxArc::CTxArc(const txpos& point, CTxEdge* p, CTxEdge* n, double r) : CTxEdge(point, p, n), radius(std::fabs(r)) {}

txpos CTxArc::StartPoint() const { return prev ? prev->GetVertex() : vertex; }

// Works in the (x, z) plane, with angles counted from +x towards +z and the centre at y = 0. A
// chord of 10 along +x from the origin with radius 13 has a rise of 12, so the centre is at (5,
// 12) and the sweep is about 45 degrees.
void CTxArc::Update()
{
    points.clear();
    if (!prev) {
        center = {0, 0, 0};
        startAngle = endAngle = startDeg = endDeg = 0;
    } else {
        const txpos p = prev->GetVertex();
        halfChord = std::sqrt((vertex.x - p.x) * (vertex.x - p.x) + (vertex.y - p.y) * (vertex.y - p.y) +
                              (vertex.z - p.z) * (vertex.z - p.z)) / 2;
        if (radius < halfChord)
            radius = halfChord;
        // The centre lies left of the chord (turning from +X towards +Z).
        const double dx = vertex.x - p.x, dz = vertex.z - p.z, chord = std::hypot(dx, dz);
        const double rise = std::sqrt(std::fmax(radius * radius - chord * chord / 4, 0.0));
        const double nx = chord > 0 ? -dz / chord : 0, nz = chord > 0 ? dx / chord : 0;
        center = {(p.x + vertex.x) / 2 + nx * rise, 0.0, (p.z + vertex.z) / 2 + nz * rise};
        startAngle = std::atan2(p.z - center.z, p.x - center.x);
        double sweep = std::atan2(vertex.z - center.z, vertex.x - center.x) - startAngle;
        // The sweep must be positive; equal start and end angles become a full turn.
        while (sweep <= 0)
            sweep += 2 * kPi;
        endAngle = startAngle + sweep;
        startDeg = startAngle * 180 / kPi;
        endDeg = endAngle * 180 / kPi;
        // Points sit on multiples of the step d rather than at offsets from the start. If d is 10,
        // a start of 25 truncates to 2 and moves on to 30, while -25 truncates to -2, and -20
        // already lies past the start.
        const double d = 360.0 / divisions, e = endDeg / d;
        double i = std::trunc(startDeg / d);
        if (std::fabs(e - i) > kTiny && i >= 0)
            i += 1;
        for (; i <= e + kTiny; i += 1)
            points.push_back({center.x + radius * std::cos(i * d * kPi / 180), 0.0,
                              center.z + radius * std::sin(i * d * kPi / 180)});
        // An end off the grid is added exactly, so the strip reaches the vertex.
        if (std::fabs(e - std::round(e)) > kTiny)
            points.push_back({center.x + radius * std::cos(endAngle), 0.0, center.z + radius * std::sin(endAngle)});
    }
    UpdateMinMax();
}

// Extends the box of the two end points by each axis extreme the arc passes. An arc from 45 to 135
// degrees goes from quarter 0 to quarter 1 and passes boundary 1, so the maximum z becomes
// center.z + radius. Needs the centre and angles already computed by Update.
void CTxArc::UpdateMinMax()
{
    CTxEdge::UpdateMinMax();
    if (!prev)
        return;
    double a = startAngle, b = endAngle;
    while (a < kTiny)
        a += 2 * kPi;
    while (b < kTiny)
        b += 2 * kPi;
    a = std::fmod(a, 2 * kPi) < kTiny ? 2 * kPi : std::fmod(a, 2 * kPi);
    b = std::fmod(b, 2 * kPi) < kTiny ? 2 * kPi : std::fmod(b, 2 * kPi);
    const int qa = Quarter(a), qb = Quarter(b);
    bool passed[4] = {false, false, false, false}; // boundary k sits at k * 90 degrees (0 = 360)
    // Both ends in one quarter with the start ahead, such as from 80 degrees round to 10, means
    // the arc passes all four boundaries.
    if (qa == qb && a > b) {
        passed[0] = passed[1] = passed[2] = passed[3] = true;
    } else {
        for (int q = qa; q != qb; q = (q + 1) % 4)
            passed[(q + 1) % 4] = true;
    }
    if (passed[0])
        maxPos.x = std::fmax(maxPos.x, center.x + radius);
    if (passed[1])
        maxPos.z = std::fmax(maxPos.z, center.z + radius);
    if (passed[2])
        minPos.x = std::fmin(minPos.x, center.x - radius);
    if (passed[3])
        minPos.z = std::fmin(minPos.z, center.z - radius);
}

// The stored radius may come out larger than r, because Update raises it to half the chord. No
// vertex moves, so next needs no update.
bool CTxArc::SetRadius(double r)
{
    radius = std::fabs(r);
    Update();
    return true;
}

bool CTxArc::GetRadius(double& r) const
{
    r = radius;
    return true;
}

// Callers check prev first, because the strip starts at its vertex.
void CTxArc::DrawCurve() const
{
    glBegin(GL_LINE_STRIP);
    Vertex(prev->GetVertex());
    for (const txpos& p : points)
        Vertex(p);
    glEnd();
}

void CTxArc::Draw(int elements) const
{
    if ((elements & DRAW_CURVE) && prev)
        DrawCurve();
    if (elements & DRAW_VERTEX) {
        Point(vertex);
        glColor3ub(255, 0, 255);
        Point(center);
    }
    glColor3ub(255, 0, 255);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glBegin(GL_LINES);
    Vertex(StartPoint());
    Vertex(center);
    Vertex(vertex);
    Vertex(center);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void CTxArc::DrawSelection(int elements) const
{
    if ((elements & DRAW_CURVE) && prev) {
        glPushName(1);
        DrawCurve();
        glPopName();
    }
    if (elements & DRAW_VERTEX) {
        glPushName(2);
        Point(vertex);
        glPopName();
    }
}

std::wstring CTxArc::GetPropertyString() const
{
    if (!prev)
        return {};
    const txpos p = prev->GetVertex();
    return L"円弧\n" + Line(L"始点( %.4f, %.4f, %.4f)", p.x, p.y, p.z) +
           Line(L"終点( %.4f, %.4f, %.4f)", vertex.x, vertex.y, vertex.z) + Line(L"半径(%.4f)", radius) +
           Line(L"中心( %.4f, %.4f, %.4f)", center.x, center.y, center.z) +
           Line(L"始角(%.4f), 終角(%.4f)", startAngle, endAngle);
}

void CTxEdgeUdefpConverter::VisitLine(CTxLine* line)
{
    const txpos v = line->GetVertex();
    pieces.push_back({v.x, v.z, 0.0, false});
}

// An arc with a radius near zero is handed on as a plain point, matching PushEdge, which would
// make a line of it. The vertex's z travels in the piece's second coordinate.
void CTxEdgeUdefpConverter::VisitArc(CTxArc* arc)
{
    const txpos v = arc->GetVertex();
    double r = 0.0;
    if (!arc->GetRadius(r))
        r = 0.0;
    pieces.push_back({v.x, v.z, r, std::fabs(r) >= kTiny});
}
