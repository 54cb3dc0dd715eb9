// The document of one NC program tab: the program's line cache, and no drawing while the
// program is being replaced.
#include "ncpanes/nc_doc.h"

#include "ncpanes/tarvex.h"

void CNcDoc::SetReady(bool ready)
{
    m_bReady = ready ? 1 : 0;
    if (m_pView)
        m_pView->SetReady(ready);
}

void CNcDoc::ReloadBuffer()
{
    m_buffer.Reload();
    SetReady(true);
    if (m_pView)
        m_pView->OnBufferChanged(nullptr, kNcChangeAll, -1);
}
