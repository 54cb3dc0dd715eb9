// The height-grid profile of the current milling tool: tip levels by tool kind, the
// edge-length and tool-length levels, and the holder levels above the tool length.
#include "tools/cut_profile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine_state.h"
#include "motion/motion_state.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile_sections.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kGuard = 0.00001;
constexpr double kEps = 1e-10;
constexpr int kLastLevel = kProfileLevels - 1;

struct Level {
    double r, z, above, below; // radius, height, normal angles in degrees
    int16_t kind;
    double h = -1.0;           // hexagon radius; -1: r + (H - R)
    double hexZ = 1e300;       // hexagon height; default: z
};

// The running state of one build.
struct Builder {
    CutToolProfile& p;
    double R, H;
    int count = 1; // levels written
    bool edgeWritten = false;

    void Write(int i, const Level& l, bool guarded)
    {
        if (i > kLastLevel)
            return;
        const double h = l.h >= 0.0 ? l.h : l.r + (H - R);
        double z = l.z, hz = l.hexZ < 1e299 ? l.hexZ : l.z;
        if (guarded && i > 0) {
            if (z == p.z[i - 1])
                z += kGuard;
            if (hz == p.hexZ[i - 1])
                hz += kGuard;
        }
        const double ca = std::cos(l.above * kDeg), cb = std::cos(l.below * kDeg);
        for (int k = 0; k < kProfileRing; ++k) {
            const double c = std::cos(15.0 * k * kDeg), s = std::sin(15.0 * k * kDeg);
            p.ring[i][k] = l.r * c, p.ring[i][kProfileRing + k] = l.r * s;
            p.ringNormalAbove[i][k] = c * ca, p.ringNormalAbove[i][kProfileRing + k] = s * ca;
            p.ringNormalBelow[i][k] = c * cb, p.ringNormalBelow[i][kProfileRing + k] = s * cb;
        }
        for (int k = 0; k < kProfileHex; ++k) {
            const double c = std::cos(60.0 * k * kDeg), s = std::sin(60.0 * k * kDeg);
            p.hexRing[i][k] = h * c, p.hexRing[i][kProfileHex + k] = h * s;
            p.hexNormalAbove[i][k] = c * ca, p.hexNormalAbove[i][kProfileHex + k] = s * ca;
            p.hexNormalBelow[i][k] = c * cb, p.hexNormalBelow[i][kProfileHex + k] = s * cb;
        }
        p.z[i] = z, p.hexZ[i] = hz;
        p.sinAbove[i] = p.hexSinAbove[i] = std::sin(l.above * kDeg);
        p.sinBelow[i] = p.hexSinBelow[i] = std::sin(l.below * kDeg);
        p.levelKind[i] = l.kind;
        count = std::max(count, i + 1);
    }
    int Add(const Level& l, bool guarded = true)
    {
        const int i = count;
        Write(i, l, guarded);
        return i;
    }
    void Edge(int i)
    {
        p.edgeLevel = i;
        edgeWritten = true;
    }
    double Radius(int i) const { return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]); }
    double HexRadius(int i) const { return std::hypot(p.hexRing[i][0], p.hexRing[i][kProfileHex]); }
};

void Reset(Builder& b)
{
    CutToolProfile& p = b.p;
    p.levelCount = p.edgeLevel = p.tipEnd = p.holderStart = 0;
    std::fill(std::begin(p.levelKind), std::end(p.levelKind), kLevelPlain);
    b.Write(0, {0, 0, -90, -90, kLevelPlain, 0.0}, false);
    b.count = 1;
}

// Tip rules of the kinds built; false for a kind without one.
bool TipLevels(Builder& b, int32_t kind, const CuttingData& c, double& E, double& L)
{
    const double R = b.R, H = b.H;
    switch (kind) {
    case kToolFlat:
        b.Add({R, 0, 0, -90, kLevelCorner}, false);
        return true;
    case kToolMill:
        b.Add({R, 0, 0, -90, kLevelCorner}, false);
        b.Edge(b.Add({R, E, 90, 0, kLevelCorner}));
        b.Add({0.8 * R, E, 0, 90, kLevelCorner, 0.8 * H});
        return true;
    case kToolBall: {
        if (L <= R)
            L = 1.05 * R;
        if (E <= R)
            E = 1.025 * R;
        b.Write(0, {0, 0, -90, -90, kLevelArcStep, 0.0, -(H - R)}, false);
        for (int j = 1; j <= 8; ++j) {
            const double t = 10.0 * j * kDeg;
            b.Add({R * std::sin(t), R * (1 - std::cos(t)), 10.0 * j - 90, 10.0 * j - 90, kLevelArcStep,
                   H * std::sin(t), H * (1 - std::cos(t)) - (H - R)});
        }
        b.Add({R, R, 0, 0, kLevelCorner, H, R});
        return true;
    }
    case kToolDrill: {
        const double g = std::atan2(E, R) / kDeg - 90;
        b.Write(0, {0, 0, g, g, kLevelCorner, 0.0}, false);
        for (int j = 1; j <= 3; ++j)
            b.Add({j * R / 3, j * E / 3, j == 3 ? 0 : g, g, kLevelCorner, j * H / 3});
        b.Edge(3);
        return true;
    }
    case kToolTap: {
        const double h = std::fabs(c.valueC * c.valueD) < 0.0001 ? 0.2 * R : c.valueC * c.valueD;
        b.Add({0.8 * R, 0, -45, -90, kLevelCorner, 0.8 * H}, false);
        b.Add({R, h, 0, -45, kLevelCorner, H});
        b.Edge(b.Add({R, E, 0, 0, kLevelCorner}));
        return true;
    }
    case kToolBore: {
        const double a = std::atan2(E, -0.2 * R) / kDeg - 90;
        b.Add({R, 0, a, -90, kLevelCorner, H}, false);
        b.Edge(b.Add({0.8 * R, E, 0, a, kLevelCorner, 0.8 * H}));
        return true;
    }
    default:
        return false;
    }
}

struct HolderPoint {
    double r, z, arc;
};

std::vector<HolderPoint> HolderPoints(const tagHolderList& h)
{
    const double* v = h.values;
    switch (h.kind) {
    case kHolderStd: return {{v[0] / 2, 0, 0}, {v[0] / 2, v[1], 0}};
    case kHolderTaper: return {{v[0] / 2, 0, 0}, {v[2] / 2, v[1], 0}};
    case kHolderStep: return {{v[0] / 2, 0, 0}, {v[0] / 2, v[1], 0}, {v[2] / 2, v[1], 0}, {v[2] / 2, v[1] + v[3], 0}};
    case kHolderTStep: return {{v[0] / 2, 0, 0}, {v[2] / 2, v[1], 0}, {v[3] / 2, v[1], 0}, {v[3] / 2, v[1] + v[4], 0}};
    case kHolderUser:
    case kHolderCombine: {
        std::vector<HolderPoint> points;
        for (int i = 0; 2 * i + 1 < h.valueCount && 2 * i + 1 < kTxlHolderValues; ++i)
            points.push_back({v[2 * i], v[2 * i + 1], i < kTxlHolderRadii ? h.radii[i] : 0.0});
        return points;
    }
    default: return {};
    }
}

// The arc from a to b (signed radius, negative clockwise) in (radius, height): its centre,
// start angle and signed sweep in radians. A radius too short for the chord is a half circle.
struct ProfileArc {
    double cr, cz, start, sweep, radius;
};

ProfileArc ArcThrough(const HolderPoint& a, const HolderPoint& b, double signedRadius)
{
    const double dr = b.r - a.r, dz = b.z - a.z, chord = std::hypot(dr, dz);
    const double radius = std::max(std::fabs(signedRadius), chord / 2);
    const double rise = std::sqrt(std::max(radius * radius - chord * chord / 4, 0.0));
    const double side = signedRadius >= 0 ? 1.0 : -1.0;
    const double nr = chord > 0 ? -dz / chord : 0, nz = chord > 0 ? dr / chord : 0;
    ProfileArc arc{(a.r + b.r) / 2 + side * nr * rise, (a.z + b.z) / 2 + side * nz * rise, 0, 0, radius};
    arc.start = std::atan2(a.z - arc.cz, a.r - arc.cr);
    double end = std::atan2(b.z - arc.cz, b.r - arc.cr);
    if (side > 0)
        while (end <= arc.start)
            end += 2 * M_PI;
    else
        while (end >= arc.start)
            end -= 2 * M_PI;
    arc.sweep = end - arc.start;
    return arc;
}

// Normal angle (degrees) at the start of the arc.
double ArcStartNormal(const ProfileArc& arc)
{
    return (arc.sweep >= 0 ? arc.start : arc.start - M_PI) / kDeg;
}

void ArcSteps(Builder& b, const ProfileArc& arc, double base, double pitch, double lastAngle, double E)
{
    int n = static_cast<int>(std::lround(std::fabs(arc.sweep) / (2 * std::acos(0.9))));
    n = std::max(n, 5);
    for (int j = 1; j <= n && b.count <= kLastLevel; ++j) {
        const double t = arc.start + j * arc.sweep / n;
        const double r = arc.cr + arc.radius * std::cos(t) + pitch, z = base + arc.cz + arc.radius * std::sin(t);
        double a = (arc.sweep >= 0 ? t : t - M_PI) / kDeg;
        if (j == n)
            a = lastAngle;
        const int i = b.Add({r, z, a, a, kLevelArcStep, 2 * r / kSqrt3, z}, false);
        if (z <= E)
            b.p.edgeLevel = i;
    }
}

void HolderLevels(Builder& b, const tagHolderList& holder, double L, double E, double pitch)
{
    const std::vector<HolderPoint> points = HolderPoints(holder);
    if (points.empty())
        return;
    const int top = b.count - 1;
    const bool open = b.Radius(top) > points[0].r;
    double running = open ? 90.0 : -90.0;
    b.p.sinAbove[top] = b.p.hexSinAbove[top] = open ? 1.0 : -1.0;
    std::fill(std::begin(b.p.ringNormalAbove[top]), std::end(b.p.ringNormalAbove[top]), 0.0);
    HolderPoint previous{0, 0, 0};
    for (size_t k = 0; k < points.size() && b.count <= kLastLevel; ++k) {
        const HolderPoint& point = points[k];
        if (std::fabs(point.arc) > kEps) {
            ArcSteps(b, ArcThrough(previous, point, point.arc), L, pitch, 0.0, E);
            running = 0.0;
        } else {
            const bool last = k + 1 == points.size();
            double above = 90.0;
            int16_t kind = kLevelPlain;
            if (!last) {
                const HolderPoint& next = points[k + 1];
                if (std::fabs(next.arc) > kEps) {
                    above = ArcStartNormal(ArcThrough(point, next, next.arc));
                    kind = kLevelArcStep;
                } else {
                    above = std::atan2(next.z - point.z, next.r - point.r) / kDeg - 90;
                }
            }
            b.Add({point.r + pitch, L + point.z, above, running, kind, 2 * point.r / kSqrt3});
            running = above;
        }
        previous = point;
    }
}

} // namespace

CutToolProfile& toolCutProfile()
{
    static CutToolProfile profile{};
    return profile;
}

long toolBuildCutProfile(int32_t channel, int32_t)
{
    CutToolProfile& p = toolCutProfile();
    CuttingData& c = motPathMotion().cutting;
    const int32_t kind = static_cast<int32_t>(std::trunc(c.toolValue / 100000000.0));
    Builder b{p, c.diameter / 2, c.diameter / kSqrt3};
    profileFreeSections(p);
    Reset(b);
    if (kind == kToolFaceMill || kind == kToolChamfer)
        return 0;
    double E = c.edgeLength, L = c.toolLength;
    if (!TipLevels(b, kind, c, E, L)) {
        p.levelCount = 0;
        return -1;
    }
    p.tipEnd = b.count - 1;
    const int last = b.count - 1;
    if (!b.edgeWritten)
        b.Edge(b.Add({b.Radius(last), E, 0, 0, kLevelCorner, b.HexRadius(last)}));
    const int edge = b.count - 1;
    b.Add({b.Radius(edge), L, -90, 0, kLevelCorner, b.HexRadius(edge)});
    p.holderStart = p.levelCount = b.count;
    const bool multiAxisGrid = (engState().modeFlags & kModeGridMultiAxis) != 0;
    if (multiAxisGrid && kind == kToolUserDef) {
        profileSplitCuttingSections(p);
        profileOverlapSections(p, toolGridPitch());
        const tagToolList* tool = toolCurrentEntry();
        if (tool && tool->millShape && tool->millShape->undercut)
            profileBuildAxialSections(p);
    }
    const tagToolMagazine* magazine = toolChannelRecord(channel).magazine;
    tagHolderList* holder =
        magazine ? txlGetHolderList(const_cast<tagToolMagazine*>(magazine), static_cast<long>(c.holderNumber)) : nullptr;
    if (!holder)
        return -1;
    HolderLevels(b, *holder, L, E, 0.0);
    p.levelCount = std::min(b.count, kProfileLevels);
    if (multiAxisGrid && holder->kind >= kHolderStep && holder->kind <= kHolderCombine)
        profileSplitHolderSections(p);
    return 0;
}
