// The cut-colour table of a parameter block as the engine's cut-colour calls fill and read
// it: the colour count and the colour table of the block.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "gui_types.h"
#include "gui_view_views.h"
#include "win_types.h"

constexpr size_t kCutColourTableSize = 120;
static_assert(kGuiColourTableDouble * sizeof(double) + kCutColourTableSize * sizeof(uint32_t) <=
              sizeof(tagGUIPackParams::trailDbls));

inline std::vector<COLORREF> TxBlockCutColours(const tagGUIPackParams& block)
{
    const auto count = static_cast<size_t>(
        std::clamp<int32_t>(GuiPackCounts{block}.colours(), 0, static_cast<int32_t>(kCutColourTableSize)));
    std::vector<uint32_t> colours(count);
    std::memcpy(colours.data(), &GuiColourTable{block}.start(), count * sizeof(uint32_t));
    return {colours.begin(), colours.end()};
}

// At most the table's 120 colours.
inline void TxSetBlockCutColours(tagGUIPackParams& block, const std::vector<COLORREF>& colours)
{
    const size_t count = std::min(colours.size(), kCutColourTableSize);
    std::vector<uint32_t> packed(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(count));
    std::memcpy(&GuiColourTable{block}.start(), packed.data(), count * sizeof(uint32_t));
    GuiPackCounts{block}.colours() = static_cast<int32_t>(count);
}
