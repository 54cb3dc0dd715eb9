// CThick: the remaining-thickness check of the cut grid. The user gives the thickness and the
// work file the thickened stock is written to; the check runs as a job and the dialog closes
// when it succeeded, or stays open with its values for a correction.
#pragma once
#include <string>

#include "analysisdlg/analysis_services.h"
#include "form_dialog.h"

class CThick : public TxDynamic<CThick, CTxFormDialog, "CThick"> {
public:
    static constexpr UINT IDD = 590;
    static constexpr UINT kThickness = 1022, kPath = 1023;

    explicit CThick(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // OK starts the check; Cancel closes while none runs.
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse(UINT id) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;

    // The check's job ended with the engine's result (negative: failed, reported).
    void CheckEnded(long result);
    bool Running() const { return m_bRunning; }

private:
    void EnableInput(bool enabled);

    TxAnalysisServices m_services;
    bool m_bRunning = false;
};

// The work file proposed for the thickened stock: "<name>@<ext>" beside the last work file,
// "Thick@.wrk" beside the engine's standard one; empty without a last path.
std::wstring TxThickProposal(const std::wstring& lastWork, bool standardWork);
