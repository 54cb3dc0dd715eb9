// The library entry's number and comment.
#include "workdlg/append_sample_dlg.h"

#include "string_table.h"

namespace {

constexpr UINT kTextCaption = 31230, kTextNumber = 20148, kTextComment = 20149, kTextDescription = 31231;
using D = CAppendSample;

constexpr TxStringEntry kStrings[] = {
    {kTextCaption, L"Add the shape to the library"},
    {kTextNumber, L"Number"}, // one text with the index-head list's column
    {kTextComment, L"Name"},
    {kTextDescription, L"Kind of shape"},
};

using K = TxFormKind;
constexpr TxFormItem kItems[] = {
    {D::kNumberLabel, K::Label, kTextNumber, 0, 0},
    {D::kNumber, K::Edit, 0, 0, 1},
    {D::kCommentLabel, K::Label, kTextComment, 1, 0},
    {D::kComment, K::Edit, 0, 1, 1},
    {D::kDescription, K::Edit, kTextDescription, 2, 1},
};
const TxFormTables g_tables{kStrings, {{D::IDD, kTextCaption, kItems}}};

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
