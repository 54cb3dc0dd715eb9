// Renumbering programs loaded from files as a run loads them: the rewritten N words, the
// settings in the parameter block, and programs left as they were when the settings cannot
// number or the temporary file cannot be made or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine_state.h"
#include "core/program_text.h"
#include "gui_ncedit.h"
#include "ncdata/nc_program_text.h"
#include "ncdata/nc_store_settings.h"
#include "support/scratch_fixture.h"

namespace {

struct Settings {
    int digits = 4, start = 10, step = 10, leadingZeros = 1, restart = 1;
};

class NcRenumber : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        store().Initialize();
        ncStoreSettings() = NcStoreSettings{};
        prgText().lineContinuation = false;
        std::filesystem::create_directories(platToUtf8(Path("data")));
        engState().engWorkFolder = Path("data") + L"/";
    }
    void TearDown() override
    {
        engState().engWorkFolder.clear();
        ScratchFolder::TearDown();
    }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
    std::wstring LoadProgram(const std::string& text)
    {
        const std::wstring path = Path("prog.nc");
        WriteBytes(path, text);
        EXPECT_EQ(store().InsertData(0, -1), 0);
        EXPECT_EQ(store().Load(0, 0, path.c_str(), 0, 0), 0);
        return path;
    }
    static void Apply(const Settings& s)
    {
        tagGUIPackParams params{};
        params.ints[0] = s.digits;
        params.ints[1] = s.start;
        params.ints[2] = s.step;
        params.ints[3] = s.leadingZeros;
        params.ints[4] = s.restart;
        SetNArrange(&params);
    }
    static std::wstring Text()
    {
        std::wstring all, line;
        for (int i = 0; store().GetLine(0, 0, i, line); ++i)
            all += line + L"|";
        return all;
    }
    std::vector<std::string> DataFolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(platToUtf8(Path("data"))))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(NcRenumber, BlocksGetFreshSequenceNumbers)
{
    struct Case {
        Settings settings;
        std::string program;
        std::wstring expected;
    } cases[] = {
        {{}, "G00X0\nN5G01X1\n%\n", L"N0010G00X0|N0020G01X1|%|"},
        {{4, 10, 10, 0, 1}, "G00X0\nN5G01X1\n%\n", L"N10G00X0|N20G01X1|%|"},
        {{}, "G01X1N5\n", L"N0010G01X1|"},
        {{}, "O2000\nG01X1\nG01X2\n", L"O2000|N2000G01X1|N2010G01X2|"},
        {{4, 10, 10, 1, 0}, "G00X0\nO2000\nG01X1\n", L"N0010G00X0|O2000|N0020G01X1|"},
        // start 10, step 10, restart ticked: the start serves the blocks before the first
        // program number; after O1000 the count goes on from 1000
        {{4, 10, 10, 1, 1}, "G00X0\nO1000\nG90\nT1\n", L"N0010G00X0|O1000|N1000G90|N1010T1|"},
        // the new word takes the old one's place: what followed it stays as it was
        {{}, "N5 G90 G17\nN6G01X1\n", L"N0010 G90 G17|N0020G01X1|"},
        {{}, "/1G01X1\n", L"/1N0010G01X1|"},
        {{}, "G00X0\n\nG01X1\n", L"N0010G00X0||N0020G01X1|"},
        {{3, 1234, 1, 1, 1}, "G01X1\n", L"N234G01X1|"},
        {{3, 1234, 1, 0, 1}, "G01X1\n", L"N234G01X1|"},
        {{4, 0, 1, 0, 1}, "G01X1\n", L"NG01X1|"},
        {{}, "G01(N12 KEEP)X1\n", L"N0010G01(N12 KEEP)X1|"},
        {{}, "G01(OPEN\nG01X2\n", L"N0010G01(OPEN|N0020G01X2|"},
        {{}, "N1234567890G01X1\nN-5X2\n", L"N0010G01X1|N0020X2|"},
        {{16, 2147483647, 2147483647, 1, 0}, "X1\nX2\n", L"N0000002147483647X1|N0000004294967294X2|"},
    };
    for (const Case& c : cases) {
        store().Initialize();
        LoadProgram(c.program);
        Apply(c.settings);
        EXPECT_EQ(DoNArrange(0, 0), 0) << c.program;
        EXPECT_EQ(Text(), c.expected) << c.program;
    }
}

TEST_F(NcRenumber, ProgramKeepsItsPathAndIsMarkedEdited)
{
    const std::wstring path = LoadProgram("G00X0\nG01X1\n");
    Apply({});
    ASSERT_EQ(DoNArrange(0, 0), 0);
    std::wstring name;
    store().GetFileName(0, 0, name);
    EXPECT_EQ(name, path);
    EXPECT_EQ(prgText().programPath, path);
    EXPECT_TRUE(store().GetNcData(0, 0)->IsModified());
    EXPECT_TRUE(DataFolderFiles().empty());
    EXPECT_EQ(ReadBytes(path), "G00X0\nG01X1\n");
}

TEST_F(NcRenumber, SettingsRoundTripThroughTheParameterBlock)
{
    tagGUIPackParams params{};
    Apply({6, 100, 5, 0, 0});
    GetNArrange(&params);
    EXPECT_EQ(std::vector<int32_t>(params.ints, params.ints + 6), (std::vector<int32_t>{6, 100, 5, 0, 0, 16}));
    GetNArrange(nullptr);
    SetNArrange(nullptr);
}

TEST_F(NcRenumber, RefusedRenumberingLeavesTheProgramAsItWas)
{
    const std::wstring path = LoadProgram("N5G00X0\nG01X1\n");
    const std::wstring before = Text();
    struct Case {
        Settings settings;
        const char* why;
        long expected;
    } cases[] = {
        {{17, 10, 10, 1, 1}, "seventeen digits", -1},
        {{0, 10, 10, 1, 1}, "no digits", -1},
        {{4, 10, 0, 1, 1}, "step 0", -1},
        {{4, -1, 10, 1, 1}, "negative start", -1},
    };
    for (const Case& c : cases) {
        Apply(c.settings);
        EXPECT_EQ(DoNArrange(0, 0), c.expected) << c.why;
        EXPECT_EQ(Text(), before) << c.why;
    }
    Apply({});
    EXPECT_EQ(DoNArrange(0, 1), -1);
    EXPECT_EQ(DoNArrange(7, 0), -1);

    engState().engWorkFolder = Path("missing") + L"/";
    EXPECT_EQ(DoNArrange(0, 0), kEngErrOpen);
    EXPECT_EQ(Text(), before);
    std::wstring name;
    store().GetFileName(0, 0, name);
    EXPECT_EQ(name, path);
}

TEST_F(NcRenumber, FailedWriteOfTheTemporaryFileLeavesTheProgram)
{
    std::string big;
    while (big.size() < 200000)
        big += "G01X1.234Y5.678\n";
    LoadProgram(big);
    const std::wstring before = Text();
    Apply({});
    const int result = runWithFileSizeLimit(100000, [&] {
        const bool refused = DoNArrange(0, 0) == kEngErrOpen;
        return refused && Text() == before ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(DataFolderFiles().empty());
}

TEST_F(NcRenumber, LongLinesWideTextAndBrokenBytesAreRenumberedWhole)
{
    std::string longLine = "G01";
    while (longLine.size() < 10'000'000)
        longLine += "X1.5Y2.5";
    // "(加工)" in code page 932, then a lead byte without its trail byte
    LoadProgram(longLine + "\n\x81\x40(\x89\xc1\x8d\x48)G00\nG01\x81\nN1234567890X1\n");
    const int lines = store().GetLineCount(0, 0);
    Apply({});
    ASSERT_EQ(DoNArrange(0, 0), 0);
    EXPECT_EQ(store().GetLineCount(0, 0), lines);
    std::wstring line;
    ASSERT_TRUE(store().GetLine(0, 0, 0, line));
    EXPECT_EQ(line.size(), longLine.size() + 5);
    EXPECT_EQ(line.rfind(L"N0010G01X1.5", 0), 0u);
    ASSERT_TRUE(store().GetLine(0, 0, 1, line));
    EXPECT_EQ(line, L"N0020\u3000(加工)G00");
    ASSERT_TRUE(store().GetLine(0, 0, 2, line));
    EXPECT_EQ(line.rfind(L"N0030G01", 0), 0u);
    ASSERT_TRUE(store().GetLine(0, 0, 3, line));
    EXPECT_EQ(line, L"N0040X1");
}
