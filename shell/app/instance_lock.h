// The single-instance marker: the platform's named mutex (an flock on a lock file in the
// user's runtime folder), so a crashed instance never blocks a later start.
#pragma once
#include <string>

class AppInstanceLock {
public:
    enum Result { kTaken = 1, kHeldElsewhere = 0, kUnusable = -1 };

    AppInstanceLock() = default;
    ~AppInstanceLock() { Release(); }
    AppInstanceLock(const AppInstanceLock&) = delete;
    AppInstanceLock& operator=(const AppInstanceLock&) = delete;

    // Takes the named marker without waiting. kUnusable when the lock folder or file cannot
    // be made or is not private to this user; *problem then says why.
    Result TryAcquire(const std::wstring& name, std::wstring* problem = nullptr);
    void Release();
    bool Held() const { return m_mutex != nullptr; }

private:
    void* m_mutex = nullptr;
};
