// The optional clean-up of the 5-axis grid after a facet model was rasterised: a span that
// its neighbours two cells away do not carry from one side (a one-cell spike, a sliver the
// rasteriser left at a grazing facet) is removed.
#include "gridstock/lone_spans.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gui_work.h"

namespace {

// Heights (in height units) within which a neighbour's span carries a span's ends.
constexpr int32_t kSupportReach = 100;

struct CellStack {
    std::vector<CellSpan> spans;
    bool inside = false;
};

CellStack stackAt(int32_t x, int32_t y)
{
    const GridStock& g = grdModel();
    CellStack s;
    if (x < 0 || x > g.nx || y < 0 || y > g.ny)
        return s;
    s.inside = true;
    s.spans.resize(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = gridGetCellStack(x, y, s.spans.data(), &hit);
    s.spans.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
}

} // namespace

void wrkCountUnsupported(int32_t x, int32_t y, const std::vector<CellSpan>& spans, std::vector<int32_t>& counts)
{
    const CellStack n = stackAt(x, y);
    size_t walk = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const int32_t bottom = spans[i].bottom, top = spans[i].top;
        if (bottom >= top)
            continue;
        bool supported = false;
        int32_t reach = std::min(bottom + kSupportReach, top - kSupportReach - 1);
        while (n.inside && walk < n.spans.size()) {
            const CellSpan& s = n.spans[walk];
            if (s.bottom > reach)
                break;
            if (s.top >= top - kSupportReach) {
                supported = true;
                break;
            }
            reach = std::max<int32_t>(reach, s.top);
            ++walk;
        }
        if (!supported)
            ++counts[i];
    }
}

long wrkRemoveLoneSegments()
{
    const GridStock& g = grdModel();
    struct Cleaned {
        int32_t x, y;
        std::vector<CellSpan> kept;
    };
    std::vector<Cleaned> changed;
    for (int32_t y = 0; y <= g.ny; ++y)
        for (int32_t x = 0; x <= g.nx; ++x) {
            const CellStack cell = stackAt(x, y);
            // a span two of the four neighbours at distance 2 leave unsupported goes
            std::vector<int32_t> unsupported(cell.spans.size(), 0);
            for (const auto& [dx, dy] : {std::pair{2, 0}, {0, -2}, {-2, 0}, {0, 2}})
                wrkCountUnsupported(x + dx, y + dy, cell.spans, unsupported);
            Cleaned c{x, y, {}};
            for (size_t i = 0; i < cell.spans.size(); ++i)
                if (unsupported[i] < 2)
                    c.kept.push_back(cell.spans[i]);
            if (c.kept.size() != cell.spans.size())
                changed.push_back(std::move(c));
        }
    // the stacks are written back after the scan, so that a removal never changes the
    // support of a cell tested later
    for (const Cleaned& c : changed)
        if (zmapStoreCellSpans(grdHeadRecord(g, c.x, c.y), static_cast<int32_t>(c.kept.size()), c.kept.data()) != 0) {
            msgReport(kEngNoMemory, kEngNoMemory, 0, 0);
            return kEngNoMemory;
        }
    return 0;
}

bool& grdLoneSpanCleanup()
{
    static bool on = false;
    return on;
}

void guiSetGridLoneSpanCleanup(int16_t on) { grdLoneSpanCleanup() = on != 0; }
