// The widgets of the form's list, tree and preview kinds. The list is a table view over a
// model that asks the owner-data list for every cell it shows (rows are never copied) and
// opens the list's in-place editors as the view's editors; the tree shows a tree control's
// items with their check boxes; the preview is a native child window with a GL surface
// of its own that the dialog draws into.
#pragma once
#include <QAbstractTableModel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "dialog_form.h"
#include "list_ctrl_ex.h"
#include "tree_ctrl_ex.h"
#include "plat_draw_surface.h"

// An icon of ours as a pixmap, its transparent pixels kept.
QPixmap txPixmapOf(const TxIcon& icon);

class TxQtListModel : public QAbstractTableModel {
public:
    explicit TxQtListModel(CTxListCtrlEx& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A row the list lets go of is dragged as its text.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // A check box clicked: the list tells its owner, who decides.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The owner's rows may have changed: the view asks again for what it shows.
    void Refresh();
    // The same, but only when the row or column count or a cell of rows first..last (those
    // in sight) differs from what was last read of them: an idle window repaints nothing.
    void RefreshIfChanged(int first, int last);
    // Whether the last mouse release was on a check box (taken once).
    bool TakeButtonClick();

private:
    const TXLISTCELLINFO& Cell(int row, int column) const;

    CTxListCtrlEx& m_list;
    int m_rows = 0, m_columns = 0;
    // the view asks for a cell's roles one after another: one question answers them
    mutable int m_cachedRow = -1, m_cachedColumn = -1;
    mutable TXLISTCELLINFO m_cached;
    bool m_buttonClick = false;
    // what a cell showed when last compared
    struct SeenCell {
        std::wstring text;
        int format, image, imageRow;
        BOOL bold, enabled, button;
        UINT buttonState;
        COLORREF back, textColour, disabledBack, disabledText;
        const CImageList* images;
        bool operator==(const SeenCell&) const = default;
    };
    std::vector<SeenCell> m_seen;
    int m_seenFirst = -1;
};

// The list's editors as the view's: each opens only when the list opens its own, and its
// end (committed or cancelled, and by which key) goes back to the list.
class TxQtListDelegate : public QStyledItemDelegate {
public:
    TxQtListDelegate(CTxListCtrlEx& list, TxQtListModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list), m_model(model)
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Commits and closes the editor that is open.
    void CommitOpen();
    bool EditorShown() const { return m_open != nullptr; }
    // The open editor was started by a typed character: the caret goes after it.
    void CaretToEnd();
    // What Tab in an editor does once the edit has committed (shift: backwards).
    void OnTab(std::function<void(bool)> tab) { m_tab = std::move(tab); }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CTxListCtrlEx& m_list;
    TxQtListModel& m_model;
    mutable QWidget* m_open = nullptr;
    mutable TxListEditor m_openKind = TxListEditor::Text;
    mutable int m_key = 0;
    std::function<void(bool)> m_tab;
};

class TxQtListView : public QTableView {
public:
    TxQtListView(CTxListCtrlEx& list, QWidget* parent);
    // The cells read again, and the rows shown from the first row the list shows.
    void Refresh();
    // The same when the list changed where it is in sight (an idle refresh).
    void RefreshIfChanged();
    TxQtListModel* Model() const { return m_model; }
    // A dialog's list asks for the width its columns need (up to most of the screen); a
    // pane's keeps the width its dock gives it.
    void SetSizedToColumns(bool sized) { m_sizedToColumns = sized; }
    QSize sizeHint() const override;
    TxQtListDelegate* Delegate() const { return m_delegate; }
    // Tells the list the size it shows its rows in (after a layout of the list's pane set
    // the list's size of its own).
    void TellListItsSize();
    // Called after a click or an ended cell editor has reached the list: the form
    // shows the controls' states anew (a button that needs a chosen row, a line that
    // follows the edited cells).
    std::function<void()> m_afterInput;

protected:
    void ScrollToListsTop();
    // A list of several selected rows shows those its owner selected last.
    void ShowListSelection();
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // A column border inside the rows: the resize cursor over it, and its drag.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Text dropped on a list that takes drops goes to the list; the copy is the only action.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Widens each column the user has not dragged to its heading and to the widest of its
    // first rows: a column is never narrower than what it shows.
    void FitColumns();
    // The list's selected rows from the view's (several with the list's multi-select).
    void TakeSelection();
    // The current row is the list's choice only when the view shows it chosen: Qt makes a
    // row current without choosing it (row 0 when the list takes the focus).
    void TakeCurrentRow();
    // The width a column's heading and first rows need.
    int NeededWidth(int column) const;
    // The last column fills the view, or is as wide as its text where that is wider.
    void FitLastColumn();
    // Shows the view's editor where the list opened one.
    void EditWhereOpen(bool typed = false);
    // Tab walks the editable cells; false leaves it to the dialog.
    bool Tab(bool shift);

    CTxListCtrlEx& m_list;
    TxQtListModel* m_model;
    TxQtListDelegate* m_delegate;
    std::vector<bool> m_draggedColumns; // widths the user chose, which fitting leaves alone
    bool m_fitting = false;             // the widths being set are the view's own
    bool m_sizedToColumns = false;
};

// The tree's items (the item's pointer kept with each), their check boxes when the tree has
// them; an item checked by the user goes to the form.
QTreeWidget* txTreeWidget(CTreeCtrl& tree, QWidget* parent);
// The rows made again when the tree's items changed, else their check boxes shown again.
void txShowTree(QTreeWidget* widget, CTreeCtrl& tree);
// The tree a widget of txTreeWidget shows.
CTreeCtrl* txTreeOf(const QTreeWidget* widget);
TxTreeItem* txTreeItemOf(const QTreeWidgetItem* item);

class CTxCaptionWnd;

// The preview opens its caption bar (the form's view buttons under its title) when the mouse
// reaches its top band, and deletes it when the bar has closed itself.
class TxQtPreviewHost : public QWidget {
public:
    TxQtPreviewHost(UINT id, const QString& title, TxDialogForm& form, QWidget* parent);
    ~TxQtPreviewHost() override;
    QPaintEngine* paintEngine() const override { return nullptr; }
    bool HasSurface() const { return m_surface != nullptr; }
    // The open caption bar, null while there is none.
    QWidget* CaptionBar() const;
    // A left click at (x, y) in the surface's pixels; without it the form is told directly.
    std::function<void(int, int)> clicked;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OpenCaptionBar();

    UINT m_id;
    QString m_title;
    TxDialogForm& m_form;
    std::unique_ptr<PlatDrawSurface> m_surface;
    CTxCaptionWnd* m_caption = nullptr;
    QPoint m_lastMouse{-1, -1};
};
