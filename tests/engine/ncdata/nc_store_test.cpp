// The program store with real files: loading and saving in code page 932, labels, per-
// program texts, protection, continued blocks and the range checks at the GUI boundary.
#include <gtest/gtest.h>

#include "core/message_list.h"
#include "core/program_text.h"
#include "nc_data.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/nc_run_text.h"
#include "ncdata/nc_store_settings.h"
#include "support/scratch_fixture.h"

namespace {

// "(加工)" in code page 932, so a byte-exact round trip proves the code page is kept.
const std::string kJapaneseComment = "(\x89\xc1\x8d\x48)";

class NcStore : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        store().Initialize();
        ncStoreSettings() = NcStoreSettings{};
        prgText().lineContinuation = false;
    }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
    std::wstring File(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(platToUtf8(Path(name))).parent_path());
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    static std::string Bytes(const std::wstring& path)
    {
        std::ifstream in(platToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::wstring Label(long ch, long file)
    {
        std::wstring label;
        store().GetLabel(ch, file, label);
        return label;
    }
};

} // namespace

TEST_F(NcStore, TwoChannelsKeepTheirOwnTextsThroughEditsAndSaves)
{
    const std::string a = "O1000\r\nG01X1." + kJapaneseComment + "\r\nM30\r\n";
    const std::string b = "O2000\r\nG00Z5.\r\nM02\r\n";
    ASSERT_EQ(store().InsertData(0, -1), 0);
    ASSERT_EQ(store().InsertData(1, -1), 0);
    ASSERT_EQ(store().Load(0, 0, File("a/one.nc", a).c_str(), 0, 0), 0);
    ASSERT_EQ(store().Load(1, 0, File("b/two.nc", b).c_str(), 0, 0), 0);

    // edits of the first program land in the first program although the second was
    // loaded last
    ASSERT_EQ(store().InsertLine(0, 0, 2, L"G04P1"), 1);
    ASSERT_EQ(store().DeleteLine(0, 0, 2), 1);
    ASSERT_EQ(store().InsertLine(1, 0, 1, L"G90"), 1);
    ASSERT_EQ(store().DeleteLine(1, 0, 1), 1);

    ASSERT_EQ(store().Save(0, 0, Path("out/one.nc").c_str()), -5) << "no such folder";
    ASSERT_EQ(store().Save(0, 0, Path("one.nc").c_str()), 0);
    ASSERT_EQ(store().Save(1, 0, Path("two.nc").c_str()), 0);
    EXPECT_EQ(Bytes(Path("one.nc")), a);
    EXPECT_EQ(Bytes(Path("two.nc")), b);
}

TEST_F(NcStore, TheLastLoadedProgramIsTheRunTextAndItsEditsReachIt)
{
    store().InsertData(0, -1);
    store().InsertData(0, -1);
    store().Load(0, 0, File("p1.nc", "G01X1\nG01X2\n").c_str(), 0, 0);
    store().Load(0, 1, File("p2.nc", "G00Z9\n").c_str(), 0, 0);
    const ProgramText& run = prgText();
    auto runMain = [&] { return std::wstring(prgAt(1), static_cast<size_t>(run.programEnd - 1)); };
    EXPECT_EQ(runMain(), L"G00Z9\n");
    store().SetLineText(0, 1, 0, L"G00Z10");
    EXPECT_EQ(runMain(), L"G00Z10\n");
    store().SetLineText(0, 0, 0, L"G01X100");
    EXPECT_EQ(runMain(), L"G00Z10\n") << "a program that is not run stays out of the run text";
    store().SetBreakPoint(0, 1, 0, 1);
    EXPECT_EQ(prgAt(1)[6], kBreakStopMark);
}

TEST_F(NcStore, LabelsOfEqualNamesCarryTheirFolders)
{
    store().InsertData(0, -1);
    store().InsertData(0, -1);
    store().InsertData(0, -1);
    store().Load(0, 0, File("a/O1000.nc", "G0\n").c_str(), 0, 0);
    store().Load(0, 1, File("b/O1000.nc", "G1\n").c_str(), 0, 0);
    store().Load(0, 2, File("c/O2000.nc", "G2\n").c_str(), 0, 0);
    EXPECT_EQ(Label(0, 0), L"O1000.nc[" + Path("a/") + L"]");
    EXPECT_EQ(Label(0, 1), L"O1000.nc[" + Path("b/") + L"]");
    EXPECT_EQ(Label(0, 2), L"O2000.nc");
    EXPECT_EQ(store().CheckExistNcFile(0, Path("b/O1000.nc")), 1);
    EXPECT_EQ(store().CheckExistNcFile(0, Path("b/o1000.nc")), -1);
}

// A program already shown with its folder still clashes by its name: read again (as the
// window reads the first program again after a program opened in a new tab), or met by a
// third program of that name, every one of that name keeps its folder.
TEST_F(NcStore, LabelsWithFoldersStayWhenAProgramIsReadAgainOrAThirdOfTheNameComes)
{
    struct Load {
        long file;
        const char* path;
    };
    struct Shown {
        const char* name;
        const char* folder; // null: the label is the name alone
    };
    const struct {
        const char* name;
        std::vector<Load> loads;
        std::vector<Shown> labels;
    } cases[] = {
        {"first read again", {{0, "a/job.nc"}, {1, "b/job.nc"}, {0, "a/job.nc"}}, {{"job.nc", "a/"}, {"job.nc", "b/"}}},
        {"second read again", {{0, "a/job.nc"}, {1, "b/job.nc"}, {1, "b/job.nc"}}, {{"job.nc", "a/"}, {"job.nc", "b/"}}},
        {"a third of the name and one of another",
         {{0, "a/job.nc"}, {1, "b/job.nc"}, {2, "c/job.nc"}, {3, "d/other.nc"}},
         {{"job.nc", "a/"}, {"job.nc", "b/"}, {"job.nc", "c/"}, {"other.nc", nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().Initialize();
        for (size_t i = 0; i < c.labels.size(); ++i)
            ASSERT_EQ(store().InsertData(0, -1), 0);
        for (const Load& load : c.loads)
            ASSERT_EQ(store().Load(0, load.file, File(load.path, "G0\n").c_str(), 0, 0), 0);
        for (size_t i = 0; i < c.labels.size(); ++i) {
            const Shown& shown = c.labels[i];
            const std::wstring name = platFromUtf8(shown.name);
            EXPECT_EQ(Label(0, static_cast<long>(i)), shown.folder ? name + L"[" + Path(shown.folder) + L"]" : name)
                << "program " << i;
        }
    }
}

TEST_F(NcStore, NewProgramsTakeTheFirstFreeNewfileLabel)
{
    store().InsertData(0, -1);
    store().InsertData(0, -1);
    store().InsertData(0, -1);
    store().Load(0, 0, L"", 0, 0);
    store().Load(0, 1, L"", 0, 0);
    store().Load(0, 2, L"", 0, 0);
    EXPECT_EQ(Label(0, 0), L"newfile1");
    EXPECT_EQ(Label(0, 2), L"newfile3");
    store().RemoveData(0, 1);
    store().InsertData(1, -1);
    store().Load(1, 0, L"", 0, 0);
    EXPECT_EQ(Label(1, 0), L"newfile2");
}

TEST_F(NcStore, ChannelsAndFileIndicesAreCheckedAtTheBoundary)
{
    EXPECT_EQ(store().InsertData(5, -1), kNcDataBadArgument);
    EXPECT_EQ(store().InsertData(-1, -1), kNcDataBadArgument);
    ASSERT_EQ(store().InsertData(0, -1), 0);
    EXPECT_EQ(store().InsertData(0, 2), -1) << "count + 1";
    EXPECT_EQ(store().GetFileCount(0, 1), 1);
    EXPECT_EQ(store().Load(0, 7, L"", 0, 0), -1);
    EXPECT_EQ(store().Load(9, 0, L"", 0, 0), kNcDataBadArgument);
    EXPECT_EQ(store().Save(0, -3, L"x"), -1);
    EXPECT_EQ(store().GetLineCount(0, 99), 0);
    int len = 0;
    EXPECT_EQ(store().GetLineChars(6, 0, 0, len), nullptr);
    store().RemoveData(0, 4);
    store().SwapData(0, 0, 9);
    store().TransferData(0, 0, 8, 0);
    EXPECT_EQ(store().GetFileCount(0, 1), 1);
    EXPECT_EQ(store().IsEmpty(7), 1);
}

TEST_F(NcStore, ProtectedSourceIsNotOverwritten)
{
    const std::wstring path = File("keep.nc", "G01X1\n");
    store().InsertData(0, -1);
    store().Load(0, 0, path.c_str(), 0, 0);
    store().SetLineText(0, 0, 0, L"G01X2");
    ncStoreSettings().protectNcSource = true;
    std::wstring upper = path;
    upper.replace(upper.size() - 7, 7, L"KEEP.NC");
    EXPECT_EQ(store().Save(0, 0, upper.c_str()), kNcDataProtected);
    EXPECT_EQ(Bytes(path), "G01X1\n");
    EXPECT_EQ(store().Save(0, 0, Path("other.nc").c_str()), 0);
    EXPECT_EQ(Bytes(Path("other.nc")), "G01X2\r\n");
}

TEST_F(NcStore, FailedSaveKeepsBreakpointsAndSuccessfulSaveHandsThemBack)
{
    store().InsertData(0, -1);
    store().Load(0, 0, File("bp.nc", "G01X1\nG01X2\n").c_str(), 0, 0);
    store().SetBreakPoint(0, 0, 1, 1);
    EXPECT_NE(store().Save(0, 0, Path("missing/bp.nc").c_str()), 0);
    EXPECT_EQ(store().IsBreakPoint(0, 0, 1), 1);
    EXPECT_EQ(store().Save(0, 0, Path("bp2.nc").c_str()), 0);
    EXPECT_EQ(Bytes(Path("bp2.nc")), "G01X1\r\nG01X2\r\n") << "stop marks are never written";
    EXPECT_EQ(store().IsBreakPoint(0, 0, 1), 0);
    CNcData* data = const_cast<CNcData*>(store().GetNcData(0, 0));
    EXPECT_EQ(data->RestoreBreakPoints(), 1);
    EXPECT_EQ(store().IsBreakPoint(0, 0, 1), 1);
}

TEST_F(NcStore, ContinuedBlocksAreJoinedOnReadingAndSplitOnWriting)
{
    prgText().lineContinuation = true;
    prgText().continuationChar = L'&';
    store().InsertData(0, -1);
    store().Load(0, 0, File("cont.nc", "G01 X1\r\n&Y2\r\nM30\r\n").c_str(), 0, 0);
    ASSERT_EQ(store().GetLineCount(0, 0), 2);
    std::wstring line;
    store().GetLine(0, 0, 0, line);
    EXPECT_EQ(line, L"G01 X1 &Y2");
    ASSERT_EQ(store().Save(0, 0, Path("cont2.nc").c_str()), 0);
    EXPECT_EQ(Bytes(Path("cont2.nc")), "G01 X1\r\n&Y2\r\nM30\r\n");
}

TEST_F(NcStore, QuietLoadRestoresTheReporterEvenWhenItFails)
{
    store().InsertData(0, -1);
    msgSwitches().silentEvaluation = false;
    EXPECT_EQ(store().Load(0, 0, Path("nothing.nc").c_str(), 0, 1), -5);
    EXPECT_FALSE(msgSwitches().silentEvaluation);
    msgSwitches().silentEvaluation = true;
    store().Load(0, 0, File("ok.nc", "G0\n").c_str(), 0, 1);
    EXPECT_TRUE(msgSwitches().silentEvaluation);
    msgSwitches().silentEvaluation = false;
}

TEST_F(NcStore, AppendExtendsTheMainProgram)
{
    store().InsertData(0, -1);
    store().Load(0, 0, File("m.nc", "O1\nM30\n").c_str(), 0, 0);
    EXPECT_EQ(store().AppendTextFromFile(0, 0, File("s.nc", "O2\nM99").c_str()), 0);
    EXPECT_EQ(store().GetLineCount(0, 0), 4);
    std::wstring line;
    store().GetLine(0, 0, 3, line);
    EXPECT_EQ(line, L"M99");
    EXPECT_EQ(store().AppendTextFromFile(0, 0, Path("none.nc").c_str()), -5);
}

TEST_F(NcStore, RunTextSaveDropsStopMarksAndHandsThemBack)
{
    store().InsertData(0, -1);
    store().Load(0, 0, File("run.nc", "G01X1\nG01X2\nM30\n").c_str(), 0, 0);
    store().SetBreakPoint(0, 0, 1, 1);
    EXPECT_EQ(ncSaveProgramFile(Path("none/run.nc").c_str()), -4);
    ASSERT_EQ(ncSaveProgramFile(Path("run2.nc").c_str()), 0);
    EXPECT_EQ(Bytes(Path("run2.nc")), "G01X1\r\nG01X2\r\nM30\r\n");
    EXPECT_EQ(prgAt(1)[11], kEndOfBlock);
    EXPECT_EQ(RestoreBreakPoint(), 1);
    EXPECT_EQ(prgAt(1)[11], kBreakStopMark);
    CNcData* data = const_cast<CNcData*>(store().GetNcData(0, 0));
    int len = 0;
    wchar_t* line = data->GetLineChars(1, len);
    EXPECT_EQ(line[len], kBreakStopMark) << "the program's own text follows the run text";
}

TEST_F(NcStore, LongLinesAreKeptWhole)
{
    store().InsertData(0, -1);
    const std::wstring line = L"G01 X1 (" + std::wstring(5000, L'A') + L")";
    ASSERT_EQ(store().SetLineText(0, 0, 0, line), 1);
    ASSERT_EQ(store().InsertText(0, 0, 0, 8, std::wstring(300, L'B') + L"\n"), 1);
    std::wstring first, second;
    store().GetLine(0, 0, 0, first);
    store().GetLine(0, 0, 1, second);
    EXPECT_EQ(first.size(), 8u + 300u);
    EXPECT_EQ(second.size(), line.size() - 8);
}
