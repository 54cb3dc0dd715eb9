// The N-word renumbering dialog: digits, start, step, leading zeros and restart per program,
// kept between uses.
#include "ncpanes/nc_arrange_dlg.h"

#include <cwchar>

#include "gui_ncedit.h"
#include "gui_ncedit_views.h"
#include "string_table.h"

namespace {

constexpr UINT kTextCaption = 315;
constexpr TxStringEntry kArrangeStrings[] = {
    {kTextCaption, L"Renumber the sequence numbers"},
    {1042, L"Digits"},
    {1043, L"Start number"},
    {1044, L"Step"},
    {CNArrange::kLeadingZeros, L"Fill with leading zeros"},
    {CNArrange::kRestart, L"Start again at each program number"},
};

using D = CNArrange;
using K = TxFormKind;
constexpr TxFormItem kArrangeItems[] = {
    {D::kDigits, K::Edit, 1042, 0, 0},
    {D::kStart, K::Edit, 1043, 1, 0},
    {D::kStep, K::Edit, 1044, 2, 0},
    {D::kLeadingZeros, K::CheckBox, D::kLeadingZeros, 3, 0, 1, 2},
    {D::kRestart, K::CheckBox, D::kRestart, 4, 0, 1, 2},
};
const TxFormTables g_tables{kArrangeStrings, {{IDD_NC_ARRANGE, kTextCaption, kArrangeItems}}};

long valueOf(const std::wstring& text) { return std::wcstol(text.c_str(), nullptr, 10); }

} // namespace

CNArrange::CNArrange() : TxDynamic<CNArrange, CTxFormDialog, "CNArrange">(IDD_NC_ARRANGE) {}

BOOL CNArrange::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    tagGUIPackParams params{};
    const GuiNcRenumber renumber{params};
    GetNArrange(&params);
    m_nMaxDigits = renumber.mostDigits();
    for (int i = 0; i < 3; ++i)
        Control(kDigits + static_cast<UINT>(i)).text = std::to_wstring(renumber.field(i));
    Control(kLeadingZeros).checked = renumber.leadingZeros() != 0;
    Control(kRestart).checked = renumber.restart() != 0;
    return TRUE;
}

void CNArrange::CommitEdit(UINT id)
{
    std::wstring& text = Control(id).text;
    const long value = valueOf(text);
    if (id == kDigits) {
        if (value > m_nMaxDigits)
            text = std::to_wstring(m_nMaxDigits);
        else if (value <= 0)
            text = L"1";
    } else if ((id == kStart || id == kStep) && value <= 0) {
        text = L"1";
    }
}

void CNArrange::OnOK()
{
    for (UINT id : {kDigits, kStart, kStep})
        CommitEdit(id);
    tagGUIPackParams params{};
    const GuiNcRenumber renumber{params};
    renumber.digits() = static_cast<int32_t>(valueOf(Control(kDigits).text));
    renumber.start() = static_cast<int32_t>(valueOf(Control(kStart).text));
    renumber.step() = static_cast<int32_t>(valueOf(Control(kStep).text));
    renumber.leadingZeros() = Control(kLeadingZeros).checked ? 1 : 0;
    renumber.restart() = Control(kRestart).checked ? 1 : 0;
    SetNArrange(&params);
    EndDialog(IDOK);
}
