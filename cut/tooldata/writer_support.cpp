// Opening and closing of the tool-data writers.
#include "tooldata/writer_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include "plat_files.h"
#include "plat_text.h"
#include "txl_types.h"

namespace txl {

namespace {

// A file without any write permission bit is read-only even for a user (root) whom the
// system would let write it.
bool IsReadOnly(const wchar_t* path)
{
    const std::string bytes = platToUtf8(path);
    struct stat info {};
    if (stat(bytes.c_str(), &info) != 0)
        return false;
    return access(bytes.c_str(), W_OK) != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

long OpenToolDataWriter(CTxFile& file, const wchar_t* path)
{
    if (!path || !*path)
        return kTxlErrArgument;
    const bool exists = platPathExists(path);
    // Renaming over a read-only file would succeed; the user protected it, so it is kept.
    if (exists && (platIsDirectory(path) || IsReadOnly(path)))
        return kTxlErrCreate;
    if (!file.OpenWrite(path))
        return exists ? kTxlErrOpen : kTxlErrCreate;
    return kTxlOk;
}

long CloseToolDataWriter(CTxFile& file)
{
    return file.Close() ? kTxlOk : kTxlErrCreate;
}

} // namespace txl
