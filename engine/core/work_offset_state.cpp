// The work-offset and coordinate-shift records in force.
#include "core/work_offset_state.h"

// Hands out two records by reference, created at first use and shared by all callers, and sums
// their three shifts per axis: 100, 5 and -2 give 103.
WorkOffsetState& ncWorkOffsets()
{
    static WorkOffsetState state;
    return state;
}

CoordinateShift& ncCoordinateShift()
{
    static CoordinateShift shift;
    return shift;
}

txpos ncCoordinateOffsetXYZ()
{
    const WorkOffsetState& w = ncWorkOffsets();
    const txpos& shift = ncCoordinateShift().coordinateShiftXYZ;
    return {w.workOffsetXYZ.x + shift.x + w.localShiftXYZ.x, w.workOffsetXYZ.y + shift.y + w.localShiftXYZ.y,
            w.workOffsetXYZ.z + shift.z + w.localShiftXYZ.z};
}
