// The choice of the file to read and the format to read it with: a file field with its
// chooser above a drop-down of the formats' names.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"

class CTextInputFileDlg : public TxDynamic<CTextInputFileDlg, CTxFormDialog, "CTextInputFileDlg"> {
public:
    static constexpr UINT IDD = 27500;
    static constexpr UINT kFile = 1001, kFormat = 1002;

    explicit CTextInputFileDlg(std::vector<std::wstring> formatNames, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    void OnBrowse(UINT id) override;

    std::wstring m_path;
    int m_format = 0;

private:
    std::vector<std::wstring> m_names;
};
