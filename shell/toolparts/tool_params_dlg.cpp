// The preset dialog as a form with a list of twenty editable values.
#include "toolparts/tool_params_dlg.h"

#include <algorithm>

#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"

namespace {

using P = CToolParams;
// Edits the twenty presets of one tool parameter and offers them in the number fields' drop-down
// lists. TxEditPresets copies the engine's values into the dialog, whose list asks for its cell
// texts and reports edits by message, and OnOK hands the array back. The drop-down lists are
// filled lazily: TxPresetDroppedDown fills one once and sets its flag, and TxClearPresetFlags must
// reset that flag after the presets change.
constexpr UINT kTextTitle = 558, kTextHint = 40001, kTextNumber = 20148, kTextValue = 20533;

#include "toolparts/tool_params_dlg.txres.inc"

} // namespace

CToolParams::CToolParams(CWnd* parent, const TxToolServices& services) : TxDynamic(IDD, parent), m_services(services) {}

const TxMessageMap* CToolParams::GetThisMessageMap()
{
    return msgmap::Chain<CToolParams, CTxFormDialog>({
        msgmap::OnMessage<&CToolParams::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolParams::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CToolParams::OnEndEdit>(UM_LIST_ENDEDIT),
    });
}

BOOL CToolParams::OnInitDialog()
{
    // The heading is made from m_nParam, which must be set before the dialog is run.
    Control(kHeading).text = L"-- " + TxToolParameterName(static_cast<int>(m_nParam)) + L" --\n" + TxLoadString(kTextHint);
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, TxLoadString(kTextNumber).c_str(), 45);
    list.InsertColumn(1, TxLoadString(kTextValue).c_str(), 100);
    list.m_bCellFocus = TRUE;
    list.m_bTabEdit = 1;
    // Only the number of rows is set; no text is stored in the list, and OnCellInfo supplies it
    // from m_dValues on demand.
    list.SetItemCountEx(kValues);
    return CTxFormDialog::OnInitDialog();
}

// Rows count from 0 but are shown as 1 to 20. Only the value column gets an edit kind.
LRESULT CToolParams::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!cell || cell->nItem < 0 || cell->nItem >= kValues)
        return 0;
    if (cell->nSubItem == 0) {
        cell->strText = std::to_wstring(cell->nItem + 1);
    } else if (cell->nSubItem == 1) {
        cell->strText = TxToolNumberText(m_dValues[static_cast<size_t>(cell->nItem)]);
        cell->nEditKind = kListEditText;
    }
    return 0;
}

// Without a busy callback editing is allowed.
LRESULT CToolParams::OnBeginEdit(WPARAM, LPARAM)
{
    // values change only while no run is going on
    return m_services.busy && m_services.busy() ? 0 : 1;
}

LRESULT CToolParams::OnEndEdit(WPARAM, LPARAM lParam)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
    // A null text or a cell outside the value column leaves the stored value as it was.
    if (!info || !info->item.pszText || info->item.iSubItem != 1 || info->item.iItem < 0 || info->item.iItem >= kValues)
        return 0;
    // kept as shown: the value is rounded to the decimals the list shows
    m_dValues[static_cast<size_t>(info->item.iItem)] = TxToolNumber(TxToolNumberText(TxToolNumber(info->item.pszText)));
    return 0;
}

void CToolParams::OnOK()
{
    guiSetToolDefineParams(m_nParam, m_dValues.data());
    EndDialog(IDOK);
}

void FillPresetCombo(long parameter, CTxFormDialog& form, UINT combo)
{
    wchar_t defined = 0;
    double* values = nullptr;
    // All three are needed: a successful call, presets marked as defined, and a pointer to them.
    if (guiGetToolDefineParams(parameter, &defined, &values) != 0 || !defined || !values)
        return;
    std::vector<std::wstring> items;
    for (int i = 0; i < CToolParams::kValues; ++i) {
        std::wstring shown = TxToolNumberText(values[i]);
        // Duplicates are found by their shown text, so values that differ only beyond the shown
        // decimals become one entry. Presets 5, 5 and 10 give two entries.
        if (std::find(items.begin(), items.end(), shown) == items.end())
            items.push_back(std::move(shown));
    }
    // Read before the list is replaced and written back afterwards, so filling the list does not
    // depend on what SetItems does to the text.
    std::wstring kept = form.Control(combo).text;
    form.SetItems(combo, std::move(items));
    TxFormExchange(form, false).Text(combo, kept);
}

// The pointer leads into the caller's own fields, so setting filled through it is remembered
// there.
TxPresetField* TxFindPresetField(std::span<TxPresetField> fields, UINT id)
{
    for (TxPresetField& field : fields)
        if (field.id == id)
            return &field;
    return nullptr;
}

bool TxPresetDroppedDown(CTxFormDialog& form, std::span<TxPresetField> fields, UINT id)
{
    TxPresetField* field = TxFindPresetField(fields, id);
    if (!field)
        return false;
    if (!field->filled)
        FillPresetCombo(field->parameter, form, id);
    // set even when there was nothing to fill: tried again only after the presets change
    field->filled = true;
    return true;
}

void TxClearPresetFlags(std::span<TxPresetField> fields, long parameter)
{
    // Goes through the whole span, since several fields may share one parameter.
    for (TxPresetField& field : fields)
        if (field.parameter == parameter)
            field.filled = false;
}

bool TxEditPresets(long parameter, CWnd* parent, const TxToolServices& services)
{
    CToolParams presets(parent, services);
    presets.m_nParam = parameter;
    double* values = nullptr;
    // The values are copied, so edits stay in the dialog until OK. If there is nothing to read, it
    // opens with twenty zeros.
    if (guiGetToolDefineParams(parameter, nullptr, &values) == 0 && values)
        std::copy(values, values + CToolParams::kValues, presets.m_dValues.begin());
    return presets.DoModal() == IDOK;
}
