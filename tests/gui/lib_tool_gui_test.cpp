// The tool library dialog as a Qt form: tools imported into the tool library through its
// button and counted beside the list, then sorted by clicks on the column headers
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
#include "support/scratch_folder.h"
#include "tooldlg/lib_tool_dlg.h"

namespace {

using ToolLibraryForm = QtTest;

// Three named tools whose file order is neither their names' order nor their kinds'.
constexpr const char* kNamedTools = "T1 FLAT 10 60 25 1 # Rougher\n"
                                    "T2 DRILL 8 70 2.4 4 # Centre drill\n"
                                    "T3 BALL 6 50 15 2 # Finisher\n";

QStringList column(const TxQtListView& view, int c)
{
    QStringList texts;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        texts << view.model()->index(r, c).data().toString();
    return texts;
}

void clickHeader(TxQtListView& view, int c)
{
    QHeaderView* header = view.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    QTest::qWait(100);
}

// Each header click sorts the rows by its column, the first click of a column ascending and
// the next descending; kind and name stay together in each row.
TEST_F(ToolLibraryForm, ImportedToolsAreListedAndTheHeadersSortThem)
{
    const TempFolder scratch;
    ASSERT_FALSE(scratch.folder().empty());
    const std::wstring file = scratch.folder() + L"named.tol";
    writeBytes(file, kNamedTools);
    TxToolServices services = TxNoToolServices();
    services.openFilePath = [&file](long) { return file; };
    qt_->ScriptBox(31307, IDOK);  // the entries were imported
    qt_->ScriptBox(40102, IDNO);  // closing: the library is not saved
    QStringList imported, byName, byNameDown, byKind, kindsByKind;
    QString entries;
    qt_->AddResponder(CLibTool::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        auto* view = form ? form->findChild<TxQtListView*>(QString::number(CLibToolTab::kList)) : nullptr;
        auto* import = form ? form->findChild<QPushButton*>(QString::number(CLibToolTab::kImport)) : nullptr;
        EXPECT_TRUE(view && import);
        if (view && import) {
            import->click();
            QTest::qWait(100);
            imported = column(*view, 0);
            if (auto* count = form->findChild<QLineEdit*>(QString::number(CLibToolTab::kCount)))
                entries = count->text();
            clickHeader(*view, 1);
            byName = column(*view, 1);
            clickHeader(*view, 1);
            byNameDown = column(*view, 1);
            clickHeader(*view, 0);
            kindsByKind = column(*view, 0);
            byKind = column(*view, 1);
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
    EXPECT_EQ(imported, (QStringList{"Flat end mill", "Drill", "Ball end mill"}));
    EXPECT_EQ(entries, QStringLiteral("3")) << "the count beside the list follows the import";
    EXPECT_EQ(byName, (QStringList{"Centre drill", "Finisher", "Rougher"}));
    EXPECT_EQ(byNameDown, (QStringList{"Rougher", "Finisher", "Centre drill"}));
    EXPECT_EQ(kindsByKind, (QStringList{"Flat end mill", "Ball end mill", "Drill"}));
    EXPECT_EQ(byKind, (QStringList{"Rougher", "Finisher", "Centre drill"}));
}

} // namespace
