// Which NC block made the steps of the tool path: one record per run of consecutive steps of
// one block, with the block's IBN and text position, so that a block's steps can be found and
// drawn highlighted. Records count steps in the order the path keeps and walks them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "drawing/paged_list.h"

struct ToolPathRecord {
    int32_t ibn;          // -1: steps no block is known for (drawn again from a record file)
    int32_t textPosition; // the block's 0-based character position in the program text
    size_t firstStep;
    size_t steps;
};

// Notes the step the path has just kept as made by the block (ibn, textPosition).
void viewNoteToolPathStep(int32_t ibn, int32_t textPosition);
// The same for count steps kept in a row.
void viewNoteToolPathSteps(int32_t ibn, int32_t textPosition, size_t count);
// Empties the records and the highlight: the path restarts.
void viewResetToolPathRecords();
// In a long run's path the older records lie in a file: a reference to one of them lasts
// only while the walk that gave it.
const PagedList<ToolPathRecord>& viewToolPathRecords();

// Highlights every record of the block; 1 when it has any (the highlight before is dropped),
// else 0 with the highlight unchanged.
long HighlightToolPathByIBN(long ibn);
// Highlights the first record the predicate accepts instead of the one highlighted before;
// false, highlight unchanged, when none does.
bool viewSearchToolPath(const std::function<bool(const ToolPathRecord&)>& predicate);
// Highlights the records of the block at the 0-based text position, as viewSearchToolPath.
bool viewHighlightToolPathAt(int64_t textPosition);
// Highlights the steps of the ascending [first, end) ranges instead of what was highlighted.
void viewHighlightToolPathSteps(std::vector<std::pair<size_t, size_t>> ranges);
// The highlighted steps as ascending [first, end) ranges; empty when nothing is highlighted.
std::vector<std::pair<size_t, size_t>> viewHighlightedToolPathSteps();
