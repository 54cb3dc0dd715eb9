// The machine model's check dialog: the frame shows it when a loaded model's check listed
// errors, and empties the list afterwards. It lists what guiGetVmErrList holds.
#pragma once
#include "mfc/modal_host.h"

constexpr UINT IDD_VM_ERR_CHECK = 748;

class CVmErrCheck : public TxDynamic<CVmErrCheck, CDialogEx, "CVmErrCheck"> {
public:
    CVmErrCheck() : TxDynamic<CVmErrCheck, CDialogEx, "CVmErrCheck">(IDD_VM_ERR_CHECK) {}
    INT_PTR DefaultResult() const override { return IDOK; }
};
