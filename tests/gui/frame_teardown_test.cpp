// A frame window's pane of tabs shows each page view in a widget of its own, which the Qt
// back-end would otherwise delete only when its loop next runs. The frame frees its panes'
// views right after its window, and a pane may drop a view before the tabs are read again:
// no widget may reach a view after either is gone.
#include "gui/qt_session.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>

#include <memory>

#include "frame_wnd.h"
#include "mfc/qt/qt_frame_peer.h"
#include "view.h"

namespace {

struct TabsFixture {
    explicit TabsFixture(TxQtBackend& qt)
    {
        frame.CreateHandle();
        TxFrameLayout layout;
        TxDockTabs tabs;
        tabs.title = L"Pages";
        tabs.count = [this] { return view ? 1 : 0; };
        tabs.label = [](int) { return std::wstring(L"Channel 1"); };
        tabs.page = [this](int) { return view.get(); };
        tabs.current = [] { return 0; };
        tabs.shown = [] { return true; };
        layout.tabPanes.push_back(tabs);
        peer = qt.CreateFramePeer(frame, layout);
        peer->Refresh();
    }
    ~TabsFixture()
    {
        peer.reset();
        frame.DestroyWindow();
    }
    CFrameWnd frame;
    std::unique_ptr<CView> view = std::make_unique<CView>();
    std::unique_ptr<TxFramePeer> peer;
};

// Ends the deletions Qt put off, as the next turn of its loop would.
void runPutOffDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST_F(QtTest, APageViewIsLetGoByTheFrameWindowBeforeTheFrameFreesIt)
{
    TabsFixture fixture(*qt_);
    ASSERT_NE(fixture.view->GetPeer(), nullptr) << "the tabs show the view in a widget";
    fixture.peer.reset();
    // Still pointing at its widget here, the view would call a deleted widget, and the
    // widget's own deletion would read the view the frame frees next.
    EXPECT_EQ(fixture.view->GetPeer(), nullptr);
    fixture.view.reset();
    runPutOffDeletions();
}

// The fault in this one is a read of freed memory: it shows under AddressSanitizer.
TEST_F(QtTest, APageWhoseViewWasFreedFirstDoesNotReachItWhenItGoes)
{
    TabsFixture fixture(*qt_);
    ASSERT_NE(fixture.view->GetPeer(), nullptr);
    fixture.view.reset(); // the pane dropped its view; the tabs are read again only later
    fixture.peer->Refresh();
    runPutOffDeletions();
    fixture.view = std::make_unique<CView>();
    fixture.peer->Refresh();
    EXPECT_NE(fixture.view->GetPeer(), nullptr);
    fixture.view.reset();
    fixture.peer.reset();
    runPutOffDeletions();
}

} // namespace
