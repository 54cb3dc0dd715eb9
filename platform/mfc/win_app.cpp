// The application object's profile settings and message-box hook.
#include "win_app.h"

#include <atomic>
#include <cassert>
#include <cwchar>

#include "command_line_info.h"
#include "modal_host.h"
#include "win_thread.h"
#include "plat_status.h"
#include "plat_window.h"

namespace {

// Publishes the application object through one global pointer, turns profile calls into
// settings-store calls and runs the program from start to exit. The constructor sets the pointer,
// so an application must exist before AfxWinMain is called. Profile functions build a path from
// key, profile name and section and pass it to the store, which is created on first use.
// AfxWinMain stores the arguments, initialises, runs the message loop and then joins the worker
// threads.
std::atomic<CWinApp*> g_app{nullptr};

} // namespace

CWinApp* AfxGetApp()
{
    return g_app.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// m_profileName copies m_appName, which works because the class declares m_appName first.
CWinApp::CWinApp(const wchar_t* appName) : m_appName(appName ? appName : L"txshell"), m_profileName(m_appName)
{
    g_app.store(this);
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    // Clears the pointer only if it still names this object, so one constructed later stays
    // published.
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::SetRegistryKey(const wchar_t* key)
{
    m_registryKey = key ? key : L"";
}

void CWinApp::SetSettingsStore(std::unique_ptr<CTxSettingsStore> store)
{
    m_store = std::move(store);
}

CTxSettingsStore& CWinApp::GetSettingsStore()
{
    // Created on demand. Replacing the store afterwards destroys the old one and leaves references
    // to it dangling.
    if (!m_store)
        m_store = std::make_unique<CTxSettingsStore>();
    return *m_store;
}

std::wstring CWinApp::SectionPath(const wchar_t* section) const
{
    // Key "Demo", profile "txshell" and section "View" give Demo\txshell\View; without a key the
    // path starts at txshell.
    std::wstring path = m_registryKey.empty() ? m_profileName : m_registryKey + L"\\" + m_profileName;
    return path + L"\\" + (section ? section : L"");
}

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue)
{
    int value = defaultValue;
    if (!entry || !GetSettingsStore().GetInt(SectionPath(section), entry, &value))
        value = defaultValue;
    return static_cast<UINT>(value);
}

BOOL CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value)
{
    return entry && GetSettingsStore().PutInt(SectionPath(section), entry, value);
}

std::wstring CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue)
{
    std::wstring value;
    if (entry && GetSettingsStore().GetString(SectionPath(section), entry, &value))
        return value;
    return defaultValue ? defaultValue : L"";
}

BOOL CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value)
{
    // Tested before the value, so a call with both null removes the section's entries.
    if (!entry)
        return GetSettingsStore().Remove(SectionPath(section), L"");
    if (!value)
        return GetSettingsStore().Remove(SectionPath(section), entry);
    return GetSettingsStore().PutString(SectionPath(section), entry, value);
}

BOOL CWinApp::GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>* data)
{
    return entry && data && GetSettingsStore().GetBinary(SectionPath(section), entry, data);
}

BOOL CWinApp::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const BYTE* data, UINT bytes)
{
    // Null data is accepted with a length of zero and stores an empty value.
    if (!entry || (!data && bytes))
        return FALSE;
    return GetSettingsStore().PutBinary(SectionPath(section), entry, std::vector<BYTE>(data, data + bytes));
}

int CWinApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId)
{
    return AfxGetBackend().MessageBox(prompt, type, helpId);
}

int CWinApp::Run()
{
    AfxGetBackend().RunMessageLoop([this](LONG count) { return OnIdle(count); });
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG)
{
    return FALSE;
}

int AfxWinMain(int argc, const char* const* argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return kPlatFailed;
    app->m_arguments = TxArgumentsFromMain(argc, argv);
    // ExitInstance is reached on both paths: Run calls it after the loop, and a failed
    // InitInstance skips the loop.
    const int status = app->InitInstance() ? app->Run() : app->ExitInstance();
    // The join stays outside the assert, which disappears in builds that define NDEBUG.
    [[maybe_unused]] const int workersLeft = AfxJoinAllThreads();
    assert(workersLeft == 0 && "a worker thread outlived the program");
    return status;
}

CTxSettingsStore& TxLayoutStore()
{
    if (CWinApp* app = AfxGetApp())
        return app->GetSettingsStore();
    static CTxSettingsStore fallback;
    return fallback;
}

// Builds prefix, name and number. The index is appended in hexadecimal with no separator, and -1
// leaves it out: id 7 gives "7", and with index 26 it gives "71a". A given profile is used as it
// stands, with no backslash added.
std::wstring TxLayoutKey(const wchar_t* profile, const wchar_t* section, const wchar_t* name, long id, int index)
{
    std::wstring key;
    if (profile && *profile)
        key = profile;
    else if (const CWinApp* app = AfxGetApp())
        key = app->RegistrySectionPath(section) + L"\\";
    else
        key = std::wstring(L"\\") + section + L"\\";
    wchar_t number[48];
    if (index == -1)
        std::swprintf(number, 48, L"%ld", id);
    else
        std::swprintf(number, 48, L"%ld%x", id, static_cast<unsigned>(index));
    return key + name + number;
}
