#include "analysis/opt_block_text.h"

#include <cmath>
#include <cwctype>
#include <vector>

#include "tx_format.h"

namespace {

// A piece of a block: a comment, a word (address and value) or the characters between.
struct Piece {
    enum Kind { Other, Comment, Word } kind = Other;
    std::wstring text;
    wchar_t address() const { return kind == Word ? static_cast<wchar_t>(std::towupper(text[0])) : 0; }
    std::wstring value() const { return kind == Word ? text.substr(1) : L""; }
};

bool valueChar(wchar_t c) { return std::iswdigit(c) || c == L'.' || c == L'-' || c == L'+' || c == L'#' || c == L'[' || c == L']' || c == L'*' || c == L'/' || c == L'='; }

std::vector<Piece> splitBlock(const std::wstring& block)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < block.size();) {
        const wchar_t c = block[i];
        size_t end = i + 1;
        Piece::Kind kind = Piece::Other;
        if (c == L'(') {
            end = block.find(L')', i);
            end = end == std::wstring::npos ? block.size() : end + 1;
            kind = Piece::Comment;
        } else if (std::iswalpha(c)) {
            // a bracketed expression belongs to the value whole, names and blanks included
            for (int depth = 0; end < block.size() && (depth > 0 || valueChar(block[end])); ++end)
                depth += block[end] == L'[' ? 1 : block[end] == L']' && depth > 0 ? -1 : 0;
            kind = Piece::Word;
        }
        pieces.push_back({kind, block.substr(i, end - i)});
        i = end;
    }
    return pieces;
}

bool wordIs(const Piece& p, wchar_t address, double number)
{
    if (p.address() != address)
        return false;
    const std::wstring v = p.value();
    wchar_t* end = nullptr;
    const double value = std::wcstod(v.c_str(), &end);
    return !v.empty() && end == v.c_str() + v.size() && value == number;
}

// A statement of the program's own language: not a machine block.
bool isStatement(const std::wstring& block)
{
    size_t i = block.find_first_not_of(L" \t");
    if (i != std::wstring::npos && (block[i] == L'N' || block[i] == L'n')) {
        ++i;
        while (i < block.size() && std::iswdigit(block[i]))
            ++i;
        i = block.find_first_not_of(L" \t", i);
    }
    if (i == std::wstring::npos)
        return false;
    if (block[i] == L'#')
        return true;
    for (const wchar_t* keyword : {L"WHILE", L"END", L"IF", L"GOTO", L"DO"})
        if (block.compare(i, std::wcslen(keyword), keyword) == 0)
            return true;
    return false;
}

// A value that is one bracketed expression, optionally negated, at its value.
bool resolveExpression(const std::wstring& value, const OptTextForm& form, std::wstring* out)
{
    const size_t open = value[0] == L'-' ? 1 : 0;
    double v = 0.0;
    if (!form.evaluate || value.size() < open + 2 || value[open] != L'[' || value.back() != L']' ||
        !form.evaluate(value, &v))
        return false;
    *out = optFormatValue(v, form);
    return true;
}

// The value with its variable references replaced; false when a reference is undefined or
// the value is an expression the output cannot write.
bool resolveValue(const std::wstring& value, const OptTextForm& form, const OptVariableReader& read,
                  std::wstring* out)
{
    const size_t hash = value.find(L'#');
    if (hash == std::wstring::npos && value.find(L'[') == std::wstring::npos) {
        *out = value;
        return true;
    }
    if (value.find(L'[') != std::wstring::npos)
        return resolveExpression(value, form, out);
    if (hash > 1 || (hash == 1 && value[0] != L'-'))
        return false;
    wchar_t* end = nullptr;
    const long number = std::wcstol(value.c_str() + hash + 1, &end, 10);
    double v = 0.0;
    if (*end != 0 || end == value.c_str() + hash + 1 || !read || !read(number, &v))
        return false;
    *out = optFormatValue(hash == 1 ? -v : v, form);
    return true;
}

} // namespace

std::wstring optFormatValue(double value, const OptTextForm& form)
{
    const double c = form.leastIncrement;
    if (!form.withDot)
        return TxFormatString(L"%ld", static_cast<long>(c > 0.0 ? value / c : 0.0));
    int decimals = 3;
    for (int d = 0; d <= 5; ++d)
        if (std::fabs(c - std::pow(10.0, -d)) <= std::pow(10.0, -d) * 1e-6)
            decimals = d;
    std::wstring text = TxFormatString(L"%.*f", decimals, value);
    if (text.find(L'.') == std::wstring::npos)
        return text + L".";
    while (text.back() == L'0')
        text.pop_back();
    return text == L"-0." ? L"0." : text;
}

std::wstring optBlockOutputText(const std::wstring& block, int callLevel, const OptTextForm& form,
                                const OptVariableReader& readVariable, bool* unresolved)
{
    std::wstring text = block.substr(0, block.find_first_of(L";\r\n"));
    if (form.keepCalls)
        return callLevel == 0 ? text : std::wstring{};
    if (isStatement(text))
        return {};
    std::vector<Piece> pieces = splitBlock(text);
    bool callBlock = false, macroCall = false;
    for (const Piece& p : pieces) {
        callBlock = callBlock || wordIs(p, L'M', 98) || wordIs(p, L'M', 99);
        macroCall = macroCall || wordIs(p, L'G', 65) || wordIs(p, L'G', 66) || wordIs(p, L'G', 67);
    }
    if (macroCall)
        return {};
    std::wstring line;
    for (const Piece& p : pieces) {
        const wchar_t a = p.address();
        const bool callWord = wordIs(p, L'M', 98) || wordIs(p, L'M', 99) || a == L'O' ||
                              (callBlock && (a == L'P' || a == L'L'));
        if (callWord)
            continue;
        std::wstring value;
        if (p.kind != Piece::Word) {
            line += p.text;
        } else if (resolveValue(p.value(), form, readVariable, &value)) {
            line += p.text.substr(0, 1) + value;
        } else {
            line += p.text;
            if (unresolved)
                *unresolved = true;
        }
    }
    const size_t first = line.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    const std::wstring trimmed = line.substr(first);
    if (trimmed.size() <= 2 && (trimmed[0] == L'.' || trimmed[0] == L'0'))
        return {};
    return line;
}

std::wstring optReplaceFeed(const std::wstring& line, const std::wstring& feedText)
{
    std::wstring out;
    bool replaced = false;
    for (const Piece& p : splitBlock(line)) {
        if (p.address() == L'F' && !replaced) {
            out += p.text.substr(0, 1) + feedText;
            replaced = true;
        } else {
            out += p.text;
        }
    }
    if (!replaced)
        out += (out.empty() || out.back() == L' ' ? L"F" : L" F") + feedText;
    return out;
}
