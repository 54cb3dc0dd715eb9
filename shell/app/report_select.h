// The report's item selection: which items of the process report are columns and in which
// order (the item chooser's two lists and its buttons), and the decimals. OK builds the
// report from the recorded run as a background job under its progress dialog; a failed
// or cancelled build keeps the selection open.
#pragma once
#include "foundation/select_item_form.h"

class CReportSelect : public TxDynamic<CReportSelect, CSelectItemForm, "CReportSelect"> {
public:
    static constexpr UINT IDD = 646;
    static constexpr UINT kDecimals = 2189, kDecimalsLabel = 2188;
    // 0 the process report, 1 the cutting history.
    explicit CReportSelect(long kind = 0, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    long m_nKind;
    long m_nOptions = 0;
    long m_nDecimals = 4;
    // What the last OK did: the engine's answer, and whether the user cancelled the build.
    int m_nBuildResult = 0;
    bool m_bBuildCancelled = false;
};
