// Where the toolbars sit in the Qt window: the user's moves reach the bars, and a layout
// exported, imported into a new window and stored for the one after puts every bar back
// on its side, in its row, or floating where it floated.
#include "gui/qt_session.h"

#include <QMainWindow>
#include <QToolBar>

#include <array>
#include <memory>

#include "toolbars/toolbar_layout.h"
#include "frame_wnd.h"
#include "mfc/qt/qt_frame_peer.h"
#include "win_app.h"
#include "support/scratch_folder.h"

namespace {

constexpr std::array<UINT, 6> kBarIds = {129, 477, 543, 550, 555, 635};
constexpr UINT kButtons[] = {33001, 0, 33002};
constexpr const wchar_t* kProfile = L"TxToolBarPlaceTest\\";

// A frame with six toolbars shown in a Qt window; the bars take the stored layout first
// when asked to, as the program's window does at its start.
struct PlacedWindow {
    PlacedWindow(TxQtBackend& qt, bool stored)
    {
        frame.CreateHandle();
        TxFrameLayout layout;
        for (size_t i = 0; i < bars.size(); ++i) {
            bars[i].Create(&frame, kBarIds[i]);
            bars[i].SetWindowText((L"Bar " + std::to_wstring(i)).c_str());
            bars[i].SetButtons(kButtons);
            if (stored)
                bars[i].LoadState(kProfile);
            layout.toolBars.push_back(&bars[i]);
        }
        peer = qt.CreateFramePeer(frame, layout);
        settle(qt);
    }
    ~PlacedWindow()
    {
        peer.reset();
        frame.DestroyWindow();
    }
    void settle(TxQtBackend& qt)
    {
        peer->Refresh();
        qt.ProcessEventsFor(150);
    }
    TxQtFramePeer& qtPeer() const { return static_cast<TxQtFramePeer&>(*peer); }
    QToolBar* toolBar(size_t i) const { return qtPeer().ToolBarOf(kBarIds[i]); }
    Qt::ToolBarArea area(size_t i) const { return qtPeer().Window()->toolBarArea(toolBar(i)); }
    std::vector<CTxToolBarEx*> all()
    {
        std::vector<CTxToolBarEx*> list;
        for (CTxToolBarEx& bar : bars)
            list.push_back(&bar);
        return list;
    }

    CFrameWnd frame;
    std::array<CTxToolBarEx, kBarIds.size()> bars;
    std::unique_ptr<TxFramePeer> peer;
};

// Bar 0 on the top row, bar 1 on a second top row, bar 2 on the left, bar 3 floating at
// (400, 300), bars 4 and 5 on two rows at the bottom, 5 below 4 as fiveBelow says: checked
// in the window, and in the places the bars keep (rows counted from the top).
void expectArranged(const PlacedWindow& w, const char* when, bool fiveBelow)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(w.area(0), Qt::TopToolBarArea);
    EXPECT_EQ(w.area(1), Qt::TopToolBarArea);
    EXPECT_GT(w.toolBar(1)->geometry().top(), w.toolBar(0)->geometry().top()) << "a row of its own";
    EXPECT_EQ(w.area(2), Qt::LeftToolBarArea);
    EXPECT_TRUE(w.toolBar(3)->isFloating());
    EXPECT_TRUE(w.toolBar(3)->isVisible());
    EXPECT_EQ(w.toolBar(3)->geometry().topLeft(), QPoint(400, 300));
    EXPECT_EQ(w.bars[0].GetPlace().recentRowIndex, 0);
    EXPECT_EQ(w.bars[1].GetPlace().recentRowIndex, 1);
    EXPECT_EQ(w.bars[2].GetPlace().recentFrameAlignment, CBRS_ALIGN_LEFT);
    EXPECT_FALSE(w.bars[2].GetPlace().isFloating);
    EXPECT_TRUE(w.bars[3].GetPlace().isFloating);
    EXPECT_EQ(w.bars[3].GetPlace().rectRecentFloat.left, 400);
    EXPECT_EQ(w.bars[3].GetPlace().rectRecentFloat.top, 300);
    EXPECT_EQ(w.area(4), Qt::BottomToolBarArea);
    EXPECT_EQ(w.area(5), Qt::BottomToolBarArea);
    EXPECT_EQ(w.toolBar(5)->geometry().top() > w.toolBar(4)->geometry().top(), fiveBelow);
    EXPECT_EQ(w.bars[5].GetPlace().recentRowIndex, fiveBelow ? 1 : 0);
    EXPECT_EQ(w.bars[4].GetPlace().recentRowIndex, fiveBelow ? 0 : 1);
}

TEST_F(QtTest, AToolBarMovedOrFloatedComesBackThereAfterExportImportAndRestart)
{
    TempFolder folder;
    // the bars' stored layout goes to a settings file of the test's own
    std::unique_ptr<CWinApp> app;
    if (!AfxGetApp()) {
        app = std::make_unique<CWinApp>(L"txshell");
        app->SetSettingsStore(std::make_unique<CTxSettingsStore>(folder.file(L"registry.xml")));
    }
    const std::wstring path = folder.file(L"layout.xml");
    bool fiveBelow = false;
    {
        PlacedWindow first(*qt_, false);
        for (size_t i = 0; i < kBarIds.size(); ++i)
            ASSERT_NE(first.toolBar(i), nullptr);
        QMainWindow& window = *first.qtPeer().Window();
        // as the user's drags end: bar 1 dropped below the top row, bar 2 on the left side,
        // bar 3 torn off into a window of its own
        window.addToolBarBreak(Qt::TopToolBarArea);
        window.addToolBar(Qt::TopToolBarArea, first.toolBar(1));
        window.addToolBar(Qt::LeftToolBarArea, first.toolBar(2));
        window.addToolBar(Qt::BottomToolBarArea, first.toolBar(4));
        window.addToolBarBreak(Qt::BottomToolBarArea);
        window.addToolBar(Qt::BottomToolBarArea, first.toolBar(5));
        QToolBar& torn = *first.toolBar(3);
        torn.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        torn.setGeometry(400, 300, 160, 32);
        torn.show();
        first.settle(*qt_);
        fiveBelow = first.toolBar(5)->geometry().top() > first.toolBar(4)->geometry().top();
        EXPECT_NE(first.toolBar(5)->geometry().top(), first.toolBar(4)->geometry().top()) << "two rows";
        expectArranged(first, "moved by the user", fiveBelow);
        ASSERT_EQ(CTxToolBarsStore(first.all()).WriteXmlFile(path), 1);
    }
    {
        PlacedWindow second(*qt_, false);
        for (size_t i = 0; i < kBarIds.size(); ++i)
            EXPECT_EQ(second.area(i), Qt::TopToolBarArea) << "a new window starts with every bar on top";
        ASSERT_EQ(CTxToolBarsStore(second.all()).ApplyXmlFile(path), 1);
        second.settle(*qt_);
        expectArranged(second, "imported", fiveBelow);
        for (CTxToolBarEx& bar : second.bars)
            ASSERT_TRUE(bar.SaveState(kProfile));
    }
    {
        PlacedWindow third(*qt_, true);
        expectArranged(third, "the next window, from the stored layout", fiveBelow);
        // and back on the top row from the window
        third.qtPeer().Window()->addToolBar(Qt::TopToolBarArea, third.toolBar(3));
        third.toolBar(3)->setWindowFlags(Qt::Widget);
        third.toolBar(3)->show();
        third.settle(*qt_);
        EXPECT_FALSE(third.bars[3].GetPlace().isFloating);
        EXPECT_EQ(third.bars[3].GetPlace().recentFrameAlignment, CBRS_ALIGN_TOP);
        for (CTxToolBarEx& bar : third.bars)
            bar.RemoveStateFromRegistry(kProfile);
    }
}

} // namespace
