// The block scanner: comments, optional skip, controller statements, addresses and the
// number reader; every finished word is stored in the block word table and selects the
// definitions of its address. Nothing is allocated while a block is scanned.
#include "ncdata/block_parser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/process_comment.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "ncdata/block_words.h"
#include "ncdata/definition_index.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/nc_word_registry.h"
#include "ncdata/parser_context.h"
#include "ncdata/scanned_blocks.h"
#include "ncdata/word_duplication.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kFnParser = 450;
constexpr int kMaxSkipLevel = 9;

bool isAxisLetter(wchar_t c) { return c >= L'A' && c <= L'Z'; }

int bareAxisIndex(wchar_t c)
{
    switch (c) {
    case L'U': return 0;
    case L'V': return 1;
    case L'W': return 2;
    case L'X': return 3;
    case L'Y': return 4;
    case L'Z': return 5;
    default: return kNoIndex;
    }
}

// Addresses whose result-11 value is counted in least increments.
bool scaledByLeastIncrement(wchar_t c)
{
    switch (c) {
    case L'A': case L'B': case L'C': case L'I': case L'J': case L'K':
    case L'U': case L'V': case L'W': case L'X': case L'Y': case L'Z':
        return true;
    default:
        return false;
    }
}

// A controller value has no written digits to count: its magnitude is held to the integer
// digits the address allows instead, and a value that is not a finite number never passes.
bool withinIntegerDigits(double value, int32_t maxIntDigits)
{
    return std::fabs(value) < std::pow(10.0, maxIntDigits);
}

// A word whose address was read and whose value is being read.
struct PendingWord {
    bool active = false;
    AddressDefinition* address = nullptr;
    wchar_t letter = 0;
    int sign = 0; // 0 none, 1 plus, -1 minus
    bool fraction = false;
    int64_t accumulator = 0;
    double integerPart = 0.0;
    double divisor = 1.0;
    int intDigits = 0;
    int fracDigits = 0;
    bool anyDigit = false;

    double Number() const
    {
        return fraction ? integerPart + static_cast<double>(accumulator) / divisor : static_cast<double>(accumulator);
    }
};

// How a word's value came about.
enum class Origin { Digits, Value, DigitsPlusValue, Operator, Text };

bool g_lastScanRanStatement = false;

class BlockScanner {
public:
    BlockScanner(long request, const wchar_t* text, bool outermost, InsertedBlock& inserted)
        : m_request(request), m_text(text), m_inserted(inserted), m_statement(ncStatement()),
          m_statementSign(cncStatementSign()), m_runKind(engRunState().runKind),
          m_output(outermost && ncOutputTextActive())
    {
    }
    const wchar_t* Run();

private:
    long Scan();
    long Replay(const ScannedBlock& known);
    long ReplayWords(const ScannedBlock& block);
    void ReplayWhole(const ScannedBlock& block);
    long ScanOrReplay(const StoreJournalScope& stores);
    // The scan leaves the plain path: its words are not kept for the text.
    void NotPlain() { m_plain = false; }
    void NoteWordRead(double value, bool hasPoint);
    long ScanComment(const wchar_t*& p);
    long OfferStatement(const wchar_t*& p, bool& handled);
    long StartWord(wchar_t c);
    long ReadNumberChar(wchar_t c);
    long EndWord(Origin origin);
    long StoreWord(double value, bool hasPoint, int16_t present, const wchar_t* text,
                   const WordSelection* known = nullptr);
    void Report(long number);
    void Output(wchar_t c) const
    {
        if (m_output)
            ncOutputAppendChar(c);
    }
    void OutputStatement(const StatementExchange& st) const;
    // The blanks a statement read after its value stay in the output text.
    void OutputBlanksBefore(const wchar_t* next, const wchar_t* from) const
    {
        if (!m_output)
            return;
        const wchar_t* blanks = next;
        while (blanks > from && ncCharClass(blanks[-1]) == kCharBlank)
            --blanks;
        ncOutputAppendText(blanks, static_cast<size_t>(next - blanks));
    }
    bool Pending() const { return m_word.active; }
    // Whether the dialect may begin a statement at p: most positions of a block (an address
    // and its number) are offered to none when its statements begin only with their sign, "["
    // or two capitals (cncStatementSign).
    bool MayBeginStatement(const wchar_t* p) const
    {
        auto capital = [](wchar_t c) { return c >= L'A' && c <= L'Z'; };
        return m_statementSign == 0 || *p == m_statementSign || *p == L'[' || (capital(p[0]) && capital(p[1]));
    }
    bool SkipLevelOn(const wchar_t* p) const;

    long m_request;
    const wchar_t* m_text;
    InsertedBlock& m_inserted; // what the block's statements, handlers and end of block insert
    StatementExchange& m_statement; // offered at every character: reached once for the block
    wchar_t m_statementSign; // see MayBeginStatement
    int32_t m_runKind;
    bool m_output; // the block's output text is built
    bool m_enderAppended = false; // the character that ends the word is in the output text
    PendingWord m_word;
    BlockSelection m_selection;
    int32_t m_order = 0;
    const wchar_t* m_continuation = nullptr;
    bool m_continuationSet = false;
    const wchar_t* m_offeredAt = nullptr; // offered without progress: scanned by class
    bool m_openComment = false; // told once the block is judged: it refuses nothing
    bool m_plain = true; // every word so far read from digits, nothing else met
    wchar_t m_undeclaredAddress = 0; // the address character that stopped the scan
    // the words of a plain block as they were stored, from the start of a scan on (a block
    // replayed from its kept words needs none)
    std::optional<ScannedBlock> m_read;
};

void BlockScanner::Report(long number)
{
    if (m_runKind == kRunPreScan)
        return;
    if (m_undeclaredAddress) {
        // the value is not at fault: say which character the definition lacks
        ncSetErrorText((L"the machine definition has no address \"" + std::wstring(1, m_undeclaredAddress) +
                        L"\": ").c_str());
        ncAppendErrorBlockText(m_text);
        m_undeclaredAddress = 0;
    } else {
        ncSetErrorBlockText(m_text);
    }
    msgReport(number, 0, msgLocation(kFnParser, 1), 0);
}

bool BlockScanner::SkipLevelOn(const wchar_t* p) const
{
    const ParserSettings& s = ncParserSettings();
    int level = 1;
    if (p[1] >= L'1' && p[1] <= L'0' + kMaxSkipLevel)
        level = p[1] - L'0';
    bool any = false;
    for (int16_t on : s.skipSwitches)
        any = any || on;
    return any && s.skipSwitches[level - 1];
}

long BlockScanner::StartWord(wchar_t c)
{
    const ParserSettings& s = ncParserSettings();
    if (s.addressChangeOn && s.addressChangeFrom && s.addressChangeTo && c == s.addressChangeFrom && ncAddressChangeAllowed())
        c = s.addressChangeTo;
    if (c < 32 || c - 32 >= kPrimaryWordCount)
        return kMsgBadWordValue;
    AddressDefinition* address = ncDefinitionIndex().FirstOfLetter(c);
    m_undeclaredAddress = address ? 0 : c;
    if (!address)
        return kMsgBadWordValue;
    m_word = PendingWord{};
    m_word.active = true;
    m_word.address = address;
    m_word.letter = c;
    return 0;
}

long BlockScanner::ReadNumberChar(wchar_t c)
{
    PendingWord& w = m_word;
    if (c == L'-' || c == L'+') {
        if (w.sign != 0)
            return kMsgWordSyntax;
        w.sign = c == L'-' ? -1 : 1;
        return 0;
    }
    if (w.sign == 0)
        w.sign = 1;
    if (c == L'.') {
        if (w.fraction)
            return kMsgWordSyntax;
        w.integerPart = static_cast<double>(w.accumulator);
        w.accumulator = 0;
        w.divisor = 1.0;
        w.fraction = true;
        return 0;
    }
    if (c < L'0' || c > L'9')
        return kMsgWordSyntax;
    // the accumulator holds 32 bits; a longer number is a syntax error, never an overflow
    const int64_t next = w.accumulator * 10 + (c - L'0');
    if (next > INT32_MAX)
        return kMsgWordSyntax;
    w.accumulator = next;
    w.anyDigit = true;
    if (w.fraction) {
        w.divisor *= 10.0;
        ++w.fracDigits;
    } else {
        ++w.intDigits;
    }
    return 0;
}

// known: what the word selected when its block was read before.
long BlockScanner::StoreWord(double value, bool hasPoint, int16_t present, const wchar_t* text,
                             const WordSelection* known)
{
    // Far more words than a block needs: millions of repeated words, each overwriting the
    // last, are refused with a message instead of taken without one.
    constexpr int32_t kMaxBlockWords = 4096;
    if (m_order >= kMaxBlockWords)
        return kMsgTooManyWords;
    BlockWord* record = &ncBlockWords().at(m_word.letter);
    if (record->next) {
        while (record && record->present)
            record = record->next;
        if (!record) {
            if (m_selection.optionalSkipRan)
                return 0;
            return kMsgTooManyWords;
        }
    }
    record->value = record->written = value;
    record->hasPoint = hasPoint ? 1 : 0;
    record->present = present;
    record->order = m_order++;
    record->negative = m_word.sign < 0 ? 1 : 0;
    if (text) {
        int i = 0;
        for (; i < kWordTextChars - 1 && text[i] && ncCharClass(text[i]) != kCharBlockEnd; ++i)
            record->text[i] = text[i];
        record->text[i] = 0;
    } else {
        record->text[0] = 0;
    }
    m_word.address->lastValue = value;
    if (m_output)
        ncOutputWordEnd(m_word.letter, value, m_enderAppended);
    if (known && known->count >= 0) {
        ncSelectKeptDefinitions(*m_word.address, *record, m_selection, *known);
        return 0;
    }
    // the word of a plain block being read keeps what it selects
    WordSelection* keep = m_plain && !known && m_read->count > 0 ? &m_read->words[m_read->count - 1].selection : nullptr;
    return ncSelectDefinitions(m_request, *m_word.address, *record, m_selection, keep);
}

void BlockScanner::NoteWordRead(double value, bool hasPoint)
{
    if (!m_plain || m_read->count == kScannedBlockWords) {
        NotPlain();
        return;
    }
    m_read->words[m_read->count++] =
        ScannedWord{value, m_word.letter, static_cast<int8_t>(m_word.sign < 0 ? -1 : 1), hasPoint, m_word.address, {}};
}

long BlockScanner::EndWord(Origin origin)
{
    PendingWord& w = m_word;
    if (!w.active)
        return 0;
    w.active = false;
    const StatementExchange& st = m_statement;
    double value = 0.0;
    bool hasPoint = false;
    int16_t present = 1;
    wchar_t text[kWordTextChars]; // read only when text[0] is set, up to its terminator
    text[0] = 0;
    switch (origin) {
    case Origin::Value:
        if (w.anyDigit)
            return kMsgWordSyntax; // digits before a controller value
        value = st.value.value;
        present = st.value.flag;
        hasPoint = st.value.integer != 1;
        break;
    case Origin::DigitsPlusValue:
        value = static_cast<double>(w.accumulator) + st.value.value;
        if (scaledByLeastIncrement(w.letter))
            value *= ncLeastInputIncrement();
        present = st.value.flag;
        hasPoint = true;
        break;
    case Origin::Operator: {
        const double n = w.sign < 0 ? -w.Number() : w.Number();
        const double v = st.value.value;
        switch (st.value.flag) {
        case L'+': value = n + v; break;
        case L'-': value = n - v; break;
        case L'*': value = n * v; break;
        case L'/': value = std::fabs(v) > 1e-10 ? n / v : n; break;
        default: value = n; break;
        }
        w.sign = value < 0 ? -1 : 1;
        value = std::fabs(value);
        hasPoint = true;
        break;
    }
    case Origin::Text:
        std::swprintf(text, kWordTextChars, L"%.63ls", st.ncHeaderNameText);
        break;
    case Origin::Digits:
        if (!w.anyDigit && !w.fraction && isAxisLetter(w.letter)) {
            const int axis = bareAxisIndex(w.letter);
            if (axis < 0)
                return kMsgWordSyntax;
            ncBlockState().bareAxisFlags[axis] = 1;
        }
        value = w.Number();
        hasPoint = w.fraction;
        if (w.letter == L'T') {
            if (w.fraction)
                std::swprintf(text, kWordTextChars, L"%ld.%ld", static_cast<long>(w.integerPart),
                              static_cast<long>(w.accumulator));
            else
                std::swprintf(text, kWordTextChars, L"%ld", static_cast<long>(w.accumulator));
        }
        break;
    }
    if (w.sign < 0) {
        value = -value;
        if (value == 0.0)
            value = kMinusZero;
    }
    const AddressDefinition& a = *w.address;
    if (origin == Origin::Digits || origin == Origin::DigitsPlusValue || origin == Origin::Operator) {
        if (w.intDigits > a.maxIntDigits)
            return kMsgTooManyIntDigits;
        if (w.fracDigits > a.maxDecDigits)
            return kMsgTooManyFracDigits;
        if (a.maxDecDigits == 0 && hasPoint)
            return kMsgNoFractionAllowed;
    }
    if (present == 0)
        return 0; // a controller value without a flag word drops the address
    if (origin != Origin::Digits && origin != Origin::Text && !withinIntegerDigits(value, a.maxIntDigits))
        return kMsgTooManyIntDigits;
    if (origin != Origin::Digits || text[0] || (!w.anyDigit && !w.fraction))
        NotPlain();
    else
        NoteWordRead(value, hasPoint);
    return StoreWord(value, hasPoint, present, text[0] ? text : nullptr);
}

long BlockScanner::ScanComment(const wchar_t*& p)
{
    const ParserSettings& s = ncParserSettings();
    int level = 0;
    for (;; ++p) {
        const wchar_t c = *p;
        if (c == 0 || ncCharClass(c) == kCharBlockEnd)
            return kMsgOpenComment;
        // one character that both opens and closes (a double quote) closes an open comment
        const bool closes = c == s.commentClose && (c != s.commentOpen || level > 0);
        if (closes && --level < 1)
            return 0;
        if (!closes && c == s.commentOpen)
            ++level;
    }
}

// On the line after a program stop each closing comment character hands the text from the
// innermost open character on to the machining report as the next process's comment.
void keepProcessComments(const wchar_t* open, const wchar_t* close)
{
    ProcessCommentRead& read = ncProcessCommentRead();
    if (!read.request || read.lineStart != ncCurrentBlockPos())
        return;
    const ParserSettings& s = ncParserSettings();
    std::vector<const wchar_t*> opens;
    for (const wchar_t* p = open; p <= close; ++p) {
        const bool closes = *p == s.commentClose && (*p != s.commentOpen || !opens.empty());
        if (closes && !opens.empty()) {
            read.text.assign(opens.back() + 1, p);
            if (read.text.size() > kProcessCommentChars)
                read.text.resize(kProcessCommentChars);
            ++read.serial;
            opens.pop_back();
        } else if (!closes && *p == s.commentOpen) {
            opens.push_back(p);
        }
    }
}

// Where the scan goes on "after" the position a statement handed back: never past the
// end of the block, whose terminating NUL or end-of-block character the statement may
// have stopped on.
const wchar_t* stepPast(const wchar_t* next)
{
    return *next == 0 || ncCharClass(*next) == kCharBlockEnd ? next : next + 1;
}

// What a statement puts into the output text: its value as the trace mode writes it (or
// the pending address dropped when the value has no flag word), or its text.
void BlockScanner::OutputStatement(const StatementExchange& st) const
{
    if (!m_output)
        return;
    switch (st.ncStatementOutcome) {
    case kStmtValue:
    case kStmtDigitsPlusValue:
    case kStmtOperator:
        if (st.value.flag != 0)
            ncOutputExprValue(st.value.value);
        else
            ncOutputDropLast();
        break;
    case kStmtText:
    case kStmtOutputText:
        ncOutputAppendText(st.ncHeaderNameText, kWordTextChars);
        break;
    default:
        break;
    }
}

long BlockScanner::OfferStatement(const wchar_t*& p, bool& handled)
{
    handled = false;
    StatementExchange& st = m_statement;
    st.ncStatementOutcome = kStmtNothing;
    const bool pending = Pending() && !m_word.anyDigit && !m_word.fraction;
    const bool reading = Pending() && m_word.anyDigit;
    st.readingLetter = reading ? m_word.letter : 0;
    st.readingValue = reading ? (m_word.sign < 0 ? -m_word.Number() : m_word.Number()) : 0.0;
    st.value.insertedBlock = &m_inserted;
    auto* next = static_cast<const wchar_t*>(
        cncExecuteStatement(const_cast<wchar_t*>(p), &st.value, pending ? 1 : 0));
    st.readingLetter = 0;
    if (!next || st.ncStatementOutcome == kStmtNothing)
        return 0;
    handled = true;
    OutputStatement(st);
    m_enderAppended = false;
    long rc = 0;
    switch (st.ncStatementOutcome) {
    case kStmtValue:
    case kStmtDigitsPlusValue:
    case kStmtOperator:
        if (!Pending())
            return kMsgNumberWithoutAddress; // a value standing alone, like digits with no address
        rc = EndWord(st.ncStatementOutcome == kStmtValue ? Origin::Value
                     : st.ncStatementOutcome == kStmtOperator ? Origin::Operator : Origin::DigitsPlusValue);
        OutputBlanksBefore(next, p);
        p = next;
        return rc;
    case kStmtText:
        rc = Pending() ? EndWord(Origin::Text) : 0;
        p = stepPast(next);
        return rc;
    case kStmtRan:
        m_selection.statementRan = true;
        m_continuation = stepPast(next);
        m_continuationSet = true;
        p = stepPast(next);
        return 0;
    case kStmtRanMoved:
        m_selection.statementRan = true;
        m_continuation = nullptr;
        m_continuationSet = true;
        p = next;
        return 0;
    case kStmtFailed:
        m_word.active = false;
        m_continuation = nullptr;
        m_continuationSet = true;
        p = next;
        return 0;
    case kStmtEndWord:
        ncBlockState().ncBlockStatus |= kBlockFlagEndPending;
        rc = EndWord(Origin::Digits);
        p = stepPast(next);
        return rc;
    case kStmtActAsG53:
        if ((rc = EndWord(Origin::Digits)) != 0 || (rc = StartWord(L'G')) != 0)
            return rc;
        m_word.accumulator = 53;
        m_word.intDigits = 2;
        m_word.anyDigit = true;
        m_word.sign = 1;
        rc = EndWord(Origin::Digits);
        p = stepPast(next);
        return rc;
    case kStmtConsumedAfter:
        p = stepPast(next);
        return 0;
    default: // consumed, or text for the output
        p = next;
        return 0;
    }
}

long BlockScanner::Scan()
{
    m_read.emplace();
    const ParserSettings& s = ncParserSettings();
    const bool textRun = m_runKind == kRunInitialModal;
    // every character is classed: the program text's table is read in place
    ncCharClass(L'A'); // builds the table on first use
    const uint8_t* const classes = prgText().classes;
    const auto classOf = [classes](wchar_t c) { return c >= 0 && c < 256 ? int{classes[c]} : int{kClassOther}; };
    for (const wchar_t* p = m_text;;) {
        const wchar_t c = *p;
        if (c == 0) {
            m_enderAppended = false;
            return textRun ? 0 : EndWord(Origin::Digits);
        }
        if (c == s.commentOpen && ncCharClass(c) != kCharBlank) {
            NotPlain();
            const wchar_t* open = p;
            if (ScanComment(p) != 0) {
                m_word.active = false; // a word open when the comment began is not stored
                m_openComment = true;
                return 0;
            }
            if (m_output)
                ncOutputAppendText(open, static_cast<size_t>(p - open + 1));
            keepProcessComments(open, p);
            ++p;
            continue;
        }
        if (s.commentToEnd && c == s.commentToEnd) {
            NotPlain();
            Output(c);
            while (*p && ncCharClass(*p) != kCharBlockEnd)
                ++p;
            continue;
        }
        if (s.ignoredChar && c == s.ignoredChar && ncCharClass(c) != kCharBlank) {
            NotPlain();
            ++p;
            continue;
        }
        if (s.optionalSkipChar && c == s.optionalSkipChar) {
            NotPlain(); // the skip switches decide, not the text
            if (SkipLevelOn(p))
                return 0;
        }
        if (m_selection.skipping) {
            NotPlain();
            return 0;
        }
        bool handled = false;
        long rc = 0;
        if (p != m_offeredAt && MayBeginStatement(p)) {
            NotPlain();
            const wchar_t* offered = p;
            rc = OfferStatement(p, handled);
            if (rc != 0)
                return rc;
            // a controller that hands back a position it has not moved past gets the
            // character scanned normally next, so the scan always moves on
            if (handled && p <= offered) {
                p = offered;
                m_offeredAt = offered;
            }
            if (handled)
                continue;
        }
        switch (classOf(c)) {
        case kCharBlank:
            Output(c);
            break;
        case kCharBlockEnd:
            Output(c);
            m_enderAppended = true;
            return EndWord(Origin::Digits);
        case kCharNumeric:
            if (!Pending())
                return kMsgNumberWithoutAddress;
            Output(c);
            rc = ReadNumberChar(c);
            break;
        case kCharAddress:
            Output(c);
            m_enderAppended = true;
            if ((rc = EndWord(Origin::Digits)) == 0)
                rc = StartWord(c);
            if (m_output)
                ncOutputWordStart();
            break;
        default:
            rc = kMsgBadWordValue;
            break;
        }
        if (rc != 0)
            return rc;
        ++p;
    }
}

// Stores the words of a plain block read before as its scan would, word by word: each takes
// the address and definitions it selected then, and a word that skips the rest of the block
// ends it there.
long BlockScanner::ReplayWords(const ScannedBlock& block)
{
    for (int i = 0; i < block.count; ++i) {
        const ScannedWord& w = block.words[i];
        m_word = PendingWord{};
        m_word.address = w.address;
        m_word.letter = w.letter;
        m_word.sign = w.sign;
        if (const long rc = StoreWord(w.value, w.hasPoint, 1, nullptr, &w.selection); rc != 0)
            return rc;
        if (m_selection.skipping)
            return 0;
    }
    return 0;
}

// Stores the words of a kept block that ncWholeReplayOf let through in one go: each word is
// written into the record its reading took, and the selections follow.
void BlockScanner::ReplayWhole(const ScannedBlock& block)
{
    ncStoreKeptWords(block.words, block.whole.slots, block.count);
    m_order = block.count;
    ncSelectKeptBlock(block, m_selection);
    ++ncWholeReplaySwitch().blocks;
}

long BlockScanner::Replay(const ScannedBlock& known)
{
    if (known.whole.state == WholeReplay::kUndecided)
        known.whole = ncWholeReplayOf(known);
    if (known.whole.state == WholeReplay::kWhole && ncWholeReplaySwitch().enabled) {
        ReplayWhole(known);
        return 0;
    }
    // A word that searches its definitions again may run a handler, and a block that
    // handler reads may replace the kept shape: such a shape is copied first.
    const auto searches = [](const ScannedWord& w) { return w.selection.count < 0; };
    if (std::none_of(known.words, known.words + known.count, searches))
        return ReplayWords(known);
    const ScannedBlock copy = known;
    return ReplayWords(copy);
}

// The block's words from the shapes kept when its text was read before, else scanned (and
// kept when the block is plain and read without a fault).
long BlockScanner::ScanOrReplay(const StoreJournalScope& stores)
{
    // the output text and the initial modal pass read the characters; an address change
    // depends on the block's words
    if (m_output || m_runKind == kRunInitialModal || ncParserSettings().addressChangeOn)
        return Scan();
    if (const ScannedBlock* known = ncFindScannedBlockText(m_statementSign, m_text)) {
        if (m_runKind != kRunPreScan)
            return Replay(*known);
        // the reset's pass may run the block the short way
        if (known->plainMoveEntry == kPlainMoveUndecided)
            known->plainMoveEntry = ncPlainMoveEntryOf(*known);
        const int32_t plainMove = known->plainMoveEntry;
        const long rc = Replay(*known);
        m_selection.plainMoveEntry = plainMove;
        return rc;
    }
    const ScanSettings settings = ncScanSettings(m_statementSign);
    const ScannedBlockKey key = ncScannedBlockKey(m_text);
    const long rc = Scan();
    if (rc == 0 && m_plain && !m_selection.optionalSkipRan && !stores.ErrorReported() &&
        ncScanSettings(m_statementSign) == settings)
        ncKeepScannedBlock(settings, key, m_text, *m_read);
    return rc;
}

const wchar_t* BlockScanner::Run()
{
    if (m_runKind == kRunIdle)
        return nullptr;
    ncBeginBlock(m_request);
    if (m_output)
        ncOutputBeginBlock();
    m_selection = BlockSelection{};
    // the stores of the block's words and of what they do; a block run by a call the block
    // makes keeps or takes back its own
    StoreJournalScope stores;
    const long rc = ScanOrReplay(stores);
    g_lastScanRanStatement = m_selection.statementRan;
    const bool refused = rc != 0 || stores.ErrorReported();
    if (m_openComment)
        Report(kMsgOpenComment); // told, but the words before the comment still run
    if (refused) {
        stores.Undo(); // a refused block assigns nothing and moves nothing
        if (rc != 0 && !stores.ErrorReported())
            Report(rc); // else the error that refused it is reported already
        if (m_output)
            ncOutputBlockAsWritten(m_text); // not run, but still a block of the program
        cncEndOfBlock(m_inserted);
        return m_text;
    }
    const wchar_t* continuation = m_continuationSet ? m_continuation : m_text;
    const wchar_t* next = nullptr;
    bool functionsRefused = false;
    {
        StoreJournalScope functions;
        next = ncRunSelectedKeywords(BlockWords(ncBlockWords(), nullptr, &m_inserted), m_request, m_text, m_selection, continuation);
        functionsRefused = functions.ErrorReported();
    }
    g_lastScanRanStatement = m_selection.statementRan; // a call's blocks may have scanned since
    if (functionsRefused)
        stores.Undo(); // refused while its functions ran: what the whole block assigned goes back
    return next;
}

} // namespace

namespace {

const wchar_t* g_parsingBlock = nullptr;

// A kept block of the short way's shape (see PlainMoveSlots) that is no kept line: its words
// stored and its handlers run as the scanner's replay of it does, without looking it up again.
void runKeptShortBlock(const ScannedBlock& known, const wchar_t* text, InsertedBlock& inserted)
{
    ncBeginBlock(kRequestParseBlock);
    BlockSelection selection;
    ncStoreKeptWords(known.words, known.whole.slots, known.count);
    ncSelectKeptBlock(known, selection);
    ++ncWholeReplaySwitch().blocks;
    selection.plainMoveEntry = known.plainMoveEntry;
    ncRunSelectedKeywords(BlockWords(ncBlockWords(), nullptr, &inserted), kRequestParseBlock, text, selection, text);
}

// The reset's pass and the run run a kept block of the short way's shape without the scanner
// where the scanner would replay it and nothing of the block's run needs the scanner's own
// work: no output text, address change, duplicate check, word registry or modal call. A kept
// line or arc stores no words (ncRunKeptLine, ncRunKeptArc): in the reset's pass always and
// in the run where the controller's end of block does nothing with such a block. The run
// stores any other such block's words in one go (ncRunKeptStoredBlock), as the controller's
// end of block and the blocks after it read them, and takes the full way where that declines.
// The block makes no variable stores, so it runs without a store journal. Out of line: the
// other blocks pass it by.
[[gnu::noinline]] bool ranAsKeptBlock(const wchar_t* text, InsertedBlock& inserted)
{
    const PlainMoveSlots& slots = ncPlainMoveSlots();
    if (g_parsingBlock || !slots.enabled || !slots.keptBlocksEnabled ||
        !slots.keptLineReady || !slots.runKeptLine)
        return false;
    // settled: the settings were synced and found in force since the last full block
    const wchar_t statementSign = cncStatementSign();
    const bool settled = ncScanSettingsSettled(statementSign);
    if (!settled)
        ncSyncParserSettings();
    const ParserSettings& p = ncParserSettings();
    if (p.addressChangeOn || p.duplicateCheck || ncOutputTextActive() || ncRecordingWords() ||
        !ncWholeReplaySwitch().enabled)
        return false;
    const ModalCallView& v = ncModalCallView();
    if ((v.modalCall && v.depth > 0 && v.count - v.depth >= 0) || v.endOfLevel == 1)
        return false;
    const ScannedBlock* known = ncFindKeptBlockText(settled, statementSign, text);
    if (!known)
        return false;
    const KeptLine& line = ncKeptLineOf(*known);
    if (known->plainMoveEntry < 0)
        return false;
    if (known->whole.state == WholeReplay::kUndecided)
        known->whole = ncWholeReplayOf(*known);
    const bool preScan = engRunState().runKind == kRunPreScan;
    const bool keptMoves = preScan || cncEndOfPlainMoveDoesNothing();
    const bool asLine = keptMoves && line.state == KeptLine::kLine;
    const KeptArc* arc = keptMoves && !asLine ? &ncKeptArcOf(*known) : nullptr;
    const bool asArc = arc && arc->state == KeptArc::kArc;
    if (!asLine && !asArc && known->whole.state != WholeReplay::kWhole)
        return false;
    g_lastScanRanStatement = false;
    const wchar_t* outer = std::exchange(g_parsingBlock, text);
    bool ran = (asLine && ncRunKeptLine(line, inserted)) || (asArc && ncRunKeptArc(*arc, inserted));
    if (!ran && known->whole.state == WholeReplay::kWhole) {
        ran = ncRunKeptStoredBlock(*known, text, inserted);
        if (!ran && preScan) {
            runKeptShortBlock(*known, text, inserted);
            ran = true;
        }
    }
    g_parsingBlock = outer;
    return ran;
}

// Whether the block may run as a kept block (ranAsKeptBlock): in the reset's pass, and in a
// run that traces nothing (a trace reads each block's words as they end).
bool keptBlockRunKind()
{
    const RunState& run = engRunState();
    if (run.runKind == kRunPreScan)
        return true;
    return (run.runKind == kRunContinuous || run.runKind == kRunSingleBlock) && run.ncTraceLevel == 0 &&
           ncPlainMoveSlots().runBlocksEnabled;
}

} // namespace

const wchar_t* ncParsingBlockStart() { return g_parsingBlock; }
bool ncLastScanRanStatement() { return g_lastScanRanStatement; }

const wchar_t* ncParseBlock(long request, const wchar_t* blockText, InsertedBlock& inserted)
{
    if (!blockText)
        return nullptr;
    const wchar_t* outer = std::exchange(g_parsingBlock, blockText); // a call may parse blocks inside
    BlockScanner scanner(request, blockText, outer == nullptr, inserted);
    const wchar_t* next = scanner.Run();
    g_parsingBlock = outer;
    return next;
}

long ncParseBlockWords(long request, const wchar_t* blockText, InsertedBlock& inserted)
{
    // the run driver's call: a block starts with clear block flags
    ncBlockState().ncBlockStatus = 0;
    ncBlockConsumed() = 0;
    if (request == kRequestParseBlock && blockText && keptBlockRunKind() && ranAsKeptBlock(blockText, inserted))
        return 1; // the block's end is its text's start, as the scanner's run gives it
    const wchar_t* next = ncParseBlock(request, blockText, inserted);
    return next ? 1 + static_cast<long>(next - blockText) : 0;
}
