// The message page.
#include "options/options_message_page.h"

#include <algorithm>
#include <iterator>

#include "app/app_strings.h"
#include "foundation/busy_flags.h"
#include "settings/env_file.h"
#include "options/option_bit_boxes.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "app/txshell_app.h"
#include "gui_engine_views.h"
#include "gui_messages.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

using M = TxMessageAttrList;
constexpr UINT kTextPage = 157, kTextLeftOut = 1972, kTextLineTells = 2557, kTextCategory = 1974,
               kTextSettingColumn = 20253, kTextDefaultColumn = 20255;
// the category combo's entries: every message, then categories 1 and 2
constexpr UINT kTextCategories[] = {20254, 20535, 20536};
constexpr UINT kTextSettings[M::kSettings] = {20250, 20251, 20252};
constexpr int kSettingColumn = 1, kDefaultColumn = 2;
constexpr int kListWidth = 480, kListHeight = 200;

constexpr TxBitBox kBoxes[] = {
    {CMessSetting::kNoFreeTexts, 0x1}, {CMessSetting::kNoWarnings, 0x2},   {CMessSetting::kToolNumber, 0x4},
    {CMessSetting::kProgramName, 0x8}, {CMessSetting::kSequenceName, 0x10},
};

#include "options/options_message_page.txres.inc"

} // namespace

CMessSetting::CMessSetting() : TxDynamic(IDD_OPTIONS_MESSAGES) {}

const TxMessageMap* CMessSetting::GetThisMessageMap()
{
    return msgmap::Chain<CMessSetting, CTxFormDialog>({
        msgmap::OnMessage<&CMessSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CMessSetting::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CMessSetting::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CMessSetting::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CMessSetting::OnColumnChange>(UM_LIST_COLUMNCHANGE),
    });
}

BOOL CMessSetting::OnInitDialog()
{
    m_attrs.Read();
    settingNames.clear();
    for (UINT id : kTextSettings)
        settingNames.push_back(TxshellString(id));
    std::vector<std::wstring> categories;
    for (UINT id : kTextCategories)
        categories.push_back(TxshellString(id));
    SetItems(kCategory, std::move(categories));
    Control(kCategory).selection = m_nCategory = 0;
    CTxListCtrlEx& list = List(kMessages);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, TxshellString(kTextPage).c_str());
    list.InsertColumn(kSettingColumn, TxshellString(kTextSettingColumn).c_str());
    list.InsertColumn(kDefaultColumn, TxshellString(kTextDefaultColumn).c_str());
    list.m_bCellFocus = TRUE;
    list.m_nFocusColumn = kSettingColumn;
    list.m_aComboColumns = {kSettingColumn};
    list.m_aComboItems = {&settingNames};
    list.SetClientSize(kListWidth, kListHeight);
    ShowCategory();
    return CTxPropertyPage::OnInitDialog();
}

void CMessSetting::ShowCategory()
{
    const long shown = guiSetShowMessCategory(m_nCategory);
    CTxListCtrlEx& list = List(kMessages);
    list.SetItemCountEx(shown > 0 ? static_cast<int>(shown) : 0);
    // the message's text takes 60 %, the settings share the rest
    list.SetColumnWidthRatio({60, 20, 20});
    if (list.GetItemCount() > 0)
        list.EnsureVisible(list.GetItemCount() - 1);
    Control(kInfo).text.clear();
}

bool CMessSetting::Idle()
{
    const auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    return !app || ((app->UiBusyFlags & kBusyGuiLocked) == 0 && (app->UiViewFlags & kBusyHighBits) == 0);
}

LRESULT CMessSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int index = IndexOfRow(cell->nItem);
    const wchar_t* text = nullptr;
    if (index < 0 || guiGetMessageAttrStr(cell->nItem, &text) != 0)
        return 0;
    const auto at = static_cast<size_t>(index);
    const bool changed = m_attrs.Current(at) != m_attrs.Default(at);
    switch (cell->nSubItem) {
    case 0:
        cell->strText = text ? text : L"";
        cell->bBold = changed;
        break;
    case kSettingColumn:
        cell->strText = settingNames[static_cast<size_t>(m_attrs.Current(at))];
        cell->bBold = changed;
        cell->nEditKind = kListEditDropList;
        break;
    case kDefaultColumn:
        if (changed)
            cell->strText = settingNames[static_cast<size_t>(m_attrs.Default(at))];
        break;
    default: break;
    }
    return 0;
}

LRESULT CMessSetting::OnBeginEdit(WPARAM, LPARAM) { return Idle() ? 1 : 0; }

LRESULT CMessSetting::OnEndEdit(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (!info || !info->item.pszText || info->item.iSubItem != kSettingColumn)
        return 0;
    const int index = IndexOfRow(info->item.iItem);
    if (index < 0)
        return 0;
    const auto found = std::find(settingNames.begin(), settingNames.end(), std::wstring(info->item.pszText));
    const int setting = found == settingNames.end() ? 0 : static_cast<int>(found - settingNames.begin());
    if (setting != m_attrs.Current(static_cast<size_t>(index))) {
        m_attrs.SetCurrent(static_cast<size_t>(index), setting);
        SetModified();
    }
    return 0;
}

LRESULT CMessSetting::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    const wchar_t* text = nullptr;
    Control(kInfo).text = click && IndexOfRow(click->nItem) >= 0 && guiGetMessageAttrInfoStr(click->nItem, &text) == 0 && text
                              ? text
                              : L"";
    return 0;
}

LRESULT CMessSetting::OnColumnChange(WPARAM, LPARAM lParam)
{
    if (auto* change = reinterpret_cast<TXLISTCOLUMNCHANGE*>(lParam))
        change->nNewColumn = kSettingColumn;
    return 0;
}

void CMessSetting::FormSelected(UINT id, int index)
{
    if (id != kCategory) {
        CTxPropertyPage::FormSelected(id, index);
        return;
    }
    // choosing what to see changes nothing
    Control(kCategory).selection = index;
    m_nCategory = index >= 0 && index < static_cast<int>(std::size(kTextCategories)) ? index : 0;
    ShowCategory();
}

void CMessSetting::OnButton(UINT id)
{
    if (id == kDefaults) {
        m_attrs.RestoreDefaults();
        SetModified();
    }
}

void CMessSetting::SaveParams(tagGUIPackParams& block) const
{
    const GuiSimSwitches sw{block};
    sw.bits() = static_cast<int32_t>(messageOptions);
    sw.mask() = static_cast<int32_t>(kMask);
}

void CMessSetting::DoDataExchange(TxFormExchange& exchange)
{
    TxExchangeBitBoxes(exchange, kBoxes, messageOptions);
}

BOOL CMessSetting::WriteValues()
{
    const DWORD options = messageOptions;
    CEnvFile().SaveGroup([&](CEnvGroupWriter& writer) {
        m_attrs.Apply(writer);
        TxWriteMessageOptions(writer, options);
    });
    return TRUE;
}
