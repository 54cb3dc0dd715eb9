// The options sheet's library page: where the library of works and jigs lies, one library
// per machine in a folder (the per-user folder unless another is chosen) or one named
// library file. OK writes the option record and the settings file.
#pragma once
#include <string>

#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_LIBRARY = 750;

class CLibrarySetting : public TxDynamic<CLibrarySetting, CTxPropertyPage, "CLibrarySetting"> {
public:
    static constexpr UINT kFolderMode = 2428, kFileMode = 2429, kFolderLabel = 2430, kFolder = 2431, kFile = 2432,
                          kNewFile = 2435;
    static constexpr size_t kLocationChars = 259;

    // userFolder: the per-user folder, ending in '/'.
    explicit CLibrarySetting(std::wstring userFolder = L"");
    BOOL OnInitDialog() override;
    BOOL WriteValues() override;
    void OnBrowse(UINT id) override;
    void FormClicked(UINT id) override;
    // The folder's controls in folder mode, the file's in file mode.
    void OnModeChange();
    void OnBrowseFolder();
    // An existing library file, or (OnNewFile) one to create.
    void OnOpenFile();
    void OnNewFile();

private:
    std::wstring m_strUserFolder;
};
