// The place in the set-up's window where the chosen item's page stands. The set-up keeps
// one page per item, all of one layout; the window lays that layout out once, and the slot
// hands what it shows and what the user does there to the page of the chosen tab.
#pragma once
#include "form_dialog.h"

class CItemPageSlot : public TxDialogForm {
public:
    // blank gives the layout while no page is chosen (the set-up hides the slot then).
    explicit CItemPageSlot(CTxFormDialog& blank) : m_blank(blank) {}

    void Show(CTxFormDialog* page) { m_page = page; }
    CTxFormDialog* Shown() const { return m_page; }

    std::vector<TxFormEntry> FormEntries() const override { return Page().FormEntries(); }
    TxFormControl FormState(UINT id) override { return Page().FormState(id); }
    void FormTyped(UINT id, const std::wstring& text) override { Page().FormTyped(id, text); }
    void FormClicked(UINT id) override { Page().FormClicked(id); }
    void FormSelected(UINT id, int index) override { Page().FormSelected(id, index); }
    void FormDroppedDown(UINT id) override { Page().FormDroppedDown(id); }
    void FormFocused(UINT id) override { Page().FormFocused(id); }
    void FormColored(UINT id, COLORREF color) override { Page().FormColored(id, color); }
    void FormMoved(UINT id, int position) override { Page().FormMoved(id, position); }
    void FormPopup(UINT id, bool open) override { Page().FormPopup(id, open); }
    bool FormShortcut(TxFormShortcut shortcut) override { return Page().FormShortcut(shortcut); }
    bool FormKeepsEnterAndEscape() override { return Page().FormKeepsEnterAndEscape(); }

private:
    CTxFormDialog& Page() const { return m_page ? *m_page : m_blank; }

    CTxFormDialog& m_blank;
    CTxFormDialog* m_page = nullptr;
};
