// What a background job and its owner window tell each other.
#pragma once
#include "win_types.h"

constexpr UINT UM_THREAD_FINISHED = 17024; // posted by the worker when its call returned
constexpr UINT UM_THREAD_BUSY = 17025;     // wParam 1 no percentage; lParam 1 begins, 0 ends
constexpr UINT UM_THREAD_PROGRESS = 17026; // wParam percent
constexpr UINT UM_THREAD_STATUS = 17027;   // wParam the status text's string id
