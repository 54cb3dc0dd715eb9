// The string table: one map behind a lock, filled once at start-up and read from any thread.
#include "string_table.h"

#include <mutex>
#include <unordered_map>

namespace {

// Holds the texts by id together with a record of conflicting additions, all guarded by the one
// mutex that every function below takes or reaches through AfxLoadString.
struct StringTable {
    std::mutex mutex;
    std::unordered_map<UINT, std::wstring> texts;
    std::vector<TxStringClash> clashes;
};

StringTable& stringTable()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static StringTable table;
    return table;
}

} // namespace

void AfxAddStrings(std::span<const TxStringEntry> entries)
{
    StringTable& table = stringTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (const TxStringEntry& entry : entries) {
        std::wstring text = entry.text ? entry.text : L"";
        const auto [slot, added] = table.texts.try_emplace(entry.id, text);
        // The same text again is ignored. A different one is recorded with both texts before the
        // overwrite, and the later text wins.
        if (!added && slot->second != text) {
            table.clashes.push_back({entry.id, slot->second, text});
            slot->second = std::move(text);
        }
    }
}

std::vector<TxStringClash> TxStringClashes()
{
    StringTable& table = stringTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.clashes;
}

BOOL AfxLoadString(UINT id, std::wstring& text)
{
    StringTable& table = stringTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.texts.find(id);
    // An unknown id clears the caller's text; the return value tells it from a stored empty text.
    text = found == table.texts.end() ? std::wstring() : found->second;
    return found != table.texts.end();
}

std::wstring TxLoadString(UINT id)
{
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
