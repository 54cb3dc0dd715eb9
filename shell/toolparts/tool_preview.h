// The engine's preview of a tool editor: opened on the form's preview control (on an
// off-screen surface until the window gives its own), fitted and drawn again after each
// change, drawn when the form paints it and closed with the editor. A profile table's rows
// are drawn in it as lines while the editor shows the table.
#pragma once
#include "form_dialog.h"
#include "toolparts/tool_services.h"

class TxProfileTable;

class TxToolPreview {
public:
    static constexpr int kWidth = 320, kHeight = 360;

    // plane: the view plane the preview looks from, or -1 for the engine's own
    TxToolPreview(CTxFormDialog& form, UINT id, long kind, const TxToolServices& services, long plane = -1);
    ~TxToolPreview() { Close(); }
    TxToolPreview(const TxToolPreview&) = delete;
    TxToolPreview& operator=(const TxToolPreview&) = delete;

    // Opens the preview on the control's surface: false (the error list shown) when the
    // engine has none to give.
    bool Open();
    void Close();
    // The engine's preview number, -1 while closed.
    long Number() const { return m_number; }
    // Fitted to what the engine now shows, and drawn again.
    void Fit();
    // The lines of the profile table the user edits drawn over the solid, none without one.
    void ShowLines(const TxProfileTable* table);
    // The form's paint of the control.
    void Paint(UINT id, PlatDrawSurface& surface);
    // The form's window gave the control another surface: true when the preview was opened
    // on it anew (the caller builds what it shows again).
    bool SurfaceChanged(UINT id, PlatDrawSurface* surface);

private:
    bool OpenOn(PlatDrawSurface* surface);

    CTxFormDialog& m_form;
    const UINT m_nId;
    const long m_nKind;
    const TxToolServices& m_services;
    const long m_nPlane;
    long m_number = -1;
    PlatDrawSurface* m_surface = nullptr;
};
