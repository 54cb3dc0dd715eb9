// A form dialog around the item chooser: its two lists ask the chooser for their rows, a
// click selects there, its buttons move the rows. The dialogs that choose report columns
// derive from it and fill the chooser from their engine's item block.
#pragma once
#include <span>

#include "foundation/select_item.h"
#include "form_dialog.h"

class CSelectItemForm : public TxDynamic<CSelectItemForm, CTxFormDialog, "CSelectItemForm"> {
public:
    using TxDynamic::TxDynamic;

    void OnButton(UINT id) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CSelectItem& Chooser() { return m_chooser; }

protected:
    // The lists' columns with their headings; call it in OnInitDialog, after the chooser
    // was filled.
    void SetUpLists();
    // The lists show the chooser's rows and selection again.
    void ShowRows();

    CSelectItem m_chooser;

    // The chooser's lists' cells and clicks; a derived form's lists of its own pass theirs on.
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);

private:
    UINT ListId(WPARAM list);
};

