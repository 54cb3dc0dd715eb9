// NC printing from the main window: the Program menu's commands, printing the current
// program of a channel's pane and the one print preview window.
#include "app/main_frame.h"
#include "printing/nc_print.h"
#include "printing/nc_print_frame.h"
#include "gui_files.h"
#include "modal_host.h"
#include "ncpanes/nc_pane_host.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"

namespace {

constexpr int kNcFileKind = 5;

// The file the engine read the channel's program from; empty without one.
std::wstring ncProgramPath(int channel)
{
    // Zeroed first, so the call gets the kind and the channel and no stray values in the other
    // members.
    tagGUIPackParams block{};
    block.ints[0] = kNcFileKind;
    block.ints[1] = channel;
    // A nonzero result counts as failure and gives an empty path; printing goes on, just with an
    // empty title.
    if (guiGetPathName(&block) != 0)
        return {};
    // Ends the array by force, so building the string from it cannot run past its last character.
    block.paths[0][kGuiPathChars - 1] = 0;
    return block.paths[0];
}

} // namespace

// Posted, not called: the command returns before the print dialog opens, and the channel that is
// current now travels in LPARAM, so a later channel change does not redirect the job.
void CMainFrame::OnNcPrintCommand() { PostMessage(WM_NC_PRINT, 0, m_nCurrentChannel); }

void CMainFrame::OnNcPreviewCommand() { PostMessage(WM_NC_PREVIEW, 0, m_nCurrentChannel); }

LRESULT CMainFrame::OnNcPrint(WPARAM, LPARAM channel)
{
    PrintChannelProgram(static_cast<int>(channel));
    return 0;
}

LRESULT CMainFrame::OnNcPreview(WPARAM, LPARAM channel)
{
    ShowPrintPreview(static_cast<int>(channel));
    return 0;
}

bool CMainFrame::PrintChannelProgram(int channel)
{
    CNcStatWnd* pane = m_pNcPanes ? m_pNcPanes->GetPane(channel) : nullptr;
    CNcBuffer* buffer = pane ? pane->GetActiveBuffer() : nullptr;
    if (!buffer)
        return false;
    // Init shows the print dialog and lays the program out; Print follows only when that
    // succeeded. The printer object lives for this call alone.
    TXNCPRINT::CNcPrintPrinter printer(buffer, ncProgramPath(channel), this);
    return printer.Init() && printer.Print();
}

bool CMainFrame::ShowPrintPreview(int channel)
{
    CNcStatWnd* pane = m_pNcPanes ? m_pNcPanes->GetPane(channel) : nullptr;
    CNcBuffer* buffer = pane ? pane->GetActiveBuffer() : nullptr;
    if (!buffer)
        return false;
    // The old window is closed while its object still exists. A position its m_closed callback
    // stores in m_ptPreview is then picked up by the new window below.
    if (m_pPreview)
        AfxGetBackend().CloseModeless(*m_pPreview);
    m_pPreview.reset();
    auto preview = std::make_unique<TXNCPRINT::CNcPrintFrame>(buffer, ncProgramPath(channel), this);
    if (!preview->CreatePreview())
        return false;
    preview->m_nLeft = m_ptPreview[0];
    preview->m_nTop = m_ptPreview[1];
    preview->m_closed = [this](int left, int top) {
        m_ptPreview[0] = left;
        m_ptPreview[1] = top;
    };
    // The member takes ownership before the window is shown; a modeless window outlasts this
    // function, and the local pointer would destroy it on return.
    m_pPreview = std::move(preview);
    AfxGetBackend().ShowModeless(*m_pPreview);
    return true;
}

std::span<const TxMsgMapEntry> CMainFrame::PrintCommands()
{
    using F = CMainFrame;
    // Static because the returned span only points at the table; an automatic array would be gone
    // by then.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnNcPrintCommand>(ID_NC_PRINT),
        msgmap::OnCommand<&F::OnNcPreviewCommand>(ID_NC_PRINT_PREVIEW),
        msgmap::OnMessage<&F::OnNcPrint>(WM_NC_PRINT),
        msgmap::OnMessage<&F::OnNcPreview>(WM_NC_PREVIEW),
    };
    return kCommands;
}
