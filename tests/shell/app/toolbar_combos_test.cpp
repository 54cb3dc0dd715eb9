// The window's toolbar combos: each one's items, what a choice in it sets, the menu entry
// of the same setting moving it along, and refusing choices while the GUI is held; and the
// buttons an edition keeps off its toolbars.
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "foundation/busy_flags.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "tx_edit.h"

namespace {

// Finds the toolbar that holds the combo, passing over toolbars without a window. The pointer goes
// into the frame's own array, so it is good as long as the frame is; null means no toolbar has the
// combo.
CTxToolBarEx* barWith(CMainFrame& frame, UINT id)
{
    for (CTxToolBarEx& bar : frame.m_wndToolBar)
        if (bar.GetSafeHwnd() && bar.GetButtonCombo(id))
            return &bar;
    return nullptr;
}

// The toolbar must hold the combo, since its item list is used without a check; barWith gives such
// a toolbar.
std::vector<std::wstring> comboTexts(const CTxToolBarEx& bar, UINT id)
{
    std::vector<std::wstring> texts;
    for (const auto& item : *bar.GetButtonCombo(id))
        texts.push_back(item.text);
    return texts;
}

TEST_F(InteractiveFrame, TheBreakPointComboSetsTheModeAndFollowsTheMenu)
{
    CTxToolBarEx* bar = barWith(frame_, ID_BREAK_POINT_COMBO);
    ASSERT_NE(bar, nullptr) << "the simulation toolbar holds it";
    const auto& items = *bar->GetButtonCombo(ID_BREAK_POINT_COMBO);
    ASSERT_EQ(items.size(), 5u);
    // An item's data is the command it stands for, and the commands run on from the first, so item
    // 2 is ID_BREAK_POINT_FIRST + 2.
    EXPECT_EQ(items[0].data, ID_BREAK_POINT_FIRST);
    EXPECT_EQ(items[4].data, ID_BREAK_POINT_LAST);
    // The combo shows the menu's words without the mnemonic mark.
    EXPECT_EQ(items[0].text.find(L'&'), std::wstring::npos);
    EXPECT_EQ(bar->GetComboSelection(ID_BREAK_POINT_COMBO), 0);

    ASSERT_TRUE(bar->ChooseComboItem(ID_BREAK_POINT_COMBO, 2));
    EXPECT_EQ(frame_.m_nBreakPointCommand, ID_BREAK_POINT_FIRST + 2);
    int16_t mode = 0;
    ASSERT_EQ(guiGetStdBreakPoint(&mode), 0);
    // The engine's mode is a value of its own and not the item's index: item 2 sets mode 4.
    EXPECT_EQ(mode, 4);

    frame_.SendMessage(WM_COMMAND, ID_BREAK_POINT_FIRST + 1);
    EXPECT_EQ(bar->GetComboSelection(ID_BREAK_POINT_COMBO), 1) << "the menu's choice shows in the combo";
    // the command without the combo choosing (a key) pops its items up; nobody picks one here
    frame_.SendMessage(WM_COMMAND, ID_BREAK_POINT_COMBO);
    EXPECT_EQ(frame_.m_nBreakPointCommand, ID_BREAK_POINT_FIRST + 1);

    // The flag is added to and later taken from the application's flags, leaving others as they
    // were. A refused choice returns false and changes nothing.
    app_.UiBusyFlags |= kBusyContinuousRun;
    EXPECT_FALSE(bar->ChooseComboItem(ID_BREAK_POINT_COMBO, 3)) << "refused while a run holds the GUI";
    EXPECT_EQ(frame_.m_nBreakPointCommand, ID_BREAK_POINT_FIRST + 1);
    app_.UiBusyFlags &= ~kBusyContinuousRun;
}

TEST_F(InteractiveFrame, TheTurnStepComboSetsTheDegreesItShows)
{
    CTxToolBarEx* bar = barWith(frame_, ID_ROTATE_STEP_COMBO);
    ASSERT_NE(bar, nullptr);
    const std::vector<std::wstring> expected = {L"1", L"5", L"10", L"30", L"45", L"60", L"90", L"180"};
    EXPECT_EQ(comboTexts(*bar, ID_ROTATE_STEP_COMBO), expected);
    // The selection is an index, and item 2 of the list above is "10".
    EXPECT_EQ(bar->GetComboSelection(ID_ROTATE_STEP_COMBO), 2) << "10 degrees at first";

    const struct {
        int item;
        long degrees;
    } cases[] = {{7, 180}, {3, 30}, {0, 1}};
    // Each choice has to reach three places: the degrees used for turning, the command remembered,
    // and the check mark of the menu entry. Item 7, for example, gives 180 degrees and
    // ID_ROTATE_STEP_FIRST + 7.
    for (const auto& c : cases) {
        ASSERT_TRUE(bar->ChooseComboItem(ID_ROTATE_STEP_COMBO, c.item));
        EXPECT_EQ(frame_.m_lRotateStep, c.degrees);
        EXPECT_EQ(frame_.m_nRotateStepChoice, ID_ROTATE_STEP_FIRST + static_cast<UINT>(c.item));
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_ROTATE_STEP_FIRST + static_cast<UINT>(c.item)).checked);
    }
    // The other direction: the menu's command for item 6 moves the combo along and sets 90
    // degrees.
    frame_.SendMessage(WM_COMMAND, ID_ROTATE_STEP_FIRST + 6);
    EXPECT_EQ(bar->GetComboSelection(ID_ROTATE_STEP_COMBO), 6);
    EXPECT_EQ(frame_.m_lRotateStep, 90);

    app_.UiBusyFlags |= kBusyContinuousRun;
    EXPECT_FALSE(bar->ChooseComboItem(ID_ROTATE_STEP_COMBO, 1));
    EXPECT_EQ(frame_.m_lRotateStep, 90);
    app_.UiBusyFlags &= ~kBusyContinuousRun;
}

TEST_F(InteractiveFrame, TheViewpointComboListsTheSavedViewpointsInTheirOrder)
{
    CTxToolBarEx* bar = barWith(frame_, ID_VIEWPOINT_COMBO);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetButtonCombo(ID_VIEWPOINT_COMBO)->empty()) << "no viewpoints saved yet";
    EXPECT_EQ(frame_.m_lViewpoint, -1);

    // One posture serves all three, as names and places are what this test looks at.
    const wchar_t* posture = L"v1;3;0,0,0;0,0;1,1,1,0,0,0;1";
    // Place 1 is saved before place 0, so the list can come out as Front, Top only by following
    // the places.
    ASSERT_EQ(guiSetPstInfo(1, L"Top", posture), 0);
    ASSERT_EQ(guiSetPstInfo(0, L"Front", posture), 0);
    ASSERT_EQ(guiSetPstInfo(3, L"Past a gap", posture), 0); // place 3 after no place 2
    // The viewpoints were given straight to the engine, so the frame has to be told to fill its
    // combos again. The fill ends at the first free place, which keeps the one at place 3 out.
    frame_.RefreshViewpointCombos();
    const std::vector<std::wstring> expected = {L"Front", L"Top"};
    EXPECT_EQ(comboTexts(*bar, ID_VIEWPOINT_COMBO), expected);
    EXPECT_EQ(frame_.m_lViewpoint, 0) << "the first becomes the current one";
    EXPECT_EQ(bar->GetComboSelection(ID_VIEWPOINT_COMBO), 0);

    ASSERT_TRUE(bar->ChooseComboItem(ID_VIEWPOINT_COMBO, 1));
    EXPECT_EQ(frame_.m_lViewpoint, 1);
    frame_.RefreshViewpointCombos();
    EXPECT_EQ(bar->GetComboSelection(ID_VIEWPOINT_COMBO), 1) << "a refill keeps the one shown";

    auto none = std::make_unique<tagGUIPstInfoNames>(); // every entry 0: each one freed
    // Place -1 hands over the whole table of names instead of a single one.
    ASSERT_EQ(guiSetPstInfoName(-1, none.get()), 0);
    frame_.RefreshViewpointCombos();
    EXPECT_TRUE(bar->GetButtonCombo(ID_VIEWPOINT_COMBO)->empty());
    // With no viewpoint left the current one goes back to -1, as before the first was saved.
    EXPECT_EQ(frame_.m_lViewpoint, -1);
}

// A combo's command from a key or a menu entry, not from the combo: its items pop up as a
// menu of their commands, and the one picked sets what choosing it in the combo would.
TEST_F(InteractiveFrame, AComboAskedForFromAMenuPopsItsItemsUpAndTheOnePickedTakesEffect)
{
    std::vector<std::pair<UINT, std::wstring>> shown;
    UINT pick = 0;
    // The tracker takes the place of the popup menu: it notes the entries and returns whatever
    // pick holds at that moment, so the test can change the answer between commands.
    TxSetMenuTracker([&](const TxPopupMenu& menu, int, int) {
        shown = menu.commands;
        return pick;
    });
    // The setting is a function and not a value, so it is read anew before and after each command.
    const struct {
        UINT combo;
        UINT picked;
        std::function<UINT()> setting;
    } cases[] = {
        {ID_BREAK_POINT_COMBO, ID_BREAK_POINT_FIRST + 3, [&] { return frame_.m_nBreakPointCommand; }},
        {ID_ROTATE_STEP_COMBO, ID_ROTATE_STEP_FIRST + 5, [&] { return frame_.m_nRotateStepChoice; }},
        {ID_MACRO_TRACE_COMBO, ID_MACRO_TRACE_LEVEL_FIRST + 2, [&] { return frame_.m_macroTrace.levelCommand; }},
        {ID_WORK_COMBO, ID_WORK_SHOW_ALL, [&] { return frame_.m_nMenuButtonChoice; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        CTxToolBarEx* bar = barWith(frame_, c.combo);
        ASSERT_NE(bar, nullptr);
        const auto& items = *bar->GetButtonCombo(c.combo);
        const UINT before = c.setting();

        shown.clear();
        pick = 0; // the menu closed without a pick
        frame_.SendMessage(WM_COMMAND, c.combo);
        // An ASSERT, because the loop below uses the items' indexes on the entries shown.
        ASSERT_EQ(shown.size(), items.size()) << "one entry per item the combo holds, no more";
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(shown[i].first, items[i].data);
            EXPECT_EQ(shown[i].second, items[i].text);
        }
        // Closing the menu without a pick leaves the setting as it was.
        EXPECT_EQ(c.setting(), before);

        if (c.combo == ID_WORK_COMBO)
            frame_.m_nMenuButtonChoice = ID_WORK_SHOW_FIRST; // so that picking "all" shows
        // The pick is then a real change; were "all" already set, a command that did nothing would
        // pass too.
        pick = c.picked;
        frame_.SendMessage(WM_COMMAND, c.combo);
        EXPECT_EQ(c.setting(), c.picked);
        const int selection = bar->GetComboSelection(c.combo);
        ASSERT_GE(selection, 0);
        // The selection is an index into the combo's items, so it is turned into a command before
        // it is compared.
        EXPECT_EQ(items[static_cast<size_t>(selection)].data, c.picked) << "the combo shows the pick";
    }
    // the combo itself does not pop anything up
    shown.clear();
    CTxToolBarEx* bar = barWith(frame_, ID_ROTATE_STEP_COMBO);
    ASSERT_TRUE(bar->ChooseComboItem(ID_ROTATE_STEP_COMBO, 1));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(frame_.m_nRotateStepChoice, ID_ROTATE_STEP_FIRST + 1);
    // The tracker holds references to this test's locals and must be gone before they are.
    TxSetMenuTracker(nullptr);
}

// Toolbar 129 with every button its edition rules name; each edition hides its own (and
// the separator after a hidden button) and keeps the others.
TEST_F(InteractiveFrame, AnEditionHidesItsButtonsOnTheMainToolBar)
{
    // Id 0 is the separator. It follows 32806, which is hidden in each of these editions, so it is
    // hidden as well.
    const UINT buttons[] = {32806, 0, 32809, 32815, 32816, 32817, 32818, 32819, 32906, 32907, 33122, 33123, 33124};
    // What each edition listed hides; the cases name just what comes on top of it, which is
    // nothing for kEditionPelmor.
    const std::set<UINT> always = {32806, 0, 32809, 33122, 33124};
    const struct {
        DWORD edition;
        std::set<UINT> alsoHidden;
    } cases[] = {
        {kEditionBrenmo, {32815, 32816, 32817, 32818, 32906, 32907}},
        {kEditionKestal, {32815, 32816, 32817}},
        {kEditionPelmor, {}},
        {kEditionDravik, {32815, 32816, 32819}},
        {kEditionQor, {32815, 32816, 32817, 32819}},
        {kEditionRx5, {32815, 32816, 32817, 32819, 33123}},
    };
    // The edition belongs to the application, so it is kept here and put back after the cases.
    const DWORD before = app_.m_dwEdition;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        app_.m_dwEdition = c.edition;
        // A new toolbar for each edition, so buttons hidden for one case cannot count for the
        // next.
        CTxToolBarEx bar;
        ASSERT_TRUE(bar.Create(&frame_, 129));
        ASSERT_TRUE(bar.LoadToolBar(129, buttons));
        frame_.HideModeButtons(bar);
        for (int index = 0; index < bar.GetCount(); ++index) {
            const UINT id = bar.GetItemID(index);
            // Checked both ways: a button in neither set must still be shown.
            EXPECT_EQ(bar.IsButtonHidden(index), always.count(id) > 0 || c.alsoHidden.count(id) > 0) << id;
        }
    }
    app_.m_dwEdition = before;
}

} // namespace
