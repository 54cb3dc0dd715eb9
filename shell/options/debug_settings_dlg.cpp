// The debug settings as a form: the recording switch goes to the engine at OK; the lists are
// written at once, and the dialog says where they went.
#include "options/debug_settings_dlg.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_ncedit.h"
#include "plat_text.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

namespace fs = std::filesystem;
using D = CDebugSettingsDlg;
constexpr UINT kTitle = 47310, kTextNotYet = 47311, kTextWritten = 47312, kTextNoProject = 47313,
               kTextNotWritten = 47314;
constexpr const wchar_t* kListNames[] = {L"nc_defined_words.txt", L"nc_undefined_words.txt", L"nc_other_words.txt"};

#include "options/debug_settings_dlg.txres.inc"

std::wstring text(UINT id)
{
    std::wstring out;
    AfxLoadString(id, out);
    return out;
}

std::unique_ptr<tagGUIPackParams> engineDebugSettings()
{
    auto settings = std::make_unique<tagGUIPackParams>();
    guiGetDebugSetting(settings.get());
    return settings;
}

// Whether every list is there and was written at or after the time given.
bool listsWrittenSince(const fs::path& folder, fs::file_time_type since)
{
    for (const wchar_t* name : kListNames) {
        std::error_code error;
        const fs::file_time_type written = fs::last_write_time(folder / name, error);
        if (error || written < since)
            return false;
    }
    return true;
}

} // namespace

CDebugSettingsDlg::CDebugSettingsDlg(std::wstring projectFile, CWnd* parent)
    : TxDynamic(IDD, parent), m_strProjectFile(std::move(projectFile))
{
}

BOOL CDebugSettingsDlg::OnInitDialog()
{
    m_bRecordWords = GuiDebugSetting{*engineDebugSettings()}.recordWords() != 0;
    return CTxFormDialog::OnInitDialog();
}

void CDebugSettingsDlg::DoDataExchange(TxFormExchange& exchange) { exchange.Check(kRecordWords, m_bRecordWords); }

void CDebugSettingsDlg::OnOK()
{
    UpdateData(true);
    // the parser's switch is kept as the engine has it
    std::unique_ptr<tagGUIPackParams> settings = engineDebugSettings();
    GuiDebugSetting{*settings}.recordWords() = m_bRecordWords ? 1 : 0;
    guiSetDebugSetting(settings.get());
    CTxFormDialog::OnOK();
}

void CDebugSettingsDlg::OnButton(UINT id)
{
    if (id != kWriteLists)
        return;
    Control(kWritten).text = WriteWordLists();
    ShowStatesAgain();
}

std::wstring CDebugSettingsDlg::WriteWordLists() const
{
    if (m_strProjectFile.empty())
        return text(kTextNoProject);
    const fs::path folder = fs::path(platToUtf8(m_strProjectFile)).parent_path();
    // a second's slack: some file systems keep coarse times
    const fs::file_time_type before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    guiDumpNcWordRegistry();
    const std::wstring shown = platFromUtf8(folder.string());
    return TxFormatString(text(listsWrittenSince(folder, before) ? kTextWritten : kTextNotWritten).c_str(),
                          shown.c_str());
}
