// The line "<errors>,<warnings>,<run result>" a batch leaves for the program that started
// it: sent to a Unix socket of this user, or written as a private file.
#include "automation/batch_report.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "plat_files.h"
#include "plat_text.h"

namespace {

// Reads errno, so it must be called before another call can change it. It returns false in every
// case, so that a caller can return its result directly; problem may be null.
bool fail(std::wstring* problem, const std::wstring& what)
{
    if (problem)
        *problem = what + L": " + platFromUtf8(std::strerror(errno));
    return false;
}

// lstat does not follow a symbolic link, so a link to a socket counts as no socket, as does a
// missing path.
bool isOwnSocket(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

bool sendToSocket(const std::string& path, const std::string& line, std::wstring* problem)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero: the 108 bytes of Linux take 107 characters. No
    // system call has failed here, so errno is set by hand for fail.
    if (path.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return fail(problem, platFromUtf8(path));
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    PlatFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.ok() || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        !platWriteAll(socket.get(), line.data(), line.size()))
        return fail(problem, platFromUtf8(path));
    return true;
}

// Writes beside the target and then renames, so a reader finds the old content or the whole line.
// The same folder keeps the rename within one file system.
bool writeReportFile(const std::wstring& target, const std::string& line, std::wstring* problem)
{
    std::wstring temp;
    if (!platMakeTempFile(platFolderOf(target), L".txreport-", &temp))
        return fail(problem, target);
    const std::string tempPath = platToUtf8(temp);
    PlatFd file(::open(tempPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    // The order matters: the data is flushed and the file closed before the rename makes it
    // visible.
    const bool written = file.ok() && platWriteAll(file.get(), line.data(), line.size()) &&
                         ::fsync(file.get()) == 0 && file.Close() &&
                         ::rename(tempPath.c_str(), platToUtf8(target).c_str()) == 0;
    if (!written) {
        // unlink may overwrite errno, and the message needs the first error.
        const int error = errno;
        ::unlink(tempPath.c_str());
        errno = error;
        return fail(problem, target);
    }
    return true;
}

} // namespace

// Negative counts become 0, while the run result keeps its sign: -1, 2, -3 gives "0,2,-3" and a
// line feed.
std::string txBatchReportLine(long errors, long warnings, int runResult)
{
    char line[64];
    std::snprintf(line, sizeof line, "%ld,%ld,%d\n", std::max(errors, 0L), std::max(warnings, 0L), runResult);
    return line;
}

bool txDeliverBatchReport(const std::wstring& target, const std::string& line, std::wstring* problem)
{
    const std::string path = platToUtf8(target);
    if (isOwnSocket(path))
        return sendToSocket(path, line, problem);
    return writeReportFile(target, line, problem);
}
