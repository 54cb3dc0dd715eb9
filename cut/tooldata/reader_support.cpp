// Number conversion, comments and error entries shared by the tool-file readers.
#include "tooldata/reader_support.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <cwchar>
#include <locale.h>
#include <new>
#include <string>

namespace txl {

namespace {

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Only plain decimal text counts as a number: no "inf", "nan" or hexadecimal forms.
bool StartsDecimal(const wchar_t* text)
{
    if (*text == L'+' || *text == L'-')
        ++text;
    if (*text == L'.')
        ++text;
    return *text >= L'0' && *text <= L'9';
}

} // namespace

double ItemReal(const wchar_t* text)
{
    if (!text || !StartsDecimal(text))
        return 0.0;
    return wcstod_l(text, nullptr, CLocale());
}

bool NumbersAreKept(const LineItems& line, int first)
{
    for (int i = first; i < line.n; ++i) {
        const wchar_t* text = line.Item(i);
        if ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z') || text[0] == L'/')
            ++text;
        if (StartsDecimal(text) && !(std::fabs(ItemReal(text)) <= std::numeric_limits<float>::max()))
            return false;
    }
    return true;
}

long ItemWhole(const wchar_t* text)
{
    if (!text || !StartsDecimal(text))
        return 0;
    return wcstol_l(text, nullptr, 10, CLocale());
}

void CopyText(wchar_t* field, size_t fieldChars, const wchar_t* text)
{
    std::wcsncpy(field, text ? text : L"", fieldChars - 1);
    field[fieldChars - 1] = L'\0';
}

void TakeComment(wchar_t* field, size_t fieldChars, const wchar_t* comment)
{
    // The written line puts one '#' before the comment and the reader joins items with one
    // blank: leading marks and blanks would not read back, nor would a run of blanks (a
    // quoted item keeps one), so they are not kept.
    while (comment && (*comment == L'#' || *comment == L' ' || *comment == L'\t'))
        ++comment;
    std::wstring joined;
    for (const wchar_t* c = comment; c && *c; ++c) {
        const bool blank = *c == L' ' || *c == L'\t';
        if (!blank)
            joined += *c;
        else if (!joined.empty() && joined.back() != L' ')
            joined += L' ';
    }
    CopyText(field, fieldChars, joined.c_str());
    // A comment cut to its field may end in blanks that a written line would lose.
    for (size_t n = std::wcslen(field); n > 0 && (field[n - 1] == L' ' || field[n - 1] == L'\t'); --n)
        field[n - 1] = L'\0';
}

long RecordError(tagToolMagazine* magazine, long id, long code, wchar_t letter)
{
    ID_List* entry = new (std::nothrow) ID_List{};
    if (!entry)
        return kTxlErrNoMemory;
    entry->id = static_cast<int32_t>(id);
    entry->code = static_cast<int32_t>(code);
    entry->letter = letter;
    entry->next = magazine->errorList;
    magazine->errorList = entry;
    return code;
}

} // namespace txl
