// A state-only pane toolbar: buttons by command id, each with a text and the enabled and
// checked state its owner's update handlers give it. Its commands go to the owner (the
// pane that holds it), and a press of a disabled button does nothing.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "mfc/frame_wnd.h"

class CTxDockableToolBar : public TxDynamic<CTxDockableToolBar, CWnd, "CTxDockableToolBar"> {
public:
    // One button per id, in order; earlier buttons and their state go.
    void SetButtons(std::span<const UINT> ids);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The button of command id, or -1.
    int CommandToIndex(UINT id) const;

    BOOL SetButtonText(int index, const wchar_t* text);
    std::wstring GetButtonText(int index) const;
    bool IsButtonEnabled(int index) const;
    int GetButtonCheck(int index) const;

    // Where the buttons' commands and state requests go.
    void SetOwner(CCmdTarget* owner) { m_pOwner = owner; }
    // Asks the owner for every button's state; a command without any handler is disabled.
    void OnUpdateCmdUI();
    // A click: the command goes to the owner when the button is enabled after an update.
    // TRUE when a handler ran.
    BOOL PressButton(UINT id);

    // The bar's fixed height, which the pane's layout keeps free for it.
    static constexpr int kHeight = 26;

private:
    struct Button {
        UINT id = 0;
        std::wstring text;
        bool enabled = true;
        int check = 0;
    };
    class ButtonCmdUI;

    const Button* At(int index) const;

    std::vector<Button> m_buttons;
    CCmdTarget* m_pOwner = nullptr;
};
