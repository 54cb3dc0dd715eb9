// Intersection loops: the segments the source facets received, linked end to end. Solids
// that cross cut each other along closed loops; where surfaces only touch or lie on each
// other the chains may stay open, which the cutting copes with (it relies on the regions
// each facet's segments bound, not on the loops), so the loops serve the checks.
#include <algorithm>

#include "brep/boolean/boolean_internal.h"
#include "sl_brep_boolean.h"

namespace brb {

long brbTraceLoops(const Work& w, std::vector<std::vector<int32_t>>* loops)
{
    std::unordered_map<int32_t, std::vector<int32_t>> around;
    std::unordered_set<uint64_t> edges;
    for (const auto& [key, segments] : w.cuts) {
        if (key / kSideStride != kSrc)
            continue;
        for (const Segment& s : segments)
            if (edges.insert(EdgeKey(s.a, s.b)).second) {
                around[s.a].push_back(s.b);
                around[s.b].push_back(s.a);
            }
    }
    long closed = 0, open = 0;
    std::unordered_set<uint64_t> walked;
    std::vector<int32_t> starts;
    for (const auto& [v, next] : around)
        starts.push_back(v);
    std::sort(starts.begin(), starts.end());
    for (int32_t start : starts)
        for (int32_t first : around[start]) {
            if (walked.count(EdgeKey(start, first)) != 0)
                continue;
            std::vector<int32_t> loop{start};
            int32_t at = first, from = start;
            walked.insert(EdgeKey(start, first));
            for (size_t guard = 0; guard <= edges.size() && at != start; ++guard) {
                loop.push_back(at);
                int32_t next = -1;
                for (int32_t n : around[at])
                    if (n != from && walked.count(EdgeKey(at, n)) == 0) {
                        next = n;
                        break;
                    }
                if (next < 0)
                    break;
                walked.insert(EdgeKey(at, next));
                from = at;
                at = next;
            }
            if (at == start && loop.size() >= 3) {
                ++closed;
                if (loops != nullptr)
                    loops->push_back(std::move(loop));
            } else {
                ++open;
            }
        }
    return open > 0 && closed == 0 ? kBrepErrLoops : closed;
}

} // namespace brb
