// The widgets of the form's control kinds.
#include "mfc/qt/qt_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidgetAction>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "colour_cells.h"
#include "list_ctrl_ex.h"
#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_input.h"
#include "mfc/qt/qt_text.h"
#include "string_table.h"
#include "tx_static.h"

namespace {

// The name of a browse edit's button.
const QString kBrowseButton = QStringLiteral("browse");
// The property that names a widget's control kind.
const char* const kKindProperty = "txFormKind";
// A tab control's stack of pages, kept on its row of tabs.
const char* const kPagesProperty = "txFormPages";

TxFormKind kindOf(const QWidget* widget)
{
    const QVariant kind = widget->property(kKindProperty);
    return kind.isValid() ? static_cast<TxFormKind>(kind.toInt()) : TxFormKind::Label;
}

QColor qtColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

constexpr COLORREF kAutomatic = static_cast<COLORREF>(-1);
constexpr qlonglong kOtherColours = -2;

// A swatch of the colour; automatic is drawn as an empty frame.
QIcon swatch(COLORREF colour)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(colour == kAutomatic ? Qt::white : qtColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 23, 15);
    return QIcon(pixmap);
}

// A swatch with a number written on it, white on dark colours and black on light ones.
QIcon numberedSwatch(COLORREF colour, int number)
{
    QPixmap pixmap(24, 16);
    pixmap.fill(qtColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 23, 15);
    painter.setPen(GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 384 ? Qt::white : Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(number));
    return QIcon(pixmap);
}

// The property of a palette entry's action that holds its position.
constexpr const char* kPositionProperty = "txPosition";

// A grid of colour cells drawn from the cell model: the marked cells sunken, the cell under
// the mouse raised with its tooltip; a click on a cell that is no label reports its colour
// (kOtherColours for the entry of other colours) and its position in a table of cut colours
// (-1 for none). A numbered grid is one of cut colours: its cells are marked by position and
// show their numbers.
class TxQtColourGrid : public QWidget {
    static constexpr int kEntryPadding = 8; // beside a text entry's text, inside its frame

public:
    using Chosen = std::function<void(qlonglong colour, int index)>;
    TxQtColourGrid(TxColourGridContent content, Chosen chosen, QWidget* parent)
        : QWidget(parent), m_content(std::move(content)), m_chosen(std::move(chosen))
    {
        for (const CTxToolBarColorButton& plain : TxBuildColourCells(m_content)) {
            CTxToolBarCutColorButton cell;
            static_cast<CTxToolBarColorButton&>(cell) = plain;
            m_cells.push_back(cell);
        }
        Lay();
    }
    // A grid of the table of cut colours with the entry at selectedIndex marked.
    TxQtColourGrid(TxColourGridContent content, int selectedIndex, Chosen chosen, QWidget* parent)
        : QWidget(parent), m_content(std::move(content)), m_chosen(std::move(chosen)), m_numbered(true)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int side = TxNumberedCellSide(screen ? static_cast<int>(screen->logicalDotsPerInchX() + 0.5) : 96);
        m_metrics.boxWidth = m_metrics.boxHeight = side;
        m_metrics.rowHeight = side * 3 / 2;
        m_cells = TxBuildCutColourCells(m_content, selectedIndex, true, false);
        // the longest number fits inside a cell's frame
        m_numberFont = font();
        const QString longest = QString::number(m_content.colours.size());
        for (int pixels = QFontInfo(m_numberFont).pixelSize();
             QFontMetrics(m_numberFont).horizontalAdvance(longest) > side - 6 && pixels > 6;)
            m_numberFont.setPixelSize(--pixels);
        Lay();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const CTxToolBarCutColorButton& cell = m_cells[i];
            if (cell.Empty())
                continue;
            const QRect r(cell.m_rect.left, cell.m_rect.top, cell.m_rect.right - cell.m_rect.left,
                          cell.m_rect.bottom - cell.m_rect.top);
            if (cell.m_bSeparator) {
                painter.fillRect(r, palette().mid());
                continue;
            }
            const bool hot = static_cast<int>(i) == m_hot && !cell.m_bIsLabel;
            if (cell.m_bHighlight || hot) {
                painter.fillRect(r, cell.m_bHighlight ? palette().highlight() : palette().midlight());
                painter.setPen(palette().color(QPalette::Dark));
                painter.drawRect(r.adjusted(0, 0, -1, -1));
            }
            const QRect frame = r.adjusted(2, 2, -2, -2);
            if (cell.m_bIsAutomatic || cell.m_bIsOther || cell.m_bIsLabel) {
                QRect text = frame;
                if (cell.m_bIsAutomatic && cell.m_Color != kAutomatic) {
                    const QRect box = frame.adjusted(3, 3, -3, -3);
                    const QRect square(box.left(), box.top(), box.height(), box.height());
                    painter.fillRect(square, qtColor(cell.m_Color));
                    painter.setPen(palette().color(QPalette::Dark));
                    painter.drawRect(square);
                    text.setLeft(square.right() + 2);
                }
                painter.setPen(palette().color(QPalette::WindowText));
                painter.drawText(text, (cell.m_bIsLabel ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(txToQt(cell.m_strText), Qt::ElideRight, text.width()));
                continue;
            }
            // a grid that takes no choice shows empty cells in an etched frame
            if (isEnabled())
                painter.fillRect(frame.adjusted(0, 0, -1, -1), qtColor(cell.m_Color));
            painter.setPen(palette().color(isEnabled() ? QPalette::Dark : QPalette::Mid));
            painter.drawRect(frame.adjusted(0, 0, -1, -1));
            if (!isEnabled()) {
                painter.setPen(palette().color(QPalette::Light));
                painter.drawRect(frame.adjusted(1, 1, 0, 0));
            } else if (cell.ShowsNumber(hot)) {
                painter.setFont(m_numberFont);
                painter.setPen(qtColor(TxCutColourNumberColour(cell.m_Color)));
                painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::number(cell.m_nIndex + 1));
                painter.setFont(font());
            }
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int hot = CellAt(event->position().toPoint());
        if (hot != m_hot) {
            m_hot = hot;
            update();
            const std::wstring tip = hot < 0       ? std::wstring()
                                     : m_numbered ? m_cells[hot].TooltipText()
                                                  : m_cells[hot].CTxToolBarColorButton::TooltipText();
            if (tip.empty())
                QToolTip::hideText();
            else
                QToolTip::showText(event->globalPosition().toPoint(), txToQt(tip), this);
        }
    }

    void leaveEvent(QEvent*) override
    {
        m_hot = kNoCell;
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int at = CellAt(event->position().toPoint());
        if (at < 0)
            return;
        const CTxToolBarCutColorButton& cell = m_cells[at];
        if (cell.m_bIsLabel || cell.m_bSeparator)
            return; // a label is no choice
        m_chosen(cell.m_bIsOther ? kOtherColours : static_cast<qlonglong>(cell.m_bIsAutomatic ? kAutomatic : cell.m_Color),
                 cell.m_nIndex);
    }

private:
    static constexpr int kNoCell = -1;

    void Lay()
    {
        setMouseTracking(true);
        const int width = std::max(TxColourGridWidth(m_content, m_metrics), TextEntriesWidth());
        const int height = TxLayoutColourCells(m_cells, m_content, m_metrics, width);
        setFixedSize(width, height);
        // where each cell that takes a click stands, for tests that click one by its colour
        // (and its position in a table of cut colours)
        setObjectName(QStringLiteral("colourGrid"));
        QVariantList where;
        for (const CTxToolBarCutColorButton& cell : m_cells)
            if (!cell.Empty() && !cell.m_bSeparator && !cell.m_bIsLabel && !cell.m_bIsOther)
                where << QVariant(QVariantList{static_cast<qlonglong>(cell.m_bIsAutomatic ? kAutomatic : cell.m_Color),
                                               QRect(cell.m_rect.left, cell.m_rect.top, cell.m_rect.right - cell.m_rect.left,
                                                     cell.m_rect.bottom - cell.m_rect.top),
                                               cell.m_nIndex});
        setProperty("txCells", where);
    }

    // The width that shows the automatic and other-colours entries' texts whole (the automatic
    // one with its swatch), however few columns the grid has.
    int TextEntriesWidth() const
    {
        const QFontMetrics metrics(font());
        const int sides = 2 * (m_metrics.marginX + m_metrics.offsetX) + 2 * kEntryPadding;
        const int swatch = m_content.automaticColour != kAutomatic ? m_metrics.rowHeight : 0;
        int widest = 0;
        if (!m_content.automaticText.empty())
            widest = metrics.horizontalAdvance(txToQt(m_content.automaticText)) + swatch;
        if (!m_content.otherText.empty())
            widest = std::max(widest, metrics.horizontalAdvance(txToQt(m_content.otherText)));
        return widest > 0 ? widest + sides : 0;
    }

    int CellAt(QPoint point) const
    {
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const TxCellRect& r = m_cells[i].m_rect;
            if (!m_cells[i].Empty() && point.x() >= r.left && point.x() < r.right && point.y() >= r.top &&
                point.y() < r.bottom)
                return static_cast<int>(i);
        }
        return kNoCell;
    }

    TxColourGridContent m_content;
    Chosen m_chosen;
    bool m_numbered = false;
    QFont m_numberFont;
    TxColourGridMetrics m_metrics;
    std::vector<CTxToolBarCutColorButton> m_cells;
    int m_hot = kNoCell;
};

// A colour button's popup. Numbered: the palette's colours alone, as a grid of numbered
// cells in the control's columns, its selection marked. Otherwise a grid of the palette's
// colours (the toolkit's when it has none) with the automatic entry (the control's text,
// when it has one) and the entry for other colours, the control's own with a palette, the
// toolkit's without; a cell chosen is reported as the menu's triggered action, with its
// position in a numbered grid.
void fillColourMenu(QMenu* menu, const TxFormControl& state)
{
    // the grid whose click refills the menu is still in its event: it goes once that is done
    for (QAction* action : menu->actions()) {
        menu->removeAction(action);
        action->deleteLater();
    }
    auto* choice = new QAction(menu);
    const auto chosen = [menu, choice](qlonglong colour, int index) {
        choice->setData(colour);
        choice->setProperty(kPositionProperty, index >= 0 ? QVariant(index) : QVariant());
        menu->close();
        emit menu->triggered(choice);
    };
    auto* cells = new QWidgetAction(menu);
    if (state.numbered && !state.palette.empty()) {
        TxColourGridContent content;
        content.colours = state.palette;
        content.columns = state.columns;
        const bool inTable = state.selection >= 0 && state.selection < static_cast<int>(state.palette.size());
        content.selected = inTable ? state.palette[static_cast<size_t>(state.selection)] : kAutomatic;
        cells->setDefaultWidget(new TxQtColourGrid(content, state.selection, chosen, menu));
        menu->addAction(cells);
        return;
    }
    TxColourGridContent content;
    content.colours = state.palette.empty() ? TxDefaultGridColours() : state.palette;
    content.selected = state.color;
    content.automaticText = state.text;
    content.automaticColour = state.automaticColor;
    content.columns = state.columns;
    content.cellTooltips = state.cellTooltips || state.palette.empty();
    if (state.palette.empty()) {
        AfxLoadString(IDS_LIST_OTHER_COLORS, content.otherText);
        content.otherText += L"...";
    } else {
        content.otherText = state.otherText;
    }
    cells->setDefaultWidget(new TxQtColourGrid(content, chosen, menu));
    menu->addAction(cells);
}

// The grid on a form: built again whenever what it offers or marks changed.
class TxQtColourGridHost : public QWidget {
public:
    explicit TxQtColourGridHost(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    std::function<void(qlonglong)> chosen;

    void Show(const TxFormControl& state)
    {
        QVariantList key;
        for (COLORREF c : state.palette)
            key << static_cast<qlonglong>(c);
        key << static_cast<qlonglong>(state.color) << state.columns << txToQt(state.otherText) << state.cellTooltips;
        if (m_grid && key == m_key)
            return;
        m_key = key;
        TxColourGridContent content;
        content.colours = state.palette.empty() ? TxDefaultGridColours() : state.palette;
        content.selected = state.color;
        content.automaticText = state.text;
        content.columns = state.columns;
        content.cellTooltips = state.cellTooltips;
        content.otherText = state.otherText;
        if (m_grid) {
            // the old grid may be the one whose click got here: it goes once its event is done
            m_grid->setObjectName(QString());
            m_grid->hide();
            m_grid->deleteLater();
        }
        m_grid = new TxQtColourGrid(content, [this](qlonglong colour, int) {
            if (chosen)
                chosen(colour);
        }, this);
        layout()->addWidget(m_grid);
    }

private:
    QVariantList m_key;
    TxQtColourGrid* m_grid = nullptr;
};

void fillColourMenu(QMenu* menu, const std::wstring& automatic)
{
    TxFormControl state;
    state.text = automatic;
    fillColourMenu(menu, state);
}

// A combo box that tells the form before its list drops down and when it takes the focus.
class TxQtComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> droppingDown, focused;

    void showPopup() override
    {
        if (droppingDown)
            droppingDown();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QComboBox::focusInEvent(event);
        if (focused)
            focused();
    }
};

QToolButton* colourButton(const TxFormEntry& entry, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* menu = new QMenu(button);
    fillColourMenu(menu, entry.text);
    button->setMenu(menu);
    return button;
}

// The palette a colour button's popup offers, as a property of the button, and whether the
// form was told its popup is open.
constexpr const char* kPaletteProperty = "txPalette";
constexpr const char* kPopupOpenProperty = "txPopupOpen";
constexpr const char* kColourDialogProperty = "txColourDialog";
constexpr const char* kImageProperty = "txImage";
constexpr const char* kOwnLookProperty = "txOwnLook";
// Set on an edit while what was just typed into it goes to the form: the form may format the
// value it keeps, but the text being typed stays as typed.
constexpr const char* kTypingProperty = "txTyping";
constexpr const char* kCaretRequestProperty = "txCaretRequest";
constexpr const char* kFocusRequestProperty = "txFocusRequest";

QToolButton* menuButton(const TxFormEntry& entry, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(txToQt(entry.text));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    return button;
}


// An edit of a form: Enter finishes its typing, and presses OK unless the form acts on it
// there.
class TxQtFormEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<bool()> enterPressed;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && enterPressed && enterPressed())
            event->accept();
    }
};

// An edit with its browse button; the edit carries the control's id.
QWidget* browseEdit(const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* edit = new TxQtFormEdit(box);
    edit->setObjectName(name);
    edit->setMinimumWidth(200);
    row->addWidget(edit, 1);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("..."));
    button->setObjectName(kBrowseButton);
    row->addWidget(button);
    return box;
}

// A key-capture field: every key pressed in it goes to the dialog as its virtual-key code
// and nothing is typed, pasted or dropped; Enter, Escape and Tab stay the dialog's (OK,
// Cancel, the next control).
class TxQtKeyCapture : public QLineEdit {
public:
    explicit TxQtKeyCapture(QWidget* parent) : QLineEdit(parent)
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
    }
    std::function<void(UINT)> pressed;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: event->ignore(); return;
        default: break;
        }
        event->accept();
        if (pressed)
            pressed(static_cast<UINT>(txVirtualKey(event->key(), event->modifiers())));
    }
    void inputMethodEvent(QInputMethodEvent* event) override { event->ignore(); }
};

// A child form inside a form: its controls laid out in a grid of its own, each shown from
// the child's state and handing what the user does to the child.
class TxQtChildForm : public QWidget {
public:
    TxQtChildForm(TxDialogForm& child, QWidget* parent) : QWidget(parent), m_child(child)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(txLayOutForm(child, this, &m_widgets));
        layout->addStretch();
    }
    void ShowStates()
    {
        for (const auto& [id, widget] : m_widgets)
            txShowFormControl(widget, m_child.FormState(id));
    }
    // shown: the host's, which shows this form's states again too
    void Connect(QObject* context, const std::function<void()>& shown)
    {
        for (const auto& [id, widget] : m_widgets)
            txConnectFormControl(widget, id, m_child, context, shown);
    }

protected:
    // what the child's widgets leave of a key comes here on its way to the window
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool closing = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        if (closing && m_child.FormKeepsEnterAndEscape())
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }

private:
    TxDialogForm& m_child;
    TxFormWidgets m_widgets;
};

// Whether the buttons are one choice: at most one of them checked. Radio buttons that follow
// each other in a form with two checked are choices the form does not tell apart.
bool oneChoice(const QButtonGroup* group)
{
    if (!group)
        return false;
    const QList<QAbstractButton*> buttons = group->buttons();
    return std::count_if(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isChecked(); }) <= 1;
}

// A radio button of a group of buttons that follow each other in the form: the group is one
// Tab stop (its checked button), the arrow keys move to the group's next or previous button and
// click it, as in the desktop's dialogs. The dialog's click decides which button is checked.
// Buttons of several choices (two checked) stay a Tab stop each.
class TxQtRadioButton : public QRadioButton {
public:
    TxQtRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) { setAutoExclusive(false); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        if (oneChoice(group()))
            QRadioButton::focusInEvent(event); // the group's Tab stop moves here
        else
            QWidget::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        if (!oneChoice(group()) || (!forward && key != Qt::Key_Up && key != Qt::Key_Left)) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        const QList<QAbstractButton*> buttons = group()->buttons();
        const qsizetype count = buttons.size();
        const qsizetype at = buttons.indexOf(this);
        for (qsizetype step = 1; step < count; ++step) {
            QAbstractButton* next = buttons[(at + (forward ? step : count - step)) % count];
            if (next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::OtherFocusReason);
                next->click();
                break;
            }
        }
        event->accept();
    }
};

QWidget* kindWidget(const TxFormEntry& entry, QWidget* parent, TxDialogForm& form)
{
    const QString text = txToQt(entry.text);
    switch (entry.kind) {
    case TxFormKind::Edit: {
        // a layout short of room squeezes its edits first: never below a whole number's room
        auto* edit = new TxQtFormEdit(parent);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000.000")) + 12);
        return edit;
    }
    case TxFormKind::KeyCapture: return new TxQtKeyCapture(parent);
    case TxFormKind::CheckBox: return new QCheckBox(text, parent);
    case TxFormKind::RadioButton: return new TxQtRadioButton(text, parent);
    case TxFormKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false); // Enter stays OK's
        return button;
    }
    case TxFormKind::Label: return new QLabel(text, parent);
    case TxFormKind::GroupBox: {
        auto* box = new QGroupBox(text, parent);
        new QGridLayout(box);
        return box;
    }
    case TxFormKind::ComboDropDown:
    case TxFormKind::ComboDropList: {
        auto* combo = new TxQtComboBox(parent);
        combo->setEditable(entry.kind == TxFormKind::ComboDropDown);
        combo->setInsertPolicy(QComboBox::NoInsert); // the list is the dialog's
        combo->setMinimumContentsLength(12);
        return combo;
    }
    case TxFormKind::Spin: return new QSpinBox(parent);
    case TxFormKind::Slider: {
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setMinimumWidth(150);
        return slider;
    }
    case TxFormKind::BrowseEdit: return browseEdit(QString::number(entry.id), parent);
    case TxFormKind::List:
        if (CTxListCtrlEx* list = form.FormList(entry.id)) {
            auto* view = new TxQtListView(*list, parent);
            view->SetSizedToColumns(true);
            return view;
        }
        break;
    case TxFormKind::CheckTree:
        if (CTreeCtrl* tree = form.FormTree(entry.id))
            return txTreeWidget(*tree, parent);
        break;
    case TxFormKind::Tab: {
        auto* tabs = new QTabBar(parent);
        tabs->setExpanding(false);
        return tabs;
    }
    case TxFormKind::Image: {
        auto* image = new QLabel(parent);
        image->setMinimumSize(16, 16);
        return image;
    }
    case TxFormKind::ColorButton: return colourButton(entry, parent);
    case TxFormKind::ColourGrid: return new TxQtColourGridHost(parent);
    case TxFormKind::MenuButton: return menuButton(entry, parent);
    case TxFormKind::Preview: return new TxQtPreviewHost(entry.id, txToQt(entry.text), form, parent);
    case TxFormKind::ChildForm:
        if (TxDialogForm* child = form.FormChild(entry.id))
            return new TxQtChildForm(*child, parent);
        break;
    }
    return new QWidget(parent);
}

bool holds(const TxFormEntry& box, const TxFormEntry& entry)
{
    return &box != &entry && entry.row >= box.row && entry.row < box.row + box.rowSpan && entry.column >= box.column &&
           entry.column < box.column + box.columnSpan;
}

// The innermost group box whose cells hold the entry's cell; null for none.
const TxFormEntry* holderOf(const std::vector<TxFormEntry>& entries, const TxFormEntry& entry)
{
    const TxFormEntry* holder = nullptr;
    for (const TxFormEntry& box : entries) {
        if (box.kind != TxFormKind::GroupBox || box.page != entry.page || !holds(box, entry))
            continue;
        if (!holder || holds(*holder, box))
            holder = &box;
    }
    return holder;
}

// The group's Tab stop on its checked button (the first without one), unless the focus is in
// the group already; several choices keep a Tab stop on each button.
void keepTabStop(const QButtonGroup& group)
{
    const QList<QAbstractButton*> buttons = group.buttons();
    if (buttons.isEmpty() || buttons.contains(qobject_cast<QAbstractButton*>(QApplication::focusWidget())))
        return;
    const bool one = oneChoice(&group);
    const auto checked = std::find_if(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isChecked(); });
    const QAbstractButton* stop = checked != buttons.end() ? *checked : buttons.front();
    for (QAbstractButton* button : buttons)
        button->setFocusPolicy(!one || button == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// Radio buttons that follow each other on one page and in one box are a group of their own.
void groupRadioButtons(const std::vector<TxFormEntry>& entries, const std::vector<QWidget*>& made, QWidget* parent)
{
    QButtonGroup* group = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool radio = entries[i].kind == TxFormKind::RadioButton;
        const bool follows = i > 0 && entries[i - 1].kind == TxFormKind::RadioButton &&
                             entries[i - 1].page == entries[i].page &&
                             holderOf(entries, entries[i - 1]) == holderOf(entries, entries[i]);
        if (!radio) {
            group = nullptr;
            continue;
        }
        if (!group || !follows) {
            group = new QButtonGroup(parent);
            group->setExclusive(false);
        }
        group->addButton(static_cast<QAbstractButton*>(made[i]));
    }
}

} // namespace

QGridLayout* txLayOutForm(TxDialogForm& form, QWidget* parent, TxFormWidgets* widgets)
{
    const std::vector<TxFormEntry> entries = form.FormEntries();
    auto* grid = new QGridLayout;
    std::vector<QWidget*> made;
    for (const TxFormEntry& entry : entries) {
        QWidget* widget = kindWidget(entry, parent, form);
        widget->setProperty(kKindProperty, static_cast<int>(entry.kind));
        if (entry.kind != TxFormKind::BrowseEdit)
            widget->setObjectName(QString::number(entry.id));
        made.push_back(widget);
        widgets->emplace_back(entry.id, widget);
    }
    // each tab control that holds pages: a stack of page forms below its row of tabs
    std::map<const TxFormEntry*, QStackedWidget*> stacks;
    for (const TxFormEntry& entry : entries) {
        if (const TxFormEntry* tab = TxFormTabOf(entries, entry)) {
            QStackedWidget*& stack = stacks[tab];
            if (!stack) {
                stack = new QStackedWidget(parent);
                made[tab - entries.data()]->setProperty(kPagesProperty, QVariant::fromValue<QObject*>(stack));
                grid->addWidget(stack, tab->row + 1, tab->column, std::max(tab->rowSpan - 1, 1), tab->columnSpan);
            }
            while (stack->count() <= entry.page) {
                auto* page = new QWidget(stack);
                page->setLayout(new QGridLayout);
                stack->addWidget(page);
            }
        }
    }
    // group boxes first, so that what they hold finds their grids
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return entries[i].kind == TxFormKind::GroupBox; });
    for (size_t i : order) {
        const TxFormEntry& entry = entries[i];
        const TxFormEntry* holder = holderOf(entries, entry);
        QGridLayout* into = grid;
        int row = entry.row, column = entry.column;
        int rowSpan = entry.rowSpan;
        if (holder) {
            into = static_cast<QGridLayout*>(made[holder - entries.data()]->layout());
            row -= holder->row;
            column -= holder->column;
        } else if (const TxFormEntry* tab = TxFormTabOf(entries, entry)) {
            into = static_cast<QGridLayout*>(stacks[tab]->widget(entry.page)->layout());
            row -= tab->row + 1;
            column -= tab->column;
        }
        if (stacks.count(&entry))
            rowSpan = 1; // the pages take the rows below the tabs
        if (TxFormHasLabel(entry)) {
            auto* label = new QLabel(txToQt(entry.text), parent);
            label->setBuddy(made[i]);
            into->addWidget(label, row, column++);
        }
        into->addWidget(made[i], row, column, rowSpan, entry.columnSpan);
    }
    groupRadioButtons(entries, made, parent);
    return grid;
}

namespace {

QStringList qtItems(const std::vector<std::wstring>& items)
{
    QStringList list;
    for (const std::wstring& item : items)
        list << txToQt(item);
    return list;
}

// The kinds added after the first ones; false for a widget of another kind.
bool showLaterKind(QWidget* widget, const TxFormControl& state)
{
    switch (kindOf(widget)) {
    case TxFormKind::List:
        if (auto* view = dynamic_cast<TxQtListView*>(widget))
            view->Refresh();
        return true;
    case TxFormKind::CheckTree: {
        auto* tree = static_cast<QTreeWidget*>(widget);
        if (CTreeCtrl* shown = txTreeOf(tree))
            txShowTree(tree, *shown);
        return true;
    }
    case TxFormKind::Tab: {
        auto* tabs = static_cast<QTabBar*>(widget);
        const QStringList items = qtItems(state.items);
        QStringList shown;
        for (int i = 0; i < tabs->count(); ++i)
            shown << tabs->tabText(i);
        if (shown != items) {
            while (tabs->count())
                tabs->removeTab(0);
            for (const QString& item : items)
                tabs->addTab(item);
        }
        tabs->setCurrentIndex(state.selection);
        if (auto* stack = qobject_cast<QStackedWidget*>(tabs->property(kPagesProperty).value<QObject*>()))
            stack->setCurrentIndex(state.selection);
        return true;
    }
    case TxFormKind::Image: {
        auto* image = static_cast<QLabel*>(widget);
        if (state.image)
            image->setPixmap(txPixmapOf(*state.image));
        else
            image->clear();
        return true;
    }
    case TxFormKind::ColorButton: {
        auto* button = static_cast<QToolButton*>(widget);
        QVariantList palette;
        for (COLORREF c : state.palette)
            palette << static_cast<qlonglong>(c);
        palette << state.numbered << static_cast<qlonglong>(state.color) << state.columns << txToQt(state.text)
                << txToQt(state.otherText) << state.cellTooltips << state.selection
                << static_cast<qlonglong>(state.automaticColor);
        if (button->property(kPaletteProperty).toList() != palette) {
            button->setProperty(kPaletteProperty, palette);
            fillColourMenu(button->menu(), state);
        }
        const bool numbered = state.numbered && state.color != kAutomatic && state.selection >= 0 &&
                              state.selection < static_cast<int>(state.palette.size());
        const COLORREF shown = state.color == kAutomatic ? state.automaticColor : state.color;
        button->setIcon(numbered ? numberedSwatch(state.color, state.selection + 1) : swatch(shown));
        button->setText(state.color == kAutomatic ? txToQt(state.text) : QString());
        return true;
    }
    case TxFormKind::ColourGrid:
        if (auto* grid = dynamic_cast<TxQtColourGridHost*>(widget))
            grid->Show(state);
        return true;
    case TxFormKind::MenuButton: {
        QMenu* menu = static_cast<QToolButton*>(widget)->menu();
        const QStringList items = qtItems(state.items);
        QStringList shown;
        for (QAction* action : menu->actions())
            shown << action->text();
        if (shown != items) {
            menu->clear();
            for (qsizetype i = 0; i < items.size(); ++i)
                menu->addAction(items[i])->setData(static_cast<int>(i));
        }
        return true;
    }
    case TxFormKind::Preview: widget->update(); return true;
    case TxFormKind::ChildForm:
        if (auto* child = dynamic_cast<TxQtChildForm*>(widget))
            child->ShowStates();
        return true;
    default: return false;
    }
}

// A label with a look of its own takes its font and colours; one that had it and has it no
// more goes back to the window's.
void showLabelLook(QLabel& label, const TxFormControl& state)
{
    const bool own = !state.fontFace.empty() || state.fontPoints > 0 || state.textColor != kAutomatic ||
                     state.backColor != kAutomatic;
    if (!own && !label.property(kOwnLookProperty).toBool())
        return;
    label.setProperty(kOwnLookProperty, own);
    const QWidget* window = label.parentWidget();
    QFont font = window ? window->font() : QApplication::font();
    if (!state.fontFace.empty())
        font.setFamily(txToQt(state.fontFace));
    if (state.fontPoints > 0)
        font.setPointSize(state.fontPoints);
    label.setFont(font);
    QPalette palette = window ? window->palette() : QApplication::palette();
    if (state.textColor != kAutomatic)
        palette.setColor(QPalette::WindowText, qtColor(state.textColor));
    if (state.backColor != kAutomatic)
        palette.setColor(QPalette::Window, qtColor(state.backColor));
    label.setPalette(palette);
    label.setAutoFillBackground(state.backColor != kAutomatic);
}

} // namespace

void txUnblockNativeChildrenOnceShown(QWidget& window)
{
    QTimer::singleShot(0, &window, [&window] {
        if (!window.isVisible())
            return;
        QWidget* focused = window.focusWidget();
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->internalWinId() && !child->isHidden()) {
                child->hide(); // its native descendants go and come back with it
                child->show();
            }
        if (focused)
            focused->setFocus();
    });
}

void txShowFormControl(QWidget* widget, const TxFormControl& state)
{
    const QSignalBlocker quiet(widget);
    widget->setEnabled(state.enabled);
    if (const QString tip = txToQt(state.tooltip); widget->toolTip() != tip)
        widget->setToolTip(tip);
    if (widget->isHidden() == state.visible) {
        // A child form about to be shown takes its controls' states first: showing a widget
        // lays its window out at once, and rows the form no longer shows would stretch the
        // window, which never shrinks back.
        if (auto* child = dynamic_cast<TxQtChildForm*>(widget); child && state.visible)
            child->ShowStates();
        widget->setVisible(state.visible);
        // a hidden value takes its label with it
        if (QWidget* parent = widget->parentWidget())
            for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->buddy() == widget)
                    label->setVisible(state.visible);
    }
    if (showLaterKind(widget, state))
        return;
    const QString text = txToQt(state.text);
    QToolButton* browse = widget->findChild<QToolButton*>(kBrowseButton, Qt::FindDirectChildrenOnly);
    QLineEdit* edit = browse ? widget->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(widget);
    if (edit) {
        const QSignalBlocker quietEdit(edit);
        edit->setReadOnly(state.readOnly);
        edit->setMaxLength(state.maxChars > 0 ? state.maxChars : 32767);
        if (edit->text() != text && !edit->property(kTypingProperty).toBool())
            edit->setText(text);
        // the dialog sends the user back into the field (a value it put right): once per request
        if (edit->property(kFocusRequestProperty).toUInt() != state.focusRequest) {
            edit->setProperty(kFocusRequestProperty, state.focusRequest);
            edit->setFocus(Qt::OtherFocusReason);
        }
        // the dialog placed the caret (after text it inserted, say): shown once per request
        if (edit->property(kCaretRequestProperty).toUInt() != state.caretRequest && state.selectionStart >= 0) {
            edit->setProperty(kCaretRequestProperty, state.caretRequest);
            const int end = std::max(state.selectionStart, state.selectionEnd);
            if (end > state.selectionStart)
                edit->setSelection(state.selectionStart, end - state.selectionStart);
            else
                edit->setCursorPosition(state.selectionStart);
        }
        if (browse)
            browse->setEnabled(!state.readOnly);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
        button->setChecked(state.checked);
        if (const QButtonGroup* group = button->group())
            keepTabStop(*group);
        // a check box's picture follows its state: set again only when the dialog gave another
        const auto shownImage = static_cast<qulonglong>(reinterpret_cast<uintptr_t>(state.image.get()));
        if (button->property(kImageProperty).toULongLong() != shownImage) {
            button->setProperty(kImageProperty, shownImage);
            button->setIcon(state.image ? QIcon(txPixmapOf(*state.image)) : QIcon());
        }
    } else if (auto* push = qobject_cast<QPushButton*>(widget)) {
        // a push button's image is its icon beside the caption
        if (state.image && push->icon().isNull())
            push->setIcon(QIcon(txPixmapOf(*state.image)));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // what is being typed into an editable combo box stays, whatever its list shows
        QLineEdit* typedInto = combo->isEditable() && combo->lineEdit()->property(kTypingProperty).toBool()
                                   ? combo->lineEdit()
                                   : nullptr;
        const QString typed = typedInto ? typedInto->text() : QString();
        const int cursor = typedInto ? typedInto->cursorPosition() : 0;
        QStringList items;
        for (const std::wstring& item : state.items)
            items << txToQt(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(state.selection);
        if (typedInto) {
            if (typedInto->text() != typed)
                typedInto->setText(typed);
            typedInto->setCursorPosition(cursor);
        } else if (combo->isEditable() && combo->currentText() != text) {
            combo->setEditText(text);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setRange(state.lower, state.upper);
        spin->setValue(state.position);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        slider->setRange(state.lower, state.upper);
        slider->setValue(state.position);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!text.isEmpty())
            label->setText(text);
        showLabelLook(*label, state);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !text.isEmpty()) {
        box->setTitle(text);
    }
}

void txConnectFormControl(QWidget* widget, UINT id, TxDialogForm& form, QObject* context,
                          const std::function<void()>& shown)
{
    const auto clicked = [&form, shown, id] {
        txRunWithHeldModifiers([&form, id] { form.FormClicked(id); });
        shown();
    };
    const auto typedInto = [&form, shown, id](QLineEdit* edit) {
        return [&form, shown, id, edit = QPointer<QLineEdit>(edit)](const QString& text) {
            edit->setProperty(kTypingProperty, true);
            form.FormTyped(id, txFromQt(text));
            shown();
            if (!edit)
                return;
            edit->setProperty(kTypingProperty, false);
            // a form that corrects what was typed (the calculator's rules) shows its correction,
            // the caret moved by what the correction added or took away; a plain field keeps the
            // typed text and the caret where it is
            const TxFormControl state = form.FormState(id);
            const QString kept = txToQt(state.text);
            if (state.correctsTyping && kept != edit->text()) {
                const int caret = edit->cursorPosition() + static_cast<int>(kept.size() - edit->text().size());
                const QSignalBlocker quietEdit(edit);
                edit->setText(kept);
                edit->setCursorPosition(std::clamp(caret, 0, static_cast<int>(kept.size())));
            }
        };
    };
    // The form answers typing as it goes, but a text it set meanwhile (a value it formatted
    // or refused) waits while the user types: Enter or leaving the field shows it.
    const auto connectTyping = [&typedInto, &form, id, shown, context](QLineEdit* edit) {
        QObject::connect(edit, &QLineEdit::textEdited, context, typedInto(edit));
        QObject::connect(edit, &QLineEdit::editingFinished, context, [&form, id, shown, edit = QPointer<QLineEdit>(edit)] {
            if (!edit || !edit->window()->isVisible())
                return;
            form.FormCommitted(id);
            shown();
        });
        if (auto* ours = dynamic_cast<TxQtFormEdit*>(edit))
            ours->enterPressed = [&form, id, shown] {
                if (!form.FormEnterPressed(id))
                    return false;
                shown();
                return true;
            };
    };
    const auto moved = [&form, shown, id](int position) {
        form.FormMoved(id, position);
        shown();
    };
    const auto chosen = [&form, shown, id](int index) {
        form.FormSelected(id, index);
        shown();
    };
    if (auto* preview = dynamic_cast<TxQtPreviewHost*>(widget)) {
        // a click may change the form's other controls: they are shown again after it
        preview->clicked = [&form, shown, id](int x, int y) {
            form.FormPreviewClicked(id, x, y);
            shown();
        };
        return;
    }
    switch (kindOf(widget)) {
    case TxFormKind::CheckTree: {
        auto* tree = static_cast<QTreeWidget*>(widget);
        QObject::connect(tree, &QTreeWidget::itemChanged, context,
                         [&form, shown, id](QTreeWidgetItem* item, int) {
                             form.FormTreeChecked(id, txTreeItemOf(item), item->checkState(0) == Qt::Checked);
                             shown();
                         });
        QObject::connect(tree, &QTreeWidget::currentItemChanged, context,
                         [&form, shown, id](QTreeWidgetItem* item, QTreeWidgetItem*) {
                             form.FormTreeSelected(id, txTreeItemOf(item));
                             shown();
                         });
        QObject::connect(tree, &QTreeWidget::itemDoubleClicked, context,
                         [&form, shown, id](QTreeWidgetItem* item, int) {
                             form.FormTreeDoubleClicked(id, txTreeItemOf(item));
                             shown();
                         });
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(tree, &QWidget::customContextMenuRequested, context,
                         [&form, shown, id, tree](const QPoint& at) {
                             if (QTreeWidgetItem* item = tree->itemAt(at)) {
                                 form.FormTreeRightClicked(id, txTreeItemOf(item));
                                 shown();
                             }
                         });
        return;
    }
    case TxFormKind::Tab: QObject::connect(static_cast<QTabBar*>(widget), &QTabBar::tabBarClicked, context, chosen); return;
    case TxFormKind::MenuButton:
        QObject::connect(static_cast<QToolButton*>(widget)->menu(), &QMenu::triggered, context,
                         [chosen](QAction* action) { chosen(action->data().toInt()); });
        return;
    case TxFormKind::ColorButton: {
        // The form hears the popup open and close. The menu hides before its choice is
        // reported, so the close is told after the choice: a choice tells it itself, and a
        // close without one (Esc, a click outside) is told once the menu's events are done.
        auto* button = static_cast<QToolButton*>(widget);
        QMenu* menu = button->menu();
        const auto closed = [&form, shown, id, button] {
            if (!button->property(kPopupOpenProperty).toBool())
                return;
            button->setProperty(kPopupOpenProperty, false);
            form.FormPopup(id, false);
            shown();
        };
        QObject::connect(menu, &QMenu::aboutToShow, context, [&form, shown, id, button] {
            button->setProperty(kPopupOpenProperty, true);
            form.FormPopup(id, true);
            shown();
        });
        QObject::connect(menu, &QMenu::aboutToHide, context, [closed, button] {
            if (!button->property(kColourDialogProperty).toBool())
                closed();
        }, Qt::QueuedConnection);
        QObject::connect(menu, &QMenu::triggered, context, [&form, shown, id, button, closed](QAction* action) {
            COLORREF colour = static_cast<COLORREF>(action->data().toLongLong());
            if (action->data().toLongLong() == kOtherColours) {
                // the colour dialog runs its own events: the popup stays open for the form
                // until the dialog is answered
                button->setProperty(kColourDialogProperty, true);
                const QColor picked = QColorDialog::getColor(Qt::white, button, QString(),
                                                             QColorDialog::DontUseNativeDialog);
                button->setProperty(kColourDialogProperty, false);
                if (!picked.isValid()) {
                    closed();
                    return;
                }
                colour = RGB(picked.red(), picked.green(), picked.blue());
            }
            if (const QVariant position = action->property(kPositionProperty); position.isValid())
                form.FormSelected(id, position.toInt());
            form.FormColored(id, colour);
            closed();
            shown();
        });
        return;
    }
    case TxFormKind::ColourGrid:
        if (auto* grid = dynamic_cast<TxQtColourGridHost*>(widget))
            grid->chosen = [&form, shown, id, grid](qlonglong chosen) {
                COLORREF colour = static_cast<COLORREF>(chosen);
                if (chosen == kOtherColours) {
                    const QColor picked =
                        QColorDialog::getColor(Qt::white, grid, QString(), QColorDialog::DontUseNativeDialog);
                    if (!picked.isValid())
                        return;
                    colour = RGB(picked.red(), picked.green(), picked.blue());
                }
                form.FormColored(id, colour);
                shown();
            };
        return;
    case TxFormKind::List:
        // the list talks to its control; what a click changed elsewhere in the form is shown
        if (auto* view = dynamic_cast<TxQtListView*>(widget))
            view->m_afterInput = shown;
        return;
    case TxFormKind::ChildForm:
        if (auto* child = dynamic_cast<TxQtChildForm*>(widget))
            child->Connect(context, shown);
        return;
    case TxFormKind::Image:
    case TxFormKind::Preview: return; // they take no input
    default: break;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (auto* ours = dynamic_cast<TxQtComboBox*>(combo)) {
            ours->droppingDown = [&form, shown, id] {
                form.FormDroppedDown(id);
                shown();
            };
            ours->focused = [&form, shown, id] {
                form.FormFocused(id);
                shown();
            };
        }
        QObject::connect(combo, &QComboBox::activated, context, [&form, shown, id](int index) {
            form.FormSelected(id, index);
            shown();
        });
        if (combo->lineEdit())
            connectTyping(combo->lineEdit());
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        QObject::connect(spin, &QSpinBox::valueChanged, context, moved);
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QObject::connect(slider, &QSlider::valueChanged, context, moved);
    } else if (auto* capture = dynamic_cast<TxQtKeyCapture*>(widget)) {
        capture->pressed = [&form, shown, id](UINT key) {
            form.FormKeyPressed(id, key);
            shown();
        };
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connectTyping(edit);
        const auto caretMoved = [&form, id, edit = QPointer<QLineEdit>(edit)] {
            if (!edit)
                return;
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            form.FormCaretMoved(id, start, edit->hasSelectedText() ? edit->selectionEnd() : start);
        };
        // typing over a selection drops it without a selection change: the typing tells too
        QObject::connect(edit, &QLineEdit::textEdited, context, caretMoved);
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, context, caretMoved);
        QObject::connect(edit, &QLineEdit::selectionChanged, context, caretMoved);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, context, clicked);
    } else if (auto* browse = widget->findChild<QToolButton*>(kBrowseButton, Qt::FindDirectChildrenOnly)) {
        connectTyping(widget->findChild<QLineEdit*>());
        QObject::connect(browse, &QToolButton::clicked, context, clicked);
    }
}
