// Bush and holder rings of a classic tool solid: the holder's outline points from its
// kind, stacked above the tool (and its bush), written as rings that circumscribe the
// holder's circles; outline arcs are divided into rings.
#include <cmath>
#include <vector>

#include "sl_angle.h"
#include "toolsolids/classic/ring_builder.h"
#include "tx_math.h"

namespace {

// The holder's own outline, heights from its tool end.
std::vector<TxlOutlinePoint> HolderOutline(const tagHolderList& h)
{
    const double* v = h.values;
    switch (h.kind) {
    case kHolderStd: return {{v[0] / 2, 0, 0}, {v[0] / 2, v[1], 0}};
    case kHolderTaper: return {{v[0] / 2, 0, 0}, {v[2] / 2, v[1], 0}};
    // Both middle points lie at height v[1], which makes a flat shoulder: values 40, 10, 60, 20
    // give (20, 0), (20, 10), (30, 10) and (30, 30).
    case kHolderStep:
        return {{v[0] / 2, 0, 0}, {v[0] / 2, v[1], 0}, {v[2] / 2, v[1], 0}, {v[2] / 2, v[1] + v[3], 0}};
    case kHolderTStep:
        return {{v[0] / 2, 0, 0}, {v[2] / 2, v[1], 0}, {v[3] / 2, v[1], 0}, {v[3] / 2, v[1] + v[4], 0}};
    case kHolderUser:
    case kHolderCombine: {
        std::vector<TxlOutlinePoint> points;
        // These kinds store radius and height pairs, so nothing is halved as it is for the
        // diameters above. A trailing value without a partner is ignored: 7 values give 3 points.
        for (int i = 0; 2 * i + 1 < h.valueCount && i < kTxlHolderRadii; ++i)
            points.push_back({v[2 * i], v[2 * i + 1], h.radii[i]});
        return points;
    }
    default:
        return {};
    }
}

} // namespace

std::vector<TxlOutlinePoint> txlMountedHolderOutline(const tagHolderList& holder, const tagToolList* tool)
{
    std::vector<TxlOutlinePoint> points;
    double raise = 0.0;
    if (tool && tool->hasBush) {
        const double r = tool->bushValues[0] / 2, length = tool->bushValues[1];
        points = {{r, 0, 0}, {r, length, 0}};
        raise = length;
    }
    // The holder sits on top of the bush, so its points rise by the bush length; without a bush,
    // or with a null tool, raise stays 0.
    for (TxlOutlinePoint p : HolderOutline(holder)) {
        p.z += raise;
        points.push_back(p);
    }
    return points;
}

namespace txl {

bool BuildHolderRings(RingBuilder& b, const tagToolList& tool, const tagHolderList* holders,
                      const tagHolderList** found)
{
    tagToolShape* s = b.shape;
    // Both indices are set before the holder lookup, so a failed lookup leaves a solid that ends
    // at the tool's top ring.
    s->toolring = b.last;
    s->ringcount = b.last + 1;
    const tagHolderList* holder = holders;
    while (holder && holder->id != tool.holderNo)
        holder = holder->next;
    *found = holder;
    if (!holder)
        return false;
    const double L = tool.length;
    std::vector<TxlOutlinePoint> points = txlMountedHolderOutline(*holder, &tool);
    for (TxlOutlinePoint& p : points)
        p.z += L;
    // Moves the polygon's corners out so that its flats, not its corners, touch the true circle:
    // with 36 points the factor is 1 / cos(5 degrees), about 1.0038.
    const double widen = 1.0 / std::cos(kPi / b.div);
    double down = -90.0;
    for (size_t i = 0; i < points.size() && !b.Full(); ++i) {
        const TxlOutlinePoint& p = points[i];
        if (std::fabs(p.arcRadius) > 1e-10) {
            const double x0 = i > 0 ? points[i - 1].r : 0.0, z0 = i > 0 ? points[i - 1].z : L;
            AddArcRings(b, true, x0, z0, p.r, p.z, p.arcRadius, 0.0, 0.0);
            down = 0.0;
            continue;
        }
        double up = 90.0;
        int16_t mark = kRingPlain;
        if (i + 1 < points.size()) {
            const TxlOutlinePoint& next = points[i + 1];
            if (std::fabs(next.arcRadius) > 1e-10) {
                up = ArcStartNormal(p.r, p.z, next.r, next.z, next.arcRadius);
                mark = kRingOnArc;
            } else {
                // The normal stands at right angles to the segment: a vertical wall gives 0, and a
                // flat step outwards gives -90, facing the tool tip. The next ring takes the same
                // value as its down normal.
                up = std::atan2(-(next.r - p.r), next.z - p.z) / kDegToRad;
            }
        }
        b.Append(p.r * widen + b.pitch, p.z, up, down, mark);
        down = up;
    }
    s->ringcount = b.last + 1;
    return true;
}

} // namespace txl
