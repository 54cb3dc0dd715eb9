// The main frame's services to the view tools and the views' pick and lock words.
#include "app/main_frame.h"

#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "filedlg/shape_file_dialog.h"
#include "filedlg/tx_file_dialog.h"
#include "panes/file_view.h"

// Gives the view tools a bundle of callbacks into the frame, and writes pick words and lock flags
// straight into the views held in m_views. Most callbacks capture the frame itself, so the bundle
// must not be called once the frame is gone; the three path choosers capture nothing. The flag
// changes touch stored words only, while a new pick mode also refreshes each view's shade state.
TxViewToolServices CMainFrame::ViewToolServices()
{
    TxViewToolServices services;
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    services.setViewsPickMode = [this](long word) { SetViewsPickMode(word); };
    services.redrawViews = [this] { RedrawViews(); };
    services.leavePickMode = [this] { SetPickMode(0, true); };
    services.showErrors = [this] { App().ShowErrorList(); };
    services.updateMessages = [this] {
        if (m_wndMessage.IsCreated())
            m_wndMessage.UpdateMessages();
    };
    services.chooseOpenPath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(TRUE, parent, kind, proposal);
    };
    services.chooseShapeFile = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseShapeFileToLoad(parent, kind, proposal);
    };
    services.chooseSavePath = [](CWnd* parent, int kind, const std::wstring& proposal) {
        return TxChooseEnginePath(FALSE, parent, kind, proposal);
    };
    return services;
}

void CMainFrame::SetViewsPickMode(long word)
{
    for (const auto& view : m_views) {
        view->m_lPickMode = word;
        view->UpdateShadeState();
    }
}

// Clears before it sets, so a bit in both masks ends up set: flags 6 with clear 2 and set 10 give
// 14.
void CMainFrame::ChangeAllViewFlags(unsigned long clear, unsigned long set)
{
    for (const auto& view : m_views)
        view->m_lLockFlags = set | (view->m_lLockFlags & ~clear);
}

void CMainFrame::ChangeUnlockedViewFlags(unsigned long clear, unsigned long set)
{
    // Views with kDispMachine are passed over for clearing as well as for setting.
    for (const auto& view : m_views)
        if (!(view->m_lDispFlags & kDispMachine))
            view->m_lLockFlags = set | (view->m_lLockFlags & ~clear);
}

void CMainFrame::FileEntryChanged(int order, int kind)
{
    if (!m_pFileView)
        return;
    m_pFileView->UpdateFileEntry(order, kind, 0);
    m_pFileView->RefreshList();
}
