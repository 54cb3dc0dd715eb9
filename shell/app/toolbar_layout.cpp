// The toolbar layout file.
#include "app/toolbar_layout.h"

#include <algorithm>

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
// Where a bar sits: its two rectangles as text, the rest as numbers (as the bars store them).
constexpr const wchar_t* kPlaceRects[] = {L"RectRecentFloat", L"RectRecentDocked"};
constexpr const wchar_t* kPlaceNumbers[] = {L"RecentFrameAlignment", L"RecentRowIndex", L"IsFloating", L"MRUWidth"};
// The side a layout file that names no side docks a bar on.
constexpr int kDefaultAlignment = 4096;
// No key of that name in the section.
constexpr const wchar_t* kMissing = L"\x01";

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
        const std::wstring key = bar->StateKey(kTempProfile, -1, -1), pane = key + L"\\";
        std::vector<BYTE> bytes;
        if (!bar->SaveState(kTempProfile) || !store.GetBinary(key, L"Buttons", &bytes)) {
            complete = false;
            break;
        }
        const std::wstring section = sectionName(key);
        if (!bytes.empty())
            xml.WriteString(section.c_str(), L"Buttons", TxToolBarBytesText(bytes).c_str());
        // where the bar sits, then whether it is shown, as the bar stored them
        for (const wchar_t* name : kPlaceRects) {
            std::wstring rect;
            complete = complete && store.GetString(pane, name, &rect);
            xml.WriteString(section.c_str(), name, rect.c_str());
        }
        for (const wchar_t* name : kPlaceNumbers) {
            int value = 0;
            complete = complete && store.GetInt(pane, name, &value);
            xml.WriteInt(section.c_str(), name, value);
        }
        int visible = 0;
        complete = complete && store.GetInt(pane, L"Visible", &visible);
        xml.WriteInt(section.c_str(), L"IsVisible", visible);
        if (!complete)
            break;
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
        const std::wstring key = bar->StateKey(kTempProfile, -1, -1), pane = key + L"\\",
                           section = sectionName(key);
        const bool named = xml.FindSection(section.c_str()) != nullptr;
        if (named) {
            const std::wstring buttons = xml.GetString(section.c_str(), L"Buttons", L"");
            if (!buttons.empty())
                store.PutBinary(key, L"Buttons", TxToolBarTextBytes(buttons));
            // a layout written before bars kept their place leaves the bar where it is;
            // one that holds any of the place takes the rest from the usual defaults
            const bool placed = std::any_of(std::begin(kPlaceRects), std::end(kPlaceRects), [&](const wchar_t* name) {
                return xml.GetString(section.c_str(), name, kMissing) != kMissing;
            }) || std::any_of(std::begin(kPlaceNumbers), std::end(kPlaceNumbers), [&](const wchar_t* name) {
                return xml.GetString(section.c_str(), name, kMissing) != kMissing;
            });
            if (placed) {
                for (const wchar_t* name : kPlaceRects)
                    store.PutString(pane, name,
                                    TxToolBarRectText(TxToolBarTextRect(xml.GetString(section.c_str(), name, L""))));
                for (const wchar_t* name : kPlaceNumbers)
                    store.PutInt(pane, name,
                                 xml.GetInt(section.c_str(), name,
                                            std::wstring(name) == L"RecentFrameAlignment" ? kDefaultAlignment : 0));
            }
        } else {
            // a bar the layout does not know is hidden and docked
            store.PutInt(pane, L"IsFloating", 0);
        }
        store.PutInt(pane, L"Visible", named ? xml.GetInt(section.c_str(), L"IsVisible", 0) : 0);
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
    {kTextHint, L"The toolbars' buttons, where they sit and which of them are shown, kept in a file of their own."},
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
