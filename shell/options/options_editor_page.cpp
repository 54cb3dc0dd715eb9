// The NC editor page.
#include "options/options_editor_page.h"

#include <algorithm>
#include <string>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "print_device.h"
#include "string_table.h"

namespace {

using E = CNcEditorSetting;
constexpr UINT kTextPage = 21940, kTextFont = 21941, kTextSize = 21942, kTextItems = 21943, kTextColour = 21944,
               kTextBack = 21945, kFirstItemText = 21946, kTextNoFont = 21955, kTextLineNumbers = 21956,
               kTextSearch = 21957, kTextDefaults = 21958, kTextSample = 21959;
constexpr UINT kTextColourLabel = 2172, kBackColourLabel = 2173;
constexpr int kItemCount = TxNcEditorSettings::kPairs;
// Turns a size list index into points and back: index 0 is 6 points, index 4 is 10. The list
// filled in OnInitDialog must start at the same size.
constexpr int kPointsBase = E::kSmallest;

// Which colours of an item the user may change: text, background.
struct ItemColours {
    bool text, back;
};
// One entry for each item, in list order. Entry 0 must allow both colours, because ShowItem
// borrows item 0's colour where an item cannot change its own: entries 1 and 4 have no background
// of their own, entries 6 and 7 no text colour.
constexpr ItemColours kChangeable[kItemCount] = {{true, true}, {true, false}, {true, true},  {true, true}, {true, false},
                                                 {true, true}, {false, true}, {false, true}, {true, true}};

#include "options/options_editor_page.txres.inc"

// WriteValues builds both option words afresh from these bits and sets the kept bit each time:
// line numbers on gives 0x3 and off 0x1, the wider search on gives 0x3 and off 0x2. Other bits of
// a loaded word are not carried over.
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
    // Edits go to this copy; the option record changes only in WriteValues.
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
    // The interface language decides which of the two stored font names the page shows, and
    // WriteValues replaces the same one.
    const std::wstring& font = m_nLanguage == 2 ? m_settings.fontNameChinese : m_settings.fontName;
    // the editor lines its columns up by characters: the system's fixed-pitch fonts
    std::vector<std::wstring> fonts = AfxFixedPitchFonts();
    if (fonts.empty())
        fonts = {TxNcEditorSettings::kDefaultFont, TxNcEditorSettings::kDefaultChineseFont};
    // The index is taken while fonts still holds the names, since SetItems below moves the vector
    // away.
    const auto listed = std::find(fonts.begin(), fonts.end(), font);
    Control(kFont).selection = listed == fonts.end() ? -1 : static_cast<int>(listed - fonts.begin());
    SetItems(kFont, std::move(fonts));
    // The name is set as text too, so a stored font that is not in the list still shows, with
    // selection -1.
    Control(kFont).text = font;
    const int size = m_settings.fontSize;
    Control(kSize).selection = size >= E::kSmallest && size <= E::kLargest ? size - kPointsBase : -1;
    Control(kLineNumbers).checked = (m_settings.showOption & kShowLineNumbers) != 0;
    Control(kSearchOtherFiles).checked = (m_settings.findOption & kFindOtherFiles) != 0;
    Select(0);
}

void CNcEditorSetting::Select(int item)
{
    // Any index outside the list, such as -1, counts as no selection.
    m_nSelected = item >= 0 && item < kItemCount ? item : -1;
    if (m_nSelected >= 0)
        List(kItems).SelectItem(m_nSelected);
    else
        List(kItems).ClearSelection();
    ShowItem();
}

void CNcEditorSetting::ShowItem()
{
    // Without a selection item 0's colours are shown, but both buttons are disabled.
    const int item = m_nSelected >= 0 ? m_nSelected : 0;
    const ItemColours changeable = kChangeable[item];
    const size_t own = static_cast<size_t>(item);
    Control(kTextColour).color = m_settings.fore[changeable.text ? own : 0];
    Control(kBackColour).color = m_settings.back[changeable.back ? own : 0];
    Control(kTextColour).enabled = Control(kTextColourLabel).enabled = m_nSelected >= 0 && changeable.text;
    Control(kBackColour).enabled = Control(kBackColourLabel).enabled = m_nSelected >= 0 && changeable.back;
    ShowPreview();
}

void CNcEditorSetting::ShowPreview()
{
    TxFormControl& sample = Control(kPreview);
    sample.fontFace = Control(kFont).text;
    const int size = Control(kSize).selection;
    sample.fontPoints = size >= 0 ? size + kPointsBase : 0;
    sample.textColor = Control(kTextColour).color;
    sample.backColor = Control(kBackColour).color;
}

void CNcEditorSetting::FormSelected(UINT id, int index)
{
    CTxPropertyPage::FormSelected(id, index);
    // The chosen name is copied into the text because ShowPreview and WriteValues read the text,
    // not the list index.
    if (id == kFont && index >= 0 && index < static_cast<int>(Control(kFont).items.size()))
        Control(kFont).text = Control(kFont).items[static_cast<size_t>(index)];
    if (id == kFont || id == kSize)
        ShowPreview();
}

void CNcEditorSetting::FormTyped(UINT id, const std::wstring& text)
{
    CTxPropertyPage::FormTyped(id, text);
    if (id == kFont)
        ShowPreview();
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
    // A colour is taken only for a selected item whose button is enabled, so the colours that
    // kChangeable locks keep their stored values.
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
    // This resets both font names, also the one the current language does not show.
    m_settings = TxNcEditorSettings{};
    SetModified();
    ShowSettings();
}

BOOL CNcEditorSetting::WriteValues()
{
    // The name is cut to 31 characters further down, the most a Windows face name holds beside its
    // ending null.
    const std::wstring font = Control(kFont).text;
    const int size = Control(kSize).selection;
    // The refusal comes before any member is written, so the settings held stay as they were.
    if (font.empty() || size < 0) {
        AfxMessageBox(kTextNoFont, MB_ICONERROR);
        return FALSE;
    }
    (m_nLanguage == 2 ? m_settings.fontNameChinese : m_settings.fontName) = font.substr(0, 31);
    m_settings.fontSize = size + kPointsBase;
    m_settings.showOption = kShowKept | (Control(kLineNumbers).checked ? kShowLineNumbers : 0);
    m_settings.findOption = kFindKept | (Control(kSearchOtherFiles).checked ? kFindOtherFiles : 0);
    // The record is updated before the save, because the writer below takes the group's values
    // from Options().
    Options().ncEditor = m_settings;
    const long language = m_nLanguage;
    CEnvFile().SaveGroup([language](CEnvGroupWriter& writer) {
        TxWriteOptionGroup(writer, TxOptionGroup::NcEditor, language, Options());
    });
    m_bWritten = true;
    return TRUE;
}
