// The engine's project hooks: the files a project load is told to open, with the start-up
// files that replace them once and the master machine model derived from the definition;
// the job reset before a load, and the settings, logs and folder settled after it.
#include <cstring>
#include <cwchar>
#include <memory>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "engine/core/engine_fixture.h"
#include "gui_axis_settings.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_macro_debugger.h"
#include "gui_messages.h"
#include "session/file_api.h"
#include "session/project_hooks.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

namespace {

// Drives a project load from both ends: guiGetPrjLoadFile names each file to open, guiInitLoadPrj
// empties the job beforehand and guiTermLoadPrj settles options and logs afterwards. The tests put
// state into the path registry, the start-up slots and the simulation settings, call one hook,
// then read the same state back. All of that is shared by the process, so TearDown clears the
// registry, project files and log names before the engine ends. The start-up constants index the
// flags array, and the path index that goes with each is a different number.
constexpr int kStartupMachineFlag = 23;
constexpr int kStartupToolFlag = 24;
constexpr int kStartupNcFlag = 25;
constexpr int kStartupWorkFileFlag = 27;
// These two are type arguments of guiSetSimSetting and guiGetSimSetting, not flag indices like the
// constants above. Type 17 is also written as a plain number further down, so a change here has to
// be made there too.
constexpr long kSimSwitchSettings = 1;
constexpr long kFileSettings = 17;

void registerPath(int32_t kind, int32_t index, const std::wstring& path)
{
    tagGUIPackParams p{};
    p.ints[0] = kind;
    p.ints[1] = index;
    // The record starts zeroed and at most kGuiPathChars - 1 characters are copied, so the last
    // one stays zero and the path is terminated even when it is cut.
    std::wcsncpy(p.paths[0], path.c_str(), kGuiPathChars - 1);
    guiSetPathName(p);
}

// The result is 0 when the project folder was put in front of the name, 1 when the name was left
// as it is or there was none, and -1 when the request was refused.
struct LoadFile {
    long result;
    std::wstring path;
};

// The text in before is placed in the buffer first, so a call that leaves the buffer alone can be
// told from one that empties it. It must fit in kGuiPathChars with its terminator, as the copy has
// no limit.
LoadFile loadFile(long kind, long index, const wchar_t* folder, const wchar_t* before = L"")
{
    wchar_t dest[kGuiPathChars];
    std::wcscpy(dest, before);
    const long result = guiGetPrjLoadFile(kind, index, dest, folder);
    return {result, dest};
}

class ProjectHooks : public EngineTest {
protected:
    // The options, path registry and log names are reset while the engine is still running; the
    // base TearDown has to come last.
    void TearDown() override
    {
        runOptions().files = ProjectFiles{};
        guiInitPathName();
        // The log files of a project in this test's folder, which goes with the test.
        guiSetLogFileName(L"");
        runlogSetReportPath(L"");
        EngineTest::TearDown();
    }

    // Bit 0x20 goes into both the value and the mask, and the model's name into path slot 8. An
    // empty path asks for the name to be derived from the machine definition.
    static void useMasterModel(const std::wstring& path)
    {
        tagGUIPackParams p{};
        p.ints[0] = 0x20;
        p.ints[1] = 0x20;
        std::wcsncpy(p.paths[8], path.c_str(), kGuiPathChars - 1);
        guiSetSimSetting(17, &p, false);
        runOptions().files.useMasterMsf = true; // also when the name is still to be derived
    }

    // Flag and path are separate indices that must be given as a pair, for example flag 23 with
    // path 2 for the machine definition or flag 27 with path 6 for the work file.
    static void offerStartupFile(int flag, int path, const std::wstring& file)
    {
        engStartup().flags[flag] = 1;
        engStartup().paths[path] = file;
    }

    // The value travels in ints[0] and the mask of the bits it concerns in ints[1]; swapping them
    // would still compile.
    static void setSetting(long type, uint32_t value, uint32_t mask)
    {
        tagGUIPackParams p{};
        p.ints[0] = static_cast<int32_t>(value);
        p.ints[1] = static_cast<int32_t>(mask);
        guiSetSimSetting(type, &p, false);
    }

    // The cast to unsigned lets the tests mask and compare the bits without sign trouble.
    static uint32_t settingBits(long type)
    {
        tagGUIPackParams p{};
        guiGetSimSetting(type, &p);
        return static_cast<uint32_t>(p.ints[0]);
    }

    // A failed ASSERT returns from this helper only, so the calling test goes on without its box.
    static void loadBox() { ASSERT_EQ(guiBatchSetLoadBoxMaterial(0, 10, 10, 10, 0, {}, 0, {}), 0); }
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
        // Each case starts from the same marker text: an empty result means the call cleared the
        // buffer, and "untouched" means it never wrote to it.
        const LoadFile got = loadFile(c.kind, c.index, c.folder, L"untouched");
        EXPECT_EQ(got.result, c.result) << c.kind << " " << c.index;
        EXPECT_EQ(got.path, c.path) << c.kind << " " << c.index;
    }
    EXPECT_EQ(guiGetPrjLoadFile(kPathNcProgram, 0, nullptr, L"/jobs"), -1);
}

// A window that ends its engine and starts another (a new session in one process) finds
// neither the old engine's project files nor the call stack of its last stop.
TEST_F(ProjectHooks, TheNextEngineStartsWithoutTheFilesAndStackOfTheLastOne)
{
    // Both paths are absolute, so had they survived the restart they would come back unchanged,
    // whatever folder is asked for.
    registerPath(kPathMachineDefinition, 0, L"/jobs/a/mill.mch");
    registerPath(kPathNcProgram, 0, L"/jobs/a/part.nc");
    guiSetMacroStacks();
    // The stack must hold something before the engine ends, or the zero count after the restart
    // would prove nothing.
    ASSERT_GT(guiGetMacroStacks()->count, 0);
    guiTermDll();
    ASSERT_EQ(startEngineIn(tempFolder_), 0);
    for (long kind : {kPathMachineDefinition, kPathNcProgram}) {
        const LoadFile got = loadFile(kind, 0, L"/jobs/b", L"untouched");
        EXPECT_EQ(got.path, L"") << kind;
    }
    const tagMDBGStack* stack = guiGetMacroStacks();
    EXPECT_EQ(stack->count, 0);
    EXPECT_EQ(stack->entries, nullptr);
}

TEST_F(ProjectHooks, AJoinedPathTooLongForItsSlotIsRefusedNotCut)
{
    // The folder has 101 characters and the name 203, so with the separator the joined path needs
    // 305 plus its terminator.
    registerPath(kPathNcProgram, 0, std::wstring(200, L'p') + L".nc");
    const LoadFile got = loadFile(kPathNcProgram, 0, (L"/" + std::wstring(100, L'f')).c_str());
    EXPECT_EQ(got.result, -1);
    EXPECT_EQ(got.path, L"");
}

// The answer depends on three things in turn: whether the master file is in use, whether it has a
// name, and whether a definition is registered to derive one from. Deriving swaps the extension,
// so /defs/mill.mch gives /defs/mill.msf, and the result is 1 because that path is already
// absolute.
TEST_F(ProjectHooks, MasterMachineModelIsNamedOrDerivedFromTheDefinition)
{
    EXPECT_EQ(loadFile(kPathMachineModel, 0, L"/jobs").result, -1); // master file not in use

    useMasterModel(L"");
    EXPECT_EQ(loadFile(kPathMachineModel, 0, L"/jobs").result, -1); // nothing to derive it from

    registerPath(kPathMachineDefinition, 0, L"/defs/mill.mch");
    const LoadFile derived = loadFile(kPathMachineModel, 0, L"/jobs");
    EXPECT_EQ(derived.result, 1);
    EXPECT_EQ(derived.path, L"/defs/mill.msf");
    // A derived name is also stored, both in the file settings and in the path registry, so later
    // readers see the same model.
    tagGUIPackParams files{};
    guiGetSimSetting(17, &files);
    EXPECT_STREQ(files.paths[8], L"/defs/mill.msf"); // registered as the project's master file
    wchar_t registered[kGuiPathChars];
    EXPECT_EQ(pathGetName(kPathMachineModel, 0, registered), 0);
    EXPECT_STREQ(registered, L"/defs/mill.msf");

    // A name that is set wins over the derivation even though the definition is still registered;
    // being relative, it is joined to the folder and the result is 0.
    useMasterModel(L"models/cell.msf");
    const LoadFile named = loadFile(kPathMachineModel, 0, L"/jobs");
    EXPECT_EQ(named.result, 0);
    EXPECT_EQ(named.path, L"/jobs/models/cell.msf");
}

// The first request uses up the offer and the second gets the project's own file again. The
// offered name is relative and the registered ones are absolute, so /jobs/given.file can only have
// come from the offer. In batch mode the program's offer still counts, while those for machine and
// tools are passed over on both calls.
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
        // Taken back by hand so that an offer passed over in batch mode cannot reach a later case.
        engStartup().flags[c.flag] = 0;
    }
}

// Channel 1 is asked first, which shows that its request does not use up the offer: channel 0
// still receives it afterwards.
TEST_F(ProjectHooks, TheStartupToolFileStandsForTheFirstChannelOnly)
{
    registerPath(kPathToolFile, 1, L"/tools/b.tol");
    offerStartupFile(kStartupToolFlag, 3, L"/given/a.tol");
    EXPECT_EQ(loadFile(kPathToolFile, 1, L"/jobs").path, L"/tools/b.tol");
    EXPECT_EQ(loadFile(kPathToolFile, 0, L"/jobs").path, L"/given/a.tol");
}

// Everything a project can leave behind is first given a value other than its default, then
// guiInitLoadPrj is called once and each value is read back. A new piece of project state needs
// both a line before the call and a check after it, since a check alone would pass on the default.
// The user's settings are the exception and must survive.
TEST_F(ProjectHooks, ALoadStartsFromAnEmptyJob)
{
    ASSERT_EQ(toolLoadTolFile(0, platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol").c_str(), 0), 0);
    registerPath(kPathToolFile, 3, L"/tools/channel3.tol"); // a channel without a magazine
    loadBox();
    setSetting(5, 0x1 | 0xC00, 0x1 | 0xC00);
    tagGUIPackParams animation{};
    animation.dbls[0] = 7.0;
    animation.ints[0] = 3;
    guiSetSimSetting(6, &animation, false);
    tagGUIPackParams masters{};
    // Value and mask are the same here, so these three bits are switched on together.
    masters.ints[0] = masters.ints[1] = 0x4 | 0x20 | 0x100;
    std::wcscpy(masters.paths[0], L"/models/m0.stl");
    std::wcscpy(masters.paths[8], L"/models/cell.msf");
    guiSetSimSetting(kFileSettings, &masters, false);
    ncProcessSettings().settingOrigin = {1, 2, 3};
    guiSetInitAxis(txpos{10, 20, 150}, txpos{1, 2, 3});
    guiSetReferenceAxis(1, txpos{5, 6, 7});
    guiSetInitialToolFromM(1);
    runOptions().debug.switches[0] = 1;
    tagGUIPackParams userSettings{};
    userSettings.flags[2] = 1; // "EnableCheckHHCycle"
    userSettings.dbls[0] = 2.5; // "RotateDivideAngle"
    guiSetTempEnvSetting(&userSettings);

    EXPECT_EQ(guiInitLoadPrj(), 0);

    const tagToolMagazine* magazine = toolChannelRecord(0).magazine;
    ASSERT_NE(magazine, nullptr); // the channel keeps a magazine to load into
    EXPECT_EQ(magazine->toolList, nullptr);
    EXPECT_EQ(toolCurrentEntry(), nullptr);
    // Channel 3 has no magazine, so its path is cleared only if the reset goes through the
    // registered paths and not just the loaded magazines.
    for (int32_t channel : {0, 3})
        EXPECT_EQ(loadFile(kPathToolFile, channel, L"/jobs").path, L"") << channel;
    EXPECT_EQ(wrkFindWork(0), nullptr);
    EXPECT_EQ(settingBits(5), 0u);
    tagGUIPackParams after{};
    guiGetSimSetting(6, &after);
    EXPECT_EQ(after.dbls[0], kDefaultAnimSpeeds[0]) << "the default frame time";
    EXPECT_EQ(after.ints[0], RunOptions{}.animSlider) << "the default speed";
    tagGUIPackParams files{};
    guiGetSimSetting(kFileSettings, &files);
    EXPECT_STREQ(files.paths[0], L"");
    EXPECT_EQ(static_cast<uint32_t>(files.ints[0]) & 0x100, 0u);
    EXPECT_STREQ(files.paths[8], L"") << "the last project's machine model is not the next one's";
    EXPECT_EQ(static_cast<uint32_t>(files.ints[0]) & 0x20, 0u);
    // The request is refused, as it is when the master file is not in use.
    EXPECT_EQ(loadFile(kPathMachineModel, 0, L"/jobs").result, -1);
    EXPECT_EQ(ncProcessSettings().settingOrigin.x, 0.0);
    tagGUIPackParams z{};
    ASSERT_EQ(guiGetAxisPosSetting(2, &z), 0);
    EXPECT_EQ(z.dbls[0], 0.0) << "the last project's start point is not the next one's";
    EXPECT_EQ(ncProcessSettings().referencePointXYZ[1].x, 0.0);
    EXPECT_EQ(guiGetInitialToolFromM(), 0);
    EXPECT_EQ(runOptions().debug.switches[0], 0);
    tagGUIPackParams kept{};
    guiGetTempEnvSetting(&kept);
    EXPECT_EQ(kept.dbls[0], 2.5) << "the user's settings hold outside any project";
    EXPECT_EQ(runOptions().debug.switches[4], 1);
    // make_unique zeroes the record, so the 2.5 and the flag set above are not carried into the
    // next test.
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

// Bit 0x2 is cutting, which 0x4, 0x40 and 0x80 depend on, and 0x80 needs 0x40 as well. So 0x1C4
// keeps only 0x100, 0x86 becomes 0x6, and 0xC6 stays whole.
TEST_F(ProjectHooks, TheEndOfALoadDropsOptionsThatNeedCutting)
{
    struct Case {
        uint32_t loaded;
        uint32_t kept;
    } cases[] = {
        {0x4 | 0x40 | 0x80 | 0x100, 0x100},                // cutting off: its options go
        {0x2 | 0x4 | 0x80, 0x2 | 0x4},                       // without the grid option 0x80 goes
        {0x2 | 0x4 | 0x40 | 0x80, 0x2 | 0x4 | 0x40 | 0x80}, // all needed
    };
    // Used as the mask when setting, to cover the bits the previous case left on, and as a filter
    // when reading, so that other switches do not count.
    constexpr uint32_t kBits = 0x2 | 0x4 | 0x40 | 0x80 | 0x100;
    for (const Case& c : cases) {
        setSetting(kSimSwitchSettings, c.loaded, kBits);
        EXPECT_EQ(guiTermLoadPrj(nullptr), 0);
        EXPECT_EQ(settingBits(kSimSwitchSettings) & kBits, c.kept) << std::hex << c.loaded;
    }
}

// An empty cut slot stands for the absent stock engine. Of the bits set, type 10 goes from 0xB to
// 0x1 and the file settings from 0xE to 0x8, so what does not depend on cutting is kept.
TEST_F(ProjectHooks, WithoutAStockEngineALoadLeavesCuttingAndMasterModelsOff)
{
    setSetting(kSimSwitchSettings, 0x2 | 0x40, 0x2 | 0x40);
    setSetting(10, 0x8 | 0x2 | 0x1, 0xFFFF);
    setSetting(kFileSettings, 0x2 | 0x4 | 0x8, 0x2 | 0x4 | 0x8);
    StockEngineSlots& slots = stkSlots();
    const StockCutSlot cut = slots.cut;
    slots.cut = nullptr;
    guiTermLoadPrj(nullptr);
    // The slot table is shared, so the saved entry goes back straight after the one call that has
    // to find it empty.
    slots.cut = cut;
    EXPECT_EQ(settingBits(kSimSwitchSettings) & (0x2 | 0x40), 0u);
    EXPECT_EQ(settingBits(10), 0x1u); // the outputs that need cutting go with it
    EXPECT_EQ(settingBits(kFileSettings) & 0xE, 0x8u);
    // Both switches start at 1, so the 0 expected in reopenWorks must have been written by the
    // call.
    wchar_t useMasters = 1, reopenWorks = 1;
    std::vector<std::wstring> masters, works;
    guiGetMasterModel(useMasters, masters, reopenWorks, works);
    EXPECT_EQ(reopenWorks, 0) << "the project's reopen switch is the setting's";
}

// The log and the report take the project's path with .log and .txt in place of its extension. The
// load deletes what an earlier run left there and creates nothing itself; the report file appears
// once a line is written.
TEST_F(ProjectHooks, TheProjectsLogAndReportStartEmptyBesideIt)
{
    const std::wstring project = tempFolder_ + L"job.prjx";
    const std::wstring log = tempFolder_ + L"job.log";
    const std::wstring report = tempFolder_ + L"job.txt";
    writeBytes(log, "last run\n");
    writeBytes(report, "last run\n");
    EXPECT_EQ(guiTermLoadPrj(project.c_str()), 0);
    EXPECT_FALSE(platPathExists(log.c_str()));
    EXPECT_FALSE(platPathExists(report.c_str()));
    EXPECT_EQ(msgLogFileName(), log);
    EXPECT_STREQ(runlogReportPath(), report.c_str());
    EXPECT_EQ(loadFile(kPathText, 0, L"/jobs").path, report);
    EXPECT_EQ(prjRememberedFolder(), tempFolder_);

    ncPendingMessageText() = L"report line";
    ASSERT_EQ(runlogWriteLine(), 0);
    // The report is closed before it is read, so that the line is on disk; the writer adds the
    // carriage return and line feed.
    runlogClose();
    EXPECT_EQ(readBytes(report), "report line\r\n");

    EXPECT_EQ(guiTermLoadPrj(nullptr), 0); // a load of no file keeps what the last one set
    EXPECT_EQ(prjRememberedFolder(), tempFolder_);
    EXPECT_EQ(msgLogFileName(), log);
}

// Here job.txt is the NC program and job.log the tool file of channel 2, the very names that
// loading job.prjx would give its report and log. The registered paths decide: both files keep
// their bytes, and the project gets no log or report name at all.
TEST_F(ProjectHooks, AJobFileNamedLikeAProjectLogIsNeitherDeletedNorWrittenTo)
{
    const std::wstring program = tempFolder_ + L"job.txt";
    const std::wstring tools = tempFolder_ + L"job.log";
    writeBytes(program, "G0 X0\n");
    writeBytes(tools, "T1 FLAT 10 60 25 1\n");
    registerPath(kPathNcProgram, 0, program);
    registerPath(kPathToolFile, 2, tools);
    // Both names are emptied first, so a name found after the load could only have been set by it.
    guiSetLogFileName(L"");
    runlogSetReportPath(L"");
    EXPECT_EQ(guiTermLoadPrj((tempFolder_ + L"job.prjx").c_str()), 0);
    EXPECT_EQ(readBytes(program), "G0 X0\n");
    EXPECT_EQ(readBytes(tools), "T1 FLAT 10 60 25 1\n");
    EXPECT_EQ(msgLogFileName(), L"");
    EXPECT_STREQ(runlogReportPath(), L"");
}

TEST_F(ProjectHooks, TheStartupWorkFileGoesToTheFirstWork)
{
    loadBox();
    const std::wstring workFile = tempFolder_ + L"start.wrk";
    ASSERT_EQ(guiFileSaveWrk(0, 0, workFile.c_str()), 0);
    // The registered path is cleared after the save, so the one read at the end must come from the
    // start-up offer taken up by guiTermLoadPrj.
    wrkClearWorkFilePath(0);
    offerStartupFile(kStartupWorkFileFlag, 6, workFile);
    guiTermLoadPrj(nullptr);
    wchar_t registered[kWrkPathChars];
    wrkGetWorkFilePath(0, registered);
    EXPECT_EQ(std::wstring(registered), workFile);
}

} // namespace
