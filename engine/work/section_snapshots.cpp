// The section snapshot stack of the grid stock's section profile.
#include "work/section_snapshots.h"

#include <new>

#include "core/engine_state.h"
#include "core/engine_status.h"

namespace {

// Keeps one process-wide list of point vectors behind three functions: one pushes a copy at the
// front, one empties the list, and one hands out a reference to it.
SectionSnapshots& snapshots()
{
    static SectionSnapshots stack;
    return stack;
}

} // namespace

long wrkPushSectionSnapshot(const txpos* points, int32_t count)
{
    if (engStartup().flag(kFlagBatchMode))
        return 0;
    try {
        // A null pointer or a count below one pushes an empty snapshot.
        snapshots().emplace_front(points, points + (points && count > 0 ? count : 0));
    } catch (const std::bad_alloc&) {
        wrkFreeSectionSnapshots();
        return kEngNoMemory;
    }
    return 0;
}

void wrkFreeSectionSnapshots() { SectionSnapshots().swap(snapshots()); }

const SectionSnapshots& wrkSectionSnapshots() { return snapshots(); }
