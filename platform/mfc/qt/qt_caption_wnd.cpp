// The preview's caption bar: its buttons in a row and its closing when the mouse goes.
#include "mfc/qt/qt_caption_wnd.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace {

struct CaptionButtonText {
    int button;
    const char* glyph;
    const char* tip; // also the button's object name
};

// Left to right as they stand on the bar.
constexpr CaptionButtonText kButtons[] = {
    {kCaptionSwitchView, "\u21c4", "Switch View"}, {kCaptionRotateCcwX, "\u21baX", "Rotate Ccw X"},
    {kCaptionRotateClwX, "\u21bbX", "Rotate Clw X"}, {kCaptionRotateCcwZ, "\u21baZ", "Rotate Ccw Z"},
    {kCaptionRotateClwZ, "\u21bbZ", "Rotate Clw Z"}, {kCaptionZoomOut, "\u2212", "Zoom Out"},
    {kCaptionZoomIn, "+", "Zoom In"},                {kCaptionLeft, "\u2190", "Left"},
    {kCaptionRight, "\u2192", "Right"},              {kCaptionUp, "\u2191", "Up"},
    {kCaptionDown, "\u2193", "Down"},                {kCaptionFit, "Fit", "Fit"},
};

// How often the bar looks where the mouse is, and how far inside its edge the mouse must stay.
constexpr int kWatchMs = 100;
constexpr int kEdgeMargin = 2;
// The menu images' size the band is measured from.
constexpr int kMenuImage = 16;

} // namespace

CTxCaptionWndButton::~CTxCaptionWndButton() = default;

int CTxCaptionWnd::BandHeight(const QWidget& preview)
{
    const int smallCaption = preview.style()->pixelMetric(QStyle::PM_TitleBarHeight) * 2 / 3;
    return std::max(kMenuImage + 8, smallCaption);
}

CTxCaptionWnd::CTxCaptionWnd(QWidget& preview, const QString& title, unsigned buttons,
                               std::function<void(int)> clicked, std::function<void()> closed)
    : QWidget(&preview, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_title(new QLabel(this)),
      m_closed(std::move(closed))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 2, 0);
    row->setSpacing(1);
    m_title->setText(title);
    m_title->setMinimumWidth(0);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    for (const CaptionButtonText& b : kButtons) {
        if (!(buttons & TxCaptionBit(b.button)))
            continue; // a hidden button leaves no gap
        auto* button = new CTxCaptionWndButton(this);
        button->setObjectName(QString::fromLatin1(b.tip));
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(kMenuImage + 6 + (b.button == kCaptionFit ? 10 : 4), kMenuImage + 6);
        const int number = b.button;
        QObject::connect(button, &QToolButton::clicked, this, [clicked, number] { clicked(number); });
        row->addWidget(button);
    }
    const int height = BandHeight(preview);
    setGeometry(QRect(preview.mapToGlobal(QPoint(0, 0)), QSize(preview.width(), height)));
    row->activate();
    // the title never runs under the buttons
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, m_title->width()));
    m_watch.setInterval(kWatchMs);
    QObject::connect(&m_watch, &QTimer::timeout, this, [this] { CheckCursor(); });
    m_watch.start();
    show();
}

void CTxCaptionWnd::CheckCursor()
{
    const QRect inside = geometry().adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
    if (inside.contains(QCursor::pos()))
        return;
    m_watch.stop();
    hide();
    if (m_closed)
        m_closed();
}
