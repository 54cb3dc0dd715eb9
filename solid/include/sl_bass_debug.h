// Developer aids on the tile stock: dumps of boards, packets and bars, the packet debug
// files with their viewer, and the outline iterator's consumers' entry points.
#pragma once
#include <cstdint>

#include "sl_bass.h"

// Reads a packet dump, builds its X and Y board and writes them as board dumps ("empty"
// for a board without bars). 0, or the code of the first board rule the bars break (the
// board is then not written); -1 for a null path.
SL_API int slBuildBassPacketFromDump(const wchar_t* packetPath, const wchar_t* xBoardPath, const wchar_t* yBoardPath);

// A readable text of one board of one tile (set 0 X board, else Y) into buffer (size in
// characters, the text cut to fit): a header of the stock unless tile is negative, then
// one line per bar (form 1 decoded, else raw bytes). The number of bars; 0 for an empty
// board; -1 for a tile number outside the grid.
SL_API int slDumpBassElmTxt(SLbass* stock, int tile, int set, int unused, wchar_t* buffer, unsigned size, int form);
