// CHoleReportSelect: which columns the hole report's table shows and in which order, from
// the engine's hole-report items; OK stores the order, Cancel changes nothing.
#pragma once
#include "foundation/select_item_form.h"

class CHoleReportSelect : public TxDynamic<CHoleReportSelect, CSelectItemForm, "CHoleReportSelect"> {
public:
    // The process report's selection has its own template.
    static constexpr UINT IDD = 6461;

    explicit CHoleReportSelect(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    std::wstring FormOkText() override;
};
