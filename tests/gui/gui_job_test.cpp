// The program's window under X: the example project opened through the File command (the
// file dialog answered by a responder), run with the Run command, the cut stock seen in
// the 3D view's native window, and rotate, zoom and pick through the key and mouse bindings.
#include "setupcmds/work_recorder_commands.h"
#include "setupcmds/dxf_commands.h"
#include "setupcmds/machine_model_commands.h"
#include "gui/qt_session.h"
#include "gui/gui_window.h"
#include "gui/user_input.h"

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QLabel>
#include <QTabBar>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QDockWidget>
#include <QFileDialog>
#include <QTreeView>
#include <QListView>
#include <QTableView>
#include <QToolButton>
#include <QCursor>
#include <QTreeWidget>
#include <QTest>
#include <QMenu>
#include <QTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QContextMenuEvent>
#include <QWheelEvent>

#include <algorithm>
#include <sstream>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <tuple>
#include <utility>

#include "app/app_strings.h"
#include "setupcmds/dxf_file_dialog.h"
#include "settings/env_file.h"
#include "foundation/key_mouse_bind.h"
#include "analysiscmds/analysis_commands.h"
#include "app/main_frame.h"
#include "framecmds/view_tool_commands.h"
#include "picks/point_dialogs.h"
#include "setupcmds/work_edit_dlg.h"
#include "analysisdlg/hole_comp_dlg.h"
#include "analysisdlg/hole_report_dlg.h"
#include "gui_hole.h"
#include "analysisdlg/model_comp_dlg.h"
#include "gui_modelcomp.h"
#include "viewtools/measure_dlg.h"
#include "viewtools/ruler_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "viewtools/stl_view_dlg.h"
#include "gui_section.h"
#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "dxfdlg/dxf_three_view_dlg.h"
#include "panes/toolpath_out_dlg.h"
#include "recorder/work_recorder_wnd.h"
#include "settings/option_record.h"
#include "support/scoped_env.h"
#include <sys/stat.h>
#include "viewtools/user_view_dlg.h"
#include "analysisdlg/report_dlg.h"
#include "print_device.h"
#include "analysisdlg/report_reset_dlg.h"
#include "analysiscmds/report_select.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_params_dlg.h"
#include "tooldlg/tool_setting_dlg.h"
#include "options/sim_settings_sheet.h"
#include "options/debug_settings_dlg.h"
#include "gui_engine_views.h"
#include "automation/addin_manager.h"
#include "gui_load.h"
#include "workdlg/process_coord.h"
#include "workdlg/process_setting_sheet.h"
#include "workdlg/work_pos_select.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "setupcmds/stock_library_path.h"
#include "workdlg/assem_dlg.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"
#include "filedlg/tx_file_dialog.h"
#include "gui_work_recorder.h"
#include "support/scratch_folder.h"
#include "support/stl_box.h"
#include "recorder/work_recorder_setting.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/user_messages.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "panes/coord_watch.h"
#include "workdlg/wcoord_select.h"
#include "workdlg/work_erase_dlg.h"
#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_view_peer.h"
#include "gui_engine.h"
#include "gui_vm.h"
#include "gui_vm_views.h"
#include "motion/vm_link.h"
#include "setupcmds/vm_err_check.h"
#include "vmpane/vm_comp_batch_add.h"
#include "vmpane/vm_comp_select.h"
#include "vmpane/vm_mch_coord.h"
#include "vmpane/vm_move_axis.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_replay.h"
#include "vmpane/vm_set_col_detail.h"
#include "vmpane/vm_setup_groups.h"
#include "settings/option_record.h"
#include "gui_files.h"
#include "gui_report.h"
#include "gui_messages.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "gui_view.h"
#include "gui_batch.h"
#include "gui_status.h"
#include "gui_measure.h"
#include "gui_work.h"
#include "file_dialog.h"
#include "folder_dialog.h"
#include "mfc/qt/qt_frame_peer.h"
#include "mfc/qt/qt_text.h"
#include "mfc/qt/x11_window_surface.h"
#include "win_thread.h"
#include "windows_manager.h"
#include "plat_image.h"
#include "shell/app/app_env.h"
#include "support/private_user_folders.h"
#include "support/scratch_folder.h"
#include "ncpanes/nc_doc.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "ncpanes/tarvex.h"
#include "ncpanes/tx_message_dlg.h"
#include "coldetail/col_detail_dlg.h"
#include "workdlg/calc_wcoord_dlg.h"
#include "mfc/qt/qt_form_views.h"
#include "tx_math.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_THREAD__)
constexpr int kJobTimeoutMs = 1200000; // the thread checker slows a run down many times
#else
constexpr int kJobTimeoutMs = 120000;
#endif
// Pixels two pictures of one scene may differ in (an edge's rasterisation after a reload).
constexpr size_t kFewPixels = 50;

// Everything a sink gets, kept for comparing.
class KeepImage : public PlatImageSink {
public:
    bool Write(int w, int h, const uint8_t* rgba) override
    {
        width = w;
        height = h;
        pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        return true;
    }
    const std::string& Error() const override { return error; }
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error;
};

// One program session for the suite, as a user has it: the start-up, the example project
// opened through File > Open project, cutting switched on and the run started with Run.
class GuiSession : public PrivateUserFolders {
public:
    GuiSession()
    {
        qt = scope.get();
        if (!qt)
            return;
        for (const char* name : {"job.mch", "job.nc", "job.tol", "job.prjx", "job.txb"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, fs::path(data()) / name);
        app.m_arguments = {L"-qor_%_"};
        if (!app.InitInstance())
            return;
        frame = DynamicDownCast<CMainFrame>(app.m_pMainWnd);
        if (!frame || !waitForJob())
            return;
        peer = dynamic_cast<TxQtFramePeer*>(frame->Peer());
        if (peer && frame->View())
            openAndRunTheExample();
    }
    ~GuiSession()
    {
        if (frame)
            app.ExitInstance();
    }
    std::string data() const { return data_.path().string(); }
    bool waitForJob()
    {
        qt->ProcessEventsFor(kJobTimeoutMs, [&] { return !frame->HasCurrentJob() && frame->m_nStartupStep == 0; });
        return !frame->HasCurrentJob();
    }
    bool trigger(const char* text)
    {
        QAction* action = findAction(*peer->Window(), QString::fromUtf8(text));
        EXPECT_NE(action, nullptr) << text;
        qt->ProcessEventsFor(50); // the idle update enables what may run now
        EXPECT_TRUE(action && action->isEnabled()) << text;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Opens the example's job.prjx through File > Open project... and its file dialog.
    bool openTheExampleProject()
    {
        const std::wstring project = platFromUtf8(data()) + L"/job.prjx";
        qt->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        return trigger("&Open project...") && waitForJob() && app.m_strProjectFile == project;
    }
    void openAndRunTheExample()
    {
        if (!openTheExampleProject())
            return;
        if (!trigger("&Cutting") || !(frame->m_dwSimOptions & kSimCutting))
            return;
        beforeRun = viewFromAbove(*frame, *qt);
        // While the run draws into the view from its own thread, a 10 ms timer of the GUI
        // thread counts its ticks and now and then times what a view operation waits for
        // the engine lock.
        const HWND probe = platCreateWindow([this](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
            // the lock is asked for every 25th tick only: a wait costs the ticks behind it
            if (message == WM_TIMER && frame->HasCurrentJob() && ++ticks % 25 == 0) {
                QElapsedTimer wait;
                wait.start();
                wchar_t text[512];
                guiGetPostureTxView(frame->View()->m_lViewNo, text, 512);
                longestLockWaitMs = std::max(longestLockWaitMs, wait.elapsed());
            }
            return 0;
        });
        SetTimer(probe, 1, 10, nullptr);
        QElapsedTimer runTime;
        runTime.start();
        const bool finished = trigger("&Run") && frame->HasCurrentJob() && waitForJob();
        runMs = runTime.elapsed();
        DestroyWindow(probe);
        if (!finished)
            return;
        std::printf("[run] %lld ms: 10 ms timer ticked %d times (%.0f %%), longest engine-lock wait %lld ms\n",
                    static_cast<long long>(runMs), ticks, 100.0 * ticks * 10 / std::max<qint64>(runMs, 1),
                    static_cast<long long>(longestLockWaitMs));
        qt->ProcessEventsFor(100);
        if (const char* screenshot = std::getenv("TX_GUI_SCREENSHOT")) {
            EXPECT_TRUE(frame->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
        }
        // the user keeps the cut stock unsaved when a command offers it (a test that wants
        // another answer scripts it for once)
        qt->ScriptBox(IDS_SAVE_CHANGED_STOCK, IDNO, TxResponderLife::Standing);
        ran = true;
    }

    QtScope scope;
    TxQtBackend* qt = nullptr;
    CTxshellApp app{L"/"};
    CMainFrame* frame = nullptr;
    TxQtFramePeer* peer = nullptr;
    bool ran = false;
    // The codes of the last run's message dialog.
    std::vector<long> messageCodes;
    Image beforeRun;
    int ticks = 0;
    qint64 runMs = 0, longestLockWaitMs = 0;
};

class GuiJob : public SharedSessionTest<GuiSession> {
protected:
    void SetUp() override
    {
        if (!session_->qt)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(session_->ran) << "the example did not run from the menus";
        frame_ = session_->frame;
    }
    long view() const { return frame_->View()->m_lViewNo; }
    QWidget* viewWidget() const
    {
        return QWidget::find(static_cast<WId>(frame_->View()->Peer()->NativeWindow()));
    }
    std::array<int, 2> shownAt(const txpos& world) const
    {
        double window[3];
        EXPECT_EQ(viewProjectPoint(view(), world, window), 0);
        int width = 0, height = 0;
        frame_->View()->Peer()->Size(&width, &height);
        return {static_cast<int>(std::lround(window[0])), height - 1 - static_cast<int>(std::lround(window[1]))};
    }
    Image windowPixels() const
    {
        Image image;
        EXPECT_TRUE(txX11ReadWindow(frame_->View()->Peer()->NativeWindow(), &image.width, &image.height, &image.rgba));
        return image;
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), QPointF(viewWidget()->mapToGlobal(at)), button, held, modifiers);
        QCoreApplication::sendEvent(viewWidget(), &event);
    }
    // A left click in the view where the world point is shown.
    void clickView(const txpos& world)
    {
        const auto at = shownAt(world);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(at[0], at[1]));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(at[0], at[1]));
    }
    std::wstring posture() const
    {
        wchar_t text[512];
        EXPECT_GT(guiGetPostureTxView(view(), text, 512), 0);
        return text;
    }
    // The next popup menu's entries into *offered, and the user's Return on the one named.
    static void pickFromNextPopup(const QString& entry, QStringList* offered)
    {
        QTimer::singleShot(300, [entry, offered] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            auto* menu = qobject_cast<QMenu*>(popup);
            for (QAction* action : popup->actions()) {
                *offered << action->text();
                if (menu && action->text() == entry)
                    menu->setActiveAction(action);
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(popup, &press);
            if (popup->isVisible())
                popup->close();
        });
    }
    std::string data() const { return session_->data(); }
    CTxshellApp& app() const { return session_->app; }
    // The example job as a batch, headless, in a program of its own and a folder of its own
    // (a program's stock backups live in its data folder), once: the path of its work file.
    std::wstring runExampleBatch() const
    {
        const std::string batch = data() + "/batch-run";
        const std::wstring work = platFromUtf8(batch) + L"/job.wrk";
        if (fs::exists(platToUtf8(work)))
            return work;
        fs::create_directories(batch + "/run");
        fs::create_directories(batch + "/data");
        fs::permissions(batch + "/run", fs::perms::owner_all); // the instance marker's folder
        for (const char* name : {"job.mch", "job.nc", "job.tol", "job.txb"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, fs::path(batch) / name, fs::copy_options::overwrite_existing);
        const std::string command = "cd '" + batch + "' && XDG_RUNTIME_DIR='" + batch + "/run' XDG_DATA_HOME='" +
                                    batch + "/data' TXSHELL_BACKEND=headless '" TXSHELL_PROGRAM
                                    "' -qor_%_ -batchmode -batch job.txb > batch.log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readBytes(platFromUtf8(batch) + L"/batch.log");
        return work;
    }

    // The modeless form shown beside the views that holds the button (or the control of
    // the kind asked for).
    template <class Control = QPushButton>
    static QDialog* shownFormWith(UINT button)
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QDialog*>(widget);
                shown && shown->isVisible() && shown->findChild<Control*>(QString::number(button)))
                return shown;
        return nullptr;
    }
    static QDialog* sectionDisplayForm() { return shownFormWith<QSlider>(CSolidDisp::kSlider); }
    static QDialog* measureForm() { return shownFormWith(CMeasureMain::kMeasure); }
    static QDialog* holeReportForm() { return shownFormWith(CHoleReport::kDetail); }
    static QDialog* modelCompForm() { return shownFormWith(CModelCompQor::kCompare); }
    // The form moved below and right of the stock in the view, wholly on the screen (the X
    // server gives no picture of a window that leaves it) at the size its texts give it now.
    static void moveOffTheStock(QWidget& form)
    {
        QTest::qWait(100);
        const QRect screen = form.screen()->geometry();
        form.move(std::min(427, screen.right() + 1 - form.frameGeometry().width()),
                  std::min(595, screen.bottom() + 1 - form.frameGeometry().height()));
    }
    // Run > Model comparison: the window opened beside the views (null: none), its form in form.
    CModelCompQor* openModelComparison(QDialog** form)
    {
        EXPECT_TRUE(session_->trigger("&Model comparison..."));
        session_->qt->ProcessEventsFor(100);
        *form = modelCompForm();
        return frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow();
    }
        // The view seen from above and aslant (plane 3), as the X server holds it.
    Image viewFromAbove() const { return ::viewFromAbove(*frame_, *session_->qt); }
    // The example's drilled holes seen from above against the top's shade.
    int holesSeen(const Image& shown) const
    {
        const auto top = shownAt({10, 10, 29});
        int seen = 0;
        for (int hole = 0; hole < 6; ++hole) {
            const double angle = (15 + 60 * hole) * kPi / 180;
            const auto at = shownAt({50 + 30 * std::cos(angle), 40 + 30 * std::sin(angle), 29});
            seen += shown.at(at[0], at[1]) != shown.at(top[0], top[1]);
        }
        return seen;
    }
    // holes.nc run with the simulation page's "Check holes" on, as its OK leaves it; the
    // simulation options it had.
    DWORD runHolesChecked()
    {
        const DWORD options = frame_->m_dwSimOptions;
        frame_->m_dwSimOptions |= kSimHoleCheck;
        guiSetHoleCheck(1);
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "holes.nc", fs::path(data()) / "holes.nc",
                      fs::copy_options::overwrite_existing);
        openNc(platFromUtf8(data()) + L"/holes.nc");
        EXPECT_TRUE(session_->trigger("&Run") && session_->waitForJob());
        return options;
    }
    // The example job back, its stock cut again, for the tests after this one.
    void backToExampleJob(DWORD options)
    {
        frame_->m_dwSimOptions = options;
        guiSetHoleCheck(0);
        openNc(platFromUtf8(data()) + L"/job.nc");
        ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    }
    // File > Open NC programs with the file, then Reset.
    void openNc(const std::wstring& path)
    {
        session_->qt->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
        ASSERT_TRUE(session_->trigger("Open &NC programs..."));
        ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    }
    // The collision job's machine-model pane, opened from the View menu: its dock.
    QDockWidget* openMachineModelPane()
    {
        openCollisionJob();
        EXPECT_TRUE(session_->trigger("&Machine model pane"));
        session_->qt->ProcessEventsFor(100);
        for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
            if (d->windowTitle().trimmed() == QStringLiteral("Machine model"))
                return d;
        return nullptr;
    }
    // The mill3 machine with its model and collide.nc, which drives the head into the table.
    void openCollisionJob()
    {
        for (const char* name : {"mill3.mch", "mill3.msf", "collide.nc"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, fs::path(data()) / name, fs::copy_options::overwrite_existing);
        openFromMenu("Open &machine definition...", "mill3.mch");
        openFromMenu("Open machine mo&del...", "mill3.msf");
        ASSERT_TRUE(frame_->m_bVmLoaded);
        openNc(platFromUtf8(data()) + L"/collide.nc");
    }
    // The File menu's command opens the file of the data folder through its file dialog.
    void openFromMenu(const char* command, const char* name)
    {
        const std::wstring path = platFromUtf8(data() + "/" + name);
        session_->qt->AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {path};
            return IDOK;
        });
        ASSERT_TRUE(session_->trigger(command)) << command;
    }
    // The run of the open program from the top, in milliseconds.
    qint64 timedRun()
    {
        QElapsedTimer run;
        run.start();
        EXPECT_TRUE(session_->trigger("&Run") && session_->waitForJob());
        return run.elapsed();
    }
    // The form as the X server holds it with the caption bar, a window of its own, laid over.
    static size_t differingPixels(const Image& a, const Image& b)
    {
        if (a.width != b.width || a.height != b.height)
            return static_cast<size_t>(-1);
        size_t differing = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            differing += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        return differing;
    }

    // Run > Run of the open program: whether its messages named a machine collision.
    // A run without messages leaves its message responder waiting for the next run's.
    bool runReportsMachineCollision()
    {
        GuiSession& session = *session_;
        session.messageCodes.clear();
        session.qt->AddResponder(IDD_TX_MESSAGE, [&session](CDialogEx& dialog) {
            for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages())
                session.messageCodes.push_back(m->code);
            return CTxMessageDlg::kCancel;
        });
        const long earlier = guiGetMessageTotalCount();
        EXPECT_TRUE(session.trigger("&Run") && session.waitForJob());
        // a run without a pop-up leaves its answer unused: the next test's pop-up is its own
        session.qt->DropResponders(IDD_TX_MESSAGE);
        // the run's messages also stand in the engine's list, after the earlier runs' (a
        // message shown once is not offered in its dialog again)
        for (long i = earlier; i <= guiGetMessageTotalCount(); ++i)
            if (const tagMessage* m = guiGetMessage(i))
                session.messageCodes.push_back(m->code);
        return std::find(session.messageCodes.begin(), session.messageCodes.end(), -5020) != session.messageCodes.end();
    }

    // The user opens View on the menu bar and chooses the entry (an empty text: closes the
    // menu): the entries as the menu showed them.
    std::vector<ShownEntry> chooseInViewMenu(const char* entry, const char* screenshot = nullptr)
    {
        std::vector<ShownEntry> seen;
        answerNextPopup(&seen, QString::fromUtf8(entry), screenshot);
        QMenuBar* bar = session_->peer->Window()->menuBar();
        for (QAction* menu : bar->actions())
            if (menu->text() == QStringLiteral("&View"))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu).center());
        session_->qt->ProcessEventsFor(1000, [&] { return !seen.empty() && !QApplication::activePopupWidget(); });
        session_->qt->ProcessEventsFor(50);
        return seen;
    }
    static ShownEntry entryOf(const std::vector<ShownEntry>& seen, const char* entry)
    {
        for (const ShownEntry& shown : seen)
            if (shown.text == QString::fromUtf8(entry))
                return shown;
        ADD_FAILURE() << entry << " is not in the menu";
        return {};
    }

    CMainFrame* frame_ = nullptr;
};

// A stock changed since it was last saved is offered for saving before Save project as goes
// on: Cancel ends the command, Yes saves the stock through its own save dialog first. First
// of the suite: the session's stock has not been saved yet.
TEST_F(GuiJob, AChangedStockIsOfferedForSavingBeforeTheProjectIsSaved)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiIsModifiedStock(0), 1) << "the project's stock, built and cut, never saved";
    qt.ScriptBox(IDS_SAVE_CHANGED_STOCK, IDCANCEL);
    ASSERT_TRUE(session_->trigger("Save project &as..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u) << "asked, and no dialog after Cancel";

    const std::wstring stock = platFromUtf8(data()) + L"/offered.wrk";
    std::vector<int> kinds;
    qt.ScriptBox(IDS_SAVE_CHANGED_STOCK, IDYES);
    qt.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        auto& files = static_cast<CTxFileDialog&>(dialog);
        kinds.push_back(files.m_nKind);
        files.m_paths = {stock};
        return IDOK;
    });
    qt.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        kinds.push_back(static_cast<CTxFileDialog&>(dialog).m_nKind);
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("Save project &as..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_EQ(kinds, (std::vector<int>{4, 1})) << "the stock's dialog, then the project's";
    EXPECT_TRUE(fs::exists(platToUtf8(stock)));
    EXPECT_EQ(guiIsModifiedStock(0), 0) << "saved";
}

TEST_F(GuiJob, TheExampleOpenedAndRunFromTheMenusCutsTheStockTheBatchCuts)
{
    const std::wstring gui = platFromUtf8(data()) + L"/gui.wrk";
    ASSERT_EQ(guiFileSaveWrkForBatch(0, 0, gui.c_str()), 0);

    const std::string batchWork = readBytes(runExampleBatch());
    ASSERT_FALSE(batchWork.empty());
    EXPECT_TRUE(readBytes(gui) == batchWork) << "the window's run leaves the batch's work file";
}

// Loose bounds that catch a GUI thread starved or blocked by the drawing run; the figures
// themselves are printed with the run.
TEST_F(GuiJob, TheGuiThreadStaysLiveWhileTheRunDraws)
{
    EXPECT_GE(session_->ticks * 10, session_->runMs / 4) << "timer ticks during the run";
    EXPECT_LT(session_->longestLockWaitMs, 2000) << "the GUI thread's wait for the engine lock";
}

TEST_F(GuiJob, TheViewWindowShowsWhatTheEngineDrewAndQtLeftItAlone)
{
    ASSERT_EQ(guiSetPlaneTxView(view(), 3), 0);
    viewWidget()->repaint(); // through Qt's paint event to the view's WM_PAINT and the engine
    session_->qt->ProcessEventsFor(100);
    const Image shown = windowPixels();
    ASSERT_GT(shown.width, 0);

    KeepImage drawn;
    ASSERT_EQ(guiPrintTxView(view(), &drawn, 1, shown.width, shown.height), 0);
    ASSERT_EQ(drawn.width, shown.width);
    size_t differing = 0;
    for (size_t i = 0; i < drawn.pixels.size(); i += 4)
        differing += drawn.pixels[i] != shown.rgba[i] || drawn.pixels[i + 1] != shown.rgba[i + 1] ||
                     drawn.pixels[i + 2] != shown.rgba[i + 2];
    EXPECT_LT(differing, drawn.pixels.size() / 4 / 100) << "the X window holds the engine's picture";

    // Seen from above and aslant (plane 3): the faced top, the pocket's walls and the six
    // drilled holes on their circle stand out from the top's shade.
    const auto topColour = [&] {
        const auto top = shownAt({10, 10, 29});
        return shown.at(top[0], top[1]);
    }();
    const auto floor = shownAt({50, 40, 24});
    EXPECT_NE(shown.at(floor[0], floor[1]), shown.at(1, 1)) << "the pocket floor is stock, not background";
    int wallsSeen = 0;
    for (const txpos& wall : {txpos{30, 40, 26.5}, txpos{70, 40, 26.5}, txpos{50, 25, 26.5}, txpos{50, 55, 26.5}}) {
        const auto at = shownAt(wall);
        wallsSeen += shown.at(at[0], at[1]) != topColour;
    }
    EXPECT_GE(wallsSeen, 2) << "a view from aslant sees two of the pocket's walls";
    for (int hole = 0; hole < 6; ++hole) {
        const double angle = (15 + 60 * hole) * kPi / 180;
        const auto at = shownAt({50 + 30 * std::cos(angle), 40 + 30 * std::sin(angle), 29});
        EXPECT_NE(shown.at(at[0], at[1]), topColour) << "hole " << hole;
    }
}

TEST_F(GuiJob, RotateZoomAndPickThroughTheBindings)
{
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    const std::wstring start = posture();

    // Ctrl + left drag rotates
    const QPoint from(100, 100), to(160, 130);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from, Qt::ControlModifier);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(20, 10), Qt::ControlModifier);
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to, Qt::ControlModifier);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to, Qt::ControlModifier);
    const std::wstring rotated = posture();
    EXPECT_NE(rotated, start) << "rotated";

    // Ctrl + wheel zooms
    QWheelEvent wheel(QPointF(100, 100), QPointF(viewWidget()->mapToGlobal(QPoint(100, 100))), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewWidget(), &wheel);
    const std::wstring zoomed = posture();
    EXPECT_NE(zoomed, rotated) << "zoomed";

    // the view's own commands from the View menu: a step zoom and a plane
    ASSERT_TRUE(session_->trigger("Zoom &in"));
    EXPECT_NE(posture(), zoomed) << "zoomed by the command";
    ASSERT_TRUE(session_->trigger("Plane &3"));
    EXPECT_EQ(frame_->View()->m_lPlane, 3);

    // a click in pick mode at the pocket floor's centre picks the stock there
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    frame_->View()->m_lPickMode = 0x10000;
    const auto floor = shownAt({50, 40, 24});
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(floor[0], floor[1]));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(floor[0], floor[1]));
    long work = -1, tile[2] = {-1, -1};
    double z = 0;
    ASSERT_EQ(guiGetPickTxView(view(), &work, tile, &z), 0);
    EXPECT_EQ(work, 0);
    EXPECT_NEAR(z, 24, 1.0) << "the pocket floor, within one tile";
}

// View > Machine model in this view hides and shows the machine in the active view alone;
// the machine planes are offered only while it is shown, and hiding it leaves them for plane
// 3 only in the editions without tile stock.
TEST_F(GuiJob, TheMachineModelIsShownOrHiddenInTheActiveView)
{
    openCollisionJob();
    CTxshellView* view = frame_->View();
    ASSERT_TRUE(view->m_lDispFlags & kDispMachine) << "shown in the active view at load";
    QAction* plane5 = findAction(*session_->peer->Window(), QStringLiteral("Machine plane &5"));
    ASSERT_NE(plane5, nullptr);
    const DWORD edition = app().m_dwEdition;
    struct Case {
        DWORD edition;
        long planeAfterHiding;
    };
    for (const Case& c : {Case{kEditionQor, 7}, Case{kEditionBrenmo, 3}}) {
        app().m_dwEdition = c.edition;
        ASSERT_TRUE(session_->trigger("Machine plane &7"));
        EXPECT_EQ(view->m_lPlane, 7);
        session_->qt->ProcessEventsFor(100);
        const Image withMachine = windowPixels();
        ASSERT_TRUE(session_->trigger("Machine model in this view"));
        session_->qt->ProcessEventsFor(100);
        EXPECT_FALSE(view->m_lDispFlags & kDispMachine);
        EXPECT_EQ(view->m_lPlane, c.planeAfterHiding) << "edition " << c.edition;
        if (c.planeAfterHiding == 7)
            EXPECT_GT(differingPixels(withMachine, windowPixels()), withMachine.rgba.size() / 4 / 50)
                << "the machine left the picture";
        EXPECT_FALSE(plane5->isEnabled()) << "no machine planes without the machine";
        ASSERT_TRUE(session_->trigger("Machine model in this view"));
        EXPECT_TRUE(view->m_lDispFlags & kDispMachine);
    }
    app().m_dwEdition = edition;
    frame_->CommandGroup<CMachineModelCommands>()->UnloadModel();
    session_->qt->ProcessEventsFor(50);
    QAction* toggle = findAction(*session_->peer->Window(), QStringLiteral("Machine model in this view"));
    EXPECT_FALSE(toggle->isEnabled()) << "nothing to show without a model";
}

// From the machine model's load on, View > "show the machine axes" is ticked exactly while
// the view draws them: each click in the menu changes the tick and the picture together
// (TX_GUI_VIEW_MENU_MACHINE_AXES_SCREENSHOT names the PNG of the View menu after the load).
TEST_F(GuiJob, TheMachineAxesAreTickedWhileTheyAreDrawn)
{
    const char* command = "Machine model: show the machine axes";
    openCollisionJob();
    tagGUIPackParams block{};
    guiGetVmShowSetting(&block);
    const bool drawn = (GuiVmShow{block}.options() & 0x8) != 0;
    const char* screenshot = "TX_GUI_VIEW_MENU_MACHINE_AXES_SCREENSHOT";
    Image before = viewFromAbove();
    for (int click = 1; click <= 2; ++click) {
        const bool ticked = entryOf(chooseInViewMenu(command, std::exchange(screenshot, nullptr)), command).checked;
        if (click == 1)
            EXPECT_EQ(ticked, drawn) << "ticked as the engine draws at the load";
        const Image after = viewFromAbove();
        EXPECT_GT(differingPixels(before, after), kFewPixels) << "click " << click << " shows or hides the axes";
        EXPECT_NE(entryOf(chooseInViewMenu(""), command).checked, ticked) << "click " << click;
        before = after;
    }
    frame_->CommandGroup<CMachineModelCommands>()->UnloadModel();
    session_->qt->ProcessEventsFor(50);
}

// View > Choose a saved viewpoint... offers the saved viewpoints in their order as a popup
// menu, and the one picked turns the active view to it.
TEST_F(GuiJob, TheSavedViewpointPickedFromTheMenuTurnsTheView)
{
    const long number = view();
    auto names = std::make_unique<tagGUIPstInfoNames>();
    for (const auto& [slot, plane, name] : {std::tuple{0, 0L, L"plan"}, std::tuple{1, 3L, L"aslant"}}) {
        ASSERT_EQ(guiSetPlaneTxView(number, plane), 0);
        ASSERT_GE(guiGetPstInfoName(names.get()), 0);
        names->entries[slot].flags = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(slot));
        std::wcscpy(names->entries[slot].name, name);
        ASSERT_EQ(guiSetPstInfoName(number, names.get()), 0);
    }
    frame_->RefreshViewpointCombos();
    ASSERT_EQ(guiSetPlaneTxView(number, 0), 0);
    const std::wstring plan = posture();

    QStringList offered;
    pickFromNextPopup(QStringLiteral("aslant"), &offered);
    ASSERT_TRUE(session_->trigger("Choose a sa&ved viewpoint..."));
    session_->qt->ProcessEventsFor(50);
    EXPECT_EQ(offered, (QStringList{"plan", "aslant"}));
    EXPECT_EQ(frame_->View()->m_lPlane, 14 + 1) << "the second saved viewpoint";
    EXPECT_NE(posture(), plan);

    for (auto& entry : names->entries)
        entry.flags = 0;
    guiSetPstInfoName(number, names.get());
    frame_->RefreshViewpointCombos();
}

// Each of the View menu's turns moves the view as the arrow key of its name does with Ctrl
// held in the view (the turn step is the keys' 10 degrees): up and down tilt it, left and
// right turn it about the upright.
TEST_F(GuiJob, TheMenusTurnsMoveTheViewAsTheArrowKeysWithCtrlDo)
{
    ASSERT_EQ(frame_->m_lRotateStep, 10);
    const auto ctrlKey = [&](Qt::Key key) {
        QWidget* target = viewWidget();
        target->setFocus();
        QTest::keyPress(target, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(target, key, Qt::ControlModifier);
        QTest::keyRelease(target, Qt::Key_Control, Qt::NoModifier);
        target->repaint();
        session_->qt->ProcessEventsFor(100);
    };
    const struct {
        const char* command;
        Qt::Key key;
    } cases[] = {
        {"Turn up", Qt::Key_Up}, {"Turn down", Qt::Key_Down}, {"Turn left", Qt::Key_Left}, {"Turn right", Qt::Key_Right},
    };
    std::vector<std::wstring> turned;
    for (const auto& c : cases) {
        const Image start = viewFromAbove();
        chooseInViewMenu(c.command);
        viewWidget()->repaint();
        session_->qt->ProcessEventsFor(100);
        const Image byMenu = windowPixels();
        const std::wstring menuPosture = posture();
        EXPECT_GT(differingPixels(start, byMenu), kFewPixels) << c.command << " turns the view";
        viewFromAbove();
        ctrlKey(c.key);
        EXPECT_EQ(posture(), menuPosture) << c.command;
        EXPECT_LE(differingPixels(byMenu, windowPixels()), kFewPixels) << c.command << " looks as the key's turn";
        turned.push_back(menuPosture);
    }
    EXPECT_EQ(std::set<std::wstring>(turned.begin(), turned.end()).size(), 4u) << "four different turns";
    ASSERT_EQ(guiSetPlaneTxView(view(), 3), 0);
}

// The View menu's display switches reach the engine's show-element word: a tool form chosen
// clears the other two, a toggle twice leaves the word as it was.
TEST_F(GuiJob, TheShowElementSwitchesOfTheViewMenuReachTheEngine)
{
    const auto engineWord = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(5, &block);
        return static_cast<DWORD>(block.ints[0]);
    };
    const DWORD start = frame_->m_dwShowElements;
    const struct {
        const char* command;
        DWORD set, cleared;
    } cases[] = {
        {"Tool drawn as a wire frame", kDrawToolWireFrame, kDrawToolShaded | kDrawToolTransparent},
        {"Tool drawn transparent", kDrawToolTransparent, kDrawToolShaded | kDrawToolWireFrame},
        {"Tool drawn shaded", kDrawToolShaded, kDrawToolWireFrame | kDrawToolTransparent},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(session_->trigger(c.command));
        EXPECT_EQ(engineWord() & (c.set | c.cleared), c.set) << c.command;
    }
    const std::pair<const char*, DWORD> toggles[] = {
        {"Show the &tool", kDrawShowTool},         {"Show the tool's attachments", kDrawShowAttachments},
        {"Draw the tool path", kDrawToolPath},     {"Mark the cutting points", kDrawCuttingPoints},
        {"Draw the rapid moves", kDrawRapidMoves}, {"Finer arcs", kArcSegmentationMedium},
        {"Draw the stock's sections", kDrawStockSections}};
    for (const auto& [toggle, bit] : toggles) {
        const DWORD before = frame_->m_dwShowElements & bit;
        for (DWORD expected : {before ^ bit, before}) {
            ASSERT_TRUE(session_->trigger(toggle));
            EXPECT_EQ(frame_->m_dwShowElements & bit, expected) << toggle;
            EXPECT_EQ(engineWord() & bit, expected) << toggle << ": the engine has the switch";
        }
    }

    EXPECT_EQ(frame_->m_dwShowElements & ~kToolShowBits, start & ~kToolShowBits);
    frame_->m_dwShowElements = start;
    frame_->UpdateShowElements(kToolShowBits);
}

// After the project opened, the View menu ticks the tool and the holder the view draws: the
// frame's switches are the engine's word, so one click on a ticked switch hides what it names
// (TX_GUI_VIEW_MENU_SCREENSHOT names the PNG of the View menu as it opens).
TEST_F(GuiJob, TheViewMenuTicksTheToolAndHolderTheViewDrawsAndOneClickHidesEach)
{
    const auto engineWord = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(5, &block);
        return static_cast<DWORD>(block.ints[0]);
    };
    const auto tickOf = [](const std::vector<ShownEntry>& seen, const char* entry) {
        return entryOf(seen, entry).checked;
    };
    EXPECT_EQ(frame_->m_dwShowElements, engineWord()) << "the frame's copy is the engine's word";
    const std::pair<const char*, DWORD> switches[] = {{"Show the &tool", kDrawShowTool},
                                                      {"Show the &holder", kDrawShowHolder}};
    const char* screenshot = "TX_GUI_VIEW_MENU_SCREENSHOT";
    for (const auto& [command, bit] : switches) {
        ASSERT_NE(engineWord() & bit, 0u) << command << ": drawn after the run";
        const Image drawn = viewFromAbove();
        const std::vector<ShownEntry> seen = chooseInViewMenu(command, std::exchange(screenshot, nullptr));
        EXPECT_TRUE(tickOf(seen, command)) << command << ": ticked while drawn";
        EXPECT_EQ(engineWord() & bit, 0u) << command << ": the first click hides it";
        EXPECT_GT(differingPixels(drawn, viewFromAbove()), kFewPixels) << command << ": the view shows the click";
        EXPECT_FALSE(tickOf(chooseInViewMenu(""), command)) << command << ": no tick once hidden";
    }
    for (const auto& [command, bit] : switches)
        ASSERT_TRUE(session_->trigger(command)) << command;
    EXPECT_EQ(engineWord() & (kDrawShowTool | kDrawShowHolder), kDrawShowTool | kDrawShowHolder);
}

// Help > Product updates on the web opens the address the settings file gives it with the
// desktop's opener, as one argument; without an address, or with one that is not a web
// page, the entry is disabled and says why. Run > Work recorder settings... opens the
// options on the work recorder's page.
TEST_F(GuiJob, TheWebPagesOpenTheirAddressesAndTheRecorderSettingsTheirPage)
{
    const TempFolder bin{"web-opener-"};
    writeBytes(bin.file(L"xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && /bin/mv \"$0.tmp\" \"$0.args\"\n");
    ::chmod(platToUtf8(bin.file(L"xdg-open")).c_str(), 0700);
    const ScopedEnv path{"PATH", platToUtf8(bin.folder())};
    QAction* updates = findAction(*session_->peer->Window(), QStringLiteral("Product &updates on the web"));
    ASSERT_NE(updates, nullptr);
    const std::wstring kept = Options().productUpdateUrl;
    const struct {
        const wchar_t* address;
        bool offered;
        const char* tip; // part of the entry's tool tip
    } cases[] = {
        {L"", false, "No address is set"},
        {L"file:///etc/passwd", false, "not an http or https address"},
        {L"https://updates.example/page one", false, "not an http or https address"},
        {L"https://updates.example/tarvex?lang=en", true, "https://updates.example/tarvex?lang=en"},
    };
    for (const auto& c : cases) {
        Options().productUpdateUrl = c.address;
        session_->qt->ProcessEventsFor(50);
        EXPECT_EQ(updates->isEnabled(), c.offered) << platToUtf8(c.address);
        EXPECT_TRUE(updates->toolTip().contains(QString::fromUtf8(c.tip))) << updates->toolTip().toStdString();
    }
    updates->trigger();
    const std::wstring args = bin.file(L"xdg-open.args");
    for (int i = 0; i < 500 && !fs::exists(platToUtf8(args)); ++i)
        session_->qt->ProcessEventsFor(10);
    EXPECT_EQ(readBytes(args), "https://updates.example/tarvex?lang=en\n");
    Options().productUpdateUrl = kept;

    UINT page = 0;
    session_->qt->AddResponder(IDD_SIM_SETTINGS, [&page](CDialogEx& dialog) {
        if (auto* sheet = dynamic_cast<CTxPropertySheet*>(&dialog); sheet && sheet->GetActivePage())
            page = sheet->GetActivePage()->PageId();
        return INT_PTR(IDCANCEL);
    });
    ASSERT_TRUE(session_->trigger("Work recorder settings..."));
    EXPECT_EQ(page, IDD_WORK_RECORDER_SETTING);
}

// With a pick tool on, the mouse moving over the view with no button held shows the pick
// cursor and highlights what lies under it without picking it; with the hover switched off
// only the cursor follows. A drag shows its operation's cursor, and a view that refuses its
// operations the no-entry cursor.
TEST_F(GuiJob, TheMouseOverAViewShowsTheCursorOfWhatAClickWouldDoAndHoversThePick)
{
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    CKeyMouseBind& bindings = *app().m_pKeyMouseBind;
    const auto moveTo = [&](std::array<int, 2> at) {
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(at[0], at[1]));
    };
    const auto shape = [&] { return viewWidget()->cursor().shape(); };
    const auto pickedZ = [&] {
        long work = -1, tile[2] = {-1, -1};
        double z = 0;
        EXPECT_EQ(guiGetPickTxView(view(), &work, tile, &z), 0);
        EXPECT_EQ(work, 0);
        return z;
    };
    const auto floor = shownAt({50, 40, 24}), top = shownAt({4, 4, 30});

    session_->qt->ProcessEventsFor(50); // what the tests before posted
    frame_->View()->m_lPickMode = 0x10000;
    frame_->m_handledMessages.clear();
    frame_->m_bRecordMessages = true;
    moveTo(floor);
    EXPECT_EQ(shape(), Qt::PointingHandCursor);
    EXPECT_NEAR(pickedZ(), 24, 1.0) << "the pocket floor under the mouse";
    bindings.SetHoverPick(false);
    moveTo(top);
    EXPECT_EQ(shape(), Qt::PointingHandCursor);
    EXPECT_NEAR(pickedZ(), 24, 1.0) << "no hover: the highlight stays where it was";
    bindings.SetHoverPick(true);
    moveTo(top);
    EXPECT_NEAR(pickedZ(), 30, 1.0) << "the stock's top";
    session_->qt->ProcessEventsFor(50);
    frame_->m_bRecordMessages = false;
    EXPECT_EQ(std::count(frame_->m_handledMessages.begin(), frame_->m_handledMessages.end(), UM_VIEW_PICKED), 0)
        << "a hover picks nothing";
    frame_->m_handledMessages.clear();
    moveTo({1, 1}); // off the stock: nothing stays highlighted for the tests after this one

    frame_->View()->m_lPickMode = 0;
    moveTo(floor);
    EXPECT_EQ(shape(), Qt::ArrowCursor) << "the tool ended";
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(floor[0], floor[1]), Qt::ControlModifier);
    EXPECT_EQ(shape(), Qt::ClosedHandCursor) << "turning";
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(floor[0], floor[1]), Qt::ControlModifier);
    EXPECT_EQ(shape(), Qt::ArrowCursor);

    const unsigned long lockFlags = frame_->View()->m_lLockFlags;
    app().UiViewFlags |= kViewLocksAllViews;
    frame_->View()->m_lLockFlags = kViewOperationLocks;
    moveTo(top);
    EXPECT_EQ(shape(), Qt::ForbiddenCursor) << "a locked view";
    app().UiViewFlags &= ~kViewLocksAllViews;
    frame_->View()->m_lLockFlags = lockFlags;
    moveTo(floor);
    EXPECT_EQ(shape(), Qt::ArrowCursor);
}

// Turning rebound to Shift + left drag and kept in the settings file: after the bindings are
// read again, as at a start, Shift + drag turns the view and Ctrl + drag no longer does.
TEST_F(GuiJob, TurningReboundToShiftDragTurnsTheViewAfterARestart)
{
    TxBindTables rebound = TxBindTables::Defaults();
    rebound.drag[1][1] = -1;
    rebound.drag[1][2] = 0;
    CEnvFile saved;
    saved.SetViewBindings(rebound);
    ASSERT_EQ(saved.SaveKeyMouseBindings(), 1);
    CTxKeyMouseBind::Tables() = TxBindTables::Defaults();
    CEnvFile restarted;
    ASSERT_TRUE(restarted.Load(0));
    restarted.ApplyViewBindings();

    const auto drag = [&](Qt::KeyboardModifiers modifiers) {
        ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
        const QPoint from(100, 100), to(160, 130);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from, modifiers);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + QPoint(20, 10), modifiers);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to, modifiers);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to, modifiers);
    };
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    const std::wstring start = posture();
    drag(Qt::ShiftModifier);
    EXPECT_NE(posture(), start) << "Shift + drag turns";
    drag(Qt::ControlModifier);
    EXPECT_EQ(posture(), start) << "Ctrl + drag is bound to nothing now";

    CTxKeyMouseBind::Tables() = TxBindTables::Defaults();
    saved.SetViewBindings(TxBindTables::Defaults());
    saved.SaveKeyMouseBindings();
}

// The window's title is the frame's; File > Save project as writes the project in the
// form of the chosen filter (the old form: a copy, the open project stays).
TEST_F(GuiJob, TheTitleAndSaveProjectAsComeThroughTheWindow)
{
    // the maximised view's title follows the frame's, as in every MDI frame
    EXPECT_TRUE(session_->peer->Window()->windowTitle().startsWith(QStringLiteral("TARVEX Qor 2025")))
        << session_->peer->Window()->windowTitle().toStdString();
    const std::wstring open = session_->app.m_strProjectFile;
    const std::wstring copy = platFromUtf8(session_->data()) + L"/copy";
    session_->qt->AddResponder(kTxFileDialogTemplate, [copy](CDialogEx& dialog) {
        auto& files = static_cast<CTxFileDialog&>(dialog);
        EXPECT_FALSE(files.m_bOpen);
        const auto slot = std::find(files.m_slots.begin(), files.m_slots.end(), 1);
        EXPECT_NE(slot, files.m_slots.end());
        files.m_nFilterIndex = static_cast<int>(slot - files.m_slots.begin()) + 1;
        files.m_paths = {copy};
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Save project &as..."));
    EXPECT_TRUE(fs::exists(session_->data() + "/copy.prj"));
    EXPECT_EQ(session_->app.m_strProjectFile, open);
    EXPECT_FALSE(frame_->HasCurrentJob());
}

} // namespace

namespace {

// More views and their layouts: each view is an MDI child with an engine view of its own;
// a layout opens or closes views to its count (the first one stays) and places them; closing
// a view's child ends its engine view and leaves the others.
TEST_F(GuiJob, ViewsComeAndGoByLayoutAndByClosingTheirWindows)
{
    QMdiArea* client = session_->peer->Client();
    const auto children = [client] { return client->subWindowList(QMdiArea::CreationOrder); };
    ASSERT_EQ(frame_->ViewCount(), 1u);
    ASSERT_TRUE(session_->trigger("&New view"));
    EXPECT_EQ(frame_->ViewCount(), 2u);
    ASSERT_TRUE(session_->trigger("Layout: four"));
    session_->qt->ProcessEventsFor(100);
    ASSERT_EQ(frame_->ViewCount(), 4u);
    ASSERT_EQ(children().size(), 4);
    const QSize area = client->viewport()->size();
    const QRect expected[] = {{0, 0, area.width() / 2, area.height() / 2},
                              {0, area.height() / 2, area.width() / 2, area.height() - area.height() / 2},
                              {area.width() / 2, 0, area.width() - area.width() / 2, area.height() / 2},
                              {area.width() / 2, area.height() / 2, area.width() - area.width() / 2,
                               area.height() - area.height() / 2}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(children()[i]->geometry(), expected[i]) << i;
    EXPECT_EQ(guiDrawTxView(3), 0) << "the fourth view has engine view 3";

    children()[2]->close(); // the user closes the third view's window
    session_->qt->ProcessEventsFor(200);
    EXPECT_EQ(frame_->ViewCount(), 3u);
    EXPECT_EQ(children().size(), 3);
    EXPECT_EQ(guiDrawTxView(2), -1) << "its engine view is gone";
    EXPECT_EQ(guiDrawTxView(3), 0) << "the others stay";

    // arranging places the three left in the standard layout of three, side by side
    ASSERT_TRUE(session_->trigger("A&rrange the views"));
    session_->qt->ProcessEventsFor(100);
    ASSERT_EQ(children().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const int x = i * (area.width() / 3);
        const int width = i == 2 ? area.width() - x : area.width() / 3;
        EXPECT_EQ(children()[i]->geometry(), QRect(x, 0, width, area.height())) << i;
    }

    // the View menu offers every layout, each with its number of views
    const struct {
        const char* command;
        int views;
    } layouts[] = {{"Layout: two side by side", 2},      {"Layout: two one above the other", 2},
                   {"Layout: three side by side", 3},    {"Layout: three one above the other", 3},
                   {"Layout: five (two and three)", 5},  {"Layout: six in three columns", 6},
                   {"Layout: six in two columns", 6}};
    for (const auto& layout : layouts) {
        ASSERT_TRUE(session_->trigger(layout.command));
        session_->qt->ProcessEventsFor(100);
        EXPECT_EQ(children().size(), layout.views) << layout.command;
    }

    ASSERT_TRUE(session_->trigger("Layout: one view"));
    session_->qt->ProcessEventsFor(200);
    EXPECT_EQ(frame_->ViewCount(), 1u);
    EXPECT_EQ(children().size(), 1);
    EXPECT_EQ(frame_->View()->m_lViewNo, view());
    EXPECT_EQ(guiDrawTxView(view()), 0);
}

// A view opened after one in the middle was closed takes that view's number: its title
// and its place in a layout follow the number, not the order the windows were opened in.
TEST_F(GuiJob, AReopenedViewTakesTheClosedViewsTitleAndPlace)
{
    QMdiArea* client = session_->peer->Client();
    ASSERT_TRUE(session_->trigger("Layout: four"));
    session_->qt->ProcessEventsFor(100);
    const auto childTitled = [client](const QString& title) -> QMdiSubWindow* {
        for (QMdiSubWindow* child : client->subWindowList())
            if (child->windowTitle() == title)
                return child;
        return nullptr;
    };
    QMdiSubWindow* third = childTitled(QStringLiteral("View: 3"));
    ASSERT_NE(third, nullptr);
    third->close();
    session_->qt->ProcessEventsFor(200);
    ASSERT_TRUE(session_->trigger("&New view"));
    ASSERT_TRUE(session_->trigger("Layout: four"));
    session_->qt->ProcessEventsFor(100);
    ASSERT_EQ(client->subWindowList().size(), 4);

    const QSize area = client->viewport()->size();
    const int left = area.width() / 2, top = area.height() / 2;
    const QRect places[] = {{0, 0, left, top},
                            {0, top, left, area.height() - top},
                            {left, 0, area.width() - left, top},
                            {left, top, area.width() - left, area.height() - top}};
    std::vector<std::wstring> listed; // as the window list shows them
    for (CWnd* child : frame_->GetMDIChildren())
        listed.push_back(child->GetWindowText());
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"View: 1", L"View: 2", L"View: 3", L"View: 4"}));
    for (int number = 1; number <= 4; ++number) {
        QMdiSubWindow* child = childTitled(QStringLiteral("View: %1").arg(number));
        ASSERT_NE(child, nullptr) << number;
        EXPECT_EQ(child->geometry(), places[number - 1]) << "View: " << number;
    }
    const auto* active = static_cast<const CTxshellView*>(frame_->MDIGetActive());
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->m_lViewNo, 2) << "the new view took the closed one's engine view";
}

// The window list (Window > Windows...) is a modal dialog of the views' titles without a
// help button: Activate makes the chosen view the active child and the engine's active view,
// Close window(s) closes the chosen views and lists the rest.
TEST_F(GuiJob, TheWindowListActivatesAndClosesViews)
{
    QMdiArea* client = session_->peer->Client();
    ASSERT_TRUE(session_->trigger("&New view"));
    ASSERT_EQ(frame_->ViewCount(), 2u);
    const auto listShown = [] {
        QStringList titles;
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* list = modal->findChild<QListWidget*>())
                for (int row = 0; row < list->count(); ++row)
                    titles << list->item(row)->text();
        return titles;
    };
    const auto helpShown = [] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* help = modal ? modal->findChild<QPushButton*>(QStringLiteral("help")) : nullptr;
        return help && !help->isHidden();
    };
    QStringList seen;
    bool help = true;
    session_->qt->AddResponder(CMFCWindowsManagerDialog::kTemplateId, [&](CDialogEx& dialog) {
        seen = listShown();
        help = helpShown();
        auto& windows = static_cast<CMFCWindowsManagerDialog&>(dialog);
        windows.Select({0});
        windows.ActivateSelected();
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&Windows..."));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("View: 1"), QStringLiteral("View: 2")}));
    EXPECT_FALSE(help);
    EXPECT_EQ(frame_->MDIGetActive(), frame_->View());
    EXPECT_EQ(client->activeSubWindow(), client->subWindowList(QMdiArea::CreationOrder).front());

    session_->qt->AddResponder(CMFCWindowsManagerDialog::kTemplateId, [&](CDialogEx& dialog) {
        auto& windows = static_cast<CMFCWindowsManagerDialog&>(dialog);
        windows.Select({1});
        windows.CloseSelected();
        seen.clear();
        for (const auto& entry : windows.Windows())
            seen << QString::fromStdWString(entry.title);
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&Windows..."));
    session_->qt->ProcessEventsFor(200);
    EXPECT_EQ(seen, QStringList{QStringLiteral("View: 1")});
    EXPECT_EQ(frame_->ViewCount(), 1u);
    EXPECT_EQ(client->subWindowList().size(), 1);
    EXPECT_EQ(guiDrawTxView(view()), 0);
}

// The speed slider on the toolbar: its commands move it one step, the engine takes the speed
// it shows, and a move of the slider itself reaches the engine through its command.
TEST_F(GuiJob, TheSpeedSliderAndItsCommandsSetTheEnginesSpeed)
{
    QSlider* slider = session_->peer->Window()->findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    const auto engineSpeed = [] {
        tagGUIPackParams params{};
        guiGetSimSetting(6, &params);
        return params.ints[0];
    };
    frame_->SetSliderValue(2);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(slider->maximum(), 4);
    ASSERT_TRUE(session_->trigger("&Faster"));
    EXPECT_EQ(slider->value(), 3);
    EXPECT_EQ(engineSpeed(), 3);
    ASSERT_TRUE(session_->trigger("&Faster"));
    ASSERT_TRUE(session_->trigger("&Faster")); // 4 is the fastest
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(engineSpeed(), 4);
    slider->setValue(1); // as the user drags it
    EXPECT_EQ(frame_->m_nAnimSpeed, 1);
    EXPECT_EQ(engineSpeed(), 1);
    ASSERT_TRUE(session_->trigger("S&lower"));
    EXPECT_EQ(engineSpeed(), 0);
    EXPECT_EQ(slider->value(), 0);
    ASSERT_TRUE(session_->trigger("S&lower")); // 0 is the slowest: nothing changes
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(engineSpeed(), 0);

    // a drag: every step reaches the engine while the thumb is held, and the release
    slider->setSliderDown(true);
    for (int step : {1, 3, 2}) {
        slider->setSliderPosition(step);
        EXPECT_EQ(frame_->m_nAnimSpeed, step);
        EXPECT_EQ(engineSpeed(), step);
    }
    slider->setSliderDown(false);
    EXPECT_EQ(engineSpeed(), 2);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(ID_ANIM_SPEED), 2);
}

// The toolbar combos are combo boxes of the window's toolbars: a choice in one reaches the
// frame, and the menu entry of the same setting moves the combo along.
TEST_F(GuiJob, TheToolBarCombosChooseTheTurnStepAndTheBreakPointMode)
{
    TxQtFramePeer& peer = *session_->peer;
    const QList<QComboBox*> viewCombos = peer.ToolBarOf(543)->findChildren<QComboBox*>();
    ASSERT_EQ(viewCombos.size(), 2) << "the viewpoints and the turn step";
    QComboBox* turn = viewCombos[1];
    ASSERT_EQ(turn->count(), 8);
    EXPECT_EQ(turn->currentText(), QStringLiteral("10"));
    turn->activated(7); // as the user picks "180"
    EXPECT_EQ(frame_->m_lRotateStep, 180);
    ASSERT_TRUE(session_->trigger("Turn step 1\u00b0"));
    session_->qt->ProcessEventsFor(50);
    EXPECT_EQ(turn->currentText(), QStringLiteral("1"));

    QComboBox* breakPoints = peer.ToolBarOf(477)->findChild<QComboBox*>();
    ASSERT_NE(breakPoints, nullptr);
    ASSERT_EQ(breakPoints->count(), 5);
    breakPoints->activated(1);
    EXPECT_EQ(frame_->m_nBreakPointCommand, ID_BREAK_POINT_FIRST + 1);
    breakPoints->activated(0);
    EXPECT_EQ(frame_->m_nBreakPointCommand, ID_BREAK_POINT_FIRST);

    // the menu's entry for the combo pops the combo's items up; the one picked goes in
    QStringList offered;
    pickFromNextPopup(QStringLiteral("45"), &offered);
    ASSERT_TRUE(session_->trigger("Choose the turn step..."));
    session_->qt->ProcessEventsFor(50);
    EXPECT_EQ(offered, (QStringList{"1", "5", "10", "30", "45", "60", "90", "180"}));
    EXPECT_EQ(frame_->m_lRotateStep, 45);
    EXPECT_EQ(turn->currentText(), QStringLiteral("45"));
    frame_->SelectRotateStep(ID_ROTATE_STEP_FIRST + 2);
}

// The animation speed paces the run by the machine time of its moves: at the slowest a
// 100 mm move at F1000 (6 s on the machine) takes at least 3 s, at the fastest the run
// goes flat out.
TEST_F(GuiJob, TheSlowestSpeedLetsTheUserWatchAndTheFastestRunsFlatOut)
{
    const std::wstring program = platFromUtf8(data()) + L"/one_move.nc";
    writeBytes(program, "T1 M06\nG90 G00 X-20. Y-20. Z50.\nG01 X80. F1000.\nM30\n");
    openNc(program);
    frame_->SetSliderValue(0);
    const qint64 slowest = timedRun();
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    frame_->SetSliderValue(4);
    const qint64 fastest = timedRun();
    std::printf("[speed] one 100 mm move: %lld ms at the slowest, %lld ms at the fastest\n",
                static_cast<long long>(slowest), static_cast<long long>(fastest));
    EXPECT_GE(slowest, 3000);
    EXPECT_LT(fastest, 2000);
    frame_->SetSliderValue(2);
    openNc(platFromUtf8(data()) + L"/job.nc");
}

// Run > Debug settings: recording ticked after the project's load reaches the next run; the
// dialog's Write puts the three word lists into the project's folder and says where: G1 is
// bound by its code, G123 by nothing, X10.5 only by the address's any-value definition
// (TX_GUI_DEBUG_SETTINGS_SCREENSHOT names a PNG of the dialog after the write).
TEST_F(GuiJob, TheRecordedAddressWordsAreWrittenAsThreeListsIntoTheProjectsFolder)
{
    const fs::path folder(data());
    for (const char* name : {"nc_defined_words.txt", "nc_undefined_words.txt", "nc_other_words.txt"})
        fs::remove(folder / name);
    const auto openDebugSettings = [this](const std::function<void(QWidget&)>& play) {
        session_->qt->AddResponder(CDebugSettingsDlg::IDD, [play](CDialogEx&) {
            QWidget* window = QApplication::activeModalWidget();
            EXPECT_NE(window, nullptr);
            if (!window)
                return INT_PTR(IDCANCEL);
            play(*window);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
            return INT_PTR(IDOK);
        });
        ASSERT_TRUE(session_->trigger("&Debug settings..."));
        EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    };
    const auto recordBox = [](QWidget& window) {
        return window.findChild<QCheckBox*>(QString::number(CDebugSettingsDlg::kRecordWords));
    };
    openDebugSettings([&recordBox](QWidget& window) {
        QCheckBox* box = recordBox(window);
        ASSERT_TRUE(box && !box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_TRUE(box->isChecked());
    });
    const std::wstring program = platFromUtf8(data()) + L"/words.nc";
    writeBytes(program, "T1 M06\nG90 G00 X-20. Y-20. Z50.\nG01 X10.5 F1000.\nG123\nM30\n");
    openNc(program);
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());

    QString said;
    openDebugSettings([&](QWidget& window) {
        QCheckBox* box = recordBox(window);
        ASSERT_TRUE(box && box->isChecked()) << "the dialog shows the recording on";
        QTest::mouseClick(window.findChild<QPushButton*>(QString::number(CDebugSettingsDlg::kWriteLists)), Qt::LeftButton);
        said = window.findChild<QLabel*>(QString::number(CDebugSettingsDlg::kWritten))->text();
        if (const char* screenshot = std::getenv("TX_GUI_DEBUG_SETTINGS_SCREENSHOT")) {
            session_->qt->ProcessEventsFor(200); // the window mapped and drawn
            EXPECT_TRUE(TxQtGrabWindow(window, platFromUtf8(screenshot))) << screenshot;
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); // off again for the tests after
    });
    EXPECT_TRUE(said.startsWith(QStringLiteral("The word lists were written into the folder\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString(folder.filename().string()))) << said.toStdString();
    const auto lines = [&folder](const char* name) {
        std::vector<std::string> out;
        std::istringstream in(readBytes(platFromUtf8((folder / name).string())));
        for (std::string line; std::getline(in, line);)
            out.push_back(line.substr(0, line.find('\r')));
        return out;
    };
    const auto holds = [](const std::vector<std::string>& list, const char* word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    const std::vector<std::string> defined = lines("nc_defined_words.txt"), undefined = lines("nc_undefined_words.txt"),
                                   other = lines("nc_other_words.txt");
    const auto shown = [](const std::vector<std::string>& list) {
        std::string out;
        for (const std::string& word : list)
            out += word + " ";
        return out;
    };
    EXPECT_TRUE(holds(defined, "G1")) << shown(defined);
    EXPECT_TRUE(holds(undefined, "G123")) << shown(undefined);
    EXPECT_FALSE(holds(defined, "G123"));
    EXPECT_TRUE(holds(other, "X10.500000")) << shown(other);
    EXPECT_TRUE(holds(other, "F1000")) << shown(other);
    tagGUIPackParams settings{};
    guiGetDebugSetting(&settings);
    EXPECT_EQ(GuiDebugSetting{settings}.recordWords(), 0) << "recording switched off again";
    EXPECT_EQ(CDebugSettingsDlg(L"").WriteWordLists(),
              L"No word lists were written: no project is loaded,\nand the lists go into the project's folder.");
    openNc(platFromUtf8(data()) + L"/job.nc");
}

// The speed level chosen on the options sheet's animation page is the run's: the slowest
// level lets one move take seconds, the fastest runs it flat out.
TEST_F(GuiJob, TheSlowerAnimationLevelOfTheOptionsSheetLengthensTheRun)
{
    const std::wstring program = platFromUtf8(data()) + L"/one_move.nc";
    writeBytes(program, "T1 M06\nG90 G00 X-20. Y-20. Z50.\nG01 X80. F1000.\nM30\n");
    openNc(program);
    const auto setLevel = [&](int level) {
        session_->qt->AddResponder(IDD_SIM_SETTINGS, [level](CDialogEx&) {
            QWidget* window = QApplication::activeModalWidget();
            auto* tree = window ? window->findChild<QTreeWidget*>(QStringLiteral("pages")) : nullptr;
            EXPECT_TRUE(tree);
            if (!tree)
                return INT_PTR(IDCANCEL);
            tree->setCurrentItem(tree->topLevelItem(1)->child(1)); // display, animation
            auto* slider = window->findChild<QSlider*>(QString::number(CAnimSetting::kSpeed));
            EXPECT_TRUE(slider && slider->isVisible());
            if (slider)
                slider->setValue(level);
            window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            return INT_PTR(IDOK);
        });
        ASSERT_TRUE(session_->trigger("Simulation se&ttings..."));
        EXPECT_EQ(frame_->m_nAnimSpeed, level);
    };
    setLevel(0);
    const qint64 slowest = timedRun();
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    setLevel(4);
    const qint64 fastest = timedRun();
    std::printf("[speed] the options sheet's levels: %lld ms at the slowest, %lld ms at the fastest\n",
                static_cast<long long>(slowest), static_cast<long long>(fastest));
    EXPECT_GE(slowest, 3000);
    EXPECT_GT(slowest, fastest + 1000);
    // the example job back, and its stock cut again: the tests after this one measure and
    // pick on the cut pocket, which the one move above, far over the stock, left uncut
    openNc(platFromUtf8(data()) + L"/job.nc");
    frame_->SetSliderValue(4);
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    frame_->SetSliderValue(2);
}

// The animation page's display lock keeps the engine from drawing while a run goes on; the
// window minimised switches the drawing off and restored on again, and during a run the
// lock is applied anew as soon as the window is back.
TEST_F(GuiJob, TheDisplayLockKeepsTheRunUndrawnAndComesBackAfterMinimising)
{
    QMainWindow& window = *session_->peer->Window();
    const auto setLock = [&](bool on, int level) {
        session_->qt->AddResponder(IDD_SIM_SETTINGS, [on, level](CDialogEx&) {
            QWidget* form = QApplication::activeModalWidget();
            auto* tree = form ? form->findChild<QTreeWidget*>(QStringLiteral("pages")) : nullptr;
            EXPECT_TRUE(tree);
            if (!tree)
                return INT_PTR(IDCANCEL);
            tree->setCurrentItem(tree->topLevelItem(1)->child(1)); // display, animation
            auto* lock = form->findChild<QCheckBox*>(QString::number(CAnimSetting::kDisplayLock));
            EXPECT_TRUE(lock && lock->isVisible());
            if (lock && lock->isChecked() != on)
                lock->click();
            form->findChild<QSlider*>(QString::number(CAnimSetting::kSpeed))->setValue(level);
            if (const char* screenshot = std::getenv("TX_GUI_DISPLAY_LOCK_SCREENSHOT"); screenshot && on) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
            }
            form->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            return INT_PTR(IDOK);
        });
        ASSERT_TRUE(session_->trigger("Simulation se&ttings..."));
    };
    const auto viewLocked = [&] { return (frame_->View()->m_lLockFlags & kViewOperationLocks) == kViewOperationLocks; };

    // without a run: minimised nothing is drawn, restored the drawing is on again
    window.showMinimized();
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(frame_->m_bRunRedrawOff);
    window.showNormal();
    session_->qt->ProcessEventsFor(100);
    EXPECT_FALSE(frame_->m_bRunRedrawOff);
    EXPECT_FALSE(viewLocked());

    const std::wstring program = platFromUtf8(data()) + L"/one_move.nc";
    writeBytes(program, "T1 M06\nG90 G00 X-20. Y-20. Z50.\nG01 X80. F1000.\nM30\n");
    openNc(program);
    setLock(true, 0);
    EXPECT_EQ(frame_->m_nRunLockDisplay, 1);
    ASSERT_TRUE(session_->trigger("&Run") && frame_->HasCurrentJob());
    session_->qt->ProcessEventsFor(300);
    EXPECT_TRUE(frame_->m_bRunRedrawOff) << "the locked run draws nothing";
    EXPECT_TRUE(viewLocked());
    window.showMinimized();
    session_->qt->ProcessEventsFor(100);
    frame_->m_bRecordMessages = true;
    window.showNormal();
    session_->qt->ProcessEventsFor(100);
    frame_->m_bRecordMessages = false;
    EXPECT_EQ(std::count(frame_->m_handledMessages.begin(), frame_->m_handledMessages.end(), UM_REDRAW_FOR_RUN), 1);
    frame_->m_handledMessages.clear();
    EXPECT_TRUE(frame_->HasCurrentJob()) << "the slowest level keeps the run going";
    EXPECT_TRUE(frame_->m_bRunRedrawOff) << "back from minimised, the running run is undrawn again";
    EXPECT_TRUE(viewLocked());
    ASSERT_TRUE(session_->waitForJob());
    EXPECT_FALSE(frame_->m_bRunRedrawOff) << "the run's end draws again";
    EXPECT_FALSE(viewLocked());

    // the example job back, cut again, for the tests after this one
    setLock(false, 4);
    EXPECT_EQ(frame_->m_nRunLockDisplay, 0);
    openNc(platFromUtf8(data()) + L"/job.nc");
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    frame_->SetSliderValue(2);
}

// Reset with Shift held is the full reset: every view shows the whole job again, as its own
// fit command would show it. A plain reset leaves the user's zoom alone.
// No drawing during runs, switched on from the Run menu while a run goes on: the view stops
// changing at once and the views refuse to be turned; switched off while the run still goes
// on, the view catches up at once and the views are free again.
TEST_F(GuiJob, NoDrawingDuringRunsSwitchedDuringTheRunStopsAndRestartsItsDrawing)
{
    const std::wstring program = platFromUtf8(data()) + L"/one_move.nc";
    writeBytes(program, "T1 M06\nG90 G00 X-20. Y-20. Z50.\nG01 X80. F1000.\nM30\n");
    openNc(program);
    frame_->SetSliderValue(0); // the slowest: the one move takes seconds
    QAction* noDrawing = findAction(*session_->peer->Window(), QStringLiteral("&No drawing during runs"));
    ASSERT_NE(noDrawing, nullptr);
    const auto viewLocked = [&] { return (frame_->View()->m_lLockFlags & kViewOperationLocks) == kViewOperationLocks; };

    ASSERT_TRUE(session_->trigger("&Run") && frame_->HasCurrentJob());
    session_->qt->ProcessEventsFor(500);
    ASSERT_TRUE(session_->trigger("&No drawing during runs"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(noDrawing->isChecked());
    EXPECT_TRUE(frame_->m_bRunRedrawOff);
    EXPECT_TRUE(viewLocked());
    const Image frozen = windowPixels();
    session_->qt->ProcessEventsFor(800);
    EXPECT_LE(differingPixels(frozen, windowPixels()), kFewPixels) << "the run goes on undrawn";

    ASSERT_TRUE(frame_->HasCurrentJob());
    ASSERT_TRUE(session_->trigger("&No drawing during runs"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(frame_->HasCurrentJob()) << "switched back while the run goes on";
    EXPECT_FALSE(noDrawing->isChecked());
    EXPECT_FALSE(frame_->m_bRunRedrawOff);
    EXPECT_FALSE(viewLocked());
    EXPECT_GT(differingPixels(frozen, windowPixels()), kFewPixels) << "the view shows where the run is";
    ASSERT_TRUE(session_->waitForJob());

    frame_->SetSliderValue(2);
    openNc(platFromUtf8(data()) + L"/job.nc");
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
}

TEST_F(GuiJob, ResetWithShiftFitsTheViewsAndAPlainResetKeepsTheirZoom)
{
    QWindow* window = session_->peer->Window()->windowHandle();
    ASSERT_TRUE(window);
    const std::wstring before = posture();
    ASSERT_TRUE(session_->trigger("Zoom &in"));
    const std::wstring zoomed = posture();
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    EXPECT_EQ(posture(), zoomed) << "a plain reset";

    QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    const bool reset = session_->trigger("R&eset");
    QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier);
    ASSERT_TRUE(reset && session_->waitForJob());
    const std::wstring fitted = posture();
    EXPECT_NE(fitted, zoomed) << "Shift + Reset";
    ASSERT_EQ(guiZoomKeyTxView(view(), 0), 0);
    EXPECT_EQ(posture(), fitted) << "the full reset fits as the view's fit does";
    EXPECT_EQ(guiSetPostureTxView(view(), before.c_str()), 0); // as the tests after this one expect it
}

// A program whose end asks for the demonstration loop is reset and run once more by the
// window; the reset takes the request back, so a run that does not ask again ends the loop.
TEST_F(GuiJob, TheDemoLoopResetsAndRunsOnceMoreForEachRequest)
{
    const std::wstring program = platFromUtf8(data()) + L"/demo.nc";
    writeBytes(program, "G90 G00 X-20. Y-20. Z50.\nM30\n");
    openNc(program);
    const auto finished = [&] {
        return std::count(frame_->m_handledMessages.begin(), frame_->m_handledMessages.end(), UM_THREAD_FINISHED);
    };
    frame_->m_handledMessages.clear();
    frame_->m_bRecordMessages = true;
    SetAutoDemoFlag(1); // as the end of a program asks for it (REWIND_STOP bound to "autodemo")
    ASSERT_TRUE(session_->trigger("&Run"));
    session_->qt->ProcessEventsFor(60000, [&] { return finished() >= 3 && !frame_->HasCurrentJob(); });
    session_->qt->ProcessEventsFor(300); // nothing further follows
    frame_->m_bRecordMessages = false;
    EXPECT_EQ(finished(), 3) << "the run, the reset it posted and the run the reset posted";
    EXPECT_FALSE(frame_->HasCurrentJob());
    EXPECT_EQ(GetAutoDemoFlag(), 0);
    frame_->m_handledMessages.clear();

    // the example job back, cut again, for the tests after this one
    openNc(platFromUtf8(data()) + L"/job.nc");
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
}

// The frame's toolbars are the window's toolbars: those with buttons are shown with their
// commands (the speed slider in its place), hiding one from the window's menu hides it in
// the frame's layout too; a click on a clickable status pane reaches the frame as 3034.
TEST_F(GuiJob, TheToolBarsAndTheStatusPanesAreTheFramesBars)
{
    TxQtFramePeer& peer = *session_->peer;
    QToolBar* standard = peer.ToolBarOf(129);
    QToolBar* simulation = peer.ToolBarOf(477);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(standard->windowTitle(), QStringLiteral("Standard"));
    EXPECT_FALSE(standard->isHidden());
    // each bar of the set shown shows its buttons as the frame's commands, less those this
    // edition has no use for (a bar left with none is not shown); the full set is shown at
    // the start, the combined set shows its own bars
    const struct {
        UINT id;
        bool inFullSet;
        QStringList shows, hides;
    } bars[] = {
        {602, true, {"&Edit the stock...", "Cutting &graph..."}, {"&Thickness check...", "Stock &assembly..."}},
        {555, true, {"Me&asure...", "Comparison with a drawing or shape &file..."}, {"Safe monitor &link", "&Holder optimisation..."}},
        {635, true, {"Open &NC programs...", "&Find...", "Find &next"}, {}},
        {740, true, {}, {}},
        {2262, false, {"&Cutting", "Check the tool against the stock", "Check the machine model for collisions"}, {}},
        {2264, false, {"&Revolved display"}, {}},
        {2268, false, {"Section displa&y...", "F&ine display", "&Ruler..."}, {}},
    };
    const auto checkBars = [&](bool fullSet) {
        session_->qt->ProcessEventsFor(100);
        for (const auto& bar : bars) {
            QToolBar* shown = peer.ToolBarOf(bar.id);
            ASSERT_NE(shown, nullptr) << bar.id;
            EXPECT_EQ(shown->isHidden(), bar.inFullSet != fullSet || bar.shows.empty()) << bar.id;
            QStringList actions;
            for (QAction* action : shown->actions())
                actions << action->text();
            for (const QString& text : bar.shows)
                EXPECT_TRUE(actions.contains(text)) << bar.id << " " << text.toStdString() << " in " << actions.join(',').toStdString();
            for (const QString& text : bar.hides)
                EXPECT_FALSE(actions.contains(text)) << bar.id << " " << text.toStdString();
        }
    };
    checkBars(true);
    // the NC editor, check and stock bars share a row below the standard row, in that order
    const QRect nc = peer.ToolBarOf(635)->geometry(), check = peer.ToolBarOf(555)->geometry(),
                stock = peer.ToolBarOf(602)->geometry();
    EXPECT_EQ(nc.top(), check.top());
    EXPECT_EQ(check.top(), stock.top());
    EXPECT_LT(nc.left(), check.left());
    EXPECT_LT(check.left(), stock.left());
    EXPECT_GT(nc.top(), standard->geometry().top());
    EXPECT_LE(peer.Window()->frameGeometry().width(), peer.Window()->screen()->availableGeometry().width())
        << "the rows fit the screen";
    if (const char* screenshot = std::getenv("TX_GUI_TOOLBARS_SCREENSHOT"))
        EXPECT_TRUE(peer.Screenshot(platFromUtf8(screenshot))) << screenshot;
    ASSERT_TRUE(session_->trigger("Toolbars: c&ombined set"));
    checkBars(false);
    EXPECT_NE(peer.ToolBarOf(2264)->findChild<QComboBox*>(), nullptr) << "the break-point mode";
    if (const char* screenshot = std::getenv("TX_GUI_TOOLBARS_COMBINED_SCREENSHOT"))
        EXPECT_TRUE(peer.Screenshot(platFromUtf8(screenshot))) << screenshot;
    ASSERT_TRUE(session_->trigger("Toolbars: &full set"));
    checkBars(true);
    EXPECT_EQ(peer.ToolBarOf(654), nullptr) << "the batch toolbar is not made";
    EXPECT_NE(simulation->findChild<QSlider*>(), nullptr);
    QStringList texts;
    for (QAction* action : simulation->actions())
        if (!action->isSeparator() && !action->text().isEmpty())
            texts << action->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("&Run")) && texts.contains(QStringLiteral("&Cutting"))) << texts.join(',').toStdString();

    standard->toggleViewAction()->trigger(); // as the window's toolbar menu does
    EXPECT_FALSE(frame_->m_wndToolBar[0].IsVisible());
    session_->qt->ProcessEventsFor(50);
    EXPECT_TRUE(standard->isHidden());
    standard->toggleViewAction()->trigger();
    EXPECT_TRUE(frame_->m_wndToolBar[0].IsVisible());

    QList<QLabel*> panes = peer.Window()->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    panes.removeIf([](const QLabel* label) { return label->objectName() == QStringLiteral("TxPaneIcon"); });
    ASSERT_EQ(panes.size(), frame_->m_wndStatusBar.GetCount());
    const auto click = [&](int pane) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(panes[pane]->mapToGlobal(QPoint(2, 2))),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(panes[pane], &release);
        session_->qt->ProcessEventsFor(100);
    };
    EXPECT_EQ(panes[4]->text(), QStringLiteral("Add-ins"));
    EXPECT_EQ(panes[6]->text(), QStringLiteral("Optimisation"));
    frame_->m_bRecordMessages = true;
    std::vector<ShownEntry> runOptions;
    answerNextPopup(&runOptions, QString(), "TX_GUI_RUN_OPTION_MENU_SCREENSHOT");
    for (int pane : {3, 6})
        click(pane);
    frame_->m_bRecordMessages = false;
    EXPECT_EQ(std::count(frame_->m_handledMessages.begin(), frame_->m_handledMessages.end(), UM_STATUSBAR_CLICK), 1)
        << "pane 6 only";
    frame_->m_handledMessages.clear();
    // the run-option pane's menu ticks what the next run optimises and analyses
    ASSERT_EQ(runOptions.size(), 6u);
    EXPECT_EQ(runOptions[0].text, QStringLiteral("Optimise the tool lengths"));
    EXPECT_EQ(runOptions[4].text, QStringLiteral("Analyse the cutting load"));
    EXPECT_FALSE(runOptions[4].checked);
    EXPECT_EQ(runOptions[5].text, QStringLiteral("Feed optimisation settings..."));
    EXPECT_TRUE(runOptions[5].enabled) << "the tile-stock edition optimises feeds";
    tagGUIPackParams load{};
    guiGetLoadSetting(&load);
    const int32_t loadOptions = load.ints[0];
    load.ints[0] |= kLoadAnalysisOn;
    guiSetLoadSetting(&load);
    runOptions.clear();
    answerNextPopup(&runOptions);
    click(6);
    ASSERT_EQ(runOptions.size(), 6u);
    EXPECT_TRUE(runOptions[4].checked) << "the load analysis switched on since";
    load.ints[0] = loadOptions;
    guiSetLoadSetting(&load);

    // the add-in pane's menu names the library bound to each kind; its settings entry runs
    std::vector<ShownEntry> addIns;
    answerNextPopup(&addIns);
    click(4);
    session_->qt->ProcessEventsFor(600); // the answer waits for no menu any longer
    EXPECT_TRUE(addIns.empty()) << "no add-in folder: no menu";
    CTxAddInManager& manager = *session_->app.m_pAddIns;
    const std::wstring folder = manager.folder;
    const uint32_t kinds = manager.kindMask;
    const std::vector<CTxAddInData> entries = manager.entries;
    manager.folder = platFromUtf8(session_->data());
    manager.kindMask = kAddInLoadNc | kAddInLoadMch;
    manager.entries = {{L"TxNcU", L"NC from CAM", L"NC load", kAddInLoadNc, 1},
                       {L"TxOffU", L"switched off", L"MCH load", kAddInLoadMch, 0}};
    bool sheetShown = false;
    session_->qt->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        sheetShown = true;
        return IDCANCEL;
    });
    answerNextPopup(&addIns, QStringLiteral("Add-in settings..."), "TX_GUI_ADDIN_MENU_SCREENSHOT");
    click(4);
    ASSERT_EQ(addIns.size(), 2u) << "the kind without an enabled library has no entry";
    EXPECT_EQ(addIns[0].text, QStringLiteral("NC from CAM(TxNcU)"));
    EXPECT_FALSE(addIns[0].enabled);
    EXPECT_TRUE(addIns[1].enabled);
    EXPECT_TRUE(sheetShown) << "the settings entry opens the options on their add-ins page";
    manager.folder = folder;
    manager.kindMask = kinds;
    manager.entries = entries;

    // a status bar stored as hidden is hidden in the window
    frame_->m_wndStatusBar.ShowPane(FALSE);
    session_->qt->ProcessEventsFor(50);
    EXPECT_TRUE(peer.Window()->statusBar()->isHidden());
    frame_->m_wndStatusBar.ShowPane(TRUE);
    session_->qt->ProcessEventsFor(50);
    EXPECT_FALSE(peer.Window()->statusBar()->isHidden());
}

// The status bar's progress counts to the pane's own total: a batch's wait of 50 seconds is
// 18 % gone after 9 of them, and a job started after it counts to 100 again.
TEST_F(GuiJob, TheProgressBarShowsTheShareOfItsPanesTotal)
{
    const auto shownBar = [&]() -> QProgressBar* {
        session_->qt->ProcessEventsFor(50);
        for (QProgressBar* bar : session_->peer->Window()->statusBar()->findChildren<QProgressBar*>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    };
    frame_->SetBatchCountdown(TRUE, 50);
    for (int second = 0; second < 9; ++second)
        frame_->OnTimer(kTimerCountdown);
    QProgressBar* countdown = shownBar();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->maximum(), 50);
    EXPECT_EQ(countdown->value(), 9);
    EXPECT_EQ(countdown->text(), QStringLiteral("18%"));
    frame_->SetBatchCountdown(FALSE, 0);
    EXPECT_EQ(shownBar(), nullptr);

    frame_->SendMessage(UM_THREAD_BUSY, 0, 1);
    frame_->SendMessage(UM_THREAD_PROGRESS, 40, 0);
    QProgressBar* job = shownBar();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->maximum(), 100);
    EXPECT_EQ(job->text(), QStringLiteral("40%"));
    frame_->SendMessage(UM_THREAD_BUSY, 0, 0);
    EXPECT_EQ(shownBar(), nullptr);
}

// The display toggles from the View menu reach the view's engine display and show their
// state as the menu's check marks; the mouse's shading click and rubber band act on the view.
TEST_F(GuiJob, DisplayTogglesAndTheRubberBandReachTheEngineView)
{
    CTxshellView& shown = *frame_->View();
    QAction* shaded = findAction(*session_->peer->Window(), QStringLiteral("S&haded"));
    QAction* hidePath = findAction(*session_->peer->Window(), QStringLiteral("Hide tool &path"));
    ASSERT_TRUE(shaded && hidePath);
    const auto refreshed = [&] { session_->qt->ProcessEventsFor(50); };
    // a new view starts from the initial display word: shaded, both tool-path bits, and no
    // revolved display while the stock offers none
    EXPECT_EQ(shown.m_lDispFlags, kDispShaded | kDispToolPath20 | kDispToolPath40);
    EXPECT_EQ(guiGetShadeTxView(view()), 1);
    refreshed();
    EXPECT_TRUE(shaded->isChecked());
    EXPECT_TRUE(hidePath->isChecked());

    const struct {
        const char* command;
        long shade;
    } shading[] = {{"Shading off in all views", 0}, {"S&haded", 1}, {"S&haded", 0}, {"Shading on in all views", 1}};
    for (const auto& step : shading) {
        ASSERT_TRUE(session_->trigger(step.command));
        EXPECT_EQ(guiGetShadeTxView(view()), step.shade) << step.command;
        EXPECT_EQ(shown.m_lDispFlags & kDispShaded, step.shade) << step.command;
        refreshed();
        EXPECT_EQ(shaded->isChecked(), step.shade == 1) << step.command;
    }
    ASSERT_TRUE(session_->trigger("Hide tool &path"));
    EXPECT_EQ(shown.m_lDispFlags & kDispToolPath20, 0);
    refreshed();
    EXPECT_FALSE(hidePath->isChecked());
    ASSERT_TRUE(session_->trigger("Hide tool &path"));
    EXPECT_NE(shown.m_lDispFlags & kDispToolPath20, 0);

    // Shift + right click toggles shading through the view's own message
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(50, 50), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, QPoint(50, 50), Qt::ShiftModifier);
    session_->qt->ProcessEventsFor(50);
    EXPECT_EQ(guiGetShadeTxView(view()), 0) << "the shading click";
    ASSERT_TRUE(session_->trigger("Shading on in all views"));

    // a left drag spans a rubber band and zooms the view to it; a band of a few pixels does not
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    const auto drag = [&](QPoint from, QPoint to) {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) / 2);
        mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        session_->qt->ProcessEventsFor(50);
    };
    const std::wstring fitted = posture();
    drag(QPoint(100, 100), QPoint(106, 104));
    EXPECT_EQ(posture(), fitted) << "a band of at most 10 pixels zooms nothing";
    const auto floor = shownAt({50, 40, 24});
    drag(QPoint(floor[0] - 40, floor[1] - 30), QPoint(floor[0] + 40, floor[1] + 30));
    EXPECT_NE(posture(), fitted) << "zoomed to the band";
    const auto after = shownAt({50, 40, 24});
    int width = 0, height = 0;
    shown.Peer()->Size(&width, &height);
    EXPECT_NEAR(after[0], width / 2, width / 10) << "the band's centre is the view's centre";
    EXPECT_NEAR(after[1], height / 2, height / 10);
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
}

// Pick a point: the pick-mode word reaches the engine's picking and the view, a click in the
// view picks the stock and ends the mode, and the frame keeps the engine's pick count.
TEST_F(GuiJob, PickingAPointEndsThePickModeAfterOnePick)
{
    QAction* pickPoint = findAction(*session_->peer->Window(), QStringLiteral("Pic&k a point"));
    ASSERT_NE(pickPoint, nullptr);
    ASSERT_TRUE(session_->trigger("Pic&k a point"));
    EXPECT_EQ(frame_->m_lPickMode, 0x80000);
    EXPECT_EQ(frame_->View()->m_lPickMode & kBindPickModeMask, 0x80000);
    int32_t attribute = 0, count = -1;
    ASSERT_EQ(guiGetPickInfo(&attribute, &count), 0);
    EXPECT_EQ(attribute & 0x80000, 0x80000);
    EXPECT_EQ(count, 0) << "a new pick sequence";
    session_->qt->ProcessEventsFor(50);
    EXPECT_TRUE(pickPoint->isChecked());

    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    const auto floor = shownAt({50, 40, 24});
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(floor[0], floor[1]));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(floor[0], floor[1]));
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(frame_->m_lPickMode, 0) << "one point ends the mode";
    EXPECT_EQ(frame_->View()->m_lPickMode & kBindPickModeMask, 0);
    ASSERT_EQ(guiGetPickInfo(nullptr, &count), 0);
    EXPECT_EQ(count, 1) << "the stock under the click";
    EXPECT_EQ(frame_->m_lPickCount, 1);
    EXPECT_FALSE(pickPoint->isChecked());

    // out of pick mode a click picks nothing
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(floor[0], floor[1]));
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(floor[0], floor[1]));
    session_->qt->ProcessEventsFor(50);
    int32_t after = -1;
    ASSERT_EQ(guiGetPickInfo(nullptr, &after), 0);
    EXPECT_EQ(after, count);
}

// View > Measure: the window opens in the measuring pick mode; on its two-element page two
// clicks in the view, on the pocket's floor (Z 24) and on the faced top (Z 29), picked as
// planes, measure the pocket's depth; Close leaves the pick mode
// (TX_GUI_MEASURE_SCREENSHOT names the window's picture).
TEST_F(GuiJob, TwoClicksOnThePocketFloorAndTheTopMeasureItsDepth)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_TRUE(session_->trigger("Me&asure..."));
    qt.ProcessEventsFor(100);
    CMeasureMain* measure = frame_->CommandGroup<CViewToolCommands>()->MeasureWindow();
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(frame_->m_lPickMode, PICKMODE_MEASURE);
    QDialog* window = measureForm();
    ASSERT_NE(window, nullptr);
    const auto child = [window](UINT id) { return window->findChild<QWidget*>(QString::number(id)); };
    auto* tabs = qobject_cast<QTabBar*>(child(CMeasureMain::kTabs));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    qt.ProcessEventsFor(50);
    using E = CMeasureTwoElm;
    for (int element : {1, 0}) {
        qobject_cast<QAbstractButton*>(child(E::kActive[element]))->click();
        auto* kind = qobject_cast<QComboBox*>(child(E::kKind[element]));
        ASSERT_NE(kind, nullptr);
        kind->setCurrentIndex(E::kPlaneKind);
        emit kind->activated(E::kPlaneKind);
        qt.ProcessEventsFor(50);
    }
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    for (const txpos& at : {txpos{45, 40, 24}, txpos{15, 40, 29}}) {
        clickView(at);
        qt.ProcessEventsFor(100);
    }
    auto* result = qobject_cast<QLineEdit*>(child(CMeasureMain::kResult));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("Distance : "))) << result->text().toStdString();
    EXPECT_NEAR(result->text().mid(11).toDouble(), 5.0, 0.05) << result->text().toStdString();
    if (const char* screenshot = std::getenv("TX_GUI_MEASURE_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
    }
    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CViewToolCommands>()->MeasureWindow(), nullptr);
    EXPECT_EQ(frame_->m_lPickMode, 0);
}

// View > Measure, thickness page, through the material along a typed direction: a click on
// the faced top (Z 29) west of the first hole of the bolt circle (D8 on R30 about X50 Y40, at
// 15 degrees) runs down aslant through the stock to the hole's wall, which lies inside its
// tiles: the second point is on the wall, 4 from the hole's axis, and the thickness is the
// distance between the points.
TEST_F(GuiJob, TheThicknessThroughTheStockEndsOnTheHolesWall)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_TRUE(session_->trigger("Me&asure..."));
    qt.ProcessEventsFor(100);
    QDialog* window = measureForm();
    ASSERT_NE(window, nullptr);
    const auto child = [window](UINT id) { return window->findChild<QWidget*>(QString::number(id)); };
    using T = CMeasureThick;
    auto* directionMode = qobject_cast<QComboBox*>(child(T::kDirectionMode));
    ASSERT_NE(directionMode, nullptr);
    directionMode->setCurrentIndex(1);
    emit directionMode->activated(1);
    qt.ProcessEventsFor(50);
    const QString typed[3] = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-0.2")};
    for (UINT i = 0; i < 3; ++i) {
        auto* field = qobject_cast<QLineEdit*>(child(T::kDirection + i));
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isEnabled()) << "a typed direction is open for typing";
        field->selectAll();
        QTest::keyClicks(field, typed[i]);
    }
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const double angle = 15 * kPi / 180, cx = 50 + 30 * std::cos(angle), cy = 40 + 30 * std::sin(angle);
    clickView({cx - 7, cy, 29});
    qt.ProcessEventsFor(100);
    auto* result = qobject_cast<QLineEdit*>(child(CMeasureMain::kResult));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->text().startsWith(QStringLiteral("Thickness : "))) << result->text().toStdString();
    auto* points = window->findChild<QAbstractItemView*>(QString::number(CMeasureMain::kPoints));
    ASSERT_NE(points, nullptr);
    const QAbstractItemModel& rows = *points->model();
    ASSERT_EQ(rows.rowCount(), 2) << "the first and the second point";
    const txpos origin = guiGetSettingOrigin();
    const auto cell = [&rows](int row, int column) { return rows.index(row, column).data().toString().toDouble(); };
    txpos shown[2];
    for (int row = 0; row < 2; ++row)
        shown[row] = {cell(row, 1) + origin.x, cell(row, 2) + origin.y, cell(row, 3) + origin.z};
    EXPECT_NEAR(shown[0].z, 29, 0.05) << "the picked top";
    // within thousandths: the wall where the tiles' surface has it, not a probe's first air
    EXPECT_NEAR(std::hypot(shown[1].x - cx, shown[1].y - cy), 4, 0.005) << "on the hole's wall";
    EXPECT_NEAR(shown[0].z - shown[1].z, 0.2 * (shown[1].x - shown[0].x), 0.02) << "along the typed direction";
    const double between = std::hypot(shown[1].x - shown[0].x, shown[1].y - shown[0].y, shown[1].z - shown[0].z);
    EXPECT_NEAR(result->text().mid(12).toDouble(), between, 0.002) << result->text().toStdString();
    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->m_lPickMode, 0);
}

// View > Section display over the cut example seen from above: the plane normal to Y slid
// to 40 with the cut switched on hides half of the stock in the view; Cancel brings the
// whole stock back.
TEST_F(GuiJob, TheSectionDisplayCutsTheStockOpenInTheView)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const Image whole = windowPixels();
    ASSERT_TRUE(session_->trigger("Section displa&y..."));
    qt.ProcessEventsFor(100);
    ASSERT_NE(frame_->CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
    EXPECT_TRUE(app().UiViewFlags & VIEWSTATE_SECTION_OPEN);
    QDialog* window = sectionDisplayForm();
    ASSERT_NE(window, nullptr);
    const auto child = [window](UINT id) { return window->findChild<QWidget*>(QString::number(id)); };
    qobject_cast<QAbstractButton*>(child(CSolidDisp::kPlaneY))->click();
    qobject_cast<QAbstractButton*>(child(CSolidDisp::kFirst))->click();
    qt.ProcessEventsFor(50);
    auto* slider = qobject_cast<QSlider*>(child(CSolidDisp::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_LT(slider->minimum(), 0);
    EXPECT_GT(slider->maximum(), 80) << "the stock is 80 deep along Y";
    slider->setValue(40);
    qt.ProcessEventsFor(200);

    int16_t first = 0;
    txpos point{};
    long plane = 0;
    guiGetSolidDisp(&first, nullptr, &point, &plane, nullptr, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(plane, SECTION_PLANE_Y);
    EXPECT_DOUBLE_EQ(point.y, 40);
    EXPECT_EQ(qobject_cast<QLineEdit*>(child(CSolidDisp::kPointY))->text().toDouble(), 40.0);
    const Image cut = windowPixels();
    EXPECT_GT(differingPixels(whole, cut), whole.rgba.size() / 4 / 20) << "the view shows no section";
    if (const char* screenshot = std::getenv("TX_GUI_SECTION_SCREENSHOT")) {
        // the main window with the cut stock, the dialog laid over the panes beside the view
        // and the view turned so that the cut face shows: the corner view turned half round
        // about Z looks at the kept half from beyond the plane
        window->move(session_->peer->Window()->mapToGlobal(QPoint(0, 140)));
        EXPECT_EQ(guiSetPlaneTxView(view(), 3), 0);
        EXPECT_EQ(guiRotateKeyTxView(view(), 0, 180), 0);
        qt.ProcessEventsFor(200);
        EXPECT_TRUE(grabWithBar(*session_->peer->Window(), *window, platFromUtf8(screenshot))) << screenshot;
        EXPECT_EQ(guiSetPlaneTxView(view(), 0), 0);
        qt.ProcessEventsFor(100);
    }

    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
    EXPECT_FALSE(app().UiViewFlags & VIEWSTATE_SECTION_OPEN);
    guiGetSolidDisp(&first, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(first, 0) << "Cancel gives the opening's settings back";
    EXPECT_LE(differingPixels(whole, windowPixels()), kFewPixels);
}

// View > Section display with its pick box ticked, the plane normal to Z cutting the stock
// open: a click on the faced top (Z 29) and then one on the pocket's floor (Z 24) each move
// the plane to the point just clicked, in the edits, on the slider and in the view; Measure
// then takes the pick mode over and the section display's box shows it released.
TEST_F(GuiJob, SectionPicksMoveThePlaneToEachClickedPoint)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    ASSERT_TRUE(session_->trigger("Section displa&y..."));
    qt.ProcessEventsFor(100);
    QDialog* window = sectionDisplayForm();
    ASSERT_NE(window, nullptr);
    const auto child = [window](UINT id) { return window->findChild<QWidget*>(QString::number(id)); };
    auto* pick = qobject_cast<QAbstractButton*>(child(CSolidDisp::kPick));
    auto* pointZ = qobject_cast<QLineEdit*>(child(CSolidDisp::kPointZ));
    auto* slider = qobject_cast<QSlider*>(child(CSolidDisp::kSlider));
    ASSERT_TRUE(pick && pointZ && slider);
    qobject_cast<QAbstractButton*>(child(CSolidDisp::kPlaneZ))->click();
    qobject_cast<QAbstractButton*>(child(CSolidDisp::kFirst))->click();
    pick->click();
    qt.ProcessEventsFor(100);
    ASSERT_EQ(frame_->m_lPickMode, PICKMODE_SECTION);
    Image before = windowPixels();
    for (const txpos& at : {txpos{15, 40, 29}, txpos{45, 40, 24}}) {
        clickView(at);
        qt.ProcessEventsFor(200);
        txpos point{};
        guiGetSolidDisp(nullptr, nullptr, &point, nullptr, nullptr, nullptr);
        EXPECT_NEAR(point.z, at.z, 0.05) << "the plane goes through the click at Z " << at.z;
        EXPECT_NEAR(point.x, at.x, 0.5);
        EXPECT_NEAR(pointZ->text().toDouble(), at.z, 0.05) << pointZ->text().toStdString();
        EXPECT_EQ(slider->value(), static_cast<int>(at.z));
        EXPECT_TRUE(pick->isChecked()) << "picking goes on until the box is released";
        const Image after = windowPixels();
        EXPECT_GT(differingPixels(before, after), kFewPixels) << "the view shows the plane moved";
        before = after;
    }

    ASSERT_TRUE(session_->trigger("Me&asure..."));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->m_lPickMode, PICKMODE_MEASURE);
    EXPECT_FALSE(pick->isChecked()) << "the measuring took the pick mode";
    ASSERT_NE(measureForm(), nullptr);
    measureForm()->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_FALSE(pick->isChecked());
    EXPECT_EQ(frame_->m_lPickMode, 0);
    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CViewToolCommands>()->SolidDispWindow(), nullptr);
}

// View > Ruler over the cut example: the ruler is drawn over the stock while its window is open,
// the Longer steps lengthen it and its long-tick pitch with it, a step across moves it over the stock, and Close takes it off the view (TX_GUI_RULER_SCREENSHOT names
// the PNG of the main window with the window laid beside the view).
TEST_F(GuiJob, TheRulerIsDrawnOverTheStockWhileItsWindowIsOpen)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const Image plain = windowPixels();
    ASSERT_TRUE(session_->trigger("&Ruler..."));
    qt.ProcessEventsFor(200);
    ASSERT_NE(frame_->CommandGroup<CViewToolCommands>()->RulerWindow(), nullptr);
    EXPECT_TRUE(app().UiViewFlags & VIEWSTATE_RULER_OPEN);
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QPushButton*>(QString::number(CRuler::kStraight)))
            window = shown;
    ASSERT_NE(window, nullptr);
    const Image ruled = windowPixels();
    EXPECT_GT(differingPixels(plain, ruled), kFewPixels) << "the ruler is drawn";
    // over the example's stock the ticks come every 1 and 5 mm (a tenth of that before, shown
    // as 0 and 0 and drawn as a line without ticks)
    for (const auto& [edit, shown] : {std::pair{CRuler::kTicks, "5"}, std::pair{CRuler::kTicks + 1, "1"}}) {
        auto* ticks = window->findChild<QLineEdit*>(QString::number(edit));
        ASSERT_NE(ticks, nullptr);
        EXPECT_EQ(ticks->text().toStdString(), shown);
    }
    // the ruler reaches five long ticks: three steps of 10 make it 25 + 30 = 55 long, with
    // long ticks every 11, and its grids reach further over the stock
    const auto shownNumber = [window](UINT id) {
        auto* edit = window->findChild<QLineEdit*>(QString::number(id));
        return edit ? edit->text().toDouble() : -1.0;
    };
    EXPECT_DOUBLE_EQ(shownNumber(CRuler::kLength), 25);
    for (int i = 0; i < 3; ++i)
        window->findChild<QPushButton*>(QString::number(CRuler::kLonger))->click();
    qt.ProcessEventsFor(200);
    EXPECT_DOUBLE_EQ(shownNumber(CRuler::kLength), 55);
    EXPECT_DOUBLE_EQ(shownNumber(CRuler::kTicks), 11);
    const Image longer = windowPixels();
    EXPECT_GT(differingPixels(ruled, longer), kFewPixels) << "the longer ruler is drawn further out";
    auto* step = window->findChild<QLineEdit*>(QString::number(CRuler::kStep));
    ASSERT_NE(step, nullptr);
    step->selectAll();
    QTest::keyClicks(step, QStringLiteral("40"));
    window->findChild<QPushButton*>(QString::number(CRuler::kAhead))->click();
    qt.ProcessEventsFor(200);
    EXPECT_GT(differingPixels(longer, windowPixels()), kFewPixels) << "the ruler moved across the stock";
    if (const char* screenshot = std::getenv("TX_GUI_RULER_SCREENSHOT")) {
        // below the stock, over the panes, so that the ruler shows
        window->move(session_->peer->Window()->mapToGlobal(QPoint(0, 410)));
        qt.ProcessEventsFor(200);
        EXPECT_TRUE(grabWithBar(*session_->peer->Window(), *window, platFromUtf8(screenshot))) << screenshot;
    }
    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CViewToolCommands>()->RulerWindow(), nullptr);
    EXPECT_FALSE(app().UiViewFlags & VIEWSTATE_RULER_OPEN);
    EXPECT_LE(differingPixels(plain, windowPixels()), kFewPixels) << "the ruler is gone";
}

// Run > Hole report after holes.nc ran with the hole check on: the report stays open beside
// the view, and two holes clicked in the view from above, (80, 20) then (20, 60), are chosen
// in turn, sqrt(60² + 40²) = 72.1110 apart (TX_GUI_HOLE_REPORT_SCREENSHOT names the PNG of the
// report then).
TEST_F(GuiJob, TwoHolesClickedInTheViewShowTheirDistanceInTheHoleReport)
{
    TxQtBackend& qt = *session_->qt;
    const DWORD options = runHolesChecked();
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    ASSERT_TRUE(session_->trigger("&Hole report..."));
    qt.ProcessEventsFor(200);
    CHoleReport* report = frame_->CommandGroup<CAnalysisCommands>()->HoleReportWindow();
    ASSERT_NE(report, nullptr) << "open beside the views";
    EXPECT_EQ(report->List(CHoleReport::kHoles).GetItemCount(), 5);
    EXPECT_TRUE(frame_->m_lPickMode & PICKMODE_HOLE);
    QAction* run = findAction(*session_->peer->Window(), QStringLiteral("&Run"));
    QAction* command = findAction(*session_->peer->Window(), QStringLiteral("&Hole report..."));
    qt.ProcessEventsFor(50);
    EXPECT_FALSE(run->isEnabled()) << "a run would renew the holes the report lists";
    EXPECT_TRUE(command->isEnabled() && command->isChecked()) << "ticked while the views pick holes";
    const auto click = [&](double x, double y) {
        const auto at = shownAt({x, y, 30});
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(at[0], at[1]));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(at[0], at[1]));
        qt.ProcessEventsFor(200);
        return report->List(CHoleReport::kHoles).GetSelectedItem();
    };
    EXPECT_EQ(click(80, 20), 1) << "holes.nc drills (20, 20) first, then (80, 20)";
    EXPECT_EQ(click(20, 60), 3);
    EXPECT_EQ(platToUtf8(report->Control(CHoleReport::kPickDistance).text),
              "Distance from the hole picked before : 72.1110 (X -60.0000, Y 40.0000, Z 0.0000)");
    QDialog* window = holeReportForm();
    ASSERT_NE(window, nullptr);
    const auto* holes = window->findChild<QTableView*>(QString::number(CHoleReport::kHoles));
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ(clippedTexts(*holes), QStringList()) << "every header and position shows whole";
    const auto* processes = window->findChild<QTableView*>(QString::number(CHoleReport::kProcesses));
    ASSERT_NE(processes, nullptr);
    EXPECT_EQ(clippedTexts(*processes), QStringList()) << "every pass's cycle, feed and speed shows whole";
    if (const char* screenshot = std::getenv("TX_GUI_HOLE_REPORT_SCREENSHOT")) {
        // the report alone: it is taller than the screen leaves below the view
        window->move(QPoint(0, 0));
        qt.ProcessEventsFor(200);
        EXPECT_TRUE(grabWithBar(*window, *window, platFromUtf8(screenshot))) << screenshot;
    }
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->HoleReportWindow(), nullptr);
    EXPECT_FALSE(frame_->m_lPickMode & PICKMODE_HOLE) << "the view picks nothing once it closed";
    EXPECT_FALSE(app().UiViewFlags & VIEWSTATE_HOLE_REPORT_OPEN);
    backToExampleJob(options);
}

// The hole report's detail mode shows the tool and holder without the attachments for the
// cycle it steps through: while it does, the View menu offers none of the three switches,
// and a click on one changes nothing; the report closed, they are offered again as they were
// (TX_GUI_VIEW_MENU_HOLE_DETAIL_SCREENSHOT names the PNG of the View menu in detail mode).
TEST_F(GuiJob, TheHoleReportsDetailModeHoldsTheToolHolderAndAttachmentSwitches)
{
    TxQtBackend& qt = *session_->qt;
    // the example machine as a FANUC 16M, a controller that offers the hole cycle's detail
    std::string machine = readBytes(platFromUtf8(data()) + L"/job.mch");
    const size_t controller = machine.find("FANUC_CNC");
    ASSERT_NE(controller, std::string::npos);
    writeBytes(platFromUtf8(data()) + L"/job_16m.mch", machine.replace(controller, 9, "FANUC_16M"));
    openFromMenu("Open &machine definition...", "job_16m.mch");
    const DWORD options = runHolesChecked();
    const DWORD before = frame_->m_dwShowElements;
    ASSERT_TRUE(session_->trigger("&Hole report..."));
    qt.ProcessEventsFor(200);
    QDialog* window = holeReportForm();
    ASSERT_NE(window, nullptr);
    const char* const held[] = {"Show the &tool", "Show the &holder", "Show the tool's attachments"};
    for (const char* entry : held)
        EXPECT_TRUE(entryOf(chooseInViewMenu(""), entry).enabled) << entry << ": offered before the detail mode";

    auto* detail = window->findChild<QPushButton*>(QString::number(CHoleReport::kDetail));
    ASSERT_TRUE(detail && detail->isEnabled());
    QTest::mouseClick(detail, Qt::LeftButton);
    qt.ProcessEventsFor(200);
    const DWORD shown = frame_->m_dwShowElements;
    EXPECT_EQ(shown & (kDrawShowTool | kDrawShowHolder | kDrawShowAttachments), kDrawShowTool | kDrawShowHolder);
    const char* screenshot = "TX_GUI_VIEW_MENU_HOLE_DETAIL_SCREENSHOT";
    for (const char* entry : held) {
        const ShownEntry offered = entryOf(chooseInViewMenu(entry, std::exchange(screenshot, nullptr)), entry);
        EXPECT_FALSE(offered.enabled) << entry << ": held by the detail mode";
        if (QWidget* menu = QApplication::activePopupWidget()) // Enter on a greyed entry leaves it open
            menu->close();
        qt.ProcessEventsFor(50);
        EXPECT_EQ(frame_->m_dwShowElements, shown) << entry << ": the click changed nothing";
    }
    EXPECT_TRUE(entryOf(chooseInViewMenu(""), "Draw the tool path").enabled) << "the other switches stay offered";

    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->m_dwShowElements, before) << "the switches as they were";
    const std::vector<ShownEntry> after = chooseInViewMenu("");
    for (const char* entry : held)
        EXPECT_TRUE(entryOf(after, entry).enabled) << entry << ": offered again";
    openFromMenu("Open &machine definition...", "job.mch");
    backToExampleJob(options);
}

// The hole comparison stays open beside the views, once: a second command brings the same
// window up. While it is open nothing runs that would change the holes its results point
// into; closing it gives the run back.
TEST_F(GuiJob, TheHoleComparisonStaysOpenBesideTheViewsAndHoldsTheRunsBack)
{
    TxQtBackend& qt = *session_->qt;
    const DWORD options = runHolesChecked();
    QAction* run = findAction(*session_->peer->Window(), QStringLiteral("&Run"));
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(session_->trigger("Hole &comparison..."));
    qt.ProcessEventsFor(200);
    CHoleComp* comparison = frame_->CommandGroup<CAnalysisCommands>()->HoleCompWindow();
    ASSERT_NE(comparison, nullptr) << "open beside the views";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the main window keeps its input";
    EXPECT_EQ(comparison->List(CHoleComp::kDirections).GetItemCount(), 1) << "every hole of holes.nc points down";
    EXPECT_TRUE(app().UiViewFlags & VIEWSTATE_HOLE_COMP_OPEN);
    EXPECT_FALSE(run->isEnabled()) << "a run would renew the holes under the results";
    ASSERT_TRUE(session_->trigger("Hole &comparison..."));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->HoleCompWindow(), comparison) << "the open window, not a second one";
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QWidget*>(QString::number(CHoleComp::kResults)))
            window = shown;
    ASSERT_NE(window, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(200);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->HoleCompWindow(), nullptr);
    EXPECT_FALSE(app().UiViewFlags & VIEWSTATE_HOLE_COMP_OPEN);
    EXPECT_TRUE(run->isEnabled());
    backToExampleJob(options);
}

// The work a view shows: the toolbar's work combo lists every work and the example's one
// work; choosing the work keeps the view as it is, the menu's second work (which the job
// has not) leaves the view empty of stock, and every work brings it back.
TEST_F(GuiJob, TheWorkComboAndTheMenuChooseTheWorkTheViewShows)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const Image whole = windowPixels();
    CTxToolBarEx* bar = nullptr;
    for (CTxToolBarEx& each : frame_->m_wndToolBar)
        if (each.GetSafeHwnd() && each.GetButtonCombo(ID_WORK_COMBO))
            bar = &each;
    ASSERT_NE(bar, nullptr) << "a toolbar holds the work combo";
    const auto& items = *bar->GetButtonCombo(ID_WORK_COMBO);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].data, ID_WORK_SHOW_ALL);
    EXPECT_EQ(items[1].data, ID_WORK_SHOW_FIRST);
    EXPECT_EQ(items[1].text.rfind(L"1 : ", 0), 0u);

    ASSERT_TRUE(bar->ChooseComboItem(ID_WORK_COMBO, 1));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(guiGetShowWorkID(view()), 0);
    EXPECT_LE(differingPixels(whole, windowPixels()), kFewPixels) << "the one work is the whole stock";

    ASSERT_TRUE(session_->trigger("Work 2 alone in the view"));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(guiGetShowWorkID(view()), 1);
    EXPECT_EQ(frame_->m_nMenuButtonChoice, ID_WORK_SHOW_FIRST + 1);
    EXPECT_GT(differingPixels(whole, windowPixels()), whole.rgba.size() / 4 / 20) << "the stock is still drawn";

    ASSERT_TRUE(session_->trigger("All works in the view"));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(guiGetShowWorkID(view()), -1);
    EXPECT_EQ(bar->GetComboSelection(ID_WORK_COMBO), 0) << "the menu's choice shows in the combo";
    EXPECT_LE(differingPixels(whole, windowPixels()), kFewPixels);
}

// The pick-list modes: picks collect in the pick pane (a dock beside the views) as the user
// clicks, two points show their distance, and taking the picks shows the move under each.
TEST_F(GuiJob, PickListModesFillThePickPaneAndTakingThePicksShowsTheirMoves)
{
    // the moves under the picks are found in the records of the last run: run the job again
    // (an earlier test loaded the project anew)
    ASSERT_TRUE(session_->trigger("R&eset"));
    ASSERT_TRUE(session_->waitForJob());
    ASSERT_TRUE(session_->trigger("&Run"));
    ASSERT_TRUE(session_->waitForJob());
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    ASSERT_TRUE(session_->trigger("Pick list: t&wo points"));
    EXPECT_EQ(frame_->m_lPickMode, 0x40000);
    ASSERT_TRUE(frame_->m_wndPick.IsCreated());
    session_->qt->ProcessEventsFor(50);
    QDockWidget* dock = nullptr;
    for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
        if (d->windowTitle().trimmed() == QStringLiteral("Pick"))
            dock = d;
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    auto* tree = dock->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Reference"));
    // the pane's toolbar: taking the picks waits for the picks
    QAction* take = nullptr;
    for (QAction* action : dock->findChild<QToolBar*>() ? dock->findChild<QToolBar*>()->actions() : QList<QAction*>{})
        if (action->text() == QStringLiteral("&Take the picks"))
            take = action;
    ASSERT_NE(take, nullptr);
    EXPECT_FALSE(take->isEnabled());

    const auto click = [&](const txpos& world) {
        const auto at = shownAt(world);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(at[0], at[1]));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(at[0], at[1]));
        session_->qt->ProcessEventsFor(100);
    };
    // the value of a shown row as numbers
    const auto values = [&](const std::wstring& groupName, const std::wstring& name) {
        std::vector<double> numbers;
        bool in = false;
        for (const TxPropertyRow& row : frame_->m_wndPick.Grid().Rows()) {
            if (row.group && row.depth == 0)
                in = row.name == groupName;
            else if (in && row.name == name && numbers.empty())
                for (const std::wstring& part : {row.value.substr(0, row.value.find(L',')),
                                                 row.value.substr(row.value.find(L',') + 1)})
                    numbers.push_back(std::wcstod(part.c_str(), nullptr));
        }
        return numbers;
    };
    const auto paneText = [&] {
        std::string text;
        for (const TxPropertyRow& row : frame_->m_wndPick.Grid().Rows())
            text += std::string(2 * row.depth, ' ') + platToUtf8(row.name) + " = " + platToUtf8(row.value) + "\n";
        return text;
    };
    const txpos floor{50, 40, 24}, top{10, 70, 29};
    click(floor);
    const std::vector<double> first = values(L"Pick 1", L"Point");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NEAR(first[0], floor.x, 1.0) << "the pocket floor within a tile";
    click(top);
    EXPECT_EQ(frame_->m_lPickCount, 2);
    const std::vector<double> distance = values(L"Two points", L"Distance");
    ASSERT_FALSE(distance.empty());
    EXPECT_NEAR(distance[0], std::sqrt(40.0 * 40 + 30 * 30 + 5 * 5), 1.5);
    EXPECT_EQ(frame_->m_lPickMode, 0x40000) << "two-point mode goes on after two picks";

    session_->qt->ProcessEventsFor(50);
    ASSERT_TRUE(take->isEnabled());
    take->trigger(); // the pane's button, handled by the frame
    EXPECT_EQ(frame_->m_lPickMode, 0) << "taking the picks ends picking";
    for (const wchar_t* detail : {L"Detail 1", L"Detail 2"}) {
        const std::vector<double> tool = values(detail, L"Tool");
        ASSERT_FALSE(tool.empty()) << "the move under the pick was found: " << paneText();
        EXPECT_EQ(tool[0], 1) << "the end mill faced the top and milled the pocket";
    }
    EXPECT_TRUE(values(L"Two points", L"Distance").empty()) << "the relation takes the distance's place";
    EXPECT_FALSE(values(L"Two pointsDetail ", L"Distance").empty());
    session_->qt->ProcessEventsFor(50);
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups << tree->topLevelItem(i)->text(0);
    EXPECT_TRUE(groups.contains(QStringLiteral("Detail 2"))) << groups.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(groups.contains(QStringLiteral("Two pointsDetail ")));
    // the program pane shows the block of the newest pick: the top at Y70 was faced by the
    // pass along Y72
    CNcStatWnd* program = frame_->NcPanes()->GetPane(0);
    ASSERT_NE(program, nullptr);
    const int caret = program->GetView(0)->GetCaret().line;
    const CNcBuffer& lines = program->GetDoc(0)->GetBuffer();
    ASSERT_GT(caret, 0);
    EXPECT_EQ(lines.GetLine(caret - 1) + L" " + lines.GetLine(caret), L"G01 Y72. G01 X-10.");

    // the one-point mode starts a new sequence with the base group alone; its second press
    // ends it
    ASSERT_TRUE(session_->trigger("Pick &list: one point"));
    EXPECT_EQ(frame_->m_lPickMode, 0x10000);
    EXPECT_EQ(frame_->m_wndPick.Grid().GetPropertyCount(), 1);
    ASSERT_TRUE(session_->trigger("Pick &list: one point"));
    EXPECT_EQ(frame_->m_lPickMode, 0);
}

// The widget of control id on the modal form that is up.
template <class Widget>
Widget* formControl(UINT id)
{
    return shownChild<Widget>(QApplication::activeModalWidget(), id);
}

// Types into an edit as the keyboard does, over what it held.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// The modal form that is up, written to the PNG the variable names (nothing without it).
void grabModalForm(TxQtBackend& qt, const char* variable)
{
    if (const char* screenshot = std::getenv(variable)) {
        QWidget* form = QApplication::activeModalWidget();
        ASSERT_NE(form, nullptr);
        qt.ProcessEventsFor(200);
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
}

// Presses the form's OK or Cancel, or (null) Esc.
void closeForm(const char* button)
{
    QWidget* form = QApplication::activeModalWidget();
    ASSERT_NE(form, nullptr);
    if (!button) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(form, &escape);
        return;
    }
    auto* pressed = form->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(pressed, nullptr) << button;
    pressed->click();
}

// View > Standard point opens the point dialog as a form: its caption, the pane's point in
// three edits; what the user types there is the engine's and the pane's standard point after
// OK, Cancel and Esc keep the point; the caption's help button opens the dialog's topic.
TEST_F(GuiJob, TheStandardPointIsTypedIntoThePointDialogsForm)
{
    if (!frame_->m_wndPick.IsCreated()) {
        ASSERT_EQ(frame_->ShowPickPane(), 1);
    }
    const txpos before = guiGetStdPoint();
    guiSetStdPoint({1, 2, 3});
    frame_->m_wndPick.SetStandardPoint({1, 2, 3});
    const size_t helpBefore = session_->app.HelpRequests().size();
    const struct {
        const char* what;
        const char* shownX;
        QString typed[3]; // empty: untouched
        const char* press; // null: Esc
        txpos point;
    } cases[] = {
        {"typed, OK", "1.0000", {"12.5", "-3", "0.25"}, "ok", {12.5, -3, 0.25}},
        {"typed, Cancel", "12.5000", {"99", "98", ""}, "cancel", {12.5, -3, 0.25}},
        {"typed, Esc", "12.5000", {"", "", "97"}, nullptr, {12.5, -3, 0.25}},
        {"untouched, OK: the point as shown", "12.5000", {"", "", ""}, "ok", {12.5, -3, 0.25}},
        {"not a number reads 0", "12.5000", {"", "x", ""}, "ok", {12.5, 0, 0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString title, shownX;
        bool formUp = false;
        session_->qt->AddResponder(IDD_SET_POINT, [&](CDialogEx& dialog) {
            QWidget* form = QApplication::activeModalWidget();
            QLineEdit* edits[3] = {formControl<QLineEdit>(IDC_POINT_X), formControl<QLineEdit>(IDC_POINT_Y),
                                   formControl<QLineEdit>(IDC_POINT_Z)};
            formUp = form && edits[0] && edits[1] && edits[2];
            if (!formUp)
                return IDCANCEL;
            title = form->windowTitle();
            shownX = edits[0]->text();
            if (&c == &cases[0]) {
                QEvent help(QEvent::EnterWhatsThisMode); // the caption's help button
                QCoreApplication::sendEvent(form, &help);
            }
            for (int axis = 0; axis < 3; ++axis)
                if (!c.typed[axis].isEmpty())
                    typeInto(edits[axis], c.typed[axis]);
            closeForm(c.press);
            EXPECT_TRUE(dialog.IsEnded()) << "the form's button or key ended the dialog";
            return IDCANCEL;
        });
        ASSERT_TRUE(session_->trigger("Standard &point..."));
        EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
        ASSERT_TRUE(formUp) << "the dialog's form with its three edits";
        EXPECT_EQ(title, QStringLiteral("Standard point"));
        EXPECT_EQ(shownX, QString::fromLatin1(c.shownX));
        const txpos engine = guiGetStdPoint(), pane = frame_->m_wndPick.StandardPoint();
        EXPECT_DOUBLE_EQ(engine.x, c.point.x);
        EXPECT_DOUBLE_EQ(engine.y, c.point.y);
        EXPECT_DOUBLE_EQ(engine.z, c.point.z);
        EXPECT_TRUE(pane.x == engine.x && pane.y == engine.y && pane.z == engine.z) << "the pane keeps the engine's";
    }
    const std::vector<CWinApp::HelpRequest>& help = session_->app.HelpRequests();
    ASSERT_EQ(help.size(), helpBefore + 1);
    EXPECT_EQ(help.back().data, 0x20000u + IDD_SET_POINT);
    guiSetStdPoint(before);
    frame_->m_wndPick.SetStandardPoint(before);
}

// View > Relative coordinates opens its dialog as a form over the engine's settings: the
// base's controls, framed by their box, are disabled while the display is off, an axis's edit is writable while
// its mark is ticked, the second kind's box only with the second kind; the ticks, the typing
// and a fill reach the engine on OK, and Cancel sends nothing.
TEST_F(GuiJob, TheRelativeCoordinatesAreSetThroughTheirDialogsForm)
{
    using R = CRelativeCoord;
    const auto engine = [] {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetRelativePick(pack.get());
        return pack;
    };
    const auto before = engine();
    {
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->dbls[0] = 1, pack->dbls[1] = 2, pack->dbls[2] = 3; // off, kind 0
        guiSetRelativePick(pack.get());
    }
    const auto click = [](UINT id) {
        auto* button = formControl<QAbstractButton>(id);
        EXPECT_NE(button, nullptr) << id;
        if (button)
            button->click();
    };
    const auto enabled = [](UINT id) {
        auto* widget = formControl<QWidget>(id);
        return widget && widget->isEnabled();
    };
    const auto checked = [](UINT id) {
        auto* button = formControl<QAbstractButton>(id);
        return button && button->isChecked();
    };
    const auto edit = [](UINT id) { return formControl<QLineEdit>(id); };
    QString title;
    session_->qt->AddResponder(IDD_RELATIVE_COORD, [&](CDialogEx& dialog) {
        title = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle() : QString();
        if (!edit(IDC_POINT_X))
            return IDCANCEL;
        EXPECT_FALSE(checked(R::kOn));
        EXPECT_TRUE(checked(R::kKindZero));
        auto* base = formControl<QGroupBox>(R::kGroup);
        EXPECT_TRUE(base && formControl<QRadioButton>(R::kKindZero)->parentWidget() == base) << "the base's box";
        for (UINT id : {R::kGroup, R::kKindZero, R::kKindTwo, R::kMarkX, R::kFillZero, UINT{IDC_POINT_X}})
            EXPECT_FALSE(enabled(id)) << "off: " << id;
        EXPECT_EQ(edit(IDC_POINT_Y)->text(), QStringLiteral("2.0000"));

        click(R::kOn);
        for (UINT id : {R::kGroup, R::kKindZero, R::kKindOther, R::kMarkX, R::kFillZero, UINT{IDC_POINT_X}})
            EXPECT_TRUE(enabled(id)) << "on: " << id;
        EXPECT_FALSE(enabled(R::kKindTwo)) << "only with the second kind";
        EXPECT_TRUE(edit(IDC_POINT_X)->isReadOnly());
        typeInto(edit(IDC_POINT_X), QStringLiteral("9"));
        EXPECT_EQ(edit(IDC_POINT_X)->text(), QStringLiteral("1.0000")) << "not marked: read-only";

        click(R::kMarkX + 1);
        EXPECT_TRUE(checked(R::kMarkX + 1));
        EXPECT_FALSE(edit(IDC_POINT_Y)->isReadOnly());
        typeInto(edit(IDC_POINT_Y), QStringLiteral("4.5"));
        click(R::kMarkX + 1); // unmarked: the typed value stays, out of the fill's reach
        EXPECT_TRUE(edit(IDC_POINT_Y)->isReadOnly());

        click(R::kKindOther);
        EXPECT_FALSE(checked(R::kKindZero)) << "one kind at a time";
        EXPECT_TRUE(enabled(R::kKindTwo));
        click(R::kKindOther); // a second click keeps the kind
        EXPECT_TRUE(checked(R::kKindOther));
        click(R::kKindTwo);

        click(R::kMarkX + 2);
        click(R::kFillZero);
        EXPECT_EQ(edit(IDC_POINT_Z)->text(), QStringLiteral("0.0000"));
        EXPECT_FALSE(checked(R::kMarkX + 2)) << "a fill clears its marks";
        EXPECT_TRUE(edit(IDC_POINT_Z)->isReadOnly());
        EXPECT_EQ(edit(IDC_POINT_Y)->text(), QStringLiteral("4.5"));
        closeForm("ok");
        EXPECT_TRUE(dialog.IsEnded()) << "OK ended the dialog";
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Relative coordinates..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(title, QStringLiteral("Relative coordinates"));
    auto sent = engine();
    EXPECT_EQ(sent->ints[0], 1) << "switched on";
    EXPECT_EQ(sent->ints[1], 2) << "the second kind with its box";
    EXPECT_DOUBLE_EQ(sent->dbls[0], 1);
    EXPECT_DOUBLE_EQ(sent->dbls[1], 4.5);
    EXPECT_DOUBLE_EQ(sent->dbls[2], 0);

    // opened again: the form shows what was sent; switched off and cancelled, nothing changes
    session_->qt->AddResponder(IDD_RELATIVE_COORD, [&](CDialogEx& dialog) {
        EXPECT_TRUE(checked(R::kOn));
        EXPECT_TRUE(checked(R::kKindOther) && checked(R::kKindTwo) && enabled(R::kKindTwo));
        EXPECT_TRUE(edit(IDC_POINT_Y) && edit(IDC_POINT_Y)->text() == QStringLiteral("4.5000"));
        click(R::kOn);
        EXPECT_FALSE(enabled(R::kMarkX));
        closeForm("cancel");
        EXPECT_EQ(dialog.IsEnded() ? dialog.m_nModalResult : 0, IDCANCEL) << "Cancel ended the dialog";
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&Relative coordinates..."));
    sent = engine();
    EXPECT_EQ(sent->ints[0], 1) << "Cancel sends nothing";
    EXPECT_DOUBLE_EQ(sent->dbls[1], 4.5);
    guiSetRelativePick(before.get());
}

// Run > Report opens the item chooser as a form: its two lists show the report's items, a
// click selects one and Add moves it across, the feed per revolution and the diameter with
// the radius are clicked, OK builds the report from the run with their bits and shows it
// (TX_GUI_REPORT_ITEMS_SCREENSHOT names the PNG of the chooser).
TEST_F(GuiJob, TheReportItemsAreChosenInTheirFormAndTheReportIsBuilt)
{
    using S = CSelectItem;
    int chosenBefore = -1, chosenAfter = -1;
    session_->qt->AddResponder(CReportSelect::IDD, [&](CDialogEx& dialog) {
        auto* available = formControl<TxQtListView>(S::kAvailable);
        auto* chosen = formControl<TxQtListView>(S::kChosen);
        if (!available || !chosen)
            return IDCANCEL;
        chosenBefore = chosen->model()->rowCount();
        EXPECT_GT(available->model()->rowCount(), 0);
        const QRect first = available->visualRect(available->model()->index(0, 0));
        QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, first.center());
        auto* add = formControl<QPushButton>(S::kAddSelected);
        EXPECT_NE(add, nullptr);
        if (add)
            add->click();
        QTest::qWait(20);
        chosenAfter = chosen->model()->rowCount();
        for (const UINT option : {CReportSelect::kFeedPerRev, CReportSelect::kDiameterWithRadius})
            if (auto* box = formControl<QAbstractButton>(option))
                box->click();
        if (const char* screenshot = std::getenv("TX_GUI_REPORT_ITEMS_SCREENSHOT")) {
            QTest::qWait(100);
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        closeForm("ok");
        EXPECT_TRUE(dialog.IsEnded()) << "the report was built";
        session_->qt->AddResponder(CReport::IDD, [](CDialogEx&) {
            closeForm("ok");
            return IDOK;
        });
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Re&port..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_GT(chosenBefore, 1);
    EXPECT_EQ(chosenAfter, chosenBefore + 1) << "the item moved across";
    tagGUIPackParams block{};
    block.ints[0] = 0;
    EXPECT_GT(guiGetReportListCnt(&block), 1) << "a row per tool and the total";
    long options = 0, decimals = 0;
    guiGetReportItem(&options, &decimals, &block);
    EXPECT_EQ(options & (kReportOptionFeedPerRev | kReportOptionDiameterWithRadius),
              kReportOptionFeedPerRev | kReportOptionDiameterWithRadius);
    guiSetReportItem(options & ~(kReportOptionFeedPerRev | kReportOptionDiameterWithRadius), decimals, &block);
}

// The report item lists take several rows at once: Ctrl + click adds a row to the selection,
// Add and Remove move every selected row, Up and Down move only a single row, and the moved
// row stays selected.
TEST_F(GuiJob, SeveralReportItemsAreSelectedAndMovedTogether)
{
    using S = CSelectItem;
    const auto names = [](TxQtListView* list) {
        QStringList rows;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            rows << list->model()->index(row, 0).data().toString();
        return rows;
    };
    const auto click = [](TxQtListView* list, int row, Qt::KeyboardModifiers held = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, held, list->visualRect(list->model()->index(row, 0)).center());
    };
    const auto press = [](UINT id) {
        if (auto* button = formControl<QPushButton>(id))
            button->click();
        QTest::qWait(20);
    };
    const auto selectedRows = [](TxQtListView* list) {
        QList<int> rows;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    session_->qt->AddResponder(CReportSelect::IDD, [&](CDialogEx&) {
        auto* available = formControl<TxQtListView>(S::kAvailable);
        auto* chosen = formControl<TxQtListView>(S::kChosen);
        EXPECT_TRUE(available && chosen);
        if (!available || !chosen)
            return IDCANCEL;
        const QStringList before = names(chosen);
        EXPECT_GE(before.size(), 4) << "rows below the pinned first one to move";
        if (before.size() < 4)
            return IDCANCEL;

        click(chosen, 1);
        click(chosen, 2, Qt::ControlModifier);
        press(S::kUp);
        EXPECT_EQ(names(chosen), before) << "Up with two rows selected does nothing";

        press(S::kRemoveSelected);
        EXPECT_EQ(names(chosen).size(), before.size() - 2);
        for (int row : {1, 2})
            EXPECT_TRUE(names(available).contains(before[row])) << before[row].toStdString();

        const int last = available->model()->rowCount() - 1;
        const QStringList moving = {names(available)[0], names(available)[last]};
        click(available, 0);
        click(available, last, Qt::ControlModifier);
        press(S::kAddSelected);
        for (const QString& name : moving)
            EXPECT_TRUE(names(chosen).contains(name)) << name.toStdString();

        // one row steps down and stays selected: a second Down moves it on
        const QString stepping = names(chosen)[1];
        click(chosen, 1);
        press(S::kDown);
        EXPECT_EQ(names(chosen)[2], stepping);
        EXPECT_EQ(selectedRows(chosen), QList<int>{2}) << "the moved row is the one shown selected";
        press(S::kDown);
        EXPECT_EQ(names(chosen)[3], stepping);
        closeForm("cancel");
        return IDCANCEL;
    });
    session_->trigger("Re&port...");
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
}

// Run > Report's Print button prints the process report through the print dialog, here to
// a PDF file: a page headed by the report's title with its page number and the job's files,
// the headings and a row per tool (TX_GUI_REPORT_PRINT_SCREENSHOT names the table's picture).
TEST_F(GuiJob, TheProcessReportIsPrintedToAPdfFile)
{
    const std::wstring pdf = platFromUtf8(data()) + L"/report.pdf";
    fs::remove(platToUtf8(pdf));
    bool printOffered = false;
    session_->qt->AddResponder(CReportSelect::IDD, [&](CDialogEx&) {
        session_->qt->AddResponder(CReport::IDD, [&](CDialogEx&) {
            session_->qt->ProcessEventsFor(100);
            auto* print = formControl<QPushButton>(CReport::kPrint);
            printOffered = print && print->isEnabled();
            grabModalForm(*session_->qt, "TX_GUI_REPORT_PRINT_SCREENSHOT");
            session_->qt->AddResponder(kTxPrintDialogTemplate, [pdf](CDialogEx& dialog) {
                static_cast<CTxPrintDialog&>(dialog).m_choice.outputFile = pdf;
                return IDOK;
            });
            // the process report's columns are wider than a portrait page
            session_->qt->ScriptBox(CReport::kTextTooWide, IDYES);
            if (print)
                print->click();
            closeForm("ok");
            return IDOK;
        });
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Re&port..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(printOffered);
    ASSERT_TRUE(fs::exists(platToUtf8(pdf)));
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string textFile = platToUtf8(pdf) + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + platToUtf8(pdf) + "' '" + textFile + "'").c_str()), 0);
    const std::string printed = readBytes(platFromUtf8(textFile));
    for (const char* expected : {"Process report(1/1)", "job.nc", "job.tol", "job.mch", "T1", "T3"})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
    tagGUIPackParams header{};
    header.ints[0] = 0;
    guiInitReport(0);
    ASSERT_EQ(guiGetReportHeader(&header), 0);
    EXPECT_NE(printed.find(platToUtf8(header.texts[0])), std::string::npos) << "the first heading";
}

// The example job run anew after Run > Report times > Reset: the cutting history that
// Report times leads to lists T1 and T3 oldest first and the total last, and its CSV is the
// file the batch's REPORT time writes (TX_GUI_REPORT_SCREENSHOT names the PNG of the table).
TEST_F(GuiJob, TheCuttingHistoryOfTheExampleIsTheBatchsReport)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    session_->qt->AddResponder(CReportReset::IDD, [](CDialogEx& dialog) {
        dynamic_cast<CReportReset&>(dialog).FormClicked(CReportReset::kReset);
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Report t&imes..."));
    timedRun();

    const std::wstring csv = platFromUtf8(data()) + L"/history.csv";
    QString total;
    std::vector<std::array<QString, 2>> rows;
    session_->qt->AddResponder(CReportReset::IDD, [&](CDialogEx&) {
        total = formControl<QLineEdit>(CReportReset::kTotal) ? formControl<QLineEdit>(CReportReset::kTotal)->text() : "";
        session_->qt->AddResponder(CReportSelect::IDD, [](CDialogEx&) {
            closeForm("ok");
            return IDOK;
        });
        session_->qt->AddResponder(CReport::IDD, [&](CDialogEx& dialog) {
            auto& report = dynamic_cast<CReport&>(dialog);
            auto* table = formControl<TxQtListView>(CReport::kList);
            if (!table)
                return IDCANCEL;
            QTest::qWait(100);
            const auto& headings = report.Headings();
            const int tool = static_cast<int>(std::find(headings.begin(), headings.end(), L"Tool") - headings.begin());
            const int cutting =
                static_cast<int>(std::find(headings.begin(), headings.end(), L"Cutting time(min)") - headings.begin());
            for (int r = 0; r < table->model()->rowCount(); ++r)
                rows.push_back({table->model()->index(r, tool).data().toString(),
                                table->model()->index(r, cutting).data().toString()});
            EXPECT_EQ(clippedTexts(*table), QStringList()) << "every heading and time shows whole";
            if (const char* screenshot = std::getenv("TX_GUI_REPORT_SCREENSHOT")) {
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
            }
            session_->qt->AddResponder(kTxFileDialogTemplate, [csv](CDialogEx& chooser) {
                static_cast<CFileDialog&>(chooser).m_paths = {csv};
                return IDOK;
            });
            session_->qt->ScriptBox(40017, IDNO);
            if (auto* save = formControl<QPushButton>(CReport::kSaveCsv))
                save->click();
            closeForm("ok");
            return IDOK;
        });
        if (auto* history = formControl<QPushButton>(CReportReset::kHistoryReport))
            history->click();
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Report t&imes..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(total, QStringLiteral("2.0536")) << "the run's total time in minutes, the settings' time unit";
    const std::vector<std::array<QString, 2>> expected = {
        {"T1", "1.3897"}, {"T3", "0.4800"}, {"", "1.8697"}};
    EXPECT_EQ(rows, expected);
    const std::wstring batch = runExampleBatch();
    const std::wstring batchCsv = batch.substr(0, batch.rfind(L'/')) + L"/out/report.csv";
    EXPECT_FALSE(readBytes(csv).empty());
    EXPECT_EQ(readBytes(csv), readBytes(batchCsv));
}

// View > User views, Delete all and OK: the next test starts without user views.
void deleteEveryUserView(GuiSession& session)
{
    session.qt->AddResponder(CUserView::IDD, [](CDialogEx& dialog) {
        auto& views = dynamic_cast<CUserView&>(dialog);
        views.OnButton(CUserView::kDeleteAll);
        views.OnOK();
        return IDOK;
    });
    ASSERT_TRUE(session.trigger("&User views..."));
}

// Help > About opens the About box with the edition's product line.
TEST_F(GuiJob, TheHelpMenuOpensTheAboutBox)
{
    std::wstring shown;
    session_->qt->AddResponder(IDD_ABOUTBOX, [&shown](CDialogEx& dialog) {
        shown = DynamicDownCast<CTxAboutDlg>(&dialog)->m_strProductLine;
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&About..."));
    EXPECT_EQ(shown.rfind(L"TARVEX ", 0), 0u) << platToUtf8(shown);
    EXPECT_NE(shown.find(L" 2025 R0."), std::wstring::npos) << platToUtf8(shown);
}

// View > User views: the view's posture saved as "front" comes back from the engine after
// OK, and the settings file keeps it for the next session
// (TX_GUI_USER_VIEWS_SCREENSHOT names the dialog's picture).
TEST_F(GuiJob, AUserViewSavedInItsDialogIsKeptInTheSettings)
{
    TxQtBackend& qt = *session_->qt;
    session_->qt->AddResponder(CUserView::IDD, [&](CDialogEx& dialog) {
        auto& views = dynamic_cast<CUserView&>(dialog);
        qt.ProcessEventsFor(100);
        if (auto* name = formControl<QLineEdit>(CUserView::kName))
            typeInto(name, QStringLiteral("front"));
        if (auto* save = formControl<QPushButton>(CUserView::kRegister))
            save->click();
        qt.ProcessEventsFor(100);
        EXPECT_EQ(views.ItemName(static_cast<int>(views.Items().size()) - 1), L"front");
        if (const char* screenshot = std::getenv("TX_GUI_USER_VIEWS_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&User views..."));
    auto names = std::make_unique<tagGUIPstInfoNames>();
    ASSERT_GE(guiGetPstInfoName(names.get()), 1);
    bool found = false;
    for (const auto& entry : names->entries)
        found = found || std::wstring(entry.name) == L"front";
    EXPECT_TRUE(found);
    // the toolbar's viewpoint box (and the menu that offers its items) lists it at once
    bool offered = false;
    for (CTxToolBarEx& bar : frame_->m_wndToolBar)
        if (const auto* items = bar.GetSafeHwnd() ? bar.GetButtonCombo(ID_VIEWPOINT_COMBO) : nullptr)
            for (const auto& item : *items)
                offered = offered || item.text == L"front";
    EXPECT_TRUE(offered) << "the viewpoint box offers the view saved";
    const std::string settings = readBytes(CEnvFile().Path());
    EXPECT_NE(settings.find("front"), std::string::npos) << "kept in the settings file";
    deleteEveryUserView(*session_);
}

// The user views' list as a user sorts and prunes it: a click on the Name header sorts the
// names (descending the next time), Ctrl+click picks two views, Up and Down leave two picked
// views where they are, and Delete deletes both; the order set is kept for the next start
// (TX_GUI_USER_VIEWS_PICKED_SCREENSHOT names the dialog's picture with two views picked).
TEST_F(GuiJob, TheUserViewsListSortsByItsHeaderAndDeletesEveryPickedView)
{
    TxQtBackend& qt = *session_->qt;
    QStringList shownAfterSort, shownAfterMoves;
    session_->qt->AddResponder(CUserView::IDD, [&](CDialogEx& dialog) {
        auto& views = dynamic_cast<CUserView&>(dialog);
        qt.ProcessEventsFor(100);
        auto* name = formControl<QLineEdit>(CUserView::kName);
        auto* save = formControl<QPushButton>(CUserView::kRegister);
        auto* list = formControl<QTableView>(CUserView::kList);
        auto* down = formControl<QPushButton>(CUserView::kDown);
        auto* erase = formControl<QPushButton>(CUserView::kDelete);
        auto* eraseAll = formControl<QPushButton>(CUserView::kDeleteAll);
        EXPECT_TRUE(name && save && list && down && erase && eraseAll);
        if (!name || !save || !list || !down || !erase || !eraseAll) {
            closeForm("cancel");
            return IDCANCEL;
        }
        eraseAll->click();
        for (const char* typed : {"beta", "alpha", "gamma"}) {
            name->clear();
            typeInto(name, QString::fromLatin1(typed));
            save->click();
        }
        qt.ProcessEventsFor(50);
        const auto names = [&] {
            QStringList shown;
            for (int row = 0; row < static_cast<int>(views.Items().size()); ++row)
                shown << QString::fromStdWString(views.ItemName(row));
            return shown;
        };
        QHeaderView* header = list->horizontalHeader();
        const QPoint nameHeader(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
        qt.ProcessEventsFor(50);
        shownAfterSort = names();
        const auto rowCentre = [&](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
        qt.ProcessEventsFor(50);
        EXPECT_EQ(views.List(CUserView::kList).GetSelectedItems().size(), 2u) << "Ctrl+click adds a view";
        down->click();
        shownAfterMoves = names();
        qt.ProcessEventsFor(100); // the picture as the list repainted it
        {
            // both picked rows are drawn picked, the row between them is not
            const QImage rows = list->viewport()->grab().toImage();
            const auto rowEnd = [&](int row) {
                return rows.pixelColor(list->viewport()->width() - 6, rowCentre(row).y() * rows.height() / list->viewport()->height());
            };
            const auto highlighted = [&](int row) { return rowEnd(row).blue() - rowEnd(row).red() > 80; };
            EXPECT_TRUE(highlighted(0));
            EXPECT_TRUE(highlighted(2)) << "the Ctrl+clicked row drawn as picked";
            EXPECT_FALSE(highlighted(1));
        }
        if (const char* screenshot = std::getenv("TX_GUI_USER_VIEWS_PICKED_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        erase->click();
        qt.ProcessEventsFor(50);
        EXPECT_EQ(names(), QStringList{QStringLiteral("beta")}) << "both picked views deleted";
        // a second click on the header sorts descending
        for (const char* typed : {"delta", "omega"}) {
            name->clear();
            typeInto(name, QString::fromLatin1(typed));
            save->click();
        }
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
        qt.ProcessEventsFor(50);
        EXPECT_EQ(names(), (QStringList{"omega", "delta", "beta"}));
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("&User views..."));
    EXPECT_EQ(shownAfterSort, (QStringList{"alpha", "beta", "gamma"})) << "sorted by the header";
    EXPECT_EQ(shownAfterMoves, shownAfterSort) << "two picked views do not move";
    // the settings file lists them in the order shown, for the next start
    const std::string settings = readBytes(CEnvFile().Path());
    const size_t omega = settings.find(">omega<"), delta = settings.find(">delta<"), beta = settings.find(">beta<");
    EXPECT_TRUE(omega < delta && delta < beta) << settings;
    EXPECT_NE(settings.find("<UserViewName0>omega</UserViewName0>"), std::string::npos) << settings;
    deleteEveryUserView(*session_);
}

// View > STL view with the STL of the cut stock that the example's batch writes with -convstl
// (out/stock.stl): loaded through the load button's file dialog, the preview shows the model
// and the information its triangle count and the stock's box, 100 x 80 with the faced top at 29.
TEST_F(GuiJob, TheExamplesStockStlOpensInTheStlView)
{
    const std::string batch = data() + "/batch-stl";
    fs::create_directories(batch + "/run");
    fs::create_directories(batch + "/data");
    fs::create_directories(batch + "/out");
    fs::permissions(batch + "/run", fs::perms::owner_all);
    for (const char* name : {"job.mch", "job.nc", "job.tol", "job.txb"})
        fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, fs::path(batch) / name, fs::copy_options::overwrite_existing);
    const std::string command = "cd '" + batch + "' && XDG_RUNTIME_DIR='" + batch + "/run' XDG_DATA_HOME='" + batch +
                                "/data' TXSHELL_BACKEND=headless '" TXSHELL_PROGRAM
                                "' -qor_%_ -batchmode -batch job.txb -convstl out/stock.stl > batch.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readBytes(platFromUtf8(batch) + L"/batch.log");
    const std::wstring stl = platFromUtf8(batch) + L"/out/stock.stl";
    ASSERT_TRUE(fs::exists(platToUtf8(stl)));

    TxQtBackend& qt = *session_->qt;
    std::wstring info;
    bool saveEnabled = false;
    int modelPixels = 0;
    session_->qt->AddResponder(CStlViewDlg::IDD, [&](CDialogEx& dialog) {
        auto& view = dynamic_cast<CStlViewDlg&>(dialog);
        qt.ProcessEventsFor(100);
        session_->qt->AddResponder(kTxFileDialogTemplate, [stl](CDialogEx& files) {
            static_cast<CFileDialog&>(files).m_paths = {stl};
            return IDOK;
        });
        if (auto* load = formControl<QPushButton>(CStlViewDlg::kLoad))
            load->click();
        qt.ProcessEventsFor(300);
        info = view.Control(CStlViewDlg::kInfo).text;
        saveEnabled = view.Control(CStlViewDlg::kSave).enabled;
        if (QWidget* preview = formControl<QWidget>(CStlViewDlg::kPreview)) {
            Image shown;
            if (txX11ReadWindow(preview->winId(), &shown.width, &shown.height, &shown.rgba)) {
                const std::array<int, 3> corner = shown.at(1, shown.height - 2);
                for (int y = 0; y < shown.height; y += 4)
                    for (int x = 0; x < shown.width; x += 4)
                        modelPixels += shown.at(x, y) != corner;
            }
        }
        if (const char* screenshot = std::getenv("TX_GUI_STL_VIEW_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("STL vie&w..."));
    EXPECT_TRUE(saveEnabled) << "the model loaded";
    long triangles = 0;
    double hi[3] = {}, lo[3] = {};
    ASSERT_EQ(std::swscanf(info.c_str(), L"Triangles : %ld\nMaximum ( %lf, %lf, %lf )\nMinimum ( %lf, %lf, %lf )", &triangles,
                           &hi[0], &hi[1], &hi[2], &lo[0], &lo[1], &lo[2]),
              7)
        << platToUtf8(info);
    EXPECT_GT(triangles, 1000) << "the cut stock's faces";
    const double box[3] = {100, 80, 29}; // the faced top
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(hi[k], box[k], 1e-3) << k;
        EXPECT_NEAR(lo[k], 0, 1e-3) << k;
    }
    EXPECT_GT(modelPixels, 100) << "the preview shows the model";
}

// File > Remove scrap from the stock... with the settings' switch on: act is handed the dialog
// as the user meets it, which is then closed with Cancel, No to keeping what it erased.
void runScrapRemoval(GuiSession& session, const std::function<void(CWorkErase&)>& act)
{
    TxQtBackend& qt = *session.qt;
    const uint8_t kept = Options().workScrap;
    Options().workScrap = 1;
    qt.AddResponder(CWorkErase::IDD, [&](CDialogEx& dialog) {
        auto& erase = dynamic_cast<CWorkErase&>(dialog);
        qt.ProcessEventsFor(200);
        act(erase);
        if (erase.TempSaved())
            qt.ScriptBox(40013, IDNO);
        closeForm("cancel");
        return IDCANCEL;
    });
    EXPECT_TRUE(session.trigger("Remove scrap from the stock..."));
    qt.ProcessEventsFor(100);
    Options().workScrap = kept;
}

// A left click on the stock in the scrap removal's preview reaches the engine's erase and is
// counted; closing with No gives the stock back.
TEST_F(GuiJob, AClickInTheScrapRemovalsPreviewErasesWhatItHits)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const Image before = windowPixels();
    long counted = -1;
    runScrapRemoval(*session_, [&](CWorkErase& erase) {
        if (!guiIsValidWorkEditScrap(erase.WorkId()))
            qt.ScriptBox(28045, IDOK); // the warning that nothing is erasable
        if (auto* removal = formControl<QAbstractButton>(CWorkErase::kRemoval))
            removal->click();
        qt.ProcessEventsFor(100);
        // the stock in the preview with removal on, before the click
        if (const char* screenshot = std::getenv("TX_GUI_WORK_ERASE_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        QWidget* preview = formControl<QWidget>(CWorkErase::kPreview);
        const long id = erase.Preview().PreviewId();
        double window[3] = {};
        if (preview && id >= 0 && viewProjectPoint(id, txpos{80, 70, 29}, window) == 0) {
            const qreal ratio = preview->devicePixelRatioF();
            const QPoint at(static_cast<int>(window[0] / ratio),
                            static_cast<int>((preview->height() * ratio - 1 - window[1]) / ratio));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(preview->mapToGlobal(at)), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(preview, &press);
            qt.ProcessEventsFor(100);
        }
        counted = erase.Removed();
    });
    EXPECT_EQ(counted, 1) << "the click reached the engine and hit";
    qt.ProcessEventsFor(200);
    EXPECT_LE(differingPixels(before, windowPixels()), kFewPixels) << "No gives the stock back";
}

// Save the stock... in the scrap removal writes a work file: the file dialog the user meets
// there lists the work files alone, preselected.
TEST_F(GuiJob, TheScrapRemovalSavesTheStockAsAWorkFile)
{
    TxQtBackend& qt = *session_->qt;
    QStringList filters;
    QString selected;
    runScrapRemoval(*session_, [&](CWorkErase&) {
        qt.AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
            qt.ProcessEventsFor(200);
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                filters = files->nameFilters();
                selected = files->selectedNameFilter();
            }
            return IDCANCEL;
        });
        if (auto* save = formControl<QAbstractButton>(CWorkErase::kSave))
            save->click();
        qt.ProcessEventsFor(100);
    });
    EXPECT_EQ(filters, QStringList{"Stock files (*.wrk)"});
    EXPECT_EQ(selected, QStringLiteral("Stock files (*.wrk)"));
}

// The stock edit's preview as the X server shows it.
Image stockEditPreviewPixels()
{
    Image shown;
    if (QWidget* preview = formControl<QWidget>(CWorkEdit::kPreview))
        txX11ReadWindow(preview->winId(), &shown.width, &shown.height, &shown.rgba);
    return shown;
}

// File > Edit the stock on the cut example: the tile stock's tabs, a quarter turn about Z typed
// on the rotation tab and applied turns the stock in the dialog's preview, and closing with No
// gives the view its stock back (TX_GUI_WORK_EDIT_SCREENSHOT names the PNG of the form after the
// turn).
TEST_F(GuiJob, TheStockEditTurnsTheStockInItsPreviewAndNoTakesTheTurnBack)
{
    TxQtBackend& qt = *session_->qt;
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);
    const Image before = windowPixels();
    QStringList tabs;
    bool modified = false;
    size_t changed = 0;
    session_->qt->AddResponder(CWorkEdit::IDD, [&](CDialogEx& dialog) {
        auto& edit = dynamic_cast<CWorkEdit&>(dialog);
        qt.ProcessEventsFor(200);
        auto* bar = formControl<QTabBar>(CWorkEdit::kTabs);
        for (int i = 0; bar && i < bar->count(); ++i)
            tabs << bar->tabText(i);
        const Image unturned = stockEditPreviewPixels();
        if (bar)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        qt.ProcessEventsFor(100);
        if (auto* angle = formControl<QLineEdit>(CWorkEditRot::kAngles + 2)) {
            angle->selectAll();
            QTest::keyClicks(angle, QStringLiteral("90"));
        }
        if (auto* apply = formControl<QPushButton>(CWorkEdit::kApply))
            apply->click();
        qt.ProcessEventsFor(300);
        modified = edit.Modified();
        changed = differingPixels(unturned, stockEditPreviewPixels());
        if (const char* screenshot = std::getenv("TX_GUI_WORK_EDIT_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        session_->qt->ScriptBox(40013, IDNO);
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Edit the stock..."));
    EXPECT_EQ(tabs, (QStringList{"Anchor point", "Rotate", "Colour"}));
    EXPECT_TRUE(modified) << "the turn was applied";
    EXPECT_GT(changed, kFewPixels) << "the preview shows the turned stock";
    qt.ProcessEventsFor(200);
    EXPECT_LE(differingPixels(before, windowPixels()), kFewPixels) << "No gives the stock back";
}

// A rotation typed as no number and applied is a turn by nothing: the stock in the preview
// stays as it was, and the edit counts as applied (Reset is offered).
TEST_F(GuiJob, TheStockEditAppliesARotationThatIsNoNumberAsNoTurn)
{
    TxQtBackend& qt = *session_->qt;
    bool resetBefore = true, resetAfter = false;
    size_t changed = kFewPixels + 1;
    session_->qt->AddResponder(CWorkEdit::IDD, [&](CDialogEx&) {
        qt.ProcessEventsFor(200);
        if (auto* bar = formControl<QTabBar>(CWorkEdit::kTabs))
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        qt.ProcessEventsFor(100);
        const Image unturned = stockEditPreviewPixels();
        auto* reset = formControl<QPushButton>(CWorkEdit::kReset);
        resetBefore = reset && reset->isEnabled();
        if (auto* angle = formControl<QLineEdit>(CWorkEditRot::kAngles + 2)) {
            angle->selectAll();
            QTest::keyClicks(angle, QStringLiteral("abc"));
        }
        if (auto* apply = formControl<QPushButton>(CWorkEdit::kApply))
            apply->click();
        qt.ProcessEventsFor(300);
        resetAfter = reset && reset->isEnabled();
        changed = differingPixels(unturned, stockEditPreviewPixels());
        session_->qt->ScriptBox(40013, IDNO);
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Edit the stock..."));
    EXPECT_FALSE(resetBefore);
    EXPECT_TRUE(resetAfter) << "the turn by nothing was applied";
    EXPECT_LE(changed, kFewPixels) << "and the preview shows the stock as it was";
}

// The example job cut in the window, then Run > Model comparison against the work file the
// batch saved of the same cut: no class is reached and the stock's faced top, green from its
// tool's cut before, is drawn in the comparison's neutral grey, no class colour on it
// (TX_GUI_MODEL_COMP_SCREENSHOT names the PNG of the form,
// TX_GUI_MODEL_COMP_VIEW_SCREENSHOT the one of the window behind it).
TEST_F(GuiJob, TheCutStockComparedWithItselfReachesNoClass)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    timedRun();
    const std::wstring design = runExampleBatch();
    const auto top = shownAt({10, 10, 29});
    const std::array<int, 3> shadeBefore = viewFromAbove().at(top[0], top[1]);
    ASSERT_FALSE(shadeBefore[0] == shadeBefore[1] && shadeBefore[1] == shadeBefore[2]) << "the cut's colour";
    using M = CModelCompQor;
    TxQtBackend& qt = *session_->qt;
    CTxKeyMouseBind* const usual = CTxKeyMouseBind::m_pCurrent;
    ASSERT_TRUE(session_->trigger("&Model comparison..."));
    qt.ProcessEventsFor(100);
    M* comparison = frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow();
    ASSERT_NE(comparison, nullptr) << "open beside the views";
    QDialog* form = modelCompForm();
    ASSERT_NE(form, nullptr);
    EXPECT_NE(session_->app.UiViewFlags & VIEWSTATE_MODEL_COMP_OPEN, 0u);
    EXPECT_NE(dynamic_cast<CModelCompKeyMouseBind*>(CTxKeyMouseBind::m_pCurrent), nullptr)
        << "the views take the comparison's binding";
    ASSERT_TRUE(session_->trigger("&Model comparison..."));
    qt.ProcessEventsFor(50);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow(), comparison) << "the second command only brings it up";
    const auto control = [form]<class Widget>(UINT id, Widget*) {
        return form->findChild<Widget*>(QString::number(id));
    };
    qt.AddResponder(kTxFileDialogTemplate, [design](CDialogEx& chooser) {
        static_cast<CFileDialog&>(chooser).m_paths = {design};
        return IDOK;
    });
    if (auto* browse = form->findChild<QToolButton*>(QStringLiteral("browse")))
        browse->click();
    qt.ProcessEventsFor(50);
    for (int kind : {M::kGouge, M::kUncut}) {
        if (auto* on = control(M::ClassSwitch(kind, 0), static_cast<QCheckBox*>(nullptr)); on && !on->isChecked())
            on->click();
        if (auto* threshold = control(M::ClassThreshold(kind, 0), static_cast<QLineEdit*>(nullptr))) {
            threshold->selectAll();
            QTest::keyClicks(threshold, QStringLiteral("0.05"));
        }
    }
    if (auto* compare = control(M::kCompare, static_cast<QPushButton*>(nullptr)))
        compare->click();
    for (int waited = 0; waited < 600 && !comparison->HasResult(); ++waited)
        QTest::qWait(50);
    const bool compared = comparison->HasResult();
    moveOffTheStock(*form);
    QTest::qWait(300);
    std::vector<QString> reached;
    for (int kind : {M::kGouge, M::kUncut})
        if (auto* label = control(M::ClassReached(kind, 0), static_cast<QLabel*>(nullptr)))
            reached.push_back(label->text());
    const std::array<int, 3> shadeAfter = viewFromAbove().at(top[0], top[1]);
    if (const char* screenshot = std::getenv("TX_GUI_MODEL_COMP_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
    if (const char* screenshot = std::getenv("TX_GUI_MODEL_COMP_VIEW_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    // the area drawn as a rubber band over the stock in the view: no zoom, the band's box
    // becomes the area's corners
    if (auto* area = control(M::kArea, static_cast<QRadioButton*>(nullptr)))
        area->click();
    auto* areaPick = control(M::kAreaPick, static_cast<QCheckBox*>(nullptr));
    ASSERT_NE(areaPick, nullptr);
    areaPick->click();
    qt.ProcessEventsFor(50);
    const std::wstring pose = posture();
    const QString cornerBefore = control(M::kCorner2X, static_cast<QLineEdit*>(nullptr))->text();
    const auto from = shownAt({10, 10, 29}), to = shownAt({40, 30, 29});
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {from[0], from[1]});
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {from[0] + 10, from[1] + 5});
    mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {to[0], to[1]});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {to[0], to[1]});
    qt.ProcessEventsFor(200);
    EXPECT_EQ(posture(), pose) << "the band did not zoom the view";
    EXPECT_FALSE(areaPick->isChecked()) << "one area drawn ends the pick";
    const double corner2X = control(M::kCorner2X, static_cast<QLineEdit*>(nullptr))->text().toDouble();
    EXPECT_NE(control(M::kCorner2X, static_cast<QLineEdit*>(nullptr))->text(), cornerBefore);
    EXPECT_GT(corner2X, 20.0);
    EXPECT_LT(corner2X, 60.0);
    if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
        close->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow(), nullptr);
    EXPECT_EQ(session_->app.UiViewFlags & VIEWSTATE_MODEL_COMP_OPEN, 0u);
    EXPECT_EQ(CTxKeyMouseBind::m_pCurrent, usual) << "the views' own binding is back";
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    ASSERT_TRUE(compared) << "the comparison job ended and its result reached the dialog";
    EXPECT_EQ(reached, (std::vector<QString>{"not reached", "not reached"}));
    EXPECT_NE(shadeAfter, shadeBefore);
    EXPECT_TRUE(shadeAfter[0] == shadeAfter[1] && shadeAfter[1] == shadeAfter[2])
        << shadeAfter[0] << " " << shadeAfter[1] << " " << shadeAfter[2] << ": nothing deviates, the top is grey";
}

// The example job cut in the window, then Run > Model comparison against a design box of the
// stock's size 0.5 under its faced top: "Show the design", ticked when the design is chosen,
// shows it over the stock with its box's edges in the frame colour, unticked they go; a
// result shows its classes with the box unticked, and ticked again the design and its edges
// come back
// (TX_GUI_MODEL_COMP_DESIGN_SCREENSHOT names the PNG of the window).
TEST_F(GuiJob, TheModelComparisonShowsTheDesignWithItsBox)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    timedRun();
    const std::string design = data() + "/design.stl";
    {
        // the box 100 x 80 x 28.5 as twelve facets, two a face (normals left to the reader)
        std::ofstream stl(design);
        const double x[2] = {0, 100}, y[2] = {0, 80}, z[2] = {0, 28.5};
        const auto corner = [&](int i) { return std::array<double, 3>{x[i & 1], y[(i >> 1) & 1], z[(i >> 2) & 1]}; };
        constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        stl << "solid design\n";
        for (const auto& f : kFaces)
            for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
                stl << "facet normal 0 0 0\nouter loop\n";
                for (int v : t)
                    stl << "vertex " << corner(v)[0] << " " << corner(v)[1] << " " << corner(v)[2] << "\n";
                stl << "endloop\nendfacet\n";
            }
        stl << "endsolid design\n";
    }
    using M = CModelCompQor;
    TxQtBackend& qt = *session_->qt;
    QDialog* form = nullptr;
    M* comparison = openModelComparison(&form);
    ASSERT_TRUE(comparison && form);
    qt.AddResponder(kTxFileDialogTemplate, [design](CDialogEx& chooser) {
        static_cast<CFileDialog&>(chooser).m_paths = {platFromUtf8(design)};
        return IDOK;
    });
    // the view's pixels in the frame colour (173, 132, 118)
    const auto edges = [&] {
        const Image shown = viewFromAbove();
        int n = 0;
        for (int py = 0; py < shown.height; ++py)
            for (int px = 0; px < shown.width; ++px) {
                const auto c = shown.at(px, py);
                n += std::abs(c[0] - 173) <= 2 && std::abs(c[1] - 132) <= 2 && std::abs(c[2] - 118) <= 2;
            }
        return n;
    };
    moveOffTheStock(*form);
    QTest::qWait(300);
    if (auto* browse = form->findChild<QToolButton*>(QStringLiteral("browse")))
        browse->click();
    qt.ProcessEventsFor(300);
    auto* showDesign = form->findChild<QCheckBox*>(QString::number(M::kShowDesign));
    ASSERT_NE(showDesign, nullptr);
    const bool tickedOnLoad = showDesign->isChecked();
    const int loaded = edges();
    showDesign->click();
    qt.ProcessEventsFor(200);
    const int loadedHidden = edges();
    showDesign->click();
    qt.ProcessEventsFor(200);
    if (auto* compare = form->findChild<QPushButton*>(QString::number(M::kCompare)))
        compare->click();
    for (int waited = 0; waited < 600 && !comparison->HasResult(); ++waited)
        QTest::qWait(50);
    const bool compared = comparison->HasResult();
    qt.ProcessEventsFor(200);
    const bool tickedWithResult = showDesign->isChecked();
    const int result = edges();
    showDesign->click();
    qt.ProcessEventsFor(200);
    const int resultWithDesign = edges();
    if (const char* screenshot = std::getenv("TX_GUI_MODEL_COMP_DESIGN_SCREENSHOT")) {
        // the form stands over the main window, which the picture cannot see through: it
        // steps aside for the picture
        const QPoint at = form->pos();
        form->move(session_->peer->Window()->frameGeometry().right() + 10, at.y());
        qt.ProcessEventsFor(300);
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
        form->move(at);
        qt.ProcessEventsFor(100);
    }
    if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
        close->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    ASSERT_TRUE(compared);
    EXPECT_TRUE(tickedOnLoad);
    EXPECT_FALSE(tickedWithResult) << "the result is shown in its classes";
    EXPECT_GT(loaded, loadedHidden + 100) << loaded << " against " << loadedHidden;
    EXPECT_GT(resultWithDesign, result + 100) << resultWithDesign << " against " << result;
}

// The example job cut in the window, then Run > Model comparison with the path of the uncut
// stock's box (100 x 80 x 30) typed into the emptied design field: Compare, greyed out while
// the field is empty, takes the typed path; the whole cut lies inside the box, so every gouge
// class is reached (the facing took 1 off the top) and no uncut class; "Show the gouge
// areas" unticked takes the areas' boxes out of the view at once
// (TX_GUI_MODEL_COMP_TYPED_SCREENSHOT names the PNG of the form).
TEST_F(GuiJob, TheUncutBoxTypedAsTheDesignHoldsTheWholeCut)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    timedRun();
    const std::wstring design = platFromUtf8(data() + "/uncut_box.stl");
    ASSERT_EQ(writeStlBoxFile(design, 100, 80, 30), 0);
    using M = CModelCompQor;
    TxQtBackend& qt = *session_->qt;
    QDialog* form = nullptr;
    M* comparison = openModelComparison(&form);
    ASSERT_TRUE(comparison && form);
    moveOffTheStock(*form);
    QTest::qWait(300);
    auto* path = form->findChild<QLineEdit*>(QString::number(M::kDesign));
    auto* compare = form->findChild<QPushButton*>(QString::number(M::kCompare));
    auto* showGouges = form->findChild<QCheckBox*>(QString::number(M::kShowGouges));
    ASSERT_TRUE(path && compare && showGouges);
    path->setFocus();
    path->selectAll(); // the path of an earlier comparison, if any
    QTest::keyClick(path, Qt::Key_Delete);
    qt.ProcessEventsFor(50);
    const bool enabledEmpty = compare->isEnabled();
    QTest::keyClicks(path, QString::fromStdWString(design));
    qt.ProcessEventsFor(50);
    const bool enabledTyped = compare->isEnabled();
    compare->click();
    for (int waited = 0; waited < 600 && !comparison->HasResult(); ++waited)
        QTest::qWait(50);
    const bool compared = comparison->HasResult();
    qt.ProcessEventsFor(200);
    // each kind's three "reached" labels, one line
    std::string gouges, uncuts;
    for (int row = 0; row < M::kClasses; ++row) {
        gouges += form->findChild<QLabel*>(QString::number(M::ClassReached(M::kGouge, row)))->text().toStdString() + ";";
        uncuts += form->findChild<QLabel*>(QString::number(M::ClassReached(M::kUncut, row)))->text().toStdString() + ";";
    }
    if (const char* screenshot = std::getenv("TX_GUI_MODEL_COMP_TYPED_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
    const bool shownWithResult = showGouges->isChecked();
    const Image withAreas = viewFromAbove();
    showGouges->click();
    qt.ProcessEventsFor(200);
    const size_t areasGone = differingPixels(withAreas, viewFromAbove());
    showGouges->click();
    qt.ProcessEventsFor(200);
    const size_t areasBack = differingPixels(withAreas, viewFromAbove());
    if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
        close->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_FALSE(enabledEmpty) << "nothing to compare with yet";
    EXPECT_TRUE(enabledTyped) << "the typed path is enough";
    ASSERT_TRUE(compared);
    EXPECT_EQ(gouges, "reached;reached;reached;");
    EXPECT_EQ(uncuts, "not reached;not reached;not reached;");
    EXPECT_TRUE(shownWithResult);
    EXPECT_GT(areasGone, kFewPixels) << "the gouge areas' boxes left the view";
    EXPECT_LE(areasBack, kFewPixels) << "and came back ticked again";
}

// Run > Model comparison, a path typed into the design field and Enter pressed there: a file
// that does not exist is reported in the message list and the window stays open; the uncut
// stock's box typed next is loaded at once (the engine's design box is its size) and Compare
// is open; the window closes only with its Close button.
TEST_F(GuiJob, EnterInTheModelComparisonsDesignFieldLoadsTheTypedPath)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    const std::wstring design = platFromUtf8(data() + "/typed_box.stl");
    ASSERT_EQ(writeStlBoxFile(design, 100, 80, 30), 0);
    using M = CModelCompQor;
    TxQtBackend& qt = *session_->qt;
    std::vector<std::wstring> reported;
    qt.AddResponder(IDD_TX_MESSAGE, [&reported](CDialogEx& dialog) {
        for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages())
            reported.push_back(CTxMessageDlg::RowText(*m));
        return CTxMessageDlg::kCancel;
    });
    QDialog* form = nullptr;
    M* comparison = openModelComparison(&form);
    ASSERT_TRUE(comparison && form);
    auto* path = form->findChild<QLineEdit*>(QString::number(M::kDesign));
    auto* compare = form->findChild<QPushButton*>(QString::number(M::kCompare));
    ASSERT_TRUE(path && compare);
    const auto typeAndEnter = [&](const std::wstring& typed) {
        path->setFocus();
        path->selectAll();
        QTest::keyClick(path, Qt::Key_Delete);
        QTest::keyClicks(path, QString::fromStdWString(typed));
        QTest::keyClick(path, Qt::Key_Return);
        qt.ProcessEventsFor(200);
    };
    typeAndEnter(platFromUtf8(data() + "/no_such_design.stl"));
    ASSERT_EQ(frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow(), comparison)
        << "Enter in the field closed the window";
    const std::vector<std::wstring> missingReported = reported;
    typeAndEnter(design);
    const bool openAfterTyped = frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow() == comparison;
    txpos least{1, 1, 1}, most{0, 0, 0};
    guiGetModelCompMinMax(&least, &most);
    const bool compareOpen = compare->isEnabled();
    if (auto* close = form->findChild<QPushButton*>(QStringLiteral("ok")))
        close->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    ASSERT_EQ(missingReported.size(), 1u) << "the missing file reported once";
    EXPECT_NE(missingReported.front().find(L"no_such_design.stl"), std::wstring::npos)
        << platToUtf8(missingReported.front());
    EXPECT_EQ(reported.size(), 1u) << "the box was taken without a message";
    EXPECT_TRUE(openAfterTyped);
    EXPECT_TRUE(compareOpen);
    EXPECT_NEAR(most.x - least.x, 100, 1e-6);
    EXPECT_NEAR(most.y - least.y, 80, 1e-6);
    EXPECT_NEAR(most.z - least.z, 30, 1e-6);
    EXPECT_EQ(frame_->CommandGroup<CAnalysisCommands>()->ModelCompWindow(), nullptr) << "Close closes it";
}

// File > Works, jigs and chucks opens the set-up as a form: the example's stock in its tab,
// its size beside the engine's preview of it; Cancel leaves the engine's stock as it was
// (TX_GUI_STOCK_SETUP_SCREENSHOT names the PNG of the form).
TEST_F(GuiJob, TheSetUpShowsTheExamplesStockWithItsSizeAndItsPreview)
{
    tagWrkJigInterface before{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &before), 0);
    QString tab, info;
    long preview = -1;
    session_->qt->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto* tabs = formControl<QTabBar>(CSetWrkJigDlg::kTabs);
        auto* size = formControl<QLabel>(CSetWrkJigDlg::kInfo);
        QTest::qWait(200);
        tab = tabs && tabs->count() ? tabs->tabText(0) : QString();
        info = size ? size->text() : QString();
        preview = dynamic_cast<CSetWrkJigDlg&>(dialog).Preview();
        if (const char* screenshot = std::getenv("TX_GUI_STOCK_SETUP_SCREENSHOT")) {
            QTest::qWait(100);
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        }
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(tab, QString("Stock"));
    EXPECT_TRUE(info.contains("100.0000,    80.0000,    30.0000")) << info.toStdString();
    EXPECT_GE(preview, 6);
    tagWrkJigInterface after{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_FALSE(frame_->HasCurrentJob());
}

// The set-up's "+" tab clicked and then the stock's tab again: the window keeps its size (it
// grew by rows of the page's other controls, which it then left empty;
// TX_GUI_STOCK_TAB_AGAIN_SCREENSHOT names the PNG of the set-up back on the stock's tab).
TEST_F(GuiJob, TheSetUpKeepsItsSizeWhenTheUserGoesToAnotherTabAndBack)
{
    if (!userInputAvailable())
        GTEST_SKIP() << "the X server's test extension is not there";
    QSize opened, back;
    bool stockShown = false;
    session_->qt->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(200);
        QWidget* window = QApplication::activeModalWidget();
        opened = window->size();
        chooseAddPage();
        auto* bar = onTop<QTabBar>(CSetWrkJigDlg::kTabs);
        if (bar)
            userClick(bar, bar->tabRect(0).center());
        QTest::qWait(100);
        back = window->size();
        auto* x = onTop<QLineEdit>(CWorkDlg::kPosX);
        stockShown = x && x->isVisible();
        if (const char* screenshot = std::getenv("TX_GUI_STOCK_TAB_AGAIN_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
        userClick(buttonOnTop("cancel"));
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(stockShown) << "the stock's page is back under its tab";
    EXPECT_EQ(back.height(), opened.height());
    EXPECT_EQ(back.width(), opened.width());
}

// The set-up opened from its menu command, its buttons pressed in turn, then `user` played
// there (on the first tab's stock page), then cancelled.
bool openSetUpPressing(GuiSession& session, std::vector<UINT> buttons, std::function<void()> user = {})
{
    session.qt->AddResponder(CSetWrkJigDlg::IDD, [buttons, user](CDialogEx&) {
        for (UINT id : buttons) {
            QTest::qWait(100);
            if (auto* button = formControl<QPushButton>(id))
                button->click();
        }
        if (user) {
            QTest::qWait(100);
            user();
        }
        closeForm("cancel");
        return IDCANCEL;
    });
    return session.trigger("&Works, jigs and chucks...");
}

// The set-up opened from its menu item, `user` played on its first tab's stock page, then
// cancelled.
bool onTheStockPageOfTheSetUp(GuiSession& session, std::function<void()> user) { return openSetUpPressing(session, {}, std::move(user)); }

// The set-up's stock page, its Shape button clicked: the shape dialog's responder does the rest.
bool openTheShapeDialog(GuiSession& session)
{
    return onTheStockPageOfTheSetUp(session, [] {
        if (auto* button = formControl<QPushButton>(CWorkDlg::kShapeButton))
            button->click();
    });
}
bool openWorkCoordinatesFromTheSetUp(GuiSession& session) { return openSetUpPressing(session, {CSetWrkJigDlg::kWorkCoords}); }

// The set-up's work coordinates: the list shows the machine's named systems with a column
// per axis; Cancel in both leaves the engine's offsets as they were.
TEST_F(GuiJob, TheSetUpsWorkCoordinatesListTheNamedSystemsPerAxis)
{
    const long g54 = guiGetWorkCoordIndex(L"G54");
    ASSERT_GE(g54, 0);
    QStringList names, headings;
    session_->qt->AddResponder(CProcessCoord::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        auto* table = formControl<TxQtListView>(CProcessCoord::kList);
        if (table) {
            for (int row = 0; row < table->model()->rowCount(); ++row)
                names << table->model()->index(row, 0).data().toString();
            for (int column = 0; column < table->model()->columnCount(); ++column)
                headings << table->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_EQ(clippedTexts(*table), QStringList()) << "the headings and origins show whole";
        }
        if (const char* screenshot = std::getenv("TX_GUI_WORK_COORDS_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(openWorkCoordinatesFromTheSetUp(*session_));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(names.contains("G54")) << names.join(",").toStdString();
    ASSERT_GE(headings.size(), 4);
    EXPECT_EQ(headings.mid(0, 4), (QStringList{"Work coordinate", "X", "Y", "Z"}));
}

// The work-coordinate list's calculator: the shift typed in its edits is added to the chosen
// row's origin when Calculate is pressed (TX_GUI_WORK_COORD_CALCULATOR_SCREENSHOT names the
// dialog's picture); cancelling it leaves the list as it was.
TEST_F(GuiJob, TheWorkCoordinateCalculatorAddsTheShiftToTheOrigin)
{
    std::wstring resultX;
    session_->qt->AddResponder(CCalcWcoord::IDD, [&](CDialogEx& dialog) {
        auto& calc = dynamic_cast<CCalcWcoord&>(dialog);
        session_->qt->ProcessEventsFor(100);
        if (auto* shift = formControl<QLineEdit>(CCalcWcoord::kSecondX))
            typeInto(shift, QStringLiteral("10"));
        if (auto* calculate = formControl<QPushButton>(CCalcWcoord::kCalculate))
            calculate->click();
        session_->qt->ProcessEventsFor(100);
        resultX = calc.Control(CCalcWcoord::kResultX).text;
        grabModalForm(*session_->qt, "TX_GUI_WORK_COORD_CALCULATOR_SCREENSHOT");
        closeForm("cancel");
        return IDCANCEL;
    });
    session_->qt->AddResponder(CProcessCoord::IDD, [&](CDialogEx& dialog) {
        auto& list = dynamic_cast<CProcessCoord&>(dialog);
        session_->qt->ProcessEventsFor(100);
        list.List().SelectItem(0);
        list.EditCell(0, 0, L"5");
        if (auto* button = formControl<QPushButton>(CProcessCoord::kCalculator))
            button->click();
        EXPECT_EQ(list.Cell(0, 0), L"5.0") << "a cancelled calculator writes nothing";
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(openWorkCoordinatesFromTheSetUp(*session_));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(resultX, L"15.0");
}

// The stock page takes its position from a work coordinate: the chooser it opens shows
// the set-up's work coordinates as edited there, before the set-up stores them.
TEST_F(GuiJob, TheStockDialogTakesItsPositionFromAWorkCoordinateAsEdited)
{
    int g54 = -1;
    session_->qt->AddResponder(CProcessCoord::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        auto& list = dynamic_cast<CProcessCoord&>(dialog);
        for (int r = 0; r < list.RowCount(); ++r)
            if (list.RowName(r) == L"G54")
                g54 = r;
        list.EditCell(g54, 0, L"-12.5");
        closeForm("ok");
        return IDOK;
    });
    QString chosenX, positionX;
    session_->qt->AddResponder(CWCoordSelect::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        auto* table = formControl<TxQtListView>(CWCoordSelect::kFirstList);
        if (table && g54 >= 0) {
            table->selectRow(g54);
            chosenX = table->model()->index(g54, 1).data().toString();
        }
        QTest::qWait(50);
        closeForm("ok");
        return IDOK;
    });
    const auto onTheStockPage = [&] {
        if (auto* button = formControl<QPushButton>(CWorkDlg::kFromWorkCoord))
            button->click();
        QTest::qWait(100);
        if (auto* x = formControl<QLineEdit>(CWorkDlg::kPosX))
            positionX = x->text();
        if (const char* screenshot = std::getenv("TX_GUI_STOCK_DIALOG_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
    };
    ASSERT_TRUE(openSetUpPressing(*session_, {CSetWrkJigDlg::kWorkCoords}, onTheStockPage));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    ASSERT_GE(g54, 0);
    EXPECT_EQ(chosenX, QStringLiteral("-12.5"));
    EXPECT_EQ(positionX, QStringLiteral("-12.5"));
    CProcessCoord stored(0, true);
    stored.LoadFromEngine();
    EXPECT_NE(stored.Cell(g54, 0), L"-12.5") << "Cancel of the set-up stored nothing";
}

// The work-coordinate list's "Position from the stock" offers the example's box with its
// placement, and the centres of its faces when the kind is switched (the faces of the stock
// as it stands).
TEST_F(GuiJob, APositionFromTheStockOffersTheStocksPoints)
{
    QStringList cells;
    session_->qt->AddResponder(CWorkPosSelect::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        if (auto* kind = formControl<QComboBox>(CWorkPosSelect::kKind)) {
            kind->setCurrentIndex(CWorkPosSelect::kTop);
            emit kind->activated(CWorkPosSelect::kTop); // as the user's choice
        }
        QTest::qWait(50);
        if (auto* table = formControl<TxQtListView>(CWorkPosSelect::kList); table && table->model()->rowCount() > 0)
            for (int column = 0; column < table->model()->columnCount(); ++column)
                cells << table->model()->index(0, column).data().toString();
        if (const char* screenshot = std::getenv("TX_GUI_POSITION_FROM_STOCK_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("cancel");
        return IDCANCEL;
    });
    session_->qt->AddResponder(CProcessCoord::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        dynamic_cast<CProcessCoord&>(dialog).OnMenu(CProcessCoord::kValues, CProcessCoord::kMenuFromStock);
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(openWorkCoordinatesFromTheSetUp(*session_));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells.mid(0, 3), (QStringList{"Stock", "50.0", "40.0"}));
    EXPECT_GT(cells[3].toDouble(), 20.0) << "the top face of the stock as it stands after the example's cut";
}

// The process settings: the machine's axes with their start and reference positions, the
// rotary tables' centres shown but not editable unless the settings allow it; Cancel writes
// nothing.
TEST_F(GuiJob, TheProcessSettingsListTheMachinesAxesAndTheTablesCentres)
{
    QStringList axes, headings;
    bool centreEnabled = true;
    int namesNeed = 0, treeGives = 0;
    session_->qt->AddResponder(CProcessSettingPropSheet::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        QWidget* window = QApplication::activeModalWidget();
        auto* table = formControl<TxQtListView>(CProcessAxisSetting::kList);
        auto* tree = window ? window->findChild<QTreeWidget*>(QStringLiteral("pages")) : nullptr;
        if (table && tree) {
            namesNeed = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);
            treeGives = tree->viewport()->width();
            for (int row = 0; row < table->model()->rowCount(); ++row)
                axes << table->model()->index(row, 0).data().toString();
            for (int column = 0; column < table->model()->columnCount(); ++column)
                headings << table->model()->headerData(column, Qt::Horizontal).toString();
            if (const char* screenshot = std::getenv("TX_GUI_PROCESS_AXES_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
            tree->setCurrentItem(tree->topLevelItem(0)->child(1)); // the work coordinates
            QTest::qWait(50);
            if (const char* screenshot = std::getenv("TX_GUI_PROCESS_COORDS_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
            tree->setCurrentItem(tree->topLevelItem(0)->child(2)); // the rotary tables
            QTest::qWait(50);
            for (auto* edit : window->findChildren<QLineEdit*>(QString::number(CProcessTableSetting::kFirstEdit)))
                if (edit->isVisible())
                    centreEnabled = edit->isEnabled();
            if (const char* screenshot = std::getenv("TX_GUI_PROCESS_TABLES_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
        }
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Process settings..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    ASSERT_GE(axes.size(), 3);
    EXPECT_EQ(axes.mid(0, 3), (QStringList{"X (1)", "Y (2)", "Z (3)"}));
    EXPECT_EQ(headings, (QStringList{"Axes", "Start position", "Reference 1", "Reference 2", "Reference 3", "Reference 4"}));
    EXPECT_FALSE(centreEnabled);
    EXPECT_LE(namesNeed, treeGives) << "the pages' names are shown whole (\"Work coordinates\")";
}

// The stock's shape dialog lists the machine's library entries of the chosen kind; the
// library file is the one the settings place beside the user's data.
TEST_F(GuiJob, TheShapeDialogListsTheLibrarysEntriesOfTheChosenKind)
{
    const std::wstring library = TxStockLibraryPath(app());
    std::ofstream(platToUtf8(library), std::ios::binary)
        << "<WRKJIG><WORK><ID>3</ID></WORK>"
           "<WORK0><ID>12</ID><COMMENT>Plate 100 x 80 x 30</COMMENT><FORM>8451</FORM>"
           "<PARAM0>100.0</PARAM0><PARAM1>80.0</PARAM1><PARAM4>30.0</PARAM4></WORK0>"
           "<WORK1><ID>9</ID><COMMENT>Block 60 x 60 x 30</COMMENT><FORM>8451</FORM>"
           "<PARAM0>60.0</PARAM0><PARAM1>60.0</PARAM1><PARAM4>30.0</PARAM4></WORK1>"
           "<WORK2><ID>4</ID><COMMENT>Bar 42</COMMENT><FORM>8706</FORM><PARAM1>42.0</PARAM1></WORK2></WRKJIG>";
    QStringList numbers;
    QString commentHeading;
    session_->qt->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        if (auto* table = formControl<TxQtListView>(CSetWrkJigShape::kLibrary)) {
            for (int row = 0; row < table->model()->rowCount(); ++row)
                numbers << table->model()->index(row, 0).data().toString();
            commentHeading = table->model()->headerData(1, Qt::Horizontal).toString();
        }
        // the file's edit with its browse button ends left of the preview
        const auto* file = formControl<QLineEdit>(CSetWrkJigShape::kFile);
        const auto* preview = formControl<QWidget>(CSetWrkJigShape::kPreview);
        EXPECT_TRUE(file && preview);
        if (file && preview) {
            const QWidget* form = QApplication::activeModalWidget();
            const QWidget* box = file->parentWidget();
            const QRect fileRect(box->mapTo(form, QPoint(0, 0)), box->size());
            const QRect previewRect(preview->mapTo(form, QPoint(0, 0)), preview->size());
            EXPECT_LT(fileRect.right(), previewRect.left());
        }
        if (const char* screenshot = std::getenv("TX_GUI_SHAPE_LIBRARY_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(openTheShapeDialog(*session_));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(numbers, (QStringList{"9", "12"})) << "the box entries, by number; not the bar";
    EXPECT_EQ(commentHeading, QStringLiteral("Comment")) << "the column of the entries' comments";
}

// Each kind chosen with a click on its button keeps its value boxes wide enough to show the
// whole value: a kind with fewer rows gives its labels no more room than the others have.
TEST_F(GuiJob, TheShapeDialogsValueBoxesShowTheWholeValueOfEachKind)
{
    struct Kind {
        UINT button;
        const char* name;
    };
    const Kind kinds[] = {{1452, "Box"}, {1453, "Cylinder"}, {1454, "Cylinder with a bore"}, {1452, "Box again"}};
    std::vector<std::string> cut;
    int narrowest = 0, widest = 0;
    session_->qt->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        for (const Kind& kind : kinds) {
            if (auto* button = formControl<QRadioButton>(kind.button))
                button->click();
            QTest::qWait(50);
            auto* value = formControl<QLineEdit>(CSetWrkJigShape::kValue);
            if (!value) {
                cut.push_back(std::string(kind.name) + ": no value box");
                continue;
            }
            const int room = value->contentsRect().width();
            const int needed = value->fontMetrics().horizontalAdvance(value->text());
            if (needed >= room - 4)
                cut.push_back(std::string(kind.name) + ": " + value->text().toStdString() + " needs " +
                              std::to_string(needed) + " of " + std::to_string(room));
            narrowest = narrowest == 0 ? room : std::min(narrowest, room);
            widest = std::max(widest, room);
        }
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(openTheShapeDialog(*session_));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front());
    EXPECT_GT(narrowest, 0) << "no value box measured";
}

// Run > Run, then on the set-up's stock page "Box around the last run" (a mill's; the lathe's bar
// command is hidden): the shape becomes the box around the example job's cutting moves, 120
// by 80 (X -10..110, Y 0..80) and 12 * 1.03 high (Z 19..31, 3 % deeper below), placed at X -10
// (TX_GUI_STOCK_AUTOSIZE_SCREENSHOT names the PNG).
TEST_F(GuiJob, TheStockDialogSizesTheStockAroundTheLastRun)
{
    runReportsMachineCollision();
    bool boxShown = false, barHidden = false;
    QString shape, x, z;
    ASSERT_TRUE(onTheStockPageOfTheSetUp(*session_, [&] {
        auto* box = formControl<QPushButton>(CWorkDlg::kAutoBox);
        auto* bar = formControl<QPushButton>(CWorkDlg::kAutoBar);
        boxShown = box && box->isVisible();
        barHidden = !bar || !bar->isVisible();
        if (box)
            box->click();
        QTest::qWait(100);
        if (auto* label = formControl<QLabel>(CWorkDlg::kShapeText))
            shape = label->text();
        if (auto* edit = formControl<QLineEdit>(CWorkDlg::kPosX))
            x = edit->text();
        if (auto* edit = formControl<QLineEdit>(CWorkDlg::kPosX + 2))
            z = edit->text();
        if (const char* screenshot = std::getenv("TX_GUI_STOCK_AUTOSIZE_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
    }));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(barHidden);
    for (const char* value : {"120", "80", "12.36"})
        EXPECT_TRUE(shape.contains(QString::fromLatin1(value))) << shape.toStdString() << " lacks " << value;
    EXPECT_EQ(x, QStringLiteral("-10.0"));
    EXPECT_EQ(z, QStringLiteral("18.64"));
}

// File > Stock assembly in the window: a part added with Add... (a named box from the shape
// dialog) is listed by its number, name and kind and drawn in the preview
// (TX_GUI_ASSEMBLY_SCREENSHOT names the PNG). The assemblies lay their parts into the height
// grid, so the tile-stock edition offers neither; the dialog is opened as the grid edition has it.
TEST_F(GuiJob, TheStockAssemblyListsAPartAddedThroughTheShapeDialog)
{
    for (const char* command : {"Stock &assembly...", "&Jig assembly..."}) {
        QAction* action = findAction(*session_->peer->Window(), QString::fromUtf8(command));
        ASSERT_NE(action, nullptr) << command;
        session_->qt->ProcessEventsFor(50);
        EXPECT_FALSE(action->isEnabled()) << command << " in the tile-stock edition";
    }
    const DWORD edition = app().m_dwEdition;
    app().m_dwEdition = kEditionBrenmo;
    session_->qt->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        for (UINT v = 0; v < 3; ++v)
            if (auto* value = formControl<QLineEdit>(CSetWrkJigShape::kValue + v))
                typeInto(value, QStringList{"60", "40", "20"}[static_cast<qsizetype>(v)]);
        if (auto* name = formControl<QLineEdit>(CSetWrkJigShape::kPartName))
            typeInto(name, QStringLiteral("left block"));
        closeForm("ok");
        return IDCANCEL;
    });
    QString last;
    session_->qt->AddResponder(CAssem::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        if (auto* add = formControl<QPushButton>(CAssem::kAdd))
            add->click();
        QTest::qWait(200);
        if (auto* table = formControl<TxQtListView>(CAssem::kItems); table && table->model()->rowCount() > 0)
            last = table->model()->index(table->model()->rowCount() - 1, 0).data().toString();
        if (const char* screenshot = std::getenv("TX_GUI_ASSEMBLY_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("cancel");
        return IDCANCEL;
    });
    const bool opened = session_->trigger("Stock &assembly...");
    app().m_dwEdition = edition;
    ASSERT_TRUE(opened);
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(last.endsWith(QStringLiteral(" / left block / Box"))) << last.toStdString();
}

// A jig added under the example's stock through the window: Add a jig, its shape, then its
// placement on its page; the hub's preview shows both and its tabs name both
// (TX_GUI_JIG_SETUP_SCREENSHOT names the PNG of the hub, TX_GUI_SETUP_ADD_SCREENSHOT that of its add page).
TEST_F(GuiJob, AJigAddedUnderTheStockIsShownInTheSetUp)
{
    QStringList tabs;
    session_->qt->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        for (UINT v = 0; v < 3; ++v)
            if (auto* value = formControl<QLineEdit>(CSetWrkJigShape::kValue + v))
                typeInto(value, QStringList{"140", "100", "20"}[static_cast<qsizetype>(v)]);
        closeForm("ok");
        return IDCANCEL;
    });
    session_->qt->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        // the add buttons are on the page behind the last tab
        if (auto* bar = formControl<QTabBar>(CSetWrkJigDlg::kTabs))
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bar->count() - 1).center());
        QTest::qWait(100);
        if (const char* screenshot = std::getenv("TX_GUI_SETUP_ADD_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        if (auto* add = formControl<QPushButton>(CSetWrkJigAdd::kAddJig))
            add->click();
        QTest::qWait(100);
        // the jig's page stands under its tab
        const QStringList position{"-20", "-10", "-20"};
        for (UINT axis = 0; axis < 3; ++axis)
            if (auto* value = formControl<QLineEdit>(CJigChuckDlg::kPosX + axis))
                typeInto(value, position[static_cast<qsizetype>(axis)]);
        QTest::qWait(200);
        if (auto* bar = formControl<QTabBar>(CSetWrkJigDlg::kTabs))
            for (int t = 0; t < bar->count(); ++t)
                tabs << bar->tabText(t);
        if (const char* screenshot = std::getenv("TX_GUI_JIG_SETUP_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("cancel");
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_EQ(tabs, (QStringList{"Stock", "Jig 1", "   +"}));
}

// The stock page of the tile-stock edition shows the density slider with its result text
// and no grid settings; moving the slider changes the text (TX_GUI_STOCK_PAGE_SCREENSHOT
// names the PNG of the form).
TEST_F(GuiJob, TheStockDialogShowsTheTileStocksDensityOnASlider)
{
    bool sliderShown = false, gridHidden = false;
    QString before, after;
    ASSERT_TRUE(onTheStockPageOfTheSetUp(*session_, [&] {
        auto* slider = formControl<QSlider>(CDensitySliderDlg::kSlider);
        auto* result = formControl<QLabel>(CDensitySliderDlg::kResult);
        sliderShown = slider && slider->isVisible();
        auto* grid = formControl<QLineEdit>(CSetPrecBufsizeDlg::kBufferSize);
        gridHidden = !grid || !grid->isVisible();
        if (slider && result) {
            before = result->text();
            if (const char* screenshot = std::getenv("TX_GUI_STOCK_PAGE_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
            slider->setValue(slider->value() < slider->maximum() ? slider->value() + 1 : slider->value() - 1);
            QTest::qWait(50);
            after = result->text();
        }
    }));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    EXPECT_TRUE(sliderShown);
    EXPECT_TRUE(gridHidden);
    EXPECT_FALSE(before.isEmpty());
    EXPECT_NE(before, after) << "the result text follows the slider";
}

// File > Open project lists a folder's project files: each pattern of a filter with several
// reaches Qt as a pattern of its own (read back from the dialog's list, as the user sees it).
TEST_F(GuiJob, TheOpenProjectDialogListsTheProjectFiles)
{
    TxQtBackend& qt = *session_->qt;
    std::set<std::string> listed;
    qt.AddResponder(kTxFileDialogTemplate, [&](CDialogEx&) {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* list = dialog ? dialog->findChild<QListView*>("listView") : nullptr;
        if (!list)
            return IDCANCEL;
        dialog->setDirectory(QString::fromUtf8(TX_EXAMPLES_DIR));
        const auto read = [&] {
            listed.clear();
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                listed.insert(list->model()->index(row, 0, root).data().toString().toStdString());
            return listed.count("job.prjx") && listed.count("job_prj.prjx") && listed.count("grid_safemon.prjx");
        };
        qt.ProcessEventsFor(5000, read); // the folder is read in the background
        return IDCANCEL;
    });
    ASSERT_TRUE(session_->trigger("&Open project..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    for (const char* name : {"job.prjx", "job_prj.prjx", "grid_safemon.prjx"})
        EXPECT_EQ(listed.count(name), 1u) << name;
    EXPECT_EQ(listed.count("job.nc"), 0u) << "only the filter's files";
    EXPECT_EQ(app().m_strProjectFile, platFromUtf8(data()) + L"/job.prjx") << "Cancel keeps the project";
}

// The tool and its holder stand where the run left the tool, while it steps and when it
// stopped; Reset builds the stock again as it was before the run, and the view shows the
// stock, the tool and the path as they were then.
TEST_F(GuiJob, TheToolIsDrawnWhereItStandsAndResetRestoresTheStock)
{
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    const Image reset = viewFromAbove();
    EXPECT_EQ(holesSeen(reset), 0) << "the uncut stock";
    if (reset.width == session_->beforeRun.width && reset.height == session_->beforeRun.height) {
        EXPECT_LT(differingPixels(reset, session_->beforeRun), kFewPixels) << "the view as the session's run began";
    }
    EXPECT_EQ(guiIsModifiedStock(0), 0) << "the stock as it was built";

    for (int block = 0; block < 10; ++block)
        ASSERT_TRUE(session_->trigger("&One block") && session_->waitForJob()) << block;
    txpos tip{};
    guiBatchGetCurrPos(&tip);
    // the status bar names where the tool stands, the tool, the feed and the block
    const std::wstring status = frame_->m_wndStatusBar.GetPaneText(0);
    wchar_t x[32];
    std::swprintf(x, 32, L"X %.3f", tip.x);
    for (const std::wstring& part : {std::wstring(x), std::wstring(L"T1"), std::wstring(L"F1200"), std::wstring(L"G01")})
        EXPECT_NE(status.find(part), std::wstring::npos) << platToUtf8(part) << " in " << platToUtf8(status);
    const Image withTool = viewFromAbove();
    if (const char* screenshot = std::getenv("TX_GUI_TOOL_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    const auto showTools = [&](bool on) {
        tagGUIPackParams draw{};
        draw.ints[0] = on ? 0x6 : 0; // the tool and the holder (the tool-show bits 1 and 2, shifted)
        draw.ints[1] = 0x7E;
        guiSetSimSetting(5, &draw, false);
    };
    showTools(false);
    const Image withoutTool = viewFromAbove();
    showTools(true);
    // the tool's pixels: where the two pictures differ
    const auto toolAt = [&](const std::array<int, 2>& at) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = at[0] + dx, y = at[1] + dy;
                if (x >= 0 && y >= 0 && x < withTool.width && y < withTool.height &&
                    withTool.at(x, y) != withoutTool.at(x, y))
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(toolAt(shownAt(tip))) << "the tip at " << tip.x << " " << tip.y << " " << tip.z;
    EXPECT_TRUE(toolAt(shownAt({tip.x, tip.y, tip.z + 20}))) << "the tool's body above its tip";
    EXPECT_FALSE(toolAt(shownAt({tip.x + 30, tip.y + 30, tip.z}))) << "nothing far beside the tool";

    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    EXPECT_LT(differingPixels(viewFromAbove(), reset), kFewPixels) << "Reset: the view as before the run";
}

// The View menu's tool forms change how the view draws the tool: as a wire frame the tool's
// inside shows the stock behind it; transparent, its colour is blended with the stock's.
TEST_F(GuiJob, TheViewMenusToolFormsDrawTheToolAsAWireFrameOrTransparent)
{
    const DWORD start = frame_->m_dwShowElements;
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    for (int block = 0; block < 10; ++block)
        ASSERT_TRUE(session_->trigger("&One block") && session_->waitForJob()) << block;
    // TX_GUI_TOOL_WIRE_FRAME_SCREENSHOT and TX_GUI_TOOL_TRANSPARENT_SCREENSHOT name the PNGs
    const auto formShown = [&](const char* form, const char* screenshot) {
        chooseInViewMenu(form);
        EXPECT_TRUE(entryOf(chooseInViewMenu(""), form).checked) << form;
        const Image shown = viewFromAbove();
        if (const char* path = screenshot ? std::getenv(screenshot) : nullptr) {
            EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(path))) << path;
        }
        return shown;
    };
    const Image shaded = formShown("Tool drawn shaded", nullptr);
    for (const char* hide : {"Show the &tool", "Show the &holder"})
        chooseInViewMenu(hide);
    const Image withoutTool = viewFromAbove();
    for (const char* show : {"Show the &tool", "Show the &holder"})
        chooseInViewMenu(show);
    const Image wireFrame = formShown("Tool drawn as a wire frame", "TX_GUI_TOOL_WIRE_FRAME_SCREENSHOT");
    const Image transparent = formShown("Tool drawn transparent", "TX_GUI_TOOL_TRANSPARENT_SCREENSHOT");
    for (const Image* other : {&withoutTool, &wireFrame, &transparent})
        ASSERT_EQ(other->rgba.size(), shaded.rgba.size()) << "one size of view";

    // of the pixels the shaded tool covers: how many the other form shows as the stock behind,
    // and how many in a colour of neither
    size_t toolPixels = 0, wireShowsBehind = 0, blended = 0;
    const auto same = [](const Image& a, const Image& b, size_t i) {
        return a.rgba[i] == b.rgba[i] && a.rgba[i + 1] == b.rgba[i + 1] && a.rgba[i + 2] == b.rgba[i + 2];
    };
    for (size_t i = 0; i < shaded.rgba.size(); i += 4) {
        if (same(shaded, withoutTool, i))
            continue;
        ++toolPixels;
        wireShowsBehind += same(wireFrame, withoutTool, i);
        blended += !same(transparent, withoutTool, i) && !same(transparent, shaded, i);
    }
    ASSERT_GT(toolPixels, kFewPixels) << "the shaded tool is drawn";
    // the solids' fine facets put many lines over a small tool: a share of its inside is enough
    EXPECT_GT(wireShowsBehind, toolPixels / 4) << "the wire frame's inside shows the stock";
    EXPECT_LT(wireShowsBehind, toolPixels) << "the wire frame's lines are drawn";
    EXPECT_GT(blended, toolPixels / 2) << "the transparent tool blends with the stock";

    frame_->m_dwShowElements = start;
    frame_->UpdateShowElements(kToolShowBits);
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
}

// File > Open stock file reads a work file of the edition into the stock and the view shows
// it; the engine's internal backup is never offered; a file that is no work file is said so.
TEST_F(GuiJob, OpenStockFileShowsTheWorkFileOrSaysWhyNot)
{
    TxQtBackend& qt = *session_->qt;
    // the batch's cut stock of the example
    const std::wstring batchWork = runExampleBatch();
    ASSERT_TRUE(fs::exists(platToUtf8(batchWork)));
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    const Image uncut = viewFromAbove();
    ASSERT_EQ(holesSeen(uncut), 0);

    std::wstring offered;
    const auto choose = [&](const std::wstring& path) {
        qt.AddResponder(kTxFileDialogTemplate, [&offered, path](CDialogEx& dialog) {
            auto& files = static_cast<CTxFileDialog&>(dialog);
            offered = files.m_strInitialPath;
            files.m_paths = {path};
            return IDOK;
        });
    };
    choose(batchWork);
    ASSERT_TRUE(session_->trigger("Open &stock file..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u) << "no message";
    EXPECT_EQ(offered.find(L"_tx$stdstock"), std::wstring::npos) << platToUtf8(offered);
    const Image opened = viewFromAbove();
    EXPECT_EQ(holesSeen(opened), 6) << "the batch's drilled stock is shown";
    choose(batchWork);
    ASSERT_TRUE(session_->trigger("Open &stock file..."));
    EXPECT_EQ(offered, batchWork) << "the file opened last";

    const std::wstring notAStock = platFromUtf8(data()) + L"/not_a_stock.wrk";
    fs::copy_file(fs::path(TX_EXAMPLES_DIR) / "job.nc", platToUtf8(notAStock), fs::copy_options::overwrite_existing);
    choose(notAStock);
    std::wstring said;
    qt.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        if (const tagMessage* shown = static_cast<CTxMessageDlg&>(dialog).GetShownMessage())
            said = std::wstring(shown->text) + L" " + shown->detail;
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Open &stock file..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u) << "the error list was shown";
    EXPECT_NE(said.find(L"not_a_stock.wrk"), std::wstring::npos) << platToUtf8(said);
    EXPECT_LT(differingPixels(viewFromAbove(), opened), kFewPixels) << "the stock stays as it was";

    // a reset goes back to the stock the run started from: the file's
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    EXPECT_EQ(holesSeen(viewFromAbove()), 6);
}

// A long raster program as a CAM system writes it (run just above the stock): while it runs, the status bar's progress
// (read every 100 ms) rises with the share of its blocks run, which the status line names by
// the block in execution; the session's program is opened again afterwards.
TEST_F(GuiJob, ProgressFollowsTheBlocksOfALongRaster)
{
    TxQtBackend& qt = *session_->qt;
    constexpr int kLines = 16000;
    // just above the top: the blocks, not the cut, are what is timed here
    std::string program = "O2000\nT1 M06\nG90 G00 X45. Y0.\nG00 Z31.\n";
    for (int n = 1; n <= kLines; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "N%d G01 X%d. Y%.3f F20000.\n", n, n % 2 ? 55 : 45, 80.0 * n / kLines);
        program += line;
    }
    program += "G00 Z40.\nM30\n";
    const std::wstring raster = platFromUtf8(data()) + L"/raster.nc";
    writeBytes(raster, program);
    openNc(raster);
    // paced at the fastest step short of flat out (machine time / 128, about 3.8 s for the
    // 480 s of this raster), so a quiet machine, which runs it flat out in a few tenths of a
    // second, still gives a row of readings
    frame_->SetSliderValue(3);

    struct Sample {
        long percent;
        double blockShare;
    };
    std::vector<Sample> samples;
    const int pane = frame_->m_wndStatusBar.CommandToIndex(ID_INDICATOR_JOB_PROGRESS);
    ASSERT_TRUE(session_->trigger("&Run"));
    while (frame_->HasCurrentJob()) {
        qt.ProcessEventsFor(100);
        const std::wstring status = frame_->m_wndStatusBar.GetPaneText(0);
        const size_t n = status.find(L" N");
        if (frame_->HasCurrentJob() && n != std::wstring::npos)
            samples.push_back({frame_->m_wndStatusBar.GetPaneProgress(pane),
                               100.0 * std::wcstol(status.c_str() + n + 2, nullptr, 10) / kLines});
    }
    ASSERT_GE(samples.size(), 5u) << "a run long enough to watch";
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].percent, samples[i].blockShare, 10) << "sample " << i;
        if (i > 0) {
            EXPECT_GE(samples[i].percent, samples[i - 1].percent) << "sample " << i;
        }
    }
    EXPECT_GE(samples.back().percent, 90);
    frame_->SetSliderValue(2);
    openNc(platFromUtf8(data()) + L"/job.nc");
}

// The tool-path pane from the View menu: after a run its switch lists the tools the run
// took, T1 and T3; ticking a tool's box off leaves that tool's path out of the view.
TEST_F(GuiJob, TheToolPathPaneListsTheRunsToolsAndItsBoxesChooseWhatTheViewDraws)
{
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    // the boxes are offered while the view draws the path
    const bool pathHidden = frame_->View()->m_lDispFlags & 0x20;
    if (pathHidden)
        ASSERT_TRUE(session_->trigger("Hide tool &path"));
    ASSERT_TRUE(session_->trigger("&Tool path pane"));
    session_->qt->ProcessEventsFor(100);
    QDockWidget* dock = nullptr;
    for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
        if (d->windowTitle().startsWith(QStringLiteral("Tool path")))
            dock = d;
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Tool path  View: 1"));
    auto* tree = dock->findChild<QTreeWidget*>();
    auto* toolBar = dock->findChild<QToolBar*>();
    ASSERT_TRUE(tree && toolBar && !toolBar->actions().isEmpty());
    toolBar->actions().front()->trigger(); // only what the run used
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(frame_->ToolPathPane()->ListsRunOnly());
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // the dock's items are made anew whenever the boxes change: looked up each time
    const auto tools = [&] { return tree->topLevelItem(0)->child(0); };
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("TUD 1"));
    ASSERT_TRUE(tools() && tools()->childCount() == 3) << "the moves without a tool, T1 and T3";
    EXPECT_TRUE(tools()->child(1)->text(0).startsWith(QStringLiteral("1 Flat end mill (")));
    EXPECT_TRUE(tools()->child(2)->text(0).startsWith(QStringLiteral("3 Drill (")));
    tree->topLevelItem(0)->setExpanded(true);
    tools()->setExpanded(true);
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(tools()->isExpanded()) << "opened by the user, kept by the pane";

    EXPECT_TRUE(tree->isEnabled()) << "the view draws the tool path";
    const Image all = viewFromAbove();
    tools()->child(1)->setCheckState(0, Qt::Unchecked); // the user ticks T1 off
    session_->qt->ProcessEventsFor(200);
    std::vector<int32_t> lists[6];
    long flags = 0, state = 0;
    ASSERT_EQ(guiGetPostureValue(lists, &flags, &state), 0);
    EXPECT_EQ(lists[0], (std::vector<int32_t>{1}));
    const Image withoutFirstTool = viewFromAbove();
    EXPECT_GT(differingPixels(all, withoutFirstTool), kFewPixels) << "T1's facing and pocket paths are gone";
    EXPECT_EQ(tools()->checkState(0), Qt::PartiallyChecked) << "T3 and the moves without a tool stay ticked";
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
    if (const char* screenshot = std::getenv("TX_GUI_TOOL_PATH_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    tools()->child(1)->setCheckState(0, Qt::Checked);
    session_->qt->ProcessEventsFor(200);
    ASSERT_EQ(guiGetPostureValue(lists, &flags, &state), 0);
    EXPECT_TRUE(lists[0].empty());
    EXPECT_EQ(tools()->checkState(0), Qt::Checked);

    // a click on T3's text draws the drill's path highlighted; its box stays ticked
    const auto magenta = [](const Image& image) {
        size_t count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += image.at(x, y) == std::array<int, 3>{255, 0, 255};
        return count;
    };
    const size_t highlightedBefore = magenta(viewFromAbove());
    const QRect drill = tree->visualItemRect(tools()->child(2));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, drill.center());
    session_->qt->ProcessEventsFor(200);
    EXPECT_EQ(tools()->child(2)->checkState(0), Qt::Checked);
    const Image highlighted = viewFromAbove();
    EXPECT_GT(magenta(highlighted), highlightedBefore + kFewPixels) << "the drill's path highlighted";
    if (const char* screenshot = std::getenv("TX_GUI_TOOL_PATH_HIGHLIGHT_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    if (pathHidden) {
        ASSERT_TRUE(session_->trigger("Hide tool &path"));
        session_->qt->ProcessEventsFor(50);
        EXPECT_FALSE(tree->isEnabled()) << "nothing to choose while the path is hidden";
    }
    dock->close();
    session_->qt->ProcessEventsFor(50);
    EXPECT_FALSE(frame_->ToolPathPane()->IsVisible()) << "its close box hides the pane";
}

// View > Coordinate watch pane and View > Project files pane: the watch list docked with its
// commands, a point added from its toolbar and named in its cell reaching the engine, and the
// example job's files listed with their roles.
TEST_F(GuiJob, TheWatchAndFilePanesShowThePointsAndTheJobsFiles)
{
    const auto dockTitled = [&](const QString& title) -> QDockWidget* {
        for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
            if (d->windowTitle() == title)
                return d;
        return nullptr;
    };
    const auto watched = [] {
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetSimSetting(9, pack.get());
        return pack;
    };
    ASSERT_TRUE(session_->trigger("&Coordinate watch pane"));
    session_->qt->ProcessEventsFor(100);
    QDockWidget* watch = dockTitled(QStringLiteral("Coordinate watch"));
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->isVisible());
    auto* points = watch->findChild<QTableView*>();
    auto* commands = watch->findChild<QToolBar*>();
    ASSERT_TRUE(points && commands);
    const int before = watched()->leadInts[0];
    QAction* add = nullptr;
    for (QAction* action : commands->actions())
        if (action->text() == QStringLiteral("Add point"))
            add = action;
    ASSERT_TRUE(add && add->isEnabled());
    add->trigger();
    session_->qt->ProcessEventsFor(100);
    ASSERT_EQ(points->model()->rowCount(), before + 1);
    EXPECT_EQ(watched()->leadInts[0], before + 1);
    CCoordWatch& pane = *frame_->CoordWatchPane();
    ASSERT_TRUE(pane.List().BeginEditCell(before, 0)); // the user double-clicks the name
    pane.List().OpenEditor(TxListEditor::Text)->text = L"Fixture corner";
    pane.List().EndEdit(TxListEditor::Text, false, 13);
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(points->model()->index(before, 0).data().toString(), QStringLiteral("Fixture corner"));
    EXPECT_EQ(std::wstring(watched()->texts[before]), L"Fixture corner");

    ASSERT_TRUE(session_->trigger("Project &files pane"));
    session_->qt->ProcessEventsFor(100);
    QDockWidget* files = dockTitled(QStringLiteral("Project files"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isVisible());
    auto* rows = files->findChild<QTableView*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->model()->rowCount(), static_cast<int>(frame_->FilePane()->Rows().size()));
    QStringList tags;
    for (int row = 0; row < rows->model()->rowCount(); ++row)
        tags << rows->model()->index(row, 2).data().toString();
    EXPECT_TRUE(tags.contains(QStringLiteral("CH1")) && tags.contains(QStringLiteral("MCH"))) << tags.join(' ').toStdString();
    // three panes docked below it leave the program in sight, a few lines of it, in a window
    // the screen still holds
    EXPECT_GE(shownProgramHeight(*session_->peer->Window()), 60);
    session_->qt->ProcessEventsFor(300);
    const QMainWindow& window = *session_->peer->Window();
    EXPECT_LE(window.frameGeometry().height(), window.screen()->availableGeometry().height());
    if (const char* screenshot = std::getenv("TX_GUI_WATCH_FILES_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    watch->close();
    files->close();
    session_->qt->ProcessEventsFor(50);
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_FALSE(frame_->FilePane()->IsVisible());
}

// The watch pane's "Take a work coordinate": the chooser lists the channel's systems, the one
// picked gives the selected point its origin and name, and the view marks the shown point.
TEST_F(GuiJob, AWatchPointTakenFromAWorkCoordinateIsMarkedInTheView)
{
    ASSERT_TRUE(session_->trigger("&Coordinate watch pane"));
    session_->qt->ProcessEventsFor(100);
    CCoordWatch& pane = *frame_->CoordWatchPane();
    QDockWidget* watch = nullptr;
    for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
        if (d->windowTitle() == QStringLiteral("Coordinate watch"))
            watch = d;
    ASSERT_NE(watch, nullptr);
    auto* commands = watch->findChild<QToolBar*>();
    ASSERT_NE(commands, nullptr);
    const auto action = [&](const char* text) -> QAction* {
        for (QAction* a : commands->actions())
            if (a->text() == QString::fromUtf8(text))
                return a;
        return nullptr;
    };
    ASSERT_TRUE(action("Add point") && action("Take a work coordinate"));
    action("Add point")->trigger();
    session_->qt->ProcessEventsFor(100);
    const int row = pane.List().GetItemCount() - 1;
    ASSERT_GE(row, 0);
    pane.List().SelectItem(row);
    QStringList tabs, names;
    session_->qt->AddResponder(CWCoordSelect::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        if (auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                tabs << bar->tabText(i);
        auto* table = formControl<TxQtListView>(CWCoordSelect::kFirstList);
        int g54 = -1;
        for (int r = 0; table && r < table->model()->rowCount(); ++r) {
            names << table->model()->index(r, 0).data().toString();
            if (names.back() == QStringLiteral("G54"))
                g54 = r;
        }
        if (table && g54 >= 0)
            table->selectRow(g54);
        QTest::qWait(50);
        if (const char* screenshot = std::getenv("TX_GUI_WCOORD_SELECT_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        closeForm("ok");
        return IDOK;
    });
    action("Take a work coordinate")->trigger();
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    ASSERT_FALSE(tabs.isEmpty());
    EXPECT_EQ(tabs.front(), QStringLiteral("CH1"));
    EXPECT_TRUE(names.contains(QStringLiteral("G54"))) << names.join(",").toStdString();
    ASSERT_EQ(pane.names[static_cast<size_t>(row)], L"G54");

    if (!pane.showPoints)
        action("Show points")->trigger(); // the set's marks switched on
    session_->qt->ProcessEventsFor(100);
    const txpos at = pane.points[static_cast<size_t>(row)];
    const Image shown = viewFromAbove();
    const auto [x, y] = shownAt(at);
    bool marked = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            marked = marked || (x + dx >= 0 && y + dy >= 0 && x + dx < shown.width && y + dy < shown.height &&
                                shown.at(x + dx, y + dy) == std::array<int, 3>{255, 128, 0});
    EXPECT_TRUE(marked) << "the point's mark at " << x << "," << y;
    if (const char* screenshot = std::getenv("TX_GUI_WATCH_POINT_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    pane.OnCmdMsg(ID_WATCH_DELETE_POINT, CN_COMMAND, nullptr);
    watch->close();
    session_->qt->ProcessEventsFor(50);
}

// The mill3.msf collision example: the head driven into the table is drawn, with the table,
// in the collision colour of the settings (red without a settings file, never black on the
// black background) until the next reset.
TEST_F(GuiJob, CollidingComponentsAreDrawnInTheCollisionColour)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    frame_->SetSliderValue(4);
    EXPECT_TRUE(runReportsMachineCollision()) << "the machine collision was reported";

    const auto shown = [&] {
        viewWidget()->repaint();
        qt.ProcessEventsFor(100);
        return windowPixels();
    };
    const auto red = [](const std::array<int, 3>& c) { return c[0] > 100 && c[1] < c[0] / 3 && c[2] < c[0] / 3; };
    // the head's front face at the end (Z0) and the table's top at X320
    const txpos head{0, 100, 350}, table{200, -100, 0};
    Image after = shown();
    if (const char* screenshot = std::getenv("TX_GUI_COLLISION_COLOUR_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    for (const txpos& at : {head, table}) {
        const auto p = shownAt(at);
        EXPECT_TRUE(red(after.at(p[0], p[1]))) << at.x << " " << at.y << " " << at.z << ": " << after.at(p[0], p[1])[0]
                                                << "," << after.at(p[0], p[1])[1] << "," << after.at(p[0], p[1])[2];
    }
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    after = shown();
    for (const txpos& at : {head, table}) {
        const auto p = shownAt(at);
        EXPECT_FALSE(red(after.at(p[0], p[1]))) << "a reset clears the mark";
    }
    frame_->SetSliderValue(2);
}

// The stock stands on mill3's table, which the X axis carries: after collide.nc's last move
// (X320) the stock is drawn on the table at X320 with the fixture, and after Reset back where
// the program's zero is.
TEST_F(GuiJob, TheStockRidesWithTheTableTheXAxisCarries)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    EXPECT_TRUE(runReportsMachineCollision());
    const auto shown = [&] {
        viewWidget()->repaint();
        qt.ProcessEventsFor(100);
        return windowPixels();
    };
    const auto pixel = [&](const Image& image, const txpos& at) {
        const auto p = shownAt(at);
        return image.at(p[0], p[1]);
    };
    const auto near = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        return std::abs(a[0] - b[0]) < 20 && std::abs(a[1] - b[1]) < 20 && std::abs(a[2] - b[2]) < 20;
    };
    const txpos top{50, 40, 30};
    const Image afterRun = shown();
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    const Image afterReset = shown();
    const std::array<int, 3> stock = pixel(afterReset, top);
    // the stock's top over a 3 x 3 grid, seen at X320 after the run as at the zero after the
    // reset; the tool or an axis label drawn over the stock may hide a point or two
    int matching = 0;
    std::string seen;
    for (const double x : {20.0, 50.0, 80.0})
        for (const double y : {20.0, 40.0, 60.0}) {
            const std::array<int, 3> atX320 = pixel(afterRun, txpos{x + 320, y, 30}), atZero = pixel(afterReset, txpos{x, y, 30});
            matching += near(atX320, atZero);
            seen += " (" + std::to_string(atX320[0]) + "," + std::to_string(atX320[1]) + "," + std::to_string(atX320[2]) +
                    " / " + std::to_string(atZero[0]) + "," + std::to_string(atZero[1]) + "," + std::to_string(atZero[2]) + ")";
        }
    EXPECT_GE(matching, 7) << "the stock's top at X320 after the run / at the zero after the reset:" << seen;
    EXPECT_FALSE(near(pixel(afterRun, top), stock)) << "the stock left the program's zero with the table";
}

// The machine-model pane from the View menu: the mill model's components in their groups in
// the dock's tree, a component clicked there shows its properties, and a value typed into the
// grid reaches the model. (TX_GUI_MACHINE_MODEL_SCREENSHOT names the window's picture.)
TEST_F(GuiJob, TheMachineModelPaneShowsTheComponentsAndTakesATypedValue)
{
    TxQtBackend& qt = *session_->qt;
    QDockWidget* dock = openMachineModelPane();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    const QList<QTreeWidget*> trees = dock->findChildren<QTreeWidget*>();
    ASSERT_EQ(trees.size(), 2);
    QTreeWidget* components = trees[0]->columnCount() == 1 ? trees[0] : trees[1];
    QTreeWidget* grid = components == trees[0] ? trees[1] : trees[0];
    ASSERT_EQ(components->topLevelItemCount(), 1);
    EXPECT_EQ(components->topLevelItem(0)->text(0), QStringLiteral("MILL3 vertical mill"));
    const QList<QTreeWidgetItem*> tables = components->findItems(QStringLiteral("table"), Qt::MatchRecursive);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_NE(tables[0]->parent(), nullptr) << "the table stands in a group below the machine";
    components->setCurrentItem(tables[0]);
    emit components->itemClicked(tables[0], 0);
    qt.ProcessEventsFor(100);
    EXPECT_EQ(guiGetCurVmCompID(), 3);
    const QList<QTreeWidgetItem*> names = grid->findItems(QStringLiteral("Name"), Qt::MatchRecursive);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0]->text(1), QStringLiteral("table"));

    // the offset's Z typed in the grid
    QTreeWidgetItem* z = nullptr;
    for (QTreeWidgetItem* item : grid->findItems(QStringLiteral("Z"), Qt::MatchRecursive))
        if (item->parent() && item->parent()->text(0) == QStringLiteral("Offset"))
            z = item;
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->flags() & Qt::ItemIsEditable);
    z->setText(1, QStringLiteral("-30"));
    qt.ProcessEventsFor(100);
    tagGUIVmCompProperty record{};
    ASSERT_EQ(guiGetVmCompProperty(&record), 0);
    EXPECT_DOUBLE_EQ(record.offset[2], -30.0);
    const QList<QTreeWidgetItem*> zs = grid->findItems(QStringLiteral("Z"), Qt::MatchRecursive);
    EXPECT_TRUE(std::any_of(zs.begin(), zs.end(), [](QTreeWidgetItem* item) {
        return item->parent()->text(0) == QStringLiteral("Offset") && item->text(1) == QStringLiteral("-30.0");
    })) << "the grid shows what the model took";
    if (const char* screenshot = std::getenv("TX_GUI_MACHINE_MODEL_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    ASSERT_EQ(guiSetVmCompProperty(3, L"-25", 8), 0);

    // the shape row activated (a double click) opens the shape form, which offers a STEP model too
    const QList<QTreeWidgetItem*> shapes = grid->findItems(QStringLiteral("Shape"), Qt::MatchRecursive);
    ASSERT_FALSE(shapes.empty());
    bool stepOffered = false;
    qt.AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx&) {
        auto* step = formControl<QRadioButton>(1468);
        stepOffered = step && step->isVisible();
        grabModalForm(qt, "TX_GUI_COMP_SHAPE_SCREENSHOT");
        closeForm("cancel");
        return IDCANCEL;
    });
    Q_EMIT grid->itemActivated(shapes[0], 1);
    qt.ProcessEventsFor(100);
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_TRUE(stepOffered);

    // Z chosen from X and jogged down by 100 twice: the second jog meets the table
    ASSERT_EQ(guiSetVmProperty(L"100", 104), 0);
    ASSERT_TRUE(session_->trigger("Jog the next machine axis") && session_->trigger("Jog the next machine axis"));
    EXPECT_EQ(frame_->CommandGroup<CMachineModelCommands>()->Pane()->JogAxis(), 2);
    ASSERT_TRUE(session_->trigger("Jog the machine axis down") && session_->trigger("Jog the machine axis down"));
    qt.ProcessEventsFor(100);
    EXPECT_NE(frame_->MessagePaneText().find(L"head meets table"), std::wstring::npos);
    ASSERT_TRUE(session_->trigger("Machine axis to zero"));

    // the machine axes drawn and hidden again; collisions recorded for the replay and not
    const DWORD render = Options().vmRenderFlags;
    ASSERT_TRUE(session_->trigger("Machine model: show the machine axes"));
    EXPECT_EQ(Options().vmRenderFlags, render ^ 0x8);
    ASSERT_TRUE(session_->trigger("Machine model: show the machine axes"));
    EXPECT_EQ(Options().vmRenderFlags, render);
    const BOOL replay = frame_->CommandGroup<CMachineModelCommands>()->ReplayRecorded();
    ASSERT_TRUE(session_->trigger("Machine model: record collisions for replay"));
    EXPECT_NE(frame_->CommandGroup<CMachineModelCommands>()->ReplayRecorded(), replay);
    EXPECT_EQ(CVmSettingParam().GetReplay() != 0, frame_->CommandGroup<CMachineModelCommands>()->ReplayRecorded());
    ASSERT_TRUE(session_->trigger("Machine model: record collisions for replay"));
    // the user keeps the changed model unsaved when the next machine command offers it
    qt.ScriptBox(IDS_SAVE_CHANGED_VM, IDNO, TxResponderLife::Standing);
    dock->hide();
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    qt.ProcessEventsFor(50);
}

// The machine's transparency in the machine-model pane is a slider: a double click on its
// row pops it up, and every step it moves reaches the model at once, a step back to where it
// started as well.
TEST_F(GuiJob, TheMachinesTransparencyIsSlidInTheMachineModelPane)
{
    TxQtBackend& qt = *session_->qt;
    QDockWidget* dock = openMachineModelPane();
    ASSERT_NE(dock, nullptr);
    const QList<QTreeWidget*> trees = dock->findChildren<QTreeWidget*>();
    ASSERT_EQ(trees.size(), 2);
    QTreeWidget* components = trees[0]->columnCount() == 1 ? trees[0] : trees[1];
    QTreeWidget* grid = components == trees[0] ? trees[1] : trees[0];
    components->setCurrentItem(components->topLevelItem(0));
    emit components->itemClicked(components->topLevelItem(0), 0); // the machine itself
    qt.ProcessEventsFor(100);
    const QList<QTreeWidgetItem*> rows = grid->findItems(QStringLiteral("Transparency"), Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0]->flags() & Qt::ItemIsEditable) << "no text is typed into a slider's row";
    const auto transparency = [] {
        tagGUIPackParams machine{};
        EXPECT_EQ(guiGetVmProperty(&machine), 0);
        return machine.ints[0];
    };
    const int before = transparency();

    std::vector<int> reached;
    int startedAt = -1;
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll->stop();
        poll->deleteLater();
        auto* slider = menu->findChild<QSlider*>();
        EXPECT_NE(slider, nullptr);
        if (slider) {
            startedAt = slider->value();
            for (int step : {startedAt + 30, startedAt + 40, startedAt}) {
                slider->setValue(step);
                reached.push_back(transparency());
                if (const char* screenshot = std::getenv("TX_GUI_VM_SLIDER_SCREENSHOT"); screenshot && reached.size() == 1) {
                    qt.ProcessEventsFor(200);
                    EXPECT_TRUE(grabWithBar(*session_->peer->Window(), *menu, platFromUtf8(screenshot))) << screenshot;
                }
            }
        }
        menu->close();
    });
    poll->start(10);
    Q_EMIT grid->itemDoubleClicked(rows[0], 1);
    qt.ProcessEventsFor(100);
    EXPECT_EQ(startedAt, before) << "the slider stands at the machine's value";
    EXPECT_EQ(reached, (std::vector<int>{before + 30, before + 40, before}));
    const QList<QTreeWidgetItem*> shown = grid->findItems(QStringLiteral("Transparency"), Qt::MatchRecursive);
    ASSERT_EQ(shown.size(), 1) << "the grid is shown again with the value";
    EXPECT_EQ(shown[0]->text(1), QString::number(before));
    qt.ScriptBox(IDS_SAVE_CHANGED_VM, IDNO, TxResponderLife::Standing);
    dock->hide();
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    qt.ProcessEventsFor(50);
}

// The moving-axis dialog from the View menu, beside the window: Z chosen in its axis list and
// stepped down by 100 meets the table, a further step runs past Z's stroke limit, both in the
// message pane's words; while it is open the views draw the axis markers. Close takes them
// away. (TX_GUI_MOVE_AXIS_SCREENSHOT names the dialog's picture.)
TEST_F(GuiJob, TheMovingAxisDialogStepsZIntoTheTableAndPastItsLimit)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    ASSERT_TRUE(session_->trigger("&Machine model pane"));
    ASSERT_EQ(guiSetVmProperty(L"100", 104), 0);
    const DWORD render = Options().vmRenderFlags;
    ASSERT_TRUE(session_->trigger("Moving axes of the machine..."));
    qt.ProcessEventsFor(100);
    CVmMoveAxis* dialog = frame_->CommandGroup<CMachineModelCommands>()->Pane()->MoveAxisDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog leaves the window usable";
    EXPECT_EQ(Options().vmRenderFlags, render | 0x4);
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible() && shown->findChild<TxQtListView*>())
            window = shown;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->findChildren<TxQtListView*>().size(), 3);
    dialog->FormList(CVmMoveAxis::kAxisList)->Click(2, 0);
    qt.ProcessEventsFor(50);
    auto* down = window->findChild<QPushButton*>(QString::number(CVmMoveAxis::kStepDown));
    ASSERT_NE(down, nullptr);
    down->click();
    down->click();
    qt.ProcessEventsFor(100);
    EXPECT_NE(frame_->MessagePaneText().find(L"head meets table"), std::wstring::npos);
    if (const char* screenshot = std::getenv("TX_GUI_MOVE_AXIS_SCREENSHOT")) {
        window->resize(460, 760);
        qt.ProcessEventsFor(200);
        EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
    }
    down->click();
    qt.ProcessEventsFor(100);
    EXPECT_NE(frame_->MessagePaneText().find(L"limits -220.000 to 0.000"), std::wstring::npos)
        << platToUtf8(frame_->MessagePaneText());
    window->findChild<QPushButton*>(QString::number(CVmMoveAxis::kAllZero))->click();
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CMachineModelCommands>()->Pane()->MoveAxisDialog(), nullptr);
    EXPECT_EQ(Options().vmRenderFlags, render) << "the markers go with the dialog";
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    qt.ProcessEventsFor(50);
}

// A run started after the machine's axes were moved by hand in the moving-axis dialog asks
// first, in words: Yes puts Z back where the simulation left it and runs, No runs from where Z
// stands (a one-block start forgets the hand move, a continuous one keeps it to ask again),
// Cancel runs nothing. The program moves no axis, so Z after the run is where the answer left
// it. (TX_GUI_MOVED_BY_HAND_SCREENSHOT names the question's picture.)
TEST_F(GuiJob, ARunAfterAHandMoveAsksWhetherToPutTheAxesBack)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    const std::string program = data() + "/still.nc";
    std::ofstream(program) << "O3000\n(NOTHING MOVES)\nG04 X0.1\nM30\n";
    openNc(platFromUtf8(program));
    ASSERT_TRUE(session_->trigger("&Machine model pane"));
    ASSERT_EQ(guiSetVmProperty(L"100", 104), 0);
    const auto modelZ = [] {
        tagGUIVmMoveAxisList list{};
        EXPECT_EQ(guiGetMoveAxisList(&list), 0);
        return list.values[2];
    };
    const auto stepZDownByHand = [&] {
        ASSERT_TRUE(session_->trigger("Moving axes of the machine..."));
        qt.ProcessEventsFor(100);
        CVmMoveAxis* dialog = frame_->CommandGroup<CMachineModelCommands>()->Pane()->MoveAxisDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->FormList(CVmMoveAxis::kAxisList)->Click(2, 0);
        QDialog* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible() && shown->findChild<TxQtListView*>())
                window = shown;
        ASSERT_NE(window, nullptr);
        window->findChild<QPushButton*>(QString::number(CVmMoveAxis::kStepDown))->click();
        window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        qt.ProcessEventsFor(100);
    };
    const double runZ = modelZ();
    const struct {
        const char* command;
        const char* answer;
        bool runs;
        double z;
        long stillMoved;
    } cases[] = {
        {"&One block", "Cancel", false, runZ - 100, 1}, {"&One block", "Yes", true, runZ, 0},
        {"&One block", "No", true, runZ - 100, 0},      {"&Run", "No", true, runZ - 100, 1},
        {"&Run", "Yes", true, runZ, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.command) + " answered " + c.answer;
        stepZDownByHand();
        ASSERT_NEAR(modelZ(), runZ - 100, 1e-9) << what;
        ShownBox asked;
        qt.SetPolicy(TxModalPolicy::Unattended); // the question shown for real and clicked
        answerNextBox(&asked, QString::fromLatin1(c.answer), "TX_GUI_MOVED_BY_HAND_SCREENSHOT");
        const bool triggered = session_->trigger(c.command);
        qt.SetPolicy(TxModalPolicy::Strict);
        ASSERT_TRUE(triggered) << what;
        asked.buttons.sort(); // in the order the style lays them out
        EXPECT_EQ(asked.buttons, (QStringList{"Cancel", "No", "Yes"})) << what;
        EXPECT_EQ(asked.icon, QMessageBox::Question);
        EXPECT_TRUE(asked.text.startsWith("The machine model's axes were moved by hand.")) << asked.text.toStdString();
        EXPECT_EQ(frame_->HasCurrentJob(), c.runs) << what;
        ASSERT_TRUE(session_->waitForJob()) << what;
        EXPECT_NEAR(modelZ(), c.z, 1e-9) << what;
        EXPECT_EQ(guiVmIsManualMoved(), c.stillMoved) << what;
        ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
        EXPECT_EQ(guiVmIsManualMoved(), 0) << "a reset forgets the hand move";
    }
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    qt.ProcessEventsFor(50);
}

// While the moving-axis dialog is open, a view that does not show the machine model refuses
// to be turned, scrolled, zoomed or switched; the view that shows the model stays free, and
// closing the dialog frees them all.
TEST_F(GuiJob, TheMovingAxisDialogLocksTheViewsThatDoNotShowTheMachine)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    ASSERT_TRUE(session_->trigger("&New view"));
    ASSERT_EQ(frame_->ViewCount(), 2u);
    const auto locks = [&] {
        std::vector<std::pair<bool, unsigned long>> seen; // shows the model, its binding's locks
        for (size_t i = 0; i < frame_->ViewCount(); ++i) {
            const CTxshellView& v = *frame_->ViewAt(i);
            seen.emplace_back((v.m_lDispFlags & kDispMachine) != 0,
                              static_cast<unsigned long>(v.BindingFlags()) & kViewOperationLocks);
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    using Seen = std::vector<std::pair<bool, unsigned long>>;
    ASSERT_TRUE(session_->trigger("&Machine model pane"));
    ASSERT_TRUE(session_->trigger("Moving axes of the machine..."));
    qt.ProcessEventsFor(100);
    CVmMoveAxis* dialog = frame_->CommandGroup<CMachineModelCommands>()->Pane()->MoveAxisDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(locks(), (Seen{{false, kViewOperationLocks}, {true, 0}}));
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible() && shown->findChild<TxQtListView*>())
            window = shown;
    ASSERT_NE(window, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CMachineModelCommands>()->Pane()->MoveAxisDialog(), nullptr);
    EXPECT_EQ(locks(), (Seen{{false, 0}, {true, 0}}));
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    ASSERT_TRUE(session_->trigger("Layout: one view"));
    qt.ProcessEventsFor(100);
}

// View > Collision checks inside a unit on the example model: it opens on the work list of
// work unit 1, Choose components shows the unit's own group (the table carrying the fixture)
// with check boxes, the fixture ticked there becomes the list, and OK stores it in the model.
// View > Machine coordinate system: an angle typed and OK reaches the model. View > Add
// machine components from shape files: the files of a folder ticked become components.
// (TX_GUI_COL_DETAIL_SCREENSHOT, TX_GUI_COMP_SELECT_SCREENSHOT, TX_GUI_MCH_COORD_SCREENSHOT
// and TX_GUI_BATCH_ADD_SCREENSHOT name the pictures.)
// View > Set-up points of the units...: the mill's two groups listed; a new group on the
// column for tool unit 2, made a ring of 8 stations about +C, is listed and, after the
// list's OK, read back from the model.
TEST_F(GuiJob, TheSetUpPointGroupsAreListedAndANewRingOfStationsReachesTheModel)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    ASSERT_TRUE(session_->trigger("&Machine model pane"));
    const auto grab = [&qt](const char* variable) { grabModalForm(qt, variable); };
    const auto choose = [](UINT id, const QString& text) {
        auto* box = formControl<QComboBox>(id);
        EXPECT_NE(box, nullptr) << id;
        const int at = box ? box->findText(text) : -1;
        EXPECT_GE(at, 0) << platToUtf8(txFromQt(text));
        if (at < 0)
            return;
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    };
    int rowsAtStart = -1, rowsAfter = -1;
    QString angleOfStation2;
    qt.AddResponder(IDD_VM_SET_SPEC_LIST, [&](CDialogEx&) {
        auto* list = formControl<QTableView>(CVmSetSpecList::kList);
        EXPECT_NE(list, nullptr);
        if (!list)
            return IDCANCEL;
        rowsAtStart = list->model()->rowCount();
        qt.AddResponder(IDD_VM_SET_SPEC, [&](CDialogEx&) {
            qt.AddResponder(IDD_VM_COMP_SELECT, [&](CDialogEx&) {
                auto* tree = formControl<QTreeWidget>(CVmCompSelect::kTree);
                const QList<QTreeWidgetItem*> found =
                    tree ? tree->findItems(QStringLiteral("column"), Qt::MatchRecursive) : QList<QTreeWidgetItem*>{};
                EXPECT_EQ(found.size(), 1);
                if (found.size() != 1)
                    return IDCANCEL;
                tree->setCurrentItem(found[0]);
                closeForm("ok");
                return IDOK;
            });
            formControl<QPushButton>(CVmSetSpec::kChoose)->click();
            qt.ProcessEventsFor(50);
            choose(CVmSetSpec::kToolBox, QStringLiteral("TUD 2"));
            formControl<QRadioButton>(CVmSetSpec::kRotation)->click();
            qt.ProcessEventsFor(50);
            choose(CVmSetSpecRot::kAxis, QStringLiteral("+C_AXIS"));
            qt.AddResponder(IDD_VM_SET_SPEC_ROT_ANGLE, [&](CDialogEx&) {
                typeInto(formControl<QLineEdit>(CVmSetSpecRotAngle::kCount), QStringLiteral("8"));
                closeForm("ok");
                return IDOK;
            });
            qt.ScriptBox(40108, IDYES);
            formControl<QPushButton>(CVmSetSpecRot::kDivide)->click();
            qt.ProcessEventsFor(50);
            typeInto(formControl<QLineEdit>(CVmSetSpecRot::kBase), QStringLiteral("150"));
            qt.ProcessEventsFor(50);
            if (auto* stations = formControl<QTableView>(CVmSetSpecRot::kStations))
                angleOfStation2 = stations->model()->index(1, 1).data().toString();
            grab("TX_GUI_SET_SPEC_SCREENSHOT");
            closeForm("ok");
            return IDOK;
        });
        formControl<QPushButton>(CVmSetSpecList::kAdd)->click();
        qt.ProcessEventsFor(50);
        rowsAfter = list->model()->rowCount();
        grab("TX_GUI_SET_SPEC_LIST_SCREENSHOT");
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Set-up points of the units..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_EQ(rowsAtStart, 2);
    EXPECT_EQ(rowsAfter, 3);
    EXPECT_EQ(angleOfStation2, QStringLiteral("45.0"));
    tagGUIVmSetSpecInfo ring{};
    ASSERT_EQ(guiGetSpecInfo(0, 1, &ring), 0);
    EXPECT_EQ(ring.componentId, 2);
    EXPECT_EQ(ring.workUnit, 0);
    int used = 0;
    for (int i = 0; i < kGuiVmSpecStations; ++i)
        used += ring.used[i] ? 1 : 0;
    EXPECT_EQ(used, 8);
    EXPECT_DOUBLE_EQ(ring.points[0].x, 150.0);
}

TEST_F(GuiJob, TheCollisionChecksInsideAUnitAreChosenInTheUnitsTreeAndStored)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    ASSERT_TRUE(session_->trigger("&Machine model pane"));
    const auto grab = [&qt](const char* variable) { grabModalForm(qt, variable); };
    QString shownTop;
    int rowsAfter = -1;
    qt.AddResponder(IDD_VM_SET_COL_DETAIL, [&](CDialogEx&) {
        qt.AddResponder(IDD_VM_COMP_SELECT, [&](CDialogEx&) {
            auto* tree = formControl<QTreeWidget>(CVmCompSelect::kTree);
            EXPECT_NE(tree, nullptr);
            if (!tree || tree->topLevelItemCount() != 1)
                return IDCANCEL;
            shownTop = tree->topLevelItem(0)->text(0);
            const QList<QTreeWidgetItem*> fixtures = tree->findItems(QStringLiteral("fixture"), Qt::MatchRecursive);
            EXPECT_EQ(fixtures.size(), 1);
            if (fixtures.size() == 1)
                fixtures[0]->setCheckState(0, Qt::Checked);
            grab("TX_GUI_COMP_SELECT_SCREENSHOT");
            closeForm("ok");
            return IDOK;
        });
        auto* choose = formControl<QPushButton>(CVmSetColDetail::kChoose);
        EXPECT_NE(choose, nullptr);
        if (!choose)
            return IDCANCEL;
        choose->click();
        qt.ProcessEventsFor(50);
        if (auto* list = formControl<QTableView>(CVmSetColDetail::kList)) {
            rowsAfter = list->model()->rowCount();
            if (rowsAfter == 1)
                EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("fixture"));
        }
        grab("TX_GUI_COL_DETAIL_SCREENSHOT");
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Collision checks inside a unit..."));
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_EQ(shownTop, QStringLiteral("table")) << "only the work unit's own group";
    EXPECT_EQ(rowsAfter, 1);
    tagGUIVmSameGrpCol record{};
    ASSERT_EQ(guiGetVmSameCol(&record), 0);
    ASSERT_EQ(record.counts[0], 1);
    EXPECT_EQ(record.entries[0][0], 4);

    qt.AddResponder(IDD_VM_MCH_COORD, [&](CDialogEx&) {
        auto* angle = formControl<QLineEdit>(CVmMchCoord::kAngleZ);
        EXPECT_NE(angle, nullptr);
        if (!angle)
            return IDCANCEL;
        typeInto(angle, QStringLiteral("15"));
        grab("TX_GUI_MCH_COORD_SCREENSHOT");
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Machine coordinate system..."));
    txpos angles{};
    ASSERT_EQ(guiGetVmMchAxisAngle(&angles), 0);
    EXPECT_DOUBLE_EQ(angles.z, 15.0);
    angles = {};
    guiSetVmMchAxisAngle(&angles);

    // two shape files of a folder ticked: two components under the table, named after them
    const fs::path shapes = fs::path(data()) / "shapes";
    fs::create_directories(shapes);
    for (const char* name : {"clamp.stl", "Vise.stl", "readme.txt"})
        std::ofstream(shapes / name) << "not a shape\n";
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->SelectComponent(3);
    int listed = -1;
    QString header;
    bool headerFits = false;
    qt.AddResponder(IDD_VM_COMP_BATCH_ADD, [&](CDialogEx&) {
        qt.AddResponder(kTxFolderDialogTemplate, [&shapes](CDialogEx& dialog) {
            static_cast<CTxFolderDialog&>(dialog).m_strFolder = platFromUtf8(shapes.string());
            return IDOK;
        });
        auto* folder = formControl<QPushButton>(CVmCompBatchAdd::kChooseFolder);
        EXPECT_NE(folder, nullptr);
        if (!folder)
            return IDCANCEL;
        folder->click();
        qt.ProcessEventsFor(50);
        auto* files = formControl<QTreeWidget>(CVmCompBatchAdd::kList);
        EXPECT_NE(files, nullptr);
        if (!files)
            return IDCANCEL;
        listed = files->topLevelItemCount();
        // the file names stand under a column title as wide as the list
        header = files->header()->isVisible() ? files->headerItem()->text(0) : QString();
        headerFits = files->header()->sectionSize(0) >= files->viewport()->width() - 1;
        formControl<QPushButton>(CVmCompBatchAdd::kTickAll)->click();
        qt.ProcessEventsFor(50);
        grab("TX_GUI_BATCH_ADD_SCREENSHOT");
        closeForm("ok");
        return IDOK;
    });
    // the files are no shapes: the model's messages are listed, the components get boxes
    qt.AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; });
    ASSERT_TRUE(session_->trigger("Add machine components from shape files..."));
    EXPECT_EQ(listed, 2) << "the STL files, not the text";
    EXPECT_EQ(header, QStringLiteral("Name"));
    EXPECT_TRUE(headerFits);
    std::vector<std::wstring> added;
    for (long i = 0;; ++i) {
        const long id = guiGetVmChildCompID(3, i);
        if (id < 1)
            break;
        wchar_t name[64] = {};
        guiGetVmCompName(id, name);
        added.push_back(name);
    }
    EXPECT_NE(std::find(added.begin(), added.end(), L"clamp"), added.end());
    EXPECT_NE(std::find(added.begin(), added.end(), L"Vise"), added.end());
    qt.ScriptBox(IDS_SAVE_CHANGED_VM, IDNO, TxResponderLife::Standing);
    frame_->CommandGroup<CMachineModelCommands>()->Pane()->ShowPane(FALSE);
    qt.ProcessEventsFor(50);
}

// The message list after a component shape that could not be built and File > Open machine
// definition of a file that is none: a click on a row shows below the list that message's
// cause with its detail (the shape's has none) and in the line under it its numbers, the
// cause's after them.
TEST_F(GuiJob, TheMessageListShowsTheCauseAndNumbersOfTheClickedRow)
{
    TxQtBackend& qt = *session_->qt;
    writeBytes(platFromUtf8(data()) + L"/not_a_machine.mch", "THIS IS NOT A MACHINE\n");
    guiSetMessageID(-21101, 0);
    struct Shown {
        std::string cause, numbers;
    };
    std::vector<Shown> shown;
    std::vector<int32_t> codes;
    qt.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages())
            codes.push_back(m->code);
        auto* list = formControl<TxQtListView>(CTxMessageDlg::kList);
        auto* cause = formControl<QLineEdit>(CTxMessageDlg::kCause);
        auto* numbers = formControl<QLabel>(CTxMessageDlg::kNumbers);
        EXPECT_TRUE(list && cause && numbers);
        if (!list || !cause || !numbers)
            return INT_PTR(IDOK);
        const auto read = [&] { shown.push_back({cause->text().simplified().toStdString(), numbers->text().toStdString()}); };
        read();
        for (int row : {1, 0}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 1)).center());
            qt.ProcessEventsFor(50);
            read();
            if (row == 1)
                grabModalForm(qt, "TX_GUI_MESSAGE_CAUSE_SCREENSHOT");
        }
        closeForm("ok");
        return INT_PTR(IDOK);
    });
    openFromMenu("Open &machine definition...", "not_a_machine.mch");
    ASSERT_EQ(codes, (std::vector<int32_t>{-21101, -1994}));
    ASSERT_EQ(shown.size(), 3u);
    // opened on the first row, then the second clicked, then the first again
    for (size_t i : {0, 2}) {
        EXPECT_EQ(shown[i].cause, "") << i;
        EXPECT_EQ(shown[i].numbers, "( -21101, 0, 0 )") << i;
    }
    EXPECT_EQ(shown[1].cause, "The keyword of the machine definition is not known. ==> THIS IS NOT A MACHINE");
    EXPECT_EQ(shown[1].numbers.rfind("( -1994, ", 0), 0u) << shown[1].numbers;
    EXPECT_NE(shown[1].numbers.find("), ( -300, "), std::string::npos) << shown[1].numbers;
    openFromMenu("Open &machine definition...", "job.mch");
}

// The collision replay of collide.nc, recorded from the View menu's switch with ten blocks
// kept: the replay opens beside the window at the last recorded position, Previous block
// steps back through the block ends to the one where the head stood on the table, and the
// view draws the machine there; Close puts it back where the run left it.
// (TX_GUI_REPLAY_SCREENSHOT and TX_GUI_REPLAY_DIALOG_SCREENSHOT name the pictures.)
TEST_F(GuiJob, TheCollisionReplayStepsBackToWhereTheHeadMetTheTable)
{
    TxQtBackend& qt = *session_->qt;
    const auto keepBlocks = [](long count) {
        CVmSettingParam setting;
        setting.SetReplayCount(count);
        setting.Apply(CVmSettingParam::kReplayCount);
    };
    const auto z = [] {
        tagGUIVmMoveAxisList list{};
        EXPECT_EQ(guiGetMoveAxisList(&list), 0);
        return list.values[2];
    };
    openCollisionJob();
    frame_->SetSliderValue(4);
    keepBlocks(10);
    if (!frame_->CommandGroup<CMachineModelCommands>()->ReplayRecorded())
        ASSERT_TRUE(session_->trigger("Machine model: record collisions for replay"));
    EXPECT_TRUE(runReportsMachineCollision());
    const double runEnd = z();
    ASSERT_TRUE(session_->trigger("Machine model: replay the recorded collisions..."));
    qt.ProcessEventsFor(100);
    CVmReplay* replay = frame_->CommandGroup<CMachineModelCommands>()->Replay();
    ASSERT_NE(replay, nullptr);
    QDialog* window = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget); shown && shown->isVisible() && shown->findChild<QSlider*>())
            window = shown;
    ASSERT_NE(window, nullptr);
    auto* slider = window->findChild<QSlider*>();
    EXPECT_EQ(slider->value(), replay->LastIndex()) << "it opens at the last recorded position";
    EXPECT_EQ(slider->maximum(), replay->LastIndex());
    auto* previous = window->findChild<QPushButton*>(QString::number(CVmReplay::kPreviousMark));
    ASSERT_NE(previous, nullptr);
    // the block G00 Z-210. ends with the head down on the table (Z at the block's last recorded step)
    for (size_t k = 0; k < replay->Marks().size() && z() > -200.0; ++k) {
        previous->click();
        qt.ProcessEventsFor(50);
    }
    EXPECT_NEAR(z(), -210.0, 0.5) << "a block end with the head on the table";
    const auto marks = replay->Marks();
    EXPECT_NE(std::find(marks.begin(), marks.end(), slider->value()), marks.end()) << "the slider stands on the mark";
    EXPECT_NE(frame_->MessagePaneText().find(L"head meets table"), std::wstring::npos);
    viewWidget()->repaint();
    qt.ProcessEventsFor(200);
    if (const char* screenshot = std::getenv("TX_GUI_REPLAY_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    if (const char* screenshot = std::getenv("TX_GUI_REPLAY_DIALOG_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
    }
    window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CMachineModelCommands>()->Replay(), nullptr);
    EXPECT_NEAR(z(), runEnd, 1e-9) << "back where the run left it";
    ASSERT_TRUE(session_->trigger("Machine model: record collisions for replay"));
    keepBlocks(0);
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
}

// A machine model whose X axis moves nothing, opened from the File menu: the load check opens
// with the model's summary and the check's messages, a message clicked shows its detail; what
// the check holds when a reset ends is shown too.
// (TX_GUI_LOAD_CHECK_SCREENSHOT names the dialog's picture.)
TEST_F(GuiJob, TheLoadCheckListsWhatTheModelsCheckFound)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    {
        std::ifstream in(fs::path(TX_EXAMPLES_DIR) / "mill3.msf");
        std::ofstream out(fs::path(data()) / "mill3_x_moves_nothing.msf");
        std::string line;
        bool inX = false;
        while (std::getline(in, line)) {
            inX = inX || line.find("AXIS_NAME\t\t\t\"X\"") != std::string::npos;
            if (inX && line.find("AXIS_COMP") != std::string::npos) {
                inX = false;
                continue; // X keeps no component
            }
            out << line << "\n";
        }
    }
    int shown = 0;
    qt.AddResponder(IDD_VM_ERR_CHECK, [&](CDialogEx& dialog) {
        ++shown;
        auto& check = static_cast<CVmErrCheck&>(dialog);
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDOK);
        const QList<TxQtListView*> lists = window->findChildren<TxQtListView*>();
        EXPECT_EQ(lists.size(), 2);
        check.FormList(CVmErrCheck::kMessages)->Click(0, 0);
        qt.ProcessEventsFor(100);
        EXPECT_FALSE(check.Control(CVmErrCheck::kDetail).text.empty()) << "the clicked message's detail";
        if (const char* screenshot = std::getenv("TX_GUI_LOAD_CHECK_SCREENSHOT")) {
            window->resize(480, 520);
            qt.ProcessEventsFor(200);
            EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
        }
        return INT_PTR(IDOK);
    });
    const std::wstring path = platFromUtf8(data() + "/mill3_x_moves_nothing.msf");
    qt.AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {path};
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Open machine mo&del..."));
    qt.ProcessEventsFor(100);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(guiGetVmErrListCount(0), 0) << "emptied once shown";
    // what the model's check holds when a reset ends is shown as after the load
    ASSERT_GT(guiVmErrCheck(), 0);
    qt.AddResponder(IDD_VM_ERR_CHECK, [&](CDialogEx&) {
        ++shown;
        return INT_PTR(IDOK);
    });
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    qt.ProcessEventsFor(100);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    const std::wstring original = platFromUtf8(data() + "/mill3.msf");
    qt.AddResponder(kTxFileDialogTemplate, [original](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {original};
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Open machine mo&del..."));
}

// An older machine file, which names its axes by the machine definition's, opened from the
// File menu: it loads with the definition's axes and the user is offered the current format.
TEST_F(GuiJob, AnOlderMachineFileOpensWithTheDefinitionsAxes)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    {
        std::ofstream out(fs::path(data()) / "older.msf", std::ios::binary);
        out << "# older\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\n"
               "COMP_SIZE 100 100 20\r\nCOMP_END\r\nCOMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\n"
               "COMP_PRIMTYPE BOX\r\nCOMP_SIZE 10 10 40\r\nCOMP_AXIS1 Z_AXIS\r\nCOMP_END\r\n";
    }
    const std::wstring path = platFromUtf8(data() + "/older.msf");
    ASSERT_EQ(guiCheckMsfFileVer(path.c_str()), 1);
    qt.AddResponder(kTxFileDialogTemplate, [path](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {path};
        return IDOK;
    });
    qt.ScriptBox(IDS_VM_SAVE_CURRENT_FORMAT, IDNO); // keep the older file as it is
    // the small model has no work side, so the open job's work cannot be attached to it
    std::vector<long> listed;
    qt.AddResponder(IDD_TX_MESSAGE, [&listed](CDialogEx& dialog) {
        for (const tagMessage* m : static_cast<CTxMessageDlg&>(dialog).GetMessages())
            listed.push_back(m->code);
        return CTxMessageDlg::kCancel;
    });
    qt.AddResponder(IDD_VM_ERR_CHECK, [](CDialogEx&) { return INT_PTR(IDOK); }); // no tool side either
    ASSERT_TRUE(session_->trigger("Open machine mo&del..."));
    qt.ProcessEventsFor(100);
    EXPECT_TRUE(frame_->m_bVmLoaded);
    EXPECT_EQ(listed, (std::vector<long>{-3201})) << "the model itself was read without a message";
    EXPECT_EQ(qt.UnusedScripts(), 0u) << "the current format was offered";
    tagGUIVmMoveAxisProperty z{};
    ASSERT_EQ(guiGetMoveAxisProperty(2, &z), 0);
    EXPECT_EQ(z.direction, 5) << "+Z, as the definition's Z axis";
    tagGUIVmMoveAxisComp moved{};
    EXPECT_GT(guiGetMoveAxisComp(2, &moved, 0), 0);
    EXPECT_EQ(moved.component, 2) << "the head the file binds to Z";
    const std::wstring original = platFromUtf8(data() + "/mill3.msf");
    qt.AddResponder(kTxFileDialogTemplate, [original](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {original};
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Open machine mo&del..."));
}

// The machine model's collision check switched off on the options sheet's simulation page:
// the collision example runs to its end without the collision; switched on again, the same
// run reports it.
TEST_F(GuiJob, TheOptionsSheetSwitchesTheMachineCollisionCheckForTheNextRun)
{
    constexpr UINT kMachineCollision = 2205;
    openCollisionJob();
    frame_->SetSliderValue(4);
    const auto setCheck = [&](bool on) {
        session_->qt->AddResponder(IDD_SIM_SETTINGS, [on](CDialogEx&) {
            QWidget* window = QApplication::activeModalWidget();
            auto* box = window ? window->findChild<QCheckBox*>(QString::number(kMachineCollision)) : nullptr;
            EXPECT_TRUE(box && box->isEnabled()) << "offered with a machine model loaded";
            if (!box)
                return INT_PTR(IDCANCEL);
            if (box->isChecked() != on)
                box->click();
            window->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            return INT_PTR(IDOK);
        });
        ASSERT_TRUE(session_->trigger("Simulation se&ttings..."));
        ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    };
    const auto word = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(1, &block);
        return static_cast<DWORD>(block.ints[0]);
    };
    const DWORD before = word();
    setCheck(false);
    EXPECT_EQ(word(), before & ~kSimMachineCollision) << "only the box the user turned changed";
    EXPECT_FALSE(runReportsMachineCollision()) << "switched off";
    setCheck(true);
    EXPECT_EQ(word(), before);
    EXPECT_TRUE(runReportsMachineCollision()) << "switched on again";
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    frame_->SetSliderValue(2);
}

// The collision pop-up as the user sees it: the run stops at the block that drove the head
// into the table and asks; the row names both components and the block. Stop ends the run
// at that block, Continue runs the program on to its end. (TX_GUI_COLLISION_SCREENSHOT
// names the PNG of the pop-up.)
TEST_F(GuiJob, ACollisionAsksWhetherToStopOrContinue)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    const struct {
        const char* answer; // the button's name on the form
        const wchar_t* lastBlock;
    } cases[] = {
        {"ok", L"Z -210.000"},
        {"2144", L"M30"},
    };
    for (const auto& c : cases) {
        guiResetMessage(0); // a message the list already holds is not reported again
        std::vector<std::wstring> asked;
        qt.AddResponder(
            IDD_TX_MESSAGE,
            [&](CDialogEx& dialog) {
                auto& list = static_cast<CTxMessageDlg&>(dialog);
                QWidget* form = QApplication::activeModalWidget();
                EXPECT_NE(form, nullptr) << "the pop-up is a window of its own";
                if (!form)
                    return CTxMessageDlg::kContinue;
                auto* rows = form->findChild<QTableView*>(QString::number(CTxMessageDlg::kList));
                EXPECT_NE(rows, nullptr);
                if (rows)
                    asked.push_back(txFromQt(rows->model()->index(0, 1).data().toString()));
                const char* shot = std::getenv("TX_GUI_COLLISION_SCREENSHOT");
                if (shot && asked.size() == 1 && std::string(c.answer) == "2144") {
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
                    qt.ProcessEventsFor(200); // drawn on the X server before it is read back
                    EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(shot))) << shot;
                }
                auto* button = form->findChild<QPushButton*>(QString::fromLatin1(c.answer));
                EXPECT_TRUE(button && button->isVisible()) << c.answer;
                EXPECT_EQ(list.EndsProgram(), false);
                if (button)
                    button->click();
                return CTxMessageDlg::kContinue;
            });
        ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
        EXPECT_EQ(qt.UnusedScripts(), 0u);
        ASSERT_FALSE(asked.empty()) << c.answer;
        for (const wchar_t* named : {L"head", L"table", L"G00 Z-210."})
            EXPECT_NE(asked.front().find(named), std::wstring::npos) << platToUtf8(asked.front());
        wchar_t status[512] = {};
        guiStatNC_GetStatusLine(status, 512);
        EXPECT_NE(std::wstring(status).find(c.lastBlock), std::wstring::npos) << c.answer << ": " << platToUtf8(status);
        ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    }
}

// File > Tool setting on the example job lists its tools by number, kind, name and size; a
// double click on T1 opens its milling tool editor beside the engine's preview of the tool
// in its holder, one on holder 1 its holder editor, and the combined holder's button a new
// combined holder to which holder 1 is added, the user holder's button a holder whose outline
// is a table of points, the user-defined tool's button a tool of such an outline
// (TX_GUI_TOOL_SETTING_SCREENSHOT, TX_GUI_MILL_TOOL_SCREENSHOT, TX_GUI_HOLDER_SCREENSHOT,
// TX_GUI_COMBINED_HOLDER_SCREENSHOT, TX_GUI_USER_HOLDER_SCREENSHOT and
// TX_GUI_USER_TOOL_SCREENSHOT name the PNGs).
TEST_F(GuiJob, TheToolSettingListsTheExampleToolsAndTheEditorPreviewsT1)
{
    const auto screenshot = [](const char* variable) {
        if (const char* path = std::getenv(variable)) {
            QTest::qWait(100);
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
        }
    };
    std::vector<QString> sizes;
    long preview = -1, holderPreview = -1;
    int pieces = 0;
    double diameter = 0;
    constexpr int kHolderOneRow = 4; // after the three tools and holder 0
    constexpr UINT kCombinedHolderButton = 2593, kUserHolderButton = 1726, kUserToolButton = 1718;
    QString userHolderRows;
    long userToolPreview = -1;
    session_->qt->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(200);
        if (auto* table = formControl<QTableView>(CToolSetting::kList))
            for (int row = 0; row < 3; ++row)
                sizes.push_back(table->model()->index(row, 3).data().toString());
        screenshot("TX_GUI_TOOL_SETTING_SCREENSHOT");
        session_->qt->AddResponder(CToolMill::IDD, [&](CDialogEx& editor) {
            QTest::qWait(300);
            preview = dynamic_cast<CToolMill&>(editor).Preview();
            diameter = dynamic_cast<CToolMillParam&>(*dynamic_cast<CToolMill&>(editor).ParamDlg()).m_dParam[0];
            screenshot("TX_GUI_MILL_TOOL_SCREENSHOT");
            if (auto* close = formControl<QPushButton>(CToolMill::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(0);
        session_->qt->AddResponder(CToolHolder::IDD, [&](CDialogEx& editor) {
            QTest::qWait(300);
            holderPreview = dynamic_cast<CToolHolder&>(editor).Preview();
            screenshot("TX_GUI_HOLDER_SCREENSHOT");
            if (auto* close = formControl<QPushButton>(CToolHolder::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(kHolderOneRow);
        session_->qt->AddResponder(CToolHolder::IDD, [&](CDialogEx& editor) {
            QTest::qWait(200);
            auto& holder = dynamic_cast<CToolHolder&>(editor);
            holder.List(CToolHolderCombParam::kCandidates).SelectItem(1);
            if (auto* add = formControl<QPushButton>(CToolHolderCombParam::kAdd))
                add->click();
            QTest::qWait(300);
            pieces = holder.List(CToolHolderCombParam::kPieces).GetItemCount();
            screenshot("TX_GUI_COMBINED_HOLDER_SCREENSHOT");
            if (auto* close = formControl<QPushButton>(CToolHolder::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).FormClicked(kCombinedHolderButton);
        session_->qt->AddResponder(CToolHolder::IDD, [&](CDialogEx& editor) {
            QTest::qWait(200);
            auto& holder = dynamic_cast<CToolHolder&>(editor);
            auto& outline = dynamic_cast<CToolHolderParam&>(*holder.ParamPage()).m_outline;
            const double points[][2] = {{15, 0}, {15, 20}, {25, 20}, {25, 60}};
            for (size_t i = 0; i < std::size(points); ++i)
                outline.m_rows[i] = {0, points[i][0], points[i][1], 0};
            holder.List(TxProfileTable::kList).SetItemCountEx(static_cast<int>(outline.Rows()));
            if (auto* fit = formControl<QPushButton>(CToolHolder::kFit))
                fit->click();
            QTest::qWait(300);
            userHolderRows = formControl<QTableView>(TxProfileTable::kList)
                                 ? formControl<QTableView>(TxProfileTable::kList)->model()->index(3, 2).data().toString()
                                 : QString();
            screenshot("TX_GUI_USER_HOLDER_SCREENSHOT");
            if (auto* close = formControl<QPushButton>(CToolHolder::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).FormClicked(kUserHolderButton);
        session_->qt->AddResponder(CToolMill::IDD, [&](CDialogEx& editor) {
            QTest::qWait(200);
            auto& tool = dynamic_cast<CToolMill&>(editor);
            const double points[][2] = {{5, 0}, {5, 20}, {8, 20}, {8, 45}};
            for (size_t i = 0; i < std::size(points); ++i)
                tool.ParamDlg()->Profile()->m_rows[i] = {0, points[i][0], points[i][1], 0};
            tool.List(TxProfileTable::kList).SetItemCountEx(static_cast<int>(tool.ParamDlg()->Profile()->Rows()));
            if (auto* fit = formControl<QPushButton>(CToolMill::kFit))
                fit->click();
            QTest::qWait(300);
            userToolPreview = tool.Preview();
            screenshot("TX_GUI_USER_TOOL_SCREENSHOT");
            if (auto* close = formControl<QPushButton>(CToolMill::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).FormClicked(kUserToolButton);
        closeForm("ok");
        return IDOK;
    });
    // the editor's preview and diameter say that both forms were shown (scripts another test
    // left unused do not count here)
    ASSERT_TRUE(session_->trigger("Too&l setting..."));
    const std::vector<QString> listed = {"D:10.0000  L:60.0000  E:25.0000", "D:6.0000  L:50.0000  E:15.0000",
                                         "D:8.0000  L:70.0000  E:2.4000"};
    EXPECT_EQ(sizes, listed);
    EXPECT_GE(preview, 6) << "the editor's preview is open";
    EXPECT_DOUBLE_EQ(diameter, 10.0);
    EXPECT_GE(holderPreview, 6) << "the holder editor's preview is open";
    EXPECT_EQ(pieces, 1) << "holder 1 added to the combined holder";
    EXPECT_EQ(userHolderRows, QStringLiteral("60.0")) << "the user holder's fourth point in its table";
    EXPECT_GE(userToolPreview, 6) << "the user-defined tool's preview is open";
}

// The face mill of the face-milling tool file in the milling tool editor: its tip, shank and
// values beside the engine's preview of it (TX_GUI_FACEMILL_SCREENSHOT names the PNG).
TEST_F(GuiJob, TheExampleFaceMillIsPreviewedInItsEditor)
{
    frame_->OpenToolFile(0, platFromUtf8((fs::path(TX_EXAMPLES_DIR) / "facemill.tol").string()), false);
    long preview = -1;
    std::wstring shankZ;
    session_->qt->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(200);
        session_->qt->AddResponder(CToolMill::IDD, [&](CDialogEx& editor) {
            QTest::qWait(300);
            auto& tool = dynamic_cast<CToolMill&>(editor);
            preview = tool.Preview();
            shankZ = tool.Control(CToolMillParamUdefEx::kShankZ).text;
            if (const char* path = std::getenv("TX_GUI_FACEMILL_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
            if (auto* close = formControl<QPushButton>(CToolMill::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(0);
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Too&l setting..."));
    EXPECT_GE(preview, 6) << "the editor's preview is open";
    EXPECT_EQ(shankZ, L"5.0");
}

// A new D10 flat mill in the window: the preset button of its cutting speed (the field took
// the focus on the cutting conditions page) defines the speeds offered, the field's list
// drops down with them, and the speed chosen there is the saved tool's; in an edition with
// the feed model its page fits the model through the default trial cuts
// (TX_GUI_TOOL_PRESETS_SCREENSHOT, TX_GUI_MILL_PAGES_SCREENSHOT and
// TX_GUI_FEED_MODEL_SCREENSHOT name the PNGs).
TEST_F(GuiJob, PresetsFillANewMillsConditions)
{
    guiResetToolDefineParams();
    const DWORD edition = frame_->App().m_dwEdition;
    frame_->App().m_dwEdition = kEditionKestal;
    QString model, thinnestFeed;
    const auto screenshot = [](const char* variable) {
        if (const char* path = std::getenv(variable)) {
            QTest::qWait(100);
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
        }
    };
    bool presetsEnabled = false;
    QStringList offered;
    session_->qt->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(200);
        session_->qt->AddResponder(CToolMill::IDD, [&](CDialogEx&) {
            QTest::qWait(200);
            auto* number = formControl<QLineEdit>(CToolMill::kNumber);
            auto* diameterList = formControl<QComboBox>(CToolMillParam::kFirstValue);
            auto* diameter = diameterList ? diameterList->lineEdit() : nullptr;
            auto* tabs = formControl<QTabBar>(CToolMill::kPages);
            auto* speed = formControl<QComboBox>(CToolCut::kValue1);
            auto* presets = formControl<QPushButton>(CToolMill::kPresets);
            EXPECT_TRUE(number && diameter && tabs && speed && presets);
            if (!(number && diameter && tabs && speed && presets))
                return IDOK;
            number->selectAll();
            QTest::keyClicks(number, "5");
            diameter->selectAll();
            QTest::keyClicks(diameter, "10");
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CToolMill::kCutPage).center());
            QTest::qWait(100);
            QApplication::setActiveWindow(speed->window());
            speed->setFocus(Qt::TabFocusReason);
            QTest::qWait(100);
            presetsEnabled = presets->isEnabled();
            session_->qt->AddResponder(CToolParams::IDD, [&](CDialogEx& shown) {
                QTest::qWait(100);
                auto& values = dynamic_cast<CToolParams&>(shown);
                values.m_dValues[0] = 90;
                values.m_dValues[1] = 120;
                values.ShowStatesAgain();
                screenshot("TX_GUI_TOOL_PRESETS_SCREENSHOT");
                closeForm("ok");
                return IDOK;
            });
            presets->click();
            QTest::qWait(100);
            speed->showPopup();
            QTest::qWait(100);
            for (int i = 0; i < speed->count(); ++i)
                offered << speed->itemText(i);
            speed->hidePopup();
            if (speed->count() > 1) {
                speed->setCurrentIndex(1);
                emit speed->activated(1);
            }
            screenshot("TX_GUI_MILL_PAGES_SCREENSHOT");
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(CToolMill::kOptPage).center());
            if (auto* calculate = formControl<QPushButton>(CToolOpt::kCalculate))
                calculate->click();
            QTest::qWait(100);
            if (auto* m = formControl<QLabel>(CToolOpt::kResultM))
                model = m->text();
            if (auto* feed = formControl<QLabel>(CToolOpt::kFeeds[0]))
                thinnestFeed = feed->text().trimmed();
            screenshot("TX_GUI_FEED_MODEL_SCREENSHOT");
            if (auto* save = formControl<QPushButton>(CToolMill::kSave))
                save->click();
            QTest::qWait(100);
            if (auto* close = formControl<QPushButton>(CToolMill::kClose))
                close->click();
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).FormClicked(CToolSettingTabMill::kFirstMillKind);
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Too&l setting..."));
    frame_->App().m_dwEdition = edition;
    EXPECT_EQ(model, QStringLiteral("0.0111")) << "the feed model of the default trial cuts";
    // the model's feed of the thinnest row, as the model gives it (above the largest feed)
    EXPECT_EQ(thinnestFeed, QStringLiteral("1700"));
    EXPECT_TRUE(presetsEnabled) << "the focused field's presets can be defined";
    EXPECT_EQ(offered, (QStringList{"90.0", "120.0", "0.0"}));
    ASSERT_EQ(guiSetNextToolItem(0, 3, 5, nullptr), 0) << "the new tool was saved";
    tagGUIPackParams block{};
    guiGetCurToollistData(0x40, &block, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(block.dbls[40], 120.0);
    block = {};
    block.ints[4] = 90001;
    guiGetCurToollistData(0x10, &block, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(block.dbls[0], 10.0);
    // the user keeps the changed tools unsaved when the next project is opened
    session_->qt->ScriptBox(IDS_SAVE_CHANGED_TOOLS, IDNO, TxResponderLife::Standing);
}

// After the example run the tool pane, docked in the window, lists the job's tools, holders
// and their channel and marks T1 and T3 as used in the run, T2 not (TX_GUI_TOOL_PANE_SCREENSHOT
// names the PNG of the window).
TEST_F(GuiJob, TheToolPaneMarksTheToolsTheExampleRunUsed)
{
    // the tests before this one opened other jobs and tools
    ASSERT_TRUE(session_->openTheExampleProject());
    timedRun();
    QTableView* table = nullptr;
    QStringList buttons;
    for (QDockWidget* dock : session_->peer->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle().trimmed() == QStringLiteral("Tools")) {
            table = dock->findChild<QTableView*>();
            for (QToolBar* bar : dock->findChildren<QToolBar*>())
                for (QAction* action : bar->actions())
                    buttons << action->text();
        }
    ASSERT_NE(table, nullptr);
    session_->qt->ProcessEventsFor(100);
    QStringList lines;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        lines << table->model()->index(row, 0).data().toString();
    const auto line = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start))
                return l;
        return QString();
    };
    EXPECT_EQ(lines.value(0), QStringLiteral("TUD 1"));
    EXPECT_TRUE(line("1 Flat end mill").contains("used in the last run")) << lines.join('\n').toStdString();
    EXPECT_FALSE(line("2 Ball end mill").isEmpty());
    EXPECT_FALSE(line("2 Ball end mill").contains("used in the last run"));
    EXPECT_TRUE(line("3 Drill").contains("used in the last run"));
    EXPECT_EQ(buttons, (QStringList{"Edit", "Mount on the machine", "Tool setting..."}));
    if (const char* screenshot = std::getenv("TX_GUI_TOOL_PANE_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }

    // a right click on a line pops its commands up at the mouse: a tool's line offers to
    // mount it, a holder's not (TX_GUI_TOOL_PANE_MENU_SCREENSHOT: the window with T2's menu)
    const auto menuOfLine = [&](const QString& start, const char* screenshot) {
        const qsizetype row = lines.indexOf(line(start));
        const QRect cell = table->visualRect(table->model()->index(static_cast<int>(row), 0));
        const QPoint at = cell.center(), global = table->viewport()->mapToGlobal(at);
        QCursor::setPos(global);
        QStringList offered;
        QTimer::singleShot(300, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            for (QAction* action : popup->actions())
                offered << action->text();
            if (screenshot) {
                // the X server keeps the window's pixels under the popup from its image: the
                // popup as Qt draws it is laid over
                EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
                QImage picture(QString::fromUtf8(screenshot));
                QPainter painter(&picture);
                QWidget* window = session_->peer->Window();
                painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
                painter.end();
                EXPECT_TRUE(picture.save(QString::fromUtf8(screenshot))) << screenshot;
            }
            popup->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, global);
        QApplication::sendEvent(table->viewport(), &event);
        return offered;
    };
    EXPECT_EQ(menuOfLine("2 Ball end mill", std::getenv("TX_GUI_TOOL_PANE_MENU_SCREENSHOT")),
              (QStringList{"Edit", "Mount on the machine", "Tool setting..."}));
    EXPECT_EQ(menuOfLine("1 Straight holder", nullptr), (QStringList{"Edit", "Tool setting..."}));
}

// The collision's detail from the pop-up: both components drawn in the detail's preview,
// each in its colour (the preview window's pixels as the X server holds them); its caption
// bar, opened by the mouse at the preview's top edge, offers zoom and pan but no turn, and a
// zoom changes the picture. (TX_GUI_COLLISION_DETAIL_SCREENSHOT names the PNG of the detail.)
// A collision in a feed move run from the window: its detail names the program's tool, feed and
// spindle speed (the status line's T3 F600 S1000), not zeros.
TEST_F(GuiJob, TheCollisionDetailNamesTheProgramsToolFeedAndSpeed)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    const std::string program = data() + "/feed.nc";
    std::ofstream(program) << "O2001\nG90 G00 X0 Y0 Z0\nT3 M06\nS1000 M03\nG01 Z-210. F600\nM30\n";
    openNc(platFromUtf8(program));
    guiResetMessage(0);
    std::wstring summary;
    qt.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx& dialog) {
        auto& list = static_cast<CTxMessageDlg&>(dialog);
        if (list.IsShown(CTxMessageDlg::kDetail)) {
            qt.AddResponder(IDD_TX_COL_DETAIL, [&](CDialogEx& shown) {
                summary = static_cast<CTxColDetail&>(shown).Control(CTxColDetail::kSummary).text;
                return INT_PTR(IDCANCEL);
            });
            list.OnButton(CTxMessageDlg::kDetail);
        }
        return CTxMessageDlg::kContinue;
    });
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    EXPECT_EQ(platToUtf8(summary), " Tool  :  3\n Feed  :  600.0000\n Spindle speed  :  1000.0000\n");
    // the head moved into the table by hand after the run: the tool in the spindle still T3
    double values[15] = {};
    values[2] = -400;
    ASSERT_GE(guiVmManualMove(values, nullptr), 0);
    long linked = -1;
    for (long i = 0; i < guiGetMessageTotalCount(); ++i)
        if (const tagMessage* m = guiGetMessage(i); m && m->code == kMsgMachineCollisionManual)
            linked = m->linkedRecord;
    tagGUIPackParams detail{};
    ASSERT_EQ(guiGetColDetail(linked, &detail), 0);
    EXPECT_EQ(detail.ints[0], 3);
    EXPECT_EQ(detail.dbls[2], 600);
    guiLoadVmAxisVal();
    // Run > Reset takes the tool off the spindle and cancels the feed: the status line shows
    // neither any more (it kept T3 F600), and a jog into the table after it names no tool
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    qt.ProcessEventsFor(100);
    const std::wstring status = frame_->m_wndStatusBar.GetPaneText(0);
    EXPECT_EQ(status.find(L"T3"), std::wstring::npos) << platToUtf8(status);
    EXPECT_EQ(status.find(L"F600"), std::wstring::npos) << platToUtf8(status);
    guiResetMessage(0);
    ASSERT_GE(guiVmManualMove(values, nullptr), 0);
    linked = -1;
    for (long i = 0; i < guiGetMessageTotalCount(); ++i)
        if (const tagMessage* m = guiGetMessage(i); m && m->code == kMsgMachineCollisionManual)
            linked = m->linkedRecord;
    detail = {};
    ASSERT_EQ(guiGetColDetail(linked, &detail), 0);
    EXPECT_EQ(detail.ints[0], 0);
    guiLoadVmAxisVal();
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
}

TEST_F(GuiJob, TheCollisionDetailDrawsBothComponentsInItsPreview)
{
    TxQtBackend& qt = *session_->qt;
    openCollisionJob();
    guiResetMessage(0); // a message the list already holds is not reported again
    const auto near = [](const std::array<int, 3>& c, COLORREF colour) {
        // lit: the colour's shade, brighter or darker, but of its hue
        const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
        const double scale = std::max({c[0], c[1], c[2]}) / static_cast<double>(std::max({r, g, b}));
        return scale > 0.2 && std::abs(c[0] - r * scale) < 40 && std::abs(c[1] - g * scale) < 40 &&
               std::abs(c[2] - b * scale) < 40;
    };
    const auto count = [&](const Image& image, COLORREF colour) {
        size_t n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += near(image.at(x, y), colour);
        return n;
    };
    bool opened = false;
    qt.AddResponder(IDD_TX_MESSAGE, [&](CDialogEx&) {
        QWidget* list = QApplication::activeModalWidget();
        auto* button = list ? list->findChild<QPushButton*>(QString::number(CTxMessageDlg::kDetail)) : nullptr;
        EXPECT_TRUE(button && button->isVisible()) << "the collision offers its detail";
        if (!button)
            return CTxMessageDlg::kContinue;
        qt.AddResponder(IDD_TX_COL_DETAIL, [&](CDialogEx&) {
            opened = true;
            QWidget* form = QApplication::activeModalWidget();
            auto* host = form ? static_cast<TxQtPreviewHost*>(form->findChild<QWidget*>(
                                    QString::number(CTxColDetail::kPreview)))
                              : nullptr;
            EXPECT_NE(host, nullptr);
            if (!host)
                return INT_PTR(IDCANCEL);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
            qt.ProcessEventsFor(300); // drawn on the X server before it is read back
            const auto pixels = [&] {
                Image image;
                EXPECT_TRUE(txX11ReadWindow(host->winId(), &image.width, &image.height, &image.rgba));
                return image;
            };
            const Image drawn = pixels();
            EXPECT_GT(count(drawn, CTxColDetail::kFirstColour), 100u) << "the head";
            EXPECT_GT(count(drawn, CTxColDetail::kSecondColour), 100u) << "the table";
            // seen from the side, as a collision preview is: the table's slab is a rectangle
            // whose left edge stands upright (seen at an angle it would lean row by row)
            int rows = 0, leftmost = drawn.width, rightmost = -1;
            for (int y = 0; y < drawn.height; ++y)
                for (int x = 0; x < drawn.width; ++x)
                    if (near(drawn.at(x, y), CTxColDetail::kSecondColour)) {
                        ++rows;
                        leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
                        break;
                    }
            EXPECT_GE(rows, 5) << "the table";
            EXPECT_LE(rightmost - leftmost, 1) << "the table's left edge is upright";
            // the caption bar at the top edge stays open while the cursor is on it
            const QPoint top(host->width() / 2, 4);
            QCursor::setPos(host->mapToGlobal(top));
            QMouseEvent move(QEvent::MouseMove, QPointF(top), QPointF(host->mapToGlobal(top)), Qt::NoButton, {}, {});
            QCoreApplication::sendEvent(host, &move);
            qt.ProcessEventsFor(300);
            QWidget* bar = host->CaptionBar();
            EXPECT_NE(bar, nullptr) << "the top edge opens the caption bar";
            if (const char* shot = std::getenv("TX_GUI_COLLISION_DETAIL_SCREENSHOT"); shot && bar)
                EXPECT_TRUE(grabWithBar(*form, *bar, platFromUtf8(shot))) << shot;
            if (bar) {
                for (const char* offered : {"Fit", "Zoom In", "Zoom Out", "Left", "Up"})
                    EXPECT_NE(bar->findChild<QToolButton*>(QString::fromLatin1(offered)), nullptr) << offered;
                for (const char* locked : {"Rotate Clw Z", "Rotate Ccw X", "Switch View"})
                    EXPECT_EQ(bar->findChild<QToolButton*>(QString::fromLatin1(locked)), nullptr) << locked;
                if (auto* zoom = bar->findChild<QToolButton*>(QStringLiteral("Zoom In")))
                    zoom->click();
                qt.ProcessEventsFor(200);
                EXPECT_GT(differingPixels(pixels(), drawn), 100u) << "zoomed in";
                QCursor::setPos(form->mapToGlobal(QPoint(form->width() / 2, form->height() - 5)));
                qt.ProcessEventsFor(400, [&] { return host->CaptionBar() == nullptr; });
                EXPECT_EQ(host->CaptionBar(), nullptr) << "the bar closes once the cursor has left it";
            }
            auto* ok = form->findChild<QPushButton*>(QStringLiteral("ok"));
            EXPECT_NE(ok, nullptr);
            if (ok)
                ok->click();
            return INT_PTR(IDOK);
        });
        button->click();
        if (auto* stop = list->findChild<QPushButton*>(QStringLiteral("ok")))
            stop->click();
        return CTxMessageDlg::kContinue;
    });
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    EXPECT_EQ(qt.UnusedScripts(), 0u);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
}

} // namespace

// The panes button on the standard toolbar: its menu shows a pane and the button then repeats
// that pane; the messages pane closed by its close box comes back from the View menu; the
// default pane layout hides the watch pane again.
// The default pane layout puts panes the user moved back on their sides: the messages at
// the bottom with the file list to their left, the tool path as a tab beside the tools.
TEST_F(GuiJob, TheDefaultPaneLayoutDocksThePanesOnTheirSides)
{
    QMainWindow* window = session_->peer->Window();
    const auto dockTitled = [&](const std::wstring& title) -> QDockWidget* {
        for (QDockWidget* d : window->findChildren<QDockWidget*>())
            if (d->windowTitle() == QString::fromStdWString(title))
                return d;
        return nullptr;
    };
    QDockWidget* messages = dockTitled(frame_->m_wndMessage.GetWindowText());
    QDockWidget* files = dockTitled(frame_->FilePane()->GetWindowText());
    QDockWidget* toolPath = dockTitled(frame_->ToolPathPane()->GetWindowText());
    ASSERT_TRUE(messages && files && toolPath);
    QDockWidget* recorder = dockTitled(frame_->CommandGroup<CWorkRecorderCommands>()->Pane()->GetWindowText());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(window->dockWidgetArea(recorder), Qt::RightDockWidgetArea) << "the work recorder starts on the right";
    window->addDockWidget(Qt::BottomDockWidgetArea, recorder);
    window->addDockWidget(Qt::RightDockWidgetArea, messages); // as the user drags them away
    window->addDockWidget(Qt::TopDockWidgetArea, files);
    toolPath->setFloating(true);
    session_->qt->ProcessEventsFor(50);
    ASSERT_TRUE(session_->trigger("&Default pane layout"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(window->dockWidgetArea(messages), Qt::BottomDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(files), Qt::BottomDockWidgetArea);
    EXPECT_LT(files->x(), messages->x()) << "the file list left of the messages";
    EXPECT_FALSE(toolPath->isFloating());
    EXPECT_EQ(window->dockWidgetArea(toolPath), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(window->tabifiedDockWidgets(toolPath).isEmpty()) << "a tab of the tools' group";
    EXPECT_EQ(window->dockWidgetArea(recorder), Qt::RightDockWidgetArea);
}

// Auto-hide folds every docked pane shown into a button on its side; the button slides it
// out and back while the pane stays shown, and the default layout docks it again.
TEST_F(GuiJob, AutoHideFoldsTheDockedPanesIntoButtonsOnTheirSides)
{
    QMainWindow* window = session_->peer->Window();
    QDockWidget* messages = nullptr;
    for (QDockWidget* d : window->findChildren<QDockWidget*>())
        if (d->windowTitle() == QString::fromStdWString(frame_->m_wndMessage.GetWindowText()))
            messages = d;
    ASSERT_NE(messages, nullptr);
    ASSERT_TRUE(session_->trigger("&Default pane layout"));
    session_->qt->ProcessEventsFor(100);
    ASSERT_TRUE(messages->isVisible());
    ASSERT_EQ(window->dockWidgetArea(messages), Qt::BottomDockWidgetArea);

    ASSERT_TRUE(session_->trigger("&Auto-hide the panes"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_FALSE(messages->isVisible());
    EXPECT_TRUE(frame_->m_wndMessage.IsVisible()) << "the pane itself stays shown";
    QToolBar* bottom = nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->objectName().startsWith(QStringLiteral("TxAutoHideBar")) && window->toolBarArea(bar) == Qt::BottomToolBarArea)
            bottom = bar;
    ASSERT_NE(bottom, nullptr) << "a bar of buttons along the bottom";
    EXPECT_TRUE(bottom->isVisible());
    QAction* button = nullptr;
    for (QAction* action : bottom->actions())
        if (action->text() == messages->windowTitle())
            button = action;
    ASSERT_NE(button, nullptr);
    button->trigger();
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(messages->isVisible()) << "slid out";
    button->trigger();
    session_->qt->ProcessEventsFor(100);
    EXPECT_FALSE(messages->isVisible()) << "and back";

    ASSERT_TRUE(session_->trigger("&Default pane layout"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(window->dockWidgetArea(messages), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(bottom->isVisible()) << "no buttons left";
}

TEST_F(GuiJob, ThePanesButtonShowsThePaneChosenAndRepeatsIt)
{
    const auto dockTitled = [&](const QString& title) -> QDockWidget* {
        for (QDockWidget* d : session_->peer->Window()->findChildren<QDockWidget*>())
            if (d->windowTitle() == title)
                return d;
        return nullptr;
    };
    QToolBar* standard = session_->peer->ToolBarOf(129);
    ASSERT_NE(standard, nullptr);
    // the button whose menu offers the panes (an earlier test may have chosen one already)
    QToolButton* panes = nullptr;
    QAction* watchEntry = nullptr;
    for (QToolButton* button : standard->findChildren<QToolButton*>())
        for (QAction* action : button->menu() ? button->menu()->actions() : QList<QAction*>())
            if (action->text() == QStringLiteral("&Coordinate watch pane"))
                panes = button, watchEntry = action;
    ASSERT_TRUE(panes && watchEntry && watchEntry->isEnabled());
    watchEntry->trigger();
    session_->qt->ProcessEventsFor(100);
    QDockWidget* watch = dockTitled(QStringLiteral("Coordinate watch"));
    ASSERT_TRUE(watch && watch->isVisible());
    EXPECT_EQ(panes->defaultAction()->text(), QStringLiteral("Coordinate watch pane"));
    watch->close();
    session_->qt->ProcessEventsFor(50);
    panes->click(); // the button itself repeats the pane chosen last
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(watch->isVisible());
    if (const char* screenshot = std::getenv("TX_GUI_PANES_BUTTON_SCREENSHOT")) {
        // wide enough that the button stands on the toolbar, not behind its extension arrow
        QWidget* window = session_->peer->Window();
        const QSize size = window->size();
        window->resize(1280, size.height());
        session_->qt->ProcessEventsFor(200);
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
        window->resize(size);
        session_->qt->ProcessEventsFor(100);
    }

    QDockWidget* messages = dockTitled(QStringLiteral("Messages"));
    ASSERT_TRUE(messages && messages->isVisible());
    messages->close();
    session_->qt->ProcessEventsFor(50);
    EXPECT_FALSE(frame_->m_wndMessage.IsVisible()) << "its close box hides the pane";
    ASSERT_TRUE(session_->trigger("M&essages pane"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_TRUE(messages->isVisible());

    ASSERT_TRUE(session_->trigger("&Default pane layout"));
    session_->qt->ProcessEventsFor(100);
    EXPECT_FALSE(watch->isVisible());
    EXPECT_TRUE(messages->isVisible());
}

// The work recorder set on its options page (a stock at every tool change and at the end,
// into a folder of its own) and switched on from the Run menu records the example run: its
// pane lists the three stocks.
TEST_F(GuiJob, TheWorkRecorderSetOnItsPageRecordsTheExampleRunInItsPane)
{
    ASSERT_TRUE(session_->openTheExampleProject()); // the tests before this one opened other jobs
    const TempFolder records{"gui-work-recorder-"};
    session_->qt->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        auto& sheet = dynamic_cast<CSimSettingsPropSheet&>(dialog);
        CWorkRecorderSetting& page = sheet.m_recorderPage;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        for (UINT box : {CWorkRecorderSetting::kToolChange, CWorkRecorderSetting::kProgramEnd})
            if (!page.Control(box).checked)
                page.FormClicked(box);
        page.FormTyped(CWorkRecorderSetting::kFolder, records.folder());
        sheet.OnOK();
        return sheet.m_nModalResult;
    });
    ASSERT_TRUE(session_->trigger("Simulation se&ttings..."));
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    EXPECT_EQ(settings.triggerMask & (kWrecTriggerToolChange | kWrecTriggerStop), kWrecTriggerToolChange | kWrecTriggerStop);
    ASSERT_EQ(guiGetWorkRecorderDataPath(), records.folder());

    ASSERT_TRUE(session_->trigger("&Work recorder"));
    EXPECT_TRUE(frame_->CommandGroup<CWorkRecorderCommands>()->m_bWorkRecorder);
    ASSERT_TRUE(session_->trigger("R&eset") && session_->waitForJob());
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
    session_->qt->ProcessEventsFor(200);
    QDockWidget* pane = nullptr;
    for (QDockWidget* dock : session_->peer->Window()->findChildren<QDockWidget*>())
        if (dock->windowTitle().trimmed() == QStringLiteral("Work recorder"))
            pane = dock;
    ASSERT_TRUE(pane && pane->isVisible());
    auto* rows = pane->findChild<QTableView*>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->model()->rowCount(), 3) << "T1, T3 and the end";
    EXPECT_NE(rows->model()->index(0, 0).data().toString().indexOf(QStringLiteral("_T1.wrk")), -1)
        << rows->model()->index(0, 0).data().toString().toStdString();
    EXPECT_EQ(frame_->CommandGroup<CWorkRecorderCommands>()->m_nWorkRecords, 3);
    if (const char* screenshot = std::getenv("TX_GUI_WORK_RECORDER_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }

    // switched off, the next runs of the shared session record nothing
    ASSERT_TRUE(session_->trigger("&Work recorder"));
    EXPECT_FALSE(frame_->CommandGroup<CWorkRecorderCommands>()->m_bWorkRecorder);
    guiSetWorkRecorderTrigger(0, kWrecTriggerToolChange | kWrecTriggerSubProgram | kWrecTriggerStop);
    pane->close();
    session_->qt->ProcessEventsFor(50);
}

// Started with "grdump", the report run packs the driver report and the view's drawing dump
// into GrDump_<time>.zip on the desktop and leaves the group-7 switches as they were.
TEST_F(GuiJob, TheGraphicsReportPacksTheDriverReportAndTheDumpOnTheDesktop)
{
    const fs::path desktop = fs::path(data()) / "desk top";
    fs::create_directories(desktop);
    ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    ASSERT_TRUE(session_->trigger("&New view"));
    ASSERT_EQ(frame_->ViewCount(), 2u);
    CTxshellView* shown = frame_->View();
    const long plane = shown->m_lPlane;
    const bool shaded = (shown->m_lDispFlags & kDispShaded) != 0;
    const bool machine = (shown->m_lDispFlags & kDispMachine) != 0;
    shown->SetMachineShow(true); // the dump must leave the machine model out all the same
    tagGUIPackParams before{};
    guiGetSimSetting(7, &before);
    session_->qt->ScriptBox(27012, IDOK);
    // the user's way in: Ctrl held with the view's shading toggle
    frame_->App().m_bGraphicDump = TRUE;
    TxSetKeyModifiers(false, true);
    shown->OnCmdMsg(ID_VIEW_TOGGLE_SHADE, CN_COMMAND, nullptr);
    TxSetKeyModifiers(false, false);
    frame_->App().m_bGraphicDump = FALSE;
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u) << "the run said it was finished";
    // the dump is of the first view alone, in a 200 x 200 window at the client area's corner
    ASSERT_EQ(frame_->ViewCount(), 1u);
    const auto children = session_->peer->Client()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, 200, 200));
    EXPECT_FALSE(children[0]->isMaximized());
    tagGUIPackParams after{};
    guiGetSimSetting(7, &after);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(after.flags[i], before.flags[i]) << i;
    EXPECT_EQ(shown->m_lPlane, 3);
    EXPECT_TRUE(shown->m_lDispFlags & kDispShaded);
    EXPECT_FALSE(shown->m_lDispFlags & kDispMachine) << "hidden before the dump and kept hidden";
    std::vector<fs::path> archives;
    for (const auto& item : fs::directory_iterator(desktop))
        archives.push_back(item.path());
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_TRUE(std::regex_match(archives[0].filename().string(), std::regex("GrDump_[0-9]{14}\\.zip")));
    std::ifstream zip(archives[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(zip)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("GrDump/TxGraphicEnv.txt"), std::string::npos);
    EXPECT_NE(bytes.find("GLRND : "), std::string::npos) << "the driver report is stored as it was written";
    ::unsetenv("XDG_DESKTOP_DIR");
    // the session's other tests find the view as it was
    shown->SetMachineShow(machine);
    shown->SetPlane(plane);
    shown->SetShade(shaded);
    ASSERT_TRUE(session_->trigger("Layout: one view"));
    session_->qt->ProcessEventsFor(100);
}

// File > Save the tool path as DXF after the example's run from the menus: the form writes
// the drawing the engine writes for the same choices, and ezdxf reads it
// (TX_GUI_TOOLPATH_DXF_SCREENSHOT names the PNG of the form).
TEST_F(GuiJob, TheToolPathWrittenFromItsFormIsTheEnginesDrawing)
{
    ASSERT_TRUE(session_->openTheExampleProject());
    timedRun();
    const std::wstring written = platFromUtf8(data()) + L"/toolpath.dxf";
    session_->qt->AddResponder(CToolpathDxf::IDD, [&](CDialogEx&) {
        auto* file = formControl<QLineEdit>(CToolpathDxf::kFile);
        EXPECT_NE(file, nullptr);
        if (!file)
            return IDCANCEL;
        typeInto(file, QString::fromStdString(platToUtf8(written)));
        grabModalForm(*session_->qt, "TX_GUI_TOOLPATH_DXF_SCREENSHOT");
        closeForm("ok");
        return IDOK;
    });
    ASSERT_TRUE(session_->trigger("Save the tool path as DXF..."));
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    const std::wstring engine = platFromUtf8(data()) + L"/toolpath-engine.dxf";
    ASSERT_EQ(guiToolpathDxfOut(engine.c_str(), 0, -1), 0);
    const std::string drawing = readBytes(written);
    EXPECT_GT(drawing.size(), 1000u);
    EXPECT_EQ(drawing, readBytes(engine));
    EXPECT_EQ(Options().toolpathDxfRapid, 1);
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") == 0) {
        const std::string read = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                                 "sys.exit(0 if len(d.modelspace()) > 10 else 3)\" '" + platToUtf8(written) + "'";
        EXPECT_EQ(std::system(read.c_str()), 0);
    }
}

// View > DXF drawing over the cut example: a drawing of two layers loaded from the dialog,
// lifted onto the faced top, its holes layer hidden in the layer table, the widest line; the
// outline layer (DXF colour 1) is drawn red, the hidden layer not at all
// (TX_GUI_DXF_OVERLAY_SCREENSHOT names the PNG of the window, TX_GUI_DXF_DISPLAY_SCREENSHOT
// the one of the dialog, TX_GUI_DXF_ADJUST_SCREENSHOT the one of its two-point move).
TEST_F(GuiJob, TheDxfOverlayDrawsItsShownLayerInItsColourOverTheStock)
{
    const std::wstring drawing = platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf");
    // the example's project has no machine model, but opening it keeps one an earlier test
    // loaded, which would stand over the drawing
    frame_->CommandGroup<CMachineModelCommands>()->UnloadModel();
    ASSERT_TRUE(session_->trigger("&DXF drawing..."));
    session_->qt->ProcessEventsFor(100);
    CDxfDisplay* display = frame_->CommandGroup<CDxfCommands>()->DxfDisplay();
    ASSERT_NE(display, nullptr);
    // the DXF files' dialog, its check box below the filters ticked: every layer is shown
    bool ticked = false;
    session_->qt->AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* box = files ? files->findChild<QCheckBox*>(QString::number(CTxDxfFileDialog::kLoadAllLayers)) : nullptr;
        ticked = box && box->isVisible() && box->isChecked();
        if (files) {
            files->setDirectory(QString::fromUtf8(TX_DXF_DATA_DIR));
            files->selectFile(QString::fromStdWString(drawing));
            session_->qt->ProcessEventsFor(300);
        }
        if (const char* screenshot = std::getenv("TX_GUI_DXF_FILE_DIALOG_SCREENSHOT"); screenshot && files) {
            files->resize(860, 460); // wide enough for the size, type and date columns
            for (QTreeView* list : files->findChildren<QTreeView*>())
                for (int column = 0; column < list->model()->columnCount(); ++column)
                    list->resizeColumnToContents(column);
            session_->qt->ProcessEventsFor(200);
            EXPECT_TRUE(TxQtGrabWindow(*files, platFromUtf8(screenshot))) << screenshot;
        }
        static_cast<CFileDialog&>(dialog).m_paths = {drawing};
        return IDOK;
    });
    display->FormClicked(CDxfDisplay::kLoad);
    EXPECT_TRUE(ticked) << "the load-all-layers box is offered ticked";
    ASSERT_TRUE(session_->waitForJob());
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
    ASSERT_EQ(display->List(CDxfDisplay::kList).GetItemCount(), 1) << guiGetDxfLayerDraw()->size() << " " << display->GetSafeHwnd();

    // the holes' check box in the layer table, and the whole overlay lifted onto the top
    std::vector<txDxfLayerDraw>& layers = *guiGetDxfLayerDraw();
    int holes = -1, outline = -1;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].name == L"HOLES")
            holes = static_cast<int>(i);
        if (layers[i].name == L"OUTLINE")
            outline = static_cast<int>(i);
    }
    ASSERT_GE(holes, 0);
    ASSERT_GE(outline, 0);
    CTxListCtrlEx& table = display->List(CDxfDisplay3D::kList);
    TXLISTCLICK click{holes, 0, TRUE, FALSE, 0, 0};
    display->SendMessage(UM_LIST_CLICK, reinterpret_cast<WPARAM>(&table), reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(layers[holes].visible, 0);
    display->FormTyped(CDxfDisplayGeneral::kFirstValue + 2, L"30");
    display->FormSelected(CDxfDisplayGeneral::kLineWidth, 2);
    display->ShowStatesAgain();
    // the dialog stands beside the window while the view is read from the X server
    QDialog* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QWidget*>(QString::number(CDxfDisplay::kRemoveAll)))
            form = shown;
    ASSERT_NE(form, nullptr);
    form->hide();
    ASSERT_TRUE(session_->trigger("&Fit"));
    session_->qt->ProcessEventsFor(200);

    const Image shown = viewFromAbove();
    const auto red = [&shown](std::array<int, 2> at) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const auto c = shown.at(at[0] + dx, at[1] + dy);
                if (c[0] > 200 && c[1] < 60 && c[2] < 60)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(red(shownAt({50, 0, 30}))) << "the stock's front edge";
    EXPECT_TRUE(red(shownAt({0, 40, 30}))) << "the stock's left edge";
    const double a = 15 * kPi / 180;
    const auto hole = shownAt({50 + 30 * std::cos(a) + 4, 40 + 30 * std::sin(a), 30});
    const auto c = shown.at(hole[0], hole[1]);
    EXPECT_FALSE(c[1] > 200 && c[0] < 60 && c[2] < 60) << "the hidden layer's green";
    if (const char* screenshot = std::getenv("TX_GUI_DXF_OVERLAY_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    form->show();
    session_->qt->ProcessEventsFor(200);
    if (const char* screenshot = std::getenv("TX_GUI_DXF_DISPLAY_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
    // the two-point move's form: each target field stands clear of the menu beside it
    auto* adjustButton = form->findChild<QPushButton*>(QString::number(CDxfDisplay3D::kAdjust));
    ASSERT_NE(adjustButton, nullptr);
    adjustButton->click();
    session_->qt->ProcessEventsFor(200);
    QDialog* adjust = shownFormWith(CDxfAdjust::kMove);
    ASSERT_NE(adjust, nullptr);
    for (UINT axis = 0; axis < 3; ++axis) {
        QWidget* field = adjust->findChild<QLineEdit*>(QString::number(CDxfAdjust::kTargetX + axis));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(adjust->childAt(field->mapTo(adjust, field->rect().center())), field) << "target " << axis;
    }
    if (const char* screenshot = std::getenv("TX_GUI_DXF_ADJUST_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*adjust, platFromUtf8(screenshot))) << screenshot;
    }
    display->Adjust()->OnCancel();
    session_->qt->ProcessEventsFor(100);
    display->OnCancel();
    session_->qt->ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
    guiAllUnloadDxfDisplay();
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});
}

namespace {

// The drawing loaded through the display dialog's Load, as the user picks it in the file dialog.
bool loadDxfDrawing(GuiSession& session, CDxfDisplay& display, const std::wstring& drawing)
{
    session.qt->AddResponder(kTxFileDialogTemplate, [drawing](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {drawing};
        return IDOK;
    });
    display.FormClicked(CDxfDisplay::kLoad);
    if (!session.waitForJob())
        return false;
    session.qt->ProcessEventsFor(100);
    return true;
}

} // namespace

// The three-view dialog opened from the DXF display over a loaded drawing, then both closed by
// their windows' buttons in each order: the program goes on with neither window left behind.
TEST_F(GuiJob, TheDxfThreeViewsCloseWithTheDisplayInEitherOrder)
{
    const auto formOf = [](UINT control) -> QDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<QDialog*>(widget); form && form->findChild<QWidget*>(QString::number(control)))
                return form;
        return nullptr;
    };
    const auto shownForm = [](UINT control) -> QDialog* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QDialog*>(widget);
                shown && shown->isVisible() && shown->findChild<QWidget*>(QString::number(control)))
                return shown;
        return nullptr;
    };
    const auto click = [this](QDialog* form, const char* button) {
        auto* pushed = form->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(pushed, nullptr) << button;
        pushed->click();
        session_->qt->ProcessEventsFor(100);
    };
    const std::wstring drawing = platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf");
    const struct {
        const char* views; // the three views' button pressed first, none when the display goes first
    } cases[] = {{"cancel"}, {"ok"}, {nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.views ? c.views : "display first");
        ASSERT_TRUE(session_->trigger("&DXF drawing..."));
        session_->qt->ProcessEventsFor(100);
        CDxfDisplay* display = frame_->CommandGroup<CDxfCommands>()->DxfDisplay();
        ASSERT_NE(display, nullptr);
        if (display->List(CDxfDisplay::kList).GetItemCount() == 0)
            ASSERT_TRUE(loadDxfDrawing(*session_, *display, drawing));
        display->FormClicked(CDxfDisplay3D::kThreeViews);
        session_->qt->ProcessEventsFor(100);
        ASSERT_NE(display->ThreeViews(), nullptr);
        QDialog* views = shownForm(CDxfDisplay3View::kBaseCircle);
        ASSERT_NE(views, nullptr);
        EXPECT_EQ(shownForm(CDxfDisplay::kRemoveAll), nullptr) << "the display gives way to the three views";
        if (c.views) {
            click(views, c.views);
            EXPECT_EQ(display->ThreeViews(), nullptr);
            EXPECT_EQ(shownForm(CDxfDisplay3View::kBaseCircle), nullptr);
        }
        // the display first: its hidden window's Cancel, as the program closing it
        QDialog* form = c.views ? shownForm(CDxfDisplay::kRemoveAll) : formOf(CDxfDisplay::kRemoveAll);
        ASSERT_NE(form, nullptr);
        click(form, "cancel");
        EXPECT_EQ(frame_->CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
        EXPECT_EQ(shownForm(CDxfDisplay::kRemoveAll), nullptr);
        EXPECT_EQ(shownForm(CDxfDisplay3View::kBaseCircle), nullptr);
    }
    guiAllUnloadDxfDisplay();
}

// View > DXF drawing... > Move by two points: the display gives way to the adjust dialog, whose
// Cancel, OK and Escape each close it and bring the display back (closing it from its own
// button once took the program down). Two clicks in the view on the pocket's outline pick
// the base, then the target; OK moves the outline layer by the difference once, Cancel not.
TEST_F(GuiJob, TheDxfAdjustTakesItsPicksAndClosesByItsButtonsOrEscape)
{
    TxQtBackend& qt = *session_->qt;
    const auto adjustForm = [] { return shownFormWith(CDxfAdjust::kMove); };
    const auto displayForm = [] { return shownFormWith(CDxfDisplay::kRemoveAll); };
    const auto clickView = [this, &qt](const txpos& at) {
        const auto click = shownAt(at);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(click[0], click[1]));
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(click[0], click[1]));
        qt.ProcessEventsFor(150);
    };
    const auto field = [](QDialog* form, UINT id) {
        auto* edit = form->findChild<QLineEdit*>(QString::number(id));
        return edit ? edit->text().toDouble() : -1e9;
    };
    ASSERT_TRUE(session_->trigger("&DXF drawing..."));
    qt.ProcessEventsFor(100);
    CDxfDisplay* display = frame_->CommandGroup<CDxfCommands>()->DxfDisplay();
    ASSERT_NE(display, nullptr);
    if (display->List(CDxfDisplay::kList).GetItemCount() == 0)
        ASSERT_TRUE(loadDxfDrawing(*session_, *display, platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf")));
    std::vector<txDxfLayerDraw>& layers = *guiGetDxfLayerDraw();
    size_t outline = layers.size();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == L"OUTLINE")
            outline = i;
    ASSERT_LT(outline, layers.size());
    // the drawing lies on the stock's top, seen from above
    display->FormTyped(CDxfDisplayGeneral::kFirstValue + 2, L"29");
    display->ShowStatesAgain();
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0);
    qt.ProcessEventsFor(100);

    const struct {
        const char* close; // the button, or null for Escape
        bool pick;
        double moved; // the outline's X move when the dialog has closed
    } cases[] = {{"cancel", true, 0}, {"ok", true, 40}, {nullptr, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.close ? c.close : "Escape");
        layers[outline].translation = {0, 0, 0};
        guiBuildDxfLayerMc(static_cast<long>(outline));
        QDialog* form = displayForm();
        ASSERT_NE(form, nullptr);
        auto* adjustButton = form->findChild<QPushButton*>(QString::number(CDxfDisplay3D::kAdjust));
        ASSERT_NE(adjustButton, nullptr);
        QTest::mouseClick(adjustButton, Qt::LeftButton);
        qt.ProcessEventsFor(150);
        QDialog* adjust = adjustForm();
        ASSERT_NE(adjust, nullptr);
        EXPECT_EQ(displayForm(), nullptr) << "the display stays hidden while the adjust dialog is open";
        EXPECT_EQ(frame_->m_lPickMode, PICKMODE_DXF_ADJUST);
        if (c.pick) {
            clickView({30, 40, 29}); // the pocket's left edge
            EXPECT_NEAR(field(adjust, CDxfAdjust::kBaseX), 30, 0.5);
            EXPECT_NEAR(field(adjust, CDxfAdjust::kBaseX + 1), 40, 0.5);
            ASSERT_TRUE(adjust->findChild<QLineEdit*>(QString::number(CDxfAdjust::kTargetX))->isEnabled())
                << "the base pick opens the target";
            clickView({70, 40, 29}); // its right edge
            EXPECT_NEAR(field(adjust, CDxfAdjust::kTargetX), 70, 0.5);
            EXPECT_NEAR(field(adjust, CDxfAdjust::kBaseX), 30, 0.5) << "the second pick leaves the base";
        }
        if (c.close) {
            auto* button = adjust->findChild<QPushButton*>(QString::fromLatin1(c.close));
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            QTest::keyClick(adjust, Qt::Key_Escape);
        }
        qt.ProcessEventsFor(150);
        EXPECT_EQ(adjustForm(), nullptr);
        EXPECT_EQ(display->Adjust(), nullptr);
        EXPECT_NE(displayForm(), nullptr) << "the display comes back";
        EXPECT_EQ(frame_->m_lPickMode, 0);
        EXPECT_NEAR(layers[outline].translation.x, c.moved, 0.5);
        EXPECT_NEAR(layers[outline].translation.y, 0, 0.5);
    }
    layers[outline].translation = {0, 0, 0};
    guiBuildDxfLayerMc(static_cast<long>(outline));
    display->FormTyped(CDxfDisplayGeneral::kFirstValue + 2, L"0");
    QDialog* form = displayForm();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    qt.ProcessEventsFor(100);
    EXPECT_EQ(frame_->CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
    guiAllUnloadDxfDisplay();
}

// A placement value typed into the DXF display and ended with Enter or Tab shows as the
// overlay takes it: a number in the dialog's format, a text that is no number as 0
// (TX_GUI_DXF_PLACEMENT_TYPED_SCREENSHOT names a PNG of the dialog after the last case).
TEST_F(GuiJob, ATypedDxfPlacementShowsAsTheOverlayTakesItOnceEnterOrTabEndsIt)
{
    ASSERT_TRUE(session_->trigger("&DXF drawing..."));
    session_->qt->ProcessEventsFor(100);
    CDxfDisplay* display = frame_->CommandGroup<CDxfCommands>()->DxfDisplay();
    ASSERT_NE(display, nullptr);
    if (display->List(CDxfDisplay::kList).GetItemCount() == 0)
        ASSERT_TRUE(loadDxfDrawing(*session_, *display, platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf")));
    QDialog* form = shownFormWith(CDxfDisplay::kRemoveAll);
    ASSERT_NE(form, nullptr);
    auto* y = form->findChild<QLineEdit*>(QString::number(CDxfDisplayGeneral::kFirstValue + 1));
    ASSERT_TRUE(y && y->isEnabled());
    const struct {
        const char* typed;
        std::vector<Qt::Key> ending;
        double value;
    } cases[] = {{"20", {Qt::Key_Return}, 20}, {"abc", {Qt::Key_Return, Qt::Key_Tab}, 0}, {"7.5", {Qt::Key_Tab}, 7.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        form->activateWindow();
        QTest::mouseClick(y, Qt::LeftButton);
        QTest::keyClick(y, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(y, QString::fromLatin1(c.typed));
        for (Qt::Key key : c.ending)
            QTest::keyClick(y, key);
        session_->qt->ProcessEventsFor(100);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(guiGetDxfDisplayTrans().y, c.value) << "the overlay's placement";
        EXPECT_EQ(y->text().toStdWString(), display->Format(c.value)) << "the value shown";
    }
    if (const char* screenshot = std::getenv("TX_GUI_DXF_PLACEMENT_TYPED_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
    display->OnCancel();
    session_->qt->ProcessEventsFor(100);
    guiAllUnloadDxfDisplay();
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});
}

// The same dialogs ended by the program rather than by their windows' buttons (OK or Cancel
// of the three views, then the display's Cancel), over a loaded drawing and without: the
// windows left behind must not reach the dialogs once the frame has gone at the end.
TEST_F(GuiJob, TheDxfThreeViewsEndedByTheProgramLeaveNothingBehind)
{
    const std::wstring drawing = platFromUtf8(TX_DXF_DATA_DIR "/outline_holes.dxf");
    const struct {
        bool load, ok;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.load ? "loaded, " : "none loaded, ") + (c.ok ? "OK" : "Cancel"));
        ASSERT_TRUE(session_->trigger("&DXF drawing..."));
        session_->qt->ProcessEventsFor(100);
        CDxfDisplay* display = frame_->CommandGroup<CDxfCommands>()->DxfDisplay();
        ASSERT_NE(display, nullptr);
        if (c.load)
            ASSERT_TRUE(loadDxfDrawing(*session_, *display, drawing));
        display->FormClicked(CDxfDisplay3D::kThreeViews);
        session_->qt->ProcessEventsFor(100);
        CDxfDisplay3View* views = display->ThreeViews();
        ASSERT_NE(views, nullptr);
        if (c.ok)
            views->OnOK();
        else
            views->OnCancel();
        session_->qt->ProcessEventsFor(100);
        EXPECT_EQ(display->ThreeViews(), nullptr);
        display->OnCancel();
        session_->qt->ProcessEventsFor(100);
        EXPECT_EQ(frame_->CommandGroup<CDxfCommands>()->DxfDisplay(), nullptr);
    }
    guiAllUnloadDxfDisplay();
}

namespace {

// A layout taken in (an import, a restored state) changes a toolbar's buttons: the window's
// toolbar shows them at once, not only in the next session.
TEST_F(GuiJob, AToolBarWhoseButtonsChangedIsFilledAgainAtOnce)
{
    QMainWindow* window = session_->peer->Window();
    CTxToolBarEx& simulation = frame_->m_wndToolBar[0]; // the standard bar: no slider
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("TxToolBar-%1").arg(simulation.GetDlgCtrlID()));
    ASSERT_NE(toolBar, nullptr);
    const auto shownButtons = [&simulation] {
        qsizetype count = 0;
        for (int i = 0; i < simulation.GetCount(); ++i)
            count += simulation.IsButtonHidden(i) ? 0 : 1;
        return count;
    };
    session_->peer->Refresh();
    ASSERT_EQ(toolBar->actions().size(), shownButtons());
    int index = 0;
    while (index < simulation.GetCount() && (simulation.GetItemID(index) == 0 || simulation.IsButtonHidden(index)))
        ++index;
    ASSERT_LT(index, simulation.GetCount());
    simulation.RemoveButton(index);
    session_->peer->Refresh(); // as before the window next waits for input
    EXPECT_EQ(toolBar->actions().size(), shownButtons());
    simulation.RestoreOriginalState();
    session_->peer->Refresh(); // as before the window next waits for input
    EXPECT_EQ(toolBar->actions().size(), shownButtons());
    EXPECT_GT(shownButtons(), 0);
}

} // namespace

// A project whose stock is more than one step away from the standard tile density asks
// whether to use the standard one as it opens: Yes stores it in the work, No keeps the
// project's; one step away asks nothing.
TEST_F(GuiJob, AProjectsWorkFarFromTheStandardDensityIsOfferedTheStandardAsItOpens)
{
    const long standard = guiGetDensityStdNo();
    const std::wstring project = platFromUtf8(data()) + L"/density.prjx";
    const struct {
        long density;
        UINT question; // 0: none
        int answer;
        long kept;
    } cases[] = {
        {standard + 3, IDS_DENSITY_ABOVE_STANDARD, IDYES, standard},
        {standard - 2, IDS_DENSITY_BELOW_STANDARD, IDNO, standard - 2},
        {standard + 1, 0, 0, standard + 1},
        {standard - 1, 0, 0, standard - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density - standard);
        std::string text = readBytes(platFromUtf8(data()) + L"/job.prjx");
        text += ".wrkjig.fineness " + std::to_string(c.density) + "\n";
        writeBytes(project, text);
        if (c.question)
            session_->qt->ScriptBox(c.question, c.answer);
        session_->qt->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(session_->trigger("&Open project...") && session_->waitForJob());
        EXPECT_EQ(session_->qt->UnusedScripts(), 0u);
        tagWrkJigInterface work{};
        ASSERT_GE(guiGetWorkParamsWJ(0, 1, &work), 0);
        EXPECT_EQ(work.fineness, c.kept);
    }

    // the example project back, cut again, for the tests after this one
    ASSERT_TRUE(session_->openTheExampleProject());
    if (!(frame_->m_dwSimOptions & kSimCutting)) {
        ASSERT_TRUE(session_->trigger("&Cutting"));
    }
    ASSERT_TRUE(session_->trigger("&Run") && session_->waitForJob());
}

// Last of the suite, since it ends the session's window: closing the window while a run
// goes on stops the run and closes once it has ended, never under a live worker.
TEST_F(GuiJob, ClosingTheWindowDuringARunClosesAfterTheRun)
{
    TxQtFramePeer& peer = *session_->peer;
    ASSERT_TRUE(session_->trigger("R&eset"));
    ASSERT_TRUE(session_->waitForJob());
    ASSERT_TRUE(session_->trigger("&Run"));
    ASSERT_TRUE(frame_->HasCurrentJob());
    const HWND hwnd = frame_->GetSafeHwnd();
    peer.Window()->close();
    session_->qt->ProcessEventsFor(20);
    if (frame_->HasCurrentJob()) {
        EXPECT_TRUE(IsWindow(hwnd)) << "the window waits for the run";
        // the request waits for the run's next block end, which turns it into the stop
        EXPECT_TRUE(guiGetGuiStop()->load() != 0 || guiGetGuiStopFlag() != 0) << "the run is asked to stop";
    }
    session_->qt->ProcessEventsFor(kJobTimeoutMs, [&] { return !IsWindow(hwnd); });
    EXPECT_FALSE(IsWindow(hwnd)) << "closed once the run ended";
    EXPECT_FALSE(frame_->HasCurrentJob());
    EXPECT_EQ(AfxLiveThreadCount(), 0);
}
