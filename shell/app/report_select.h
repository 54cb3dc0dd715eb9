// The report's item selection: which items of the process report are columns and in which
// order (the item chooser's two lists and its buttons), and the decimals. OK builds the
// report from the recorded run as a background job under its progress dialog; a failed
// or cancelled build keeps the selection open.
#pragma once
#include "foundation/select_item.h"
#include "mfc/form_dialog.h"

class CReportSelect : public TxDynamic<CReportSelect, CTxFormDialog, "CReportSelect"> {
public:
    static constexpr UINT IDD = 646;
    static constexpr UINT kDecimals = 2189, kDecimalsLabel = 2188;
    // 0 the process report, 1 the cutting history.
    explicit CReportSelect(long kind = 0, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnButton(UINT id) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CSelectItem& Chooser() { return m_chooser; }
    long m_nKind;
    long m_nOptions = 0;
    long m_nDecimals = 4;
    // What the last OK did: the engine's answer, and whether the user cancelled the build.
    int m_nBuildResult = 0;
    bool m_bBuildCancelled = false;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    // The lists show the chooser's rows and selection again.
    void ShowRows();
    UINT ListId(WPARAM list);

    CSelectItem m_chooser;
};
