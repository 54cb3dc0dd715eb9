// The engine's project hooks: the files a project load is told to open, with the start-up
// files that replace them once and the master machine model derived from the definition.
#include <cstring>
#include <cwchar>

#include "core/path_registry.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"

namespace {

constexpr int kStartupMachineFlag = 23;
constexpr int kStartupToolFlag = 24;
constexpr int kStartupNcFlag = 25;

void registerPath(int32_t kind, int32_t index, const std::wstring& path)
{
    tagGUIPackParams p{};
    p.ints[0] = kind;
    p.ints[1] = index;
    std::wcsncpy(p.paths[0], path.c_str(), kGuiPathChars - 1);
    guiSetPathName(p);
}

struct LoadFile {
    long result;
    std::wstring path;
};

LoadFile loadFile(long kind, long index, const wchar_t* folder, const wchar_t* before = L"")
{
    wchar_t dest[kGuiPathChars];
    std::wcscpy(dest, before);
    const long result = guiGetPrjLoadFile(kind, index, dest, folder);
    return {result, dest};
}

class ProjectHooks : public EngineTest {
protected:
    void TearDown() override
    {
        runOptions().files = ProjectFiles{};
        guiInitPathName();
        EngineTest::TearDown();
    }

    static void useMasterModel(const std::wstring& path)
    {
        tagGUIPackParams p{};
        p.ints[0] = 0x20;
        p.ints[1] = 0x20;
        std::wcsncpy(p.paths[8], path.c_str(), kGuiPathChars - 1);
        guiSetSimSetting(17, &p, false);
        runOptions().files.useMasterMsf = true; // also when the name is still to be derived
    }

    static void offerStartupFile(int flag, int path, const std::wstring& file)
    {
        engStartup().flags[flag] = 1;
        engStartup().paths[path] = file;
    }
};

TEST_F(ProjectHooks, RegisteredFilesArePlacedUnderTheProjectFolder)
{
    registerPath(kPathNcProgram, 0, L"part.nc");
    registerPath(kPathMachineDefinition, 0, L"/defs/mill.mch");
    registerPath(kPathToolFile, 3, L"tools\\t3.tol");
    registerPath(kPathToolFile, 4, L"C:\\tools\\t4.tol");
    registerPath(kPathToolFile, 5, L"d:/tools/t5.tol");
    registerPath(kPathText, 1, L"report.txt");
    registerPath(kPathHolderLibrary, 0, L"lib/holders.hlib");
    struct Case {
        long kind;
        long index;
        const wchar_t* folder;
        long result;
        const wchar_t* path;
    } cases[] = {
        {kPathNcProgram, 0, L"/jobs/a", 0, L"/jobs/a/part.nc"},   // separator added
        {kPathNcProgram, 4, L"/jobs/a/", 0, L"/jobs/a/part.nc"},  // one program slot for 0 to 4
        {kPathNcProgram, 0, L"C:\\jobs\\", 0, L"C:\\jobs\\part.nc"},
        {kPathNcProgram, 0, L"", 1, L"part.nc"},
        {kPathNcProgram, 0, nullptr, 1, L"part.nc"},
        {kPathMachineDefinition, 0, L"/jobs/a", 1, L"/defs/mill.mch"},
        {kPathToolFile, 3, L"/jobs", 0, L"/jobs/tools\\t3.tol"},
        {kPathToolFile, 4, L"/jobs", 1, L"C:\\tools\\t4.tol"},
        {kPathToolFile, 5, L"/jobs", 1, L"d:/tools/t5.tol"},
        {kPathToolFile, 0, L"/jobs", 1, L""},  // nothing registered: empty, as it is
        {kPathToolFile, 12, L"/jobs", -1, L""}, // no such channel
        {kPathNcProgram, 5, L"/jobs", -1, L""},
        {kPathText, 1, L"/jobs", 0, L"/jobs/report.txt"},
        {kPathText, 2, L"/jobs", -1, L""},
        {kPathHolderLibrary, 0, L"/jobs", 0, L"/jobs/lib/holders.hlib"},
        {kPathAttachmentLibrary, 0, L"/jobs", 1, L""},
        {kPathWorkFile, 0, L"/jobs", 1, L"untouched"}, // not a kind the loader asks for
        {1, 0, L"/jobs", 1, L"untouched"},
    };
    for (const Case& c : cases) {
        const LoadFile got = loadFile(c.kind, c.index, c.folder, L"untouched");
        EXPECT_EQ(got.result, c.result) << c.kind << " " << c.index;
        EXPECT_EQ(got.path, c.path) << c.kind << " " << c.index;
    }
    EXPECT_EQ(guiGetPrjLoadFile(kPathNcProgram, 0, nullptr, L"/jobs"), -1);
}

TEST_F(ProjectHooks, AJoinedPathTooLongForItsSlotIsRefusedNotCut)
{
    registerPath(kPathNcProgram, 0, std::wstring(200, L'p') + L".nc");
    const LoadFile got = loadFile(kPathNcProgram, 0, (L"/" + std::wstring(100, L'f')).c_str());
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.path, L"");
}

TEST_F(ProjectHooks, MasterMachineModelIsNamedOrDerivedFromTheDefinition)
{
    EXPECT_EQ(loadFile(kPathMachineModel, 0, L"/jobs").result, -1); // master file not in use

    useMasterModel(L"");
    EXPECT_EQ(loadFile(kPathMachineModel, 0, L"/jobs").result, -1); // nothing to derive it from

    registerPath(kPathMachineDefinition, 0, L"/defs/mill.mch");
    const LoadFile derived = loadFile(kPathMachineModel, 0, L"/jobs");
    EXPECT_EQ(derived.result, 1);
    EXPECT_EQ(derived.path, L"/defs/mill.msf");
    tagGUIPackParams files{};
    guiGetSimSetting(17, &files);
    EXPECT_STREQ(files.paths[8], L"/defs/mill.msf"); // registered as the project's master file
    wchar_t registered[kGuiPathChars];
    EXPECT_EQ(pathGetName(kPathMachineModel, 0, registered), 0);
    EXPECT_STREQ(registered, L"/defs/mill.msf");

    useMasterModel(L"models/cell.msf");
    const LoadFile named = loadFile(kPathMachineModel, 0, L"/jobs");
    EXPECT_EQ(named.result, 0);
    EXPECT_EQ(named.path, L"/jobs/models/cell.msf");
}

TEST_F(ProjectHooks, StartupFilesReplaceTheProjectsOnceAndNotInBatchModeForMachineAndTools)
{
    registerPath(kPathMachineDefinition, 0, L"/defs/mill.mch");
    registerPath(kPathToolFile, 0, L"/tools/a.tol");
    registerPath(kPathNcProgram, 0, L"/nc/a.nc");
    struct Case {
        bool batchMode;
        long kind;
        int flag;
        int path;
        const wchar_t* firstCall; // the start-up file, or the project's when it is not offered
        const wchar_t* registered;
    } cases[] = {
        {false, kPathMachineDefinition, kStartupMachineFlag, 2, L"/jobs/given.file", L"/defs/mill.mch"},
        {false, kPathToolFile, kStartupToolFlag, 3, L"/jobs/given.file", L"/tools/a.tol"},
        {false, kPathNcProgram, kStartupNcFlag, 4, L"/jobs/given.file", L"/nc/a.nc"},
        {true, kPathNcProgram, kStartupNcFlag, 4, L"/jobs/given.file", L"/nc/a.nc"},
        {true, kPathMachineDefinition, kStartupMachineFlag, 2, L"/defs/mill.mch", L"/defs/mill.mch"},
        {true, kPathToolFile, kStartupToolFlag, 3, L"/tools/a.tol", L"/tools/a.tol"},
    };
    for (const Case& c : cases) {
        engStartup().flags[kFlagBatchMode] = c.batchMode ? 1 : 0;
        offerStartupFile(c.flag, c.path, L"given.file");
        EXPECT_EQ(loadFile(c.kind, 0, L"/jobs").path, c.firstCall) << c.kind << " batch " << c.batchMode;
        EXPECT_EQ(loadFile(c.kind, 0, L"/jobs").path, c.registered) << c.kind << " batch " << c.batchMode;
        engStartup().flags[c.flag] = 0;
    }
}

TEST_F(ProjectHooks, TheStartupToolFileStandsForTheFirstChannelOnly)
{
    registerPath(kPathToolFile, 1, L"/tools/b.tol");
    offerStartupFile(kStartupToolFlag, 3, L"/given/a.tol");
    EXPECT_EQ(loadFile(kPathToolFile, 1, L"/jobs").path, L"/tools/b.tol");
    EXPECT_EQ(loadFile(kPathToolFile, 0, L"/jobs").path, L"/given/a.tol");
}

} // namespace
