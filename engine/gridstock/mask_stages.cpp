// The outlines of the tool mask's corner levels: each level's ring as a closed chain of unit
// steps in 24 sectors, from which a move takes the row of cells across its trailing half.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gridstock/grid_model.h"
#include "gridstock/tool_mask.h"
#include "sl_angle.h"

namespace {

bool samePoint(const CellPos& a, int32_t x, int32_t y) { return a.x == x && a.y == y; }

// The ring's first-octant outline from (r, 0) up to its diagonal point, in drawing order.
std::vector<CellPos> firstOctant(const ToolMask& m)
{
    std::vector<std::array<int32_t, 3>> list = m.outline;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
    std::vector<CellPos> octant;
    for (const auto& p : list) {
        if (!octant.empty() && samePoint(octant.back(), p[0], p[1]))
            continue;
        octant.push_back({p[0], p[1], 0});
        if (p[0] <= p[1])
            break;
    }
    return octant;
}

// The ring point at the angle, moved onto the outline: the outline point of its row nearest
// to it (the later one of equals), or the first outline point when no point has its row.
CellPos keyPoint(const std::vector<CellPos>& octant, const MaskStage& st, double angle)
{
    const int32_t x = grdRound(st.radius * std::cos(angle)), y = grdRound(st.radius * std::sin(angle));
    CellPos k{x, y, st.height};
    const CellPos* nearest = nullptr;
    for (auto p = octant.rbegin(); p != octant.rend(); ++p) {
        if (p->y != y)
            continue;
        if (p->x == x)
            return k;
        if (!nearest || std::abs(p->x - x) < std::abs(nearest->x - x))
            nearest = &*p;
    }
    k.x = nearest ? nearest->x : octant.front().x;
    return k;
}

int32_t indexOf(const std::vector<CellPos>& octant, const CellPos& k)
{
    for (size_t i = 0; i < octant.size(); ++i)
        if (samePoint(octant[i], k.x, k.y))
            return static_cast<int32_t>(i);
    for (size_t i = 0; i < octant.size(); ++i)
        if (octant[i].y >= k.y)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(octant.size()) - 1;
}

// The closed outline anticlockwise from (r, 0): the first octant, then its seven reflections.
std::vector<CellPos> closedOutline(const std::vector<CellPos>& octant)
{
    std::vector<CellPos> loop = octant;
    for (size_t i = octant.size() - 1; i-- > 0;)
        loop.push_back({octant[i].y, octant[i].x, 0});
    for (size_t i = loop.size() - 1; i-- > 0;)
        loop.push_back({-loop[i].x, loop[i].y, 0});
    for (size_t i = loop.size() - 1; i-- > 0;)
        loop.push_back({loop[i].x, -loop[i].y, 0});
    return loop;
}

void setVertices(MaskStage& st, int32_t d)
{
    CellPos* v = st.points.data() + 3;
    const CellPos *k0 = &st.points[0], *k1 = &st.points[1], *k2 = &st.points[2];
    const int32_t z = st.height;
    const CellPos upper[13] = {*k0, *k1, *k2, {d, d, z}, {k2->y, k2->x, z}, {k1->y, k1->x, z}, {k0->y, k0->x, z},
                               {-k1->y, k1->x, z}, {-k2->y, k2->x, z}, {-d, d, z}, {-k2->x, k2->y, z},
                               {-k1->x, k1->y, z}, {-k0->x, k0->y, z}};
    std::copy(upper, upper + 13, v);
    for (int i = 13; i < 24; ++i)
        v[i] = {upper[24 - i].x, -upper[24 - i].y, z};
}

MaskStage* stageAt(int32_t stage)
{
    ToolMask& m = gridToolMask();
    if (!m.valid || stage < 0 || stage >= static_cast<int32_t>(m.stages.size()))
        return nullptr;
    MaskStage& st = m.stages[static_cast<size_t>(stage)];
    return st.chain.empty() ? nullptr : &st;
}

} // namespace

void zmapBuildStageOutline(int32_t stage)
{
    ToolMask& m = gridToolMask();
    MaskStage& st = m.stages[static_cast<size_t>(stage)];
    st.chain.clear();
    const std::vector<CellPos> octant = firstOctant(m);
    if (octant.size() < 2)
        return;
    for (int i = 0; i < 3; ++i)
        st.points[static_cast<size_t>(i)] = keyPoint(octant, st, i * kPi / 12);
    setVertices(st, octant.back().x);
    const std::vector<CellPos> loop = closedOutline(octant);
    for (size_t i = 1; i < loop.size(); ++i)
        st.chain.push_back({loop[i].x - loop[i - 1].x, loop[i].y - loop[i - 1].y, 0});
    const int32_t n = static_cast<int32_t>(octant.size()) - 1;
    const int32_t i1 = indexOf(octant, st.points[1]), i2 = std::max(i1, indexOf(octant, st.points[2]));
    const int32_t pieces[6] = {i1, i2 - i1, n - i2, n - i2, i2 - i1, i1};
    int32_t start = 0;
    for (int s = 0; s < 24; ++s) {
        st.sectorStart[static_cast<size_t>(s)] = start;
        st.sectorSteps[static_cast<size_t>(s)] = pieces[s % 6];
        start += pieces[s % 6];
    }
}

int32_t zmapToolRowCapacity(int32_t stage)
{
    const MaskStage* st = stageAt(stage);
    return st ? static_cast<int32_t>(st->chain.size()) + kMaskStageFaces + 1 : 1;
}

int32_t zmapToolRowLookup(int32_t stage, int32_t x, int32_t y, CellStep* steps, int32_t* shadeChanges)
{
    const MaskStage* st = stageAt(stage);
    if (!st)
        return 0;
    const ToolMask& m = gridToolMask();
    const int32_t total = static_cast<int32_t>(st->chain.size());
    const int32_t first = ((m.cutSector % 24) + 24) % 24;
    // how far (x, y) lies along the chain from the sector's start vertex (0 when off it)
    CellPos at = st->points[static_cast<size_t>(3 + first)];
    int32_t j = 0;
    while (!samePoint(at, x, y) && j < total) {
        const CellStep& s = st->chain[static_cast<size_t>((st->sectorStart[static_cast<size_t>(first)] + j) % total)];
        at = {at.x + s.dx, at.y + s.dy, at.z};
        ++j;
    }
    if (j == total)
        j = 0;
    // the row starts inside the first sector: a point farther along would shift it past the
    // half ring the caller's buffer holds
    j = std::min(j, static_cast<int32_t>(st->sectorSteps[static_cast<size_t>(first)]));
    steps[0] = {0, 0, 0};
    shadeChanges[0] = 0;
    int32_t n = 1, shade = st->shades[0];
    for (int k = 0; k < kMaskStageFaces; ++k) {
        const auto sector = static_cast<size_t>((first + k) % 24);
        int32_t from = st->sectorStart[sector], count = st->sectorSteps[sector];
        if (k == 0)
            from += j, count -= j;
        else if (k == kMaskStageFaces - 1)
            count = j;
        count = std::max(count, 1);
        const int32_t code = st->shades[static_cast<size_t>(k)];
        const int32_t next = k + 1 < kMaskStageFaces ? st->shades[static_cast<size_t>(k + 1)] : code;
        int32_t run = code * 1000 + 500;
        const int32_t rise = (next - code) * 1000 / count;
        for (int32_t i = 0; i < count; ++i) {
            steps[n] = st->chain[static_cast<size_t>((from + i) % total)];
            run += rise;
            shadeChanges[n] = run / 1000 - shade;
            shade = run / 1000;
            ++n;
        }
    }
    return n;
}
