// Layout records of the dialogs and the form dialog's control states and data exchange.
#include "mfc/form_dialog.h"

#include <algorithm>
#include <mutex>

#include "mfc/file_dialog.h"
#include "mfc/string_table.h"

namespace {

std::mutex g_layoutMutex;

std::map<UINT, TxFormLayout>& layouts()
{
    static std::map<UINT, TxFormLayout> table;
    return table;
}

std::wstring stringOf(UINT id)
{
    std::wstring text;
    if (id)
        AfxLoadString(id, text);
    return text;
}

bool isCombo(TxFormKind kind) { return kind == TxFormKind::ComboDropDown || kind == TxFormKind::ComboDropList; }
bool isRanged(TxFormKind kind) { return kind == TxFormKind::Spin || kind == TxFormKind::Slider; }
bool takesText(TxFormKind kind)
{
    return kind == TxFormKind::Edit || kind == TxFormKind::BrowseEdit || kind == TxFormKind::ComboDropDown;
}

} // namespace

void AfxAddFormLayout(const TxFormLayout& layout)
{
    std::lock_guard<std::mutex> lock(g_layoutMutex);
    layouts()[layout.templateId] = layout;
}

const TxFormLayout* AfxFindFormLayout(UINT templateId)
{
    std::lock_guard<std::mutex> lock(g_layoutMutex);
    const auto found = layouts().find(templateId);
    return found == layouts().end() ? nullptr : &found->second;
}

std::vector<TxFormEntry> TxFormEntriesOf(const TxFormLayout& layout)
{
    std::vector<TxFormEntry> entries;
    for (const TxFormItem& item : layout.items)
        entries.push_back(
            {item.id, item.kind, stringOf(item.stringId), item.row, item.column, item.rowSpan, item.columnSpan});
    return entries;
}

// ---- TxFormExchange -------------------------------------------------------------------

void TxFormExchange::Text(UINT id, std::wstring& value)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving) {
        value = control.text;
        return;
    }
    control.text = value;
    if (m_dialog.KindOf(id) == TxFormKind::ComboDropDown) {
        const auto found = std::find(control.items.begin(), control.items.end(), value);
        control.selection = found == control.items.end() ? -1 : static_cast<int>(found - control.items.begin());
    }
}

void TxFormExchange::Check(UINT id, bool& value)
{
    if (m_saving)
        value = m_dialog.Control(id).checked;
    else
        m_dialog.Control(id).checked = value;
}

void TxFormExchange::Radio(UINT firstId, int& index)
{
    const std::vector<UINT> group = m_dialog.RadioGroup(firstId);
    if (m_saving) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (m_dialog.Control(group[i]).checked)
                index = static_cast<int>(i);
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        m_dialog.Control(group[i]).checked = static_cast<int>(i) == index;
}

void TxFormExchange::Index(UINT id, int& index)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving) {
        index = control.selection;
        return;
    }
    const bool fits = index >= 0 && index < static_cast<int>(control.items.size());
    control.selection = fits ? index : -1;
    control.text = fits ? control.items[index] : std::wstring();
}

void TxFormExchange::Position(UINT id, int& value)
{
    TxFormControl& control = m_dialog.Control(id);
    if (m_saving)
        value = control.position;
    else
        control.position = std::clamp(value, control.lower, std::max(control.lower, control.upper));
}

// ---- CTxFormDialog --------------------------------------------------------------------

CTxFormDialog::CTxFormDialog(UINT templateId, CWnd* parent) : TxDynamic(templateId, parent)
{
    const TxFormLayout* layout = AfxFindFormLayout(templateId);
    if (!layout)
        return;
    m_titleId = layout->titleId;
    m_entries = TxFormEntriesOf(*layout);
    for (const TxFormEntry& entry : m_entries) {
        TxFormControl& control = m_controls[entry.id];
        if (!TxFormHasLabel(entry) && !takesText(entry.kind)) // a label's, a box's or a button's caption
            control.text = entry.text;
    }
}

BOOL CTxFormDialog::OnInitDialog()
{
    if (m_titleId)
        SetWindowText(stringOf(m_titleId).c_str());
    UpdateData(false);
    return TRUE;
}

void CTxFormDialog::OnOK()
{
    UpdateData(true);
    EndDialog(IDOK);
}

void CTxFormDialog::UpdateData(bool saving)
{
    TxFormExchange exchange(*this, saving);
    DoDataExchange(exchange);
}

TxFormControl& CTxFormDialog::Control(UINT id)
{
    const auto found = m_controls.find(id);
    if (found != m_controls.end())
        return found->second;
    m_scratch = TxFormControl{};
    return m_scratch;
}

TxFormKind CTxFormDialog::KindOf(UINT id) const
{
    for (const TxFormEntry& entry : m_entries)
        if (entry.id == id)
            return entry.kind;
    return TxFormKind::Label;
}

void CTxFormDialog::SetItems(UINT id, std::vector<std::wstring> items)
{
    TxFormControl& control = Control(id);
    control.items = std::move(items);
    if (control.selection >= static_cast<int>(control.items.size()))
        control.selection = -1;
}

void CTxFormDialog::SetRange(UINT id, int lower, int upper)
{
    TxFormControl& control = Control(id);
    control.lower = lower;
    control.upper = std::max(lower, upper);
    control.position = std::clamp(control.position, control.lower, control.upper);
}

std::vector<UINT> CTxFormDialog::RadioGroup(UINT firstId) const
{
    std::vector<UINT> group;
    bool inGroup = false;
    for (const TxFormEntry& entry : m_entries) {
        if (entry.id == firstId)
            inGroup = entry.kind == TxFormKind::RadioButton;
        else if (inGroup && entry.kind != TxFormKind::RadioButton)
            break;
        if (inGroup)
            group.push_back(entry.id);
    }
    return group;
}

bool CTxFormDialog::Takes(UINT id) const
{
    const auto found = m_controls.find(id);
    return found != m_controls.end() && found->second.enabled;
}

void CTxFormDialog::FormTyped(UINT id, const std::wstring& text)
{
    if (!Takes(id) || Control(id).readOnly || !takesText(KindOf(id)))
        return;
    std::wstring typed = text;
    TxFormExchange(*this, false).Text(id, typed);
}

void CTxFormDialog::FormClicked(UINT id)
{
    if (!Takes(id))
        return;
    switch (KindOf(id)) {
    case TxFormKind::CheckBox: Control(id).checked = !Control(id).checked; break;
    case TxFormKind::RadioButton: {
        // the group is the run of radio buttons around the one clicked
        const auto clicked = std::find_if(m_entries.begin(), m_entries.end(),
                                          [id](const TxFormEntry& entry) { return entry.id == id; });
        auto first = clicked;
        while (first != m_entries.begin() && std::prev(first)->kind == TxFormKind::RadioButton)
            --first;
        const UINT firstId = first->id;
        for (UINT member : RadioGroup(firstId))
            Control(member).checked = member == id;
        break;
    }
    case TxFormKind::BrowseEdit:
        if (!Control(id).readOnly)
            OnBrowse(id);
        break;
    case TxFormKind::PushButton: OnButton(id); break;
    default: break;
    }
}

void CTxFormDialog::FormSelected(UINT id, int index)
{
    if (Takes(id) && isCombo(KindOf(id)))
        TxFormExchange(*this, false).Index(id, index);
}

void CTxFormDialog::FormMoved(UINT id, int position)
{
    if (Takes(id) && isRanged(KindOf(id)))
        TxFormExchange(*this, false).Position(id, position);
}

void CTxFormDialog::OnBrowse(UINT id)
{
    CFileDialog chooser;
    chooser.m_strInitialPath = Control(id).text;
    if (chooser.DoModal() == IDOK && !chooser.GetPathName().empty())
        Control(id).text = chooser.GetPathName();
}
