/*
 * Checks that toolbar buttons and menu buttons leave their state and their commands to an owner.
 * The owner's update handlers decide through its message map what is enabled or checked, and its
 * command handler records the ids that arrive, in order. A toolbar needs its buttons and an owner
 * set before a press can run, while the menu button is given the owner with each call. Refused
 * presses and choices must leave no trace in the recorded list.
 */
#include "dockable_toolbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr UINT kCmdFilter = 33125;
constexpr UINT kCmdLocked = 33126;
constexpr UINT kCmdOrphan = 33127; // no handler anywhere

class COwner : public TxDynamic<COwner, CCmdTarget, "CToolBarOwner"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        // The range covers 33125 and 33126, so the orphan id 33127 falls just outside it and finds
        // neither a command nor an update handler.
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnCommandRange<&COwner::OnCommand>(kCmdFilter, kCmdLocked),
            msgmap::OnUpdate<&COwner::OnUpdateFilter>(kCmdFilter),
            msgmap::OnUpdate<&COwner::OnUpdateLocked>(kCmdLocked),
        };
        static constexpr TxMessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    void OnCommand(UINT id) { commands.push_back(id); }
    // Sets the check mark alone. The button counts as enabled because its command has a handler.
    void OnUpdateFilter(CCmdUI* ui) { ui->SetCheck(filterOn ? 1 : 0); }
    void OnUpdateLocked(CCmdUI* ui) { ui->Enable(!locked); }

    bool filterOn = true;
    bool locked = true;
    std::vector<UINT> commands;
};

TEST(DockableToolBar, ButtonsTakeTheirStateFromTheOwnerAndOnlyEnabledOnesCommand)
{
    const UINT ids[] = {kCmdFilter, kCmdLocked, kCmdOrphan};
    CTxDockableToolBar bar;
    bar.SetButtons(ids);
    EXPECT_EQ(bar.CommandToIndex(kCmdLocked), 1);
    // The argument is a command id, not an index, and no button has the id 1.
    EXPECT_EQ(bar.CommandToIndex(1), -1);
    EXPECT_TRUE(bar.SetButtonText(0, L"3 Messages"));
    EXPECT_FALSE(bar.SetButtonText(3, L"past the end"));
    EXPECT_EQ(bar.GetButtonText(0), L"3 Messages");

    EXPECT_FALSE(bar.PressButton(kCmdFilter)) << "without an owner nothing can run";
    COwner owner;
    bar.SetOwner(&owner);
    // Fetches the state of the buttons from the owner; the checks below read what this call left
    // in the bar.
    bar.OnUpdateCmdUI();
    EXPECT_TRUE(bar.IsButtonEnabled(0));
    EXPECT_EQ(bar.GetButtonCheck(0), 1);
    EXPECT_FALSE(bar.IsButtonEnabled(1));
    EXPECT_FALSE(bar.IsButtonEnabled(2)) << "a command nobody handles is disabled";

    EXPECT_TRUE(bar.PressButton(kCmdFilter));
    EXPECT_FALSE(bar.PressButton(kCmdLocked));
    EXPECT_FALSE(bar.PressButton(kCmdOrphan));
    // There is no OnUpdateCmdUI after this change, so the bar still holds the button as disabled
    // until the press asks again.
    owner.locked = false;
    EXPECT_TRUE(bar.PressButton(kCmdLocked)) << "a press asks for the current state first";
    EXPECT_EQ(owner.commands, (std::vector<UINT>{kCmdFilter, kCmdLocked}));
}

// The menu button's items go to the owner as commands while the button is enabled.
TEST(DockableToolBar, AMenuButtonsItemsCommandTheOwnerWhileTheButtonIsEnabled)
{
    const UINT ids[] = {kCmdFilter, kCmdLocked};
    CTxDockableToolBar bar;
    bar.SetButtons(ids);
    COwner owner;
    bar.SetOwner(&owner);
    EXPECT_FALSE(bar.SetButtonMenu(kCmdOrphan, {{kCmdLocked, L"Lock"}})) << "no such button";
    EXPECT_EQ(bar.GetButtonMenu(kCmdFilter), nullptr);
    ASSERT_TRUE(bar.SetButtonMenu(kCmdFilter, {{kCmdLocked, L"Lock"}, {kCmdOrphan, L"Nothing"}}));
    ASSERT_TRUE(bar.SetButtonMenu(kCmdLocked, {{kCmdFilter, L"Filter"}}));
    ASSERT_NE(bar.GetButtonMenu(kCmdFilter), nullptr);
    EXPECT_EQ(bar.GetButtonMenu(kCmdFilter)->at(1).text, L"Nothing");

    // The item runs although the owner has its command locked: here the state of the button
    // counts, not that of the item.
    EXPECT_TRUE(bar.ChooseMenuItem(kCmdFilter, 0));
    EXPECT_FALSE(bar.ChooseMenuItem(kCmdFilter, 1)) << "an item without a handler";
    EXPECT_FALSE(bar.ChooseMenuItem(kCmdFilter, 2)) << "past the menu";
    // The reverse of the first choice: the filter command itself is enabled, but the button that
    // holds the item is not.
    EXPECT_FALSE(bar.ChooseMenuItem(kCmdLocked, 0)) << "the button is disabled";
    owner.locked = false;
    EXPECT_TRUE(bar.ChooseMenuItem(kCmdLocked, 0));
    EXPECT_EQ(owner.commands, (std::vector<UINT>{kCmdLocked, kCmdFilter}));
}

} // namespace

// The pane's drop-down menu button: made by class name it is empty; made with a menu it shows
// the entry of its image command, each entry's state is the owner's, and only an enabled
// entry commands the owner.
TEST(DockableToolBarMenuButton, ShowsItsImageEntryAndCommandsTheOwnerOnlyThroughEnabledEntries)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CTxDockableToolBarMenuButton"));
    // The cast result only borrows the object, which the unique_ptr keeps owning.
    const auto* empty = DynamicDownCast<CTxDockableToolBarMenuButton>(made.get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCommandId(), 0u);
    EXPECT_TRUE(empty->Menu().commands.empty());
    EXPECT_EQ(empty->ImageCommand(), 0u);

    // The first argument is the button's own command, the last one the image command that picks
    // the entry shown.
    CTxDockableToolBarMenuButton button(kCmdOrphan, {L"Modes", {{kCmdFilter, L"Filter"}, {kCmdLocked, L"Lock"}}},
                                        kCmdLocked);
    EXPECT_EQ(button.ShownText(), L"Lock");
    button.SetImage(kCmdFilter);
    EXPECT_EQ(button.ShownText(), L"Filter");
    // This is the button's own command id, yet no entry of the menu carries it.
    button.SetImage(kCmdOrphan);
    EXPECT_EQ(button.ShownText(), L"Modes") << "no entry has the image: the menu's title";

    COwner owner;
    struct Case {
        int item;
        bool locked;
        bool enabled, checked, ran;
    } cases[] = {
        {0, true, true, true, true},    // the filter is on: marked
        {1, true, false, false, false}, // locked: off, and choosing it does nothing
        {1, false, true, false, true},
        {2, false, false, false, false}, // past the entries
        {-1, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The button is handed the owner anew each time, so a changed lock shows in the next
        // StateOf without any refresh.
        owner.locked = c.locked;
        const auto state = button.StateOf(owner, c.item);
        EXPECT_EQ(state.enabled, c.enabled) << c.item;
        EXPECT_EQ(state.checked, c.checked) << c.item;
        // ChooseItem returns a BOOL, and the comparison turns it into a bool that can be matched
        // with the table.
        EXPECT_EQ(button.ChooseItem(owner, c.item) != FALSE, c.ran) << c.item;
    }
    EXPECT_EQ(owner.commands, (std::vector<UINT>{kCmdFilter, kCmdLocked}));
}
