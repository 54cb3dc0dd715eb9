// The machine-model dialogs' 3D preview of a component.
#include "vmpane/vm_preview_dialog.h"

#include "gui_view.h"

// Draws one machine component in an embedded 3D preview: opening it runs Fill through the callback
// given to the base, which puts in the remembered component and then whatever the derived dialog's
// FillPoints adds.
CVmPreviewDialog::CVmPreviewDialog(UINT templateId, UINT previewId)
    : TxDynamic(templateId, nullptr, previewId, [this](long id) { Fill(id); })
{
}

CVmPreviewDialog::~CVmPreviewDialog() { m_preview.Term(); }

void CVmPreviewDialog::OpenPreview()
{
    m_preview.Init(kPreviewKind);
    m_preview.ApplyFit(true);
}

void CVmPreviewDialog::Fill(long previewId)
{
    if (m_nShownComp > 0)
        guiCreatePvVmCompFacet(previewId, 0, m_nShownComp);
    FillPoints(previewId);
}

void CVmPreviewDialog::RefillPreview()
{
    if (PreviewId() < 0)
        return;
    FillPoints(PreviewId());
    RedrawPreviewNow();
}

void CVmPreviewDialog::ShowComponent(long id)
{
    // Kept before the check, so a component chosen while no preview is open is drawn by the next
    // Fill.
    m_nShownComp = id;
    if (PreviewId() < 0)
        return;
    guiCreatePvVmCompFacet(PreviewId(), 0, id);
    m_preview.ApplyFit(true);
}

void CVmPreviewDialog::Close(INT_PTR result)
{
    m_preview.Term();
    EndDialog(result);
}

