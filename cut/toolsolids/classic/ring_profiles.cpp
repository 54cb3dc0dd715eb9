// Ring profiles of the milling-tool kinds: from a tool's dimensions to the rings of its
// solid of revolution (tip at the origin, axis +z), with the tip outline and indices.
#include <algorithm>
#include <cmath>

#include "sl_angle.h"
#include "toolsolids/classic/ring_builder.h"
#include "txl_profile_lines.h"
#include "txl_formulas.h"
#include "tx_math.h"

namespace txl {

namespace {

// Larger than the 1e-10 height tolerance of SplitToolPieces, so a raised ring counts there as a
// new height, but smaller than the 1e-4 of SplitHolderPieces, where it still counts as the same
// height.
constexpr double kRaise = 1e-5;

} // namespace

void RingBuilder::SetRing(int k, double r, double z, double upDeg, double downDeg, int16_t mark)
{
    double* pos = shape->ringpos[k];
    // The x values start at slot 0 and the y values at kRingPoints, so div must not exceed
    // kRingPoints or the two halves would overlap.
    for (int i = 0; i < div; ++i) {
        const double theta = i * 2.0 * kPi / div;
        pos[i] = r * std::cos(theta);
        pos[kRingPoints + i] = r * std::sin(theta);
    }
    shape->ringz[k] = z;
    shape->ringmark[k] = mark;
    SetUpNormal(k, upDeg);
    SetDownNormal(k, downDeg);
}

namespace {

void SetNormal(double* radial, double* z, int div, double deg)
{
    // Splits the elevation into a radial part and a height part: 0 points straight out, -90 points
    // down the axis, and -30 gives 0.866 outwards and -0.5 in z.
    const double c = std::cos(deg * kDegToRad);
    for (int i = 0; i < div; ++i) {
        const double theta = i * 2.0 * kPi / div;
        radial[i] = c * std::cos(theta);
        radial[kRingPoints + i] = c * std::sin(theta);
    }
    *z = std::sin(deg * kDegToRad);
}

} // namespace

void RingBuilder::SetUpNormal(int k, double upDeg)
{
    SetNormal(shape->upnrm[k], &shape->upnrmz[k], div, upDeg);
}

void RingBuilder::SetDownNormal(int k, double downDeg)
{
    SetNormal(shape->downnrm[k], &shape->downnrmz[k], div, downDeg);
}

int RingBuilder::Append(double r, double z, double upDeg, double downDeg, int16_t mark, bool raise)
{
    // A full shape is left unchanged, so callers that store the index as edgering or toolring have
    // to allow for the no-index value.
    if (Full())
        return kTxlNoIndex;
    // Only an exact match with the previous ring's height is raised. Generators pass raise as
    // false where a ring must keep its height, such as the first ring at z 0 beside the tip ring.
    if (raise && last >= 0 && z == shape->ringz[last])
        z += kRaise;
    SetRing(++last, r, z, upDeg, downDeg, mark);
    return last;
}

void RingBuilder::AddOutline(int kind, double x, double radius, double angleDeg, double z)
{
    // Elements beyond the capacity are dropped without a sign to the caller.
    if (shape->outlinecount >= kRingCapacity)
        return;
    shape->outline[shape->outlinecount++] = OutlineElm{kind, x, radius, angleDeg, z};
}

namespace {

constexpr int kLine = 0;
constexpr int kArc = 1;

// The dimensions a generator reads, after the undercut conversions.
struct ToolDims {
    // The kind decides how K and Q are read: K is a corner radius for bull nose and taper, a neck
    // diameter for the T-slots and an angle for the step taper; Q is a corner radius for
    // kToolTSlot, a tip diameter for kToolTSlot2 and a length for the step taper.
    int kind;
    double R, L, C;
    double alpha1, l1; // first angle (degrees) and length
    double K, Q;       // corner value and second value
};

// When edgering stays -1, BuildToolRings appends the cutting-length ring itself, at the radius of
// the generator's last ring.
struct Generated {
    int edgering = -1; // set when the generator wrote the cutting-length ring
};

Generated Flat(RingBuilder& b, const ToolDims& d)
{
    b.Append(d.R, 0, 0, -90, kRingElementEnd, false);
    b.AddOutline(kLine, d.R, 0, 0, 0);
    return {};
}

Generated Ball(RingBuilder& b, ToolDims& d)
{
    const double R = d.R;
    // The cutting and total lengths must reach above the ball's equator at height R. The new
    // values go back through the reference, since BuildToolRings reads them for the rings above: R
    // 5 with L 4 and C 3 becomes L 5.25 and C 5.125.
    if (d.L <= R)
        d.L = 1.05 * R;
    if (d.C <= R)
        d.C = 1.025 * R;
    b.shape->ringmark[0] = kRingOnArc;
    // Rings every 10 degrees from the tip, the normal turning from -80 to -10. With R 5 the first
    // ring has radius 0.868 at height 0.076. The equator is written separately, with the exact
    // radius.
    for (int j = 1; j <= 8; ++j) {
        const double a = 10.0 * j;
        b.Append(R * std::sin(a * kDegToRad), R - R * std::cos(a * kDegToRad), a - 90, a - 90, kRingOnArc);
    }
    b.Append(R, R, 0, 0, kRingElementEnd);
    b.AddOutline(kArc, R, R, 0, R);
    return {};
}

// Bull nose; withNeck false is the plain-taper variant whose (R, C) ring is the edge.
Generated Bullnose(RingBuilder& b, ToolDims& d, bool withNeck)
{
    const double R = d.R, c = d.K, ac = std::fabs(c);
    if (d.L <= c)
        d.L = 1.05 * c;
    if (d.C <= c)
        d.C = 1.025 * c;
    // A flat bottom exists only when the corner is smaller than the tool radius; otherwise the arc
    // starts on the axis and ring 0 becomes its first ring.
    if (R - ac > 1e-10)
        b.Append(R - ac, 0, c >= 0 ? -90 : 0, -90, kRingOnArc, false);
    else
        b.shape->ringmark[0] = kRingOnArc;
    // A positive c gives a convex corner, a negative one a concave corner centred at (R, 0). For R
    // 10 and 45 degrees, c 2 gives (9.414, 0.586) and c -2 gives (8.586, 1.414). The last ring
    // gets up normal 0 for the straight wall above.
    for (int j = 1; j <= 6; ++j) {
        const double t = 15.0 * j;
        const double up = j == 6 ? 0.0 : (c >= 0 ? t - 90 : -t);
        if (c >= 0)
            b.Append(R - c + c * std::sin(t * kDegToRad), c - c * std::cos(t * kDegToRad), up, t - 90, kRingOnArc);
        else
            b.Append(R - ac * std::cos(t * kDegToRad), ac * std::sin(t * kDegToRad), up, -t, kRingOnArc);
    }
    Generated g;
    const int edge = b.Append(R, d.C, 90, 0, kRingElementEnd);
    b.Append(withNeck ? 0.8 * R : R, d.C, 0, 90, kRingElementEnd);
    // With a neck the index stays unset, so the edge ring added later has the neck radius and the
    // shoulder belongs to the cutting part.
    if (!withNeck)
        g.edgering = edge;
    b.AddOutline(kLine, R - ac, 0, 0, 0);
    b.AddOutline(kArc, R, c, 0, ac);
    return g;
}

// Taper of half-angle alpha and length lt from radius R at the tip, with a ball corner b.
Generated Tapered(RingBuilder& b, const ToolDims& d, double R, double alpha, double lt, double ball)
{
    // A tip radius near zero is replaced so that the first ring does not collapse onto the axis.
    const double R0 = std::fabs(R) < 0.001 ? 0.001 : R;
    const double tanA = std::tan(alpha * kDegToRad);
    auto r = [&](double z) { return R0 + z * tanA; };
    Generated g;
    if (ball > 0) {
        // The distance from the sharp corner to the point where the arc touches the flat bottom.
        // With alpha 30 and ball 2 it is 1.155, and the arc covers 60 degrees in six steps of 10,
        // ending at normal -30, which is the cone's own.
        const double t = ball * std::tan((45.0 - alpha / 2.0) * kDegToRad);
        b.Append(R0 - t, 0, -90, -90, kRingPlain, false);
        const double s = (90.0 - alpha) / 6.0;
        double x = R0 - t, z = 0;
        for (int j = 1; j <= 6; ++j) {
            x = R0 - t + ball * std::sin(j * s * kDegToRad);
            z = ball - ball * std::cos(j * s * kDegToRad);
            b.Append(x, z, j * s - 90, j * s - 90, kRingOnArc);
        }
        b.shape->arcstep = s;
        b.AddOutline(kLine, R0 - t, 0, 0, 0);
        b.AddOutline(kArc, x, ball, 0, z);
    } else {
        b.Append(R0, 0, -alpha, -90, kRingElementEnd, false);
        b.AddOutline(kLine, R0, 0, 0, 0);
    }
    // A cutting length inside the cone gets its own ring, placed before the cone's end so that
    // heights keep rising. Otherwise BuildToolRings adds the ring above the cone.
    if (d.C < lt)
        g.edgering = b.Append(r(d.C), d.C, -alpha, -alpha, kRingElementEnd);
    b.Append(r(lt), lt, 0, -alpha, kRingElementEnd);
    const double z1 = ball > 0 ? std::min(d.C, lt) : lt;
    b.AddOutline(kLine, r(z1), 0, 90 - alpha, z1);
    return g;
}

Generated StepTaper(RingBuilder& b, const ToolDims& d)
{
    const double R = d.R, a2 = d.K, l2 = d.Q, a1 = d.alpha1, l1 = d.l1;
    b.shape->ringmark[0] = kRingElementEnd;
    // Starts just above z 0, since raise is off here, so the ring stays apart from the tip ring.
    b.Append(R, 1e-5, -a2, -90, kRingElementEnd, false);
    // The cone at the tip uses K and Q, and the upper one alpha1 and l1. R 2 with 45 degrees over
    // 3 gives x2 5; a further 10 degrees over 20 ends at radius 8.53 and height 23.
    const double x2 = R + l2 * std::tan(a2 * kDegToRad);
    b.Append(x2, l2, -a1, -a2, kRingElementEnd);
    Generated g;
    double z1 = l2 + l1;
    if (d.C < l2 + l1) {
        // A cutting length that falls within the lower cone is moved up to where that cone ends.
        z1 = std::max(d.C, l2);
        g.edgering = b.Append(x2 + (z1 - l2) * std::tan(a1 * kDegToRad), z1, -a1, -a1, kRingElementEnd);
    }
    b.Append(x2 + l1 * std::tan(a1 * kDegToRad), l2 + l1, 0, -a1, kRingElementEnd);
    const double x1 = x2 + (z1 - l2) * std::tan(a1 * kDegToRad);
    b.AddOutline(kLine, R, 0, 0, 0);
    b.AddOutline(kLine, x2, 0, std::atan2(l2, x2 - R) / kDegToRad, l2);
    b.AddOutline(kLine, x1, 0, std::atan2(z1 - l2, x1 - x2) / kDegToRad, z1);
    return g;
}

Generated TSlot(RingBuilder& b, const ToolDims& d)
{
    const double R = d.R, c = d.Q, n = d.K / 2.0, C = d.C;
    Generated g;
    if (c > 1e-10) {
        b.Append(R - c, 0, -90, -90, kRingElementEnd, false);
        for (int j = 1; j <= 6; ++j) {
            const double t = 15.0 * j;
            b.Append(R - c + c * std::sin(t * kDegToRad), c - c * std::cos(t * kDegToRad), t - 90, t - 90, kRingOnArc);
        }
        b.Append(R, C - c, 0, 0, kRingElementEnd);
        // The upper corner mirrors the lower one, with normals from 15 to 90 so that it runs into
        // the flat top of the disc.
        for (int j = 1; j <= 6; ++j) {
            const double t = 15.0 * j;
            b.Append(R - c + c * std::cos(t * kDegToRad), C - c + c * std::sin(t * kDegToRad), t, t, kRingOnArc);
        }
    } else {
        b.Append(R, 0, 0, -90, kRingOnArc, false);
        b.Append(R, C, 90, 0, kRingPlain);
    }
    // The neck ring shares the height of the disc's top, and as the edge ring it keeps that flat
    // face in the cutting part.
    g.edgering = b.Append(n, C, 0, 90, kRingPlain, false);
    b.Append(n, d.L, 0, 0, kRingElementEnd);
    b.AddOutline(kLine, R - c, 0, 0, 0);
    if (c > 1e-10)
        b.AddOutline(kArc, R, c, 0, c);
    b.AddOutline(kLine, R, 0, 90, C - c);
    if (c > 1e-10)
        b.AddOutline(kArc, R - c, c, 0, C);
    b.AddOutline(kLine, n, 0, 0, C);
    return g;
}

Generated TSlot2(RingBuilder& b, const ToolDims& d)
{
    const double R = d.R, t = d.Q / 2.0, n = d.K / 2.0, C = d.C;
    // The disc is widest at half height, and both halves slope by beta: R 10, t 6 and C 8 give 45
    // degrees, facing down below the middle and up above it.
    const double beta = std::atan((R - t) / (C / 2.0)) / kDegToRad;
    b.Append(t, 0, -beta, -90, kRingElementEnd, false);
    b.Append(R, C / 2.0, beta, -beta, kRingElementEnd);
    b.Append(t, C, 90, beta, kRingElementEnd);
    Generated g;
    g.edgering = b.Append(n, C, 0, 90, kRingElementEnd, false);
    b.Append(n, d.L, 0, 0, kRingElementEnd);
    b.AddOutline(kLine, t, 0, 0, 0);
    b.AddOutline(kLine, R, 0, 90, C / 2.0);
    b.AddOutline(kLine, t, 0, 0, C);
    b.AddOutline(kLine, n, 0, 0, C);
    return g;
}

Generated Tap(RingBuilder& b, const ToolDims& d)
{
    const double R = d.R;
    double h = d.K * d.Q;
    // A product near zero would leave the chamfer without height. The fallback of 0.2 * R equals
    // the radius gain from 0.8 * R, which gives a 45 degree slope.
    if (std::fabs(h) < 0.0001)
        h = 0.2 * R;
    b.Append(0.8 * R, 0, -45, -90, kRingElementEnd, false);
    b.Append(R, h, 0, -45, kRingElementEnd);
    Generated g;
    g.edgering = b.Append(R, d.C, 0, 0, kRingElementEnd);
    b.AddOutline(kLine, 0.8 * R, 0, 0, 0);
    b.AddOutline(kLine, R, 0, std::atan2(h, 0.2 * R) / kDegToRad, h);
    return g;
}

Generated Bore(RingBuilder& b, const ToolDims& d)
{
    // The wall narrows towards the top, so its normal tilts upwards: R 10 and C 20 give 5.71
    // degrees.
    const double gamma = std::atan2(0.2 * d.R, d.C) / kDegToRad;
    b.Append(d.R, 0, gamma, -90, kRingElementEnd, false);
    Generated g;
    g.edgering = b.Append(0.8 * d.R, d.C, 0, gamma, kRingElementEnd);
    b.AddOutline(kLine, d.R, 0, 0, 0);
    return g;
}

Generated Drill(RingBuilder& b, const ToolDims& d)
{
    const double R = d.R, C = d.C;
    const double gamma = std::atan(R / C) / kDegToRad;
    // The tip ring takes the cone's normal instead of the -90 set by BuildToolRings, so the
    // shading is even up to the point.
    b.SetUpNormal(0, -gamma);
    b.SetDownNormal(0, -gamma);
    b.shape->ringmark[0] = kRingElementEnd;
    b.Append(R / 3.0, C / 3.0, -gamma, -gamma, kRingElementEnd);
    b.Append(2.0 * R / 3.0, 2.0 * C / 3.0, -gamma, -gamma, kRingElementEnd);
    Generated g;
    g.edgering = b.Append(R, C, 0, -gamma, kRingElementEnd);
    b.AddOutline(kLine, R, 0, std::atan2(C, R) / kDegToRad, C);
    return g;
}

Generated Mill(RingBuilder& b, const ToolDims& d)
{
    b.Append(d.R, 0, 0, -90, kRingElementEnd, false);
    Generated g;
    // The outer ring is the edge here, so the shoulder in to 0.8 * R belongs to the shank, unlike
    // in the T-slot kinds.
    g.edgering = b.Append(d.R, d.C, 90, 0, kRingElementEnd);
    b.Append(0.8 * d.R, d.C, 0, 90, kRingElementEnd);
    b.AddOutline(kLine, d.R, 0, 0, 0);
    return g;
}

// Kinds that carry undercuts become kinds the height-grid stock can hold.
void ConvertUndercutKinds(ToolDims& d)
{
    switch (d.kind) {
    case kToolTSlot:
    case kToolBackBore:
        if (std::fabs(d.Q) >= 1e-10) {
            d.kind = kToolBullnose;
            d.K = d.Q;
        } else {
            d.kind = kToolFlat;
        }
        break;
    case kToolTSlot2:
        if (std::fabs(d.Q) >= 1e-10 && std::fabs(d.Q - 2.0 * d.R) >= 1e-10) {
            const double tip = d.Q / 2.0;
            d.kind = kToolTapered;
            // Needs the disc radius still held in d.R, which is why d.R is overwritten with the
            // tip radius last.
            d.alpha1 = 90.0 - std::atan2(d.C / 2.0, d.R - tip) / kDegToRad;
            d.l1 = d.C;
            d.K = 0.0;
            d.R = tip;
        } else {
            d.kind = kToolFlat;
        }
        break;
    case kToolTapered:
        // A negative angle would narrow the tool upwards. Zero sends RunGenerator to the flat or
        // the neckless bull-nose rings.
        if (d.alpha1 < 0)
            d.alpha1 = 0;
        break;
    default:
        break;
    }
}

Generated RunGenerator(RingBuilder& b, ToolDims& d)
{
    switch (d.kind) {
    case kToolBall: return Ball(b, d);
    case kToolBullnose: return Bullnose(b, d, true);
    case kToolTapered:
        if (d.alpha1 == 0)
            return d.K > 0 ? Bullnose(b, d, false) : Flat(b, d);
        return Tapered(b, d, d.R, d.alpha1, d.l1, d.K);
    case kToolStepTaper: return StepTaper(b, d);
    case kToolTSlot: case kToolBackBore: return TSlot(b, d);
    case kToolTSlot2: return TSlot2(b, d);
    case kToolTap: return Tap(b, d);
    case kToolBore: return Bore(b, d);
    case kToolDrill: return Drill(b, d);
    case kToolChamfer: return Drill(b, d); // without a tip diameter
    case kToolMill: return Mill(b, d);
    default: return Flat(b, d);
    }
}

} // namespace

std::vector<udefps> SectionShankLine(const tagToolList& tool)
{
    std::vector<udefps> items;
    // A join that failed leaves the reshaped line empty: the line as defined still gives
    // the holder its place.
    if (tagToolList::bReshapeLine && !tool.reshapedShankLine.empty()) {
        tool.GetReshapeShankLine(items, true);
        return items;
    }
    std::vector<udefparam> elements = ConvertUdefps(tool.shankLine);
    // The last element is left out, so a line with a single element comes to the conversion empty;
    // the check is needed because pop_back on an empty vector is undefined.
    if (!elements.empty())
        elements.pop_back();
    return ConvertUdefParamArray(elements);
}

bool BuildToolRings(RingBuilder& b, tagToolList& tool)
{
    tagToolShape* s = b.shape;
    // The tip ring is written before the checks, so even a false return leaves one valid ring and
    // last at 0.
    b.last = 0;
    b.SetRing(0, 0, 0, -90, -90, kRingPlain);
    s->outlinecount = 0;
    if (std::fabs(tool.length) < 1e-10 || std::fabs(tool.shankDia) < 1e-10)
        return false;
    if (tool.kind == kToolBallTaper || tool.kind == kToolFlatTaper)
        return false;
    if (tool.IsUserDefToolEx()) {
        const std::vector<udefps> items = SectionShankLine(tool);
        if (items.empty())
            return false;
        BuildUserRings(b, items.data(), static_cast<long>(items.size()), tool.edgeLength, true);
        return true;
    }
    if (tool.kind == kToolUserDef) {
        // Every slot starts with letter -1, which the point reader skips, so slots that unpacking
        // does not fill add no points.
        udefps items[kTxlProfileItems];
        for (auto& item : items)
            item = udefps{-1, 0.0f};
        txlUnPackUdefPrm(&tool, items);
        BuildUserRings(b, items, tool.biteParamCount + tool.biteParam2Count, tool.edgeLength);
        return true;
    }
    ToolDims d{tool.kind, tool.dia / 2.0, tool.length, tool.edgeLength, tool.param1, tool.param2, tool.param3,
               tool.param4};
    // Must come before the generator runs, as it may change the kind and the dimensions.
    if (b.undercut == 0)
        ConvertUndercutKinds(d);
    const Generated g = RunGenerator(b, d);
    // Taken before the edge and top rings are appended, so tipring stays the last ring the
    // generator wrote.
    const int tip = b.last;
    s->tipring = tip;
    if (g.edgering >= 0) {
        s->edgering = g.edgering;
    } else {
        // A flat tool with R 5, C 20 and L 50 gets rings at heights 0, 0, 20 and 50, with tipring
        // 1, edgering 2 and toolring 3. If no ring fits, the tip ring serves as the edge.
        const int edge = b.Append(b.Radius(tip), d.C, 0, 0, kRingPlain);
        s->edgering = edge >= 0 ? edge : tip;
    }
    // The up normal of -90 suits the flat underside of a holder that starts at this ring.
    b.Append(b.Radius(b.last), d.L, -90, 0, kRingPlain);
    s->toolring = b.last;
    // Uses the height of the last outline element, so a generator has to add its highest element
    // last.
    s->tiptopz = s->outlinecount > 0 ? s->outline[s->outlinecount - 1].z : 0.0;
    return true;
}

} // namespace txl
