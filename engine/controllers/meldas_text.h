// Where a statement text stands in its block: the MELDAS statements look at the characters
// before the text only inside the block being parsed or the loaded program; a text of its
// own is a block of its own.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/program_text.h"
#include "macro/fanuc_cnc.h"
#include "ncdata/block_parser.h"

// Whether text lies in the block that starts at first (reached before its end or NUL).
inline bool meldasInBlock(const wchar_t* text, const wchar_t* first)
{
    if (!std::less_equal<const wchar_t*>()(first, text))
        return false;
    for (const wchar_t* p = first; p != text; ++p)
        if (*p == 0 || prgIsBlockEnd(*p))
            return false;
    return true;
}

// The first character of the block text stands in.
inline const wchar_t* meldasBlockStart(const wchar_t* text)
{
    const wchar_t* parsing = ncParsingBlockStart();
    if (parsing && meldasInBlock(text, parsing))
        return parsing;
    for (int64_t at = prgPositionOf(text); at > 0 && !prgIsBlockEnd(prgCharAt(at - 1)); --at)
        --text;
    return text;
}

// The character before text in its block, or 0 at the block start.
inline wchar_t meldasCharBefore(const wchar_t* text)
{
    return meldasBlockStart(text) < text ? text[-1] : 0;
}

// The statement text from text to its block end (at most the statement length).
inline std::wstring meldasStatementText(const wchar_t* text)
{
    std::wstring buffer;
    for (const wchar_t* p = text; *p && !prgIsBlockEnd(*p) && buffer.size() < kStatementChars; ++p)
        buffer += *p;
    return buffer;
}
