// The words of an optimised program's line (its feed, its axes) put in place of the block's own.
#include "analysis/opt_block_text.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// A piece of a block: a comment, a word (address and value) or the characters between.
struct Piece {
    enum Kind { Other, Comment, Word } kind = Other;
    std::wstring text;
    // Upper-cased, so a word written x10 answers to X; blanks and comments give 0, which matches
    // no letter. text[0] exists because splitBlock makes no empty piece.
    wchar_t address() const { return kind == Word ? static_cast<wchar_t>(std::towupper(text[0])) : 0; }
};

// A blank or a letter is not in the set, so either ends a word outside brackets: "X1Y2" gives the
// words X1 and Y2.
bool valueChar(wchar_t c) { return std::iswdigit(c) || c == L'.' || c == L'-' || c == L'+' || c == L'#' || c == L'[' || c == L']' || c == L'*' || c == L'/' || c == L'='; }

// Each piece starts where the last one ended, so the texts joined in order give the block back
// unchanged; the functions below rely on this to keep what they don't replace.
std::vector<Piece> splitBlock(const std::wstring& block)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < block.size();) {
        const wchar_t c = block[i];
        size_t end = i + 1;
        Piece::Kind kind = Piece::Other;
        if (c == L'(') {
            end = block.find(L')', i);
            // A comment that is never closed takes the rest of the block.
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

bool axisAddress(wchar_t a) { return a == L'X' || a == L'Y' || a == L'Z'; }

} // namespace

// With "X5 Z3" for the axes, "X1 Y2 F100" becomes "X5 Z3 F100": the text goes in at X1, the blank
// after it stays, and Y2 is dropped along with its blank.
std::wstring optReplaceAxes(const std::wstring& line, const std::wstring& axesText)
{
    std::wstring out;
    bool placed = false, skippedWord = false;
    for (const Piece& p : splitBlock(line)) {
        if (axisAddress(p.address())) {
            if (!placed)
                out += axesText;
            placed = skippedWord = true;
            continue;
        }
        // the blank after a dropped word goes with it
        if (skippedWord && p.kind == Piece::Other && p.text == L" " && !out.empty() && out.back() == L' ') {
            skippedWord = false;
            continue;
        }
        skippedWord = false;
        out += p.text;
    }
    if (!placed)
        out += (out.empty() || out.back() == L' ' ? L"" : L" ") + axesText;
    // Dropping the last word leaves the blank before it: "X1 Y2" would otherwise end as "X5 " when
    // the text is X5.
    while (!out.empty() && out.back() == L' ')
        out.pop_back();
    return out;
}

// axis must be upper case, since it is compared with the folded address. Only the first such word
// is tried, and *value is written even when the result is then false.
bool optAxisValue(const std::wstring& line, wchar_t axis, double* value)
{
    for (const Piece& p : splitBlock(line)) {
        if (p.address() != axis)
            continue;
        wchar_t* end = nullptr;
        *value = std::wcstod(p.text.c_str() + 1, &end);
        // The number must take up the whole value: X1.5 passes, while X10*2 stops at the star and
        // X#100 or a bare X yields no digits, so these return false.
        return end && *end == 0 && end != p.text.c_str() + 1;
    }
    return false;
}

// A replaced word keeps its letter as written: f200 given 350 becomes f350. Later words of the
// same address stay as they are.
std::wstring optReplaceWord(const std::wstring& line, wchar_t address, const std::wstring& valueText)
{
    std::wstring out;
    bool replaced = false;
    for (const Piece& p : splitBlock(line)) {
        if (p.address() == address && !replaced) {
            out += p.text.substr(0, 1) + valueText;
            replaced = true;
        } else {
            out += p.text;
        }
    }
    if (!replaced)
        out += (out.empty() || out.back() == L' ' ? L"" : L" ") + std::wstring(1, address) + valueText;
    return out;
}

std::wstring optReplaceFeed(const std::wstring& line, const std::wstring& feedText)
{
    return optReplaceWord(line, L'F', feedText);
}
