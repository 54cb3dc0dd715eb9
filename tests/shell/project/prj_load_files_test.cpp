// A project loaded as the program loads one: afterwards the engine names the files the
// project's files section gave, absolute under the project's folder, a later project
// replaces them all, the run's log and report files are the project's own, and the
// relative-coordinate base the project kept is the pick pane's again.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "gui_engine.h"
#include "gui_files.h"
#include "gui_pick_reference.h"
#include "plat_files.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "shell/project/prj_engine_fixture.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kKindMachine = 2;
constexpr long kKindTool = 3;
constexpr long kKindNcProgram = 5;
constexpr long kKindMachineModel = 7;
constexpr long kKindReport = 18;

struct LoadFile {
    long result;
    std::wstring path;
};

class PrjLoadFilesTest : public PrjEngineTest {
protected:
    std::wstring writeProject(const wchar_t* name, std::initializer_list<std::string> body)
    {
        const std::wstring path = folder.file(name);
        writeBytes(path, crlfLines({kHeader21}) + crlfLines(body));
        return path;
    }

    // The file the load job would open, asked with the folder as its callers have it:
    // without a closing separator.
    LoadFile loadFile(long kind, long index) const
    {
        std::wstring projectFolder = folder.folder();
        projectFolder.pop_back();
        wchar_t dest[kGuiPathChars] = L"untouched";
        const long result = guiGetPrjLoadFile(kind, index, dest, projectFolder.c_str());
        return {result, dest};
    }

    TempFolder folder;
};

TEST_F(PrjLoadFilesTest, TheLoadedProjectsFilesComeBackAbsoluteUnderItsFolder)
{
    const std::wstring project = writeProject(L"job.prjx", {
        ".mchfile \"machines\\mill.mch\"",
        ".tolfiles1 \"tools/a.tol\"",
        ".tolfiles2 \"/shared/b.tol\"",
        ".ncdfile1 \"nc/part 1.nc\"",
        ".operation.lastncdata_open ON",
    });
    CTxProjectHolder holder;
    ASSERT_EQ(holder.Load(project.c_str()), 0) << platToUtf8(holder.GetErrorText());
    const std::wstring base = folder.folder();
    struct Case {
        long kind;
        long index;
        std::wstring path;
    } cases[] = {
        {kKindMachine, 0, base + L"machines/mill.mch"},
        {kKindTool, 0, base + L"tools/a.tol"},
        {kKindTool, 1, L"/shared/b.tol"},
        {kKindTool, 2, L""},
        {kKindNcProgram, 0, base + L"nc/part 1.nc"},
        {kKindReport, 0, base + L"job.txt"},
    };
    for (const Case& c : cases) {
        const LoadFile got = loadFile(c.kind, c.index);
        EXPECT_EQ(got.result, 1) << c.kind << " " << c.index; // the section made them absolute
        EXPECT_EQ(got.path, c.path) << c.kind << " " << c.index;
    }
    EXPECT_EQ(loadFile(kKindMachineModel, 0).result, -1); // the project uses no master file
}

TEST_F(PrjLoadFilesTest, ALaterProjectForgetsTheFilesOfTheFirst)
{
    const std::wstring first = writeProject(L"first.prjx", {
        ".mchfile \"first.mch\"",
        ".tolfiles1 \"a.tol\"",
        ".tolfiles2 \"b.tol\"",
        ".ncdfile1 \"p.nc\"",
        ".operation.lastncdata_open ON",
        ".msffile \"cell.msf\"",
        ".operation.msf_open ON",
    });
    // As this program saves a project: switches always, empty paths never.
    const std::wstring second = writeProject(L"second.prjx", {
        ".mchfile \"second.mch\"",
        ".operation.lastncdata_open OFF",
        ".operation.msf_open OFF",
    });
    // What a run of the first project left beside the second: its log and report start empty.
    writeBytes(folder.file(L"second.log"), "old log\n");
    writeBytes(folder.file(L"second.txt"), "old report\n");
    CTxProjectHolder holder;
    ASSERT_EQ(holder.Load(first.c_str()), 0) << platToUtf8(holder.GetErrorText());
    ASSERT_EQ(loadFile(kKindMachineModel, 0).path, folder.file(L"cell.msf"));
    ASSERT_EQ(holder.Load(second.c_str()), 0) << platToUtf8(holder.GetErrorText());
    struct Case {
        long kind;
        long index;
        long result;
        std::wstring path;
    } cases[] = {
        {kKindMachine, 0, 1, folder.file(L"second.mch")},
        {kKindTool, 0, 1, L""},
        {kKindTool, 1, 1, L""},
        {kKindNcProgram, 0, 1, L""},
        {kKindMachineModel, 0, -1, L""},
        {kKindReport, 0, 1, folder.file(L"second.txt")},
    };
    for (const Case& c : cases) {
        const LoadFile got = loadFile(c.kind, c.index);
        EXPECT_EQ(got.result, c.result) << c.kind << " " << c.index;
        EXPECT_EQ(got.path, c.path) << c.kind << " " << c.index;
    }
    EXPECT_FALSE(platPathExists(folder.file(L"second.log").c_str()));
    EXPECT_FALSE(platPathExists(folder.file(L"second.txt").c_str()));
}

TEST_F(PrjLoadFilesTest, TheRelativeBaseTheProjectKeptIsTheRelativePickAgain)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string> lines;
        int on;
        int kind;
        txpos origin;
    } cases[] = {
        {"a kept base", {".statuspanel.xrelative \"12.5\"", ".statuspanel.yrelative \"-40\"", ".statuspanel.zrelative \"0.25\"",
                         ".statuspanel.xyztype \"2\""}, 1, 2, {12.5, -40, 0.25}},
        {"no Z of the base", {".statuspanel.xrelative \"12.5\"", ".statuspanel.yrelative \"-40\""}, 0, 0, {0, 0, 0}},
        {"no base", {".mchfile \"mill.mch\""}, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        tagGUIPackParams off{};
        ASSERT_EQ(guiSetRelativePick(&off), 0);
        CTxProjectHolder holder;
        ASSERT_EQ(holder.Load(writeProject(L"relative.prjx", c.lines).c_str()), 0) << c.name;
        tagGUIPackParams got{};
        ASSERT_EQ(guiGetRelativePick(&got), 0);
        EXPECT_EQ(got.ints[0], c.on) << c.name;
        EXPECT_EQ(got.ints[1], c.kind) << c.name;
        EXPECT_DOUBLE_EQ(got.dbls[0], c.origin.x) << c.name;
        EXPECT_DOUBLE_EQ(got.dbls[1], c.origin.y) << c.name;
        EXPECT_DOUBLE_EQ(got.dbls[2], c.origin.z) << c.name;
    }
}

} // namespace
