/*
 * Exercises the file helpers on real files in a scratch folder: temporary files, replacing by
 * copy, moving by rename, and simple queries. Results are checked through the system's own view,
 * such as mode, inode, link count and the number of folder entries. That also shows leftovers and
 * changed permissions, which a check of the content alone would miss.
 */
#include "plat_files.h"
#include "plat_text.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PlatFiles : public ::testing::Test {
protected:
    std::wstring path(const char* name) const { return folder_.file(platFromUtf8(name)); }

    // Must stay declared before dir_, which is initialised from it.
    const TempFolder folder_{"platfiles-"};
    const fs::path dir_ = folder_.path();
};

TEST_F(PlatFiles, TempFileIsNewPrivateAndUnique)
{
    // The folder needs its closing slash, because the prefix is appended to it directly.
    const std::wstring folder = platFromUtf8(dir_.string() + "/");
    std::wstring a, b;
    ASSERT_TRUE(platMakeTempFile(folder, L"txf-", &a));
    ASSERT_TRUE(platMakeTempFile(folder, L"txf-", &b));
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, folder.size() + 4), folder + L"txf-");
    // Six characters follow the prefix and make the name unique.
    EXPECT_EQ(a.size(), folder.size() + 4 + 6);
    struct stat st {};
    ASSERT_EQ(::stat(platToUtf8(a).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::wstring tmp;
    ASSERT_TRUE(platTempFolder(&tmp));
    EXPECT_EQ(tmp.back(), L'/');
}

// The file lies in the first usable folder (a cache folder that does not exist is passed
// over), leaves no name there, is private, and keeps what is written to it.
TEST_F(PlatFiles, UnlinkedTempFileHasNoNameAndKeepsItsBytes)
{
    // The cache variable names a folder that was never created, so the search has to go on to
    // .cache under HOME. Both variables are overridden to keep the user's real folders out of it.
    const ScopedEnv cache{"XDG_CACHE_HOME", (dir_ / "missing").string()};
    const ScopedEnv home{"HOME", dir_.string()};
    fs::create_directory(dir_ / ".cache");
    const int fd = platOpenUnlinkedTempFile();
    ASSERT_GE(fd, 0);
    char link[4096] = {};
    // The file has no name left, but Linux still shows its former path through the descriptor's
    // link, with a suffix for deleted files. That is why only the start is compared. The read
    // length leaves one byte for the terminating zero, which readlink does not add.
    ASSERT_GT(::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1), 0);
    EXPECT_EQ(std::string(link).rfind((dir_ / ".cache").string(), 0), 0u) << link;
    EXPECT_TRUE(fs::is_empty(dir_ / ".cache"));
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_nlink, 0u);
    // Positioned reads and writes at offset 10 do not depend on the descriptor's current position.
    ASSERT_EQ(::pwrite(fd, "bytes", 5, 10), 5);
    char back[5] = {};
    ASSERT_EQ(::pread(fd, back, 5, 10), 5);
    EXPECT_EQ(std::string(back, 5), "bytes");
    ::close(fd);
}

TEST_F(PlatFiles, ReplaceKeepsTargetModeAndContent)
{
    const std::wstring src = path("src"), dst = path("dst");
    writeBytes(src, "new bytes");
    writeBytes(dst, "old");
    ::chmod(platToUtf8(dst).c_str(), 0640);
    // The source is copied and stays in place, and the target keeps its own mode of 0640, not that
    // of the source.
    ASSERT_TRUE(platReplaceFile(src.c_str(), dst.c_str()));
    EXPECT_EQ(readBytes(dst), "new bytes");
    struct stat st {};
    ASSERT_EQ(::stat(platToUtf8(dst).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only src and dst remain: the intermediate file was renamed away.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(PlatFiles, FailedReplaceLeavesTargetAlone)
{
    const std::wstring dst = path("dst");
    writeBytes(dst, "old");
    const std::wstring missing = path("missing");
    EXPECT_FALSE(platReplaceFile(missing.c_str(), dst.c_str()));
    EXPECT_EQ(readBytes(dst), "old");
    // A failed replace must not leave an intermediate file behind either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    const std::wstring src = path("src");
    writeBytes(src, "x");
    const std::wstring noFolder = path("no/such/dst");
    EXPECT_FALSE(platReplaceFile(src.c_str(), noFolder.c_str()));
}

// The file itself becomes the target: no second copy needs room on the disk. A scratch
// file that is not forced to disk is replaced the same way.
TEST_F(PlatFiles, MoveOverRenamesTheSourceWithTheTargetsMode)
{
    const std::wstring src = path(".txf-src"), dst = path("dst");
    for (const bool durable : {true, false}) {
        // The move uses up the source, so it is written anew for each round, and the target gets
        // its old content and mode back.
        writeBytes(src, "new bytes");
        writeBytes(dst, "old");
        ::chmod(platToUtf8(dst).c_str(), 0640);
        struct stat before {};
        ASSERT_EQ(::stat(platToUtf8(src).c_str(), &before), 0);
        ASSERT_TRUE(platMoveFileOver(src.c_str(), dst.c_str(), durable));
        EXPECT_EQ(readBytes(dst), "new bytes");
        struct stat after {};
        ASSERT_EQ(::stat(platToUtf8(dst).c_str(), &after), 0);
        // The same inode before and after proves a rename; a copy would have a new one.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & 0777, 0640u) << durable;
        EXPECT_FALSE(fs::exists(dir_ / ".txf-src"));
    }

    // Failures leave both files as they were.
    writeBytes(src, "x");
    EXPECT_FALSE(platMoveFileOver(src.c_str(), path("no/such/dst").c_str()));
    EXPECT_FALSE(platMoveFileOver(path("missing").c_str(), dst.c_str()));
    fs::create_directories(dir_ / "folder" / "inner");
    // A folder as the target is refused, and its contents stay.
    EXPECT_FALSE(platMoveFileOver(src.c_str(), path("folder").c_str()));
    EXPECT_EQ(readBytes(src), "x");
    EXPECT_EQ(readBytes(dst), "new bytes");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inner"));
}

// From another file system the bytes are copied beside the target and the source goes.
TEST_F(PlatFiles, MoveOverFromAnotherFileSystem)
{
    struct stat shm {}, here {};
    // A rename works only within one file system, so the test needs two different device numbers
    // to reach the copying path.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir_.c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "no second file system to move from";
    std::wstring src;
    ASSERT_TRUE(platMakeTempFile(L"/dev/shm/", L"platfiles-", &src));
    writeBytes(src, "from memory");
    const std::wstring dst = path("dst");
    ASSERT_TRUE(platMoveFileOver(src.c_str(), dst.c_str()));
    EXPECT_EQ(readBytes(dst), "from memory");
    EXPECT_FALSE(fs::exists(platToUtf8(src)));
    // Only dst is left, so the copy made beside it has been renamed and not forgotten.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(PlatFiles, Queries)
{
    const std::wstring file = path("f.txt"), missing = path("missing");
    writeBytes(file, "12345");
    // A start value other than the expected one shows that the call really writes the size.
    uint64_t size = 99;
    EXPECT_TRUE(platFileSize(file.c_str(), &size));
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(platFileSize(missing.c_str(), &size));
    EXPECT_TRUE(platPathExists(file.c_str()));
    EXPECT_FALSE(platPathExists(missing.c_str()));
    EXPECT_FALSE(platPathExists(L""));
    EXPECT_TRUE(platIsDirectory(platFromUtf8(dir_.string()).c_str()));
    EXPECT_FALSE(platIsDirectory(file.c_str()));
    EXPECT_TRUE(platCopyFile(file.c_str(), missing.c_str()));
    EXPECT_EQ(readBytes(missing), "12345");
    // The copy above created this file, so the first removal succeeds and the second finds nothing
    // to remove.
    EXPECT_TRUE(platRemoveFile(missing.c_str()));
    EXPECT_FALSE(platRemoveFile(missing.c_str()));
    // The closing slash is kept, so a file name can be appended as it is. A bare name has no
    // folder and gives an empty string.
    EXPECT_EQ(platFolderOf(L"/a/b/c.nc"), L"/a/b/");
    EXPECT_EQ(platFolderOf(L"c.nc"), L"");
}

} // namespace
