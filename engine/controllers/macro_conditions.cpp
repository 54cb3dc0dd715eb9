// Conditions written with relation symbols, as the macro evaluator reads them.
#include "controllers/macro_conditions.h"

std::wstring macroRelationWords(const std::wstring& condition)
{
    std::wstring out;
    for (size_t i = 0; i < condition.size(); ++i) {
        const wchar_t c = condition[i];
        const wchar_t next = i + 1 < condition.size() ? condition[i + 1] : 0;
        const wchar_t* word = nullptr;
        if (c == L'>' && next == L'=')
            word = L" GE ";
        else if (c == L'<' && next == L'=')
            word = L" LE ";
        else if (c == L'<' && next == L'>')
            word = L" NE ";
        if (word) {
            out += word;
            ++i;
            continue;
        }
        switch (c) {
        case L'>': out += L" GT "; break;
        case L'<': out += L" LT "; break;
        case L'=': out += L" EQ "; break;
        default: out += c; break;
        }
    }
    return out;
}

size_t macroClosingBracket(const std::wstring& text, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == L'[')
            ++depth;
        else if (text[i] == L']' && --depth == 0)
            return i + 1;
    }
    return std::wstring::npos;
}
