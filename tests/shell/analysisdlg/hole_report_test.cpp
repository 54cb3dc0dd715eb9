// The hole report after holes.nc ran with the hole check on: the five holes with their
// processes and stops, the filters, the coordinate choice offered for holes drilled in a
// work coordinate, and the report table with the rows the batch's hole check writes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <fstream>
#include <sstream>

#include "analysisdlg/hole_report_dlg.h"
#include "analysisdlg/hole_report_select.h"
#include "core/program_text.h"
#include "analysisdlg/report_dlg.h"
#include "gui_hole.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

std::wstring example(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

// The CSV file's lines after its heading, CRLF taken off.
std::vector<std::string> csvRows(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);)
        rows.push_back(line.substr(0, line.find('\r')));
    if (!rows.empty())
        rows.erase(rows.begin());
    return rows;
}

// What a preview of the report shows, painted anew: how many pixels have the colour and
// the mean height (rows from the bottom) of those that have it.
struct PreviewColour {
    size_t pixels = 0;
    double meanRow = 0;
};
PreviewColour previewColour(CHoleReport& report, UINT id, const std::array<uint8_t, 3>& colour)
{
    report.RedrawPreview(id);
    PlatDrawSurface* surface = report.PreviewSurface(id);
    PreviewColour seen;
    int width = 0, height = 0;
    if (!surface || !surface->MakeCurrent())
        return seen;
    surface->Size(&width, &height);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    surface->Done();
    double rows = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (std::equal(colour.begin(), colour.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i))) {
            ++seen.pixels;
            rows += static_cast<double>(i / 4 / size_t(width));
        }
    seen.meanRow = seen.pixels ? rows / static_cast<double>(seen.pixels) : 0;
    return seen;
}

class HoleReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiSetHoleCheck(1);
        ASSERT_EQ(jobRun(example("holes.nc")), 0);
        services_.storeHoleCoord = [this](long choice) { stored_.push_back(choice); };
    }
    void TearDown() override
    {
        guiTermDll();
        AfxSetBackend(nullptr);
        EXPECT_EQ(unanswered_, L"");
    }
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    const TempFolder scratch_{"hole-report-"};
    const ExampleJob job_{};
    TxAnalysisServices services_;
    std::vector<long> stored_;
};

// Every hole listed in drilling order, the spotted ones with two processes, the stops of
// the drill's pecks; the filters choose the holes, and closing keeps the coordinate choice.
TEST_F(HoleReport, TheHolesOfTheRunAreListedWithTheirProcessesAndStops)
{
    struct Seen {
        int holes = -1, processes = -1, marks = -1;
        std::wstring firstHole[3], process[5], names;
    } all, several;
    std::vector<int> perFilter;
    bool fixed = false, coordShown = false;
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        auto& report = dynamic_cast<CHoleReport&>(dialog);
        fixed = report.CoordFixed();
        coordShown = report.Control(CHoleReport::kCoord).items.size() == 3;
        CTxListCtrlEx& holes = report.List(CHoleReport::kHoles);
        CTxListCtrlEx& processes = report.List(CHoleReport::kProcesses);
        const auto look = [&](Seen& seen) {
            seen.holes = holes.GetItemCount();
            for (int c = 0; c < 3; ++c)
                seen.firstHole[c] = holes.GetCellInfo(0, c + 2).strText;
            seen.processes = processes.GetItemCount();
            processes.Click(processes.GetItemCount() - 1, 0);
            for (int c = 0; c < 5; ++c)
                seen.process[c] = processes.GetCellInfo(processes.GetItemCount() - 1, c + 1).strText;
            seen.marks = report.List(CHoleReport::kMarks).GetItemCount();
            seen.names = report.Control(CHoleReport::kProcessNames).text;
        };
        look(all);
        EXPECT_EQ(holes.GetCellInfo(0, 0).clrBack, CHoleReport::kSelectedBack) << "the chosen hole";
        EXPECT_EQ(holes.GetCellInfo(1, 0).clrBack, CHoleReport::kDrilledBack) << "a hole with processes";
        for (int filter = 0; filter < 4; ++filter) {
            report.FormSelected(CHoleReport::kFilter, filter);
            perFilter.push_back(holes.GetItemCount());
        }
        report.FormSelected(CHoleReport::kFilter, 2);
        holes.Click(0, 0);
        look(several);
        report.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    EXPECT_EQ(all.holes, 5);
    EXPECT_EQ(all.firstHole[0], L"20.0000");
    EXPECT_EQ(all.firstHole[1], L"20.0000");
    EXPECT_EQ(all.firstHole[2], L"32.0000");
    EXPECT_EQ(all.processes, 2) << "spotted with T2, then drilled with T3";
    EXPECT_EQ(all.process[0], L"2") << "the second process, as the report and its CSV number it";
    EXPECT_EQ(all.process[1], L"T3");
    EXPECT_EQ(all.process[2], L"G83 /Z15.0000 /R32.0000");
    EXPECT_EQ(all.process[3], L"150.0000");
    EXPECT_EQ(all.process[4], L"900.0000");
    EXPECT_EQ(all.names, L"G81\r\nG83\r\n");
    EXPECT_GT(all.marks, 1) << "the drill's pecks and the bottom";
    EXPECT_EQ(perFilter, (std::vector<int>{5, 1, 4, 0}));
    EXPECT_EQ(several.holes, 4);
    EXPECT_EQ(several.processes, 2);
    EXPECT_FALSE(fixed) << "the holes were drilled in G54";
    EXPECT_TRUE(coordShown) << "program, machine zero and work coordinates";
    EXPECT_EQ(stored_, std::vector<long>{2}) << "the choice is kept when the report closes";
    EXPECT_EQ(guiGetShowHole(), 0) << "the views no longer show the holes";
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// Report opens the hole table: the nine rows (one per hole and process) the batch's hole
// check writes.
TEST_F(HoleReport, TheReportTableHoldsTheRowsTheBatchWrites)
{
    const std::wstring batchCsv = scratch_.folder() + L"/holes.csv";
    ASSERT_EQ(guiBatchHoleCheckReport(batchCsv.c_str()), 0);
    std::vector<std::string> shown;
    bool sheetShown = true;
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        backend_.AddResponder(CReport::IDD, [&](CDialogEx& table) {
            auto& report = dynamic_cast<CReport&>(table);
            sheetShown = report.IsShown(CReport::kSheet);
            for (int r = 0; r < report.RowCount(); ++r) {
                std::string line;
                for (size_t c = 0; c < report.Headings().size(); ++c)
                    line += (c ? "," : "") + platToUtf8(report.Cell(r, static_cast<int>(c)));
                shown.push_back(line);
            }
            EXPECT_EQ(report.List(CReport::kList).GetCellInfo(report.RowCount() - 1, 0).clrBack, kTxListColorUnset)
                << "the hole table's last row is a hole's, not a total";
            return INT_PTR(IDOK);
        });
        backend_.AddResponder(CHoleReportSelect::IDD, [](CDialogEx& select) {
            select.OnInitDialog();
            select.OnOK();
            return INT_PTR(IDOK);
        });
        dynamic_cast<CHoleReport&>(dialog).FormClicked(CHoleReport::kReport);
        dialog.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    EXPECT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown, csvRows(batchCsv));
    EXPECT_FALSE(sheetShown);
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

// Choosing a process has the NC panes show the block that made it: the first hole's spot is
// the G81 block, its drilling the G83 block, the second hole's spot the next X word.
TEST_F(HoleReport, AChosenProcessLeadsToItsBlock)
{
    std::vector<int> kinds;
    services_.showSourceLine = [&kinds](int kind) { kinds.push_back(kind); };
    std::vector<std::wstring> blocks;
    const auto block = [] { return prgBlockTextAt(prgPositionOf(guiGetHoleObj(nullptr)), 80); };
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        auto& report = dynamic_cast<CHoleReport&>(dialog);
        blocks.push_back(block());
        report.List(CHoleReport::kProcesses).Click(1, 0);
        blocks.push_back(block());
        report.List(CHoleReport::kHoles).Click(1, 0);
        blocks.push_back(block());
        report.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].rfind(L"G99 G81 X20. Y20.", 0), 0u) << platToUtf8(blocks[0]);
    EXPECT_EQ(blocks[1].rfind(L"G98 G83 X20. Y20.", 0), 0u) << platToUtf8(blocks[1]);
    EXPECT_EQ(blocks[2].rfind(L"X80.", 0), 0u) << platToUtf8(blocks[2]);
    EXPECT_EQ(kinds, (std::vector<int>{0x40, 0x40, 0x40}));
    EXPECT_EQ(guiGetHoleObj(nullptr), nullptr) << "the report closed";
}

// The columns chosen before the table: removing all but the first two leaves those two
// headings; a cancelled choice shows no table and keeps the columns.
TEST_F(HoleReport, TheChosenColumnsAreTheTablesColumns)
{
    tagGUIPackParams before{};
    ASSERT_EQ(guiGetHoleReportItem(&before), 0);
    std::vector<std::wstring> headings;
    int tables = 0;
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        auto& holes = dynamic_cast<CHoleReport&>(dialog);
        backend_.AddResponder(CHoleReportSelect::IDD, [](CDialogEx&) { return INT_PTR(IDCANCEL); });
        holes.FormClicked(CHoleReport::kReport);
        backend_.AddResponder(CHoleReportSelect::IDD, [](CDialogEx& dialog) {
            auto& select = dynamic_cast<CHoleReportSelect&>(dialog);
            select.OnInitDialog();
            CSelectItem& chooser = select.Chooser();
            EXPECT_GT(chooser.Rows(CSelectItem::kChosen).size(), 2u);
            select.FormClicked(CSelectItem::kRemoveAll);
            for (int pick = 0; pick < 2; ++pick) {
                select.List(CSelectItem::kAvailable).Click(0, 0);
                select.FormClicked(CSelectItem::kAddSelected);
            }
            select.OnOK();
            return INT_PTR(IDOK);
        });
        backend_.AddResponder(CReport::IDD, [&](CDialogEx& table) {
            ++tables;
            headings = dynamic_cast<CReport&>(table).Headings();
            return INT_PTR(IDOK);
        });
        holes.FormClicked(CHoleReport::kReport);
        dialog.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    EXPECT_EQ(tables, 1) << "the cancelled choice showed none";
    EXPECT_EQ(headings.size(), 2u);
    tagGUIPackParams after{};
    ASSERT_EQ(guiGetHoleReportItem(&after), 0);
    int chosen = 0;
    for (int i = 0; i < after.leadInts[0]; ++i)
        chosen += after.ints[i] >= 0 ? 1 : 0;
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace

namespace {

// The detail mode on the drilled hole's G83 (R32, Z15, 5 mm pecks): the cycle's points as
// the program gives them, the pecks 5 apart along the hole, the steps moving the tool, and
// the show elements the detail needs handed back when the report closes.
TEST_F(HoleReport, TheDetailModeListsTheCyclesPointsAndPecks)
{
    std::vector<bool> detailShown;
    services_.holeDetailShown = [&](bool shown) { detailShown.push_back(shown); };
    int redraws = 0;
    services_.redrawViews = [&] { ++redraws; };
    bool lockedBefore = false, enabledAfter = false;
    std::wstring cells[7][4], distances[3];
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        using H = CHoleReport;
        auto& report = dynamic_cast<H&>(dialog);
        EXPECT_EQ(report.Control(H::kDetail).enabled, guiEnableHoleDetail() != 0);
        lockedBefore = !report.Control(H::kStepOn).enabled && !report.Control(H::kDetailPoints).enabled;
        report.Control(H::kDetail).enabled = true; // whatever the controller answers: the mode itself
        report.List(H::kProcesses).Click(1, 0); // the G83
        report.FormClicked(H::kDetail);
        enabledAfter = report.DetailMode() && report.Control(H::kStepOn).enabled &&
                       report.Control(H::kDetailOption).enabled && report.Control(H::kDetailPoints).enabled;
        for (int r = 0; r < H::kDetailPointRows; ++r)
            for (int c = 0; c < 4; ++c)
                cells[r][c] = report.List(H::kDetailPoints).GetCellInfo(r, c).strText;
        for (int r = 0; r < H::kDetailDistanceRows; ++r)
            distances[r] = report.List(H::kDetailDistances).GetCellInfo(r, 1).strText;
        const int before = redraws;
        for (UINT step : {H::kStepFirst, H::kStepOn, H::kStepBack, H::kStepLast})
            report.FormClicked(step);
        EXPECT_EQ(redraws, before + 4) << "every step shows the tool where it moved";
        report.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    EXPECT_TRUE(lockedBefore) << "the detail controls wait for the detail mode";
    EXPECT_TRUE(enabledAfter);
    const auto z = [&](int row) { return std::wcstod(cells[row][3].c_str(), nullptr); };
    EXPECT_EQ(cells[1][0], L"R");
    EXPECT_EQ(cells[3][0], L"") << "the gap between the cycle's points and the pecks";
    EXPECT_EQ(cells[3][3], L"");
    EXPECT_NEAR(z(1) - z(2), 32.0 - 15.0, 1e-6) << "R32 to Z15";
    EXPECT_NEAR(z(0) - z(1), 50.0 - 32.0, 1e-6) << "the initial level Z50";
    EXPECT_NEAR(z(1) - z(4), 5.0, 1e-6) << "the first peck 5 below R";
    EXPECT_NEAR(z(4) - z(5), 5.0, 1e-6);
    EXPECT_NEAR(z(5) - z(6), 5.0, 1e-6);
    for (const std::wstring& d : distances)
        EXPECT_NEAR(std::abs(std::wcstod(d.c_str(), nullptr)), 5.0, 1e-6) << platToUtf8(d);
    EXPECT_EQ(detailShown, (std::vector<bool>{true, false})) << "once on, given back at the close";
}

// The pecks and the distances between them are shown greyed for a cycle without pecks (the
// spot drill's G81) and live for the G83; along the hole's axis only the depth column stays.
TEST_F(HoleReport, ThePecksAreGreyedForACycleThatDoesNotPeck)
{
    using H = CHoleReport;
    struct Seen {
        bool pointsLive[H::kDetailPointRows] = {}, distancesLive[H::kDetailDistanceRows] = {};
    } spot, pecked;
    bool xyAlongAxis = true, zAlongAxis = false;
    backend_.AddResponder(H::IDD, [&](CDialogEx& dialog) {
        auto& report = dynamic_cast<H&>(dialog);
        report.Control(H::kDetail).enabled = true; // whatever the controller answers
        report.FormClicked(H::kDetail);
        const auto look = [&](int process, Seen& seen) {
            report.List(H::kProcesses).Click(process, 0);
            for (int r = 0; r < H::kDetailPointRows; ++r)
                seen.pointsLive[r] = report.List(H::kDetailPoints).GetCellInfo(r, 3).bEnabled;
            for (int r = 0; r < H::kDetailDistanceRows; ++r)
                seen.distancesLive[r] = report.List(H::kDetailDistances).GetCellInfo(r, 1).bEnabled;
        };
        look(0, spot);
        look(1, pecked);
        report.FormSelected(H::kDetailOption, 1);
        xyAlongAxis = report.List(H::kDetailPoints).GetCellInfo(4, 1).bEnabled ||
                      report.List(H::kDetailPoints).GetCellInfo(1, 2).bEnabled;
        zAlongAxis = report.List(H::kDetailPoints).GetCellInfo(4, 3).bEnabled;
        report.OnOK();
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    for (int r = 0; r < H::kDetailPointRows; ++r) {
        EXPECT_EQ(spot.pointsLive[r], r <= 3) << "G81, row " << r;
        EXPECT_TRUE(pecked.pointsLive[r]) << "G83, row " << r;
    }
    for (int r = 0; r < H::kDetailDistanceRows; ++r) {
        EXPECT_FALSE(spot.distancesLive[r]) << "G81, distance " << r;
        EXPECT_TRUE(pecked.distancesLive[r]) << "G83, distance " << r;
    }
    EXPECT_FALSE(xyAlongAxis);
    EXPECT_TRUE(zAlongAxis);
}

// The hole preview draws each process of the chosen hole in its own colour (the spot drill
// first, then the drill); the cycle preview, live in the detail mode, moves the tool down
// the hole as the steps go from the initial level to R and on to the first peck.
TEST_F(HoleReport, ThePreviewsShowTheChosenHoleAndTheToolWhereTheStepsLeftIt)
{
    constexpr std::array<uint8_t, 3> kFirstProcess{0, 120, 255}, kSecondProcess{0, 180, 0}, kTool{0, 220, 0};
    PreviewColour spotted[2], centre[2], tool[3];
    bool cycleLockedBefore = false, cycleLiveAfter = false, opened = false;
    backend_.AddResponder(CHoleReport::IDD, [&](CDialogEx& dialog) {
        using H = CHoleReport;
        auto& report = dynamic_cast<H&>(dialog);
        opened = report.HolePreview().PreviewId() >= 0 && report.CyclePreview().PreviewId() >= 0;
        spotted[0] = previewColour(report, H::kHolePreview, kFirstProcess);
        spotted[1] = previewColour(report, H::kHolePreview, kSecondProcess);
        report.List(H::kHoles).Click(4, 0); // the centre: drilled only
        centre[0] = previewColour(report, H::kHolePreview, kFirstProcess);
        centre[1] = previewColour(report, H::kHolePreview, kSecondProcess);
        report.List(H::kHoles).Click(0, 0);
        report.List(H::kProcesses).Click(1, 0); // the G83
        cycleLockedBefore = !report.Control(H::kCyclePreview).enabled;
        report.Control(H::kDetail).enabled = true; // whatever the controller answers
        report.FormClicked(H::kDetail);
        cycleLiveAfter = report.Control(H::kCyclePreview).enabled;
        report.FormClicked(H::kStepFirst);
        tool[0] = previewColour(report, H::kCyclePreview, kTool);
        report.FormClicked(H::kStepOn);
        tool[1] = previewColour(report, H::kCyclePreview, kTool);
        report.FormClicked(H::kStepOn);
        tool[2] = previewColour(report, H::kCyclePreview, kTool);
        report.OnOK();
        opened = opened && report.HolePreview().PreviewId() < 0 && report.CyclePreview().PreviewId() < 0;
        return INT_PTR(IDOK);
    });
    CHoleReport(services_).DoModal();
    EXPECT_TRUE(opened) << "both previews open with the report and end with it";
    EXPECT_GT(spotted[0].pixels, 0u);
    EXPECT_GT(spotted[1].pixels, 0u) << "a spotted hole was drilled after";
    EXPECT_GT(centre[0].pixels, 0u);
    EXPECT_EQ(centre[1].pixels, 0u) << "the centre hole has one process";
    EXPECT_TRUE(cycleLockedBefore);
    EXPECT_TRUE(cycleLiveAfter);
    for (const PreviewColour& at : tool)
        ASSERT_GT(at.pixels, 0u);
    EXPECT_GT(tool[0].meanRow, tool[1].meanRow) << "from the initial level Z50 down to R32";
    EXPECT_GT(tool[1].meanRow, tool[2].meanRow) << "and on to the first peck, Z27";
}

} // namespace
