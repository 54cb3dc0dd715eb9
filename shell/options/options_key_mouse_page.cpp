// The key and mouse page and its binding dialog.
#include "options/options_key_mouse_page.h"

#include <algorithm>

#include "app/app_strings.h"
#include "settings/env_file.h"
#include "filedlg/tx_file_dialog.h"
#include "list_ctrl_ex.h"
#include "string_table.h"

namespace {

using P = CViewOpeSetting;
using D = CViewOpeSettingDlg;
// Marks both a free key row, in its code column, and a modifier slot without a binding.
constexpr int kNone = -1;
// A slot is the sum of the modifiers held, from 0 for none to 7 for all three, so Ctrl with Shift
// is slot 3. The tables keep one operation for each slot of a key or button.
constexpr int kSlotCtrl = 1, kSlotShift = 2, kSlotAlt = 4;
// The first two are the highest operation numbers Validated lets through. They limit the stored
// numbers and are wider than the lists offered: the key list has 0 to 3 and 10 to 19, the mouse
// list 0 to 3.
constexpr int kLastKeyOperation = 19, kLastMouseOperation = 10, kRubberBand = 3;
constexpr int kKeyMouseFileKind = 29;
// Export and Import give the file the same root name by both taking it from here.
constexpr const wchar_t* kFileRoot = L"KeyMouse";

constexpr UINT kTextPage = 25500, kTextAdd = 25501, kTextEdit = 25502, kTextDelete = 25503, kTextDefaults = 1527,
               kTextExport = 2292, kTextImport = 2290, kTextKeys = 1516, kTextMouse = 1517, kTextOperation = 20099,
               kTextKey = 20100, kTextMouseColumn = 20101, kTextDirection = 20001, kTextReverse = 2299,
               kTextTurn = 25505, kTextScroll = 25506, kTextZoom = 25507, kTextAreaZoom = 25508, kTextUp = 20108,
               kTextRight = 20109, kTextDown = 20110, kTextLeft = 20111, kTextIn = 20112, kTextOut = 20113,
               kTextFit = 25509, kTextSwitch = 25510, kTextNext = 20569, kTextPrevious = 20570, kTextFine = 25511,
               kTextMiddle = 20239, kTextWheel = 20240, kTextButton = 20241, kTextNoRowLeft = 40078,
               kTextBoundElsewhere = 40079, kTextExported = 25512, kTextNotExported = 25513, kTextImported = 25514,
               kTextNotImported = 25515, kTextTarget = 25516, kTextCtrl = 25517, kTextShift = 25518, kTextAlt = 25519,
               kTextStop = 25530, kTextRun = 25531, kTextOneBlock = 25532, kTextReset = 25533, kTextShortcut = 25534,
               kTextShortcutPage = 25535, kTextCommand = 25536, kTextShortcutNote = 25537,
               kTextHostPage = CKeyMouseSetting::IDD, kTextViewOpeTab = IDD_OPTIONS_KEY_MOUSE,
               kTextShortcutTab = CShortcutSetting::IDD;

using S = CShortcutSetting;

// the two pages inside the tabs, the export and import of both below them
using H = CKeyMouseSetting;
#include "options/options_key_mouse_page.txres.inc"

// the dialog's title follows its mode (key or mouse binding, shortcut key)

std::wstring text(UINT id)
{
    return TxshellString(id);
}

std::wstring pair(UINT first, UINT second)
{
    return text(first) + L" (" + text(second) + L")";
}

// The keys a binding may use: Page Up to the arrows, the digits, the letters and the numeric
// pad's digits and signs.

uint32_t itemValue(int row, int slot, int op)
{
    // Packs one list line into a number with eight bits for each part: row 2, slot 3, operation 14
    // gives 0x2030E. An operation of -1 would come back as 255, so the Fill methods leave unbound
    // slots out before packing.
    return (static_cast<uint32_t>(row & 0xFF) << 16) | (static_cast<uint32_t>(slot & 0xFF) << 8) |
           static_cast<uint32_t>(op & 0xFF);
}
int itemRow(uint32_t value)
{
    // On the shortcut page this part carries the key code itself instead of a table row, which
    // works because the codes used there fit in eight bits.
    return static_cast<int>((value >> 16) & 0xFF);
}
int itemSlot(uint32_t value)
{
    return static_cast<int>((value >> 8) & 0xFF);
}

} // namespace

// ---- names ------------------------------------------------------------------------------

std::wstring TxBindKeyName(int32_t code)
{
    // Both arrays follow the order of the Windows virtual-key codes, so a code less the first of
    // its range is the index: 37 gives entry 4, "Left", and 109 gives entry 3 of the pad signs,
    // "Num -".
    static constexpr const wchar_t* kNavigation[] = {L"Page Up", L"Page Down", L"End", L"Home",
                                                     L"Left",    L"Up",        L"Right", L"Down"};
    static constexpr const wchar_t* kPadSigns[] = {L"Num *", L"Num +", L"Separator", L"Num -", L"Num Del", L"Num /"};
    if (code >= 33 && code <= 40)
        return kNavigation[code - 33];
    // For digits and letters the virtual-key code equals the character code, so 65 is simply "A".
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        return std::wstring(1, static_cast<wchar_t>(code));
    if (code >= 96 && code <= 105)
        return L"Num " + std::to_wstring(code - 96);
    if (code >= 106 && code <= 111)
        return kPadSigns[code - 106];
    // Code 112 is F1, so 116 gives "F5" and 135, the last one, "F24".
    if (code >= 112 && code <= 135)
        return L"F" + std::to_wstring(code - 111);
    // A code without a name, as an imported table may hold, still gets a readable text.
    return L"Key " + std::to_wstring(code);
}

std::wstring TxBindModifierPrefix(int slot)
{
    // The order is fixed whatever was pressed first: slot 3 gives "Ctrl-Shift-", slot 0 an empty
    // prefix.
    std::wstring prefix;
    if (slot & kSlotCtrl)
        prefix += L"Ctrl-";
    if (slot & kSlotShift)
        prefix += L"Shift-";
    if (slot & kSlotAlt)
        prefix += L"Alt-";
    return prefix;
}

void CViewOpeKeyAction::Build()
{
    // The numbers are the ones the key table stores, and the order here is the order in the
    // dialog's list. The dialog translates between list index and number, so entries may be
    // reordered, but a changed number would alter the meaning of stored bindings.
    operations = {
        {pair(kTextTurn, kTextUp), 0},        {pair(kTextTurn, kTextRight), 1},
        {pair(kTextTurn, kTextDown), 2},      {pair(kTextTurn, kTextLeft), 3},
        {pair(kTextScroll, kTextUp), 10},     {pair(kTextScroll, kTextRight), 11},
        {pair(kTextScroll, kTextDown), 12},   {pair(kTextScroll, kTextLeft), 13},
        {pair(kTextZoom, kTextIn), 14},       {pair(kTextZoom, kTextOut), 15},
        {text(kTextFit), 16},                 {pair(kTextSwitch, kTextNext), 17},
        {pair(kTextSwitch, kTextPrevious), 18}, {text(kTextFine), 19},
    };
    // A key binding takes its key from a key press, so there is no list of targets.
    targets.clear();
}

void CViewOpeMouseAction::Build()
{
    // Each target is a single bit and also the first index into the drag table. The left button is
    // therefore row 1, the middle one row 2, the right one row 4 and the wheel row 8. OnCellInfo
    // tests these bits to find the name of a row.
    operations = {{text(kTextTurn), 0}, {text(kTextScroll), 1}, {text(kTextZoom), 2}, {text(kTextAreaZoom), 3}};
    targets = {{text(kTextLeft) + text(kTextButton), 1},
               {text(kTextMiddle) + text(kTextButton), 2},
               {text(kTextRight) + text(kTextButton), 4},
               {text(kTextWheel), 8}};
}

void CShortcutKeyAction::Build()
{
    // The command numbers have a gap: reset is 5, not 3, so the list index must not be used as the
    // number.
    operations = {{text(kTextStop), 0}, {text(kTextRun), 1}, {text(kTextOneBlock), 2}, {text(kTextReset), 5}};
    targets.clear();
    // These codes are F4 to F8 and F10 to F12; F9, code 0x78, is not offered.
    for (int32_t code : {0x73, 0x74, 0x75, 0x76, 0x77, 0x79, 0x7A, 0x7B})
        targets.push_back({TxBindKeyName(code), code});
}

std::unique_ptr<CViewOpeAction> CViewOpeAction::ForMode(int mode)
{
    if (mode == CViewOpeSettingDlg::kKeyMode)
        return std::make_unique<CViewOpeKeyAction>();
    if (mode == CViewOpeSettingDlg::kMouseMode)
        return std::make_unique<CViewOpeMouseAction>();
    // Any mode other than key or mouse gets the shortcut lists.
    return std::make_unique<CShortcutKeyAction>();
}

std::wstring CViewOpeAction::OperationName(int32_t id) const
{
    // A number that is not in the list gives an empty name, which is what the list cell then
    // shows.
    for (const Item& item : operations)
        if (item.value == id)
            return item.name;
    return {};
}

// ---- CBindEdit --------------------------------------------------------------------------

bool CBindEdit::Accepts(int32_t code)
{
    // This is narrower than what TxBindKeyName can name: code 108, the separator, and the function
    // keys from 112 on are refused.
    return (code >= 33 && code <= 40) || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
           (code >= 96 && code <= 107) || (code >= 109 && code <= 111);
}

void CBindEdit::OnKeyDown(int32_t code, TxFormControl& field)
{
    // A refused key also clears the key taken before it, and 0 then stands for no key.
    // OnInitDialog relies on this to start a new binding empty by passing code 0.
    m_nKey = Accepts(code) ? code : 0;
    field.text = m_nKey ? TxBindKeyName(m_nKey) : std::wstring();
}

// ---- CViewOpeSettingDlg -----------------------------------------------------------------

CViewOpeSettingDlg::CViewOpeSettingDlg(int mode, bool add, int32_t operation, int32_t target, int slot,
                                       int32_t parameter, Check check, CWnd* parent)
    : TxDynamic(IDD, parent), m_nOperation(operation), m_nTarget(target), m_nSlot(slot & (kSlotCtrl | kSlotShift)),
      m_nParameter(parameter), m_nMode(mode), m_bAdd(add), m_check(std::move(check)),
      m_action(CViewOpeAction::ForMode(mode))
{
}

BOOL CViewOpeSettingDlg::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    SetWindowText(text(m_nMode == kKeyMode ? kTextKeys : m_nMode == kMouseMode ? kTextMouse : kTextShortcut).c_str());
    std::vector<std::wstring> names, targets;
    // If the operation is not in the list the first entry is chosen. The target starts at -1 so
    // that a target not found can be told from entry 0.
    int chosen = 0, target = -1;
    for (size_t i = 0; i < m_action->operations.size(); ++i) {
        names.push_back(m_action->operations[i].name);
        if (m_action->operations[i].value == m_nOperation)
            chosen = static_cast<int>(i);
    }
    for (size_t i = 0; i < m_action->targets.size(); ++i) {
        targets.push_back(m_action->targets[i].name);
        if (m_action->targets[i].value == m_nTarget)
            target = static_cast<int>(i);
    }
    if (m_nMode != kKeyMode && target < 0)
        target = 0; // a new mouse binding starts on the left button
    SetItems(kOperation, names);
    Control(kOperation).selection = chosen;
    // an edit changes where and how, never what
    Control(kOperation).enabled = m_bAdd;
    if (m_nMode == kKeyMode) {
        // an edit shows its key as if it had been pressed; a new binding starts empty
        Control(kTarget).visible = false;
        m_keyEdit.OnKeyDown(m_bAdd ? 0 : m_nTarget, Control(kKey));
    } else {
        Control(kKey).visible = false;
        SetItems(kTarget, targets);
        Control(kTarget).selection = target;
    }
    // a shortcut's function key is chosen in the target's list under the key's label
    Control(m_nMode == kMouseMode ? kKeyLabel : kTargetLabel).visible = false;
    Control(kCtrl).checked = (m_nSlot & kSlotCtrl) != 0;
    Control(kShift).checked = (m_nSlot & kSlotShift) != 0;
    // The constructor masks the slot to Ctrl and Shift, and OnOK builds it from those two boxes,
    // so Alt has no part in this dialog.
    Control(kAlt).visible = Control(kAlt).enabled = false;
    Control(kReverse).visible = m_nMode == kMouseMode;
    ShowReverse();
    return TRUE;
}

int32_t CViewOpeSettingDlg::ChosenOperation() const
{
    // Control has no const form to call here, hence the cast; the control is only read. With no
    // valid list index the operation the dialog was opened with stands.
    const int index = const_cast<CViewOpeSettingDlg*>(this)->Control(kOperation).selection;
    return index >= 0 && index < static_cast<int>(m_action->operations.size())
               ? m_action->operations[static_cast<size_t>(index)].value
               : m_nOperation;
}

// The area zoom has no direction to reverse.
void CViewOpeSettingDlg::ShowReverse()
{
    if (m_nMode != kMouseMode)
        return;
    const bool band = ChosenOperation() == kRubberBand;
    Control(kReverse).enabled = !band;
    // Bit 0 of the parameter means reversed. Only the control is set here, not m_nParameter, so
    // moving from the area zoom to another operation brings back the state the dialog was opened
    // with.
    Control(kReverse).checked = !band && (m_nParameter & 1) != 0;
}

void CViewOpeSettingDlg::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    // The operation list is disabled during an edit, so only a new binding can change whether a
    // direction applies.
    if (id == kOperation && m_bAdd)
        ShowReverse();
}

void CViewOpeSettingDlg::OnKeyPressed(UINT id, UINT key)
{
    if (id == kKey)
        m_keyEdit.OnKeyDown(static_cast<int32_t>(key), Control(kKey));
}

void CViewOpeSettingDlg::OnOK()
{
    // In key mode the target is the last key pressed; the other modes read it from the target
    // list, where a missing selection becomes 0 and is turned away like a missing key.
    int32_t target = m_keyEdit.m_nKey;
    if (m_nMode != kKeyMode) {
        const int index = Control(kTarget).selection;
        target = index >= 0 && index < static_cast<int>(m_action->targets.size())
                     ? m_action->targets[static_cast<size_t>(index)].value
                     : 0;
    }
    if (target == 0)
        return; // no key pressed, or none a binding can take
    // An edit keeps the operation it was opened with, even if that is not in the list and the
    // control shows the first entry instead.
    const int32_t operation = m_bAdd ? ChosenOperation() : m_nOperation;
    const int slot = (Control(kCtrl).checked ? kSlotCtrl : 0) | (Control(kShift).checked ? kSlotShift : 0);
    // The page that opened the dialog judges the binding against its own table. Until the answer
    // is accepted no result member is written, and each return before EndDialog leaves the dialog
    // open for another try.
    const long answer = m_check ? m_check(operation, target, slot) : 0;
    if (answer == kBoundElsewhere) {
        AfxMessageBox(kTextBoundElsewhere, MB_ICONWARNING);
        return;
    }
    if (answer == kNoKeyRowLeft) {
        AfxMessageBox(kTextNoRowLeft, MB_ICONERROR);
        return;
    }
    m_nTarget = target;
    m_nOperation = operation;
    m_nSlot = slot;
    // The reversed bit is set only if its box is enabled, so an area zoom always leaves it clear.
    // The other bits stay: parameter 6 with the box ticked becomes 7.
    if (m_nMode == kMouseMode)
        m_nParameter = Control(kReverse).checked && Control(kReverse).enabled ? (m_nParameter | 1) : (m_nParameter & ~1);
    EndDialog(IDOK);
}

// ---- CViewOpeSetting --------------------------------------------------------------------

CViewOpeSetting::CViewOpeSetting() : TxDynamic(IDD_OPTIONS_KEY_MOUSE), m_tables(CTxKeyMouseBind::Tables()) {}

const TxMessageMap* CViewOpeSetting::GetThisMessageMap()
{
    return msgmap::Chain<CViewOpeSetting, CTxFormDialog>({
        msgmap::OnMessage<&CViewOpeSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CViewOpeSetting::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CViewOpeSetting::OnStore>(UM_KEYMOUSE_STORE),
        msgmap::OnMessage<&CViewOpeSetting::OnLoad>(UM_KEYMOUSE_LOAD),
    });
}

// Returns a cleaned copy. In a key row column 0 is the key code and columns 1 to 8 are the slots;
// a row without a code loses its operations too. A mouse operation out of range takes its
// parameter with it, so no direction is left on an unbound slot. The key codes themselves are not
// checked.
TxBindTables CViewOpeSetting::Validated(const TxBindTables& tables)
{
    TxBindTables t = tables;
    for (auto& row : t.keys)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot) {
            int32_t& op = row[1 + slot];
            if (row[0] == kNone || op < 0 || op > kLastKeyOperation)
                op = kNone;
        }
    for (int row = 0; row < TxBindTables::kButtons; ++row)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot)
            if (t.drag[row][slot] < kNone || t.drag[row][slot] > kLastMouseOperation) {
                t.drag[row][slot] = kNone;
                t.dragParams[row][slot] = 0;
            }
    return t;
}

BOOL CViewOpeSetting::OnInitDialog()
{
    // The page works on a copy taken afresh at each opening, so edits from a sheet closed without
    // OK are gone. The live tables change only in OnStore.
    m_tables = Validated(CTxKeyMouseBind::Tables());
    // a page filled again (its host opened again) keeps its columns
    if (List(kKeyList).GetColumnCount() > 0) {
        Fill(0, 0);
        return CTxPropertyPage::OnInitDialog();
    }
    CTxListCtrlEx& keys = List(kKeyList);
    keys.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    keys.InsertColumn(0, text(kTextOperation).c_str(), 200);
    keys.InsertColumn(1, text(kTextKey).c_str(), 200);
    keys.m_bDblClkNotify = TRUE;
    keys.SetClientSize(400, 6 * CTxListCtrlEx::kRowHeight);
    CTxListCtrlEx& mouse = List(kMouseList);
    mouse.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    mouse.InsertColumn(0, text(kTextOperation).c_str(), 200);
    mouse.InsertColumn(1, text(kTextMouseColumn).c_str(), 200);
    mouse.InsertColumn(2, text(kTextDirection).c_str(), 100);
    mouse.m_bDblClkNotify = TRUE;
    mouse.SetClientSize(500, 6 * CTxListCtrlEx::kRowHeight);
    Fill(0, 0);
    return CTxPropertyPage::OnInitDialog();
}

void CViewOpeSetting::Fill(int keySelection, int mouseSelection)
{
    // Flattens the tables into one line for each bound slot, so a key bound both alone and with
    // Ctrl gives two lines. The lists hold no text of their own: OnCellInfo looks each line up in
    // these vectors, which is why they are rebuilt before the new counts are set, and why Fill
    // must follow every change to m_tables.
    m_keyItems.clear();
    for (int row = 0; row < TxBindTables::kKeyRows; ++row) {
        if (m_tables.keys[row][0] == kNone)
            continue;
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot)
            if (m_tables.keys[row][1 + slot] != kNone)
                m_keyItems.push_back(itemValue(row, slot, m_tables.keys[row][1 + slot]));
    }
    m_mouseItems.clear();
    for (int row = 0; row < TxBindTables::kButtons; ++row)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot)
            if (m_tables.drag[row][slot] != kNone)
                m_mouseItems.push_back(itemValue(row, slot, m_tables.drag[row][slot]));
    const std::pair<UINT, int> lists[] = {{kKeyList, keySelection}, {kMouseList, mouseSelection}};
    for (const auto& [id, selection] : lists) {
        CTxListCtrlEx& list = List(id);
        const int count = static_cast<int>((id == kKeyList ? m_keyItems : m_mouseItems).size());
        list.SetItemCountEx(count);
        // The wanted line is brought into range: after the last of five lines is deleted, index 4
        // becomes 3, and -1 for no selection becomes 0. An empty list is left without one.
        if (count > 0)
            list.SelectItem(std::clamp(selection, 0, count - 1));
    }
}

LRESULT CViewOpeSetting::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // The message carries the address of the list that asks, and both lists share this handler;
    // any list other than the key list is taken as the mouse list.
    const bool keys = list == reinterpret_cast<WPARAM>(&List(kKeyList));
    const std::vector<uint32_t>& items = keys ? m_keyItems : m_mouseItems;
    if (cell->nItem < 0 || cell->nItem >= static_cast<int>(items.size()))
        return 0;
    const uint32_t value = items[static_cast<size_t>(cell->nItem)];
    const int row = itemRow(value), slot = itemSlot(value);
    if (keys) {
        // The packed number only locates the binding; the operation is read from the table.
        const int32_t op = m_tables.keys[row][1 + slot];
        cell->strText = cell->nSubItem == 0 ? m_keyAction.OperationName(op)
                                            : TxBindModifierPrefix(slot) + TxBindKeyName(m_tables.keys[row][0]);
        return 0;
    }
    switch (cell->nSubItem) {
    case 0: cell->strText = m_mouseAction.OperationName(m_tables.drag[row][slot]); break;
    case 1: {
        std::wstring target;
        // The first target whose bit is in the row number names the line. Row 4 matches the right
        // button only, while row 3, with two bits, would show the left button.
        for (const CViewOpeAction::Item& item : m_mouseAction.targets)
            if (item.value & row) {
                target = item.name;
                break;
            }
        cell->strText = TxBindModifierPrefix(slot) + target;
        break;
    }
    default: cell->strText = (m_tables.dragParams[row][slot] & 1) ? text(kTextReverse) : L""; break;
    }
    return 0;
}

LRESULT CViewOpeSetting::OnDoubleClick(WPARAM list, LPARAM row)
{
    const bool keys = list == reinterpret_cast<WPARAM>(&List(kKeyList));
    // The edit methods start from the list's selection, so the line clicked must be selected
    // first.
    List(keys ? kKeyList : kMouseList).SelectItem(static_cast<int>(row));
    keys ? EditKey(false) : EditMouse(false);
    return 0;
}

long CViewOpeSetting::CheckBinding(int mode, int32_t operation, int32_t target, int slot) const
{
    if (mode == CViewOpeSettingDlg::kMouseMode) {
        // A target outside the table is answered as taken, which keeps the dialog from returning
        // an index that EditMouse would write through.
        if (target < 0 || target >= TxBindTables::kButtons)
            return CViewOpeSettingDlg::kBoundElsewhere;
        const int32_t bound = m_tables.drag[target][slot];
        // The same operation on the same slot counts as free. Without that an edit which changes
        // only the reversed box would be refused by its own binding.
        return bound == kNone || bound == operation ? CViewOpeSettingDlg::kBindingFree : CViewOpeSettingDlg::kBoundElsewhere;
    }
    // A key has at most one row that counts, the first with its code, so a key already in the
    // table needs only its slot to be free. Just a key new to the table needs an empty row.
    for (const auto& row : m_tables.keys)
        if (row[0] == target) {
            const int32_t bound = row[1 + slot];
            return bound == kNone || bound == operation ? CViewOpeSettingDlg::kBindingFree : CViewOpeSettingDlg::kBoundElsewhere;
        }
    const bool rowLeft =
        std::any_of(m_tables.keys.begin(), m_tables.keys.end(), [](const auto& row) { return row[0] == kNone; });
    return rowLeft ? CViewOpeSettingDlg::kBindingFree : CViewOpeSettingDlg::kNoKeyRowLeft;
}

void CViewOpeSetting::DeleteKey()
{
    const int index = List(kKeyList).GetSelectedItem();
    if (index < 0 || index >= static_cast<int>(m_keyItems.size()))
        return;
    const uint32_t value = m_keyItems[static_cast<size_t>(index)];
    const int row = itemRow(value);
    auto& keys = m_tables.keys;
    // The slot is cleared before the row is tested, so a key losing its last binding is seen as
    // empty.
    keys[row][1 + itemSlot(value)] = kNone;
    // a key without any binding gives its row up: the rows after it move up
    if (std::all_of(keys[row].begin() + 1, keys[row].end(), [](int32_t op) { return op == kNone; })) {
        std::move(keys.begin() + row + 1, keys.end(), keys.begin() + row);
        // After the move the last row still holds its old content. In a full table that key would
        // stand twice if the row were not cleared.
        keys.back().fill(kNone);
    }
    SetModified();
    // The same index now points at the line that followed the deleted one.
    Fill(index, List(kMouseList).GetSelectedItem());
}

void CViewOpeSetting::DeleteMouse()
{
    const int index = List(kMouseList).GetSelectedItem();
    if (index < 0 || index >= static_cast<int>(m_mouseItems.size()))
        return;
    const uint32_t value = m_mouseItems[static_cast<size_t>(index)];
    m_tables.drag[itemRow(value)][itemSlot(value)] = kNone;
    m_tables.dragParams[itemRow(value)][itemSlot(value)] = 0;
    SetModified();
    Fill(List(kKeyList).GetSelectedItem(), index);
}

void CViewOpeSetting::EditKey(bool add)
{
    const int index = List(kKeyList).GetSelectedItem();
    if (!add && (index < 0 || index >= static_cast<int>(m_keyItems.size())))
        return;
    const uint32_t value = add ? 0 : m_keyItems[static_cast<size_t>(index)];
    const int row = itemRow(value), slot = add ? 0 : itemSlot(value);
    // A new binding opens with operation 0, turning up, and code 0, which the dialog shows as an
    // empty key field.
    const int32_t op = add ? 0 : m_tables.keys[row][1 + slot], code = add ? 0 : m_tables.keys[row][0];
    CViewOpeSettingDlg dialog(
        CViewOpeSettingDlg::kKeyMode, add, op, code, slot, 0,
        [this](int32_t o, int32_t t, int s) { return CheckBinding(CViewOpeSettingDlg::kKeyMode, o, t, s); }, this);
    // An edit cannot change the operation, so equal key and slot mean there is nothing to do.
    if (dialog.DoModal() != IDOK || (!add && dialog.m_nTarget == code && dialog.m_nSlot == slot))
        return;
    if (!add) {
        // DeleteKey works on the selected line, so the line being edited is selected again before
        // the call.
        List(kKeyList).SelectItem(index);
        DeleteKey();
    }
    auto& keys = m_tables.keys;
    // The search comes after the deletion, because rows may have moved up. A row that already has
    // the key is preferred, so its bindings stay together; otherwise the first free row is used.
    auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& r) { return r[0] == dialog.m_nTarget; });
    if (found == keys.end())
        found = std::find_if(keys.begin(), keys.end(), [](const auto& r) { return r[0] == kNone; });
    if (found != keys.end()) {
        (*found)[0] = dialog.m_nTarget;
        (*found)[1 + dialog.m_nSlot] = dialog.m_nOperation;
    }
    SetModified();
    Fill(index, List(kMouseList).GetSelectedItem());
}

void CViewOpeSetting::EditMouse(bool add)
{
    const int index = List(kMouseList).GetSelectedItem();
    if (!add && (index < 0 || index >= static_cast<int>(m_mouseItems.size())))
        return;
    const uint32_t value = add ? 0 : m_mouseItems[static_cast<size_t>(index)];
    // For a mouse binding the row number is the button's bit. A new binding passes 0, which
    // matches no target, so the dialog falls back to the first one.
    const int row = add ? 0 : itemRow(value), slot = add ? 0 : itemSlot(value);
    const int32_t op = add ? 0 : m_tables.drag[row][slot], param = add ? 0 : m_tables.dragParams[row][slot];
    CViewOpeSettingDlg dialog(
        CViewOpeSettingDlg::kMouseMode, add, op, row, slot, param,
        [this](int32_t o, int32_t t, int s) { return CheckBinding(CViewOpeSettingDlg::kMouseMode, o, t, s); }, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Unlike a key, a mouse binding can also change by its direction alone, so the parameter is
    // compared as well.
    if (!add && dialog.m_nTarget == row && dialog.m_nSlot == slot && dialog.m_nParameter == param)
        return;
    if (!add) {
        // The old place is cleared before the new one is written. When only the direction changed
        // both are the same slot, and the other order would wipe out the result.
        m_tables.drag[row][slot] = kNone;
        m_tables.dragParams[row][slot] = 0;
    }
    m_tables.drag[dialog.m_nTarget][dialog.m_nSlot] = dialog.m_nOperation;
    int32_t& target = m_tables.dragParams[dialog.m_nTarget][dialog.m_nSlot];
    // Only bit 0 comes from the dialog; the other bits of the new slot's parameter stay as they
    // are.
    target = (dialog.m_nParameter & 1) ? (target | 1) : (target & ~1);
    SetModified();
    Fill(List(kKeyList).GetSelectedItem(), index);
}

void CViewOpeSetting::OnButton(UINT id)
{
    const TxBindTables defaults = TxBindTables::Defaults();
    switch (id) {
    case kKeyAdd: EditKey(true); break;
    case kKeyEdit: EditKey(false); break;
    case kKeyDelete: DeleteKey(); break;
    case kKeyReset:
        // Each reset touches its own table, and the other list keeps its selection.
        m_tables.keys = defaults.keys;
        SetModified();
        Fill(0, List(kMouseList).GetSelectedItem());
        break;
    case kMouseAdd: EditMouse(true); break;
    case kMouseEdit: EditMouse(false); break;
    case kMouseDelete: DeleteMouse(); break;
    case kMouseReset:
        m_tables.drag = defaults.drag;
        // The mouse reset also clears every parameter, so a reversed direction does not outlive
        // it.
        for (auto& row : m_tables.dragParams)
            row.fill(0);
        SetModified();
        Fill(List(kKeyList).GetSelectedItem(), 0);
        break;
    default: break;
    }
}

LRESULT CViewOpeSetting::OnStore(WPARAM file, LPARAM apply)
{
    // The numbers are checked on the way out as well, so the file and the live tables receive the
    // same cleaned set.
    const TxBindTables bindings = Validated(m_tables);
    reinterpret_cast<CEnvFile*>(file)->SetViewBindings(bindings);
    // The host passes 1 at OK and 0 for an export, so exporting writes the bindings shown without
    // putting them into force.
    if (apply) {
        TxBindTables& live = CTxKeyMouseBind::Tables();
        live.keys = bindings.keys;
        live.drag = bindings.drag;
        live.dragParams = bindings.dragParams;
    }
    return 0;
}

LRESULT CViewOpeSetting::OnLoad(WPARAM file, LPARAM)
{
    // Imported bindings reach the page only; the live tables follow when OK sends
    // UM_KEYMOUSE_STORE with the apply flag.
    m_tables = Validated(reinterpret_cast<const CEnvFile*>(file)->ViewBindings());
    SetModified();
    Fill(0, 0);
    return 0;
}

// ---- CShortcutSetting -------------------------------------------------------------------

CShortcutSetting::CShortcutSetting() : TxDynamic(IDD) {}

const TxMessageMap* CShortcutSetting::GetThisMessageMap()
{
    return msgmap::Chain<CShortcutSetting, CTxFormDialog>({
        msgmap::OnMessage<&CShortcutSetting::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CShortcutSetting::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CShortcutSetting::OnStore>(UM_KEYMOUSE_STORE),
        msgmap::OnMessage<&CShortcutSetting::OnLoad>(UM_KEYMOUSE_LOAD),
    });
}

BOOL CShortcutSetting::OnInitDialog()
{
    CTxListCtrlEx& list = List(kList);
    // The columns are added only once, while the keys below are read from the settings again at
    // every opening.
    if (list.GetColumnCount() == 0) {
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, text(kTextCommand).c_str(), 200);
        list.InsertColumn(1, text(kTextKey).c_str(), 200);
        list.m_bDblClkNotify = TRUE;
        list.SetClientSize(400, 6 * CTxListCtrlEx::kRowHeight);
    }
    CEnvFile settings;
    settings.LoadShortcutKeys();
    BuildShortcutKeyMap(m_commands, settings.ShortcutAccelerators(), m_keys);
    Fill(0);
    return CTxPropertyPage::OnInitDialog();
}

void CShortcutSetting::Fill(int selection)
{
    // As on the other page, m_items must match m_keys whenever the list asks for a cell. The key
    // code takes the row part of the number: F5 with Ctrl and command 1 is 0x740101.
    m_items.clear();
    for (const auto& [code, slots] : m_keys)
        for (int slot = 0; slot < TxBindTables::kSlots; ++slot)
            if (slots[static_cast<size_t>(slot)] >= 0)
                m_items.push_back(itemValue(code, slot, slots[static_cast<size_t>(slot)]));
    CTxListCtrlEx& list = List(kList);
    list.SetItemCountEx(static_cast<int>(m_items.size()));
    if (!m_items.empty())
        list.SelectItem(std::clamp(selection, 0, static_cast<int>(m_items.size()) - 1));
}

LRESULT CShortcutSetting::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell->nItem < 0 || cell->nItem >= static_cast<int>(m_items.size()))
        return 0;
    const uint32_t value = m_items[static_cast<size_t>(cell->nItem)];
    // The command is the low byte and the key code the row part, so the cell needs no lookup in
    // m_keys.
    cell->strText = cell->nSubItem == 0 ? m_action.OperationName(static_cast<int32_t>(value & 0xFF))
                                        : TxBindModifierPrefix(itemSlot(value)) + TxBindKeyName(itemRow(value));
    return 0;
}

LRESULT CShortcutSetting::OnDoubleClick(WPARAM, LPARAM row)
{
    List(kList).SelectItem(static_cast<int>(row));
    Edit(false);
    return 0;
}

long CShortcutSetting::CheckShortcut(int32_t command, int32_t key, int slot) const
{
    // Only a key that already has an entry can clash. For any other key the answer is 0, the same
    // value the dialog assumes when it is given no check.
    for (const auto& [code, slots] : m_keys)
        if (code == key) {
            const int32_t bound = slots[static_cast<size_t>(slot)];
            return bound < 0 || bound == command ? CViewOpeSettingDlg::kBindingFree : CViewOpeSettingDlg::kBoundElsewhere;
        }
    return 0;
}

void CShortcutSetting::Delete(int index)
{
    // Removes the binding from m_keys only. m_items stays as it was, so the caller has to run Fill
    // afterwards before an index is used again.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    const uint32_t value = m_items[static_cast<size_t>(index)];
    const auto found = std::find_if(m_keys.begin(), m_keys.end(),
                                    [&](const auto& key) { return key.first == itemRow(value); });
    if (found == m_keys.end())
        return;
    found->second[static_cast<size_t>(itemSlot(value))] = kNone;
    // A key left without commands is dropped, so that it no longer counts towards
    // kTxMostShortcutKeys.
    if (std::all_of(found->second.begin(), found->second.end(), [](int32_t s) { return s < 0; }))
        m_keys.erase(found);
}

void CShortcutSetting::Edit(bool add)
{
    const int index = List(kList).GetSelectedItem();
    if (!add && (index < 0 || index >= static_cast<int>(m_items.size())))
        return;
    const uint32_t value = add ? 0 : m_items[static_cast<size_t>(index)];
    // A new shortcut starts with command 1, run, and without a key, which makes the dialog choose
    // the first one in its list, F4.
    const int32_t key = add ? 0 : itemRow(value), command = add ? 1 : static_cast<int32_t>(value & 0xFF);
    const int slot = add ? 0 : itemSlot(value);
    CViewOpeSettingDlg dialog(
        CViewOpeSettingDlg::kShortcutMode, add, command, key, slot, 0,
        [this](int32_t c, int32_t k, int s) { return CheckShortcut(c, k, s); }, this);
    if (dialog.DoModal() != IDOK || (!add && dialog.m_nTarget == key && dialog.m_nSlot == slot))
        return;
    // index still fits m_items here, because the list has not been filled since it was read. The
    // lookup of the new key must follow the deletion, which can erase an entry and so invalidate
    // iterators.
    if (!add)
        Delete(index);
    auto found = std::find_if(m_keys.begin(), m_keys.end(),
                              [&](const auto& k) { return k.first == dialog.m_nTarget; });
    // a thirteenth key is never taken
    if (found == m_keys.end() && m_keys.size() < kTxMostShortcutKeys) {
        // The slots have to be filled with kNone: 0 is a valid command, stop, so a zeroed array
        // would bind it to all eight modifier combinations.
        std::array<int32_t, 8> none;
        none.fill(kNone);
        found = m_keys.insert(m_keys.end(), {dialog.m_nTarget, none});
    }
    if (found != m_keys.end())
        found->second[static_cast<size_t>(dialog.m_nSlot)] = dialog.m_nOperation;
    SetModified();
    Fill(index);
}

void CShortcutSetting::OnButton(UINT id)
{
    switch (id) {
    case kAdd: Edit(true); break;
    case kEdit: Edit(false); break;
    case kDelete: {
        const int index = List(kList).GetSelectedItem();
        Delete(index);
        SetModified();
        Fill(index);
        break;
    }
    case kReset:
        // The defaults take the same way through BuildShortcutKeyMap as the stored keys, so both
        // appear in the same form.
        BuildShortcutKeyMap(m_commands, TxDefaultShortcutAccelerators(), m_keys);
        SetModified();
        Fill(0);
        break;
    default: break;
    }
}

LRESULT CShortcutSetting::OnStore(WPARAM file, LPARAM)
{
    std::vector<TxAccelEntry> entries;
    // The keys are turned into accelerators first, since the defaults exist in that form. If they
    // are the same, the record gets an empty map and the defaults mark instead of a copy of the
    // keys.
    ShortcutKeyMapToAccel(m_commands, m_keys, entries);
    auto* record = reinterpret_cast<CEnvFile*>(file);
    if (TxSameAccelerators(entries, TxDefaultShortcutAccelerators()))
        record->SetShortcutKeys({}, true);
    else
        record->SetShortcutKeys(m_keys, false);
    return 0;
}

LRESULT CShortcutSetting::OnLoad(WPARAM file, LPARAM)
{
    const auto* record = reinterpret_cast<const CEnvFile*>(file);
    std::vector<TxAccelEntry> entries;
    // The counterpart of OnStore: a record marked as defaults carries no keys, so the accelerators
    // come from the default table.
    if (record->ShortcutKeysAreDefaults())
        entries = TxDefaultShortcutAccelerators();
    else
        ShortcutKeyMapToAccel(m_commands, record->ShortcutKeys(), entries);
    BuildShortcutKeyMap(m_commands, entries, m_keys);
    SetModified();
    Fill(0);
    return 0;
}

// ---- CKeyMouseSetting -------------------------------------------------------------------

CKeyMouseSetting::CKeyMouseSetting() : TxDynamic(IDD) {}

BOOL CKeyMouseSetting::OnInitDialog()
{
    // A caption that fails to load or is empty is replaced by the fixed word, so a tab is never
    // blank.
    const auto tabText = [](UINT id, const wchar_t* missing) {
        std::wstring caption;
        return AfxLoadString(id, caption) && !caption.empty() ? caption : std::wstring(missing);
    };
    SetItems(kTabs, {tabText(kTextViewOpeTab, L"ViewOpe"), tabText(kTextShortcutTab, L"Shortcut")});
    Control(kTabs).selection = 0;
    CreateChild(kViewOpePage, m_viewOpePage);
    CreateChild(kShortcutPage, m_shortcutPage);
    return CTxPropertyPage::OnInitDialog();
}

void CKeyMouseSetting::OnButton(UINT id)
{
    if (id == kExport)
        Export();
    else if (id == kImport)
        Import();
}

BOOL CKeyMouseSetting::WriteValues()
{
    // Both pages put their part into this one record, and only then is it saved, so a single write
    // holds the view bindings and the shortcuts together.
    CEnvFile file;
    const auto record = reinterpret_cast<WPARAM>(&file);
    // The address of the local record travels as a message parameter. It is valid only while the
    // call runs, so a page must not keep it.
    m_viewOpePage.SendMessage(UM_KEYMOUSE_STORE, record, 1);
    m_shortcutPage.SendMessage(UM_KEYMOUSE_STORE, record, 1);
    file.SaveKeyMouseBindings(true);
    return TRUE;
}

void CKeyMouseSetting::Export()
{
    CTxFileDialog chooser(FALSE, this, kKeyMouseFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    // The root name and path turn the record away from the settings file to the one chosen, and so
    // must be set before the save.
    CEnvFile file;
    file.SetRootName(kFileRoot);
    file.SetPath(chooser.GetPathName());
    const auto record = reinterpret_cast<WPARAM>(&file);
    // The pages hand over what they show now, including edits not yet confirmed with OK; the 0
    // keeps them out of the live tables.
    m_viewOpePage.SendMessage(UM_KEYMOUSE_STORE, record, 0);
    m_shortcutPage.SendMessage(UM_KEYMOUSE_STORE, record, 0);
    if (file.SaveKeyMouseBindings(true))
        AfxMessageBox(kTextExported, MB_ICONINFORMATION);
    else
        AfxMessageBox(kTextNotExported, MB_ICONERROR);
}

void CKeyMouseSetting::Import()
{
    CTxFileDialog chooser(TRUE, this, kKeyMouseFileKind, 0, FALSE, -1);
    if (chooser.DoModal() != IDOK || chooser.GetPathName().empty())
        return;
    CEnvFile file;
    file.SetRootName(kFileRoot);
    file.SetPath(chooser.GetPathName());
    // The file is read completely before either page hears of it, so one that is missing or cannot
    // be read leaves both pages as they were.
    if (!CEnvFile::FileExists(chooser.GetPathName()) || !file.LoadKeyMouseBindings()) {
        AfxMessageBox(kTextNotImported, MB_ICONERROR);
        return;
    }
    const auto record = reinterpret_cast<WPARAM>(&file);
    // Both pages take their part from the same record and mark themselves modified; nothing is
    // saved until OK.
    m_viewOpePage.SendMessage(UM_KEYMOUSE_LOAD, record, 0);
    m_shortcutPage.SendMessage(UM_KEYMOUSE_LOAD, record, 0);
    AfxMessageBox(kTextImported, MB_ICONINFORMATION);
}
