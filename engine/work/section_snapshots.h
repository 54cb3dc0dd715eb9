// The stack of section snapshots: the profile points of each step of the last section
// calculation of the grid stock, kept for the views to draw. A batch draws nothing, so none
// are kept in batch mode.
#pragma once
#include <cstdint>
#include <forward_list>
#include <vector>

#include "sl_types.h"

using SectionSnapshots = std::forward_list<std::vector<txpos>>;

// Pushes a copy of the count points: 0, also when nothing is kept in batch mode; -1 when
// memory is short (the stack then holds nothing, so that no half profile is drawn).
long wrkPushSectionSnapshot(const txpos* points, int32_t count);
// Frees every snapshot with its points.
void wrkFreeSectionSnapshots();
// The snapshots, newest first.
const SectionSnapshots& wrkSectionSnapshots();
