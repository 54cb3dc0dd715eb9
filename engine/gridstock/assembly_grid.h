// The grid stock built from work 0's assembly (the lists in work/assembly.h) and the merge
// of work 0's work file into it.
#pragma once
#include <cstdint>

// Builds work 0's grid over the base item and the work parts of the current list (jig parts
// add no material). 0, -3000 when the grid does not fit the model memory at the work's
// pitch and work 0 has a work file (it is loaded again), or the build's failure. A work 0
// with a work file keeps its cells: the file is merged into the grid (a failed merge builds
// the work from its file again and gives the merge's code).
long assemGoAssembly();
// Merges work 0's work file into the assembled 3-axis grid: each file cell higher than the
// grid's replaces it (cells outside the grid are skipped). 0 (also without a path or for a
// "SOLID5" body), -5, -7, -1700, -1707, -100 or the header check's code.
long assemMergeWorkFile(const wchar_t* path);
// After a 3-axis work file with assembly parts was loaded as work 0's: the grid is laid out
// again over the work and its parts, the jig parts written as protected cells, the file's
// cells merged, and the crop save armed at the work's old corner. 0 without parts, -3000
// (the work loses its work file) or a build's or the merge's failure.
long assemRebuildFromWorkFile(const wchar_t* workFile);
