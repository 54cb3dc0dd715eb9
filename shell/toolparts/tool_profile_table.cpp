// The profile table's rows, their commands and their DXF import.
#include "toolparts/tool_profile_table.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "gui_dxf.h"
#include "gui_tools.h"
#include "form_dialog.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "view.h"
#include "toolparts/tool_select_layer.h"

namespace {

// Keeps a tool outline as a fixed number of X, Z, R rows and moves it between the list control,
// the clipboard, DXF drawings and the engine. List messages enter through OnListMessage, which
// fills cells, stores typed values and runs the menu's commands on the chosen rows; its changed
// flag tells the editor when to rebuild what it shows. Commands shift or blank rows but leave
// their number as it was. Tables with a single mark keep it in the rows themselves, the others
// keep a separate set of ticked rows.
constexpr double kOnAxis = 1e-10;
constexpr UINT kTextInsert = 20934, kTextClear = 20935, kTextCut = 20936, kTextCopy = 20937, kTextPaste = 20938,
               kTextDelete = 20939, kTextRow = 20940;
#include "toolparts/tool_profile_table.txres.inc"

} // namespace

// Maps a list column to its field: with Z first, column 1 is z and column 2 is x, otherwise the
// reverse; column 3 is r either way. The reference points into the point passed in, so a caller
// with a copy cannot alter the table.
double& TxProfileTable::ValueOf(TxProfilePoint& point, int column) const
{
    const int x = m_bZFirst ? 2 : 1;
    return column == x ? point.x : column == 3 ? point.r : point.z;
}

void TxProfileTable::Bind(CTxFormDialog& form, bool withRadius)
{
    // The form is kept by pointer for later commands, so it must outlive its use here.
    m_pForm = &form;
    CTxListCtrlEx& list = form.List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // an insert's boxes carry its mark: its commands act on the rows the user selects
    list.m_bMultiSelect = m_bOneMark;
    // the columns once: the editor binds the table again after each change of kind
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextRow).c_str(), 60);
        list.InsertColumn(1, m_bZFirst ? L"Z" : L"X", 80);
        list.InsertColumn(2, m_bZFirst ? L"X" : L"Z", 80);
    }
    // an insert's kind without radii takes the R column away, one with them brings it back
    if (withRadius && list.GetColumnCount() == 3)
        list.InsertColumn(3, L"R", 80);
    else if (!withRadius && list.GetColumnCount() == 4)
        list.DeleteColumn(3);
    // The list holds only the row count; its texts are fetched through CellInfo.
    list.SetItemCountEx(static_cast<int>(m_rows.size()));
}

int TxProfileTable::Marked() const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].mark)
            return static_cast<int>(i);
    // No mark at all also gives 0, the same answer as a marked first row.
    return 0;
}

void TxProfileTable::Mark(int row)
{
    // Sets one row and clears the others, so at most one mark remains; a row outside the table
    // clears them all.
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].mark = static_cast<int>(i) == row ? 1 : 0;
}

double TxProfileTable::Length() const
{
    // Starting from 0 means an empty table, or one with only negative Z, has length 0.
    double length = 0.0;
    for (const TxProfilePoint& row : m_rows)
        length = std::max(length, row.z);
    return length;
}

// Fills X, Z, R triples for the whole table and returns how many of the values count. The first
// row with X on the axis but Z off it ends the profile and is itself left out: rows (0,0), (5,0),
// (0,10) give 6, the values of the first two rows.
int TxProfileTable::ToEngine(std::vector<double>& triples) const
{
    triples.assign(3 * m_rows.size(), 0.0);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const TxProfilePoint& p = m_rows[i];
        // A row at the origin is left as zeros and does not end the profile, so blank rows may
        // stand between points.
        if (std::fabs(p.x) < kOnAxis && std::fabs(p.z) < kOnAxis)
            continue;
        if (std::fabs(p.x) < kOnAxis)
            return static_cast<int>(3 * i);
        triples[3 * i] = p.x, triples[3 * i + 1] = p.z, triples[3 * i + 2] = p.r;
    }
    return static_cast<int>(triples.size());
}

// Needs three values for each row of the table; the marks are left as they are.
void TxProfileTable::FromEngine(const double* triples)
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].x = triples[3 * i], m_rows[i].z = triples[3 * i + 1], m_rows[i].r = triples[3 * i + 2];
}

void TxProfileTable::ToPreview() const
{
    std::vector<double> triples;
    // ToEngine sizes the vector for the whole table, so it is cut here to the values that count.
    triples.resize(static_cast<size_t>(ToEngine(triples)));
    // the empty rows after the profile are no points of it
    while (triples.size() >= 3 && std::all_of(triples.end() - 3, triples.end(), [](double v) { return v == 0.0; }))
        triples.resize(triples.size() - 3);
    guiSetPreviewLine(triples);
}

void TxProfileTable::CellInfo(TXLISTCELLINFO& cell) const
{
    if (cell.nItem < 0 || static_cast<size_t>(cell.nItem) >= m_rows.size())
        return;
    if (cell.nItem == 0 && m_bFirstRowFixed)
        cell.bEnabled = FALSE;
    if (cell.nSubItem == 0) {
        cell.strText = std::to_wstring(cell.nItem + 1);
        cell.bButton = TRUE;
        const bool checked = m_bOneMark ? m_rows[static_cast<size_t>(cell.nItem)].mark != 0 : m_ticked.count(cell.nItem) != 0;
        cell.nButtonState = checked ? DFCS_CHECKED : 0;
        return;
    }
    // A copy is enough here, as the cell only shows the value.
    TxProfilePoint point = m_rows[static_cast<size_t>(cell.nItem)];
    cell.strText = TxToolNumberText(ValueOf(point, cell.nSubItem));
    cell.nEditKind = kListEditText;
    cell.nFormat = 2;
}

bool TxProfileTable::SetCell(int row, int column, const std::wstring& typed)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() || column < 1 || column > 3)
        return false;
    // read back through the shown format: the value keeps the decimals the table shows
    double& value = ValueOf(m_rows[static_cast<size_t>(row)], column);
    // Typed text is parsed, formatted and parsed again; comparing that result with the stored
    // value keeps an edit without effect from counting as a change.
    const double shown = TxToolNumber(TxToolNumberText(TxToolNumber(typed)));
    if (shown == value)
        return false;
    value = shown;
    return true;
}

void TxProfileTable::Tick(int row)
{
    // With one mark a click moves it and never switches it off, and a fixed first row cannot take
    // it.
    if (m_bOneMark) {
        if (row >= (m_bFirstRowFixed ? 1 : 0) && static_cast<size_t>(row) < m_rows.size())
            Mark(row);
        return;
    }
    // Toggles the tick: erase returns 0 when the row was not ticked, and only then is it inserted.
    if (row >= 0 && static_cast<size_t>(row) < m_rows.size() && !m_ticked.erase(row))
        m_ticked.insert(row);
}

// Ticked rows take precedence over the list's selection. Tables with one mark never tick rows, so
// they use the selection.
std::vector<int> TxProfileTable::Chosen() const
{
    if (!m_ticked.empty())
        return {m_ticked.begin(), m_ticked.end()};
    std::vector<int> selected = m_pForm ? m_pForm->List(kList).GetSelectedItems() : std::vector<int>();
    std::erase_if(selected, [this](int row) { return row < 0 || static_cast<size_t>(row) >= m_rows.size(); });
    return selected;
}

TxPopupMenu TxProfileTable::Menu(const std::wstring& title) const
{
    const std::vector<int> rows = Chosen();
    // Relies on ascending rows: 2, 3, 4 give 4 - 2 + 1 = 3, the number of rows, while 2 and 4 give
    // 3 against 2 and grey out cut and copy.
    const bool consecutive = !rows.empty() && rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
    const bool lastChosen = !rows.empty() && rows.back() == static_cast<int>(m_rows.size()) - 1;
    TxPopupMenu menu{title, {}};
    // every command stays in its place; what the rows do not allow is greyed
    const auto offer = [&](bool enabled, UINT id, UINT label) {
        menu.commands.emplace_back(id, TxLoadString(label));
        if (!enabled)
            menu.disabled.push_back(id);
    };
    offer(consecutive, kCut, kTextCut);
    offer(consecutive, kCopy, kTextCopy);
    offer(TxGetClipboard().HasText(), kPaste, kTextPaste);
    offer(true, kClear, kTextClear);
    offer(!lastChosen, kInsert, kTextInsert);
    offer(true, kDelete, kTextDelete);
    return menu;
}

// Writes X before Z whatever the column order on screen, the order Paste reads, so text can pass
// between tables that show their columns differently.
std::wstring TxProfileTable::CopyText(const std::vector<int>& rows) const
{
    std::wstring lines;
    for (int row : rows) {
        const TxProfilePoint& p = m_rows[static_cast<size_t>(row)];
        // an insert's lines say which row carries the mark
        if (m_bOneMark)
            lines += std::to_wstring(p.mark) + L"\t";
        lines += TxToolNumberText(p.x) + L"\t" + TxToolNumberText(p.z) + L"\t" + TxToolNumberText(p.r) + L"\r\n";
    }
    return lines;
}

void TxProfileTable::Paste(const std::wstring& text, int first)
{
    // whole lines of tab-separated fields (the mark first on an insert's, then X, Z, R), up
    // to the first that is not one
    const size_t fields = m_bOneMark ? 4 : 3;
    std::vector<TxProfilePoint> read;
    // Only text closed by a line break is read; a last line without one is ignored.
    for (size_t at = 0, end; (end = text.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
        const std::wstring line = text.substr(at, end - at);
        // The starts point into the line itself, and number parsing stops at the next tab, so the
        // fields need no copies of their own.
        std::vector<const wchar_t*> starts = {line.c_str()};
        for (size_t tab = line.find(L'\t'); tab != std::wstring::npos && starts.size() < fields; tab = line.find(L'\t', tab + 1))
            starts.push_back(line.c_str() + tab + 1);
        if (line.empty() || starts.size() < fields)
            break;
        const size_t x = fields - 3;
        const bool marked = m_bOneMark && std::wcstol(starts[0], nullptr, 10) == 1;
        read.push_back({static_cast<int16_t>(marked ? 1 : 0), std::wcstod(starts[x], nullptr),
                        std::wcstod(starts[x + 1], nullptr), std::wcstod(starts[x + 2], nullptr)});
    }
    // Lines past the table's end are dropped: with 10 rows and first 8, five lines read give a fit
    // of 2. The inner minimum keeps the unsigned subtraction from wrapping.
    const size_t fit = std::min(read.size(), m_rows.size() - std::min(m_rows.size(), static_cast<size_t>(first)));
    // a mark among the lines that fit is the table's only one
    if (std::any_of(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(fit), [](const TxProfilePoint& p) { return p.mark; }))
        for (TxProfilePoint& row : m_rows)
            row.mark = 0;
    std::copy_n(read.begin(), fit, m_rows.begin() + first);
}

void TxProfileTable::Insert(const std::vector<int>& rows)
{
    std::vector<TxProfilePoint> copy = m_rows;
    // Going from the last row to the first keeps the remaining indices valid. Rows 1 and 2 each
    // get a blank row above them: old row 1 moves to 2 and old row 2 to 4.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        copy.insert(copy.begin() + *row, TxProfilePoint{});
    // Copies back only as many rows as the table has, so the rows pushed past its end are lost.
    std::copy_n(copy.begin(), m_rows.size(), m_rows.begin());
}

// Needs at least one row, in ascending order. Working backwards keeps indices valid and lets a
// mark travel up through a block: with 2 and 3 deleted and 3 marked, it passes to 2 and then to 1.
void TxProfileTable::Delete(const std::vector<int>& rows)
{
    std::vector<TxProfilePoint> copy = m_rows;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // a deleted marked row hands its mark to the row before it
        if (copy[static_cast<size_t>(*row)].mark && *row > 0)
            copy[static_cast<size_t>(*row) - 1].mark = 1;
        copy.erase(copy.begin() + *row);
    }
    // Blank rows fill up the end, so the table keeps its size.
    copy.resize(m_rows.size());
    m_rows = copy;
    // Ticks are row indices and would now point at other rows.
    m_ticked.clear();
    if (m_pForm)
        m_pForm->List(kList).SelectItem(rows.front());
}

// Returns true when the command was carried out on the rows, false for a copy or when there was
// nothing to act on.
bool TxProfileTable::Command(UINT id)
{
    const std::vector<int> rows = Chosen();
    switch (id) {
    case kCopy:
    case kCut: {
        const std::wstring lines = CopyText(rows);
        if (lines.empty())
            return false;
        TxGetClipboard().SetText(lines);
        // Copy and cut share the clipboard step; a copy leaves the rows alone and so reports no
        // change.
        if (id == kCopy)
            return false;
        for (int row : rows) // the mark stays where it was
            m_rows[static_cast<size_t>(row)] = {m_rows[static_cast<size_t>(row)].mark, 0, 0, 0};
        return true;
    }
    case kPaste: {
        std::wstring clipboard;
        if (rows.empty() || !TxGetClipboard().GetText(clipboard))
            return false;
        Paste(clipboard, rows.front());
        return true;
    }
    case kClear: {
        // a cleared marked row hands its mark to the row before it
        int marked = -1;
        for (int row : rows) {
            if (m_rows[static_cast<size_t>(row)].mark)
                marked = row;
            m_rows[static_cast<size_t>(row)] = {};
        }
        // The mark is moved only after the loop, as clearing a later row would wipe it again.
        if (m_bOneMark && marked >= 0)
            Mark(std::max(0, marked - 1));
        return !rows.empty();
    }
    case kInsert:
        if (!rows.empty())
            Insert(rows);
        return !rows.empty();
    case kDelete:
        if (!rows.empty())
            Delete(rows);
        return !rows.empty();
    default: return false;
    }
}

bool TxProfileTable::ImportDxf(const std::wstring& path, int32_t kind, long maxElements, long layer)
{
    bool read = false;
    // The steps run in order and stop at the first that fails. The rows are replaced only once the
    // positions have arrived, so a failed import leaves the table as it was.
    if (guiBeginGetPosDXF(maxElements) == 0 && guiReadDxfFile(path.c_str()) == 0 &&
        guiLoadDxfPosForTool(kind, layer, 0) == 0) {
        std::vector<double> triples(3 * m_rows.size(), 0.0);
        long marked = 0;
        if (guiGetDxfPos(triples.data(), static_cast<long>(triples.size()), &marked, kind) == 0) {
            for (TxProfilePoint& row : m_rows)
                row.mark = 0;
            FromEngine(triples.data());
            // With a fixed first row, a mark reported on row 0 goes to row 1.
            if (m_bOneMark)
                Mark(std::max(marked, m_bFirstRowFixed ? 1L : 0L));
            read = true;
        }
    }
    // Reached after failures too, so the engine's import is ended on each path.
    guiEndGetPosDXF();
    return read;
}

bool TxProfileTable::ImportChosenDxf(const TxToolServices& services, CWnd* parent, int32_t kind, long maxElements)
{
    const bool chooseLayer = GetKeyState(VK_SHIFT) < 0; // before any dialog takes the keys
    const std::wstring path = services.openDxfFile ? services.openDxfFile() : std::wstring();
    // Without a chosen file nothing is imported and no error is shown.
    if (path.empty())
        return false;
    // Layer 0 stays in force when no chooser was asked for or it was cancelled.
    long layer = 0;
    // the layer chooser lists the layers of the drawing read
    if (chooseLayer && guiBeginGetPosDXF(maxElements) == 0 && guiReadDxfFile(path.c_str()) == 0) {
        CToolSelLayer chooser(parent, services);
        if (chooser.DoModal() == IDOK)
            layer = chooser.m_nLayer;
    }
    // ImportDxf reads the drawing afresh, even if it was already read for the chooser.
    if (ImportDxf(path, kind, maxElements, layer))
        return true;
    services.showErrors();
    return false;
}

LRESULT TxProfileTable::OnListMessage(UINT message, LPARAM lParam, bool busy, bool& changed)
{
    changed = false;
    switch (message) {
    case UM_LIST_CELLINFO:
        if (auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam))
            CellInfo(*cell);
        return 0;
    case UM_LIST_CLICK: {
        const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
        if (!click || click->nItem < 0)
            return 0;
        // A plain tick only picks rows for the commands and does not alter the outline, so it does
        // not count as a change by itself.
        if (click->bOnButton) {
            Tick(click->nItem);
            changed = m_bOneMark; // the mark is part of the outline
        }
        // Choosing another row counts as a change though no value differs, while a click on the
        // row already chosen does not.
        if (guiGetSelectedLineIndex() != click->nItem) {
            guiSetSelectedLineItem(click->nItem);
            changed = true;
        }
        return 0;
    }
    case UM_LIST_BEGINEDIT: return busy ? 0 : 1;
    case UM_LIST_ENDEDIT:
        // An edit that ends without text stores nothing.
        if (const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam); info && info->item.pszText)
            changed = SetCell(info->item.iItem, info->item.iSubItem, info->item.pszText);
        return 0;
    case UM_LIST_RCLICK: {
        const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
        // The menu opens only from the row number column.
        if (!click || click->nItem < 0 || click->nSubItem != 0 || !m_pForm)
            return 0;
        // a click on a selected row keeps the selection the commands act on
        CTxListCtrlEx& list = m_pForm->List(kList);
        const std::vector<int> selected = list.GetSelectedItems();
        if (std::find(selected.begin(), selected.end(), click->nItem) == selected.end())
            list.SelectItem(click->nItem);
        const UINT chosen = TxTrackPopupMenu(Menu(m_pForm->GetWindowText()), click->x, click->y);
        // Chosen is evaluated again inside Command, so the selection made above is what the
        // command acts on. A menu closed without a choice changes nothing.
        changed = chosen && Command(chosen);
        return 0;
    }
    default: return 0;
    }
}

// True for an edit ending in the second row or below and in the second value column or beyond: row
// 1, column 2 counts, row 1, column 1 does not. It looks only at the position, not at whether the
// value changed.
bool TxProfileTable::TypedALine(UINT message, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    return message == UM_LIST_ENDEDIT && info && info->item.iItem >= 1 && info->item.iSubItem >= 2;
}
