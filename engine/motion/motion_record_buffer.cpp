// Allocation of the motion record buffer and release of the tool-path lists.
#include "motion/motion_record_buffer.h"

#include <new>

#include "core/message_list.h"

namespace {

MotionRecordBuffer g_buffer;
std::array<ToolPathBlock*, kToolPathLists> g_toolPaths{};

constexpr double kRangeUnset = 999999.999999;

} // namespace

MotionRecordBuffer& recBuffer() { return g_buffer; }

long recBufferAlloc()
{
    MotionRecordBuffer& b = g_buffer;
    if (!b.allocated) {
        const int32_t count = b.countSetting > 0 ? b.countSetting : kMotionRecordCountDefault;
        b.storage.reset(new (std::nothrow) double[static_cast<size_t>(count) * kMotionRecordDoubles]());
        if (!b.storage) {
            b.countSetting = kMotionRecordCountDefault;
            msgReport(-100, 0, 0, kMsgNoBlockPosition);
            return 1;
        }
        b.allocatedCount = count;
        b.allocated = true;
    }
    b.counter = 0;
    for (int i = 0; i < 3; ++i) {
        b.range[i] = -kRangeUnset;
        b.range[i + 3] = kRangeUnset;
    }
    b.first = b.current = b.storage.get();
    // The buffer is reused as it was allocated: a larger count setting since then must
    // not make the records in use run past its end.
    b.recordCount = b.countSetting > 0 && b.countSetting < b.allocatedCount ? b.countSetting : b.allocatedCount;
    b.endMarker = b.storage.get() + static_cast<size_t>(b.recordCount) * kMotionRecordDoubles - 1;
    return 0;
}

std::array<ToolPathBlock*, kToolPathLists>& toolPathLists() { return g_toolPaths; }

long pathFreeToolPathLists()
{
    for (ToolPathBlock*& head : g_toolPaths) {
        while (head) {
            ToolPathBlock* next = head->next;
            delete head;
            head = next;
        }
    }
    return 0;
}
