// The customer report variant's selection after the example job: the last channel's programs
// offered with a check box each, one report section built per ticked program, and one for the
// start program when none is ticked.
#include <gtest/gtest.h>

#include "app/app_strings.h"
#include "analysiscmds/report_select.h"
#include "foundation/select_item.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "list_ctrl_ex.h"
#include "nc_data.h"
#include "ncdata/nc_program_list.h"
#include "support/scratch_folder.h"
#include "tx_progress.h"

namespace {

// The channel's programs as the NC panes would hold them: three numbered programs.
std::vector<EngineProgramEntry>& listed()
{
    static std::vector<EngineProgramEntry> entries;
    return entries;
}
std::vector<EngineProgramEntry> programList() { return listed(); }

class CustomerReportSelect : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxshellAddStrings();
        AfxSetBackend(&backend_);
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiClearReport();
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        guisetPrsheetCustom(1);
        CNcDataManager& store = CNcDataManager::GetInstance();
        store.Initialize();
        ncSetEngineProgramList(&programList);
        ncProgramNameSettings() = ProgramNameSettings{L"O", 0};
        store.InsertData(0, -1);
        const wchar_t* lines[] = {L"O20", L"G01X1", L"O100", L"G01X2", L"O3"};
        for (int i = 0; i < 5; ++i)
            store.InsertLine(0, 0, i, lines[i]);
        int length = 0;
        auto* data = const_cast<CNcData*>(store.GetNcData(0, 0));
        const wchar_t* base = data->GetLineChars(0, length) - 1;
        const auto at = [&](int line) { return data->GetLineChars(line, length) - base; };
        listed() = {{L"", 20, at(0)}, {L"", 100, at(2)}, {L"", 3, at(4)}};
    }
    void TearDown() override
    {
        ncSetEngineProgramList(nullptr);
        CNcDataManager::GetInstance().Initialize();
        guisetPrsheetCustom(0);
        guiTermReport(0);
        guiTermDll();
        AfxSetBackend(nullptr);
    }
    // Ticks the rows by clicking their check boxes, then OK; the sections the report has.
    long build(CReportSelectZPK& select, const std::vector<int>& ticked)
    {
        for (int row : ticked)
            select.List(CReportSelectZPK::kPrograms).Click(row, 0, true);
        select.OnOK();
        EXPECT_TRUE(select.IsEnded());
        return guiGetMultipleSheetSize();
    }

    HeadlessBackend backend_{TxModalPolicy::Strict};
    const TempFolder scratch_{"report-select-"};
    const ExampleJob job_{};
};

// The process report lists more items than the block has text slots: every one keeps its
// name on the way through the chooser and back.
TEST_F(CustomerReportSelect, EveryItemKeepsItsNameThroughTheChooser)
{
    tagGUIPackParams block{};
    block.ints[0] = 0; // the process report
    long options = 0, decimals = 0;
    ASSERT_EQ(guiGetReportItem(&options, &decimals, &block), 0);
    const int count = block.leadInts[0];
    ASSERT_GT(count, 32);
    CSelectItem chooser;
    ASSERT_EQ(chooser.SetItems(&block), 0);
    tagGUIPackParams back{};
    ASSERT_EQ(chooser.GetItems(&back), 0);
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(guiPackItemName(back, i), nullptr) << i;
        EXPECT_NE(guiPackItemName(back, i)[0], L'\0') << "item " << i;
        EXPECT_EQ(std::wstring(guiPackItemName(back, i)), std::wstring(guiPackItemName(block, i))) << i;
    }
}

TEST_F(CustomerReportSelect, EachTickedProgramGetsASectionAndNoneTickedTheStartProgram)
{
    CReportSelectZPK select;
    select.OnInitDialog();
    ASSERT_EQ(select.programNames, (std::vector<std::wstring>{L"O3", L"O20", L"O100"}));
    EXPECT_EQ(select.List(CReportSelectZPK::kPrograms).GetItemCount(), static_cast<int>(select.programNames.size()));
    EXPECT_EQ(select.List(CReportSelectZPK::kPrograms).GetCellInfo(0, 0).strText, select.programNames[0]);

    // a second click takes the tick off again
    select.List(CReportSelectZPK::kPrograms).Click(1, 0, true);
    int progressShown = 0; // each section is built behind its progress dialog
    backend_.AddResponder(
        IDD_TX_PROGRESS,
        [&progressShown](CDialogEx&) {
            ++progressShown;
            return INT_PTR(IDOK);
        },
        TxResponderLife::Standing);
    EXPECT_EQ(build(select, {0, 1, 2}), 2);
    EXPECT_EQ(select.chosenPrograms, (std::vector<std::wstring>{L"O3", L"O100"})) << "in list order";
    EXPECT_EQ(progressShown, 2);

    guisetPrsheetCustom(1); // a new report
    CReportSelectZPK none;
    none.OnInitDialog();
    EXPECT_EQ(build(none, {}), 1);
    EXPECT_TRUE(none.chosenPrograms.empty());
    EXPECT_EQ(progressShown, 3);
}

// The split boxes count only in the split mode: in the other they are off, and their bits
// clear even when ticked. The new-row boxes are the other mode's, and their bits follow
// them in either.
TEST_F(CustomerReportSelect, TheSplitsAtProgramStopsCountOnlyInTheSplitMode)
{
    using Z = CReportSelectZPK;
    constexpr long kStopBits = kReportOptionSplitMode | kReportOptionSplitM00 | kReportOptionSplitM01 |
                               kReportOptionBreakM00 | kReportOptionBreakM01;
    const struct {
        bool splitMode;
        long expected; // of the stop bits
    } cases[] = {
        {true, kStopBits},
        {false, kReportOptionBreakM00 | kReportOptionBreakM01},
    };
    const auto tick = [](Z& select, std::initializer_list<UINT> boxes) {
        for (UINT box : boxes)
            if (!select.Control(box).checked)
                select.FormClicked(box);
    };
    for (const auto& c : cases) {
        guisetPrsheetCustom(1);
        Z select;
        select.OnInitDialog();
        select.FormClicked(Z::kWholeMode);
        tick(select, {Z::kBreakM00, Z::kBreakM01});
        select.FormClicked(Z::kSplitMode);
        tick(select, {Z::kSplitM00, Z::kSplitM01});
        EXPECT_TRUE(select.Control(Z::kSplitM00).checked && select.Control(Z::kBreakM01).checked);
        if (!c.splitMode)
            select.FormClicked(Z::kWholeMode);
        EXPECT_EQ(select.Control(Z::kSplitM00).enabled, c.splitMode);
        EXPECT_EQ(select.Control(Z::kBreakM00).enabled, !c.splitMode);
        build(select, {});
        EXPECT_EQ(select.m_nOptions & kStopBits, c.expected) << c.splitMode;
        tagGUIPackParams items{};
        long options = 0, decimals = 0;
        guiGetReportItem(&options, &decimals, &items);
        EXPECT_EQ(options & kStopBits, c.expected) << "the engine's";
    }
}

} // namespace
