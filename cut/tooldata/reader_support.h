// Shared pieces of the tool-file readers: one split line, number conversion of items,
// comments and the error list of the magazine being read.
#pragma once
#include <cstddef>

#include "txl_magazine.h"

namespace txl {

// One line split into items; n counts the items before the comment.
struct LineItems {
    tagSLitem* items;
    int n;
    const wchar_t* comment;
    const wchar_t* Item(int i) const { return items[i].text; }
};

// The real value of the longest leading decimal number of the text (0 when none), read
// in the C locale whatever the process locale.
double ItemReal(const wchar_t* text);
// The whole value of the leading decimal integer of the text (0 when none).
long ItemWhole(const wchar_t* text);
// Copies a line comment into a comment field of fieldChars characters: leading '#' marks are
// removed; the array form takes the field's own size.
void TakeComment(wchar_t* field, size_t fieldChars, const wchar_t* comment);
template <size_t N>
void TakeComment(wchar_t (&field)[N], const wchar_t* comment)
{
    TakeComment(field, N, comment);
}
// Copies text into a field of fieldChars characters, cut to fit.
void CopyText(wchar_t* field, size_t fieldChars, const wchar_t* text);
// Puts {id, code} at the head of the magazine's error list, named with letter when it is
// not 0; kTxlErrNoMemory when the entry cannot be allocated, else code.
long RecordError(tagToolMagazine* magazine, long id, long code, wchar_t letter = 0);
// False when an item from position first on (or the value after its leading letter) reads
// as a number that is not finite or beyond single precision, which the records keep for
// several values: a written file could not give such a value back.
bool NumbersAreKept(const LineItems& line, int first);

// Items from position first that do not begin with a capital letter, as reals handed to
// store(index, value) for the first limit of them; returns the position where they stop
// and the number stored in *count.
template <typename Store>
int ReadRealGroup(const LineItems& line, int first, int limit, int32_t* count, Store store)
{
    int i = first;
    *count = 0;
    for (; i < line.n; ++i) {
        const wchar_t c = line.Item(i)[0];
        if (c >= L'A' && c <= L'Z')
            break;
        if (*count < limit)
            store((*count)++, ItemReal(line.Item(i)));
    }
    return i;
}

// Reads a holder line ('/' first); 0 when the holder was defined.
long ReadHolderLine(tagToolMagazine* magazine, const LineItems& line, bool append);
// False when a number of the attribute line could not be kept (its text values aside).
bool AttributeNumbersAreKept(const LineItems& line);
// Applies an attribute line ('<' first) to the current record; null changes nothing.
void ApplyAttributeLine(tagToolList* current, const LineItems& line);

} // namespace txl
