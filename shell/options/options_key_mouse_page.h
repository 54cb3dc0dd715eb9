// The options sheet's key and mouse page: two tabs, the view bindings (which key or mouse
// action, with which of Ctrl and Shift, starts which operation of the 3D views) and the run
// commands' shortcut keys. Each tab's page edits a copy: bindings are added, edited and
// deleted in lists, the defaults come back on request. The host page exports both copies to a
// profile file of their own and imports them back; OK hands the view bindings to the views
// and keeps both in the settings file, so that they survive a restart.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/key_mouse_bind.h"
#include "foundation/shortcut_keys.h"
#include "property_sheet.h"

constexpr UINT IDD_OPTIONS_KEY_MOUSE = 478;
// What the host page asks of its binding pages; wParam is the CEnvFile* both share. Store:
// the page's copy into the record (lParam 1: into the live tables too). Load: the record's
// bindings become the page's copy, which applies at OK.
constexpr UINT UM_KEYMOUSE_STORE = 11160, UM_KEYMOUSE_LOAD = 11161;

// The operations a user may bind, and the keys or buttons that may start them, with the names
// the lists show. Each kind of binding fills its own lists; the base offers nothing.
class CViewOpeAction {
public:
    struct Item {
        std::wstring name;
        int32_t value;
    };
    virtual ~CViewOpeAction() = default;
    virtual void Build() {}
    // The operation's name; empty when it is not offered.
    std::wstring OperationName(int32_t id) const;
    // The list a binding dialog of that mode offers (CViewOpeSettingDlg's modes).
    static std::unique_ptr<CViewOpeAction> ForMode(int mode);

    std::vector<Item> operations;
    std::vector<Item> targets;
};

// The key operations offered (the turns, scrolls and zooms by steps, fit, the view switches
// and the fine display); no targets: the key is the one pressed in the dialog's key field.
class CViewOpeKeyAction final : public CViewOpeAction {
public:
    CViewOpeKeyAction() { CViewOpeKeyAction::Build(); }
    void Build() override;
};

// The drags offered (turn, scroll, zoom, area zoom) and the left, middle and right buttons and
// the wheel.
class CViewOpeMouseAction final : public CViewOpeAction {
public:
    CViewOpeMouseAction() { CViewOpeMouseAction::Build(); }
    void Build() override;
};

// The run commands that take shortcut keys (by their command slots) and the function keys F4
// to F8 and F10 to F12.
class CShortcutKeyAction final : public CViewOpeAction {
public:
    CShortcutKeyAction() { CShortcutKeyAction::Build(); }
    void Build() override;
};

// The name a key has in the lists: "Page Up", "Left", "A", "5", "Num 5" and the like.
std::wstring TxBindKeyName(int32_t code);
// "Ctrl-", "Shift-" and "Alt-" for the modifier slot's bits, in this order.
std::wstring TxBindModifierPrefix(int slot);

// The key field of a key binding: a key a view binding can take (Page Up to the arrows, the
// digits, the letters, the number pad's digits and signs but its separator) shows its name
// and is held; any other key empties the field and holds none. Typing puts nothing there.
class CBindEdit {
public:
    static bool Accepts(int32_t code);
    // The key pressed, with the field it is shown in.
    void OnKeyDown(int32_t code, TxFormControl& field);
    // The last key taken (0: none).
    int32_t m_nKey = 0;
};

// One binding, added or edited: a key binding (a key pressed in its key field) or a mouse
// binding (a button or the wheel, and whether the direction is reversed), each with Ctrl and
// Shift. Alt is never offered. OK asks the owner's check and stays open when it refuses.
class CViewOpeSettingDlg : public TxDynamic<CViewOpeSettingDlg, CTxFormDialog, "CViewOpeSettingDlg"> {
public:
    static constexpr UINT IDD = 479, kKey = 1022, kTarget = 1964, kOperation = 1523, kCtrl = 1520, kShift = 1521,
                          kAlt = 1522, kReverse = 2299, kKeyLabel = 1023, kTargetLabel = 1965;
    static constexpr int kKeyMode = 0, kMouseMode = 1, kShortcutMode = 2;
    // The check's answers: 0 free (or bound to that very operation), bound to another
    // operation, or no key row left for a new key.
    static constexpr int kBindingFree = 0, kBoundElsewhere = -1, kNoKeyRowLeft = -2;
    using Check = std::function<long(int32_t operation, int32_t target, int slot)>;

    // add: a new binding (the operation may be chosen), else an edit that keeps it. target:
    // the key code or button mask (0: none yet).
    CViewOpeSettingDlg(int mode, bool add, int32_t operation, int32_t target, int slot, int32_t parameter,
                       Check check, CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void FormSelected(UINT id, int index) override;
    void OnKeyPressed(UINT id, UINT key) override;
    void OnOK() override;

    int32_t m_nOperation;
    int32_t m_nTarget;
    int m_nSlot;
    int32_t m_nParameter;

private:
    void ShowReverse();
    int32_t ChosenOperation() const;

    int m_nMode;
    bool m_bAdd;
    Check m_check;
    std::unique_ptr<CViewOpeAction> m_action;
    CBindEdit m_keyEdit;
};

class CViewOpeSetting : public TxDynamic<CViewOpeSetting, CTxPropertyPage, "CViewOpeSetting"> {
public:
    static constexpr UINT kKeyList = 1518, kMouseList = 1519, kKeyAdd = 1524, kKeyEdit = 1701, kKeyDelete = 1101,
                          kKeyReset = 1527, kMouseAdd = 1525, kMouseEdit = 1878, kMouseDelete = 1526,
                          kMouseReset = 1528, kExport = 2289, kImport = 2290, kKeyLabel = 1516, kMouseLabel = 1517;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CViewOpeSetting();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;

    // The copy the page edits, and the list items: the row (key row or button mask) in bits 16
    // to 23, the modifier slot in bits 8 to 15 and the operation in bits 0 to 7.
    const TxBindTables& Bindings() const { return m_tables; }
    const std::vector<uint32_t>& KeyItems() const { return m_keyItems; }
    const std::vector<uint32_t>& MouseItems() const { return m_mouseItems; }

    // The dialog's check against the copy (see CViewOpeSettingDlg::Check).
    long CheckBinding(int mode, int32_t operation, int32_t target, int slot) const;
    // The tables with the operations out of range dropped, as the views take them.
    static TxBindTables Validated(const TxBindTables& tables);

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnStore(WPARAM file, LPARAM apply);
    LRESULT OnLoad(WPARAM file, LPARAM);
    void Fill(int keySelection, int mouseSelection);
    void EditKey(bool add);
    void EditMouse(bool add);
    void DeleteKey();
    void DeleteMouse();

    TxBindTables m_tables;
    std::vector<uint32_t> m_keyItems;
    std::vector<uint32_t> m_mouseItems;
    CViewOpeKeyAction m_keyAction;
    CViewOpeMouseAction m_mouseAction;
};

// The key and mouse page's shortcut keys tab: which function key, with Ctrl and Shift, gives
// each of the run commands. The window takes them when it is next opened.
class CShortcutSetting : public TxDynamic<CShortcutSetting, CTxPropertyPage, "CShortcutSetting"> {
public:
    static constexpr UINT IDD = 808, kList = 2506, kAdd = 1530, kEdit = 2403, kDelete = 1549, kReset = 2696,
                          kLabel = 2271;

    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap();

    CShortcutSetting();
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;

    const TxShortcutKeyMap& Keys() const { return m_keys; }
    // The list items: key code in bits 16 to 23, modifier slot in bits 8 to 15, command slot
    // in bits 0 to 7.
    const std::vector<uint32_t>& Items() const { return m_items; }
    // 0 when the key has no entry, or that slot is free or gives the same command; else -1.
    long CheckShortcut(int32_t command, int32_t key, int slot) const;

private:
    LRESULT OnCellInfo(WPARAM list, LPARAM cell);
    LRESULT OnDoubleClick(WPARAM list, LPARAM row);
    LRESULT OnStore(WPARAM file, LPARAM);
    LRESULT OnLoad(WPARAM file, LPARAM);
    void Fill(int selection);
    void Edit(bool add);
    void Delete(int index);

    TxShortcutCommandMap m_commands = MakeShortcutCommandMap();
    TxShortcutKeyMap m_keys;
    std::vector<uint32_t> m_items;
    CShortcutKeyAction m_action;
};

// The options sheet's page that holds the two tabs and the export and import of both.
class CKeyMouseSetting : public TxDynamic<CKeyMouseSetting, CTxPropertyPage, "CKeyMouseSetting"> {
public:
    static constexpr UINT IDD = 827, kTabs = 2074, kViewOpePage = 478, kShortcutPage = 808, kExport = 2289,
                          kImport = 2290;

    CKeyMouseSetting();
    // The tabs, the two pages inside them (the first shown).
    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    // Both pages' copies to the live tables and, with the shortcut keys, to the settings file.
    BOOL WriteValues() override;

    CViewOpeSetting m_viewOpePage;
    CShortcutSetting m_shortcutPage;

private:
    void Export();
    void Import();
};
