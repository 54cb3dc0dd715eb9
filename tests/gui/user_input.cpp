/*
 * Moves and clicks the real pointer through the XTest functions and sends keys through Qt's test
 * events, so that tests can work the modal form on top. A click lands by screen position, while
 * keys go to the window of the focused widget, so a field is clicked before it is typed into. The
 * larger helpers chain these steps, with waits that let Qt handle what the server sends back. A
 * failed ASSERT leaves just the helper it stands in; the caller goes on.
 */
#include "gui/user_input.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "mfc/qt/qt_backend.h"
#include "mfc/qt/qt_view_peer.h"
#include "workdlg/set_wrkjig_add.h"
#include "workdlg/set_wrkjig_dlg.h"

// Xlib's macros (None, Bool) last: they would rename what the headers above declare
#include <dlfcn.h>
#include <X11/Xlib.h>

#include "mfc/qt/x11_window_surface.h"

namespace {

// The X server's test extension, loaded where it is installed: the pointer moved and its
// button pressed as the hardware would, so the server decides which window gets the click.
struct FakePointer {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned int, int, unsigned long);
    Motion motion = nullptr;
    Button button = nullptr;
    FakePointer()
    {
        // The library stays open, as the two pointers are used until the process ends. Without it
        // both stay null and available() is false.
        if (void* library = dlopen("libXtst.so.6", RTLD_NOW)) {
            motion = reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent"));
            button = reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent"));
        }
    }
    bool available() const { return motion && button && txX11Display(); }
};

const FakePointer& fakePointer()
{
    static const FakePointer pointer;
    return pointer;
}

} // namespace

QPushButton* buttonOnTop(const char* name)
{
    QWidget* form = QApplication::activeModalWidget();
    return form ? form->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

bool userInputAvailable() { return fakePointer().available(); }

void userClick(QWidget* widget, QPoint at)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(fakePointer().available());
    // QPoint(0, 0) is the null point, so passing it clicks the centre and not the corner.
    const QPoint local = at.isNull() ? widget->rect().center() : at;
    const QPoint screen = widget->mapToGlobal(local);
    Display* x = txX11Display();
    // Screen -1 is the one the pointer is on; the last 0 asks for no delay.
    fakePointer().motion(x, -1, screen.x(), screen.y(), 0);
    fakePointer().button(x, 1, 1, 0);
    fakePointer().button(x, 1, 0, 0);
    XFlush(x);
    QTest::qWait(150);
}

void userDrag(QWidget* widget, QPoint from, QPoint to)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(fakePointer().available());
    Display* x = txX11Display();
    // Flushed and waited for at each step, so that Qt sees separate moves while the button is
    // held.
    const auto moveTo = [&](QPoint local) {
        const QPoint screen = widget->mapToGlobal(local);
        fakePointer().motion(x, -1, screen.x(), screen.y(), 0);
        XFlush(x);
        QTest::qWait(30);
    };
    moveTo(from);
    fakePointer().button(x, 1, 1, 0);
    constexpr int kSteps = 5;
    // Multiplied before divided, so the last step lands exactly on the end: 0 to 52 goes through
    // 10, 21, 31, 42 and 52.
    for (int step = 1; step <= kSteps; ++step)
        moveTo(from + (to - from) * step / kSteps);
    fakePointer().button(x, 1, 0, 0);
    XFlush(x);
    QTest::qWait(150);
}

void userType(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (auto* edit = qobject_cast<QLineEdit*>(focused))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->lineEdit())
        combo->lineEdit()->selectAll(); // a value combo takes the keys in its line
    // Sent to the window, so Qt itself picks the receiver. Characters must be Latin-1, since
    // toLatin1() gives 0 for others.
    for (const QChar c : text)
        QTest::keyClick(focused->window()->windowHandle(), c.toLatin1());
}

void userFillIn(unsigned firstId, std::initializer_list<const char*> values)
{
    unsigned id = firstId;
    for (const char* value : values) {
        userClick(onTop<QLineEdit>(id++));
        userType(QString::fromLatin1(value));
    }
    userClick(buttonOnTop("ok"));
}

void answerTheSetUp(TxQtBackend& qt, std::function<void()> onThePage)
{
    // The callback is copied, because the responder runs after this function has returned.
    qt.AddResponder(CSetWrkJigDlg::IDD, [onThePage](CDialogEx&) {
        QTest::qWait(100);
        onThePage();
        QTest::qWait(200);
        userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
}

void chooseAddPage()
{
    auto* bar = onTop<QTabBar>(CSetWrkJigDlg::kTabs);
    ASSERT_NE(bar, nullptr);
    userClick(bar, bar->tabRect(bar->count() - 1).center());
    QTest::qWait(100);
}

size_t drawnPixels(const Image& image)
{
    size_t drawn = 0;
    const auto background = image.at(0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            drawn += image.at(x, y) != background;
    return drawn;
}

size_t drawnPixels(QWidget* widget)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // A failed grab also gives 0, so 0 alone does not prove a blank widget.
    if (!widget || !TxQtGrabPixels(*widget, &width, &height, &rgba) || rgba.empty())
        return 0;
    size_t drawn = 0;
    // Four bytes a pixel, alpha left out of the comparison: 255 255 255 255, 255 0 0 255 counts 1.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        drawn += !std::equal(&rgba[i], &rgba[i] + 3, rgba.data());
    return drawn;
}

bool addStockFromTheAddPage()
{
    chooseAddPage();
    auto* add = onTop<QPushButton>(CSetWrkJigAdd::kAddWork);
    // The set-up is modal, so it is cancelled here rather than left open.
    if (!add || !add->isVisible()) {
        userClick(buttonOnTop("cancel"));
        return false;
    }
    userClick(add);
    QTest::qWait(200); // the shape dialog's window goes
    // True tells that the button was clicked, not that a stock was added.
    return true;
}
