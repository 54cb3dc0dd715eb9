// The toolbar layout file.
#include "app/toolbar_layout.h"

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "app/tx_file_dialog.h"
#include "foundation/tx_gui_xml.h"
#include "mfc/string_table.h"
#include "mfc/settings_store.h"
#include "mfc/win_app.h"
#include "tx_file_path.h"

namespace {

constexpr const wchar_t* kRoot = L"TxToolBars";
// Where the bars leave their state on the way to and from a file; never left behind.
constexpr const wchar_t* kTempProfile = L"TempTxToolBars\\";

std::wstring sectionName(const std::wstring& key)
{
    const size_t slash = key.rfind(L'\\');
    return slash == std::wstring::npos ? key : key.substr(slash + 1);
}

void removeTemp(const std::vector<CTxToolBarEx*>& bars)
{
    for (CTxToolBarEx* bar : bars)
        bar->RemoveStateFromRegistry(kTempProfile);
}

} // namespace

std::wstring TxToolBarBytesText(const std::vector<BYTE>& bytes)
{
    std::wstring text;
    for (BYTE byte : bytes) {
        text.push_back(static_cast<wchar_t>(L'A' + (byte & 0x0F)));
        text.push_back(static_cast<wchar_t>(L'A' + (byte >> 4)));
    }
    return text;
}

std::vector<BYTE> TxToolBarTextBytes(const std::wstring& text)
{
    std::vector<BYTE> bytes;
    for (size_t at = 0; at + 1 < text.size(); at += 2)
        bytes.push_back(static_cast<BYTE>(((text[at + 1] - L'A') << 4) + (text[at] - L'A')));
    return bytes;
}

int CTxToolBarsStore::WriteXmlFile(const std::wstring& path) const
{
    CTxSettingsStore& store = TxLayoutStore();
    CTxGuiXML xml;
    xml.m_rootName = kRoot;
    xml.m_loaded = 1; // a new document: whatever the path held is replaced
    bool complete = true;
    for (CTxToolBarEx* bar : m_bars) {
        const std::wstring key = bar->StateKey(kTempProfile, -1, -1);
        std::vector<BYTE> bytes;
        int visible = 0;
        if (!bar->SaveState(kTempProfile) || !store.GetBinary(key, L"Buttons", &bytes) ||
            !store.GetInt(key + L"\\", L"Visible", &visible)) {
            complete = false;
            break;
        }
        const std::wstring section = sectionName(key);
        if (!bytes.empty())
            xml.WriteString(section.c_str(), L"Buttons", TxToolBarBytesText(bytes).c_str());
        xml.WriteInt(section.c_str(), L"IsVisible", visible);
    }
    removeTemp(m_bars);
    if (!complete)
        return 0;
    return xml.Save(path.c_str()) == kTxXmlOk ? 1 : 0;
}

int CTxToolBarsStore::ApplyXmlFile(const std::wstring& path) const
{
    CTxGuiXML xml;
    xml.m_rootName = kRoot;
    xml.Load(path.c_str());
    std::vector<std::wstring> sections;
    if (!xml.m_loaded || xml.GetSectionNames(&sections) == 0)
        return 0;
    CTxSettingsStore& store = TxLayoutStore();
    for (CTxToolBarEx* bar : m_bars) {
        // the bar's present state first, so that what the file leaves out stays as it is
        bar->SaveState(kTempProfile);
        const std::wstring key = bar->StateKey(kTempProfile, -1, -1), section = sectionName(key);
        const bool named = xml.FindSection(section.c_str()) != nullptr;
        if (named) {
            const std::wstring buttons = xml.GetString(section.c_str(), L"Buttons", L"");
            if (!buttons.empty())
                store.PutBinary(key, L"Buttons", TxToolBarTextBytes(buttons));
        }
        // a bar the layout does not know is hidden
        store.PutInt(key + L"\\", L"Visible", named ? xml.GetInt(section.c_str(), L"IsVisible", 0) : 0);
    }
    for (CTxToolBarEx* bar : m_bars)
        bar->LoadState(kTempProfile);
    removeTemp(m_bars);
    xml.m_modified = 0; // read only: the document is not written back
    return 1;
}

// ---- the dialog --------------------------------------------------------------------------

namespace {

using L = CTxToolBarsCustomizePage;
constexpr UINT kTextTitle = 25520, kTextExport = 2292, kTextImport = 2290, kTextExported = 25521,
               kTextNotExported = 25522, kTextImported = 25523, kTextNotImported = 25524, kTextHint = 25525;
constexpr UINT kHint = 2271;
constexpr int kLayoutFileKind = 28;

constexpr TxStringEntry kStrings[] = {
    {kTextTitle, L"Toolbar layout"},
    {kTextExport, L"Export..."},
    {kTextImport, L"Import..."},
    {kTextExported, L"The toolbar layout was exported."},
    {kTextNotExported, L"The toolbar layout could not be written to that file."},
    {kTextImported, L"The toolbar layout was imported."},
    {kTextNotImported, L"That file holds no toolbar layout that can be read; the toolbars are as they were."},
    {kTextHint, L"The toolbars' buttons and which toolbars are shown, kept in a file of their own."},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {kHint, K::Label, kTextHint, 0, 0, 1, 2},
    {L::kExport, K::PushButton, kTextExport, 1, 0},
    {L::kImport, K::PushButton, kTextImport, 1, 1},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({L::IDD, kTextTitle, kItems}), true);

} // namespace

CTxToolBarsCustomizePage::CTxToolBarsCustomizePage(CMainFrame& frame) : TxDynamic(IDD, &frame), m_frame(frame) {}

void CTxToolBarsCustomizePage::OnButton(UINT id)
{
    if (id != kExport && id != kImport)
        return;
    CTxFileDialog chooser(id == kImport, this, kLayoutFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    if (id == kExport) {
        if (m_frame.ExportToolBarLayout(chooser.GetPathName()))
            AfxMessageBox(kTextExported, MB_ICONINFORMATION);
        else
            AfxMessageBox(kTextNotExported, MB_ICONERROR);
    } else if (m_frame.ImportToolBarLayout(chooser.GetPathName())) {
        AfxMessageBox(kTextImported, MB_ICONINFORMATION);
    } else {
        AfxMessageBox(kTextNotImported, MB_ICONERROR);
    }
}
