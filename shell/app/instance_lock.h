// The single-instance marker: an exclusive flock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR/txshell/<name>.lock, else a private folder under /tmp). The lock
// goes with the process, so a crashed instance never blocks a later start.
// Kept small on purpose: the platform layer's instance lock replaces it once it lands.
#pragma once
#include <string>

class AppInstanceLock {
public:
    enum Result { kTaken = 1, kHeldElsewhere = 0, kUnusable = -1 };

    AppInstanceLock() = default;
    ~AppInstanceLock() { Release(); }
    AppInstanceLock(const AppInstanceLock&) = delete;
    AppInstanceLock& operator=(const AppInstanceLock&) = delete;

    // Takes the named marker without waiting. kUnusable when the folder or file cannot be
    // made or is not private to this user; *problem then says why.
    Result TryAcquire(const std::wstring& name, std::wstring* problem = nullptr);
    void Release();
    bool Held() const { return m_fd >= 0; }

    // The folder holding the lock files, with a trailing '/'; made (mode 0700) when
    // missing. Empty when it cannot be made or belongs to someone else.
    static std::string Folder(std::wstring* problem = nullptr);

private:
    int m_fd = -1;
};
