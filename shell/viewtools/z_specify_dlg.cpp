// The Z height query as a form: X and Y, the Query button and the height found.
#include "viewtools/z_specify_dlg.h"

#include "gui_work.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using Z = CZSpecify;
constexpr UINT kTextClose = 20209, kTextX = 21334, kTextY = 21335, kTextQuery = 21900, kTextZLabel = 21901;

#include "viewtools/z_specify_dlg.txres.inc"

} // namespace

CZSpecify::CZSpecify(TxViewToolServices services, CWnd* parent)
    : TxDynamic(IDD, parent), m_services(std::move(services))
{
}

std::wstring CZSpecify::FormOkText()
{
    std::wstring text;
    AfxLoadString(kTextClose, text);
    return text;
}

std::wstring CZSpecify::Format(double value) const
{
    return TxViewToolNumber(m_services, value);
}

BOOL CZSpecify::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    // The starting zeros go through Format, so they look like the numbers a query shows.
    Control(kX).text = Format(0);
    Control(kY).text = Format(0);
    Control(kZ).text = Format(0);
    return TRUE;
}

void CZSpecify::OnButton(UINT id)
{
    if (id != kQuery)
        return;
    // An edit that begins with no number counts as 0, so the query still runs. The point goes in
    // by address with Z at 0, and the height is read back from its z.
    txpos point{TxLeadingNumber(Control(kX).text), TxLeadingNumber(Control(kY).text), 0};
    guiGetZheight(&point);
    Control(kZ).text = Format(point.z);
    // Called after the query, so that the messages it raised are counted. The service may be
    // empty, and calling an empty std::function throws.
    if (m_services.updateMessages)
        m_services.updateMessages();
}
