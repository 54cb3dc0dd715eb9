// A state-only toolbar: buttons by command id (0 a separator), each with a text and the
// enabled and checked state its owner's update handlers give it; the default buttons it was
// loaded with, to go back to; its visibility. Its layout is kept in the settings store under
// "TxToolBar-<id>" (the application's "TxToolBars" section, or a profile path given): the
// window text as "Name", the buttons as "Buttons", the default buttons as "ResetButtons" and
// the pane state (visibility and where the bar sits) in the section named by the key and a
// backslash.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control_wnd.h"
#include "frame_wnd.h"

class CTxSettingsStore;

// The sides of the frame a bar docks on.
constexpr UINT CBRS_ALIGN_LEFT = 0x1000;
constexpr UINT CBRS_ALIGN_TOP = 0x2000;
constexpr UINT CBRS_ALIGN_RIGHT = 0x4000;
constexpr UINT CBRS_ALIGN_BOTTOM = 0x8000;

// Where a bar sits: docked on a side of the frame, in a row counted from the frame's top or
// left, or floating in a window of its own. Both rectangles are kept, so a bar floated and
// docked again comes back where it was docked.
struct TxToolBarPlace {
    CRect rectRecentFloat;  // the floating window, on the screen
    CRect rectRecentDocked; // docked, in the frame window
    UINT recentFrameAlignment = CBRS_ALIGN_TOP;
    int recentRowIndex = 0;
    BOOL isFloating = FALSE;
    int mruWidth = 0; // the length the bar had in its row
    bool operator==(const TxToolBarPlace&) const = default;
};

// A rectangle as the text "top:left:bottom:right" and back; a text that is not four numbers
// gives an empty rectangle.
std::wstring TxToolBarRectText(const CRect& rect);
CRect TxToolBarTextRect(const std::wstring& text);

class CTxToolBarEx : public TxDynamic<CTxToolBarEx, CWnd, "CTxToolBarEx"> {
public:
    CTxToolBarEx();
    ~CTxToolBarEx() override;

    // Gives the bar its control id and handle under the parent (usually a frame).
    BOOL Create(CWnd* parent, UINT id);
    UINT GetDlgCtrlID() const { return m_nID; }
    // The buttons of a toolbar resource: they become the buttons and the default ones.
    BOOL LoadToolBar(UINT resourceId, std::span<const UINT> ids);
    UINT GetResourceId() const { return m_nResourceId; }

    // One button per id, in order; earlier buttons and their state go.
    void SetButtons(std::span<const UINT> ids);
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The button of command id, or -1.
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    BOOL RemoveButton(int index);
    void RemoveAllButtons() { m_buttons.clear(); }
    // Whether the default buttons can come back, and bringing them back.
    BOOL CanBeRestored() const { return m_nResourceId != 0; }
    BOOL RestoreOriginalState();
    // The command's button taken out of the default buttons too; FALSE when they had none.
    BOOL RemoveResetButton(UINT id);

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

    // A button that drops down a menu (a pane puts one first on its toolbar): its items are
    // commands the owner takes as it takes the bar's buttons. FALSE for no such button.
    struct MenuItem {
        UINT id = 0;
        std::wstring text;
    };
    BOOL SetButtonMenu(UINT buttonId, std::vector<MenuItem> items);
    // Null for a button without a menu.
    const std::vector<MenuItem>* GetButtonMenu(UINT buttonId) const;
    // The user chooses an item of the button's menu: its command goes to the owner when the
    // button is enabled after an update. TRUE when a handler ran.
    BOOL ChooseMenuItem(UINT buttonId, int item);

    // A button shown as a combo box: its items with their data words and the item shown
    // (-1 none). The user's choice selects the item and sends the button's command to the
    // owner, which reads the selection (so a menu entry of the same command, without a
    // combo, can do something else). FALSE for no such button.
    struct ComboItem {
        std::wstring text;
        uintptr_t data = 0;
    };
    BOOL SetButtonCombo(UINT buttonId, std::vector<ComboItem> items, int selection);
    // Null for a button without a combo.
    const std::vector<ComboItem>* GetButtonCombo(UINT buttonId) const;
    int GetComboSelection(UINT buttonId) const;
    // The item whose data is `data` shown; FALSE when none has it.
    BOOL SelectComboData(UINT buttonId, uintptr_t data);
    BOOL ChooseComboItem(UINT buttonId, int item);
    // Whether the command's button is the combo the user is choosing in now.
    bool IsComboChoosing(UINT buttonId) const { return m_nChoosingCombo == buttonId; }

    // A hidden button stays in the bar (and in its stored layout) but is not shown.
    BOOL HideButton(int index, bool hidden = true);
    bool IsButtonHidden(int index) const;
    // Whether the window has anything of the bar to show: a button (not a separator) that is
    // not hidden.
    bool HasShownButtons() const;

    void ShowPane(BOOL show) { m_bVisible = show != FALSE; }
    virtual BOOL IsVisible() const { return m_bVisible; }

    // The program puts the bar somewhere (a stored or imported layout): the window moves it
    // there at its next refresh, which it knows by the revision counting up.
    void SetPlace(const TxToolBarPlace& place);
    const TxToolBarPlace& GetPlace() const { return m_place; }
    unsigned long PlaceRevision() const { return m_nPlaceRevision; }
    // The window reports where the user moved the bar; nothing is moved.
    void OnPlaceChanged(const TxToolBarPlace& place) { m_place = place; }

    // The layout in the settings store under the key of the profile path (empty: the
    // application's), id (-1: the control id) and index (-1: none). Loading gives 0 and
    // changes nothing when the key or its buttons are missing; buttons that do not read back
    // give the default buttons. Saving first removes whatever the key held.
    virtual BOOL LoadState(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    virtual BOOL SaveState(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    virtual BOOL RemoveStateFromRegistry(const wchar_t* profile = nullptr, int id = -1, int index = -1);
    std::wstring StateKey(const wchar_t* profile, int id, int index) const;

    // The button list as bytes and back; false when the bytes are not such a list.
    static std::vector<BYTE> SerializeButtons(std::span<const UINT> ids, std::span<const std::wstring> texts);
    static bool ReadButtons(const std::vector<BYTE>& bytes, std::vector<UINT>* ids, std::vector<std::wstring>* texts);

    // Every live toolbar of the program, oldest first (GUI thread).
    static const std::vector<CTxToolBarEx*>& AllToolBars();

private:
    struct Button {
        UINT id = 0;
        std::wstring text;
        bool enabled = true;
        int check = 0;
        std::vector<MenuItem> menu;
        bool combo = false;
        std::vector<ComboItem> comboItems;
        int comboSelection = -1;
        bool hidden = false;
    };
    class ButtonCmdUI;

    const Button* At(int index) const;
    std::vector<BYTE> ButtonBytes(const std::vector<Button>& buttons) const;
    void TakeButtons(const std::vector<UINT>& ids, const std::vector<std::wstring>& texts, std::vector<Button>* into);

    std::vector<Button> m_buttons;
    std::vector<Button> m_defaultButtons; // the resource's, or what a reset gives
    UINT m_nID = 0;
    UINT m_nResourceId = 0;
    bool m_bVisible = true;
    TxToolBarPlace m_place;
    unsigned long m_nPlaceRevision = 0;
    CCmdTarget* m_pOwner = nullptr;
    UINT m_nChoosingCombo = 0;
};

// Saves the state of every live toolbar that sits in a frame under the profile path.
void SaveAllToolBarStates(const wchar_t* profile);
