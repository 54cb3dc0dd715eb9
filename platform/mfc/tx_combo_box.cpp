// Combo boxes: items, selection, drop-down state and the edit part, with the program's commit
// on Enter or focus loss.
#include "tx_combo_box.h"

// Holds a combo box's items and selection, with an edit part for styles other than the drop-down
// list. SetCurSel copies the chosen text into the edit part, and on WM_ENABLE both program combo
// boxes keep that part enabled and switch it to read-only instead. CTxComboBox also tells its
// owner of a commit on Enter and on focus loss. For a drop-down list, which has no edit part, its
// MakeReadOnly shows a CTxReadOnlyComboBox in its place.
BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id)
{
    if (!CControlWnd::Create(style, rect, parent, id))
        return FALSE;
    // CBS_DROPDOWNLIST is 3 and CBS_DROPDOWN is 2, so they share a bit; the whole mask has to be
    // compared, not just tested for nonzero.
    if ((style & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST) {
        m_edit = std::make_unique<CEdit>();
        m_edit->Create(WS_CHILD | WS_VISIBLE, {0, 0, rect.Width(), m_nFieldHeight}, this, 1001);
    }
    return TRUE;
}

int CComboBox::AddString(const wchar_t* text)
{
    m_items.emplace_back(text ? text : L"");
    return GetCount() - 1;
}

int CComboBox::SetCurSel(int index)
{
    // An index out of range, -1 included, clears the selection and empties the edit part.
    m_nCurSel = index >= 0 && index < GetCount() ? index : CB_ERR;
    if (m_edit)
        m_edit->SetWindowText(m_nCurSel == CB_ERR ? L"" : m_items[static_cast<size_t>(m_nCurSel)].c_str());
    return m_nCurSel;
}

std::wstring CComboBox::GetLBText(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : std::wstring();
}

CRect CComboBox::GetDroppedControlRect() const
{
    CRect dropped = GetRect();
    // The size with the list open, whether or not it is open now.
    dropped.bottom = dropped.top + m_nFieldHeight + m_nListHeight;
    return dropped;
}

// ---- CTxReadOnlyComboBox --------------------------------------------------------------

namespace {

// The rule both program combo boxes follow when enabled or disabled.
void keepEditPartReadable(CComboBox& box, BOOL enabled)
{
    // Relies on the edit part being the first child; a box without one is left as it is.
    const std::vector<CWnd*>& children = box.GetChildren();
    auto* edit = children.empty() ? nullptr : DynamicDownCast<CEdit>(children.front());
    if (!edit)
        return;
    edit->EnableWindow(TRUE);
    edit->SetReadOnly(!enabled);
}

} // namespace

const TxMessageMap* CTxReadOnlyComboBox::GetThisMessageMap()
{
    return msgmap::Chain<CTxReadOnlyComboBox, CComboBox>({msgmap::OnMessage<&CTxReadOnlyComboBox::OnEnable>(WM_ENABLE)});
}

LRESULT CTxReadOnlyComboBox::OnEnable(WPARAM enabled, LPARAM)
{
    // The default handling goes first, so the state given to the edit part afterwards is the one
    // that stays.
    DefWindowProc(WM_ENABLE, enabled, 0);
    keepEditPartReadable(*this, static_cast<BOOL>(enabled));
    return 0;
}

// ---- CTxComboBox ----------------------------------------------------------------------

CTxComboBox::~CTxComboBox() = default;

const TxMessageMap* CTxComboBox::GetThisMessageMap()
{
    return msgmap::Chain<CTxComboBox, CComboBox>({
        msgmap::OnMessage<&CTxComboBox::OnKillFocus>(WM_KILLFOCUS),
        msgmap::OnMessage<&CTxComboBox::OnEnable>(WM_ENABLE),
    });
}

void CTxComboBox::Commit() { NotifyOwner(UM_COMBO_COMMIT); }

LRESULT CTxComboBox::OnKillFocus(WPARAM, LPARAM)
{
    Commit();
    return 0;
}

LRESULT CTxComboBox::OnEnable(WPARAM enabled, LPARAM)
{
    DefWindowProc(WM_ENABLE, enabled, 0);
    keepEditPartReadable(*this, static_cast<BOOL>(enabled));
    return 0;
}

BOOL CTxComboBox::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN)
        return CComboBox::PreTranslateMessage(msg);
    // Read before Commit, whose handler may change the drop-down state.
    const BOOL dropped = GetDroppedState();
    Commit();
    // a dropped-down list of the drop-down style takes Enter itself too (to close)
    if (!dropped || (GetStyle() & 0x1))
        return TRUE;
    return CComboBox::PreTranslateMessage(msg);
}

BOOL CTxComboBox::MakeReadOnly()
{
    if ((GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
        return EnableWindow(FALSE);
    // Removes the copy of an earlier call before another is made with the same id.
    m_pReadOnlyCombo.reset();
    auto copy = std::make_unique<CTxReadOnlyComboBox>();
    // Turns style 3 into 2, so that Create gives the copy an edit part.
    const DWORD style = (GetStyle() & ~DWORD{0x1}) | CBS_DROPDOWN;
    CRect rect = GetDroppedControlRect();
    // The rectangle includes the list; this cuts it back to the closed field.
    rect.bottom = rect.top + GetItemHeight(-1);
    if (!copy->Create(style & ~WS_DISABLED, rect, GetParent(), GetDlgCtrlID() + kTxReadOnlyComboIdOffset))
        return 0;
    const std::wstring shown = GetCurSel() != CB_ERR && GetCount() >= 2 ? GetLBText(GetCurSel()) : std::wstring();
    copy->SetFont(GetFont());
    copy->AddString(shown.c_str());
    // Selecting the item is what writes its text into the edit part.
    copy->SetCurSel(0);
    copy->EnableWindow(FALSE);
    // FALSE is 0, the value of SW_HIDE.
    ShowWindow(FALSE);
    m_pReadOnlyCombo = std::move(copy);
    return EnableWindow(FALSE);
}
