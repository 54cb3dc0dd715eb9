// The editor of one text-input format: its name and kind, delimited or fixed-width layout,
// the first data line, and the fields of a line from the left as a list of items, each of
// an item kind and, for a field with a value, a conversion formula built in the calculator.
// It works on a copy; OK hands the result back and validates nothing.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"
#include "textinput/text_input.h"

class CTextInputSettingDlg : public TxDynamic<CTextInputSettingDlg, CTxFormDialog, "CTextInputSettingDlg"> {
public:
    static constexpr UINT IDD = 769;
    static constexpr UINT kName = 2515, kKind = 2422, kDelimited = 2516, kFixedWidth = 2517, kTab = 2520,
                          kComma = 2519, kBlank = 2118, kMerge = 2521, kQuotation = 2527, kStartLine = 2518,
                          kUseHeader = 2522, kHeaderLine = 2524, kItems = 2506, kAdd = 1530, kRetype = 2505,
                          kDelete = 1549, kMoveUp = 1060, kMoveDown = 1059, kFormula = 2503;
    // The quotation box's entries.
    static constexpr int kDoubleQuote = 0, kApostrophe = 1, kNoQuote = 2;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CTextInputSettingDlg(int32_t kind, const TextInputFormat& format, const CTextInputManager& vocabulary,
                         CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;
    void OnMenu(UINT id, int item) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;

    // The item kinds the add and retype menus offer for the dialog's kind, in menu order.
    std::vector<int32_t> MenuKinds() const;
    // The formula of the chosen item through the calculator (items with a value only).
    void EditFormula(int item);
    int CurrentItem() { return List(kItems).GetSelectedItem(); }

    // After OK.
    int32_t Kind() const { return m_kind; }
    const TextInputFormat& Format() const { return m_format; }

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    void ShowEnables();
    void ShowItems(int select);
    void FillMenus();

    int32_t m_kind;
    TextInputFormat m_format;
    const CTextInputManager& m_vocabulary;
};

// The one-line summary of a format the formats page lists: its items, its layout and its
// first data line.
std::wstring TxTextInputSummary(const TextInputFormat& format, const CTextInputManager& vocabulary);
