// The tool editors' engine preview.
#include "toolparts/tool_preview.h"

#include "gui_tools.h"
#include "gui_view.h"
#include "toolparts/tool_profile_table.h"

// Ties one engine preview to one drawing surface, using the number the engine hands out. Opening
// closes the preview before it, and number and surface are both set only on success. While closed
// the number is -1, so fitting and painting do nothing.
TxToolPreview::TxToolPreview(CTxFormDialog& form, UINT id, long kind, const TxToolServices& services, long plane)
    : m_form(form), m_nId(id), m_nKind(kind), m_services(services), m_nPlane(plane)
{
}

bool TxToolPreview::Open() { return OpenOn(m_form.PreviewSurface(m_nId, kWidth, kHeight)); }

bool TxToolPreview::OpenOn(PlatDrawSurface* surface)
{
    Close();
    if (!surface)
        return false;
    int width = kWidth, height = kHeight;
    surface->Size(&width, &height);
    m_number = guiInitPreview(nullptr, surface, m_nKind, width, height, nullptr);
    if (m_number < 0) {
        m_number = -1;
        m_services.showErrors();
        return false;
    }
    m_surface = surface;
    if (m_nPlane >= 0)
        guiSetPlaneTxView(m_number, m_nPlane);
    return true;
}

void TxToolPreview::Close()
{
    // The number is reset below, so a second close, such as the destructor's, ends nothing twice.
    if (m_number >= 0) {
        guiTermPreview(m_number, m_nKind);
        guiTermPreviewLine();
    }
    m_number = -1;
    m_surface = nullptr;
}

void TxToolPreview::Fit()
{
    if (m_number < 0)
        return;
    guiSetMinMaxPreview(m_number, 0, m_nKind, 1);
    m_form.RedrawPreview(m_nId);
}

void TxToolPreview::ShowLines(const TxProfileTable* table)
{
    if (table)
        table->ToPreview();
    else
        guiTermPreviewLine();
}

void TxToolPreview::Paint(UINT id, PlatDrawSurface& surface)
{
    // A surface other than the one the preview was opened on is not drawn; SurfaceChanged has to
    // reopen on it first.
    if (id == m_nId && m_number >= 0 && &surface == m_surface)
        guiDrawTxView(m_number);
}

bool TxToolPreview::SurfaceChanged(UINT id, PlatDrawSurface* surface)
{
    if (id != m_nId || surface == m_surface)
        return false;
    // Without a new surface, Open asks the form for one again.
    return surface ? OpenOn(surface) : Open();
}
