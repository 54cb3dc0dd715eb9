// CModelComp: the stock compared with a design, in the two editions whose stock is not the
// tile stock. The turned stock is compared with a target drawing placed on the spindle (only
// its Z can be typed, or taken from a point source); the height grid with a design work
// file, which the dialog can also build from a shape file, within tolerances that have
// limits. The comparison runs as a job, which the dialog's Cancel stops when the engine lets
// it; when it succeeded the compared stock is stored as a work file and the dialog closes. A
// failed or cancelled comparison leaves the dialog open with its values.
#pragma once
#include <string>

#include "analysisdlg/analysis_services.h"
#include "gui_types.h"
#include "form_dialog.h"

class CModelComp : public TxDynamic<CModelComp, CTxFormDialog, "CModelComp"> {
public:
    static constexpr UINT IDD = 314;
    static constexpr UINT kDesign = 1022, kUncut = 1023, kGouge = 1024, kPointX = 1842, kPointY = 1843,
                          kPointZ = 1844, kPointMenu = 2110, kProgress = 2210, kBuildWork = 1476,
                          kUncutLimit = 1004, kGougeLimit = 1005, kCompared = 2211;
    // The result work file's kind, the drawing files', the work files' and the shape files'.
    static constexpr int kResultFiles = 15, kDrawingFiles = 12, kWorkFiles = 4, kShapeFiles = 8;

    explicit CModelComp(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // OK starts the comparison; Cancel closes while none runs.
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse(UINT id) override;
    // Builds the design's work file from a shape file (the height grid's form).
    void OnButton(UINT id) override;
    // A point source chosen on the point button: its Z becomes the drawing's place.
    void OnMenu(UINT id, int item) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    std::wstring FormOkText() override;
    std::wstring FormCancelText() override;
    // Compare is not offered for a stock that is a comparison result.
    bool FormButtonEnabled(UINT id) override { return id != IDOK || !m_bResult; }

    // The comparison's job ended with the engine's result (0 done, 1 nothing done, -1 failed).
    void ComparisonEnded(long result);
    bool Running() const { return m_bRunning; }
    // The running comparison can be stopped from the dialog.
    bool Cancellable() const { return m_bCancellable; }
    // The height grid's form (a design work file and tolerance limits), else the turned
    // stock's.
    bool ForGrid() const { return m_bGrid; }

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

private:
    void SendPoint();
    // The job's begin and end: the engine asked whether it can stop the job, the input
    // locked, the progress shown.
    void JobBegins(int32_t operation);
    // The build job's end: the busy word it ended in, its result.
    LRESULT OnThreadResult(WPARAM busy, LPARAM result);
    void InitGrid(const tagGUIPackParams& settings);
    void InitTurning(const tagGUIPackParams& settings);
    bool StartGrid(const std::wstring& path, double uncut, double gouge);
    void JobEnds();
    void EnableInput();
    void Close(INT_PTR result);
    std::wstring Shown(double value) const;

    TxAnalysisServices m_services;
    bool m_bRunning = false;
    bool m_bCancellable = false;
    bool m_bResult = false; // the engine held a result when the dialog opened
    bool m_bGrid = false;
    bool m_bBuilding = false;          // the running job builds the design's work file
    double m_dUncutLimit = 0, m_dGougeLimit = 0;
    std::wstring m_strResultWork;      // the work file the build job writes
};
