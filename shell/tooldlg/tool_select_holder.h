// The chooser of a holder or an attachment of a channel: a list of them, the row picked
// on OK (or a double click) giving the number.
#pragma once
#include "mfc/form_dialog.h"

class CToolSelectHolder : public TxDynamic<CToolSelectHolder, CTxFormDialog, "CToolSelectHolder"> {
public:
    static constexpr UINT IDD = 542, kList = 1776;
    // Selection flags: holders, or the attachments for milling and for turning.
    static constexpr int kHolders = 0x1, kMillAttachments = 0x10000, kTurnAttachments = 0x20000;

    explicit CToolSelectHolder(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    long m_nChannel = 0;
    long m_nSelected = 0;
    int m_nSelectFlags = kHolders;
    // The rows: number and the texts of the other columns.
    struct Row {
        long number;
        std::vector<std::wstring> cells;
    };
    const std::vector<Row>& Rows() const { return m_rows; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    void ReadHolders();
    void ReadAttachments();

    std::vector<Row> m_rows;
};
