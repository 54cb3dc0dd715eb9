// The single-instance marker on the platform's named mutex (an flock), so a crashed instance
// never blocks a later start.
#include "app/instance_lock.h"

#include "plat_instance_lock.h"

namespace {

// Takes and gives up a named mutex as the marker of a running instance. TryAcquire sorts the
// system's answer into three results, lockProblem words the failures, and m_mutex holds the handle
// until Release.
std::wstring lockProblem(const std::wstring& name, DWORD error)
{
    if (error == ERROR_ACCESS_DENIED)
        return name +
               L": the lock folder is not a private folder of this user, or the marker is not a plain file";
    if (error == ERROR_INVALID_NAME)
        return name + L": not a usable name";
    return name + L": cannot be made (error " + std::to_wstring(error) + L")";
}

} // namespace

AppInstanceLock::Result AppInstanceLock::TryAcquire(const std::wstring& name, std::wstring* problem)
{
    // A marker already held is given up first, even if the new attempt then fails.
    Release();
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    // Read at once, before another call can change it. It matters on success too: an existing name
    // still yields a handle.
    const DWORD error = GetLastError();
    if (!mutex) {
        if (problem)
            *problem = lockProblem(name, error);
        return kUnusable;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        // Closes only this handle; the other holder keeps the marker.
        CloseHandle(mutex);
        return kHeldElsewhere;
    }
    m_mutex = mutex;
    return kTaken;
}

void AppInstanceLock::Release()
{
    if (!m_mutex)
        return;
    ReleaseMutex(m_mutex);
    CloseHandle(m_mutex);
    m_mutex = nullptr;
}
