// Item splitting of text lines and keyword-table lookup.
#include "sl_geom_status.h"
#include "sl_text_items.h"
#include "win_string.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace {

constexpr wchar_t kIdeographicSpace = 0x3000;
constexpr int kItems = kSlItemsPerLine;
constexpr size_t kRestChars = 256;

bool hasBlank(const wchar_t* delims) { return std::wcschr(delims, L' ') != nullptr; }

bool isDelimiter(wchar_t c, const wchar_t* delims, bool blankSet)
{
    return (c != 0 && std::wcschr(delims, c)) || (blankSet && c == kIdeographicSpace);
}

// Copies one item into dest, writing at most capacity - 1 characters and the terminator;
// the rest of an overlong item is skipped, so the scan position stays right.
wchar_t* copyItem(wchar_t* src, const wchar_t* delims, wchar_t* dest, size_t capacity)
{
    const bool blankSet = hasBlank(delims);
    bool quoted = false;
    size_t n = 0;
    auto put = [&](wchar_t c) {
        if (n + 1 < capacity)
            dest[n++] = c;
    };
    for (;; ++src) {
        const wchar_t c = *src;
        if (c == 0) {
            dest[n] = 0;
            return nullptr;
        }
        if (quoted) {
            put(c);
            if (c == L'"') {
                dest[n] = 0;
                return src + 1;
            }
            continue;
        }
        if (blankSet && c == L'"') {
            quoted = true;
            put(c);
            continue;
        }
        if (isDelimiter(c, delims, blankSet)) {
            dest[n] = 0;
            return src;
        }
        put(c);
    }
}

void clearItems(tagSLitem* items)
{
    for (int i = 0; i < kItems; ++i)
        items[i].text[0] = 0;
}

// Tabs become blanks; the first line feed or `end` character (when not zero) ends the line.
void prepareLine(wchar_t* line, wchar_t end)
{
    for (wchar_t* p = line; *p; ++p) {
        if (*p == L'\t')
            *p = L' ';
        else if (*p == L'\n' || (end != 0 && *p == end)) {
            *p = 0;
            break;
        }
    }
}

// Copies blank-separated items from line; returns how many were copied.
int splitOnBlanks(wchar_t* line, tagSLitem* items)
{
    wchar_t* p = slChrnscn(line, L" ");
    int n = 0;
    while (p && n < kItems) {
        p = copyItem(p, L" ", items[n++].text, kSlItemChars);
        if (p)
            p = slChrnscn(p, L" ");
    }
    return n;
}

// Removes the surrounding double quotes of an item when it has both.
void stripQuotes(wchar_t* item)
{
    const size_t len = std::wcslen(item);
    if (len > 1 && item[len - 1] == L'"') {
        std::wmemmove(item, item + 1, len - 2);
        item[len - 2] = 0;
    }
}

// Appends text to rest (capacity kRestChars), cutting what does not fit.
void appendRest(wchar_t* rest, const wchar_t* text)
{
    size_t len = std::wcslen(rest);
    while (*text && len + 1 < kRestChars)
        rest[len++] = *text++;
    rest[len] = 0;
}

// Shared body of slGetItem and slGetItem2: rest is null for slGetItem.
int splitWithComment(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* rest)
{
    clearItems(items);
    if (rest)
        rest[0] = 0;
    if (!line || !items)
        return 0;
    prepareLine(line, 0);
    const int copied = splitOnBlanks(line, items);
    for (int i = 0; i < copied; ++i) {
        wchar_t* item = items[i].text;
        if (item[0] == L'"') {
            stripQuotes(item);
            continue;
        }
        wchar_t* mark = comment ? std::wcschr(item, comment) : nullptr;
        if (!mark)
            continue;
        *mark = 0;
        if (rest) {
            appendRest(rest, mark + 1);
            for (int k = i + 1; k < copied; ++k) {
                if (rest[0])
                    appendRest(rest, L" ");
                appendRest(rest, items[k].text);
            }
        } else {
            for (int k = i + 1; k < kItems; ++k)
                items[k].text[0] = 0;
        }
        return i + (item[0] ? 1 : 0);
    }
    return copied;
}

} // namespace

wchar_t* slChrnscn(wchar_t* text, const wchar_t* delims)
{
    if (!text || !delims)
        return nullptr;
    const bool blankSet = hasBlank(delims);
    while (*text && isDelimiter(*text, delims, blankSet))
        ++text;
    return *text ? text : nullptr;
}

wchar_t* slNcChrnscn(wchar_t* text, const wchar_t* delims) { return slChrnscn(text, delims); }

wchar_t* slChrscncpy(wchar_t* source, const wchar_t* delims, wchar_t* destination)
{
    if (!source || !delims || !destination)
        return nullptr;
    return copyItem(source, delims, destination, SIZE_MAX);
}

wchar_t* slNcChrscncpy(wchar_t* source, const wchar_t* delims, wchar_t* destination)
{
    return slChrscncpy(source, delims, destination);
}

int slGetItem(wchar_t* line, tagSLitem* items, wchar_t comment)
{
    return splitWithComment(line, items, comment, nullptr);
}

int slNcGetItem(wchar_t* line, tagSLitem* items, wchar_t comment) { return slGetItem(line, items, comment); }

int slGetItem2(wchar_t* line, tagSLitem* items, wchar_t comment, wchar_t* rest)
{
    if (!rest)
        return 0;
    return splitWithComment(line, items, comment, rest);
}

int slGetItem3(wchar_t* line, tagSLitem* items, const wchar_t* delims)
{
    if (!items)
        return 0;
    clearItems(items);
    if (!line || !delims)
        return 0;
    wchar_t* p = slChrnscn(line, L" ");
    int n = 0;
    while (p && n < kItems) {
        p = copyItem(p, delims, items[n++].text, kSlItemChars);
        if (p)
            p = slChrnscn(p, delims);
    }
    return n;
}

int slGetItemExt(wchar_t* line, tagSLitem* items, wchar_t end)
{
    if (!items)
        return 0;
    clearItems(items);
    if (!line)
        return 0;
    prepareLine(line, end);
    wchar_t* p = slChrnscn(line, L" ");
    int n = 0;
    while (p && n < kItems) {
        wchar_t* item = items[n++].text;
        if (*p != L'\'') {
            p = copyItem(p, L" ", item, kSlItemChars);
        } else {
            wchar_t* close = std::wcschr(p + 1, L'\'');
            const size_t len = close ? size_t(close - p - 1) : std::wcslen(p + 1);
            const size_t kept = len < size_t(kSlItemChars - 1) ? len : size_t(kSlItemChars - 1);
            std::wmemcpy(item, p + 1, kept);
            item[kept] = 0;
            p = close ? close + 1 : nullptr;
        }
        if (p)
            p = slChrnscn(p, L" ");
    }
    return n;
}

long slWhichWord(tagSLdeflang* table, wchar_t* word)
{
    if (!table || !word)
        return kSlErrGeneral;
    for (long i = 0; table[i].keyword; ++i)
        if (lstrcmpW(table[i].keyword, word) == 0)
            return i;
    return kSlErrGeneral;
}

const wchar_t* slWhichWord2(tagSLdeflang* table, long code)
{
    if (!table)
        return nullptr;
    for (long i = 0; table[i].keyword; ++i)
        if (table[i].code == code)
            return table[i].keyword;
    return nullptr;
}
