// The document of one NC program tab: the program's line cache and whether the view may
// draw (not while the program is being replaced).
#pragma once
#include "ncpanes/nc_buffer.h"

class CTarvex;

class CNcDoc : public TxDynamic<CNcDoc, CCmdTarget, "CNcDoc"> {
public:
    CNcBuffer& GetBuffer() { return m_buffer; }
    const CNcBuffer& GetBuffer() const { return m_buffer; }
    void SetView(CTarvex* view) { m_pView = view; }
    CTarvex* GetView() const { return m_pView; }

    // Reads the program from the store again; ready afterwards, and the view redraws all.
    void ReloadBuffer();
    bool IsReady() const { return m_bReady != 0; }
    void SetReady(bool ready);
    // Edited since the last reload (undo back to the loaded text clears it).
    bool IsModified() const { return m_buffer.IsModified(); }

    int m_nChannel = -1;

private:
    int m_bReady = 1;
    CNcBuffer m_buffer;
    CTarvex* m_pView = nullptr;
};
