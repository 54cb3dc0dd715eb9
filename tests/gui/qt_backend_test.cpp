// The Qt back-end's pump, timers and modal loops over the layer's message queue.
#include "gui/qt_session.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QToolBar>
#include <QTreeWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <cstdio>
#include <thread>
#include <vector>

#include "jobs/thread_jobs.h"
#include "file_dialog.h"
#include "form_dialog.h"
#include "string_table.h"
#include "win_app.h"
#include "property_grid.h"
#include "mfc/qt/qt_frame_peer.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// A window that records what reaches it on the GUI thread.
struct Recorder {
    Recorder()
    {
        hwnd = platCreateWindow([this](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
            if (message == WM_APP)
                seen.push_back(static_cast<long>(wParam));
            if (message == WM_TIMER)
                ++ticks;
            return 0;
        });
    }
    ~Recorder() { DestroyWindow(hwnd); }
    HWND hwnd;
    std::vector<long> seen;
    int ticks = 0;
};

using QtPump = QtTest;

TEST_F(QtPump, ABurstFromAWorkerArrivesInOrderWhileQtEventsStillRun)
{
    constexpr long kBurst = 100000; // long enough to outlast a few of the timer's periods
    Recorder window;
    // Qt's own 5 ms timer stands in for input: it must keep firing during the burst.
    QElapsedTimer clock;
    clock.start();
    qint64 lastQtTick = 0, longestGap = 0;
    int qtTicksDuringBurst = 0;
    QTimer input;
    QObject::connect(&input, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (!window.seen.empty() && window.seen.size() < kBurst) {
            ++qtTicksDuringBurst;
            longestGap = std::max(longestGap, now - lastQtTick);
        }
        lastQtTick = now;
    });
    input.start(5);
    const TxPumpStats before = qt_->PumpStats();
    std::thread worker([&] {
        for (long i = 0; i < kBurst; ++i)
            PostMessageW(window.hwnd, WM_APP, i, 0);
    });
    const qint64 burstStart = clock.elapsed();
    qt_->ProcessEventsFor(20000, [&] { return window.seen.size() == kBurst; });
    worker.join();
    const qint64 drained = clock.elapsed();
    const TxPumpStats after = qt_->PumpStats();

    ASSERT_EQ(window.seen.size(), static_cast<size_t>(kBurst));
    for (long i = 0; i < kBurst; ++i)
        ASSERT_EQ(window.seen[i], i) << "posting order";
    EXPECT_GT(after.fullBatches, before.fullBatches) << "a burst is cut into batches";
    EXPECT_LT(after.wakes - before.wakes, kBurst / 4) << "one pending wake absorbs the posts behind it";
    // a burst drained within two of the timer's periods leaves it no room to fire
    if (drained - burstStart >= 10)
        EXPECT_GT(qtTicksDuringBurst, 0) << "Qt events run between batches";
    std::printf("[pump] batch %d: %ld messages in %lld ms, %ld wakes, Qt timer ran %d times during the burst, "
                "longest gap %lld ms\n",
                TxQtBackend::kPumpBatch, kBurst, static_cast<long long>(drained), after.wakes - before.wakes,
                qtTicksDuringBurst, static_cast<long long>(longestGap));
}

TEST_F(QtPump, TimersTickUntilKilledAndGoWithTheirWindow)
{
    auto window = std::make_unique<Recorder>();
    ASSERT_EQ(SetTimer(window->hwnd, 7, 10, nullptr), 7u);
    qt_->ProcessEventsFor(300);
    const int ticks = window->ticks;
    EXPECT_GE(ticks, 10) << "a 10 ms timer over 300 ms";
    EXPECT_LE(ticks, 31);
    std::printf("[timer] 10 ms timer: %d ticks in 300 ms\n", ticks);

    EXPECT_TRUE(KillTimer(window->hwnd, 7));
    qt_->ProcessEventsFor(60);
    EXPECT_EQ(window->ticks, ticks) << "no tick after KillTimer";

    SetTimer(window->hwnd, 8, 10, nullptr);
    window.reset(); // DestroyWindow drops the timer; its Qt timer must go too
    qt_->ProcessEventsFor(60);
}

TEST_F(QtPump, ATimerWaitsForAnEmptyQueue)
{
    Recorder window;
    std::vector<UINT> order;
    const HWND probe = platCreateWindow([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        order.push_back(message);
        return 0;
    });
    SetTimer(probe, 1, 10, nullptr);
    qt_->ProcessEventsFor(30); // the timer is due now
    order.clear();
    for (int i = 0; i < 3 * TxQtBackend::kPumpBatch; ++i)
        PostMessageW(probe, WM_APP, 0, 0);
    qt_->ProcessEventsFor(500, [&] { return order.size() > static_cast<size_t>(3 * TxQtBackend::kPumpBatch); });
    DestroyWindow(probe);
    ASSERT_GT(order.size(), static_cast<size_t>(3 * TxQtBackend::kPumpBatch));
    const auto firstTimer = std::find(order.begin(), order.end(), WM_TIMER);
    EXPECT_EQ(std::count(order.begin(), firstTimer, WM_APP), 3 * TxQtBackend::kPumpBatch)
        << "every posted message before the first WM_TIMER";
}

using QtModal = QtTest;

TEST_F(QtModal, AMessageBoxKeepsThePumpRunningAndGivesTheButtonPressed)
{
    Recorder window;
    std::thread worker([&] {
        for (long i = 0; i < 50; ++i)
            PostMessageW(window.hwnd, WM_APP, i, 0);
    });
    size_t seenWhileOpen = 0;
    QTimer::singleShot(300, [&] {
        seenWhileOpen = window.seen.size();
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->defaultButton()->click();
    });
    qt_->SetPolicy(TxModalPolicy::Unattended); // a real, unscripted box: the timer presses its default
    const int answer = qt_->MessageBox(L"Go on?", MB_YESNO | MB_DEFBUTTON2, 4711);
    worker.join();
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(seenWhileOpen, 50u) << "the posts were handed on inside the box's loop";

    qt_->SetPolicy(TxModalPolicy::Strict);
    const struct {
        UINT type;
        int scripted;
        int expected;
    } scripts[] = {{MB_YESNOCANCEL, IDCANCEL, IDCANCEL}, {MB_OKCANCEL, IDOK, IDOK}, {MB_OK, IDRETRY, IDRETRY}};
    for (const auto& s : scripts) {
        qt_->ScriptBox(4712, s.scripted);
        EXPECT_EQ(qt_->MessageBox(L"Scripted", s.type, 4712), s.expected) << s.type;
    }
}

// A modeless form that takes its own window away from inside its handlers, as a dialog does
// whose Cancel ends the pick mode that its owner closes it for.
constexpr UINT kSelfClosing = 0x7C00, kCloseButton = 0x7C01;
constexpr TxFormItem kSelfClosingItems[] = {{kCloseButton, TxFormKind::PushButton, 0, 0, 0}};
[[maybe_unused]] const bool g_selfClosingAdded = (AfxAddFormLayout({kSelfClosing, 0, kSelfClosingItems}), true);

class SelfClosing : public CTxFormDialog {
public:
    SelfClosing() : CTxFormDialog(kSelfClosing) {}
    void OnOK() override
    {
        CTxFormDialog::OnOK();
        AfxGetBackend().CloseModeless(*this);
    }
    void OnCancel() override
    {
        CTxFormDialog::OnCancel();
        AfxGetBackend().CloseModeless(*this);
    }
    void OnButton(UINT id) override
    {
        if (id == kCloseButton)
            OnCancel();
    }
};

TEST_F(QtModal, AModelessFormMayCloseItsOwnWindowFromItsCancelEscapeOrButtons)
{
    const auto shownForm = []() -> QDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<QDialog*>(widget);
                form && form->isVisible() && form->findChild<QWidget*>(QString::number(kCloseButton)))
                return form;
        return nullptr;
    };
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
    } cases[] = {
        {"Cancel", [](QDialog& form) { QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton); }},
        {"OK", [](QDialog& form) { QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton); }},
        {"Escape", [](QDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"its own button",
         [](QDialog& form) {
             QTest::mouseClick(form.findChild<QPushButton*>(QString::number(kCloseButton)), Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto dialog = std::make_unique<SelfClosing>();
        dialog->CreateHandle();
        qt_->ShowModeless(*dialog);
        QDialog* form = shownForm();
        ASSERT_NE(form, nullptr);
        c.close(*form);
        EXPECT_TRUE(dialog->IsEnded());
        EXPECT_EQ(shownForm(), nullptr);
        dialog.reset(); // the dialog goes before its window's deferred delete has run
        qt_->ProcessEventsFor(50);
    }
}

// A dialog's job: the worker waits until the test lets it go.
std::atomic<bool> g_letGo{false};
class CWaitingProc : public TxDynamic<CWaitingProc, CTxThreadProc, "CWaitingProc"> {
public:
    void Run() override
    {
        while (!g_letGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_nResult = 7;
    }
};

TEST_F(QtModal, TheProgressDialogShowsTheJobsStatusAndClosesOnlyWhenItIsDone)
{
    static const TxStringEntry strings[] = {{IDS_TX_CANCEL, L"Cancel"}, {20179, L"Reading the shape"}};
    AfxAddStrings(strings);
    g_letGo = false;
    CTxProgress progress;
    progress.m_bShowCancel = 1;
    auto* action = new CTxStdThreadAction(&progress, TRUE, 1, 20179);
    ASSERT_TRUE(action->CreateProc(CWaitingProc::RuntimeClass()));
    QString title;
    bool openAfterEscape = false, barRuns = false;
    QTimer::singleShot(300, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        title = shown->windowTitle();
        auto* bar = shown->findChild<QProgressBar*>();
        barRuns = bar && bar->minimum() == 0 && bar->maximum() == 0;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(shown, &escape);
        shown->findChild<QPushButton*>()->click();
        QEvent help(QEvent::EnterWhatsThisMode); // the caption's help button
        QApplication::sendEvent(shown, &help);
        QTimer::singleShot(100, [&, shown] {
            openAfterEscape = shown->isVisible();
            g_letGo = true;
        });
    });
    CWinApp app(L"txshell");
    EXPECT_EQ(progress.DoModal(action), IDOK);
    ASSERT_EQ(app.HelpRequests().size(), 1u);
    EXPECT_EQ(app.HelpRequests().front().data, 0x2031Fu) << "the topic of template 799";
    EXPECT_EQ(title, QStringLiteral("Reading the shape"));
    EXPECT_TRUE(barRuns) << "a running indicator";
    EXPECT_TRUE(openAfterEscape) << "Esc and Cancel leave it open";
    EXPECT_EQ(static_cast<CTxStdThreadAction*>(progress.Action())->Proc()->m_nResult, 7);
}

TEST_F(QtModal, TheFileDialogIsAnsweredFromInsideItsLoop)
{
    const std::wstring project = platFromUtf8(TX_EXAMPLES_DIR) + L"/job.prjx";
    const struct {
        INT_PTR answer;
        INT_PTR expected;
        size_t paths;
    } cases[] = {{IDOK, IDOK, 1}, {IDCANCEL, IDCANCEL, 0}};
    for (const auto& c : cases) {
        bool insideDialog = false;
        qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
            insideDialog = QApplication::activeModalWidget() != nullptr;
            static_cast<CFileDialog&>(shown).m_paths = {project};
            return c.answer;
        });
        CFileDialog dialog;
        dialog.m_strFilter = L"All files (*.*)|*|Projects (*.prjx)|*.prjx|";
        dialog.m_nFilterIndex = 2;
        EXPECT_EQ(dialog.DoModal(), c.expected);
        EXPECT_TRUE(insideDialog) << "the real QFileDialog was up";
        ASSERT_EQ(dialog.m_paths.size(), c.paths);
        if (c.paths) {
            EXPECT_EQ(dialog.GetPathName(), project);
            EXPECT_EQ(dialog.m_nFilterIndex, 2) << "the filter shown";
        }
    }
    // nobody answers: Strict reports it and the dialog is cancelled
    std::vector<std::wstring> failures;
    qt_->SetStrictFailure([&](const std::wstring& what) { failures.push_back(what); });
    CFileDialog unanswered;
    EXPECT_EQ(unanswered.DoModal(), IDCANCEL);
    EXPECT_EQ(failures.size(), 1u);
}

// A save dialog completes a name typed without extension with the default extension only
// under the preselected filter; under another the name stays as typed.
TEST_F(QtModal, TheSaveDialogsDefaultExtensionBelongsToThePreselectedFilter)
{
    const TempFolder folder{"txshell-save-"};
    const struct {
        int chosenFilter;
        const wchar_t* result;
    } cases[] = {{2, L"copy.prjx"}, {1, L"copy"}};
    for (const auto& c : cases) {
        qt_->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& shown) {
            auto& files = static_cast<CFileDialog&>(shown);
            files.m_nFilterIndex = c.chosenFilter;
            files.m_paths = {folder.file(L"copy")};
            return IDOK;
        });
        CFileDialog dialog;
        dialog.m_bOpen = false;
        dialog.m_strFilter = L"Old projects (*.prj)|*.prj|Projects (*.prjx)|*.prjx|";
        dialog.m_strDefExt = L"prjx";
        dialog.m_nFilterIndex = 2;
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.chosenFilter;
        EXPECT_EQ(dialog.GetPathName(), folder.file(c.result)) << c.chosenFilter;
        EXPECT_EQ(dialog.m_nFilterIndex, c.chosenFilter);
    }
}

} // namespace

namespace {

// A property grid shown as a dock: a row the user activates is reported by its index in the
// grid's rows, so the frame can press that item's button.
TEST_F(QtTest, AnActivatedGridRowIsReportedByItsRow)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateHandle());
    CMFCPropertyGridCtrl grid;
    auto* group = new CMFCPropertyGridProperty(L"Pick 1");
    group->AddSubItem(new CMFCPropertyGridProperty(L"Kind", L"Work", L""));
    group->AddSubItem(new CTxPropertyGridProperty(L"Start point", L"1, 2, 3", 1, 2, 3));
    grid.AddProperty(group);
    std::vector<size_t> activated;
    TxFrameLayout layout;
    TxDockGrid pane;
    pane.title = L"Pick";
    pane.grid = &grid;
    pane.shown = [] { return true; };
    pane.activated = [&](size_t row) { activated.push_back(row); };
    layout.gridPanes.push_back(pane);
    auto peer = qt_->CreateFramePeer(frame, layout);
    ASSERT_NE(peer, nullptr);
    peer->Refresh();
    auto* qtPeer = static_cast<TxQtFramePeer*>(peer.get());
    QTreeWidget* tree = nullptr;
    for (QDockWidget* dock : qtPeer->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle() == QStringLiteral("Pick"))
            tree = qobject_cast<QTreeWidget*>(dock->widget());
    ASSERT_NE(tree, nullptr) << "without buttons the grid is the dock's widget";
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* start = tree->topLevelItem(0)->child(1);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(0), QStringLiteral("Start point"));
    emit tree->itemActivated(start, 1);
    emit tree->itemActivated(tree->topLevelItem(0), 0);
    EXPECT_EQ(activated, (std::vector<size_t>{2, 0}));
    EXPECT_TRUE(grid.ShownProperty(2)->HasButton());
    EXPECT_FALSE(grid.ShownProperty(1)->HasButton());
    peer.reset();
    frame.DestroyWindow();
}

constexpr UINT kGridCmdOn = 33016, kGridCmdOff = 33018;

// Takes the grid dock's toolbar commands; the second one is off.
class GridDockTarget : public TxDynamic<GridDockTarget, CCmdTarget, "GridDockTarget"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnCommandRange<&GridDockTarget::OnCommand>(kGridCmdOn, kGridCmdOff),
            msgmap::OnUpdate<&GridDockTarget::OnUpdateOff>(kGridCmdOff),
        };
        static constexpr TxMessageMap map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    void OnCommand(UINT id) { commands.push_back(id); }
    void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    std::vector<UINT> commands;
};

// A grid dock with a toolbar: its buttons take their state from the target and send it their
// commands, and the close box tells the pane's owner, so that the dock stays closed.
TEST_F(QtTest, AGridDocksToolBarFollowsItsTargetAndItsCloseBoxHidesThePane)
{
    CFrameWnd frame;
    ASSERT_TRUE(frame.CreateHandle());
    CMFCPropertyGridCtrl grid;
    grid.AddProperty(new CMFCPropertyGridProperty(L"Reference"));
    GridDockTarget target;
    bool shown = true;
    TxFrameLayout layout;
    TxDockGrid pane;
    pane.title = L"Pick";
    pane.grid = &grid;
    pane.shown = [&] { return shown; };
    pane.closed = [&] { shown = false; };
    pane.buttons = {{kGridCmdOn, L"Standard point"}, {kGridCmdOff, L"Take the picks"}};
    pane.target = &target;
    layout.gridPanes.push_back(pane);
    auto peer = qt_->CreateFramePeer(frame, layout);
    ASSERT_NE(peer, nullptr);
    peer->Refresh();
    auto* qtPeer = static_cast<TxQtFramePeer*>(peer.get());
    QDockWidget* dock = nullptr;
    for (QDockWidget* d : qtPeer->Window()->findChildren<QDockWidget*>())
        if (d->windowTitle() == QStringLiteral("Pick"))
            dock = d;
    ASSERT_NE(dock, nullptr);
    ASSERT_NE(dock->findChild<QTreeWidget*>(), nullptr) << "the grid stays under the toolbar";
    auto* bar = dock->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    actions[0]->trigger();
    EXPECT_EQ(target.commands, (std::vector<UINT>{kGridCmdOn}));
    EXPECT_TRUE(dock->isVisible());
    dock->close();
    peer->Refresh();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(dock->isVisible()) << "the next refresh does not show it again";
    peer.reset();
    frame.DestroyWindow();
}

} // namespace
