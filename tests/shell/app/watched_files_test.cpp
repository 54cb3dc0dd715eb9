// Watched files: the records notice a file whose modification time changed, once, and the
// frame's idle check asks about each changed file, the project first.
#include "jobs/sim_jobs.h"
#include "foundation/user_messages.h"
#include "app/watched_files.h"
#include "shell/app/interactive_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Moves the file's modification time on by a second, as another program's save does.
void touch(const std::wstring& path)
{
    const fs::path file = platToUtf8(path);
    // The new time is counted from the file's own old time, not from the clock, so it differs even
    // from a write made a moment ago. The file must exist, as last_write_time throws on a missing
    // one.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
}

class WatchedFiles : public ::testing::Test {
protected:
    std::wstring file(const wchar_t* name)
    {
        const std::wstring path = folder_.file(name);
        writeBytes(path, "x");
        return path;
    }
    const TempFolder folder_{"txshell-watch-"};
};

TEST_F(WatchedFiles, ChangedTimesAreReportedOnceInKindOrder)
{
    CTxWatchedFiles files;
    // Indexed by kind, so the files must stand in the order of the kinds' values: project,
    // machine, tool file, NC program.
    const std::wstring paths[] = {file(L"p.prjx"), file(L"m.mch"), file(L"t.tol"), file(L"n.nc")};
    // Filled from the last kind down to the first, so that a report in kind order cannot come from
    // the order of these calls.
    for (int kind = kWatchedNcProgram; kind >= kWatchedProject; --kind)
        files.Update(kind, paths[kind]);
    // Recording a file is no change in itself: its time at Update is what later checks compare
    // with.
    EXPECT_TRUE(files.TakeChanged().empty());

    touch(paths[kWatchedNcProgram]);
    touch(paths[kWatchedProject]);
    EXPECT_EQ(files.TakeChanged(), (std::vector<int>{kWatchedProject, kWatchedNcProgram}));
    EXPECT_TRUE(files.TakeChanged().empty()) << "a change is reported once";

    // a removed file is no change; it counts when it comes back different
    fs::remove(platToUtf8(paths[kWatchedMachine]));
    EXPECT_TRUE(files.TakeChanged().empty());
    writeBytes(paths[kWatchedMachine], "new");
    // The rewrite alone could get the same time stamp as the first write; the added second makes
    // the times differ for certain.
    touch(paths[kWatchedMachine]);
    EXPECT_EQ(files.TakeChanged(), std::vector<int>{kWatchedMachine});

    // forgotten and disabled records are not watched; a disabled one keeps its path
    files.Forget(kWatchedNcProgram);
    files.Enable(kWatchedToolFile, false);
    // The project's path is handed in to show that Update leaves a disabled record alone: the tool
    // file's own path is still there afterwards.
    files.Update(kWatchedToolFile, paths[kWatchedProject]);
    EXPECT_EQ(files.Find(kWatchedToolFile)->path, paths[kWatchedToolFile]);
    touch(paths[kWatchedNcProgram]);
    touch(paths[kWatchedToolFile]);
    EXPECT_TRUE(files.TakeChanged().empty());
    // A forgotten record can still be looked up; only its path is empty.
    EXPECT_EQ(files.Find(kWatchedNcProgram)->path, L"");
}

class FrameWatch : public InteractiveFrame {
protected:
    void watch(int kind, const wchar_t* name)
    {
        paths_[kind] = project(platToUtf8(name).c_str());
        frame_.UpdateWatchedFileText(kind, paths_[kind]);
    }
    void check()
    {
        frame_.SendMessage(UM_CHECK_WATCHED_FILES);
    }
    std::wstring paths_[kWatchedKindCount];
};

TEST_F(FrameWatch, EachChangedFileIsOfferedWhenTheFrameIsIdle)
{
    watch(kWatchedProject, L"p.prjx");
    watch(kWatchedToolFile, L"t.tol");
    watch(kWatchedNcProgram, L"n.nc");
    boxes_.answers = {{20478, IDNO}, {20466, IDNO}, {20469, IDNO}};
    check();
    EXPECT_TRUE(boxes_.shown.empty());

    touch(paths_[kWatchedNcProgram]);
    touch(paths_[kWatchedProject]);
    // Neither this check nor the batch one below may use up the changes: the third check, with
    // both states cleared, still has to find the two files.
    app_.UiBusyFlags = kBusyContinuousRun; // a run is going on: asked later
    check();
    app_.UiBusyFlags = 0;
    app_.m_dwBatchMode = kBatchFileNamed | kBatchModeOn; // a batch never asks
    check();
    app_.m_dwBatchMode = 0;
    EXPECT_TRUE(boxes_.shown.empty());

    check();
    ASSERT_EQ(boxes_.shown, (std::vector<UINT>{20478, 20469}));
    EXPECT_NE(boxes_.texts[0].find(L"\n" + paths_[kWatchedProject] + L"\n"), std::wstring::npos);
    EXPECT_NE(boxes_.texts[1].find(L"\n" + paths_[kWatchedNcProgram] + L"\n"), std::wstring::npos);
    // IDNO is an answer too: the refused change is dropped until the file's time moves again.
    check();
    EXPECT_EQ(boxes_.shown.size(), 2u) << "an answered change is not asked again";

    // With the NC record cleared, touching both files adds only the tool file's question, 20466.
    frame_.ClearWatchedNcFile();
    touch(paths_[kWatchedNcProgram]);
    touch(paths_[kWatchedToolFile]);
    check();
    EXPECT_EQ(boxes_.shown, (std::vector<UINT>{20478, 20469, 20466}));
}

using FrameWatchStarted = StartingFrame;

TEST_F(FrameWatchStarted, ReloadingTheProjectStartsItsLoadAndAsksNothingElse)
{
    const std::wstring prj = project("p.prjx");
    const std::wstring nc = project("n.nc");
    app_.SetProjectPath(prj);
    // No path is passed here, so the application's project path has to be set first.
    frame_.UpdateWatchedFile(kWatchedProject);
    frame_.UpdateWatchedFileText(kWatchedNcProgram, nc);
    touch(prj);
    touch(nc);
    boxes_.answers = {{20478, IDYES}};
    frame_.SendMessage(UM_CHECK_WATCHED_FILES);
    // The NC program changed as well, but Yes to the project ends the round before its question
    // comes up.
    EXPECT_EQ(boxes_.shown, std::vector<UINT>{20478});
    const auto* load = dynamic_cast<const CTxThreadLoadPrj*>(frame_.CurrentJob());
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_strPath, prj);
    EXPECT_EQ(load->m_dwBusyFlags, kBusyReset);
    EXPECT_TRUE(load->m_bApplyMachine);
}

} // namespace
