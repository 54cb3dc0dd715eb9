// The borderless start-up window on Qt: a frameless tool window (no title bar, no task-bar
// entry) that paints its picture and texts itself, slightly see-through.
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "mfc/qt/qt_backend.h"
#include "mfc/qt/qt_text.h"

namespace {

QColor colourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A size of zero or less drops the face too and gives the application's font. Drawing and
// measuring both get their font here, so measured sizes fit what is painted.
QFont fontOf(const std::wstring& face, int points)
{
    if (points <= 0)
        return QGuiApplication::font();
    QFont font(txToQt(face));
    font.setPointSize(points);
    return font;
}

class TxQtPopupWidget : public QWidget {
public:
    TxQtPopupWidget(int width, int height, BYTE alpha)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(width, height);
        // Qt counts opacity from 0.0 to 1.0: an alpha of 255 is opaque, 204 gives 0.8.
        setWindowOpacity(alpha / 255.0);
        // Needs the fixed size set above, because rect() supplies the half size to subtract: on a
        // 1920 by 1080 screen at 0, 0 a 400 by 300 window goes to 760, 390.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    TxPopupContent content;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TxPixels& picture = content.picture;
        if (picture.width > 0 && picture.height > 0) {
            QImage image(picture.width, picture.height, QImage::Format_RGB32);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    image.setPixel(x, y, colourOf(picture.At(x, y)).rgb());
            painter.drawImage(0, 0, image);
        } else {
            painter.fillRect(rect(), Qt::white);
        }
        for (const TxDrawnText& text : content.texts) {
            painter.setFont(fontOf(text.face, text.points));
            painter.setPen(colourOf(text.colour));
            // This QRect takes a width and a height, so right and bottom are the edges just past
            // the box: left 10 and right 110 make it 100 wide.
            const QRect box(text.rect.left, text.rect.top, text.rect.right - text.rect.left,
                            text.rect.bottom - text.rect.top);
            painter.drawText(box, Qt::AlignVCenter | (text.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextSingleLine,
                             txToQt(text.text));
        }
    }
};

class TxQtPopupPeer : public TxPopupPeer {
public:
    TxQtPopupPeer(int width, int height, BYTE alpha) : m_widget(std::make_unique<TxQtPopupWidget>(width, height, alpha)) {}

    void Show(bool visible) override
    {
        if (visible) {
            m_widget->show();
            m_widget->raise();
        } else {
            m_widget->hide();
        }
    }
    bool IsVisible() const override { return m_widget->isVisible(); }
    void SetTopmost(bool topmost) override
    {
        if (topmost == m_topmost)
            return;
        m_topmost = topmost;
        // Read before the flag changes; afterwards the window is hidden and isVisible would no
        // longer tell whether to show it again.
        const bool shown = m_widget->isVisible();
        m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost); // hides the window
        if (shown)
            m_widget->show();
    }
    bool IsTopmost() const override { return m_topmost; }
    void Paint(const TxPopupContent& content) override
    {
        // Kept as a copy, so paintEvent can draw it again whenever the window is exposed, or for
        // the first time if it is still hidden. repaint draws at once instead of waiting for the
        // event loop.
        m_widget->content = content;
        if (m_widget->isVisible())
            m_widget->repaint();
    }
    TxSize MeasureText(const std::wstring& text, const std::wstring& face, int points) const override
    {
        const QFontMetrics metrics(fontOf(face, points));
        // The height is the font's line height whatever the text, so an empty text is 0 wide but
        // still a line high.
        return {metrics.horizontalAdvance(txToQt(text)), metrics.height()};
    }
    double VerticalScale() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // 96 dots per inch count as 1.0, so 120 give 1.25; without a screen the scale is 1.0.
        return screen ? screen->logicalDotsPerInchY() / 96.0 : 1.0;
    }
    bool Screenshot(const std::wstring& path) override
    {
        // grab renders through paintEvent, so the file shows the content without the window's
        // opacity. A hidden window writes no file and gives false.
        return m_widget->isVisible() && m_widget->grab().save(txToQt(path), "PNG");
    }

private:
    std::unique_ptr<TxQtPopupWidget> m_widget;
    bool m_topmost = false;
};

} // namespace

std::unique_ptr<TxPopupPeer> TxQtBackend::CreatePopupPeer(CWnd&, int width, int height, BYTE alpha)
{
    return std::make_unique<TxQtPopupPeer>(width, height, alpha);
}
