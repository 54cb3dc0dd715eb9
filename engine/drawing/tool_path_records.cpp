// The tool path's block records: runs of consecutive steps per block, kept in a paged list,
// and the highlighted runs.
#include "drawing/tool_path_records.h"

#include "core/made_at_first_use.h"

namespace {

// Gathers the path's steps into runs and tells which steps to draw highlighted. A noted step
// lengthens the last run or opens a new one, so the runs follow each other without gaps, and a
// block that comes back after another gets a second run. The highlight is held as run indices or
// as step ranges: setting one form empties the other, and reading it back gives ranges in either
// case.
struct Records {
    PagedList<ToolPathRecord> runs; // one a block: grows in chunks, beyond a few megabytes in a file
    // Total of the steps noted, and so the index the next step gets.
    size_t steps = 0;
    std::vector<size_t> highlighted; // record indices, ascending
    std::vector<std::pair<size_t, size_t>> highlightedSteps; // step ranges, when no record is
};

// every step a run keeps asks
struct RecordsTag;
Records& records() { return MadeAtFirstUse<Records, RecordsTag>::get(); }

} // namespace

void viewNoteToolPathStep(int32_t ibn, int32_t textPosition) { viewNoteToolPathSteps(ibn, textPosition, 1); }

void viewNoteToolPathSteps(int32_t ibn, int32_t textPosition, size_t count)
{
    Records& r = records();
    if (!r.runs.empty()) {
        ToolPathRecord& last = r.runs.back();
        // After five steps of one block, two more of it make its run 7 long; two of another block
        // open a run with firstStep 5.
        if (last.ibn == ibn && last.textPosition == textPosition && last.firstStep + last.steps == r.steps) {
            last.steps += count;
            r.steps += count;
            return;
        }
    }
    r.runs.push_back({ibn, textPosition, r.steps, count});
    r.steps += count;
}

void viewResetToolPathRecords()
{
    Records& r = records();
    r.runs.clear();
    r.steps = 0;
    // The highlight refers to runs and step numbers that are gone now, so it goes with them.
    r.highlighted.clear();
    r.highlightedSteps.clear();
}

const PagedList<ToolPathRecord>& viewToolPathRecords() { return records().runs; }

long HighlightToolPathByIBN(long ibn)
{
    Records& r = records();
    std::vector<size_t> found;
    size_t i = 0;
    for (const ToolPathRecord& run : r.runs) {
        // Steps without a known block carry -1; a negative argument must not match them.
        if (ibn >= 0 && run.ibn == ibn)
            found.push_back(i);
        ++i;
    }
    if (found.empty())
        return 0;
    r.highlighted = std::move(found);
    r.highlightedSteps.clear();
    return 1;
}

bool viewSearchToolPath(const std::function<bool(const ToolPathRecord&)>& predicate)
{
    Records& r = records();
    size_t i = 0;
    for (const ToolPathRecord& run : r.runs) {
        if (predicate(run)) {
            r.highlighted.assign(1, i);
            r.highlightedSteps.clear();
            return true;
        }
        ++i;
    }
    return false;
}

bool viewHighlightToolPathAt(int64_t textPosition)
{
    return viewSearchToolPath([textPosition](const ToolPathRecord& r) { return r.textPosition == textPosition; });
}

void viewHighlightToolPathSteps(std::vector<std::pair<size_t, size_t>> ranges)
{
    Records& r = records();
    r.highlighted.clear();
    r.highlightedSteps = std::move(ranges);
}

std::vector<std::pair<size_t, size_t>> viewHighlightedToolPathSteps()
{
    if (!records().highlightedSteps.empty())
        return records().highlightedSteps;
    std::vector<std::pair<size_t, size_t>> ranges;
    for (size_t i : records().highlighted) {
        // Copied, as a reference to a record may not outlast the walk that gave it.
        const ToolPathRecord run = records().runs[i];
        // The end is exclusive: firstStep 5 with 3 steps gives 5 to 8.
        ranges.emplace_back(run.firstStep, run.firstStep + run.steps);
    }
    return ranges;
}
