// The toolbar layout file.
#include "toolbars/toolbar_layout.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "toolbars/toolbar_commands.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/tx_gui_xml.h"
#include "string_table.h"
#include "settings_store.h"
#include "win_app.h"
#include "tx_file_path.h"

namespace {

// Moves the bars' layout between the bars and an XML file by way of temporary sections in the
// layout store. For an export each bar saves its state there, the sections are listed and their
// values copied into the document. An import saves the present state in the same way, lays the
// file's values over it and has each bar load the result. ReadToolBarKeys must run before
// ReadPaneKeys, because a pane's nID is the index of its toolbar in m_aToolBars. The dialog page
// at the end only picks the file and reports the outcome.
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

} // namespace

std::wstring TxToolBarBytesText(const std::vector<BYTE>& bytes)
{
    // Each byte becomes two letters from A to P, the low four bits first: 0x2F gives "P" for 15
    // and then "C" for 2, so "PC".
    std::wstring text;
    for (BYTE byte : bytes) {
        text.push_back(static_cast<wchar_t>(L'A' + (byte & 0x0F)));
        text.push_back(static_cast<wchar_t>(L'A' + (byte >> 4)));
    }
    return text;
}

std::vector<BYTE> TxToolBarTextBytes(const std::wstring& text)
{
    // The reverse of TxToolBarBytesText: "PC" gives (2 << 4) + 15 = 0x2F. The loop takes whole
    // pairs, so a single letter left at the end is ignored.
    std::vector<BYTE> bytes;
    for (size_t at = 0; at + 1 < text.size(); at += 2)
        bytes.push_back(static_cast<BYTE>(((text[at + 1] - L'A') << 4) + (text[at] - L'A')));
    return bytes;
}

namespace {

TXTOOLBARSTOREDATA storeEntry(int32_t id, const std::wstring& name)
{
    TXTOOLBARSTOREDATA entry;
    entry.nID = id;
    // A long name is cut so that the closing null still fits in szName.
    const size_t length = std::min<size_t>(name.size(), std::size(entry.szName) - 1);
    std::copy_n(name.begin(), length, entry.szName);
    entry.szName[length] = L'\0';
    return entry;
}

constexpr const wchar_t* kToolBarPrefix = L"TxToolBar-";

} // namespace

std::wstring CTxToolBarsStore::ToolBarKey(const TXTOOLBARSTOREDATA& toolBar)
{
    return std::wstring(kTempProfile) + toolBar.szName;
}

std::wstring CTxToolBarsStore::PaneKey(const TXTOOLBARSTOREDATA& pane) const
{
    // nID is used as an index here, so the pane must come from the same reading as the present
    // m_aToolBars.
    return ToolBarKey(m_aToolBars[static_cast<size_t>(pane.nID)]) + L"\\" + pane.szName;
}

void CTxToolBarsStore::RemoveAll()
{
    CTxSettingsStore& store = TxLayoutStore();
    for (const std::wstring& name : store.SectionsUnder(kTempProfile))
        store.Remove(kTempProfile + name, L"");
}

void CTxToolBarsStore::SaveBars()
{
    // Sections left from before would otherwise be listed as bars by ReadToolBarKeys.
    RemoveAll();
    for (CTxToolBarEx* bar : m_bars)
        bar->SaveState(kTempProfile);
}

int CTxToolBarsStore::ReadToolBarKeys()
{
    m_aToolBars.clear();
    // The panes index the toolbar list, so they go out of date as soon as it is rebuilt.
    m_aPanes.clear();
    for (const std::wstring& name : TxLayoutStore().SectionsUnder(kTempProfile)) {
        if (name.empty() || name.find(L'\\') != std::wstring::npos)
            continue; // a key below a toolbar's
        std::wstring number = name;
        // The prefix is taken off to leave the number: "TxToolBar-120" gives the id 120. The entry
        // keeps the full name, which forms the store key and the section name in the file.
        if (const size_t at = number.find(kToolBarPrefix); at != std::wstring::npos)
            number.erase(at, std::wcslen(kToolBarPrefix));
        m_aToolBars.push_back(storeEntry(static_cast<int32_t>(std::wcstol(number.c_str(), nullptr, 10)), name));
    }
    return m_aToolBars.empty() ? 0 : 1;
}

int CTxToolBarsStore::ReadPaneKeys()
{
    m_aPanes.clear();
    if (m_aToolBars.empty())
        return 0;
    for (size_t i = 0; i < m_aToolBars.size(); ++i)
        for (const std::wstring& name : TxLayoutStore().SectionsUnder(ToolBarKey(m_aToolBars[i]) + L"\\"))
            if (name.find(L'\\') == std::wstring::npos)
                m_aPanes.push_back(storeEntry(static_cast<int32_t>(i), name));
    return m_aPanes.empty() ? 0 : 1;
}

int CTxToolBarsStore::ResetPaneFlags()
{
    if (m_aToolBars.empty())
        return 0;
    CTxSettingsStore& store = TxLayoutStore();
    // The first value that cannot be stored ends the loop with 0, and ApplyXmlFile then stops
    // before any bar is loaded.
    for (const TXTOOLBARSTOREDATA& pane : m_aPanes)
        if (!store.PutInt(PaneKey(pane), L"Visible", 0) || !store.PutInt(PaneKey(pane), L"IsFloating", 0))
            return 0;
    return 1;
}

int CTxToolBarsStore::WriteXmlFile(const std::wstring& path)
{
    SaveBars();
    CTxSettingsStore& store = TxLayoutStore();
    CTxGuiXML xml;
    xml.m_rootName = kRoot;
    xml.m_loaded = 1; // a new document: whatever the path held is replaced
    // Both readings must find something, so an export with no bars or no panes fails. From here on
    // "complete" turns false at the first missing value and ends the loops.
    bool complete = ReadToolBarKeys() && ReadPaneKeys();
    for (size_t i = 0; complete && i < m_aToolBars.size(); ++i) {
        std::vector<BYTE> bytes;
        complete = store.GetBinary(ToolBarKey(m_aToolBars[i]), L"Buttons", &bytes);
        // A bar with an empty button value gets no "Buttons" entry, and an import then keeps the
        // buttons the bar has at that time.
        if (complete && !bytes.empty())
            xml.WriteString(m_aToolBars[i].szName, L"Buttons", TxToolBarBytesText(bytes).c_str());
    }
    // where each bar sits, then whether it is shown, as the bar stored them
    for (size_t i = 0; complete && i < m_aPanes.size(); ++i) {
        const std::wstring pane = PaneKey(m_aPanes[i]);
        const wchar_t* section = m_aToolBars[static_cast<size_t>(m_aPanes[i].nID)].szName;
        for (const wchar_t* name : kPlaceRects) {
            std::wstring rect;
            // After a failed read the remaining ones are skipped, while the writes still run with
            // blank or zero values; the document is then dropped below instead of saved.
            complete = complete && store.GetString(pane, name, &rect);
            xml.WriteString(section, name, rect.c_str());
        }
        for (const wchar_t* name : kPlaceNumbers) {
            int value = 0;
            complete = complete && store.GetInt(pane, name, &value);
            xml.WriteInt(section, name, value);
        }
        int visible = 0;
        complete = complete && store.GetInt(pane, L"Visible", &visible);
        // The file calls this value "IsVisible", the store "Visible"; the import maps it back.
        xml.WriteInt(section, L"IsVisible", visible);
    }
    // Done before the result is looked at, so the temporary sections go on success and failure
    // alike.
    RemoveAll();
    if (!complete) {
        // Marks the partly filled document as unchanged, so that it is not written to the path.
        xml.m_modified = 0;
        return 0;
    }
    return xml.Save(path.c_str()) == kTxXmlOk ? 1 : 0;
}

int CTxToolBarsStore::ApplyXmlFile(const std::wstring& path)
{
    CTxGuiXML xml;
    xml.m_rootName = kRoot;
    xml.Load(path.c_str());
    std::vector<std::wstring> sections;
    // Nothing has been saved or changed yet, so a file that does not load or has no sections
    // leaves the bars as they are.
    if (!xml.m_loaded || xml.GetSectionNames(&sections) == 0)
        return 0;
    xml.m_modified = 0; // read only: the document is not written back
    // the bars' present state first, so that what the file leaves out stays as it is, and a
    // bar the file does not name is hidden and docked
    SaveBars();
    // A failure here also leaves the bars alone, since they read the temporary sections only in
    // the last step.
    if (!ReadToolBarKeys() || !ReadPaneKeys() || !ResetPaneFlags()) {
        RemoveAll();
        return 0;
    }
    CTxSettingsStore& store = TxLayoutStore();
    for (const std::wstring& section : sections) {
        const auto toolBar = std::find_if(m_aToolBars.begin(), m_aToolBars.end(),
                                          [&section](const TXTOOLBARSTOREDATA& entry) { return section == entry.szName; });
        if (toolBar == m_aToolBars.end())
            continue; // no such bar here
        const std::wstring buttons = xml.GetString(section.c_str(), L"Buttons", L"");
        // Without a button text the value stored by SaveBars remains, so the bar keeps its present
        // buttons.
        if (!buttons.empty())
            store.PutBinary(ToolBarKey(*toolBar), L"Buttons", TxToolBarTextBytes(buttons));
        // a layout written before bars kept their place leaves the bar where it is; one that
        // holds any of the place takes the rest from the usual defaults
        const auto holds = [&](const wchar_t* name) { return xml.GetString(section.c_str(), name, kMissing) != kMissing; };
        // A single one of the six names is enough. kMissing is passed as the default, so getting
        // it back means the section lacks that name.
        const bool placed = std::any_of(std::begin(kPlaceRects), std::end(kPlaceRects), holds) ||
                            std::any_of(std::begin(kPlaceNumbers), std::end(kPlaceNumbers), holds);
        const int32_t index = static_cast<int32_t>(toolBar - m_aToolBars.begin());
        for (const TXTOOLBARSTOREDATA& entry : m_aPanes) {
            if (entry.nID != index)
                continue;
            const std::wstring pane = PaneKey(entry);
            // A section without "IsVisible" gives 0, so its bar is hidden even though the file
            // names it.
            store.PutInt(pane, L"Visible", xml.GetInt(section.c_str(), L"IsVisible", 0));
            if (!placed)
                continue;
            for (const wchar_t* name : kPlaceRects)
                store.PutString(pane, name, TxToolBarRectText(TxToolBarTextRect(xml.GetString(section.c_str(), name, L""))));
            for (const wchar_t* name : kPlaceNumbers)
                store.PutInt(pane, name,
                             xml.GetInt(section.c_str(), name,
                                        std::wstring(name) == L"RecentFrameAlignment" ? kDefaultAlignment : 0));
        }
    }
    // Every bar loads, named in the file or not: the unnamed ones get back their saved state with
    // the flags that ResetPaneFlags cleared.
    for (CTxToolBarEx* bar : m_bars)
        bar->LoadState(kTempProfile);
    RemoveAll();
    return 1;
}

// ---- the dialog --------------------------------------------------------------------------

namespace {

using L = CTxToolBarsCustomizePage;
constexpr UINT kTextTitle = 25520, kTextExport = 2292, kTextImport = 2290, kTextExported = 25521,
               kTextNotExported = 25522, kTextImported = 25523, kTextNotImported = 25524, kTextHint = 25525;
constexpr UINT kHint = 2271;
constexpr int kLayoutFileKind = 28;

#include "toolbars/toolbar_layout.txres.inc"

} // namespace

CTxToolBarsCustomizePage::CTxToolBarsCustomizePage(CToolBarCommands& bars) : TxDynamic(IDD, &bars.Frame()), m_commands(bars) {}

void CTxToolBarsCustomizePage::OnButton(UINT id)
{
    // Other buttons of the page do nothing here.
    if (id != kExport && id != kImport)
        return;
    CTxFileDialog chooser(id == kImport, this, kLayoutFileKind, 0, FALSE, -1);
    // A cancelled choice or an empty path ends quietly, without a message.
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    if (id == kExport) {
        if (m_commands.ExportToolBarLayout(chooser.GetPathName()))
            AfxMessageBox(kTextExported, MB_ICONINFORMATION);
        else
            AfxMessageBox(kTextNotExported, MB_ICONERROR);
    } else if (m_commands.ImportToolBarLayout(chooser.GetPathName())) {
        AfxMessageBox(kTextImported, MB_ICONINFORMATION);
    } else {
        AfxMessageBox(kTextNotImported, MB_ICONERROR);
    }
}
