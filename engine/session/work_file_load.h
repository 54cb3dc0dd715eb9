// Loading a recorded work file as a work's stock: a file the stock engine refuses (cut short,
// of another kind, missing) leaves the stock the work has.
#pragma once
#include <cstdint>
#include <string>

// 0 when the file is the work's stock now, else the stock engine's or the work model's failure.
long loadWorkFileKeepingStock(int32_t work, const std::wstring& path);
