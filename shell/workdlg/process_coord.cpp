// The work-coordinate list: rows and axes from the engine, offsets kept as the cells show them.
#include "workdlg/process_coord.h"
#include "foundation/shell_status.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <utility>

#include "gui_axis_settings.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "textinput/text_input.h"
#include "tx_format.h"
#include "workdlg/calc_wcoord_dlg.h"
#include "workdlg/setup_format.h"
#include "workdlg/work_coord_views.h"
#include "workdlg/work_pos_select.h"

namespace {

// Shows a channel's work coordinates as a grid with one row per coordinate and one column per
// axis. LoadFromEngine reads the axes and then the rows into parallel vectors, and the list asks
// for its cell texts through OnCellInfo. Edits, the menu, the calculator and text input change
// only these vectors; SaveToEngine is the step that writes them back. Each opening takes a
// snapshot that OnCancel restores, while OnOK keeps the edits in the object.
constexpr UINT kTextCaption = 663, kTextName = 20246, kTextValues = 33203, kTextClear = 33020,
               kTextCopy = 33201, kTextPaste = 33202, kTextFromStock = 33245,
               kTextFromStockLabel = 20644, kTextCalculator = 27516, kTextReadText = 27517;
constexpr int kMaxAxes = 9;
constexpr int kNameWidth = 80, kAxisWidth = 80;
using P = CProcessCoord;

#include "workdlg/process_coord.txres.inc"

// make_unique value-initialises the block, so fields that a caller does not fill are zero.
std::unique_ptr<tagGUIPackParams> zeroedBlock() { return std::make_unique<tagGUIPackParams>(); }

} // namespace

const TxMessageMap* CProcessCoord::GetThisMessageMap()
{
    return msgmap::Chain<CProcessCoord, CTxFormDialog>({
        msgmap::OnMessage<&CProcessCoord::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CProcessCoord::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CProcessCoord::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CProcessCoord::OnListClick>(UM_LIST_CLICK),
    });
}

CProcessCoord::CProcessCoord(long channel, bool readOnly, CWnd* parent)
    : TxDynamic(IDD, parent), m_channel(channel), m_readOnly(readOnly)
{
}

BOOL CProcessCoord::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // An owner that opens the list again keeps the edits of the earlier openings.
    if (!m_loaded) {
        // Loading comes first, because the columns and the row count are taken from the axes and
        // rows it reads.
        LoadFromEngine();
        SetUpList();
    }
    // Taken at each opening, so Cancel undoes this opening only and keeps edits accepted earlier.
    m_before = m_values;
    m_modifiedBefore = m_modified;
    // The item order has to match the kMenu constants that OnMenu switches on.
    SetItems(kValues, {TxLoadString(kTextClear), TxLoadString(kTextCopy), TxLoadString(kTextPaste), TxLoadString(kTextFromStock)});
    Control(kValues).visible = !m_readOnly;
    Control(kCalculator).visible = !m_readOnly;
    // reading from a text file needs a format the user defined for it
    const CTextInputManager* textInput = TxTextInputManager();
    Control(kTextInput).visible = !m_readOnly && textInput && !textInput->Formats(kTextInputCoord).empty();
    if (RowCount() > 0)
        List().SelectItem(0);
    return shown;
}

void CProcessCoord::ReadAxes()
{
    m_axes.clear();
    // Axes beyond kMaxAxes are ignored, and every row then has exactly one cell per axis kept
    // here.
    const long count = std::min<long>(guiGetAxisCnt(m_channel), kMaxAxes);
    for (int i = 0; i < count; ++i) {
        Axis axis;
        int code = 0, second = 0;
        guiGetAddrname(static_cast<int>(m_channel), i, &code, &axis.letter, &second, &axis.secondFlag);
        axis.code = code;
        axis.secondCode = second;
        m_axes.push_back(axis);
    }
}

// Both reading and writing need it first: entry.value(i) belongs to the axis described at index i,
// so the order of m_axes must stay the same between the two.
void CProcessCoord::DescribeAxes(tagGUIPackParams& block) const
{
    const GuiWorkCoordEntry entry{block};
    for (size_t i = 0; i < m_axes.size(); ++i) {
        entry.axisKind(i) = m_axes[i].code;
        entry.axisInternalCode(i) = m_axes[i].secondCode;
        entry.additionalAxis(i) = static_cast<int16_t>(m_axes[i].secondFlag);
        entry.axisLetter(i) = m_axes[i].letter;
    }
}

void CProcessCoord::LoadFromEngine()
{
    ReadAxes();
    m_numbers.clear();
    m_names.clear();
    m_values.clear();
    // The walk starts from -1 and ends at the first negative number. Coordinate numbers therefore
    // need not be consecutive, and m_numbers maps each row to its own.
    for (long number = guiGetNextCoord(m_channel, -1); number >= 0; number = guiGetNextCoord(m_channel, number)) {
        auto block = zeroedBlock();
        const GuiWorkCoordEntry entry{*block};
        DescribeAxes(*block);
        // A coordinate that cannot be read still gets a row with zeros and an empty name, which
        // keeps the numbers, names and values parallel.
        std::vector<std::wstring> values(m_axes.size(), TxSetupNumberText(0));
        std::wstring name;
        if (guiGetWorkCoordData(m_channel, number, block.get()) == 0) {
            name.assign(entry.name(), wcsnlen(entry.name(), kGuiTextChars));
            for (size_t i = 0; i < m_axes.size(); ++i)
                values[i] = TxSetupNumberText(entry.value(i));
        }
        m_numbers.push_back(number);
        m_names.push_back(name);
        m_values.push_back(std::move(values));
    }
    m_loaded = true;
    m_modified = false;
}

void CProcessCoord::SetUpList()
{
    CTxListCtrlEx& list = List();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Columns are added only to a list that has none, so a second call cannot double them. Column
    // 0 is the name, so axis i stands in column i + 1.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextName).c_str(), kNameWidth);
        for (size_t i = 0; i < m_axes.size(); ++i) {
            const wchar_t title[2] = {m_axes[i].letter, 0};
            list.InsertColumn(static_cast<int>(i) + 1, title, kAxisWidth);
        }
    }
    // Only the count is given to the list; the texts are fetched cell by cell in OnCellInfo.
    list.SetItemCountEx(RowCount());
    list.m_bReadOnly = m_readOnly ? TRUE : FALSE;
    list.m_bCellFocus = m_readOnly ? FALSE : TRUE;
}

// Writes every row, changed or not, from the numbers in the cell texts, so the engine receives
// what the cells show. It leaves m_modified alone, and OnOK does not call it.
void CProcessCoord::SaveToEngine() const
{
    for (size_t row = 0; row < m_numbers.size(); ++row) {
        auto block = zeroedBlock();
        const GuiWorkCoordEntry entry{*block};
        DescribeAxes(*block);
        for (size_t i = 0; i < m_axes.size(); ++i)
            entry.value(i) = TxSetupNumber(m_values[row][i]);
        guiSetWorkCoordData(m_channel, m_numbers[row], block.get());
    }
}

bool CProcessCoord::ValidCell(int row, int axis) const
{
    return row >= 0 && row < RowCount() && axis >= 0 && axis < AxisCount();
}

// Returns a reference: a valid cell's refers into m_values and must not be kept across a reload,
// while an invalid cell gives a shared empty string.
const std::wstring& CProcessCoord::Cell(int row, int axis) const
{
    static const std::wstring none;
    return ValidCell(row, axis) ? m_values[static_cast<size_t>(row)][static_cast<size_t>(axis)] : none;
}

const std::wstring& CProcessCoord::RowName(int row) const
{
    static const std::wstring none;
    return row >= 0 && row < RowCount() ? m_names[static_cast<size_t>(row)] : none;
}

namespace {

constexpr int kNoCoordSlot = -1;

// Where an axis's offset goes among the tail doubles of a selected coordinate, if anywhere.
int coordSlotOfAxis(int code, int secondCode, wchar_t secondFlag)
{
    switch (code) {
    case 110: case 137: return 0;
    case 111: case 146: return 1;
    case 112: case 148: return 2;
    case 116: case 117: case 118: return 3 + (code - 116);
    default: break;
    }
    return secondFlag == 1 && secondCode >= 56 && secondCode <= 58 ? 6 + (secondCode - 56) : kNoCoordSlot;
}

} // namespace

void CProcessCoord::GetRowCoord(int row, tagGUIPackParams* block) const
{
    if (!block)
        return;
    const TxWorkCoordRow coord{*block};
    // The channel is filled in even when the row is out of range; the other fields then stay as
    // the caller left them.
    coord.channel() = static_cast<int32_t>(m_channel);
    if (row < 0 || row >= RowCount())
        return;
    const size_t r = static_cast<size_t>(row);
    coord.entry() = static_cast<int32_t>(m_numbers[r]);
    std::wcsncpy(coord.name(), m_names[r].c_str(), kGuiTextChars - 1);
    // wcsncpy adds no terminator when the name fills the count, so the last character is set
    // explicitly.
    coord.name()[kGuiTextChars - 1] = 0;
    for (size_t i = 0; i < m_axes.size(); ++i) {
        const int slot = coordSlotOfAxis(m_axes[i].code, m_axes[i].secondCode, m_axes[i].secondFlag);
        if (slot >= 0)
            coord.slot(slot) = TxSetupNumber(m_values[r][i]);
    }
}

void CProcessCoord::EditCell(int row, int axis, const std::wstring& text)
{
    if (m_readOnly || !ValidCell(row, axis))
        return;
    // The typed text is turned into a number and formatted again, so the cell holds the normal
    // form of the number instead of the raw input.
    m_values[static_cast<size_t>(row)][static_cast<size_t>(axis)] = TxSetupNumberText(TxSetupTypedNumber(text));
    m_modified = true;
}

void CProcessCoord::ClearRow(int row)
{
    if (m_readOnly || row < 0 || row >= RowCount())
        return;
    std::fill(m_values[static_cast<size_t>(row)].begin(), m_values[static_cast<size_t>(row)].end(), TxSetupNumberText(0));
    m_modified = true;
}

// Copying changes no row, so it is allowed in a read-only list as well. An invalid row leaves the
// earlier copy in place.
void CProcessCoord::CopyRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_clipboard = m_values[static_cast<size_t>(row)];
}

void CProcessCoord::PasteRow(int row)
{
    if (m_readOnly || m_clipboard.empty() || row < 0 || row >= RowCount())
        return;
    auto& values = m_values[static_cast<size_t>(row)];
    // The shorter length wins, so a copy taken with a different number of axes cannot run past the
    // row; cells beyond it keep their values.
    std::copy_n(m_clipboard.begin(), std::min(m_clipboard.size(), values.size()), values.begin());
    m_modified = true;
}

void CProcessCoord::SetRowPoint(int row, const txpos& point)
{
    if (m_readOnly || row < 0 || row >= RowCount())
        return;
    for (size_t i = 0; i < m_axes.size(); ++i) {
        // The second code and flag are passed as 0, so only the main code can match. Together with
        // the limit below 3, the point reaches just the three position slots and leaves the angles
        // as they are.
        const int slot = coordSlotOfAxis(m_axes[i].code, 0, 0);
        if (slot >= 0 && slot < 3)
            m_values[static_cast<size_t>(row)][i] = TxSetupNumberText(slot == 0 ? point.x : slot == 1 ? point.y : point.z);
    }
    m_modified = true;
}

// Matches by axis letter: for axes X, Y and Z, a map with X and Z leaves Y as it was. It neither
// checks m_readOnly nor sets m_modified, so that is up to the caller. With redraw false, a caller
// that fills many rows can refresh the list once at the end.
void CProcessCoord::SetRowValues(int row, const CoordValueTable::Row& values, bool redraw)
{
    if (row < 0 || row >= RowCount())
        return;
    for (size_t i = 0; i < m_axes.size(); ++i)
        if (const auto value = values.find(m_axes[i].letter); value != values.end())
            m_values[static_cast<size_t>(row)][i] = TxSetupNumberText(value->second);
    if (redraw)
        List().SetItemCountEx(RowCount());
}

void CProcessCoord::GetValueTable(CoordValueTable& table) const
{
    table.Clear();
    for (const auto& cells : m_values) {
        CoordValueTable::Row row;
        // The letter is the key, so if two axes share one, the later axis's value is kept.
        for (size_t i = 0; i < m_axes.size(); ++i)
            row[m_axes[i].letter] = TxSetupNumber(cells[i]);
        table.AddRow(std::move(row));
    }
}

void CProcessCoord::PositionFromStock(int row)
{
    if (m_readOnly || row < 0 || row >= RowCount())
        return;
    CWorkPosSelect select(this);
    select.m_label = TxFormatString(TxLoadString(kTextFromStockLabel).c_str(), RowName(row).c_str());
    if (select.DoModal() == IDOK)
        SetRowPoint(row, select.m_result);
}

void CProcessCoord::OnMenu(UINT id, int item)
{
    if (id != kValues)
        return;
    // With no row selected the index is out of range, and each command below checks for that
    // itself.
    const int row = List().GetSelectedItem();
    switch (item) {
    case kMenuClear: ClearRow(row); break;
    case kMenuCopy: CopyRow(row); break;
    case kMenuPaste: PasteRow(row); break;
    case kMenuFromStock: PositionFromStock(row); break;
    default: break;
    }
    ChosenRowChanged();
}

void CProcessCoord::ChosenRowChanged() const
{
    if (m_onChosenRow)
        m_onChosenRow();
}

LRESULT CProcessCoord::OnListClick(WPARAM wParam, LPARAM)
{
    if (reinterpret_cast<CWnd*>(wParam) == &List())
        ChosenRowChanged();
    return 0;
}

LRESULT CProcessCoord::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List() || !cell || cell->nItem < 0 || cell->nItem >= RowCount())
        return 0;
    // The name column returns before an edit kind is set; the columns after it are shifted by one
    // to get the axis.
    if (cell->nSubItem == 0) {
        cell->strText = m_names[static_cast<size_t>(cell->nItem)];
        return 0;
    }
    cell->strText = Cell(cell->nItem, cell->nSubItem - 1);
    cell->nFormat = 2;
    cell->nEditKind = m_readOnly ? kListEditNone : kListEditText;
    return 0;
}

LRESULT CProcessCoord::OnBeginEdit(WPARAM wParam, LPARAM) { return reinterpret_cast<CWnd*>(wParam) == &List() && !m_readOnly ? 1 : 0; }

LRESULT CProcessCoord::OnEndEdit(WPARAM wParam, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // A null text means the edit was abandoned, so the cell keeps its value. An edit in the name
    // column would give axis -1, which EditCell rejects.
    if (reinterpret_cast<CWnd*>(wParam) == &List() && info && info->item.pszText)
        EditCell(info->item.iItem, info->item.iSubItem - 1, info->item.pszText);
    ChosenRowChanged();
    return 0;
}

void CProcessCoord::OnOK()
{
    // Open cell edits are ended before the dialog closes, while the list can still report their
    // text to OnEndEdit.
    List().EndAllEdits();
    EndDialog(IDOK);
}

void CProcessCoord::OnCancel()
{
    // The values and the modified flag go back together, so a cancelled opening does not leave the
    // list marked as changed.
    m_values = m_before;
    m_modified = m_modifiedBefore;
    EndDialog(IDCANCEL);
}

// Turns an engine number into a row, as the two can differ: with numbers 1, 2 and 5, number 5 is
// row 2. Callers take a negative result as not in the list.
int CProcessCoord::RowOfNumber(long number) const
{
    for (size_t row = 0; row < m_numbers.size(); ++row)
        if (m_numbers[row] == number)
            return static_cast<int>(row);
    return kShellNoIndex;
}

void CProcessCoord::OnButton(UINT id)
{
    if (m_readOnly)
        return;
    if (id == kCalculator)
        RunCalculator();
    else if (id == kTextInput)
        ReadFromText();
    ChosenRowChanged();
}

void CProcessCoord::RunCalculator()
{
    auto block = zeroedBlock();
    GetSelectedCoord(block.get());
    CCalcWcoord calculator(this);
    calculator.SetParams(*block);
    if (calculator.DoModal() != IDOK)
        return;
    // The row comes from the calculator's target number, which need not be the selected row. A
    // target that is not in the list is ignored.
    const int row = RowOfNumber(calculator.TargetNumber());
    if (row < 0)
        return;
    const txpos& origin = calculator.Result();
    const txpos& angles = calculator.FirstTriple();
    for (size_t i = 0; i < m_axes.size(); ++i) {
        double value = 0;
        // The codes are grouped as in coordSlotOfAxis, so a change to one has to be made in both.
        // Axes with other codes skip the assignment and keep their values.
        switch (m_axes[i].code) {
        case 110: case 137: value = origin.x; break;
        case 111: case 146: value = origin.y; break;
        case 112: case 148: value = origin.z; break;
        case 116: value = angles.x; break;
        case 117: value = angles.y; break;
        case 118: value = angles.z; break;
        default: continue;
        }
        m_values[static_cast<size_t>(row)][i] = TxSetupNumberText(value);
        m_modified = true;
    }
    List().SetItemCountEx(RowCount());
}

void CProcessCoord::ReadFromText()
{
    CTextInputManager* textInput = TxTextInputManager();
    if (!textInput)
        return;
    // Called with a coordinate number and its values by letter. Numbers without a row are skipped;
    // the others are marked modified here, because SetRowValues does not do it.
    CTextInputCoord target([this](long number, const CTextInputCoord::Values& values) {
        const int row = RowOfNumber(number);
        if (row < 0)
            return;
        SetRowValues(row, values, false);
        m_modified = true;
    });
    // The list is refreshed once after the whole file, and only when the input reports a positive
    // result.
    if (textInput->InputFromFile(kTextInputCoord, target, this) > 0)
        List().SetItemCountEx(RowCount());
}
