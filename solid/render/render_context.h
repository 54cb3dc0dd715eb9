// What one worker of the pool keeps for the column tasks it runs: the stock, the pass and
// scratch lists of bar pointers that keep their room from tile to tile.
#pragma once
#include "glview/bass_view.h"
#include "render/malformed_boards.h"
#include "tilestock/bass_record.h"

#include <vector>

using BassBarList = std::vector<const BassBar*>;

struct BassRenderContext {
    const SLbass* stock = nullptr;
    tagBassView* view = nullptr;
    const BassMalformedBoards* malformed = nullptr;
    BassBarList lists[6];
    double rowsPerZ = 0, depthPerZ = 0; // tile mode: render-image row and window depth per Z unit

    BassRenderContext()
    {
        for (BassBarList& l : lists)
            l.reserve(2);
    }
};

// Every bar of a board, in order. -502 when a bar before the first run opener (run bits
// exactly 0x20) is not one: such a board breaks the chain rules and is not drawn.
long BassCollectTileElements(const BassBarVector* bars, BassBarList& out);
// The same, thinned for a dense view: interior bars that change no row (zPerRow Z units a row)
// are left out.
long BassCollectTileBars(long zPerRow, const BassBarVector* bars, BassBarList& out);
