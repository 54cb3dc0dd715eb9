// Dispatch over the message-map chain, and the command-state objects.
#include "cmd_target.h"

namespace {

bool entryTakes(const TxMsgMapEntry& entry, TxMsgKind kind, UINT messageOrId)
{
    if (entry.kind != kind)
        return false;
    switch (kind) {
    case TxMsgKind::Message:
        return entry.message == messageOrId;
    case TxMsgKind::Registered:
        // A registered number of 0 has not been handed out yet and matches nothing.
        return *entry.registered != 0 && *entry.registered == messageOrId;
    case TxMsgKind::Command:
    case TxMsgKind::Update:
        // Command ranges include both ends: firstId 100 with lastId 102 takes 100, 101 and 102.
        return entry.firstId <= messageOrId && messageOrId <= entry.lastId;
    }
    return false;
}

} // namespace

const TxMessageMap* CCmdTarget::GetThisMessageMap()
{
    // The root map has no base and no entries, so FindEntry's walk ends here.
    static constexpr TxMessageMap map{nullptr, {}};
    return &map;
}

const TxMsgMapEntry* CCmdTarget::FindEntry(TxMsgKind kind, UINT messageOrId) const
{
    // The walk goes from the object's own map towards its bases, so a derived class's entry hides
    // a base entry for the same kind and number; within one map the first match wins.
    for (const TxMessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
        for (const TxMsgMapEntry& entry : map->entries)
            if (entryTakes(entry, kind, messageOrId))
                return &entry;
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    const TxMsgKind kind = code == CN_UPDATE_COMMAND_UI ? TxMsgKind::Update : TxMsgKind::Command;
    if (code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI)
        return FALSE;
    const TxMsgMapEntry* entry = FindEntry(kind, id);
    if (!entry)
        return FALSE;
    // TRUE means that an entry was found, whether or not it ran; the handler's own result is
    // dropped.
    if (!probeOnly)
        entry->thunk(*this, id, 0, reinterpret_cast<LPARAM>(extra));
    return TRUE;
}

BOOL CCmdTarget::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    LRESULT& out = result ? *result : ignored;
    if (message == WM_COMMAND) {
        out = 0;
        // The low word is the id and the high word the code: 0x00010065 gives id 101 and code 1.
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr);
    }
    // An entry for a fixed message number wins over a registered one. When neither exists, the
    // caller's result stays untouched.
    const TxMsgMapEntry* entry = FindEntry(TxMsgKind::Message, message);
    if (!entry)
        entry = FindEntry(TxMsgKind::Registered, message);
    if (!entry)
        return FALSE;
    out = entry->thunk(*this, message, wParam, lParam);
    return TRUE;
}

void CCmdUI::Enable(BOOL)
{
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int) {}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target)
        return;
    m_bEnableChanged = FALSE;
    target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    // If no update handler called Enable, the item is enabled exactly when a command handler
    // exists for its id; the probe finds that out without running it.
    if (disableIfNoHandler && !m_bEnableChanged)
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, true));
}

void CCmdUIProbe::Enable(BOOL on)
{
    // The base call records that Enable was used; without it DoUpdate would overwrite this choice.
    CCmdUI::Enable(on);
    enabled = on != FALSE;
}

void CCmdUIProbe::SetCheck(int check)
{
    checked = check;
    checkChanged = true;
}

CCmdUIProbe CCmdUIProbe::Query(CCmdTarget& target, UINT id, BOOL disableIfNoHandler)
{
    CCmdUIProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(&target, disableIfNoHandler);
    return probe;
}
