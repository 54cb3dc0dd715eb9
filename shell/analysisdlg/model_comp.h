// CModelComp: the turned stock compared with a target drawing. The user chooses the drawing,
// gives the uncut and gouge tolerances and the drawing's place on the spindle (only its Z
// can be typed, or taken from a point source); the comparison runs as a job, which the
// dialog's Cancel stops when the engine lets it, and when it succeeded the compared stock is
// stored as a work file and the dialog closes. A failed or cancelled comparison leaves the
// dialog open with its values.
#pragma once
#include <string>

#include "analysisdlg/analysis_services.h"
#include "gui_types.h"
#include "mfc/form_dialog.h"

class CModelComp : public TxDynamic<CModelComp, CTxFormDialog, "CModelComp"> {
public:
    static constexpr UINT IDD = 314;
    static constexpr UINT kDesign = 1022, kUncut = 1023, kGouge = 1024, kPointX = 1842, kPointY = 1843,
                          kPointZ = 1844, kPointMenu = 2110, kProgress = 2210;
    // The result work file's kind, the drawing files' kind.
    static constexpr int kResultFiles = 15, kDrawingFiles = 12;

    explicit CModelComp(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // OK starts the comparison; Cancel closes while none runs.
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse(UINT id) override;
    // A point source chosen on the point button: its Z becomes the drawing's place.
    void OnMenu(UINT id, int item) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;

    // The comparison's job ended with the engine's result (0 done, 1 nothing done, -1 failed).
    void ComparisonEnded(long result);
    bool Running() const { return m_bRunning; }
    // The running comparison can be stopped from the dialog.
    bool Cancellable() const { return m_bCancellable; }

private:
    void SendPoint();
    // The job's begin and end: the engine asked whether it can stop the job, the input
    // locked, the progress shown.
    void JobBegins();
    void JobEnds();
    void EnableInput();
    void Close(INT_PTR result);
    std::wstring Shown(double value) const;

    TxAnalysisServices m_services;
    bool m_bRunning = false;
    bool m_bCancellable = false;
    bool m_bResult = false; // the engine held a result when the dialog opened
};
