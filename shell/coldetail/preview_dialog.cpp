// A form dialog with one 3D preview.
#include "coldetail/preview_dialog.h"

#include <utility>

// Routes a form's per-control calls to one embedded preview by comparing the control id. The
// preview is built with a reference to this dialog and opens nothing until a derived class calls
// its Init; before that its kind is 0 and surface calls that reach it are ignored.
CTxPreviewDialog::CTxPreviewDialog(UINT templateId, CWnd* parent, UINT previewId, std::function<void(long)> fill,
                                   bool viewButtons)
    : CTxFormDialog(templateId, parent), m_preview(*this, previewId, std::move(fill)), m_nPreviewCtrl(previewId),
      m_bViewButtons(viewButtons)
{
}

void CTxPreviewDialog::FormSurface(UINT id, PlatDrawSurface* surface)
{
    // The base gets the call for each control, the preview's included, before the preview may open
    // on the surface.
    CTxFormDialog::FormSurface(id, surface);
    if (id == m_nPreviewCtrl)
        m_preview.OnSurface(surface);
}

void CTxPreviewDialog::OnPreviewPaint(UINT id, PlatDrawSurface& surface)
{
    if (id == m_nPreviewCtrl)
        m_preview.OnPaint(surface);
}

unsigned CTxPreviewDialog::FormCaptionButtons(UINT id)
{
    return id == m_nPreviewCtrl && m_bViewButtons ? m_preview.CaptionButtons() : 0;
}

void CTxPreviewDialog::FormCaptionClicked(UINT id, int button)
{
    if (id == m_nPreviewCtrl && m_bViewButtons)
        m_preview.OnCaptionButton(button);
}
