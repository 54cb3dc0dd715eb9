// Combo boxes. CComboBox keeps its items, the selection, whether the list is dropped down
// and, for the simple and drop-down styles, its edit part (its first child). The program's
// combo boxes commit on Enter or focus loss (CTxComboBox) and keep a disabled box's text
// readable (CTxReadOnlyComboBox).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tx_edit.h"

constexpr UINT UM_COMBO_COMMIT = WM_USER + 1102; // 2126, wParam the control id
constexpr DWORD CBS_SIMPLE = 0x1;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr int CB_ERR = -1;
// Control ids of read-only copies are the source's plus this.
constexpr UINT kTxReadOnlyComboIdOffset = 10000;

class CComboBox : public TxDynamic<CComboBox, CControlWnd, "CComboBox"> {
public:
    // With the simple or drop-down style the box gets its edit part.
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) override;

    int AddString(const wchar_t* text);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetCurSel() const { return m_nCurSel; }
    int SetCurSel(int index);
    std::wstring GetLBText(int index) const;
    BOOL GetDroppedState() const { return m_bDropped; }
    void ShowDropDown(BOOL show = TRUE) { m_bDropped = show; }
    // The rectangle of the box with its list dropped down, in the parent's coordinates.
    CRect GetDroppedControlRect() const;
    // Index -1: the selection field.
    int GetItemHeight(int index) const { return index < 0 ? m_nFieldHeight : m_nItemHeight; }
    CEdit* EditPart() const { return m_edit.get(); }

private:
    std::vector<std::wstring> m_items;
    int m_nCurSel = CB_ERR;
    BOOL m_bDropped = FALSE;
    int m_nFieldHeight = 18, m_nItemHeight = 16, m_nListHeight = 100;
    std::unique_ptr<CEdit> m_edit;
};

class CTxReadOnlyComboBox : public TxDynamic<CTxReadOnlyComboBox, CComboBox, "CTxReadOnlyComboBox"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // Enabled or not, the edit part stays enabled; read-only while the box is disabled.
    LRESULT OnEnable(WPARAM enabled, LPARAM);
};

class CTxComboBox : public TxDynamic<CTxComboBox, CComboBox, "CTxComboBox"> {
public:
    ~CTxComboBox() override;

    // Sends UM_COMBO_COMMIT to the owner, else the parent.
    virtual void Commit();
    BOOL PreTranslateMessage(MSG* msg) override;
    // A drop-down-list box shows a disabled drop-down copy with its selected text in its
    // place (id + 10000) and hides itself; any box is disabled. What disabling gave, or 0
    // when the copy could not be made (the box stays shown).
    BOOL MakeReadOnly();
    CTxReadOnlyComboBox* ReadOnlyCopy() const { return m_pReadOnlyCombo.get(); }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    LRESULT OnKillFocus(WPARAM, LPARAM);
    LRESULT OnEnable(WPARAM enabled, LPARAM);

    std::unique_ptr<CTxReadOnlyComboBox> m_pReadOnlyCombo;
};
