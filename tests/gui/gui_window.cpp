/*
 * Helpers for GUI tests that read what a running Qt window shows and answer the dialogs and menus
 * it opens. The answerNext functions are called before the action that blocks in a modal box or
 * popup: they start a timer and return, and its callback then runs inside that modal event loop.
 * Results are written through the caller's pointers at that later moment, so the targets must
 * outlive the wait. The remaining helpers act at once, on X11 window pixels or on the widget tree.
 */
#include "gui/gui_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/main_frame.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "mfc/qt/qt_backend.h"
#include "mfc/qt/qt_view_peer.h"
#include "mfc/qt/x11_window_surface.h"
#include "plat_text.h"
#include "plat_image.h"

Image viewFromAbove(CMainFrame& frame, TxQtBackend& qt) { return viewOnPlane(frame, qt, 3); }

Image viewOnPlane(CMainFrame& frame, TxQtBackend& qt, long plane)
{
    Image image;
    EXPECT_EQ(guiSetPlaneTxView(frame.View()->m_lViewNo, plane), 0);
    // repaint() draws synchronously; the events processed afterwards give the drawing time to
    // reach the X11 window that is read next.
    QWidget::find(static_cast<WId>(frame.View()->Peer()->NativeWindow()))->repaint();
    qt.ProcessEventsFor(100);
    // A failed expectation marks the test but does not stop it, so callers can still get an empty
    // image.
    EXPECT_TRUE(txX11ReadWindow(frame.View()->Peer()->NativeWindow(), &image.width, &image.height, &image.rgba));
    return image;
}

// Reads both windows separately and pastes the bar's pixels over the form's, keeping the form's
// size.
bool grabWithBar(QWidget& form, QWidget& bar, const std::wstring& path)
{
    Image shown, over;
    if (!txX11ReadWindow(form.winId(), &shown.width, &shown.height, &shown.rgba) ||
        !txX11ReadWindow(bar.winId(), &over.width, &over.height, &over.rgba))
        return false;
    // The offset goes through global coordinates, so the bar need not be a child of the form. It
    // can be negative, hence the bounds test per pixel. With a form 200 wide and the bar at
    // (10,5), the bar's first pixel lands at byte (5*200+10)*4 = 4040.
    const QPoint at = bar.mapToGlobal(QPoint(0, 0)) - form.mapToGlobal(QPoint(0, 0));
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x)
            if (at.x() + x >= 0 && at.x() + x < shown.width && at.y() + y >= 0 && at.y() + y < shown.height)
                std::copy_n(&over.rgba[(static_cast<size_t>(y) * over.width + x) * 4], 4,
                            &shown.rgba[(static_cast<size_t>(at.y() + y) * shown.width + at.x() + x) * 4]);
    std::unique_ptr<PlatImageSink> sink = platCreatePngFileSink(path);
    return sink && sink->Write(shown.width, shown.height, shown.rgba.data());
}

// Searches only the direct entries of each top menu, not submenus. The text must match exactly,
// including any mnemonic ampersand, and the first match wins.
QAction* findAction(QMainWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

namespace {

// act with the widget find gives once it gives one (asked every 10 ms for half a second), and
// its picture first when the environment variable screenshot names a file.
template <class Widget>
void whenShown(std::function<Widget*()> find, std::function<void(Widget&)> act, const char* screenshot)
{
    auto* poll = new QTimer();
    // Shared, because the lambda holds its captures as const copies and the count must survive
    // from tick to tick.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, find, act, screenshot] {
        Widget* shown = find();
        if (!shown) {
            // The 51st miss gives up without a test failure; the caller notices only because its
            // results stay untouched.
            if (++*tries > 50)
                poll->deleteLater();
            return;
        }
        // Stopped before anything else, since processEvents and act can run events and a further
        // tick would answer twice. Deletion is deferred because this lambda is running from the
        // timer's own signal.
        poll->stop();
        poll->deleteLater();
        if (const char* path = screenshot ? std::getenv(screenshot) : nullptr) {
            // Lets pending paint events run before the picture is taken.
            QCoreApplication::processEvents();
            EXPECT_TRUE(TxQtGrabWindow(*shown, platFromUtf8(path))) << path;
        }
        act(*shown);
    });
    poll->start(10);
}

} // namespace

void answerNextModal(const QString& objectName, std::function<void(QWidget&)> act, const char* screenshot)
{
    // The name is captured by value because the search outlives this call. A modal with another
    // name is left alone and polling goes on.
    const auto find = [objectName]() -> QWidget* {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->objectName() == objectName ? modal : nullptr;
    };
    whenShown<QWidget>(find, std::move(act), screenshot);
}

void answerNextPopup(std::vector<ShownEntry>* seen, const QString& choose, const char* screenshot)
{
    const auto find = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    const auto act = [seen, choose](QMenu& menu) {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            // Entries are appended, so a reused vector keeps its earlier ones; separators take no
            // index.
            seen->push_back({action->text(), action->isEnabled(), action->isChecked()});
            if (!choose.isEmpty() && action->text() == choose)
                chosen = action;
        }
        // An empty or unmatched choice only records the entries, then closes the menu so that the
        // blocked caller can continue.
        if (!chosen) {
            menu.close();
            return;
        }
        // as the user's Enter on the highlighted entry
        menu.setActiveAction(chosen);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &release);
    };
    whenShown<QMenu>(find, act, screenshot);
}

void answerNextBox(ShownBox* seen, const QString& click, const char* screenshot)
{
    const auto find = []() -> QMessageBox* {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box that is already modal but not yet visible counts as not found, so it is tried
        // again on the next tick.
        return box && box->isVisible() ? box : nullptr;
    };
    const auto act = [seen, click](QMessageBox& box) {
        seen->text = box.text();
        seen->icon = box.icon();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box.buttons()) {
            seen->buttons << button->text();
            if (button->text() == click)
                chosen = button;
        }
        // Without a matching button the box is rejected, which ends its event loop instead of
        // leaving the test hanging.
        if (chosen)
            chosen->click();
        else
            box.reject();
    };
    whenShown<QMessageBox>(find, act, screenshot);
}

// The header and cell texts of the table that its column's width cuts off, as "row,column:
// text" (row -1 for the header).
QStringList tabTexts(QWidget* form, unsigned id)
{
    QStringList texts;
    // The bar is looked up by the id in decimal as its object name, so 1001 finds "1001". A null
    // form or a missing bar gives an empty list, just as a bar without tabs does.
    if (auto* bar = form ? form->findChild<QTabBar*>(QString::number(id)) : nullptr)
        for (int tab = 0; tab < bar->count(); ++tab)
            texts << bar->tabText(tab);
    return texts;
}

QStringList clippedTexts(const QTableView& table)
{
    constexpr int kPadding = 8; // the cell's margins
    QStringList clipped;
    const QAbstractItemModel& model = *table.model();
    const auto check = [&](int row, int column, const QString& text) {
        // In a column 100 wide, a text of 92 just fits (92+8 = 100) and one of 93 is reported.
        if (table.fontMetrics().horizontalAdvance(text) + kPadding > table.columnWidth(column))
            clipped << QStringLiteral("%1,%2:%3").arg(row).arg(column).arg(text);
    };
    for (int column = 0; column < model.columnCount(); ++column) {
        // Headers are measured with the table's font too, through the same check.
        check(-1, column, model.headerData(column, Qt::Horizontal).toString());
        for (int row = 0; row < model.rowCount(); ++row)
            check(row, column, model.index(row, column).data().toString());
    }
    return clipped;
}

int shownProgramHeight(QMainWindow& window)
{
    // Measures the current tab page, not the dock around it. Hidden docks are skipped, and 0 means
    // no visible dock with this title has a current page.
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock->isVisible() && dock->windowTitle().startsWith(QStringLiteral("NC program")))
            if (auto* tabs = dock->findChild<QTabWidget*>(); tabs && tabs->currentWidget())
                return tabs->currentWidget()->height();
    return 0;
}
