// Chaining loose wireframe elements into one closed loop through a table of end-point
// cells, the orientation of a loop from the turns between its elements, reversing a
// list, and choosing the element a loop begins with. Every rebuild is made aside and
// installed whole, so a failure leaves the caller's list as it was.
#include "rvl/wire_internal.h"

#include "sl_containers.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <vector>

using namespace wire;

namespace {

constexpr double kFullTurn = 2 * kPi;
// In radians: the summed turns of a loop may miss a full turn by this much and still count as one.
constexpr double kTurnTolerance = 0.01;
// Snapping moves an arc's radius only when its start is off the circle by this much.
constexpr double kArcSnap = 1e-4;
constexpr long kKeyChars = 128;
// Multiplied by the number of elements, not of entries. Each element is entered twice, so 4
// elements get 40 slots for 8 entries.
constexpr long kSlotsPerEntry = 10;

// One correction is enough because the inputs are differences of two atan2 results and lie within
// two pi of zero. Going from 170 to -170 degrees gives -340, which becomes a left turn of 20.
double wrapTurn(double a)
{
    if (a > kPi)
        a -= kFullTurn;
    else if (a < -kPi)
        a += kFullTurn;
    return a;
}

double direction(const txpos& from, const txpos& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The turn from element a into element b, plus b's own turn when it is an arc; false
// when they do not meet or either is a circle.
bool pairTurn(const tagWireframe* a, const tagWireframe* b, double* turn)
{
    if (isCircle(a) || isCircle(b) || !(isStraight(a) || isArc(a)) || !(isStraight(b) || isArc(b)))
        return false;
    const txpos aEnd = endPoint(a), bStart = startPoint(b);
    if (!(planeDistance(aEnd, bStart) <= slG2GetTolerance()))
        return false;
    // An arc is treated as two chords that meet at its middle point, so it leaves along the second
    // and is entered along the first. A quarter circle from 0 to 90 degrees has chords at 112.5
    // and 157.5 degrees: its own turn counts 45, and the rest falls into the joints on either
    // side. Round a closed loop the parts still add up to the full turn.
    const double outOfA = isArc(a) ? direction(middlePoint(a), aEnd) : direction(a->start, a->end);
    const double intoB = isArc(b) ? direction(bStart, middlePoint(b)) : direction(b->start, b->end);
    double t = wrapTurn(intoB - outOfA);
    if (isArc(b))
        t += wrapTurn(direction(middlePoint(b), endPoint(b)) - intoB);
    *turn = t;
    return true;
}

// Each record is freed singly, without following next, because the elements are not linked into a
// list at this stage.
void freeAll(std::vector<tagWireframe*>& elements)
{
    for (tagWireframe* w : elements)
        std::free(w);
    elements.clear();
}

// Links the elements in order and installs them behind the caller's first record.
void installElements(tagWireframe* head, std::vector<tagWireframe*>& elements)
{
    for (size_t i = 0; i + 1 < elements.size(); ++i)
        elements[i]->next = elements[i + 1];
    elements.back()->next = nullptr;
    installChain(head, elements.front());
    elements.clear();
}

// Halves go upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Rounding away from zero
// would make the cell around zero narrower than its neighbours.
long long roundHalfUp(double q)
{
    double whole = std::floor(q);
    if (q - whole >= 0.5)
        whole += 1;
    return static_cast<long long>(whole);
}

bool quantise(double v, double tolerance, long long* q)
{
    const double quotient = v / tolerance;
    // The limit lies below the largest long long, which is about 9.22e18, so the conversion cannot
    // overflow and a neighbouring cell can still be reached by adding or subtracting 1. Written as
    // a negated comparison, it also refuses NaN.
    if (!(std::fabs(quotient) < 9.0e18))
        return false;
    *q = roundHalfUp(quotient);
    return true;
}

// The letter between the numbers keeps cells apart whose digits run together alike: 1 and 23 give
// "1Y23", 12 and 3 give "12Y3".
void keyOf(long long qx, long long qy, wchar_t* key, size_t chars)
{
    std::swprintf(key, chars, L"%lldY%lld", qx, qy);
}

// The end-point cells of the selected elements: each element under the keys of both ends.
class CellTable {
public:
    CellTable(const std::vector<const tagWireframe*>& elements, double tolerance)
        : m_elements(elements), m_tolerance(tolerance)
    {
    }
    ~CellTable() { slDestroyHash(m_hash); }

    long build()
    {
        m_hash = slCreateHash();
        if (!m_hash ||
            slBuildHash(m_hash, 0, kKeyChars, kSlotsPerEntry * static_cast<long>(m_elements.size()), slMakeHashText) != 0)
            return kSlErrNoMemory;
        // An end point too far out to be given a cell makes the whole build fail, reported as a
        // list that is not one loop.
        for (size_t i = 0; i < m_elements.size(); ++i)
            for (const txpos& p : {startPoint(m_elements[i]), endPoint(m_elements[i])})
                if (!enter(p, static_cast<long>(i)))
                    return kWfErrNotOneLoop;
        return kSlOk;
    }

    bool cellOf(const txpos& p, long long* qx, long long* qy) const
    {
        return quantise(p.x, m_tolerance, qx) && quantise(p.y, m_tolerance, qy);
    }

    // The distinct elements entered under the cell.
    std::vector<long> members(long long qx, long long qy)
    {
        wchar_t key[kKeyChars];
        keyOf(qx, qy, key, kKeyChars);
        std::vector<long> ids;
        long value = 0;
        // Several entries can share one key, so the query is continued until it runs out. An
        // element with both ends in the same cell was entered twice and is listed here once.
        for (long rc = slQueryHash(m_hash, key, &value); rc >= 0; rc = slQueryNextHash(m_hash, key, &value))
            if (std::find(ids.begin(), ids.end(), value) == ids.end())
                ids.push_back(value);
        return ids;
    }

private:
    bool enter(const txpos& p, long id)
    {
        long long qx = 0, qy = 0;
        if (!cellOf(p, &qx, &qy))
            return false;
        wchar_t key[kKeyChars];
        keyOf(qx, qy, key, kKeyChars);
        long value = id;
        return slEntryHash(m_hash, key, &value) >= 0;
    }

    const std::vector<const tagWireframe*>& m_elements;
    double m_tolerance;
    tagHash* m_hash = nullptr;
};

class Chainer {
public:
    Chainer(const std::vector<const tagWireframe*>& elements, double tolerance, CellTable& cells)
        : m_elements(elements), m_tolerance(tolerance), m_cells(cells)
    {
    }

    // The closed chain that starts from element first, in loop order; empty when it does
    // not close. Sets noMemory when a copy could not be made.
    std::vector<tagWireframe*> chainFrom(long first, bool* noMemory)
    {
        // The chain grows against its direction of travel: each step looks for the element that
        // ends where the head starts. For a triangle 0, 1, 2 begun at 0, the steps add 2 and then
        // 1; the start of 1 leads back to 0, and reading the vector from the back gives 1, 2, 0.
        std::vector<tagWireframe*> backwards; // back() is the chain's head
        std::vector<char> used(m_elements.size(), 0);
        tagWireframe* head = cloneElement(m_elements[first]);
        if (!head) {
            *noMemory = true;
            return {};
        }
        backwards.push_back(head);
        used[first] = 1;
        long headSource = first;
        // The bound allows one more pass after every element has been used, since the step that
        // finds the first element again adds no copy.
        while (backwards.size() <= m_elements.size()) {
            const txpos at = startPoint(head);
            const long next = nextElement(at, headSource);
            if (next < 0)
                break;
            // This test has to come before the one on used, because the first element is marked as
            // used from the start. Meeting another used element means that the chain has run into
            // its own middle, and it is given up.
            if (next == first) {
                if (!closesAt(m_elements[first], at))
                    break;
                std::vector<tagWireframe*> chain(backwards.rbegin(), backwards.rend());
                startAtFirstLine(chain);
                return chain;
            }
            if (used[next])
                break;
            tagWireframe* copy = cloneElement(m_elements[next]);
            if (!copy) {
                *noMemory = true;
                break;
            }
            // The copy goes into the vector before its direction is tested, so that freeAll
            // releases it too when it does not fit.
            backwards.push_back(copy);
            if (!orientToMeet(copy, at))
                break;
            used[next] = 1;
            headSource = next;
            head = copy;
        }
        freeAll(backwards);
        return {};
    }

private:
    long nextElement(const txpos& at, long headSource)
    {
        long long qx = 0, qy = 0;
        if (!m_cells.cellOf(at, &qx, &qy))
            return kSlNoIndex;
        // Three or more elements in a cell mean a branch, where the way on is not unique, so the
        // search stops. A duplicated edge in a closed outline has this effect at its corners. With
        // two, the one that is not the head's source is the partner.
        const std::vector<long> ids = m_cells.members(qx, qy);
        if (ids.size() >= 3)
            return kSlNoIndex;
        for (long id : ids)
            if (id != headSource)
                return id;
        // A point near a cell's edge may have its partner in the cell beside it; near a
        // corner, in the cell across the corner.
        const long long probes[8][2] = {{qx + 1, qy},     {qx - 1, qy},     {qx, qy + 1},     {qx, qy - 1},
                                        {qx + 1, qy + 1}, {qx - 1, qy - 1}, {qx + 1, qy - 1}, {qx - 1, qy + 1}};
        // With a tolerance of 0.1, ends at 0.049 and 0.051 fall into cells 0 and 1 though they
        // nearly touch. Sharing a neighbouring cell does not prove that points are close, so each
        // candidate is measured. A cell with several close candidates is passed over as ambiguous.
        for (const auto& probe : probes) {
            long found = -1, count = 0;
            for (long id : m_cells.members(probe[0], probe[1])) {
                if (id == headSource)
                    continue;
                const tagWireframe* w = m_elements[id];
                if (closeOnBothAxes(startPoint(w), at, m_tolerance) || closeOnBothAxes(endPoint(w), at, m_tolerance)) {
                    found = id;
                    ++count;
                }
            }
            if (count == 1)
                return found;
        }
        return kSlNoIndex;
    }

    bool closesAt(const tagWireframe* first, const txpos& at) const
    {
        return closeOnBothAxes(endPoint(first), at, m_tolerance) ||
               closeOnBothAxes(startPoint(first), at, m_tolerance);
    }

    // The chain is built backwards, so the element must end at the point. If it starts there
    // instead, the copy is reversed; the caller's own element is not touched.
    bool orientToMeet(tagWireframe* w, const txpos& at) const
    {
        if (closeOnBothAxes(endPoint(w), at, m_tolerance))
            return true;
        if (!closeOnBothAxes(startPoint(w), at, m_tolerance))
            return false;
        slChangeWireframeDirction(w);
        return true;
    }

    static void startAtFirstLine(std::vector<tagWireframe*>& chain)
    {
        const auto line = std::find_if(chain.begin(), chain.end(), [](const tagWireframe* w) { return isLine(w); });
        // Rotating keeps the cyclic order, so neighbours still meet. A chain without a line keeps
        // its order.
        if (line != chain.end())
            std::rotate(chain.begin(), line, chain.end());
    }

    const std::vector<const tagWireframe*>& m_elements;
    double m_tolerance;
    CellTable& m_cells;
};

// Every element starts where its predecessor ends; an arc turns its start angle to the
// point and, when the point is clearly off its circle, takes the radius that reaches it.
void snapChain(std::vector<tagWireframe*>& chain)
{
    for (size_t i = 0; i < chain.size(); ++i) {
        // The first element takes its start from the last, which closes the ring.
        const txpos p = endPoint(chain[i == 0 ? chain.size() - 1 : i - 1]);
        tagWireframe* w = chain[i];
        if (isStraight(w)) {
            w->start.x = p.x;
            w->start.y = p.y;
        } else if (isArc(w)) {
            // The start angle always follows the point, so that an arc that was linked
            // across a small gap meets its predecessor after the snap.
            const double d = std::hypot(p.x - w->center.x, p.y - w->center.y);
            if (std::fabs(d - w->radius) >= kArcSnap)
                w->radius = d;
            if (planeDistance(arcStartPoint(w), p) > 0) {
                // The angle is brought into the range above 0 up to 360: -90 becomes 270, and 0
                // becomes 360.
                double a = std::atan2(p.y - w->center.y, p.x - w->center.x) / kDegree;
                if (a <= 0)
                    a += 360.0;
                w->startAngle = a;
            }
        }
    }
}

} // namespace

// With a tolerance of 0.01 the point (1.234, -0.5) gets the key "123Y-50". When false is returned
// the key buffer has not been written.
bool wire::cellKey(double x, double y, double tolerance, wchar_t* key, size_t keyChars)
{
    long long qx = 0, qy = 0;
    if (!key || !(tolerance > 0) || !quantise(x, tolerance, &qx) || !quantise(y, tolerance, &qy))
        return false;
    keyOf(qx, qy, key, keyChars);
    return true;
}

long slCheckRotOneLineWireFrame(const tagWireframe* list)
{
    if (!list)
        return kSlErrGeneral;
    double sum = 0;
    const tagWireframe* largestArc = nullptr;
    // The last element is paired with the first, so an open chain fails here. A square run
    // counter-clockwise gives four turns of 90 degrees, and the sum of 360 reports kWfCcw.
    for (const tagWireframe* w = list; w; w = w->next) {
        double turn = 0;
        if (!pairTurn(w, w->next ? w->next : list, &turn))
            return kSlErrGeneral;
        sum += turn;
        if (isArc(w) && (!largestArc || w->radius > largestArc->radius))
            largestArc = w;
    }
    if (std::fabs(std::fabs(sum) - kFullTurn) <= kTurnTolerance)
        return sum >= 0 ? kWfCcw : kWfCw;
    // When the sum is not one full turn, the direction of the largest arc decides; among equal
    // radii the earliest arc wins. Without an arc there is nothing to go by and the check fails.
    return largestArc ? largestArc->dir : kSlErrGeneral;
}

long slChangRotOneLineWireFrame(tagWireframe* list, long wanted)
{
    const long now = slCheckRotOneLineWireFrame(list);
    if (now < 0)
        return kSlErrGeneral;
    if (now == wanted)
        return kSlOk;
    return slReverseWireFrame(list) == kSlOk ? kSlOk : kSlErrGeneral;
}

// Each element is copied, turned round and pushed in front of those before it, so A, B, C becomes
// C, B, A with every start and end exchanged. The originals are replaced only after the last copy
// has been made.
long slReverseWireFrame(tagWireframe* list)
{
    if (!list)
        return kSlErrGeneral;
    tagWireframe* reversed = nullptr;
    for (const tagWireframe* w = list; w; w = w->next) {
        tagWireframe* copy = cloneElement(w);
        if (!copy) {
            slDestroyWireFrame(reversed);
            return kSlErrGeneral;
        }
        slChangeWireframeDirction(copy);
        copy->next = reversed;
        reversed = copy;
    }
    installChain(list, reversed);
    return kSlOk;
}

long slSetWirefarmeBegin(tagWireframe* list, txpos point)
{
    if (!list || slCheckRotOneLineWireFrame(list) < 0)
        return kSlErrGeneral;
    const double tolerance = slG2GetTolerance();
    std::vector<const tagWireframe*> loop;
    for (const tagWireframe* w = list; w; w = w->next)
        loop.push_back(w);
    size_t first = 0;
    // The comparison is negated so that a distance that is not a number counts as no match.
    while (first < loop.size() && !(planeDistance(startPoint(loop[first]), point) <= tolerance))
        ++first;
    if (first == loop.size())
        return kSlErrGeneral;
    std::vector<tagWireframe*> copy;
    // Copying starts at the element found and wraps past the list's end, stopping at the first
    // element that ends at the point. In a loop that passes the point once, this is the one just
    // before the start, so the whole loop has been copied by then.
    for (size_t k = 0; k < loop.size(); ++k) {
        const tagWireframe* w = loop[(first + k) % loop.size()];
        tagWireframe* c = cloneElement(w);
        if (!c) {
            freeAll(copy);
            return kSlErrGeneral;
        }
        copy.push_back(c);
        if (planeDistance(endPoint(w), point) <= tolerance) {
            installElements(list, copy);
            return kSlOk;
        }
    }
    freeAll(copy);
    return kSlErrGeneral;
}

long slMakeWireframeOnLineList(tagWireframe* list, long minLayer, double tolerance)
{
    if (!list || !(tolerance > 0))
        return kSlErrGeneral;
    std::vector<const tagWireframe*> selected;
    long circles = 0;
    // Elements below minLayer take no part and disappear from the caller's list once a result is
    // installed.
    for (const tagWireframe* w = list; w; w = w->next)
        if (w->layer >= minLayer) {
            selected.push_back(w);
            circles += isCircle(w) ? 1 : 0;
        }
    // A circle is closed in itself and cannot be joined to anything, so it is accepted only as the
    // sole selected element.
    if (circles > 0 && selected.size() > 1)
        return kSlErrGeneral;
    if (circles == 1) {
        if (!list->next)
            return kSlOk;
        tagWireframe* circle = cloneElement(selected.front());
        if (!circle)
            return kSlErrNoMemory;
        installChain(list, circle);
        return kSlOk;
    }
    if (selected.empty())
        return kWfErrNotOneLoop;

    CellTable cells(selected, tolerance);
    if (const long rc = cells.build())
        return rc;
    Chainer chainer(selected, tolerance, cells);
    // A start element whose chain does not close is skipped and the next one tried. A closed chain
    // that is shorter than the selection leaves elements over, so the list is not a single loop.
    for (size_t first = 0; first < selected.size(); ++first) {
        bool noMemory = false;
        std::vector<tagWireframe*> chain = chainer.chainFrom(static_cast<long>(first), &noMemory);
        if (noMemory)
            return kSlErrNoMemory;
        if (chain.empty())
            continue;
        if (chain.size() != selected.size()) {
            freeAll(chain);
            return kWfErrNotOneLoop;
        }
        snapChain(chain);
        installElements(list, chain);
        return kSlOk;
    }
    return kWfErrNotOneLoop;
}
