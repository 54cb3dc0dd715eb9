// The macro debugger's panes in the program's window under X, used from the menus: the
// example project opened, a breakpoint in the bolt-circle macro, the run stopping there with
// the call stack and the macro's arguments shown in the panes as the window draws them, a
// watch typed into its empty row following the steps, and the panes' layout coming back
// from the layout file when the project is opened again.
#include "gui/qt_session.h"
#include "gui/gui_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QDockWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QDropEvent>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/main_frame.h"
#include "mdbg/mdbg_pane_commands.h"
#include "mdbg/mdbg_panes.h"
#include "mdbg/mdbg_recorder.h"
#include "app/txshell_app.h"
#include "app/app_strings.h"
#include "file_dialog.h"
#include "tx_edit.h"
#include "mfc/qt/qt_frame_peer.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "nc_data.h"
#include "panes/file_view.h"
#include "plat_text.h"
#include "support/private_user_folders.h"

#include "gui/mdbg_session.h"

namespace {

namespace fs = std::filesystem;
constexpr int kJobTimeoutMs = kMdbgJobTimeoutMs;

// The value a name/value list shows beside a name, looked for in every pair of columns.
std::wstring valueBeside(const std::vector<std::vector<std::wstring>>& rows, const std::wstring& name)
{
    for (const auto& row : rows)
        for (size_t column = 0; column + 1 < row.size(); column += 2)
            if (row[column] == name)
                return row[column + 1];
    return L"(absent)";
}

class GuiMdbg : public MdbgWindowTest {};

} // namespace

TEST_F(GuiMdbg, ABreakpointInTheMacroShowsItsCallAndArgumentsAndAWatchFollowsTheSteps)
{
    const int drill = s().lineOf(L"G01 Z#26", s().lineOf(L"O9010"));
    ASSERT_GT(drill, 0);
    s().frame->NcPanes()->GetPane(0)->GetView(0)->GoToLine(drill, false);
    ASSERT_TRUE(s().trigger("&Breakpoint on or off"));
    ASSERT_TRUE(s().trigger("&Default pane layout")); // the debugger's panes go below the views
    for (const char* pane : {"Macro &call stack pane", "Macro &local variables pane", "Macro watch &1 pane"})
        ASSERT_TRUE(s().trigger(pane)) << pane;
    s().qt->ProcessEventsFor(100);
    CMdbgWnd& stack = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgStackPane();
    CMdbgLocalWnd& locals = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgLocalPane();
    CMdbgWatchWnd& watch = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(0);
    ASSERT_NE(s().dock(stack.GetWindowText()), nullptr);
    EXPECT_TRUE(s().dock(stack.GetWindowText())->isVisible());
    EXPECT_EQ(s().views(stack.GetWindowText()).size(), 2u) << "the calls above the block variables";

    // a watch typed into the empty row (a click on its expression opens the editor)
    ASSERT_EQ(watch.List().GetItemCount(), 1);
    watch.List().Click(0, 1);
    ASSERT_NE(watch.List().OpenEditor(TxListEditor::Text), nullptr);
    watch.List().OpenEditor(TxListEditor::Text)->text = L"#30";
    watch.List().EndEdit(TxListEditor::Text, false, 13);
    EXPECT_EQ(watch.Expressions(), std::vector<std::wstring>{L"#30"});
    EXPECT_EQ(watch.List().GetItemCount(), 2) << "the watch and a new empty row";

    ASSERT_TRUE(s().run("&Run"));
    s().qt->ProcessEventsFor(200);
    const std::vector<std::wstring> calls = stack.StackLines();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls.front().find(L"O9010>G01 Z#26"), std::wstring::npos) << platToUtf8(calls.front());
    EXPECT_NE(calls.back().find(L"O1000>G65 P9010"), std::wstring::npos) << platToUtf8(calls.back());
    const std::vector<QTableView*> stackViews = s().views(stack.GetWindowText());
    ASSERT_EQ(stackViews.size(), 2u);
    // the calls' view is the one with one column (the block variables have three)
    QTableView* callsView = stackViews[0]->model()->columnCount() == 1 ? stackViews[0] : stackViews[1];
    EXPECT_EQ(callsView->model()->columnCount(), 1);
    EXPECT_EQ(s().cells(callsView).size(), calls.size()) << "the window shows every call";

    // a double click on the calling entry shows its block in the NC pane
    stack.m_wndStackList.DoubleClick(static_cast<int>(calls.size()) - 1);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->NcPanes()->GetPane(0)->GetView(0)->GetCaret().line, s().lineOf(L"G65 P9010"));

    const auto localRows = s().cells(s().views(locals.GetWindowText()).at(0));
    // the controller names its locals with five digits: X, Y, R and Z of the call
    EXPECT_EQ(valueBeside(localRows, L"#00024"), L"50.0000");
    EXPECT_EQ(valueBeside(localRows, L"#00025"), L"40.0000");
    EXPECT_EQ(valueBeside(localRows, L"#00018"), L"30.0000");
    EXPECT_EQ(valueBeside(localRows, L"#00026"), L"19.0000");

    // a value typed over the loop counter reaches the controller, and back again
    int counterRow = -1, counterColumn = -1;
    for (int row = 0; row < locals.List().GetItemCount() && counterRow < 0; ++row)
        for (int column = 0; column < locals.List().GetColumnCount(); column += 2)
            if (locals.List().GetCellInfo(row, column).strText == L"#00030")
                counterRow = row, counterColumn = column + 1;
    ASSERT_GE(counterRow, 0);
    for (const wchar_t* typed : {L"2", L"0"}) {
        ASSERT_TRUE(locals.List().BeginEditCell(counterRow, counterColumn)) << "the counter may be written";
        locals.List().OpenEditor(TxListEditor::Text)->text = typed;
        locals.List().EndEdit(TxListEditor::Text, false, 13);
        EXPECT_EQ(locals.List().GetCellInfo(counterRow, counterColumn).strText, std::wstring(typed) + L".0000");
    }

    EXPECT_GE(shownProgramHeight(*s().peer->Window()), 60) << "the debugger's panes leave the program in sight";
    if (const char* screenshot = std::getenv("TX_GUI_MDBG_SCREENSHOT")) {
        // the call stack and the locals alone below the views, in a window the screen holds
        for (UINT other : {ID_VIEW_FILE_PANE, ID_VIEW_MESSAGE_PANE, ID_VIEW_PROGRAM_NUMBER_PANE,
                           static_cast<UINT>(ID_VIEW_MDBG_WATCH_PANE_FIRST)})
            if (CTxDockablePane* pane = s().frame->PaneOfCommand(other))
                pane->ShowPane(FALSE);
        locals.OnCmdMsg(ID_MDBG_COLUMNS_LAST, CN_COMMAND, nullptr); // five pairs: #18 to #25 on one page
        s().qt->ProcessEventsFor(300);
        s().peer->Window()->resize(1280, 1000);
        s().qt->ProcessEventsFor(300);
        EXPECT_TRUE(s().peer->Screenshot(platFromUtf8(screenshot))) << screenshot;
        // a hidden pane reads nothing from the engine: the watch is shown again for the steps
        if (CTxDockablePane* pane = s().frame->PaneOfCommand(ID_VIEW_MDBG_WATCH_PANE_FIRST))
            pane->ShowPane(TRUE);
        s().qt->ProcessEventsFor(100);
    }

    // the watch at the first hole, then block by block until the loop counts on
    EXPECT_EQ(watch.List().GetCellInfo(0, 2).strText, L"0.0000");
    std::wstring shown = L"0.0000";
    std::vector<std::wstring> tops{calls.front()};
    for (int step = 0; step < 12 && shown == L"0.0000"; ++step) {
        ASSERT_TRUE(s().run("&One block")) << step;
        s().qt->ProcessEventsFor(100);
        shown = watch.List().GetCellInfo(0, 2).strText;
        tops.push_back(stack.StackLines().at(0));
        EXPECT_NE(tops.back(), tops[tops.size() - 2]) << "the call stack follows each block";
    }
    EXPECT_EQ(shown, L"1.0000");
    EXPECT_EQ(watch.List().GetCellInfo(0, 2).clrText, RGB(255, 0, 0)) << "a changed value is red";
    EXPECT_EQ(s().cells(s().views(watch.GetWindowText()).at(0)).at(0).at(2), L"1.0000");

    ASSERT_TRUE(s().trigger("&Clear breakpoints"));
}

// The layout file: the locals' column pairs and the watches are written when the project goes
// and read back into the panes when it comes again.
TEST_F(GuiMdbg, TheColumnPairsAndWatchesComeBackWhenTheProjectIsOpenedAgain)
{
    CMdbgLocalWnd& locals = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgLocalPane();
    CMdbgWatchWnd& second = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(1);
    ASSERT_TRUE(locals.m_bLoaded && second.m_bLoaded);
    locals.OnCmdMsg(ID_MDBG_COLUMNS_FIRST + 1, CN_COMMAND, nullptr);
    EXPECT_EQ(locals.List().GetColumnCount(), 4);
    second.AddExpression(L"#100");
    second.AddExpression(L"#24+1");
    ASSERT_TRUE(s().open());
    EXPECT_EQ(locals.m_nColumnGroups, 2);
    EXPECT_EQ(locals.List().GetColumnCount(), 4);
    EXPECT_EQ(second.Expressions(), (std::vector<std::wstring>{L"#100", L"#24+1"}));
    std::ifstream in(fs::path(platToUtf8(s().app.m_szUserDataDir)) / "mdbg.xml");
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(file.find("<LOColumn>2</LOColumn>"), std::string::npos) << file;
    EXPECT_NE(file.find("<WS00000002>#24+1</WS00000002>"), std::string::npos) << file;
}

// File > Open machine replaces the dialect under the panes: the layout of the one going away
// is written first (the panes are off meanwhile), and the one loaded brings its own back.
TEST_F(GuiMdbg, AMachineOpenedOverTheProjectKeepsTheWatchesOfTheDialectItReplaces)
{
    ASSERT_TRUE(s().open());
    CMdbgWatchWnd& first = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(0);
    const std::vector<std::wstring> before = first.Expressions();
    first.AddExpression(L"#26*2");
    const TxWatchedFile* machine = s().frame->m_watchedFiles.Find(kWatchedMachine);
    ASSERT_TRUE(machine && !machine->path.empty());
    const std::wstring path = machine->path;
    s().frame->OpenMachineFile(path);
    s().qt->ProcessEventsFor(100);
    std::ifstream in(fs::path(platToUtf8(s().app.m_szUserDataDir)) / "mdbg.xml");
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(file.find(">#26*2</WF"), std::string::npos) << "written before the machine went: " << file;
    std::vector<std::wstring> expected = before;
    expected.push_back(L"#26*2");
    EXPECT_EQ(first.Expressions(), expected) << "the same dialect's watches, each once";
    EXPECT_TRUE(first.IsPaneEnabled()) << "on again with the machine in place";
    first.OnCmdMsg(ID_MDBG_RELOAD, CN_COMMAND, nullptr); // clears the pane: the next tests find it as it was
    for (const std::wstring& expression : before)
        first.AddExpression(expression);
}

// The recorder window opened from the call-stack pane after a whole run of the example: the
// macro's call under the main program, its call count, and the loop counter's stores and
// reads, each record's block shown in the NC pane on a double click.
TEST_F(GuiMdbg, TheRecorderWindowListsTheCallsAndTheVariableChangesOfTheRun)
{
    ASSERT_TRUE(s().open());
    ASSERT_TRUE(s().run("&Run"));
    CMdbgWnd& stack = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgStackPane();
    QDockWidget* dock = s().dock(stack.GetWindowText());
    ASSERT_NE(dock, nullptr);
    QAction* recorderButton = nullptr;
    for (QAction* action : dock->findChildren<QAction*>())
        if (action->text() == QStringLiteral("Recorder"))
            recorderButton = action;
    ASSERT_NE(recorderButton, nullptr);
    recorderButton->trigger();
    s().qt->ProcessEventsFor(200);
    CMdbgRecorder* recorder = s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgRecorder();
    ASSERT_NE(recorder, nullptr);
    QDialog* window = MdbgSession::recorderWindow();
    ASSERT_NE(window, nullptr);
    const auto view = [window](UINT id) { return window->findChild<QTableView*>(QString::number(id)); };
    using V = CMdbgRecorderVar;

    // the variables page: the loop counter was stored and read
    ASSERT_NE(view(V::kVarList), nullptr);
    const auto vars = s().cells(view(V::kVarList));
    EXPECT_EQ(valueBeside(vars, L"#30"), L"AR");
    int counter = -1;
    for (size_t row = 0; row < vars.size(); ++row)
        if (vars[row].at(0) == L"#30")
            counter = static_cast<int>(row);
    ASSERT_GE(counter, 0);
    recorder->List(V::kVarList).Click(counter, 0);
    s().qt->ProcessEventsFor(100);
    const auto all = s().cells(view(V::kRecordList));
    ASSERT_GE(all.size(), 4u) << "the counter's stores and reads";
    // the counter's first store: its value, the block and the call depth, not marked (the
    // watch of the first test may have read it in earlier blocks)
    CTxListCtrlEx& recordList = recorder->List(V::kRecordList);
    int firstStore = -1;
    for (int row = 0; row < recordList.GetItemCount() && firstStore < 0; ++row)
        if (recordList.GetCellInfo(row, 0).clrBack == kTxListColorUnset)
            firstStore = row;
    ASSERT_GE(firstStore, 0);
    const auto& store = all.at(static_cast<size_t>(firstStore));
    EXPECT_EQ(store.at(2), L"0.0000");
    EXPECT_EQ(store.at(3), L"#30=0");
    EXPECT_EQ(store.at(1), L"1") << "inside the call";

    // references only: every row marked; neither box: no rows
    qobject_cast<QAbstractButton*>(window->findChild<QWidget*>(QString::number(V::kStores)))->click();
    s().qt->ProcessEventsFor(100);
    const int references = recordList.GetItemCount();
    EXPECT_GT(references, 0);
    EXPECT_LT(references, static_cast<int>(all.size()));
    for (int row = 0; row < references; ++row)
        EXPECT_EQ(recordList.GetCellInfo(row, 0).clrBack, V::kMark) << row;
    qobject_cast<QAbstractButton*>(window->findChild<QWidget*>(QString::number(V::kReferences)))->click();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(recordList.GetItemCount(), 0);
    EXPECT_TRUE(s().cells(view(V::kRecordList)).empty());
    for (UINT box : {V::kStores, V::kReferences})
        qobject_cast<QAbstractButton*>(window->findChild<QWidget*>(QString::number(box)))->click();
    s().qt->ProcessEventsFor(100);

    EXPECT_EQ(clippedTexts(*view(V::kRecordList)), QStringList()) << "each record's block shows whole";
    EXPECT_EQ(clippedTexts(*view(V::kVarList)), QStringList());

    // a double click on the counter's first store shows its block in the NC pane
    recordList.DoubleClick(firstStore);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->NcPanes()->GetPane(0)->GetView(0)->GetCaret().line, s().lineOf(L"#30=0"));

    // the calls page: the macro below the main program, called once
    auto* tabs = window->findChild<QTabBar*>(QString::number(CMdbgRecorder::kTab));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    s().qt->ProcessEventsFor(100);
    auto* tree = window->findChild<QTreeView*>(QString::number(CMdbgRecorderCall::kTree));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    const QAbstractItemModel* calls = tree->model();
    ASSERT_EQ(calls->rowCount(), 1);
    const QModelIndex main = calls->index(0, 0);
    EXPECT_EQ(main.data().toString().toStdWString(), L"main") << "the run's own program";
    ASSERT_EQ(calls->rowCount(main), 1);
    EXPECT_EQ(calls->index(0, 0, main).data().toString().left(9), QStringLiteral("O9010 < ["));
    EXPECT_TRUE(calls->index(0, 0, main).data().toString().contains(QStringLiteral("] G65 P9010")));
    EXPECT_TRUE(tree->isExpanded(main));
    EXPECT_EQ(valueBeside(s().cells(view(CMdbgRecorderCall::kCountList)), L"O9010"), L"1");

    // the four report files below the user's folder
    s().qt->ScriptBox(30122, IDOK);
    qobject_cast<QAbstractButton*>(window->findChild<QWidget*>(QString::number(CMdbgRecorder::kOutput)))->click();
    s().qt->ProcessEventsFor(100);
    const fs::path folder = fs::path(platToUtf8(s().app.m_szUserDataDir)) / "MdbgRec";
    for (const char* name : {"mdbg-storevar.csv", "mdbg-var-list.csv", "mdbg-callsub.txt", "mdbg-callsub-list.txt"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;

    // one window at a time: the button again raises it
    recorderButton->trigger();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgRecorder(), recorder);
    if (const char* screenshot = std::getenv("TX_GUI_MDBG_RECORDER_SCREENSHOT")) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        s().qt->ProcessEventsFor(300);
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(screenshot))) << screenshot;
    }
    window->reject();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgRecorder(), nullptr);
}

// The recorder's context menus after a whole run: a record's menu adds the chosen variable
// to a watch, shows the record's block and stops the run at it; the call tree's items show
// their call on a double click and offer the same block commands, without the watches.
TEST_F(GuiMdbg, TheRecordersMenusActOnTheRecordOrCallUnderThePointer)
{
    ASSERT_TRUE(s().open());
    ASSERT_TRUE(s().run("&Run"));
    s().frame->OnCmdMsg(ID_MDBG_RECORDER, CN_COMMAND, nullptr);
    s().qt->ProcessEventsFor(200);
    CMdbgRecorder* recorder = s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgRecorder();
    ASSERT_NE(recorder, nullptr);
    using V = CMdbgRecorderVar;
    using C = CMdbgRecorderCall;
    CTxListCtrlEx& vars = recorder->List(V::kVarList);
    int counter = -1;
    for (int row = 0; row < vars.GetItemCount() && counter < 0; ++row)
        if (vars.GetCellInfo(row, 0).strText == L"#30")
            counter = row;
    ASSERT_GE(counter, 0);
    vars.Click(counter, 0);
    CTxListCtrlEx& records = recorder->List(V::kRecordList);
    ASSERT_GT(records.GetItemCount(), 0);
    const int block = recorder->VarPage().RecordBlock(0);
    const std::wstring blockText = records.GetCellInfo(0, 3).strText;

    std::vector<std::vector<UINT>> menus;
    UINT choice = 0;
    TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) {
        menus.emplace_back();
        for (const auto& [id, text] : menu.commands)
            menus.back().push_back(id);
        return choice;
    });
    struct MenuCase {
        UINT command;
        const char* what;
    } cases[] = {{ID_MDBG_TO_WATCH_SECOND, "to watch 2"}, {ID_MDBG_RECORDER_SHOW, "show"}, {ID_MDBG_RECORDER_BREAK, "break"}};
    CMdbgWatchWnd& watch = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(1);
    watch.ResetContents();
    for (const MenuCase& c : cases) {
        choice = c.command;
        records.RightClick(0, 1);
        s().qt->ProcessEventsFor(100);
        EXPECT_EQ(menus.back(), (std::vector<UINT>{ID_MDBG_TO_WATCH_FIRST, ID_MDBG_TO_WATCH_SECOND, ID_MDBG_RECORDER_SHOW,
                                                   ID_MDBG_RECORDER_BREAK}))
            << c.what;
        if (c.command != ID_MDBG_TO_WATCH_SECOND) {
            EXPECT_EQ(recorder->VarPage().m_nMenuBlock, -1) << c.what << ": the block is used once";
        }
    }
    EXPECT_EQ(watch.Expressions(), std::vector<std::wstring>{L"#30"}) << "the watch pane was told";
    EXPECT_EQ(s().frame->NcPanes()->GetPane(0)->GetView(0)->GetCaret().line, s().lineOf(blockText));
    EXPECT_EQ(recorder->BreakBlock(), block);
    EXPECT_EQ(recorder->Control(CMdbgRecorder::kBreakBlock).text, std::to_wstring(block));

    // the call page: the macro's call, through the Qt tree's own signals
    QDialog* window = MdbgSession::recorderWindow();
    ASSERT_NE(window, nullptr);
    auto* tabs = window->findChild<QTabBar*>(QString::number(CMdbgRecorder::kTab));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    s().qt->ProcessEventsFor(100);
    auto* tree = window->findChild<QTreeWidget*>(QString::number(C::kTree));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* call = tree->topLevelItem(0)->child(0);
    ASSERT_NE(call, nullptr);
    emit tree->itemDoubleClicked(call, 0);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->NcPanes()->GetPane(0)->GetView(0)->GetCaret().line, s().lineOf(L"G65 P9010"));
    choice = ID_MDBG_RECORDER_BREAK;
    emit tree->customContextMenuRequested(tree->visualItemRect(call).center());
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(menus.back(), (std::vector<UINT>{ID_MDBG_RECORDER_SHOW, ID_MDBG_RECORDER_BREAK}));
    const int callBlock = recorder->BreakBlock();
    EXPECT_GT(callBlock, 0);
    EXPECT_NE(callBlock, block);
    EXPECT_EQ(recorder->CallPage().m_nMenuBlock, -1);
    TxSetMenuTracker(nullptr);

    window->reject();
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgRecorder(), nullptr);
    watch.ResetContents();
}

// Every debugger pane open while the example runs through without a stop: the panes copy the
// engine's lists at each refresh message the run posts between blocks and the window paints
// from those copies (reading the engine's lists while the run rebuilt them corrupted the heap).
TEST_F(GuiMdbg, ThePanesFollowAContinuousRunWithoutReadingTheEnginesListsAsItChangesThem)
{
    ASSERT_TRUE(s().open());
    ASSERT_TRUE(s().trigger("&Default pane layout")); // the debugger's panes go below the views
    for (const char* pane : {"Macro &call stack pane", "Macro &local variables pane", "Macro common &variables pane",
                             "Macro s&ystem variables pane", "Macro watch &1 pane", "Macro watch &2 pane"})
        ASSERT_TRUE(s().trigger(pane)) << pane;
    CMdbgWnd& stack = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgStackPane();
    CMdbgWatchWnd& watch = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(1);
    watch.ResetContents(); // what earlier tests left in the watch
    watch.AddExpression(L"#30");
    watch.AddExpression(L"#24+#30");
    s().qt->ProcessEventsFor(100);
    ASSERT_EQ(s().views(stack.GetWindowText()).size(), 2u);
    ASSERT_EQ(s().views(watch.GetWindowText()).size(), 1u);

    // what the panes and their views show, sampled while the run goes on
    std::set<std::wstring> tops;
    ASSERT_TRUE(s().trigger("&Run"));
    s().qt->ProcessEventsFor(kJobTimeoutMs, [&] {
        for (QTableView* view : s().views(stack.GetWindowText()))
            s().cells(view);
        s().cells(s().views(watch.GetWindowText()).at(0));
        if (const auto lines = stack.StackLines(); !lines.empty())
            tops.insert(lines.front());
        watch.List().GetCellInfo(0, 2);
        return !s().frame->HasCurrentJob() && s().frame->m_nStartupStep == 0;
    });
    ASSERT_FALSE(s().frame->HasCurrentJob());
    s().qt->ProcessEventsFor(100);
    EXPECT_FALSE(tops.empty()) << "the call stack was shown during the run";
    // after the run the panes show the engine's lists as they are now
    std::vector<std::wstring> engineLines;
    for (int32_t i = 0; i < guiGetMacroStacks()->count; ++i)
        engineLines.push_back(guiGetMacroStacks()->entries[i].text);
    EXPECT_EQ(stack.StackLines(), engineLines);
    size_t shownCalls = 0;
    for (QTableView* view : s().views(stack.GetWindowText()))
        if (view->model()->columnCount() == 1) // the calls; the block variables have three columns
            shownCalls = s().cells(view).size();
    EXPECT_EQ(shownCalls, engineLines.size());
    EXPECT_EQ(watch.Expressions(), (std::vector<std::wstring>{L"#30", L"#24+#30"}));
    const tagMDBGWatchRow& counter = guiGetMacroWatch(1)->rows.at(0);
    EXPECT_EQ(watch.List().GetCellInfo(0, 2).strText, MdbgValueText(counter.defined != 0, counter.value));
    watch.ResetContents();
}

// The common variables pane's filter combo on its toolbar: the controller's filters, none
// chosen after a project load; a choice lists that filter's variables in the pane.
TEST_F(GuiMdbg, TheVariablePanesFilterComboListsTheChosenFiltersVariables)
{
    ASSERT_TRUE(s().open());
    ASSERT_TRUE(s().trigger("Macro common &variables pane"));
    s().qt->ProcessEventsFor(100);
    CMdbgVarWnd& common = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgVarPane(0);
    QDockWidget* dock = s().dock(common.GetWindowText());
    ASSERT_NE(dock, nullptr);
    auto* filters = dock->findChild<QComboBox*>(QString::number(ID_MDBG_FILTER_COMMON));
    ASSERT_NE(filters, nullptr);
    std::vector<std::wstring> names;
    ASSERT_TRUE(guiGetMacroVarFilter(1, names));
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(filters->count(), static_cast<int>(names.size()));
    EXPECT_EQ(filters->itemText(0).toStdWString(), names[0]);
    EXPECT_EQ(filters->currentIndex(), -1) << "no filter chosen after the load";
    EXPECT_TRUE(filters->isEnabled());
    EXPECT_EQ(common.List().GetItemCount(), 0);

    emit filters->activated(0); // as the user picks the first filter
    s().qt->ProcessEventsFor(100);
    EXPECT_GT(guiGetMacroVarCount(1), 0);
    EXPECT_EQ(common.m_nItemCount, guiGetMacroVarCount(1));
    const std::vector<QTableView*> views = s().views(common.GetWindowText());
    ASSERT_EQ(views.size(), 1u);
    const auto rows = s().cells(views[0]);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], std::wstring(guiGetMacroVar(1)->rows[0].shortName));
    EXPECT_EQ(filters->currentIndex(), 0);
    EXPECT_FALSE(common.ChooseFilter(static_cast<int>(names.size()))) << "no such filter";

    // a project load lists no variables until a filter is chosen again
    ASSERT_TRUE(s().open());
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(common.List().GetItemCount(), 0);
    EXPECT_EQ(filters->currentIndex(), -1);
}

// A watch's expression dragged out of the second watch pane and dropped on the first, as the
// window's own list views carry it; nothing is taken while a run holds the window.
TEST_F(GuiMdbg, AWatchDraggedIntoTheOtherWatchPaneIsWatchedThere)
{
    ASSERT_TRUE(s().open());
    for (const char* pane : {"Macro watch &1 pane", "Macro watch &2 pane"})
        ASSERT_TRUE(s().trigger(pane)) << pane;
    CMdbgWatchWnd& first = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(0);
    CMdbgWatchWnd& second = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(1);
    first.ResetContents();
    second.ResetContents();
    second.AddExpression(L"#24+1");
    s().qt->ProcessEventsFor(100);
    QTableView* from = s().views(second.GetWindowText()).at(0);
    QTableView* to = s().views(first.GetWindowText()).at(0);
    QAbstractItemModel& rows = *from->model();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_TRUE(rows.flags(rows.index(0, 1)) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(rows.flags(rows.index(1, 1)) & Qt::ItemIsDragEnabled) << "the empty entry row stays";
    std::unique_ptr<QMimeData> dragged(rows.mimeData({rows.index(0, 1)}));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->text(), QStringLiteral("#24+1"));

    const QPoint at = to->viewport()->rect().center();
    const auto drop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(to->viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
        QApplication::sendEvent(to->viewport(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    };
    s().app.UiBusyFlags |= 1; // as a one-block run holds the window
    EXPECT_FALSE(drop());
    s().app.UiBusyFlags &= ~DWORD{1};
    EXPECT_TRUE(first.Expressions().empty());
    EXPECT_TRUE(drop());
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(first.Expressions(), std::vector<std::wstring>{L"#24+1"});
    EXPECT_EQ(s().cells(to).size(), 2u) << "the watch and the empty row";
    EXPECT_EQ(first.List().GetSelectedItem(), 0) << "the dropped watch is selected";
    first.ResetContents();
    second.ResetContents();
}

// The trace level's toolbar combo and the Run menu's levels choose the same level, each
// following the other.
TEST_F(GuiMdbg, TheTraceLevelComboAndTheRunMenuFollowEachOther)
{
    QComboBox* levels = s().peer->ToolBarOf(178)->findChild<QComboBox*>();
    ASSERT_NE(levels, nullptr) << "the macro debugger's toolbar holds the combo";
    ASSERT_EQ(levels->count(), 4);
    EXPECT_EQ(levels->itemText(0), QStringLiteral("Macro trace: level 1"));
    levels->activated(2); // as the user picks level 3
    EXPECT_EQ(s().frame->TraceLevel(), 3);
    ASSERT_TRUE(s().trigger("Macro trace: level 2"));
    s().qt->ProcessEventsFor(50);
    EXPECT_EQ(s().frame->TraceLevel(), 2);
    EXPECT_EQ(levels->currentIndex(), 1);
    ASSERT_TRUE(s().trigger("Macro trace: level 1"));
}

// Keys typed on a selected watch replace its expression from the first key on: the view's
// editor must not take the first key as text to be typed over.
TEST_F(GuiMdbg, KeysTypedOnASelectedWatchReplaceItsExpressionWhole)
{
    ASSERT_TRUE(s().open());
    ASSERT_TRUE(s().trigger("Macro watch &1 pane"));
    CMdbgWatchWnd& watch = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(0);
    watch.ResetContents();
    watch.AddExpression(L"#24");
    s().qt->ProcessEventsFor(100);
    QTableView* view = s().views(watch.GetWindowText()).at(0);
    const QRect value = view->visualRect(view->model()->index(0, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, value.center());
    s().qt->ProcessEventsFor(50);
    ASSERT_EQ(watch.List().GetSelectedItem(), 0);
    QTest::keyClick(view, Qt::Key_Left); // from the value to the expression
    QTest::keyClick(view, '7');
    QLineEdit* editor = view->findChild<QLineEdit*>(QStringLiteral("cellEditor"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("*3")); // the editor has the keys from here on
    EXPECT_EQ(editor->text(), QStringLiteral("7*3"));
    QTest::keyClick(editor, Qt::Key_Return);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(watch.Expressions(), std::vector<std::wstring>{L"7*3"});
    watch.ResetContents();
}
