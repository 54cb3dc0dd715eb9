// The path registry through the GUI's calls, the file exports' failures and messages,
// and the motion record buffer.
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "motion/motion_record_buffer.h"
#include "ncdata/nc_run_text.h"
#include "session/file_api.h"

namespace {

tagGUIPackParams request(int32_t kind, int32_t index, const std::wstring& path = L"")
{
    tagGUIPackParams p{};
    p.ints[0] = kind;
    p.ints[1] = index;
    std::wcsncpy(p.paths[0], path.c_str(), kGuiPathChars - 1);
    return p;
}

std::wstring getPath(int32_t kind, int32_t index, long* result)
{
    tagGUIPackParams p = request(kind, index);
    *result = guiGetPathName(&p);
    return p.paths[0];
}

std::wstring getDir(int32_t kind, int32_t index, long* result)
{
    tagGUIPackParams p = request(kind, index);
    *result = guiGetDirName(&p);
    return p.paths[0];
}

class FileApiTest : public EngineTest {
protected:
    void TearDown() override
    {
        fileApi() = FileApiState{};
        runOptions().files = ProjectFiles{};
        guiInitPathName();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(FileApiTest, RegistrySlotsFollowTheirKinds)
{
    guiSetPathName(request(kPathNcProgram, 0, L"/jobs/part.nc"));
    guiSetPathName(request(kPathToolLibrary, 0, L"/lib/tools.tlib"));
    guiSetPathName(request(kPathStl, 5, L"/out/view.stl"));
    guiSetPathName(request(1, 0, L"/nowhere/x"));    // no such kind
    guiSetPathName(request(kPathStl, 6, L"/out/x.stl")); // index out of range
    struct Case {
        bool folder;
        int32_t kind;
        int32_t index;
        long result;
        const wchar_t* text;
    };
    const Case cases[] = {
        {false, kPathNcProgram, 3, 0, L"/jobs/part.nc"},
        {false, kPathNcProgram, 5, -1, L""},
        {true, kPathText, 1, 0, L"/jobs/"},
        {true, kPathText, 0, -1, L""},
        {false, kPathToolLibrary, 0, 0, L"/lib/tools.tlib"},
        {true, kPathToolLibrary, 0, -1, L""},
        {true, kPathStl, 5, 0, L"/out/"},
        {true, kPathStl, 4, -1, L""},
        {false, 1, 0, -1, L""},
        {false, kPathStl, 6, -1, L""},
    };
    for (const Case& c : cases) {
        long result = 1;
        const std::wstring text = c.folder ? getDir(c.kind, c.index, &result) : getPath(c.kind, c.index, &result);
        EXPECT_EQ(result, c.result) << c.kind << " " << c.index;
        EXPECT_EQ(text, c.text) << c.kind << " " << c.index;
    }
}

TEST_F(FileApiTest, DirectoryNamesAndResetKeepWorkPaths)
{
    guiSetPathName(request(kPathIges, 1, L"/a/model.igs"));
    guiSetDirName(request(kPathIges, 1, L"/b/other.igs"));
    long result = 0;
    EXPECT_EQ(getPath(kPathIges, 1, &result), L"/a/model.igs");
    EXPECT_EQ(getDir(kPathIges, 1, &result), L"/b/");
    guiSetDirName(request(kPathIges, 1, tempFolder_));
    EXPECT_EQ(getDir(kPathIges, 1, &result), tempFolder_.back() == L'/' ? tempFolder_ : tempFolder_ + L"/");
    guiSetDirName(request(kPathIges, 1, L""));
    EXPECT_EQ(getDir(kPathIges, 1, &result), L"");

    guiSetPathName(request(kPathWorkFile, 2, L"/w/stock.wrk"));
    guiSetPathName(request(kPathMachineModel, 0, L"/m/machine.msfx"));
    guiInitPathName();
    EXPECT_EQ(getPath(kPathMachineModel, 0, &result), L"");
    EXPECT_EQ(result, -1);
    wchar_t work[260];
    EXPECT_EQ(guiGetWorkPathName(2, work), 0);
    EXPECT_STREQ(work, L"/w/stock.wrk");
    EXPECT_EQ(guiGetWorkPathName(-1, work), -1);
}

TEST_F(FileApiTest, PathsLongerThanASlotAreRefusedNotCut)
{
    const std::wstring longPath = L"/" + std::wstring(300, L'a') + L".mch";
    pathSetName(kPathMachineDefinition, 0, L"/defs/kept.mch", kPathSetPath);
    pathSetName(kPathMachineDefinition, 0, longPath.c_str(), kPathSetPath);
    wchar_t out[260];
    EXPECT_EQ(guiGetMchPathName(out), 0);
    EXPECT_STREQ(out, L"/defs/kept.mch");

    EXPECT_EQ(guiFileOpenMch(longPath.c_str()), kEngErrOpen);
    EXPECT_EQ(guiFileOpenNc(0, 0, longPath.c_str()), kEngErrOpen);
    ASSERT_EQ(guiGetMessageTotalCount(), 2);
    EXPECT_EQ(guiGetMessage(0)->code, kMsgOpenMchFailed);
    EXPECT_EQ(guiGetMessage(1)->code, kMsgOpenNcFailed);
}

TEST_F(FileApiTest, SavingOverTheOpenedProgramIsRefusedWhenTheSettingSaysSo)
{
    const std::wstring program = writeFile("G01 X1\n");
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    fileApi().noOverwriteOpenedNc = true;
    std::wstring upper = program;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(guiFileSaveNc(0, upper.c_str()), kNcDataProtected);
    ASSERT_EQ(guiGetMessageTotalCount(), 1);
    EXPECT_EQ(guiGetMessage(0)->code, kMsgSaveNcFailed);
    EXPECT_EQ(guiGetMessage(0)->cause->code, kNcDataProtected);

    // A copy leaves the program path and the modified flag as they were, saved or not.
    ncRunTextModified() = 1;
    guiFileSetSaveFlag(1);
    guiFileSaveNc(0, L"/elsewhere/copy.nc");
    wchar_t out[260];
    pathGetName(kPathNcProgram, 0, out);
    EXPECT_EQ(out, program);
    EXPECT_EQ(guiIsFileModifyNc(0), 1);
}

// The opened program is written under the new name, which becomes the program's path;
// a folder that cannot take the file is reported with the path.
TEST_F(FileApiTest, SavedProgramGoesToTheNewPath)
{
    const std::wstring program = writeFile("G01 X1\nG01 X2\n");
    ASSERT_EQ(guiFileOpenNc(0, 0, program.c_str()), 0);
    ncRunTextModified() = 1;
    const std::wstring target = tempFolder_ + L"saved.nc";
    files_.push_back(target);
    ASSERT_EQ(guiFileSaveNc(0, target.c_str()), 0);
    std::ifstream in(platToUtf8(target), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(saved.find("G01 X1"), std::string::npos);
    EXPECT_NE(saved.find("G01 X2"), std::string::npos);
    wchar_t out[260];
    pathGetName(kPathNcProgram, 0, out);
    EXPECT_EQ(out, target);
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    EXPECT_LT(guiFileSaveNc(0, L"/no/such/folder/saved.nc"), 0);
    ASSERT_EQ(guiGetMessageTotalCount(), 1);
    EXPECT_EQ(guiGetMessage(0)->code, kMsgSaveNcFailed);
}

TEST_F(FileApiTest, WorkExportsFailLoudlyOrDoNothingByEngineMode)
{
    EXPECT_EQ(guiFileSaveWrk(0, 0, L"/w/a.wrk"), -4); // the folder does not exist
    EXPECT_EQ(guiIsModifiedStock(0), 1);              // so the work is not taken as saved
    engState().ncEngineModeFlags = kModeTileStock;
    EXPECT_LT(guiFileSaveWrkToStl(0, L"/w/a.stl"), 0) << "work 0 has no tile stock yet";
    EXPECT_EQ(guiFileSaveWrkToDxf(0, L"/w/a.dxf"), 0);
    EXPECT_EQ(guiFileSaveCsvReport(7, 0, L"/w/a.csv"), 0);
    ASSERT_EQ(guiGetMessageTotalCount(), 2);
    EXPECT_EQ(guiGetMessage(0)->code, kMsgSaveWorkFailed);
    EXPECT_EQ(guiGetMessage(1)->code, kMsgExportFailed);
    EXPECT_EQ(std::wstring(guiGetMessage(1)->detail), L"/w/a.stl") << "the failed export names its file";
    EXPECT_EQ(guiCheckStdWrk(L""), 1);
}

TEST_F(FileApiTest, MasterModelsKeepOnlyExistingWorkFiles)
{
    const std::wstring existing = writeFile("work", L"wrk-");
    guiSetMasterModel(1, 1, {existing, L"/no/such/work.wrk"});
    wchar_t use = 0, reopen = 0;
    std::vector<std::wstring> masters, works;
    guiGetMasterModel(use, masters, reopen, works);
    EXPECT_EQ(use, 1);
    ASSERT_EQ(works.size(), 8u);
    EXPECT_EQ(works[0], existing);
    EXPECT_EQ(works[1], L"");
    EXPECT_EQ(masters[1], L"/no/such/work.wrk");
    guiSetMasterModel(0, 0, {L""});
    guiGetMasterModel(use, masters, reopen, works);
    EXPECT_EQ(masters[0], existing); // kept while master models are off
    EXPECT_EQ(works[0], L"");
    // the standard stock is the engine's own file, gone when the process ends: a work built
    // from its shape has no work file to reopen
    const std::wstring standard = writeFile("work", L"_tx$stdstock__");
    guiSetMasterModel(0, 1, {standard, existing});
    wchar_t registered[kRegistryPathChars];
    ASSERT_EQ(pathGetName(kPathWorkFile, 0, registered), 0);
    EXPECT_EQ(std::wstring(registered), standard);
    guiGetMasterModel(use, masters, reopen, works);
    EXPECT_EQ(reopen, 1);
    EXPECT_EQ(works[0], L"");
    EXPECT_EQ(works[1], existing);

    // the files setting's bit 0x2 (the options' "work file registered for each work") is
    // the same switch, both ways
    constexpr long kFilesSetting = 17;
    constexpr int32_t kReopenBit = 0x2;
    for (const int32_t value : {0, kReopenBit}) {
        tagGUIPackParams files{};
        files.ints[0] = value;
        files.ints[1] = kReopenBit;
        ASSERT_EQ(guiSetSimSetting(kFilesSetting, &files, true), 0);
        guiGetMasterModel(use, masters, reopen, works);
        EXPECT_EQ(reopen, value ? 1 : 0) << value;
    }
    guiSetMasterModel(0, 0, {});
    tagGUIPackParams files{};
    ASSERT_EQ(guiGetSimSetting(kFilesSetting, &files), 0);
    EXPECT_EQ(files.ints[0] & kReopenBit, 0) << "a project without the switch clears the setting";
}

TEST(MotionRecordBuffer, ReuseNeverRunsPastTheAllocation)
{
    MotionRecordBuffer& b = recBuffer();
    b.countSetting = 100;
    ASSERT_EQ(recBufferAlloc(), 0);
    double* storage = b.first;
    EXPECT_EQ(b.endMarker, storage + 100 * kMotionRecordDoubles - 1);
    b.countSetting = 5000; // grown since the allocation
    ASSERT_EQ(recBufferAlloc(), 0);
    EXPECT_EQ(b.first, storage);
    EXPECT_EQ(b.recordCount, 100);
    EXPECT_EQ(b.endMarker, storage + 100 * kMotionRecordDoubles - 1);
    b.countSetting = 10;
    ASSERT_EQ(recBufferAlloc(), 0);
    EXPECT_EQ(b.recordCount, 10);

    toolPathLists()[3] = new ToolPathBlock{new ToolPathBlock{}};
    EXPECT_EQ(pathFreeToolPathLists(), 0);
    EXPECT_EQ(toolPathLists()[3], nullptr);
    EXPECT_EQ(pathFreeToolPathLists(), 0);
}
