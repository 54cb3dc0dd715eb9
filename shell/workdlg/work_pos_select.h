// Chooses a point of one of the set-up's stocks: per stock its placement position, the centre
// of its top face or the centre of its bottom face, the kind chosen for every row at once.
// A caller may show rows of its own instead of the stocks.
#pragma once
#include <string>
#include <vector>

#include "gui_types.h"
#include "form_dialog.h"

class CWorkPosSelect : public TxDynamic<CWorkPosSelect, CTxFormDialog, "CWorkPosSelect"> {
public:
    static constexpr UINT IDD = 755, kLabel = 2504, kKind = 2505, kList = 2506;
    enum Kind : int { kBase, kTop, kBottom };

    struct PosRow {
        txpos base{};
        txpos top{};
        txpos bottom{};
        std::wstring name;
    };

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    explicit CWorkPosSelect(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void FormSelected(UINT id, int index) override;
    void OnOK() override;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    // The row's point of the kind shown; the origin for a row not in the list.
    txpos Point(int row) const;
    CTxListCtrlEx& List() { return CTxFormDialog::List(kList); }

    std::wstring m_label;
    std::vector<PosRow> m_rows;
    bool m_callerRows = false; // the caller filled m_rows: the stocks are not read
    int m_kind = kBase;
    txpos m_result{};

private:
    LRESULT OnCellInfo(WPARAM wParam, LPARAM lParam);
    void ReadWorks();
};
