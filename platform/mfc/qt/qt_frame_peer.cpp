// A frame's Qt window: QMainWindow with an MDI client area, the frame's menus, toolbars, status
// panes and dock panes, every user action sent back as the frame's own command message.
#include "mfc/qt/qt_frame_peer.h"
#include "mfc/qt/qt_editor_widget.h"
#include "mfc/qt/qt_input.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QMouseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QSplitter>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <iterator>
#include <functional>
#include <memory>

#include "mfc/qt/qt_pane_splitter.h"
#include "mfc/qt/qt_tabs_dock_rows.h"
#include "mfc/qt/qt_text.h"
#include "mfc/qt/qt_view_peer.h"
#include "status_bar.h"
#include "toolbar_ex.h"
#include "toolbar_slider.h"
#include "tree_ctrl_ex.h"
#include "view.h"
#include "plat_window_gui.h"
#include "plat_files.h"
#include "plat_text.h"

void TxQtMainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    PostMessageW(m_frame, WM_CLOSE, 0, 0);
}

void TxQtMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const WPARAM type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageW(m_frame, WM_SIZE, type, MAKELPARAM(width(), height()));
}

namespace {

// The property marking a menu command whose tool tip its update handler set.
constexpr const char* kOwnToolTip = "txOwnToolTip";

// The least height of a channel's pane: its tab, a few program lines and a status row.
constexpr int kTabsDockLeastHeight = 180;

// A menu or toolbar command.
void sendCommand(HWND frame, UINT id)
{
    txRunWithHeldModifiers([frame, id] { SendMessageW(frame, WM_COMMAND, id, 0); });
}

} // namespace

namespace {

// A toolbar moved or resized (by the user or by the window's layout) says so.
class ToolBarMoveFilter : public QObject {
public:
    ToolBarMoveFilter(QObject* parent, std::function<void()> moved) : QObject(parent), m_moved(std::move(moved)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_moved();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_moved;
};

// A left click released over a status pane label reaches the bar as WM_LBUTTONUP at that
// pane's place in the bar's own layout.
class PaneClickFilter : public QObject {
public:
    PaneClickFilter(QObject* parent, CMFCStatusBar& bar, int pane) : QObject(parent), m_bar(bar), m_pane(pane) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            int left = 0, width = 0;
            if (m_bar.GetItemSpan(m_pane, &left, &width) && width > 0)
                SendMessageW(m_bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(left + width / 2, 1));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CMFCStatusBar& m_bar;
    int m_pane;
};

// A click and a double click on a line of a text pane name that line (0 the first) to the
// pane's owner, each when the owner asked for it.
class LinePickFilter : public QObject {
public:
    LinePickFilter(QPlainTextEdit* text, const TxDockText& pane)
        : QObject(text), m_text(text), m_clicked(pane.lineClicked), m_picked(pane.linePicked), m_menu(pane.lineMenu)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto line = [this, event] {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            return m_text->cursorForPosition(at).blockNumber();
        };
        if (event->type() == QEvent::ContextMenu && m_menu) {
            // the pane's own menu instead of the text's copy menu; from the keyboard none
            const auto* asked = static_cast<QContextMenuEvent*>(event);
            if (asked->reason() == QContextMenuEvent::Mouse)
                m_menu(m_text->cursorForPosition(asked->pos()).blockNumber());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick && m_picked) {
            m_picked(line());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_clicked &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_clicked(line());
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* m_text;
    std::function<void(int)> m_clicked;
    std::function<void(int)> m_picked;
    std::function<void(int)> m_menu;
};

// Marks the selected line of a text pane across its width, and keeps it in sight when it
// changed; -1 marks none.
void ShowSelectedLine(QPlainTextEdit& text, int line, bool moved)
{
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = text.document()->findBlockByNumber(line);
    if (line >= 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(text.palette().highlight());
        mark.format.setForeground(text.palette().highlightedText());
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.push_back(mark);
        if (moved) {
            text.setTextCursor(QTextCursor(block));
            text.ensureCursorVisible();
        }
    }
    text.setExtraSelections(marks);
}

} // namespace

TxQtFramePeer::TxQtFramePeer(CFrameWnd& frame, const TxFrameLayout& layout, std::vector<TxQtFramePeer*>& frames)
    : m_frame(frame), m_layout(layout), m_frames(frames), m_window(new TxQtMainWindow(frame.GetSafeHwnd())),
      m_client(new QMdiArea(m_window))
{
    m_window->setCentralWidget(m_client);
    AddCommands(layout.commands);
    for (CTxToolBarEx* bar : layout.toolBars)
        AddToolBar(*bar);
    if (CMFCStatusBar* bar = layout.statusBar)
        AddStatusPanes(*bar);
    for (const TxDockText& pane : layout.dockPanes) {
        auto* dock = new QDockWidget(txToQt(pane.title), m_window);
        auto* text = new QPlainTextEdit(dock);
        text->setReadOnly(true);
        if (pane.linePicked || pane.lineClicked || pane.lineMenu)
            text->viewport()->installEventFilter(new LinePickFilter(text, pane));
        dock->setWidget(text);
        std::vector<std::pair<UINT, std::wstring>> buttons;
        for (UINT id : pane.buttons)
            buttons.emplace_back(id, pane.buttonText ? pane.buttonText(id) : std::wstring());
        if (pane.closed)
            dock->installEventFilter(new DockCloseFilter(dock, pane.closed));
        m_window->addDockWidget(Qt::BottomDockWidgetArea, dock);
        NameDock(pane.paneId, dock);
        m_docks.push_back({pane, dock, text, {}, AddDockToolBar(*dock, buttons, pane.target)});
    }
    for (const TxDockGrid& pane : layout.gridPanes)
        AddGridDock(pane);
    for (const TxDockTabs& pane : layout.tabPanes)
        AddTabsDock(pane);
    for (const TxDockTree& pane : layout.treePanes)
        AddTreeDock(pane);
    for (const TxDockList& pane : layout.listPanes)
        AddListDock(pane);
    m_window->resize(1024, 768);
    m_frames.push_back(this);
    Refresh();
    m_window->show();
}

TxQtFramePeer::~TxQtFramePeer()
{
    for (CToolBarSliderButton* button : m_sliders)
        button->OnChangeParentWnd(nullptr);
    std::erase(m_frames, this);
    // the toolbars live on until the window goes: they report to no one from here on
    for (ToolBar& bar : m_toolBars) {
        delete bar.moveFilter;
        QObject::disconnect(bar.toolBar, &QToolBar::topLevelChanged, m_window, nullptr);
    }
    m_window->hide();
    // The window itself goes later (this may run inside one of its own handlers), but the
    // tab pages go now: the frame frees the panes' views right after its peer, and a page
    // lets go of its view in its destructor.
    for (TabsDock& dock : m_tabsDocks) {
        const QSignalBlocker quiet(dock.tabs);
        while (dock.tabs->count() > 0) {
            QWidget* page = dock.tabs->widget(0);
            dock.tabs->removeTab(0);
            delete page;
        }
        dock.pages.clear();
    }
    m_window->deleteLater();
}

void TxQtFramePeer::AddCommands(std::span<const TxMenuCommand> commands)
{
    std::map<std::wstring, QMenu*> menus;
    for (const TxMenuCommand& command : commands) {
        QMenu*& menu = menus[command.menu];
        if (!menu) {
            menu = m_window->menuBar()->addMenu(txToQt(command.menu));
            menu->setToolTipsVisible(true); // a disabled command may say why
            // command states are asked for when a menu opens, as well as when the GUI idles
            QObject::connect(menu, &QMenu::aboutToShow, m_window, [this] { RefreshCommands(); });
        }
        if (command.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(txToQt(command.text));
        if (command.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
        const HWND frame = m_frame.GetSafeHwnd();
        const UINT id = command.id;
        QObject::connect(action, &QAction::triggered, m_window, [frame, id] { sendCommand(frame, id); });
        m_commands.push_back({id, action});
    }
}

QAction* TxQtFramePeer::CommandAction(UINT id, const std::wstring& text)
{
    for (const Command& command : m_commands)
        if (command.id == id)
            return command.action;
    auto* action = new QAction(text.empty() ? QString::number(id) : txToQt(text), m_window);
    const HWND frame = m_frame.GetSafeHwnd();
    QObject::connect(action, &QAction::triggered, m_window, [frame, id] { sendCommand(frame, id); });
    m_commands.push_back({id, action});
    return action;
}

void TxQtFramePeer::AddToolBar(CTxToolBarEx& bar)
{
    QToolBar* toolBar = m_window->addToolBar(txToQt(bar.GetWindowText()));
    toolBar->setObjectName(QStringLiteral("TxToolBar-%1").arg(bar.GetDlgCtrlID()));
    std::vector<UINT> built = FillToolBar(bar, *toolBar);
    // what the user hides or shows stays with the bar, which keeps it for the next session
    QObject::connect(toolBar->toggleViewAction(), &QAction::triggered, m_window,
                     [&bar](bool shown) { bar.ShowPane(shown); });
    // a bar the user drags to another side or floats tells where it went
    QObject::connect(toolBar, &QToolBar::topLevelChanged, m_window, [this] { ReportToolBarPlaces(); });
    auto* moved = new ToolBarMoveFilter(toolBar, [this] { ReportToolBarPlaces(); });
    toolBar->installEventFilter(moved);
    m_toolBars.push_back({&bar, toolBar, std::move(built), 0, moved});
}

// A slider's control keeps the widget it shows on, so a bar with one is not filled again.
bool TxQtFramePeer::HoldsSlider(const std::vector<UINT>& ids) const
{
    return std::any_of(m_layout.sliders.begin(), m_layout.sliders.end(), [&ids](const CToolBarSliderButton* button) {
        return std::find(ids.begin(), ids.end(), button->Id()) != ids.end();
    });
}

std::vector<UINT> TxQtFramePeer::ButtonsOf(const CTxToolBarEx& bar)
{
    std::vector<UINT> ids;
    for (int index = 0; index < bar.GetCount(); ++index)
        ids.push_back(bar.IsButtonHidden(index) ? 0xFFFFFFFFu : bar.GetItemID(index));
    return ids;
}

std::vector<UINT> TxQtFramePeer::FillToolBar(CTxToolBarEx& bar, QToolBar& filled)
{
    QToolBar* toolBar = &filled;
    // the menu buttons and combos of the bar go with its widgets
    std::erase_if(m_menuButtons, [&bar](const auto& entry) { return entry.bar == &bar; });
    std::erase_if(m_combos, [&bar](const auto& entry) { return entry.bar == &bar; });
    toolBar->clear();
    for (int index = 0; index < bar.GetCount(); ++index) {
        const UINT id = bar.GetItemID(index);
        const auto slider = std::find_if(m_layout.sliders.begin(), m_layout.sliders.end(),
                                         [id](const CToolBarSliderButton* button) { return button->Id() == id; });
        if (bar.IsButtonHidden(index))
            continue; // hidden on the toolbar only: its action stays in the menus
        if (id == 0)
            toolBar->addSeparator();
        else if (bar.GetButtonCombo(id))
            AddCombo(*toolBar, bar, id);
        else if (slider != m_layout.sliders.end())
            AddSlider(*toolBar, **slider);
        else if (const auto* menu = bar.GetButtonMenu(id))
            AddMenuButton(*toolBar, bar, index, *menu);
        else
            toolBar->addAction(CommandAction(id, bar.GetButtonText(index)));
    }
    return ButtonsOf(bar);
}

// The button repeats its command; its arrow drops down the menu, whose entries are the
// frame's commands. Its text follows what the bar's button says (the entry chosen last).
void TxQtFramePeer::AddMenuButton(QToolBar& toolBar, CTxToolBarEx& bar, int index,
                                  const std::vector<CTxToolBarEx::MenuItem>& items)
{
    auto* button = new QToolButton(&toolBar);
    auto* menu = new QMenu(button);
    for (const CTxToolBarEx::MenuItem& item : items)
        menu->addAction(CommandAction(item.id, item.text));
    QObject::connect(menu, &QMenu::aboutToShow, m_window, [this] { RefreshCommands(); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setDefaultAction(CommandAction(bar.GetItemID(index), bar.GetButtonText(index)));
    toolBar.addWidget(button);
    m_menuButtons.push_back({&bar, index, button});
}

void TxQtFramePeer::AddCombo(QToolBar& toolBar, CTxToolBarEx& bar, UINT id)
{
    auto* combo = new QComboBox(&toolBar);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setToolTip(txToQt(bar.GetButtonText(bar.CommandToIndex(id))));
    toolBar.addWidget(combo);
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), m_window,
                     [&bar, id](int item) { bar.ChooseComboItem(id, item); });
    m_combos.push_back({&bar, id, combo});
    RefreshCombos();
}

// The frame refills its combos from the engine: what the bar holds is shown as it changes.
void TxQtFramePeer::RefreshCombos()
{
    for (const Combo& entry : m_combos) {
        const auto* items = entry.bar->GetButtonCombo(entry.id);
        if (!items)
            continue;
        const QSignalBlocker quiet(entry.combo);
        bool same = entry.combo->count() == static_cast<int>(items->size());
        for (int i = 0; same && i < entry.combo->count(); ++i)
            same = entry.combo->itemText(i) == txToQt((*items)[static_cast<size_t>(i)].text);
        if (!same) {
            entry.combo->clear();
            for (const auto& item : *items)
                entry.combo->addItem(txToQt(item.text));
        }
        const int selection = entry.bar->GetComboSelection(entry.id);
        if (entry.combo->currentIndex() != selection)
            entry.combo->setCurrentIndex(selection);
        const bool enabled = CCmdUIProbe::Query(m_frame, entry.id).enabled;
        if (entry.combo->isEnabled() != enabled)
            entry.combo->setEnabled(enabled);
    }
}

void TxQtFramePeer::NameDock(UINT paneId, QDockWidget* dock)
{
    if (paneId)
        m_docksById[paneId] = dock;
}

void TxQtFramePeer::PlaceDocks()
{
    if (!m_layout.dockPlacesRevision || !m_layout.dockPlaces)
        return;
    const unsigned long revision = m_layout.dockPlacesRevision();
    if (revision == m_placedRevision)
        return;
    m_placedRevision = revision;
    const auto dockOf = [this](UINT id) -> QDockWidget* {
        const auto found = m_docksById.find(id);
        return found == m_docksById.end() ? nullptr : found->second;
    };
    const auto areaOf = [](TxDockArea area) {
        switch (area) {
        case TxDockArea::Left: return Qt::LeftDockWidgetArea;
        case TxDockArea::Right: return Qt::RightDockWidgetArea;
        case TxDockArea::Top: return Qt::TopDockWidgetArea;
        case TxDockArea::Bottom: break;
        }
        return Qt::BottomDockWidgetArea;
    };
    for (const TxDockPlace& place : m_layout.dockPlaces()) {
        QDockWidget* dock = dockOf(place.paneId);
        if (!dock)
            continue; // a pane this window does not have
        EndAutoHide(*dock);
        dock->setFloating(false);
        if (QDockWidget* group = dockOf(place.tabWith)) {
            m_window->tabifyDockWidget(group, dock);
        } else if (QDockWidget* right = dockOf(place.leftOf)) {
            m_window->addDockWidget(m_window->dockWidgetArea(right), dock);
            m_window->splitDockWidget(dock, right, Qt::Horizontal);
        } else {
            m_window->addDockWidget(areaOf(place.area), dock);
        }
    }
}

namespace {
// Dock properties the static dock refresh reads: the dock is in auto-hide (its side button
// slides it out, so the pane's shown state does not show it); the pane says it is shown.
constexpr char kAutoHidden[] = "txAutoHidden";
constexpr char kPaneShown[] = "txPaneShown";
} // namespace

void TxQtFramePeer::AutoHideDocks()
{
    if (m_layout.autoHideRevision) {
        const unsigned long revision = m_layout.autoHideRevision();
        if (revision != m_autoHideRevision) {
            m_autoHideRevision = revision;
            for (const auto& [id, dock] : m_docksById)
                if (dock->isVisible() && !dock->isFloating() && !m_autoHidden.count(dock))
                    AutoHide(*dock);
        }
    }
    // a pane closed takes its button away until it is shown again
    for (const auto& [dock, action] : m_autoHidden) {
        const bool shown = dock->property(kPaneShown).toBool();
        if (action->isVisible() != shown)
            action->setVisible(shown);
        const QSignalBlocker quiet(action);
        if (action->isChecked() != dock->isVisible())
            action->setChecked(dock->isVisible());
        if (action->text() != dock->windowTitle())
            action->setText(dock->windowTitle());
    }
    for (const auto& [area, bar] : m_autoHideBars) {
        const QList<QAction*> actions = bar->actions();
        const bool any = std::any_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible(); });
        if (bar->isVisible() != any)
            bar->setVisible(any);
    }
}

void TxQtFramePeer::AutoHide(QDockWidget& dock)
{
    const Qt::DockWidgetArea area = m_window->dockWidgetArea(&dock);
    QToolBar*& bar = m_autoHideBars[static_cast<int>(area)];
    if (!bar) {
        bar = new QToolBar(m_window);
        bar->setObjectName(QStringLiteral("TxAutoHideBar-%1").arg(static_cast<int>(area)));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->toggleViewAction()->setVisible(false);
        Qt::ToolBarArea side = Qt::BottomToolBarArea;
        switch (area) {
        case Qt::LeftDockWidgetArea: side = Qt::LeftToolBarArea; break;
        case Qt::RightDockWidgetArea: side = Qt::RightToolBarArea; break;
        case Qt::TopDockWidgetArea: side = Qt::TopToolBarArea; break;
        default: break;
        }
        m_window->addToolBar(side, bar);
    }
    QAction* action = bar->addAction(dock.windowTitle());
    action->setCheckable(true);
    QObject::connect(action, &QAction::toggled, &dock, [&dock](bool out) {
        dock.setVisible(out);
        if (out)
            dock.raise();
    });
    dock.setProperty(kAutoHidden, true);
    dock.hide();
    m_autoHidden[&dock] = action;
}

void TxQtFramePeer::EndAutoHide(QDockWidget& dock)
{
    const auto found = m_autoHidden.find(&dock);
    if (found == m_autoHidden.end())
        return;
    delete found->second;
    m_autoHidden.erase(found);
    dock.setProperty(kAutoHidden, false);
    dock.setVisible(dock.property(kPaneShown).toBool());
}

void TxQtFramePeer::RefreshMenuButtons()
{
    for (const MenuButton& button : m_menuButtons) {
        const QString text = txToQt(button.bar->GetButtonText(button.index));
        if (button.button->defaultAction()->text() != text)
            button.button->defaultAction()->setText(text);
    }
}

namespace {

// The frame's pane icons as dots the height of a text line: grey idle, green add-ins
// available, red a screenshot being taken.
QPixmap paneIconPixmap(int icon, int size)
{
    static const QColor kColours[] = {QColor(150, 150, 150), QColor(40, 170, 60), QColor(220, 40, 40)};
    const QColor colour = icon >= 0 && icon < static_cast<int>(std::size(kColours)) ? kColours[icon] : kColours[0];
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return pixmap;
}

} // namespace

void TxQtFramePeer::AddStatusPanes(CMFCStatusBar& bar)
{
    QStatusBar* statusBar = m_window->statusBar();
    const QFontMetrics metrics = statusBar->fontMetrics();
    bar.SetTextMeasure([metrics](const std::wstring& text) { return metrics.horizontalAdvance(txToQt(text)); });
    for (int pane = 0; pane < bar.GetCount(); ++pane) {
        auto* icon = new QLabel(m_window);
        icon->setObjectName(QStringLiteral("TxPaneIcon"));
        icon->hide();
        statusBar->addWidget(icon);
        m_paneIcons.push_back(icon);
        m_paneIconShown.push_back(CMFCStatusBar::kPaneIconNone);
        auto* text = new QLabel(m_window);
        auto* progress = new QProgressBar(m_window);
        progress->setMaximumWidth(160);
        progress->hide();
        text->installEventFilter(new PaneClickFilter(text, bar, pane));
        statusBar->addWidget(text, (bar.GetPaneStyle(pane) & SBPS_STRETCH) ? 1 : 0);
        statusBar->addWidget(progress);
        m_paneTexts.push_back(text);
        m_paneBars.push_back(progress);
    }
}

void TxQtFramePeer::AddGridDock(const TxDockGrid& pane)
{
    auto* dock = new QDockWidget(txToQt(pane.title), m_window);
    dock->setObjectName(QStringLiteral("TxGridDock-%1").arg(m_gridDocks.size()));
    auto* tree = new QTreeWidget(dock);
    tree->setColumnCount(2);
    tree->setHeaderHidden(!pane.grid->IsHeaderCtrl());
    tree->setHeaderLabels({txToQt(pane.grid->HeaderTitle(0)), txToQt(pane.grid->HeaderTitle(1))});
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (pane.activated)
        QObject::connect(tree, &QTreeWidget::itemActivated, tree, [activated = pane.activated](QTreeWidgetItem* item) {
            activated(item->data(0, Qt::UserRole).toULongLong());
        });
    if (pane.edited)
        ConnectGridEdits(tree, pane);
    QTreeWidget* items = nullptr;
    if (pane.tree) {
        auto* split = new TxQtPaneSplitter(pane.pane, dock);
        items = new QTreeWidget(split);
        items->setHeaderHidden(true);
        items->setColumnCount(1);
        if (pane.treeSelected)
            QObject::connect(items, &QTreeWidget::itemClicked, items, [selected = pane.treeSelected](QTreeWidgetItem* item) {
                selected(reinterpret_cast<TxTreeItem*>(item->data(0, Qt::UserRole).toULongLong()));
            });
        split->addWidget(items);
        split->addWidget(tree);
        dock->setWidget(split);
    } else {
        dock->setWidget(tree);
    }
    std::vector<std::pair<UINT, QAction*>> buttons = AddDockToolBar(*dock, pane.buttons, pane.target);
    if (pane.closed)
        dock->installEventFilter(new DockCloseFilter(dock, pane.closed));
    m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
    NameDock(pane.paneId, dock);
    dock->hide();
    m_gridDocks.push_back({pane, dock, tree, {}, ~0UL, items, {}, std::move(buttons)});
}

// A double click on an editable row edits its value in place, or offers a drop-down's
// choices; what the user ends with goes to the grid.
void TxQtFramePeer::ConnectGridEdits(QTreeWidget* tree, const TxDockGrid& pane)
{
    tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    const CMFCPropertyGridCtrl* grid = pane.grid;
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, tree,
                     [tree, grid, edited = pane.edited, slid = pane.slid](QTreeWidgetItem* item, int) {
        const size_t row = item->data(0, Qt::UserRole).toULongLong();
        int low = 0, high = 0, position = 0;
        if (slid && grid->SliderOfRow(row, &low, &high, &position)) {
            // the slider pops up over the row; every step it moves reaches the grid at once
            QMenu menu(tree);
            auto* slider = new QSlider(Qt::Horizontal, &menu);
            slider->setRange(low, high);
            slider->setValue(position);
            slider->setMinimumWidth(std::max(160, tree->columnWidth(1)));
            auto* holder = new QWidgetAction(&menu);
            holder->setDefaultWidget(slider);
            menu.addAction(holder);
            QObject::connect(slider, &QSlider::valueChanged, &menu, [slid, row](int moved) { slid(row, moved); });
            menu.exec(QCursor::pos());
            return;
        }
        const CMFCPropertyGridProperty* property = grid->ShownProperty(row);
        if (!property || property->Options().empty())
            return;
        QMenu menu(tree);
        for (const std::wstring& option : property->Options())
            menu.addAction(txToQt(option));
        if (QAction* chosen = menu.exec(QCursor::pos()))
            edited(row, txFromQt(chosen->text()));
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [edited = pane.edited](QTreeWidgetItem* item, int column) {
        if (column == 1)
            edited(item->data(0, Qt::UserRole).toULongLong(), txFromQt(item->text(1)));
    });
}

// The tree's items as shown: expanded items' children below them.
void TxQtFramePeer::RefreshDockTree(GridDock& dock)
{
    const CTreeCtrl& tree = *dock.source.tree;
    std::vector<GridTreeRow> rows;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            rows.push_back({depth, tree.GetItemText(item), item, item == tree.GetSelectedItem()});
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    if (rows == dock.itemsShown)
        return;
    dock.itemsShown = std::move(rows);
    const QSignalBlocker blocker(dock.items);
    dock.items->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const GridTreeRow& row : dock.itemsShown) {
        parents.resize(static_cast<size_t>(std::min<int>(row.depth, static_cast<int>(parents.size()))));
        auto* item = parents.empty() ? new QTreeWidgetItem(dock.items, {txToQt(row.text)})
                                     : new QTreeWidgetItem(parents.back(), {txToQt(row.text)});
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(reinterpret_cast<uintptr_t>(row.item)));
        if (row.selected)
            dock.items->setCurrentItem(item);
        parents.push_back(item);
    }
    dock.items->expandAll();
}

// The grid's shown rows as a tree: a row goes under the last row one level up.
void TxQtFramePeer::RefreshGridDock(GridDock& dock)
{
    const CMFCPropertyGridCtrl& grid = *dock.source.grid;
    const bool shown = !dock.source.shown || dock.source.shown();
    if (dock.dock->isVisible() != shown)
        dock.dock->setVisible(shown);
    if (shown && dock.source.target)
        RefreshDockButtons(*dock.source.target, dock.buttons);
    if (shown && dock.items)
        RefreshDockTree(dock);
    if (!shown || !grid.IsRedrawOn() || grid.Revision() == dock.revision)
        return;
    dock.revision = grid.Revision();
    std::vector<TxPropertyRow> rows = grid.Rows();
    if (rows == dock.shown)
        return;
    dock.shown = std::move(rows);
    const QSignalBlocker blocker(dock.tree);
    dock.tree->setHeaderHidden(!grid.IsHeaderCtrl());
    dock.tree->setHeaderLabels({txToQt(grid.HeaderTitle(0)), txToQt(grid.HeaderTitle(1))});
    dock.tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const TxPropertyRow& row : dock.shown) {
        parents.resize(static_cast<size_t>(std::min<int>(row.depth, static_cast<int>(parents.size()))));
        QStringList columns{txToQt(row.name), txToQt(row.value)};
        auto* item = parents.empty() ? new QTreeWidgetItem(dock.tree, columns)
                                     : new QTreeWidgetItem(parents.back(), columns);
        if (row.group)
            item->setFirstColumnSpanned(true);
        const size_t index = static_cast<size_t>(&row - dock.shown.data());
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(index));
        const CMFCPropertyGridProperty* property = grid.ShownProperty(index);
        int low = 0, high = 0, position = 0;
        if (dock.source.edited && property && !row.group && property->IsAllowEdit() && property->IsEnabled() &&
            property->Options().empty() && !grid.SliderOfRow(index, &low, &high, &position))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (property && !property->IsEnabled())
            item->setDisabled(true);
        parents.push_back(item);
    }
    dock.tree->expandAll();
    if (dock.items) // a grid under a tree shows its names whole
        dock.tree->resizeColumnToContents(0);
}

void TxQtFramePeer::AddSlider(QToolBar& toolBar, CToolBarSliderButton& button)
{
    button.OnChangeParentWnd(&m_frame);
    CSliderCtrlEx* control = button.Slider();
    if (!control)
        return;
    auto* slider = new QSlider(Qt::Horizontal, &toolBar);
    slider->setFixedWidth(button.Width());
    slider->setTickPosition(QSlider::NoTicks);
    toolBar.addWidget(slider);
    // what the control is told shows on the slider without coming back; what the user
    // does there reaches the control as a drag, a release or a step
    control->Shown = [slider](const CSliderCtrl& shown) {
        const QSignalBlocker quiet(slider);
        slider->setRange(shown.GetRangeMin(), shown.GetRangeMax());
        slider->setValue(shown.GetPos());
    };
    control->Shown(*control);
    QObject::connect(slider, &QSlider::sliderMoved, m_window, [control](int position) { control->UserMoves(position); });
    QObject::connect(slider, &QSlider::sliderReleased, m_window, [control] { control->UserReleases(); });
    QObject::connect(slider, &QSlider::valueChanged, m_window, [control, slider](int position) {
        if (!slider->isSliderDown() && position != control->GetPos())
            control->UserSteps(position);
    });
    m_sliders.push_back(&button);
}

void TxQtFramePeer::Refresh()
{
    if (QString title = txToQt(m_frame.GetWindowText()); m_title != title) {
        m_window->setWindowTitle(title);
        m_title = std::move(title);
    }
    RefreshCommands();
    RefreshStatus();
    RefreshMenuButtons();
    RefreshCombos();
    PlaceDocks();
    PlaceToolBars();
    for (ToolBar& bar : m_toolBars) {
        // an imported or restored layout changes the buttons: the toolbar is filled again
        if (ButtonsOf(*bar.source) != bar.built && !HoldsSlider(bar.built))
            bar.built = FillToolBar(*bar.source, *bar.toolBar);
        const bool shown = bar.source->IsVisible() && bar.source->HasShownButtons();
        if (bar.toolBar->isHidden() == shown)
            bar.toolBar->setVisible(shown);
    }
    for (Dock& dock : m_docks) {
        SyncDockFrame(*dock.dock, dock.source.shown);
        if (dock.source.target)
            RefreshDockButtons(*dock.source.target, dock.buttons);
        for (const auto& [id, action] : dock.buttons)
            if (const QString text = txToQt(dock.source.buttonText ? dock.source.buttonText(id) : std::wstring());
                action->text() != text)
                action->setText(text);
        std::wstring now = dock.source.text ? dock.source.text() : std::wstring();
        const bool changed = now != dock.shown;
        if (changed) {
            dock.shown = std::move(now);
            dock.text->setPlainText(txToQt(dock.shown));
        }
        const int selected = dock.source.selectedLine ? dock.source.selectedLine() : -1;
        if (changed || selected != dock.selectedLine) {
            ShowSelectedLine(*dock.text, selected, selected != dock.selectedLine);
            dock.selectedLine = selected;
        }
    }
    for (GridDock& dock : m_gridDocks)
        RefreshGridDock(dock);
    for (TabsDock& dock : m_tabsDocks)
        RefreshTabsDock(dock);
    for (const std::unique_ptr<TreeDock>& dock : m_treeDocks)
        RefreshTreeDock(*dock);
    for (ListDock& dock : m_listDocks)
        RefreshListDock(dock);
    AutoHideDocks(); // after the docks took their panes' shown states
}

void TxQtFramePeer::AddTabsDock(const TxDockTabs& pane)
{
    auto* dock = new QDockWidget(txToQt(pane.title), m_window);
    auto* splitter = new QSplitter(Qt::Vertical, dock);
    auto* tabs = new QTabWidget(splitter);
    auto* list = new QTableWidget(0, 2, splitter);
    list->horizontalHeader()->hide();
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setItemDelegate(new TxQtRowLookDelegate(list));
    if (pane.filesDropped)
        new TxQtFileDrop(*splitter, pane.filesDropped);
    // what the pages and rows hold never resizes the dock (and with it the 3D view)
    for (QWidget* part : {static_cast<QWidget*>(tabs), static_cast<QWidget*>(list)})
        part->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    splitter->setMinimumWidth(260);
    // the panes docked beside it never squeeze the program to its title
    splitter->setMinimumHeight(kTabsDockLeastHeight);
    splitter->addWidget(tabs);
    splitter->addWidget(list);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    dock->setWidget(splitter);
    dock->setObjectName(QStringLiteral("TxTabsDock-%1").arg(m_tabsDocks.size()));
    if (pane.select)
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [select = pane.select](int index) {
            if (index >= 0)
                select(index);
        });
    if (pane.rowClicked)
        QObject::connect(list, &QTableWidget::cellClicked, list, pane.rowClicked);
    if (pane.rowMenu) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &QWidget::customContextMenuRequested, list,
                         [list, menu = pane.rowMenu](const QPoint& at) { menu(list->rowAt(at.y())); });
    }
    if (pane.closed)
        QObject::connect(dock->toggleViewAction(), &QAction::triggered, dock, [closed = pane.closed](bool shown) {
            if (!shown)
                closed();
        });
    // the channels' panes share the left side as tabs of one dock area
    QDockWidget* first = m_tabsDocks.empty() ? nullptr : m_tabsDocks.front().dock;
    m_window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    if (first)
        m_window->tabifyDockWidget(first, dock);
    NameDock(pane.paneId, dock);
    m_tabsDocks.push_back({pane, dock, tabs, list, {}, {}, ~0UL, pane.raised ? pane.raised() : 0});
}

void TxQtFramePeer::AddTabsPane(const TxDockTabs& pane)
{
    AddTabsDock(pane);
    TabsDock& dock = m_tabsDocks.back();
    RefreshTabsDock(dock);
    dock.dock->raise();
}

// A widget per view, made when a view first shows; labels, the current tab and the list rows
// as the pane has them now.
void TxQtFramePeer::RefreshTabsDock(TabsDock& dock)
{
    const TxDockTabs& source = dock.source;
    const bool shown = SyncDockFrame(*dock.dock, source.shown);
    const unsigned long raised = source.raised ? source.raised() : 0;
    if (shown && raised != dock.raised)
        dock.dock->raise();
    dock.raised = raised;
    const int count = source.count ? source.count() : 0;
    std::vector<CView*> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(source.page ? source.page(i) : nullptr);
    if (pages != dock.pages) {
        const QSignalBlocker quiet(dock.tabs);
        while (dock.tabs->count() > 0) {
            QWidget* widget = dock.tabs->widget(0);
            dock.tabs->removeTab(0);
            widget->deleteLater();
        }
        for (CView* view : pages)
            dock.tabs->addTab(view ? TxQtCreateEditorWidget(*view, dock.tabs) : new QWidget(dock.tabs), QString());
        dock.pages = std::move(pages);
    }
    for (int i = 0; i < count; ++i) {
        const QString label = txToQt(source.label ? source.label(i) : std::wstring());
        if (dock.tabs->tabText(i) != label)
            dock.tabs->setTabText(i, label);
    }
    const int current = source.current ? source.current() : -1;
    if (current >= 0 && current < count && dock.tabs->currentIndex() != current) {
        const QSignalBlocker quiet(dock.tabs);
        dock.tabs->setCurrentIndex(current);
    }
    const unsigned long revision = source.rowsRevision ? source.rowsRevision() : 0;
    if (revision == dock.rowsRevision)
        return;
    dock.rowsRevision = revision;
    auto rows = source.rows ? source.rows() : decltype(dock.rows){};
    if (rows == dock.rows)
        return;
    dock.rows = std::move(rows);
    dock.list->setRowCount(static_cast<int>(dock.rows.size()));
    for (int row = 0; row < static_cast<int>(dock.rows.size()); ++row)
        txShowDockRow(*dock.list, row, dock.rows[static_cast<size_t>(row)]);
}

void TxQtFramePeer::AddTreeDock(const TxDockTree& pane)
{
    auto* dock = new QDockWidget(txToQt(pane.title ? pane.title() : std::wstring()), m_window);
    auto* inside = new QWidget(dock);
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(inside);
    auto* tree = new QTreeWidget(inside);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    column->addWidget(bar);
    column->addWidget(tree);
    dock->setWidget(inside);
    dock->setObjectName(QStringLiteral("TxTreeDock-%1").arg(m_treeDocks.size()));
    QAction* switchAction = bar->addAction(txToQt(pane.switchText));
    switchAction->setCheckable(true);
    auto owned = std::make_unique<TreeDock>(TreeDock{pane, dock, tree, switchAction, {}});
    TreeDock* shown = owned.get();
    if (pane.switchPressed)
        QObject::connect(switchAction, &QAction::triggered, bar, [pressed = pane.switchPressed] { pressed(); });
    // a box the user ticks is a click on the item's check box; the tree sets it the same way.
    // Qt reports the box's change before the click that made it: a click that changed no box
    // was on the item's text.
    auto boxChanged = std::make_shared<bool>(false);
    QObject::connect(tree, &QTreeWidget::itemPressed, tree, [boxChanged](QTreeWidgetItem*, int) { *boxChanged = false; });
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [shown, boxChanged](QTreeWidgetItem* item, int) {
        auto* source = static_cast<HTREEITEM>(item->data(0, Qt::UserRole).value<void*>());
        if (source && shown->source.tree->GetCheck(source) != (item->checkState(0) == Qt::Checked)) {
            *boxChanged = true;
            shown->source.tree->ClickCheckBox(source);
        }
    });
    QObject::connect(tree, &QTreeWidget::itemClicked, tree, [shown, boxChanged](QTreeWidgetItem* item, int) {
        auto* source = static_cast<HTREEITEM>(item->data(0, Qt::UserRole).value<void*>());
        if (source && !*boxChanged)
            shown->source.tree->ClickLabel(source);
    });
    // the tree follows what the user opened or closed; the dock already shows it
    const auto expand = [shown](QTreeWidgetItem* item, UINT code) {
        auto* source = static_cast<HTREEITEM>(item->data(0, Qt::UserRole).value<void*>());
        if (!source)
            return;
        shown->source.tree->Expand(source, code);
        for (TreeRow& row : shown->rows)
            if (row.item == source)
                row.expanded = code == TVE_EXPAND;
    };
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [expand](QTreeWidgetItem* item) { expand(item, TVE_EXPAND); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [expand](QTreeWidgetItem* item) { expand(item, TVE_COLLAPSE); });
    if (pane.closed)
        dock->installEventFilter(new DockCloseFilter(dock, pane.closed));
    m_window->addDockWidget(Qt::RightDockWidgetArea, dock);
    NameDock(pane.paneId, dock);
    dock->hide();
    m_treeDocks.push_back(std::move(owned));
}

namespace {

void collectTreeRows(const CTreeCtrl& tree, HTREEITEM first, std::vector<HTREEITEM>& items)
{
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        items.push_back(item);
        collectTreeRows(tree, tree.GetChildItem(item), items);
    }
}

int treeDepth(const CTreeCtrl& tree, HTREEITEM item)
{
    int depth = 0;
    for (HTREEITEM parent = tree.GetParentItem(item); parent; parent = tree.GetParentItem(parent))
        ++depth;
    return depth;
}

} // namespace

bool TxQtFramePeer::SyncDockFrame(QDockWidget& dock, const std::function<bool()>& shown,
                                  const std::function<std::wstring()>& title)
{
    const bool show = !shown || shown();
    dock.setProperty(kPaneShown, show);
    // a dock in auto-hide is slid out by its side button; closed it stays hidden
    if (dock.isHidden() == show && (!show || !dock.property(kAutoHidden).toBool()))
        dock.setVisible(show);
    if (title) {
        const QString text = txToQt(title());
        if (dock.windowTitle() != text)
            dock.setWindowTitle(text);
    }
    return show;
}

// The tree read again only when it changed, and built again only when its items, texts,
// boxes or open branches differ from what the dock shows.
void TxQtFramePeer::RefreshTreeDock(TreeDock& dock)
{
    const TxDockTree& source = dock.source;
    SyncDockFrame(*dock.dock, source.shown, source.title);
    const bool down = source.switchDown && source.switchDown();
    if (dock.switchAction->isChecked() != down)
        dock.switchAction->setChecked(down);
    const CTxTreeCtrlEx& tree = *source.tree;
    if (dock.treeRevision == tree.Revision())
        return;
    dock.treeRevision = tree.Revision();
    if (dock.tree->isEnabled() != (tree.IsWindowEnabled() != FALSE))
        dock.tree->setEnabled(tree.IsWindowEnabled() != FALSE);
    std::vector<HTREEITEM> items;
    collectTreeRows(tree, tree.GetRootItem(), items);
    std::vector<TreeRow> rows;
    for (HTREEITEM item : items)
        rows.push_back({item, treeDepth(tree, item), tree.GetItemText(item), tree.GetCheck(item) != FALSE,
                        tree.IsExpanded(item), tree.GetPartialCheck(item) != FALSE});
    if (rows == dock.rows)
        return;
    dock.rows = std::move(rows);
    const QSignalBlocker quiet(dock.tree);
    dock.tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const TreeRow& row : dock.rows) {
        parents.resize(static_cast<size_t>(std::min<int>(row.depth, static_cast<int>(parents.size()))));
        auto* item = parents.empty() ? new QTreeWidgetItem(dock.tree, {txToQt(row.text)})
                                     : new QTreeWidgetItem(parents.back(), {txToQt(row.text)});
        item->setData(0, Qt::UserRole, QVariant::fromValue(row.item));
        if (tree.m_bCheckBoxes) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.checked ? Qt::Checked : row.partial ? Qt::PartiallyChecked : Qt::Unchecked);
        }
        parents.push_back(item);
    }
    QTreeWidgetItemIterator it(dock.tree);
    for (size_t i = 0; *it && i < dock.rows.size(); ++it, ++i)
        (*it)->setExpanded(dock.rows[i].expanded);
}

void TxQtFramePeer::RefreshCommands()
{
    for (const Command& command : m_commands) {
        const CCmdUIProbe state = CCmdUIProbe::Query(m_frame, command.id);
        if (command.action->isEnabled() != state.enabled)
            command.action->setEnabled(state.enabled);
        const bool checked = state.checked != 0;
        if (command.action->isCheckable() != state.checkChanged)
            command.action->setCheckable(state.checkChanged);
        if (state.checkChanged && command.action->isChecked() != checked)
            command.action->setChecked(checked);
        // a tip of the handler's, or the command's own text again once it has none
        const QString tip = txToQt(state.toolTip);
        if (tip.isEmpty() ? command.action->property(kOwnToolTip).toBool() : command.action->toolTip() != tip) {
            command.action->setToolTip(tip);
            command.action->setProperty(kOwnToolTip, !tip.isEmpty());
        }
    }
}

void TxQtFramePeer::RefreshStatus()
{
    CMFCStatusBar* bar = m_layout.statusBar;
    if (!bar)
        return;
    if (const auto* own = DynamicDownCast<CTxStatusBarEx>(bar); own && m_window->statusBar()->isHidden() == own->IsVisible())
        m_window->statusBar()->setVisible(own->IsVisible());
    bar->SetClientWidth(m_window->statusBar()->width());
    const int panes = std::min(bar->GetCount(), static_cast<int>(m_paneTexts.size()));
    for (int pane = 0; pane < panes; ++pane) {
        const QString text = txToQt(bar->GetPaneText(pane));
        if (m_paneTexts[pane]->text() != text)
            m_paneTexts[pane]->setText(text);
        const int width = (bar->GetPaneStyle(pane) & SBPS_STRETCH) ? 0 : bar->GetPaneWidth(pane);
        if (m_paneTexts[pane]->minimumWidth() != width)
            m_paneTexts[pane]->setMinimumWidth(width);
        if (const int icon = bar->GetPaneIcon(pane); icon != m_paneIconShown[pane]) {
            m_paneIconShown[pane] = icon;
            m_paneIcons[pane]->setVisible(icon != CMFCStatusBar::kPaneIconNone);
            if (icon != CMFCStatusBar::kPaneIconNone)
                m_paneIcons[pane]->setPixmap(paneIconPixmap(icon, m_paneTexts[pane]->fontMetrics().height()));
        }
        const long position = bar->GetPaneProgress(pane);
        QProgressBar* progress = m_paneBars[pane];
        progress->setVisible(position >= 0);
        if (position < 0)
            continue;
        // the pane counts to its own total (a countdown's seconds, a job's 100 per cent)
        if (const int total = static_cast<int>(bar->GetPaneProgressTotal(pane)); progress->maximum() != total)
            progress->setRange(0, total);
        if (progress->value() != position)
            progress->setValue(static_cast<int>(position));
    }
}

std::unique_ptr<TxViewPeer> TxQtFramePeer::CreateView(CWnd& view, const wchar_t* title, std::string* error)
{
    return TxQtViewPeer::Create(*m_client, view, title ? title : L"", error);
}

namespace {

// The columns of each layout, each column its count of rows; layout 0 is one view filling
// the area.
const std::vector<int>& layoutColumns(int layout)
{
    static const std::vector<int> kColumns[] = {{1}, {1, 1}, {2}, {1, 1, 1}, {3}, {2, 2}, {2, 3}, {2, 2, 2}, {3, 3}};
    return kColumns[layout >= 0 && layout < 9 ? layout : 0];
}

// The n-th of count equal parts of length, the last taking what division leaves.
std::pair<int, int> part(int length, int count, int n)
{
    const int size = length / count;
    return {n * size, n == count - 1 ? length - n * size : size};
}

} // namespace

void TxQtFramePeer::ArrangeViews(int layout, const std::vector<TxViewPeer*>& views)
{
    if (views.size() == 1 || layout == 0) {
        for (QMdiSubWindow* child : m_client->subWindowList(QMdiArea::CreationOrder))
            child->showMaximized();
        return;
    }
    const QSize area = m_client->viewport()->size();
    const std::vector<int>& columns = layoutColumns(layout);
    size_t next = 0;
    for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
        const auto [x, width] = part(area.width(), static_cast<int>(columns.size()), column);
        for (int row = 0; row < columns[column] && next < views.size(); ++row) {
            const auto [y, height] = part(area.height(), columns[column], row);
            views[next++]->Place(x, y, width, height);
        }
    }
}

bool TxQtFramePeer::Screenshot(const std::wstring& path)
{
    return TxQtGrabWindow(*m_window, path);
}

bool TxQtFramePeer::Grab(int* width, int* height, std::vector<uint8_t>* rgba)
{
    return TxQtGrabPixels(*m_window, width, height, rgba);
}

QToolBar* TxQtFramePeer::ToolBarOf(UINT id) const
{
    for (const ToolBar& bar : m_toolBars)
        if (bar.source->GetDlgCtrlID() == id)
            return bar.toolBar;
    return nullptr;
}
