// The analysis commands: the process report and the summed times, the hole report and the
// hole comparison (modeless, the views picking holes for the report), the cutting graph,
// the tile stock's model comparison, the stock's properties, the tool path's line colours
// with their feed and load bands, and the remaining-thickness check.
#pragma once
#include <memory>

#include "app/frame_command_group.h"

class CHoleComp;
class CHoleReport;
class CModelCompKeyMouseBind;
class CModelCompQor;
class CTxKeyMouseBind;

class CAnalysisCommands : public TxFrameCommandGroup<CAnalysisCommands> {
public:
    explicit CAnalysisCommands(TxFrameCore& core);
    ~CAnalysisCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    void FrameClosing() override;

    // The open windows of the hole report, the hole comparison and the tile stock's model
    // comparison; null while closed.
    CHoleReport* HoleReportWindow() const;
    CHoleComp* HoleCompWindow() const;
    CModelCompQor* ModelCompWindow() const;
    // Another tool's pick closes the hole report, which picks holes while it is open.
    void PickModeChanged(long mode, long leaving) override;
    void PickTaken(long mode) override;

private:
    // The report items of the kind chosen: true on OK, when the choice is also kept in the
    // settings file.
    bool ChooseReportItems(long kind, CWnd* parent);
    void OnReports();
    // The times summed since the last reset, their reset and the cutting history.
    void OnReportReset();
    void OnHoleReport();
    void OnUpdateHoleReport(CCmdUI* cmdUI);
    void OnHoleComparison();
    void OnUpdateHoleComparison(CCmdUI* cmdUI);
    // Nothing but the open window's own view-state bit keeps the frame busy.
    bool IdleButFor(DWORD ownViewState) const;
    // Offered while the cutting-load analysis is on, in the editions that have one.
    void OnCuttingGraph();
    void OnUpdateCuttingGraph(CCmdUI* cmdUI);
    void OnTileModelComparison();
    void OnUpdateTileModelComparison(CCmdUI* cmdUI);
    // The stock's properties into the message list, in the editions whose stock is not a
    // tile stock.
    void OnStockProperties();
    void OnUpdateStockProperties(CCmdUI* cmdUI);
    // Modes 1 and 2 switch at once, the feed (4) and load (8) bands are set in their dialog.
    void OnLineColorMode(UINT id);
    void OnUpdateLineColorMode(CCmdUI* cmdUI);
    void OnDistributionFeed();
    void OnDistributionLoad();
    void OnUpdateDistribution(CCmdUI* cmdUI);
    // Offered in the 3-axis grid edition.
    void OnThicknessCheck();
    void OnUpdateThicknessCheck(CCmdUI* cmdUI);
    // The line colour mode taken, in the frame and in the engine.
    void SwitchLineColorMode(int16_t mode);

    std::unique_ptr<CHoleReport> m_pHoleReport;
    std::unique_ptr<CHoleComp> m_pHoleComp;
    // The model comparison and the views' binding it installs while open (with the binding
    // it replaced).
    std::unique_ptr<CModelCompQor> m_pModelCompQor;
    std::unique_ptr<CModelCompKeyMouseBind> m_pModelCompBind;
    CTxKeyMouseBind* m_pReplacedBind = nullptr;
};
