// Reading and writing the body of a 5-axis work file: the span records in chunks of one row
// length, so a saved grid loads back cell for cell.
#include "gridstock/five_axis_work_file.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "gridstock/grid_header_fields.h"

using namespace grid_header;

namespace {

// Upper bound of the staging buffer in records; it limits memory per write and has no effect on
// the file's layout.
constexpr size_t kChunkRecords = 4096;

// Rounds up so that a partly filled last block counts: ny = 99 gives 100 rows, and with 32 rows
// per block (100 + 31) / 32 = 4. Zero rows per block gives 0 instead of a division by zero.
int32_t blockCount(const GridStock& g)
{
    const int32_t rows = g.ny + 1;
    return g.rowsPerBlock > 0 ? (rows + g.rowsPerBlock - 1) / g.rowsPerBlock : 0;
}

// Records in one pool, at 16 bytes each; both pools have this size.
int64_t poolRecords(const GridStock& g) { return g.poolBytes / 16; }

// Writes records first .. first + count - 1 of the model.
bool writeRecords(std::FILE* f, int32_t first, int64_t count)
{
    // The count must not be negative, as it becomes a size here; a count of 0 writes nothing and
    // succeeds.
    std::vector<CellRecord> chunk(static_cast<size_t>(std::min<int64_t>(count, kChunkRecords)));
    for (int64_t done = 0; done < count;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count - done, kChunkRecords));
        // Records are fetched one by one through their number because row blocks and pools are
        // separate allocations, so a run of numbers need not be contiguous in memory.
        for (size_t i = 0; i < n; ++i)
            chunk[i] = *gridCellPtr(first + static_cast<int32_t>(done + static_cast<int64_t>(i)));
        if (std::fwrite(chunk.data(), sizeof(CellRecord), n, f) != n)
            return false;
        done += static_cast<int64_t>(n);
    }
    return true;
}

// An older file's 12-byte record in today's form.
CellRecord olderRecord(const uint8_t* b)
{
    uint32_t link;
    uint16_t top, bottom;
    std::memcpy(&link, b, 4);
    std::memcpy(&top, b + 4, 2);
    std::memcpy(&bottom, b + 6, 2);
    CellRecord r{};
    r.link = link;
    // The colour flags share the words with the heights, so they are masked off here and passed on
    // with the colour bytes below: bit 15 of each word goes with its own face, bit 14 of the top
    // word with the side.
    r.span.top = top & kGridHeightBits;
    r.span.bottom = bottom & kGridHeightBits;
    r.span.topAttr = grdOldColourWord(b[8], (top & 0x8000) != 0);
    r.span.bottomAttr = grdOldColourWord(b[9], (bottom & 0x8000) != 0);
    r.span.sideAttr = grdOldColourWord(b[10], (top & 0x4000) != 0);
    r.span.state = b[11];
    return r;
}

long readRecords(std::FILE* f, CellRecord* to, size_t count, bool older)
{
    constexpr size_t kOlderBytes = 12;
    if (!older) {
        if (std::fread(to, sizeof(CellRecord), count, f) == count)
            return 0;
        // A short read without a stream error means the file ended early, which counts as a format
        // error rather than a read error.
        return std::ferror(f) ? kEngErrRead : kEngErrFormat;
    }
    uint8_t b[kOlderBytes];
    for (size_t i = 0; i < count; ++i) {
        if (std::fread(b, 1, kOlderBytes, f) != kOlderBytes)
            return std::ferror(f) ? kEngErrRead : kEngErrFormat;
        to[i] = olderRecord(b);
    }
    return 0;
}

// Claims the record a link names for one chain; false when the link carries a flag bit,
// leaves the pools or names a record another chain holds.
bool claim(uint32_t link, const GridStock& g, std::vector<uint8_t>& used)
{
    if (link & ~kLinkNumber)
        return false;
    if (link == 0)
        return true;
    // The range test has to come first, since it keeps the index into used within bounds. The used
    // test also stops loops: a chain that leads back to a record it already holds fails here
    // instead of running forever.
    if (link < static_cast<uint32_t>(g.firstPoolRecord) || link >= static_cast<uint32_t>(g.nextFresh) || used[link])
        return false;
    used[link] = 1;
    return true;
}

// Each record is claimed before its own link is followed, so no link is used as an index before it
// has been checked. One used table serves the cell chains and the free list, which catches a
// record that is both free and in a cell.
bool chainsSound(const GridStock& g, const std::vector<CellRecord>& records)
{
    std::vector<uint8_t> used(records.size(), 0);
    for (int32_t head = 1; head < g.firstPoolRecord; ++head)
        for (uint32_t link = records[head].link; link != 0; link = records[link].link)
            if (!claim(link, g, used))
                return false;
    // A released chain keeps its inner links as they were, pending bits included.
    uint32_t link = g.freeHead;
    // The list must hold exactly freeCount records. With a count of 2, 50 -> 47 -> 0 passes; a
    // list ending after 50 fails inside the loop, and one going on after 47 fails at the final
    // test.
    for (int64_t k = 0; k < g.freeCount; ++k, link = records[link].link & ~kLinkHit)
        if (link == 0 || !claim(link, g, used))
            return false;
    return link == 0;
}

// Swapping with empty temporaries gives the memory back, which clear() need not do. The layout
// numbers stay, so the grid can be allocated again from them.
void dropStorage(GridStock& g)
{
    std::vector<GridCell3>().swap(g.cells);
    std::vector<std::vector<CellRecord>>().swap(g.blocks);
    std::vector<CellRecord*>().swap(g.rows);
    g.pool1 = RecordPool();
    g.pool2 = RecordPool();
    g.workCount = 0;
}

} // namespace

void grdPutSolid5Fields(GridHeaderBytes& b, const GridStock& g)
{
    const int32_t rows = g.ny + 1;
    put<int32_t>(b, kAtFirstPoolRecord, g.firstPoolRecord);
    put<int32_t>(b, kAtNextFree, g.nextFresh);
    put<int32_t>(b, kAtRowLength5, g.rowLength);
    put<int32_t>(b, kAtFreshLeft, static_cast<int32_t>(g.freshLeft));
    put<uint32_t>(b, kAtFreeHead, g.freeHead);
    put<int32_t>(b, kAtFreeCount, static_cast<int32_t>(g.freeCount));
    put<int32_t>(b, kAtState5, g.abort);
    // The parser accepts only 0 in both touched fields, so a model has to be saved with no touched
    // records pending.
    put<int32_t>(b, kAtTouchedHead, g.touchedFirst);
    put<int32_t>(b, kAtTouchedTail, g.touchedLastHit);
    put<int32_t>(b, kAtRowsPerBlock, g.rowsPerBlock);
    put<int32_t>(b, kAtRowLengthCopy, g.rowLength);
    put<int32_t>(b, kAtBlockCount, blockCount(g));
    put<int32_t>(b, kAtFirstPool2Record, g.firstPool2Record);
    put<int32_t>(b, kAtBlockBytes, g.rowsPerBlock * g.rowLength * 16);
    put<int32_t>(b, kAtPoolBytes, static_cast<int32_t>(g.poolBytes));
    put<int32_t>(b, kAtRows, rows);
}

// Needs nx and ny already set in out. Sums and products are widened to 64 bits before they are
// compared, so damaged counts cannot wrap into matching values.
long grdParseSolid5Fields(const GridHeaderBytes& b, GridStock* out, bool olderRecords)
{
    GridStock& g = *out;
    const int32_t rows = get<int32_t>(b, kAtRows);
    g.rowLength = get<int32_t>(b, kAtRowLength5);
    if (g.rowLength != static_cast<int64_t>(g.nx) + 1 || get<int32_t>(b, kAtRowLengthCopy) != g.rowLength ||
        rows != static_cast<int64_t>(g.ny) + 1)
        return kEngErrFormat;
    const int64_t cells = static_cast<int64_t>(g.rowLength) * rows;
    g.rowsPerBlock = get<int32_t>(b, kAtRowsPerBlock);
    g.firstPoolRecord = get<int32_t>(b, kAtFirstPoolRecord);
    g.firstPool2Record = get<int32_t>(b, kAtFirstPool2Record);
    g.poolBytes = get<int32_t>(b, kAtPoolBytes);
    g.nextFresh = get<int32_t>(b, kAtNextFree);
    g.freshLeft = get<int32_t>(b, kAtFreshLeft);
    g.freeHead = get<uint32_t>(b, kAtFreeHead);
    g.freeCount = get<int32_t>(b, kAtFreeCount);
    g.abort = static_cast<int16_t>(get<int32_t>(b, kAtState5) != 0);
    if (olderRecords) {
        // the pools hold the records between the primary ones and the second pool's first
        g.poolBytes = (static_cast<int64_t>(g.firstPool2Record) - g.firstPoolRecord) * 16;
        // Two pools plus the primary records and unused record 0: 100 cells and a second pool
        // starting at 151 give 50 records or 800 bytes a pool, and 2 * 800 + 101 * 16 = 3216
        // bytes.
        g.budget = 2 * g.poolBytes + (cells + 1) * 16;
    }
    // Primary records are numbered 1 to cells, so the pools start at cells + 1. Passing this test
    // also proves that cells fits 32 bits, and that the block count below has a positive divisor.
    if (g.firstPoolRecord != cells + 1 || g.rowsPerBlock < 1 || g.rowsPerBlock > rows || g.poolBytes < 0 ||
        g.poolBytes % 16 != 0)
        return kEngErrFormat;
    const int64_t blockBytes = static_cast<int64_t>(g.rowsPerBlock) * g.rowLength * 16;
    // One record fewer than the two pools hold can be issued. With 50 records a pool that is 99; a
    // next number of 111 after a first of 101 means 10 issued, and the header must then say 89
    // left.
    const int64_t freshTotal = std::max<int64_t>(0, 2 * poolRecords(g) - 1);
    const int64_t issued = static_cast<int64_t>(g.nextFresh) - g.firstPoolRecord;
    if ((!olderRecords && get<int32_t>(b, kAtBlockBytes) != blockBytes) || get<int32_t>(b, kAtBlockCount) != blockCount(g) ||
        g.firstPool2Record != g.firstPoolRecord + poolRecords(g) || issued < 0 || issued > freshTotal ||
        g.freshLeft != freshTotal - issued || g.freeCount < 0 || g.freeCount > issued ||
        g.freeHead >= static_cast<uint32_t>(g.nextFresh) || get<int32_t>(b, kAtTouchedHead) != 0 ||
        get<int32_t>(b, kAtTouchedTail) != 0 || static_cast<int64_t>(g.nextFresh) + poolRecords(g) >= INT32_MAX)
        return kEngErrFormat;
    g.cellCount = static_cast<int32_t>(cells);
    return 0;
}

int64_t grdSolid5Bytes(const GridStock& g)
{
    return static_cast<int64_t>(g.firstPoolRecord) * 16 + 2 * g.poolBytes;
}

bool grdWriteSolid5Records(std::FILE* f, const GridStock& g)
{
    // The layout comes from g but the records from the current model, so g must describe that
    // model. With a row length of 10 and a next number of 111, records 1 to 11 are written, then
    // 11 to 110: 111 in all.
    return writeRecords(f, 1, g.rowLength + 1) &&
           writeRecords(f, g.rowLength + 1, static_cast<int64_t>(g.nextFresh) - g.rowLength - 1);
}

long grdReadSolid5Records(std::FILE* f, const GridStock& layout, std::vector<CellRecord>* records)
{
    records->assign(static_cast<size_t>(layout.nextFresh), CellRecord{});
    const size_t rowLength = static_cast<size_t>(layout.rowLength);
    const bool older = layout.formatVersion == 0;
    if (const long e = readRecords(f, records->data() + 1, rowLength + 1, older); e != 0)
        return e;
    // Starts at the repeated record, so its second copy replaces the first; starting one later
    // would shift every following record by one.
    if (const long e = readRecords(f, records->data() + rowLength + 1, records->size() - rowLength - 1, older); e != 0)
        return e;
    // Checked only once everything is read, because a link may name a record that comes later in
    // the file.
    return chainsSound(layout, *records) ? 0 : kEngErrFormat;
}

long grdInstallSolid5(GridStock&& loaded, const std::vector<CellRecord>& records)
{
    GridStock& g = grdModel();
    // Only the old layout is kept: its memory goes before the new grid is allocated.
    GridStock old = std::move(g);
    // Must follow the move: it empties the storage now held by old while its layout numbers remain
    // for the fallback.
    dropStorage(old);
    grdFreeModel();
    g = std::move(loaded);
    g.mode = kGridMode5Axis;
    if (grdAllocSolid5() != 0) {
        // Back to an empty grid of the old layout; its cells were given up for the new one.
        g = std::move(old);
        // Clears whatever the failed attempt left before the old layout is allocated again; the
        // loaded layout is lost at this point.
        grdFreeSolid5();
        grdAllocSolid5();
        grid5AxisResetCells(0);
        return kMsgGridNoMemory;
    }
    // Record 0 names no cell and is skipped. The list may stop short of the pools, as the one made
    // from 3-axis cells holds primary records only. Numbers must follow the loaded layout, since
    // links are copied unchanged.
    for (size_t n = 1; n < records.size(); ++n)
        *gridCellPtr(static_cast<int32_t>(n)) = records[n];
    return 0;
}

std::vector<GridCell3> grdCellsOfRecords(const GridStock& layout, const std::vector<CellRecord>& records)
{
    std::vector<GridCell3> cells(static_cast<size_t>(layout.cellCount));
    for (size_t c = 0; c < cells.size(); ++c) {
        // the chains were checked on reading: they end inside the records
        const CellRecord* r = &records[c + 1];
        // The last record of a chain supplies the result: for 1 -> 105 -> 0, cell 0 takes its top
        // and colours from record 105, and the spans and gaps below it are lost.
        while (r->link != 0)
            r = &records[r->link];
        cells[c] = GridCell3{r->span.sideAttr, r->span.topAttr, static_cast<uint16_t>(r->span.top & kGridHeightBits)};
    }
    return cells;
}

std::vector<CellRecord> grdRecordsOfCells(const std::vector<GridCell3>& cells, uint16_t bottomShade)
{
    // Drops bits 5 to 7 of a colour word and keeps the rest: 0x1234 becomes 0x1214.
    constexpr uint16_t kColourBits = 0xFF1F;
    std::vector<CellRecord> records(cells.size() + 1);
    for (size_t c = 0; c < cells.size(); ++c) {
        const GridCell3& cell = cells[c];
        CellSpan& span = records[c + 1].span;
        // A height with all its height bits set is replaced by the 5-axis maximum, keeping the
        // word's other bits; any other height word passes unchanged.
        span.top = (cell.height & kGridHeightBits) == kGridHeightBits
                       ? static_cast<uint16_t>((cell.height & ~kGridHeightBits) | kGridMaxHeight5)
                       : cell.height;
        span.topAttr = cell.top & kColourBits;
        span.sideAttr = cell.mark & kColourBits;
        span.bottomAttr = bottomShade & kColourBits;
    }
    return records;
}
