// The cutting graph's records of a run, its totals and its CSV file.
#include "analysis/cut_graph.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <deque>

#include "analysis/csv_writer.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/tool_state.h"
#include "sl_bass_pool.h"
#include "tx_format.h"

namespace {

constexpr size_t kBlockChars = 255;

// A deque keeps the records' addresses while it grows: the pool's tasks hold them.
std::deque<CutGraphRecord>& records()
{
    static std::deque<CutGraphRecord> list;
    return list;
}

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
    if (block)
        r.block.assign(block, std::min(std::wcslen(block), kBlockChars));
    r.blockPosition = static_cast<int64_t>(prgCurrentBlockOffset()) + 1;
    records().push_back(std::move(r));
    return true;
}

float* graphLastVolumeSlot() { return records().empty() ? nullptr : &records().back().volume; }

void graphFreeData()
{
    slBassThreadPoolWait();
    records().clear();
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

const std::deque<CutGraphRecord>& graphRecords()
{
    slBassThreadPoolWait();
    return records();
}

long graphSaveCsv(const wchar_t* path)
{
    slBassThreadPoolWait();
    // Row by row: a long run's file is never held whole.
    const std::deque<CutGraphRecord>& list = records();
    double volume = 0.0, seconds = 0.0, length = 0.0;
    size_t n = 0;
    bool headed = false, totalled = false;
    return csvWriteRows(path, [&](CsvRow& row) {
        if (!headed) {
            headed = true;
            row = {L"No", L"Tool", L"Volume(mm3)", L"Time(s)", L"Length(mm)", L"F", L"S", L"Block"};
        } else if (n < list.size()) {
            const CutGraphRecord& r = list[n++];
            row = {std::to_wstring(n), L"T" + std::to_wstring(r.tool), number(r.volume, 3), number(r.seconds, 3),
                   number(r.length, 3), number(r.feed, 1), number(r.spindleSpeed, 0), r.block};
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
