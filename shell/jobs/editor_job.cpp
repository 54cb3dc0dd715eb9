// The external editor's job: the file found, the editor started without a shell, the
// frame's view bit held while it runs.
#include "jobs/editor_job.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cwchar>
#include <thread>
#include <vector>

#include "foundation/shell_status.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "jobs/job_host.h"
#include "jobs/job_strings.h"
#include "modal_host.h"
#include "win_app.h"
#include "plat_text.h"
#include "tx_file_path.h"

// Starts the external editor on a file, either given by path or looked up by kind and channel.
// CTxThreadInvoke::Start prepares the path and the proc and sets the view bit; the proc's Init
// copies what it needs from the action, Run calls TxRunEditor, and End clears the bit and reports
// a failure. The environment declared here is handed on to the editor.
extern char** environ;

namespace {

// Waits for the child so that it leaves no zombie, on a thread of its own when the caller
// does not wait.
int reap(pid_t pid)
{
    int status = 0;
    // A signal can interrupt the wait, so EINTR repeats it; another error ends the loop.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

int TxRunEditor(const std::wstring& editor, const std::wstring& file, bool wait, pid_t* pid)
{
    if (editor.empty() || file.empty())
        return kShellFailed;
    const std::string program = platToUtf8(editor), target = platToUtf8(file);
    // The strings must outlive the spawn, as argv only points into them. Without a shell, a path
    // with spaces stays one argument.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
    // Without wait the file's mode is not touched. With it, 0644 becomes 0444 until the editor
    // ends, and st_mode restores it, also when the spawn fails.
    struct stat before {};
    const bool locked = wait && stat(target.c_str(), &before) == 0 &&
                        chmod(target.c_str(), before.st_mode & ~static_cast<mode_t>(0222)) == 0;
    if (wait && !locked)
        return kShellFailed; // the file could not be made read-only for the editor's time
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed == 0 && pid)
        *pid = child;
    if (failed == 0) {
        if (wait)
            reap(child);
        else
            std::thread([child] { reap(child); }).detach();
    }
    if (locked)
        chmod(target.c_str(), before.st_mode);
    // Zero means the editor was started; its exit status is not looked at.
    return failed == 0 ? 0 : kShellFailed;
}

void CTxThreadInvokeProc::Init()
{
    CTxThreadProc::Init();
    if (!m_pAction)
        return;
    // The base Start must find m_pAction already set, or these values are not taken over.
    m_nWait = m_pAction->m_nWait;
    m_strPath = m_pAction->m_strPath;
}

void CTxThreadInvokeProc::Run()
{
    pid_t pid = 0;
    m_nResult = TxRunEditor(m_strEditor, m_strPath, m_nWait != 0, &pid);
    if (m_pAction)
        m_pAction->m_nEditorPid = pid;
}

// A job given a path directly ignores kind, channel and wait, so it neither waits nor makes the
// file read-only.
CTxThreadInvoke::CTxThreadInvoke(CWnd* owner, bool fromKind, int kind, int channel, int wait, std::wstring path)
    : CTxThreadAction(owner, 0), m_bFromKind(fromKind), m_nKind(fromKind ? kind : -1), m_nChannel(fromKind ? channel : 0),
      m_nWait(fromKind ? wait : 0), m_strPath(std::move(path))
{
}

BOOL CTxThreadInvoke::Start()
{
    TxJobApp* app = txJobApp();
    if (!m_pProc || !app)
        return FALSE;
    if (app->TextEditor().empty()) {
        // the standard choice starts no editor: the user learns where to choose one
        if (!app->InBatchMode())
            AfxMessageBox(TxJobString(IDS_NO_TEXT_EDITOR).c_str(), MB_ICONINFORMATION, IDS_NO_TEXT_EDITOR);
        return FALSE;
    }
    if (m_bFromKind) {
        tagGUIPackParams block{};
        const GuiRegisteredPath path{block};
        path.kind() = m_nKind;
        path.index() = m_nChannel;
        if (guiGetPathName(&block) == -1)
            return FALSE;
        guiFileCloseForReadOnly(m_nKind, m_nChannel);
        m_strPath = path.path();
    }
    CTxFilePath path;
    if (!path.SetPath(m_strPath.c_str()))
        return FALSE;
    m_strPath = path.GetPath();
    auto& proc = static_cast<CTxThreadInvokeProc&>(*m_pProc);
    proc.m_pAction = this;
    proc.m_strEditor = app->TextEditor();
    // Set before the thread starts, so that End cannot clear the bit before it is set; a failed
    // start takes it back.
    app->ViewWord() |= kViewEditorRunning;
    if (CTxThreadAction::Start())
        return TRUE;
    app->ViewWord() &= ~kViewEditorRunning;
    return FALSE;
}

BOOL CTxThreadInvoke::End()
{
    const BOOL ended = CTxThreadAction::End();
    TxJobApp* app = txJobApp();
    if (app)
        app->ViewWord() &= ~kViewEditorRunning;
    if (Result() != 0 && app && !app->InBatchMode()) {
        const std::wstring text = TxJobString(IDS_EDITOR_NOT_STARTED) + L"\n" + app->TextEditor();
        AfxMessageBox(text.c_str(), MB_ICONERROR, IDS_EDITOR_NOT_STARTED);
    }
    return ended;
}
