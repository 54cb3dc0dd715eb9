// The NC pane of a channel over the real engine: the example job loaded as a user opens it,
// the executing-line mark following one-block steps into the bolt-circle macro and back,
// a breakpoint set in the pane stopping the continuous run, tabs per program, the search
// through the channel's programs and the breakpoint on every found line, the find and
// renumbering dialogs answered as a user would, and the save question only after an edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/program_text.h"
#include "core/run_state.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_ncedit.h"
#include "gui_status.h"
#include "gui_work_recorder.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "nc_data.h"
#include "ncpanes/nc_arrange_dlg.h"
#include "ncpanes/nc_find_dlg.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "plat_text.h"
#include "session/work_recorder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

CNcDataManager& store() { return CNcDataManager::GetInstance(); }

// The main window as the panes see it: the state words and a window that takes the find
// dialog's messages to the manager, as the frame does.
class PaneHost : public CNcPaneHost {
public:
    uint32_t BusyFlags() const override { return busy; }
    uint32_t ViewFlags() const override { return 0; }
    uint32_t ModeFlags() const override { return 0; }
    HWND MainWindow() const override { return window; }
    void ShowErrorList() override {}
    void ProgramsChanged(int channel) override { changed.push_back(channel); }
    void SetCurrentProgram(int, int) override {}
    void RedrawViews() override {}
    void OpenEditorSettings() override {}
    void OpenCodeList() override {}
    bool TranslateMainKey(WPARAM, bool, bool) override { return false; }
    std::wstring AskSavePath(int) override { return {}; }

    uint32_t busy = 0;
    HWND window = nullptr;
    std::vector<int> changed;
};

class NcPane : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetBackend(&backend_);
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        store().Initialize();
        program_ = scratch_.folder() + L"/job.nc";
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "job.nc", platToUtf8(program_));
        host_.window = platCreateWindow([this](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
            CNcFindReplace* dialog = manager_ ? manager_->OpenFindDialog() : nullptr;
            if (!dialog)
                return 0;
            if (message == WM_NC_FIND && lParam == 1)
                manager_->FindFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags());
            if (message == WM_NC_MARK_FOUND)
                return manager_->MarkFoundFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags());
            return 0;
        });
        manager_ = std::make_unique<CNcStatManager>(&host_);
        ASSERT_TRUE(manager_->CreateChannelPane(ID_NC_PANE_FIRST));
        pane_ = manager_->GetPane(0);
        // as the window opens a program: the engine's run buffer, then the pane's tab
        ASSERT_GE(guiFileOpenNc(0, 0, program_.c_str()), 0);
        ASSERT_EQ(manager_->OpenFiles(0, 0, {program_}), 0);
        treset_sw(0);
    }
    void TearDown() override
    {
        manager_.reset();
        DestroyWindow(host_.window);
        AfxSetBackend(nullptr);
        store().Initialize();
    }
    CNcBuffer& Buffer(int tab = 0) { return pane_->GetDoc(tab)->GetBuffer(); }
    int Marked() { return Buffer().GetExecLine(); }
    std::wstring MarkedText() { return Buffer().GetLine(Marked()); }
    // The block the engine reports in execution, as the status bar shows it.
    static std::wstring BlockInExecution()
    {
        wchar_t line[512] = {};
        guiStatNC_GetStatusLine(line, 512);
        return line;
    }
    void Step()
    {
        blockexec();
        manager_->FollowRun(true);
    }
    int LineOf(const std::wstring& text)
    {
        for (int line = 0; line < Buffer().GetLineCount(); ++line)
            if (Buffer().GetLine(line).find(text) == 0)
                return line;
        return -1;
    }
    std::wstring StoreText()
    {
        std::wstring all, line;
        for (int i = 0; store().GetLine(0, 0, i, line); ++i)
            all += line + L"\n";
        return all;
    }

    HeadlessBackend backend_{TxModalPolicy::Strict};
    const TempFolder scratch_{"ncpane-"};
    ExampleJob job_;
    std::wstring program_;
    PaneHost host_;
    std::unique_ptr<CNcStatManager> manager_;
    CNcStatWnd* pane_ = nullptr;
};

TEST_F(NcPane, TheMarkIsOnTheBlockJustRunAndFollowsTheMacroCallIntoItsProgramAndBack)
{
    ASSERT_EQ(pane_->GetTabCount(), 1);
    EXPECT_EQ(pane_->Tabs().GetLabel(0).find(L"job.nc") != std::wstring::npos, true) << pane_->Tabs().GetLabel(0);
    for (int i = 0; i < 10; ++i) {
        Step();
        ASSERT_GE(Marked(), 0) << "step " << i;
        EXPECT_NE(BlockInExecution().find(MarkedText()), std::wstring::npos) << BlockInExecution() << " | " << MarkedText();
        EXPECT_EQ(Buffer().GetLineFlags(Marked()) & kNcLineExec, kNcLineExec);
    }
    const int call = LineOf(L"G65 P9010");
    const int macro = LineOf(L"O9010");
    const int end = LineOf(L"M30");
    ASSERT_GT(call, 0);
    ASSERT_GT(macro, end);
    bool wasInMacro = false, backAfterIt = false;
    for (int i = 0; i < 400 && !(Marked() == end); ++i) {
        Step();
        if (Marked() > macro)
            wasInMacro = true;
        else if (wasInMacro && Marked() > call && Marked() <= end)
            backAfterIt = true;
        // one line carries the mark
        int marks = 0;
        for (int line = 0; line < Buffer().GetLineCount(); ++line)
            marks += (Buffer().GetLineFlags(line) & kNcLineExec) ? 1 : 0;
        ASSERT_EQ(marks, 1);
    }
    EXPECT_TRUE(wasInMacro);
    EXPECT_TRUE(backAfterIt);
    EXPECT_EQ(Marked(), end);
}

TEST_F(NcPane, ABreakpointSetInThePaneStopsTheContinuousRunThere)
{
    const int macro = LineOf(L"O9010");
    int drill = -1;
    for (int line = macro; line < Buffer().GetLineCount() && drill < 0; ++line)
        if (Buffer().GetLine(line).find(L"G01 Z") == 0)
            drill = line;
    ASSERT_GT(drill, macro);
    Buffer().SetLineFlag(drill, kNcLineBreak, true);
    EXPECT_EQ(store().IsBreakPoint(0, 0, drill), 1);
    contexec();
    manager_->FollowRun(true);
    int file = -1, line = -1;
    ASSERT_TRUE(store().GetExecLine(0, file, line));
    EXPECT_EQ(line, drill);
    EXPECT_EQ(Marked(), drill);
    EXPECT_NE(BlockInExecution().find(L"G01 Z"), std::wstring::npos) << BlockInExecution();
    // cleared in the pane, the run goes on to the end
    pane_->ClearBreakpoints();
    EXPECT_EQ(store().IsBreakPoint(0, 0, drill), 0);
    contexec();
    manager_->FollowRun(true);
    EXPECT_EQ(Marked(), LineOf(L"M30")) << BlockInExecution() << " | " << MarkedText() << " pos " << prgCurrentBlockText();
}

// The run stops behind the block that ended the program; the mark stays on that block
// whatever follows it, run through in one go or block by block.
TEST_F(NcPane, AtTheEndOfTheRunTheMarkIsOnTheBlockThatEndedTheProgram)
{
    struct Case {
        const char* end; // what stands where the example has its M30
        bool stepped;
    };
    const Case cases[] = {
        {"M30\n(END OF JOB)\n", false},
        {"M30\n(END OF JOB)\n", true},
        {"M02\n(END OF JOB)\n\n", false},
        {"M30\n\n(END)\n\n", false},
    };
    std::string example;
    {
        std::ifstream in(fs::path(TX_EXAMPLES_DIR) / "job.nc", std::ios::binary);
        example.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t at = example.find("M30\n");
    ASSERT_NE(at, std::string::npos);
    const int end = LineOf(L"M30");
    const std::wstring path = scratch_.folder() + L"/ending.nc";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + (c.stepped ? " stepped" : " run"));
        std::ofstream(platToUtf8(path), std::ios::binary) << example.substr(0, at) << c.end << example.substr(at + 4);
        ASSERT_GE(pane_->LoadFile(0, path.c_str(), 0), 0);
        treset_sw(0);
        if (c.stepped)
            for (int i = 0; i < 2000 && !engRunState().mainProgramEnded; ++i)
                Step();
        else
            contexec();
        manager_->FollowRun(true);
        EXPECT_EQ(Marked(), end) << MarkedText() << " | " << BlockInExecution();
        // the end block is the run's: a reset lets it go
        treset_sw(0);
        int program = -1, line = -1;
        EXPECT_EQ(store().GetProgramEndLine(0, program, line), 0) << line;
    }
}

// A message points into the run buffer; the store names the program line holding it, and
// nothing for a place outside the program's text.
TEST_F(NcPane, AMessagesBlockIsFoundAsItsProgramLine)
{
    contexec();
    const tagMessage* first = guiGetMessage(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(std::wstring(first->text), L"Cutter radius compensation cancelled");
    ASSERT_EQ(guiSetMessageObj(0, 0), 0);
    int channel = -1, program = -1, line = -1;
    int32_t kind = -1;
    ASSERT_EQ(store().GetRunTextLineOf(guiGetMessageObj(&kind), channel, program, line), 1);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(line, LineOf(L"G90 G17 G40")) << "the safety line, the example's one G40";
    manager_->ShowSourceLine(0x2);
    EXPECT_EQ(pane_->GetView(0)->GetCaret().line, line);
    for (const int64_t outside : {int64_t{0}, int64_t{-5}, int64_t{1} << 40})
        EXPECT_EQ(store().GetRunTextLine(outside, channel, program, line), 0) << outside;
}

// A work record loaded back shows the block it was taken at: each tool change of the
// example; a record taken on another program shows nothing.
TEST_F(NcPane, ALoadedWorkRecordShowsTheBlockItWasTakenAt)
{
    const std::wstring records = scratch_.folder() + L"/records";
    fs::create_directory(platToUtf8(records));
    guiSetWorkRecorderDataPath(records);
    guiSetWorkRecorderTrigger(kWrecTriggerToolChange, kWrecTriggerSubProgram | kWrecTriggerStop);
    guiEnableWorkRecorder();
    contexec();
    std::vector<TxWorkRecord> taken;
    guiGetWorkRecorderRecords(taken);
    const std::wstring toolChanges[] = {L"T1 M06", L"T3 M06"};
    ASSERT_EQ(taken.size(), std::size(toolChanges));
    EXPECT_EQ(guiGetWorkRecorderLoadedObj(nullptr), nullptr) << "nothing loaded yet";
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(guiWorkRecorderLoadWork(static_cast<long>(i), false), 1) << i;
        manager_->ShowSourceLine(kNcSourceWorkRecord);
        EXPECT_EQ(pane_->GetView(0)->GetCaret().line, LineOf(toolChanges[i])) << platToUtf8(taken[i].WorkFile);
    }
    const int shown = pane_->GetView(0)->GetCaret().line;
    wrecResetForProject(); // the recorder now knows no program: the records are another's
    guiSetWorkRecorderDataPath(records);
    ASSERT_EQ(guiWorkRecorderLoadWork(0, false), 1);
    EXPECT_EQ(guiGetWorkRecorderLoadedObj(nullptr), nullptr);
    manager_->ShowSourceLine(kNcSourceWorkRecord);
    EXPECT_EQ(pane_->GetView(0)->GetCaret().line, shown);
    wrecResetForProject();
}

TEST_F(NcPane, EditThenUndoGivesTheStoreItsTextAndOnlyAnEditAsksToSave)
{
    EXPECT_EQ(guiIsFileModifyNc(0), 0);
    const std::wstring loaded = StoreText();
    int endLine = 0, endColumn = 0;
    ASSERT_TRUE(Buffer().InsertTextUndo(5, 0, L"N1 ", endLine, endColumn, kNcEditTyped, true));
    ASSERT_TRUE(Buffer().DeleteTextUndo(8, 0, 10, 3, kNcEditTyped));
    EXPECT_TRUE(pane_->IsAnyTabModified());
    EXPECT_EQ(guiIsFileModifyNc(0), 1) << "the run text follows the pane's edit";
    int column = 0, line = 0;
    while (Buffer().Undo(column, line)) {
    }
    EXPECT_EQ(StoreText(), loaded);
    EXPECT_FALSE(pane_->IsAnyTabModified());
}

TEST_F(NcPane, EveryFileOpenedIntoTheChannelBeyondTheFirstIsAddedToItsFirstProgram)
{
    const std::wstring second = scratch_.folder() + L"/second.nc";
    {
        std::FILE* f = std::fopen(platToUtf8(second).c_str(), "w");
        std::fputs("O2000\nG00 X0.\nM99\n", f);
        std::fclose(f);
    }
    const int before = Buffer().GetLineCount();
    ASSERT_EQ(manager_->OpenFiles(0, 1, {second}), 0);
    EXPECT_EQ(pane_->GetTabCount(), 1);
    EXPECT_EQ(Buffer().GetLineCount(), before + 3);
    // the already open file only brings its tab to the front
    EXPECT_EQ(manager_->OpenFiles(0, 1, {program_}), -1);
    EXPECT_EQ(pane_->GetTabCount(), 1);
}

TEST_F(NcPane, TwoProgramsInTheChannelGiveTwoTabsEachOverItsOwnProgram)
{
    ASSERT_EQ(store().InsertData(0, 1), 0);
    ASSERT_EQ(store().InsertLine(0, 1, 0, L"O3000"), 1);
    pane_->RebuildTabs(-1);
    ASSERT_EQ(pane_->GetTabCount(), 2);
    EXPECT_EQ(Buffer(1).GetProgram(), 1);
    EXPECT_EQ(Buffer(1).GetLine(0), L"O3000");
    EXPECT_EQ(Buffer(0).GetLine(0), L"O1000");
    pane_->RemoveProgramTab(1);
    EXPECT_EQ(pane_->GetTabCount(), 1);
    EXPECT_EQ(store().GetFileCount(0, 1), 1);
}

// The tree lists the programs the run text heads, follows an edit that adds one, and a
// program picked there is shown at its header line.
TEST_F(NcPane, TheProgramNumberTreeListsTheChannelsProgramsAndShowsThePickedOne)
{
    auto names = [](CNcPgnoTreeCtrl& tree) {
        std::vector<std::wstring> shown;
        for (HTREEITEM item = tree.GetChildItem(tree.GetRoot(0)); item; item = tree.GetNextSiblingItem(item))
            shown.push_back(tree.GetItemText(item));
        return shown;
    };
    CNcPgnoTreeCtrl tree;
    tree.RebuildTree(-1);
    EXPECT_EQ(names(tree), (std::vector<std::wstring>{L"O1000", L"O9010"}));
    int endLine = 0, endColumn = 0;
    const int last = Buffer().GetLineCount();
    ASSERT_TRUE(Buffer().InsertTextUndo(last - 1, static_cast<int>(Buffer().GetLine(last - 1).size()), L"\nO2000\nM99",
                                        endLine, endColumn, kNcEditTyped, true));
    tree.RebuildTree(0);
    EXPECT_EQ(names(tree), (std::vector<std::wstring>{L"O1000", L"O2000", L"O9010"}));
    ASSERT_EQ(store().SetMarkerPrgName(0, L"O9010", 0), 1);
    manager_->ShowSourceLine(kPgnoShow);
    EXPECT_EQ(pane_->GetView(0)->GetCaret().line, LineOf(L"O9010"));
}

TEST_F(NcPane, FindingG03GoesThroughTheArcBlocksInOrderAndWraps)
{
    std::vector<int> arcs;
    for (int line = 0; line < Buffer().GetLineCount(); ++line)
        if (Buffer().GetLine(line).find(L"G03") != std::wstring::npos)
            arcs.push_back(line);
    ASSERT_EQ(arcs.size(), 4u);
    // the find dialog: find next four times and once more, then close
    std::vector<int> found;
    backend_.AddResponder(IDD_NC_FIND, [&](CDialogEx& dialog) {
        auto& find = static_cast<CNcFindReplace&>(dialog);
        find.FormTyped(CNcFindReplace::kText, L"G03");
        for (size_t i = 0; i <= arcs.size(); ++i) {
            find.OnOK();
            found.push_back(pane_->GetView(0)->GetSelFrom().line);
        }
        return IDCANCEL;
    });
    EXPECT_TRUE(manager_->ShowFindDialog(L""));
    ASSERT_EQ(found.size(), arcs.size() + 1);
    for (size_t i = 0; i < arcs.size(); ++i)
        EXPECT_EQ(found[i], arcs[i]) << i;
    EXPECT_EQ(found.back(), arcs.front()) << "after the last the search wraps to the first";
    EXPECT_EQ(manager_->FindText(), L"G03");
}

TEST_F(NcPane, MarkingEveryFoundLineSetsOneBreakpointALineAndReportsTheCount)
{
    std::wstring result;
    backend_.AddResponder(IDD_NC_FIND, [&](CDialogEx& dialog) {
        auto& find = static_cast<CNcFindReplace&>(dialog);
        find.FormTyped(CNcFindReplace::kText, L"");
        EXPECT_FALSE(find.Control(CNcFindReplace::kMarkAll).enabled);
        find.FormTyped(CNcFindReplace::kText, L"X");
        EXPECT_TRUE(find.Control(CNcFindReplace::kMarkAll).enabled);
        find.FormTyped(CNcFindReplace::kText, L"G03 X");
        find.FormClicked(CNcFindReplace::kMarkAll);
        result = find.Control(CNcFindReplace::kMarkResult).text;
        return IDCANCEL;
    });
    manager_->ShowFindDialog(L"");
    EXPECT_NE(result.find(L" : 4"), std::wstring::npos) << result;
    int breaks = 0;
    for (int line = 0; line < Buffer().GetLineCount(); ++line)
        breaks += store().IsBreakPoint(0, 0, line);
    EXPECT_EQ(breaks, 4);
}

TEST_F(NcPane, RenumberingFromTenByTenNumbersTheBlocksAndTheRunCutsAsBefore)
{
    contexec();
    const double before = jobStockVolume();
    ASSERT_GT(before, 0.0);
    ASSERT_EQ(jobBuildStock(job_, jobCoarsestFineness()), 0);
    treset_sw(0);
    // the editor's renumber command asks for the rules: start 10, step 10
    backend_.AddResponder(IDD_NC_ARRANGE, [](CDialogEx& dialog) {
        auto& arrange = static_cast<CNArrange&>(dialog);
        EXPECT_EQ(arrange.m_nMaxDigits, kNArrangeMaxDigits);
        arrange.FormTyped(CNArrange::kStart, L"10");
        arrange.FormTyped(CNArrange::kStep, L"0");
        arrange.CommitEdit(CNArrange::kStep);
        EXPECT_EQ(arrange.Control(CNArrange::kStep).text, L"1");
        arrange.FormTyped(CNArrange::kStep, L"10");
        arrange.FormTyped(CNArrange::kDigits, L"20");
        arrange.CommitEdit(CNArrange::kDigits);
        EXPECT_EQ(arrange.Control(CNArrange::kDigits).text, std::to_wstring(kNArrangeMaxDigits));
        arrange.FormTyped(CNArrange::kDigits, L"4");
        // one count through the file, not again from each program number
        if (arrange.Control(CNArrange::kRestart).checked)
            arrange.FormClicked(CNArrange::kRestart);
        arrange.OnOK();
        return IDOK;
    });
    ASSERT_TRUE(pane_->GetView(0)->OnCmdMsg(ncview::kRenumber, CN_COMMAND, nullptr));
    tagGUIPackParams rules{};
    GetNArrange(&rules);
    EXPECT_EQ((std::vector<int32_t>{rules.ints[0], rules.ints[1], rules.ints[2], rules.ints[4]}),
              (std::vector<int32_t>{4, 10, 10, 0}));
    // the blocks of the main program read N10, N20, ... in order
    std::vector<long> numbers;
    for (int line = 0; line < Buffer().GetLineCount() && Buffer().GetLine(line).find(L"O9010") != 0; ++line) {
        const std::wstring text = Buffer().GetLine(line);
        const size_t n = text.find(L'N');
        if (n == 0 || (n != std::wstring::npos && text[0] == L'N'))
            numbers.push_back(std::wcstol(text.c_str() + n + 1, nullptr, 10));
    }
    ASSERT_GT(numbers.size(), 40u);
    for (size_t i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], 10 * static_cast<long>(i + 1)) << i;
    // reset and run as a user does after an edit: the renumbered program still finds its
    // macro and cuts the same stock
    treset_sw(0);
    contexec();
    EXPECT_NEAR(jobStockVolume(), before, before * 1e-9);
    manager_->FollowRun(true);
    EXPECT_NE(MarkedText().find(L"M30"), std::wstring::npos) << MarkedText();
}

// A click on a row of the status list has the engine read the values again, unless a job
// runs: nothing changed since the block, so the marks of the values it changed go.
TEST_F(NcPane, AClickOnAStatusRowReadsTheValuesAgain)
{
    const auto marked = [this] {
        int count = 0;
        for (const TxDockRow& row : pane_->StatusRows())
            count += row.valueLook.normal.back == kNcStatHighlight;
        return count;
    };
    for (int block = 0; block < 10 && marked() == 0; ++block)
        Step();
    ASSERT_GT(marked(), 0) << "a block changed a value";
    host_.busy = 0x1;
    pane_->StatusList().Click(0, 0);
    EXPECT_GT(marked(), 0) << "nothing is read while a job runs";
    host_.busy = 0;
    pane_->StatusList().Click(0, 0);
    EXPECT_EQ(marked(), 0);
}

TEST(NcTabs, PagesKeepTheirOrderCurrentAndCountAsTheyComeAndGo)
{
    CWnd a, b, c;
    CNcTabCtrl tabs;
    tabs.AddPage(&a, 0, false);
    tabs.AddPage(&b, 0, false); // before the current page: that page stays current
    EXPECT_EQ(tabs.GetCurrent(), 1);
    EXPECT_FALSE(tabs.IsPageShown(0));
    tabs.AddPage(&c, 2, true);
    EXPECT_EQ(tabs.GetCountedPages(), 2);
    ASSERT_TRUE(tabs.ShowPage(2, true));
    ASSERT_TRUE(tabs.RemovePage(2)); // the current last page: the new last one shows
    EXPECT_EQ(tabs.GetCurrent(), 1);
    EXPECT_TRUE(tabs.IsPageShown(1));
    EXPECT_EQ(tabs.GetPage(1), &a);
    EXPECT_EQ(tabs.GetCountedPages(), 2);
    EXPECT_FALSE(tabs.RemovePage(5));
    tabs.RemovePage(0);
    tabs.RemovePage(0);
    EXPECT_EQ(tabs.GetCurrent(), -1);
    EXPECT_THROW(tabs.AddPage(&a, 3, false), std::invalid_argument);
}

TEST(NcStatusList, TheSplitStaysFiveFromEitherEdgeAndIsKeptAsAShare)
{
    CNcStatListCtrl list;
    list.InsertColumn(0, L"Item");
    list.InsertColumn(1, L"Value");
    struct Case {
        int x, first, second;
    } cases[] = {{-40, 5, 195}, {500, 195, 5}, {80, 80, 120}};
    for (const Case& c : cases) {
        list.BeginSplitDrag(200);
        list.DragSplitTo(c.x);
        list.EndSplitDrag(200);
        EXPECT_EQ(list.GetColumnWidth(0), c.first) << c.x;
        EXPECT_EQ(list.GetColumnWidth(1), c.second) << c.x;
    }
    EXPECT_DOUBLE_EQ(list.m_dRatio, 0.4);
    list.BeginSplitDrag(200);
    list.EndSplitDrag(0);
    EXPECT_DOUBLE_EQ(list.m_dRatio, 1.0);
}

} // namespace

namespace {

// A point in the middle of a view's cell (column, line).
CPoint cellPoint(CTarvex& view, int column, int line)
{
    const int left = view.GetMarkWidth() + view.GetGutterWidth();
    return {left + column * view.GetCharWidth() + 1, (line - view.GetTopLine()) * view.GetLineHeight() + view.GetLineHeight() / 2};
}

TEST_F(NcPane, TextDroppedFromAnotherProgramGoesInAsOneUndoStepOnlyWhenNothingRuns)
{
    CTarvex& view = *pane_->GetView(0);
    view.SetClientSize(400, 300);
    CNcOleDropTarget& drop = *pane_->GetDropTarget(0);
    const std::wstring text = L"N100 G00";
    const std::wstring before = Buffer().GetLine(2);
    EXPECT_EQ(drop.OnDragEnter(&view, &text, MK_CONTROL_KEY, cellPoint(view, 0, 2)), DROPEFFECT_COPY);
    EXPECT_EQ(drop.OnDragOver(&view, &text, 0, cellPoint(view, 0, 2)), DROPEFFECT_MOVE);
    EXPECT_EQ(drop.OnDragOver(&view, nullptr, 0, cellPoint(view, 0, 2)), DROPEFFECT_NONE) << "no text offered";
    host_.busy = 0x20000;
    EXPECT_EQ(drop.OnDragEnter(&view, &text, 0, cellPoint(view, 0, 2)), DROPEFFECT_NONE);
    EXPECT_FALSE(drop.OnDrop(&view, text, DROPEFFECT_MOVE, cellPoint(view, 0, 2)));
    EXPECT_EQ(Buffer().GetLine(2), before);
    host_.busy = 0;
    ASSERT_TRUE(drop.OnDrop(&view, text, DROPEFFECT_MOVE, cellPoint(view, 0, 2)));
    EXPECT_EQ(Buffer().GetLine(2), text + before);
    EXPECT_EQ(view.GetCaret(), (CTarvex::Pos{8, 2}));
    ASSERT_EQ(Buffer().GetUndoList().size(), 1u);
    EXPECT_EQ(Buffer().GetUndoList()[0].editKind, kNcEditDrop);
    int column = 0, line = 0;
    ASSERT_TRUE(Buffer().Undo(column, line));
    EXPECT_EQ(Buffer().GetLine(2), before);
}

} // namespace
