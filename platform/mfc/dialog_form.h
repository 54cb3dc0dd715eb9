// A dialog that lists its controls as records. The dialog keeps each control's state (text,
// checked, enabled, read-only); a toolkit back-end lays the records out as a form, shows the
// states and hands what the user types and clicks back to the dialog, then shows the states
// again. Headless, a responder reads and fills the same states directly.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

// One control's state as the dialog keeps it. A combo box's list is items with the chosen
// one at selection (-1: none; a drop-down's typed text is text); a spin's or a slider's
// value is position within lower..upper.
struct TxFormControl {
    bool checked = false;
    bool enabled = true;
    bool readOnly = false;
    std::wstring text;
    std::vector<std::wstring> items;
    int selection = -1;
    int position = 0;
    int lower = 0;
    int upper = 100;
};

// Label and GroupBox only show their text; a group box frames the controls whose cells lie
// within its cells. ComboDropDown lets the user type besides choosing, ComboDropList only
// chooses. BrowseEdit is an edit with a button beside it that asks the dialog to browse.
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
};

// Whether the entry's text is a label in the cell left of it.
inline bool TxFormHasLabel(const TxFormEntry& entry)
{
    switch (entry.kind) {
    case TxFormKind::Edit:
    case TxFormKind::ComboDropDown:
    case TxFormKind::ComboDropList:
    case TxFormKind::Spin:
    case TxFormKind::Slider:
    case TxFormKind::BrowseEdit: return !entry.text.empty();
    default: return false;
    }
}

class TxDialogForm {
public:
    virtual ~TxDialogForm() = default;
    // The controls in tab order.
    virtual std::vector<TxFormEntry> FormEntries() const = 0;
    virtual TxFormControl FormState(UINT id) = 0;
    // The user changed an edit's text.
    virtual void FormTyped(UINT id, const std::wstring& text) = 0;
    // The user clicked a check box, a radio button or a push button, or a browse edit's
    // button.
    virtual void FormClicked(UINT id) = 0;
    // The user chose a combo box's item.
    virtual void FormSelected(UINT, int) {}
    // The user moved a spin or a slider.
    virtual void FormMoved(UINT, int) {}
};
