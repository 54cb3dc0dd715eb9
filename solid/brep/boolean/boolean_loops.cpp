// Intersection loops: the segments the source facets received, linked end to end into closed
// loops. Solids that cross cut each other along closed loops; where surfaces only touch (a
// face lying on a face, an edge or a corner on a face) the contact may leave chains that
// end, or several ways round one contact patch, which the cutting copes with: it follows each
// facet's own segments. So a segment counts as linked when it lies on some closed way round,
// and the tracing fails only where the surfaces cross along segments that lie on none.
#include <algorithm>
#include <unordered_map>

#include "brep/boolean/boolean_internal.h"
#include "sl_brep_boolean.h"

namespace brb {
namespace {

constexpr int kNoPoint = -1;

// The source facets' segments as an undirected graph over their end points.
class SegmentGraph {
public:
    explicit SegmentGraph(const Work& w)
    {
        std::unordered_set<uint64_t> known;
        std::unordered_map<int32_t, int> indexOf;
        auto node = [&](int32_t v) {
            auto [it, added] = indexOf.emplace(v, static_cast<int>(points_.size()));
            if (added) {
                points_.push_back(v);
                around_.emplace_back();
            }
            return it->second;
        };
        for (const auto& [key, segments] : w.cuts) {
            if (key / kSideStride != kSrc)
                continue;
            for (const Segment& s : segments)
                if (s.a != s.b && known.insert(EdgeKey(s.a, s.b)).second) {
                    const int a = node(s.a), b = node(s.b), e = static_cast<int>(ends_.size());
                    ends_.push_back({a, b});
                    around_[a].push_back({b, e});
                    around_[b].push_back({a, e});
                }
        }
        // Visit in the joint numbering so that the loops come out the same on every run.
        order_.resize(points_.size());
        for (size_t i = 0; i < order_.size(); ++i)
            order_[i] = static_cast<int>(i);
        std::sort(order_.begin(), order_.end(), [&](int x, int y) { return points_[x] < points_[y]; });
    }

    const std::vector<int32_t>& Points() const { return points_; }

    // The points on some closed way round: the ends of every segment that is no bridge.
    std::vector<bool> OnClosedWays() const
    {
        const std::vector<bool> bridge = Bridges();
        std::vector<bool> on(points_.size(), false);
        for (size_t e = 0; e < ends_.size(); ++e)
            if (!bridge[e])
                on[ends_[e].first] = on[ends_[e].second] = true;
        return on;
    }

    // Walks the segments that are no bridge into loops; each return to a point already on
    // the walk closes the loop from there (a figure-eight gives two loops).
    std::vector<std::vector<int32_t>> Loops() const
    {
        std::vector<bool> used = Bridges();
        auto next = [&](int at) {
            for (const auto& [n, e] : around_[at])
                if (!used[e]) {
                    used[e] = true;
                    return n;
                }
            return kNoPoint;
        };
        std::vector<std::vector<int32_t>> loops;
        for (int start : order_)
            for (int at = start, n = next(at); n != kNoPoint; at = start, n = next(at)) {
                std::vector<int> trail{start};
                std::unordered_map<int, size_t> placeOnTrail{{start, 0}};
                for (; n != kNoPoint; at = n, n = next(at)) {
                    auto [it, added] = placeOnTrail.emplace(n, trail.size());
                    if (added) {
                        trail.push_back(n);
                        continue;
                    }
                    std::vector<int32_t> loop;
                    for (size_t i = it->second; i < trail.size(); ++i)
                        loop.push_back(points_[trail[i]]);
                    loops.push_back(std::move(loop));
                    for (size_t i = it->second + 1; i < trail.size(); ++i)
                        placeOnTrail.erase(trail[i]);
                    trail.resize(it->second + 1);
                }
            }
        return loops;
    }

private:
    // Segments on no cycle (depth-first search by hand: loops run to thousands of points).
    std::vector<bool> Bridges() const
    {
        const size_t n = points_.size();
        std::vector<int> found(n, -1), low(n, 0);
        std::vector<bool> bridge(ends_.size(), false);
        struct Step {
            int point, viaEdge;
            size_t next;
        };
        int clock = 0;
        for (int root : order_) {
            if (found[root] >= 0)
                continue;
            std::vector<Step> stack{{root, -1, 0}};
            found[root] = low[root] = clock++;
            while (!stack.empty()) {
                Step& top = stack.back();
                if (top.next < around_[top.point].size()) {
                    const auto [to, e] = around_[top.point][top.next++];
                    if (e == top.viaEdge)
                        continue;
                    if (found[to] >= 0) {
                        low[top.point] = std::min(low[top.point], found[to]);
                        continue;
                    }
                    found[to] = low[to] = clock++;
                    stack.push_back({to, e, 0});
                    continue;
                }
                const Step done = top;
                stack.pop_back();
                if (stack.empty())
                    break;
                const int parent = stack.back().point;
                low[parent] = std::min(low[parent], low[done.point]);
                if (low[done.point] > found[parent])
                    bridge[done.viaEdge] = true;
            }
        }
        return bridge;
    }

    std::vector<int32_t> points_;                       // joint vertex of each point
    std::vector<std::pair<int, int>> ends_;             // the two points of each segment
    std::vector<std::vector<std::pair<int, int>>> around_; // (neighbour, segment) of each point
    std::vector<int> order_;                            // points by joint vertex
};

} // namespace

long brbTraceLoops(const Work& w, std::vector<std::vector<int32_t>>* loops)
{
    const SegmentGraph graph(w);
    std::vector<std::vector<int32_t>> found = graph.Loops();
    const auto count = static_cast<long>(found.size());
    if (loops != nullptr)
        *loops = std::move(found);
    const std::vector<int32_t>& points = graph.Points();
    const std::vector<bool> linked = graph.OnClosedWays();
    const auto all = static_cast<long>(points.size());
    const auto onLoops = static_cast<long>(std::count(linked.begin(), linked.end(), true));
    if (10 * onLoops >= 9 * all)
        return count;
    // Too little lies on loops: the tracing fails when a fair share of the points off the
    // loops are where the surfaces cross, not where they only touch.
    std::unordered_set<int32_t> crossing;
    for (uint64_t key : w.crossings) {
        crossing.insert(static_cast<int32_t>(key >> 32));
        crossing.insert(static_cast<int32_t>(key & 0xffffffffu));
    }
    long crossingOff = 0;
    for (size_t i = 0; i < points.size(); ++i)
        crossingOff += !linked[i] && crossing.count(points[i]) != 0 ? 1 : 0;
    const bool fails = count == 0 ? crossingOff > 0 : 10 * crossingOff > 10 * (all - onLoops) / 6;
    return fails ? kBrepErrLoops : count;
}

} // namespace brb
