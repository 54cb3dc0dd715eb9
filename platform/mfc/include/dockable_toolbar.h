// The toolbar of a dockable pane: a toolbar whose commands and state requests go to the
// pane that holds it (its owner), at a fixed height the pane's layout keeps free.
#pragma once
#include <string>

#include "toolbar_ex.h"
#include "tx_edit.h"

class CTxDockableToolBar : public TxDynamic<CTxDockableToolBar, CTxToolBarEx, "CTxDockableToolBar"> {
public:
    static constexpr int kHeight = 26;
};

// The drop-down menu button a pane puts first on its toolbar: a button whose click drops
// down a menu of the pane's commands, each entry's state (enabled, radio mark) the pane's
// update handler gives, and which shows the image of one of them (here its text: the
// pane's current choice). A back-end that shows the pane's toolbar shows it; headless the
// user's choice is ChooseItem.
class CTxDockableToolBarMenuButton
    : public TxDynamic<CTxDockableToolBarMenuButton, CObject, "CTxDockableToolBarMenuButton"> {
public:
    // No command, no menu, no image.
    CTxDockableToolBarMenuButton() = default;
    CTxDockableToolBarMenuButton(UINT id, TxPopupMenu menu, UINT imageCommand)
        : m_nID(id), m_menu(std::move(menu)), m_nImageCommand(imageCommand)
    {
    }

    UINT GetCommandId() const { return m_nID; }
    const TxPopupMenu& Menu() const { return m_menu; }
    // The command whose image the button shows, and its text (the menu's title when no
    // entry has that command).
    UINT ImageCommand() const { return m_nImageCommand; }
    void SetImage(UINT command) { m_nImageCommand = command; }
    std::wstring ShownText() const;

    // The states of the entries as target's update handlers give them now.
    struct ItemState {
        bool enabled = true;
        bool checked = false;
    };
    ItemState StateOf(CCmdTarget& target, int item) const;
    // The user chose entry item: its command goes to target when it is enabled. TRUE when
    // a handler ran.
    BOOL ChooseItem(CCmdTarget& target, int item) const;

private:
    UINT m_nID = 0;
    TxPopupMenu m_menu;
    UINT m_nImageCommand = 0;
};
