// The stocks' points as rows: placement, top centre and bottom centre from the engine.
#include "workdlg/work_pos_select.h"

#include <cwchar>
#include <memory>

#include "gui_work.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "workdlg/setup_format.h"

namespace {

using S = CWorkPosSelect;
constexpr UINT kTextCaption = S::IDD, kTextBase = 2076, kTextTop = 20642, kTextBottom = 20641, kTextStock = 20643;
constexpr int kNameWidth = 100, kAxisWidth = 80;

#include "workdlg/work_pos_select.txres.inc"

txpos plus(txpos a, txpos b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

// The list asks for its cell texts through UM_LIST_CELLINFO, so the rows stay blank unless this
// entry leads to OnCellInfo.
const TxMessageMap* CWorkPosSelect::GetThisMessageMap()
{
    return msgmap::Chain<CWorkPosSelect, CTxFormDialog>({
        msgmap::OnMessage<&CWorkPosSelect::OnCellInfo>(UM_LIST_CELLINFO),
    });
}

CWorkPosSelect::CWorkPosSelect(CWnd* parent) : TxDynamic(IDD, parent) {}

// Clears the rows first, so a set-up without stocks or a failed engine call leaves an empty list,
// not the rows of an earlier reading.
void CWorkPosSelect::ReadWorks()
{
    m_rows.clear();
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    if (works <= 0)
        return;
    // The buffer is sized by the count just read, and the same count is passed on to the engine.
    auto records = std::make_unique<tagWrkJigInterface[]>(static_cast<size_t>(works));
    if (guiGetWorkParamsWJ(-1, works, records.get()) < 0)
        return;
    for (long i = 0; i < works; ++i) {
        const tagWrkJigInterface& work = records[static_cast<size_t>(i)];
        PosRow row;
        row.base = work.pos;
        // The engine gives each face centre as an offset from the placement: a stock at (10, 0, 5)
        // with a top offset of (0, 0, 50) has its top centre at (10, 0, 55).
        row.top = plus(work.pos, guiCalcCenterDiffWork(work.id, 1));
        row.bottom = plus(work.pos, guiCalcCenterDiffWork(work.id, 0));
        row.name.assign(work.name, wcsnlen(work.name, kWrkNameChars));
        m_rows.push_back(std::move(row));
    }
}

BOOL CWorkPosSelect::OnInitDialog()
{
    // A caller with rows of its own must set the flag and fill m_rows before the dialog opens.
    if (!m_callerRows)
        ReadWorks();
    Control(kLabel).text = m_label;
    SetItems(kKind, {TxLoadString(kTextBase), TxLoadString(kTextTop), TxLoadString(kTextBottom)});
    Control(kKind).selection = kBase;
    // Starts at the placement on every opening, in step with the combo; a kind set beforehand is
    // overwritten.
    m_kind = kBase;
    const BOOL shown = CTxFormDialog::OnInitDialog();
    CTxListCtrlEx& list = List();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, L"", kNameWidth);
        for (const wchar_t* axis : {L"X", L"Y", L"Z"})
            list.InsertColumn(list.GetColumnCount(), axis, kAxisWidth);
    }
    // The list receives only a row count; OnCellInfo supplies the texts when a cell is drawn.
    list.SetItemCountEx(RowCount());
    if (RowCount() > 0)
        list.SelectItem(0);
    return shown;
}

txpos CWorkPosSelect::Point(int row) const
{
    if (row < 0 || row >= RowCount())
        return {};
    const PosRow& r = m_rows[static_cast<size_t>(row)];
    return m_kind == kTop ? r.top : m_kind == kBottom ? r.bottom : r.base;
}

// The combo's items stand in the order of Kind, so the index is the kind itself. An index of -1 or
// the kind already shown changes nothing.
void CWorkPosSelect::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kKind && index >= kBase && index <= kBottom && index != m_kind) {
        m_kind = index;
        List().SetItemCountEx(RowCount()); // every row shown again
    }
}

LRESULT CWorkPosSelect::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &List() || !cell || cell->nItem < 0 || cell->nItem >= RowCount())
        return 0;
    const txpos point = Point(cell->nItem);
    switch (cell->nSubItem) {
    case 0: cell->strText = m_rows[static_cast<size_t>(cell->nItem)].name; break;
    case 1: cell->strText = TxSetupNumberText(point.x); break;
    case 2: cell->strText = TxSetupNumberText(point.y); break;
    case 3: cell->strText = TxSetupNumberText(point.z); break;
    default: break;
    }
    cell->nFormat = cell->nSubItem > 0 ? 2 : 0;
    return 0;
}

// With no row selected m_result keeps its earlier value, yet the dialog still closes with IDOK.
void CWorkPosSelect::OnOK()
{
    const int row = List().GetSelectedItem();
    if (row >= 0 && row < RowCount())
        m_result = Point(row);
    EndDialog(IDOK);
}
