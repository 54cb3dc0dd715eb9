#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "plat_text.h"

namespace {

// A folder of ours that nobody else may enter: made when missing, refused when it is a
// link, someone else's, or open to others.
bool privateFolder(const std::string& path, std::wstring* problem)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        if (problem)
            *problem = platFromUtf8(path) + L": " + platFromUtf8(std::strerror(errno));
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0) {
        if (problem)
            *problem = platFromUtf8(path) + L": not a private folder of this user";
        return false;
    }
    return true;
}

} // namespace

std::string AppInstanceLock::Folder(std::wstring* problem)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (runtime && *runtime) {
        folder = std::string(runtime) + "/txshell";
    } else {
        folder = "/tmp/txshell-" + std::to_string(::getuid());
    }
    return privateFolder(folder, problem) ? folder + "/" : std::string();
}

AppInstanceLock::Result AppInstanceLock::TryAcquire(const std::wstring& name, std::wstring* problem)
{
    Release();
    const std::string folder = Folder(problem);
    if (folder.empty())
        return kUnusable;
    const std::string path = folder + platToUtf8(name) + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (problem)
            *problem = platFromUtf8(path) + L": " + platFromUtf8(std::strerror(errno));
        return kUnusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        if (!busy && problem)
            *problem = platFromUtf8(path) + L": " + platFromUtf8(std::strerror(errno));
        ::close(fd);
        return busy ? kHeldElsewhere : kUnusable;
    }
    m_fd = fd;
    return kTaken;
}

void AppInstanceLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}
