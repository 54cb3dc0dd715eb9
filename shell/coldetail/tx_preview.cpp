// The preview's life on the dialog's surface and its caption bar's view operations.
#include "coldetail/tx_preview.h"

#include "foundation/shell_status_codes.h"
#include "gui_view.h"

namespace {

// The size of the off-screen surface the preview begins on, before its window exists.
constexpr int kOffscreenWidth = 320, kOffscreenHeight = 240;
// A caption button turns the view by this many degrees.
constexpr double kTurnStep = 10;
// Zoom steps of the engine's key zoom: out and in.
constexpr long kZoomOutStep = 12, kZoomInStep = 8;
// Switching the view walks the standard planes 0-3.
constexpr int kStandardPlanes = 4;

bool forbids(uint32_t locks, uint32_t lock) { return (locks & lock) != 0; }

} // namespace

CTxPreview::CTxPreview(CTxFormDialog& dialog, UINT controlId, std::function<void(long)> fill)
    : m_dialog(dialog), m_id(controlId), m_fill(std::move(fill))
{
}

CTxPreview::~CTxPreview() { Term(); }

long CTxPreview::Init(long kind)
{
    m_nKind = kind;
    return Open(m_dialog.PreviewSurface(m_id, kOffscreenWidth, kOffscreenHeight)) ? 0 : kShellFailed;
}

bool CTxPreview::Open(PlatDrawSurface* surface)
{
    Term();
    if (!surface)
        return false;
    int width = kOffscreenWidth, height = kOffscreenHeight;
    surface->Size(&width, &height);
    const long id = guiInitPreview(nullptr, surface, m_nKind, width, height, nullptr);
    if (id < 0)
        return false;
    m_nPreviewId = id;
    m_pSurface = surface;
    m_nWidth = width;
    m_nHeight = height;
    m_nPlane = static_cast<int>(guiGetDefaultPlaneTxView(id));
    if (m_fill)
        m_fill(m_nPreviewId);
    return true;
}

void CTxPreview::Term()
{
    if (m_nPreviewId >= 0)
        guiTermPreview(m_nPreviewId, m_nKind);
    m_nPreviewId = -1;
    m_pSurface = nullptr;
}

long CTxPreview::ApplyFit(bool redraw)
{
    if (m_nPreviewId < 0)
        return kShellFailed;
    const long result = guiSetMinMaxPreview(m_nPreviewId, 0, m_nKind, 1);
    if (redraw)
        m_dialog.RedrawPreview(m_id);
    return result;
}

void CTxPreview::OnSurface(PlatDrawSurface* surface)
{
    if (surface == m_pSurface || m_nKind == 0)
        return;
    // the window's own surface replaces the off-screen one; when the window goes, the
    // preview ends with it
    if (!surface) {
        Term();
        return;
    }
    if (Open(surface))
        ApplyFit(true);
}

void CTxPreview::OnPaint(PlatDrawSurface& surface)
{
    if (m_nPreviewId < 0 || &surface != m_pSurface)
        return;
    // the window was laid out after the preview opened on it: the view takes its size and
    // its items are fitted to it again
    int width = m_nWidth, height = m_nHeight;
    surface.Size(&width, &height);
    if (width > 0 && height > 0 && (width != m_nWidth || height != m_nHeight)) {
        m_nWidth = width;
        m_nHeight = height;
        guiSetSizeTxView(m_nPreviewId, width, height);
        guiSetMinMaxPreview(m_nPreviewId, 0, m_nKind, 1);
    }
    guiDrawTxView(m_nPreviewId);
}

unsigned CTxPreview::CaptionButtons() const
{
    unsigned buttons = TxCaptionBit(kCaptionFit);
    if (!forbids(m_nLockFlags, kNoScrolling))
        buttons |= TxCaptionBit(kCaptionLeft) | TxCaptionBit(kCaptionRight) | TxCaptionBit(kCaptionUp) |
                   TxCaptionBit(kCaptionDown);
    if (!forbids(m_nLockFlags, kNoZooming))
        buttons |= TxCaptionBit(kCaptionZoomIn) | TxCaptionBit(kCaptionZoomOut);
    if (!forbids(m_nLockFlags, kNoRotation))
        buttons |= TxCaptionBit(kCaptionRotateCcwX) | TxCaptionBit(kCaptionRotateClwX) |
                   TxCaptionBit(kCaptionRotateCcwZ) | TxCaptionBit(kCaptionRotateClwZ);
    if (!forbids(m_nLockFlags, kNoViewSwitch))
        buttons |= TxCaptionBit(kCaptionSwitchView);
    return buttons;
}

void CTxPreview::OnCaptionButton(int button)
{
    if (m_nPreviewId < 0 || !(CaptionButtons() & TxCaptionBit(button)))
        return;
    const long id = m_nPreviewId;
    switch (button) {
    case kCaptionFit: ApplyFit(true); return;
    case kCaptionSwitchView: m_nPlane = (m_nPlane + 1) % kStandardPlanes, guiSetPlaneTxView(id, m_nPlane); break;
    case kCaptionRotateCcwX: guiRotateKeyTxView(id, kTurnStep, 0); break;
    case kCaptionRotateClwX: guiRotateKeyTxView(id, -kTurnStep, 0); break;
    case kCaptionRotateCcwZ: guiRotateKeyTxView(id, 0, kTurnStep); break;
    case kCaptionRotateClwZ: guiRotateKeyTxView(id, 0, -kTurnStep); break;
    case kCaptionZoomOut: guiZoomKeyTxView(id, kZoomOutStep); break;
    case kCaptionZoomIn: guiZoomKeyTxView(id, kZoomInStep); break;
    case kCaptionLeft: guiScrollKeyTxView(id, -1, 0); break;
    case kCaptionRight: guiScrollKeyTxView(id, 1, 0); break;
    case kCaptionUp: guiScrollKeyTxView(id, 0, -1); break;
    case kCaptionDown: guiScrollKeyTxView(id, 0, 1); break;
    default: return;
    }
    m_dialog.RedrawPreview(m_id);
}
