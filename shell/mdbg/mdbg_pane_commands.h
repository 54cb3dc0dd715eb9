// The macro debugger's panes: made with the window, docked below the views, shown from the
// View menu and the panes button, told when a program was loaded, reset or stopped, and
// their layout (column pairs and watch expressions) kept per controller dialect in the
// per-user layout file.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/frame_command_group.h"

class CMdbgBasePane;
class CMdbgLocalWnd;
class CMdbgRecorder;
class CMdbgVarWnd;
class CMdbgWatchWnd;
class CMdbgWnd;
class CTxDockablePane;

class CMdbgPaneCommands : public TxFrameCommandGroup<CMdbgPaneCommands> {
public:
    explicit CMdbgPaneCommands(TxFrameCore& core);
    ~CMdbgPaneCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    void CreateLatePanes() override;
    void AddLateDocks(TxFrameLayout& layout) override;
    CTxDockablePane* PaneOfCommand(UINT id) const override;
    void PanesEnabled(bool enabled) override;
    void MachineLeaving() override;
    void ProjectLoaded() override;
    void NcProgramsOpened(int channel) override;
    void RunStateShown() override;

    CMdbgWnd* MdbgStackPane() const { return m_wndMdbg.get(); }
    CMdbgLocalWnd* MdbgLocalPane() const { return m_wndMdbgLocal.get(); }
    CMdbgVarWnd* MdbgVarPane(int index) const { return m_wndMdbgVar[index].get(); }
    CMdbgWatchWnd* MdbgWatchPane(size_t index) const;
    // The macro recorder window, null when none is open; closed before the frame's window goes.
    CMdbgRecorder* MdbgRecorder() const;
    void LastWindowsClosing() override;

private:
    std::vector<CMdbgBasePane*> MdbgBasePanes() const;
    void OnMdbgPaneCommand(UINT id);
    void OnMdbgPanesButton();
    void SetMdbgPanesLoaded(bool loaded);
    // Only the panes on the screen read the engine.
    void UpdateMacroDebuggerPanes();
    void ResetMacroDebuggerPanes();
    void RefreshMacroDebuggerPanes();
    // 1 loads and applies the layout of the current dialect, 0 saves it.
    void StoreMacroDebuggerLayout(int load);
    LRESULT OnMacroVarsChanged(WPARAM, LPARAM);
    LRESULT OnMdbgWatchAdded(WPARAM index, LPARAM);
    // The macro recorder window (from the call-stack pane), one at a time.
    void OnMdbgRecorder();
    LRESULT OnRecorderBreakBlock(WPARAM, LPARAM block);

    std::unique_ptr<CMdbgWnd> m_wndMdbg;
    std::unique_ptr<CMdbgLocalWnd> m_wndMdbgLocal;
    std::unique_ptr<CMdbgVarWnd> m_wndMdbgVar[2];
    std::vector<std::unique_ptr<CMdbgWatchWnd>> m_arrMdbgWatch;
    std::unique_ptr<CMdbgRecorder> m_pMdbgRecorder;
    int32_t m_nMacroId = 0;
    bool m_bPanesLoaded = false;
    // The machine came without a program in channel 1: its layout is applied when one comes.
    bool m_bLayoutWaits = false;
};
