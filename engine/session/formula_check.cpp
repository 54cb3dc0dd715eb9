// Formula check: a small token matcher over the words of a block, and the walk over the
// program text that offers each program's first and last blocks to the formulas.
#include "session/formula_check.h"

#include <cwctype>

#include "core/engine_texts.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "mchdef/mch_definition.h"
#include "ncdata/exec_start.h"
#include "session/run_driver.h"

namespace {

constexpr long kMsgFormulaMalformed = -3900;
constexpr long kMsgFormulaMismatch = -3901;
constexpr int32_t kFnFormulaCheck = 12;
constexpr size_t kBlockChars = 256;

// Only A to Z start a new word, so a lower-case letter stays inside the word it follows.
bool isUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Splits the next word off a block: blanks skipped, then the first character and all up to
// the next upper-case letter, blank or end.
class WordReader {
public:
    explicit WordReader(const std::wstring& block) : block_(block) {}
    // The reference points at the reader's own buffer and changes with the next call, so the
    // caller must be done with one word before it asks for another. "G01X10.5 M3" gives "G01",
    // "X10.5" and "M3".
    const std::wstring& next()
    {
        while (at_ < block_.size() && block_[at_] == L' ')
            ++at_;
        if (at_ >= block_.size())
            return word_; // nothing left: the previous word again
        size_t end = at_ + 1;
        while (end < block_.size() && !isUpper(block_[end]) && block_[end] != L' ')
            ++end;
        word_ = block_.substr(at_, end - at_);
        at_ = end;
        return word_;
    }

private:
    // Held by reference: the block must outlive the reader.
    const std::wstring& block_;
    size_t at_ = 0;
    std::wstring word_;
};

// Variable digit after a '$' at token[i], or -1.
int variableAt(const std::wstring& token, size_t i)
{
    return (i + 1 < token.size() && token[i] == L'$' && isDigit(token[i + 1])) ? token[i + 1] - L'0' : kNoIndex;
}

// G01 written as G1: same letter, the token's digits without their leading 0.
bool sameWithoutLeadingZero(const std::wstring& token, const std::wstring& word)
{
    // The rule works one way, from the formula to the program: token "G01" accepts word "G1", as
    // the "1" after the word's letter equals the token from its third character, but token "G1"
    // does not accept word "G01".
    if (token.size() < 3 || word.size() < 2 || token[1] != L'0' || word[1] == L'0' || word[0] != token[0])
        return false;
    return word.compare(1, std::wstring::npos, token, 2, std::wstring::npos) == 0;
}

int matchPlain(const std::wstring& token, const std::wstring& word)
{
    return (word == token || sameWithoutLeadingZero(token, word)) ? kFormulaMatch : kFormulaMismatch;
}

int matchDigitsToken(const std::wstring& token, const std::wstring& word, FormulaVariables& vars)
{
    // Xnc or Xnc$d
    if (token.size() < 3 || !isDigit(token[2]))
        return kFormulaError;
    // The count is a single digit and covers signs and decimal points too: "Xn3" takes "X-12" but
    // not "X10.5", which has four characters after its letter.
    const size_t maxChars = static_cast<size_t>(token[2] - L'0');
    int store = -1;
    if (token.size() > 3) {
        store = variableAt(token, 3);
        if (store < 0 || token.size() != 5)
            return kFormulaError;
    }
    if (word.empty() || word[0] != token[0] || word.size() < 2 || word.size() - 1 > maxChars)
        return kFormulaMismatch;
    for (size_t i = 1; i < word.size(); ++i)
        if (!isDigit(word[i]) && word[i] != L'-' && word[i] != L'.')
            return kFormulaMismatch;
    // Stored without its letter, so values of different addresses can be compared: "On4$1" on
    // "O1234" puts "1234" in $1. All tests come first, so a word that fails leaves the variable as
    // it was.
    if (store >= 0)
        vars[store] = word.substr(1);
    return kFormulaMatch;
}

int matchAlternatives(const std::wstring& token, const std::wstring& word)
{
    // X&A=B
    const size_t eq = token.find(L'=');
    if (eq == std::wstring::npos || eq < 2)
        return kFormulaError;
    // "G&54=55" gives "54" and "55", so G54 and G55 both match.
    const std::wstring a = token.substr(2, eq - 2);
    const std::wstring b = token.substr(eq + 1);
    if (word.empty() || word[0] != token[0])
        return kFormulaMismatch;
    const bool contains = word.find(a) != std::wstring::npos || word.find(b) != std::wstring::npos;
    const bool length = word.size() == a.size() + 1 || word.size() == b.size() + 1;
    return contains && length ? kFormulaMatch : kFormulaMismatch;
}

int matchVariables(const std::wstring& token, FormulaVariables& vars)
{
    // ?$c==$d, ?$c!=$d or :$c->$d
    const int c = variableAt(token, 1);
    // With one-digit variables each form has exactly seven characters: in "?$1==$2" the operator
    // is at 3 and 4 and the second '$' at 5.
    const int d = token.size() == 7 ? variableAt(token, 5) : -1;
    if (c < 0 || d < 0)
        return kFormulaError;
    const std::wstring op = token.substr(3, 2);
    // Values are compared as text, not as numbers: "0100" and "100" differ.
    if (token[0] == L'?' && op == L"==")
        return vars[c] == vars[d] ? kFormulaMatch : kFormulaMismatch;
    if (token[0] == L'?' && op == L"!=")
        return vars[c] != vars[d] ? kFormulaMatch : kFormulaMismatch;
    if (token[0] == L':' && op == L"->") {
        vars[d] = vars[c];
        return kFormulaMatch;
    }
    return kFormulaError;
}

int matchToken(const std::wstring& token, const std::wstring& word, FormulaVariables& vars)
{
    // The order of the branches decides how a token is read. An empty token must not get here,
    // since the first character is looked at unchecked; prgCheckFormula turns it away.
    if (token == L"%")
        return word == L"%" ? kFormulaMatch : kFormulaMismatch;
    if (token.rfind(L"not", 0) == 0) {
        const std::wstring given = token.substr(3);
        if (given.size() < 2 || !isUpper(given[0]))
            return kFormulaError;
        // The leading-zero rule holds for the excluded word as well: "notG01" refuses both G01 and
        // G1.
        return (word == given || sameWithoutLeadingZero(given, word)) ? kFormulaMismatch : kFormulaMatch;
    }
    if (token[0] == L'?' || token[0] == L':')
        return matchVariables(token, vars);
    if (!isUpper(token[0]) || token.size() < 2)
        return kFormulaError;
    if (token[1] == L'n')
        return matchDigitsToken(token, word, vars);
    if (token[1] == L'&')
        return matchAlternatives(token, word);
    if (isDigit(token[1]) || token[1] == L'-')
        return matchPlain(token, word);
    return kFormulaError;
}

// A collected block: its comment-free text and where it starts in the program text.
struct CheckedBlock {
    std::wstring text;
    // Stays -1 when there is no block to test; reportAgainst then leaves the run's fetched block
    // in place.
    int64_t position = -1;
};

// The message stands at the block that was tested, not at the start of the run, so that
// its line is the line the user has to look at.
void reportAgainst(long code, const CheckedBlock& block)
{
    // A reference into the run state: moved only for the report and put back afterwards, or the
    // run would go on with the wrong fetched block.
    int64_t& fetched = engRunState().fetchedBlock;
    const int64_t before = fetched;
    if (block.position >= 0)
        fetched = block.position;
    ncSetErrorText(block.text.c_str());
    msgReport(code, 0, msgLocation(kFnFormulaCheck, 0), 0);
    fetched = before;
}

// Offers blocks to formulas; `blockOf(k, s)` gives the block for formula k after s skips.
template <class BlockOf>
bool checkFormulas(const std::vector<Formula>& formulas, BlockOf blockOf, FormulaVariables& vars)
{
    int skipped = 0;
    for (size_t k = 0; k < formulas.size(); ++k) {
        const CheckedBlock block = blockOf(static_cast<int>(k), skipped);
        const int result = prgCheckFormula(formulas[k], block.text, vars);
        // A malformed formula ends the check even when it is optional.
        if (result == kFormulaError) {
            reportAgainst(kMsgFormulaMalformed, block);
            return false;
        }
        if (result == kFormulaMismatch) {
            if (!formulas[k].optional) {
                reportAgainst(kMsgFormulaMismatch, block);
                return false;
            }
            // The block that an optional formula did not match is offered to the next formula.
            // With formulas "%", optional "On4" and "G21" on the blocks "%" and "G21", the third
            // formula gets block 2 - 1 = 1 and matches.
            ++skipped;
        }
    }
    return true;
}

void reportEnd() { msgReport(kTextFormulaCheckEnd, 0, msgLocation(kFnFormulaCheck, 0), 0); }

} // namespace

FormulaSettings prgFormulasOf(const MchMacroSettings& macro)
{
    // the records are numbered as the definition wrote them; those with tokens are the
    // formulas, in the order of their numbers
    const auto formulas = [](const std::array<FormulaRecord, 16>& records) {
        std::vector<Formula> out;
        // Records without tokens take no place, so the formulas close up and their index need not
        // be the record's.
        for (const FormulaRecord& r : records)
            if (!r.texts.empty())
                out.push_back({r.negative != 0, r.texts});
        return out;
    };
    FormulaSettings f;
    f.header = formulas(macro.formulaHeader);
    f.footer = formulas(macro.formulaFooter);
    f.initValues = macro.formulaInit;
    return f;
}

// Each token takes one word, even a "?" or ":" token that works on variables only. The first token
// that does not match decides the result, and words left after the last token are not looked at,
// so a formula fixes only how a block begins.
int prgCheckFormula(const Formula& formula, const std::wstring& block, FormulaVariables& vars)
{
    WordReader words(block);
    for (const std::wstring& token : formula.tokens) {
        const std::wstring& word = words.next();
        if (token.empty())
            return kFormulaError;
        const int result = matchToken(token, word, vars);
        if (result != kFormulaMatch)
            return result;
    }
    return kFormulaMatch;
}

std::wstring prgCommentFreeBlock(const wchar_t* block)
{
    const SyntaxChars& s = prgText().syntax;
    std::wstring text;
    bool inComment = false;
    // Characters inside comments do not count towards the limit.
    for (const wchar_t* p = block; *p && !prgIsBlockEnd(*p) && text.size() < kBlockChars; ++p) {
        if (inComment) {
            // A blank as comment start means no comments here; otherwise the first blank of a
            // block would open one.
            inComment = *p != s.commentEnd;
        } else if (*p == s.commentStart && s.commentStart != L' ') {
            inComment = true;
        } else {
            text += *p;
        }
    }
    return text;
}

void prgCheckFormulas() { prgCheckFormulas(prgFormulasOf(mchDef().macro)); }

// Walks the text one program at a time, keeping the first blocks in a list and the last ones in a
// ring, and tests both once the second "%" line is read. The first failure ends the whole check
// without the end message, so later programs are not tested.
void prgCheckFormulas(const FormulaSettings& f)
{
    const ProgramText& t = prgText();
    if ((f.header.empty() && f.footer.empty()) || prgIsEmpty())
        return;
    // Set up once, before the loop: what a header stores can be compared in the footer, and it
    // carries over into the next program.
    FormulaVariables vars = f.initValues;
    prgSetExecStart();
    // Read after prgSetExecStart, so that the walk starts from the current block as that call
    // leaves it.
    int64_t pos = t.currentBlock.start;
    const size_t footerCount = f.footer.size();
    for (;;) {
        std::vector<CheckedBlock> headers;
        std::vector<CheckedBlock> ring(footerCount);
        size_t ringPos = 0;
        int percentLines = 0;
        bool atEnd = false;
        while (percentLines < 2) {
            const wchar_t* raw = prgAt(pos);
            const int64_t end = prgBlockEndFrom(pos);
            atEnd = end + 1 >= t.ncProgramTextEnd;
            const bool empty = raw[0] == t.syntax.endOfBlock || raw[0] == L'\r' || pos >= t.ncProgramTextEnd;
            if (atEnd && empty) {
                reportEnd();
                return;
            }
            const CheckedBlock block{prgCommentFreeBlock(raw), pos};
            // Blocks holding nothing but a comment take no place among the header or footer
            // blocks.
            if (!block.text.empty()) {
                if (headers.size() < f.header.size())
                    headers.push_back(block);
                if (footerCount) {
                    // Once full, the ring overwrites its oldest block, so it ends up with the
                    // program's last footerCount blocks.
                    ring[ringPos] = block;
                    ringPos = (ringPos + 1) % footerCount;
                }
            }
            // Only a "%" in the very first column of the raw block counts.
            if (raw[0] == L'%')
                ++percentLines;
            pos = end + 1;
            if (atEnd && percentLines < 2) {
                reportEnd(); // an incomplete last program is not tested
                return;
            }
        }
        const bool headerOk = checkFormulas(
            f.header,
            [&](int k, int skipped) {
                // Outside the collected blocks an empty one is handed over, so a required formula
                // that needs a word fails there.
                const int i = k - skipped;
                return i >= 0 && i < static_cast<int>(headers.size()) ? headers[i] : CheckedBlock{};
            },
            vars);
        if (!headerOk)
            return;
        size_t footerPos = 0;
        for (size_t i = 0; i < footerCount; ++i)
            if (!ring[i].text.empty() && ring[i].text[0] == L'%') {
                footerPos = i;
                break;
            }
        const bool footerOk = checkFormulas(
            f.footer,
            [&](int k, int skipped) {
                const long n = static_cast<long>(footerCount);
                // Footer formulas run backwards from the "%" block. Three formulas over "%", "O1",
                // "G1", "M30", "%" leave "M30", "%", "G1" in the ring: formula 0 gets slot 1,
                // formula 1 slot 0, and formula 2 slot -1, which adding n turns into 2.
                const long slot = ((static_cast<long>(footerPos) - k + skipped) % n + n) % n;
                return ring[static_cast<size_t>(slot)];
            },
            vars);
        if (!footerOk)
            return;
        if (atEnd) {
            reportEnd();
            return;
        }
    }
}
