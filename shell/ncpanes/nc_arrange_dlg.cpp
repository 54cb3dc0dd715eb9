// The N-word renumbering dialog: digits, start, step, leading zeros and restart per program,
// kept between uses.
#include "ncpanes/nc_arrange_dlg.h"

#include <cwchar>

#include "gui_ncedit.h"
#include "gui_ncedit_views.h"
#include "string_table.h"

namespace {

constexpr UINT kTextCaption = 315;

using D = CNArrange;
#include "ncpanes/nc_arrange_dlg.txres.inc"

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
    for (int i = 0; i < 3; ++i) {
        TxFormControl& edit = Control(kDigits + static_cast<UINT>(i));
        edit.text = std::to_wstring(renumber.field(i));
        edit.keepsEnter = true; // Enter takes the value (corrected) and leaves OK to the user
    }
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

void CNArrange::FormCommitted(UINT id)
{
    if (id == kDigits || id == kStart || id == kStep)
        CommitEdit(id);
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
