// The jig dialog of the set-up: the jig's shape (through the shape dialog), its placement
// (position and three rotation angles) and its colour. OK keeps the changes in the item (the
// set-up writes them to the engine on its own OK); Cancel puts the item back as it was.
#pragma once
#include <functional>
#include <string>

#include "workdlg/wrkjig_item_dlg.h"

class CJigChuckDlg : public TxDynamic<CJigChuckDlg, CWrkJigChuckDlg, "CJigChuckDlg"> {
public:
    static constexpr UINT IDD = 711;
    static constexpr UINT kShapeButton = 1855, kShapeText = 1472, kPosX = 1842, kRotFirst = 1756, kColor = 2257;

    CJigChuckDlg() : TxDynamic(IDD) {}

    INT_PTR EditShape() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnButton(UINT id) override;
    void DoDataExchange(TxFormExchange& dx) override;

    // The library of jig shapes the shape dialog offers; none when empty.
    std::wstring m_strLibraryPath;
    std::function<void()> m_showErrors;

private:
    void ShowShape();
};

// The shape of the item in words: its kind and its values, or its file.
std::wstring TxShapeSummary(int32_t code, const double* values, const std::wstring& file);
