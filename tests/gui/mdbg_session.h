// The example project opened in the program's window under X, for the macro debugger's
// window tests: its window, its frame, the Qt peer and the panes' docks as Qt shows them.
#pragma once
#include "gui/qt_session.h"
#include "gui/gui_window.h"

#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QMainWindow>
#include <QTableView>
#include <QAbstractItemModel>

#include <filesystem>
#include <fstream>

#include "app/app_strings.h"
#include "app/main_frame.h"
#include "mdbg/mdbg_recorder.h"
#include "settings/option_record.h"
#include "app/txshell_app.h"
#include "file_dialog.h"
#include "mfc/qt/qt_frame_peer.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "nc_data.h"
#include "plat_text.h"
#include "support/private_user_folders.h"

constexpr int kMdbgJobTimeoutMs = 120000;

class MdbgSession : public PrivateUserFolders {
public:
    MdbgSession()
    {
        qt = scope.get();
        if (!qt)
            return;
        for (const char* name : {"job.mch", "job.nc", "job.tol", "job.prjx", "job.txb"})
            std::filesystem::copy_file(std::filesystem::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        app.m_arguments = {L"-qor_%_"};
        // the user's settings file switches the recorder on, as a user does: its button is on
        // the call stack's toolbar and the controller object records the run
        std::filesystem::create_directories(data_.path() / "txshell");
        std::ofstream(data_.path() / "txshell" / "txshell2025.xml")
            << "<config><Common><MacroRecorder>1</MacroRecorder></Common></config>";
        if (!app.InitInstance())
            return;
        frame = DynamicDownCast<CMainFrame>(app.m_pMainWnd);
        if (!frame || !waitForJob())
            return;
        peer = dynamic_cast<TxQtFramePeer*>(frame->Peer());
        const std::wstring project = platFromUtf8(data_.path().string()) + L"/job.prjx";
        qt->AddResponder(
            kTxFileDialogTemplate,
            [project](CDialogEx& dialog) {
                static_cast<CFileDialog&>(dialog).m_paths = {project};
                return IDOK;
            },
            TxResponderLife::Standing);
        qt->ScriptBox(IDS_SAVE_CHANGED_STOCK, IDNO, TxResponderLife::Standing);
        qt->ScriptBox(IDS_SAVE_CHANGED_NC, IDNO, TxResponderLife::Standing);
        opened = peer && open();
    }
    ~MdbgSession()
    {
        if (frame)
            app.ExitInstance();
    }
    bool open() { return trigger("&Open project...") && waitForJob(); }
    bool waitForJob()
    {
        qt->ProcessEventsFor(kMdbgJobTimeoutMs, [&] { return !frame->HasCurrentJob() && frame->m_nStartupStep == 0; });
        qt->ProcessEventsFor(50);
        return !frame->HasCurrentJob();
    }
    bool trigger(const char* text)
    {
        QAction* action = findAction(*peer->Window(), QString::fromUtf8(text));
        qt->ProcessEventsFor(50);
        EXPECT_TRUE(action && action->isEnabled()) << text;
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    bool run(const char* command) { return trigger(command) && waitForJob(); }
    // A pane's dock as the window shows it, and the rows of its list views, top to bottom.
    QDockWidget* dock(const std::wstring& title) const
    {
        for (QDockWidget* shown : peer->Window()->findChildren<QDockWidget*>())
            if (shown->windowTitle() == QString::fromStdWString(title))
                return shown;
        return nullptr;
    }
    static std::vector<std::vector<std::wstring>> cells(QTableView* view)
    {
        std::vector<std::vector<std::wstring>> rows;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < model->columnCount(); ++column)
                rows.back().push_back(model->index(row, column).data().toString().toStdWString());
        }
        return rows;
    }
    std::vector<QTableView*> views(const std::wstring& title) const
    {
        std::vector<QTableView*> found;
        if (QDockWidget* shown = dock(title))
            for (QTableView* view : shown->findChildren<QTableView*>())
                found.push_back(view);
        return found;
    }
    // The recorder window as Qt shows it (null when none shows).
    static QDialog* recorderWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QDialog*>(widget);
                shown && shown->isVisible() && shown->findChild<QWidget*>(QString::number(CMdbgRecorderVar::kVarList)))
                return shown;
        return nullptr;
    }
    CNcBuffer& buffer() const { return frame->NcPanes()->GetPane(0)->GetDoc(0)->GetBuffer(); }
    int lineOf(const std::wstring& start, int from = 0) const
    {
        for (int line = from; line < buffer().GetLineCount(); ++line)
            if (buffer().GetLine(line).rfind(start, 0) == 0)
                return line;
        return -1;
    }

    QtScope scope;
    TxQtBackend* qt = nullptr;
    CTxshellApp app{L"/"};
    CMainFrame* frame = nullptr;
    TxQtFramePeer* peer = nullptr;
    bool opened = false;
};

// A suite of tests on one such window: skipped without a display.
class MdbgWindowTest : public SharedSessionTest<MdbgSession> {
protected:
    void SetUp() override
    {
        if (!session_->qt)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(session_->opened);
    }
    MdbgSession& s() { return *session_; }
};
