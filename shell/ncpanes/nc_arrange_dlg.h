// The renumbering rules of the N words: digits, start, step, leading zeros and whether
// the count starts again at each program number. The store keeps them between uses.
#pragma once
#include "form_dialog.h"

constexpr UINT IDD_NC_ARRANGE = 315;

class CNArrange : public TxDynamic<CNArrange, CTxFormDialog, "CNArrange"> {
public:
    static constexpr UINT kDigits = 1022, kStart = 1023, kStep = 1024, kLeadingZeros = 1045, kRestart = 1046;

    CNArrange();
    BOOL OnInitDialog() override;
    void OnOK() override;
    // An edit's value was committed: out-of-range entries are corrected.
    void CommitEdit(UINT id);
    // Enter in an edit, or the focus leaving it.
    void FormCommitted(UINT id) override;

    int m_nMaxDigits = 0;
};
