// CGraph: the cutting graph of the last run, drawn by the engine into the dialog's preview.
// The user chooses the channel, the tool and the quantity on each axis, may show a band
// between two values, reads the totals of the shown tool and saves the graph as CSV.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "analysisdlg/analysis_services.h"
#include "form_dialog.h"

class CGraph : public TxDynamic<CGraph, CTxFormDialog, "CGraph"> {
public:
    static constexpr UINT IDD = 584;
    static constexpr UINT kPreview = 2044, kChannel = 1666, kTool = 2042, kHorizontal = 2045, kVertical = 2041,
                          kTotals = 2046, kBand = 2051, kBandFrom = 2049, kBandTo = 2050, kSaveCsv = 2053,
                          kPointPick = 2052, kIntervalPick = 1084, kPickResult = 2048;
    // The preview's mouse-mode word: set at the start, and the pick kind on.
    static constexpr DWORD kMouseModeStart = 0x90000000, kMousePoint = 0x10000, kMouseInterval = 0x40000,
                           kMousePicks = 0x3FF0000;
    // The NC panes' source of the picked point's line.
    static constexpr int kSourceGraphPick = 0x10;
    // The vertical axis' quantity codes.
    static constexpr long kVolume = 3, kRemovalRate = 4, kFeed = 5, kFeedPerTurn = 6, kSpindleSpeed = 7,
                          kExtraQuantity = 8;

    explicit CGraph(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }
    void OnButton(UINT id) override;
    void FormClicked(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    void FormSelected(UINT id, int index) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    // A click in the graph picks the nearest point (or an interval's next end) while a pick
    // button is on.
    void FormPreviewClicked(UINT id, int x, int y) override;
    // The engine's pick shown in the result text (after a pick in the preview).
    void OnViewPicked();

    // The load settings taken again: channels, tools and axes refilled from the engine.
    void UpdateAxisLabels();
    // The totals of the shown tool into their text.
    void UpdateTotalValue();

    // The NC line a pick showed is no longer marked (the window's close calls it).
    std::function<void(int kind)> m_hideSourceLine;

    // The quantity codes the vertical axis offers, in its order, and the tools' numbers
    // (0 first: all tools).
    const std::vector<long>& VerticalCodes() const { return m_verticalCodes; }
    const std::vector<long>& ToolNumbers() const { return m_toolNumbers; }
    // The number of records the last drawing showed.
    long DrawnPoints() const { return m_nDrawn; }
    DWORD MouseMode() const { return m_nMouseMode; }
    // A value of a result line that has `decimals` decimals: a small positive value gets
    // more, up to five, until it no longer shows as 0 (six when even five are not enough).
    static std::wstring PickValueText(double value, int decimals);

private:
    void FillTools();
    void FillHorizontal(long code);
    void FillVertical(long code);
    void ShowBand();
    void SaveCsv();
    void Repaint();
    void Close(INT_PTR result);
    void SwitchPick(bool interval);
    long VerticalCode() const;

    TxAnalysisServices m_services;
    long m_nChannel = 0;
    bool m_bPerTurn = false, m_bOnlyMaximum = false, m_bExtraQuantity = false;
    std::vector<long> m_toolNumbers, m_verticalCodes;
    long m_nDrawn = 0;
    DWORD m_nMouseMode = kMouseModeStart;
};
