// The list's model, editors and view, the tree's widget and the preview's host.
#include "mfc/qt/qt_form_views.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "mfc/qt/qt_caption_wnd.h"
#include "mfc/qt/qt_text.h"
#include "mfc/qt/x11_window_surface.h"
#include "string_table.h"

namespace {

// Shows the form's list, tree and preview controls in Qt widgets and hands the user's input back
// to them. The controls own the data: the list's model reads cells from CTxListCtrlEx on demand,
// and its view passes clicks, keys, drags and scrolling to the list, then refreshes from it. An
// edit starts in the list, which opens an editor state; the view finds that state, the delegate
// builds a widget for it, and the result is written back before the list is told that the edit
// ended. Tree rows carry the handles of their items, so a row can be traced back to the tree. The
// preview gives the form a native surface to draw on, and maps clicks to that surface's pixels.
QColor qtColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Alpha is dropped: a COLORREF has room for red, green and blue alone.
COLORREF colorOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
// An unset colour means that the cell states no wish, so callers fall back to another colour or to
// the view's own.
bool isSet(COLORREF c) { return c != kTxListColorUnset; }
// Rows a list's columns are fitted to: a long list is not read through for it.
constexpr int kFitRows = 200;
// Room a fitted column keeps beyond its widest text, so that no text touches its edge.
constexpr int kFitRoom = 4;

QIcon swatch(COLORREF c)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(qtColor(c));
    return QIcon(pixmap);
}

// The colours a colour cell offers when its column names none.
const std::vector<COLORREF>& defaultColours()
{
    static const std::vector<COLORREF> colours{0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000080, 0x0000FF,
                                               0x008080, 0x00FFFF, 0x008000, 0x00FF00, 0x808000, 0xFFFF00,
                                               0x800000, 0xFF0000, 0x800080, 0xFF00FF};
    return colours;
}

// Negative, while a colour entry's data is an unsigned COLORREF widened to qlonglong. Looking up a
// colour with findData therefore cannot land on this entry.
constexpr int kOtherColours = -2; // the item data of the combo's last entry

// Builds the combo for a colour cell and leaves the cell's present colour chosen, so that
// committing without a new choice writes the same colour back. The item data holds the colour; the
// label is for reading.
QComboBox* colourEditor(const TxListEditorState& state, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    const std::vector<COLORREF>& colours = state.palette.empty() ? defaultColours() : state.palette;
    // A COLORREF keeps red in its lowest byte, while the label is written red first: 0x0000FF
    // gives GetRValue 255 and the label "#FF0000".
    for (COLORREF c : colours)
        combo->addItem(swatch(c), QString::asprintf("#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c)),
                       static_cast<qlonglong>(c));
    std::wstring other;
    AfxLoadString(IDS_LIST_OTHER_COLORS, other);
    combo->addItem(txToQt(other) + QStringLiteral("..."), kOtherColours);
    // The lookup uses the same qlonglong type the entries were stored with, so the values compare
    // as equal numbers.
    const int current = combo->findData(static_cast<qlonglong>(state.color));
    if (current >= 0) {
        combo->setCurrentIndex(current);
    } else { // the cell's own colour first
        combo->insertItem(0, swatch(state.color), QString(), static_cast<qlonglong>(state.color));
        combo->setCurrentIndex(0);
    }
    return combo;
}

} // namespace

// Copies an icon pixel by pixel into a pixmap. The colours must hold width times height entries,
// row after row from the top.
QPixmap txPixmapOf(const TxIcon& icon)
{
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            // Index of the pixel in the row-by-row arrays: in an icon 16 wide, x 3 and y 2 give 2
            // * 16 + 3 = 35.
            const size_t at = static_cast<size_t>(y) * icon.width + x;
            const COLORREF c = icon.colour[at];
            // The alpha array may be empty or shorter than the colours; pixels beyond its end are
            // drawn opaque.
            const int alpha = at < icon.alpha.size() ? icon.alpha[at] : 255;
            image.setPixel(x, y, qRgba(GetRValue(c), GetGValue(c), GetBValue(c), alpha));
        }
    return QPixmap::fromImage(image);
}

// ---- TxQtListModel --------------------------------------------------------------------

int TxQtListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

// Cells have no children, so a valid parent reports none, as Qt expects of a table. The count is
// the one taken at the last Refresh, not the list's count at this moment.
int TxQtListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

// Keeps the last cell asked for, because a view asks for many roles of one cell in a row and the
// list should work out the cell once. The reference points at that single slot: a call for another
// cell overwrites what it shows. Refresh and the tool tip role empty the slot by setting the row
// to -1.
const TXLISTCELLINFO& TxQtListModel::Cell(int row, int column) const
{
    if (row != m_cachedRow || column != m_cachedColumn) {
        m_cached = m_list.GetCellInfo(row, column);
        m_cachedRow = row;
        m_cachedColumn = column;
    }
    return m_cached;
}

QVariant TxQtListModel::data(const QModelIndex& index, int role) const
{
    // The bounds are the model's own counts, so an index kept from before a shrinking refresh
    // yields an empty value instead of reaching the list.
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    const TXLISTCELLINFO& cell = Cell(index.row(), index.column());
    // Push buttons share bButton with check boxes but get no check mark; flags() makes the same
    // distinction.
    const bool checkBox = cell.bButton && !cell.bPushButton;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return txToQt(cell.strText);
    case Qt::ToolTipRole: {
        const std::wstring tip = m_list.GetCellTip(index.row(), index.column());
        m_cachedRow = -1; // that was a question of its own
        return tip.empty() ? QVariant() : QVariant(txToQt(tip));
    }
    case Qt::CheckStateRole:
        return checkBox ? QVariant((cell.nButtonState & DFCS_CHECKED) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::BackgroundRole: {
        // A disabled cell uses its disabled background if one is set and otherwise its normal one.
        // If that is unset too, the empty value leaves the background to the view.
        const COLORREF back = !cell.bEnabled && isSet(cell.clrDisabledBack) ? cell.clrDisabledBack : cell.clrBack;
        return isSet(back) ? QVariant(qtColor(back)) : QVariant();
    }
    case Qt::ForegroundRole: {
        // Unlike the background, disabled text does not fall back to the cell's normal colour but
        // to grey, so a disabled cell still looks disabled when its column names no colour for it.
        const COLORREF text = !cell.bEnabled ? (isSet(cell.clrDisabledText) ? cell.clrDisabledText : 0x808080)
                                             : cell.clrText;
        return isSet(text) ? QVariant(qtColor(text)) : QVariant();
    }
    case Qt::DecorationRole: {
        const auto* sheet = dynamic_cast<const CTxImageList*>(cell.pImageList);
        if (!cell.pImageList || cell.nImage < 0)
            return {};
        // An image sheet with a row given is addressed by row and image. Any other image list, or
        // a sheet without a row, is addressed by the image number alone. Either way a null icon
        // shows nothing.
        const std::unique_ptr<TxIcon> icon = sheet && cell.nImageRow >= 0 ? sheet->GetIcon(cell.nImageRow, cell.nImage)
                                                                          : cell.pImageList->ExtractIcon(cell.nImage);
        return icon ? QVariant(txPixmapOf(*icon)) : QVariant();
    }
    case Qt::FontRole: {
        if (!cell.bBold)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::TextAlignmentRole: {
        // Format 1 centres and 2 aligns right; other values align left. The line editor takes its
        // alignment from this role too, so the text does not jump when editing starts.
        const Qt::Alignment across = cell.nFormat == 1 ? Qt::AlignHCenter : cell.nFormat == 2 ? Qt::AlignRight
                                                                                              : Qt::AlignLeft;
        return QVariant::fromValue(across | Qt::AlignVCenter);
    }
    default: return {};
    }
}

// Column headings come straight from the list. Other roles and the vertical header get an empty
// value, which leaves them to Qt's defaults.
QVariant TxQtListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return txToQt(m_list.GetColumnHeading(section));
    return {};
}

// Derives what Qt lets the user do with a cell from the list's own description of it. The editable
// flag matters even though the view has no edit triggers: edit() refuses a cell without it.
Qt::ItemFlags TxQtListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TXLISTCELLINFO& cell = Cell(index.row(), index.column());
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (cell.bEnabled)
        flags |= Qt::ItemIsEnabled;
    if (cell.bButton && !cell.bPushButton)
        flags |= Qt::ItemIsUserCheckable;
    if (cell.nEditKind != kListEditNone)
        flags |= Qt::ItemIsEditable;
    // A row can be dragged when the list has a drag text function and that function gives a text
    // for this very row.
    if (m_list.m_dragText && !m_list.DragText(index.row()).empty())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

// Takes a click on a check box. The value Qt proposes is ignored: the list decides the new state
// in Click, and Refresh reads it back. Other roles are refused, since edited text goes through the
// delegate's setModelData.
bool TxQtListModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Qt emits clicked after the check box was toggled. The mark lets the view's handler recognise
    // that click, so the list does not receive it twice.
    m_buttonClick = true;
    m_list.Click(index.row(), index.column(), true);
    Refresh();
    return true;
}

// Reads the mark and clears it, so one toggle suppresses one click and the next click counts as a
// normal one.
bool TxQtListModel::TakeButtonClick()
{
    const bool was = m_buttonClick;
    m_buttonClick = false;
    return was;
}

// Brings the model up to date after the list may have changed. Call it after each action handed to
// the list; until then the view works with the old counts and the cached cell.
void TxQtListModel::Refresh()
{
    // The cache goes first, because both the reset and dataChanged make the view ask for cells at
    // once.
    m_cachedRow = m_cachedColumn = -1;
    if (m_rows != m_list.GetItemCount() || m_columns != m_list.GetColumnCount()) {
        // A changed size needs a full reset, which makes the view forget its current cell and
        // selection. With the same size, dataChanged below keeps both.
        beginResetModel();
        m_rows = m_list.GetItemCount();
        m_columns = m_list.GetColumnCount();
        endResetModel();
        return;
    }
    if (m_rows > 0 && m_columns > 0) // the view asks again only for the cells it shows
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

// Refreshes when something in the given rows looks different from the last call, which spares
// repainting and refitting when nothing moved. Rows outside the range are not compared.
void TxQtListModel::RefreshIfChanged(int first, int last)
{
    std::vector<SeenCell> seen;
    if (m_rows == m_list.GetItemCount() && m_columns == m_list.GetColumnCount()) {
        // The range is clamped, as the caller may pass -1 for the first row when the list is
        // empty.
        for (int row = std::max(first, 0); row <= last && row < m_rows; ++row)
            for (int column = 0; column < m_columns; ++column) {
                // Asked of the list itself and not through Cell, whose cached copy could be the
                // old state that is being checked.
                const TXLISTCELLINFO cell = m_list.GetCellInfo(row, column);
                seen.push_back({cell.strText, cell.nFormat, cell.nImage, cell.nImageRow, cell.bBold, cell.bEnabled,
                                cell.bButton, cell.nButtonState, cell.clrBack, cell.clrText, cell.clrDisabledBack,
                                cell.clrDisabledText, cell.pImageList});
            }
        // The first row is compared as well: after scrolling from row 10 to row 12, equal contents
        // still count as a change. If the counts differ, this test is not reached and the refresh
        // always follows.
        if (first == m_seenFirst && seen == m_seen)
            return;
    }
    m_seen = std::move(seen);
    m_seenFirst = first;
    Refresh();
}

// ---- TxQtListDelegate -----------------------------------------------------------------

QWidget* TxQtListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // The list has opened its editor state before the view calls edit(), so the widget is built
    // for the state that names this cell. If no open state does, null is returned and no editor
    // appears.
    for (TxListEditor kind : {TxListEditor::Text, TxListEditor::Combo, TxListEditor::Color}) {
        const TxListEditorState* state = m_list.OpenEditor(kind);
        if (!state || state->row != index.row() || state->column != index.column())
            continue;
        QWidget* editor = nullptr;
        if (kind == TxListEditor::Text) {
            auto* edit = new QLineEdit(txToQt(state->text), parent);
            edit->setAlignment(m_model.data(index, Qt::TextAlignmentRole).value<Qt::Alignment>());
            editor = edit;
        } else if (kind == TxListEditor::Combo) {
            auto* combo = new QComboBox(parent);
            // Other combo kinds let the user pick from the items but not type a text.
            combo->setEditable(state->kind == kListEditCombo);
            // Without this, Enter in an editable combo would add the typed text to its items.
            combo->setInsertPolicy(QComboBox::NoInsert);
            for (const std::wstring& item : state->items)
                combo->addItem(txToQt(item));
            combo->setCurrentIndex(state->selection);
            // The text is set after the selection, because choosing an index replaces the line's
            // text. A typed value that matches no item thus survives with selection -1.
            if (combo->isEditable())
                combo->setEditText(txToQt(state->text));
            editor = combo;
        } else {
            QComboBox* combo = colourEditor(*state, parent);
            // choosing a colour commits it
            auto* self = const_cast<TxQtListDelegate*>(this); // its signals are not const
            // The activated signal comes from the user's choice and not from setCurrentIndex, so
            // filling the combo and the insertion below do not commit anything.
            connect(combo, &QComboBox::activated, self, [self, combo](int at) {
                if (combo->itemData(at).toInt() == kOtherColours) {
                    const QColor chosen = QColorDialog::getColor(Qt::white, combo, QString(),
                                                                 QColorDialog::DontUseNativeDialog);
                    // A cancelled dialog leaves the cell's editor open with nothing committed.
                    if (!chosen.isValid())
                        return;
                    // The chosen colour is put in as an entry and made current, because
                    // setModelData reads the colour from the current entry's data.
                    combo->insertItem(0, swatch(colorOf(chosen)), QString(), static_cast<qlonglong>(colorOf(chosen)));
                    combo->setCurrentIndex(0);
                }
                emit self->commitData(combo);
                emit self->closeEditor(combo);
            });
            editor = combo;
        }
        editor->setObjectName(QStringLiteral("cellEditor"));
        // Remembers which widget and kind belong to the open edit. setModelData and destroyEditor
        // compare against it, so a late call for an earlier editor cannot end this one.
        m_open = editor;
        m_openKind = kind;
        m_key = 0;
        return editor;
    }
    return nullptr;
}

// Moves the widget's value into the list's editor state and then ends the edit, in that order,
// since the list takes the value from that state. Nothing happens if the widget is not the open
// editor or the list has already closed its state.
void TxQtListDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    TxListEditorState* state = editor == m_open ? m_list.OpenEditor(m_openKind) : nullptr;
    if (!state)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        state->text = txFromQt(edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (m_openKind == TxListEditor::Color) {
            state->color = static_cast<COLORREF>(combo->currentData().toLongLong());
        } else {
            // For an editable combo the index alone is not enough, so the text goes along with it.
            state->selection = combo->currentIndex();
            state->text = txFromQt(combo->currentText());
        }
    }
    // Passes on the key that ended the edit: 13 for Enter, 27 for Escape, or 0 when something else
    // did, such as a click elsewhere. It is cleared afterwards so that it is not reported for a
    // later end.
    m_list.EndEdit(m_openKind, false, m_key);
    m_key = 0;
    m_model.Refresh();
}

// Qt calls this when the editor widget goes away. Forgetting m_open here is what lets EditorShown
// and CommitOpen see that no edit is running.
void TxQtListDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (editor == m_open) {
        m_list.EndEdit(m_openKind, true, m_key); // closed without its data taken: cancelled
        m_open = nullptr;
        m_key = 0;
        m_model.Refresh();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Drops the selection and puts the caret behind the text, so that the next key is appended. Combo
// editors are left as they are.
void TxQtListDelegate::CaretToEnd()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_open))
        edit->end(false);
}

// Ends a running edit with its value kept; without one it does nothing. The commit must come
// before the close, because destroyEditor treats the edit as cancelled.
void TxQtListDelegate::CommitOpen()
{
    if (QWidget* editor = m_open) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Sees the editor's keys before Qt's delegate does. It takes over Tab when the list moves between
// cells itself, and notes Enter and Escape for the list before the base class acts on them.
bool TxQtListDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && m_list.m_bTabEdit == 1 && m_tab) {
            m_key = 0;
            CommitOpen();
            const bool shift = key == Qt::Key_Backtab;
            // Moving on is put off until the event loop runs again, as this call is still inside
            // the closing editor's key event and m_tab may open the next editor.
            QTimer::singleShot(0, this, [this, shift] { m_tab(shift); });
            return true;
        }
        auto* combo = qobject_cast<QComboBox*>(editor);
        // While a combo's list is dropped down, Enter and Escape belong to that list and do not
        // end the edit, so they are not noted.
        const bool listOpen = combo && combo->view() && combo->view()->isVisible();
        if (!listOpen && (key == Qt::Key_Return || key == Qt::Key_Enter))
            m_key = 13;
        else if (!listOpen && key == Qt::Key_Escape)
            m_key = 27;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

// Replaces Qt's highlight colours by the list's own for selected cells. Unselected cells keep what
// the base class took from the model's colour roles.
void TxQtListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const TXLISTCELLINFO& cell = m_list.GetCellInfo(index.row(), index.column());
    if (cell.bNoHighlight) { // drawn as not selected in a selected row
        option->state &= ~QStyle::State_Selected;
        return;
    }
    const TxListCellColors colours = m_list.CellColors(cell);
    option->palette.setColor(QPalette::Highlight, qtColor(colours.back));
    option->palette.setColor(QPalette::HighlightedText, qtColor(colours.text));
}

// ---- TxQtListView ---------------------------------------------------------------------

QStringList TxQtListModel::mimeTypes() const { return {QStringLiteral("text/plain")}; }

// The dragged text is that of the first index's row, also when more rows are selected. Null, for
// no index or an empty text, keeps Qt from starting a drag.
QMimeData* TxQtListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const std::wstring text = m_list.DragText(indexes.front().row());
    if (text.empty())
        return nullptr;
    auto* data = new QMimeData;
    data->setText(txToQt(text));
    return data;
}

// Wires the view to the list. The model reads its counts before the view gets it, and the
// selection model and header sections used further down exist once setModel has run. The model and
// delegate are children of the view and go with it.
TxQtListView::TxQtListView(CTxListCtrlEx& list, QWidget* parent)
    : QTableView(parent), m_list(list), m_model(new TxQtListModel(list, this)),
      m_delegate(new TxQtListDelegate(list, *m_model, this))
{
    m_model->Refresh();
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Editors open through EditWhereOpen, after the list has opened a state for the cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the list decides when an editor opens
    setSelectionMode(list.m_bMultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (list.m_bMultiSelect)
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TxQtListView::TakeSelection);
    setSelectionBehavior((list.GetExtendedStyle() & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                                          : QAbstractItemView::SelectItems);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(CTxListCtrlEx::kRowHeight);
    verticalHeader()->setDefaultSectionSize(CTxListCtrlEx::kRowHeight);
    horizontalHeader()->setSectionsMovable((list.GetExtendedStyle() & LVS_EX_HEADERDRAGDROP) != 0);
    horizontalHeader()->setStretchLastSection(true);
    // the first rows are enough to see how wide a column's values run
    horizontalHeader()->setResizeContentsPrecision(kFitRows);
    FitColumns();
    // new rows, or new texts in the same rows (another hole's passes), may need more room
    connect(m_model, &QAbstractItemModel::modelReset, this, &TxQtListView::FitColumns);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TxQtListView::FitColumns);
    setTabKeyNavigation(true); // Tab comes to keyPressEvent first
    if (list.m_dragText)
        setDragEnabled(true);
    if (list.m_dropText)
        setAcceptDrops(true);
    setDefaultDropAction(Qt::CopyAction);
    // the list tells its owner of an ended edit before the editor closes
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] {
        if (m_afterInput)
            m_afterInput();
    });
    // Runs after Tab inside an editor. If the list has no further cell to go to, the focus leaves
    // the view in the direction of the key.
    m_delegate->OnTab([this](bool shift) {
        if (!Tab(shift))
            focusNextPrevChild(!shift);
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        m_delegate->CommitOpen();
        m_list.DragHeader(from, to);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // Widths set by the fitting are just noted in the list. They are not the user's doing, so
        // they neither commit an open edit nor mark the column as dragged.
        if (m_fitting) {
            m_list.SetColumnWidth(column, width);
            return;
        }
        m_delegate->CommitOpen();
        // the last column stretching with the view is no width the user chose
        const bool dragged = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
        // A column the user dragged is marked so that FitColumns no longer widens it to its texts.
        if (m_list.TrackColumn(column, width) && dragged && static_cast<size_t>(column) < m_draggedColumns.size())
            m_draggedColumns[static_cast<size_t>(column)] = true;
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (m_model->TakeButtonClick()) // its check box: the list has told the owner
            return;
        m_list.Click(index.row(), index.column());
        TakeSelection(); // the click selected its row alone; the view holds what the user chose
        m_model->Refresh();
        if (m_afterInput)
            m_afterInput();
        // The editor opens last, after the refresh and the form's callback, so it stands on the
        // cells as they are after both.
        EditWhereOpen();
    });
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_delegate->CommitOpen();
        m_list.HeaderClick(column);
        m_model->Refresh();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_list.DoubleClick(index.row(), index.column());
        // what the double click opened may have changed the rest of the form (a row moved
        // to another list, another tab chosen)
        m_model->Refresh();
        if (m_afterInput)
            m_afterInput();
        EditWhereOpen();
    });
    setMinimumSize(360, 150);
    setMouseTracking(true); // over a column border inside the rows the cursor changes
}

// A press on a column border inside the rows starts a width drag. It is kept from the base class,
// so it does not select the row under it.
void TxQtListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_list.m_bBodyResize && m_list.HitTestColumnBorder(at.x(), at.y())) {
        m_delegate->CommitOpen(); // what the user typed goes in before the drag commits the rest
        m_list.BeginBorderDrag(at.x(), at.y());
        return;
    }
    QTableView::mousePressEvent(event);
}

namespace {

// A drag over a list: a copy where the list takes text now, refused elsewhere.
void answerDrag(QDropEvent& event, const CTxListCtrlEx& list)
{
    if (event.mimeData()->hasText() && list.DropAllowed()) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

} // namespace

void TxQtListView::dragEnterEvent(QDragEnterEvent* event) { answerDrag(*event, m_list); }

void TxQtListView::dragMoveEvent(QDragMoveEvent* event) { answerDrag(*event, m_list); }

// A text the list does not take is ignored, so the drag source is told that nothing was dropped.
// An accepted one is marked as a copy, which leaves the source's data in place.
void TxQtListView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasText() || !m_list.DropText(event->mimeData()->text().toStdWString())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_model->Refresh();
}

void TxQtListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_list.BorderDragging()) {
        // Setting the width raises sectionResized just as a header drag does, so the list's
        // tracking and the dragged mark work the same for both.
        if (m_list.DragBorder(at.x()))
            setColumnWidth(m_list.BorderDragColumn(), m_list.GetColumnWidth(m_list.BorderDragColumn()));
        return;
    }
    if (m_list.m_bBodyResize) {
        // The hit test uses viewport coordinates. It can match because the view reports its scroll
        // position, top row and size to the list.
        if (m_list.HitTestColumnBorder(at.x(), at.y()))
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void TxQtListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_list.BorderDragging()) {
        m_list.EndBorderDrag();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

// Shows the editor for the state the list has open, if there is one and no editor is up already.
// Call it after any input that may make the list start an edit. The edit() call comes back to
// createEditor, which looks the state up again.
void TxQtListView::EditWhereOpen(bool typed)
{
    if (m_delegate->EditorShown())
        return;
    for (TxListEditor kind : {TxListEditor::Text, TxListEditor::Combo, TxListEditor::Color}) {
        if (const TxListEditorState* state = m_list.OpenEditor(kind)) {
            const QModelIndex index = m_model->index(state->row, state->column);
            // The cell is scrolled into view first, because scrolling while an editor is shown
            // commits it.
            scrollTo(index);
            edit(index);
            if (typed) // the view selects a new line editor's text: the typed key would go at the next one
                m_delegate->CaretToEnd();
            return;
        }
    }
}

// Lets the list choose the next cell and follows it there. False means that the list has no next
// cell: the selection is cleared and the caller must move the focus on.
bool TxQtListView::Tab(bool shift)
{
    if (!m_list.OnTab(shift)) {
        clearSelection();
        return false;
    }
    setCurrentIndex(m_model->index(m_list.GetSelectedItem(), m_list.m_nFocusColumn));
    EditWhereOpen();
    return true;
}

void TxQtListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    TakeCurrentRow();
    TakeSelection();
}

// A click makes its row current before it selects it: the choice is taken when it is made.
void TxQtListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (!m_list.m_bMultiSelect)
        TakeCurrentRow();
}

// Tells the list its selected row, but just if the current cell is selected too: in a view that
// allows several rows, the current one can be unselected.
void TxQtListView::TakeCurrentRow()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        m_list.SelectItem(current.row());
}

// Passes the chosen rows of a multi-select list on. There is an entry per selected cell, so a
// selected row with three columns is named three times.
void TxQtListView::TakeSelection()
{
    if (!m_list.m_bMultiSelect)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    m_list.SetSelectedItems(rows);
}

void TxQtListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // The list's key handlers act on its own selection, so it gets the view's choice before any
    // key is handled.
    TakeCurrentRow();
    TakeSelection();
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && m_list.m_bTabEdit == 1) {
        if (!Tab(key == Qt::Key_Backtab))
            event->ignore(); // the dialog moves the focus on
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Without cell focus the list does not follow the column itself, so it learns here which
        // cell Enter is meant for.
        if (!m_list.m_bCellFocus && current.isValid())
            m_list.m_nFocusColumn = current.column();
        m_list.OnChar(L'\r');
        EditWhereOpen();
        return;
    }
    if (key == Qt::Key_Delete && m_list.m_bDeleteNotify) {
        m_list.OnDeleteKey();
        return;
    }
    if (m_list.m_bCellFocus && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        m_list.SetCurrentColumn(m_list.m_nFocusColumn + (key == Qt::Key_Left ? -1 : 1), FALSE);
        // The column is read back from the list, which has the last word on where the focus went.
        // With no current cell the row is -1, and row 0 is used instead.
        setCurrentIndex(m_model->index(std::max(current.row(), 0), m_list.m_nFocusColumn));
        return;
    }
    const QString text = event->text();
    // A single printable character starts an edit by typing. Control characters lie below the
    // space and go on to the base class.
    if (m_list.m_bCellFocus && text.size() == 1 && text[0] >= QChar(' ')) {
        m_list.OnChar(text[0].unicode());
        m_model->Refresh();
        EditWhereOpen(true);
        return;
    }
    QTableView::keyPressEvent(event);
    // the row the keys moved to is the list's choice at once: what the view shows next is it
    if (!m_list.m_bMultiSelect && currentIndex().row() != current.row())
        TakeCurrentRow();
}

// Widens the columns to their headings and texts. A column given 80 that needs 120 becomes 120;
// one that the user dragged to 80 stays there. Widths are not reduced here, so the columns do not
// shrink and grow as the contents change.
void TxQtListView::FitColumns()
{
    // While this is set, the sectionResized handler stores widths without treating them as the
    // user's. It must be cleared again before returning, or real drags would be taken for fitting.
    m_fitting = true;
    const int columns = m_list.GetColumnCount();
    // Marks are kept by column index; added columns start as not dragged.
    m_draggedColumns.resize(static_cast<size_t>(columns), false);
    for (int column = 0; column < columns; ++column) {
        if (!m_list.ColumnResizable(column)) {
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
            if (m_list.GetColumnWidth(column) > 0)
                setColumnWidth(column, m_list.GetColumnWidth(column));
            continue;
        }
        const int given = m_list.GetColumnWidth(column) > 0 ? m_list.GetColumnWidth(column) : columnWidth(column);
        const int needed = m_draggedColumns[static_cast<size_t>(column)] ? 0 : NeededWidth(column);
        setColumnWidth(column, std::max(given, needed));
    }
    m_fitting = false;
    FitLastColumn();
    updateGeometry();
}

// The wider of heading and texts, plus the spare room: a heading of 50 and a widest text of 70
// give 74. The texts looked at are limited by the precision set in the constructor.
int TxQtListView::NeededWidth(int column) const
{
    return std::max(horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column)) + kFitRoom;
}

// Decides whether the last column stretches or keeps the width its texts need. It relies on
// FitColumns having sized m_draggedColumns, and leaves alone a column that is fixed or that the
// user dragged.
void TxQtListView::FitLastColumn()
{
    const int last = m_model->columnCount() - 1;
    if (last < 0 || !m_list.ColumnResizable(last) || m_draggedColumns[static_cast<size_t>(last)])
        return;
    int before = 0;
    for (int column = 0; column < last; ++column)
        before += isColumnHidden(column) ? 0 : columnWidth(column);
    // the last column fills the rest of the view; a text longer than that rest widens it past
    // the view's edge, where the view scrolls to it
    // (with room for a vertical scroll bar that more rows may bring)
    const int needed = NeededWidth(last);
    const int scrollBar = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
    // With 300 before it, a viewport of 400 and 16 kept for a scroll bar, 384 is free: a need of
    // 70 ends at 370 and stretches, while a need of 90 ends at 390 and gets exactly that width.
    const bool fills = before + needed <= viewport()->width() - scrollBar;
    m_fitting = true;
    horizontalHeader()->setStretchLastSection(fills);
    if (!fills)
        setColumnWidth(last, needed);
    m_fitting = false;
}

// Asks for enough width to show all columns, if the view was set to be sized by them. Otherwise
// Qt's own hint stands.
QSize TxQtListView::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (!m_sizedToColumns)
        return hint;
    // the last column stretches over what is left: its own need counts, not its width
    int columns = 0;
    const int last = m_model->columnCount() - 1;
    for (int column = 0; column <= last; ++column)
        columns += column == last ? NeededWidth(column) : columnWidth(column);
    const int wanted = columns + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    const QScreen* shown = screen();
    // Three quarters of the screen's free width is the most the columns may ask for: 1440 on a
    // screen 1920 wide. Without a screen there is no cap.
    const int most = shown ? shown->availableGeometry().width() * 3 / 4 : wanted;
    hint.setWidth(std::max(hint.width(), std::min(wanted, most)));
    return hint;
}

// The order matters: the model takes the new counts first, as the selection and the top row are
// checked against them.
void TxQtListView::Refresh()
{
    m_model->Refresh();
    ShowListSelection();
    ScrollToListsTop();
}

void TxQtListView::ShowListSelection()
{
    if (m_model->columnCount() == 0)
        return;
    if (!m_list.m_bMultiSelect) {
        // the row the program chose (a format just added) is the one the user acts on next
        const int wanted = m_list.GetSelectedItem();
        // A row that is already current is left alone, so the user's column in it is kept. A focus
        // column below 0 becomes the first column.
        if (wanted >= 0 && wanted < m_model->rowCount() && currentIndex().row() != wanted)
            setCurrentIndex(m_model->index(wanted, std::max(m_list.m_nFocusColumn, 0)));
        return;
    }
    const std::vector<int> wanted = m_list.GetSelectedItems();
    std::vector<int> shown;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        shown.push_back(index.row());
    std::sort(shown.begin(), shown.end());
    // An equal selection is not set again, which avoids a needless round of selectionChanged back
    // into the list. The view's rows were sorted for this, since selectedRows promises no order.
    if (shown == wanted)
        return;
    QItemSelection rows;
    for (int row : wanted)
        rows.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
}

void TxQtListView::RefreshIfChanged()
{
    // rowAt gives -1 when the rows end above the viewport's bottom edge. The last row is then
    // visible, so the range runs to the end.
    const int last = rowAt(viewport()->height() - 1);
    m_model->RefreshIfChanged(rowAt(0), last >= 0 ? last : m_model->rowCount() - 1);
    ScrollToListsTop();
}

void TxQtListView::ScrollToListsTop()
{
    // the list may have scrolled itself (to show a row its owner named)
    const int top = m_list.GetTopIndex();
    if (top >= 0 && top < m_model->rowCount() && top != rowAt(0))
        scrollTo(m_model->index(top, 0), QAbstractItemView::PositionAtTop);
}

// The base class lays out the viewport first; the last column and the size told to the list both
// go by the result.
void TxQtListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitLastColumn();
    TellListItsSize();
}

// The viewport's size without headers and scroll bars, in the same coordinates the mouse handlers
// pass to the list.
void TxQtListView::TellListItsSize() { m_list.SetClientSize(viewport()->width(), viewport()->height()); }

void TxQtListView::scrollContentsBy(int dx, int dy)
{
    // Sideways scrolling leaves the edit open. The commit comes before the rows move, while the
    // editor still stands on its cell.
    if (dy != 0 && m_delegate->EditorShown()) // scrolling commits the edit
        m_delegate->CommitOpen();
    QTableView::scrollContentsBy(dx, dy);
    // Read after the base class has scrolled, so the list learns the new position. It then agrees
    // with the view when ScrollToListsTop compares the two.
    m_list.SetTopIndex(rowAt(0));
    m_list.SetScrollX(horizontalOffset());
}

void TxQtListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    m_delegate->CommitOpen();
    // A click beside the cells is passed as -1, -1, so the list can still offer a menu for its
    // empty area. The edit was committed before that, so the menu meets the finished value.
    m_list.RightClick(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    m_model->Refresh();
    if (m_afterInput)
        m_afterInput();
}

// Writes the list's hint text over an empty list. It is painted after the base class, whose
// background would cover it, and in black if no colour is set.
void TxQtListView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_list.GetItemCount() > 0 || m_list.m_strEmptyText.empty())
        return;
    QPainter painter(viewport());
    const COLORREF colour = m_list.m_clrEmptyText == kTxListColorUnset ? 0 : m_list.m_clrEmptyText;
    painter.setPen(qtColor(colour));
    painter.drawText(viewport()->rect().adjusted(10, 10, -10, -10), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                     txToQt(m_list.m_strEmptyText));
}

// ---- the tree -------------------------------------------------------------------------

namespace {

// Name of the property in which a tree widget carries the address of its CTreeCtrl: written by
// txTreeWidget, read by txTreeOf.
const char* const kTreeProperty = "txFormTree";

// Adds an item, its children and its following siblings as rows, in the tree's order. A null
// parent row means the top level, and a null first item ends the recursion.
void addItems(CTreeCtrl& tree, HTREEITEM first, QTreeWidget* widget, QTreeWidgetItem* under)
{
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        auto* row = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(widget);
        row->setText(0, txToQt(tree.GetItemText(item)));
        // The item's handle is stored as a number in the row. txTreeItemOf reads it back, and
        // txShowTree tells by it whether the rows still match.
        row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
        // A row given no check state shows no check box at all, so trees without them must skip
        // this.
        if (tree.m_bCheckBoxes)
            row->setCheckState(0, tree.GetCheck(item) ? Qt::Checked : Qt::Unchecked);
        addItems(tree, tree.GetChildItem(item), widget, row);
        row->setExpanded(tree.IsExpanded(item));
        if (item == tree.GetSelectedItem())
            widget->setCurrentItem(row);
    }
}

// An empty title hides the header. The label is set when it differs, so repeated refreshes leave
// the header alone.
void showColumnTitle(QTreeWidget* widget, const CTreeCtrl& tree)
{
    const QString title = txToQt(tree.GetColumnTitle());
    widget->setHeaderHidden(title.isEmpty());
    if (widget->headerItem()->text(0) != title)
        widget->setHeaderLabels({title});
}

} // namespace

// Just the tree's address is kept in the widget, so the tree must live as long as anyone calls
// txTreeOf on it.
QTreeWidget* txTreeWidget(CTreeCtrl& tree, QWidget* parent)
{
    auto* widget = new QTreeWidget(parent);
    showColumnTitle(widget, tree);
    widget->setMinimumSize(160, 120);
    widget->setProperty(kTreeProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&tree)));
    addItems(tree, tree.GetRootItem(), widget, nullptr);
    return widget;
}

// Gives null for a tree widget that was not made by txTreeWidget: the missing property reads as 0.
CTreeCtrl* txTreeOf(const QTreeWidget* widget)
{
    return reinterpret_cast<CTreeCtrl*>(widget->property(kTreeProperty).value<quintptr>());
}

// Accepts null, as Qt reports no current item that way, and then returns null.
TxTreeItem* txTreeItemOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TxTreeItem*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void txShowTree(QTreeWidget* widget, CTreeCtrl& tree)
{
    // the rows are made again when the tree's items are no longer those shown
    std::vector<HTREEITEM> items;
    const std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
            items.push_back(item);
            walk(tree.GetChildItem(item));
        }
    };
    // Lists the handles parent first, then its children, then the next sibling.
    // QTreeWidgetItemIterator visits rows in that order too, so the two lists can be compared
    // directly.
    walk(tree.GetRootItem());
    showColumnTitle(widget, tree);
    std::vector<HTREEITEM> shown;
    for (QTreeWidgetItemIterator it(widget); *it; ++it)
        shown.push_back(txTreeItemOf(*it));
    // With the same items in the same order the rows stay, and with them what the user expanded
    // and chose in the widget. After that, check marks are the only row state set again.
    if (shown != items) {
        widget->clear();
        addItems(tree, tree.GetRootItem(), widget, nullptr);
        return;
    }
    for (QTreeWidgetItemIterator it(widget); *it; ++it)
        if (tree.m_bCheckBoxes)
            (*it)->setCheckState(0, tree.GetCheck(txTreeItemOf(*it)) ? Qt::Checked : Qt::Unchecked);
}

// ---- the preview ----------------------------------------------------------------------

TxQtPreviewHost::TxQtPreviewHost(UINT id, const QString& title, TxDialogForm& form, QWidget* parent)
    : QWidget(parent), m_id(id), m_title(title), m_form(form)
{
    // Moves must arrive without a button held, or the caption bar would not open when the pointer
    // enters the top band.
    setMouseTracking(true);
    // Qt never paints this window: the dialog's GL does
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 150);
}

// The caption bar goes while the host and form its callbacks use are still there. The form is then
// told to let go of the surface, before the member that owns it is destroyed.
TxQtPreviewHost::~TxQtPreviewHost()
{
    delete m_caption;
    if (m_surface)
        m_form.FormSurface(m_id, nullptr);
}

// The surface needs the native window, so it is made when the host is first shown. Later shows
// keep it; if making it failed, the next show tries again.
void TxQtPreviewHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_surface)
        return;
    std::string error;
    m_surface = txCreateX11WindowSurface(winId(), &error);
    if (m_surface)
        m_form.FormSurface(m_id, m_surface.get());
}

// The form draws the contents. Before there is a surface, nothing is drawn.
void TxQtPreviewHost::paintEvent(QPaintEvent*)
{
    if (m_surface)
        m_form.FormPaint(m_id);
}

QWidget* TxQtPreviewHost::CaptionBar() const { return m_caption; }

void TxQtPreviewHost::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Qt can report a move without a change of place. Comparing positions keeps a resting pointer
    // from opening the bar again after it closed.
    if (at != m_lastMouse) {
        m_lastMouse = at;
        if (!m_caption && at.y() >= 0 && at.y() < CTxCaptionWnd::BandHeight(*this))
            OpenCaptionBar();
    }
    QWidget::mouseMoveEvent(event);
}

void TxQtPreviewHost::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_surface) {
        // the surface's pixels: the window's device pixels
        const QPoint at = event->position().toPoint();
        const qreal ratio = devicePixelRatioF();
        // Mouse positions are in logical pixels: at a ratio of 1.5, the point 100, 40 becomes 150,
        // 60 on the surface.
        const int x = static_cast<int>(at.x() * ratio), y = static_cast<int>(at.y() * ratio);
        // A handler set on the host takes the click in place of the form; the form does not get it
        // as well.
        if (clicked)
            clicked(x, y);
        else
            m_form.FormPreviewClicked(m_id, x, y);
    }
    QWidget::mousePressEvent(event);
}

// Opens the bar with the buttons the form names for this control; none means no bar. The first
// callback reports a pressed button, the second runs when the bar is done and clears m_caption, so
// that a later move can open a new one.
void TxQtPreviewHost::OpenCaptionBar()
{
    const unsigned buttons = m_form.FormCaptionButtons(m_id);
    if (buttons == 0)
        return;
    m_caption = new CTxCaptionWnd(
        *this, m_title, buttons, [this](int button) { m_form.FormCaptionClicked(m_id, button); },
        [this] {
            // the bar is inside its own timer's call: deleted once that has returned
            m_caption->deleteLater();
            m_caption = nullptr;
        });
}
