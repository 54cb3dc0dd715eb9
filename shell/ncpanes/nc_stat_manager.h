// The NC panes of the five channels: one pane per channel, made when first shown, and the
// state of the one find dialog all editor views share.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ncpanes/nc_pane_host.h"

class CNcStatWnd;
class CNcFindReplace;

// Commands that show the pane of channel 0..4.
constexpr UINT ID_NC_PANE_FIRST = 32773;
constexpr UINT ID_NC_PANE_LAST = 32777;
constexpr int kNcChannels = 5;

// Find options: search forward, whole word, match case.
constexpr int kNcFindForward = 0x1;
constexpr int kNcFindWholeWord = 0x2;
constexpr int kNcFindMatchCase = 0x4;
constexpr size_t kNcFindTextChars = 127;

// The engine objects whose NC line the panes show, each as the engine's selection of it.
constexpr int kNcSourcePicked = 0x1;
constexpr int kNcSourceMessage = 0x2;
constexpr int kNcSourceMarker = 0x4 | 0x8;
constexpr int kNcSourceGraph = 0x10;     // the cutting graph's picked point
constexpr int kNcSourceMacroStack = 0x20; // the macro debugger's call-stack entry
constexpr int kNcSourceHole = 0x40;       // the hole report's current process
constexpr int kNcSourceWorkRecord = 0x80; // the block of the work record loaded last
constexpr int kNcSourceHoleComparison = 0x100;
constexpr int kNcSourceMacroRecorder = 0x200; // the macro recorder's block

class CNcStatManager : public TxDynamic<CNcStatManager, CCmdTarget, "CNcStatManager">, private CNcBufferHost {
public:
    explicit CNcStatManager(CNcPaneHost* host = nullptr);
    ~CNcStatManager() override;
    CNcStatManager(const CNcStatManager&) = delete;
    CNcStatManager& operator=(const CNcStatManager&) = delete;

    CNcPaneHost* Host() const { return m_pHost; }

    // Channel of a show-pane command; the command must be one of them.
    static int ChannelOf(UINT commandId);
    bool CreateChannelPane(UINT commandId);
    // The window docks the made pane (the pane of channel 1, made at start, comes with the
    // window's layout instead).
    void DockPane(UINT commandId);
    void ShowPane(UINT commandId);
    CNcStatWnd* GetPane(int channel) const;
    // How often the pane of the channel was asked to show: each time brings it to the front.
    unsigned long ShowCount(int channel) const;
    int GetActiveChannel() const { return m_nActive; }
    void SetActiveChannel(int channel) { m_nActive = channel; }

    // A command goes to the pane that had the focus last.
    BOOL OnCmdMsg(UINT id, int code, void* extra, bool probeOnly = false) override;

    // Mode 0 replaces the channel's programs, 1 adds, 2 empties the current one; -1 without
    // a pane.
    long OpenFiles(int channel, int mode, const std::vector<std::wstring>& files);
    // -1: all channels; INT_MAX: none.
    void ResetExecLines(int channel);
    // Every pane's run mark goes back to where the next run starts; the texts and their
    // undo stay.
    void ReturnExecLinesToStart();
    // Every pane shows the engine's current block and its status.
    void ShowExecLines();
    // During a run (and when it ends): every pane shows the executing line and its status.
    void FollowRun(bool running);
    void RefreshStatLists(bool clear);
    void UpdateTabLabels();
    void ClearFindHighlight();
    // Shows the line of the engine object the first flag names (the marker first).
    void ShowSourceLine(int flags);

    // The find dialog: its text, options and where it was last placed.
    bool ShowFindDialog(const std::wstring& text);
    void OnFindDialogGone(int left, int top);
    // What the dialog asks: find in the active pane (forward or back by the options), or
    // mark every line holding the text; the count of lines marked.
    void FindFromDialog(const std::wstring& text, int flags);
    int MarkFoundFromDialog(const std::wstring& text, int flags);
    const std::wstring& FindText() const { return m_szFindText; }
    int FindFlags() const { return m_nFindFlags; }
    void SetFind(const std::wstring& text, int flags);
    // The find dialog while it is open, else null.
    CNcFindReplace* OpenFindDialog() const { return m_pFindDlg; }
    int FindDialogLeft() const { return m_ptFindDlg[0]; }
    int FindDialogTop() const { return m_ptFindDlg[1]; }
    // Where the next find dialog opens (-1, -1: at the active pane, as the first one does).
    void SetFindDialogPlace(int left, int top)
    {
        m_ptFindDlg[0] = left;
        m_ptFindDlg[1] = top;
    }

private:
    uint32_t GetUiBusyFlags() const override;

    CNcPaneHost* m_pHost;
    std::array<std::unique_ptr<CNcStatWnd>, kNcChannels> m_panes;
    std::array<unsigned long, kNcChannels> m_shows{};
    int m_nActive = 0;
    std::wstring m_szFindText;
    int m_nFindFlags = kNcFindForward;
    int m_ptFindDlg[2] = {-1, -1};
    // The window of the dialog goes before the dialog.
    void CloseFindDialog();

    std::unique_ptr<CNcFindReplace> m_findDialog;
    CNcFindReplace* m_pFindDlg = nullptr; // while open
};
