// The external text editor as a background job: the settings name the editor program, the
// job starts it on one file and, when asked to wait, keeps the frame busy (and the file
// read-only) until the editor exits. The editor is started directly with the program and
// the file as its two arguments, never through a shell, so no character of either can
// change what runs.
#pragma once
#include <atomic>
#include <string>
#include <sys/types.h>

#include "jobs/thread_jobs.h"
#include "foundation/shell_status.h"

// Starts the editor program (a path, or a name looked up in PATH) on the file; with wait
// the call returns when the editor has exited. 0 when the editor started (and, waiting,
// ended), -1 when it could not be started. *pid gets the editor's process id.
int TxRunEditor(const std::wstring& editor, const std::wstring& file, bool wait, pid_t* pid);

class CTxThreadInvoke;

class CTxThreadInvokeProc : public TxDynamic<CTxThreadInvokeProc, CTxThreadProc, "CTxThreadInvokeProc"> {
public:
    // Takes the wait flag, the file and the editor from its action.
    void Init() override;
    void Run() override;

    CTxThreadInvoke* m_pAction = nullptr;
    int m_nWait = 0;
    std::wstring m_strPath;
    std::wstring m_strEditor;
};

class CTxThreadInvoke : public CTxThreadAction {
public:
    // The file of the engine's file kind and channel (fromKind), or the path given.
    CTxThreadInvoke(CWnd* owner, bool fromKind, int kind, int channel, int wait, std::wstring path);

    // FALSE without a work object, without an editor in the settings, or when the engine
    // names no file of the kind.
    BOOL Start() override;
    // Clears the frame's editor bits.
    BOOL End() override;
    int Result() const { return m_pProc ? m_pProc->m_nResult : kShellFailed; }

    bool m_bFromKind;
    int m_nKind;
    int m_nChannel;
    int m_nWait;
    std::wstring m_strPath;
    std::atomic<pid_t> m_nEditorPid{0}; // written by the worker
};

// The bit of the frame's view word while the editor job runs.
constexpr DWORD kViewEditorRunning = 0x80000000;
