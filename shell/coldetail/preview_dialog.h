// CTxPreviewDialog: a form dialog with one 3D preview. The form's surface, paint and
// caption-button calls for the preview's control go to the preview (a preview without view
// buttons shows none); the dialog ends the preview itself before it closes.
#pragma once
#include <functional>

#include "coldetail/tx_preview.h"
#include "form_dialog.h"

class CTxPreviewDialog : public CTxFormDialog {
public:
    const CTxPreview& Preview() const { return m_preview; }

    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    unsigned FormCaptionButtons(UINT id) override;
    void FormCaptionClicked(UINT id, int button) override;

protected:
    // previewId: the preview's control; fill: as CTxPreview's.
    CTxPreviewDialog(UINT templateId, CWnd* parent, UINT previewId, std::function<void(long)> fill = nullptr,
                     bool viewButtons = true);

    UINT PreviewControl() const { return m_nPreviewCtrl; }

    CTxPreview m_preview;

private:
    UINT m_nPreviewCtrl;
    bool m_bViewButtons;
};
