// A form with a 3D preview of one machine component and what its dialog adds (set-up
// points, axes). The preview ends on OK and on Cancel.
#pragma once
#include "coldetail/preview_dialog.h"
#include "form_dialog.h"

class CVmPreviewDialog : public TxDynamic<CVmPreviewDialog, CTxPreviewDialog, "CVmPreviewDialog"> {
public:
    static constexpr UINT kPreview = 1479;
    static constexpr long kPreviewKind = 16;

    explicit CVmPreviewDialog(UINT templateId, UINT previewId = kPreview);
    ~CVmPreviewDialog() override;

    // The component the preview shows (0: none), fitted and drawn.
    void ShowComponent(long id);
    long ShownComponent() const { return m_nShownComp; }
    void OnCancel() override { Close(IDCANCEL); }

protected:
    void OpenPreview();
    void Close(INT_PTR result);
    long PreviewId() const { return m_preview.PreviewId(); }
    void RedrawPreviewNow() { RedrawPreview(PreviewControl()); }
    // What the preview shows besides the component, each time it opens.
    virtual void FillPoints(long) {}
    // FillPoints again on the open preview, then drawn.
    void RefillPreview();

private:
    void Fill(long previewId);

    long m_nShownComp = 0;
};
