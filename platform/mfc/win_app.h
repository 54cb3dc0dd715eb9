// The application object: one per program, reachable through AfxGetApp. For now it
// holds the profile settings (kept in the settings store under the registry key and the
// profile name) and the message-box hook every AfxMessageBox passes through.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "mfc/cmd_target.h"
#include "mfc/settings_store.h"

class CWinApp : public TxDynamic<CWinApp, CCmdTarget, "CWinApp"> {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    // Sections then live under "<key>\<profile name>\"; without a key, under the profile name.
    void SetRegistryKey(const wchar_t* key);
    // The store the profile functions use; the default file unless one was set.
    void SetSettingsStore(std::unique_ptr<CTxSettingsStore> store);
    CTxSettingsStore& GetSettingsStore();

    UINT GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue);
    BOOL WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value);
    std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue = nullptr);
    // A null value removes the entry; a null entry removes the section's entries.
    BOOL WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);
    BOOL GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>* data);
    BOOL WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT bytes);

    // Every AfxMessageBox ends here; the program may override it (captions, splash).
    virtual int DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId);

    std::wstring m_appName;
    std::wstring m_registryKey;
    std::wstring m_profileName;

private:
    std::wstring SectionPath(const wchar_t* section) const;

    std::unique_ptr<CTxSettingsStore> m_store;
};

// The application object, or null before it is constructed and after it is destroyed.
CWinApp* AfxGetApp();
