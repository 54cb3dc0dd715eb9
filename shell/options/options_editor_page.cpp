// The NC editor page.
#include "options/options_editor_page.h"

#include <string>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"

namespace {

using E = CNcEditorSetting;
constexpr UINT kTextPage = 21940, kTextFont = 21941, kTextSize = 21942, kTextItems = 21943, kTextColour = 21944,
               kTextBack = 21945, kFirstItemText = 21946, kTextNoFont = 21955, kTextLineNumbers = 21956,
               kTextSearch = 21957, kTextDefaults = 21958;
constexpr UINT kTextColourLabel = 2172, kBackColourLabel = 2173;
constexpr int kItemCount = TxNcEditorSettings::kPairs;
constexpr int kPointsBase = E::kSmallest;

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"NC editor"},
    {kTextFont, L"Font"},
    {kTextSize, L"Size (points)"},
    {kTextItems, L"Colour of"},
    {kTextColour, L"Text colour"},
    {kTextBack, L"Background colour"},
    {kFirstItemText + 0, L"Text"},
    {kFirstItemText + 1, L"Numbers"},
    {kFirstItemText + 2, L"Full-width characters"},
    {kFirstItemText + 3, L"Comments"},
    {kFirstItemText + 4, L"Spaces"},
    {kFirstItemText + 5, L"Selection"},
    {kFirstItemText + 6, L"Mark column"},
    {kFirstItemText + 7, L"Lines of library programs"},
    {kFirstItemText + 8, L"Line numbers"},
    {kTextNoFont, L"Enter the name of a font."},
    {kTextLineNumbers, L"Show line numbers"},
    {kTextSearch, L"A search goes on into the other programs"},
    {kTextDefaults, L"Defaults"},
};

// Which colours of an item the user may change: text, background.
struct ItemColours {
    bool text, back;
};
constexpr ItemColours kChangeable[kItemCount] = {{true, true}, {true, false}, {true, true},  {true, true}, {true, false},
                                                 {true, true}, {false, true}, {false, true}, {true, true}};

using K = TxFormKind;
constexpr TxFormItem kFormItems[] = {
    {E::kFont, K::ComboDropDown, kTextFont, 0, 1, 1, 2},
    {E::kSize, K::ComboDropList, kTextSize, 1, 1},
    {E::kItems, K::List, 0, 2, 0, 5, 2},
    {kTextColourLabel, K::Label, kTextColour, 2, 2},
    {E::kTextColour, K::ColorButton, 0, 2, 3},
    {kBackColourLabel, K::Label, kTextBack, 3, 2},
    {E::kBackColour, K::ColorButton, 0, 3, 3},
    {E::kDefaults, K::PushButton, kTextDefaults, 4, 3},
    {E::kLineNumbers, K::CheckBox, kTextLineNumbers, 7, 0, 1, 4},
    {E::kSearchOtherFiles, K::CheckBox, kTextSearch, 8, 0, 1, 4},
};
const TxFormTables g_tables{kStrings, {{IDD_OPTIONS_NC_EDITOR, kTextPage, kFormItems}}};

constexpr int kShowLineNumbers = 0x2, kShowKept = 0x1, kFindOtherFiles = 0x1, kFindKept = 0x2;

} // namespace

CNcEditorSetting::CNcEditorSetting(long language) : TxDynamic(IDD_OPTIONS_NC_EDITOR), m_nLanguage(language) {}

const TxMessageMap* CNcEditorSetting::GetThisMessageMap()
{
    return msgmap::Chain<CNcEditorSetting, CTxFormDialog>({
        msgmap::OnMessage<&CNcEditorSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CNcEditorSetting::OnListClick>(UM_LIST_CLICK),
    });
}

BOOL CNcEditorSetting::OnInitDialog()
{
    m_settings = Options().ncEditor;
    std::vector<std::wstring> sizes;
    for (int points = E::kSmallest; points <= E::kLargest; ++points)
        sizes.push_back(std::to_wstring(points));
    SetItems(kSize, std::move(sizes));
    CTxListCtrlEx& list = List(kItems);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, TxshellString(kTextItems).c_str(), 200);
    list.SetItemCountEx(kItemCount);
    const BOOL result = CTxPropertyPage::OnInitDialog();
    ShowSettings();
    return result;
}

void CNcEditorSetting::ShowSettings()
{
    const std::wstring& font = m_nLanguage == 2 ? m_settings.fontNameChinese : m_settings.fontName;
    std::vector<std::wstring> fonts = {font};
    for (const wchar_t* known : {TxNcEditorSettings::kDefaultFont, TxNcEditorSettings::kDefaultChineseFont, L"Monospace"})
        if (font != known)
            fonts.push_back(known);
    SetItems(kFont, std::move(fonts));
    Control(kFont).selection = 0;
    Control(kFont).text = font;
    const int size = m_settings.fontSize;
    Control(kSize).selection = size >= E::kSmallest && size <= E::kLargest ? size - kPointsBase : -1;
    Control(kLineNumbers).checked = (m_settings.showOption & kShowLineNumbers) != 0;
    Control(kSearchOtherFiles).checked = (m_settings.findOption & kFindOtherFiles) != 0;
    Select(0);
}

void CNcEditorSetting::Select(int item)
{
    m_nSelected = item >= 0 && item < kItemCount ? item : -1;
    if (m_nSelected >= 0)
        List(kItems).SelectItem(m_nSelected);
    else
        List(kItems).ClearSelection();
    ShowItem();
}

void CNcEditorSetting::ShowItem()
{
    const int item = m_nSelected >= 0 ? m_nSelected : 0;
    const ItemColours changeable = kChangeable[item];
    const size_t own = static_cast<size_t>(item);
    Control(kTextColour).color = m_settings.fore[changeable.text ? own : 0];
    Control(kBackColour).color = m_settings.back[changeable.back ? own : 0];
    Control(kTextColour).enabled = Control(kTextColourLabel).enabled = m_nSelected >= 0 && changeable.text;
    Control(kBackColour).enabled = Control(kBackColourLabel).enabled = m_nSelected >= 0 && changeable.back;
}

LRESULT CNcEditorSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell->nItem >= 0 && cell->nItem < kItemCount)
        cell->strText = TxshellString(kFirstItemText + static_cast<UINT>(cell->nItem));
    return 0;
}

LRESULT CNcEditorSetting::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    Select(click->nItem);
    return 0;
}

void CNcEditorSetting::FormColored(UINT id, COLORREF colour)
{
    if ((id != kTextColour && id != kBackColour) || m_nSelected < 0 || !Control(id).enabled)
        return;
    std::array<COLORREF, kItemCount>& colours = id == kTextColour ? m_settings.fore : m_settings.back;
    colours[static_cast<size_t>(m_nSelected)] = colour;
    SetModified();
    ShowItem();
}

void CNcEditorSetting::OnButton(UINT id)
{
    if (id != kDefaults)
        return;
    m_settings = TxNcEditorSettings{};
    SetModified();
    ShowSettings();
}

BOOL CNcEditorSetting::WriteValues()
{
    const std::wstring font = Control(kFont).text;
    const int size = Control(kSize).selection;
    if (font.empty() || size < 0) {
        AfxMessageBox(kTextNoFont, MB_ICONERROR);
        return FALSE;
    }
    (m_nLanguage == 2 ? m_settings.fontNameChinese : m_settings.fontName) = font.substr(0, 31);
    m_settings.fontSize = size + kPointsBase;
    m_settings.showOption = kShowKept | (Control(kLineNumbers).checked ? kShowLineNumbers : 0);
    m_settings.findOption = kFindKept | (Control(kSearchOtherFiles).checked ? kFindOtherFiles : 0);
    Options().ncEditor = m_settings;
    const long language = m_nLanguage;
    CEnvFile().SaveGroup([language](CEnvGroupWriter& writer) {
        TxWriteOptionGroup(writer, TxOptionGroup::NcEditor, language, Options());
    });
    m_bWritten = true;
    return TRUE;
}
