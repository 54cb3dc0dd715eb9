// The insert shape build: kind values from the tool record, insert and holder outlines,
// placement, the revolved lists the turning cut sweeps, and the facet solids.
#include <algorithm>
#include <cmath>

#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "toolsolids/inserts/bite_build.h"
#include "txl_tool.h"

namespace txl {

// Fills a heap node; the points lie in the plane y = 0. The aux block takes noseRadius as it
// stands at the call, so a node made before the radius is known carries the -1 that BuildOutline
// sets. A failed allocation is noted in b.allocFailed as well as by the null result.
tagBiteForms* BiteNewNode(BiteBuild& b, int16_t kind, double x, double z, int16_t attribute)
{
    tagBiteForms* node = txlGetBiteFormListHeap();
    if (!node) {
        b.allocFailed = true;
        return nullptr;
    }
    node->next = nullptr;
    node->kind = kind;
    node->point = {x, 0.0, z};
    node->centre = {0.0, 0.0, 0.0};
    node->attribute = attribute;
    node->colour = b.shape->cutColour;
    const double aux[6] = {static_cast<double>(b.shape->toolNumber), b.feed, b.speed, b.shape->noseRadius, 0.0, 0.0};
    std::copy(aux, aux + 6, node->aux);
    return node;
}

// The kind is fixed to the clockwise arc. x and z give the arc's end point; its start is the point
// of the node before it in the list.
tagBiteForms* BiteNewArc(BiteBuild& b, double x, double z, double cx, double cz, int16_t attribute)
{
    tagBiteForms* node = BiteNewNode(b, kBiteArcCw, x, z, attribute);
    if (node)
        node->centre = {cx, 0.0, cz};
    return node;
}

// A null node passes through and leaves the list unchanged, so the result of BiteNewNode can be
// handed in directly. The node's own next is cut, so of an already linked chain only the first
// node is appended.
tagBiteForms* BiteAppend(tagBiteForms** head, tagBiteForms* node)
{
    if (!node)
        return nullptr;
    node->next = nullptr;
    if (tagBiteForms* last = BiteLast(*head))
        last->next = node;
    else
        *head = node;
    return node;
}

tagBiteForms* BiteLast(tagBiteForms* head)
{
    while (head && head->next)
        head = head->next;
    return head;
}

long BiteCount(const tagBiteForms* head)
{
    long n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

namespace {

// The three family tests compare numeric ranges, so they depend on the order of the kind
// constants: a new constant placed inside a range joins that family.
bool IsOuter(int32_t k) { return k >= kBiteOuterCut && k <= kBiteOuterThread; }
bool IsInner(int32_t k) { return k >= kBiteInnerCut && k <= kBiteInnerThread; }
bool IsDrill(int32_t k) { return k >= kBiteLDrill && k <= kBiteLCDrill; }

// Frees everything an earlier build left in the shape.
void ReleaseBuilt(tagBiteShape& s)
{
    for (tagBiteForms** list : {&s.outline, &s.insertOutline})
        if (*list)
            *list = txlFreeBiteFormList(*list);
    for (tagBiteViews** view : {&s.viewOffsetPlaced, &s.viewInsertPlaced, &s.viewOutlineLocal, &s.viewInsertLocal})
        if (*view)
            *view = txlFreeBiteViewList(*view);
    s.rvlOutline = slFreeRvlForm(s.rvlOutline);
    s.rvlBite = slFreeRvlForm(s.rvlBite);
    for (tagfacets** mesh : {&s.toolFacets, &s.insertFacets, &s.holderFacets})
        *mesh = slDestroyFacets(*mesh);
    // biteStart, biteEnd and the bar marks point at nodes of the outline freed above, so they must
    // be cleared along with it.
    s.insertMarkA = s.insertMarkB = s.biteStart = s.biteEnd = s.barMarkTop = s.barMarkBottom = nullptr;
}

constexpr double kNoValue = -1.0;

// A kind value, finite or kNoValue.
double P(const tagToolList& t, int k)
{
    // Missing and non-finite values both come back as -1, the value BuildOutline also presets, so
    // later tests such as "> 0" treat them alike.
    if (k >= t.biteParamCount)
        return kNoValue;
    const double v = t.biteParams[k].value;
    return std::isfinite(v) ? v : kNoValue;
}

double AtLeast(double v, double low) { return v < low ? low : v; }

// Maps the record's values, which are known only by position, to the dims slots; the same position
// means something different from kind to kind. It must run after BuildOutline's reset, because
// fields a kind does not set keep the -1 given there.
void KindValues(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    const tagToolList& t = *b.tool;
    double* d = s.dims;
    const int n = t.biteParamCount;
    const double q0 = t.biteParam2Count > 0 ? t.biteParams2[0].value : 0.0;
    switch (s.kindCode) {
    case kBiteOuterCut:
        s.approachAngle = P(t, 0);
        d[0] = P(t, 1), d[1] = P(t, 2), d[3] = P(t, 3), d[5] = P(t, 4);
        s.holderThickness = d[2] = P(t, 5);
        // With exactly eight values, d[6] and d[2] become the angle and height of the bevel that
        // BiteBuildFacets puts on the holder's underside, while holderThickness keeps value 5.
        // With any other count, d[6] = 0 leaves the underside flat.
        d[6] = n == 8 ? P(t, 6) : 0.0;
        if (n == 8)
            d[2] = P(t, 7);
        break;
    case kBiteOuterProfile:
        d[0] = P(t, 0), d[1] = P(t, 1), d[3] = P(t, 2), d[5] = P(t, 3);
        s.holderThickness = d[2] = P(t, 4);
        d[6] = n == 7 ? P(t, 5) : 0.0;
        if (n == 7)
            d[2] = P(t, 6);
        break;
    case kBiteOuterGroove:
    case kBiteOuterThread:
        s.approachAngle = s.kindCode == kBiteOuterGroove ? 0.0 : 60.0;
        d[0] = P(t, 0), d[1] = P(t, 1), d[5] = P(t, 2);
        s.holderThickness = d[2] = P(t, 3);
        d[6] = n == 7 ? P(t, 5) : 0.0;
        if (n == 7)
            d[2] = P(t, 6);
        break;
    case kBiteInnerCut:
        if (s.shapeLetter == 'S')
            s.approachAngle = 180.0 - P(t, 0);
        else if (s.shapeLetter == 'T')
            s.approachAngle = 210.0 - P(t, 0);
        else if (s.shapeLetter == 'Q')
            s.approachAngle = 270.0 - q0 - P(t, 0);
        d[1] = P(t, 1), d[3] = P(t, 2), d[4] = P(t, 3), d[6] = AtLeast(P(t, 4), 0.01);
        s.holderThickness = d[5] = P(t, 5);
        d[7] = P(t, 6), d[8] = P(t, 7), d[9] = P(t, 8);
        if (std::fabs(d[8] - d[4]) < 0.01)
            d[8] = d[4] + 0.01;
        if (std::fabs(d[4] - P(t, 5)) < 0.01)
            d[4] = P(t, 5) + 0.01;
        break;
    case kBiteInnerProfile:
        if (s.shapeLetter == 'Q')
            s.approachAngle = P(t, 0) + 90.0;
        d[1] = P(t, 1), d[0] = P(t, 2), d[3] = P(t, 3), d[4] = P(t, 4), d[6] = AtLeast(P(t, 5), 0.01);
        s.holderThickness = d[2] = P(t, 6);
        d[7] = P(t, 7), d[8] = P(t, 8), d[9] = P(t, 9);
        // Keeps d[8] and d[4] apart: 20.005 against 20 becomes 20.01.
        if (std::fabs(d[8] - d[4]) < 0.01)
            d[8] = d[4] + 0.01;
        break;
    case kBiteInnerGroove:
    case kBiteInnerThread:
        s.approachAngle = s.kindCode == kBiteInnerGroove ? 0.0 : 150.0;
        d[1] = P(t, 0), d[3] = P(t, 1), d[4] = P(t, 2), d[6] = AtLeast(P(t, 3), 0.01);
        s.holderThickness = d[5] = P(t, 4);
        d[7] = P(t, 5), d[8] = P(t, 6), d[9] = P(t, 7);
        if (std::fabs(d[8] - d[4]) < 0.01)
            d[8] = d[4] + 0.01;
        break;
    case kBiteLDrill:
    case kBiteInnerDrill:
    case kBiteLCDrill:
        d[10] = P(t, 0), d[12] = P(t, 1), d[11] = P(t, 2);
        if (s.kindCode != kBiteInnerDrill)
            d[13] = P(t, 3);
        if (s.kindCode == kBiteLCDrill) {
            d[7] = P(t, 4), d[8] = P(t, 5), d[14] = P(t, 6), d[15] = P(t, 7);
        } else {
            // A plain drill reuses its own values for the shank reference: 100, 60 and 12 give
            // d[7] = 100 and d[8] = 12, hence a shank reference at x = -100 and a width of 12.
            d[7] = P(t, 0), d[8] = d[9] = P(t, 2);
        }
        s.noseRadius = 0.0;
        break;
    case kBiteUserDef:
        d[2] = 0.0;
        // Only the working hand is changed; s.hand keeps the hand of the tool record.
        b.hand = kHandCenter;
        break;
    default:
        break;
    }
    // A kind outside all three ranges keeps the family the shape already had.
    if (IsOuter(s.kindCode))
        s.kindFamily = 0;
    else if (IsInner(s.kindCode))
        s.kindFamily = 1;
    else if (IsDrill(s.kindCode))
        s.kindFamily = 2;
}

// The smallest-x edge of a user outline: reference point, holder width and length.
void UserExtents(const tagBiteShape& s, double* refX, double* refZ, double* width, double* length)
{
    *refX = *refZ = *width = *length = 0.0;
    if (!s.outline)
        return;
    double xmin = s.outline->point.x, xmax = xmin;
    for (const tagBiteForms* n = s.outline; n; n = n->next) {
        xmin = std::min(xmin, n->point.x);
        xmax = std::max(xmax, n->point.x);
    }
    double zlo = 0.0, zhi = 0.0;
    bool any = false;
    // The second pass needs the final xmin. With nodes at x = -50, z = 0 and z = 20, and the tip
    // at x = 0, the reference is (-50, 10), the width 20 and the length 50.
    for (const tagBiteForms* n = s.outline; n; n = n->next)
        if (std::fabs(n->point.x - xmin) < 1e-10) {
            // The first match seeds the range; starting from 0 would stretch an edge that lies
            // wholly on one side of z = 0.
            zlo = any ? std::min(zlo, n->point.z) : n->point.z;
            zhi = any ? std::max(zhi, n->point.z) : n->point.z;
            any = true;
        }
    *refX = xmin;
    *refZ = (zlo + zhi) / 2;
    *width = zhi - zlo;
    *length = xmax - xmin;
}

// The shank reference point before placement, and the shank width.
void ShankReference(const BiteBuild& b, double* x, double* z, double* width)
{
    // Reads b.insertWidth, so BiteInsertShape must have run. The result is in the unplaced frame;
    // BitePlaceOutline moves it later.
    const tagBiteShape& s = *b.shape;
    const double* d = s.dims;
    const bool centre = b.hand == kHandCenter;
    switch (s.kindCode) {
    // For example d[0] = 100, d[3] = 25 and d[5] = 20 give x = -100, z = 25 - 10 = 15 and width
    // 20.
    case kBiteOuterCut:
    case kBiteOuterProfile:
        *x = -d[0], *width = d[5], *z = centre ? 0.0 : d[3] - d[5] / 2;
        break;
    case kBiteOuterGroove:
        *x = -d[0], *width = centre ? b.insertWidth : d[5], *z = *width / 2;
        break;
    // Unlike the groove, z is measured from the middle of the insert: a shank width of 20 and an
    // insert width of 4 give 10 - 2 = 8, and a centre hand gives 0.
    case kBiteOuterThread:
        *x = -d[0], *width = centre ? b.insertWidth : d[5], *z = *width / 2 - b.insertWidth / 2;
        break;
    default:
        if (IsInner(s.kindCode))
            *x = -d[7], *z = d[3], *width = d[8];
        else if (IsDrill(s.kindCode))
            *x = -d[7], *z = 0.0, *width = d[8];
        break;
    }
}

long WorkingCopy(BiteBuild& b)
{
    if (!b.shape->outline)
        return kTxlErrRefused;
    for (const tagBiteForms* n = b.shape->outline; n; n = n->next) {
        tagBiteForms* copy = txlGetBiteFormListHeap();
        if (!copy)
            return kTxlErrRefused;
        *copy = *n;
        // The struct copy also took the original's next; BiteAppend clears it, which keeps the two
        // lists separate. If a later allocation fails, the part already in b.copy is freed by
        // Build.
        BiteAppend(&b.copy, copy);
    }
    return 0;
}

tagRvlAux AuxOf(const tagBiteForms& n)
{
    tagRvlAux aux{};
    // The bytes are copied unchanged between two unrelated types, so a size change in either must
    // stop the compilation.
    static_assert(sizeof(n.aux) == sizeof(aux));
    std::copy(reinterpret_cast<const uint8_t*>(n.aux), reinterpret_cast<const uint8_t*>(n.aux) + sizeof(aux), aux.bytes);
    return aux;
}

// A node holds only its end point, so the caller passes the start. The attribute is separate from
// the node so that a closing chord can carry its own.
long PutElement(tagRvlForms** head, const tagBiteForms& n, const txpos& start, long kind, long attribute)
{
    return slPutRvlForm(head, kind, start, n.point, n.centre, n.colour, attribute, AuxOf(n), kind == kBiteLine ? 1 : 36);
}

// The outline as revolved elements; with chord set, the cutting part closed by a chord.
long RevolvedList(const tagBiteShape& s, tagRvlForms** head, bool chord)
{
    bool found = false;
    for (const tagBiteForms* n = s.outline; n; n = n->next)
        found = found || (n == s.biteStart && s.biteEnd);
    chord = chord && found;
    // Starting from the last point makes the first element close the contour. The outline must not
    // be empty here; WorkingCopy has refused that case earlier.
    txpos previous = BiteLast(s.outline)->point;
    for (const tagBiteForms* n = s.outline; n; n = n->next) {
        if (PutElement(head, *n, previous, n->kind, n->attribute) != 0)
            return kTxlErrSolidNoMemory;
        previous = n->point;
        // Replaces the nodes between biteStart and biteEnd by one straight element. For nodes A B
        // C D E with start B and end D, the elements end at A, B, D (the chord) and E. Setting n
        // to end lets the loop continue behind it.
        if (chord && n == s.biteStart) {
            const tagBiteForms* end = n->next;
            while (end && end != s.biteEnd)
                end = end->next;
            if (!end)
                break;
            if (PutElement(head, *end, previous, kBiteLine, kBiteChord) != 0)
                return kTxlErrSolidNoMemory;
            previous = end->point;
            n = end;
        }
    }
    return 0;
}

// The y range matches the flat holder slab of BiteBuildFacets before mirroring: a thickness of 25
// gives -(0.2 + 25 + 0.0006) = -25.2006. A non-empty facet build later replaces this box with that
// of the mesh.
void PlacedBox(tagBiteShape& s)
{
    double* box = s.box;
    box[0] = box[2] = 1e300;
    box[3] = box[5] = -1e300;
    for (const tagBiteForms* n = s.outline; n; n = n->next) {
        box[0] = std::min(box[0], n->point.x), box[3] = std::max(box[3], n->point.x);
        box[2] = std::min(box[2], n->point.z), box[5] = std::max(box[5], n->point.z);
    }
    const double t = s.holderThickness > 0.0 ? s.holderThickness : 0.0;
    box[1] = -(std::min(t, 0.2) + t + 0.0006);
    box[4] = 0.0;
}

long BuildOutline(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    tagToolList& t = *b.tool;
    ReleaseBuilt(s);
    // Every early return below leaves this at 1.
    s.buildState = 1; // until this build succeeds
    s.kindCode = t.biteKind;
    s.shapeLetter = static_cast<int16_t>(t.biteSideLetter);
    s.hand = b.hand = t.hand;
    s.cutColour = t.cutColor;
    s.tipDirection = t.biteSub;
    s.toolNumber = t.number;
    s.settingAngle = t.setAngle;
    // Placement takes a non-finite setting angle as 0, while s.settingAngle keeps the record's
    // value.
    txlGetBiteSetting(std::isfinite(t.setAngle) ? t.setAngle : 0.0, &b.placeAngle, &b.mirrored);
    s.spareTenth = 0.1;
    s.insertColor = s.holderColor = 0;
    s.approachAngle = s.insertSize = s.noseRadius = -1.0;
    s.holderThickness = s.barOffset = s.barLength = -1.0;
    s.edgeAngle = s.pointLength = s.insertHalfWidth = -1.0;
    std::fill(s.dims, s.dims + 14, -1.0);
    KindValues(b);
    if (long r = BiteInsertShape(b); r != 0)
        return r;
    if (long r = BiteHolderOutline(b); r != 0)
        return r;
    double refX = 0.0, refZ = 0.0, width = 0.0, length = 0.0;
    if (s.kindCode == kBiteUserDef) {
        UserExtents(s, &refX, &refZ, &width, &length);
        s.shankWidth = 0.0;
    } else {
        const bool outer = IsOuter(s.kindCode);
        width = outer ? s.dims[5] : s.dims[8];
        length = outer ? s.dims[0] : s.dims[7];
        ShankReference(b, &refX, &refZ, &s.shankWidth);
    }
    // The build also writes back to the tool record: width and length come from the kind's dims,
    // or from the outline's extents for a user insert.
    t.edgeLength = width;
    t.length = length;
    // Copy and offset come before placement, so the points move inwards in the unplaced frame and
    // BitePlaceOutline then places both outlines alike.
    if (WorkingCopy(b) != 0)
        return kTxlErrRefused;
    // Only a negative result stops the build here, unlike the steps around it.
    if (long r = BiteOffsetOutline(b, 0.05); r < 0)
        return r;
    if (long r = BitePlaceOutline(b, &refZ, &refX); r != 0)
        return r;
    s.shankRefX = refX, s.shankRefY = 0.0, s.shankRefZ = refZ;
    if (RevolvedList(s, &s.rvlOutline, false) != 0)
        return kTxlErrSolidNoMemory;
    if ((s.crossCount = txlBiteCrossCheck(s.rvlOutline)) != 0)
        return kBiteCrossing;
    // The chord is a new element and may cross others even when the full outline does not, so this
    // list gets its own check.
    if (RevolvedList(s, &s.rvlBite, true) != 0)
        return kTxlErrSolidNoMemory;
    if ((s.crossCount = txlBiteCrossCheck(s.rvlBite)) != 0)
        return kBiteCrossing;
    PlacedBox(s);
    s.buildState = 0;
    return 0;
}

long Build(tagBiteShape* shape, double feed, double speed, tagToolList* tool, bool facets)
{
    if (!tool)
        return kTxlErrRefused;
    // Done before the null check, so a null shape also clears the record's pointer.
    tool->biteShape = shape;
    if (!shape)
        return kBiteNoShape;
    BiteBuild b;
    b.shape = shape;
    b.tool = tool;
    b.feed = feed;
    b.speed = speed;
    long result = BuildOutline(b);
    if (result == 0 && facets)
        result = BiteBuildFacets(b);
    // The working copy belongs to this build alone; it is freed after success and failure, once
    // the facets no longer need it.
    if (b.copy)
        txlFreeBiteFormList(b.copy);
    return result;
}

} // namespace

} // namespace txl

long txlBuildBiteShape(tagBiteShape* shape, double feedRate, double spindleSpeed, tagToolList* tool)
{
    return txl::Build(shape, feedRate, spindleSpeed, tool, true);
}

// Gives outlines, revolved lists and box without the facet solids; facets from an earlier build
// are still released.
long txlFormBite(tagBiteShape* shape, double feedRate, double spindleSpeed, tagToolList* tool)
{
    return txl::Build(shape, feedRate, spindleSpeed, tool, false);
}
