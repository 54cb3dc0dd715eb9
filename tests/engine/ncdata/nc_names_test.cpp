// Program and sequence names of a channel over the engine's program list.
#include <gtest/gtest.h>

#include "nc_data.h"
#include "ncdata/nc_program_list.h"

namespace {

std::vector<EngineProgramEntry>& listed()
{
    static std::vector<EngineProgramEntry> entries;
    return entries;
}
std::vector<EngineProgramEntry> programList() { return listed(); }

class NcNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        store().Initialize();
        ncSetEngineProgramList(&programList);
        ncProgramNameSettings() = ProgramNameSettings{L"O", 0};
        store().InsertData(0, -1);
        const wchar_t* lines[] = {L"O20", L"/N100G01X1", L"/2 N110", L"G01N120", L"O100", L"(C)N5 X1", L"O3"};
        for (int i = 0; i < 7; ++i)
            store().InsertLine(0, 0, i, lines[i]);
        // header positions of the lines O20, O100 and O3
        int len = 0;
        const CNcData* data = store().GetNcData(0, 0);
        const wchar_t* base = const_cast<CNcData*>(data)->GetLineChars(0, len) - 1;
        auto at = [&](int l) { return const_cast<CNcData*>(data)->GetLineChars(l, len) - base; };
        listed() = {{L"", 20, at(0)}, {L"", 100, at(4)}, {L"", 3, at(6)}};
    }
    void TearDown() override { ncSetEngineProgramList(nullptr); }
    static CNcDataManager& store() { return CNcDataManager::GetInstance(); }
};

} // namespace

TEST_F(NcNames, NumberedProgramsAreListedByNumber)
{
    std::vector<std::wstring> names;
    store().GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"O3", L"O20", L"O100"}));
    long file = -1;
    int line = -1;
    ASSERT_EQ(store().GetPrgNameLine(0, L"O100", file, line), 1);
    EXPECT_EQ(line, 4);
    ncProgramNameSettings() = ProgramNameSettings{L"", 1};
    listed() = {{L"ZETA", 0, 1}, {L"ALPHA", 0, 1}};
    store().InsertLine(0, 0, 0, L"x"); // any change rebuilds the names
    store().GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"ALPHA", L"ZETA"}));
}

TEST_F(NcNames, StartProgramIsSetClearedAndRefused)
{
    EXPECT_EQ(store().SetStartPrgName(0, L"O20"), 1);
    std::wstring name;
    EXPECT_EQ(store().GetStartPrgName(0, name), 1);
    EXPECT_EQ(name, L"O20");
    EXPECT_EQ(store().SetStartPrgName(0, L""), 1);
    EXPECT_EQ(store().GetStartPrgName(0, name), 0);
    EXPECT_EQ(store().SetStartPrgName(0, L"O999"), 0);
    int file = 0, line = 0;
    EXPECT_EQ(store().GetStartPrgName(0, file, line), 0);
    std::wstring pnum;
    store().GetPnumChr(pnum);
    EXPECT_EQ(pnum, L"O");
}

TEST_F(NcNames, SequenceNamesStartTheirLine)
{
    const struct {
        int line;
        bool found;
        const wchar_t* name;
    } cases[] = {{1, true, L"100"}, {2, true, L"110"}, {3, false, L""}, {5, true, L"5"}};
    for (const auto& c : cases) {
        std::wstring name;
        EXPECT_EQ(store().GetSeqName(0, 0, c.line, name), c.found) << c.line;
        if (c.found) {
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
    long file = -1;
    int line = -1;
    ASSERT_EQ(store().GetSeqNameLine(0, L"O20", L"110", file, line), 1);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(store().GetSeqNameLine(0, L"O20", L"120", file, line), 0);
}
