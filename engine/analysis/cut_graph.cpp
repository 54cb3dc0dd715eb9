// The cutting graph's records of a run, its totals and its CSV file.
#include "analysis/cut_graph.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "analysis/csv_writer.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/tool_state.h"
#include "sl_bass_pool.h"
#include "tx_format.h"

namespace {

// Collects one record per cutting move in a single shared graph and later sums or exports them. A
// record is appended before its volume is final: pool tasks write through the slot from
// graphLastVolumeSlot, so functions that read volumes or clear the lists wait for the pool first.
// Block texts sit in a second list, and each record keeps only the start and length of its own.
constexpr size_t kBlockChars = 255;

struct CutGraph {
    CutGraphRecords records;
    PagedList<wchar_t> texts; // the records' block texts one after another
};

CutGraph& graph()
{
    static CutGraph g;
    return g;
}

CutGraphRecords& records() { return graph().records; }

std::wstring number(double value, int decimals) { return TxFormatString(L"%.*f", decimals, value); }

} // namespace

bool graphAddCutRecord(float amount, const wchar_t* block, bool, double minutes, double length)
{
    const int32_t tool = ncToolState().currentToolNumber;
    if (tool <= 0)
        return false;
    CutGraphRecord r;
    r.volume = amount;
    r.seconds = minutes * 60.0;
    r.length = length;
    r.feed = ncModal().feedModal;
    r.spindleSpeed = ncModal().spindleSpeedModal;
    r.tool = tool;
    PagedList<wchar_t>& texts = graph().texts;
    // Taken before the characters are appended, so it is the index of the first one.
    r.textStart = texts.size();
    // A longer block is cut to its first 255 characters, and a null one is stored with length 0.
    r.textLength = block ? static_cast<uint32_t>(std::min(std::wcslen(block), kBlockChars)) : 0;
    for (uint32_t i = 0; i < r.textLength; ++i)
        texts.push_back(block[i]);
    // Counting from 1 leaves 0 free to mean unknown.
    r.blockPosition = static_cast<int64_t>(prgCurrentBlockOffset()) + 1;
    // A full page of records moves out on the next record; the pool's tasks still write the
    // volumes of its records, so they finish first.
    if (!records().empty() && records().size() % CutGraphRecords::kChunkItems == 0)
        slBassThreadPoolWait();
    records().push_back(r);
    return true;
}

float* graphLastVolumeSlot() { return records().empty() ? nullptr : &records().back().volume; }

void graphFreeData()
{
    // A task still running would otherwise write into a record that has been freed.
    slBassThreadPoolWait();
    records().clear();
    graph().texts.clear();
}

double graphTotalVolume()
{
    slBassThreadPoolWait();
    double sum = 0.0;
    for (const CutGraphRecord& r : records())
        sum += r.volume;
    return sum;
}

size_t graphRecordCount() { return records().size(); }

const CutGraphRecords& graphRecords()
{
    slBassThreadPoolWait();
    return records();
}

std::wstring graphBlockText(const CutGraphRecord& record)
{
    std::wstring text(record.textLength, L'\0');
    for (uint32_t i = 0; i < record.textLength; ++i)
        text[i] = graph().texts[record.textStart + i];
    return text;
}

long graphSaveCsv(const wchar_t* path)
{
    slBassThreadPoolWait();
    // Row by row: a long run's file is never held whole.
    CutGraphRecords::Cursor cursor(records());
    const size_t count = records().size();
    double volume = 0.0, seconds = 0.0, length = 0.0;
    size_t n = 0;
    bool headed = false, totalled = false;
    // Each call yields one row: the heading, then the records, then the totals, then false.
    // Without records the file still gets its heading and a totals row of zeros.
    return csvWriteRows(path, [&](CsvRow& row) {
        if (!headed) {
            headed = true;
            row = {L"No", L"Tool", L"Volume(mm3)", L"Time(s)", L"Length(mm)", L"F", L"S", L"Block"};
        } else if (n < count) {
            // The cursor and n advance together, one record per call, so n < count also keeps the
            // cursor within the list.
            const CutGraphRecord& r = cursor.next();
            row = {std::to_wstring(++n), L"T" + std::to_wstring(r.tool), number(r.volume, 3), number(r.seconds, 3),
                   number(r.length, 3), number(r.feed, 1), number(r.spindleSpeed, 0), graphBlockText(r)};
            // The totals add the unrounded values, so they can differ slightly from the sum of the
            // printed cells.
            volume += r.volume;
            seconds += r.seconds;
            length += r.length;
        } else if (!totalled) {
            totalled = true;
            row = {L"Total", L"", number(volume, 3), number(seconds, 3), number(length, 3), L"", L"", L""};
        } else {
            return false;
        }
        return true;
    });
}
