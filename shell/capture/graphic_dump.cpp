// The graphics environment report run ("grdump" on the command line, Ctrl with the view's
// shading toggle): the driver report, the engine's drawing dump of the first view, both
// packed into a ZIP archive on the desktop.
#include <filesystem>
#include <system_error>

#include "capture/capture_commands.h"
#include "capture/graphic_env.h"
#include "app/frame_menu_ids.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_view.h"
#include "modal_host.h"
#include "string_table.h"
#include "plat_draw_surface.h"
#include "plat_text.h"
#include "tx_zip.h"

namespace {

constexpr long kDumpSettingGroup = 7;
constexpr int kDumpViewSize = 200;
constexpr int kDumpColourBits = 24;
constexpr long kDumpPlane = 3;
constexpr UINT kTextDumpError = 27011, kTextDumpFinished = 27012;
#include "capture/graphic_dump.txres.inc"

} // namespace

void CCaptureCommands::OnGraphicEnvReport()
{
    // the dump is of one small view, the same size on every screen
    m_core.ArrangeViews(ID_VIEW_LAYOUT_FIRST);
    CTxshellView* view = m_core.ViewAt(0);
    if (!view)
        return;
    if (TxViewPeer* peer = view->Peer())
        peer->Place(0, 0, kDumpViewSize, kDumpViewSize);
    // the group's first four switches are off while the dump is drawn, then as they were
    tagGUIPackParams block{};
    const GuiSimToolColours colours{block};
    guiGetSimSetting(kDumpSettingGroup, &block);
    int16_t kept[4];
    for (int i = 0; i < 4; ++i) {
        kept[i] = colours.selection(i);
        colours.selection(i) = 0;
    }
    guiSetSimSetting(kDumpSettingGroup, &block, false);
    // the dump is of the engine's own drawing: the machine model stays out of it, and the view
    // keeps it hidden afterwards
    view->SetMachineShow(false);
    view->SetPlane(kDumpPlane);
    guiZoomKeyTxView(view->m_lViewNo, 0);

    const std::filesystem::path folder = std::filesystem::path(platToUtf8(App().m_szUserDataDir)) / "GrDump";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    {
        // a surface of the display the views use: the same driver answers for it
        std::string why;
        const auto surface = platCreatePbufferSurface(kDumpViewSize, kDumpViewSize, &why);
        CTxGraphicEnv env(surface.get(), kDumpViewSize, kDumpViewSize, kDumpColourBits);
        if (env.WriteGLEnvironmentReport(platFromUtf8((folder / "TxGraphicEnv.txt").string())) == 0)
            AfxMessageBox(kTextDumpError, MB_OK);
    }
    const std::wstring dumpFolder = platFromUtf8(folder.string()) + L"/";
    guiOpenGraphicDump(view->m_lViewNo, dumpFolder.c_str());
    view->SetShade(true); // the engine draws the shaded view into the dump
    guiCloseGraphicDump(view->m_lViewNo);

    guiGetSimSetting(kDumpSettingGroup, &block);
    for (int i = 0; i < 4; ++i)
        colours.selection(i) = kept[i];
    guiSetSimSetting(kDumpSettingGroup, &block, false);

    // a report of the same second replaces the earlier archive
    const std::wstring archive = TxDesktopFolder(App().m_szUserDataDir) + L"/" + TxGraphicDumpName();
    TxZipWriter zip;
    if (zip.Open(archive) && zip.AddFolder(platFromUtf8(folder.string()), "GrDump") && zip.Close())
        AfxMessageBox(kTextDumpFinished, MB_ICONINFORMATION);
}
