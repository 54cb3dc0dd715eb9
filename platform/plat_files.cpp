// POSIX implementation of the file-system services.
#include "plat_files.h"
#include "plat_status.h"
#include "plat_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    // A negative value means there is nothing to close; a failed open can therefore be stored here
    // directly.
    int fd = -1;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Copies from the current position of one descriptor to that of the other until end of file. On
// failure the output keeps whatever was written so far.
bool copyBytes(int in, int out)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            // A signal arrived before any byte was read; nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (!platWriteAll(out, buffer.data(), static_cast<size_t>(n)))
            return false;
    }
}

// Follows symbolic links, so callers learn about the file a link leads to. A null or empty path
// counts as a failed stat.
bool statPath(const wchar_t* path, struct stat* st)
{
    return path && *path && ::stat(platToUtf8(path).c_str(), st) == 0;
}

mode_t newFileMode()
{
    // The mask can be read only by setting it, so the old value is put back at once. With a mask
    // of 022 the result is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The permission bits a file replacing target gets: the target's, or those of a new file.
mode_t replacementMode(const wchar_t* target)
{
    // 07777 keeps the set-user, set-group and sticky bits along with the nine access bits.
    struct stat old {};
    return statPath(target, &old) ? (old.st_mode & 07777) : newFileMode();
}

// Gives an open file its final permission bits and puts its bytes on disk; a full disk
// can surface only here.
bool finishFile(int fd, mode_t mode, bool durable = true)
{
    // The mode is set before the sync, so the sync comes after both the data and the mode change.
    // fchmod is not subject to the umask, hence newFileMode applies it beforehand.
    return ::fchmod(fd, mode) == 0 && (!durable || ::fsync(fd) == 0);
}

} // namespace

bool platTempFolder(std::wstring* folder)
{
    if (!folder)
        return false;
    std::wstring dir;
    if (const char* env = std::getenv("TMPDIR"); env && *env) {
        dir = platFromUtf8(env);
        // A TMPDIR that names no folder is dropped, which leads to the /tmp fallback below.
        if (!platIsDirectory(dir.c_str()))
            dir.clear();
    }
    if (dir.empty())
        dir = L"/tmp";
    if (!platIsDirectory(dir.c_str()))
        return false;
    // The result ends in a slash because platMakeTempFile joins folder and prefix without adding
    // one.
    if (dir.back() != L'/')
        dir += L'/';
    *folder = dir;
    return true;
}

bool platMakeTempFile(const std::wstring& folder, const std::wstring& prefix, std::wstring* path)
{
    if (!path)
        return false;
    // The folder must end in a slash, or be empty for the current directory. mkstemp overwrites
    // the six X's in place, so name holds the real path afterwards.
    std::string name = platToUtf8(folder + prefix) + "XXXXXX";
    FdGuard fd{::mkstemp(name.data())}; // mode 0600
    if (fd.fd < 0)
        return false;
    *path = platFromUtf8(name);
    // The guard closes the descriptor on return, but the empty file stays on disk: it reserves the
    // name, and the caller has to remove or rename it.
    return true;
}

namespace {

// An unnamed file in the folder: O_TMPFILE where the file system has it, else a unique
// name removed as soon as it is made.
int openUnlinkedIn(const std::string& folder)
{
    // With O_TMPFILE, O_EXCL means the file can't be given a name later through linkat.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Reached when the first open failed for whatever reason. Once unlinked, the file lives on
    // until its last descriptor closes.
    std::string name = folder + "/.tx-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC); // mode 0600
    if (named >= 0)
        ::unlink(name.c_str());
    return named;
}

// Candidate folders in order of preference; platOpenUnlinkedTempFile takes the first one that
// works. They are not checked for existence here.
std::vector<std::string> unlinkedFileFolders()
{
    std::vector<std::string> folders;
    const auto add = [&folders](const char* value, const char* below = "") {
        // Unset, empty and relative values are skipped, so the result does not depend on the
        // current directory.
        if (value && *value == '/')
            folders.push_back(std::string(value) + below);
    };
    add(std::getenv("XDG_CACHE_HOME"));
    // A HOME of /home/u adds /home/u/.cache.
    add(std::getenv("HOME"), "/.cache");
    add(std::getenv("XDG_RUNTIME_DIR"));
    if (std::wstring temp; platTempFolder(&temp))
        folders.push_back(platToUtf8(temp));
    return folders;
}

} // namespace

// Returns an open descriptor that the caller must close. A folder that is missing or refuses the
// file just moves the search to the next candidate.
int platOpenUnlinkedTempFile()
{
    for (const std::string& folder : unlinkedFileFolders())
        if (platIsDirectory(platFromUtf8(folder).c_str()))
            if (const int fd = openUnlinkedIn(folder); fd >= 0)
                return fd;
    return kPlatFailed;
}

bool platCopyFile(const wchar_t* from, const wchar_t* to)
{
    if (!from || !to || !*from || !*to)
        return false;
    FdGuard in{::open(platToUtf8(from).c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0)
        return false;
    // Writes into the target itself: an existing file is emptied but keeps its permission bits,
    // and a new one gets 0666 less the umask. platReplaceFile builds a separate file instead.
    FdGuard out{::open(platToUtf8(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (out.fd < 0)
        return false;
    return copyBytes(in.fd, out.fd);
}

// Fills a temporary file and renames it over the target, so that the target's name leads to either
// the old content or the complete new one. The source stays in place.
bool platReplaceFile(const wchar_t* source, const wchar_t* target)
{
    if (!source || !target || !*source || !*target)
        return false;
    const std::wstring targetPath(target);
    const mode_t mode = replacementMode(target);

    std::wstring temp;
    // The temporary file goes into the target's own folder because rename can't cross file
    // systems. A bare target such as a.txt gives an empty folder, meaning the current directory.
    if (!platMakeTempFile(platFolderOf(targetPath), L".txtmp-", &temp))
        return false;
    const std::string tempBytes = platToUtf8(temp);
    bool ok = false;
    {
        FdGuard in{::open(platToUtf8(source).c_str(), O_RDONLY | O_CLOEXEC)};
        FdGuard out{::open(tempBytes.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
        // The chain stops at the first failure, so the mode and the sync are applied only once all
        // bytes are written.
        ok = in.fd >= 0 && out.fd >= 0 && copyBytes(in.fd, out.fd) && finishFile(out.fd, mode);
        // Closed by hand because close can still report a write error, which the guard would drop.
        // Setting fd to -1 afterwards keeps the guard from closing the same number twice.
        if (out.fd >= 0 && ::close(out.fd) != 0)
            ok = false;
        out.fd = -1;
    }
    if (ok)
        ok = ::rename(tempBytes.c_str(), platToUtf8(targetPath).c_str()) == 0;
    // Whichever step failed, the temporary file goes and the target has not been touched.
    if (!ok)
        ::unlink(tempBytes.c_str());
    return ok;
}

bool platMoveFileOver(const wchar_t* source, const wchar_t* target, bool durable)
{
    if (!source || !target || !*source || !*target)
        return false;
    const std::string sourceBytes = platToUtf8(source);
    bool ok = false;
    {
        // Opened for writing though no bytes are written; a source that can't be opened this way
        // makes the move fail.
        FdGuard fd{::open(sourceBytes.c_str(), O_WRONLY | O_CLOEXEC)};
        // The source takes on the target's permission bits before the rename, so the target's name
        // doesn't show the wrong mode even briefly. With durable false the sync is skipped; the
        // copying fallback below syncs in either case.
        ok = fd.fd >= 0 && finishFile(fd.fd, replacementMode(target), durable);
    }
    if (!ok)
        return false;
    if (::rename(sourceBytes.c_str(), platToUtf8(target).c_str()) == 0)
        return true;
    // Another file system: copy beside the target, then let the source go.
    if (errno != EXDEV || !platReplaceFile(source, target))
        return false;
    ::unlink(sourceBytes.c_str());
    // By now the target is complete, so a source that could not be unlinked does not turn the
    // result into a failure.
    return true;
}

bool platRemoveFile(const wchar_t* path)
{
    // unlink refuses directories, and on a symbolic link it removes the link rather than the file
    // behind it.
    return path && *path && ::unlink(platToUtf8(path).c_str()) == 0;
}

bool platPathExists(const wchar_t* path)
{
    struct stat st {};
    // Since the stat follows links, a link whose target is gone counts as not existing.
    return statPath(path, &st);
}

bool platIsDirectory(const wchar_t* path)
{
    struct stat st {};
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool platFileSize(const wchar_t* path, uint64_t* size)
{
    struct stat st {};
    // Only regular files have a size here; for folders and devices the call fails and leaves *size
    // unchanged.
    if (!size || !statPath(path, &st) || !S_ISREG(st.st_mode))
        return false;
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

std::wstring platFolderOf(const std::wstring& path)
{
    // The slash is kept so that a file name can be appended directly: /a/b.txt gives /a/, and
    // b.txt gives an empty string.
    const size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool platWriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes zero bytes counts as failure; otherwise the loop might spin forever.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool platReadAll(int fd, void* out, size_t size)
{
    char* p = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before size bytes have arrived is a failure too, and out may then be partly
        // filled.
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// Transfers at an offset until done, resuming after short transfers and interruptions.
template <class Transfer>
size_t transferAt(uint64_t offset, size_t size, Transfer transfer)
{
    size_t done = 0;
    while (done < size) {
        // The callback gets the bytes done so far, to advance the buffer, and the matching file
        // offset. If the first of two rounds moves 100 bytes at offset 4096, the second runs with
        // done 100 at offset 4196.
        const ssize_t n = transfer(done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // An error and end of file both end the loop; callers tell a complete transfer by
        // comparing the result with size.
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace

size_t platWriteAt(int fd, uint64_t offset, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    // pwrite leaves the descriptor's own file position alone, so offset transfers don't disturb
    // sequential reads or writes on it.
    return transferAt(offset, size, [&](size_t done, off_t at) { return ::pwrite(fd, p + done, size - done, at); });
}

size_t platReadAt(int fd, uint64_t offset, void* out, size_t size)
{
    char* p = static_cast<char*>(out);
    return transferAt(offset, size, [&](size_t done, off_t at) { return ::pread(fd, p + done, size - done, at); });
}

bool PlatFd::Close()
{
    // Closing an object that holds nothing counts as success, so a second call is harmless.
    const bool closed = fd_ < 0 || ::close(fd_) == 0;
    // Forgotten even if close reported an error: Linux has released the number by then, and
    // closing it again could hit a file opened since.
    fd_ = -1;
    return closed;
}

namespace {

// A name platMakeTempFile gives: the prefix and mkstemp's six letters or digits.
bool isTempName(const std::string& name, const std::string& prefix)
{
    constexpr size_t kUniqueChars = 6;
    // The length must match exactly. For the prefix .txtmp- (7 characters) only 13-character names
    // can qualify.
    if (name.size() != prefix.size() + kUniqueChars || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

} // namespace

int platRemoveStaleTempFiles(const std::wstring& folder, const std::wstring& prefix, long maxAgeSeconds)
{
    // Without a prefix every file with a six-character alphanumeric name would look like a
    // temporary one.
    if (prefix.empty())
        return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : platToUtf8(folder).c_str()), ::closedir);
    if (!dir)
        return 0;
    const std::string start = platToUtf8(prefix);
    // Names are collected first and removed after the scan, so the folder does not change under
    // readdir.
    std::vector<std::string> stale;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat st {};
        // All conditions must hold: a matching name, a regular file and not a link to one, owned
        // by the effective user, and last modified at least maxAgeSeconds ago. The age test is
        // what spares files still in use by a running process.
        if (isTempName(entry->d_name, start) &&
            ::fstatat(::dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && now - st.st_mtime >= maxAgeSeconds)
            stale.push_back(entry->d_name);
    }
    int removed = 0;
    // Each successful unlinkat adds one. A file that has vanished in the meantime or can't be
    // removed is simply not counted.
    for (const std::string& name : stale)
        removed += ::unlinkat(::dirfd(dir.get()), name.c_str(), 0) == 0;
    return removed;
}
