// The main frame's command groups: objects the frame owns and asks for a command or a
// message before its own map, as a frame asks its views. A group keeps its handlers and
// their state beside its own message map and reaches the frame only through TxFrameCore.
#pragma once
#include "analysisdlg/analysis_services.h"
#include "viewtools/view_tool_services.h"
#include "cmd_target.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CFrameCommandGroup;
class CMDIFrameWndEx;
class CNcStatManager;
class CTxshellApp;
class CTxshellView;
class TxFramePeer;
class CTxBaseThreadAction;
class CTxToolBarEx;
class CTxDockablePane;
class CTxWatchedFiles;
class CPickWnd;
struct CRuntimeClass;
struct TxMacroTrace;
struct TxFrameLayout;
struct TxToolServices;

// What a command group may ask of the frame it belongs to.
class TxFrameCore {
public:
    // The application whose state words the commands read.
    virtual CTxshellApp& App() const = 0;
    // The command groups the frame owns, in the order they are asked.
    virtual std::span<const std::unique_ptr<CFrameCommandGroup>> CommandGroups() const = 0;
    // The group of that class, or null.
    template <class Group>
    Group* CommandGroup() const
    {
        for (const std::unique_ptr<CFrameCommandGroup>& group : CommandGroups())
            if (auto* found = dynamic_cast<Group*>(group.get()))
                return found;
        return nullptr;
    }
    // The frame's window: the owner of a group's windows and the target of what it posts.
    virtual CMDIFrameWndEx& FrameWindow() = 0;
    // The number of the active 3D view, -1 for none.
    virtual long ActiveViewNo() const = 0;
    // The message pane shows the engine's messages as they are now.
    virtual void UpdateMessagePane() = 0;
    // The channels of the loaded machine definition.
    virtual long ChannelCount() const = 0;
    // The program file shown in the channel's pane.
    virtual void ShowNcProgram(long channel, const std::wstring& path) = 0;
    // The channel the NC commands act on.
    virtual long CurrentChannel() const = 0;
    // The NC panes, null before the window made them.
    virtual CNcStatManager* NcPanes() const = 0;
    // The 3D views in the order they were opened, and every one drawn again.
    virtual size_t ViewCount() const = 0;
    virtual CTxshellView* ViewAt(size_t index) const = 0;
    virtual void RedrawViews() = 0;
    // The toolbar's menu button shows the command chosen from its menu.
    virtual void SetMenuButtonChoice(UINT button, UINT command) = 0;
    // Where the bars' and panes' layout is kept: the application's settings section.
    virtual std::wstring BarStateProfile() const = 0;
    // The toolkit's side of the window; null headless.
    virtual TxFramePeer* Peer() const = 0;
    // The toolbar combo shows the entry of that data.
    virtual void SelectComboData(UINT combo, uintptr_t data) = 0;
    // The frame's toolbars (those not made have no window).
    virtual std::span<CTxToolBarEx> ToolBars() = 0;
    // The combo's items as a popup menu, the chosen one's command sent to the frame (the
    // combo's command came from a key or a menu entry).
    virtual void ChooseFromComboMenu(UINT combo) = 0;
    // A command asked of the command groups alone; TRUE when one took it.
    virtual BOOL CommandGroupsTake(UINT id, int code, void* extra, bool probeOnly = false) = 0;
    // The active view turned to the saved viewpoint, the combos showing it.
    virtual void ShowViewpoint(long entry) = 0;
    // Every toolbar's viewpoint combo filled anew from the engine's saved viewpoints.
    virtual void RefreshViewpointCombos() = 0;
    // The work command the active view shows (ID_WORK_SHOW_ALL: every work), and another
    // shown (inCombos: the work combos showing it too).
    virtual UINT WorkShown() const = 0;
    virtual void ShowWork(UINT command, bool inCombos) = 0;
    // Makes the action the frame's one background job and starts it; FALSE (and no job)
    // when a job is current or it could not start.
    virtual BOOL StartJob(std::unique_ptr<CTxBaseThreadAction> job, const CRuntimeClass* procClass) = 0;
    virtual bool HasCurrentJob() const = 0;
    // A run of the mode's busy bits (one block, continuous).
    virtual void StartSimulation(DWORD mode) = 0;
    // The macro trace's level and state, which the toolbar's combo shares.
    virtual TxMacroTrace& MacroTrace() = 0;
    // Nothing runs, no view tool holds the views and no batch runs.
    virtual bool GuiIdle() const = 0;
    // A one-block run holds the document commands.
    virtual bool DocumentCommandsBusy() const = 0;
    // The application's busy word; TRUE when it changed.
    virtual BOOL ChangeBusyFlags(DWORD clear, DWORD set) = 0;
    // The application's view-state word; TRUE when it changed.
    virtual BOOL ChangeViewFlags(DWORD clear, DWORD set) = 0;
    // The views' pick mode (reset: the pick sequence begun anew).
    virtual void SetPickMode(long mode, bool reset) = 0;
    virtual long PickMode() const = 0;
    // The simulation option word, and whether a machine model is loaded.
    virtual DWORD SimOptions() const = 0;
    virtual void SetSimOptions(DWORD options) = 0;
    // The show-elements word of the views.
    virtual DWORD ShowElements() const = 0;
    virtual void SetShowElements(DWORD elements) = 0;
    // The hole report's detail mode holds the tool, holder and attachment switches.
    virtual bool HoleReportDisplay() const = 0;
    // Whether a continuous run leaves the views undrawn until it ends.
    virtual int16_t RunLockDisplay() const = 0;
    virtual void SetRunLockDisplay(int16_t locked) = 0;
    // The animation level the toolbar's slider shows (0 to 4), and the slider moved to it.
    virtual int AnimSpeed() const = 0;
    virtual void SetAnimSpeed(int level) = 0;
    virtual void SetSliderValue(int level) = 0;
    // The option or show word's changed bits sent to the engine.
    virtual void UpdateSimOptions(DWORD changedMask) = 0;
    virtual void UpdateShowElements(DWORD changedMask) = 0;
    // The run's drawing follows the run-lock word (drawn when its low bits are clear).
    virtual void ApplyRunDisplay(DWORD mode) = 0;
    // The break-point mode's command (the first when none was chosen), and another chosen:
    // in the engine and in the toolbar's combo; nothing while one block runs.
    virtual UINT BreakPointMode() const = 0;
    virtual void SelectBreakPointMode(UINT command) = 0;
    // The views' turn step's command, and another chosen, in the toolbar's combo too.
    virtual UINT RotateStepChoice() const = 0;
    virtual void SelectRotateStep(UINT command) = 0;
    // The groups show whether add-ins are available.
    virtual void RefreshAddInIndicator() = 0;
    virtual bool MachineModelLoaded() const = 0;
    // The next run starts from a reset.
    virtual void RequireReset() = 0;
    // How the tool path's lines are coloured (1, 2, 4 or 8); a reset takes the feed and load
    // bands' colouring away, a project brings its own.
    virtual int16_t LineColorMode() const = 0;
    virtual void SetLineColorMode(int16_t mode) = 0;
    // What the analysis dialogs ask of the frame.
    virtual TxAnalysisServices AnalysisServices() = 0;
    // What the tool dialogs ask of the frame.
    virtual const TxToolServices& ToolServices() const = 0;
    // The tools pane shows the channel's tools again (-1: every channel's).
    virtual void RebuildToolPane(long channel) = 0;
    // A tool file read into the unit as File > Open tools reads it, the engine's errors shown.
    virtual void ReadToolFile(long unit, const std::wstring& path) = 0;
    // The engine's errors shown, the list counted from its start again.
    virtual void ShowEngineErrors() = 0;
    // Shows one of the status bar's pane icons (CMFCStatusBar::kPaneIcon...) in the pane of
    // the indicator id.
    virtual void ShowPaneIcon(UINT paneId, int icon) = 0;
    // The engine's drawing during a run switched off, or on again (only what the frame itself
    // switched off).
    virtual void SwitchRunRedraw(bool on) = 0;
    // Results the user has still to take hold the next run back, or no longer.
    virtual void HoldRunResults(bool held) = 0;
    // The tool file of the unit was loaded: the panes and the saved state follow it.
    virtual void ToolFileLoaded(long unit) = 0;
    // The pane of the indicator id shows the text, as wide as the text and the padding.
    virtual void ShowPaneLabel(UINT paneId, const std::wstring& text, int padding) = 0;

    // The documents the File commands share with the rest of the frame.
    // Loads the machine definition and shows the engine's errors.
    virtual void OpenMachineFile(const std::wstring& path) = 0;
    // Loads a tool file into the unit (add: to what it holds); the tool data count as saved.
    virtual void OpenToolFile(long unit, const std::wstring& path, bool add) = 0;
    // Loads the index-head file; the heads count as saved.
    virtual void LoadIndexHeadsFile(const std::wstring& path) = 0;
    // Loads each stock file into its work; the revolved display's availability, the files'
    // revolved check, the work combos and the smallest tool diameter follow, and the engine's
    // errors are shown.
    virtual void OpenStockFiles(const std::vector<std::pair<long, std::wstring>>& stocks) = 0;
    // No run, view tool or job holds the window and the edition saves stocks.
    virtual bool StockCommandsFree() const = 0;
    // The save dialog of the unit's tool file and the save: the unit the user saved, -1
    // when cancelled.
    virtual long SaveToolFileThroughDialog(long unit) = 0;
    // The save dialog of the index-head file and the save; false when cancelled.
    virtual bool SaveIndexHeadsThroughDialog(long unit) = 0;
    // The channel's program saved to its file, or (saveAs, or none yet) to the file the
    // save dialog names; the watched NC file takes it. False when cancelled or refused.
    virtual bool SaveNcProgram(long channel, bool saveAs) = 0;
    // The channel and the save-as switch of the NC save, as the NC panes set them.
    virtual std::pair<long, bool> NcSaveTarget() const = 0;
    // Whether changed tool data, index-head data or the channel's program are to be saved
    // first (Yes saves them): IDYES, IDNO (also when nothing changed) or IDCANCEL.
    virtual int QuerySaveTolFile(long unit) = 0;
    virtual int QuerySaveIdxFile(long unit) = 0;
    virtual int QuerySaveNc(long channel) = 0;
    // The watched file of the kind takes the path; the watched NC program is forgotten.
    virtual void UpdateWatchedFileText(int kind, const std::wstring& path) = 0;
    virtual void ClearWatchedNcFile() = 0;
    // The output job writing the work's stock to path in format 4, 8 or 12; whether it
    // started.
    virtual BOOL StartWorkOutput(int format, long work, const std::wstring& path) = 0;
    // The files watched for changes by other programs.
    virtual CTxWatchedFiles& WatchedFiles() = 0;
    // The project load job: the project's files loaded again with the busy bits; FALSE when
    // it could not start.
    virtual BOOL StartLoadProject(DWORD busyFlags, const std::wstring& path, bool applyMachine) = 0;
    // The run reset, as the Reset command does it.
    virtual void ResetRun() = 0;
    // The View command's pane shown (made first where it is made on demand).
    virtual void ShowPaneOfCommand(UINT id) = 0;
    // The macro debugger's panes button: the pane it shows, the one chosen last.
    virtual UINT& MdbgPanesChoice() = 0;
    // The capture the capture button repeats: the one chosen last.
    virtual UINT& CaptureChoice() = 0;
    // A machine definition is in place.
    virtual bool MachineLoaded() const = 0;
    // What the view tools ask of the frame.
    virtual TxViewToolServices ViewToolServices() = 0;
    // The file pane's entry of the order and file kind read again and the pane's list shown
    // anew.
    virtual void FileEntryChanged(int order, int kind) = 0;
    // ---- the pane commands ----
    // The frame's pane the View command id shows (a group's too), null when not made yet.
    virtual CTxDockablePane* PaneOfCommand(UINT id) const = 0;
    // The pane and the view layout the panes and layouts buttons repeat: the ones chosen last.
    virtual UINT& PanesChoice() = 0;
    virtual UINT& LayoutChoice() = 0;
    // The views arranged in the layout of the command, and every view closed.
    virtual void ArrangeViews(UINT layout) = 0;
    virtual void CloseAllViews() = 0;
    // The window docks the panes in their default places anew, or folds the docked ones away.
    virtual void DockPanesAnew() = 0;
    virtual void FoldDockedPanes() = 0;
    // The tool-path pane follows the views' tool-path display.
    virtual void ToolPathDisplayChanged() = 0;

    // The batch and the NC panes.
    // A waiting batch command's countdown of seconds in the status bar; start FALSE ends it
    // (in a batch the next step is posted then).
    virtual void SetBatchCountdown(BOOL start, long seconds) = 0;
    // The index-head library the loaded machine definition names read; its heads count as
    // saved.
    virtual void LoadMachineIndexHeads() = 0;
    // The NC panes' current program is the channel's: the NC commands act on it and save it.
    virtual void SetCurrentChannel(long channel) = 0;
    // The views, the project, the picks and the toolbars the window's commands work on.
    // A new view in the client area unless there are six; false when none was made.
    virtual bool AddView() = 0;
    // Opens or closes views to the layout command's count (never the first) and places them.
    virtual void OnArrangeViews(UINT layout) = 0;
    // The questions whether the works, every channel's program, every tool unit and the
    // machine model are to be saved, in order: IDCANCEL at the first Cancel, else the machine
    // model's answer.
    virtual int QuerySaveAll() = 0;
    // Saves the open project beside itself in the current form (and first in the old form
    // when the settings ask for both), its extension made the form's; the current form's
    // path, empty when no project is open.
    virtual std::wstring SaveProjectBothFormats() = 0;
    // The pick attribute (0, 1 or 2), set in the engine and every view.
    virtual long PickAttribute() const = 0;
    virtual void SetPickAttribute(long attr) = 0;
    // The picks of the sequence so far, and the kind bits of the elements the pick pane
    // showed since it began.
    virtual long PickCount() const = 0;
    virtual long PickedKinds() const = 0;
    // The pick pane (a window once shown), and shown: made and docked first; 1, or 0 when
    // it could not be made.
    virtual CPickWnd& PickPane() = 0;
    virtual int ShowPickPane() = 0;
    // The pick sequence ends as its picks are taken: the program pane shows the last
    // pick's block and the views pick nothing (no tool's mode was on to be told).
    virtual void EndPickSequence() = 0;
    // A toolbar made, loaded or customised loses the buttons of commands the edition lacks,
    // and its special buttons get their menus and combos.
    virtual void PrepareToolBar(CTxToolBarEx& bar) = 0;
    // The bars' and panes' layout kept for the next session.
    virtual void SaveBarStates() = 0;
    // The machine model and the works.
    // A machine model was loaded (the collision check of the model comes with it) or dropped.
    virtual void SetMachineModelLoaded(bool loaded) = 0;
    // Writes the work's stock in the form of the filter slot (4 stock file, 8 STL; another
    // slot writes nothing); the engine's result.
    virtual long SaveWork(int slot, long work, const std::wstring& path, bool showErrors) = 0;
    // After the stock changed: the revolved display's availability, the messages, the error
    // list when the engine holds errors, the views drawn again.
    virtual void AfterStockChange() = 0;

protected:
    ~TxFrameCore() = default;
};

namespace TXBATCH {
class CTxBatch;
} // namespace TXBATCH

// What the frame's run, review and close steps ask of the batch it runs.
class TxBatchRun {
public:
    // The runner; null before a batch was started or opened.
    virtual TXBATCH::CTxBatch* Runner() const = 0;
    // The run command in a batch: a CUT the user stopped runs on, else the next line runs.
    virtual void Resume() = 0;
    // A CUT ended at a stop of its program (M00, M01) and the batch ran on: the batch ends
    // as stopped, since that program did not run to its end.
    virtual bool ProgramStopped() const = 0;
    // The batch waits for the user at the window (choosing its file, or at a CUT the user
    // stopped): standing still is then no sign of an answer nobody gives.
    virtual bool WaitsForUser() const = 0;

protected:
    ~TxBatchRun() = default;
};

class CFrameCommandGroup : public CCmdTarget {
public:
    explicit CFrameCommandGroup(TxFrameCore& core) : m_core(core) {}

    // The interactive window makes its panes (a batch makes none), then hands the toolkit's
    // window their docks.
    virtual void CreatePanes() {}
    virtual void AddDocks(TxFrameLayout&) {}
    // The frame is about to start a run, or a reset of the run.
    virtual void BeforeRun() {}
    virtual void BeforeReset() {}
    // The run about to start is one the views do not draw (a checking run).
    virtual bool KeepsRunUndrawn() const { return false; }
    // A continuous run starts, or has ended (its display ended first).
    virtual void ContinuousRunStarts() {}
    virtual void ContinuousRunEnded() {}
    // The status bar is made: a group's panes take their texts.
    virtual void StatusBarMade() {}
    // The add-ins were loaded or their settings changed.
    virtual void AddInsChanged() {}
    // The frame is going: the group's modeless windows close before the frame's window.
    virtual void FrameClosing() {}
    // The frame's own modeless windows are closed: the group's last ones (those whose windows
    // reach what the others keep) close before the frame's window.
    virtual void LastWindowsClosing() {}
    // In test mode: the item's run has ended, or its project load or the reset before its
    // run has.
    virtual void TestRunEnded() {}
    virtual void TestStepEnded() {}
    // The panes made after the batch pane, and their docks after its dock.
    virtual void CreateLatePanes() {}
    virtual void AddLateDocks(TxFrameLayout&) {}
    // The group's pane that the View command id shows, or null.
    virtual CTxDockablePane* PaneOfCommand(UINT) const { return nullptr; }
    // A machine definition is in place, or is being replaced: the panes take input only
    // while one is.
    virtual void PanesEnabled(bool) {}
    // The project or the machine definition in place goes (or the window closes): what a
    // group keeps per machine is stored.
    virtual void MachineLeaving() {}
    // A project or a machine definition was loaded.
    virtual void ProjectLoaded() {}
    // The programs of the NC channel were opened or read again in its pane.
    virtual void NcProgramsOpened(int /*channel*/) {}
    // After a reset or a stop: the panes show the run as it stands.
    virtual void RunStateShown() {}
    // The views' pick mode became mode; the tools of the bits in leaving lost theirs.
    virtual void PickModeChanged(long /*mode*/, long /*leaving*/) {}
    // A view's pick in the mode succeeded: the tool of the mode takes the picked element.
    virtual void PickTaken(long /*mode*/) {}
    // The batch and the NC panes.
    // The batch's panes, made in a batch run too (in the window after CreatePanes), and
    // their docks after AddDocks; the batch the group runs, or null.
    virtual void CreateBatchPanes() {}
    virtual void AddBatchDocks(TxFrameLayout&) {}
    virtual TxBatchRun* BatchRun() { return nullptr; }
    // The group's NC panes, or null; the one with the focus last takes a command before the
    // active view does (TRUE when it took it).
    virtual CNcStatManager* NcPanes() const { return nullptr; }
    virtual BOOL TakeBeforeViews(UINT, int, void*, bool) { return FALSE; }
    // Shows the group's pane of the View command id (made first where it is made on
    // demand); false when the id is none of its panes'.
    virtual bool ShowPaneOfCommand(UINT) { return false; }
    // Starts the support package of the project's files of these kinds (the file pane's
    // Pack command); false when the group packs none or the package did not start.
    virtual bool StartSupportPackage(const std::vector<int>&) { return false; }

    // The machine model and the works.
    // The project's tool files and programs were read: the group reads the project's files
    // it keeps.
    virtual void ProjectFilesRead() {}
    // A reset (or a project load) put the machine where the run starts: the panes show it.
    virtual void MachineReset() {}
    // A reset of the window ended: what the machine model's check holds is shown as after a
    // load.
    virtual void MachineModelChecked() {}
    // Whether the group's changed documents are saved before they go (Yes saves them):
    // IDYES (also when nothing changed), IDNO or IDCANCEL.
    virtual int QuerySaveChanges() { return IDYES; }
    // A view's pick has been shown in the frame's panes: the group's panes show it too.
    virtual void PickShown() {}

protected:
    CTxshellApp& App() const { return m_core.App(); }

    TxFrameCore& m_core;
};

// A group's map made of its entries, Group::Commands(), with nothing behind them.
template <class Group>
class TxFrameCommandGroup : public CFrameCommandGroup {
public:
    using CFrameCommandGroup::CFrameCommandGroup;

    const TxMessageMap* GetMessageMap() const override
    {
        static const TxMessageMap map{&CCmdTarget::GetThisMessageMap, Group::Commands()};
        return &map;
    }
};
