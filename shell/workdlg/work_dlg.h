// The stock page of the set-up: where a stock's shape comes from (a shape kind with its
// values, or a work file), its placement, the axis of a bar, its two-way option and the
// settings of the stock model the engine runs; a page of the set-up's window under the
// stock's tab.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "workdlg/stock_model_dlgs.h"
#include "workdlg/wrkjig_item_dlg.h"

class CWorkDlg : public TxDynamic<CWorkDlg, CWrkJigChuckDlg, "CWorkDlg"> {
public:
    static constexpr UINT IDD = 708;
    static constexpr UINT kFromShape = 1960, kFromFile = 1961, kShapeButton = 1855, kShapeText = 1472,
                          kWorkFile = 1962, kOption = 1493, kBarAxis = 2108,
                          kMachineWork = 2358, kFromWorkCoord = 33021, kAutoBox = 33108, kAutoBar = 33109;

    explicit CWorkDlg(uint32_t modeFlags = 0) : TxDynamic(IDD), m_nModeFlags(modeFlags) {}
    ~CWorkDlg() override;

    // The first stock-model settings received are kept to tell whether the user changed them.
    int SetItem(const tagWrkJigInterface& record, BOOL undo) override;
    int SetModelBox(const txpos* min, const txpos* max) override;

    INT_PTR EditShape() override;
    bool IsModified() const override;

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    void ShowValues() override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    void FormMoved(UINT id, int position) override;
    // A buffer size outside the engine's range is reported and replaced by the nearer
    // limit; false then. The set-up asks before it leaves the page and before its OK.
    bool CheckModelSettings();
    // How the stock stands in the machine model (only with a machine model loaded).
    void OnMachineWork();
    // The stock becomes the box (a mill's) or the bar (a lathe's) around the moves of the last
    // run; false, and nothing changes, when no run has moved.
    bool SizeFromLastRun(int32_t shape);

    // The sub-page of the stock model the engine runs: the grid's precision and buffer
    // size, or the tile stock's density; at most one exists, once the page has its window.
    CSetPrecBufsizeDlg* PrecisionPage() { return m_pPrecBufDlg.get(); }
    CDensitySliderDlg* DensityPage() { return m_pDensityDlg.get(); }
    // The position becomes the origin of a work coordinate chosen in the chooser, which
    // shows the set-up's work coordinates as they are now; the rotation stays.
    void PositionFromWorkCoord();

    // The work file: chosen in the open dialog (IDOK also when the file cannot be read; the
    // engine's errors are shown and the path stays), read for its box and the stock model's
    // settings (0, or the engine's failure), and read again when the source turns to it.
    void OnBrowse(UINT id) override;
    INT_PTR SelectWorkFile();
    int LoadWorkFileInfo(const std::wstring& path);
    void UpdateShapeSource();
    std::function<std::wstring(const std::wstring&)> m_openWorkFile;

    // The bar kinds' axis combo is in use (tile-stock mills and the 5-axis grid).
    bool m_bBarKinds = false;
    // The stock library the shape dialog offers; none when empty.
    std::wstring m_strLibraryPath;
    // Chooses the STL file of the machine-model settings; the plain file dialog without it.
    std::function<std::wstring(const std::wstring&)> m_chooseStlFile;
    // Shows the engine's collected errors (of the shape preview); none shown without it.
    std::function<void()> m_showErrors;

private:
    void ShowShape();
    void UpdateControls();
    void CreateModelPage();
    // The sub-page's values into the item's record members.
    void TakeModelPage();
    void TakeSource(bool fromFile);
    void TakeTyped(UINT id, const std::wstring& text) override;

    uint32_t m_nModeFlags;
    std::unique_ptr<CSetPrecBufsizeDlg> m_pPrecBufDlg;
    std::unique_ptr<CDensitySliderDlg> m_pDensityDlg;
    double m_dOrgPrecision = -1.0;
    double m_dOrgBufferSize = -1.0;
    int32_t m_nOrgDensity = -1;
};
