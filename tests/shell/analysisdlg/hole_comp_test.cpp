// The hole comparison after the example's bolt circle was drilled by G81 with the hole check
// on, against the drawing's layer of its centres (one 0.02 off the drilled hole, two
// positions without a hole): the direction and the layers offered, the results under each
// filter with their counts, the processes of a result, and the tolerance as it is taken.
#include <gtest/gtest.h>

#include <set>

#include "analysisdlg/hole_comp_dlg.h"
#include "core/program_text.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// The fixture runs the engine for real and drives the dialog by calling its handlers, without a
// window. SetUp drills the circle, loads the drawing and fills the services the dialog calls back;
// each test then builds its own dialog from them. Boxes are answered from scripts queued
// beforehand, and whatever stays unanswered gathers in a string that TearDown expects to be empty.
// The engine, the backend pointer and the comparison's tolerance live outside the fixture object,
// so they are set and undone around every test.
class HoleComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        // Installed before the backend goes live, so that a box raised during the rest of SetUp is
        // noted as well.
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobCoarsestFineness()), 0);
        // The check has to be on before jobRun, as the holes are gathered from that run.
        guiSetHoleCheck(1);
        const std::wstring program = scratch_.file(L"bolt.nc");
        writeBytes(program, jobBoltCircleByG81());
        ASSERT_EQ(jobRun(program), 0);
        ASSERT_EQ(guiLoadDxfDisplay(platFromUtf8(TX_DXF_DATA_DIR "/bolt_circle.dxf").c_str(), 1), 0);
        services_.formatNumber = [](double value) { return std::to_wstring(value); };
        // Six decimals with the trailing zeros cut: 0.01 goes from "0.010000" to "0.01". The
        // decimal point stops the trimming, so 10 becomes "10." and then "10", keeping its own
        // zero.
        services_.formatTrimmed = [](double value) {
            std::wstring text = std::to_wstring(value);
            text.erase(text.find_last_not_of(L'0') + 1);
            if (text.back() == L'.')
                text.pop_back();
            return text;
        };
        services_.storeHoleCompTolerance = [this](const std::wstring& tolerance) { stored_.push_back(tolerance); };
        // The tolerance belongs to the engine's comparison object, not to the dialog, so each test
        // starts from 0.01 here. That is below the 0.02 offset, which keeps the displaced centre
        // unmatched.
        guiGetHoleCompareInstance()->SetTolerance(0.01);
    }
    // Runs even when an ASSERT ended SetUp early, so it may meet an engine that was only partly
    // set up.
    void TearDown() override
    {
        guiSetHoleCheck(0);
        guiAllUnloadDxfDisplay();
        guiTermDll();
        // The backend is a member and dies after TearDown, so the global pointer to it must be
        // cleared first; it stays set until the engine has ended.
        AfxSetBackend(nullptr);
        EXPECT_EQ(unanswered_, L"");
    }
    // The layer list's row of the layer name, -1 when it is not listed.
    static int layerRow(const CHoleComp& dialog, const wchar_t* name)
    {
        const std::vector<txDxfLayerDraw>& table = *guiGetDxfLayerDraw();
        // Layers() holds indexes into the engine's layer table, so a row of the list and an index
        // of the table are different numbers.
        const std::vector<long>& layers = const_cast<CHoleComp&>(dialog).LayerPage().Layers();
        for (size_t row = 0; row < layers.size(); ++row)
            if (table[layers[row]].name == name)
                return static_cast<int>(row);
        return -1;
    }
    // The layers' list is the drawing page's, the others the dialog's own.
    static constexpr UINT kLayers = CHoleCompDxfLayer::kLayers;
    static CTxListCtrlEx& list(CHoleComp& dialog, UINT id)
    {
        return id == kLayers ? dialog.LayerPage().List(id) : dialog.List(id);
    }
    static void click(CHoleComp& dialog, UINT id, int row) { list(dialog, id).Click(row, 0); }
    static std::wstring cell(CHoleComp& dialog, UINT id, int row, int column)
    {
        return list(dialog, id).GetCellInfo(row, column).strText;
    }

    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    const TempFolder scratch_{"hole-comparison-"};
    TxAnalysisServices services_;
    std::vector<std::wstring> stored_;
};

TEST_F(HoleComparison, TheBoltCircleAgainstItsDrawnCentres)
{
    CHoleComp dialog(services_);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.List(CHoleComp::kDirections).GetItemCount(), 1);
    EXPECT_EQ(cell(dialog, CHoleComp::kDirections, 0, 1), L"6");
    EXPECT_EQ(cell(dialog, CHoleComp::kDirections, 0, 4), std::to_wstring(1.0));
    EXPECT_EQ(dialog.Control(CHoleComp::kTolerance).text, L"0.01");
    EXPECT_TRUE(dialog.Results().empty()) << "nothing compared yet";
    const int layer = layerRow(dialog, L"HOLES");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(cell(dialog, kLayers, layer, 1), L"8");
    click(dialog, kLayers, layer);

    // Comparing ends in a box, and its answer must be queued before the click.
    backend_.ScriptBox(40073, IDOK);
    dialog.OnButton(CHoleComp::kCompare);
    EXPECT_EQ(dialog.Control(CHoleComp::kErrorCount).text, L"Differences : 4");
    // Of 6 holes and 8 drawn centres 5 pair up. The displaced pair counts twice, once as the hole
    // left over (6 - 5 = 1) and once among the centres left over (8 - 5 = 3), giving 4 differences
    // and 5 + 4 = 9 rows.
    EXPECT_EQ(dialog.Control(CHoleComp::kFilter).items,
              (std::vector<std::wstring>{L"Every difference : 4", L"No drawn position : 1", L"DXF : 3", L"Matched : 5",
                                         L"Everything : 9"}));
    // each filter's rows with their verdicts
    const struct {
        int filter;
        size_t rows;
        const wchar_t* verdict;
    } filters[] = {{CHoleComp::kHolesOnly, 1, L"No drawn position"},
                   {CHoleComp::kDrawingOnly, 3, L"DXF"},
                   {CHoleComp::kMatched, 5, L"-"},
                   {CHoleComp::kAll, 9, nullptr}};
    for (const auto& f : filters) {
        dialog.FormSelected(CHoleComp::kFilter, f.filter);
        // Fatal on purpose: the loop below reads a cell of every expected row.
        ASSERT_EQ(dialog.Shown().size(), f.rows) << f.filter;
        EXPECT_EQ(dialog.List(CHoleComp::kResults).GetItemCount(), static_cast<int>(f.rows));
        // The null verdict of kAll skips the loop, because its rows carry different verdicts.
        for (size_t row = 0; f.verdict && row < f.rows; ++row)
            EXPECT_EQ(cell(dialog, CHoleComp::kResults, static_cast<int>(row), 1), f.verdict) << f.filter;
    }

    // a drilled hole's processes: T3's drilling; a drawn position without a hole has none
    dialog.FormSelected(CHoleComp::kFilter, CHoleComp::kMatched);
    // No result was clicked: choosing the filter already selects one and fills its processes.
    EXPECT_EQ(dialog.Processes(), std::vector<long>{3});
    EXPECT_EQ(cell(dialog, CHoleComp::kProcesses, 0, 1), L"3");
    dialog.FormSelected(CHoleComp::kFilter, CHoleComp::kDrawingOnly);
    EXPECT_TRUE(dialog.Processes().empty());
    click(dialog, CHoleComp::kResults, 2);
    EXPECT_EQ(dialog.Shown().size(), 3u);
    EXPECT_EQ(dialog.List(CHoleComp::kResults).GetCellInfo(2, 0).clrBack, CHoleComp::kMismatchSelectedBack);
    EXPECT_EQ(dialog.List(CHoleComp::kResults).GetCellInfo(0, 0).clrBack, CHoleComp::kDrawingOnlyBack);

    // a wider tolerance finds the hole 0.02 off
    dialog.FormTyped(CHoleComp::kTolerance, L"0.05");
    EXPECT_EQ(stored_, std::vector<std::wstring>{L"0.05"});
    dialog.FormSelected(CHoleComp::kFilter, CHoleComp::kMismatches);
    backend_.ScriptBox(40073, IDOK);
    dialog.OnButton(CHoleComp::kCompare);
    // At 0.05 the displaced pair matches: 6 matched, 8 - 6 = 2 centres left over and 6 + 2 = 8
    // rows. A filter with no rows shows its name without a count.
    EXPECT_EQ(dialog.Control(CHoleComp::kFilter).items,
              (std::vector<std::wstring>{L"Every difference : 2", L"No drawn position", L"DXF : 2", L"Matched : 6",
                                         L"Everything : 8"}));
    dialog.OnOK();
}

// Show the NC line of a matched hole's process leads to the block that drilled it, each
// hole its own; a drawn position without a hole has no process to show.
TEST_F(HoleComparison, AProcessLeadsToTheBlockThatDrilledIt)
{
    std::vector<int> kinds;
    services_.showSourceLine = [&kinds](int kind) { kinds.push_back(kind); };
    CHoleComp dialog(services_);
    dialog.OnInitDialog();
    click(dialog, kLayers, layerRow(dialog, L"HOLES"));
    backend_.ScriptBox(40073, IDOK);
    dialog.OnButton(CHoleComp::kCompare);
    dialog.FormSelected(CHoleComp::kFilter, CHoleComp::kMatched);
    // A set drops repeats, so its size equals the number of results only if no two holes lead to
    // the same block.
    std::set<std::wstring> blocks;
    for (int row = 0; row < static_cast<int>(dialog.Shown().size()); ++row) {
        click(dialog, CHoleComp::kResults, row);
        dialog.FormClicked(CHoleComp::kShowLine);
        const std::wstring block =
            prgBlockTextAt(prgPositionOf(guiGetHoleCompareObj(nullptr)), 80);
        // rfind from position 0 can match only at the start, so this tests a prefix. The cycle is
        // modal: one block names G81 and the following holes need just their X word.
        EXPECT_TRUE(block.rfind(L"X", 0) == 0 || block.rfind(L"G98 G81 X", 0) == 0) << platToUtf8(block);
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), dialog.Shown().size()) << "each hole its own block";
    dialog.List(CHoleComp::kProcesses).DoubleClick(0);
    // A double click on a process does the same as the button, hence one call more than there are
    // results: 5 + 1 = 6.
    EXPECT_EQ(kinds, std::vector<int>(dialog.Shown().size() + 1, 0x100));

    dialog.FormSelected(CHoleComp::kFilter, CHoleComp::kDrawingOnly);
    EXPECT_FALSE(dialog.Control(CHoleComp::kShowLine).enabled);
    EXPECT_EQ(guiGetHoleCompareObj(nullptr), nullptr);
    dialog.OnOK();
}

TEST_F(HoleComparison, ARefusedToleranceLeavesTheOneInForce)
{
    CHoleComp dialog(services_);
    dialog.OnInitDialog();
    for (const wchar_t* typed : {L"0", L"-1", L"not a number"}) {
        dialog.FormTyped(CHoleComp::kTolerance, typed);
        // The refused text is replaced by the value in force, written by formatNumber as
        // "0.010000", not in the trimmed form the field opens with.
        EXPECT_EQ(dialog.Control(CHoleComp::kTolerance).text, std::to_wstring(0.01)) << typed;
    }
    EXPECT_TRUE(stored_.empty()) << "nothing refused is kept in the settings";
    // Zero is refused here too, so the call serves as a read of the engine's own tolerance.
    EXPECT_DOUBLE_EQ(guiGetHoleCompareInstance()->SetTolerance(0), 0.01);
}

TEST_F(HoleComparison, WithoutALayerNothingIsCompared)
{
    guiAllUnloadDxfDisplay();
    CHoleComp dialog(services_);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.LayerPage().Layers().empty());
    // With no script queued, a box here would be noted as unanswered and fail the test in
    // TearDown.
    dialog.OnButton(CHoleComp::kCompare); // no box: nothing ran
    EXPECT_TRUE(dialog.Results().empty());
    EXPECT_EQ(dialog.Control(CHoleComp::kErrorCount).text, L"");
    EXPECT_EQ(dialog.Control(CHoleComp::kFilter).items[CHoleComp::kAll], L"Everything");
}

} // namespace
