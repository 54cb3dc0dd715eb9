// The library entry's number and comment.
#include "workdlg/append_sample_dlg.h"

#include "string_table.h"

namespace {

constexpr UINT kTextCaption = 31230, kTextNumber = 20148, kTextComment = 31234, kTextDescription = 31231;
using D = CAppendSample;

#include "workdlg/append_sample_dlg.txres.inc"

} // namespace

void CAppendSample::DoDataExchange(TxFormExchange& exchange)
{
    exchange.Text(kNumber, m_strNumber);
    exchange.Text(kComment, m_strComment);
    exchange.Text(kDescription, m_strDescription);
}

BOOL CAppendSample::OnInitDialog()
{
    const BOOL shown = CTxFormDialog::OnInitDialog();
    Control(kDescription).readOnly = true; // the shape's kind is shown, not chosen here
    return shown;
}
