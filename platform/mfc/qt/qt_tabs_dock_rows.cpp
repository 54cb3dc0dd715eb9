// A tabs dock's list rows in their pane's colours, and files dropped on the dock.
#include "mfc/qt/qt_tabs_dock_rows.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "mfc/qt/qt_text.h"

namespace {

constexpr int kSelectedBackRole = Qt::UserRole + 1, kSelectedTextRole = Qt::UserRole + 2;

bool isSet(COLORREF c) { return c != kTxListColorUnset; }

// An unset colour becomes an invalid QVariant, which leaves the role empty so that the style's own
// colour shows.
QVariant colourOf(COLORREF c) { return isSet(c) ? QVariant(QColor(GetRValue(c), GetGValue(c), GetBValue(c))) : QVariant(); }

// Writes all four colour roles each time, since items are reused: a colour the new look lacks must
// not linger from the old one.
void showLook(QTableWidgetItem& item, const TxDockRow::Look& look)
{
    item.setData(Qt::BackgroundRole, colourOf(look.normal.back));
    item.setData(Qt::ForegroundRole, colourOf(look.normal.text));
    item.setData(kSelectedBackRole, colourOf(look.selected.back));
    item.setData(kSelectedTextRole, colourOf(look.selected.text));
    QFont font = item.font();
    font.setBold(look.bold);
    item.setFont(font);
}

} // namespace

void TxQtRowLookDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // Has to run first: it fills in the state tested below and the rest of the option, and the
    // colours are then laid over its palette.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    // The two colours are independent; an item may set one and keep the style's other.
    if (const QVariant back = index.data(kSelectedBackRole); back.isValid())
        option->palette.setColor(QPalette::Highlight, back.value<QColor>());
    if (const QVariant text = index.data(kSelectedTextRole); text.isValid())
        option->palette.setColor(QPalette::HighlightedText, text.value<QColor>());
}

void txShowDockRow(QTableWidget& list, int row, const TxDockRow& shown)
{
    for (int column = 0; column < 2; ++column) {
        const QString text = txToQt(column == 0 ? shown.name : shown.value);
        // The row must already exist in the list. Its items are made on the first call, when the
        // list takes ownership, and reused later, with the text touched only if it differs.
        QTableWidgetItem* item = list.item(row, column);
        if (!item) {
            item = new QTableWidgetItem(text);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            list.setItem(row, column, item);
        } else if (item->text() != text) {
            item->setText(text);
        }
        showLook(*item, column == 0 ? shown.nameLook : shown.valueLook);
    }
}

std::vector<std::wstring> txDraggedFiles(const QMimeData* data)
{
    std::vector<std::wstring> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        files.push_back(txFromQt(url.toLocalFile()));
    }
    return files;
}

TxQtFileDrop::TxQtFileDrop(QWidget& widget, std::function<void(const std::vector<std::wstring>&)> dropped)
    : QObject(&widget), m_widget(widget), m_dropped(std::move(dropped))
{
    // The filter is a child of the widget and is destroyed with it, at which point Qt drops it
    // from the application's filters.
    widget.setAcceptDrops(true);
    // Qt hands a drag to the innermost widget that takes drops (a program's text takes
    // dragged text) and never on to its parents: the drags are watched before any of them.
    qApp->installEventFilter(this);
}

bool TxQtFileDrop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    auto* target = qobject_cast<QWidget*>(watched);
    // The filter sees every event of the application, so the cheap test of the type comes first.
    // Only the widget itself and what lies inside it count as targets.
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !target ||
        (target != &m_widget && !m_widget.isAncestorOf(target)))
        return QObject::eventFilter(watched, event);
    // Drag enter and drag move events derive from QDropEvent, so the cast holds for all three
    // types.
    auto* drop = static_cast<QDropEvent*>(event);
    std::vector<std::wstring> files = txDraggedFiles(drop->mimeData());
    // A drag without usable files goes on to the widget under the mouse, so dragging text still
    // works there.
    if (files.empty())
        return QObject::eventFilter(watched, event);
    // Enter and move have to be accepted as well, or Qt would never deliver the drop. Copy tells
    // the source to keep its files, where a move could make it remove them.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // opened after the drop has ended: opening may ask whether to save the program first
    if (type == QEvent::Drop)
        QTimer::singleShot(0, this, [this, files = std::move(files)] { m_dropped(files); });
    // Stops the event here, so a text field inside the dock does not take the files as text.
    return true;
}
