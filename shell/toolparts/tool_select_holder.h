// The chooser of a holder or an attachment of a channel: a list of them, the row picked
// on OK (or a double click) giving the number.
#pragma once
#include "form_dialog.h"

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

// The owner's edit heard that the user chose a holder into it: wParam the edit's id.
constexpr UINT UM_HOLDER_CHOSEN = 11041;

// A holder (or attachment) number field of a form with a browse button: the button opens
// the chooser of the channel's holders on the number typed, and OK there writes the chosen
// number into the field and tells the form (UM_HOLDER_CHOSEN).
class CToolSelectHolderBrowseEdit {
public:
    explicit CToolSelectHolderBrowseEdit(UINT id, int selectFlags = CToolSelectHolder::kHolders)
        : m_nSelectFlags(selectFlags), m_nId(id)
    {
    }
    UINT Id() const { return m_nId; }
    // Whether a number was chosen; a field that is no number starts the chooser at 0.
    bool OnBrowse(CTxFormDialog& form);

    long m_nChannel = 0;
    int m_nSelectFlags;

private:
    UINT m_nId;
};
