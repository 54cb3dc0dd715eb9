// The hole report's column choice as a form: the chooser over the engine's item block.
#include "analysisdlg/hole_report_select.h"

#include "gui_hole.h"
#include "string_table.h"

namespace {

constexpr UINT kTextCaption = 29120, kTextReport = 29121;
#include "analysisdlg/hole_report_select.txres.inc"

} // namespace

CHoleReportSelect::CHoleReportSelect(CWnd* parent) : TxDynamic(IDD, parent) {}

std::wstring CHoleReportSelect::FormOkText()
{
    std::wstring text;
    AfxLoadString(kTextReport, text);
    return text;
}

BOOL CHoleReportSelect::OnInitDialog()
{
    tagGUIPackParams block{};
    guiGetHoleReportItem(&block);
    m_chooser.SetItems(&block);
    SetUpLists();
    return CSelectItemForm::OnInitDialog();
}

void CHoleReportSelect::OnOK()
{
    tagGUIPackParams block{};
    guiGetHoleReportItem(&block); // the names the chooser's orders go with
    m_chooser.GetItems(&block);
    guiSetHoleReportItem(&block);
    EndDialog(IDOK);
}
