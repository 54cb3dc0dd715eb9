// What the manager knows about keys across all sections during one load or save: the
// merged registrations (key to id, id to section and format window, parent to sub-items),
// and the lines of a loaded file that no section knows, kept with the known line they
// followed so that a save of the same format puts them back there.
#pragma once
#include "project/prj_serializer.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

class CTxPrjCommandMap {
public:
    struct CommandInfo {
        std::wstring key;
        int32_t repeated = 0;
        int32_t isSubItem = 0;
        int32_t section = -1; // -1: nobody registered the id
        int32_t fromLevel = 0;
        int32_t toLevel = 0;
    };
    using SubCommandIDs = std::vector<int32_t>;

    CTxPrjCommandMap();

    void Clear();
    // Merges one section's registrations that fall in the window [minLevel, maxLevel]
    // (and, when saving, are written). False when a registration's id is out of range.
    bool Merge(int32_t section, const std::vector<TxPrjCommandIF>& commands, int32_t minLevel, int32_t maxLevel, bool saving);

    bool GetCommandInfo(int32_t id, CommandInfo* info) const;
    const CommandInfo* Find(int32_t id) const;
    // The smallest registered id above the given one, or -1.
    int32_t NextCommandId(int32_t after) const;
    int32_t LookUpKey(const std::wstring& key) const;
    const SubCommandIDs* GetSubIds(int32_t parentId) const;

private:
    std::array<CommandInfo, kPrjItemIdCount> m_infos;
    std::unordered_map<std::wstring, int32_t> m_keyToId;
    std::unordered_map<int32_t, SubCommandIDs> m_subIds;
};

// Receives the lines a save writes.
class CTxPrjLineSink {
public:
    virtual ~CTxPrjLineSink() = default;
    virtual void WriteLine(const std::wstring& text) = 0;
};

class CTxPrjCommandKeeper {
public:
    struct KeepCommand {
        std::wstring text; // the line as it was read, quotes and spacing included
        int32_t id = -1;
        std::wstring parentText; // the known line it followed, its fields joined by blanks
    };

    // Keeps a line exactly as read: rejoining its fields would lose the quotes around a
    // value with blanks and change what a later program reads.
    void KeepLine(const std::wstring& rawLine, const std::wstring& lastItemLine);
    void ClearKeptLines() { m_lines.clear(); }
    bool IsEmpty() const { return m_lines.empty(); }
    // Writes and forgets, in reading order, the lines that followed the known line.
    void WriteKeptLinesAfter(const std::wstring& itemText, CTxPrjLineSink& out);
    void WriteRemainingKeptLines(CTxPrjLineSink& out);

private:
    std::vector<KeepCommand> m_lines;
};
