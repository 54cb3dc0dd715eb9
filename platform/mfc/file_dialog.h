// The file dialog: what the caller asks (open or save, filters, the filter to preselect,
// the initial path) and what the user chose. DoModal goes to the back-end like every
// dialog: headless a responder keyed by kTxFileDialogTemplate fills m_paths, a GUI
// back-end shows its own file dialog.
#pragma once
#include <string>
#include <vector>

#include "mfc/modal_host.h"

constexpr UINT kTxFileDialogTemplate = 0x7E00;

class CFileDialog : public TxDynamic<CFileDialog, CDialogEx, "CFileDialog"> {
public:
    CFileDialog() : TxDynamic(kTxFileDialogTemplate) {}

    // The filters as description and patterns, from "desc|patterns|desc|patterns|".
    struct Filter {
        std::wstring description;
        std::wstring patterns; // separated by ';'
    };
    std::vector<Filter> GetFilters() const;
    std::wstring GetPathName() const { return m_paths.empty() ? std::wstring() : m_paths.front(); }

    bool m_bOpen = true;
    bool m_bMultiSelect = false;
    std::wstring m_strDefExt;
    std::wstring m_strFilter;
    int m_nFilterIndex = 1; // 1-based; after OK the filter the user chose
    std::wstring m_strInitialPath;
    std::vector<std::wstring> m_paths; // after OK
};
