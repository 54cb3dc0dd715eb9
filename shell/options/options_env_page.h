// The options sheet's environment page: what happens with projects at start and at closing,
// how project paths are stored, the program that opens text files and the extensions the
// NC program dialog offers. The page applies itself at OK: to the application's option
// word and text editor, the option record and the settings file; the engine is not asked.
#pragma once
#include <string>

#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_ENVIRONMENT = 348;

class CTxshellApp;

class CEnvSetting : public TxDynamic<CEnvSetting, CTxPropertyPage, "CEnvSetting"> {
public:
    static constexpr UINT kDefaultProject = 2590, kNoAnimation = 2591, kNoProjectUpdate = 2592,
                          kOldProjectForm = 2593, kStandardEditor = 1270, kOwnEditor = 1271, kEditorPath = 1023,
                          kNcExtensions = 1022, kDataFolder = 1024, kEditionFolders = 2054, kRelativePaths = 2338;

    explicit CEnvSetting(CTxshellApp& app);
    BOOL OnInitDialog() override;
    void DoDataExchange(TxFormExchange& exchange) override;
    // An own editor without a path is refused and the page stays open.
    BOOL WriteValues() override;
    void FormClicked(UINT id) override;
    void OnBrowse(UINT id) override;

private:
    void EditorRule();
    void ExitRule();

    CTxshellApp& m_app;
    DWORD m_dwFlags = 0;
    int m_nEditor = 0;
    std::wstring m_strEditor, m_strExtensions, m_strDataFolder;
};

// The extensions text as stored: its parts between ":" trimmed of blanks and joined by ":";
// empty when a part is "*" (every extension).
std::wstring TxNormalisedExtensions(const std::wstring& text);
