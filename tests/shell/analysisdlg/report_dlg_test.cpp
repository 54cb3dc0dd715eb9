// The report table and the report times after the example job ran through the run driver:
// the times the engine summed, the cutting history's rows oldest first with the total row
// last in its own colours, its CSV the same file the batch writes, the reset, and the
// buttons each report kind offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "analysisdlg/report_dlg.h"
#include "analysisdlg/report_reset_dlg.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// Numbers of the two message texts the tests script. The first box is answered with Yes to open
// the saved file, and the second follows when the opener returns false.
constexpr UINT kTextOpenIt = 40017, kTextNotOpened = 40074;

// Reads the whole file as raw bytes, so line ends count in a comparison. A file that cannot be
// opened gives an empty string, so two missing files would compare equal; a caller comparing files
// also has to check that one is not empty.
std::string fileText(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets its own engine run of the example job and a strict headless backend. The services
// given to the dialogs are replaced by lambdas that record what was asked and answer from the
// members below, so a test steers a dialog by setting those members before it clicks.
class ReportDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here or further down skips the test body, but TearDown still runs.
        ASSERT_FALSE(scratch_.folder().empty());
        // Boxes and dialogs without a scripted answer are gathered as text instead of stopping the
        // run; TearDown fails the test if any were gathered.
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        // Cleared after the load and before the run, so the times the tests expect come from this
        // one run.
        guiClearReport();
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        int32_t minutes = kTimeUnitMinutesForTest;
        guiSetTimeSetting(&minutes);
        services_.showErrors = [this] { ++errorsShown_; };
        // The path is read from savePath_ at the moment of the call, so a test may change it
        // between two dialogs of the same fixture.
        services_.chooseSavePath = [this](CWnd*, int kind, const std::wstring& proposal) {
            savedKinds_.push_back(kind);
            proposals_.push_back(proposal);
            return savePath_;
        };
        // The path is recorded even when the answer is false.
        services_.openFile = [this](const std::wstring& path) {
            opened_ = path;
            return openSucceeds_;
        };
    }
    void TearDown() override
    {
        // The engine is ended while the backend is still installed, so a message raised during
        // shutdown is still gathered. The backend is detached before the fixture destroys it, and
        // the gathered text is compared last.
        guiTermDll();
        AfxSetBackend(nullptr);
        EXPECT_EQ(unanswered_, L"");
    }
    // The cutting history built with its stored items, as the batch's REPORT time does.
    static bool chooseHistory(CWnd*)
    {
        // The first integer names the report kind. The engine fills in options, decimals and items
        // for it, and they go straight back unchanged. The unused window parameter gives the
        // function the signature the times dialog calls.
        tagGUIPackParams items{};
        items.ints[0] = CReport::kCuttingHistory;
        long options = 0, decimals = 0;
        guiGetReportItem(&options, &decimals, &items);
        return guiSetReportItem(options, decimals, &items) == 0;
    }
    // The column of the heading, -1 without it.
    static int column(const CReport& report, const std::wstring& heading)
    {
        // The match is exact, spaces included: the table's heading is "Cutting time(min)", while
        // the label in the times dialog reads "Cutting time (min)".
        const auto& headings = report.Headings();
        const auto at = std::find(headings.begin(), headings.end(), heading);
        return at == headings.end() ? -1 : static_cast<int>(at - headings.begin());
    }

    static constexpr int32_t kTimeUnitMinutesForTest = 1;
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    const TempFolder scratch_{"report-dlg-"};
    const ExampleJob job_{};
    TxAnalysisServices services_;
    int errorsShown_ = 0;
    std::wstring savePath_, opened_;
    bool openSucceeds_ = true;
    std::vector<int> savedKinds_;
    std::vector<std::wstring> proposals_;
};

// Report times > Cutting history after the example job: the times of the run, the rows
// of T1 and T3 oldest first, the total last in white on green, the CSV equal to the
// batch's; Reset then clears the times.
TEST_F(ReportDialogs, TheTimesLeadToTheCuttingHistoryWhoseCsvIsTheBatchs)
{
    savePath_ = scratch_.folder() + L"/dialog.csv";
    const std::wstring batchCsv = scratch_.folder() + L"/batch.csv";
    std::vector<std::wstring> timesBefore, timesAfter, labels;
    std::vector<std::vector<std::wstring>> rows;
    std::vector<TXLISTCELLINFO> lastRow;
    int sheets = -1;
    bool sheetShown = false, toolFileShown = true, csvEnabled = false;
    // Entered second, although it is registered first: DoModal at the end runs the times dialog's
    // responder, and its click on the history button opens this dialog. Values are mostly copied
    // out to the locals above and checked after both dialogs have closed.
    backend_.AddResponder(CReport::IDD, [&](CDialogEx& dialog) {
        auto& report = dynamic_cast<CReport&>(dialog);
        EXPECT_EQ(report.GetWindowText(), L"Cutting history");
        sheets = report.SheetCount();
        sheetShown = report.IsShown(CReport::kSheet);
        toolFileShown = report.IsShown(CReport::kSaveTools);
        csvEnabled = report.Control(CReport::kSaveCsv).enabled;
        // Columns are found by heading, so the test does not depend on their position in the
        // table.
        const int tool = column(report, L"Tool"), cutting = column(report, L"Cutting time(min)");
        CTxListCtrlEx& list = report.List(CReport::kList);
        // The loop takes in the total row too, which is why the expected rows end with an empty
        // tool name.
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back({report.Cell(r, tool), report.Cell(r, cutting)});
        for (int c = 0; c < 2; ++c)
            lastRow.push_back(list.GetCellInfo(list.GetItemCount() - 1, c));
        // Scripted before the click, because the question comes up while FormClicked is still
        // running.
        backend_.ScriptBox(kTextOpenIt, IDYES);
        report.FormClicked(CReport::kSaveCsv);
        return INT_PTR(IDOK);
    });
    backend_.AddResponder(CReportReset::IDD, [&](CDialogEx& dialog) {
        auto& times = dynamic_cast<CReportReset&>(dialog);
        for (UINT id : {CReportReset::kTotal, CReportReset::kCutting, CReportReset::kRapid, CReportReset::kOther})
            timesBefore.push_back(times.Control(id).text);
        labels.push_back(times.Control(CReportReset::kCuttingLabel).text);
        // The call returns after the report dialog has closed, so dialog.csv has been written by
        // the time the batch's file is made.
        times.FormClicked(CReportReset::kHistoryReport);
        // the batch's output of the same report, for the comparison
        chooseHistory(nullptr);
        // Written before Reset is clicked, while the figures of the run still stand.
        EXPECT_EQ(guiOutputCSVReport(batchCsv.c_str()), 0);
        times.FormClicked(CReportReset::kReset);
        for (UINT id : {CReportReset::kTotal, CReportReset::kCutting, CReportReset::kRapid, CReportReset::kOther})
            timesAfter.push_back(times.Control(id).text);
        return INT_PTR(IDOK);
    });
    CReportReset(services_, chooseHistory).DoModal();

    // Total, cutting, rapid and other, in minutes: 1.8697 + 0.0172 + 0.1667 = 2.0536.
    EXPECT_EQ(timesBefore, (std::vector<std::wstring>{L"2.0536", L"1.8697", L"0.0172", L"0.1667"}));
    EXPECT_EQ(labels, std::vector<std::wstring>{L"Cutting time (min)"});
    EXPECT_EQ(timesAfter, std::vector<std::wstring>(4, L"0.0000")) << "the reset cleared the sums";
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(sheetShown) << "the process report and the history choose a tool file";
    EXPECT_FALSE(toolFileShown) << "the optimised tool file belongs to the tile-stock editions";
    EXPECT_TRUE(csvEnabled);
    // The total row agrees with its parts, 1.3897 + 0.4800 = 1.8697, and with the cutting time in
    // the times dialog.
    const std::vector<std::vector<std::wstring>> expected = {
        {L"T1", L"1.3897"}, {L"T3", L"0.4800"}, {L"", L"1.8697"}};
    EXPECT_EQ(rows, expected) << "oldest first, the total last";
    // Without both cells the loop below would check too little and still pass.
    ASSERT_EQ(lastRow.size(), 2u);
    for (const TXLISTCELLINFO& cell : lastRow) {
        EXPECT_EQ(cell.clrBack, CReport::kTotalBack);
        EXPECT_EQ(cell.clrText, CReport::kMarkedText);
        EXPECT_EQ(cell.nFormat, 2) << "right-aligned";
    }
    // One element also means the save path was asked for once.
    EXPECT_EQ(savedKinds_, std::vector<int>{13}) << "the CSV report's file kind";
    EXPECT_EQ(opened_, savePath_) << "Yes opened the file";
    // Needed beside the comparison that follows, which two unreadable files would pass.
    EXPECT_FALSE(fileText(savePath_).empty());
    EXPECT_EQ(fileText(savePath_), fileText(batchCsv));
    EXPECT_EQ(errorsShown_, 1) << "the tool report after the history has no run log to go to here";
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// The times and their labels follow the engine's time-display unit; hours, minutes and
// seconds carry no unit word.
TEST_F(ReportDialogs, TheTimesAreShownInTheEnginesUnit)
{
    // One run in four units: 123.2160 s / 60 = 2.0536 min and / 3600 = 0.0342 h. As a clock time
    // it is 2 minutes 3 seconds with the fraction dropped. The last label keeps the blank that
    // stands before a unit word in the others.
    struct Case {
        int32_t unit;
        std::wstring label, total;
    } cases[] = {{0, L"Total time (s)", L"123.2160"},
                 {1, L"Total time (min)", L"2.0536"},
                 {2, L"Total time (h)", L"0.0342"},
                 {3, L"Total time ", L"00:02:03"}};
    for (const Case& c : cases) {
        // Set before the dialog is built, and nothing is run again: the stored times are only
        // shown differently.
        guiSetTimeSetting(&c.unit);
        backend_.AddResponder(CReportReset::IDD, [&](CDialogEx& dialog) {
            auto& times = dynamic_cast<CReportReset&>(dialog);
            EXPECT_EQ(times.Control(CReportReset::kTotalLabel).text, c.label);
            EXPECT_EQ(times.Control(CReportReset::kTotal).text, c.total);
            EXPECT_TRUE(times.Control(CReportReset::kTotal).readOnly);
            return INT_PTR(IDOK);
        });
        CReportReset(services_, chooseHistory).DoModal();
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// What each kind offers: the tool-file sheets and the optimised tool file only where the
// kind and the edition have them; an empty table offers no CSV.
TEST_F(ReportDialogs, EachKindOffersItsOwnButtons)
{
    // The two history rows differ in the edition alone, which decides whether the optimised tool
    // file is shown. The holders row has the same edition as the first of them and still hides it,
    // so the kind counts as well.
    struct Case {
        long kind;
        DWORD edition;
        bool sheetShown, toolFileShown, csvEnabled;
    } cases[] = {
        {CReport::kProcess, 0, true, false, true},
        {CReport::kCuttingHistory, 0x10, true, true, true},
        {CReport::kCuttingHistory, 0x1, true, false, true},
        {CReport::kHolders, 0x10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", edition " << c.edition);
        // Only the process report and the history get their items chosen here; the holders report
        // is opened without. The comparison relies on the numeric order of the kind constants, so
        // a new kind has to be placed with that in mind.
        if (c.kind <= CReport::kCuttingHistory) {
            tagGUIPackParams items{};
            items.ints[0] = static_cast<int32_t>(c.kind);
            long options = 0, decimals = 0;
            guiGetReportItem(&options, &decimals, &items);
            ASSERT_EQ(guiSetReportItem(options, decimals, &items), 0);
        }
        // The edition has to be in the services before CReport is constructed from them below.
        services_.edition = c.edition;
        backend_.AddResponder(CReport::IDD, [&](CDialogEx& dialog) {
            auto& report = dynamic_cast<CReport&>(dialog);
            EXPECT_EQ(report.IsShown(CReport::kSheet), c.sheetShown);
            EXPECT_EQ(report.IsShown(CReport::kSaveTools), c.toolFileShown);
            // The enabled state matters only where the button is shown, so this line tests the
            // second case and passes for the others.
            EXPECT_FALSE(report.Control(CReport::kSaveTools).enabled && c.toolFileShown)
                << "the engine offers no optimised tool file here";
            EXPECT_EQ(report.Control(CReport::kSaveCsv).enabled, c.csvEnabled);
            return INT_PTR(IDOK);
        });
        CReport(c.kind, services_).DoModal();
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// A CSV that cannot be written shows the engine's errors and asks nothing; a file no
// program opens is said so.
TEST_F(ReportDialogs, ACsvFailureIsShownAndSoIsAFileNoProgramOpens)
{
    // CReport is opened directly here, without the times dialog that would otherwise choose the
    // history first.
    ASSERT_TRUE(chooseHistory(nullptr));
    struct Case {
        std::wstring path;
        bool written;
    } cases[] = {{scratch_.folder() + L"/no-such-folder/x.csv", false}, {scratch_.folder() + L"/x.csv", true}};
    // Holds for both cases but takes effect in the second, since the first never gets as far as
    // opening a file.
    openSucceeds_ = false;
    for (const Case& c : cases) {
        errorsShown_ = 0;
        savePath_ = c.path;
        // The boxes are scripted in the order they appear: open it, Yes, then the notice that it
        // was not opened. The failing case scripts none, so a question asked there would end up in
        // unanswered_ and fail TearDown.
        if (c.written) {
            backend_.ScriptBox(kTextOpenIt, IDYES);
            backend_.ScriptBox(kTextNotOpened, IDOK);
        }
        backend_.AddResponder(CReport::IDD, [&](CDialogEx& dialog) {
            dynamic_cast<CReport&>(dialog).FormClicked(CReport::kSaveCsv);
            return INT_PTR(IDOK);
        });
        CReport(CReport::kCuttingHistory, services_).DoModal();
        EXPECT_EQ(errorsShown_, c.written ? 0 : 1) << platToUtf8(c.path);
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace
