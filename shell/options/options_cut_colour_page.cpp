// The cut colour page.
#include "options/options_cut_colour_page.h"
#include "foundation/shell_status.h"

#include <algorithm>
#include <cwchar>

#include "app/app_strings.h"
#include "options/cut_colour_bar.h"
#include "foundation/cut_colour_block.h"
#include "settings/env_file.h"
#include "filedlg/tx_file_dialog.h"
#include "foundation/tx_gui_xml.h"
#include "gui_view.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

using C = CCutColorSetting;
constexpr UINT kTextPage = 20203, kTextExport = 2292, kTextImport = 2290,
               kTextEqual = 20651, kTextExported = 40081, kTextNotExported = 40082, kTextImported = 40083,
               kTextNotImported = 40084, kTextDefaults = 1527;
constexpr int kCutColourFileKind = 29;
// Export and Import both set this root name, so a change here affects files already exported.
constexpr const wchar_t* kFileRoot = L"CutColorSetting";

#include "options/options_cut_colour_page.txres.inc"

} // namespace

CCutColorSetting::CCutColorSetting() : TxDynamic(IDD_OPTIONS_CUT_COLOURS) {}

// The list holds no texts or colours of its own: it asks for each cell through OnCellInfo and
// reports a chosen colour through OnEndEdit, with m_bar keeping the table behind both.
const TxMessageMap* CCutColorSetting::GetThisMessageMap()
{
    return msgmap::Chain<CCutColorSetting, CTxFormDialog>({
        msgmap::OnMessage<&CCutColorSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CCutColorSetting::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnUpdate<&CCutColorSetting::OnUpdateColours>(kColours),
    });
}

// Puts each group in brackets and separates them with commas, so groups a and b become "(a), (b)".
// Without equal colours the text is empty, which RefreshDuplicateList relies on to blank its
// field.
std::wstring CCutColorSetting::EqualColourGroups(const std::vector<COLORREF>& colours)
{
    CTxCutColorBar bar;
    bar.SetColors(colours);
    std::vector<std::wstring> groups;
    bar.GetDuplicateGroups(groups);
    std::wstring text;
    for (const std::wstring& group : groups)
        text += (text.empty() ? L"(" : L", (") + group + L")";
    return text;
}

// Never gives less than 1, because callers divide by it. When the bar finds no column count, the
// colours go in a single row.
int CCutColorSetting::Columns() const
{
    const int count = static_cast<int>(m_bar.Colors().size());
    const int columns = CTxCutColorBar::ColumnCount(-1, count, kGridWidth, kGridHeight);
    return columns > 0 ? columns : std::max(count, 1);
}

// Entries run along the rows: with 8 columns, row 1 and column 2 give entry 10. The spare last
// column and the unused cells after the final colour give kShellNoIndex, so callers test the
// result before indexing the table.
int CCutColorSetting::EntryAt(int row, int column) const
{
    const int columns = Columns();
    const int entry = row * columns + column;
    return row < 0 || column < 0 || column >= columns || entry >= static_cast<int>(m_bar.Colors().size()) ? kShellNoIndex : entry;
}

BOOL CCutColorSetting::OnInitDialog()
{
    m_bar.m_bNumbered = TRUE;
    m_bar.m_bNumberOnHotOnly = FALSE;
    m_bar.EnableEditOnClick();
    // The table has to be in the bar before Columns is asked, since the column count depends on
    // the number of colours.
    m_bar.SetColors({}); // the engine's table as it is now
    m_bar.CreateCutColorControl(kColours, kGridWidth, kGridHeight, -1);
    const std::vector<COLORREF>& colours = m_bar.Colors();
    CTxListCtrlEx& list = List(kColours);
    const int side = CTxCutColorBar::CellSide(96);
    const int columns = Columns();
    for (int column = 0; column < columns; ++column)
        list.InsertColumn(column, L"", side + 8);
    // an empty last column takes the width left over, so the cells keep their size
    list.InsertColumn(columns, L"", 1);
    // Rounds up so that a partly filled row counts: 50 colours in 8 columns give (50 + 7) / 8 = 7
    // rows. The list's height is set for one row more than that.
    const int rows = (static_cast<int>(colours.size()) + columns - 1) / columns;
    list.SetClientSize(columns * (side + 8), (rows + 1) * CTxListCtrlEx::kRowHeight);
    Control(kEqualColours).readOnly = true;
    ShowColours();
    return CTxPropertyPage::OnInitDialog();
}

// The way in for a whole new table, from the defaults or an import. It changes the page but not
// the engine, which gets the colours in WriteValues.
void CCutColorSetting::SetColours(const std::vector<COLORREF>& colours)
{
    m_bar.SetColors(colours);
    SetModified();
    ShowColours();
}

void CCutColorSetting::ShowColours()
{
    const int count = static_cast<int>(m_bar.Colors().size()), columns = Columns();
    List(kColours).SetItemCountEx((count + columns - 1) / columns);
    // Updating the bar runs OnUpdateColours, which disables it for an empty table; the list then
    // copies the bar's state, so this line has to come first.
    m_bar.OnUpdateCmdUI(*this, FALSE);
    Control(kColours).enabled = m_bar.IsEnabled() != FALSE;
    RefreshDuplicateList();
}

// Without a table from the engine there is nothing to edit.
void CCutColorSetting::OnUpdateColours(CCmdUI* ui) { ui->Enable(!m_bar.Colors().empty()); }

// Called by ShowColours and after an accepted edit, because a single changed colour can create or
// dissolve a group.
void CCutColorSetting::RefreshDuplicateList()
{
    const std::wstring groups = EqualColourGroups(m_bar.Colors());
    Control(kEqualColours).text = groups.empty() ? L"" : L"*" + TxshellString(kTextEqual) + L" : " + groups;
}

LRESULT CCutColorSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const int entry = EntryAt(cell->nItem, cell->nSubItem);
    // A cell without an entry is left as the list passed it in, with no number, colour or editor.
    if (entry < 0)
        return 0;
    const COLORREF colour = m_bar.Colors()[static_cast<size_t>(entry)];
    // each cell shows its entry's number, from 1, in a colour readable on the entry's colour
    cell->strText = std::to_wstring(entry + 1);
    cell->strTip = std::to_wstring(GetRValue(colour)) + L", " + std::to_wstring(GetGValue(colour)) + L", " +
                   std::to_wstring(GetBValue(colour));
    cell->nFormat = 1;
    // Selection and focus use the cell's own colours too, so a selected cell still shows the
    // colour it stands for.
    cell->clrBack = cell->clrSelBack = cell->clrFocusBack = colour;
    cell->clrText = cell->clrSelText = cell->clrFocusText = TxCutColourNumberColour(colour);
    cell->nEditKind = m_bar.EditsOnClick() ? kListEditColor : kListEditNone;
    return 0;
}

// The editor hands the colour back as a decimal COLORREF with red in the lowest byte: "255" is
// pure red and "65280" pure green. A missing text changes nothing.
LRESULT CCutColorSetting::OnEndEdit(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    if (!info || !info->item.pszText)
        return 0;
    const int entry = EntryAt(info->item.iItem, info->item.iSubItem);
    if (entry < 0)
        return 0;
    const auto colour = static_cast<COLORREF>(std::wcstol(info->item.pszText, nullptr, 10));
    m_bar.SetSelectedIndex(entry);
    // the automatic colour (-1) is no colour of the table
    if (colour != m_bar.Colors()[static_cast<size_t>(entry)] && m_bar.SetColorAt(entry, colour)) {
        SetModified();
        RefreshDuplicateList();
    }
    return 0;
}

void CCutColorSetting::OnButton(UINT id)
{
    switch (id) {
    case kDefaults: {
        tagGUIPackParams block{};
        // The current colours stay when the engine's answer is not 0.
        if (guiGetDefaultCutColor(&block) == 0)
            SetColours(TxBlockCutColours(block));
        break;
    }
    case kExport: Export(); break;
    case kImport: Import(); break;
    default: break;
    }
}

// Writes the colours as the page shows them, including edits not yet handed to the engine. A
// cancelled dialog or an empty path writes nothing.
void CCutColorSetting::Export()
{
    CTxFileDialog chooser(FALSE, this, kCutColourFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    CEnvFile file;
    file.SetRootName(kFileRoot);
    file.SetPath(chooser.GetPathName());
    if (file.SaveCutColors(m_bar.Colors(), true))
        AfxMessageBox(kTextExported, MB_ICONINFORMATION);
    else
        AfxMessageBox(kTextNotExported, MB_ICONERROR);
}

// The page's table is replaced only after the file has loaded and given at least one colour; every
// earlier exit leaves it untouched. The root name is set before Load, matching the one Export
// writes.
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
    SetColours(file.CutColors());
    AfxMessageBox(kTextImported, MB_ICONINFORMATION);
}

BOOL CCutColorSetting::WriteValues()
{
    const std::vector<COLORREF>& colours = m_bar.Colors();
    // An empty table is neither applied nor saved, and OK still succeeds.
    if (colours.empty())
        return TRUE;
    CEnvFile file;
    // ApplyCutColors takes no colours and works from what the object holds, so they are set first.
    file.SetCutColors(colours);
    file.ApplyCutColors();
    file.SaveCutColors(colours, false);
    return TRUE;
}
