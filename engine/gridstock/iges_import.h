// The IGES import into the height-grid stock of work 0: three passes over the file (count
// the surfaces, measure their triangles, write them into the grid), the grid built as a box
// around the model between them, and the optional work file named after the IGES file.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

// A grid pitch above the tolerance by more than this is reported (and kept by the work).
constexpr double kIgesPitchSlack = 1e-4;

// The import with its messages: 0; -1 when it failed or was cancelled (the work-file path
// of work 0 is then cleared and the engine reset); with the work-file output switch, the
// result of saving the work file.
long wrkLoadIgesAsWork(const wchar_t* path, double tolerance);
// The three passes: 0 on success or cancel (the counts tell which), -1 on failure.
long igesImportToGrid(const wchar_t* path, double tolerance);
// The surfaces (114, 128 and 144 entries) of the last import and its triangles of pass 3.
struct IgesImportCounts {
    long surfaces = 0;
    int64_t triangles = 0;
    long skipped = 0;
    long resolution = 0;
    bool cancelled = false;
};
const IgesImportCounts& igesLastImportCounts();
// The resolution the import uses for a start-up option (128 to 4000, else 800).
long igesResolutionFor(long option);
// Called with every progress percent the import posts to the frame (null: none).
using IgesProgressObserver = void (*)(long percent);
void igesSetProgressObserver(IgesProgressObserver observer);
