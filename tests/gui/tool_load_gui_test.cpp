// The insert editor's load analysis pages in the window: started with -vostrel in the Qor
// edition, T1 of the lathe example opened from File > Tool setting shows them as two more
// tabs, and choosing the second shows its fields, the switched ones greyed
// (TX_GUI_INSERT_LOAD_SCREENSHOT names the PNG of the editor on that tab).
#include "gui/edition_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>

#include <cstdlib>
#include <filesystem>

#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "file_dialog.h"
#include "mfc/qt/qt_view_peer.h"
#include "plat_text.h"
#include "tooldlg/tool_bite_dlg.h"
#include "toolparts/tool_load_pages.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

namespace fs = std::filesystem;

// Starts the program on copies of the lathe example, opens its project through a scripted file
// dialog and goes on to the insert editor. The editor opens from within the tool setting dialog,
// so its responder is registered inside that dialog's responder. What the inner one sees is kept
// in locals of the test and checked after both dialogs have closed.
class InsertLoadWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // copying and the start would go ahead with no display.
        if (IsSkipped())
            return;
        // The copies must be in place before the project is opened from that directory.
        for (const char* name : {"lathe.mch", "lathe.nc", "lathe.tol", "lathe.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        Start({L"-qor_%_", L"-vostrel"});
    }
};

TEST_F(InsertLoadWindow, TheInsertEditorShowsTheLoadPagesAndTheirFields)
{
    const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    // The project has to be loaded before the tool setting dialog can list its tools.
    ASSERT_TRUE(waitForJob());

    QStringList tabs;
    // Each flag starts at the opposite of its expected value, so a step that is never reached
    // shows up as a failure.
    bool upperShown = false, optShown = true, sixthEnabled = true, switchShown = false;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        // Has to be registered before the double click further down, which brings up the editor
        // while this outer responder is still running.
        qt_->AddResponder(CToolBite::IDD, [&](CDialogEx& editor) {
            EXPECT_NE(dynamic_cast<CToolBite*>(&editor), nullptr);
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            auto* pages = form ? form->findChild<QTabBar*>(QString::number(CToolBite::kPages)) : nullptr;
            // Leaves the tab list empty, so the comparison at the end fails.
            if (!pages)
                return IDOK;
            tabs = tabTexts(form, CToolBite::kPages);
            // a click on a tab, as the user makes it
            const auto choose = [&](int page) {
                // Emits the signal directly, without a mouse event; the page changes only through
                // what is connected to it.
                emit pages->tabBarClicked(page);
                qt_->ProcessEventsFor(150);
            };
            const auto shown = [form](UINT id) {
                QWidget* widget = form ? form->findChild<QWidget*>(QString::number(id)) : nullptr;
                // isVisible is true only when all the parents are visible too, so a field on a
                // hidden page counts as not shown.
                return widget && widget->isVisible();
            };
            choose(CToolBite::kLoadPage);
            upperShown = shown(CToolLoad::kUpper);
            // Read while the first load page is still chosen; after the next choose it would no
            // longer tell the two pages apart.
            optShown = shown(CToolLoadOpt::kValue1);
            choose(CToolBite::kLoadOptPage);
            switchShown = shown(CToolLoadOpt::kSwitch);
            QWidget* sixth = form ? form->findChild<QWidget*>(QString::number(CToolLoadOpt::kValue6)) : nullptr;
            // A missing field also gives false here; the check of the switch on the same page
            // shows that the page really came up.
            sixthEnabled = sixth && sixth->isEnabled();
            if (const char* path = std::getenv("TX_GUI_INSERT_LOAD_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(path))) << path;
            if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CToolBite::kClose)) : nullptr)
                close->click();
            return IDOK;
        });
        // Row 0 is T1, the tool whose switch is expected to be off.
        dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(0);
        if (auto* ok = QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("ok")))
            ok->click();
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_EQ(tabs, (QStringList{"Report", "Cutting conditions", "Load analysis", "Load analysis (Optimisation)"}))
        << "the report, the cutting conditions and the two load pages, in words";
    EXPECT_TRUE(upperShown);
    EXPECT_FALSE(optShown) << "the other page's fields stay hidden";
    EXPECT_TRUE(switchShown);
    EXPECT_FALSE(sixthEnabled) << "T1's switch is off";
}

} // namespace
