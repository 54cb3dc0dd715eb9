// The project-load job as a user's start runs it: the project names the machine definition,
// the tool file and the NC program, and the engine has them when the start-up has ended;
// a project that cannot be read is reported and the default project opens instead, with
// nothing of the refused file in the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/last_state.h"
#include "gui_files.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"

namespace {

constexpr const char* kHeader = "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/\n";

class ProjectLoad : public StartingFrame {
protected:
    void SetUp() override
    {
        StartingFrame::SetUp();
        copyExampleFiles(job_);
    }
    std::wstring writeProject(const std::wstring& path, const std::string& lines) const
    {
        writeBytes(path, kHeader + lines);
        return path;
    }
    std::wstring jobFile(const char* name) const { return job_.file(platFromUtf8(name)); }
    // The engine's current file of a path kind in channel 0.
    static std::wstring enginePath(int32_t kind)
    {
        tagGUIPackParams params{};
        params.ints[0] = kind;
        if (guiGetPathName(&params) < 0)
            return {};
        params.paths[0][kGuiPathChars - 1] = 0;
        return params.paths[0];
    }
    void startWith(const std::wstring& project)
    {
        app_.m_strStartupProject = project;
        ASSERT_TRUE(frame_.RestoreLastState());
        waitForJobEnd();
        ASSERT_FALSE(frame_.HasCurrentJob());
    }

    const TempFolder job_{"txshell-job-"};
};

TEST_F(ProjectLoad, StartOpensTheFilesTheProjectNamesAndTheCloseRemembersIt)
{
    const std::wstring project =
        writeProject(jobFile("job.prjx"), ".ncdfile1 job.nc\n.mchfile job.mch\n.tolfiles1 job.tol\n"
                                                  ".operation.lastncdata_open ON\n");
    startWith(project);
    EXPECT_TRUE(boxes_.shown.empty()) << platToUtf8(boxes_.texts.empty() ? L"" : boxes_.texts[0]);
    EXPECT_EQ(app_.m_strProjectFile, project);
    EXPECT_EQ(enginePath(2), jobFile("job.mch"));
    EXPECT_EQ(enginePath(3), jobFile("job.tol"));
    EXPECT_EQ(enginePath(5), jobFile("job.nc"));
    const TxWatchedFile* watched = frame_.m_watchedFiles.Find(kWatchedNcProgram);
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(watched->path, jobFile("job.nc"));

    frame_.SendMessage(WM_CLOSE);
    EXPECT_EQ(std::filesystem::file_size(platToUtf8(keepFile())), kLastStateSize);
    EXPECT_EQ(txReadLastState(keepFile()), project);
}

TEST_F(ProjectLoad, UnreadableProjectIsReportedAndTheDefaultProjectOpens)
{
    const std::wstring fallback =
        writeProject(platFromUtf8(data()) + L"/Qor/default.prjx", ".mchfile " + platToUtf8(jobFile("job.mch")) + "\n");
    const struct {
        const char* what;
        std::string text; // empty: no file at all
        unsigned message;
    } cases[] = {
        {"missing file", "", kPrjMsgCannotRead},
        {"version 3.0", "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 3.0 _/_/_/_/\n.tolfiles1 job.tol\n", kPrjMsgNotProject},
        {"NUL byte after a good line", std::string(kHeader) + ".tolfiles1 job.tol\n.ncdfile1 a" + std::string(1, '\0') + "b\n", kPrjMsgCannotRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring project = jobFile("bad.prjx");
        std::filesystem::remove(platToUtf8(project));
        if (!c.text.empty())
            writeBytes(project, c.text);
        boxes_.shown.clear();
        boxes_.texts.clear();
        startWith(project);
        ASSERT_EQ(boxes_.texts.size(), 1u);
        EXPECT_EQ(boxes_.texts[0], PrjMessageText(c.message) + L"\n" + project);
        EXPECT_EQ(app_.m_strProjectFile, fallback);
        EXPECT_EQ(enginePath(2), jobFile("job.mch"));
        EXPECT_EQ(enginePath(3), L"") << "nothing of the refused project is loaded";
    }
}

} // namespace
