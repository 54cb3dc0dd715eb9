// The component shape dialog over the set-up's shape form, and the grid item that opens it.
#include "vmpane/vm_comp_shape.h"

#include "gui_vm.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr int kShapeOfAJig = 1; // the form's kind: no stock-only behaviour
constexpr int32_t kStepCode = 13440; // a component may be a STEP model; IGES stays off

} // namespace

INT_PTR CVmCompShape::DoModal()
{
    m_params = {};
    if (guiGetVmCompShape(&m_params) < 0)
        return IDCANCEL;
    tagGUIPackParams edited = m_params;
    CSetWrkJigShape form;
    form.Chooser().OfferKind(kStepCode);
    if (form.RunModal(kShapeOfAJig, false, &edited) != IDOK)
        return IDCANCEL;
    m_params = edited;
    return IDOK;
}

CVmShapeDlgProp::CVmShapeDlgProp(std::wstring name, std::wstring description, DWORD_PTR data)
    : CMFCPropertyGridProperty(std::move(name), L"", std::move(description), data)
{
    AllowEdit(FALSE);
}

void CVmShapeDlgProp::OnClickButton()
{
    m_strValue = GetValue();
    CVmCompShape dialog;
    if (dialog.DoModal() != IDOK)
        return;
    m_params = dialog.m_params;
    SetValueText(L"");
    if (CMFCPropertyGridCtrl* grid = GetGrid())
        grid->OnPropertyChanged(this);
}
