// The files section through the engine's path registry: a project saves the job's files
// and folders and a load hands them back, old keys included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui_engine.h"
#include "gui_files.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"

namespace {

// Projects are written to and read from a temporary folder by CTxPrjSerializeManager, and the
// outcome is checked in the engine's path registry, where a kind and an index address each path.
// pack builds the block for a registry call and enginePath reads one path back. The registry and
// the NC program switch belong to the engine and not to a test, so the fixture clears both before
// and after each one. The tests cover a full round trip, the old keys, the switch being off and a
// refused load.
constexpr int32_t kKindMachine = 2;
constexpr int32_t kKindTool = 3;
constexpr int32_t kKindNcProgram = 5;
constexpr long kFileSetting = 17;
// A project stores this bit as .operation.lastncdata_open; with it off, a load leaves the NC
// program path empty.
constexpr int32_t kLoadNcProgramBit = 0x8;

std::unique_ptr<tagGUIPackParams> pack(int32_t kind, int32_t index, const std::wstring& path = {})
{
    auto params = std::make_unique<tagGUIPackParams>();
    params->ints[0] = kind;
    params->ints[1] = index;
    // At most kGuiPathChars - 1 characters are copied into the zeroed block, so the path stays
    // terminated; a longer one is cut without notice.
    std::wcsncpy(params->paths[0], path.c_str(), kGuiPathChars - 1);
    return params;
}

// The same block carries the question and the answer: kind and index go in through ints, and the
// path comes back in paths[0]. The result is a string of its own, so it outlives the block.
std::wstring enginePath(int32_t kind, int32_t index = 0)
{
    auto params = pack(kind, index);
    guiGetPathName(params.get());
    return params->paths[0];
}

void setLoadNcProgram(bool on)
{
    auto params = std::make_unique<tagGUIPackParams>();
    // ints[0] carries the value and ints[1] the bit it applies to: 8 and 8 switch it on, 0 and 8
    // switch it off.
    params->ints[0] = on ? kLoadNcProgramBit : 0;
    params->ints[1] = kLoadNcProgramBit;
    guiSetSimSetting(kFileSetting, params.get(), false);
}

class PrjFileSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiInitPathName();
        setLoadNcProgram(false);
    }
    void TearDown() override
    {
        guiInitPathName();
        setLoadNcProgram(false);
    }
    std::wstring writeProject(const std::string& header, std::initializer_list<std::string> body)
    {
        // The name is fixed, so a second call in a test replaces the first project. Relative names
        // in the body resolve against this folder.
        const std::wstring path = folder.file(L"job.prjx");
        writeBytes(path, crlfLines({header}) + crlfLines(body));
        return path;
    }

    TempFolder folder;
    CTxPrjSerializeManager manager;
};

TEST_F(PrjFileSectionTest, SavedJobFilesComeBackAfterAReset)
{
    // The three paths differ on purpose: one beside the project, one in a subfolder and one
    // outside. The first two are saved relative to the project, quoted because of blanks or not.
    guiSetPathName(*pack(kKindNcProgram, 0, folder.file(L"prog 1.nc")));
    guiSetPathName(*pack(kKindMachine, 0, folder.file(L"machines/m.mch")));
    guiSetPathName(*pack(kKindTool, 1, L"/elsewhere/tools b.tol"));
    setLoadNcProgram(true);
    const std::wstring path = folder.file(L"job.prjx");
    ASSERT_EQ(manager.Save(path, 2, 1, true, nullptr), 0) << platToUtf8(manager.GetErrorText());
    const std::string text = readBytes(path);
    EXPECT_NE(text.find("\r\n.ncdfile1 \"prog 1.nc\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n.mchfile \"machines/m.mch\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n.operation.lastncdata_open ON\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(".project "), std::string::npos) << "a key of type-1 files only";
    EXPECT_NE(text.find("\r\n.wild.ncdf *.nc\r\n"), std::string::npos) << "a key up to version 2.0 is still written";

    // With the registry emptied, the paths found below can only come from the file. The switch is
    // cleared too, so the file's own ON line has to let the NC program through.
    guiInitPathName();
    setLoadNcProgram(false);
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    EXPECT_EQ(enginePath(kKindNcProgram), folder.file(L"prog 1.nc"));
    EXPECT_EQ(enginePath(kKindMachine), folder.file(L"machines/m.mch"));
    EXPECT_EQ(enginePath(kKindTool, 1), L"/elsewhere/tools b.tol");
}

TEST_F(PrjFileSectionTest, OldKeysOfType1FilesLoadLikeTheirSuccessors)
{
    const std::wstring path = writeProject("# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/",
                                           {".project Default.prj", ".ncdfile a.nc", ".tolfiles1 first.tol", ".tolfile second.tol",
                                            ".wild.ncdf *.eia", ".usedfile.filecnt 1", ".usedfile.file0 x.nc",
                                            ".operation.lastncdata_open ON"});
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    EXPECT_EQ(enginePath(kKindNcProgram), folder.file(L"a.nc"));
    EXPECT_EQ(enginePath(kKindTool, 0), folder.file(L"second.tol")) << "the later line wins";

    std::wstring text;
    ASSERT_EQ(manager.SaveToText(path, 2, 1, true, nullptr, &text), 0);
    // SaveToText separates lines with a bare \n, unlike the \r\n of a saved file, so the patterns
    // differ from those of the test above.
    EXPECT_NE(text.find(L"\n.ncdfile1 \"a.nc\"\n"), std::wstring::npos);
    // The blank at the end matters: without it the pattern would also match .ncdfile1.
    EXPECT_EQ(text.find(L".ncdfile "), std::wstring::npos);
    EXPECT_EQ(text.find(L".tolfile "), std::wstring::npos);
    ASSERT_EQ(manager.SaveToText(path, 1, 0, true, nullptr, &text), 0);
    EXPECT_NE(text.find(L"\n.wild.ncdf *.eia\n"), std::wstring::npos) << "held values go back into type-1 files";
    EXPECT_NE(text.find(L"\n.usedfile.file0 x.nc\n"), std::wstring::npos);
    // Type-1 files get the full path, where the 2.1 text above has only a.nc.
    EXPECT_NE(text.find(L"\n.ncdfile \"" + folder.file(L"a.nc") + L"\"\n"), std::wstring::npos);
}

TEST_F(PrjFileSectionTest, NcProgramReachesTheEngineOnlyWhenItsSwitchIsOn)
{
    // A path is set beforehand to show that the load empties the entry; an untouched one would
    // still read /before.nc.
    guiSetPathName(*pack(kKindNcProgram, 0, L"/before.nc"));
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".ncdfile1 a.nc", ".mchfile m.mch"}), false), 0);
    EXPECT_EQ(enginePath(kKindNcProgram), L"");
    EXPECT_EQ(enginePath(kKindMachine), folder.file(L"m.mch"));
}

TEST_F(PrjFileSectionTest, OverLongPathIsRefusedWithItsName)
{
    guiSetPathName(*pack(kKindMachine, 0, L"/before.mch"));
    const std::string name(300, 'm');
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".mchfile " + name, ".ncdfile1 a.nc"}), false), -1);
    EXPECT_NE(manager.GetErrorText().find(folder.file(platFromUtf8(name))), std::wstring::npos);
    // A refused load must leave the registry as it was, so the earlier machine path is still
    // there.
    EXPECT_EQ(enginePath(kKindMachine), L"/before.mch");
}

} // namespace
