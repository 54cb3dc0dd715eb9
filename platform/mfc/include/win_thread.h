// Worker threads started the way the GUI starts them (AfxBeginThread), on std::thread.
// The layer counts the workers that still run and joins every worker when the program
// ends: a worker still running then is a bug, reported before it is waited for.
#pragma once
#include "cmd_target.h"

using AFX_THREADPROC = UINT (*)(void* param);

class CWinThread : public TxDynamic<CWinThread, CCmdTarget, "CWinThread"> {
public:
    // The worker's result once it has ended.
    UINT m_nExitCode = 0;
};

// Starts proc(param) on a new thread. The object belongs to the layer and goes once the
// worker has ended and a later call or AfxJoinAllThreads has reaped it, so keep it only
// while the worker runs. Null when no thread could be started.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, void* param);
// Workers started and not yet ended.
int AfxLiveThreadCount();
// Waits for every worker. Returns how many still ran when called (0 at a clean exit);
// each of them is reported on standard error.
int AfxJoinAllThreads();
