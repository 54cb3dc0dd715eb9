// A frame's Qt window: QMainWindow with a QMdiArea as client area, the menus of the frame's
// commands, a QToolBar for each of its toolbars, the status panes (each with a QProgressBar
// shown while its pane has a progress bar; a click on one goes to the status bar) and dock
// panes. Commands become WM_COMMAND sent to the
// frame; closing the window posts WM_CLOSE and leaves the decision to the frame.
#pragma once
#include <QComboBox>
#include <map>
#include <QLabel>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <vector>

#include "toolbar_ex.h"
#include "window_peer.h"

class TxQtListView;

// A dock's close box names the closing to the pane's owner, so that the pane's shown state
// (which the dock follows) says hidden.
class DockCloseFilter : public QObject {
public:
    DockCloseFilter(QDockWidget* dock, std::function<void()> closed) : QObject(dock), m_closed(std::move(closed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_closed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_closed;
};

class TxQtMainWindow : public QMainWindow {
public:
    explicit TxQtMainWindow(HWND frame) : m_frame(frame) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // Minimising and restoring reach the frame as WM_SIZE.
    void changeEvent(QEvent* event) override;

private:
    HWND m_frame;
};

class TxQtFramePeer : public TxFramePeer {
public:
    // Registers itself in frames (the back-end's list of frames to refresh) until destroyed.
    TxQtFramePeer(CFrameWnd& frame, const TxFrameLayout& layout, std::vector<TxQtFramePeer*>& frames);
    ~TxQtFramePeer() override;

    void Refresh() override;
    std::unique_ptr<TxViewPeer> CreateView(CWnd& view, const wchar_t* title, std::string* error) override;
    bool Screenshot(const std::wstring& path) override;
    bool Grab(int* width, int* height, std::vector<uint8_t>* rgba) override;
    bool DragRectangle(int width, int height, const std::vector<uint8_t>& rgba, CRect* chosen) override;
    void AddTabsPane(const TxDockTabs& pane) override;

    void ArrangeViews(int layout, const std::vector<TxViewPeer*>& views) override;
    QMainWindow* Window() const { return m_window; }
    QMdiArea* Client() const { return m_client; }
    // The Qt toolbar of a toolbar control id, or null.
    QToolBar* ToolBarOf(UINT id) const;

private:
    struct Command {
        UINT id;
        QAction* action;
    };
    struct Dock {
        TxDockText source;
        QDockWidget* dock;
        QPlainTextEdit* text;
        std::wstring shown;
        std::vector<std::pair<UINT, QAction*>> buttons;
        int selectedLine = -1; // the line marked selected, -1 none
    };
    // One shown item of a dock's tree: its depth, text, item and whether it is selected.
    struct GridTreeRow {
        int depth;
        std::wstring text;
        TxTreeItem* item;
        bool selected;
        bool operator==(const GridTreeRow&) const = default;
    };
    struct GridDock {
        TxDockGrid source;
        QDockWidget* dock;
        QTreeWidget* tree;
        std::vector<TxPropertyRow> shown;
        unsigned long revision = ~0UL;
        QTreeWidget* items = nullptr; // the dock's tree above the grid, when it has one
        std::vector<GridTreeRow> itemsShown;
        std::vector<std::pair<UINT, QAction*>> buttons;
    };
    struct TabsDock {
        TxDockTabs source;
        QDockWidget* dock;
        QTabWidget* tabs;
        QTableWidget* list;
        std::vector<CView*> pages;
        std::vector<TxDockRow> rows;
        unsigned long rowsRevision = ~0UL;
        unsigned long raised = 0;
    };
    // What the tree showed when last read: a row per item, its parent's row before it.
    struct TreeRow {
        void* item;
        int depth;
        std::wstring text;
        bool checked, expanded;
        bool partial;
        bool operator==(const TreeRow&) const = default;
    };
    struct TreeDock {
        TxDockTree source;
        QDockWidget* dock;
        QTreeWidget* tree;
        QAction* switchAction;
        std::vector<TreeRow> rows;
        std::optional<unsigned long> treeRevision; // of the tree the rows were read at
    };
    struct ListDock {
        TxDockList source;
        QDockWidget* dock;
        TxQtListView* view;
        std::vector<std::pair<UINT, QAction*>> buttons;
        TxQtListView* view2 = nullptr;
        std::vector<QComboBox*> combos; // one for each of source.combos
        std::vector<QToolButton*> menuButtons; // one for each of source.menuButtons
    };
    struct ToolBar {
        CTxToolBarEx* source;
        QToolBar* toolBar;
        std::vector<UINT> built; // the buttons shown, hidden ones as 0xFFFFFFFF
        unsigned long placed = 0; // the bar's place revision the window put it at
        QObject* moveFilter = nullptr; // tells the peer of the toolbar's moves
    };
    void AddCommands(std::span<const TxMenuCommand> commands);
    // The action of a menu command, or a new one sending the command.
    QAction* CommandAction(UINT id, const std::wstring& text);
    void AddToolBar(CTxToolBarEx& bar);
    // qt_toolbar_place.cpp: the bars put where the program placed them when a place revision
    // counted up (all at once: rows depend on each other), and where the user moved them
    // reported back to the bars.
    void PlaceToolBars();
    void ReportToolBarPlaces();
    // The bar's buttons into its Qt toolbar, anew; what was filled.
    std::vector<UINT> FillToolBar(CTxToolBarEx& bar, QToolBar& toolBar);
    static std::vector<UINT> ButtonsOf(const CTxToolBarEx& bar);
    bool HoldsSlider(const std::vector<UINT>& ids) const;
    void AddMenuButton(QToolBar& toolBar, CTxToolBarEx& bar, int index,
                       const std::vector<CTxToolBarEx::MenuItem>& items);
    void RefreshMenuButtons();
    // A combo button: the bar's items and selection shown, the user's choice handed back.
    void AddCombo(QToolBar& toolBar, CTxToolBarEx& bar, UINT id);
    void RefreshCombos();
    // The docks moved onto the layout's places when its revision counted up.
    void PlaceDocks();
    // The docks shown put into auto-hide when the layout's revision counted up; the side
    // buttons kept to the panes shown.
    void AutoHideDocks();
    void AutoHide(QDockWidget& dock);
    void EndAutoHide(QDockWidget& dock);
    void NameDock(UINT paneId, QDockWidget* dock);
    void AddStatusPanes(CMFCStatusBar& bar);
    void AddGridDock(const TxDockGrid& pane);
    static void RefreshGridDock(GridDock& dock);
    static void RefreshDockTree(GridDock& dock);
    static void ConnectGridEdits(QTreeWidget* tree, const TxDockGrid& pane);
    void AddTabsDock(const TxDockTabs& pane);
    static void RefreshTabsDock(TabsDock& dock);
    void AddTreeDock(const TxDockTree& pane);
    static void RefreshTreeDock(TreeDock& dock);
    // Shows or hides a dock as its pane's shown state says and keeps its title (when the pane
    // has one); returns whether it is shown.
    static bool SyncDockFrame(QDockWidget& dock, const std::function<bool()>& shown,
                              const std::function<std::wstring()>& title = {});
    // qt_list_dock.cpp
    void AddListDock(const TxDockList& pane);
    static void RefreshListDock(ListDock& dock);
    // Each button's enabled and checked state as the target's update handlers give it.
    static void RefreshDockButtons(CCmdTarget& target, const std::vector<std::pair<UINT, QAction*>>& buttons);
    // A toolbar above what the dock shows, its buttons the target's commands.
    static std::vector<std::pair<UINT, QAction*>> AddDockToolBar(QDockWidget& dock,
                                                                 const std::vector<std::pair<UINT, std::wstring>>& buttons,
                                                                 CCmdTarget* target);
    void AddSlider(QToolBar& toolBar, CToolBarSliderButton& button);
    void RefreshCommands();
    void RefreshStatus();

    CFrameWnd& m_frame;
    TxFrameLayout m_layout;
    std::vector<TxQtFramePeer*>& m_frames;
    TxQtMainWindow* m_window;
    QMdiArea* m_client;
    std::vector<Command> m_commands;
    std::vector<QLabel*> m_paneTexts;
    std::vector<QProgressBar*> m_paneBars;
    std::vector<QLabel*> m_paneIcons;
    std::vector<int> m_paneIconShown;
    std::vector<Dock> m_docks;
    std::vector<GridDock> m_gridDocks;
    std::vector<TabsDock> m_tabsDocks;
    std::vector<std::unique_ptr<TreeDock>> m_treeDocks;
    std::vector<ListDock> m_listDocks;
    std::vector<ToolBar> m_toolBars;
    bool m_placingToolBars = false;
    struct MenuButton {
        CTxToolBarEx* bar;
        int index;
        QToolButton* button;
    };
    std::vector<MenuButton> m_menuButtons;
    struct Combo {
        CTxToolBarEx* bar;
        UINT id;
        QComboBox* combo;
    };
    std::vector<Combo> m_combos;
    std::map<UINT, QDockWidget*> m_docksById;
    unsigned long m_placedRevision = 0;
    // The frame's title as last given to the window: a maximized view adds its own title to
    // what the window shows, so the window's title never reads back as given.
    std::optional<QString> m_title;
    unsigned long m_autoHideRevision = 0;
    std::map<QDockWidget*, QAction*> m_autoHidden; // each dock's button on its side
    std::map<int, QToolBar*> m_autoHideBars;         // by dock area
    std::vector<CToolBarSliderButton*> m_sliders;
};
