// The string table: one map behind a lock, filled once at start-up and read from any thread.
#include "mfc/string_table.h"

#include <mutex>
#include <unordered_map>

namespace {

struct StringTable {
    std::mutex mutex;
    std::unordered_map<UINT, std::wstring> texts;
};

StringTable& stringTable()
{
    static StringTable table;
    return table;
}

} // namespace

void AfxAddStrings(std::span<const TxStringEntry> entries)
{
    StringTable& table = stringTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const TxStringEntry& entry : entries)
        table.texts[entry.id] = entry.text ? entry.text : L"";
}

BOOL AfxLoadString(UINT id, std::wstring& text)
{
    StringTable& table = stringTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.texts.find(id);
    text = found == table.texts.end() ? std::wstring() : found->second;
    return found != table.texts.end();
}
