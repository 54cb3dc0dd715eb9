// The keys of all a project's sections during one load or save, and the lines no section
// knows, kept so that a save writes them back beside their neighbours.
#include "project/prj_command_map.h"
#include "foundation/shell_status.h"

#include <algorithm>

namespace {

// Merges the key registrations of the sections into tables by id, key and parent, and holds on to
// lines with unknown keys. Clear must come before the Merge calls of a new load or save, since
// entries otherwise add up. Lookups then go from key to id and from id to section, while the
// keeper gives its lines back by the text of the known line before them.
bool isItemId(int32_t id) { return id >= 0 && id <= kPrjMaxItemId; }

} // namespace

CTxPrjCommandMap::CTxPrjCommandMap() { Clear(); }

void CTxPrjCommandMap::Clear()
{
    m_infos.fill(CommandInfo{});
    m_keyToId.clear();
    m_subIds.clear();
}

bool CTxPrjCommandMap::Merge(int32_t section, const std::vector<TxPrjCommandIF>& commands, int32_t minLevel, int32_t maxLevel, bool saving)
{
    for (const TxPrjCommandIF& command : commands) {
        // A registration counts when its level range overlaps the window at all: levels 1 to 2
        // pass a window of 2 to 3.
        if (command.fromLevel > maxLevel || command.toLevel < minLevel || (saving && command.loadOnly))
            continue;
        // Registrations merged before the bad one stay in the tables.
        if (!isItemId(command.id))
            return false;
        if (isItemId(command.parentId))
            m_subIds[command.parentId].push_back(command.id);
        // A key registered twice leads to the id merged last.
        m_keyToId[command.key] = command.id;
        m_infos[static_cast<size_t>(command.id)] = CommandInfo{command.key, command.repeated, command.parentId >= 0, section, command.fromLevel, command.toLevel};
    }
    return true;
}

bool CTxPrjCommandMap::GetCommandInfo(int32_t id, CommandInfo* info) const
{
    if (!isItemId(id))
        return false;
    *info = m_infos[static_cast<size_t>(id)];
    return true;
}

const CTxPrjCommandMap::CommandInfo* CTxPrjCommandMap::Find(int32_t id) const
{
    if (!isItemId(id) || m_infos[static_cast<size_t>(id)].section < 0)
        return nullptr;
    return &m_infos[static_cast<size_t>(id)];
}

int32_t CTxPrjCommandMap::NextCommandId(int32_t after) const
{
    // Passing -1 starts the walk at id 0, and the clamp keeps any lower value from indexing before
    // the array.
    for (int32_t id = std::max(after + 1, 0); id <= kPrjMaxItemId; ++id) {
        if (m_infos[static_cast<size_t>(id)].section >= 0)
            return id;
    }
    return kShellNoIndex;
}

int32_t CTxPrjCommandMap::LookUpKey(const std::wstring& key) const
{
    const auto found = m_keyToId.find(key);
    return found == m_keyToId.end() ? kShellNoIndex : found->second;
}

const CTxPrjCommandMap::SubCommandIDs* CTxPrjCommandMap::GetSubIds(int32_t parentId) const
{
    const auto found = m_subIds.find(parentId);
    return found == m_subIds.end() ? nullptr : &found->second;
}

void CTxPrjCommandKeeper::KeepLine(const std::wstring& rawLine, const std::wstring& lastItemLine)
{
    m_lines.push_back(KeepCommand{rawLine, -1, lastItemLine});
}

void CTxPrjCommandKeeper::WriteKeptLinesAfter(const std::wstring& itemText, CTxPrjLineSink& out)
{
    const auto follows = [&](const KeepCommand& kept) { return kept.parentText == itemText; };
    // All matching lines go out before any is erased. A second item with the same text then finds
    // none left, so nothing is written twice.
    for (const KeepCommand& kept : m_lines) {
        if (follows(kept))
            out.WriteLine(kept.text);
    }
    m_lines.erase(std::remove_if(m_lines.begin(), m_lines.end(), follows), m_lines.end());
}

void CTxPrjCommandKeeper::WriteRemainingKeptLines(CTxPrjLineSink& out)
{
    for (const KeepCommand& kept : m_lines)
        out.WriteLine(kept.text);
    m_lines.clear();
}
