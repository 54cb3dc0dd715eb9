#include "mfc/toolbar_slider.h"

#include <algorithm>
#include <vector>

namespace {

// Every button alive, in creation order (GUI thread only).
std::vector<CToolBarSliderButton*>& buttons()
{
    static std::vector<CToolBarSliderButton*> all;
    return all;
}

template <class Each>
void forEachCopy(UINT id, Each each)
{
    for (CToolBarSliderButton* button : buttons())
        if (button->Id() == id)
            each(*button);
}

} // namespace

CToolBarSliderButton::CToolBarSliderButton(UINT id, int minimum, int maximum, int position)
    : m_nId(id), m_nMin(minimum), m_nMax(maximum), m_nPos(position)
{
    buttons().push_back(this);
}

CToolBarSliderButton::~CToolBarSliderButton() { std::erase(buttons(), this); }

void CToolBarSliderButton::AttachSlider(CWnd* owner, SliderWindow window)
{
    m_pOwner = owner;
    m_window = std::move(window);
    Show();
}

void CToolBarSliderButton::Show() const
{
    if (m_window)
        m_window(m_nMin, m_nMax, m_nPos);
}

void CToolBarSliderButton::SetRange(int minimum, int maximum)
{
    forEachCopy(m_nId, [&](CToolBarSliderButton& copy) {
        copy.m_nMin = minimum;
        copy.m_nMax = maximum;
        copy.Show();
    });
}

void CToolBarSliderButton::SetValue(int position, bool notify)
{
    forEachCopy(m_nId, [&](CToolBarSliderButton& copy) {
        copy.m_nPos = position;
        copy.Show();
    });
    if (notify && m_window && m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->SendMessage(WM_COMMAND, m_nId, 0);
}

int CToolBarSliderButton::GetCurrentValue(UINT id)
{
    const auto& all = buttons();
    const auto found =
        std::find_if(all.begin(), all.end(), [id](const CToolBarSliderButton* b) { return b->Id() == id && b->HasSlider(); });
    return found == all.end() ? -1 : (*found)->Position();
}
