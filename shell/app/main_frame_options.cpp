// The main frame's simulation option switches: each changes the frame's option word by its
// rule and sends the changed bits to the engine.
#include "app/main_frame.h"

#include "app/busy_flags.h"
#include "app/txshell_app.h"
#include "gui_engine.h"

namespace {

// The option word after command id toggled it: the bit, with the rules that keep
// dependent switches consistent (cutting 0x2 under 0x4 and 0x40, 0x10 under 0x20, 0x40
// under 0x80).
DWORD toggledSimOptions(UINT id, DWORD options)
{
    switch (id) {
    case ID_SIM_CUTTING:
        if (!(options & 0x2))
            return options | 0x2;
        if (options & 0x4)
            return options;
        return options & ~0x42u;
    case ID_SIM_OPTION_10:
        if ((options & 0x30) == 0x30)
            return options;
        return options ^ 0x10;
    case ID_SIM_OPTION_40:
        if (!(options & 0x40))
            return options | 0x42;
        if (options & 0x80)
            return options;
        return options & ~0x40u;
    default: return options;
    }
}

DWORD simOptionMask(UINT id) { return id == ID_SIM_OPTION_10 ? 0x10 : 0x42; }

DWORD simOptionBit(UINT id) { return id == ID_SIM_CUTTING ? kSimCutting : id == ID_SIM_OPTION_10 ? 0x10 : 0x40; }

} // namespace

DWORD txToggledSimOptions(UINT id, DWORD options) { return toggledSimOptions(id, options); }

void CMainFrame::OnSimOption(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const DWORD options = toggledSimOptions(id, m_dwSimOptions);
    if (options == m_dwSimOptions)
        return;
    m_dwSimOptions = options;
    UpdateSimOptions(simOptionMask(id));
}

void CMainFrame::OnUpdateSimOption(CCmdUI* cmdUI)
{
    cmdUI->SetCheck((m_dwSimOptions & simOptionBit(cmdUI->m_nID)) ? 1 : 0);
    cmdUI->Enable(App().UiBusyFlags <= 0xFFFF && !(App().UiViewFlags & kViewLocked));
}
