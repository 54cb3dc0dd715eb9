// CGraph: the cutting graph of the last run, drawn by the engine into the dialog's preview.
// The user chooses the channel, the tool and the quantity on each axis, may show a band
// between two values, reads the totals of the shown tool and saves the graph as CSV.
#pragma once
#include <string>
#include <vector>

#include "analysisdlg/analysis_services.h"
#include "mfc/form_dialog.h"

class CGraph : public TxDynamic<CGraph, CTxFormDialog, "CGraph"> {
public:
    static constexpr UINT IDD = 584;
    static constexpr UINT kPreview = 2044, kChannel = 1666, kTool = 2042, kHorizontal = 2045, kVertical = 2041,
                          kTotals = 2046, kBand = 2051, kBandFrom = 2049, kBandTo = 2050, kSaveCsv = 2053;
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

    // The load settings taken again: channels, tools and axes refilled from the engine.
    void UpdateAxisLabels();
    // The totals of the shown tool into their text.
    void UpdateTotalValue();

    // The quantity codes the vertical axis offers, in its order, and the tools' numbers
    // (0 first: all tools).
    const std::vector<long>& VerticalCodes() const { return m_verticalCodes; }
    const std::vector<long>& ToolNumbers() const { return m_toolNumbers; }
    // The number of records the last drawing showed.
    long DrawnPoints() const { return m_nDrawn; }

private:
    void FillTools();
    void FillHorizontal(long code);
    void FillVertical(long code);
    void ShowBand();
    void SaveCsv();
    void Repaint();
    void Close(INT_PTR result);

    TxAnalysisServices m_services;
    long m_nChannel = 0;
    bool m_bPerTurn = false, m_bOnlyMaximum = false, m_bExtraQuantity = false;
    std::vector<long> m_toolNumbers, m_verticalCodes;
    long m_nDrawn = 0;
};
