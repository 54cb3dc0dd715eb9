#include "analysis/hole_list.h"

#include <cmath>

namespace {

constexpr double kUnits = 10000.0;     // positions in ten-thousandths
constexpr int64_t kSameAxis = 500;     // 0.05 between the axes of one hole
constexpr double kComponentZero = 1e-6;

txpos scaled(const txpos& p, double f) { return {p.x * f, p.y * f, p.z * f}; }
txpos sum(const txpos& a, const txpos& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double dot(const txpos& a, const txpos& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
txpos cross(const txpos& a, const txpos& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
txpos unit(const txpos& p)
{
    const double n = std::sqrt(dot(p, p));
    return n > 0.0 ? scaled(p, 1.0 / n) : txpos{0, 0, 1};
}

int64_t units(double v) { return static_cast<int64_t>(std::llround(v * kUnits)); }

int32_t angleUnits(double radians)
{
    double degrees = std::fmod(radians * 180.0 / M_PI, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return static_cast<int32_t>(std::llround(degrees * kUnits)) % 3600000;
}

// The axes of the hole's frame: two across the hole and its direction.
struct HoleFrame {
    txpos u, v, d;
};

HoleFrame frameOf(const txpos& d)
{
    const txpos helper = std::fabs(d.z) < 0.9 ? txpos{0, 0, 1} : txpos{1, 0, 0};
    const txpos u = unit(cross(helper, d));
    return {u, cross(d, u), d};
}

int groupOf(const txpos& d)
{
    const bool x = d.x != 0.0, y = d.y != 0.0, z = d.z != 0.0;
    if (z && !x && !y)
        return d.z > 0 ? kHolePlusZ : kHoleMinusZ;
    if (x && !y && !z)
        return d.x > 0 ? kHolePlusX : kHoleMinusX;
    if (y && !x && !z)
        return d.y > 0 ? kHolePlusY : kHoleMinusY;
    return kHoleFree;
}

// The direction of a pass, pointing from its bottom out of the hole, with the components a
// rounding leaves beside an axis cleared.
txpos passDirection(const txpos& start, const txpos& end)
{
    txpos d = unit({start.x - end.x, start.y - end.y, start.z - end.z});
    for (double* c : {&d.x, &d.y, &d.z})
        if (std::fabs(*c) < kComponentZero)
            *c = 0.0;
    return unit(d);
}

HoleRecord holeOfPass(const txpos& start, const txpos& end)
{
    HoleRecord h;
    h.direction = passDirection(start, end);
    h.group = groupOf(h.direction);
    h.tilt = angleUnits(std::atan2(std::hypot(h.direction.x, h.direction.y), h.direction.z));
    h.azimuth = angleUnits(std::atan2(h.direction.y, h.direction.x));
    const HoleFrame f = frameOf(h.direction);
    h.x = units(dot(start, f.u));
    h.y = units(dot(start, f.v));
    const int64_t z1 = units(dot(start, f.d)), z2 = units(dot(end, f.d));
    h.zMin = std::min(z1, z2);
    h.zMax = std::max(z1, z2);
    h.firstPoint = start;
    return h;
}

bool sameHole(const HoleRecord& a, const HoleRecord& b)
{
    if (a.group != b.group || (a.group == kHoleFree && (a.tilt != b.tilt || a.azimuth != b.azimuth)))
        return false;
    return std::llabs(a.x - b.x) <= kSameAxis && std::llabs(a.y - b.y) <= kSameAxis && b.zMax >= a.zMin &&
           a.zMax >= b.zMin;
}

} // namespace

const HoleRecord& HoleList::Add(const HoleProcess& process, const txpos& workShift, int32_t workCoord)
{
    HoleRecord pass = holeOfPass(process.start, process.end);
    HoleRecord* hole = nullptr;
    for (HoleRecord& h : holes_)
        if (sameHole(h, pass)) {
            hole = &h;
            break;
        }
    if (!hole) {
        pass.id = static_cast<int32_t>(holes_.size()) + 1;
        pass.workShift = workShift;
        holes_.push_back(pass);
        hole = &holes_.back();
    } else {
        hole->zMin = std::min(hole->zMin, pass.zMin);
        hole->zMax = std::max(hole->zMax, pass.zMax);
    }
    hole->workCoord = workCoord;
    hole->maxToolDiameter = std::max(hole->maxToolDiameter, process.toolDiameter);
    hole->processes.push_back(process);
    return *hole;
}

txpos HoleList::Entrance(const HoleRecord& hole)
{
    const HoleFrame f = frameOf(hole.direction);
    return sum(sum(scaled(f.u, hole.x / kUnits), scaled(f.v, hole.y / kUnits)), scaled(f.d, hole.zMax / kUnits));
}

txpos HoleList::WorkEntrance(const HoleRecord& hole)
{
    const txpos top = Entrance(hole);
    return {top.x - hole.workShift.x, top.y - hole.workShift.y, top.z - hole.workShift.z};
}

HoleList& holHoleList()
{
    static HoleList list;
    return list;
}
