// The Qt widget of a self-drawn view: painting through QPainter, the caret and input-method
// text, scroll bars kept in step, and keys and mouse sent to the view as window messages.
#include "mfc/qt/qt_editor_widget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_input.h"
#include "mfc/qt/qt_text.h"
#include "view.h"

namespace {

// Puts a CView on the screen as a Qt widget and carries events both ways. EditorWidget holds a
// Canvas and two scroll bars and registers itself as the view's peer. Canvas turns Qt's input and
// paint events into calls and window messages on the view, which asks back through the peer for
// repaints, scroll bar changes, menus and drags. PainterDC is the view's drawing context, with a
// painter in a paint event and without one for measuring. The widgets keep references to the view,
// so a view that goes first has to call ViewGone.
QColor qtColour(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Falls back to 10-point Monospace when no created font is given. PointTenths counts tenths of a
// point, so 105 gives 10.5. The typewriter hint and the fixed pitch steer Qt to another
// fixed-width font when the face is not installed.
QFont qtFont(const CFont* font)
{
    QFont qfont(font && font->IsCreated() ? txToQt(font->Face()) : QStringLiteral("Monospace"));
    qfont.setStyleHint(QFont::TypeWriter);
    qfont.setFixedPitch(true);
    qfont.setPointSizeF(font && font->IsCreated() ? font->PointTenths() / 10.0 : 10.0);
    return qfont;
}

// Draws with a QPainter (or only measures without one) in the selected font.
class PainterDC : public CDC {
public:
    // A null painter makes a context that measures but draws nothing; each drawing method tests
    // for it. The painter is not owned and has to outlive the context.
    explicit PainterDC(QPainter* painter) : m_painter(painter) {}

    void GetTextMetrics(TEXTMETRIC* metrics) override
    {
        // The metrics use the same qtFont as ExtTextOut, so text measured without a painter agrees
        // with text drawn later.
        const QFontMetrics fm(qtFont(GetCurrentFont()));
        metrics->tmHeight = fm.height();
        metrics->tmAscent = fm.ascent();
        metrics->tmAveCharWidth = fm.averageCharWidth();
    }
    int GetCharWidth(wchar_t c) override
    {
        return QFontMetrics(qtFont(GetCurrentFont())).horizontalAdvance(txToQt(std::wstring(1, c)));
    }
    void FillSolidRect(const CRect& rect, COLORREF colour) override
    {
        if (m_painter)
            m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), qtColour(colour));
    }
    // Draws one run of text with its top left corner at (x, y): first the background over the
    // summed cell widths, then the characters one by one. The cell widths are the caller's dx, or
    // the font's advances when dx is null. Returns FALSE without a painter.
    BOOL ExtTextOut(int x, int y, UINT options, const CRect* clip, const wchar_t* text, UINT count,
                    const int* dx) override
    {
        if (!m_painter)
            return FALSE;
        // Paired with the restore at the end, so the clip, font and pen set here do not reach the
        // next drawing call.
        m_painter->save();
        if ((options & ETO_CLIPPED) && clip)
            m_painter->setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
        const QFont font = qtFont(GetCurrentFont());
        const QFontMetrics fm(font);
        m_painter->setFont(font);
        int total = 0;
        for (UINT i = 0; i < count; ++i)
            total += dx ? dx[i] : fm.horizontalAdvance(QChar(static_cast<char16_t>(text[i])));
        // The whole background goes down before the first character: three cells of 8 pixels fill
        // 24 at once. Filling cell by cell would cut off a glyph that reaches into its neighbour's
        // cell.
        m_painter->fillRect(QRect(x, y, total, fm.height()), qtColour(GetBkColor()));
        m_painter->setPen(qtColour(GetTextColor()));
        int at = x;
        // each character in its own cell, so the grid of columns holds whatever the font's advances
        for (UINT i = 0; i < count; ++i) {
            // drawText takes the baseline, while y is the top of the line, hence the added ascent.
            m_painter->drawText(QPoint(at, y + fm.ascent()), txToQt(std::wstring(1, text[i])));
            at += dx ? dx[i] : fm.horizontalAdvance(txToQt(std::wstring(1, text[i])));
        }
        m_painter->restore();
        return TRUE;
    }
    void FillEllipse(const CRect& rect, COLORREF colour) override
    {
        if (!m_painter)
            return;
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(qtColour(colour));
        m_painter->drawEllipse(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
        m_painter->restore();
    }
    void DrawIcon(const CRect& rect, const TxIcon& icon) override
    {
        if (!m_painter || icon.width <= 0 || icon.height <= 0)
            return;
        m_painter->save();
        // The icon is stretched to rect, so it is smoothed when the sizes differ.
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter->drawPixmap(QRect(rect.left, rect.top, rect.Width(), rect.Height()), txPixmapOf(icon));
        m_painter->restore();
    }
    void FillPolygon(const CPoint* points, int count, COLORREF colour) override
    {
        if (!m_painter)
            return;
        QPolygon polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPoint(points[i].x, points[i].y);
        m_painter->save();
        m_painter->setRenderHint(QPainter::Antialiasing);
        m_painter->setPen(QPen(QColor(60, 60, 60), 1));
        m_painter->setBrush(qtColour(colour));
        m_painter->drawPolygon(polygon);
        m_painter->restore();
    }

private:
    QPainter* m_painter;
};

// The view's client area.
class Canvas : public QWidget {
public:
    explicit Canvas(CView& view, QWidget* parent) : QWidget(parent), m_view(view)
    {
        // Qt does not clear the background of an opaque widget first, so the view's Paint has to
        // cover the whole area it is asked for.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without this attribute Qt would send the canvas no input-method events.
        setAttribute(Qt::WA_InputMethodEnabled);
        setFocusPolicy(Qt::StrongFocus);
        // Moves also arrive while no button is held; the cursor shape set in mouseMoveEvent
        // depends on it.
        setMouseTracking(true);
        setAcceptDrops(true);
        setMinimumSize(64, 48);
    }

    CView& View() { return m_view; }

protected:
    // Paints in layers: the view's own content, then the input method's composition over it, then
    // the caret on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PainterDC dc(&painter);
        m_view.Paint(dc);
        // The font the view left selected is kept for the composition text below and for the input
        // method's font query between paints.
        m_font = qtFont(dc.GetCurrentFont());
        const TxCaret& caret = m_view.GetCaretState();
        const std::wstring& composition = m_view.GetCompositionText();
        if (!composition.empty() && caret.exists) {
            // what the input method is composing, underlined at the caret
            const QFontMetrics fm(m_font);
            const QString text = txToQt(composition);
            const QRect box(caret.pos.x, caret.pos.y, fm.horizontalAdvance(text), fm.height());
            // The white box hides what the view painted behind the caret, so the composition does
            // not mix with it.
            painter.fillRect(box, Qt::white);
            painter.setFont(m_font);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(box.left(), box.top() + fm.ascent()), text);
            painter.drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (caret.exists && caret.shown) {
            // The caret stands after the composition: with the caret at 40 and a composition 24
            // pixels wide it is drawn at 64.
            const int x = caret.pos.x + (composition.empty() ? 0 : QFontMetrics(m_font).horizontalAdvance(txToQt(composition)));
            painter.fillRect(QRect(x, caret.pos.y, caret.width, caret.height),
                             caret.colour ? qtColour(caret.colour) : QColor(Qt::black));
        }
    }
    void resizeEvent(QResizeEvent*) override { m_view.SetClientSize(width(), height()); }
    void focusInEvent(QFocusEvent*) override { m_view.SendMessage(WM_SETFOCUS); }
    void focusOutEvent(QFocusEvent*) override { m_view.SendMessage(WM_KILLFOCUS); }
    void mousePressEvent(QMouseEvent* event) override { SendButton(event, true); }
    void mouseReleaseEvent(QMouseEvent* event) override { SendButton(event, false); }
    // Qt delivers the second press of a double click here and not to mousePressEvent, so for the
    // left button the view gets WM_LBUTTONDBLCLK in place of a second button-down message.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_view.SendMessage(WM_LBUTTONDBLCLK, txButtonState(event->buttons(), event->modifiers()),
                               txPointOf(event->position()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const CPoint at{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
        setCursor(txCursorShape(m_view.CursorAt(at)));
        m_view.SendMessage(WM_MOUSEMOVE, txButtonState(event->buttons(), event->modifiers()), txPointOf(event->position()));
    }
    void wheelEvent(QWheelEvent* event) override
    {
        // The delta goes into the high word as a 16-bit pattern: -120 becomes 0xFF88, which the
        // receiver has to read as signed. The button and modifier state fills the low word.
        const WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(event->angleDelta().y())) << 16) |
                              txButtonState(event->buttons(), event->modifiers());
        m_view.SendMessage(WM_MOUSEWHEEL, wParam, txPointOf(event->position()));
    }
    // Offers the key to the view as WM_KEYDOWN first; its characters follow as WM_CHAR only when
    // PreTranslateMessage did not take it.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        // The modifiers hold while the view handles this key and are cleared on both ways out; a
        // return added here must clear them too, or later code would still see Shift or Ctrl as
        // held.
        TxSetKeyModifiers(event->modifiers() & Qt::ShiftModifier, ctrl);
        // A key for which txVirtualKey gives 0 skips the command step but can still type its text.
        if (const WPARAM key = txVirtualKey(event->key())) {
            MSG msg{m_view.GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
            if (m_view.PreTranslateMessage(&msg)) {
                TxSetKeyModifiers(false, false);
                return; // a command: the key types nothing
            }
        }
        // The characters a key types (Enter types a carriage return); Ctrl keys type nothing.
        const std::wstring text = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                                      ? std::wstring(L"\r")
                                      : txFromQt(event->text());
        // Control characters below 32 are dropped except Enter's 13, so Tab (9) and Backspace (8)
        // can act only through the WM_KEYDOWN above.
        if (!ctrl)
            for (wchar_t c : text)
                if (c >= 32 || c == L'\r')
                    m_view.SendMessage(WM_CHAR, c);
        TxSetKeyModifiers(false, false);
    }
    // Returning false tells Qt that the focus did not move, so the Tab key goes on to
    // keyPressEvent.
    bool focusNextPrevChild(bool) override { return false; } // Tab is the editor's
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        // One event can carry both finished and unfinished text, so the committed characters go in
        // before the new composition is set. A line feed becomes 13, the same character Enter
        // types. An empty preedit string ends the composition.
        for (wchar_t c : txFromQt(event->commitString()))
            m_view.SendMessage(WM_CHAR, c == L'\n' ? 13 : c);
        m_view.SetCompositionText(txFromQt(event->preeditString()));
        update();
        event->accept();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        const TxCaret& caret = m_view.GetCaretState();
        switch (query) {
        case Qt::ImEnabled: return true;
        // At least one pixel wide, since a caret of width 0 would give the input method an empty
        // rectangle.
        case Qt::ImCursorRectangle: return QRect(caret.pos.x, caret.pos.y, std::max(1, caret.width), caret.height);
        case Qt::ImFont: return m_font;
        default: return QWidget::inputMethodQuery(query);
        }
    }
    void dragEnterEvent(QDragEnterEvent* event) override { Drag(event, true); }
    void dragMoveEvent(QDragMoveEvent* event) override { Drag(event, false); }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (COleDropTarget* target = m_view.GetDropTarget())
            target->OnDragLeave(&m_view);
    }
    void dropEvent(QDropEvent* event) override
    {
        COleDropTarget* target = m_view.GetDropTarget();
        const bool copy = event->modifiers() & Qt::ControlModifier;
        // OnDrop runs inside this condition, after the tests for a target and for text. If it
        // answers false the event is ignored, so the source is not told that its text was moved.
        if (!target || !event->mimeData()->hasText() ||
            !target->OnDrop(&m_view, txFromQt(event->mimeData()->text()), copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE,
                            {static_cast<int>(event->position().x()), static_cast<int>(event->position().y())})) {
            event->ignore();
            return;
        }
        // The drag's source gets this action back from exec; for a drag begun in DragText it
        // decides between DROPEFFECT_COPY and DROPEFFECT_MOVE.
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    }

private:
    void SendButton(QMouseEvent* event, bool down)
    {
        // A button for which txButtonMessage gives 0 sends nothing.
        if (const UINT message = txButtonMessage(event->button(), down))
            m_view.SendMessage(message, txButtonState(event->buttons(), event->modifiers()), txPointOf(event->position()));
    }
    // Asks the drop target what a drop at this point would do and passes the answer to Qt, which
    // shows it to the user. Entering and moving differ only in the target's method that is called.
    void Drag(QDropEvent* event, bool enter)
    {
        COleDropTarget* target = m_view.GetDropTarget();
        if (!target) {
            event->ignore();
            return;
        }
        const std::wstring text = event->mimeData()->hasText() ? txFromQt(event->mimeData()->text()) : std::wstring();
        const DWORD keys = (event->modifiers() & Qt::ControlModifier) ? MK_CONTROL_KEY : 0;
        const CPoint at{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
        // Null says that the drag carries no text at all, which an empty string could not tell
        // apart from empty text.
        const std::wstring* offered = event->mimeData()->hasText() ? &text : nullptr;
        const DROPEFFECT effect = enter ? target->OnDragEnter(&m_view, offered, keys, at)
                                        : target->OnDragOver(&m_view, offered, keys, at);
        if (effect == DROPEFFECT_NONE) {
            event->ignore();
            return;
        }
        // Once DROPEFFECT_NONE is ruled out, an effect other than exactly DROPEFFECT_COPY counts
        // as a move.
        event->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    }

    CView& m_view;
    QFont m_font;
};

// The canvas and its two scroll bars; the view's peer while it lives.
class EditorWidget : public QWidget, public TxViewWidgetPeer {
public:
    EditorWidget(CView& view, QWidget* parent)
        : QWidget(parent), m_view(view), m_canvas(new Canvas(view, this)), m_vbar(new QScrollBar(Qt::Vertical, this)),
          m_hbar(new QScrollBar(Qt::Horizontal, this))
    {
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        grid->addWidget(m_canvas, 0, 0);
        grid->addWidget(m_vbar, 0, 1);
        grid->addWidget(m_hbar, 1, 0);
        // Focus given to the outer widget lands on the canvas, which handles the keys.
        setFocusProxy(m_canvas);
        Connect(m_vbar, WM_VSCROLL, SB_VERT);
        Connect(m_hbar, WM_HSCROLL, SB_HORZ);
        // Set only once the canvas and bars exist, because the view can call back through its peer
        // from here on. The two calls after it bring the bars to the scroll state the view already
        // has.
        view.SetPeer(this);
        ScrollBarChanged(SB_VERT);
        ScrollBarChanged(SB_HORZ);
    }
    ~EditorWidget() override
    {
        // m_viewGone has to be tested first: once it is set, m_view may refer to a freed view. The
        // peer is cleared only if it is still this widget, so a newer widget of the same view
        // stays connected.
        if (!m_viewGone && m_view.GetPeer() == this)
            m_view.SetPeer(nullptr);
    }
    // A page replaced in its tabs goes only later; its view may be freed before. Nothing
    // that sends events (hiding, the focus) is done here: the view is half destroyed.
    void ViewGone() override
    {
        m_viewGone = true;
        // With updates off the canvas gets no more paint events, which would call into the view.
        m_canvas->setUpdatesEnabled(false);
    }

    void Invalidate(const CRect* rect) override
    {
        if (rect)
            m_canvas->update(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
        else
            m_canvas->update();
    }
    // Only queues a paint event; requests made before it arrives are merged into one.
    void Update() override { m_canvas->update(); }
    void CaretChanged() override
    {
        m_canvas->update();
        // The input method is told only while the canvas has the focus, so its window does not
        // follow the caret of a view the user is not typing in.
        if (QInputMethod* method = QGuiApplication::inputMethod(); method && m_canvas->hasFocus())
            method->update(Qt::ImCursorRectangle);
    }
    void ScrollBarChanged(int bar) override
    {
        SCROLLINFO info;
        m_view.GetScrollInfo(bar, &info);
        QScrollBar* scroll = bar == SB_VERT ? m_vbar : m_hbar;
        // Changes that come from the view raise no signals from the bar.
        const QSignalBlocker block(scroll);
        // The view's maximum includes the last page, Qt's does not: nMax 99 with nPage 20 gives
        // 80, the last position that still shows a full page. When the page is larger than the
        // range, both ends are nMin and nothing scrolls.
        scroll->setRange(info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
        scroll->setPageStep(std::max(1, static_cast<int>(info.nPage)));
        scroll->setValue(info.nPos);
        scroll->setSliderPosition(info.nPos);
    }
    void Capture(bool) override {} // Qt holds the pointer for the widget while a button is down
    void Focus() override { m_canvas->setFocus(Qt::OtherFocusReason); }
    // There is no painter outside a paint event, so this context answers measurements and ignores
    // drawing. The caller owns it.
    std::unique_ptr<CDC> MeasuringDC() override { return std::make_unique<PainterDC>(nullptr); }
    CPoint ClientToScreen(CPoint point) const override
    {
        const QPoint global = m_canvas->mapToGlobal(QPoint(point.x, point.y));
        return {global.x(), global.y()};
    }
    int DragText(const std::wstring& text, int effects) override
    {
        // Qt deletes the drag object itself once the drag is over, and the drag owns its data.
        auto* drag = new QDrag(m_canvas);
        auto* data = new QMimeData;
        data->setText(txToQt(text));
        drag->setMimeData(data);
        Qt::DropActions actions;
        if (effects & DROPEFFECT_COPY)
            actions |= Qt::CopyAction;
        if (effects & DROPEFFECT_MOVE)
            actions |= Qt::MoveAction;
        // Runs events until the drag ends, so a drop on this same canvas goes through dropEvent
        // before exec returns. A cancelled or refused drag gives DROPEFFECT_NONE.
        switch (drag->exec(actions, Qt::MoveAction)) {
        case Qt::CopyAction: return DROPEFFECT_COPY;
        case Qt::MoveAction: return DROPEFFECT_MOVE;
        default: return DROPEFFECT_NONE;
        }
    }
    // Shows the menu at a client point and waits until it closes. Command 0 in items stands for a
    // separator, which leaves 0 free as the answer for no choice.
    UINT PopupMenu(const std::vector<std::pair<UINT, std::wstring>>& items, CPoint at) override
    {
        QMenu menu(m_canvas);
        for (const auto& [command, text] : items) {
            if (command == 0)
                menu.addSeparator();
            else
                menu.addAction(txToQt(text))->setData(command);
        }
        QAction* chosen = menu.exec(m_canvas->mapToGlobal(QPoint(at.x, at.y)));
        return chosen ? chosen->data().toUInt() : 0;
    }

private:
    // The bar's actions become scroll messages; the view then says where the bar stands.
    void Connect(QScrollBar* scroll, UINT message, int bar)
    {
        // actionTriggered comes after the slider position has moved but before the bar takes it as
        // its value, so the handler can still replace it.
        QObject::connect(scroll, &QAbstractSlider::actionTriggered, this, [this, scroll, message, bar](int action) {
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            // Stored before the message goes out, so that the view can read the dragged position
            // while it handles SB_THUMBTRACK.
            m_view.SetScrollTrackPos(bar, scroll->sliderPosition());
            m_view.SendMessage(message, static_cast<WPARAM>(code));
            // The view decides where the bar ends up: if the bar proposed 40 and the view stopped
            // at 37, setting 37 here makes Qt take that as the value.
            scroll->setSliderPosition(m_view.GetScrollPos(bar));
        });
    }

    CView& m_view;
    bool m_viewGone = false;
    // The canvas and both bars are children of this widget, so Qt deletes them with it.
    Canvas* m_canvas;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
};

} // namespace

QWidget* TxQtCreateEditorWidget(CView& view, QWidget* parent)
{
    // A parent given here owns the widget and deletes it; the constructor has already made it the
    // view's peer.
    return new EditorWidget(view, parent);
}
