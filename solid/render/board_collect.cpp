// Collecting a board's bars for drawing, in full or thinned.
#include "render/render_context.h"

#include <cstring>

namespace {

// Fills a list with pointers to a board's bars, either each one or a thinned set that leaves out
// interior bars adding little to the outline. Both collectors clear the list first and return 0
// with it empty for a null board. The pointers refer into the board's vector, so it must stay
// unchanged while the list is used.
bool opensRun(const BassBar& b) { return (b.Aux & kBarClassMask) == kBarUpperSolid; }
bool interior(const BassBar& b) { return (b.Aux & kBarClassMask) == kBarClassMask; }
bool fullBar(const BassBar& b) { return b.Position() == kBassFullWidth; }
bool sameNormal(const int8_t* a, const int8_t* b) { return std::memcmp(a, b, 3) == 0; }

} // namespace

long BassCollectTileElements(const BassBarVector* bars, BassBarList& out)
{
    out.clear();
    if (!bars)
        return 0;
    out.reserve(bars->size());
    bool opened = false;
    for (const BassBar& b : *bars) {
        // Stays set once true, so only the first bar can fail the check, with the list still
        // empty.
        opened = opened || opensRun(b);
        if (!opened)
            return kBassMalformedBoard;
        out.push_back(&b);
    }
    return 0;
}

long BassCollectTileBars(long zPerRow, const BassBarVector* bars, BassBarList& out)
{
    out.clear();
    if (!bars)
        return 0;
    out.reserve(bars->size());
    const long near = 3 * zPerRow;
    const uint32_t n = bars->size();
    const BassBar* dropped = nullptr;
    bool opened = false;
    for (uint32_t i = 0; i < n; ++i) {
        const BassBar& b = (*bars)[i];
        opened = opened || opensRun(b);
        if (!opened)
            return kBassMalformedBoard;
        const BassBar* next = i + 1 < n ? &(*bars)[i + 1] : nullptr;
        // Rises are measured from the last kept bar, so small steps over dropped bars add up.
        const BassBar* last = out.empty() ? nullptr : out.back();
        bool keep = !interior(b);
        if (!keep && fullBar(b)) {
            // A full bar keeps the bar dropped last before it, so the outline reaches it.
            if (dropped && (!last || dropped > last) && !fullBar((*bars)[i - 1]))
                out.push_back(dropped);
            keep = true;
        }
        keep = keep || (i > 0 && fullBar((*bars)[i - 1])) || b.CL != b.CU || !sameNormal(b.U, b.L);
        if (!keep && last) {
            const long rise = static_cast<long>(b.Z()) - static_cast<long>(last->Z());
            // With zPerRow 4, near is 12: from a kept bar at 100, a bar at 110 is within reach,
            // but a next bar at 115 is not, so the normals decide.
            if (rise > near)
                keep = !sameNormal(b.U, last->U) || (next && !sameNormal(b.U, next->L));
            else if (next && static_cast<long>(next->Z()) - static_cast<long>(last->Z()) > near)
                keep = !sameNormal(b.U, last->U) || !sameNormal(b.U, next->L);
        }
        if (keep)
            out.push_back(&b);
        else
            dropped = &b;
    }
    return 0;
}
