// Pane toolbar buttons and their command state.
#include "mfc/dockable_toolbar.h"

// The update request of one button: the handlers' answers land in the button.
class CTxDockableToolBar::ButtonCmdUI : public CCmdUI {
public:
    explicit ButtonCmdUI(Button& button) : m_button(button) { m_nID = button.id; }
    void Enable(BOOL on = TRUE) override
    {
        CCmdUI::Enable(on);
        m_button.enabled = on != FALSE;
    }
    void SetCheck(int check = 1) override { m_button.check = check; }

private:
    Button& m_button;
};

void CTxDockableToolBar::SetButtons(std::span<const UINT> ids)
{
    m_buttons.clear();
    for (UINT id : ids)
        m_buttons.push_back(Button{id, {}, true, 0});
}

int CTxDockableToolBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

const CTxDockableToolBar::Button* CTxDockableToolBar::At(int index) const
{
    return index >= 0 && index < GetCount() ? &m_buttons[static_cast<size_t>(index)] : nullptr;
}

BOOL CTxDockableToolBar::SetButtonText(int index, const wchar_t* text)
{
    if (!At(index))
        return FALSE;
    m_buttons[static_cast<size_t>(index)].text = text ? text : L"";
    return TRUE;
}

std::wstring CTxDockableToolBar::GetButtonText(int index) const
{
    const Button* button = At(index);
    return button ? button->text : std::wstring();
}

bool CTxDockableToolBar::IsButtonEnabled(int index) const
{
    const Button* button = At(index);
    return button && button->enabled;
}

int CTxDockableToolBar::GetButtonCheck(int index) const
{
    const Button* button = At(index);
    return button ? button->check : 0;
}

void CTxDockableToolBar::OnUpdateCmdUI()
{
    for (Button& button : m_buttons) {
        ButtonCmdUI ui(button);
        if (m_pOwner)
            ui.DoUpdate(m_pOwner, TRUE);
        else
            ui.Enable(FALSE);
    }
}

BOOL CTxDockableToolBar::PressButton(UINT id)
{
    OnUpdateCmdUI();
    const int index = CommandToIndex(id);
    if (!m_pOwner || !IsButtonEnabled(index))
        return FALSE;
    return m_pOwner->OnCmdMsg(id, CN_COMMAND, nullptr);
}
