// A dialog that lists its controls as records. The dialog keeps each control's state (text,
// checked, enabled, read-only); a toolkit back-end lays the records out as a form, shows the
// states and hands what the user types and clicks back to the dialog, then shows the states
// again. Headless, a responder reads and fills the same states directly.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win_types.h"

struct TxIcon;
struct TxTreeItem;
class CTxListCtrlEx;
class CTreeCtrl;
class PlatDrawSurface;

// One control's state as the dialog keeps it. A combo box's list is items with the chosen
// one at selection (-1: none; a drop-down's typed text is text); a spin's or a slider's
// value is position within lower..upper. A tab control's tabs and a menu button's menu
// are items too (selection: the tab shown, the item last chosen); a colour button's colour
// is color (-1: automatic), and its popup offers palette alone when that is not empty (the
// position chosen in it is reported as a selection before the colour); a numbered one
// shows the number (from 1) of its selection and names the palette's entries by number; an
// image shows image.
struct TxFormControl {
    bool checked = false;
    bool enabled = true;
    bool visible = true; // a hidden control takes no room and no input
    bool readOnly = false;
    bool correctsTyping = false; // the form rewrites what is typed: the field shows its text at once
    // Enter in the edit commits its value and goes no further: the window's OK is not pressed.
    bool keepsEnter = false;
    int maxChars = 0; // the most characters an edit takes; 0: no limit
    std::wstring text;
    std::vector<std::wstring> items;
    int selection = -1;
    // An edit's selection as the user left it (start and end in characters, equal for a bare
    // caret; -1 before the user placed one). The dialog places the caret by setting both and
    // counting caretRequest up: the field then shows that selection.
    int selectionStart = -1, selectionEnd = -1;
    unsigned caretRequest = 0;
    // Counted up by the dialog, the edit takes the focus.
    unsigned focusRequest = 0;
    int position = 0;
    int lower = 0;
    int upper = 100;
    COLORREF color = static_cast<COLORREF>(-1);
    std::vector<COLORREF> palette;
    bool numbered = false;
    // A colour button's popup grid: its columns (-1: as suits the colours), the text of its
    // entry for other colours with a palette of its own (without one the toolkit's entry is
    // offered), and whether its colour cells show tooltips.
    int columns = -1;
    std::wstring otherText;
    bool cellTooltips = false;
    // The colour the automatic entry (text) stands for, shown on the button while it is
    // chosen; -1 for none.
    COLORREF automaticColor = static_cast<COLORREF>(-1);
    // A push button's picture beside its caption; a check box's picture stands for it and
    // may change with its state (the dialog sets the one that fits).
    std::shared_ptr<const TxIcon> image;
    // Shown when the mouse rests on the control; empty for none.
    std::wstring tooltip;
    // A label's own look, a sample of text, say: its font (empty face, 0 points: the
    // window's) and its text and background colours (-1: the window's).
    std::wstring fontFace;
    int fontPoints = 0;
    COLORREF textColor = static_cast<COLORREF>(-1), backColor = static_cast<COLORREF>(-1);
};

// Label and GroupBox only show their text; a group box frames the controls whose cells lie
// within its cells. ComboDropDown lets the user type besides choosing, ComboDropList only
// chooses. BrowseEdit is an edit with a button beside it that asks the dialog to browse.
// List is an owner-data list (the dialog answers for every cell, the list keeps no rows),
// CheckTree a tree whose items have check boxes, Tab a row of tabs, Image a picture of an
// image list, ColorButton a button that chooses a colour from its popup, MenuButton a
// button whose menu the dialog acts on, Preview a child surface the dialog draws into
// with GL, ChildForm a form of its own inside the form (the dialog's FormChild), shown
// with its controls where the record's cells are; on a page of a tab control it is that
// page's form, and the dialog may switch between several by their visible states.
// ColourGrid is a colour button's popup grid standing on the form itself (its palette,
// columns, other-colours text and marked colour as a colour button has them); a cell
// clicked is reported as a colour button's choice. KeyCapture is an edit that takes no
// typing: each key pressed in it is handed to the dialog as a virtual-key code, and the
// dialog sets the text it shows.
enum class TxFormKind {
    Edit,
    CheckBox,
    RadioButton,
    PushButton,
    Label,
    GroupBox,
    ComboDropDown,
    ComboDropList,
    Spin,
    Slider,
    BrowseEdit,
    List,
    CheckTree,
    Tab,
    Image,
    ColorButton,
    MenuButton,
    Preview,
    ChildForm,
    ColourGrid,
    KeyCapture,
};

// A control of the form: its id, its kind and text (the text of a control that holds a
// value, an edit, a combo box, a spin, a slider, is its label, put in the cell left of it;
// empty for none), its cell in a grid of rows and columns and the cells it spans. Radio buttons are not grouped by the form: the dialog's click decides which one is
// on.
struct TxFormEntry {
    UINT id = 0;
    TxFormKind kind = TxFormKind::Edit;
    std::wstring text;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    // On a page of a tab control (0 the first page), -1 on none. A tab control's first row
    // is its row of tabs; the cells below it, within its span, are its pages, each a form
    // of its own shown only while its tab is chosen.
    int page = -1;
};

// The tab control whose pages hold the entry, null when it is on no page.
inline const TxFormEntry* TxFormTabOf(const std::vector<TxFormEntry>& entries, const TxFormEntry& entry)
{
    if (entry.page < 0)
        return nullptr;
    for (const TxFormEntry& tab : entries)
        if (tab.kind == TxFormKind::Tab && entry.row > tab.row && entry.row < tab.row + tab.rowSpan &&
            entry.column >= tab.column && entry.column < tab.column + tab.columnSpan)
            return &tab;
    return nullptr;
}

// Whether the entry's text is a label in the cell left of it.
inline bool TxFormHasLabel(const TxFormEntry& entry)
{
    switch (entry.kind) {
    case TxFormKind::Edit:
    case TxFormKind::ComboDropDown:
    case TxFormKind::ComboDropList:
    case TxFormKind::Spin:
    case TxFormKind::Slider:
    case TxFormKind::BrowseEdit:
    case TxFormKind::KeyCapture: return !entry.text.empty();
    default: return false;
    }
}

// The view buttons of a preview's caption bar, by the number each reports; a form offers a
// set of them as bits (TxCaptionBit).
enum TxCaptionButton : int {
    kCaptionSwitchView = 1,
    kCaptionRotateCcwX,
    kCaptionRotateClwX,
    kCaptionRotateCcwZ,
    kCaptionRotateClwZ,
    kCaptionZoomOut,
    kCaptionZoomIn,
    kCaptionLeft,
    kCaptionRight,
    kCaptionUp,
    kCaptionDown,
    kCaptionFit,
};
constexpr unsigned TxCaptionBit(int button) { return 1u << button; }

// The keys a form hears wherever the focus is in its window (an edit with the focus keeps
// its own undo of the typing).
enum class TxFormShortcut { Undo, Redo };

class TxDialogForm {
public:
    virtual ~TxDialogForm() = default;
    // The controls in tab order.
    virtual std::vector<TxFormEntry> FormEntries() const = 0;
    virtual TxFormControl FormState(UINT id) = 0;
    // The user changed an edit's text.
    virtual void FormTyped(UINT id, const std::wstring& text) = 0;
    // The user finished an edit's changed text: Enter, or the focus left the field.
    virtual void FormCommitted(UINT) {}
    // Enter pressed in an edit, after its text was committed; true when the edit acted on it
    // (a path field that loads the typed file), which keeps it from pressing OK.
    virtual bool FormEnterPressed(UINT) { return false; }
    // The user moved an edit's caret or changed its selection.
    virtual void FormCaretMoved(UINT, int /*start*/, int /*end*/) {}
    // The user clicked a check box, a radio button or a push button, or a browse edit's
    // button.
    virtual void FormClicked(UINT id) = 0;
    // The user chose a combo box's item, a menu button's item or a position of a colour
    // button's palette.
    virtual void FormSelected(UINT, int) {}
    // A combo box's list is about to drop down (the dialog may fill it first), and a combo
    // box took the focus.
    virtual void FormDroppedDown(UINT) {}
    virtual void FormFocused(UINT) {}
    // A key pressed in a key-capture field, as its virtual-key code (0: a key that has none).
    virtual void FormKeyPressed(UINT, UINT) {}
    // The user moved a spin or a slider.
    virtual void FormMoved(UINT, int) {}
    // The user chose a colour of a colour button's popup (-1: automatic).
    virtual void FormColored(UINT, COLORREF) {}
    // A colour button's popup opened (true) or closed (false). A choice made in it reaches
    // the form before the popup's close, so a close after none is a close without a choice.
    virtual void FormPopup(UINT, bool) {}
    // The user checked or cleared a tree item's check box.
    virtual void FormTreeChecked(UINT, TxTreeItem*, bool) {}
    // The user selected a tree item.
    virtual void FormTreeSelected(UINT, TxTreeItem*) {}
    // The user double-clicked a tree item, or asked for its context menu.
    virtual void FormTreeDoubleClicked(UINT, TxTreeItem*) {}
    virtual void FormTreeRightClicked(UINT, TxTreeItem*) {}
    // The list and tree controls themselves: a back-end shows their cells and items as they
    // ask, and hands clicks, keys and edits to them. Null for other ids.
    virtual CTxListCtrlEx* FormList(UINT) { return nullptr; }
    virtual CTreeCtrl* FormTree(UINT) { return nullptr; }
    // The form a ChildForm control holds; null for other ids. The back-end lays it out inside
    // the control and hands what the user does there to it.
    virtual TxDialogForm* FormChild(UINT) { return nullptr; }
    // A preview's surface from the back-end once its window exists (null when it goes), and
    // each time the preview wants painting.
    virtual void FormSurface(UINT, PlatDrawSurface*) {}
    virtual void FormPaint(UINT) {}
    // A left click in a preview at (x, y) from its top left, in its surface's pixels.
    virtual void FormPreviewClicked(UINT, int, int) {}
    // The view buttons a preview's caption bar offers when the mouse reaches its top edge
    // (0: no caption bar), and the press of one of them.
    virtual unsigned FormCaptionButtons(UINT) { return 0; }
    virtual void FormCaptionClicked(UINT, int) {}
    // Ctrl+Z or Ctrl+Y pressed in the form's window; true when the form acted on it.
    virtual bool FormShortcut(TxFormShortcut) { return false; }
    // A form inside a form that keeps Enter and Escape to itself: pressed in it they do not
    // reach the window's OK and Cancel (a page that never closes the window on them).
    virtual bool FormKeepsEnterAndEscape() { return false; }
    // Whether the OK (IDOK) or the Cancel (IDCANCEL) button is shown.
    virtual bool FormButtonShown(UINT) { return true; }
    // Whether a shown OK or Cancel button takes a press; asked whenever the states are shown.
    virtual bool FormButtonEnabled(UINT) { return true; }
    // The OK and Cancel buttons' texts; empty: the toolkit's own.
    virtual std::wstring FormOkText() { return {}; }
    virtual std::wstring FormCancelText() { return {}; }
    // A modeless form's top left corner on the screen: where it opens when FormPlace gives
    // one, and where the user left it, told just before its Cancel runs.
    virtual bool FormPlace(int&, int&) { return false; }
    virtual void FormPlaced(int, int) {}
    // The size a form opens at when it asks for one (never below what its controls need):
    // a list whose rows are long sentences wants more than the controls' least size.
    virtual bool FormSize(int&, int&) { return false; }

    // The back-end shows every control's state again when the dialog changed them outside
    // the user's input (a job that ended); nothing happens without a back-end showing them.
    void SetStatesShown(std::function<void()> show) { m_showStates = std::move(show); }
    void ShowStatesAgain() const
    {
        if (m_showStates)
            m_showStates();
    }

private:
    std::function<void()> m_showStates;
};
