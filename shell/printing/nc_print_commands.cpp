// NC printing from the main window: printing the current program of a channel's pane and
// the one print preview window.
#include "printing/nc_print_commands.h"

#include "app/main_frame.h"
#include "printing/nc_print.h"
#include "printing/nc_print_frame.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "modal_host.h"
#include "ncpanes/nc_pane_host.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"

namespace {

constexpr int kNcFileKind = 5;

// The file the engine read the channel's program from; empty without one.
std::wstring ncProgramPath(int channel)
{
    tagGUIPackParams block{};
    // Works on the block itself: the kind and index set through it are what the call below
    // receives, and the path is read back through it.
    GuiRegisteredPath file{block};
    file.kind() = kNcFileKind;
    file.index() = channel;
    // Nonzero means no path; the program still prints, with an empty title.
    if (guiGetPathName(&block) != 0)
        return {};
    // Ends the text within its array before it is turned into a string.
    file.path()[kGuiPathChars - 1] = 0;
    return file.path();
}

// The program shown in the channel's pane, or null.
CNcBuffer* paneProgram(TxFrameCore& core, int channel)
{
    // The pane host may be missing, and so may the channel's pane; both cases end in null, which
    // the callers take as nothing to print.
    CNcStatWnd* pane = core.NcPanes() ? core.NcPanes()->GetPane(channel) : nullptr;
    return pane ? pane->GetActiveBuffer() : nullptr;
}

} // namespace

CNcPrintCommands::CNcPrintCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defined here, where CNcPrintFrame is a complete type, as destroying the preview requires.
CNcPrintCommands::~CNcPrintCommands() = default;

// Posting lets the command finish before the modal print dialog opens. The channel is fixed now
// and carried in LPARAM, whatever becomes current later.
void CNcPrintCommands::OnNcPrintCommand() { m_core.FrameWindow().PostMessage(WM_NC_PRINT, 0, m_core.CurrentChannel()); }

void CNcPrintCommands::OnNcPreviewCommand()
{
    m_core.FrameWindow().PostMessage(WM_NC_PREVIEW, 0, m_core.CurrentChannel());
}

LRESULT CNcPrintCommands::OnNcPrint(WPARAM, LPARAM channel)
{
    PrintChannelProgram(static_cast<int>(channel));
    return 0;
}

LRESULT CNcPrintCommands::OnNcPreview(WPARAM, LPARAM channel)
{
    ShowPrintPreview(static_cast<int>(channel));
    return 0;
}

bool CNcPrintCommands::PrintChannelProgram(int channel)
{
    CNcBuffer* buffer = paneProgram(m_core, channel);
    if (!buffer)
        return false;
    TXNCPRINT::CNcPrintPrinter printer(buffer, ncProgramPath(channel), &m_core.FrameWindow());
    // Init fails when the user cancels the print dialog, and Print is then not reached.
    return printer.Init() && printer.Print();
}

bool CNcPrintCommands::ShowPrintPreview(int channel)
{
    CNcBuffer* buffer = paneProgram(m_core, channel);
    if (!buffer)
        return false;
    // Close first, then destroy: the window goes while its object is alive, and the new preview
    // can start from the position last stored in m_ptPreview.
    if (m_pPreview)
        AfxGetBackend().CloseModeless(*m_pPreview);
    m_pPreview.reset();
    auto preview = std::make_unique<TXNCPRINT::CNcPrintFrame>(buffer, ncProgramPath(channel), &m_core.FrameWindow());
    // On failure the new object is dropped and no preview remains, as the old one is already
    // closed.
    if (!preview->CreatePreview())
        return false;
    preview->m_nLeft = m_ptPreview[0];
    preview->m_nTop = m_ptPreview[1];
    // Captures this, so the preview must not call it after this object is gone.
    preview->m_closed = [this](int left, int top) {
        m_ptPreview[0] = left;
        m_ptPreview[1] = top;
    };
    // Ownership moves to the member before showing, since the modeless window has to live on after
    // the return.
    m_pPreview = std::move(preview);
    AfxGetBackend().ShowModeless(*m_pPreview);
    return true;
}

std::span<const TxMsgMapEntry> CNcPrintCommands::Commands()
{
    using F = CNcPrintCommands;
    // Static storage, because the span returned refers to this array and does not copy it.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnNcPrintCommand>(ID_NC_PRINT),
        msgmap::OnCommand<&F::OnNcPreviewCommand>(ID_NC_PRINT_PREVIEW),
        msgmap::OnMessage<&F::OnNcPrint>(WM_NC_PRINT),
        msgmap::OnMessage<&F::OnNcPreview>(WM_NC_PREVIEW),
    };
    return kCommands;
}
