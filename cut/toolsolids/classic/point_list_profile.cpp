// Rings of user-defined profiles: points (x radius, z height) with optional arc radii,
// read from packed items, and the division of profile arcs into rings.
#include <cmath>

#include "sl_angle.h"
#include "toolsolids/classic/arc_division.h"
#include "toolsolids/classic/ring_builder.h"
#include "tx_math.h"

namespace txl {

namespace {

constexpr int32_t kRadiusCode = 'R';

// Values of the profile are cut (toward zero) to multiples of 0.0001.
double Cut(float value)
{
    return std::trunc(static_cast<double>(value) * 10000.0) * 0.0001;
}

struct ProfilePoint {
    double x, z, radius;
};

// Reads profile points in order; points stepping inwards are dropped without undercuts.
class PointReader {
public:
    PointReader(RingBuilder& b, const udefps* items, long count) : b_(b), items_(items), count_(count) {}

    // The next accepted point; false when the items are used up.
    bool Next(ProfilePoint* point)
    {
        while (index_ + 1 < count_) {
            if (items_[index_].letter != 0 || items_[index_ + 1].letter != 0) {
                ++index_;
                continue;
            }
            ProfilePoint p{Cut(items_[index_].value), Cut(items_[index_ + 1].value), 0.0};
            index_ += 2;
            if (index_ < count_ && items_[index_].letter == kRadiusCode)
                p.radius = Cut(items_[index_++].value);
            if (hasPrevious_ && p.x < previousX_ - 1e-10) {
                b_.shape->inward = 1;
                if (b_.undercut == 0) {
                    droppedZ_ = p.z;
                    dropped_ = true;
                    continue;
                }
            }
            Accept(p);
            *point = p;
            return true;
        }
        // Dropped points at the end leave the profile at the last radius up to their height.
        if (dropped_) {
            dropped_ = false;
            *point = ProfilePoint{previousX_, droppedZ_, 0.0};
            return true;
        }
        return false;
    }

    void Accept(const ProfilePoint& p)
    {
        previousX_ = p.x;
        hasPrevious_ = true;
        dropped_ = false;
    }

private:
    RingBuilder& b_;
    const udefps* items_;
    long count_;
    long index_ = 0;
    bool hasPrevious_ = false;
    double previousX_ = 0.0;
    bool dropped_ = false;
    double droppedZ_ = 0.0;
};

// The running maximum of the profile: the height at which the radius last grew.
void TrackMaximum(RingBuilder& b, double x, double z)
{
    if (x > b.maxRadius + 1e-10) {
        b.maxRadius = x;
        b.shape->tiptopz = z;
    }
    if (z > b.maxHeight)
        b.maxHeight = z;
}

void AddLine(RingBuilder& b, double x0, double z0, const ProfilePoint& p, double cuttingLength)
{
    const double dx = p.x - x0, dz = p.z - z0;
    const double normal = std::atan2(-dx, dz) / kDegToRad;
    const int16_t mark = std::fabs(dz) < 1e-10 ? kRingPlain : kRingElementEnd;
    const double angle = std::atan2(dz, dx) / kDegToRad;
    b.SetUpNormal(b.last, normal);
    if (z0 < cuttingLength && p.z > cuttingLength) {
        const double x = x0 + dx * (cuttingLength - z0) / dz;
        const int edge = b.Append(x, cuttingLength, normal, normal, kRingElementEnd, false);
        if (edge >= 0)
            b.shape->edgering = edge;
        b.AddOutline(0, x, 0, angle, cuttingLength);
    }
    const int k = b.Append(p.x, p.z, normal, normal, mark, false);
    if (k >= 0 && p.z == cuttingLength)
        b.shape->edgering = k;
    b.AddOutline(0, p.x, 0, angle, p.z);
    TrackMaximum(b, p.x, p.z);
}

} // namespace

double ArcStartNormal(double x1, double z1, double x2, double z2, double radius)
{
    const ProfileArc arc = BuildProfileArc(x1, z1, x2, z2, radius);
    const double start = radius >= 0 ? arc.start : arc.start + arc.sweep - kPi;
    return start / kDegToRad;
}

double AddArcRings(RingBuilder& b, bool holder, double x1, double z1, double x2, double z2, double radius,
                   double lastUpDeg, double cuttingLength)
{
    const ProfileArc arc = BuildProfileArc(x1, z1, x2, z2, radius);
    const double start = radius >= 0 ? arc.start : arc.start + arc.sweep;
    const int n = ArcDivisionSteps(arc.sweep);
    const double step = (radius >= 0 ? arc.sweep : -arc.sweep) / n;
    const double r = std::fabs(radius);
    double endNormal = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double a = start + j * step;
        double x = r * std::cos(a) + arc.cx;
        const double z = r * std::sin(a) + arc.cz;
        const double normal = (radius >= 0 ? a : a - kPi) / kDegToRad;
        endNormal = normal;
        if (holder) {
            x = x / std::cos(kPi / b.div) + b.pitch;
        } else if (x < b.maxRadius - 1e-10) {
            b.shape->inward = 1;
            if (b.undercut == 0)
                continue;
        }
        const int k = b.Append(x, z, j == n ? lastUpDeg : normal, normal, kRingOnArc, holder);
        if (k < 0)
            break;
        if (!holder) {
            TrackMaximum(b, x, z);
            if (z <= cuttingLength + 1e-10)
                b.shape->edgering = k;
        }
    }
    return endNormal;
}

void BuildUserRings(RingBuilder& b, const udefps* items, long count, double cuttingLength, bool sectionShank)
{
    tagToolShape* s = b.shape;
    s->ringmark[0] = kRingElementEnd;
    s->edgering = 0;
    s->tiptopz = 0.0;
    b.maxRadius = b.maxHeight = 0.0;
    PointReader reader(b, items, count);
    double x0 = 0.0, z0 = 0.0;
    bool first = true;
    ProfilePoint p;
    // A section-based tool's shank line starts where its first point lies, not at the tip.
    if (sectionShank && reader.Next(&p)) {
        b.SetRing(0, p.x, p.z, -90, -90, kRingElementEnd);
        x0 = p.x;
        z0 = p.z;
        first = false;
    }
    while (!b.Full() && reader.Next(&p)) {
        if (first && std::fabs(p.x) < 0.01 && std::fabs(p.z) < 0.01) {
            first = false;
            continue; // a first point at the origin is the tip itself
        }
        first = false;
        if (p.radius == 0.0) {
            AddLine(b, x0, z0, p, cuttingLength);
        } else {
            const double startNormal = ArcStartNormal(x0, z0, p.x, p.z, p.radius);
            s->ringmark[b.last] = kRingOnArc;
            b.SetUpNormal(b.last, startNormal);
            const double endNormal = AddArcRings(b, false, x0, z0, p.x, p.z, p.radius, 0.0, cuttingLength);
            b.SetUpNormal(b.last, endNormal);
            s->ringmark[b.last] = kRingElementEnd;
            b.AddOutline(1, p.x, p.radius, 0, p.z);
        }
        x0 = p.x;
        z0 = p.z;
    }
    const int last = b.last;
    // The last ring closes the profile with the normal it was reached by.
    for (int i = 0; i < kRingSlots; ++i)
        s->upnrm[last][i] = s->downnrm[last][i];
    s->upnrmz[last] = s->downnrmz[last];
    // The cutting part of a section-based tool is its section-based edge solid.
    if (sectionShank)
        s->edgering = 0;
    else if (s->edgering == 0)
        s->edgering = last;
    s->tipring = s->toolring = last;
}

} // namespace txl
