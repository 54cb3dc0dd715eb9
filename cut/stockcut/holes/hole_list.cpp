// The hole list: groups by direction, the grid of cells, finding or making the hole of a
// pass, and the queries of the hole report.
#include "stockcut/holes/hole_records.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "sl_matrix.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace txl::holes {

namespace {

// Collects hole-making passes into holes, so that passes along one axis with touching depths share
// a record. Holes are grouped by direction: six axis directions with a grid of cells each, and one
// group with a single cell for the rest. FindOrMakeHole picks group and cell, then searches that
// cell's chain before adding a hole. txlCreateHoleList and txlBuildHoleList must run first, since
// they supply the cells, direction matrices and grid measures. Positions and angles are compared
// as integers in steps of 0.0001, and the list owns its holes and their processes.
constexpr double kUnits = 10000.0;
constexpr int32_t kSameAxis = 500; // 0.05 between the axes of one hole
constexpr double kComponentZero = 1e-6;
constexpr double kLocalZero = 1e-10;

// The order must match the group numbers that GroupOf returns and PlaneOf tests. The zero vector
// at the end belongs to the free group, whose holes carry their own direction.
const txpos kAxes[kHoleGroups] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 0}};

// Components of P along a group's two plane axes.
void PlaneOf(int group, txpos p, double* u, double* v)
{
    if (group <= 1) {
        *u = p.x;
        *v = p.y;
    } else if (group <= 3) {
        *u = p.y;
        *v = p.z;
    } else {
        *u = p.x;
        *v = p.z;
    }
}

// Rounded half away from zero and kept inside 32 bits, so huge coordinates stay defined.
int32_t Units(double value)
{
    const double v = std::round(value * kUnits);
    // The negated test also catches a NaN. In the normal range 1.23456 becomes 12346.
    if (!(v > INT32_MIN))
        return INT32_MIN;
    return v < INT32_MAX ? static_cast<int32_t>(v) : INT32_MAX;
}

int32_t AngleUnits(double radians)
{
    double degrees = std::fmod(radians * kRadToDeg, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    const int32_t units = Units(degrees);
    // An angle just below a full turn can round up to it: 359.99996 degrees gives 3600000, which
    // must compare equal to 0.
    return units >= 3600000 ? 0 : units;
}

int GroupOf(txpos d)
{
    // The tests are for exact zero, so tiny components have to be cleared beforehand, as
    // FindOrMakeHole does; otherwise an almost vertical hole would land in the free group.
    const bool x = d.x != 0, y = d.y != 0, z = d.z != 0;
    if (z && !x && !y)
        return d.z > 0 ? 0 : 1;
    if (x && !y && !z)
        return d.x > 0 ? 2 : 3;
    if (y && !x && !z)
        return d.y > 0 ? 4 : 5;
    return kHoleGroupFree;
}

long CellOf(const tagHoleGroup& g, int group, txpos p)
{
    if (group == kHoleGroupFree)
        return 0;
    double uv[2];
    PlaneOf(group, p, &uv[0], &uv[1]);
    long index[2];
    for (int k = 0; k < 2; ++k) {
        // An axis along which the grid has no extent uses index 0 instead of dividing by zero.
        double i = std::fabs(g.cellSize[k]) > kLocalZero ? (uv[k] - g.cellOrigin[k]) / g.cellSize[k] : 0.0;
        // The index goes to the nearest grid line: with origin 0 and cell size 10, a coordinate of
        // 27 gives 2.7 + 0.5 and so 3.
        i = std::trunc(i + 0.5);
        if (!(i < g.gridSize - 1))
            i = g.gridSize - 1;
        // Bounded before the cast, because converting a double outside the range of long is
        // undefined.
        index[k] = i < -1e9 ? -1000000000L : static_cast<long>(i);
    }
    const long cell = g.gridSize * index[0] + index[1];
    // With a grid size of 10, indexes 3 and 0 give cell 30. A result outside the array falls back
    // to cell 0, so points off the grid still find a chain.
    return cell >= 0 && cell < g.cellCount ? cell : 0;
}

bool SameHole(const tagHole* h, int group, const tagHoleDir* dir, const tagHolePos& p)
{
    if (h->group != group)
        return false;
    const tagHolePos* q = h->pos;
    if (group == kHoleGroupFree) {
        if (h->ownDir->dir.tiltAngle != dir->tiltAngle || h->ownDir->dir.azimuth != dir->azimuth)
            return false;
        q = &h->ownDir->pos;
    }
    // The difference is taken in 64 bits since two extreme 32-bit values could overflow. Depth
    // ranges need only touch: 0 to 10 and 10 to 20 are one hole, 0 to 10 and 10.1 to 20 are two.
    return std::llabs(int64_t(q->x) - p.x) <= kSameAxis && std::llabs(int64_t(q->y) - p.y) <= kSameAxis &&
           p.zMax >= q->zMin && q->zMax >= p.zMin;
}

// A hole has either ownDir or pos, depending on its group, so code that needs the position should
// come through here.
tagHolePos* PosOf(tagHole* h) { return h->group == kHoleGroupFree ? &h->ownDir->pos : h->pos; }

void FreeHole(tagHole* h)
{
    for (tagHoleProc* p = h->processes; p;) {
        // The link is read before the delete. The process's tool is not freed, as the hole does
        // not own it.
        tagHoleProc* next = p->next;
        delete p;
        p = next;
    }
    delete h->ownDir;
    delete h->pos;
    delete h;
}

// Visits holes by group, then cell, then chain, where the newest comes first, until visit returns
// false. The visitor must not free the hole, because its next pointer is read afterwards.
template <typename Visit>
void ForEachHole(tagHoleList* list, Visit visit)
{
    for (tagHoleGroup& g : list->groups)
        for (int32_t c = 0; c < g.cellCount; ++c)
            for (tagHole* h = g.cells[c]; h; h = h->next)
                if (!visit(h))
                    return;
}

} // namespace

tagHoleDir DirectionFrame(txpos d)
{
    tagHoleDir dir{};
    const double a = std::atan2(d.y, d.x);
    tagSLm4x4s rz, ry;
    slM4x4pRotZ(&rz, a);
    const txpos turned = slMultiM4x4(d, &rz);
    const double b = std::atan2(turned.x, turned.z);
    slM4x4pRotY(&ry, b);
    // The first turn uses the direction's angle in the XY plane, the second the tilt that remains
    // after it. In the combined frame x and y locate the hole's axis and z measures along it. For
    // (0, 0, -1) the azimuth is 0 and the tilt 180 degrees, stored as 1800000.
    dir.matrix = slM4x4Concate(rz, ry);
    dir.tiltAngle = AngleUnits(b);
    dir.azimuth = AngleUnits(a);
    dir.direction = d;
    return dir;
}

tagHole* FindOrMakeHole(tagHoleList* list, txpos p1, txpos p2, int16_t backBoring, txpos toolAxis)
{
    txpos d = slvec::Sub(p2, p1);
    d = slvec::Length(d) > 0 ? slvec::Unit(d) : toolAxis; // a pass of no length goes along the tool
    // An ordinary pass is reversed so that the direction points out of the hole. Drilling from z 0
    // to -20 gives (0, 0, 1), the same as a back-boring pass that moves upwards, so both can meet
    // in one hole.
    if (backBoring == 0)
        d = slvec::Scale(d, -1.0);
    for (double* c : {&d.x, &d.y, &d.z})
        if (std::fabs(*c) < kComponentZero)
            *c = 0;
    const int group = GroupOf(d);
    tagHoleGroup& g = list->groups[group];
    tagHoleOwnDir own{};
    const tagHoleDir* dir = &g.dir;
    if (group == kHoleGroupFree) {
        own.dir = DirectionFrame(d);
        dir = &own.dir;
    }
    txpos l1 = slMultiM4x4(p1, &dir->matrix), l2 = slMultiM4x4(p2, &dir->matrix);
    for (double* c : {&l1.x, &l1.y, &l1.z, &l2.z})
        if (std::fabs(*c) <= kLocalZero)
            *c = 0;
    // Sorting the two depths makes the range independent of which way the pass ran. The axis
    // position comes from the first point alone.
    const tagHolePos pos{Units(l1.x), Units(l1.y), Units(std::min(l1.z, l2.z)), Units(std::max(l1.z, l2.z))};
    // The cell is chosen from the untransformed point, because the grid is laid out in the
    // original coordinates.
    const long cell = CellOf(g, group, p1);
    for (tagHole* h = g.cells[cell]; h; h = h->next)
        if (SameHole(h, group, dir, pos)) {
            tagHolePos* q = PosOf(h);
            // The hole found is stretched to cover the new pass: 0 to 10 joined by 8 to 25 becomes
            // 0 to 25.
            q->zMin = std::min(q->zMin, pos.zMin);
            q->zMax = std::max(q->zMax, pos.zMax);
            return h;
        }
    auto* hole = new (std::nothrow) tagHole{};
    if (!hole)
        return nullptr;
    if (group == kHoleGroupFree) {
        own.pos = pos;
        hole->ownDir = new (std::nothrow) tagHoleOwnDir(own);
    } else {
        hole->pos = new (std::nothrow) tagHolePos(pos);
    }
    // Exactly one of the two was requested, so both being null means that allocation failed.
    // Nothing has been linked or counted yet, and the list stays as it was.
    if (!hole->ownDir && !hole->pos) {
        delete hole;
        return nullptr;
    }
    hole->group = group;
    hole->workCoord = -1;
    hole->firstPoint = p1;
    hole->id = ++list->holeCounter;
    // New holes go to the front of the chain.
    hole->next = g.cells[cell];
    g.cells[cell] = hole;
    return hole;
}

} // namespace txl::holes

using namespace txl::holes;

tagHoleList* txlCreateHoleList(long gridSize)
{
    // The limit keeps gridSize squared, at most 16777216, within the 32-bit cell count.
    if (gridSize < 1 || gridSize > 4096)
        return nullptr;
    auto* list = new (std::nothrow) tagHoleList{};
    if (!list)
        return nullptr;
    for (int k = 0; k < kHoleGroups; ++k) {
        tagHoleGroup& g = list->groups[k];
        g.gridSize = static_cast<int32_t>(gridSize);
        g.cellCount = k == kHoleGroupFree ? 1 : static_cast<int32_t>(gridSize * gridSize);
        g.axis = kAxes[k];
        g.cells = new (std::nothrow) tagHole*[static_cast<size_t>(g.cellCount)]();
        // At this point the group has a cell count but no array, which is why the reset loop also
        // tests g.cells.
        if (!g.cells)
            return txlFreeHoleList(list);
    }
    return list;
}

long txlBuildHoleList(tagHoleList* list, txpos gridMin, txpos gridMax)
{
    if (!list)
        return kTxlErrRefused;
    list->gridMin = gridMin;
    list->gridMax = gridMax;
    for (int k = 0; k < kHoleGroupFree; ++k) {
        tagHoleGroup& g = list->groups[k];
        g.dir = DirectionFrame(g.axis);
        double lo[2], hi[2];
        PlaneOf(k, gridMin, &lo[0], &lo[1]);
        PlaneOf(k, gridMax, &hi[0], &hi[1]);
        for (int a = 0; a < 2; ++a) {
            g.cellOrigin[a] = lo[a];
            // Holes already linked are not moved to new cells, so the grid has to be set before
            // passes are added.
            g.cellSize[a] = (hi[a] - lo[a]) / g.gridSize;
        }
    }
    return 0;
}

void txlResetHoleList(tagHoleList* list)
{
    if (!list)
        return;
    for (tagHoleGroup& g : list->groups)
        for (int32_t c = 0; c < g.cellCount && g.cells; ++c) {
            for (tagHole* h = g.cells[c]; h;) {
                tagHole* next = h->next;
                FreeHole(h);
                h = next;
            }
            g.cells[c] = nullptr;
        }
    // Grid, directions and cell arrays survive, so the list can be filled again without another
    // txlBuildHoleList.
    list->modified = 0;
    list->holeCounter = 0;
}

tagHoleList* txlFreeHoleList(tagHoleList* list)
{
    if (!list)
        return nullptr;
    txlResetHoleList(list);
    for (tagHoleGroup& g : list->groups)
        delete[] g.cells;
    delete list;
    return nullptr;
}

void txlSetIndexHoleList(tagHoleList* list)
{
    if (!list)
        return;
    int32_t index = 0;
    ForEachHole(list, [&](tagHole* h) {
        // Numbers start at 1 and follow the visiting order. A hole added later is not numbered
        // until this runs again, and that can shift the others.
        h->index = ++index;
        return true;
    });
}

tagHole* txlGetIndexHoleList(tagHoleList* list, long index)
{
    tagHole* found = nullptr;
    if (list)
        ForEachHole(list, [&](tagHole* h) {
            if (h->index == index)
                found = h;
            return !found;
        });
    return found;
}

long txlBuildHoleDirArray(std::vector<tagHoleDir>* dirs, tagHoleList* list)
{
    if (!list || !dirs)
        return kTxlErrArgument;
    dirs->clear();
    for (int k = 0; k < kHoleGroupFree; ++k) {
        const tagHoleGroup& g = list->groups[k];
        // A fixed direction is reported once, and only if one of its cells holds a hole.
        if (std::any_of(g.cells, g.cells + g.cellCount, [](const tagHole* h) { return h != nullptr; }))
            dirs->push_back(g.dir);
    }
    for (tagHole* h = list->groups[kHoleGroupFree].cells[0]; h; h = h->next) {
        const tagHoleDir& own = h->ownDir->dir;
        // Free holes with the same two angles count as one direction, although each stores its own
        // copy.
        const bool known = std::any_of(dirs->begin(), dirs->end(), [&](const tagHoleDir& d) {
            return d.tiltAngle == own.tiltAngle && d.azimuth == own.azimuth;
        });
        if (!known)
            dirs->push_back(own);
    }
    return 0;
}

long txlCompareDirHole(const tagHole* a, const tagHole* b)
{
    if (!a || !b)
        return kTxlErrRefused;
    if (a->group != b->group)
        return 1;
    // Within a fixed group the direction is the same by definition; free holes need their angles
    // compared.
    if (a->group != kHoleGroupFree)
        return 0;
    return a->ownDir->dir.tiltAngle == b->ownDir->dir.tiltAngle && a->ownDir->dir.azimuth == b->ownDir->dir.azimuth
               ? 0
               : 1;
}

long txlCompareProcessHole(const tagHole* a, const tagHole* b)
{
    if (!a || !b)
        return kTxlErrRefused;
    const tagHoleProc *p = a->processes, *q = b->processes;
    // Processes are compared in order, and one without a tool never matches. Tools 1, 2 against 2,
    // 1 differ, as do 1, 2 against 1 alone.
    for (; p && q; p = p->next, q = q->next)
        if (!p->tool || !q->tool || p->toolNo != q->toolNo)
            return 1;
    return p || q ? 1 : 0;
}

tagHolePos* txlGetHolePos(tagHole* hole) { return hole ? PosOf(hole) : nullptr; }

tagHoleDir* txlGetHoleDir(tagHoleList* list, tagHole* hole)
{
    if (!list || !hole)
        return nullptr;
    return hole->group == kHoleGroupFree ? &hole->ownDir->dir : &list->groups[hole->group].dir;
}

tagSLm4x4s* txlGetHoleMat(tagHoleList* list, tagHole* hole)
{
    tagHoleDir* dir = txlGetHoleDir(list, hole);
    return dir ? &dir->matrix : nullptr;
}

txpos txlGetPointHole(tagHoleList* list, tagHole* hole, txpos p)
{
    const tagSLm4x4s* m = txlGetHoleMat(list, hole);
    return m ? slMultiM4x4(p, m) : p;
}

txpos txlGetShowPointHole(const tagHole* hole)
{
    const tagHolePos* p = PosOf(const_cast<tagHole*>(hole));
    // Back from integer steps, 125000 being 12.5. The point is in the hole's own frame, at the end
    // its direction points to.
    return txpos{p->x / kUnits, p->y / kUnits, p->zMax / kUnits};
}

txpos txlGetDirectionHole(const tagHole* hole)
{
    return hole->group == kHoleGroupFree ? hole->ownDir->dir.direction : kAxes[hole->group];
}

long txlCompareHolePos(tagHoleList* list, tagHole* hole, txpos p, const double* tolerance)
{
    const tagHoleDir* dir = txlGetHoleDir(list, hole);
    if (!dir)
        return kTxlErrArgument;
    const txpos d = dir->direction;
    const double length = slvec::Length(d);
    if (!(length > 0))
        return 1;
    // The cross product gives the distance from the hole's axis, extended without end, so depth
    // plays no part. For direction (0, 0, 1) through the origin, (0.03, 0, 7) is 0.03 away and
    // matches the default tolerance.
    const double distance = slvec::Length(slvec::Cross(d, slvec::Sub(p, hole->firstPoint))) / length;
    return distance < (tolerance ? *tolerance : 0.05) ? 0 : 1;
}
