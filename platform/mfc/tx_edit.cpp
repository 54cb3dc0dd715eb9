// Edit fields: text, selection, caret and modified flag, with the program's commit on Enter or
// focus loss and arithmetic input in numeric fields.
#include "tx_edit.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <mutex>

#include "string_table.h"
#include "tx_expression.h"

// Keeps an edit field's text, selection and modified flag, and turns finished input into a commit
// message to the owner. CTxEdit::Commit runs on Enter and on focus loss, does nothing unless the
// flag is set, and in a numeric mode first replaces the text by the value CTxExpression finds for
// it. The menu functions serve CTxPopupEdit: it loads a menu from the installed provider or from
// the table AfxAddMenus fills, shows it through the installed tracker and sends the chosen command
// to its parent.
void CEdit::SetSel(int start, int end, BOOL noScroll)
{
    const int length = static_cast<int>(GetWindowText().size());
    // -1 as the end: to the end of the text; a negative start: no selection
    if (end < 0 || end > length)
        end = length;
    // For a text of length 5, SetSel(0, -1) selects 0 to 5, and SetSel(-1, 2) leaves an empty
    // selection at 2.
    if (start < 0)
        start = end;
    // A start beyond the end collapses onto it, so 0 <= start <= end <= length holds here;
    // ReplaceSel builds on that.
    m_nSelStart = std::min(start, end);
    m_nSelEnd = end;
    if (!noScroll)
        ScrollCaret();
}

void CEdit::GetSel(int& start, int& end) const
{
    start = m_nSelStart;
    end = m_nSelEnd;
}

void CEdit::ReplaceSel(const wchar_t* text)
{
    std::wstring now = GetWindowText();
    const std::wstring insert = text ? text : L"";
    // The start must not lie past the end of the current text, or replace throws.
    now.replace(static_cast<size_t>(m_nSelStart), static_cast<size_t>(m_nSelEnd - m_nSelStart), insert);
    SetWindowText(now.c_str());
    m_nSelStart = m_nSelEnd = m_nSelStart + static_cast<int>(insert.size());
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    m_bReadOnly = readOnly ? TRUE : FALSE;
    return TRUE;
}

// Stands for input by the user: it replaces the whole text, respects read-only and sets the
// modified flag, without which Commit would do nothing.
void CEdit::TypeText(const std::wstring& text)
{
    if (m_bReadOnly)
        return;
    SetWindowText(text.c_str());
    m_bModified = TRUE;
    m_nSelStart = m_nSelEnd = static_cast<int>(text.size());
}

// ---- CTxEdit --------------------------------------------------------------------------

const TxMessageMap* CTxEdit::GetThisMessageMap()
{
    return msgmap::Chain<CTxEdit, CEdit>({msgmap::OnMessage<&CTxEdit::OnKillFocus>(WM_KILLFOCUS)});
}

BOOL CTxEdit::PreTranslateMessage(MSG* msg)
{
    // Enter is consumed even if Commit finds nothing modified; with m_bNoEnterCommit it goes on to
    // the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && !m_bNoEnterCommit) {
        Commit();
        return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
}

LRESULT CTxEdit::OnKillFocus(WPARAM, LPARAM)
{
    Commit();
    return 0;
}

void CTxEdit::Commit()
{
    // Enter followed by a focus loss notifies once, because the first commit clears the flag.
    if (!GetModify())
        return;
    const std::wstring text = GetWindowText();
    if (m_nNumericMode && !text.empty()) {
        CTxExpression expression;
        double value = 0;
        // Text that fails to parse or evaluate, such as 1/0, stays as typed and is still
        // committed.
        if (expression.Parse(text) && expression.Calculate(&value)) {
            std::wstring shown;
            if (m_nNumericMode == 1) {
                FormatValue(value, shown);
            } else {
                // half away from zero
                const long whole = static_cast<long>(value > 0 ? value + 0.5 : value - 0.5);
                shown = std::to_wstring(whole);
            }
            SetWindowText(shown.c_str());
            SetSel(static_cast<int>(shown.size()), static_cast<int>(shown.size()));
        }
    }
    // Cleared before the message, so a handler that moves the focus does not cause a second
    // commit.
    SetModify(FALSE);
    NotifyOwner(UM_EDIT_COMMIT);
}

void CTxEdit::FormatValue(double value, std::wstring& out)
{
    // With 4 decimals the limit is -0.00005, so -0.00004 is set to 0 while -0.00006 still prints
    // as -0.0001.
    if (value <= 0 && value > -0.5 * std::pow(10.0, -m_nDecimals))
        value = 0; // no "-0.0000"
    if (m_strFormat.empty()) {
        wchar_t format[32];
        // For 4 decimals this builds %.4lf: %ls inserts the percent sign and point, %ld the count,
        // and the final lf is literal text. The result is kept, so m_nDecimals is read for the
        // format only while m_strFormat is empty.
        std::swprintf(format, std::size(format), L"%ls%ldlf", L"%.", static_cast<long>(m_nDecimals));
        m_strFormat = format;
    }
    wchar_t text[512];
    std::swprintf(text, std::size(text), m_strFormat.c_str(), value);
    out = text;
    if (m_bTrimZeros) {
        // 2.5000 becomes 2.5; 3.0000 is cut to 3. and gets one zero back, giving 3.0.
        out.erase(out.find_last_not_of(L'0') + 1);
        if (!out.empty() && out.back() == L'.')
            out += L'0';
    }
}

// ---- CTxFilePathEdit ------------------------------------------------------------------

void CTxFilePathEdit::SetText(const wchar_t* text)
{
    SetWindowText(text);
    if (!m_bCaretToEnd)
        return;
    const int end = static_cast<int>(GetWindowText().size());
    SetSel(end, end, m_bNoScroll ? TRUE : FALSE);
}

// ---- CTxPopupEdit ---------------------------------------------------------------------

namespace {

TxMenuResources& menuResources()
{
    // A function-local static is built on first use, so it is ready even for a call made during
    // static initialisation.
    static TxMenuResources resources;
    return resources;
}

TxMenuTracker& menuTracker()
{
    static TxMenuTracker tracker;
    return tracker;
}

struct MenuTable {
    std::mutex mutex;
    // The spans own nothing: the arrays given to AfxAddMenus must live as long as their menus can
    // be loaded.
    std::map<UINT, std::span<const TxSubMenu>> menus;
};

MenuTable& menuTable()
{
    static MenuTable table;
    return table;
}

} // namespace

void TxSetMenuResources(TxMenuResources resources) { menuResources() = std::move(resources); }

void AfxAddMenus(std::span<const TxMenuResource> menus)
{
    MenuTable& table = menuTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Adding an id again replaces its earlier menu.
    for (const TxMenuResource& menu : menus)
        table.menus[menu.id] = menu.submenus;
}

// Asks the provider first, and the table only if there is none or it declines. A null submenus
// just tests whether the menu exists; on failure *submenus is left alone.
bool TxLoadMenu(UINT id, std::vector<TxPopupMenu>* submenus)
{
    std::vector<TxPopupMenu> found;
    if (menuResources() && menuResources()(id, &found)) {
        if (submenus)
            *submenus = std::move(found);
        return true;
    }
    std::span<const TxSubMenu> entered;
    {
        MenuTable& table = menuTable();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.menus.find(id);
        if (it == table.menus.end())
            return false;
        // Only the span is copied under the lock, so the strings below are loaded with the mutex
        // already released.
        entered = it->second;
    }
    for (const TxSubMenu& sub : entered) {
        TxPopupMenu menu;
        AfxLoadString(sub.titleId, menu.title);
        for (const TxMenuEntry& entry : sub.entries) {
            std::wstring text;
            AfxLoadString(entry.textId, text);
            menu.commands.emplace_back(entry.id, std::move(text));
        }
        found.push_back(std::move(menu));
    }
    if (submenus)
        *submenus = std::move(found);
    return true;
}

bool TxLoadSubMenu(UINT id, int index, TxPopupMenu* menu)
{
    std::vector<TxPopupMenu> submenus;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!TxLoadMenu(id, &submenus) || index < 0 || static_cast<size_t>(index) >= submenus.size())
        return false;
    if (menu)
        *menu = std::move(submenus[static_cast<size_t>(index)]);
    return true;
}

bool TxPopupMenu::IsChecked(UINT id) const { return std::find(checked.begin(), checked.end(), id) != checked.end(); }

bool TxPopupMenu::IsDisabled(UINT id) const { return std::find(disabled.begin(), disabled.end(), id) != disabled.end(); }

bool TxRemoveMenuCommand(TxPopupMenu& menu, UINT id)
{
    // Removes duplicates of the id as well; the checked and disabled lists are not touched.
    const auto removed = std::erase_if(menu.commands, [id](const auto& entry) { return entry.first == id; });
    return removed > 0;
}

void TxSetMenuTracker(TxMenuTracker tracker) { menuTracker() = std::move(tracker); }

// Without a tracker the result is 0, which OnContextMenu reads as nothing chosen.
UINT TxTrackPopupMenu(const TxPopupMenu& menu, int x, int y) { return menuTracker() ? menuTracker()(menu, x, y) : 0; }

const TxMessageMap* CTxPopupEdit::GetThisMessageMap()
{
    return msgmap::Chain<CTxPopupEdit, CEdit>({msgmap::OnMessage<&CTxPopupEdit::OnContextMenu>(WM_CONTEXTMENU)});
}

LRESULT CTxPopupEdit::OnContextMenu(WPARAM, LPARAM point)
{
    std::vector<TxPopupMenu> submenus;
    // With no menu id, no such menu or no submenu in it, the default handling takes over and the
    // counter goes up.
    if (!m_nMenuId || !TxLoadMenu(m_nMenuId, &submenus) || submenus.empty()) {
        ++m_nStandardMenus;
        return DefWindowProc(WM_CONTEXTMENU, 0, point);
    }
    // the menu is the parent's: it hears of it first and gets the chosen command
    CWnd* target = GetParent();
    TxSendTo(target, UM_EDIT_CONTEXTMENU, GetDlgCtrlID(), 0);
    const UINT chosen = TxTrackPopupMenu(submenus.front(), GET_X_LPARAM(point), GET_Y_LPARAM(point));
    if (chosen)
        TxSendTo(target, WM_COMMAND, chosen, 0);
    return 0;
}
