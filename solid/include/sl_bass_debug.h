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

// --- packet debug files -------------------------------------------------------------------
struct tagNrm8x2s;

// One raster entry of a loaded packet debug file; entries come in pairs (first.next is its
// partner, the partner's next the next pair's first entry).
struct DbgPacketEntry {
    uint8_t bytes[12]; // first normal, second normal, two colours, flags (as a raster entry)
    int32_t z;
    int32_t position;
    DbgPacketEntry* next;
};

struct tagDbgShowPacketInfo {
    uint32_t options;      // drawing options (see slDbgShowPacketInfo)
    int32_t tile, column, row;
    double header[7];
    uint8_t selectedBoard; // 1 a pair of the X list, 0 of the Y list; 255 none
    int32_t selectedPair;  // among the drawn pairs of its list; -1 none
    DbgPacketEntry* xPairs;
    DbgPacketEntry* yPairs;
};

// The folder that receives packet debug files; null or empty (the default) writes none.
SL_API void slSetBassDebugFolder(const wchar_t* folder);
SL_API tagDbgShowPacketInfo* slDbgCreatePacketInfo();
SL_API tagDbgShowPacketInfo* slDbgDestroyPacketInfo(tagDbgShowPacketInfo* info); // always null
// Appends raster entries index and index + 1 to the tile's debug file in the debug folder
// ("<tile>_<column>_<row>_Dbg_ShowPacket.txt", a header line first). 0, or -1 when no
// folder is set or the file cannot be written.
SL_API int slDbgOutputPacket(SLbass* stock, int tile, int index, const int* z, const int* position,
                             const tagNrm8x2s* entries, const int* columns, const int* rows);
// Loads a debug file; null for a null path, a file that cannot be read, a name without its
// three numbers or a malformed line.
SL_API tagDbgShowPacketInfo* slDbgInputPacket(const wchar_t* path);
// Draws the loaded pairs into the current GL context under info->options; -1 for null.
SL_API int slDbgShowPacketInfo(const tagDbgShowPacketInfo* info);

// --- debug drawing and test postures (into the current GL context) ------------------------
// Pivot offsets of the A (about x), B (about y) and C (about z) axes.
struct tagdiffrotaxis {
    txpos a, b, c;
};
struct SLview;

// The boards of the tiles within five columns and rows of (column, row); -1 for a null
// stock or view.
SL_API int slDbgCheckBuildBassCompGL(SLbass* stock, SLview* view, int unused, int column, int row, int highlight,
                                     int thick);
// The two boards of tile (column, row) and the two of its neighbours that close it, with
// heights scaled by zFactor for the drawing only.
SL_API void slDbgShowBassBar(SLbass* stock, int column, int row, int unused, double zFactor);
// The stock's box with its axes from the body origin.
SL_API void DbgDrawWorkBox(SLbass* stock, int mode);
// The cube from -0.5 to 0.5 in one of the debug colours, solid or as edges.
SL_API void DbgDrawUnitBox(int colour, int solid, double alpha);
// A schematic machine with A, B and C stages sized from the stock, at position, turned by
// angles (degrees: x the A axis, y the B axis, z the C axis).
SL_API void slDbgLikeVM_DrawComp(SLbass* stock, const txpos* position, const txpos* angles, int solid);
// Postures the stock as that machine would: fixed pivots, or pivots from the record (filled
// from the stock's box when all zero).
SL_API void slDbgLikeVM_BassPosture(SLbass* stock, const txpos* position, const txpos* angles);
SL_API void slDbgVM_BassMatrix(SLbass* stock, const txpos* position, const txpos* angles, tagdiffrotaxis* pivots);
