// The environment page.
#include "options/options_env_page.h"

#include "settings/env_file.h"
#include "options/option_bit_boxes.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "foundation/string_helpers.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

constexpr UINT kTextPage = 348, kTextAtStart = 1265, kTextAtClosing = 1266, kTextEditor = 1267,
               kTextExtensions = 2269, kTextDataFolder = 2270, kTextNextStart = 2271, kTextNoEditor = 2272;
// kAbsolutePathsBit is the opposite of its check box: the bit is set when relative paths are not
// ticked. It therefore cannot stand in kBoxes, and DoDataExchange turns it round by hand.
constexpr DWORD kOwnEditorBit = 0x4, kAbsolutePathsBit = 0x40, kNoUpdateBit = 0x1, kEditionFoldersBit = 0x2;
constexpr int kTextFileKind = 24;

constexpr TxBitBox kBoxes[] = {
    {CEnvSetting::kDefaultProject, 0x8},   {CEnvSetting::kNoAnimation, 0x80},
    {CEnvSetting::kNoProjectUpdate, 0x1},  {CEnvSetting::kOldProjectForm, 0x20},
    {CEnvSetting::kEditionFolders, kEditionFoldersBit},
};

#include "options/options_env_page.txres.inc"

} // namespace

std::wstring TxNormalisedExtensions(const std::wstring& text)
{
    // " nc : tap " becomes "nc:tap", and "nc:*:tap" becomes empty, because one star drops all the
    // other parts. An empty part is kept, so "nc::tap" comes back unchanged.
    std::wstring joined;
    size_t at = 0;
    while (true) {
        const size_t colon = text.find(L':', at);
        std::wstring part = text.substr(at, colon == std::wstring::npos ? std::wstring::npos : colon - at);
        TxTrimLeftBlanks(part);
        TxTrimRightBlanks(part);
        if (part == L"*")
            return L"";
        // at is 0 only for the first part, since each later one starts after a colon; that is what
        // decides the separator.
        joined += (at ? L":" : L"") + part;
        if (colon == std::wstring::npos)
            return joined;
        at = colon + 1;
    }
}

CEnvSetting::CEnvSetting(CTxshellApp& app) : TxDynamic(IDD_OPTIONS_ENVIRONMENT), m_app(app) {}

BOOL CEnvSetting::OnInitDialog()
{
    // The values are copied into the page, and WriteValues alone writes them back.
    m_dwFlags = m_app.m_dwEnvFlags;
    m_nEditor = (m_dwFlags & kOwnEditorBit) ? 1 : 0;
    m_strEditor = m_app.m_strTextEditor;
    m_strExtensions = Options().ncExtensions;
    m_strDataFolder = m_app.m_szUserDataDir;
    Control(kDataFolder).readOnly = true;
    const BOOL result = CTxPropertyPage::OnInitDialog();
    // Both rules read check boxes, so they run after the base class has set up the page.
    EditorRule();
    ExitRule();
    return result;
}

void CEnvSetting::EditorRule() { Control(kEditorPath).enabled = Control(kOwnEditor).checked; }

// Saving in the old form means nothing while the project is not saved at all.
void CEnvSetting::ExitRule() { Control(kOldProjectForm).enabled = !Control(kNoProjectUpdate).checked; }

void CEnvSetting::DoDataExchange(TxFormExchange& exchange)
{
    TxExchangeBitBoxes(exchange, kBoxes, m_dwFlags);
    // The same lines serve for filling the page and for reading it. With flags 0x48 the box starts
    // empty; once it is ticked, 0x08 is left.
    bool relative = !(m_dwFlags & kAbsolutePathsBit);
    exchange.Check(kRelativePaths, relative);
    m_dwFlags = relative ? (m_dwFlags & ~kAbsolutePathsBit) : (m_dwFlags | kAbsolutePathsBit);
    exchange.Radio(kStandardEditor, m_nEditor);
    exchange.Text(kEditorPath, m_strEditor);
    exchange.Text(kNcExtensions, m_strExtensions);
    exchange.Text(kDataFolder, m_strDataFolder);
}

BOOL CEnvSetting::WriteValues()
{
    const bool own = m_nEditor == 1;
    std::wstring editor = m_strEditor;
    TxTrimLeftBlanks(editor);
    TxTrimRightBlanks(editor);
    // This check comes before any assignment, so a refused page leaves the application's settings
    // as they were.
    if (own && editor.empty()) {
        AfxMessageBox(kTextNoEditor, MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_dwFlags = own ? (m_dwFlags | kOwnEditorBit) : (m_dwFlags & ~kOwnEditorBit);
    m_app.m_dwEnvFlags = m_dwFlags;
    // Going back to the standard editor also clears the stored path, so the page next opens with
    // an empty field.
    m_app.m_strTextEditor = own ? editor : std::wstring();
    Options().ncExtensions = TxNormalisedExtensions(m_strExtensions);
    const DWORD flags = m_dwFlags;
    const std::wstring stored = m_app.m_strTextEditor;
    CEnvFile().SaveGroup([flags, &stored](CEnvGroupWriter& writer) {
        TxWriteGeneralSettings(writer, flags, stored, Options().ncExtensions);
    });
    return TRUE;
}

void CEnvSetting::FormClicked(UINT id)
{
    CTxPropertyPage::FormClicked(id);
    // Either radio button can change which editor is chosen, so both lead to the rule.
    if (id == kStandardEditor || id == kOwnEditor)
        EditorRule();
    if (id == kNoProjectUpdate)
        ExitRule();
}

void CEnvSetting::OnBrowse(UINT id)
{
    if (id != kEditorPath)
        return;
    CTxFileDialog chooser(TRUE, this, kTextFileKind, 0, FALSE, -1);
    if (!Control(id).text.empty())
        chooser.SetInitialPath(Control(id).text.c_str());
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty()) {
        // The path goes straight into the control; m_strEditor gets it only at the next exchange.
        Control(id).text = chooser.GetPathName();
        SetModified();
    }
}
