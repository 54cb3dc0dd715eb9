// Free space of the volume that holds a path.
#pragma once
#include <cstdint>
#include <string>

// All free bytes of the volume (not only those an unprivileged user may take). False when
// the query fails; out is then unchanged.
bool diskFreeBytes(const std::wstring& path, uint64_t* out);
