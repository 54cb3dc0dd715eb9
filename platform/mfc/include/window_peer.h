// What a GUI back-end shows for our windows. Headless there is nothing to show: the
// classes keep their state and tests read it. A GUI back-end gives a frame a peer (its
// toolkit window); the handle and the message map stay ours, and what the user does there
// comes back as synchronous WindowProc calls on the GUI thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frame_wnd.h"
#include "list_ctrl_ex.h"
#include "property_grid.h"
#include "tree_ctrl_ex.h"
#include "tx_static.h"

class CMFCStatusBar;
class CTxDockablePane;
class CTxToolBarEx;
class PlatDrawSurface;

// One command of the frame's menus.
struct TxMenuCommand {
    const wchar_t* menu;  // the top-level menu's title
    UINT id;              // 0: a separator
    const wchar_t* text;
    const char* shortcut; // a key sequence such as "Ctrl+O", or null
};

// A dockable pane whose text is read again whenever the GUI goes idle.
struct TxDockText {
    std::wstring title;
    std::function<std::wstring()> text;
    std::function<void(int line)> linePicked; // a double click on a line of the text, when set
    // A click on a line selects it, when set; the line shown selected (-1 none), read again
    // when the GUI goes idle.
    std::function<void(int line)> lineClicked;
    std::function<int()> selectedLine;
    // Shown while shown() says so (always when unset); the close box calls closed.
    std::function<bool()> shown;
    std::function<void()> closed;
    UINT paneId = 0; // the pane's command id, naming it in the docking places; 0 none
    // A toolbar above the text: each button's command and its state requests go to target;
    // its text is read again when the GUI goes idle.
    std::vector<UINT> buttons{};
    std::function<std::wstring(UINT)> buttonText{};
    CCmdTarget* target = nullptr;
    // A right click with the pointer on a line: the pane's context menu for it, when set.
    std::function<void(int line)> lineMenu{};
};

// A dockable pane showing a property grid (two columns, name and value); read again when
// the GUI goes idle, shown only while shown() says so.
struct TxDockGrid {
    std::wstring title;
    const CMFCPropertyGridCtrl* grid = nullptr;
    std::function<bool()> shown;
    // A row the user activated (double-click or Enter), by its index in the grid's rows.
    std::function<void(size_t row)> activated;
    // A tree shown above the grid, when set, read again when the GUI goes idle; the item
    // the user selected. The pane's ratios share the height between the two, and where the
    // user drops the bar between them becomes them.
    const CTreeCtrl* tree = nullptr;
    std::function<void(TxTreeItem*)> treeSelected;
    CTxDockablePane* pane = nullptr;
    // When set, the user may type or choose a value of an editable row: the row and the text.
    std::function<void(size_t row, const std::wstring& text)> edited;
    // When set, a slider property's row is edited with a slider: each position it moves to.
    std::function<void(size_t row, int position)> slid{};
    UINT paneId = 0;
    // The dock's close box: the pane is hidden, so that shown() says so.
    std::function<void()> closed{};
    // A toolbar above the grid: each button's command and its state requests go to target.
    std::vector<std::pair<UINT, std::wstring>> buttons{};
    CCmdTarget* target = nullptr;
};

class CToolBarSliderButton;
class CView;

// A row of a tabs pane's list: its name and value, and how each of the two cells looks.
struct TxDockRow {
    struct Look {
        TxListCellColors normal{kTxListColorUnset, kTxListColorUnset}; // unset: the list's own
        TxListCellColors selected{kTxListColorUnset, kTxListColorUnset};
        bool bold = false;
        bool operator==(const Look&) const = default;
    };
    std::wstring name, value;
    Look nameLook{}, valueLook{};
    bool operator==(const TxDockRow&) const = default;
};

// A dockable pane of tabs above a two-column list (name, value): each tab a self-drawn
// view the back-end gives a widget. Read again when the GUI goes idle; a view stays alive
// as long as the pane that showed it.
struct TxDockTabs {
    std::wstring title;
    std::function<int()> count;
    std::function<std::wstring(int)> label;
    std::function<CView*(int)> page;
    std::function<int()> current;
    // The user chose a tab.
    std::function<void(int)> select;
    // The list's rows, read again only when the revision changed (reading may wait for
    // a running job).
    std::function<std::vector<TxDockRow>()> rows;
    std::function<unsigned long()> rowsRevision;
    // Shown while shown() says so, brought to the front each time raised() counts up; the
    // user closing the pane calls closed().
    std::function<bool()> shown;
    std::function<unsigned long()> raised;
    std::function<void()> closed;
    UINT paneId = 0;
    // A left click on a cell of the list (row and column), when set.
    std::function<void(int row, int column)> rowClicked{};
    // A right click with the pointer on a row of the list (-1 below the rows), when set.
    std::function<void(int row)> rowMenu{};
    // Files the user dropped on the pane (their paths), when set.
    std::function<void(const std::vector<std::wstring>& paths)> filesDropped{};
};

class CTxTreeCtrlEx;

// A dockable pane showing a tree with check boxes, with one switch button above it; read
// again when the GUI goes idle, shown only while shown() says so.
struct TxDockTree {
    std::function<std::wstring()> title;
    CTxTreeCtrlEx* tree = nullptr;
    std::function<bool()> shown;
    std::function<void()> closed;
    // The switch above the tree: its text, whether it is down, and the user pressing it.
    std::wstring switchText;
    std::function<bool()> switchDown;
    std::function<void()> switchPressed;
    UINT paneId = 0;
};

class CTxListCtrlEx;
class CTxDockableToolBarMenuButton;

// A combo box on a list dock's toolbar, before its buttons: the owner gives its items and
// its selection (-1 none) at each refresh and takes the user's choice; it is enabled as the
// target's update handler of id says.
struct TxDockCombo {
    UINT id = 0;
    std::function<std::vector<std::wstring>()> items;
    std::function<int()> selection;
    std::function<void(int)> chosen;
};

// A side of the window a pane docks on.
enum class TxDockArea { Left, Right, Top, Bottom };

// A dockable pane showing an owner-data list with a row of command buttons above it; read
// again when the GUI goes idle, shown only while shown() says so. The buttons' states
// come from the target's update handlers and a pressed button is the target's command.
struct TxDockList {
    std::function<std::wstring()> title;
    CTxListCtrlEx* list = nullptr;
    // A second list below the first, the two split by a bar the user drags: the pane's
    // ratios share the height between them, and where the user drops the bar becomes them.
    CTxListCtrlEx* list2 = nullptr;
    CTxDockablePane* pane = nullptr;
    std::function<bool()> shown;
    std::function<void()> closed;
    std::vector<std::pair<UINT, std::wstring>> buttons;
    std::vector<TxDockCombo> combos;
    // Drop-down menu buttons first on the toolbar, before the combos: each shows its text
    // and drops down its entries, whose commands and states are the target's.
    std::vector<const CTxDockableToolBarMenuButton*> menuButtons;
    CCmdTarget* target = nullptr;
    UINT paneId = 0;
    TxDockArea area = TxDockArea::Left; // where the window first docks it
};

// Where a pane docks: on a side of the window, or as a tab beside another pane, or on the
// other pane's side to its left.
struct TxDockPlace {
    UINT paneId;
    TxDockArea area;
    UINT tabWith = 0; // the pane whose tab group it joins
    UINT leftOf = 0;  // the pane it goes beside, on that pane's left
};

struct TxFrameLayout {
    std::span<const TxMenuCommand> commands;
    // Each shown while it has buttons and is visible; a button of a menu command triggers
    // that command, a separator separates, a slider's command shows the slider.
    std::vector<CTxToolBarEx*> toolBars;
    std::vector<CToolBarSliderButton*> sliders;
    // Its panes are shown, progress in a pane with one; the back-end measures its texts and
    // sends it the clicks on its panes.
    CMFCStatusBar* statusBar = nullptr;
    std::vector<TxDockText> dockPanes;
    std::vector<TxDockGrid> gridPanes;
    std::vector<TxDockTabs> tabPanes;
    std::vector<TxDockTree> treePanes;
    std::vector<TxDockList> listPanes;
    // The panes are put on these places, in order, each time the revision counts up.
    std::function<std::vector<TxDockPlace>()> dockPlaces;
    std::function<unsigned long()> dockPlacesRevision;
    // Each time this counts up every docked pane shown goes into auto-hide: it folds away
    // into a button on its side of the window, which slides it out and back; the default
    // places above dock it again.
    std::function<unsigned long()> autoHideRevision;
};

// Where a 3D view's child window is in the client area: its rectangle and how it is shown.
struct TxViewPlace {
    enum Show { Normal, Minimised, Maximised };
    int x = 0, y = 0, width = 0, height = 0;
    Show show = Normal;
};

// A 3D view's native window. The surface draws into it from any thread (one at a time,
// released with Done before another takes it); Qt never paints it.
class TxViewPeer {
public:
    virtual ~TxViewPeer() = default;
    virtual PlatDrawSurface* Surface() = 0;
    virtual void Size(int* width, int* height) const = 0;
    // The toolkit's native window id (an X window), for reading its pixels back.
    virtual unsigned long NativeWindow() const = 0;
    // Makes the view's child window the active one of the client area.
    virtual void Activate() {}
    // The title of the view's child window.
    virtual void SetTitle(const std::wstring&) {}
    // The view's child window shown (not activated, not maximised) at (x, y) of the client
    // area with that outer size.
    virtual void Place(int, int, int, int) {}
    // Its place now (false when the back-end has no window), and the view put back there.
    virtual bool GetPlace(TxViewPlace*) const { return false; }
    virtual void SetPlace(const TxViewPlace&) {}
};

class TxFramePeer {
public:
    virtual ~TxFramePeer() = default;
    // Title, status panes, dock texts and command states as the frame has them now.
    virtual void Refresh() = 0;
    // A view window in a child frame of the frame's client area; its paint, size, key and
    // mouse events go to view's WindowProc. Null when no native window or surface is made.
    virtual std::unique_ptr<TxViewPeer> CreateView(CWnd& view, const wchar_t* title, std::string* error) = 0;
    // Places the views in the client area by layout 0 to 8: 0 each view filling it, then
    // two columns, two rows, three columns, three rows, 2 x 2, two rows beside three, three
    // columns of two, two columns of three. The places, taken left to right and top to
    // bottom within a column, go to the views in the order given.
    virtual void ArrangeViews(int layout, const std::vector<TxViewPeer*>& views) = 0;
    // Writes the frame's window as a PNG file (the frame and its native views).
    virtual bool Screenshot(const std::wstring& path) = 0;
    // The frame's window and its native views as RGBA pixels, rows from the top.
    virtual bool Grab(int*, int*, std::vector<uint8_t>*) { return false; }
    // The picture (a grab of the frame's window, RGBA) laid over the window, frozen, for the
    // user to drag a rectangle on with the left button: that rectangle in the picture's
    // pixels, normalised and inside it. False when the user cancels (right button, any key).
    virtual bool DragRectangle(int, int, const std::vector<uint8_t>&, CRect*) { return false; }
    // A pane of tabs made after the frame was shown, docked as those of its layout are.
    virtual void AddTabsPane(const TxDockTabs&) {}
};

// What a borderless top-level window shows: a picture as its whole client area and texts
// drawn over it (their face and points, 0 points the toolkit's default GUI font).
struct TxPopupContent {
    TxPixels picture;
    std::vector<TxDrawnText> texts;
};

// A borderless top-level window without a title bar or a task-bar entry: a picture window
// shown over everything while the program starts. Its owner keeps it alive and paints it
// whenever what it shows changes.
class TxPopupPeer {
public:
    virtual ~TxPopupPeer() = default;
    virtual void Show(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetTopmost(bool topmost) = 0;
    virtual bool IsTopmost() const = 0;
    // Shows the content at once (a synchronous repaint where the toolkit allows it).
    virtual void Paint(const TxPopupContent& content) = 0;
    // The size of a one-line text in that face and size, in pixels.
    virtual TxSize MeasureText(const std::wstring& text, const std::wstring& face, int points) const = 0;
    // Logical pixels per inch of the primary screen's height over 96.
    virtual double VerticalScale() const = 0;
    // Writes what the window shows as a PNG file; false when it cannot.
    virtual bool Screenshot(const std::wstring&) { return false; }
};

// Headless: nothing is shown; the peer keeps what a window would show for tests to read.
// Texts measure 4/3 pixels a point high and half that wide a character, the screen has
// the scale it was given.
class TxRecordedPopup : public TxPopupPeer {
public:
    TxRecordedPopup(int width, int height, BYTE alpha) : width(width), height(height), alpha(alpha) {}
    void Show(bool visible) override
    {
        this->visible = visible;
        everShown = everShown || visible;
    }
    bool IsVisible() const override { return visible; }
    void SetTopmost(bool topmost) override { this->topmost = topmost; }
    bool IsTopmost() const override { return topmost; }
    void Paint(const TxPopupContent& content) override
    {
        shown = content;
        ++paints;
    }
    TxSize MeasureText(const std::wstring& text, const std::wstring&, int points) const override
    {
        const int high = (points * 4 + 2) / 3;
        return {static_cast<int>(text.size()) * ((high + 1) / 2), high};
    }
    double VerticalScale() const override { return scale; }

    int width, height;
    BYTE alpha;
    bool visible = false, everShown = false, topmost = false;
    double scale = 1.0;
    TxPopupContent shown;
    int paints = 0;
};
