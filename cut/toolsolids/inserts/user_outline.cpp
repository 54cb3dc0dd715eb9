// The outline of a user-defined insert from its profile items: points (two plain numbers,
// an optional R item making the element an arc), H/D/A closing a flat insert with its
// holder, L making a revolved tool of the given length.
#include <cmath>
#include <vector>

#include "sl_gf2.h"
#include "toolsolids/inserts/bite_build.h"
#include "txl_formulas.h"
#include "txl_tool.h"

namespace txl {

namespace {

constexpr int kUserItems = 98;

// Letter 0 marks a plain number. Only items below count are considered, so a number in the last
// place cannot pair up with an unused slot.
struct UserItems {
    udefps items[kUserItems];
    long count = 0;
    bool Number(long i) const { return i < count && items[i].letter == 0; }
    bool Point(long i) const { return Number(i) && Number(i + 1); }
};

// The last point of the profile: where the first element starts.
txpos ClosingPoint(const UserItems& u)
{
    // The scan does not stop at a closing letter, so points after H, D or A count too. Without any
    // point the origin is returned.
    txpos p{0.0, 0.0, 0.0};
    for (long i = 0; i < u.count;) {
        if (u.Point(i)) {
            p = {u.items[i].value, 0.0, u.items[i + 1].value};
            i += 2;
        } else {
            ++i;
        }
    }
    return p;
}

// next is the item after the point's two numbers. An R there is only looked at; the caller's loop
// steps over it as an item that forms no point. The sign of R picks the turning direction: zero or
// more is counter-clockwise.
tagBiteForms* Element(BiteBuild& b, const txpos& from, const txpos& to, const UserItems& u, long next,
                      int16_t attribute)
{
    if (next >= u.count || u.items[next].letter != 'R')
        return BiteNewNode(b, kBiteLine, to.x, to.z, attribute);
    const double v = u.items[next].value;
    const gF2entity arc = gF2arc_p1p2r(from.z, from.x, to.z, to.x, v);
    // The arc helper gets z as its first coordinate and x as its second, so its centre comes back
    // swapped as well.
    double cz = arc.cx, cx = arc.cy;
    if (arc.type == 0 || !std::isfinite(cx) || !std::isfinite(cz)) {
        // A radius too short for its chord: the half circle over the chord.
        cz = (from.z + to.z) / 2;
        cx = (from.x + to.x) / 2;
    }
    tagBiteForms* node = BiteNewArc(b, to.x, to.z, cx, cz, attribute);
    if (node)
        node->kind = v >= 0.0 ? kBiteArcCcw : kBiteArcCw;
    return node;
}

// Ends the flat insert: a closing line back to the profile's last point, and the insert's
// cutting part copied into the tool outline.
long CloseInsert(BiteBuild& b, const txpos& closing)
{
    tagBiteShape& s = *b.shape;
    // Mark B must be taken before the closing line is appended: the copy loop stops at it, which
    // keeps the closing line out of the tool outline.
    s.insertMarkB = BiteLast(s.insertOutline);
    if (!s.insertMarkB)
        return kTxlErrRefused;
    s.insertMarkA = BiteAppend(&s.insertOutline, BiteNewNode(b, kBiteLine, closing.x, closing.z, kBiteUserClose));
    for (const tagBiteForms* n = s.insertOutline; n; n = n->next) {
        tagBiteForms* copy = txlGetBiteFormListHeap();
        if (!copy)
            return kTxlErrRefused;
        *copy = *n;
        // The struct copy also takes over the link into the insert's list; it is cleared so that
        // the copy does not drag insert nodes into the tool outline.
        copy->next = nullptr;
        s.biteStart = BiteAppend(&s.outline, copy);
        if (n == s.insertMarkB)
            break;
    }
    return 0;
}

// A revolved user tool: the profile, the shank back to its length, and the mirrored profile.
void Revolve(BiteBuild& b)
{
    // Needs at least one profile node, which the L item has checked. Attributes are settled before
    // copying, because the copies take the values they find.
    tagBiteShape& s = *b.shape;
    std::vector<txpos> profile;
    tagBiteForms* previous = nullptr;
    bool marked = false;
    for (tagBiteForms* n = s.insertOutline; n; n = n->next) {
        profile.push_back(n->point);
        if (std::fabs(n->point.x) > s.pointLength + 1e-10) {
            // At the first node beyond pointLength, the node before it becomes holder too if its
            // own line runs at constant x, that is, a step square to the axis.
            if (!marked && previous && previous->attribute == kBiteCutting && profile.size() >= 3) {
                const txpos& before = profile[profile.size() - 3];
                if (std::fabs(before.x - previous->point.x) < 1e-10)
                    previous->attribute = kBiteHolder;
            }
            marked = true;
            n->attribute = kBiteHolder;
        }
        previous = n;
    }
    for (const tagBiteForms* n = s.insertOutline; n; n = n->next) {
        tagBiteForms* copy = txlGetBiteFormListHeap();
        if (!copy) {
            b.allocFailed = true;
            return;
        }
        *copy = *n;
        copy->next = nullptr;
        s.biteStart = BiteAppend(&s.outline, copy);
    }
    const txpos first = profile.front(), last = profile.back();
    // With the profile running from x = 0 to x = -20 and L = 50, dims[12] is 20, dims[10] grows to
    // 70 and the shank ends at x = -70.
    s.dims[12] = first.x - last.x;
    s.dims[10] += s.dims[12];
    const double back = first.x - s.dims[10];
    BiteAppend(&s.outline, BiteNewNode(b, kBiteLine, back, last.z, kBiteHolder));
    BiteAppend(&s.outline, BiteNewNode(b, kBiteLine, back, -last.z, kBiteHolder));
    for (size_t i = profile.size(); i-- > 1;)
        BiteAppend(&s.outline, BiteNewNode(b, kBiteLine, profile[i].x, -profile[i].z, kBiteHolder));
    s.dims[11] = 2 * last.z;
}

} // namespace

// Two points, four items, are the minimum. Points go to the insert outline as cutting elements
// until H, D or A closes it, then straight to the tool outline as holder. A profile with neither a
// closing letter nor L adds nothing to the tool outline.
long BiteUserOutline(BiteBuild& b)
{
    tagBiteShape& s = *b.shape;
    UserItems u;
    for (udefps& item : u.items)
        item = {-1, 0.0f};
    u.count = txlUnPackUdefPrm(b.tool, u.items);
    u.count = std::min<long>(std::max<long>(u.count, 0), kUserItems);
    if (u.count < 4)
        return kTxlErrRefused;
    s.dims[10] = -1.0;
    s.holderThickness = -1.0;
    s.noseRadius = 0.0;
    s.edgeAngle = 0.0;
    const txpos closing = ClosingPoint(u);
    txpos previous = closing;
    bool insertOpen = true;
    for (long i = 0; i < u.count;) {
        const udefps& item = u.items[i];
        if (u.Point(i)) {
            const txpos to{u.items[i].value, 0.0, u.items[i + 1].value};
            tagBiteForms* node = Element(b, previous, to, u, i + 2, insertOpen ? kBiteCutting : kBiteHolder);
            BiteAppend(insertOpen ? &s.insertOutline : &s.outline, node);
            previous = to;
            i += 2;
            continue;
        }
        const bool closes = item.letter == 'H' || item.letter == 'D' || item.letter == 'A';
        if (item.letter == 'H')
            s.holderThickness = item.value;
        // D needs an H before it: H 25 then D 5 gives 20, while D without a usable thickness gives
        // 1.
        if (item.letter == 'D')
            s.dims[2] = s.holderThickness >= 0.0 && s.holderThickness < 1000.0 ? s.holderThickness - item.value : 1.0;
        if (item.letter == 'A')
            s.dims[6] = item.value;
        if (closes) {
            s.kindFamily = 0;
            if (insertOpen && CloseInsert(b, closing) != 0)
                return kTxlErrRefused;
            insertOpen = false;
        }
        if (item.letter == 'L' && insertOpen) {
            s.kindFamily = 2;
            s.dims[10] = item.value;
            s.insertMarkB = BiteLast(s.insertOutline);
            if (!s.insertMarkB)
                return kTxlErrRefused;
            // Points after L still join the insert outline, so they can lie beyond this length and
            // become holder in Revolve.
            s.pointLength = s.insertOutline->point.x - s.insertMarkB->point.x;
        }
        ++i;
    }
    if (b.allocFailed)
        return kTxlErrRefused;
    if (s.dims[10] > 0.0 && insertOpen)
        Revolve(b);
    else
        s.biteEnd = BiteLast(s.outline);
    return b.allocFailed || !s.outline ? kTxlErrRefused : 0;
}

} // namespace txl
