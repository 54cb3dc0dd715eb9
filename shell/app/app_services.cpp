// The application object's services to the rest of the program: the per-user folders and
// settings section of the edition, message-box captions, the engine's error list, number
// formatting, the project path, opening a file in its desktop program, the About box, and
// small string and file helpers.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include "foundation/busy_flags.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "ncpanes/tx_message_dlg.h"
#include "picks/point_dialogs.h"
#include "plat_text.h"
#include "tx_file_path.h"
#include "tx_format.h"

extern char** environ;

namespace {

// What each edition shows and writes beside its word and number; tested in this order.
struct EditionServices {
    DWORD bit;
    bool batchSubKey;            // batch runs keep their own settings section
    const wchar_t* projectMark;  // first letter of the project version text
    const wchar_t* productName;  // name in the About box
};
constexpr EditionServices kEditionServices[] = {
    {kEditionDravik, false, L"u", L"Dravik"}, {kEditionPelmor, false, L"t", L"Pelmor"},
    {kEditionBrenmo, true, L"s", L"Brenmo"},  {kEditionKestal, true, L"m", L"Kestal"},
    {kEditionQor, true, L"B", L"Qor"},        {kEditionRx5, true, L"M", L"RX5"},
};
// The project version text tests the editions with their own release numbers first.
constexpr DWORD kProjectVersionOrder[] = {kEditionQor, kEditionRx5, kEditionBrenmo,
                                          kEditionKestal, kEditionPelmor, kEditionDravik};
constexpr long kMainReleaseNumber = 27;
constexpr long kReleaseMinor = 0;
constexpr long kReleasePatch = 6;
constexpr long kProductYear = 2025;

// A continuous run or a batch step after which the error list may offer to cancel.
constexpr DWORD kBusyErrorListAfterRun = kBusyBatchStep | kBusyContinuousRun;

constexpr long kAppNameField = 1;
// The engine's switch of one customer's build, shown in the title.
constexpr long kCustomizedParam = 42;
constexpr const wchar_t* kProductBrand = L"TARVEX";
// Displayed numbers keep at most the digits a double holds.
constexpr long kMostDecimals = 15;
constexpr size_t kLongestFormattedText = 4096;

// The first edition bit of the word in the table's order; null without one.
const EditionServices* editionServices(DWORD edition)
{
    for (const EditionServices& row : kEditionServices)
        if (edition & row.bit)
            return &row;
    return nullptr;
}

const TxEdition* firstEdition(DWORD edition)
{
    const EditionServices* row = editionServices(edition);
    return row ? txEditionInfo(row->bit) : nullptr;
}

// The whole formatted text, however long (a number near the largest double has over 300
// digits).
std::wstring formatted(const wchar_t* format, auto... values)
{
    std::wstring text(64, L'\0');
    for (;;) {
        const int length = std::swprintf(text.data(), text.size(), format, values...);
        if (length >= 0 && static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            return text;
        }
        if (text.size() >= kLongestFormattedText)
            return {};
        text.resize(text.size() * 4);
    }
}

// $XDG_DATA_HOME/txshell/, else ~/.local/share/txshell/, created; empty when neither can be
// made.
std::wstring userDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (dataHome && *dataHome == '/')
        base = dataHome;
    else if (home && *home)
        base = std::filesystem::path(home) / ".local/share";
    else
        return {};
    const std::filesystem::path folder = base / "txshell";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return {};
    return platFromUtf8(folder.string()) + L"/";
}

// The folder of the running program with a trailing '/'; empty when it cannot be read.
std::wstring programFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::wstring() : platFromUtf8(program.parent_path().string()) + L"/";
}

// The release number of the edition's settings section and folders.
long releaseNumber(DWORD edition)
{
    const TxEdition* row = firstEdition(edition);
    return row ? row->number : kMainReleaseNumber;
}

} // namespace

std::wstring txRegistrySection(DWORD edition, DWORD batchMode, const std::wstring& baseSection)
{
    const TxEdition* row = firstEdition(edition);
    const std::wstring word = row ? row->word : L"";
    const std::wstring version = formatted(L"%ld.0", releaseNumber(edition));
    const EditionServices* services = editionServices(edition);
    const bool batchSubKey = services && services->batchSubKey && batchMode != 0;
    return word + (batchSubKey ? L"\\Batch" : L"") + L"\\" + version + L"\\" + baseSection;
}

std::wstring txProjectVersionText(DWORD edition)
{
    for (DWORD bit : kProjectVersionOrder) {
        if (edition & bit) {
            const EditionServices* row = editionServices(bit);
            return formatted(L"%ls%ld.%ld.%ld", row->projectMark, releaseNumber(bit), kReleaseMinor, kReleasePatch);
        }
    }
    return formatted(L"X%ld.%ld.%ld", kMainReleaseNumber, kReleaseMinor, kReleasePatch);
}

UINT txMessageBoxCaptionId(UINT type)
{
    UINT icon = type & MB_ICONMASK;
    if (icon == 0) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            icon = MB_ICONWARNING;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            icon = MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    switch (icon) {
    case MB_ICONERROR:
        return IDS_CAPTION_ERROR;
    case MB_ICONQUESTION:
        return IDS_CAPTION_QUESTION;
    case MB_ICONWARNING:
        return IDS_CAPTION_WARNING;
    case MB_ICONINFORMATION:
        return IDS_CAPTION_INFORMATION;
    default:
        return 0;
    }
}

bool ExtractSubString(std::wstring* out, const wchar_t* text, int index, wchar_t separator)
{
    out->clear();
    if (!text || index < 0)
        return false;
    const std::wstring whole = text;
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t next = whole.find(separator, start);
        if (next == std::wstring::npos)
            return false;
        start = next + 1;
    }
    *out = whole.substr(start, whole.find(separator, start) - start);
    return true;
}

int64_t GetFileModifiedTime(const wchar_t* path)
{
    struct stat status {};
    if (!path || ::stat(platToUtf8(path).c_str(), &status) != 0)
        return 0;
    return static_cast<int64_t>(status.st_mtime);
}

BOOL ShellOpenFile(const wchar_t* path)
{
    if (!path || !*path)
        return FALSE;
    // The path is one argument of its own, never part of a command text; a name that
    // begins with '-' must not read as an option.
    std::string file = platToUtf8(path);
    if (file.front() == '-')
        file.insert(0, "./");
    std::string program = "xdg-open";
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return FALSE;
    // An opener that finds no program for the file ends at once with a failure: wait that
    // long for its verdict. One still running has handed the file on (or shows it itself):
    // reap it later without making the caller wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TRUE : FALSE;
        if (ended < 0 && errno != EINTR)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return TRUE;
}

bool CTxshellApp::InitUserFolders()
{
    const std::wstring folder = userDataFolder();
    if (folder.empty())
        return false;
    m_szUserDataDir = folder;
    const TxEdition* edition = firstEdition(m_dwEdition);
    m_strEditionName = edition ? edition->word : L"";
    m_strRegSection = txRegistrySection(m_dwEdition, m_dwBatchMode, m_strBaseRegSection);
    m_strEngineDataDir = m_szUserDataDir;
    if ((m_dwEnvFlags & kEnvPerEditionFolders) && !m_strEditionName.empty()) {
        const std::wstring own = m_szUserDataDir + m_strEditionName;
        std::error_code ignored; // an uncreatable folder shows when the engine writes there
        std::filesystem::create_directories(platToUtf8(own), ignored);
        m_strEngineDataDir = own + L"/";
    }
    guiSetAppDataPath(m_strEngineDataDir.c_str());
    m_szProgramDir = programFolder();
    return true;
}

int CTxshellApp::DoMessageBox(const std::wstring& prompt, UINT type, UINT helpId)
{
    // the box comes in front of the start-up window, which is shown again afterwards only
    // while the start-up load is over
    if (m_pSplash)
        m_pSplash->HideForBox();
    const UINT captionId = txMessageBoxCaptionId(type);
    int answer = 0;
    if (captionId == 0) {
        answer = CWinAppEx::DoMessageBox(prompt, type, helpId);
    } else {
        const std::wstring appName = m_appName;
        m_appName = TxshellString(captionId);
        answer = CWinAppEx::DoMessageBox(prompt, type, helpId);
        m_appName = appName;
    }
    if (m_pSplash && !(UiBusyFlags & kBusyStartupLoad))
        m_pSplash->ShowAgain();
    return answer;
}

INT_PTR CTxshellApp::ShowErrorList()
{
    CWnd* mainWnd = AfxGetMainWnd();
    if (!mainWnd)
        return 0;
    CMainFrame* frame = DynamicDownCast<CMainFrame>(mainWnd);
    if (frame && frame->m_wndMessage.IsCreated())
        frame->m_wndMessage.UpdateMessages();

    if (m_pSplash)
        m_pSplash->HideForBox(); // the list comes in front of the start-up window
    const DWORD busy = UiBusyFlags;
    UiBusyFlags &= ~kBusyHighBits;
    INT_PTR result = 0;
    {
        CTxMessageDlg dialog(frame ? frame->ColDetailServices() : TxColDetailServices{});
        result = dialog.ShowErrors((busy & kBusyErrorListAfterRun) != 0);
    }
    UiBusyFlags = busy;
    if (m_pSplash && !(UiBusyFlags & kBusyStartupLoad))
        m_pSplash->ShowAgain();

    if (m_nErrorListCounter < 0) {
        m_nErrorListCounter = -m_nErrorListCounter;
        if (result == CTxMessageDlg::kContinue)
            guiSetGuiStopFlag(1);
    }
    if (result == CTxMessageDlg::kEndProgram) {
        if (frame)
            frame->CloseAfterMessage();
        else
            mainWnd->PostMessage(WM_CLOSE);
    }
    return result;
}

void CTxshellApp::SetNumberDecimals(long decimals)
{
    m_nNumberDecimals = std::clamp(decimals, 0L, kMostDecimals);
    m_strNumberFormat = formatted(L"%ls%ld%ls", L"%.", m_nNumberDecimals, L"lf");
}

void CTxshellApp::FormatNumber(double value, std::wstring* out, BOOL trim) const
{
    // a tiny negative would otherwise print as "-0.0000"
    if (value <= 0 && value > -0.5 * std::pow(10.0, -static_cast<double>(m_nNumberDecimals)))
        value = 0;
    *out = formatted(m_strNumberFormat.c_str(), value);
    // Only digits after the point are trailing zeros: with no decimals "10" stays "10".
    if (trim && out->find(L'.') != std::wstring::npos) {
        out->erase(out->find_last_not_of(L'0') + 1);
        if (!out->empty() && out->back() == L'.')
            out->push_back(L'0');
    }
}

namespace {

// The pick pane and the point dialogs write coordinates in the application's number format;
// without an application, as they do before it is installed.
std::wstring appPointNumberText(double value, bool plain)
{
    const CTxshellApp* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    if (!app)
        return TxFormatString(L"%.4lf", value);
    if (plain)
        return TxFormatString(app->m_strNumberFormat.c_str(), value);
    std::wstring out;
    app->FormatNumber(value, &out, FALSE);
    return out;
}

[[maybe_unused]] const bool g_pointNumbersInstalled = (txInstallPointNumberFormat(&appPointNumberText), true);

} // namespace

void CTxshellApp::SetProjectPath(const std::wstring& path)
{
    m_strProjectFile = path;
    CTxFilePath file;
    m_strProjectFolder = file.SetPath(path.c_str()) ? file.GetDirectory() : std::wstring();
}

std::wstring CTxshellApp::GivenAppName() const
{
    wchar_t appName[kGuiTextChars] = {};
    guiGetParamFieldC(kAppNameField, appName);
    return appName;
}

std::wstring CTxshellApp::EditionProductName() const
{
    const EditionServices* row = editionServices(m_dwEdition);
    return row ? row->productName : L"";
}

std::wstring CTxshellApp::FrameTitle() const
{
    if (m_bAppNameGiven)
        return GivenAppName();
    const std::wstring year = std::to_wstring(kProductYear);
    const std::wstring edition = EditionProductName();
    std::wstring title = std::wstring(kProductBrand) + L" ";
    // The two newer editions name themselves before the year, the others after it.
    if (m_dwEdition & (kEditionQor | kEditionRx5))
        title += m_bHideVersion ? edition : edition + L" " + year;
    else
        title += m_bHideVersion ? edition : year + L" " + edition;
    if (guiGetParamFieldU(kCustomizedParam))
        title += L" KEMBRASI CUSTOMIZE";
    return title;
}

std::wstring CTxshellApp::ProductLine() const
{
    const std::wstring line =
        m_bAppNameGiven ? GivenAppName() : std::wstring(kProductBrand) + L" " + EditionProductName();
    return line + formatted(L" %ld R%ld.%ld", kProductYear, kReleaseMinor, kReleasePatch);
}

void CTxshellApp::OnAppAbout()
{
    CTxAboutDlg about(ProductLine());
    about.DoModal();
}

namespace {

constexpr TxMsgMapEntry kAppMap[] = {
    msgmap::OnCommand<&CTxshellApp::OnAppAbout>(ID_APP_ABOUT),
};

} // namespace

const TxMessageMap* CTxshellApp::GetThisMessageMap()
{
    static constexpr TxMessageMap map{&CWinAppEx::GetThisMessageMap, kAppMap};
    return &map;
}

const TxMessageMap* CTxshellApp::GetMessageMap() const { return GetThisMessageMap(); }
