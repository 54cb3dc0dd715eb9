// The pane toolbar's drop-down menu button.
#include "dockable_toolbar.h"

std::wstring CTxDockableToolBarMenuButton::ShownText() const
{
    // Shows the command that m_nImageCommand names, or the menu's title if the menu does not have
    // it.
    for (const auto& [id, text] : m_menu.commands)
        if (id == m_nImageCommand)
            return text;
    return m_menu.title;
}

CTxDockableToolBarMenuButton::ItemState CTxDockableToolBarMenuButton::StateOf(CCmdTarget& target, int item) const
{
    // Reporting a bad index as disabled is what lets ChooseItem use the index unchecked.
    if (item < 0 || static_cast<size_t>(item) >= m_menu.commands.size())
        return {false, false};
    const CCmdUIProbe probe = CCmdUIProbe::Query(target, m_menu.commands[static_cast<size_t>(item)].first);
    // A check counts only if an update handler set one.
    return {probe.enabled, probe.checkChanged && probe.checked != 0};
}

BOOL CTxDockableToolBarMenuButton::ChooseItem(CCmdTarget& target, int item) const
{
    if (!StateOf(target, item).enabled)
        return FALSE;
    return target.OnCmdMsg(m_menu.commands[static_cast<size_t>(item)].first, CN_COMMAND, nullptr);
}
