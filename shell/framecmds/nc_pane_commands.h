// The NC program panes in the main window: the pane manager and the program-number pane,
// what they ask of the frame, and the messages their dialogs send it. The pane that had the
// focus last takes the editor's commands before the active view does.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/frame_command_group.h"
#include "ncpanes/nc_pane_host.h"

class CNcCodeList;
class CNcPgnoWnd;
struct TxDockTabs;

class CNcPaneCommands : public TxFrameCommandGroup<CNcPaneCommands>, public CNcPaneHost {
public:
    explicit CNcPaneCommands(TxFrameCore& core);
    ~CNcPaneCommands() override;

    static std::span<const TxMsgMapEntry> Commands();
    CNcStatManager* NcPanes() const override { return m_pPanes.get(); }
    BOOL TakeBeforeViews(UINT id, int code, void* extra, bool probeOnly) override;
    // The NC pane of channel 1 and the program numbers, and their docks in the window.
    void CreatePanes() override;
    void AddDocks(TxFrameLayout& layout) override;
    CTxDockablePane* PaneOfCommand(UINT id) const override;
    bool ShowPaneOfCommand(UINT id) override;
    // The code list closes before the frame's window.
    void FrameClosing() override;

    // What the NC panes ask of the frame. A batch holds the panes as a job does: they take
    // no edits while one runs.
    uint32_t BusyFlags() const override;
    uint32_t ViewFlags() const override;
    uint32_t ModeFlags() const override;
    HWND MainWindow() const override;
    void ShowErrorList() override;
    void ProgramsChanged(int channel) override;
    void SetCurrentProgram(int channel, int program) override;
    void RedrawViews() override { m_core.RedrawViews(); }
    // The editor's page of the options sheet, as the status list opens it.
    void OpenEditorSettings() override;
    void OpenCodeList() override;
    bool TranslateMainKey(WPARAM, bool, bool) override { return false; }
    std::wstring AskSavePath(int channel) override;
    void DockPane(int channel) override;

    // The channel's pane made, the program the store runs kept; false when cancelled or
    // refused.
    bool CreateChannelPane(int channel);
    // The NC code list while it is open, else null.
    CNcCodeList* CodeList() const;
    CNcPgnoWnd* ProgramNumberPane() const { return m_pPgnoPane.get(); }

private:
    // What the window shows of the channel's pane.
    TxDockTabs PaneDock(int channel);
    // Files dropped on the channel's pane become its programs, the first the one it runs.
    void OpenDroppedFiles(int channel, const std::vector<std::wstring>& paths);
    std::wstring ProgramNumberText();
    void OnShowNcPane(UINT id);
    void OnShowProgramNumbers();
    LRESULT OnNcShowSourceLine(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcExecLineToCaret(WPARAM, LPARAM lParam);
    LRESULT OnNcFindDialogGone(WPARAM wParam, LPARAM);
    LRESULT OnNcFind(WPARAM, LPARAM lParam);
    LRESULT OnNcMarkFound(WPARAM, LPARAM);
    // The find dialog's place for this session and, in the settings file, for the next.
    void KeepFindDialogPlace(int left, int top);

    std::unique_ptr<CNcStatManager> m_pPanes;
    std::unique_ptr<CNcPgnoWnd> m_pPgnoPane;
    std::unique_ptr<CNcCodeList> m_pCodeList;
};
