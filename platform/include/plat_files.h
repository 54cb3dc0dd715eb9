// File-system services the system needs from the OS: the temporary folder, unique
// temporary files, copying, atomic replacement, removal and simple queries.
// Paths are wide; they reach the OS as UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The folder for temporary files ($TMPDIR when it names a folder, else /tmp), with a
// trailing '/'. False when neither is usable.
bool platTempFolder(std::wstring* folder);

// Creates a new, empty file named folder + prefix + six unique characters, mode 0600,
// and returns its path. The folder must end with '/' (or be empty for the current one).
bool platMakeTempFile(const std::wstring& folder, const std::wstring& prefix, std::wstring* path);

// Opens a new file no other process can name (read and write, mode 0600): it has no name
// from the start, or its name is removed at once, so its space is freed when it is closed,
// and by the system when the process dies. It lies in the user's cache folder
// ($XDG_CACHE_HOME, else ~/.cache), else the runtime folder ($XDG_RUNTIME_DIR), else the
// temporary folder. The descriptor, or -1 when no folder takes one.
int platOpenUnlinkedTempFile();

// Copies a file's bytes to another path, creating or truncating it. False on any error.
bool platCopyFile(const wchar_t* from, const wchar_t* to);

// Replaces target with the bytes of source so that readers see either the old or the new
// file, never a mix: the bytes go to a temporary file beside the target, which is flushed
// to disk and renamed over it. The target keeps its permission bits (a new one gets
// 0666 less the umask). On failure the target is unchanged and false is returned.
bool platReplaceFile(const wchar_t* source, const wchar_t* target);
// Replaces target with the file source itself, which must be a regular file the caller
// may write: it gets the target's permission bits (or those of a new file), goes to disk
// and is renamed over the target, so readers see the old or the new file. Across file
// systems its bytes go through platReplaceFile and the source is removed. On failure the
// target is unchanged, the source is left where it was, and false is returned. Without
// `durable` the bytes are not forced to disk first: for scratch files that only this
// process reads and that go when it ends.
bool platMoveFileOver(const wchar_t* source, const wchar_t* target, bool durable = true);

// Removes the temporaries platMakeTempFile(folder, prefix) made that a killed writer left
// behind: only regular files of this user named exactly prefix + six letters or digits
// and not written to for maxAgeSeconds (a live writer keeps its file's time fresh).
// Anything else in the folder is left alone. The number removed.
int platRemoveStaleTempFiles(const std::wstring& folder, const std::wstring& prefix, long maxAgeSeconds);

bool platRemoveFile(const wchar_t* path);
bool platPathExists(const wchar_t* path);
bool platIsDirectory(const wchar_t* path);
// Size in bytes of a regular file; false when it does not exist or cannot be queried.
bool platFileSize(const wchar_t* path, uint64_t* size);

// Writes or reads exactly size bytes on an open descriptor, resuming after short
// transfers; false on an error or (reading) an early end of file.
bool platWriteAll(int fd, const void* data, size_t size);
bool platReadAll(int fd, void* out, size_t size);
// The same at a file offset (the descriptor's own offset is left alone); how many bytes
// were transferred before an error or (reading) the end of file, or all of them.
size_t platWriteAt(int fd, uint64_t offset, const void* data, size_t size);
size_t platReadAt(int fd, uint64_t offset, void* out, size_t size);

// An open descriptor closed when it goes out of scope; Close reports whether closing
// succeeded (a write error can surface only there).
class PlatFd {
public:
    explicit PlatFd(int fd) : fd_(fd) {}
    ~PlatFd() { Close(); }
    PlatFd(const PlatFd&) = delete;
    PlatFd& operator=(const PlatFd&) = delete;
    bool ok() const { return fd_ >= 0; }
    int get() const { return fd_; }
    bool Close();

private:
    int fd_;
};

// The folder part of a path, with its trailing '/', or "" for a bare name.
std::wstring platFolderOf(const std::wstring& path);
