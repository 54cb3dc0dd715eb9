// How a stock stands in the machine model: as the stock itself or as a solid read from an
// STL file, where it stands there and the colour it is drawn in. The caller fills the
// members before DoModal and takes them back after IDOK.
#pragma once
#include <functional>
#include <string>

#include "form_dialog.h"

class CSetVmWorkDlg : public TxDynamic<CSetVmWorkDlg, CTxFormDialog, "CSetVmWorkDlg"> {
public:
    static constexpr UINT IDD = 728;
    static constexpr UINT kItself = 1960, kStlFile = 2359, kPosX = 1842, kPath = 1962, kPathNote = 2360,
                          kColor = 2257;

    explicit CSetVmWorkDlg(CWnd* parent = nullptr) : TxDynamic(IDD, parent) {}

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse(UINT id) override;
    void FormClicked(UINT id) override;

    int m_nFileMode = 0; // 0 the stock itself, 1 an STL file
    std::wstring m_strPath;
    double m_dPos[3] = {};
    COLORREF m_crColor = 0;
    // Chooses the STL file, starting at the path given; empty when the user cancelled.
    // Without it the plain file dialog asks.
    std::function<std::wstring(const std::wstring&)> m_chooseFile;

private:
    void UpdateFileMode();
};
