// A 3D view's native window in an MDI child: Qt never paints it (the surface's GL does), and
// its paint, size, key and mouse events become window messages for the view.
#include "mfc/qt/qt_view_peer.h"

#include <QCoreApplication>

#include <algorithm>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWheelEvent>

#include "mfc/qt/qt_input.h"
#include "mfc/qt/qt_text.h"
#include "mfc/qt/x11_window_surface.h"
#include "plat_image.h"
#include "plat_window_gui.h"

namespace {

// Closing a view's MDI child asks the view to close (the view ends its engine view and its
// peer, which takes the child away); Qt never deletes the child under a bound view.
class CloseAsksTheView : public QObject {
public:
    CloseAsksTheView(QObject* parent, HWND view) : QObject(parent), m_view(view) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        PostMessageW(m_view, WM_CLOSE, 0, 0);
        return true;
    }

private:
    HWND m_view;
};

} // namespace

TxQtNativeView::TxQtNativeView(HWND view) : m_view(view)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(64, 64);
}

void TxQtNativeView::paintEvent(QPaintEvent*) { SendMessageW(m_view, WM_PAINT, 0, 0); }

void TxQtNativeView::resizeEvent(QResizeEvent*) { SendMessageW(m_view, WM_SIZE, 0, MAKELPARAM(width(), height())); }

void TxQtNativeView::mousePressEvent(QMouseEvent* event)
{
    if (const UINT message = txButtonMessage(event->button(), true))
        SendMessageW(m_view, message, txButtonState(event->buttons(), event->modifiers()), txPointOf(event->position()));
    ShowViewCursor();
}

void TxQtNativeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (const UINT message = txButtonMessage(event->button(), false))
        SendMessageW(m_view, message, txButtonState(event->buttons(), event->modifiers()), txPointOf(event->position()));
    ShowViewCursor();
}

void TxQtNativeView::mouseMoveEvent(QMouseEvent* event)
{
    SendMessageW(m_view, WM_MOUSEMOVE, txButtonState(event->buttons(), event->modifiers()), txPointOf(event->position()));
    ShowViewCursor();
}

// The view's input handling chose the cursor while it took the mouse message.
void TxQtNativeView::ShowViewCursor()
{
    const Qt::CursorShape shape = txCursorShape(TxWindowCursor(m_view));
    if (cursor().shape() != shape)
        setCursor(shape);
}

void TxQtNativeView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) |
                          txButtonState(event->buttons(), event->modifiers());
    SendMessageW(m_view, WM_MOUSEWHEEL, wParam, txPointOf(event->position()));
}

void TxQtNativeView::keyPressEvent(QKeyEvent* event)
{
    if (const WPARAM key = txVirtualKey(event->key()))
        SendMessageW(m_view, WM_KEYDOWN, key, 0);
}

void TxQtNativeView::keyReleaseEvent(QKeyEvent* event)
{
    if (const WPARAM key = txVirtualKey(event->key()))
        SendMessageW(m_view, WM_KEYUP, key, 0);
}

std::unique_ptr<TxViewPeer> TxQtViewPeer::Create(QMdiArea& client, CWnd& view, const std::wstring& title,
                                                 std::string* error)
{
    std::unique_ptr<TxQtViewPeer> peer(new TxQtViewPeer());
    peer->m_widget = new TxQtNativeView(view.GetSafeHwnd());
    QMdiSubWindow* child = client.addSubWindow(peer->m_widget);
    child->setWindowTitle(txToQt(title));
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->installEventFilter(new CloseAsksTheView(child, view.GetSafeHwnd()));
    // the user clicking into a view makes it the active one: the view hears it as its
    // frame's activation
    QObject::connect(child, &QMdiSubWindow::windowStateChanged, child,
                     [hwnd = view.GetSafeHwnd()](Qt::WindowStates before, Qt::WindowStates now) {
                         if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                             SendMessageW(hwnd, WM_NCACTIVATE, TRUE, 0);
                     });
    child->showMaximized();
    peer->m_frame = child;
    // the native window exists from here on; the X server must know it before EGL uses it
    const unsigned long window = peer->m_widget->winId();
    QCoreApplication::processEvents();
    peer->m_surface = txCreateX11WindowSurface(window, error);
    if (!peer->m_surface)
        return nullptr;
    return peer;
}

TxQtViewPeer::~TxQtViewPeer()
{
    m_surface.reset(); // before its window goes
    if (m_frame) {
        m_frame->hide();
        // out of the client's list at once: the views arranged next are the ones left
        if (auto* child = qobject_cast<QMdiSubWindow*>(m_frame); child && child->mdiArea())
            child->mdiArea()->removeSubWindow(child);
        m_frame->deleteLater();
    }
}

void TxQtViewPeer::Size(int* width, int* height) const
{
    *width = m_widget->width();
    *height = m_widget->height();
}

unsigned long TxQtViewPeer::NativeWindow() const { return m_widget->winId(); }

bool TxQtGrabPixels(QWidget& window, int* widthOut, int* heightOut, std::vector<uint8_t>* rgbaOut)
{
    int width = 0, height = 0;
    std::vector<uint8_t>& rgba = *rgbaOut;
    if (!txX11ReadWindow(window.winId(), &width, &height, &rgba))
        return false;
    // The X server leaves what GL put into a child window out of its parent's image where
    // the two differ in visual: each view is read on its own and laid over.
    for (TxQtNativeView* view : window.findChildren<TxQtNativeView*>()) {
        int viewWidth = 0, viewHeight = 0;
        std::vector<uint8_t> viewPixels;
        if (!view->isVisible() || !txX11ReadWindow(view->winId(), &viewWidth, &viewHeight, &viewPixels))
            continue;
        const QPoint at = view->mapTo(&window, QPoint(0, 0));
        for (int y = 0; y < viewHeight; ++y) {
            const int row = at.y() + y;
            const int first = std::max(0, at.x()), last = std::min(width, at.x() + viewWidth);
            if (row < 0 || row >= height || first >= last)
                continue;
            std::copy_n(&viewPixels[(static_cast<size_t>(y) * viewWidth + (first - at.x())) * 4], (last - first) * 4,
                        &rgba[(static_cast<size_t>(row) * width + first) * 4]);
        }
    }
    *widthOut = width;
    *heightOut = height;
    return true;
}

bool TxQtGrabWindow(QWidget& window, const std::wstring& path)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!TxQtGrabPixels(window, &width, &height, &rgba))
        return false;
    std::unique_ptr<PlatImageSink> sink = platCreatePngFileSink(path);
    return sink && sink->Write(width, height, rgba.data());
}

void TxQtViewPeer::Place(int x, int y, int width, int height)
{
    if (!m_frame)
        return;
    m_frame->showNormal();
    m_frame->setGeometry(x, y, width, height);
    m_frame->repaint();
}

bool TxQtViewPeer::GetPlace(TxViewPlace* place) const
{
    if (!m_frame)
        return false;
    const QRect rect = m_frame->geometry();
    *place = {rect.x(), rect.y(), rect.width(), rect.height(), TxViewPlace::Normal};
    if (m_frame->isMinimized())
        place->show = TxViewPlace::Minimised;
    else if (m_frame->isMaximized())
        place->show = TxViewPlace::Maximised;
    return true;
}

void TxQtViewPeer::SetPlace(const TxViewPlace& place)
{
    if (!m_frame)
        return;
    if (place.show == TxViewPlace::Maximised) {
        m_frame->showMaximized();
        return;
    }
    if (place.width > 0 && place.height > 0)
        Place(place.x, place.y, place.width, place.height);
    if (place.show == TxViewPlace::Minimised)
        m_frame->showMinimized();
}

void TxQtViewPeer::SetTitle(const std::wstring& title)
{
    if (m_frame)
        m_frame->setWindowTitle(txToQt(title));
}

void TxQtViewPeer::Activate()
{
    if (auto* child = qobject_cast<QMdiSubWindow*>(m_frame); child && child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
}
