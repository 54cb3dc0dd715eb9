// The block scanner: how numbers are read, which texts are errors, word chains, comments,
// optional skip and controller statements.
#include "engine/ncdata/parser_fixture.h"

#include "core/cnc_dialect.h"
#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "ncdata/nc_word_registry.h"
#include "ncdata/scanned_blocks.h"
#include "plat_text.h"

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>


TEST_F(ParserFixture, NumbersAreStoredAsWritten)
{
    struct Case {
        const wchar_t* block;
        wchar_t letter;
        double value;
        int16_t hasPoint;
        int16_t negative;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"X5", L'X', 5.0, 0, 0, L""},        {L"X5.", L'X', 5.0, 1, 0, L""},
        {L"X.5", L'X', 0.5, 1, 0, L""},       {L"X1 00", L'X', 100.0, 0, 0, L""},
        {L"X-0", L'X', kMinusZero, 0, 1, L""}, {L"X-1.25", L'X', -1.25, 1, 1, L""},
        {L"T0101", L'T', 101.0, 0, 0, L"101"}, {L"T12.5", L'T', 12.5, 1, 0, L"12.5"},
        {L"T12.05", L'T', 12.05, 1, 0, L"12.5"},
    };
    for (const Case& c : cases) {
        Parse(c.block);
        const BlockWord& w = Word(c.letter);
        EXPECT_EQ(w.present, 1) << c.block;
        EXPECT_DOUBLE_EQ(w.value, c.value) << c.block;
        EXPECT_EQ(w.hasPoint, c.hasPoint) << c.block;
        EXPECT_EQ(w.negative, c.negative) << c.block;
        if (c.letter == L'T') {
            EXPECT_STREQ(w.text, c.text) << c.block;
        }
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ParserFixture, MalformedWordsEndTheBlockWithoutHandlers)
{
    struct Case {
        const wchar_t* block;
        long message;
    };
    const Case cases[] = {
        {L"G01 X-+1", kMsgWordSyntax},         {L"G01 X1-", kMsgWordSyntax},
        {L"G01 X1..2", kMsgWordSyntax},        {L"G01 A", kMsgWordSyntax},
        {L"1 G01", kMsgNumberWithoutAddress}, {L"G01 x1", kMsgBadWordValue},
        {L"G01 Q1", kMsgBadWordValue},    {L"G01 X12345678", kMsgTooManyIntDigits},
        {L"G01 X1.2345", kMsgTooManyFracDigits}, {L"M1.", kMsgNoFractionAllowed},
        // more digits than 32 bits hold: an error, not an overflow
        {L"G01 X.99999999999", kMsgWordSyntax}, {L"G01 X99999999999", kMsgWordSyntax},
    };
    for (const Case& c : cases) {
        Log().clear();
        msgRebuildFilteredList(0);
        Parse(c.block);
        EXPECT_EQ(Reported(), std::vector<long>{c.message}) << c.block;
        EXPECT_TRUE(Log().empty()) << c.block;
    }
}

// A block of more words than any block needs ends with a message; one just within runs.
TEST_F(ParserFixture, BlockWordCountIsLimited)
{
    std::wstring within = L"G01", beyond = L"G01";
    for (int i = 0; i < 4095; ++i)
        within += L" X1.";
    for (int i = 0; i < 100000; ++i)
        beyond += L" X1.";
    msgRebuildFilteredList(0);
    Parse(within.c_str());
    EXPECT_EQ(Reported(), std::vector<long>{});
    Log().clear();
    Parse(beyond.c_str());
    EXPECT_EQ(Reported(), std::vector<long>{kMsgTooManyWords});
    EXPECT_TRUE(Log().empty());
}

TEST_F(ParserFixture, RepeatedAddressesFillTheirChainsInOrder)
{
    Parse(L"G00 G01 G02 X1.");
    const BlockWord* g = &Word(L'G');
    std::vector<double> values;
    for (; g && g->present; g = g->next)
        values.push_back(g->value);
    EXPECT_EQ(values, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(Word(L'X').hasPoint, 1);
    EXPECT_EQ(Word(L'X').order, 3);

    std::wstring twenty;
    for (int i = 0; i < 20; ++i)
        twenty += L"G17";
    Parse(twenty.c_str());
    EXPECT_TRUE(Reported().empty());
    Parse((twenty + L"G17").c_str());
    EXPECT_EQ(Reported(), std::vector<long>{kMsgTooManyWords});

    Parse(L"X1 X2");
    EXPECT_DOUBLE_EQ(Word(L'X').value, 2.0) << "X has no chain: the second word overwrites";
    EXPECT_EQ(Word(L'X').order, 1);
}

TEST_F(ParserFixture, OpenCommentKeepsTheWordsBeforeIt)
{
    Parse(L"G01 X10 (ABC");
    EXPECT_EQ(Reported(), std::vector<long>{kMsgOpenComment});
    EXPECT_EQ(Log(), Ran{L"G1"});
    EXPECT_EQ(Word(L'X').present, 0);
    Log().clear();
    Parse(L"G01 (A(B)C) X1");
    EXPECT_EQ(Log(), (Ran{L"X1", L"G1"})) << "nested comments end with their last close";
}

TEST_F(ParserFixture, SwitchedOnSkipLevelStopsTheBlock)
{
    ncParserSettings().optionalSkipChar = L'/';
    ncParserSettings().skipSwitches[1] = 1;
    Parse(L"/2 G01 X1");
    EXPECT_TRUE(Log().empty());
    ncParserSettings().skipSwitches[1] = 0;
    ncParserSettings().skipSwitches[0] = 1;
    Parse(L"/2 G01 X1");
    EXPECT_EQ(Log(), (Ran{L"/2", L"X1", L"G1"})) << "level 2 off: the skip character is read as a word";
}

namespace {

std::vector<long> g_requests;

// A controller that takes "#..." up to the block end as a statement.
long statementHook(long request, wchar_t* text, void*, long, void*, void*, long)
{
    g_requests.push_back(request);
    if (request != 6000 || !text || *text != L'#')
        return 0;
    ncStatement().ncStatementOutcome = kStmtRanMoved;
    return reinterpret_cast<long>(text + std::wcslen(text));
}

} // namespace

TEST_F(ParserFixture, StatementBlockRunsNoHandlerAndEndsWithTheController)
{
    cncSelection().cncDialectHook = statementHook;
    g_requests.clear();
    EXPECT_EQ(Parse(L"G01 #1=5"), nullptr);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(g_requests.back(), 6002);
    g_requests.clear();
    const wchar_t* block = L"G01 X1";
    EXPECT_EQ(Parse(block), block);
    EXPECT_EQ(g_requests.back(), 6002);
    cncSelection().cncDialectHook = nullptr;
}

TEST_F(ParserFixture, NothingRunsWithoutARun)
{
    engRunState().runKind = kRunIdle;
    EXPECT_EQ(Parse(L"G01 X1"), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ParserFixture, LongBlocksAreReadToTheirEnd)
{
    const std::wstring block = L"G01 (" + std::wstring(600, L'C') + L") X1 Y" + std::wstring(300, L' ') + L"2";
    Parse(block.c_str());
    EXPECT_TRUE(Reported().empty());
    EXPECT_EQ(Log(), (Ran{L"X1", L"Y2", L"G1"}));
}

namespace {

// A controller that consumes nothing but claims every character.
long stuckHook(long request, wchar_t* text, void*, long, void*, void*, long)
{
    if (request != 6000)
        return 0;
    ncStatement().ncStatementOutcome = kStmtConsumedAt;
    return reinterpret_cast<long>(text);
}

} // namespace

TEST_F(ParserFixture, ControllerThatDoesNotMoveOnCannotHangTheScan)
{
    cncSelection().cncDialectHook = stuckHook;
    Parse(L"G01 X1");
    cncSelection().cncDialectHook = nullptr;
    EXPECT_EQ(Log(), (Ran{L"X1", L"G1"}));
}

namespace {

// A controller that takes "#" as a statement ending at the block's terminating NUL, with
// the result and value the test sets.
int32_t g_endResult = kStmtNothing;
double g_statementValue = 0.0;

long blockEndHook(long request, wchar_t* text, void* data, long, void*, void*, long)
{
    if (request != 6000 || !text || *text != L'#')
        return 0;
    ncStatement().ncStatementOutcome = g_endResult;
    if (data)
        *static_cast<StatementValue*>(data) = StatementValue{1, g_statementValue, 0};
    return reinterpret_cast<long>(text + std::wcslen(text));
}

} // namespace

// What follows the NUL of a block is never scanned, whatever the statement's result.
TEST_F(ParserFixture, StatementEndingAtTheBlocksEndNeverReadsPastIt)
{
    struct Case {
        int32_t result;
        std::vector<long> reported;
    };
    const Case cases[] = {
        {kStmtRan, {}},         {kStmtText, {}},          {kStmtConsumedAfter, {}},
        {kStmtEndWord, {}},     {kStmtActAsG53, {}},
        {kStmtValue, {kMsgNumberWithoutAddress}}, {kStmtOperator, {kMsgNumberWithoutAddress}},
    };
    cncSelection().cncDialectHook = blockEndHook;
    const wchar_t buffer[] = L"#\0X9";
    for (const Case& c : cases) {
        Log().clear();
        msgRebuildFilteredList(0);
        g_endResult = c.result;
        Parse(buffer);
        EXPECT_EQ(Reported(), c.reported) << c.result;
        EXPECT_EQ(Word(L'X').present, 0) << c.result;
    }
    cncSelection().cncDialectHook = nullptr;
}

// A controller value is held to the address's limits like written digits; a value that is
// not a number ends the block.
TEST_F(ParserFixture, ControllerValuesAreRangeChecked)
{
    struct Case {
        double value;
        long message; // 0: stored
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1234.5678, 0},         {-9999999.9, 0}, // X allows seven integer digits
        {1e7, kMsgTooManyIntDigits}, {-1e24, kMsgTooManyIntDigits}, {1e300, kMsgTooManyIntDigits},
        {inf, kMsgTooManyIntDigits}, {-inf, kMsgTooManyIntDigits},
        {std::numeric_limits<double>::quiet_NaN(), kMsgTooManyIntDigits},
    };
    cncSelection().cncDialectHook = blockEndHook;
    g_endResult = kStmtValue;
    for (const Case& c : cases) {
        Log().clear();
        msgRebuildFilteredList(0);
        g_statementValue = c.value;
        Parse(L"G01 X#");
        if (c.message == 0) {
            EXPECT_TRUE(Reported().empty()) << c.value;
            EXPECT_DOUBLE_EQ(Word(L'X').value, c.value);
        } else {
            EXPECT_EQ(Reported(), std::vector<long>{c.message}) << c.value;
            EXPECT_TRUE(Log().empty()) << c.value;
        }
    }
    cncSelection().cncDialectHook = nullptr;
}

namespace {

// A dialect whose statements begin with "#": the scanner offers it no position of a block
// of plain words, as a controller with macro variables does.
class SignedStatements : public CncDialect {
public:
    SignedStatements() : saved_(cncDialectSlots().activeObject)
    {
        object() = this;
        cncDialectSlots().activeObject = [] { return static_cast<CncDialect*>(object()); };
    }
    ~SignedStatements() override
    {
        cncDialectSlots().activeObject = saved_;
        object() = nullptr;
    }
    wchar_t StatementSign() const override { return L'#'; }

private:
    static SignedStatements*& object()
    {
        static SignedStatements* active = nullptr;
        return active;
    }
    CncDialect* (*saved_)();
};

// What a parse left of a word, for comparing two parses of one block.
std::wstring wordsOf(const BlockWordTable& table)
{
    std::wstring out;
    for (const BlockWord& w : table.words) {
        if (!w.present)
            continue;
        wchar_t buf[160];
        std::swprintf(buf, 160, L"[%d %a %a %d %d %d %ls]", static_cast<int>(w.present), w.value, w.written,
                      static_cast<int>(w.hasPoint), static_cast<int>(w.negative), static_cast<int>(w.order), w.text);
        out += buf;
    }
    return out;
}

} // namespace

// A block read again (a repeated block, or the run after the reset's pass) leaves the same
// words, runs the same handlers and reports the same faults as its first reading.
TEST_F(ParserFixture, BlockReadAgainLeavesWhatItsFirstReadingLeft)
{
    const wchar_t* const blocks[] = {
        L"G01 X10. Y-0. Z-1.25 F1000.", L"G02 X0 Y5. I0. J5.", L"N10 G01 X1 X2", L"G01 X-0 Y.5\n",
        L"T0101 X1.",                   L"G01 X1. (note) Y2.", L"G01 X",          L"G01 X1.2345",
        L"G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 G01 X1.",
    };
    const SignedStatements dialect;
    for (const wchar_t* block : blocks) {
        std::wstring first[3];
        for (int reading = 0; reading < 2; ++reading) {
            Log().clear();
            msgRebuildFilteredList(0);
            Parse(block);
            Ran ran = Log();
            std::vector<long> reported = Reported();
            const std::wstring words = wordsOf(ncBlockWords());
            std::wstring ranText, reportedText;
            for (const std::wstring& r : ran)
                ranText += r + L" ";
            for (long code : reported)
                reportedText += std::to_wstring(code) + L" ";
            if (reading == 0) {
                first[0] = words, first[1] = ranText, first[2] = reportedText;
                continue;
            }
            EXPECT_EQ(words, first[0]) << block;
            EXPECT_EQ(ranText, first[1]) << block;
            EXPECT_EQ(reportedText, first[2]) << block;
        }
    }
}

// What the parser's settings make of a text is not taken from an earlier reading under
// other settings.
TEST_F(ParserFixture, ChangedSettingsReadTheTextAgain)
{
    const SignedStatements dialect;
    Parse(L"G01 X1. Y2.");
    EXPECT_TRUE(Word(L'Y').present);
    ncParserSettings().commentToEnd = L'Y';
    Parse(L"G01 X1. Y2.");
    EXPECT_FALSE(Word(L'Y').present) << "Y begins a comment to the end of the block now";
    ncParserSettings().commentToEnd = 0;
    Parse(L"G01 X1. Y2.");
    EXPECT_TRUE(Word(L'Y').present);
}

// A shape kept under some settings is found again under those alone: a change of any one
// of them (each set to a value nothing else holds) empties the store.
TEST_F(ParserFixture, KeptShapesAreFoundUnderTheirOwnSettingsOnly)
{
    const ScanSettings base = ncScanSettings(L'@');
    const std::vector<std::pair<const char*, void (*)(ScanSettings&)>> changes = {
        {"definition load", [](ScanSettings& s) { ++s.definitionLoad; }},
        {"words serial", [](ScanSettings& s) { ++s.wordsSerial; }},
        {"words", [](ScanSettings& s) { s.words = &s; }},
        {"comment open", [](ScanSettings& s) { s.commentOpen = L'~'; }},
        {"comment close", [](ScanSettings& s) { s.commentClose = L'~'; }},
        {"comment to end", [](ScanSettings& s) { s.commentToEnd = L'~'; }},
        {"ignored", [](ScanSettings& s) { s.ignoredChar = L'~'; }},
        {"optional skip", [](ScanSettings& s) { s.optionalSkipChar = L'~'; }},
        {"statement sign", [](ScanSettings& s) { s.statementSign = L'~'; }},
        {"end of block", [](ScanSettings& s) { s.endOfBlock = L'~'; }},
        {"stop mark 1", [](ScanSettings& s) { s.stopMark1 = L'~'; }},
        {"stop mark 2", [](ScanSettings& s) { s.stopMark2 = L'~'; }},
        {"stop mark 3", [](ScanSettings& s) { s.stopMark3 = L'~'; }},
    };
    const wchar_t* text = L"G01 X1.";
    const ScannedBlockKey key = ncScannedBlockKey(text);
    for (const auto& [name, change] : changes) {
        ScanSettings changed = base;
        change(changed);
        ncKeepScannedBlock(base, key, text, ScannedBlock{});
        EXPECT_NE(ncFindScannedBlock(base, key, text), nullptr) << name;
        EXPECT_EQ(ncFindScannedBlock(changed, key, text), nullptr) << name;
        EXPECT_EQ(ncFindScannedBlock(base, key, text), nullptr) << name << ": the store was emptied";
    }
}

// The look-up under the settings in force reads each of them where it is held: a change of
// any one (each set to a value nothing else holds, then set back) finds nothing kept before.
TEST_F(ParserFixture, KeptShapesAreFoundUnderTheSettingsInForceOnly)
{
    ParserSettings& p = ncParserSettings();
    ParserDefinitions& d = ncParserDefinitions();
    SyntaxChars& syntax = prgText().syntax;
    wchar_t sign = L'@';
    AddressDefinition otherBinding{};
    AddressDefinition* other = &otherBinding;
    const auto swapChar = [](wchar_t& c) { c = c == L'~' ? L'^' : L'~'; };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"definition load", [] { engState().definitionLoadSerial ^= 0x40000000; }},
        {"words serial", [&] { d.serial ^= 0x40000000; }},
        {"words", [&] { std::swap(d.ncFunctionBindings, other); }},
        {"comment open", [&] { swapChar(p.commentOpen); }},
        {"comment close", [&] { swapChar(p.commentClose); }},
        {"comment to end", [&] { swapChar(p.commentToEnd); }},
        {"ignored", [&] { swapChar(p.ignoredChar); }},
        {"optional skip", [&] { swapChar(p.optionalSkipChar); }},
        {"statement sign", [&] { sign = sign == L'@' ? L'~' : L'@'; }},
        {"end of block", [&] { swapChar(syntax.endOfBlock); }},
        {"stop mark 1", [&] { swapChar(syntax.stopMark1); }},
        {"stop mark 2", [&] { swapChar(syntax.stopMark2); }},
        {"stop mark 3", [&] { swapChar(syntax.stopMark3); }},
    };
    const wchar_t* text = L"G01 X1.";
    for (const auto& [name, change] : changes) {
        ncKeepScannedBlock(ncScanSettings(sign), ncScannedBlockKey(text), text, ScannedBlock{});
        EXPECT_NE(ncFindScannedBlockText(sign, text), nullptr) << name;
        change();
        EXPECT_EQ(ncFindScannedBlockText(sign, text), nullptr) << name;
        change();
        EXPECT_EQ(ncFindScannedBlockText(sign, text), nullptr) << name << ": the store was emptied";
    }
}

// The kept-block run takes the settings as settled between blocks that run no handler but a
// move's; each writer that may change them between two blocks of one shape unsettles them,
// and the next look-up then compares them and finds nothing kept under the old ones.
TEST_F(ParserFixture, EachWriterOfTheSettingsUnsettlesThemForTheKeptBlockRun)
{
    ParserSettings& p = ncParserSettings();
    ParserDefinitions& d = ncParserDefinitions();
    wchar_t sign = L'@';
    AddressDefinition otherBinding{};
    AddressDefinition* other = &otherBinding;
    const auto swapChar = [](wchar_t& c) { c = c == L'~' ? L'^' : L'~'; };
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        // every writer inside a program runs in a block run in full
        {"a block run in full",
         [&] {
             swapChar(p.commentOpen);
             ncCountFullBlock();
         }},
        {"the run reset",
         [&] {
             swapChar(p.ignoredChar);
             ncInvalidateParserSettings();
         }},
        {"a definition read",
         [&] {
             swapChar(p.commentToEnd);
             engState().definitionLoadSerial ^= 0x40000000;
         }},
        {"words installed",
         [&] {
             std::swap(d.ncFunctionBindings, other);
             d.serial ^= 0x40000000;
         }},
        {"another controller", [&] { sign = sign == L'@' ? L'~' : L'@'; }},
    };
    const wchar_t* text = L"G01 X1.";
    for (const auto& [name, change] : writers) {
        ncKeepScannedBlock(ncScanSettings(sign), ncScannedBlockKey(text), text, ScannedBlock{});
        EXPECT_NE(ncFindKeptBlockText(ncScanSettingsSettled(sign), sign, text), nullptr) << name;
        ASSERT_TRUE(ncScanSettingsSettled(sign)) << name;
        EXPECT_NE(ncFindKeptBlockText(true, sign, text), nullptr) << name;
        change();
        EXPECT_FALSE(ncScanSettingsSettled(sign)) << name;
        EXPECT_EQ(ncFindKeptBlockText(false, sign, text), nullptr) << name << ": kept under the old settings";
        change();
    }
}

// Blocks met in the order met before are found where the last two were followed last time,
// by their text alone: a text that only starts or ends like the shape there, or differs in
// one character, must not be taken for it, and a shape found out of order is found all the
// same.
TEST_F(ParserFixture, KeptShapesAreFoundByTheirWholeTextInAnyOrder)
{
    const ScanSettings settings = ncScanSettings(L'@');
    const wchar_t* kept[] = {L"G01 X1.", L"G01 Y2.", L"G01 X1. Y2.", L"G00 Z5."};
    const auto keep = [&](const wchar_t* text, int count) {
        ScannedBlock block;
        block.count = count;
        ncKeepScannedBlock(settings, ncScannedBlockKey(text), text, block);
    };
    for (int round = 0; round < 2; ++round) // the second round follows the links the first left
        for (int i = 0; i < 4; ++i)
            keep(kept[i], i + 1);
    const struct {
        const wchar_t* text;
        int count; // of the block found, 0 for none
    } lookups[] = {
        {L"G01 X1.", 1}, {L"G01 Y2", 0},       {L"G01 Y2.", 2},  {L"G01 X1. Y2.0", 0}, {L"G01 X1. Y2.", 3},
        {L"G00 Z6.", 0}, {L"G00 Z5.", 4},      {L"G01 X1.", 1},  {L"G01 X1.", 1},      {L"G01 X1. Y2.", 3},
        {L"G01 Y2.", 2}, {L"G01 X1. Y2.", 3}, {L"G0", 0},        {L"", 0},             {L"G00 Z5.", 4},
    };
    for (const auto& l : lookups) {
        const ScannedBlock* found = ncFindScannedBlockText(settings, l.text);
        EXPECT_EQ(found ? found->count : 0, l.count) << platToUtf8(l.text);
    }
}

// A shape that takes the place of a longer one it begins (texts whose hashes name the same
// two places, the first held by a third) leaves nothing of the longer text behind to find.
TEST_F(ParserFixture, AShorterShapeKeptInTheSamePlaceIsNotFoundByTheLongerText)
{
    const ScanSettings settings = ncScanSettings(L'@');
    const wchar_t* firstPlaceTaker = L"G00 Z534.";
    const wchar_t* longer = L"G01 X1. Y342817.";
    const wchar_t* shorter = L"G01 X1.";
    int count = 0;
    for (const wchar_t* text : {firstPlaceTaker, longer, shorter}) {
        ScannedBlock block;
        block.count = ++count;
        ncKeepScannedBlock(settings, ncScannedBlockKey(text), text, block);
    }
    EXPECT_EQ(ncFindScannedBlockText(settings, longer), nullptr);
    const ScannedBlock* found = ncFindScannedBlockText(settings, shorter);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->count, 3);
}

// What a word read again selects follows the settings in force, not those of its first
// reading: the accepted codes are looked at on every reading.
TEST_F(ParserFixture, BlockReadAgainChecksTheAcceptedCodesInForce)
{
    struct Case {
        const wchar_t* block;
        std::vector<std::pair<double, double>> acceptedG, acceptedM;
        std::vector<long> reported;
    };
    const Case cases[] = {
        {L"G123 X1", {}, {}, {}},
        {L"G123 X1", {{0, 100}}, {}, {kMsgUnknownCode}},
        {L"G123 X1", {{0, 200}}, {}, {}},
        {L"G01 M77 X1", {}, {}, {}},
        {L"G01 M77 X1", {}, {{0, 10}}, {kMsgUnknownCode}},
    };
    const SignedStatements dialect;
    for (const Case& c : cases) {
        msgRebuildFilteredList(0);
        ncParserSettings().acceptedG = c.acceptedG;
        ncParserSettings().acceptedM = c.acceptedM;
        Parse(c.block);
        EXPECT_EQ(Reported(), c.reported) << c.block;
    }
}

namespace {

// Everything a block's stored words leave for the handlers, the next block and the
// registry to read, as text: both word tables, the handlers that ran, the messages, every
// definition's state, every group's code and function, every address's last value and
// the block's flags.
std::wstring parseState(const Ran& ran, const std::vector<long>& reported)
{
    std::wstring out = L"live " + wordsOf(ncBlockWords()) + L"\nas read " + wordsOf(ncBlockWordsAsRead()) + L"\nran";
    for (const std::wstring& r : ran)
        out += L" " + r;
    out += L"\nreported";
    for (long code : reported)
        out += L" " + std::to_wstring(code);
    wchar_t buf[96];
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next) {
        std::swprintf(buf, 96, L"\n%lc last %a states", static_cast<wint_t>(a->letter), a->lastValue);
        out += buf;
        for (const KeywordDefinition* d = a->defs; d; d = d->next)
            out += L" " + std::to_wstring(d->state);
    }
    const ParserDefinitions& d = ncParserDefinitions();
    for (int g : {d.interpolationGroup, 2, d.cycleGroup}) {
        const ModalGroup& group = d.groupsG[g];
        std::swprintf(buf, 96, L"\ngroup %d %a %d %d", g, group.value, group.handler != nullptr, group.def != nullptr);
        out += buf;
    }
    std::swprintf(buf, 96, L"\nconsumed %d status %d", static_cast<int>(ncBlockConsumed()),
                  static_cast<int>(ncBlockState().ncBlockStatus));
    return out + buf;
}

// The handlers here change no word: a block that ran them has its words as read in the
// as-read table, linked in its own chains.
void expectReadAsLive(const wchar_t* block)
{
    const BlockWordTable& read = ncBlockWordsAsRead();
    EXPECT_EQ(wordsOf(read), wordsOf(ncBlockWords())) << block;
    for (const BlockWord& w : read.words)
        if (w.next)
            ASSERT_TRUE(w.next >= read.words && w.next < read.words + kBlockWordCount) << block;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A block read again whose kept words are stored in one go leaves, after every block, what
// storing them word by word leaves; the blocks next to that shape are stored word by word.
TEST_F(ParserFixture, BlockStoredInOneGoLeavesWhatStoringEachWordLeaves)
{
    const struct {
        const char* name;
        std::vector<const wchar_t*> blocks;
        // how many blocks are stored in one go; the store keeps a block's words from the
        // first of the four readings the two ways make, so every later reading is counted
        uint64_t storedWhole;
    } cases[] = {
        {"line with feed", {L"G01 X10. Y-0. Z-1.25 F1000.", L"X2."}, 4},
        {"arc", {L"G02 X0 Y5. I-2.5"}, 2},
        {"modal move after a rapid", {L"G00 X1.", L"Y2. Z-3", L"G01 X4."}, 6},
        {"plane words, which run first", {L"G18 G01 X1. Z2.", L"G17 G00 Y1."}, 4},
        {"canned cycle, then its cancel", {L"G81 X1. Y1. Z-2.", L"X3.", L"G80 G00 Z5."}, 6},
        {"letter twice, chained and not", {L"G17 G01 X1. X2.", L"I1. I2. I3."}, 4},
        {"unbound codes checked each time", {L"G123 X1.", L"G01 M77 X1"}, 4},
        {"compensation with its offset word", {L"G41 D1 X1.", L"G43 H2 Z1."}, 4},
        {"spindle speed and tool offset", {L"S1000 D3", L"A10. P5"}, 4},
        {"call made after the words", {L"M98 P100"}, 2},
        // stored word by word: a sequence number's handler runs for each, a call that takes
        // the block, an optional skip decides each time, a text word is read from the text
        {"sequence number", {L"N10 G01 X1.", L"N20 X2."}, 0},
        {"call taking the block", {L"G65 P9"}, 0},
        {"optional skip", {L"/G01 X1.", L"G01 X1. /Y2."}, 0},
        {"tool word", {L"T0101 X1."}, 0},
    };
    const SignedStatements dialect;
    ncParserSettings().acceptedG = {{0, 100}};
    ncParserSettings().acceptedM = {{0, 10}};
    ncParserSettings().optionalSkipChar = L'/';
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tx-whole-replay-registry";
    std::filesystem::create_directories(folder);
    runOptions().debug.switches[1] = 1;
    ncSetWordRegistryPrefix(platFromUtf8(folder.string() + "/"));
    WholeReplaySwitch& whole = ncWholeReplaySwitch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> states[2];
        std::string registry[2];
        for (int inOneGo = 0; inOneGo < 2; ++inOneGo) {
            whole.enabled = inOneGo == 1;
            ncClearWordRegistry();
            const uint64_t before = whole.blocks;
            for (int reading = 0; reading < 2; ++reading)
                for (const wchar_t* block : c.blocks) {
                    Log().clear();
                    msgRebuildFilteredList(0);
                    Parse(block);
                    if (Reported().empty())
                        expectReadAsLive(block);
                    if (reading == 1)
                        states[inOneGo].push_back(parseState(Log(), Reported()));
                }
            if (inOneGo)
                EXPECT_EQ(whole.blocks - before, c.storedWhole);
            else
                EXPECT_EQ(whole.blocks, before);
            ncDumpWordRegistry();
            for (const char* file : {"nc_defined_words.txt", "nc_undefined_words.txt", "nc_other_words.txt"})
                registry[inOneGo] += fileText(folder / file) + "|";
        }
        ASSERT_EQ(states[0].size(), states[1].size());
        for (size_t i = 0; i < states[0].size(); ++i)
            EXPECT_EQ(states[1][i], states[0][i]) << "after block " << i;
        EXPECT_EQ(registry[1], registry[0]);
    }
    whole.enabled = true;
    runOptions().debug.switches[1] = 0;
    ncSetWordRegistryPrefix(L"");
    std::filesystem::remove_all(folder);
}
