// Named mutexes used as single-instance markers. A name is a lock file
// $XDG_RUNTIME_DIR/txshell/<name>.lock (or a per-user folder under /tmp when the variable
// is unset) held with flock: the kernel frees it when its holder ends, crash included.
#pragma once
#include "win_types.h"

using HANDLE = void*;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Error of the calling thread's last failed call.
DWORD GetLastError();
void SetLastError(DWORD error);

// Opens the named mutex and, when initialOwner, tries to take it at once. Another holder
// (in this process or another) gives a handle that holds nothing and GetLastError() ==
// ERROR_ALREADY_EXISTS; otherwise the last error is ERROR_SUCCESS. Null (with the error)
// when the name is empty or the lock folder cannot be used safely. `attributes` is unused.
HANDLE CreateMutexW(void* attributes, BOOL initialOwner, const wchar_t* name);
// Gives the mutex up; the handle stays open. FALSE when the handle holds nothing.
BOOL ReleaseMutex(HANDLE mutex);
// Closes the handle, giving up what it holds. FALSE for an unknown handle.
BOOL CloseHandle(HANDLE handle);
