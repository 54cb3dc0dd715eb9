// A form with a 3D preview of one machine component and what its dialog adds (set-up
// points, axes). The preview ends on OK and on Cancel.
#pragma once
#include "coldetail/tx_preview.h"
#include "form_dialog.h"

class CVmPreviewDialog : public TxDynamic<CVmPreviewDialog, CTxFormDialog, "CVmPreviewDialog"> {
public:
    static constexpr UINT kPreview = 1479;
    static constexpr long kPreviewKind = 16;

    explicit CVmPreviewDialog(UINT templateId, UINT previewId = kPreview);
    ~CVmPreviewDialog() override;

    // The component the preview shows (0: none), fitted and drawn.
    void ShowComponent(long id);
    long ShownComponent() const { return m_nShownComp; }
    const CTxPreview& Preview() const { return m_preview; }
    void OnCancel() override { Close(IDCANCEL); }

    void FormSurface(UINT id, PlatDrawSurface* surface) override;
    void OnPreviewPaint(UINT id, PlatDrawSurface& surface) override;
    unsigned FormCaptionButtons(UINT id) override;
    void FormCaptionClicked(UINT id, int button) override;

protected:
    void OpenPreview();
    void Close(INT_PTR result);
    long PreviewId() const { return m_preview.PreviewId(); }
    void RedrawPreviewNow() { RedrawPreview(m_nPreviewCtrl); }
    // What the preview shows besides the component, each time it opens.
    virtual void FillPoints(long) {}
    // FillPoints again on the open preview, then drawn.
    void RefillPreview();

private:
    void Fill(long previewId);

    UINT m_nPreviewCtrl;
    CTxPreview m_preview;
    long m_nShownComp = 0;
};
