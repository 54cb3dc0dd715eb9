// The dragged-rectangle screenshot's overlay: the window's frozen picture laid exactly over
// the window, on which the user drags the rectangle to keep, outlined in red as it grows.
#include "mfc/qt/qt_frame_peer.h"

#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

// Lets the user pick a rectangle on a still picture of a window and gives it back in picture
// pixels. DragRectangle turns the caller's RGBA bytes into an image, runs a modal overlay over
// m_window and reads the selection once the overlay has closed. In the overlay a left press sets
// both corners, each move shifts the second one and repaints, and the left release accepts; a
// right release or a key press rejects. The caller's rectangle is written only when the answer is
// true.
constexpr int kOutlineWidth = 3;

class CaptureDragOverlay : public QDialog {
public:
    CaptureDragOverlay(QWidget* over, QImage picture) : QDialog(over), m_picture(std::move(picture))
    {
        setObjectName(QStringLiteral("TxCaptureDrag"));
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setModal(true);
        setCursor(Qt::CrossCursor);
        setFixedSize(m_picture.size());
        move(over->mapToGlobal(QPoint(0, 0)));
    }

    // The dragged rectangle, normalised and inside the picture; as wide as the pointer moved.
    QRect Selection() const
    {
        const QPoint first(std::min(m_start.x(), m_end.x()), std::min(m_start.y(), m_end.y()));
        const QPoint last(std::max(m_start.x(), m_end.x()), std::max(m_start.y(), m_end.y()));
        // The size is the plain difference of the corners, because QRect built from two points
        // would count both end pixels: a drag from (10, 10) to (4, 30) gives left 4, top 10, width
        // 6, height 20. A press without movement is empty.
        return QRect(first, QSize(last.x() - first.x(), last.y() - first.y())).intersected(m_picture.rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
        if (!m_dragging)
            return;
        painter.setPen(QPen(Qt::red, kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Selection());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || m_dragging)
            return;
        m_start = m_end = event->position().toPoint();
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging)
            return;
        m_end = event->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton) {
            reject();
        } else if (event->button() == Qt::LeftButton && m_dragging) {
            m_end = event->position().toPoint();
            m_dragging = false;
            accept();
        }
    }
    void keyPressEvent(QKeyEvent*) override { reject(); }

private:
    QImage m_picture;
    QPoint m_start, m_end;
    bool m_dragging = false;
};

} // namespace

bool TxQtFramePeer::DragRectangle(int width, int height, const std::vector<uint8_t>& rgba, CRect* chosen)
{
    // Multiplied as size_t so a large picture cannot overflow int; 100 x 50 pixels need 20000
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    // The first QImage only borrows the caller's bytes; the conversion makes a copy.
    const QImage picture =
        QImage(rgba.data(), width, height, width * 4, QImage::Format_RGBA8888).convertToFormat(QImage::Format_RGB32);
    CaptureDragOverlay overlay(m_window, picture);
    if (overlay.exec() != QDialog::Accepted)
        return false;
    const QRect selection = overlay.Selection();
    if (selection.isEmpty())
        return false;
    chosen->left = selection.left();
    chosen->top = selection.top();
    // Right and bottom are exclusive; QRect's right() would be one less.
    chosen->right = selection.left() + selection.width();
    chosen->bottom = selection.top() + selection.height();
    return true;
}
