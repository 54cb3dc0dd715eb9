// Cut-colour table and its lookup. The shades themselves are filled in by the work model.
#include "core/cut_colors.h"

#include "core/engine_state.h"
#include "core/engine_status.h"

namespace {

CutColorTable g_table;

constexpr int kShadeBits = 0x1F;
constexpr int kShadesPerKind = 31;

} // namespace

CutColorTable& cutColorTable() { return g_table; }

void cutColorInit(int32_t modeFlags)
{
    g_table = CutColorTable{};
    if (!(modeFlags & kModeMaskGridStock))
        return;
    try {
        g_table.entries.assign(kCutColorEntries, {0, 0, 0});
    } catch (const std::bad_alloc&) {
        g_table.entries.clear(); // stays absent, as without a grid stock
    }
}

void cutColorFree() { g_table = CutColorTable{}; }

int64_t cutColorLookup(uint16_t code, bool mapped)
{
    if (code == 0)
        return kNoIndex;
    int kind = code >> 8;
    if (mapped && kind == 0)
        kind = 1;
    else if (mapped && kind == 7)
        kind = 6;
    int shade = code & kShadeBits;
    if (shade == 0)
        shade = 1;
    const int64_t base = g_table.base[kind];
    const int64_t entry = g_table.reversedShades ? base - shade + kShadesPerKind : base + shade;
    // a base the work model never set cannot send the lookup outside the table
    if (entry < 0 || entry >= static_cast<int64_t>(g_table.entries.size()))
        return kNoIndex;
    return g_table.entries[static_cast<size_t>(entry)][1];
}

BatchToolColour& batchToolColour()
{
    static BatchToolColour state;
    return state;
}

double batchCutColour(int32_t toolNumber, double own)
{
    BatchToolColour& b = batchToolColour();
    if (b.colour < 0)
        return own;
    if (b.mounting)
        b.tool = toolNumber;
    return toolNumber == b.tool ? static_cast<double>(b.colour % kCutColourCount + kCutColourFirstEntry) : own;
}
