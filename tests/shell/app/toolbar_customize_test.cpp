// The toolbar customisation dialog (View > Customise the toolbars): the menus' commands by
// menu, each change made to the toolbar at once and kept for the next window.
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "toolbars/toolbar_commands.h"
#include "toolbars/toolbar_customize.h"
#include "toolbars/toolbar_layout.h"
#include "app/txshell_view.h"
#include "list_ctrl_ex.h"

namespace {

using D = CTxToolBarsCustomizeDialog;

// The ids in toolbar order, with 0 for a separator, so two layouts can be compared as plain lists.
std::vector<UINT> buttonIds(const CTxToolBarEx& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

// Also serves as the row in the dialog's command list, which shows a category's commands in this
// order. -1 means the command is not there.
int rowOf(const std::vector<TxCustomizeCommand>& commands, UINT id)
{
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::wstring cellText(D& dialog, UINT list, int row)
{
    return dialog.List(list).GetCellInfo(row, 0).strText;
}

TEST(ToolBarCustomizeCommands, AMenuPathNameRunsTheWordsTogether)
{
    // The mnemonic mark, the blanks and the shortcut after the tab go, and each word starts with a
    // capital: "open the project\tCtrl+O" becomes OpenTheProject.
    const struct {
        const wchar_t* path;
        const wchar_t* text;
        const wchar_t* name;
    } cases[] = {
        {L"View ", L"Zoom &in", L"ViewZoomIn"},
        {L"", L"open the project\tCtrl+O", L"OpenTheProject"},
        {L"Run  two ", L"step", L"RunTwoStep"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxMenuPathText(c.path, c.text), c.name) << c.text;
}

TEST_F(InteractiveFrame, EveryMenuIsACategoryOfItsCommandsWithoutMnemonics)
{
    // File is interrupted by View and comes back, and the entry without a text is a separator. The
    // result must still be one File category holding commands 1 and 3.
    constexpr TxMenuCommand menu[] = {
        {L"&File", 1, L"&Open project...", nullptr},
        {L"&File", 0, nullptr, nullptr},
        {L"&View", 2, L"Zoom &in", "Ctrl++"},
        {L"&File", 3, L"E&xit", nullptr},
    };
    D dialog(*frame_.CommandGroup<CToolBarCommands>());
    dialog.AddMenuCommands(menu);
    ASSERT_EQ(dialog.Categories().size(), 2u);
    EXPECT_EQ(dialog.Categories()[0].name, L"File");
    ASSERT_EQ(dialog.Categories()[0].commands.size(), 2u) << "the separator is skipped";
    EXPECT_EQ(dialog.Categories()[0].commands[0].text, L"Open project...");
    EXPECT_EQ(dialog.Categories()[0].commands[1].id, 3u);
    EXPECT_EQ(dialog.Categories()[1].commands[0].text, L"Zoom in");

    D kept(*frame_.CommandGroup<CToolBarCommands>());
    // With the menu path asked for as well, the name is the words run together, so no mnemonic
    // mark is left in it although they are to be kept.
    kept.m_bKeepMnemonics = TRUE;
    kept.m_bMenuPath = TRUE;
    kept.AddMenuCommands(menu, L"Mine", L"");
    ASSERT_EQ(kept.Categories().size(), 1u) << "a given category takes every command";
    EXPECT_EQ(kept.Categories()[0].commands[0].text, L"FileOpenProject...");

    // the frame's own menus: no "All commands" or other category beside them
    D all(*frame_.CommandGroup<CToolBarCommands>());
    all.AddAllMenuCommands();
    std::vector<std::wstring> names;
    for (const TxCustomizeCategory& category : all.Categories())
        names.push_back(category.name);
    EXPECT_NE(std::find(names.begin(), names.end(), L"View"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"Run"), names.end());
    for (const TxCustomizeCategory& category : all.Categories())
        for (const TxCustomizeCommand& command : category.commands)
            EXPECT_EQ(command.text.find(L'&'), std::wstring::npos) << command.text;
}

// A command added after the chosen button, moved, taken off, a separator, the toolbar hidden
// and its defaults back: each reaches the toolbar and its stored layout before the dialog
// closes, and the next window starts with what the dialog left.
TEST_F(InteractiveFrame, TheCustomisationDialogChangesAToolBarAtOnceAndKeepsIt)
{
    // Set before the dialog makes a change, because stored() looks for the layout under this
    // section.
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    // The same index is picked in the dialog's toolbar list below, so both mean this toolbar.
    CTxToolBarEx& simulation = frame_.m_wndToolBar[1];
    const std::vector<UINT> defaults = buttonIds(simulation);
    // Reads the layout back from the settings and not from the toolbar. When the entry is missing
    // or cannot be read the list is empty, which cannot equal an expected one.
    const auto stored = [this] {
        std::vector<BYTE> bytes;
        std::vector<UINT> ids;
        std::vector<std::wstring> texts;
        if (!app_.GetSettingsStore().GetBinary(L"QOR\\27.0\\Workspace\\TxToolBar-477", L"Buttons", &bytes) ||
            !CTxToolBarEx::ReadButtons(bytes, &ids, &texts))
            ids.clear();
        return ids;
    };
    // A failed ASSERT inside the drive leaves the drive alone, and a dialog that never opened
    // would fail nothing there; this flag catches the second.
    bool ran = false;
    const auto drive = [&](D& dialog) {
        ran = true;
        EXPECT_EQ(dialog.Child(D::kLayoutPage), &dialog.LayoutPage()) << "the layout file's tab";
        EXPECT_FALSE(dialog.FormButtonShown(IDCANCEL));
        dialog.FormSelected(D::kToolBar, 1);
        EXPECT_EQ(dialog.CurrentToolBar(), &simulation);
        EXPECT_EQ(dialog.List(D::kButtons).GetItemCount(), simulation.GetCount());
        // The slider sits among the buttons but has no menu entry, so its text in the list must
        // come from elsewhere.
        const int slider = simulation.CommandToIndex(ID_ANIM_SPEED);
        ASSERT_GE(slider, 0);
        EXPECT_EQ(cellText(dialog, D::kButtons, slider), L"Animation speed") << "a control no menu names";

        int view = -1;
        for (size_t i = 0; i < dialog.Categories().size(); ++i)
            if (dialog.Categories()[i].name == L"View")
                view = static_cast<int>(i);
        ASSERT_GE(view, 0);
        // Choosing the category fills the command list, so it comes before the click on a command
        // in it.
        dialog.List(D::kCategories).Click(view, 0);
        const int zoom = rowOf(dialog.Categories()[static_cast<size_t>(view)].commands, ID_VIEW_ZOOM_IN);
        ASSERT_GE(zoom, 0);
        EXPECT_EQ(cellText(dialog, D::kCommands, zoom), L"Zoom in");
        dialog.List(D::kCommands).Click(zoom, 0);

        std::vector<UINT> expected = defaults;
        // Button 0 is the chosen one, so the added command goes to index 1.
        dialog.List(D::kButtons).Click(0, 0);
        dialog.FormClicked(D::kAdd);
        expected.insert(expected.begin() + 1, ID_VIEW_ZOOM_IN);
        EXPECT_EQ(buttonIds(simulation), expected) << "after the chosen button";
        EXPECT_EQ(stored(), expected) << "kept at once";
        EXPECT_EQ(cellText(dialog, D::kButtons, 1), L"Zoom in");
        // The new button becomes the chosen one, and the steps that follow act on it without
        // another click.
        EXPECT_EQ(dialog.List(D::kButtons).GetSelectedItem(), 1);

        // Down takes the button from 1 to 2 and Up brings it back. That works because the choice
        // moves with the button; otherwise Up would move its neighbour.
        dialog.FormClicked(D::kDown);
        std::swap(expected[1], expected[2]);
        EXPECT_EQ(buttonIds(simulation), expected);
        dialog.FormClicked(D::kUp);
        std::swap(expected[1], expected[2]);
        EXPECT_EQ(buttonIds(simulation), expected);

        // It goes in after the chosen button at 1, so to index 2, and is then chosen itself:
        // Remove takes it off again.
        dialog.FormClicked(D::kSeparator);
        expected.insert(expected.begin() + 2, 0);
        EXPECT_EQ(buttonIds(simulation), expected);
        EXPECT_EQ(cellText(dialog, D::kButtons, 2), L"(separator)");
        dialog.FormClicked(D::kRemove);
        expected.erase(expected.begin() + 2);
        EXPECT_EQ(buttonIds(simulation), expected);

        dialog.FormClicked(D::kShown);
        EXPECT_FALSE(simulation.IsVisible());
        EXPECT_EQ(buttonIds(simulation), expected) << "hiding keeps the buttons";

        // Reset brings back the buttons but not the toolbar's visibility, as the next window at
        // the end still finds it hidden.
        dialog.FormClicked(D::kReset);
        EXPECT_EQ(buttonIds(simulation), defaults);
        EXPECT_EQ(stored(), defaults);
        // what the next window is to find
        dialog.FormClicked(D::kAdd);
    };
    boxes_.AddResponder(D::IDD, [&](CDialogEx& shown) {
        drive(dynamic_cast<D&>(shown));
        return INT_PTR(IDOK);
    });
    // The command returns after the dialog has closed, so its results can be checked straight
    // away.
    frame_.SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    ASSERT_TRUE(ran);
    // A copy of what the dialog left, including the command added after the reset, for comparison
    // with the next window.
    const std::vector<UINT> left = buttonIds(simulation);
    ASSERT_NE(std::find(left.begin(), left.end(), ID_VIEW_ZOOM_IN), left.end());
    ASSERT_GE(simulation.CommandToIndex(ID_ANIM_SPEED), 0);
    // The first window is closed before the second is made, so the second can take its layout from
    // the stored settings alone.
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CMainFrame next;
    // The application's main window is the new frame while that is created, and is set back before
    // the new frame, a local, is destroyed.
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    EXPECT_EQ(buttonIds(next.m_wndToolBar[1]), left);
    EXPECT_FALSE(next.m_wndToolBar[1].IsVisible());
    app_.m_pMainWnd = &frame_;
    next.DestroyWindow();
    pump();
}

} // namespace
