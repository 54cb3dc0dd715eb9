// The body of a "SOLID5" work file: the 5-axis grid's records in the order of their numbers,
// written in chunks of one row length (the first chunk one record longer, so record
// rowlen + 1 stands twice), as many records as the next free record number. The header
// record carries the block and pool layout they were numbered in.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"

// Older files ("ZP0001C") hold 12-byte records: link, top and bottom heights, then the top,
// bottom and side colour bytes and a flags byte; the heights' bits 15 (and the top's bit 14
// for the side) flag the colours. Their pools are counted in records of today's size.

// The 5-axis fields of the header record of a 5-axis model.
void grdPutSolid5Fields(GridHeaderBytes& b, const GridStock& g);
// Takes the 5-axis layout of a header record into out, whose common fields are parsed; every
// count is checked against the others (an older file's pool and memory sizes are taken
// from its record numbers). 0 or -1700 (out then partly filled).
long grdParseSolid5Fields(const GridHeaderBytes& b, GridStock* out, bool olderRecords);
// Bytes the row blocks and pools of a layout take.
int64_t grdSolid5Bytes(const GridStock& g);

// Writes the model's records in the chunk layout; false when a write fell short.
bool grdWriteSolid5Records(std::FILE* f, const GridStock& g);
// Reads the records of a parsed layout (index = record number, 0 unused; an older file's
// converted to today's) and checks that
// every chain and the free list stay inside the pools, carry no pending-record bits and
// share no record. 0, -7 (read error) or -1700 (file too short, damaged chains).
long grdReadSolid5Records(std::FILE* f, const GridStock& layout, std::vector<CellRecord>* records);
// Replaces the model by the loaded layout and its records. 0, or -3000 when the row blocks
// cannot be allocated (the model is then an empty grid of its old layout).
long grdInstallSolid5(GridStock&& loaded, const std::vector<CellRecord>& records);

// Conversions between the grid kinds when a file of one is loaded into the other.
// The 3-axis cells of loaded records: each cell keeps the top of its highest span.
std::vector<GridCell3> grdCellsOfRecords(const GridStock& layout, const std::vector<CellRecord>& records);
// The primary records of 3-axis cells: one span from 0 to the cell's height, its bottom face
// in the given shade.
std::vector<CellRecord> grdRecordsOfCells(const std::vector<GridCell3>& cells, uint16_t bottomShade);
