#include "automation/batch_report.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class BatchReport : public ::testing::Test {
protected:
    std::string path(const char* name) const { return folder_.path().string() + "/" + name; }
    const TempFolder folder_{"txshell-report-"};
};

TEST_F(BatchReport, LineReportsNegativeCountsAsZero)
{
    EXPECT_EQ(txBatchReportLine(0, 0, 3), "0,0,3\n");
    EXPECT_EQ(txBatchReportLine(7, -1, 5), "7,0,5\n");
    EXPECT_EQ(txBatchReportLine(-9993, 12, 4), "0,12,4\n");
}

TEST_F(BatchReport, FileIsPrivateAndReplacesALinkWithoutFollowingIt)
{
    const std::string target = path("report.txt");
    const std::string victim = path("victim");
    writeBytes(platFromUtf8(victim), "keep");
    fs::create_symlink(victim, target);
    std::wstring problem;
    ASSERT_TRUE(txDeliverBatchReport(platFromUtf8(target), "1,2,3\n", &problem)) << platToUtf8(problem);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(readBytes(platFromUtf8(target)), "1,2,3\n");
    EXPECT_EQ(readBytes(platFromUtf8(victim)), "keep");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(BatchReport, UndeliverableReportLeavesNoTemporaryFile)
{
    fs::create_directory(path("dir"));
    std::wstring problem;
    EXPECT_FALSE(txDeliverBatchReport(platFromUtf8(path("dir")), "0,0,3\n", &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(txDeliverBatchReport(platFromUtf8(path("missing/report.txt")), "0,0,3\n", &problem));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path()))
        ++entries;
    EXPECT_EQ(entries, 1u); // only dir/
}

TEST_F(BatchReport, OwnSocketReceivesTheLine)
{
    const std::string socketPath = path("manager.sock");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 1), 0);

    std::wstring problem;
    ASSERT_TRUE(txDeliverBatchReport(platFromUtf8(socketPath), "0,0,3\n", &problem)) << platToUtf8(problem);
    const int connection = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    char received[32] = {};
    EXPECT_EQ(::read(connection, received, sizeof received - 1), 6);
    EXPECT_STREQ(received, "0,0,3\n");
    ::close(connection);
    ::close(listener);
    EXPECT_TRUE(fs::is_socket(socketPath)); // not replaced by a file
}

} // namespace
