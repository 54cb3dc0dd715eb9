// The shape dialog of a stock or jig: the kinds as a row of buttons, the chosen kind's
// values (or its shape file) beside them. OK hands the chosen shape back in the block.
#pragma once
#include "gui_types.h"
#include "mfc/form_dialog.h"
#include "workdlg/select_shape.h"

class CSetWrkJigShape : public TxDynamic<CSetWrkJigShape, CTxFormDialog, "CSetWrkJigShape"> {
public:
    static constexpr UINT IDD = 411;
    static constexpr UINT kKindLabel = 1451, kFile = 1470, kValueLabel = 1480, kValue = 1490;

    CSetWrkJigShape() : TxDynamic(IDD) {}
    // Kind 0 a stock, 1 a jig; the block holds the shape on entry and after IDOK.
    INT_PTR RunModal(int kind, bool lathe, tagGUIPackParams* block);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;

    CSelectShape& Chooser() { return m_chooser; }
    int m_nKind = 0;
    bool m_bLathe = false;
    tagGUIPackParams* m_pBlock = nullptr;

private:
    // The chosen kind's button checked, its values and file shown, the others' edits off.
    void ShowKind();

    CSelectShape m_chooser;
};
