// Process settings, the current path and the paths' tool-state records.
#include "core/axis_table.h"

#include "core/modal_state.h"
#include "core/engine_status.h"

// Keeps the process settings and the path records as single shared objects handed out by
// reference, and turns axis codes into columns.
ProcessSettings& ncProcessSettings()
{
    static ProcessSettings settings;
    return settings;
}

constinit int32_t g_currentPath = 0;

constinit std::array<PathToolState, kMaxPaths> g_pathToolStates;

// Callers test for kNoIndex before indexing coords; Y gives 1, W gives 8.
int ncWorkOffsetColumn(wchar_t axisCode)
{
    switch (axisCode) {
    case kAxisCodeX: return 0;
    case kAxisCodeY: return 1;
    case kAxisCodeZ: return 2;
    case kAxisCodeA: return 3;
    case kAxisCodeB: return 4;
    case kAxisCodeC: return 5;
    case kAxisCodeU: return 6;
    case kAxisCodeV: return 7;
    case kAxisCodeW: return 8;
    default: return kNoIndex;
    }
}
