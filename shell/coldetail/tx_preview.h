// CTxPreview: a dialog's small 3D view, drawn by the engine into the preview control of the
// dialog's form. It opens the engine's preview on the control's surface (again when the
// window's own surface replaces the off-screen one it began on, refilled by its owner),
// paints it, fits it, and carries out the view buttons of its caption bar within its locks.
// The owner ends it (Term, or the destructor) before the dialog goes.
#pragma once
#include <cstdint>
#include <functional>

#include "form_dialog.h"

class CTxPreview {
public:
    // View operations the locks forbid.
    static constexpr uint32_t kNoRotation = 0x10000000;
    static constexpr uint32_t kNoScrolling = 0x20000000;
    static constexpr uint32_t kNoZooming = 0x40000000;
    static constexpr uint32_t kNoViewSwitch = 0x80000000;

    // The fill puts the owner's items into the preview (its number given) each time it opens.
    CTxPreview(CTxFormDialog& dialog, UINT controlId, std::function<void(long)> fill);
    ~CTxPreview();
    CTxPreview(const CTxPreview&) = delete;
    CTxPreview& operator=(const CTxPreview&) = delete;

    // Opens the preview of the kind: 0, or -1 when the engine refused it (its message waits).
    long Init(long kind);
    void Term();
    long PreviewId() const { return m_nPreviewId; }
    void SetLockFlags(uint32_t flags) { m_nLockFlags = flags; }
    uint32_t LockFlags() const { return m_nLockFlags; }

    // Fits the view to the preview's items and, when asked, paints it; the engine's result,
    // -1 without a preview.
    long ApplyFit(bool redraw);
    // The dialog's form calls: the back-end's surface came (or went), the preview wants
    // painting, a caption button was pressed.
    void OnSurface(PlatDrawSurface* surface);
    void OnPaint(PlatDrawSurface& surface);
    void OnCaptionButton(int button);
    // The caption buttons the locks leave (TxCaptionButtons bits).
    unsigned CaptionButtons() const;

private:
    bool Open(PlatDrawSurface* surface);

    CTxFormDialog& m_dialog;
    UINT m_id;
    std::function<void(long)> m_fill;
    long m_nKind = 0;
    long m_nPreviewId = -1;
    uint32_t m_nLockFlags = 0;
    int m_nPlane = 3; // the standard plane the view was last switched to
    PlatDrawSurface* m_pSurface = nullptr;
    int m_nWidth = 0, m_nHeight = 0; // the size the view was given
};
