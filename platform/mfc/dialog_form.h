// A dialog that lists its controls as records. The dialog keeps each control's state (text,
// checked, enabled, read-only); a toolkit back-end lays the records out as a form, shows the
// states and hands what the user types and clicks back to the dialog, then shows the states
// again. Headless, a responder reads and fills the same states directly.
#pragma once
#include <string>
#include <vector>

#include "win_types.h"

// One control's state as the dialog keeps it.
struct TxFormControl {
    bool checked = false;
    bool enabled = true;
    bool readOnly = false;
    std::wstring text;
};

enum class TxFormKind { Edit, CheckBox, RadioButton, PushButton };

// A control of the form: its id, its kind and text (an edit's text is its label, put in the
// cell left of it; empty for none), its cell in a grid of rows and columns. Radio buttons
// are not grouped by the form: the dialog's click decides which one is on.
struct TxFormEntry {
    UINT id = 0;
    TxFormKind kind = TxFormKind::Edit;
    std::wstring text;
    int row = 0;
    int column = 0;
};

class TxDialogForm {
public:
    virtual ~TxDialogForm() = default;
    // The controls in tab order.
    virtual std::vector<TxFormEntry> FormEntries() const = 0;
    virtual TxFormControl FormState(UINT id) = 0;
    // The user changed an edit's text.
    virtual void FormTyped(UINT id, const std::wstring& text) = 0;
    // The user clicked a check box, a radio button or a push button.
    virtual void FormClicked(UINT id) = 0;
};
