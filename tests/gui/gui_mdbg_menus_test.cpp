// The macro debugger's menus in the program's window under X: the column-pair menu button
// first on the local and variable panes' toolbars, and the panes' right-click menus, all
// taken from the debugger's menu resource.
#include "gui/mdbg_session.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include <cstdlib>

#include "mdbg/mdbg_menus.h"
#include "mdbg/mdbg_pane_commands.h"
#include "mdbg/mdbg_panes.h"
#include "tx_edit.h"
#include "panes/file_view.h"

namespace {

// Ties two ends together for the tests below: the button as Qt holds it in the dock, and the
// wording of its entries as the menu resource gives it, so the button's label is checked against
// the resource and not against a copied string.
class GuiMdbgMenus : public MdbgWindowTest {
protected:
    // The button is looked up by object name, which is its command id in decimal. The result is
    // null both when no dock has that title and when the dock has no such button.
    QToolButton* columnsButton(const std::wstring& title)
    {
        QDockWidget* dock = s().dock(title);
        return dock ? dock->findChild<QToolButton*>(QString::number(ID_MDBG_COLUMNS_BUTTON)) : nullptr;
    }
    // An id that is not in the menu gives "(none)", so a failed comparison prints a readable text.
    static std::wstring entryText(UINT command)
    {
        for (const auto& [id, text] : MdbgLoadSubMenu(kMdbgColumnsMenu).commands)
            if (id == command)
                return text;
        return L"(none)";
    }
};

TEST_F(GuiMdbgMenus, TheColumnPairButtonDropsDownThePairsAndShowsTheOneChosen)
{
    ASSERT_TRUE(s().trigger("Macro &local variables pane"));
    s().qt->ProcessEventsFor(100);
    CMdbgLocalWnd& locals = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgLocalPane();
    QToolButton* button = columnsButton(locals.GetWindowText());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->text().toStdWString(), entryText(static_cast<UINT>(locals.m_nColumnCmd)));
    QMenu& menu = *button->menu();
    // The size is asserted because the fifth entry is taken by index further down.
    ASSERT_EQ(menu.actions().size(), 5);

    // dropped down: every count usable, the current one marked
    emit menu.aboutToShow();
    // The signal was emitted by hand, so the entries' state can be checked without a popup on the
    // screen.
    for (QAction* action : menu.actions()) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        EXPECT_EQ(action->isChecked(), action->data().toInt() == locals.m_nColumnCmd) << action->text().toStdString();
    }
    // Runs only when the variable names a file to write; the checks after it do not need it.
    if (const char* screenshot = std::getenv("TX_GUI_MDBG_MENU_BUTTON_SCREENSHOT")) {
        for (UINT other : {ID_VIEW_FILE_PANE, ID_VIEW_MESSAGE_PANE, ID_VIEW_PROGRAM_NUMBER_PANE})
            if (CTxDockablePane* pane = s().frame->PaneOfCommand(other))
                pane->ShowPane(FALSE);
        s().qt->ProcessEventsFor(300);
        QDockWidget* dock = s().dock(locals.GetWindowText());
        // popup() returns at once, where exec() would wait for a choice, so the picture can be
        // taken while the menu is open.
        menu.popup(button->mapToGlobal(button->rect().bottomLeft()));
        s().qt->ProcessEventsFor(300);
        // The menu is a window of its own and may reach outside the dock, so the screen is grabbed
        // over both rectangles, with 4 pixels to spare on each side.
        const QRect area = QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()).united(menu.geometry()).adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(QGuiApplication::primaryScreen()
                        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                        .save(QString::fromLocal8Bit(screenshot)))
            << screenshot;
        menu.hide();
        for (UINT other : {ID_VIEW_FILE_PANE, ID_VIEW_MESSAGE_PANE, ID_VIEW_PROGRAM_NUMBER_PANE})
            if (CTxDockablePane* pane = s().frame->PaneOfCommand(other))
                pane->ShowPane(TRUE);
    }

    // a choice rebuilds the pairs and the button shows it
    const int before = locals.m_nColumnCmd;
    menu.actions().at(4)->trigger();
    s().qt->ProcessEventsFor(100);
    // Each pair takes a name and a value column, so the last entry's 5 pairs make 10 columns.
    EXPECT_EQ(locals.m_nColumnGroups, 5);
    EXPECT_EQ(locals.List().GetColumnCount(), 10);
    EXPECT_EQ(button->text().toStdWString(), entryText(ID_MDBG_COLUMNS_LAST));

    // while a job holds the window the counts are off and a choice does nothing
    CTxshellApp& app = s().app;
    // Only this one bit is set, and later cleared, so other busy flags keep their state.
    app.UiBusyFlags |= 0x10000;
    emit menu.aboutToShow();
    for (QAction* action : menu.actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    // Index 0 would leave a single pair if it were taken, so the 5 checked next proves the
    // refusal.
    EXPECT_FALSE(locals.m_btnColumns.ChooseItem(locals, 0)) << "the headless choice is refused alike";
    EXPECT_EQ(locals.m_nColumnGroups, 5);
    app.UiBusyFlags &= ~0x10000u;

    // the headless choice, and the variable pane's button beside its own
    EXPECT_TRUE(locals.m_btnColumns.ChooseItem(locals, before - static_cast<int>(ID_MDBG_COLUMNS_FIRST)));
    // The index passed is the command less ID_MDBG_COLUMNS_FIRST: FIRST + 1 is index 1, two pairs.
    // This puts back the count the test began with.
    EXPECT_EQ(locals.m_nColumnCmd, before);
    s().qt->ProcessEventsFor(100);
    EXPECT_EQ(button->text().toStdWString(), entryText(static_cast<UINT>(before)));
    CMdbgVarWnd& common = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgVarPane(0);
    EXPECT_NE(columnsButton(common.GetWindowText()), nullptr);
    EXPECT_EQ(s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(0)->ColumnsButton(), nullptr) << "a watch pane has no column pairs";
}

// A right click on a row: the shared menu, without the entries the pane has no use for, and
// of those left only the ones the pane allows now.
TEST_F(GuiMdbgMenus, EachPanesRightClickMenuIsTheSharedMenuWithoutWhatThePaneCannotDo)
{
    ASSERT_TRUE(s().open());
    std::vector<std::pair<UINT, std::wstring>> shown;
    // Stands in for the popup: it records the entries offered and returns 0, so no command is
    // chosen.
    TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) {
        shown = menu.commands;
        return UINT(0);
    });
    for (const char* pane : {"Macro &local variables pane", "Macro common &variables pane", "Macro watch &2 pane"})
        ASSERT_TRUE(s().trigger(pane)) << pane;
    s().qt->ProcessEventsFor(100);
    CMdbgVarWnd& common = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgVarPane(0);
    // The variable pane lists nothing until a filter is chosen, and the right click below needs a
    // row.
    ASSERT_TRUE(common.ChooseFilter(0));
    // Pane indexes count from 0, so this is the pane the menu calls watch 2.
    CMdbgWatchWnd& watch = *s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgWatchPane(1);
    watch.ResetContents();
    watch.AddExpression(L"#100");
    // Ids, texts and order must all match. ID_MDBG_RELOAD appears under two texts, "Read again"
    // for the variables and "Delete all" for a watch pane.
    struct MenuCase {
        const char* pane;
        CMdbgBasePane* target;
        std::vector<std::pair<UINT, std::wstring>> expected;
    } cases[] = {
        {"locals", s().frame->CommandGroup<CMdbgPaneCommands>()->MdbgLocalPane(),
         {{ID_MDBG_EDIT_VALUE, L"Edit"}, {ID_MDBG_TO_WATCH_FIRST, L"Add to watch 1"}, {ID_MDBG_TO_WATCH_SECOND, L"Add to watch 2"}}},
        {"common variables", &common,
         {{ID_MDBG_EDIT_VALUE, L"Edit"},
          {ID_MDBG_RELOAD, L"Read again"},
          {ID_MDBG_TO_WATCH_FIRST, L"Add to watch 1"},
          {ID_MDBG_TO_WATCH_SECOND, L"Add to watch 2"}}},
        {"watch 2", &watch,
         {{ID_MDBG_EDIT_VALUE, L"Edit"},
          {ID_MDBG_ADD_WATCH, L"Add a watch"},
          {ID_MDBG_DUPLICATE_WATCH, L"Duplicate"},
          {ID_MDBG_DELETE_WATCH, L"Delete"},
          {ID_MDBG_RELOAD, L"Delete all"}}},
    };
    for (MenuCase& c : cases) {
        ASSERT_NE(c.target, nullptr) << c.pane;
        ASSERT_GT(c.target->List().GetItemCount(), 0) << c.pane;
        // Without this, a pane that opened no menu would be judged by the entries of the pane
        // before it.
        shown.clear();
        c.target->List().RightClick(0, 1);
        EXPECT_EQ(shown, c.expected) << c.pane;
    }
    // The tracker holds a reference to the local list, which ends with this test.
    TxSetMenuTracker(nullptr);
    watch.ResetContents();
}

} // namespace
