#include "cmd_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_wnd.h"
#include "win_app.h"

namespace {

constexpr UINT kCmdOpen = 32800;
constexpr UINT kCmdRun = 32832;
constexpr UINT kCmdStop = 32833;
constexpr UINT kCmdAbout = 57664;
constexpr UINT kCmdChannelFirst = 32773;
constexpr UINT kCmdChannelLast = 32777;
constexpr UINT kCmdNoHandler = 40000;
constexpr UINT kMsgProgress = 1527;
UINT g_registeredReset = 0; // handed out at run time, as a registered message is

// Each handler writes what it saw, so a test reads who handled what.
std::vector<std::string> g_calls;

class CTestApp : public TxDynamic<CTestApp, CWinApp, "CTestApp"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        return msgmap::Chain<CTestApp, CWinApp>({
            msgmap::OnCommand<&CTestApp::OnAbout>(kCmdAbout),
            msgmap::OnCommand<&CTestApp::OnOpen>(kCmdOpen),
        });
    }
    void OnAbout() { g_calls.push_back("app about"); }
    void OnOpen() { g_calls.push_back("app open"); }
};

// A base frame whose map the test frame chains to.
class CBaseFrame : public TxDynamic<CBaseFrame, CFrameWnd, "CBaseFrame"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        return msgmap::Chain<CBaseFrame, CFrameWnd>({
            msgmap::OnCommand<&CBaseFrame::OnStop>(kCmdStop),
            msgmap::OnMessage<&CBaseFrame::OnProgress>(kMsgProgress),
        });
    }
    void OnStop() { g_calls.push_back("base stop"); }
    LRESULT OnProgress(WPARAM, LPARAM) { return -1; }
};

class CTestFrame : public TxDynamic<CTestFrame, CBaseFrame, "CTestFrame"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        return msgmap::Chain<CTestFrame, CBaseFrame>({
            msgmap::OnWmCreate<&CTestFrame::OnCreate>(),
            msgmap::OnWmTimer<&CTestFrame::OnTimer>(),
            msgmap::OnWmClose<&CTestFrame::OnClose>(),
            msgmap::OnMessage<&CTestFrame::OnProgress>(kMsgProgress),
            msgmap::OnRegistered<&CTestFrame::OnResetToolbar>(g_registeredReset),
            msgmap::OnCommand<&CTestFrame::OnRun>(kCmdRun),
            msgmap::OnCommandRange<&CTestFrame::OnChannel>(kCmdChannelFirst, kCmdChannelLast),
            msgmap::OnUpdate<&CTestFrame::OnUpdateRun>(kCmdRun),
            msgmap::OnUpdateRange<&CTestFrame::OnUpdateChannel>(kCmdChannelFirst, kCmdChannelLast),
        });
    }

    int OnCreate(LPCREATESTRUCT create)
    {
        g_calls.push_back("create " + std::to_string(create ? reinterpret_cast<intptr_t>(create->lpCreateParams) : -1));
        return failCreate ? -1 : 0;
    }
    void OnTimer(UINT_PTR id) { g_calls.push_back("timer " + std::to_string(id)); }
    void OnClose() { g_calls.push_back("close"); }
    LRESULT OnProgress(WPARAM percent, LPARAM) { return static_cast<LRESULT>(percent) * 2; }
    LRESULT OnResetToolbar(WPARAM toolbar, LPARAM) { return static_cast<LRESULT>(toolbar) + 1; }
    void OnRun() { g_calls.push_back("frame run"); }
    void OnChannel(UINT id) { g_calls.push_back("frame channel " + std::to_string(id - kCmdChannelFirst + 1)); }
    void OnUpdateRun(CCmdUI* ui) { ui->Enable(!busy); }
    void OnUpdateChannel(CCmdUI* ui)
    {
        ui->Enable(TRUE);
        ui->SetCheck(ui->m_nID == activeChannel ? 1 : 0);
    }

    bool failCreate = false;
    bool busy = false;
    UINT activeChannel = kCmdChannelFirst + 1;
};

// A child frame that handles the run command itself while it is active.
class CTestChild : public TxDynamic<CTestChild, CFrameWnd, "CTestChild"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        return msgmap::Chain<CTestChild, CFrameWnd>({
            msgmap::OnCommand<&CTestChild::OnRun>(kCmdRun),
            msgmap::OnUpdate<&CTestChild::OnUpdateRun>(kCmdRun),
        });
    }
    void OnRun() { g_calls.push_back("child run"); }
    void OnUpdateRun(CCmdUI* ui) { ui->SetCheck(1); }
};

class MessageMap : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    std::vector<std::string> Command(UINT id)
    {
        g_calls.clear();
        LRESULT result = 0;
        handled = frame.OnWndMsg(WM_COMMAND, id, 0, &result);
        return g_calls;
    }

    CTestApp app;
    CTestFrame frame;
    CTestChild child;
    BOOL handled = FALSE;
};

using Calls = std::vector<std::string>;

TEST_F(MessageMap, WindowMessagesReachTheirTypedHandlers)
{
    LRESULT result = 0;
    CREATESTRUCTW create{reinterpret_cast<void*>(42), nullptr, nullptr};
    EXPECT_TRUE(frame.OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), &result));
    EXPECT_EQ(result, 0);
    frame.failCreate = true;
    EXPECT_TRUE(frame.OnWndMsg(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create), &result));
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(frame.OnWndMsg(WM_TIMER, 13, 0, &result));
    EXPECT_TRUE(frame.OnWndMsg(WM_CLOSE, 0, 0, &result));
    EXPECT_EQ(g_calls, (Calls{"create 42", "create 42", "timer 13", "close"}));

    // The derived map's entry hides the base class's entry for the same message.
    EXPECT_TRUE(frame.OnWndMsg(kMsgProgress, 30, 0, &result));
    EXPECT_EQ(result, 60);
    CBaseFrame base;
    EXPECT_TRUE(base.OnWndMsg(kMsgProgress, 30, 0, &result));
    EXPECT_EQ(result, -1);

    result = 99;
    EXPECT_FALSE(frame.OnWndMsg(WM_USER + 77, 0, 0, &result));
    EXPECT_EQ(result, 99);
}

TEST_F(MessageMap, RegisteredMessageMatchesOnlyOnceItsNumberIsKnown)
{
    LRESULT result = 0;
    g_registeredReset = 0;
    EXPECT_FALSE(frame.OnWndMsg(0, 5, 0, &result)); // an unset number matches nothing
    g_registeredReset = 0xC123;
    EXPECT_TRUE(frame.OnWndMsg(0xC123, 5, 0, &result));
    EXPECT_EQ(result, 6);
    g_registeredReset = 0;
}

// A command goes to the active child, then the frame (its own map, then its base's), then
// the application; the first handler ends the route.
TEST_F(MessageMap, CommandsRouteChildThenFrameThenApplication)
{
    struct Case {
        UINT id;
        bool childActive;
        Calls expected;
    };
    const Case cases[] = {
        {kCmdRun, false, {"frame run"}},
        {kCmdRun, true, {"child run"}},
        {kCmdStop, true, {"base stop"}},
        {kCmdAbout, true, {"app about"}},
        {kCmdOpen, false, {"app open"}},
        {kCmdNoHandler, true, {}},
    };
    for (const Case& c : cases) {
        frame.SetActiveChild(c.childActive ? &child : nullptr);
        EXPECT_EQ(Command(c.id), c.expected) << c.id << (c.childActive ? " with child" : "");
        EXPECT_EQ(handled, !c.expected.empty()) << c.id;
    }
    // The active child routes to the application only through its frame: once.
    frame.SetActiveChild(&child);
    EXPECT_EQ(Command(kCmdAbout), Calls{"app about"});
    g_calls.clear();
    EXPECT_FALSE(child.OnCmdMsg(kCmdAbout, CN_COMMAND, nullptr));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MessageMap, CommandRangeHandlerGetsTheIdAndNothingOutsideTheRange)
{
    EXPECT_EQ(Command(kCmdChannelFirst), Calls{"frame channel 1"});
    EXPECT_EQ(Command(kCmdChannelLast), Calls{"frame channel 5"});
    EXPECT_EQ(Command(kCmdChannelFirst - 1), Calls{});
    EXPECT_FALSE(handled);
    EXPECT_EQ(Command(kCmdChannelLast + 1), Calls{});
}

TEST_F(MessageMap, UpdateHandlersSetStateAndOtherwiseCommandHandlersDecide)
{
    struct Case {
        UINT id;
        bool busy;
        bool childActive;
        bool enabled;
        int checked;
    };
    const Case cases[] = {
        {kCmdRun, false, false, true, 0},
        {kCmdRun, true, false, false, 0},
        {kCmdRun, true, true, true, 1},  // the child's handler only checks; it has a command handler
        {kCmdStop, true, false, true, 0}, // no update handler, but a command handler
        {kCmdAbout, true, false, true, 0}, // handled by the application
        {kCmdNoHandler, false, false, false, 0},
        {kCmdChannelFirst, false, false, true, 0},
        {kCmdChannelFirst + 1, false, false, true, 1},
    };
    for (const Case& c : cases) {
        frame.busy = c.busy;
        frame.SetActiveChild(c.childActive ? &child : nullptr);
        g_calls.clear();
        const CCmdUIProbe probe = CCmdUIProbe::Query(frame, c.id);
        EXPECT_EQ(probe.enabled, c.enabled) << c.id << " busy " << c.busy;
        EXPECT_EQ(probe.checked, c.checked) << c.id;
        EXPECT_TRUE(g_calls.empty()) << "an update must not run the command " << c.id;
    }
    // Without disable-if-no-handler a command nobody handles keeps its state.
    EXPECT_TRUE(CCmdUIProbe::Query(frame, kCmdNoHandler, FALSE).enabled);
}

TEST(Application, IsReachableOnlyWhileItLives)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CTestApp app;
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

} // namespace
