// Bringing a revolved profile up to date after milling: the stretches where the profile runs
// away from the traced outline of the milled stock (detours) are found by walking the
// profile's cells, the outline cells along each detour become straight segments coloured by
// the milled surfaces, and those segments are spliced into the profile in the detour's
// place. The update works on a copy of the profile that replaces it only on success.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "sl_bass_analysis.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "tilestock/bass_grid2d.h"
#include "tilestock/bass_thread_pool.h"

namespace {

// The grid's cell flags carry the state between the steps. FindDetours marks the band of cells
// along the profile and notes where the outline leaves it, WalkOutline follows the outline outside
// that band and uses up its marks, and Splice rewrites the element list from the resulting
// segments. The whole band must therefore be marked before the first walk. slApplyMillCutRvl
// prepares the traced grid and a copied element list, and ProfileUpdate::Run drives the rest.
// Points are pairs of z and radius, the radius being an element's x.
constexpr double kEps = 1e-10;
constexpr int32_t kSideOut = 400;
// Column and row offsets of the eight neighbours of a cell.
constexpr int32_t kDirections[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
// The order is a priority: WalkOutline takes the first step that fits, radius up, z up, radius
// down, then z down.
constexpr int32_t kWalkSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

struct Point2 {
    double z, r;
};

struct OutlineSegment {
    Point2 a, b;
    uint8_t colour;
};

// A stretch where the profile has no outline cell beside it: start is the element on which contact
// was lost, end the one on which it came back. column and row give the outline cell where the walk
// begins; column is -1 when none was found.
struct Detour {
    tagRvlForms* start;
    tagRvlForms* end;
    int32_t column, row;
};

Point2 StartOf(const tagRvlForms* e)
{
    return {e->start.z, e->start.x};
}

Point2 EndOf(const tagRvlForms* e)
{
    return {e->end.z, e->end.x};
}

// Compares each axis by itself, so the reach is a square of half-width t, its border excluded.
bool Near(Point2 a, Point2 b, double t)
{
    return std::fabs(a.z - b.z) < t && std::fabs(a.r - b.r) < t;
}

// A gap of up to subGrid in z and in x still counts as joined; an empty list or a single element
// passes.
bool Continuous(const tagRvls* profile)
{
    for (const tagRvlForms* e = profile->forms; e && e->next; e = e->next)
        if (std::fabs(e->end.z - e->next->start.z) > profile->subGrid ||
            std::fabs(e->end.x - e->next->start.x) > profile->subGrid)
            return false;
    return true;
}

// Gives an existing element new ends, so Splice can trim it or use it as a leg without touching
// its place in the list.
void SetEnds(tagRvlForms* e, Point2 a, Point2 b)
{
    e->start = txpos{a.r, 0, a.z};
    e->end = txpos{b.r, 0, b.z};
    slRefineNrm(e, kSideOut);
}

// A new line element from a to b, its normals a quarter turn from its direction.
tagRvlForms* NewLine(Point2 a, Point2 b, uint8_t colour)
{
    tagRvlForms* e = slGetRvlFormHeap();
    if (!e)
        return nullptr;
    e->next = nullptr;
    e->kind = kRvlLine;
    e->color = colour;
    e->start = txpos{a.r, 0, a.z};
    e->end = txpos{b.r, 0, b.z};
    // The normal has dz in x and -dr in z. A line from z 0 to z 5 at constant radius gets x = 1,
    // pointing away from the axis.
    const double dz = b.z - a.z, dr = b.r - a.r, length = std::hypot(dz, dr);
    // A line of almost no length keeps a factor of 1, which avoids dividing by zero.
    const double s = length < kEps ? 1.0 : 1.0 / length;
    e->startNormal = e->endNormal = txpos{dz * s, 0, -dr * s};
    return e;
}

// Where the line through s0-s1 meets element e's segment, or its point nearest to `near`.
Point2 Connect(const tagRvlForms* e, Point2 s0, Point2 s1, Point2 near, bool* met)
{
    // Only the position along e is limited; the line through s0 and s1 counts as endless. For e
    // from (0, 10) to (20, 10) and s from (5, 8) to (5, 9), det is 20 and u is 5 / 20 = 0.25,
    // which gives (5, 10).
    const Point2 a = StartOf(e), b = EndOf(e);
    const double ez = b.z - a.z, er = b.r - a.r, sz = s1.z - s0.z, sr = s1.r - s0.r;
    const double det = ez * sr - er * sz;
    if (std::fabs(det) > 1e-8) {
        const double u = ((s0.z - a.z) * sr - (s0.r - a.r) * sz) / det;
        if (u >= -kEps && u <= 1 + kEps) {
            *met = true;
            return {a.z + ez * u, a.r + er * u};
        }
    }
    *met = false;
    // Parallel lines, or a crossing beyond e's ends, fall back to projecting `near` onto e. The
    // clamp keeps the point on the element: with e from (0, 10) to (20, 10), a near z of 25 gives
    // u = 1.25, cut to 1. An element of no length gives its start.
    const double len2 = ez * ez + er * er;
    double u = len2 > 0 ? ((near.z - a.z) * ez + (near.r - a.r) * er) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return {a.z + ez * u, a.r + er * u};
}

double DistanceToChord(Point2 p, Point2 a, Point2 b)
{
    const double dz = b.z - a.z, dr = b.r - a.r, length = std::hypot(dz, dr);
    // A stretch that returns to its own start has no chord direction, so the plain distance to
    // that point is used.
    if (length < kEps)
        return std::hypot(p.z - a.z, p.r - a.r);
    return std::fabs((p.z - a.z) * dr - (p.r - a.r) * dz) / length;
}

// Douglas-Peucker on the points first..last (inclusive): keeps the points that the chords
// cannot stand in for within the tolerance; a half that gets no closer than its parent
// stays as it is.
void Simplify(const std::vector<Point2>& p, size_t first, size_t last, double tolerance, double parent,
              std::vector<bool>& keep)
{
    // Two neighbouring points have nothing between them to drop. The end points are never cleared,
    // so both halves of a split keep their shared point.
    if (last <= first + 1)
        return;
    size_t far = first;
    double most = -1;
    for (size_t i = first + 1; i < last; ++i) {
        const double d = DistanceToChord(p[i], p[first], p[last]);
        if (d > most)
            most = d, far = i;
    }
    // With a chord from (0, 0) to (4, 0), points at radius 1, 3, 1 between them and tolerance 1.5,
    // the peak at 3 is kept. Each half then has its middle point about 0.28 from the chord, and
    // that point goes.
    if (most <= tolerance) {
        for (size_t i = first + 1; i < last; ++i)
            keep[i] = false;
        return;
    }
    if (most >= parent)
        return;
    Simplify(p, first, far, tolerance, most, keep);
    Simplify(p, far, last, tolerance, most, keep);
}

// Works directly on the grid and profile it is given, so both must outlive it. Walked cells lose
// their outline mark, so a second run needs a freshly traced grid.
class ProfileUpdate {
public:
    ProfileUpdate(CGrid2DBTR& grid, tagRvls& profile) : grid_(grid), profile_(profile) {}
    long Run();

private:
    bool FindDetours(std::vector<Detour>& detours);
    bool StartCell(int32_t column, int32_t row, int32_t& outColumn, int32_t& outRow);
    std::vector<OutlineSegment> WalkOutline(int32_t column, int32_t row);
    // Puts the outline s in place of the profile from element a to element b.
    void Splice(tagRvlForms* a, tagRvlForms* b, const std::vector<OutlineSegment>& s);
    Point2 Corner(int32_t column, int32_t row) const
    {
        return {grid_.ColumnZ(column), row * grid_.Cell()};
    }

    CGrid2DBTR& grid_;
    tagRvls& profile_;
};

// Breadth-first search from the last contact cell through cells near the profile, until a
// neighbour is an outline cell outside that band. This is where the outline parts from the
// profile.
bool ProfileUpdate::StartCell(int32_t column, int32_t row, int32_t& outColumn, int32_t& outRow)
{
    std::deque<std::pair<int32_t, int32_t>> queue{{column, row}};
    while (!queue.empty()) {
        const auto [c, r] = queue.front();
        queue.pop_front();
        grid_.SetFlag(c, r, kGridVisited);
        for (const auto& d : kDirections) {
            const int32_t nc = c + d[0], nr = r + d[1];
            if (!grid_.InGrid(nc, nr))
                continue;
            const uint8_t f = grid_.Flags(nc, nr);
            if ((f & kGridVisited))
                continue;
            if ((f & kGridOutline) && !(f & kGridNearProfile)) {
                outColumn = nc, outRow = nr;
                return true;
            }
            if (f & kGridNearProfile) {
                // Marked when queued, not when taken out, so a cell reached from several
                // neighbours enters the queue once.
                grid_.SetFlag(nc, nr, kGridVisited);
                queue.emplace_back(nc, nr);
            }
        }
    }
    return false;
}

// Follows the profile cell by cell with one state, inside or outside a detour. A detour still open
// when the profile ends is not reported, as it has no rejoining element.
bool ProfileUpdate::FindDetours(std::vector<Detour>& detours)
{
    bool inside = false;
    Detour open{};
    int32_t contactColumn = 0, contactRow = 0;
    bool failed = false;
    for (tagRvlForms* e = profile_.forms; e && !failed; e = e->next) {
        grid_.WalkCells(e->start.z, e->start.x, e->end.z, e->end.x, [&](int32_t c, int32_t r) {
            // A return leaves only the current cell; the walk goes on calling, so a failure has to
            // be tested again for each cell.
            if (failed || !grid_.InGrid(c, r))
                return;
            int32_t outline = -1;
            // The cell and its neighbours form a band three cells wide, which later tells outline
            // cells that follow the profile from those that have left it.
            grid_.SetFlag(c, r, kGridNearProfile);
            for (int k = 0; k < 8; ++k) {
                const int32_t nc = c + kDirections[k][0], nr = r + kDirections[k][1];
                if (!grid_.InGrid(nc, nr))
                    continue;
                grid_.SetFlag(nc, nr, kGridNearProfile);
                if (grid_.Flags(nc, nr) & kGridOutline)
                    outline = k;
            }
            if (!inside) {
                if (outline >= 0) {
                    contactColumn = c + kDirections[outline][0];
                    contactRow = r + kDirections[outline][1];
                    return;
                }
                inside = true;
                open = Detour{e, nullptr, -1, -1};
                // Starts from the last contact, so it must run before that contact is replaced. A
                // failed search is only noted here and becomes an error when the detour closes.
                if (!StartCell(contactColumn, contactRow, open.column, open.row))
                    open.column = -1;
            } else if (outline >= 0) {
                inside = false;
                if (open.column < 0) {
                    failed = true;
                    return;
                }
                open.end = e;
                detours.push_back(open);
                contactColumn = c + kDirections[outline][0];
                contactRow = r + kDirections[outline][1];
            }
        });
    }
    return !failed;
}

// Follows outline cells in single steps until no neighbour outside the profile's band is left, and
// returns straight pieces, each of one colour.
std::vector<OutlineSegment> ProfileUpdate::WalkOutline(int32_t column, int32_t row)
{
    struct Run {
        int count, direction;
        bool oblique;
    };
    std::vector<OutlineSegment> out;
    auto walked = [this](int32_t c, int32_t r) {
        // Drops the outline mark and keeps the oblique one, so the walk cannot step back and must
        // come to an end.
        grid_.SetExactFlags(c, r, static_cast<uint8_t>((grid_.Flags(c, r) & kGridOblique) | kGridWalked));
    };
    int32_t pieceColumn = column, pieceRow = row;
    uint8_t colour = grid_.Colour(column, row);
    std::vector<Run> runs;
    int moves = 0;
    // Turns the runs gathered since the last colour change into segments. Run i goes from point i
    // to point i + 1.
    auto close = [&]() {
        // One point per run end; oblique stretches are simplified, axial and radial runs kept.
        std::vector<Point2> points{Corner(pieceColumn, pieceRow)};
        for (const Run& run : runs) {
            const Point2& at = points.back();
            points.push_back({at.z + run.count * kWalkSteps[run.direction][0] * grid_.Cell(),
                              at.r + run.count * kWalkSteps[run.direction][1] * grid_.Cell()});
        }
        std::vector<bool> keep(points.size(), true);
        for (size_t i = 0; i < runs.size();) {
            size_t j = i;
            while (j < runs.size() && runs[j].oblique)
                ++j;
            // A lone oblique run has no point between its ends. Runs i to j - 1 cover points i to
            // j, which is why j is passed as the last point.
            if (j > i + 1)
                Simplify(points, i, j, 1.5 * grid_.Cell(), HUGE_VAL, keep);
            // When run i is not oblique, j equals i, and the step of one keeps the loop moving.
            i = std::max(j, i + 1);
        }
        size_t from = 0;
        for (size_t i = 1; i < points.size(); ++i)
            if (keep[i]) {
                out.push_back({points[from], points[i], colour});
                from = i;
            }
        runs.clear();
    };
    walked(column, row);
    for (;;) {
        int found = -1;
        for (int k = 0; k < 4 && found < 0; ++k) {
            const int32_t c = column + kWalkSteps[k][0], r = row + kWalkSteps[k][1];
            // Outline cells near the profile are refused, so the walk stops where the outline
            // comes back to it.
            if (grid_.InGrid(c, r) && (grid_.Flags(c, r) & (kGridOutline | kGridNearProfile)) == kGridOutline)
                found = k;
        }
        if (found < 0)
            break;
        column += kWalkSteps[found][0];
        row += kWalkSteps[found][1];
        const bool oblique = grid_.Flags(column, row) & kGridOblique;
        walked(column, row);
        ++moves;
        if (!runs.empty() && runs.back().direction == found && runs.back().oblique == oblique)
            ++runs.back().count;
        else
            runs.push_back({1, found, oblique});
        // The step into the new colour still belongs to the old piece, and the next piece starts
        // at this same cell, so the two join.
        if (grid_.Colour(column, row) != colour) {
            close();
            pieceColumn = column, pieceRow = row;
            colour = grid_.Colour(column, row);
        }
    }
    close();
    // Fewer than four steps yield no segments, and Run then leaves the profile as it is there.
    if (moves < 4)
        out.clear();
    return out;
}

// Cuts a and b where the outline meets them and links new lines between. The head of the list
// stays the same element, since a is kept and changes come after it.
void ProfileUpdate::Splice(tagRvlForms* a, tagRvlForms* b, const std::vector<OutlineSegment>& s)
{
    const double t = std::max(profile_.subGrid, kEps);
    const OutlineSegment &first = s.front(), &last = s.back();
    const Point2 as = StartOf(a), ae = EndOf(a);
    // The sign tells on which side of a the first segment ends. For a from (0, 10) to (20, 10), an
    // end at (5, 12) gives 2 * 20 = 40 and nothing is spliced, while (5, 8) gives -40 and goes on.
    if ((first.b.r - as.r) * (ae.z - as.z) - (first.b.z - as.z) * (ae.r - as.r) > t)
        return;
    if (s.size() == 1 && a == b)
        return;
    // A detour within one element needs two, one to cut at each end. For a line from z 0 to 20
    // left at 5 and rejoined at 8, a becomes 0 to 5 and the copy 8 to 20.
    if (a == b) {
        tagRvlForms* copy = slGetRvlFormHeap();
        if (!copy)
            return;
        *copy = *a;
        copy->next = a->next;
        a->next = copy;
        b = copy;
    }
    bool met = false;
    const Point2 p1 = Connect(a, first.a, first.b, first.a, &met);
    tagRvlForms* g = b;
    Point2 p2 = Connect(b, last.a, last.b, last.b, &met);
    // The outline may rejoin just past b, so the next element is tried too, and taken only on a
    // true crossing.
    if (!met && b->next) {
        bool metNext = false;
        const Point2 q = Connect(b->next, last.a, last.b, last.b, &metNext);
        if (metNext)
            g = b->next, p2 = q;
    }
    // The chain of points the new stretch runs through, with each leg's colour.
    std::vector<Point2> points{p1};
    std::vector<uint8_t> colours;
    if (s.size() == 1) {
        points.push_back(p2);
        colours.push_back(first.colour);
    } else {
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            points.push_back(s[i].b);
            colours.push_back(s[i].colour);
        }
        points.push_back(p2);
        colours.push_back(last.colour);
    }
    // Elements strictly between a and g go back to the pool.
    for (tagRvlForms* e = a->next; e && e != g;) {
        tagRvlForms* next = e->next;
        // The link is cut first because slFreeRvlForm is also used here to release whole lists.
        e->next = nullptr;
        slFreeRvlForm(e);
        e = next;
    }
    a->next = g;
    tagRvlForms* tail = a;
    size_t leg = 0;
    if (Near(p1, as, t)) {
        // The stretch leaves at a's start: a itself becomes the first leg.
        while (leg + 1 < points.size() && Near(points[leg + 1], as, t))
            ++leg;
        if (leg + 1 < points.size()) {
            SetEnds(a, as, points[leg + 1]);
            a->color = colours[leg];
            ++leg;
        }
    } else if (!Near(p1, ae, t)) {
        SetEnds(a, as, p1);
    }
    const Point2 ge = EndOf(g);
    for (; leg + 1 < points.size(); ++leg) {
        // Starts from where the chain really ends, not from points[leg], so a leg skipped as too
        // short leaves no gap: the next one simply starts earlier.
        const Point2 from = EndOf(tail), to = points[leg + 1];
        if (Near(from, to, t))
            continue;
        if (leg + 2 == points.size() && Near(to, ge, t)) {
            // The stretch rejoins at g's end: g becomes the last leg.
            SetEnds(g, from, ge);
            g->color = colours[leg];
            return;
        }
        tagRvlForms* e = NewLine(from, to, colours[leg]);
        if (!e)
            return;
        e->next = tail->next;
        tail->next = e;
        tail = e;
    }
    // Draws g's start to the end of the chain. Its end stays put, so the element after g still
    // joins.
    if (!Near(EndOf(tail), StartOf(g), t))
        SetEnds(g, EndOf(tail), ge);
    return;
}

// Checks the joins before and after: the first guards the cell walk against a broken profile, the
// second turns a gap left by a splice into an error.
long ProfileUpdate::Run()
{
    if (!Continuous(&profile_))
        return kSlErrGeneral;
    std::vector<Detour> detours;
    if (!FindDetours(detours))
        return kSlErrGeneral;
    for (const Detour& d : detours) {
        const std::vector<OutlineSegment> outline = WalkOutline(d.column, d.row);
        if (!outline.empty())
            Splice(d.start, d.end, outline);
    }
    return Continuous(&profile_) ? 0 : kSlErrGeneral;
}

// Frees the copied list if the update throws before it is handed over.
struct FormsDeleter {
    void operator()(tagRvlForms* f) const { slFreeRvlForm(f); }
};

} // namespace

SL_API long slApplyMillCutRvl(tagRvls* rvl, const SLbass* stock, double cell)
{
    // Written as !(cell > 0) so that a NaN size is refused along with zero and negative ones.
    if (!rvl || !rvl->forms || !BassHasStore(stock) || !(cell > 0))
        return kSlErrGeneral;
    // Pool work has to finish before the stock is measured and read into the grid.
    BassThreadPool::Instance().WaitAll();
    double xmin = rvl->forms->start.x, xmax = xmin, zmin = rvl->forms->start.z, zmax = zmin;
    for (const tagRvlForms* e = rvl->forms; e; e = e->next) {
        xmin = std::min(xmin, e->start.x), xmax = std::max(xmax, e->start.x);
        zmin = std::min(zmin, e->start.z), zmax = std::max(zmax, e->start.z);
    }
    txpos low{}, high{};
    if (slMinMaxBass(&low, &high, stock) != 0)
        return kSlErrGeneral;
    zmin = std::min(zmin, low.z);
    zmax = std::max(zmax, high.z);
    // The grid is indexed by radius, so x counts by magnitude, and each corner of the stock's box
    // by its distance from the axis: a corner at (30, 40) needs a radius of 50.
    double rmax = std::max(std::fabs(xmin), std::fabs(xmax));
    for (double x : {low.x, high.x})
        for (double y : {low.y, high.y})
            rmax = std::max(rmax, std::hypot(x, y));
    CGrid2DBTR grid;
    if (const long status = grid.Init(zmin, zmax, rmax, cell); status != 0)
        return status;
    if (const long status = grid.input_bass(stock); status != 0)
        return status;
    if (!grid.Trace(rvl->forms->start.z, rvl->forms->start.x))
        return kSlErrGeneral;
    // The update edits a copy: a failure part way leaves the caller's profile as it was.
    tagRvls copy = *rvl;
    std::unique_ptr<tagRvlForms, FormsDeleter> forms(slCopyRvlForm(rvl->forms));
    if (!forms)
        return kSlErrNoMemory;
    copy.forms = forms.get();
    // The copy is shallow apart from forms, so it must not carry the caller's section pointer.
    copy.section = nullptr;
    ProfileUpdate update(grid, copy);
    const long status = update.Run();
    forms.release();
    if (status != 0) {
        slFreeRvlForm(copy.forms);
        return status;
    }
    // The old list is freed only once the new one is complete; only forms changes in the caller's
    // record.
    slFreeRvlForm(rvl->forms);
    rvl->forms = copy.forms;
    return 0;
}
