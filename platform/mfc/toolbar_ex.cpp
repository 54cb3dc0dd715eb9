// Toolbar buttons, their command state and their stored layout.
#include "toolbar_ex.h"

#include <algorithm>
#include <cwchar>

#include "settings_store.h"
#include "win_app.h"
#include "plat_status.h"

namespace {

// The button list's bytes: the mark, the count, then per button its id, the length of its
// text and the text's UTF-16 units, all little-endian.
constexpr BYTE kButtonsMark[4] = {'T', 'X', 'B', '1'};
// ReadButtons refuses a larger count before it reads any button, so damaged bytes cannot start a
// huge loop.
constexpr size_t kMaxButtons = 4096;
constexpr size_t kMaxTextUnits = 1024;

// Appends four bytes, lowest first: 1025 becomes 01 04 00 00.
void putU32(std::vector<BYTE>* out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(static_cast<BYTE>(value >> shift));
}

// Reads what putU32 wrote and moves the offset on by 4 only on success. The offset must not lie
// past the end, because the subtraction is unsigned.
bool getU32(const std::vector<BYTE>& bytes, size_t* at, uint32_t* value)
{
    if (bytes.size() - *at < 4)
        return false;
    *value = 0;
    for (int i = 0; i < 4; ++i)
        *value |= static_cast<uint32_t>(bytes[*at + i]) << (8 * i);
    *at += 4;
    return true;
}

// The names of the place's values in the bar's pane section.
constexpr const wchar_t* kRectRecentFloat = L"RectRecentFloat";
constexpr const wchar_t* kRectRecentDocked = L"RectRecentDocked";
constexpr const wchar_t* kRecentFrameAlignment = L"RecentFrameAlignment";
constexpr const wchar_t* kRecentRowIndex = L"RecentRowIndex";
constexpr const wchar_t* kIsFloating = L"IsFloating";
constexpr const wchar_t* kMRUWidth = L"MRUWidth";

// The bars alive, in creation order. The constructor adds a bar and the destructor takes it out,
// so no pointer here outlives its bar.
std::vector<CTxToolBarEx*>& liveToolBars()
{
    static std::vector<CTxToolBarEx*> bars;
    return bars;
}

} // namespace

// The update request of one button: the handlers' answers land in the button.
class CTxToolBarEx::ButtonCmdUI : public CCmdUI {
public:
    explicit ButtonCmdUI(Button& button) : m_button(button) { m_nID = button.id; }
    void Enable(BOOL on = TRUE) override
    {
        // The base class is told as well, so its own handling of the request still takes place.
        CCmdUI::Enable(on);
        m_button.enabled = on != FALSE;
    }
    void SetCheck(int check = 1) override { m_button.check = check; }

private:
    // A reference into m_buttons: the list must not be changed while the request is running.
    Button& m_button;
};

// Writes the edges as top:left:bottom:right. A rectangle with left 10, top 20, right 110 and
// bottom 50 becomes "20:10:50:110", and TxToolBarTextRect reads the same order.
std::wstring TxToolBarRectText(const CRect& rect)
{
    wchar_t text[96];
    std::swprintf(text, 96, L"%ld:%ld:%ld:%ld", static_cast<long>(rect.top), static_cast<long>(rect.left),
                  static_cast<long>(rect.bottom), static_cast<long>(rect.right));
    return text;
}

CRect TxToolBarTextRect(const std::wstring& text)
{
    long top = 0, left = 0, bottom = 0, right = 0;
    wchar_t rest = 0;
    // The extra character catches text after the fourth number: "20:10:50:110x" converts five
    // fields and is refused like a text with too few numbers. Both give a default rectangle.
    if (std::swscanf(text.c_str(), L"%ld:%ld:%ld:%ld%lc", &top, &left, &bottom, &right, &rest) != 4)
        return {};
    CRect rect;
    rect.top = static_cast<int>(top);
    rect.left = static_cast<int>(left);
    rect.bottom = static_cast<int>(bottom);
    rect.right = static_cast<int>(right);
    return rect;
}

CTxToolBarEx::CTxToolBarEx() { liveToolBars().push_back(this); }

CTxToolBarEx::~CTxToolBarEx() { std::erase(liveToolBars(), this); }

// Hands out the live list itself, so creating or destroying a bar during a loop over it
// invalidates the loop.
const std::vector<CTxToolBarEx*>& CTxToolBarEx::AllToolBars() { return liveToolBars(); }

BOOL CTxToolBarEx::Create(CWnd* parent, UINT id)
{
    m_nID = id;
    SetParent(parent);
    // An existing window is kept; otherwise the title set so far goes into the new one.
    return GetSafeHwnd() || CreateHandle(GetWindowText().c_str());
}

BOOL CTxToolBarEx::LoadToolBar(UINT resourceId, std::span<const UINT> ids)
{
    m_nResourceId = resourceId;
    SetButtons(ids);
    // The defaults are a copy taken at this moment. Texts, menus and combos given to buttons
    // afterwards are not in it.
    m_defaultButtons = m_buttons;
    return TRUE;
}

void CTxToolBarEx::SetButtons(std::span<const UINT> ids)
{
    m_buttons.clear();
    // The values are positional and follow the order of Button's fields: enabled, unchecked, no
    // menu, no combo, no selection, shown. TakeButtons lists them the same way, so a new field
    // concerns both places.
    for (UINT id : ids)
        m_buttons.push_back(Button{id, {}, true, 0, {}, false, {}, -1, false});
}

// Returns the first button with the id. Id 0 would find the first entry without a command, which
// is why the setters by id test for 0 themselves.
int CTxToolBarEx::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id)
            return static_cast<int>(i);
    return kPlatNoIndex;
}

// The pointer holds until the button list next changes.
const CTxToolBarEx::Button* CTxToolBarEx::At(int index) const
{
    return index >= 0 && index < GetCount() ? &m_buttons[static_cast<size_t>(index)] : nullptr;
}

UINT CTxToolBarEx::GetItemID(int index) const
{
    const Button* button = At(index);
    return button ? button->id : 0;
}

// The default buttons keep the entry, so RestoreOriginalState can bring it back.
BOOL CTxToolBarEx::RemoveButton(int index)
{
    if (!At(index))
        return FALSE;
    m_buttons.erase(m_buttons.begin() + index);
    return TRUE;
}

// Replaces the whole list, so menus, combos, checks and hidden flags set since the defaults were
// taken are lost.
BOOL CTxToolBarEx::RestoreOriginalState()
{
    if (!CanBeRestored())
        return FALSE;
    m_buttons = m_defaultButtons;
    return TRUE;
}

// Takes every default button with this id out, so a later restore no longer brings it back; the
// buttons now on the bar stay.
BOOL CTxToolBarEx::RemoveResetButton(UINT id)
{
    return std::erase_if(m_defaultButtons, [id](const Button& button) { return button.id == id; }) > 0 ? TRUE : FALSE;
}

BOOL CTxToolBarEx::SetButtonText(int index, const wchar_t* text)
{
    if (!At(index))
        return FALSE;
    m_buttons[static_cast<size_t>(index)].text = text ? text : L"";
    return TRUE;
}

std::wstring CTxToolBarEx::GetButtonText(int index) const
{
    const Button* button = At(index);
    return button ? button->text : std::wstring();
}

bool CTxToolBarEx::IsButtonEnabled(int index) const
{
    const Button* button = At(index);
    return button && button->enabled;
}

int CTxToolBarEx::GetButtonCheck(int index) const
{
    const Button* button = At(index);
    return button ? button->check : 0;
}

// Asks the owner about each button that has a command and stores the answers through ButtonCmdUI.
// A check that no handler sets keeps its value from the previous pass. Without an owner there is
// nobody to carry out a command, so these buttons are disabled.
void CTxToolBarEx::OnUpdateCmdUI()
{
    for (Button& button : m_buttons) {
        if (button.id == 0)
            continue;
        ButtonCmdUI ui(button);
        if (m_pOwner)
            ui.DoUpdate(m_pOwner, TRUE);
        else
            ui.Enable(FALSE);
    }
}

// Refreshes the states first, so that the decision rests on what the handlers say now and not on
// an earlier pass. An unknown id gives a negative index, which IsButtonEnabled answers with false.
BOOL CTxToolBarEx::PressButton(UINT id)
{
    OnUpdateCmdUI();
    const int index = CommandToIndex(id);
    if (!m_pOwner || id == 0 || !IsButtonEnabled(index))
        return FALSE;
    return m_pOwner->OnCmdMsg(id, CN_COMMAND, nullptr);
}

// An empty list takes the menu away again, because GetButtonMenu reports an empty menu as none.
BOOL CTxToolBarEx::SetButtonMenu(UINT buttonId, std::vector<MenuItem> items)
{
    const int index = CommandToIndex(buttonId);
    if (buttonId == 0 || index < 0)
        return FALSE;
    m_buttons[static_cast<size_t>(index)].menu = std::move(items);
    return TRUE;
}

const std::vector<CTxToolBarEx::MenuItem>* CTxToolBarEx::GetButtonMenu(UINT buttonId) const
{
    const Button* button = At(CommandToIndex(buttonId));
    return button && !button->menu.empty() ? &button->menu : nullptr;
}

// Sends the chosen item's own id to the owner, not the button's. Whether this is allowed depends
// on the button's enabled state, refreshed just before.
BOOL CTxToolBarEx::ChooseMenuItem(UINT buttonId, int item)
{
    OnUpdateCmdUI();
    const std::vector<MenuItem>* menu = GetButtonMenu(buttonId);
    if (!m_pOwner || !menu || item < 0 || item >= static_cast<int>(menu->size()) ||
        !IsButtonEnabled(CommandToIndex(buttonId)))
        return FALSE;
    return m_pOwner->OnCmdMsg((*menu)[static_cast<size_t>(item)].id, CN_COMMAND, nullptr);
}

BOOL CTxToolBarEx::SetButtonCombo(UINT buttonId, std::vector<ComboItem> items, int selection)
{
    const int index = CommandToIndex(buttonId);
    if (buttonId == 0 || index < 0)
        return FALSE;
    Button& button = m_buttons[static_cast<size_t>(index)];
    button.combo = true;
    // Checked before the move below, which takes the items out of the parameter. With 3 items a
    // selection of 3 or -2 becomes -1, nothing selected.
    button.comboSelection = selection >= 0 && selection < static_cast<int>(items.size()) ? selection : -1;
    button.comboItems = std::move(items);
    return TRUE;
}

// Goes by the combo flag, not by the items, so a combo with an empty list is still a combo.
const std::vector<CTxToolBarEx::ComboItem>* CTxToolBarEx::GetButtonCombo(UINT buttonId) const
{
    const Button* button = At(CommandToIndex(buttonId));
    return button && button->combo ? &button->comboItems : nullptr;
}

int CTxToolBarEx::GetComboSelection(UINT buttonId) const
{
    const Button* button = At(CommandToIndex(buttonId));
    return button && button->combo ? button->comboSelection : kPlatNoIndex;
}

// Selects the first item carrying the data without sending a command. When no item has it, the old
// selection stays.
BOOL CTxToolBarEx::SelectComboData(UINT buttonId, uintptr_t data)
{
    const int index = CommandToIndex(buttonId);
    // A combo was found, so the index is valid from here on.
    if (!GetButtonCombo(buttonId))
        return FALSE;
    Button& button = m_buttons[static_cast<size_t>(index)];
    for (size_t item = 0; item < button.comboItems.size(); ++item)
        if (button.comboItems[item].data == data) {
            button.comboSelection = static_cast<int>(item);
            return TRUE;
        }
    return FALSE;
}

// The user's choice, in contrast to SelectComboData: it needs an owner and an enabled button, and
// it sends the button's command.
BOOL CTxToolBarEx::ChooseComboItem(UINT buttonId, int item)
{
    OnUpdateCmdUI();
    const int index = CommandToIndex(buttonId);
    const std::vector<ComboItem>* items = GetButtonCombo(buttonId);
    if (!m_pOwner || !items || item < 0 || item >= static_cast<int>(items->size()) || !IsButtonEnabled(index))
        return FALSE;
    // Set before the command goes out, so that its handler reads the new item from
    // GetComboSelection. The selection stays even if the command is not handled.
    m_buttons[static_cast<size_t>(index)].comboSelection = item;
    // Holds the button's id just while the command runs and goes back to 0 afterwards.
    m_nChoosingCombo = buttonId;
    const BOOL handled = m_pOwner->OnCmdMsg(buttonId, CN_COMMAND, nullptr);
    m_nChoosingCombo = 0;
    return handled;
}

// The flag is not part of the stored button list; buttons taken from a stored layout start shown.
BOOL CTxToolBarEx::HideButton(int index, bool hidden)
{
    if (!At(index))
        return FALSE;
    m_buttons[static_cast<size_t>(index)].hidden = hidden;
    return TRUE;
}

bool CTxToolBarEx::IsButtonHidden(int index) const
{
    const Button* button = At(index);
    return button && button->hidden;
}

// Entries with id 0 do not count, so a bar left with nothing else has no shown buttons.
bool CTxToolBarEx::HasShownButtons() const
{
    for (int index = 0; index < GetCount(); ++index)
        if (GetItemID(index) != 0 && !IsButtonHidden(index))
            return true;
    return false;
}

// ---- stored layout --------------------------------------------------------------------

std::vector<BYTE> CTxToolBarEx::SerializeButtons(std::span<const UINT> ids, std::span<const std::wstring> texts)
{
    // One button with id 5 and the text "A" takes 18 bytes: the mark, 01 00 00 00, 05 00 00 00, 01
    // 00 00 00 and 41 00.
    std::vector<BYTE> bytes(std::begin(kButtonsMark), std::end(kButtonsMark));
    putU32(&bytes, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        // Ids beyond the end of texts get an empty text; binding to a const reference keeps the
        // temporary alive for the loop body.
        const std::wstring& text = i < texts.size() ? texts[i] : std::wstring();
        putU32(&bytes, ids[i]);
        putU32(&bytes, static_cast<uint32_t>(text.size()));
        for (wchar_t unit : text) {
            // Low byte first, as ReadButtons expects: 0x20AC is written as AC 20.
            bytes.push_back(static_cast<BYTE>(unit & 0xFF));
            bytes.push_back(static_cast<BYTE>((unit >> 8) & 0xFF));
        }
    }
    return bytes;
}

// Accepts the bytes only if they fit the format from the first to the last one. On false the two
// lists may be partly filled, so the caller has to ignore them.
bool CTxToolBarEx::ReadButtons(const std::vector<BYTE>& bytes, std::vector<UINT>* ids, std::vector<std::wstring>* texts)
{
    if (bytes.size() < 4 || !std::equal(std::begin(kButtonsMark), std::end(kButtonsMark), bytes.begin()))
        return false;
    size_t at = 4;
    uint32_t count = 0;
    if (!getU32(bytes, &at, &count) || count > kMaxButtons)
        return false;
    ids->clear();
    texts->clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, units = 0;
        // The length is tested against the limit and against the bytes left before any unit is
        // read, so the loop below stays inside the buffer.
        if (!getU32(bytes, &at, &id) || !getU32(bytes, &at, &units) || units > kMaxTextUnits ||
            bytes.size() - at < 2 * static_cast<size_t>(units))
            return false;
        std::wstring text;
        for (uint32_t u = 0; u < units; ++u, at += 2)
            text.push_back(static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8)));
        ids->push_back(id);
        texts->push_back(std::move(text));
    }
    // Bytes left over after the last button make the whole list invalid.
    return at == bytes.size();
}

std::vector<BYTE> CTxToolBarEx::ButtonBytes(const std::vector<Button>& buttons) const
{
    std::vector<UINT> ids;
    std::vector<std::wstring> texts;
    for (const Button& button : buttons) {
        ids.push_back(button.id);
        texts.push_back(button.text);
    }
    return SerializeButtons(ids, texts);
}

// Builds fresh buttons from what ReadButtons delivered. It needs a text for each id, which
// ReadButtons ensures by adding to both lists together.
void CTxToolBarEx::TakeButtons(const std::vector<UINT>& ids, const std::vector<std::wstring>& texts,
                               std::vector<Button>* into)
{
    into->clear();
    for (size_t i = 0; i < ids.size(); ++i)
        into->push_back(Button{ids[i], texts[i], true, 0, {}, false, {}, -1, false});
}

// Saving, loading and removing all build the key here, so they meet in the same place; an id of -1
// means the bar's own.
std::wstring CTxToolBarEx::StateKey(const wchar_t* profile, int id, int index) const
{
    return TxLayoutKey(profile, L"TxToolBars", L"TxToolBar-", id == -1 ? static_cast<long>(m_nID) : id, index);
}

// Restores buttons, then defaults, then visibility and place. Without stored buttons nothing
// changes. If just the visibility is absent it also returns FALSE, but the buttons have been
// replaced by then.
BOOL CTxToolBarEx::LoadState(const wchar_t* profile, int id, int index)
{
    CTxSettingsStore& store = TxLayoutStore();
    const std::wstring key = StateKey(profile, id, index);
    std::vector<BYTE> bytes;
    if (!store.GetBinary(key, L"Buttons", &bytes))
        return FALSE;
    std::vector<UINT> ids;
    std::vector<std::wstring> texts;
    if (ReadButtons(bytes, &ids, &texts)) {
        TakeButtons(ids, texts, &m_buttons);
    } else {
        // what cannot be read back is no layout: the bar starts from its default buttons
        RemoveAllButtons();
        // With no defaults to restore, the bar stays empty.
        RestoreOriginalState();
    }
    // The stored defaults replace the present ones only if the bar has defaults and the bytes read
    // back completely.
    if (store.GetBinary(key, L"ResetButtons", &bytes) && ReadButtons(bytes, &ids, &texts) && CanBeRestored())
        TakeButtons(ids, texts, &m_defaultButtons);
    int visible = 1;
    if (!store.GetInt(key + L"\\", L"Visible", &visible))
        return FALSE;
    m_bVisible = visible != 0;
    // a layout stored before bars kept their place leaves the bar where it is
    TxToolBarPlace place = m_place;
    const std::wstring pane = key + L"\\";
    std::wstring rect;
    int alignment = 0, floating = 0;
    bool stored = false;
    if (store.GetString(pane, kRectRecentFloat, &rect))
        place.rectRecentFloat = TxToolBarTextRect(rect), stored = true;
    if (store.GetString(pane, kRectRecentDocked, &rect))
        place.rectRecentDocked = TxToolBarTextRect(rect), stored = true;
    if (store.GetInt(pane, kRecentFrameAlignment, &alignment))
        place.recentFrameAlignment = static_cast<UINT>(alignment), stored = true;
    // The read stands left of the || so that it runs even when an earlier value was found; the
    // other way round it would be skipped.
    stored = store.GetInt(pane, kRecentRowIndex, &place.recentRowIndex) || stored;
    if (store.GetInt(pane, kIsFloating, &floating))
        place.isFloating = floating != 0, stored = true;
    stored = store.GetInt(pane, kMRUWidth, &place.mruWidth) || stored;
    // The revision in SetPlace does not move when no place value was stored.
    if (stored)
        SetPlace(place);
    return TRUE;
}

void CTxToolBarEx::SetPlace(const TxToolBarPlace& place)
{
    m_place = place;
    // Counts each call, even one with an equal place, so a reader can tell that a place was set by
    // comparing numbers.
    ++m_nPlaceRevision;
}

BOOL CTxToolBarEx::SaveState(const wchar_t* profile, int id, int index)
{
    CTxSettingsStore& store = TxLayoutStore();
    const std::wstring key = StateKey(profile, id, index);
    // Clearing first keeps old values from surviving, such as a ResetButtons entry of a bar that
    // can no longer be restored.
    RemoveStateFromRegistry(profile, id, index);
    const std::vector<BYTE> bytes = ButtonBytes(m_buttons);
    if (GetSafeHwnd())
        store.PutString(key, L"Name", GetWindowText());
    if (store.PutBinary(key, L"Buttons", bytes) && CanBeRestored())
        store.PutBinary(key, L"ResetButtons", ButtonBytes(m_defaultButtons));
    const std::wstring pane = key + L"\\";
    bool saved = store.PutInt(pane, L"Visible", m_bVisible ? 1 : 0);
    // The chain stops at the first value that fails, and the later ones are then not written.
    saved = saved && store.PutString(pane, kRectRecentFloat, TxToolBarRectText(m_place.rectRecentFloat));
    saved = saved && store.PutString(pane, kRectRecentDocked, TxToolBarRectText(m_place.rectRecentDocked));
    saved = saved && store.PutInt(pane, kRecentFrameAlignment, static_cast<int>(m_place.recentFrameAlignment));
    saved = saved && store.PutInt(pane, kRecentRowIndex, m_place.recentRowIndex);
    saved = saved && store.PutInt(pane, kIsFloating, m_place.isFloating ? 1 : 0);
    saved = saved && store.PutInt(pane, kMRUWidth, m_place.mruWidth);
    return saved ? TRUE : FALSE;
}

BOOL CTxToolBarEx::RemoveStateFromRegistry(const wchar_t* profile, int id, int index)
{
    CTxSettingsStore& store = TxLayoutStore();
    const std::wstring key = StateKey(profile, id, index);
    // Both results go into variables first, so the second removal runs even if the first one
    // fails.
    const bool values = store.Remove(key, L"");
    const bool pane = store.Remove(key + L"\\", L"");
    return values && pane;
}

void SaveAllToolBarStates(const wchar_t* profile)
{
    // Bars without a window, or whose parent is not a frame, are passed over.
    for (CTxToolBarEx* bar : CTxToolBarEx::AllToolBars())
        if (bar->GetSafeHwnd() && DynamicDownCast<CFrameWnd>(bar->GetParent()))
            bar->SaveState(profile);
}
