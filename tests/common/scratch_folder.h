// A per-test folder under the system temporary folder, with byte-level file helpers, and
// a private temporary folder (TMPDIR) so tests can see what file objects leave behind.
#pragma once
#include "plat_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("txcommon-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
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
        std::filesystem::remove_all(root_);
    }

    std::wstring Path(const std::string& name) const { return platFromUtf8((root_ / name).string()); }
    static void WriteBytes(const std::wstring& path, const std::string& bytes)
    {
        std::ofstream(platToUtf8(path), std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::wstring& path)
    {
        std::ifstream in(platToUtf8(path), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Files the file objects left in the temporary folder.
    size_t TempFilesLeft() const
    {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_ / "tmp"))
            ++count;
        return count;
    }

    std::filesystem::path root_;
    std::string oldTmp_;
};
