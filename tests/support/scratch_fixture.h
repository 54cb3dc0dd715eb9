// A test fixture with a folder of its own for each test, byte-level file helpers, and a
// private temporary folder (TMPDIR) so tests can see what file objects leave behind.
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/scratch_folder.h"

// Runs work in a child process whose files may not grow past limit bytes, which is a full
// disk as a writer sees it (writes fail with EFBIG); gives work's result, or -1 when the
// child did not exit normally.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(work());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.emplace("txcommon-");
        ASSERT_FALSE(folder_->folder().empty());
        root_ = folder_->path();
        std::filesystem::create_directories(root_ / "tmp");
        if (const char* old = std::getenv("TMPDIR"))
            oldTmp_ = old;
        ::setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    }
    void TearDown() override
    {
        if (oldTmp_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        folder_.reset();
    }

    std::wstring Path(const std::string& name) const { return platFromUtf8((root_ / name).string()); }
    static void WriteBytes(const std::wstring& path, const std::string& bytes) { writeBytes(path, bytes); }
    static std::string ReadBytes(const std::wstring& path) { return readBytes(path); }
    // Files the file objects left in the temporary folder, and their hidden temporary
    // files beside the targets.
    size_t TempFilesLeft() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_ / "tmp"))
            ++count;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
            if (entry.path().filename().string().rfind(".tx", 0) == 0)
                ++count;
        return count;
    }
    // A temporary folder in which nothing can be created, not even by root.
    static void MakeTempFolderUnusable() { ::setenv("TMPDIR", "/proc", 1); }

    std::optional<TempFolder> folder_;
    std::filesystem::path root_;
    std::string oldTmp_;
};
