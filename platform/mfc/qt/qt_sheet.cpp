// The Qt windows of the property sheet and the folder chooser; a scripted answer is given from
// inside the window's own loop, as for the other dialogs.
#include "mfc/qt/qt_sheet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "mfc/qt/qt_form.h"
#include "mfc/qt/qt_text.h"

namespace {

// The tree's items carry the page they show (a category its first page).
constexpr int kPageRole = Qt::UserRole;
// The width of the tree, as the program's sheets have it, unless a page's name needs more.
constexpr int kNavigationWidth = 150;

// Esc and the window's close button are the sheet's Cancel.
class SheetWindow : public QDialog {
public:
    explicit SheetWindow(CTxPropertySheet& sheet) : m_sheet(sheet) {}
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            txUnblockNativeChildrenOnceShown(*this);
        return QDialog::event(event);
    }
    // The base reject is not called, so the window closes only if OnCancel really ended the sheet;
    // otherwise it stays open.
    void reject() override
    {
        m_sheet.OnCancel();
        CloseIfEnded();
    }
    void CloseIfEnded()
    {
        // The value given to done only leaves the window's loop; txRunPropertySheet reads its
        // result from the sheet.
        if (m_sheet.IsEnded())
            done(static_cast<int>(m_sheet.m_nModalResult));
    }

private:
    CTxPropertySheet& m_sheet;
};

// Calls itself for the children of each item; a null parent marks the top level. An item with a
// page below 0 is a category and gets its page from PageOfCategory, so a click on it opens a page
// too.
void addTreeItems(const CTxPropertySheet& sheet, const std::vector<TxSheetTreeItem>& items, QTreeWidgetItem* parent,
                  QTreeWidget* tree)
{
    for (const TxSheetTreeItem& item : items) {
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        node->setText(0, txToQt(item.text));
        node->setData(0, kPageRole, item.page >= 0 ? item.page : sheet.PageOfCategory(item.category));
        addTreeItems(sheet, item.children, node, tree);
    }
}

QTreeWidgetItem* itemOfPage(QTreeWidget* tree, int page)
{
    // Only items without children match. A category carries the same number as its first page and
    // comes before it in this walk, so it would be found instead of the page.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0 && (*it)->data(0, kPageRole).toInt() == page)
            return *it;
    return nullptr;
}

// One page's form on the stack; shown runs after every user action.
QWidget* pageWidget(CTxPropertyPage& page, QWidget* parent, std::vector<std::function<void()>>* shows,
                    const std::function<void()>& shown)
{
    auto* widget = new QWidget(parent);
    // On the heap because the callback added to shows uses it after this function returns; it is
    // freed when the page's widget is destroyed.
    auto* widgets = new TxFormWidgets;
    QObject::connect(widget, &QObject::destroyed, [widgets] { delete widgets; });
    QGridLayout* grid = txLayOutForm(page, widget, widgets);
    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addStretch();
    shows->push_back([&page, widgets] {
        for (const auto& [id, control] : *widgets)
            txShowFormControl(control, page.FormState(id));
    });
    for (const auto& [id, control] : *widgets)
        txConnectFormControl(control, id, page, widget, shown);
    return widget;
}

} // namespace

INT_PTR txRunPropertySheet(CTxPropertySheet& sheet, const TxDialogResponder* responder)
{
    // The sheet may end itself while it is set up; its result is then returned without a window
    // being made.
    sheet.OnInitDialog();
    if (sheet.IsEnded())
        return sheet.m_nModalResult;
    SheetWindow qt(sheet);
    qt.setWindowTitle(txToQt(sheet.GetWindowText()));
    auto* tree = new QTreeWidget(&qt);
    tree->setHeaderHidden(true);
    tree->setObjectName(QStringLiteral("pages"));
    addTreeItems(sheet, sheet.Tree(), nullptr, tree);
    tree->expandAll();
    // QTreeView makes sizeHintForColumn protected while the base class has it public, hence the
    // cast. The tree is expanded first so that the names of nested pages count: names of 180 with
    // a frame of 1 give 182, which wins over 150.
    const int namesWidth = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0) + 2 * tree->frameWidth();
    tree->setFixedWidth(std::max(kNavigationWidth, namesWidth));
    auto* stack = new QStackedWidget(&qt);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &qt);
    QPushButton* apply = sheet.ApplyShown() ? buttons->addButton(QDialogButtonBox::Apply) : nullptr;
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    if (apply)
        apply->setObjectName(QStringLiteral("apply"));

    std::vector<std::function<void()>> shows;
    std::function<void()> showAll;
    // The pages need this callback before showAll has its body. It captures showAll by reference
    // and so finds the body assigned below; calling it earlier would throw.
    const std::function<void()> shown = [&] { showAll(); };
    // Added in page order, so the sheet's page index is also the stack's index.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        stack->addWidget(pageWidget(*sheet.GetPage(i), stack, &shows, shown));
    showAll = [&] {
        for (const auto& show : shows)
            show();
        // Without this, setCurrentItem would emit currentItemChanged, whose handler calls
        // SetActivePage and showAll again from in here.
        const QSignalBlocker quiet(tree);
        stack->setCurrentIndex(sheet.GetActiveIndex());
        if (QTreeWidgetItem* active = itemOfPage(tree, sheet.GetActiveIndex()))
            tree->setCurrentItem(active);
        if (apply)
            apply->setEnabled(sheet.ApplyEnabled());
    };
    QObject::connect(tree, &QTreeWidget::currentItemChanged, &qt, [&](QTreeWidgetItem* item) {
        if (item && sheet.SetActivePage(item->data(0, kPageRole).toInt()))
            showAll();
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &qt, [&] {
        sheet.OnOK();
        // If OnOK did not end the sheet, the window stays open and has to show the state OnOK
        // left, such as another active page.
        showAll();
        qt.CloseIfEnded();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &qt, &QDialog::reject);
    if (apply)
        QObject::connect(apply, &QPushButton::clicked, &qt, [&] {
            sheet.ApplyNow();
            showAll();
        });
    auto* body = new QHBoxLayout;
    body->addWidget(tree);
    body->addWidget(stack, 1);
    auto* layout = new QVBoxLayout(&qt);
    layout->addLayout(body);
    layout->addWidget(buttons);
    showAll();
    if (responder) {
        QTimer::singleShot(0, &qt, [&] {
            const INT_PTR result = (*responder)(sheet);
            // A responder may have ended the sheet itself, through OnOK for instance; that result
            // then stands and the returned one is dropped.
            if (!sheet.IsEnded())
                sheet.EndDialog(result);
            qt.CloseIfEnded();
        });
    }
    qt.exec();
    // The loop can also end without the sheet's doing, as when the application quits; that counts
    // as Cancel, so the result read below is always one that was set.
    if (!sheet.IsEnded())
        sheet.EndDialog(IDCANCEL);
    return sheet.m_nModalResult;
}

INT_PTR txRunFolderDialog(CTxFolderDialog& dialog, const TxDialogResponder* responder)
{
    QFileDialog qt;
    qt.setOption(QFileDialog::DontUseNativeDialog);
    qt.setFileMode(QFileDialog::Directory);
    qt.setOption(QFileDialog::ShowDirsOnly);
    qt.setWindowTitle(txToQt(dialog.Title()));
    const std::wstring start = dialog.StartFolder();
    if (!start.empty())
        qt.setDirectory(txToQt(start));
    if (responder) {
        QTimer::singleShot(0, &qt, [&] {
            if ((*responder)(dialog) == IDOK && !dialog.m_strFolder.empty()) {
                qt.setDirectory(txToQt(dialog.m_strFolder));
                qt.selectFile(txToQt(dialog.m_strFolder));
                // QFileDialog makes accept protected while QDialog has it public. The call is
                // virtual, so the cast still reaches the chooser's own version.
                static_cast<QDialog&>(qt).accept(); // the chooser's own check of the choice runs
            } else {
                qt.reject();
            }
        });
    }
    const int shown = qt.exec();
    // Cleared only after the loop, because a responder's answer is read from this field inside it.
    // After a cancel it stays empty.
    dialog.m_strFolder.clear();
    if (shown != QDialog::Accepted || qt.selectedFiles().isEmpty())
        return IDCANCEL;
    dialog.m_strFolder = txFromQt(qt.selectedFiles().front());
    return IDOK;
}
