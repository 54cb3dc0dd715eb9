// What the main frame refreshes when a machine definition or a project has been read: the
// files they name (index-head library, tool files, NC programs), the watched files, the
// line colouring, the break-point mode and the optional skips and stop, between the two
// phases of the project-load job.
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/txshell_view.h"
#include "app/txshell_app.h"
#include "app/app_strings.h"
#include "ncpanes/nc_stat_manager.h"
#include "gui_tools.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_files.h"
#include "gui_pick_reference.h"
#include "gui_status.h"
#include "gui_view.h"
#include "gui_measure.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "project/prj_serialize_manager.h"

namespace {

constexpr long kToolFileChannels = 12;
constexpr long kNcProgramChannels = 5;
constexpr long kDrawOptionSetting = 5;
constexpr long kAnimationSetting = 6; // the engine's animation speeds and slider position
// Break-point mode commands, by the bit of the engine's selection.
constexpr UINT kFirstBreakPointCommand = 32840;
constexpr int kBreakPointModes = 5;

UINT breakPointCommand(int16_t selection)
{
    for (int mode = 0; mode < kBreakPointModes; ++mode)
        if (selection & (1 << mode))
            return kFirstBreakPointCommand + mode;
    return 0;
}

// The batch-mode word from which on a batch runs unattended: no question is asked then.
constexpr DWORD kBatchUnattended = 0x10000;

} // namespace

// The machine's own index heads, when its definition names a library of them; a library
// that cannot be read is in the engine's messages with its path.
void CMainFrame::LoadMachineIndexHeads()
{
    if (const std::wstring library = guiGetIdxheadLibName(); !library.empty()) {
        guiLoadIdxFile(library.c_str());
        m_bIndexHeadsModified = FALSE;
    }
}

void CMainFrame::RefreshAfterMachineLoad()
{
    m_nChannelCount = guiGetChCount();
    UpdateWatchedFile(kWatchedMachine);
    const TxWatchedFile* machine = m_watchedFiles.Find(kWatchedMachine);
    if (machine && !machine->path.empty())
        SetPanesEnabled(TRUE);
    // the status lists' macro items take the variable letter of the new controller
    for (long channel = 0; channel < m_nChannelCount; ++channel)
        guiStatNC_RenameMacroView(channel);
    if (CNcStatManager* panes = NcPanes())
        panes->RefreshStatLists(false);
    LoadMachineIndexHeads();
    m_bRevolvedAvailable = guiGetEnableShowRvl() != 0;
}

void CMainFrame::SetPanesEnabled(BOOL enabled)
{
    m_bMachineLoaded = enabled;
    if (m_pToolsPane)
        m_pToolsPane->SetPaneEnabled(enabled);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->PanesEnabled(enabled != FALSE);
}

// The View menu's switches toggle the frame's copy of the engine's show-element word: a
// project brings its own word, so the copy is taken back from the engine. A job whose
// settings leave every tool-display bit off (a project written by hand, or none) shows the
// tool and its holder: a new user sees where the tool stands.
void CMainFrame::TakeShowElementsFromEngine()
{
    tagGUIPackParams draw{};
    if (guiGetSimSetting(kDrawOptionSetting, &draw) != 0)
        return;
    m_dwShowElements = static_cast<DWORD>(GuiSimSwitches{draw}.bits());
    if (m_dwShowElements & kToolShowBits)
        return;
    m_dwShowElements |= kDrawShowTool | kDrawShowHolder;
    UpdateShowElements(kDrawShowTool | kDrawShowHolder);
}

void CMainFrame::ApplyLoadedProject(DWORD applyMachine)
{
    CTxshellApp& app = App();
    // the axes of the project's machine are known now: an older project's points reach them
    if (const CTxPrjSerializeManager* project = app.m_project.GetManager())
        if (CTxPrjSerializer* axes = project->GetSection(kPrjSectionAxis))
            axes->ApplyAfterLoad();
    m_nLineColorMode = static_cast<int16_t>(guiGetLineColorMode()); // the project's colouring
    UpdateWatchedFileText(kWatchedProject, app.m_strProjectFile);
    // A batch takes the project's tool files too: the load has emptied every magazine, and
    // a batch's own project is how it names its tools without a command of its own.
    if (applyMachine & 0xFF) {
        LoadProjectToolFiles();
        // a batch names its programs in its CUT lines; a test item runs the project's own
        if (!app.m_dwBatchMode || (app.m_dwBatchMode & kBatchTestMode))
            OpenProjectNcFiles();
        guiApplyPrjInterface(); // the project's DXF overlays
        if (app.m_dwBatchMode < kBatchFileNamed)
            TellCommandGroups(&CFrameCommandGroup::ProjectFilesRead); // the machine model
    }
    int16_t selection = 0;
    if (guiGetStdBreakPoint(&selection) == 0 && !(app.UiBusyFlags & kBusyOneBlock)) {
        m_nBreakPointCommand = breakPointCommand(selection);
        if (m_nBreakPointCommand) {
            guiSetStdBreakPoint(static_cast<int16_t>(1 << (m_nBreakPointCommand - kFirstBreakPointCommand)));
            SelectComboData(ID_BREAK_POINT_COMBO, m_nBreakPointCommand);
        }
    }
    TakeShowElementsFromEngine();
    // the slider shows the speed the project's run takes
    tagGUIPackParams animation{};
    if (guiGetSimSetting(kAnimationSetting, &animation) == 0)
        SetSliderValue(GuiSimAnimation{animation}.slider());
    // the views fit what the project brought
    for (const auto& view : m_views)
        view->SetPlane(view->m_lPlane);
    RefreshViewpointCombos(); // the project brings its saved viewpoints
    RefreshWorkCombos();      // and its works
    RefreshToolPathPane();
    RefreshCoordWatchPane();
    RefreshFilePane();
    TellCommandGroups(&CFrameCommandGroup::ProjectLoaded);
}

void CMainFrame::LoadProjectToolFiles()
{
    const std::wstring& folder = App().m_strProjectFolder;
    for (long channel = 0; channel < kToolFileChannels; ++channel) {
        const std::wstring path = txProjectLoadFile(kPrjFileTool, channel, folder);
        if (path.empty())
            continue;
        if (guiLoadTolFile(channel, path.c_str(), 0, 0) < 0)
            m_wndMessage.UpdateMessages();
        ToolDataLoaded(channel);
        if (channel == 0)
            UpdateWatchedFileText(kWatchedToolFile, path);
    }
}

void CMainFrame::OpenProjectNcFiles()
{
    const std::wstring& folder = App().m_strProjectFolder;
    const long channels = m_nChannelCount < kNcProgramChannels ? m_nChannelCount : kNcProgramChannels;
    for (long channel = 0; channel < channels; ++channel) {
        const std::wstring path = txProjectLoadFile(kPrjFileNcProgram, channel, folder);
        if (path.empty()) {
            if (channel == 0)
                ClearWatchedNcFile();
            continue;
        }
        if (guiFileOpenNc(channel, 0, path.c_str()) < 0) {
            m_wndMessage.UpdateMessages();
            continue;
        }
        ShowNcProgram(channel, path);
        if (channel == 0)
            UpdateWatchedFileText(kWatchedNcProgram, path);
    }
}

// A project may carry a tile density far from the standard one (written with another
// machine's memory in mind, or by hand): each such work is offered the standard density
// before its stock is built. One step either way is a usual choice and asks nothing; a work
// read from a work file keeps the density it was saved with.
void CMainFrame::OfferStandardDensities()
{
    const CTxshellApp& app = App();
    if (!(app.m_dwEdition & (kEditionQor | kEditionRx5)) || app.m_dwBatchMode >= kBatchUnattended)
        return;
    const long standard = guiGetDensityStdNo();
    for (long unit = 0; unit < guiGetWUDCnt(); ++unit) {
        tagGUIPackParams params{};
        guiGetWUDParamsWJ(unit, &params);
        const long count = GuiWorkUnit{params}.works();
        if (count <= 0)
            continue;
        std::vector<tagWrkJigInterface> works(static_cast<size_t>(count));
        if (guiGetWorkParamsWJ(unit, count, works.data()) < 0)
            continue;
        for (tagWrkJigInterface& work : works)
            OfferStandardDensity(unit, work, standard);
    }
}

void CMainFrame::OfferStandardDensity(long unit, tagWrkJigInterface& work, long standard)
{
    if (work.has_wrkfile != 0 || std::labs(work.fineness - standard) <= 1)
        return;
    const UINT question = work.fineness < standard ? IDS_DENSITY_BELOW_STANDARD : IDS_DENSITY_ABOVE_STANDARD;
    const std::wstring text = TxshellString(question) + L"(" + std::wstring(work.name, wcsnlen(work.name, kWrkNameChars)) + L")";
    if (AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION, question) != IDYES)
        return;
    work.fineness = static_cast<int32_t>(standard);
    guiSetWorkParamsWJ(unit, &work);
}
