// Language tables: the GUI texts are copied, the other tables are kept by pointer as the
// host registered them. Both lookups cache their last hit and search on from it, which
// is why the GUI table starts at id 1 and the error table at number -2.
#include "core/message_texts.h"

#include <optional>
#include <string>
#include <vector>

#include "core/engine_texts.h"
#include "core/engine_status.h"

namespace {

// An entry with no text stands for an id registered with an empty text, which the lookup answers
// with null instead of "unknown". cacheIndex and cacheId describe the same entry and must change
// together, since the id picks the search direction and the index the place to start.
struct GuiTextTable {
    std::vector<std::pair<int32_t, std::optional<std::wstring>>> entries;
    long cacheIndex = 0;
    int32_t cacheId = 1;
};

// Only the pointer is held, so the rows must outlive their registration.
struct KeptTable {
    const trxConstLanguageTag* rows = nullptr;
    long count = 0;
};

GuiTextTable g_guiTexts;
KeptTable g_errorTexts;
long g_errorCacheIndex = 0;
int32_t g_errorCacheNumber = -2;
KeptTable g_messLanguage; // kept for the host; the engine reads nothing from it
KeptTable g_messageTexts;
KeptTable g_infoTexts;
int g_adjustableCount = 0;
bool g_messageTextsRegistered = false;

// With duplicate ids the lowest index wins.
long firstIndexOf(const KeptTable& table, int32_t id)
{
    for (long i = 0; i < table.count; ++i)
        if (table.rows[i].id == id)
            return i;
    return kNoIndex;
}

} // namespace

void Language_wingui(const trxConstLanguageTag* table, long count)
{
    // Clearing first also resets the cache, and a null or empty table thus simply removes the
    // registered texts.
    g_guiTexts = GuiTextTable{};
    if (!table || count < 1)
        return;
    g_guiTexts.entries.resize(static_cast<size_t>(count));
    for (long i = 0; i < count; ++i) {
        g_guiTexts.entries[i].first = table[i].id;
        if (table[i].text && table[i].text[0])
            g_guiTexts.entries[i].second = std::wstring(table[i].text);
    }
}

void Language_error(const trxConstLanguageTag* table, long count)
{
    g_errorTexts = {table, count};
    // The cached index belongs to the previous table, so it goes back to the start together with
    // the number.
    g_errorCacheIndex = 0;
    g_errorCacheNumber = -2;
}

long guiInitMessLanguage(const trxConstLanguageTag* table, long count)
{
    g_messLanguage = {table, count};
    return 0;
}

long guiInitErrorMessLanguage(const trxConstLanguageTag* texts, long textCount,
                              const trxConstLanguageTag* infos, long infoCount)
{
    // Both tables are replaced before the texts are checked, so a failing call has already dropped
    // the earlier ones.
    g_messageTexts = {texts, textCount};
    g_infoTexts = {infos, infoCount};
    msgSetActiveRowCount(kMessageDefinitionCount);
    if (!texts || textCount < 1)
        return kEngFailed;
    // Counting restarts because langAddMessageTexts can run this binding again.
    g_adjustableCount = 0;
    for (MessageDefinition& row : msgDefinitions()) {
        if (row.attr & kAttrAdjustable)
            ++g_adjustableCount;
        const long text = firstIndexOf(g_messageTexts, row.number);
        // Rows store an index into the table, not a pointer to the text, so a changed table has to
        // be bound again.
        if (text >= 0)
            row.textIndex = static_cast<int32_t>(text);
        const long info = firstIndexOf(g_infoTexts, row.number);
        if (info >= 0)
            row.infoIndex = static_cast<int32_t>(info);
    }
    g_messageTextsRegistered = true;
    return 0;
}

const wchar_t* langGetGuiText(long id)
{
    GuiTextTable& t = g_guiTexts;
    const long n = static_cast<long>(t.entries.size());
    auto hit = [&](long i) -> const wchar_t* {
        t.cacheIndex = i;
        t.cacheId = t.entries[i].first;
        return t.entries[i].second ? t.entries[i].second->c_str() : nullptr;
    };
    // This relies on ascending ids. With ids 1, 2, 5 and the cache at its start, 5 is sought from
    // index 1 and found at index 2; asking for 2 next walks back from there.
    if (id > t.cacheId) {
        for (long i = t.cacheIndex + 1; i < n; ++i)
            if (t.entries[i].first == id)
                return hit(i);
    } else {
        // For an empty table n - 1 is -1, so the loop is skipped and the answer is "unknown".
        for (long i = std::min(t.cacheIndex, n - 1); i >= 0; --i)
            if (t.entries[i].first == id)
                return hit(i);
    }
    t.cacheIndex = 0;
    t.cacheId = 1;
    return L"unknown";
}

const wchar_t* langGetErrorText(long number)
{
    const KeptTable& t = g_errorTexts;
    auto hit = [&](long i) {
        g_errorCacheIndex = i;
        g_errorCacheNumber = t.rows[i].id;
        return t.rows[i].text;
    };
    if (t.rows) {
        // Error numbers run downwards, so the comparison is the reverse of the GUI lookup's: after
        // -2, number -7 lies further on.
        if (number < g_errorCacheNumber) {
            for (long i = g_errorCacheIndex + 1; i < t.count; ++i)
                if (t.rows[i].id == number)
                    return hit(i);
        } else {
            for (long i = std::min(g_errorCacheIndex, t.count - 1); i >= 0; --i)
                if (t.rows[i].id == number)
                    return hit(i);
        }
    }
    g_errorCacheIndex = 0;
    g_errorCacheNumber = -2;
    return nullptr;
}

const wchar_t* langMessageText(const MessageDefinition& row)
{
    // Before any registration the count is 0, so every index is refused and the null rows pointer
    // is never read.
    if (row.textIndex < 0 || row.textIndex >= g_messageTexts.count)
        return nullptr;
    return g_messageTexts.rows[row.textIndex].text;
}

const wchar_t* langMessageInfo(const MessageDefinition& row)
{
    if (row.infoIndex < 0 || row.infoIndex >= g_infoTexts.count)
        return nullptr;
    return g_infoTexts.rows[row.infoIndex].text;
}

int langAdjustableCount() { return g_adjustableCount; }

void langRegisterBuiltinTexts()
{
    // Each table is tested separately, so a host that registered only GUI texts keeps them and
    // gets the built-in tables for the rest.
    if (g_guiTexts.entries.empty())
        Language_wingui(engGuiTexts(), engGuiTextCount());
    if (!g_errorTexts.rows)
        Language_error(engMessageTexts(), engMessageTextCount());
    if (!g_messageTextsRegistered)
        guiInitErrorMessLanguage(engMessageTexts(), engMessageTextCount(), engMessageInfoTexts(),
                                 engMessageInfoTextCount());
}

void langAddMessageTexts(const trxConstLanguageTag* rows, long count)
{
    // the built-in tables are kept by pointer: registered, they are registered again
    const bool errorsBuiltin = g_errorTexts.rows && g_errorTexts.rows == engMessageTexts();
    // Both tests must come before the add, after which engMessageTexts() may return another
    // address that the kept pointer no longer equals. A host's own table matches neither test and
    // stays in force.
    const bool messagesBuiltin = g_messageTextsRegistered && g_messageTexts.rows == engMessageTexts();
    engAddMessageTexts(rows, count);
    if (errorsBuiltin)
        Language_error(engMessageTexts(), engMessageTextCount());
    if (messagesBuiltin)
        guiInitErrorMessLanguage(engMessageTexts(), engMessageTextCount(), g_infoTexts.rows, g_infoTexts.count);
}

void guiAddMessageTexts(const trxConstLanguageTag* rows, long count) { langAddMessageTexts(rows, count); }

// Pointers handed out by langGetGuiText end here; the other tables belong to whoever registered
// them.
void langFreeTexts() { g_guiTexts = GuiTextTable{}; }
