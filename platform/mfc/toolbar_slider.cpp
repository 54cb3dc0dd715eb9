// The toolbar slider of one command: every copy shows the same range and position, and a
// position the user gives sends the command to the owning frame.
#include "toolbar_slider.h"

#include <algorithm>

#include "plat_status.h"

// ---- CSliderCtrl ----------------------------------------------------------------------

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    m_nMin = minimum;
    m_nMax = maximum;
    // std::clamp needs a lower bound no greater than the upper. For a range of 10 to 5 the max
    // makes both bounds 10, and the position becomes 10.
    m_nPos = std::clamp(m_nPos, m_nMin, std::max(m_nMin, m_nMax));
    Show();
}

void CSliderCtrl::SetPos(int position)
{
    m_nPos = std::clamp(position, m_nMin, std::max(m_nMin, m_nMax));
    Show();
}

// Tells the listener, if one is set, after each change of range or position, even when the value
// came out the same.
void CSliderCtrl::Show() const
{
    if (Shown)
        Shown(*this);
}

void CSliderCtrl::UserMoves(int position)
{
    // the toolkit has moved the thumb; the control hears of it as a drag
    SetPos(position);
    // The position is already set, so the handler for the message finds the thumb in its new place
    // and compares it with the button's value.
    WindowProc(WM_MOUSEMOVE, MK_LBUTTON, 0);
}

void CSliderCtrl::UserReleases() { WindowProc(WM_LBUTTONUP, 0, 0); }

void CSliderCtrl::UserKey(WPARAM key) { WindowProc(WM_KEYDOWN, key, 0); }

// Key 0 is no arrow key, so DefWindowProc moves nothing further; the message just makes OnKeyDown
// compare the new position with the button's.
void CSliderCtrl::UserSteps(int position)
{
    SetPos(position);
    UserKey(0);
}

LRESULT CSliderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        // SetPos clamps the step, so an arrow key at the end of the range leaves the position
        // where it is.
        SetPos(m_nPos + (wParam == VK_RIGHT ? 1 : -1));
        return 0;
    }
    return CControlWnd::DefWindowProc(message, wParam, lParam);
}

// ---- CSliderCtrlEx --------------------------------------------------------------------

const TxMessageMap* CSliderCtrlEx::GetThisMessageMap()
{
    return msgmap::Chain<CSliderCtrlEx, CSliderCtrl>({
        msgmap::OnMessage<&CSliderCtrlEx::OnMouseMove>(WM_MOUSEMOVE),
        msgmap::OnMessage<&CSliderCtrlEx::OnKeyDown>(WM_KEYDOWN),
        msgmap::OnMessage<&CSliderCtrlEx::OnLButtonUp>(WM_LBUTTONUP),
    });
}

LRESULT CSliderCtrlEx::OnMouseMove(WPARAM buttons, LPARAM point)
{
    DefWindowProc(WM_MOUSEMOVE, buttons, point);
    // Reports a drag only while the left button is down and the position differs from the
    // button's, so moves within one position send no repeated commands.
    if ((buttons & MK_LBUTTON) && m_pButton && GetPos() != m_pButton->Position())
        m_pButton->SetValue(GetPos(), true);
    return 0;
}

LRESULT CSliderCtrlEx::OnKeyDown(WPARAM key, LPARAM flags)
{
    // Has to run first: it is what moves the thumb for an arrow key, and the comparison below
    // needs the new position.
    DefWindowProc(WM_KEYDOWN, key, flags);
    if (m_pButton && GetPos() != m_pButton->Position())
        m_pButton->SetValue(GetPos(), true);
    return 0;
}

LRESULT CSliderCtrlEx::OnLButtonUp(WPARAM buttons, LPARAM point)
{
    DefWindowProc(WM_LBUTTONUP, buttons, point);
    // Letting go reports the position even if it is unchanged, so a drag ends with one more
    // command carrying the final value.
    if (m_pButton && IsWindowVisible())
        m_pButton->SetValue(GetPos(), true);
    return 0;
}

// ---- CToolBarSliderButton -------------------------------------------------------------

namespace {

// Every button alive, in creation order (GUI thread only).
std::vector<CToolBarSliderButton*>& buttons()
{
    static std::vector<CToolBarSliderButton*> all;
    return all;
}

// Visits the other living buttons with the same id. The button itself is left out, so callers
// apply the change to it separately.
template <class Each>
void forEachCopy(const CToolBarSliderButton& of, Each each)
{
    for (CToolBarSliderButton* button : buttons())
        if (button != &of && button->Id() == of.Id())
            each(*button);
}

} // namespace

// Joins the list of living buttons at once; the slider window comes later, in OnChangeParentWnd.
CToolBarSliderButton::CToolBarSliderButton(UINT id, int minimum, int maximum, int position)
    : m_nId(id), m_nMin(minimum), m_nMax(maximum), m_nPos(position)
{
    buttons().push_back(this);
}

CToolBarSliderButton::~CToolBarSliderButton() { std::erase(buttons(), this); }

void CToolBarSliderButton::SetRange(int minimum, int maximum)
{
    const auto apply = [minimum, maximum](CToolBarSliderButton& button) {
        button.m_nMin = minimum;
        button.m_nMax = maximum;
        if (button.m_pSlider)
            button.m_pSlider->SetRange(minimum, maximum, TRUE);
    };
    apply(*this);
    forEachCopy(*this, apply);
}

// Gives the position to this button and all its copies, and on request sends the command once,
// from this button.
void CToolBarSliderButton::SetValue(int position, bool notify)
{
    const auto apply = [position](CToolBarSliderButton& button) {
        button.m_nPos = position;
        if (button.m_pSlider)
            button.m_pSlider->SetPos(position);
    };
    apply(*this);
    // The copies follow before the command goes out, so a handler that calls GetCurrentValue gets
    // the new position whichever copy it finds.
    forEachCopy(*this, apply);
    if (notify && m_pSlider) {
        CWnd* owner = m_pSlider->GetOwner();
        TxSendTo(owner ? owner : m_pSlider->GetParent(), WM_COMMAND, m_nId, 0);
    }
}

// Answers from the first button with this id that has a slider; buttons without a window are
// passed over.
int CToolBarSliderButton::GetCurrentValue(UINT id)
{
    const auto& all = buttons();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [id](const CToolBarSliderButton* b) { return b->Id() == id && b->Slider(); });
    return found == all.end() ? kPlatNoIndex : (*found)->Position();
}

void CToolBarSliderButton::OnChangeParentWnd(CWnd* toolbar)
{
    // Still on the same toolbar, so the slider and its state are kept.
    if (m_pSlider && toolbar && m_pSlider->GetParent() == toolbar)
        return;
    // The old slider goes before the new one is made. With no toolbar, or if Create fails, the
    // button is left without one.
    m_pSlider.reset();
    if (!toolbar)
        return;
    auto slider = std::make_unique<CSliderCtrlEx>();
    slider->m_pButton = this;
    if (!slider->Create(m_dwSliderStyle, m_rect, toolbar, m_nId))
        return;
    // The range has to come before the position, which SetPos would otherwise clamp to the wrong
    // limits.
    slider->SetRange(m_nMin, m_nMax, FALSE);
    slider->SetPos(m_nPos);
    CWnd* frame = toolbar;
    // Climbs to the topmost window, so that the owner SetValue sends the command to is the frame
    // and not the toolbar.
    while (frame->GetParent())
        frame = frame->GetParent();
    slider->SetOwner(frame);
    m_pSlider = std::move(slider);
}

// Takes over size, style, range and position; the id, the rectangle and the slider window stay
// this button's own.
void CToolBarSliderButton::CopyFrom(const CToolBarSliderButton& other)
{
    m_nWidth = other.m_nWidth;
    m_dwSliderStyle = other.m_dwSliderStyle;
    m_nMin = other.m_nMin;
    m_nMax = other.m_nMax;
    m_nPos = other.m_nPos;
}

void CToolBarSliderButton::Store(std::vector<int32_t>& out) const
{
    // Load reads these five values by position, so the order here and there has to match.
    out.insert(out.end(), {m_nWidth, static_cast<int32_t>(m_dwSliderStyle), m_nMin, m_nMax, m_nPos});
}

bool CToolBarSliderButton::Load(std::span<const int32_t> in)
{
    if (in.size() < 5)
        return false;
    m_nWidth = in[0];
    m_dwSliderStyle = static_cast<DWORD>(in[1]);
    // Range and position go through the setters, so existing copies follow; passing false below
    // keeps loading from sending a command.
    SetRange(in[2], in[3]);
    SetValue(in[4], false);
    return true;
}

void CToolBarSliderButton::OnCalculateSize(int defaultWidth, int defaultHeight, bool horizontal, bool visible,
                                           bool hiddenByToolbar, int* width, int* height)
{
    if (!visible) {
        if (m_pSlider)
            m_pSlider->ShowWindow(FALSE);
        *width = *height = 0;
        return;
    }
    if (!hiddenByToolbar) {
        // The thickness is the bar's less 2. With a default height of 24 and m_nWidth 100, a
        // horizontal bar gets 100 by 22; a vertical one with a default width of 24 gets 22 by 100.
        m_nHeight = (horizontal ? defaultHeight : defaultWidth) - 2;
        if (m_pSlider) {
            m_pSlider->ShowWindow(TRUE);
            const DWORD style = m_pSlider->GetStyle();
            m_pSlider->SetStyle(horizontal ? style & ~TBS_VERT : style | TBS_VERT);
        }
    }
    *width = horizontal ? m_nWidth : m_nHeight;
    *height = horizontal ? m_nHeight : m_nWidth;
}

void CToolBarSliderButton::Place()
{
    // Leaves a 1 pixel margin on each side: 0,0,100,22 becomes 1,1,99,21. A hidden slider is not
    // moved; OnShow places it later.
    if (m_pSlider && m_pSlider->IsWindowVisible())
        m_pSlider->MoveWindow({m_rect.left + 1, m_rect.top + 1, m_rect.right - 1, m_rect.bottom - 1});
}

void CToolBarSliderButton::OnMove(const CRect& rect)
{
    m_rect = rect;
    Place();
}

void CToolBarSliderButton::OnSize(int size)
{
    m_nWidth = size;
    m_rect.right = m_rect.left + size;
    Place();
}

void CToolBarSliderButton::OnShow(bool show)
{
    if (!m_pSlider)
        return;
    m_pSlider->ShowWindow(show);
    // Placed after it is shown, because Place skips a slider that is not visible.
    if (show)
        Place();
}
