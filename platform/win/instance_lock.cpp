// Named mutexes as flock'ed lock files. flock belongs to the open file, so a second open
// of the same name conflicts even inside one process, and the kernel frees the lock when
// the holder's last descriptor closes, also when it crashes.
#include "plat_instance_lock.h"

#include "plat_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

thread_local DWORD tlsLastError = ERROR_SUCCESS;

struct MutexHandle {
    int fd;
    bool held;
};

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, MutexHandle> handles;
    uintptr_t nextKey = 1;
};

HandleTable& handleTable()
{
    static HandleTable table;
    return table;
}

// Creates the folder 0700 if missing; accepts it only when it is a real folder of ours
// that nobody else can write into.
bool usableFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    return (info.st_mode & 0077) == 0;
}

// The lock folder: $XDG_RUNTIME_DIR/txshell, else /tmp/txshell-<uid>.
bool lockFolder(std::string* folder)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        *folder = std::string(runtime) + "/txshell";
    } else {
        const std::string perUser = "/tmp/txshell-" + std::to_string(geteuid());
        if (!usableFolder(perUser))
            return false;
        *folder = perUser;
    }
    return usableFolder(*folder);
}

// A name becomes one file name: no folder separators, no "." or "..".
bool lockFileName(const wchar_t* name, std::string* fileName)
{
    if (!name || !*name)
        return false;
    std::string text = platToUtf8(name);
    if (text.empty() || text == "." || text == ".." ||
        text.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    *fileName = text + ".lock";
    return true;
}

HANDLE fail(DWORD error)
{
    tlsLastError = error;
    return nullptr;
}

} // namespace

DWORD GetLastError() { return tlsLastError; }

void SetLastError(DWORD error) { tlsLastError = error; }

HANDLE CreateMutexW(void*, BOOL initialOwner, const wchar_t* name)
{
    std::string fileName;
    if (!lockFileName(name, &fileName))
        return fail(ERROR_INVALID_NAME);
    std::string folder;
    if (!lockFolder(&folder))
        return fail(ERROR_ACCESS_DENIED);
    const std::string path = folder + "/" + fileName;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(ERROR_ACCESS_DENIED);
    bool held = false;
    DWORD error = ERROR_SUCCESS;
    if (initialOwner) {
        held = flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!held && errno != EWOULDBLOCK) {
            close(fd);
            return fail(ERROR_ACCESS_DENIED);
        }
        if (!held)
            error = ERROR_ALREADY_EXISTS;
    } else if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        error = ERROR_ALREADY_EXISTS;
    } else {
        flock(fd, LOCK_UN);
    }
    HandleTable& table = handleTable();
    std::lock_guard lock(table.mutex);
    const uintptr_t key = table.nextKey++;
    table.handles[key] = {fd, held};
    tlsLastError = error;
    return reinterpret_cast<HANDLE>(key);
}

BOOL ReleaseMutex(HANDLE mutex)
{
    HandleTable& table = handleTable();
    std::lock_guard lock(table.mutex);
    auto it = table.handles.find(reinterpret_cast<uintptr_t>(mutex));
    if (it == table.handles.end() || !it->second.held) {
        tlsLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    flock(it->second.fd, LOCK_UN);
    it->second.held = false;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    HandleTable& table = handleTable();
    std::lock_guard lock(table.mutex);
    auto it = table.handles.find(reinterpret_cast<uintptr_t>(handle));
    if (it == table.handles.end()) {
        tlsLastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    close(it->second.fd);
    table.handles.erase(it);
    return TRUE;
}
