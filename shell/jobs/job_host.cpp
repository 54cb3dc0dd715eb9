// The jobs find the program's sides through the application and its main window, which
// derive from them.
#include "jobs/job_host.h"

#include "win_app.h"

TxJobApp* txJobApp() { return dynamic_cast<TxJobApp*>(AfxGetApp()); }

TxJobFrame* txJobFrame(bool withWindow)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || (withWindow && !main->GetSafeHwnd()))
        return nullptr;
    return dynamic_cast<TxJobFrame*>(main);
}
