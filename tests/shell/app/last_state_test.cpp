// The last-state file: its record as bytes, the file written whole and read whole, and the
// main frame that writes it on an interactive close and reads it at an interactive start.
#include "foundation/last_state.h"
#include "app/main_frame.h"
#include "jobs/sim_jobs.h"
#include "app/txshell_app.h"
#include "shell/app/interactive_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::string kMagic("%tarvex.project.magic%\0", 23);

// A record built by hand: the magic, then the two fields as raw bytes.
std::string handRecord(const std::string& folder, const std::string& name, const std::string& magic = kMagic)
{
    std::string record(kLastStateSize, '\0');
    record.replace(0, magic.size(), magic);
    record.replace(kLastStateFolderOffset, folder.size(), folder);
    record.replace(kLastStateNameOffset, name.size(), name);
    return record;
}

TEST(LastStateRecord, ProjectPathsRoundTripOrAreLeftOut)
{
    const std::wstring longFolder = L"/" + std::wstring(257, L'a') + L"/"; // 259 bytes: the most a field holds
    const struct {
        const char* what;
        std::wstring project;
        std::wstring readBack;
    } cases[] = {
        {"plain", L"/home/u/jobs/job.prjx", L"/home/u/jobs/job.prjx"},
        {"code page 932 text", L"/home/u/ジョブ/加工①.prjx", L"/home/u/ジョブ/加工①.prjx"},
        {"folder filling its field", longFolder + L"p.prjx", longFolder + L"p.prjx"},
        {"folder past its field", L"/b" + longFolder + L"p.prjx", L""},
        {"name past its field", L"/jobs/" + std::wstring(260, L'n'), L""},
        {"character code page 932 cannot spell", L"/jobs/caf\u00e9\U0001F600.prjx", L""},
        {"no folder", L"job.prjx", L"job.prjx"},
        {"no project", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string record = txLastStateRecord(c.project);
        ASSERT_EQ(record.size(), kLastStateSize);
        EXPECT_EQ(record.substr(0, 23), kMagic);
        EXPECT_EQ(record.back(), '\0');
        EXPECT_EQ(txLastStateProject(record), c.readBack);
    }
}

TEST(LastStateRecord, OnlyAWholeRecordWithTheMagicAndTerminatedFieldsNamesAProject)
{
    const std::string good = handRecord("/jobs/", "job.prjx");
    const struct {
        const char* what;
        std::string record;
        std::wstring project;
    } cases[] = {
        {"good", good, L"/jobs/job.prjx"},
        // a backslash is a character of a folder's name here, kept byte for byte
        {"a folder name holding a backslash", handRecord("/jobs\\old/", "job.prjx"), L"/jobs\\old/job.prjx"},
        {"folder without its separator", handRecord("/jobs", "job.prjx"), L"/jobs/job.prjx"},
        {"name only", handRecord("", "job.prjx"), L"job.prjx"},
        {"no name", handRecord("/jobs/", ""), L""},
        {"bad magic", handRecord("/jobs/", "job.prjx", std::string("%tarvex.project.magix%\0", 23)), L""},
        {"543 bytes", good.substr(0, 543), L""},
        {"545 bytes", good + '\0', L""},
        {"empty", "", L""},
        {"folder unterminated", handRecord(std::string(260, 'f'), "job.prjx"), L""},
        {"name unterminated", handRecord("/jobs/", std::string(260, 'n')), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(txLastStateProject(c.record), c.project);
    }
}

TEST(LastStateRecord, ARememberedProjectWrittenAgainReadsBackTheSame)
{
    const std::string folder259(259, 'f');
    const struct {
        const char* what;
        std::string record;
        std::wstring project;
    } cases[] = {
        {"name only, of half-width katakana", handRecord("", std::string(164, '\xa3')), std::wstring(164, L'\uff63')},
        {"plain", handRecord("/jobs/", "job.prjx"), L"/jobs/job.prjx"},
        {"folder without its separator", handRecord("/jobs", "job.prjx"), L"/jobs/job.prjx"},
        {"folder filling its field without its separator", handRecord(folder259, "job.prjx"), L""},
        {"folder one short of its field without its separator", handRecord(folder259.substr(1), "job.prjx"),
         std::wstring(258, L'f') + L"/job.prjx"},
        {"a folder name holding a backslash", handRecord("/jobs\\old/", "job.prjx"), L"/jobs\\old/job.prjx"},
        {"a name holding a separator", handRecord("", "sub/job.prjx"), L"sub/job.prjx"},
        {"a name holding a backslash", handRecord("/jobs/", "a\\b.prjx"), L"/jobs/a\\b.prjx"},
        {"a folder holding a backslash", handRecord("/jobs/a\\b/", "job.prjx"), L"/jobs/a\\b/job.prjx"},
        {"a folder ending in a backslash", handRecord("/jobs\\", "job.prjx"), L"/jobs\\/job.prjx"},
        {"a name ending in a separator", handRecord("", "jobs/"), L"jobs/"},
        {"code page 932 text", handRecord("/\x89\xc1\x8d\x48/", "\x89\xc1.prjx"), L"/加工/加.prjx"},
        {"a lead byte without its trail", handRecord("/jobs/", "job\x81.prjx"), L""},
        {"an undefined byte", handRecord("/jobs\xa0/", "job.prjx"), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring read = txLastStateProject(c.record);
        EXPECT_EQ(read, c.project);
        if (!read.empty()) {
            EXPECT_EQ(txLastStateProject(txLastStateRecord(read)), read);
        }
    }
}

TEST(LastStateRecord, PathFollowsTheEditionFolderSwitch)
{
    EXPECT_EQ(txLastStatePath(L"/d/", L"Qor", true), L"/d/Qor/keep.trxx");
    EXPECT_EQ(txLastStatePath(L"/d/", L"Qor", false), L"/d/keep.trxx");
    EXPECT_EQ(txLastStatePath(L"/d/", L"", true), L"/d/keep.trxx");
}

TEST(LastStateFile, WrittenWholeAndReadWhole)
{
    const TempFolder folder("txshell-keep-");
    const std::wstring path = folder.file(L"keep.trxx");
    writeBytes(path, std::string(1000, 'x')); // an older, longer file is replaced whole
    ASSERT_TRUE(txWriteLastState(path, L"/jobs/job.prjx"));
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.size(), kLastStateSize);
    EXPECT_EQ(bytes.substr(0, 23), kMagic);
    EXPECT_EQ(txReadLastState(path), L"/jobs/job.prjx");

    EXPECT_FALSE(txWriteLastState(folder.file(L"missing/keep.trxx"), L"/jobs/job.prjx"));
    EXPECT_EQ(txReadLastState(folder.file(L"missing/keep.trxx")), L"");
    writeBytes(path, bytes.substr(0, 543));
    EXPECT_EQ(txReadLastState(path), L"");
}

TEST_F(InteractiveFrame, CloseRemembersTheProjectOnlyWhenInteractive)
{
    const std::wstring job = project("job.prjx");
    const struct {
        const char* what;
        DWORD batchMode;
        BOOL graphicDump;
        DWORD envFlags;
        std::wstring project;
        bool written;
    } cases[] = {
        {"interactive", 0, FALSE, kEnvPerEditionFolders, job, true},
        {"no project", 0, FALSE, kEnvPerEditionFolders, L"", true},
        {"batch", kBatchFileNamed | kBatchModeOn, FALSE, kEnvPerEditionFolders, job, false},
        {"graphic dump", 0, TRUE, kEnvPerEditionFolders, job, false},
        {"no update, project exists", 0, FALSE, kEnvPerEditionFolders | kEnvNoProjectUpdate, job, true},
        {"no update, project missing", 0, FALSE, kEnvPerEditionFolders | kEnvNoProjectUpdate, job + L"x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(platToUtf8(keepFile()));
        app_.m_dwBatchMode = c.batchMode;
        app_.m_bGraphicDump = c.graphicDump;
        app_.m_dwEnvFlags = c.envFlags;
        app_.SetProjectPath(c.project);
        EXPECT_EQ(frame_.SaveLastState(), 0);
        EXPECT_EQ(readBytes(keepFile()).size(), c.written ? kLastStateSize : 0u);
        if (c.written) {
            EXPECT_EQ(txReadLastState(keepFile()), c.project);
        }
    }
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(InteractiveFrame, UncreatableFileIsReportedWithItsPath)
{
    app_.m_dwEnvFlags = 0;
    app_.m_szUserDataDir = platFromUtf8(data()) + L"/missing/";
    EXPECT_EQ(frame_.SaveLastState(), -1);
    ASSERT_EQ(boxes_.shown, std::vector<UINT>{20665});
    EXPECT_NE(boxes_.texts[0].find(L"/missing/keep.trxx"), std::wstring::npos);
}

TEST_F(InteractiveFrame, WindowCloseWritesTheFile)
{
    app_.SetProjectPath(project("closing.prjx"));
    frame_.SendMessage(WM_CLOSE);
    EXPECT_EQ(frame_.GetSafeHwnd(), nullptr);
    EXPECT_EQ(txReadLastState(keepFile()), app_.m_strProjectFile);
}

TEST_F(InteractiveFrame, BatchCloseLeavesTheFileAlone)
{
    writeBytes(keepFile(), handRecord("/jobs/", "old.prjx"));
    app_.m_dwBatchMode = kBatchFileNamed | kBatchModeOn;
    app_.SetProjectPath(project("batch.prjx"));
    frame_.SendMessage(WM_CLOSE);
    EXPECT_EQ(txReadLastState(keepFile()), L"/jobs/old.prjx");
}

TEST_F(StartingFrame, StartReadsTheRememberedProjectUnlessToldNotTo)
{
    const std::wstring job = project("job.prjx");
    const std::string remembered = handRecord(data() + "/", "job.prjx");
    const struct {
        const char* what;
        DWORD batchMode;
        DWORD envFlags;
        std::string file;
        std::wstring lastProject;
    } cases[] = {
        {"interactive", 0, kEnvPerEditionFolders, remembered, job},
        {"default project asked for", 0, kEnvPerEditionFolders | kEnvSkipLastState, remembered, L""},
        {"batch", kBatchFileNamed | kBatchModeOn, kEnvPerEditionFolders, remembered, L""},
        {"bad magic", 0, kEnvPerEditionFolders, handRecord(data() + "/", "job.prjx", std::string(23, 'x')), L""},
        {"543 bytes", 0, kEnvPerEditionFolders, remembered.substr(0, 543), L""},
        {"no file", 0, kEnvPerEditionFolders, "", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(platToUtf8(keepFile()));
        if (!c.file.empty())
            writeBytes(keepFile(), c.file);
        app_.m_dwBatchMode = c.batchMode;
        app_.m_dwEnvFlags = c.envFlags;
        frame_.m_strLastProject = L"stale";
        ASSERT_TRUE(frame_.RestoreLastState());
        EXPECT_EQ(frame_.m_strLastProject, c.lastProject);
        // the first load reads the machine definition only when nothing else is to be loaded
        const auto* load = dynamic_cast<const CTxThreadLoadPrj*>(frame_.CurrentJob());
        ASSERT_NE(load, nullptr);
        EXPECT_EQ(load->m_bApplyMachine, c.lastProject.empty());
        app_.m_dwBatchMode = 0; // the rest of a batch's start-up is not under test here
        waitForJobEnd();
        EXPECT_FALSE(frame_.HasCurrentJob());
        if (!c.lastProject.empty()) {
            // the second load made it the open project, which the next close remembers
            EXPECT_EQ(app_.m_strProjectFile, c.lastProject);
        }
    }
}

} // namespace
