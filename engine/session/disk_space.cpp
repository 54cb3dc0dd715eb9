// Free bytes of the volume that holds a path (statvfs), so that the safe monitor and the work
// recorder see whether their files fit before they write them.
#include "session/disk_space.h"

#include <sys/statvfs.h>

#include "plat_text.h"

bool diskFreeBytes(const std::wstring& path, uint64_t* out)
{
    struct statvfs volume {};
    if (!out || path.empty() || statvfs(platToUtf8(path).c_str(), &volume) != 0)
        return false;
    *out = static_cast<uint64_t>(volume.f_bfree) * volume.f_frsize;
    return true;
}
