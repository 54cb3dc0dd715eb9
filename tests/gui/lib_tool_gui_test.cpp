// The tool library dialog as a Qt form: the example job's tools imported into the tool
// library through its button and counted beside the list, then sorted by a click on the name column's header
// (TX_GUI_TOOL_LIBRARY_SCREENSHOT names the PNG).
#include "gui/qt_session.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <string>

#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_view_peer.h"
#include "plat_text.h"
#include "tooldlg/lib_tool_dlg.h"

namespace {

using ToolLibraryForm = QtTest;

TEST_F(ToolLibraryForm, ImportedToolsAreListedAndTheNameHeaderSortsThem)
{
    TxToolServices services = TxNoToolServices();
    services.openFilePath = [](long) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.tol"); };
    qt_->ScriptBox(31307, IDOK);  // the entries were imported
    qt_->ScriptBox(40102, IDNO);  // closing: the library is not saved
    QStringList imported, sorted;
    QString entries;
    qt_->AddResponder(CLibTool::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        auto* view = form ? form->findChild<TxQtListView*>(QString::number(CLibToolTab::kList)) : nullptr;
        auto* import = form ? form->findChild<QPushButton*>(QString::number(CLibToolTab::kImport)) : nullptr;
        EXPECT_TRUE(view && import);
        if (view && import) {
            import->click();
            QTest::qWait(100);
            for (int r = 0; r < view->model()->rowCount(); ++r)
                imported << view->model()->index(r, 0).data().toString();
            if (auto* count = form->findChild<QLineEdit*>(QString::number(CLibToolTab::kCount)))
                entries = count->text();
            QHeaderView* header = view->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
            QTest::qWait(100);
            for (int r = 0; r < view->model()->rowCount(); ++r)
                sorted << view->model()->index(r, 1).data().toString();
            if (const char* screenshot = std::getenv("TX_GUI_TOOL_LIBRARY_SCREENSHOT"))
                EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString())) << screenshot;
        }
        if (auto* close = form ? form->findChild<QPushButton*>(QString::number(CLibTool::kClose)) : nullptr)
            close->click();
        return IDOK;
    });
    CLibTool dialog(nullptr, services);
    dialog.DoModal();
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_EQ(imported, (QStringList{"Flat end mill", "Ball end mill", "Drill"}));
    EXPECT_EQ(entries, QStringLiteral("3")) << "the count beside the list follows the import";
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_LE(sorted[0], sorted[1]);
    EXPECT_LE(sorted[1], sorted[2]);
}

} // namespace
