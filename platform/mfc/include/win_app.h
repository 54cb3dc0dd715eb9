// The application object: one per program, reachable through AfxGetApp. It holds the
// profile settings (kept in the settings store under the registry key and the profile
// name), the message-box hook every AfxMessageBox passes through, the main window and the
// GUI thread's message loop; AfxWinMain drives InitInstance, Run and ExitInstance.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame_wnd.h"
#include "settings_store.h"

class CWinApp : public TxDynamic<CWinApp, CCmdTarget, "CWinApp"> {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    // Sections then live under "<key>\<profile name>\"; without a key, under the profile name.
    void SetRegistryKey(const wchar_t* key);
    // "<key>\<profile name>\<section>", where the profile functions keep a section.
    std::wstring RegistrySectionPath(const wchar_t* section) const { return SectionPath(section); }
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

    // Start-up; FALSE ends the program at once (ExitInstance still runs).
    virtual BOOL InitInstance() { return TRUE; }
    // The message loop of the calling thread until WM_QUIT (posted when the main window is
    // destroyed); then ExitInstance, whose result it returns.
    virtual int Run();
    // Called while the queue is empty; TRUE asks for another call before waiting.
    virtual BOOL OnIdle(LONG count);
    // Shut-down; the process exit status.
    virtual int ExitInstance() { return 0; }

    // Help from the help file by command (15: the topic of a context id). No help viewer
    // runs here: the request is kept, for whoever shows help, and nothing is opened.
    struct HelpRequest {
        UINT_PTR data = 0;
        UINT command = 0;
    };
    virtual void HtmlHelp(UINT_PTR data, UINT command) { m_helpRequests.push_back({data, command}); }
    const std::vector<HelpRequest>& HelpRequests() const { return m_helpRequests; }

    // The program's arguments after its name, as AfxWinMain received them.
    std::vector<std::wstring> m_arguments;
    CWnd* m_pMainWnd = nullptr;

    std::wstring m_appName;
    std::wstring m_registryKey;
    std::wstring m_profileName;

private:
    std::wstring SectionPath(const wchar_t* section) const;

    std::unique_ptr<CTxSettingsStore> m_store;
    std::vector<HelpRequest> m_helpRequests;
};

// The feature-pack application class; nothing of its own is needed headless.
class CWinAppEx : public TxDynamic<CWinAppEx, CWinApp, "CWinAppEx"> {
public:
    using TxDynamic::TxDynamic;
};

// The settings store of the application, or a default one without an application.
CTxSettingsStore& TxLayoutStore();
// The key of a control's stored layout: the profile path when given, else the application's
// path of the section ("<key>\<profile name>\<section>\"), then the name and the id, and
// the index in hexadecimal unless it is -1.
std::wstring TxLayoutKey(const wchar_t* profile, const wchar_t* section, const wchar_t* name, long id, int index);

// The application object, or null before it is constructed and after it is destroyed.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// The program around the application object: arguments, InitInstance, then Run or (after a
// failed start) ExitInstance; every worker thread is joined before it returns the exit
// status (a worker still running then is a bug and is reported).
int AfxWinMain(int argc, const char* const* argv);
