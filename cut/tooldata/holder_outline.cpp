// Holder geometry for display: the outline polygon of each holder kind, its OpenGL
// drawing, and the box of every tool of a magazine with its holder.
#include "tooldata/holder_outline.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "tooldata/box_union.h"
#include "toolsolids/classic/arc_division.h"
#include "txl_biteshape.h"
#include "txl_magazine.h"
#include "txl_toolshape.h"

namespace txl {

namespace {

using Points = std::vector<std::pair<double, double>>;

// The right side of a user holder: its pairs, arcs given by their division points.
Points UserRightSide(const tagHolderList& h)
{
    // Each radius belongs to the arc that ends at its pair and starts at the previous pair; for
    // the first pair the start is the origin.
    Points points;
    double x0 = 0.0, z0 = 0.0;
    for (int i = 0; 2 * i + 1 < h.valueCount && i < kTxlHolderRadii; ++i) {
        const double x = h.values[2 * i], z = h.values[2 * i + 1], r = h.radii[i];
        if (std::fabs(r) <= 1e-10) {
            points.emplace_back(x, z);
        } else {
            const ProfileArc arc = BuildProfileArc(x0, z0, x, z, r);
            const int n = ArcSteps(arc.sweep, false);
            // A negative radius walks the same arc backwards. With start 0, sweep 90 degrees and
            // four steps, it begins at 90 and goes down by 22.5 to end at 0.
            const double start = r >= 0 ? arc.start : arc.start + arc.sweep;
            const double step = (r >= 0 ? arc.sweep : -arc.sweep) / n;
            // Starts at 1 because the arc's start point is the previous pair, which is already in
            // the list.
            for (int j = 1; j <= n; ++j)
                points.emplace_back(arc.cx + arc.radius * std::cos(start + j * step),
                                    arc.cz + arc.radius * std::sin(start + j * step));
        }
        x0 = x;
        z0 = z;
    }
    return points;
}

} // namespace

// The corners run around the outline so that a closed line loop can join them in order. The fixed
// kinds write both sides out, while a user holder mirrors its right side.
Points HolderOutlinePolygon(const tagHolderList& h)
{
    const double* v = h.values;
    switch (h.kind) {
    case kHolderStd:
        return {{v[0] / 2, 0}, {-v[0] / 2, 0}, {-v[0] / 2, v[1]}, {v[0] / 2, v[1]}};
    case kHolderTaper:
        return {{v[0] / 2, 0}, {-v[0] / 2, 0}, {-v[2] / 2, v[1]}, {v[2] / 2, v[1]}};
    case kHolderStep: {
        const double l1 = v[1], top = v[1] + v[3];
        return {{v[0] / 2, 0},   {-v[0] / 2, 0}, {-v[0] / 2, l1}, {-v[2] / 2, l1},
                {-v[2] / 2, top}, {v[2] / 2, top}, {v[2] / 2, l1}, {v[0] / 2, l1}};
    }
    case kHolderTStep: {
        const double l1 = v[1], top = v[1] + v[4];
        return {{v[0] / 2, 0},   {-v[0] / 2, 0}, {-v[2] / 2, l1}, {-v[3] / 2, l1},
                {-v[3] / 2, top}, {v[3] / 2, top}, {v[3] / 2, l1}, {v[2] / 2, l1}};
    }
    case kHolderUser: {
        if (h.valueCount == 0)
            return {};
        Points points = UserRightSide(h);
        const size_t right = points.size();
        // Mirrors the right side from top to bottom to continue the loop. The count was taken
        // beforehand, since the list grows during the loop.
        for (size_t i = right; i-- > 0;)
            points.emplace_back(-points[i].first, points[i].second);
        // The loop passes through the origin before it closes on the first point.
        points.emplace_back(0.0, 0.0);
        return points;
    }
    default:
        return {};
    }
}

} // namespace txl

// Draws the holder with its lower end at height z. A combined holder is drawn by calling this
// function for each member, and it returns 0 even when there is nothing to draw.
long txlDrawHolderOutline(tagHolderList* holder, double z)
{
    if (!holder)
        return 0;
    if (holder->kind == kHolderCombine) {
        if (!holder->combine)
            return 0;
        tagHolderList* head = holder->combine->holderListHead ? *holder->combine->holderListHead : nullptr;
        const auto& members = holder->combine->members;
        // From the last member up, as in CTxlHolderCombine::MakeOutline. A member that is not
        // found adds no height, so those above it move down.
        for (auto member = members.rbegin(); member != members.rend(); ++member) {
            if (tagHolderList* target = txlGetHolder(head, member->holderId)) {
                txlDrawHolderOutline(target, z);
                z += member->memberLength;
            }
        }
        return 0;
    }
    const auto points = txl::HolderOutlinePolygon(*holder);
    if (points.empty())
        return 0;
    // The pushed matrix keeps the shift by z from adding up over the members of a combined holder.
    glPushMatrix();
    glTranslated(0.0, 0.0, z);
    glBegin(GL_LINE_LOOP);
    for (const auto& [x, pz] : points)
        glVertex3d(x, 0.0, pz);
    glEnd();
    glPopMatrix();
    return 0;
}

// Passes the box of each tool with letter T to WidenBox. The box is not reset here, so its
// contents on entry count.
long txlGetToolHolderMinMax(tagToolMagazine* magazine, tagMinMax3* box, long undercut, double pitch)
{
    if (!magazine || !box)
        return kTxlErrRefused;
    for (tagToolList* tool = magazine->toolList; tool; tool = tool->next) {
        if (tool->letter != L'T')
            continue;
        tagMinMax3 part{};
        if (tool->kind < kFirstMillKind) {
            // Insert solids are built by the turning tool code; only one already built counts.
            if (!tool->biteShape)
                continue;
            // This points into the insert shape, so the six numbers must be copied before the
            // shape is destroyed below.
            const double* b = tool->biteShape->box;
            part = {b[0], b[1], b[2], b[3], b[4], b[5]};
            tool->biteShape = txlDestroyBiteShape(tool->biteShape);
        } else {
            if (txlBuildToolShape(tool, magazine->holderList, undercut, pitch, 36) != 0)
                tool->DeleteShape();
            part = tool->GetMinMax();
        }
        txl::WidenBox(*box, part);
    }
    return 0;
}
