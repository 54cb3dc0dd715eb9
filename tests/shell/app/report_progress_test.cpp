// The process report built on a worker thread under its progress dialog, after the example
// job ran through the run driver: the dialog closes with the report built, and cancelling
// asks the engine to stop without closing it early.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_strings.h"
#include "jobs/job_strings.h"
#include "analysiscmds/report_jobs.h"
#include "analysiscmds/report_select.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kProcess = 0;

class ReportProgress : public ::testing::Test {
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
        items_.ints[0] = kProcess;
        guiGetReportItem(&options_, &decimals_, &items_);
    }
    void TearDown() override
    {
        *guiGetGuiStop() = 0;
        guiTermReport(kProcess);
        guiTermDll();
        AfxSetBackend(nullptr);
    }
    long rows() const
    {
        tagGUIPackParams block{};
        block.ints[0] = kProcess;
        return guiGetReportListCnt(&block);
    }

    HeadlessBackend backend_{TxModalPolicy::Strict};
    const TempFolder scratch_{"report-progress-"};
    const ExampleJob job_{};
    long options_ = 0, decimals_ = 0;
    tagGUIPackParams items_{};
};

TEST_F(ReportProgress, TheReportIsBuiltWhileTheDialogWaitsAndEscapeOnlyAsksToStop)
{
    struct Case {
        bool escape;
        bool cancelled;
        int16_t stopAsked;
    } cases[] = {{false, false, 0}, {true, true, 1}};
    for (const Case& c : cases) {
        *guiGetGuiStop() = 0;
        guiTermReport(kProcess);
        if (c.escape)
            backend_.AddResponder(IDD_TX_PROGRESS, [](CDialogEx& shown) {
                EXPECT_EQ(shown.GetWindowText(), TxJobString(IDS_JOB_REPORT)) << "the job's status text";
                shown.OnCancel();
                EXPECT_FALSE(shown.IsEnded()) << "it waits for the job";
                return INT_PTR(IDCANCEL);
            });
        int result = -99;
        bool cancelled = !c.cancelled;
        EXPECT_EQ(TxBuildReportWithProgress(nullptr, options_, decimals_, &items_, &result, &cancelled), IDOK);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(guiGetGuiStop()->load(), c.stopAsked);
        EXPECT_GT(rows(), 1) << "a row per tool and the total";
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace

namespace {

// The process report's shown items by name, in column order, as the engine keeps them.
std::vector<std::wstring> shownItems()
{
    tagGUIPackParams block{};
    block.ints[0] = kProcess;
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &block);
    std::vector<std::wstring> out(static_cast<size_t>(block.leadInts[0]));
    for (int i = 0; i < block.leadInts[0]; ++i)
        if (block.ints[i] >= 0 && block.ints[i] < block.leadInts[0])
            out[static_cast<size_t>(block.ints[i])] = block.texts[i];
    out.erase(std::remove(out.begin(), out.end(), std::wstring()), out.end());
    return out;
}

long columnCount()
{
    tagGUIPackParams block{};
    block.ints[0] = kProcess;
    guiGetReportHeader(&block);
    return block.leadInts[0];
}

// The item selection over the recorded run: the chooser's lists show the report's items,
// an item added and moved up becomes a column at that place, the decimals are the combo's,
// and OK builds the report under its progress dialog; a cancelled build keeps it open.
TEST_F(ReportProgress, TheItemSelectionOrdersTheColumnsAndBuildsTheReport)
{
    std::wstring added;
    std::vector<std::wstring> chosenBefore;
    backend_.AddResponder(CReportSelect::IDD, [&](CDialogEx& dialog) {
        auto& select = dynamic_cast<CReportSelect&>(dialog);
        CTxListCtrlEx& available = select.List(CSelectItem::kAvailable);
        CTxListCtrlEx& chosen = select.List(CSelectItem::kChosen);
        EXPECT_GT(available.GetItemCount(), 0) << "items the report does not show";
        EXPECT_GT(chosen.GetItemCount(), 1);
        for (int row = 0; row < chosen.GetItemCount(); ++row)
            chosenBefore.push_back(chosen.GetCellInfo(row, 0).strText);
        available.Click(0, 0);
        added = available.GetCellInfo(0, 0).strText;
        select.FormClicked(CSelectItem::kAddSelected);
        EXPECT_EQ(chosen.GetItemCount(), static_cast<int>(chosenBefore.size()) + 1);
        EXPECT_EQ(chosen.GetCellInfo(chosen.GetItemCount() - 1, 0).strText, added) << "added at the end";
        chosen.Click(chosen.GetItemCount() - 1, 0);
        select.FormClicked(CSelectItem::kUp);
        EXPECT_EQ(chosen.GetSelectedItem(), chosen.GetItemCount() - 2) << "the selection moves with it";
        select.FormSelected(CReportSelect::kDecimals, 0);
        select.OnOK();
        return INT_PTR(IDOK);
    });
    CReportSelect select;
    EXPECT_EQ(select.DoModal(), IDOK);
    EXPECT_EQ(select.m_nBuildResult, 0);
    EXPECT_EQ(select.m_nDecimals, 2);
    std::vector<std::wstring> expected = chosenBefore;
    expected.insert(expected.end() - 1, added);
    EXPECT_EQ(shownItems(), expected) << "the columns in the chosen order";
    EXPECT_EQ(columnCount(), static_cast<long>(expected.size()));
    EXPECT_GT(rows(), 1);

    backend_.AddResponder(CReportSelect::IDD, [&](CDialogEx& dialog) {
        backend_.AddResponder(IDD_TX_PROGRESS, [](CDialogEx& shown) {
            shown.OnCancel();
            return INT_PTR(IDCANCEL);
        });
        dialog.OnOK();
        EXPECT_FALSE(dialog.IsEnded()) << "a cancelled build keeps the selection open";
        return INT_PTR(IDCANCEL);
    });
    CReportSelect again;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(again.m_bBuildCancelled);
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// The option boxes of either report: ticked, their bits reach the engine with OK (the split
// mode always with them) and the report's F column turns per revolution; the cutting
// history hides the splits at the stops.
TEST_F(ReportProgress, TheOptionBoxesReachTheReport)
{
    using S = CReportSelect;
    for (const long kind : {kProcess, 1L}) {
        SCOPED_TRACE(kind);
        backend_.AddResponder(S::IDD, [&](CDialogEx& dialog) {
            auto& select = dynamic_cast<CReportSelect&>(dialog);
            EXPECT_EQ(select.Control(S::kSplitM00).visible, kind == kProcess);
            EXPECT_TRUE(select.Control(S::kFeedPerMinute).checked);
            for (const UINT box : {S::kDiameterWithRadius, S::kOnlyCuttingRows, S::kFeedPerRev})
                select.FormClicked(box);
            EXPECT_FALSE(select.Control(S::kFeedPerMinute).checked) << "the feed radios are one group";
            select.OnOK();
            return INT_PTR(IDOK);
        });
        CReportSelect select(kind);
        EXPECT_EQ(select.DoModal(), IDOK);
        tagGUIPackParams items{};
        items.ints[0] = kind;
        long options = 0, decimals = 0;
        guiGetReportItem(&options, &decimals, &items);
        EXPECT_EQ(options & 0x1FF, kReportOptionDiameterWithRadius | kReportOptionOnlyCuttingRows |
                                       kReportOptionFeedPerRev | kReportOptionSplitMode);
        tagGUIPackParams header{};
        header.ints[0] = kind;
        ASSERT_EQ(guiGetReportHeader(&header), 0);
        std::vector<std::wstring> headings(header.texts, header.texts + header.leadInts[0]);
        EXPECT_NE(std::find(headings.begin(), headings.end(), L"F(mm/rev)"), headings.end());
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace
