// The set-up's item list as a Qt form: a row per stock, jig and chuck with its cells as the
// list answers them (TX_GUI_SETUP_LIST_SCREENSHOT names the PNG).
#include "gui/qt_session.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_view_peer.h"
#include "workdlg/set_wrkjig_list.h"

namespace {

using SetUpListForm = QtTest;

// Feeds three rows to the list dialog, opens it modally and inspects it from inside. The responder
// is registered before DoModal and looks up the view and the copy button by their control ids.
// What it reads goes into locals captured by reference, and these are compared once the dialog has
// closed.
TEST_F(SetUpListForm, TheListShowsARowPerItemWithItsCells)
{
    using Row = CSetWrkJigList::WRKJIGITEM;
    Row stock{1, {-50, -40, -30}, {}, {0, 0, 0}, {100, 80, 30}, 0x808080, L"Stock", 0, 0};
    Row jig{2, {-20, -10, -20}, {0, 0, 15}, {0, 0, 0}, {140, 100, 20}, RGB(0, 0, 200), L"Jig 1", 0, 0};
    // The chuck ends in 1 where the stock and the jig end in 0, and its collision cell is the one
    // expected to read OFF.
    Row chuck{3, {0, 0, -150}, {}, {0, 0, 0}, {100, 100, 100}, 0x8000, L"Chuck 1", 0, 1};
    CSetWrkJigList list({});
    list.SetRows({stock, jig, chuck});
    QStringList names, cuts, collisions;
    // Both flags start at the opposite of what is expected, so a responder that never reaches the
    // button fails the test.
    bool copyEnabled = true, copyAfterChoice = false;
    qt_->AddResponder(CSetWrkJigList::IDD, [&](CDialogEx&) {
        QWidget* form = QApplication::activeModalWidget();
        auto* view = form ? form->findChild<TxQtListView*>(QString::number(CSetWrkJigList::kList)) : nullptr;
        auto* copy = form ? form->findChild<QPushButton*>(QString::number(CSetWrkJigList::kCopy)) : nullptr;
        EXPECT_TRUE(view && copy);
        if (view && copy) {
            QTest::qWait(100);
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                names << view->model()->index(r, CSetWrkJigList::kColName).data().toString();
                cuts << view->model()->index(r, CSetWrkJigList::kColCut).data().toString();
                collisions << view->model()->index(r, CSetWrkJigList::kColCollision).data().toString();
            }
            copyEnabled = copy->isEnabled();
            // visualRect answers in viewport coordinates, so the click goes to the viewport and
            // not to the view itself. Row 1 is the jig.
            const QRect cell = view->visualRect(view->model()->index(1, CSetWrkJigList::kColName));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::qWait(100);
            copyAfterChoice = copy->isEnabled();
            if (const char* screenshot = std::getenv("TX_GUI_SETUP_LIST_SCREENSHOT")) {
                form->resize(720, form->height()); // every column in the picture
                QTest::qWait(100);
                EXPECT_TRUE(TxQtGrabWindow(*form, QString::fromLocal8Bit(screenshot).toStdWString())) << screenshot;
            }
        }
        // The form is closed through its own button, found by object name and not by a number.
        if (auto* cancel = form ? form->findChild<QPushButton*>(QStringLiteral("cancel")) : nullptr)
            cancel->click();
        return IDCANCEL;
    });
    list.DoModal();
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_EQ(names, (QStringList{"Stock", "Jig 1", "Chuck 1"}));
    EXPECT_EQ(cuts, (QStringList{"ON", "", ""})) << "only a stock is cut";
    EXPECT_EQ(collisions, (QStringList{"ON", "ON", "OFF"}));
    EXPECT_FALSE(copyEnabled) << "no row chosen";
    EXPECT_TRUE(copyAfterChoice);
}

} // namespace
