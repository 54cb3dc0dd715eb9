// Loading and saving through the serialize manager with a small section: what reaches the
// "engine", which lines a save writes in which form, and where unrecognised lines go.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "shell/project/prj_test_files.h"
#include "shell/project/prj_test_section.h"
#include "support/scratch_folder.h"
#include "tx_file.h"

namespace {

class PrjManagerTest : public ::testing::Test {
protected:
    std::wstring writeProject(const std::string& header, std::initializer_list<std::string> body, const wchar_t* name = L"job.prjx")
    {
        const std::wstring path = folder.file(name);
        writeBytes(path, crlfLines({header}) + crlfLines(body));
        return path;
    }
    std::wstring savedBody(int type, int minor, bool relative = true)
    {
        std::wstring text;
        EXPECT_EQ(manager.SaveToText(folder.file(L"job.prjx"), type, minor, relative, nullptr, &text), 0);
        return bodyOf(text);
    }

    TempFolder folder;
    PrjTestManager manager;
};

TEST_F(PrjManagerTest, RoundTripKeepsUnrecognisedLinesAfterTheLineTheyFollowed)
{
    const std::wstring path = writeProject(kHeader21, {
                                                          "# written by hand",
                                                          ".turn.viewsection 1",
                                                          ".test.count 5",
                                                          "# after count",
                                                          ".test.always 0",
                                                          ".test.ratio 1.500000",
                                                          ".test.file \"sub dir/a.nc\"",
                                                          ".future.path  \"x y/z.nc\"   3",
                                                          ".test.entry alpha 7",
                                                          ".test.entry.note first",
                                                          "# after alpha",
                                                          ".test.entry beta 8",
                                                          "   .test.show ON",
                                                          "",
                                                      });
    ASSERT_EQ(manager.Load(path, false), 0) << platToUtf8(manager.GetErrorText());
    EXPECT_EQ(manager.engine.count, 5);
    EXPECT_EQ(manager.engine.ratio, 1.5);
    EXPECT_EQ(manager.engine.show, 1);
    EXPECT_EQ(manager.engine.file, folder.file(L"sub dir/a.nc"));
    const std::vector<PrjTestEngine::Entry> entries{{L"alpha", 7, L"first"}, {L"beta", 8, L""}};
    EXPECT_EQ(manager.engine.entries, entries);

    const std::wstring expected = L".test.count 5\n"
                                  L"# after count\n"
                                  L".test.always 0\n"
                                  L".test.ratio 1.500000\n"
                                  L".test.show ON\n"
                                  L".test.file \"sub dir/a.nc\"\n"
                                  L".future.path  \"x y/z.nc\"   3\n"
                                  L".test.entry alpha 7\n"
                                  L".test.entry.note first\n"
                                  L"# after alpha\n"
                                  L".test.entry beta 8\n"
                                  L".test.legacy 0\n"
                                  L"# written by hand\n"
                                  L".turn.viewsection 1\n";
    EXPECT_EQ(savedBody(2, 1), expected);
    EXPECT_EQ(savedBody(2, 1), expected) << "a second save keeps the unrecognised lines";

    // Through files: two saves give the same bytes after the header, and the saved project
    // loads back to the same values.
    const std::wstring first = folder.file(L"first.prjx");
    const std::wstring second = folder.file(L"second.prjx");
    ASSERT_EQ(manager.Save(first, 2, 1, true, L"TXSHELL"), 0);
    ASSERT_EQ(manager.Save(second, 2, 1, true, L"TXSHELL"), 0);
    const std::string firstBytes = readBytes(first);
    EXPECT_EQ(bodyOf(firstBytes), bodyOf(readBytes(second)));
    EXPECT_NE(firstBytes.find(".test.count 5\r\n# after count\r\n"), std::string::npos) << "lines end with CR LF";
    PrjTestManager reloaded;
    ASSERT_EQ(reloaded.Load(first, false), 0);
    EXPECT_EQ(reloaded.engine, manager.engine);
}

TEST_F(PrjManagerTest, KeptLineMovesToTheEndWhenTheLineItFollowedChanged)
{
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".test.count 5", "# about five", ".test.count 6", "# about six"}), false), 0);
    // Only the last value of a key stays; the line "# about five" followed a line no longer written.
    EXPECT_EQ(savedBody(2, 1), L".test.count 6\n# about six\n.test.always 0\n.test.show OFF\n.test.legacy 0\n# about five\n");
}

TEST_F(PrjManagerTest, Type1SaveWritesEveryItemWithAbsolutePathsAndNoKeptLines)
{
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {"# kept", ".unknown 1"}), false), 0);
    EXPECT_EQ(savedBody(1, 0), L".test.count 0\n"
                               L".test.always 0\n"
                               L".test.ratio 0.000000\n"
                               L".test.show OFF\n"
                               L".test.file \"\"\n"
                               L".test.folder \"\"\n"
                               L".test.old 0\n"
                               L".test.legacy 0\n");
    // Defaults are left out of a 2.1 save; a key of type-1 files only is not written.
    EXPECT_EQ(savedBody(2, 1), L".test.always 0\n.test.show OFF\n.test.legacy 0\n");

    manager.engine.count = 5;
    manager.engine.file = folder.file(L"a.nc");
    manager.engine.entries = {{L"", 1, L"x"}, {L"b", 2, L""}};
    const std::wstring absolute = L".test.file \"" + folder.file(L"a.nc") + L"\"\n";
    EXPECT_NE(savedBody(1, 0).find(absolute), std::wstring::npos);
    EXPECT_NE(savedBody(1, 0).find(L".test.entry  1\n.test.entry.note x\n.test.entry b 2\n.test.entry.note \n"), std::wstring::npos);
    EXPECT_EQ(savedBody(2, 1), L".test.count 5\n.test.always 0\n.test.show OFF\n.test.file \"a.nc\"\n.test.entry b 2\n.test.legacy 0\n");
    EXPECT_NE(savedBody(2, 1, false).find(absolute), std::wstring::npos);
}

TEST_F(PrjManagerTest, RelativePathsClimbingOutOfTheProjectFolderAreHonoured)
{
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".test.file \"..\\shared\\%s%n.nc\""}), false), 0);
    const std::wstring parent = folder.path().parent_path().wstring() + L"/";
    EXPECT_EQ(manager.engine.file, parent + L"shared/%s%n.nc");
    EXPECT_NE(savedBody(2, 1).find(L".test.file \"../shared/%s%n.nc\"\n"), std::wstring::npos);
}

TEST_F(PrjManagerTest, PathTooLongForItsBufferIsRefusedNotCut)
{
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".test.folder \"a/b\""}), false), 0);
    EXPECT_EQ(manager.engine.folder, folder.file(L"a/b"));
    EXPECT_NE(savedBody(2, 1).find(L".test.folder \"a/b\"\n"), std::wstring::npos);

    const std::wstring name(kTestFolderCapacity, L'n');
    PrjTestManager loader;
    ASSERT_EQ(loader.Load(writeProject(kHeader21, {".test.count 3", ".test.folder " + platToUtf8(name)}), false), -1);
    EXPECT_EQ(loader.engine, PrjTestEngine{});
    EXPECT_NE(loader.GetErrorText().find(folder.file(name)), std::wstring::npos) << platToUtf8(loader.GetErrorText());
}

TEST_F(PrjManagerTest, KeysCountOnlyInsideTheirFormatLevels)
{
    // A key no section registers for the file's level is kept like any unknown line; a
    // registered key outside its window is ignored and not kept.
    struct Case {
        const char* header;
        int32_t legacy;
        int32_t old;
        bool oldKept;
    };
    const Case cases[] = {{kHeader21, 0, 0, true}, {kHeader20, 4, 0, true}, {kHeaderType1, 4, 3, false}};
    for (const Case& c : cases) {
        PrjTestManager loader;
        ASSERT_EQ(loader.Load(writeProject(c.header, {".test.legacy 4", ".test.old 3", ".test.count 2"}), false), 0) << c.header;
        EXPECT_EQ(loader.engine.legacy, c.legacy) << c.header;
        EXPECT_EQ(loader.engine.oldCount, c.old) << c.header;
        EXPECT_EQ(loader.engine.count, 2) << c.header;
        std::wstring text;
        ASSERT_EQ(loader.SaveToText(folder.file(L"job.prjx"), 2, 1, true, nullptr, &text), 0);
        EXPECT_EQ(text.find(L".test.old 3") != std::wstring::npos, c.oldKept) << c.header;
        EXPECT_EQ(text.find(L".test.legacy 4") != std::wstring::npos, c.legacy == 4) << c.header;
    }
}

TEST_F(PrjManagerTest, RepeatedItemsCountTheirInstances)
{
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {".test.entry a 1", ".test.entry b 2", ".test.entry.note n", ".test.entry c 3", ".test.entry"}), false), 0);
    EXPECT_EQ(manager.Section()->itemRepeats, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(manager.engine.entries.size(), 3u);
    EXPECT_EQ(manager.engine.entries[1].note, L"n");
}

TEST_F(PrjManagerTest, HeaderOnlyProjectKeepsTheEngineValues)
{
    manager.engine.count = 9;
    manager.engine.file = L"/x/y.nc";
    const PrjTestEngine before = manager.engine;
    ASSERT_EQ(manager.Load(writeProject(kHeader21, {}), false), 0);
    EXPECT_EQ(manager.Section()->getCalls, 1);
    EXPECT_EQ(manager.Section()->setCalls, 1);
    EXPECT_EQ(manager.engine, before);
    EXPECT_EQ(manager.engineCalls, (std::vector<std::wstring>{L"init-load", L"term-load " + folder.file(L"job.prjx")}));
    EXPECT_EQ(manager.GetLoadedType(), 2);
}

TEST_F(PrjManagerTest, ResetLoadReadsNothingAndTellsTheEngine)
{
    const std::wstring path = folder.file(L"missing.prjx");
    ASSERT_EQ(manager.Load(path, true), 0);
    EXPECT_EQ(manager.engineCalls, (std::vector<std::wstring>{L"init-load", L"term-load " + path}));
    ASSERT_NE(manager.Section(), nullptr);
    EXPECT_EQ(manager.Section()->getCalls, 0);

    manager.initLoadResult = -9;
    EXPECT_EQ(manager.Load(writeProject(kHeader21, {".test.count 1"}), false), -9);
    EXPECT_EQ(manager.engine.count, 0);
}

TEST_F(PrjManagerTest, FailedSaveLeavesThePreviousProject)
{
    const std::wstring path = writeProject(kHeader21, {".test.count 5"});
    const std::string before = readBytes(path);
    ASSERT_EQ(manager.Load(path, false), 0);
    manager.Section()->failWrite = true;
    manager.engine.entries = {{L"a", 1, L""}};
    EXPECT_EQ(manager.Save(path, 2, 1, true, nullptr), -7);
    EXPECT_EQ(readBytes(path), before);

    manager.Section()->failWrite = false;
    manager.engine.file = L"/jobs/a\"b.nc";
    EXPECT_EQ(manager.Save(path, 2, 1, true, nullptr), -1) << "a quote in a path could not be read back";
    EXPECT_EQ(readBytes(path), before);
    EXPECT_NE(manager.GetErrorText().find(L"a\"b.nc"), std::wstring::npos);
    manager.engine.file.clear();

    const std::wstring nowhere = folder.file(L"no/such/folder/job.prjx");
    EXPECT_EQ(manager.Save(nowhere, 2, 1, true, nullptr), -1);
    // a write failed: the text says so, not that a file could not be read
    EXPECT_EQ(manager.GetErrorText(), L"The project file cannot be written.\n" + nowhere);
}

TEST_F(PrjManagerTest, HolderBacksUpOnlyTheOldestForm)
{
    struct Case {
        const char* header;
        bool backup;
    };
    const Case cases[] = {{"# /_/_/_/ P r o j e c t - f i l e _/_/_/_/", true}, {kHeaderType1, false}, {kHeader21, false}};
    for (const Case& c : cases) {
        const std::wstring path = writeProject(c.header, {".a 1"}, L"old.prj");
        std::filesystem::remove(platToUtf8(folder.file(L"old.bak")));
        CTxProjectHolder holder;
        ASSERT_EQ(holder.Load(path.c_str()), 0) << c.header;
        EXPECT_EQ(TxFileExists(folder.file(L"old.bak").c_str()), c.backup) << c.header;
        if (c.backup) {
            EXPECT_EQ(readBytes(folder.file(L"old.bak")), readBytes(path));
        }
        int type = 0;
        EXPECT_TRUE(CTxProjectHolder::ReadFileType(path.c_str(), &type));
        EXPECT_EQ(type, c.header == kHeader21 ? 2 : 1);
    }
    CTxProjectHolder holder;
    EXPECT_EQ(holder.Load(nullptr), -1);
    EXPECT_EQ(holder.Load(folder.file(L"none.prjx").c_str()), -1);
    EXPECT_EQ(holder.GetErrorText(), PrjMessageText(kPrjMsgCannotRead) + L"\n" + folder.file(L"none.prjx"));
}

} // namespace
