// The cut colour page.
#include "app/options_cut_colour_page.h"

#include <cwchar>

#include "app/app_strings.h"
#include "app/cut_colour_block.h"
#include "app/env_file.h"
#include "app/tx_file_dialog.h"
#include "foundation/tx_gui_xml.h"
#include "gui_view.h"
#include "mfc/list_ctrl_ex.h"
#include "mfc/string_table.h"

namespace {

using C = CCutColorSetting;
constexpr UINT kTextPage = 20203, kTextNumber = 2293, kTextColour = 2294, kTextExport = 2292, kTextImport = 2290,
               kTextEqual = 20651, kTextExported = 40081, kTextNotExported = 40082, kTextImported = 40083,
               kTextNotImported = 40084, kTextDefaults = 1527;
constexpr int kCutColourFileKind = 29;
constexpr int kNumberColumn = 0, kColourColumn = 1;
constexpr const wchar_t* kFileRoot = L"CutColorSetting";

constexpr TxStringEntry kStrings[] = {
    {kTextPage, L"Cut colours"},
    {kTextNumber, L"No."},
    {kTextColour, L"Colour (click to change)"},
    {kTextExport, L"Export..."},
    {kTextImport, L"Import..."},
    {kTextEqual, L"These colours are equal"},
    {kTextExported, L"The cut colours were exported."},
    {kTextNotExported, L"The cut colours could not be written to that file."},
    {kTextImported, L"The cut colours were imported."},
    {kTextNotImported, L"That file holds no cut colours that can be read."},
};
[[maybe_unused]] const bool g_stringsAdded = (AfxAddStrings(kStrings), true);

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {C::kColours, K::List, 0, 0, 0, 8, 3},
    {C::kDefaults, K::PushButton, kTextDefaults, 8, 0},
    {C::kExport, K::PushButton, kTextExport, 8, 1},
    {C::kImport, K::PushButton, kTextImport, 8, 2},
    {C::kEqualColours, K::Edit, 0, 9, 0, 1, 3},
};
[[maybe_unused]] const bool g_layoutAdded = (AfxAddFormLayout({IDD_OPTIONS_CUT_COLOURS, kTextPage, kItems}), true);

} // namespace

CCutColorSetting::CCutColorSetting() : TxDynamic(IDD_OPTIONS_CUT_COLOURS) {}

const TxMessageMap* CCutColorSetting::GetThisMessageMap()
{
    static constexpr TxMsgMapEntry entries[] = {
        msgmap::OnMessage<&CCutColorSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CCutColorSetting::OnEndEdit>(UM_LIST_ENDEDIT),
    };
    static constexpr TxMessageMap map{&CTxFormDialog::GetThisMessageMap, entries};
    return &map;
}

std::wstring CCutColorSetting::EqualColourGroups(const std::vector<COLORREF>& colours)
{
    std::vector<bool> grouped(colours.size());
    std::wstring text;
    for (size_t i = 0; i < colours.size(); ++i) {
        if (grouped[i])
            continue;
        std::wstring group = std::to_wstring(i + 1);
        for (size_t j = i + 1; j < colours.size(); ++j)
            if (!grouped[j] && colours[j] == colours[i]) {
                grouped[j] = true;
                group += L"," + std::to_wstring(j + 1);
            }
        if (group.find(L',') != std::wstring::npos)
            text += (text.empty() ? L"(" : L", (") + group + L")";
    }
    return text;
}

BOOL CCutColorSetting::OnInitDialog()
{
    tagGUIPackParams block{};
    if (guiGetCutColor(&block) == 0)
        m_colours = TxBlockCutColours(block);
    CTxListCtrlEx& list = List(kColours);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(kNumberColumn, TxshellString(kTextNumber).c_str(), 60);
    list.InsertColumn(kColourColumn, TxshellString(kTextColour).c_str(), 200);
    list.SetClientSize(280, 8 * CTxListCtrlEx::kRowHeight);
    Control(kEqualColours).readOnly = true;
    ShowColours();
    return CTxPropertyPage::OnInitDialog();
}

void CCutColorSetting::ShowColours()
{
    List(kColours).SetItemCountEx(static_cast<int>(m_colours.size()));
    const std::wstring groups = EqualColourGroups(m_colours);
    Control(kEqualColours).text = groups.empty() ? L"" : L"*" + TxshellString(kTextEqual) + L" : " + groups;
}

LRESULT CCutColorSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_colours.size()))
        return 0;
    const COLORREF colour = m_colours[static_cast<size_t>(cell->nItem)];
    if (cell->nSubItem == kNumberColumn) {
        cell->strText = std::to_wstring(cell->nItem + 1);
        return 0;
    }
    cell->strText = std::to_wstring(GetRValue(colour)) + L", " + std::to_wstring(GetGValue(colour)) + L", " +
                    std::to_wstring(GetBValue(colour));
    cell->clrBack = cell->clrSelBack = cell->clrFocusBack = colour;
    // the numbers stay readable on dark and light colours alike
    const bool dark = GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114 < 128000;
    cell->clrText = cell->clrSelText = cell->clrFocusText = dark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    cell->nEditKind = kListEditColor;
    return 0;
}

LRESULT CCutColorSetting::OnEndEdit(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (!info || !info->item.pszText || info->item.iSubItem != kColourColumn || info->item.iItem < 0 ||
        info->item.iItem >= static_cast<int>(m_colours.size()))
        return 0;
    const auto colour = static_cast<COLORREF>(std::wcstol(info->item.pszText, nullptr, 10));
    // the automatic colour (-1) is no colour of the table
    if (colour == static_cast<COLORREF>(-1) || colour > 0xFFFFFF)
        return 0;
    COLORREF& entry = m_colours[static_cast<size_t>(info->item.iItem)];
    if (entry != colour) {
        entry = colour;
        SetModified();
        ShowColours();
    }
    return 0;
}

void CCutColorSetting::OnButton(UINT id)
{
    switch (id) {
    case kDefaults: {
        tagGUIPackParams block{};
        if (guiGetDefaultCutColor(&block) == 0) {
            m_colours = TxBlockCutColours(block);
            SetModified();
            ShowColours();
        }
        break;
    }
    case kExport: Export(); break;
    case kImport: Import(); break;
    default: break;
    }
}

void CCutColorSetting::Export()
{
    CTxFileDialog chooser(FALSE, this, kCutColourFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    CEnvFile file;
    file.SetRootName(kFileRoot);
    file.SetPath(chooser.GetPathName());
    if (file.SaveCutColors(m_colours, true))
        AfxMessageBox(kTextExported, MB_ICONINFORMATION);
    else
        AfxMessageBox(kTextNotExported, MB_ICONERROR);
}

void CCutColorSetting::Import()
{
    CTxFileDialog chooser(TRUE, this, kCutColourFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    CTxGuiXML document;
    document.m_rootName = kFileRoot;
    document.Load(chooser.GetPathName().c_str());
    if (!document.m_loaded) {
        AfxMessageBox(kTextNotImported, MB_ICONERROR);
        return;
    }
    CEnvFile file;
    file.ReadCutColors(document);
    if (file.CutColors().empty()) {
        AfxMessageBox(kTextNotImported, MB_ICONERROR);
        return;
    }
    m_colours = file.CutColors();
    SetModified();
    ShowColours();
    AfxMessageBox(kTextImported, MB_ICONINFORMATION);
}

BOOL CCutColorSetting::WriteValues()
{
    if (m_colours.empty())
        return TRUE;
    CEnvFile file;
    file.SetCutColors(m_colours);
    file.ApplyCutColors();
    file.SaveCutColors(m_colours, false);
    return TRUE;
}
