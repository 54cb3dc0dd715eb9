// The whole tool outline: the insert's cutting corner copied from the insert outline,
// then the holder, shank or bar of the kind; drills build both outlines themselves.
#include <algorithm>
#include <cmath>

#include "toolsolids/inserts/bite_build.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace txl {

namespace {


tagBiteForms* Copy(BiteBuild& b, const tagBiteForms* node)
{
    tagBiteForms* copy = txlGetBiteFormListHeap();
    if (!copy) {
        // Building carries on after a failed copy; BiteHolderOutline turns the flag into an error
        // at the end.
        b.allocFailed = true;
        return nullptr;
    }
    *copy = *node;
    // The copied link still points into the insert's own list and must be cut before appending.
    copy->next = nullptr;
    return BiteAppend(&b.shape->outline, copy);
}

tagBiteForms* Add(BiteBuild& b, double x, double z, int16_t attribute = kBiteHolder)
{
    return BiteAppend(&b.shape->outline, BiteNewNode(b, kBiteLine, x, z, attribute));
}

// Insert nodes from the first up to and including B; the copy of B is biteStart.
void HeadCopy(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    for (const tagBiteForms* n = s.insertOutline; n; n = n->next) {
        // Overwritten on each pass, so it ends up at the copy of B. The insert nodes between B and
        // A are left out, and the holder nodes added between HeadCopy and TailCopy take their
        // place.
        s.biteStart = Copy(b, n);
        if (n == s.insertMarkB)
            break;
    }
}

// Insert nodes from A to the last; the copy of A is a holder line and biteEnd.
void TailCopy(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    for (const tagBiteForms* n = s.insertMarkA; n; n = n->next) {
        tagBiteForms* copy = Copy(b, n);
        if (copy && n == s.insertMarkA) {
            // The element ending at A now comes from the holder, so whatever edge led there on the
            // insert no longer applies.
            copy->kind = kBiteLine;
            copy->attribute = kBiteHolder;
            copy->aux[3] = 0.0;
            s.biteEnd = copy;
        }
    }
}

double XB(const tagBiteShape& s) { return s.insertMarkB->point.x; }
double ZB(const tagBiteShape& s) { return s.insertMarkB->point.z; }
double ZA(const tagBiteShape& s) { return s.insertMarkA->point.z; }

long OuterCut(BiteBuild& b, bool profile)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    HeadCopy(b);
    if (b.hand == kHandCenter) {
        // B must lie above A in z, otherwise the shank would be joined to the wrong sides. The
        // shank is centred on z = 0, with d[5] as its width.
        const double width = ZB(s) - ZA(s);
        if (width <= 1e-10)
            return kBiteMarksUnordered;
        if (profile)
            Add(b, -d[1], width / 2);
        Add(b, -d[1], d[5] / 2);
        Add(b, -d[0], d[5] / 2);
        Add(b, -d[0], -d[5] / 2);
        Add(b, -d[1], -d[5] / 2);
        if (profile)
            Add(b, -d[1], -width / 2);
    } else {
        // Height over which the edge slopes back; a height of zero or less becomes 0.1 so that the
        // slope still has a direction.
        double h = profile ? d[3] : d[3] - ZB(s);
        if (h <= 0.0)
            h = 0.1;
        // The raised angle is written back to the shape, so later readers see at least 1 degree.
        s.edgeAngle = std::max(s.edgeAngle, 1.0);
        double xa = XB(s) - std::tan(s.edgeAngle * kDegToRad) * h;
        // With B at x = 0, an angle of 5 degrees and h = 20, xa is -1.75. Near 90 degrees the
        // tangent grows without bound, and beyond it turns negative, so a result as far out as
        // d[0] on either side is set to the shank end.
        if (std::fabs(xa) >= d[0])
            xa = -d[0];
        Add(b, xa, d[3]);
        Add(b, -d[0], d[3]);
        Add(b, -d[0], d[3] - d[5]);
        Add(b, -d[1], d[3] - d[5]);
    }
    TailCopy(b);
    return 0;
}

long OuterGroove(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    HeadCopy(b);
    const double zB = ZB(s), zA = ZA(s);
    if (b.hand == kHandCenter) {
        Add(b, -d[0], zB);
        Add(b, -d[0], zA);
    } else {
        // The blade runs back to -d[1], where the shank of height d[5] begins; its lower side
        // stays level with A.
        Add(b, -d[1], zB);
        Add(b, -d[1], zA + d[5]);
        Add(b, -d[0], zA + d[5]);
        Add(b, -d[0], zA);
    }
    TailCopy(b);
    return 0;
}

// The clamped bar section of the inner kinds, from x = near to x = far.
void BarSection(BiteBuild& b, double near, double far)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    // The bar is centred on z = d[3] with thickness d[8]: 10 and 16 give sides at 18 and 2. The
    // two marks sit at the near end, where the bar meets the head.
    const double zT = d[3] + d[8] / 2, zU = d[3] - d[8] / 2;
    s.barMarkTop = Add(b, near, zT);
    Add(b, far, zT);
    Add(b, far, zU);
    s.barMarkBottom = Add(b, near, zU);
    Add(b, near, d[3] - d[4]);
}

// Offset and length add up to d[7]. With d[1] = 30, d[7] = 150 and B at x = 2 they are 28 and 122;
// a negative x of B counts as zero.
void BarExtent(tagBiteShape& s, double xB)
{
    s.barOffset = s.dims[1] - std::max(xB, 0.0);
    s.barLength = s.dims[7] - s.dims[1] + std::max(xB, 0.0);
}

long InnerCut(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    HeadCopy(b);
    const double xB = XB(s), e = (90.0 - s.edgeAngle) * kDegToRad;
    // The corner of the sloping edge and the top side is cut off by two points, each k away from
    // it. Dividing by the cosine of half the angle makes the cut itself d[6] long; at 90 degrees
    // the points lie d[6] / 2 before and behind the corner.
    const double k = (d[6] / 2) / std::cos(e / 2);
    const double zT = d[8] / 2 + d[3];
    double t = std::tan(s.edgeAngle * kDegToRad) * zT;
    // Close to 90 degrees the tangent explodes, so the corner is held just under d[1] ahead of B.
    if (std::fabs(t) >= d[1])
        t = 0.001 - d[1];
    Add(b, xB - t + k * std::cos(e), zT - k * std::sin(e));
    Add(b, xB - t - k, zT);
    BarSection(b, xB - d[1], xB - d[7]);
    TailCopy(b);
    BarExtent(s, xB);
    return 0;
}

long InnerProfile(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    HeadCopy(b);
    const double zT = d[3] + d[8] / 2;
    double z3 = zT - d[6];
    // A chamfer that would reach down to z = 0 or below is replaced by a start at d[3].
    if (z3 <= 0.0)
        z3 = d[3];
    // Height of the front edge at x = d[0]: 95 degrees and d[0] = 20 give 1.75. The limit z3 keeps
    // the outline from running back down before the chamfer.
    const double z2 = std::min(std::tan((s.edgeAngle - 90.0) * kDegToRad) * d[0], z3);
    Add(b, d[0], z2);
    Add(b, d[0], z3);
    Add(b, d[0] - d[6], zT);
    BarSection(b, -d[1], -d[7]);
    TailCopy(b);
    s.barOffset = d[1];
    s.barLength = d[7] - d[1];
    return 0;
}

long InnerGroove(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    HeadCopy(b);
    const double xB = XB(s), zT = d[3] + d[8] / 2;
    Add(b, xB, zT - d[6]);
    Add(b, xB - d[6], zT);
    BarSection(b, xB - d[1], xB - d[7]);
    TailCopy(b);
    BarExtent(s, xB);
    return 0;
}

struct DrillPoint {
    double x, z;
    int16_t attribute;
};

long Drill(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    double* d = s.dims;
    // The angle is kept strictly between 0 and 180, in the shape's own dims, because half of it
    // goes into the tangent below. At 0 that would divide by zero.
    if (d[13] >= 180.0)
        d[13] = 179.8;
    if (d[13] <= 0.0)
        d[13] = 0.2;
    const double D = d[11], R = D / 2;
    // Length of the point cone: 118 degrees and a radius of 5 give about 3.0. The inner drill
    // stores its radius here, while its outline below has a flat front at x = 0.
    const double c = s.kindCode == kBiteInnerDrill ? R : R / std::tan(d[13] / 2 * kDegToRad);
    s.pointLength = c;
    constexpr int16_t C = kBiteCutting, H = kBiteHolder;
    std::vector<DrillPoint> outline, insert;
    if (s.kindCode == kBiteLCDrill) {
        const double body = d[14] / 2;
        // Length of the cone from the cutting diameter to a wider body: 3 more in radius at 90
        // degrees gives 3. A body no wider than the drill gets a straight step.
        const double c2 = body - R > 0.0 && d[15] >= 0.0 && d[15] <= 180.0
                              ? (body - R) / std::tan(d[15] / 2 * kDegToRad) : 0.0;
        outline = {{0, 0, C}, {-c, R, C}, {-d[12], R, C}, {-d[12] - c2, body, H}, {-d[10], body, H},
                   {-d[10], -body, H}, {-d[12] - c2, -body, H}, {-d[12], -R, H}, {-c, -R, C}};
        insert = {{0, 0, C}, {-c, R, C}, {-d[12], R, C}, {-d[12], -R, C}, {-c, -R, C}};
    } else {
        const double front = s.kindCode == kBiteInnerDrill ? 0.0 : -c;
        outline = {{0, 0, C}, {front, R, C}, {-d[12], R, C}, {-d[10], R, H}, {-d[10], -R, H},
                   {-d[12], -R, C}, {front, -R, C}};
        insert = outline;
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        tagBiteForms* node = Add(b, outline[i].x, outline[i].z, outline[i].attribute);
        // Index 7 is the point where the outline returns from the body to the cutting diameter.
        if (s.kindCode == kBiteLCDrill && i == 7)
            s.biteEnd = node;
    }
    for (const DrillPoint& p : insert)
        BiteAppend(&s.insertOutline, BiteNewNode(b, kBiteLine, p.x, p.z, p.attribute));
    return 0;
}

} // namespace

long BiteUserOutline(BiteBuild& b);

long BiteHolderOutline(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const int32_t kind = s.kindCode;
    // This range test relies on the insert based kinds being numbered without other kinds between
    // them. Drills and user outlines pass without insert marks.
    const bool insertBased = kind >= kBiteOuterCut && kind <= kBiteInnerThread;
    // Without an insert there is no cutting corner to build the holder around.
    if (insertBased && (!s.insertOutline || !s.insertMarkA || !s.insertMarkB))
        return kBiteBadLetter;
    long result = 0;
    switch (kind) {
    case kBiteOuterCut: result = OuterCut(b, false); break;
    case kBiteOuterProfile: result = OuterCut(b, true); break;
    case kBiteOuterGroove: case kBiteOuterThread: result = OuterGroove(b); break;
    case kBiteInnerCut: result = InnerCut(b); break;
    case kBiteInnerProfile: result = InnerProfile(b); break;
    case kBiteInnerGroove: case kBiteInnerThread: result = InnerGroove(b); break;
    case kBiteLDrill: case kBiteInnerDrill: case kBiteLCDrill: result = Drill(b); break;
    case kBiteUserDef: result = BiteUserOutline(b); break;
    default: return kBiteBadKind;
    }
    // An error from the builder wins over a failed allocation. In both cases the nodes added so
    // far stay in the shape's lists.
    if (result == 0 && b.allocFailed)
        return kTxlErrRefused;
    return result;
}

} // namespace txl
