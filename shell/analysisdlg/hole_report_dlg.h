// CHoleReport: the holes the last run drilled, filtered, each with the processes that made
// it and the stops of the chosen process; the report table of the holes opens from it.
// While it is open the views show the recorded holes, those of the filter marked. Its detail
// mode lists the chosen cycle's reference points and peck depths and steps the tool through
// the cycle in the views.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "analysisdlg/analysis_services.h"
#include "coldetail/tx_preview.h"
#include "form_dialog.h"

// The frame's pick bit while the report is open: a click on a shown hole picks it.
constexpr long PICKMODE_HOLE = 0x400000;

class CHoleReport : public TxDynamic<CHoleReport, CTxFormDialog, "CHoleReport"> {
public:
    static constexpr UINT IDD = 577;
    static constexpr UINT kFilter = 1965, kCoord = 2600, kHoles = 1967, kProcesses = 1968, kMarks = 1970,
                          kProcessNames = 1004, kPickDistance = 1005, kReport = 1897;
    static constexpr UINT kDetail = 2143, kDetailOption = 2737, kDetailPoints = 1972, kDetailDistances = 1973,
                          kStepFirst = 1898, kStepBack = 1899, kStepOn = 1900, kStepLast = 2115;
    // The chosen hole with its processes' depths; the chosen process's cycle with the tool
    // where the steps left it (shown in the detail mode).
    static constexpr UINT kHolePreview = 1969, kCyclePreview = 1971;
    static constexpr long kHolePreviewKind = 1024, kCyclePreviewKind = 0x100000;
    static constexpr int kDetailPointRows = 7, kDetailDistanceRows = 3;
    // The chosen hole, a hole with a process the check flagged, and a hole with processes
    // otherwise.
    static constexpr COLORREF kSelectedBack = RGB(0, 0, 255), kSelectedText = RGB(220, 220, 220);
    static constexpr COLORREF kFlaggedBack = RGB(255, 0, 0), kFlaggedText = RGB(220, 220, 220),
                              kDrilledBack = RGB(255, 150, 0), kDrilledText = RGB(20, 20, 20);

    explicit CHoleReport(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;
    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    unsigned FormCaptionButtons(UINT id) override;
    void FormCaptionClicked(UINT id, int button) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    long Filter() const { return m_nFilter; }
    bool DetailMode() const { return m_nDetail != 0; }
    const CTxPreview& HolePreview() const { return m_holeView; }
    const CTxPreview& CyclePreview() const { return m_cycleView; }
    // A cell of the detail points (I, R, Z, a gap, P1 to P3 by X, Y, Z) or distances lists.
    std::wstring DetailPointCell(int row, int column) const;
    std::wstring DetailDistanceCell(int row, int column) const;
    bool DetailPointEnabled(int row, int column) const;
    // Whether the coordinate choice is fixed at 2 (no hole has a work coordinate).
    bool CoordFixed() const { return m_bCoordFixed; }
    // A hole picked in the view (the engine's current hole): its row is chosen, and the
    // distance from the hole picked before it shown.
    void HolePicked();
    // Called once the report has closed (the window leaves its hole pick).
    std::function<void()> m_ended;

private:
    void FillCoordChoice();
    void ShowFilter(long filter);
    void TakeHole(int row);
    void TakeProcess(int row);
    // The NC panes show the block that made the current process.
    void ShowProcessLine();
    void CountMarks();
    void EnterDetailMode();
    void EnableDetailControls(bool on);
    void StepCycle(UINT id);
    void OpenPreviews();
    void FaceCycle(int row);
    CTxPreview* PreviewOf(UINT id);
    std::wstring HoleCell(int row, int column) const;
    std::wstring ProcessCell(int row, int column) const;
    std::wstring MarkCell(int row, int column) const;
    std::wstring Number(double value) const;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    void Close(INT_PTR result);

    TxAnalysisServices m_services;
    long m_nFilter = 0;
    bool m_bCoordFixed = false;
    int16_t m_nDetail = 0;       // 1 once the detail mode was entered
    int16_t m_nDetailOption = 0; // 1: the points along the hole's axis from its entrance
    int m_nProcessRow = 0;
    bool m_bPicked = false; // a hole was picked in the view since the coordinates last changed
    std::array<double, 3> m_lastPick{};
    CTxPreview m_holeView{*this, kHolePreview, nullptr};
    CTxPreview m_cycleView{*this, kCyclePreview, nullptr};
};
