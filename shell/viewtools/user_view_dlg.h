// CUserView: the user views, named postures of a 3D view that the engine keeps in 100
// slots. The dialog saves the current posture of the view it was opened from under a name,
// renames (in the list), reorders and deletes user views; nothing reaches the engine before
// OK, so Cancel undoes every change, saved views included.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui_view.h"
#include "form_dialog.h"

class CUserView : public TxDynamic<CUserView, CTxFormDialog, "CUserView"> {
public:
    static constexpr UINT IDD = 629;
    static constexpr UINT kList = 2155, kName = 2156, kNameLabel = 2158, kDeleteAll = 2179, kDelete = 1086,
                          kRegister = 1771, kUp = 1062, kDown = 1063;
    static constexpr int kSlots = 100;
    static constexpr uint32_t kNew = 0x80000000u, kInUse = 0x40000000u, kOrderBits = 0x0FFFFFFFu,
                              kStateBits = 0xF0000000u;

    explicit CUserView(CWnd* parent = nullptr);

    // Runs the dialog on the engine view's postures.
    using CTxFormDialog::DoModal;
    INT_PTR DoModal(long view);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;

    // The slots of the list's items, top to bottom, and the name an item shows.
    const std::vector<int>& Items() const { return m_items; }
    std::wstring ItemName(int row) const;
    // The names in ascending order of their code units, then descending the next time (a
    // click on the list's header); the views chosen stay chosen.
    void SortByName();
    const tagGUIPstInfoNames& Names() const { return *m_names; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM info);
    LRESULT OnBeginEdit(WPARAM list, LPARAM info);
    LRESULT OnEndEdit(WPARAM list, LPARAM info);
    LRESULT OnHeaderClick(WPARAM list, LPARAM column);
    void Register();
    void DeleteRow(int row);
    void DeleteSelected();
    void Move(int step);
    void Refresh(int selected);

    long m_lView = 0;
    bool m_bAscending = true;
    std::unique_ptr<tagGUIPstInfoNames> m_names = std::make_unique<tagGUIPstInfoNames>();
    std::vector<int> m_items;
};
