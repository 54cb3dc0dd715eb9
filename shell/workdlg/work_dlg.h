// The stock dialog of the set-up: where a stock's shape comes from (a shape kind with its
// values, or a work file), its placement, the axis of a bar and its two-way option. OK
// keeps the changes in the item (the set-up writes them to the engine on its own OK);
// Cancel puts the item back as it was.
#pragma once
#include "workdlg/wrkjig_item_dlg.h"

class CWorkDlg : public TxDynamic<CWorkDlg, CWrkJigChuckDlg, "CWorkDlg"> {
public:
    static constexpr UINT IDD = 708;
    static constexpr UINT kFromShape = 1960, kFromFile = 1961, kShapeButton = 1855, kShapeText = 1472,
                          kWorkFile = 1962, kPosX = 1842, kRotFirst = 1756, kOption = 1493, kBarAxis = 2108,
                          kFromWorkCoord = 33021;

    explicit CWorkDlg(uint32_t modeFlags = 0) : TxDynamic(IDD), m_nModeFlags(modeFlags) {}

    INT_PTR EditShape() override;
    bool IsModified() const override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;
    void FormClicked(UINT id) override;
    void FormSelected(UINT id, int index) override;
    // The position becomes the origin of a work coordinate chosen in the chooser, which
    // shows the set-up's work coordinates as they are now; the rotation stays.
    void PositionFromWorkCoord();

    // The bar kinds' axis combo is in use (tile-stock mills and the 5-axis grid).
    bool m_bBarKinds = false;
    // The stock library the shape dialog offers; none when empty.
    std::wstring m_strLibraryPath;

private:
    void ShowShape();
    void UpdateControls();

    uint32_t m_nModeFlags;
    tagWrkJigInterface m_before{};
};
