// A frame's dock of an owner-data list: the list's own view (its cells asked of the list's
// owner, its in-place editors the list's) below a toolbar of the owner's commands, whose
// states follow the owner's update handlers whenever the GUI goes idle.
#include "cmd_target.h"
#include "dockable_toolbar.h"
#include "list_ctrl_ex.h"
#include "mfc/qt/qt_form_views.h"
#include "mfc/qt/qt_frame_peer.h"
#include "mfc/qt/qt_pane_splitter.h"
#include "mfc/qt/qt_text.h"

#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A pane's list gives way to the panes docked beside it down to its heading and a few rows
// (a dialog's list keeps the form's larger least size).
constexpr int kPaneListLeastHeight = 80;
} // namespace

// Builds the dock's widgets once and leaves their changing content to RefreshListDock: the combos
// start empty and the buttons have no state of the target's yet. The handlers connected here
// capture the target and the widget pointers by value, never the pane itself, so they don't depend
// on the reference passed in or on where the ListDock entry lies.
void TxQtFramePeer::AddListDock(const TxDockList& pane)
{
    auto* dock = new QDockWidget(txToQt(pane.title ? pane.title() : std::wstring()), m_window);
    auto* inside = new QWidget(dock);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(inside);
    auto* view = new TxQtListView(*pane.list, inside);
    TxQtListView* view2 = nullptr;
    column->addWidget(bar);
    if (pane.list2) {
        auto* split = new TxQtPaneSplitter(pane.pane, inside);
        split->addWidget(view);
        view2 = new TxQtListView(*pane.list2, split);
        // A second list shares the space below the toolbar through a splitter; with one list the
        // view goes straight into the column and view2 stays null, which every later use of it
        // checks.
        split->addWidget(view2);
        // the pane's layout gave its lists its own sizes: what they show in is the views'
        split->m_laidOut = [view, view2] {
            view->TellListItsSize();
            view2->TellListItsSize();
        };
        column->addWidget(split);
    } else {
        column->addWidget(view);
    }
    for (TxQtListView* shown : {view, view2})
        if (shown)
            shown->setMinimumHeight(kPaneListLeastHeight);
    dock->setWidget(inside);
    // The number is the count of list docks made before this one, so the first gets TxListDock-0
    // and the next TxListDock-1. It has to be read before the entry is added at the end.
    dock->setObjectName(QStringLiteral("TxListDock-%1").arg(m_listDocks.size()));
    ListDock shown{pane, dock, view, {}, view2, {}, {}};
    const auto refreshViews = [view, view2] {
        view->Refresh();
        if (view2)
            view2->Refresh();
    };
    // Buttons are added in the order of pane.menuButtons, because RefreshListDock pairs the two
    // vectors by index. The source pointers are kept by the handlers and must outlive the dock.
    for (const CTxDockableToolBarMenuButton* source : pane.menuButtons) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::number(source->GetCommandId()));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setText(txToQt(source->ShownText()));
        auto* menu = new QMenu(button);
        const std::vector<std::pair<UINT, std::wstring>>& entries = source->Menu().commands;
        for (size_t item = 0; item < entries.size(); ++item) {
            QAction* action = menu->addAction(txToQt(entries[item].second));
            action->setData(static_cast<uint>(entries[item].first));
            // An open editor is committed first, so that the chosen entry acts on the typed value.
            // The entry is passed on by its position in the menu, not by its command id, and the
            // views are refreshed even when there is no target.
            QObject::connect(action, &QAction::triggered, bar, [target = pane.target, source, item, view, refreshViews] {
                view->Delegate()->CommitOpen();
                if (target)
                    source->ChooseItem(*target, static_cast<int>(item));
                refreshViews();
            });
        }
        // the entries' states are the target's at the moment the menu drops down
        QObject::connect(menu, &QMenu::aboutToShow, bar, [target = pane.target, source, menu] {
            const QList<QAction*> actions = menu->actions();
            for (qsizetype item = 0; target && item < actions.size(); ++item) {
                const auto state = source->StateOf(*target, static_cast<int>(item));
                actions[item]->setEnabled(state.enabled);
                // An entry is checkable only while checked, so an unchecked one shows no box. The
                // order matters: Qt ignores setChecked(true) on an action that isn't checkable.
                actions[item]->setCheckable(state.checked);
                actions[item]->setChecked(state.checked);
            }
        });
        button->setMenu(menu);
        bar->addWidget(button);
        shown.menuButtons.push_back(button);
    }
    for (const TxDockCombo& source : pane.combos) {
        auto* combo = new QComboBox(bar);
        combo->setObjectName(QString::number(source.id));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        bar->addWidget(combo);
        // The activated signal comes from the user's choice only, so the selection RefreshListDock
        // sets never comes back to chosen as if the user had made it.
        QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), bar, [chosen = source.chosen, view, view2](int item) {
            if (chosen)
                chosen(item);
            view->Refresh();
            if (view2)
                view2->Refresh();
        });
        shown.combos.push_back(combo);
    }
    for (const auto& [id, text] : pane.buttons) {
        QAction* action = bar->addAction(txToQt(text));
        QObject::connect(action, &QAction::triggered, bar, [target = pane.target, id = id, view, view2] {
            view->Delegate()->CommitOpen(); // a typed value goes in before the command acts
            if (target)
                target->OnCmdMsg(id, CN_COMMAND, nullptr);
            view->Refresh();
            if (view2)
                view2->Refresh();
        });
        shown.buttons.emplace_back(id, action);
    }
    // The filter is a child of the dock and goes with it. It only reports the closing; the close
    // event still runs its course.
    if (pane.closed)
        dock->installEventFilter(new DockCloseFilter(dock, pane.closed));
    m_window->addDockWidget(pane.area == TxDockArea::Right ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea, dock);
    NameDock(pane.paneId, dock);
    // The dock stays hidden until a refresh finds that its pane is to be shown.
    dock->hide();
    m_listDocks.push_back(std::move(shown));
}

// Wraps what the dock already shows, so the dock's widget must be set before this call. With no
// buttons the dock is left untouched and the result is empty.
std::vector<std::pair<UINT, QAction*>> TxQtFramePeer::AddDockToolBar(
    QDockWidget& dock, const std::vector<std::pair<UINT, std::wstring>>& buttons, CCmdTarget* target)
{
    std::vector<std::pair<UINT, QAction*>> actions;
    if (buttons.empty())
        return actions;
    // the toolbar goes above whatever the dock shows
    auto* inside = new QWidget(&dock);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(inside);
    column->addWidget(bar);
    // The old widget moves into the column before the dock gets its new one; after setWidget,
    // dock.widget() would return the wrapper itself.
    column->addWidget(dock.widget());
    dock.setWidget(inside);
    for (const auto& [id, text] : buttons) {
        QAction* action = bar->addAction(txToQt(text));
        QObject::connect(action, &QAction::triggered, bar, [target, id = id] {
            if (target)
                target->OnCmdMsg(id, CN_COMMAND, nullptr);
        });
        actions.emplace_back(id, action);
    }
    return actions;
}

void TxQtFramePeer::RefreshDockButtons(CCmdTarget& target, const std::vector<std::pair<UINT, QAction*>>& buttons)
{
    for (const auto& [id, action] : buttons) {
        const CCmdUIProbe state = CCmdUIProbe::Query(target, id);
        if (action->isEnabled() != state.enabled)
            action->setEnabled(state.enabled);
        // A button is checkable only if the update handler set a check state. This comes before
        // the check itself, which needs a checkable action; any nonzero state, such as 2, shows as
        // checked.
        if (action->isCheckable() != state.checkChanged)
            action->setCheckable(state.checkChanged);
        if (state.checkChanged && action->isChecked() != (state.checked != 0))
            action->setChecked(state.checked != 0);
    }
}

// Button states, menu texts and combos are brought up to date even while the dock is hidden; only
// the lists wait until it is shown.
void TxQtFramePeer::RefreshListDock(ListDock& dock)
{
    const TxDockList& source = dock.source;
    const bool shown = SyncDockFrame(*dock.dock, source.shown, source.title);
    if (source.target)
        RefreshDockButtons(*source.target, dock.buttons);
    for (size_t i = 0; i < dock.menuButtons.size() && i < source.menuButtons.size(); ++i) {
        const QString text = txToQt(source.menuButtons[i]->ShownText());
        if (dock.menuButtons[i]->text() != text)
            dock.menuButtons[i]->setText(text);
    }
    for (size_t i = 0; i < dock.combos.size() && i < source.combos.size(); ++i) {
        const TxDockCombo& combo = source.combos[i];
        QComboBox* box = dock.combos[i];
        // Refilling and selecting below change the current index, and the blocker keeps the box
        // from signalling that until this combo is done.
        const QSignalBlocker quiet(box);
        const std::vector<std::wstring> items = combo.items ? combo.items() : std::vector<std::wstring>{};
        bool same = box->count() == static_cast<int>(items.size());
        for (int item = 0; same && item < box->count(); ++item)
            same = box->itemText(item) == txToQt(items[static_cast<size_t>(item)]);
        // The box is refilled only when the count or a text differs. Going from three items to two
        // with selection 1, clear leaves the index at -1, the first addItem makes it 0, and the
        // selection step below then sets 1.
        if (!same) {
            box->clear();
            for (const std::wstring& item : items)
                box->addItem(txToQt(item));
        }
        const int selection = combo.selection ? combo.selection() : -1;
        if (box->currentIndex() != selection)
            box->setCurrentIndex(selection);
        // Without a target the combo stays enabled, as there is no update handler to ask.
        const bool enabled = !source.target || CCmdUIProbe::Query(*source.target, combo.id).enabled;
        if (box->isEnabled() != enabled)
            box->setEnabled(enabled);
    }
    // A list with an open editor is passed over, so that a refresh doesn't disturb what is being
    // typed. Each list is judged by its own editor, so the other one still follows its data.
    if (shown && !dock.view->Delegate()->EditorShown())
        dock.view->RefreshIfChanged();
    if (shown && dock.view2 && !dock.view2->Delegate()->EditorShown())
        dock.view2->RefreshIfChanged();
}
