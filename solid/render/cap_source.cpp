// The near cap's colour where some boards go on past the cap: such a board's bar there holds
// the colour of the wall it goes on into, so the cap takes a board that stops at the cap.
// Seen from below the test reads the upper bar's run-end flag and the colour below comes from
// that board's lower bar; seen from above both come from the upper bar.
#include "render/tile_rasterisers.h"

const BassBar* BassCapSource(const BassTileRenderRecord& t)
{
    const bool fromBelow = t.view->lowNear;
    const int32_t changing = fromBelow ? t.runEnds : t.runStarts;
    if (changing < 1 || changing > 2)
        return nullptr;
    const uint8_t flag = fromBelow ? kBarLowerSolid : kBarUpperSolid;
    for (int k = 0; k < 4; ++k) {
        const BassBoardCursor& c = *t.cursors[k];
        if (c.active && !((*c.upper)->Aux & flag))
            return fromBelow ? *c.lower : *c.upper;
    }
    return nullptr;
}
