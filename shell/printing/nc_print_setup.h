// The print set-up dialog: font, size, columns, column gap, line spacing and the six header
// and footer texts of NC printing, with a menu beside each text that inserts a placeholder.
#pragma once
#include <array>
#include <string>

#include "form_dialog.h"

constexpr UINT IDD_NC_PRINT_SETUP = 752;

namespace TXNCPRINT {

class CNcPrintSetup : public TxDynamic<CNcPrintSetup, CTxFormDialog, "CNcPrintSetup"> {
public:
    static constexpr UINT kFace = 1839, kSize = 2171, kSpacing = 2447, kColumns = 2450, kGap = 1028, kGapSpin = 2453;
    static constexpr UINT kSlotFirst = 1022; // 1022-1027 header left, centre, right, footer left, centre, right
    // The placeholder menu beside each text edit (control ids, one per slot).
    static constexpr UINT kFieldMenuFirst = 2460;
    // The placeholder commands in the menu's order.
    static constexpr UINT kInsertPage = 33238, kInsertPages = 33239, kInsertDate = 33240, kInsertTime = 33241,
                          kInsertPath = 33242, kInsertFile = 33243;

    explicit CNcPrintSetup(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnMenu(UINT id, int item) override;
    // The gap edit takes two digits at most and its spin follows it, and the other way round.
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormMoved(UINT id, int position) override;
    // A placeholder command for the slot edit: the edit's text with the placeholder put in
    // place of the selection from start to end (the end of the text where the form keeps no
    // caret). False when no slot edit is named.
    bool InsertPlaceholder(UINT command, int selectionStart, int selectionEnd);
    // The slot edit whose menu was opened last (0: none).
    UINT m_nMenuEdit = 0;

    std::wstring m_strFace;
    int m_nSize = 10;
    int m_nSpacing = 1;
    int m_nColumns = 1;
    int m_nGap = 8;
    std::array<std::wstring, 6> m_strSlots;
};

} // namespace TXNCPRINT
