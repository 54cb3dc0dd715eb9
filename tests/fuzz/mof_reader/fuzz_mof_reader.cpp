// Reads arbitrary bytes as a motion-record file, record by record and by offset. Whatever
// the input, every reader returns one of its statuses and writes no more values than a
// record can hold: the values land in a buffer with a guard after it.
#include <cstdint>
#include <cstdlib>

#include "motion/mof_file.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-mof-");
    const std::wstring path = scratch.Write(data, size);
    struct {
        double values[kMofMaxValues];
        double guard;
    } out{};
    out.guard = 12345.0;
    mof_records record;
    if (mofin_begin(path.c_str(), nullptr) == kMofHeaderBytes) {
        long got = 0;
        for (int i = 0; i < 100000 && (got = mofin_get(&record, out.values)) == 1; ++i) {
        }
        if (got != 0 && got != -1 && got != kMsgFileUnreadable)
            std::abort();
        const long at = getmofrec(static_cast<int64_t>(size) / 2, &record, out.values);
        if (at != 0 && at != -107 && at != kMsgFileUnreadable)
            std::abort();
    }
    mofin_init();
    if (out.guard != 12345.0)
        std::abort();
    return 0;
}
