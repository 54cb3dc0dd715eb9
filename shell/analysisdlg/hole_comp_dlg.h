// CHoleComp: the holes the last run drilled in one direction against the circle centres of a
// DXF layer. The user chooses the direction and the layer, sets the position tolerance and
// compares; every hole and every drawing position is listed with its verdict, the chosen one
// highlighted in the views with the tools of its processes.
#pragma once
#include <string>
#include <vector>

#include "analysisdlg/analysis_services.h"
#include "foundation/shell_status.h"
#include "gui_hole.h"
#include "form_dialog.h"

// The drawing's page inside the comparison's tab: the drawn layers with their circle
// counts; choosing one makes it the current layer of the drawing and redraws the views.
class CHoleCompDxfLayer : public TxDynamic<CHoleCompDxfLayer, CTxFormDialog, "CHoleCompDxfLayer"> {
public:
    static constexpr UINT IDD = 792, kLayers = 1980, kNote = 1004;

    explicit CHoleCompDxfLayer(TxAnalysisServices services = {});
    // The layers drawn, in table order; the first chosen.
    BOOL OnInitDialog() override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // The layer-table entries the list shows, and the chosen one's entry (-1: none).
    const std::vector<long>& Layers() const { return m_layers; }
    long CurrentLayer() const { return m_nLayer < 0 ? kShellNoIndex : m_layers[static_cast<size_t>(m_nLayer)]; }

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);

    TxAnalysisServices m_services;
    std::vector<long> m_layers, m_layerCircles;
    int m_nLayer = -1;
};

class CHoleComp : public TxDynamic<CHoleComp, CTxFormDialog, "CHoleComp"> {
public:
    static constexpr UINT IDD = 782;
    static constexpr UINT kDirections = 1967, kDrawingTab = 2278, kDrawingPage = 792, kTolerance = 1860, kCompare = 2075, kFilter = 1965,
                          kResults = 2071, kProcesses = 2568, kErrorCount = 1007, kShowLine = 2425;
    // The filter's entries, in its order.
    enum Filter { kMismatches, kHolesOnly, kDrawingOnly, kMatched, kAll, kFilters };
    // A matched row selected, and the mismatches: selected, a hole without a drawing
    // position, a drawing position without a hole.
    static constexpr COLORREF kSelectedBack = RGB(0, 0, 255), kMismatchSelectedBack = RGB(255, 0, 0),
                              kHoleOnlyBack = RGB(204, 204, 255), kDrawingOnlyBack = RGB(255, 204, 204),
                              kSelectedText = RGB(255, 255, 255);

    explicit CHoleComp(TxAnalysisServices services = {}, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override { Close(IDOK); }
    void OnCancel() override { Close(IDCANCEL); }
    void OnButton(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    bool FormButtonShown(UINT id) override { return id == IDOK; }
    std::wstring FormOkText() override;
    bool FormSize(int& width, int& height) override;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    // The results the chosen filter shows, as indices into Results().
    const std::vector<size_t>& Shown() const { return m_lists[m_nFilter]; }
    const std::vector<txHoleCompResult>& Results() const { return m_results; }
    const std::vector<long>& Processes() const { return m_processes; }
    // The drawing's page, which chooses the layer.
    CHoleCompDxfLayer& LayerPage() { return m_layerPage; }

private:
    void FillDirections();
    void Compare();
    void RebuildLists();
    void FillFilter();
    void TakeResult(int row);
    void TakeTolerance();
    std::wstring Number(double value, bool trimmed) const;
    std::wstring ResultCell(int row, int column) const;
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnListClick(WPARAM list, LPARAM click);
    LRESULT OnListDoubleClick(WPARAM list, LPARAM row);
    void ShowProcessLine();
    void Close(INT_PTR result);

    TxAnalysisServices m_services;
    CTxHoleCompare* m_pCompare = nullptr;
    std::vector<txpos> m_directions;
    std::vector<long> m_directionHoles;
    CHoleCompDxfLayer m_layerPage;
    std::vector<txHoleCompResult> m_results;
    std::vector<size_t> m_lists[kFilters];
    std::vector<long> m_processes;
    int m_nFilter = kMismatches;
    int m_nDirection = -1, m_nResult = -1;
};
