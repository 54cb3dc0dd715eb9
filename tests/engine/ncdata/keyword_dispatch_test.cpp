// Keyword dispatch: handler order, exclusive keywords, the modal function, same-block D
// and H words, unknown codes, bare axes, duplicate G-codes and the modal macro call.
#include "engine/ncdata/parser_fixture.h"

#include <cwchar>
#include <cwctype>
#include <memory>

#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/modal_point.h"
#include "ncdata/word_spending.h"


TEST_F(ParserFixture, HandlersRunInAddressListOrder)
{
    Parse(L"X10 G01");
    EXPECT_EQ(Log(), (Ran{L"X10", L"G1"}));
    Log().clear();
    Parse(L"G01 Y2 X1");
    EXPECT_EQ(Log(), (Ran{L"X1", L"Y2", L"G1"})) << "the block's word order does not matter";
    Log().clear();
    Parse(L"X1 G18");
    EXPECT_EQ(Log(), (Ran{L"G18", L"X1", L"G1"})) << "run-first keywords come first; no motion word: modal G01";
}

TEST_F(ParserFixture, ExclusiveKeywordTakesTheBlock)
{
    Parse(L"N10 G65 P9000 A1.");
    EXPECT_EQ(Log(), (Ran{L"N10", L"G65"})) << "N runs while it is read; A and P belong to the call";
    EXPECT_EQ(Word(L'G').order, -1);
    EXPECT_EQ(Word(L'A').present, 1);
}

TEST_F(ParserFixture, ModalFunctionRunsWhenNoWordMoves)
{
    Parse(L"G01 X1");
    Log().clear();
    Parse(L"Y5");
    EXPECT_EQ(Log(), (Ran{L"Y5", L"G1"}));
    Parse(L"G81 Z-5");
    Log().clear();
    Parse(L"X3");
    EXPECT_EQ(Log(), (Ran{L"X3", L"G81"})) << "a modal cycle takes the place of the motion";
    Parse(L"G80");
    Log().clear();
    Parse(L"X4");
    EXPECT_EQ(Log(), (Ran{L"X4", L"G1"})) << "after the cycle cancel the motion is back";
}

TEST_F(ParserFixture, CompensationCodesGetTheOffsetNumberOfTheirBlock)
{
    // D and H come after G in the address list, yet run before the G-code that needs them
    Parse(L"G41 D1 X5");
    EXPECT_EQ(Log(), (Ran{L"X5", L"D1", L"G41"}));
    Log().clear();
    Parse(L"G43 H1 Z5");
    EXPECT_EQ(Log(), (Ran{L"Z5", L"H1", L"G43"}));
    Log().clear();
    Parse(L"G01 H2");
    EXPECT_EQ(Log(), (Ran{L"G1", L"H2"})) << "other G-codes keep the address-list order";
}

TEST_F(ParserFixture, UnknownCodesStopTheBlock)
{
    ncParserSettings().acceptedG = {{0, 100}};
    ncParserSettings().acceptedM = {{0, 10}};
    Parse(L"G123 X1");
    EXPECT_EQ(Reported(), std::vector<long>{kMsgUnknownCode});
    EXPECT_TRUE(Log().empty());
    msgRebuildFilteredList(0);
    Parse(L"M77 G65 P1");
    EXPECT_TRUE(Reported().empty()) << "an unknown M-code in a block with an exclusive keyword";
    EXPECT_EQ(Log(), Ran{L"G65"});
}

TEST_F(ParserFixture, BareAxisIsReportedAfterTheBlockRan)
{
    Parse(L"G01 X");
    EXPECT_EQ(Log(), (Ran{L"X0", L"G1"}));
    EXPECT_EQ(Reported(), std::vector<long>{kMsgWordSyntax});
    msgRebuildFilteredList(0);
    ncParserSettings().addressChangeCross = 1;
    Parse(L"G01 X");
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ParserFixture, TwoCodesOfOneGroupAreReportedOnce)
{
    ncParserSettings().duplicateCheck = 1;
    Parse(L"G00 G01 G02 X10");
    EXPECT_EQ(Reported(), std::vector<long>{kMsgDuplicateGroupCode});
    EXPECT_EQ(Log(), (Ran{L"X10", L"G2", L"G1", L"G0"})) << "the handlers still run";
    msgRebuildFilteredList(0);
    Parse(L"G00 G17 X1");
    Parse(L"G01 G01 X1");
    EXPECT_TRUE(Reported().empty());
    engRunState().runKind = kRunPreScan;
    Parse(L"G00 G01");
    EXPECT_TRUE(Reported().empty()) << "nothing in a search run";
}

TEST_F(ParserFixture, ModalMacroCallTakesBlocksWithoutOwnExecution)
{
    ModalCallView& view = ncModalCallView();
    view.modalCall = 1;
    view.count = view.depth = 1;
    Parse(L"X10 Y20");
    EXPECT_TRUE(Log().empty());
    Parse(L"N20");
    // a neutral block runs normally: the sequence number runs as it is read and again in
    // the main pass, where its handler knows it has seen the number
    EXPECT_EQ(Log(), (Ran{L"N20", L"N20"}));
    Log().clear();
    view.count = 2;
    Parse(L"X10 Y20");
    EXPECT_EQ(Log(), (Ran{L"X10", L"Y20"})) << "one call above the depth: the block runs";
}

TEST_F(ParserFixture, PreScanSelectsButRunsNothing)
{
    ncBlockState().ncBlockStatus = 0;
    InsertedBlock inserted;
    ncParseBlock(kRequestPreScan, L"G01 X1", inserted);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(ncBlockState().ncBlockStatus & kBlockFlagHandlerRan);
}

TEST(WordTables, CopiesLinkTheirOwnChains)
{
    BlockWordTable a, b;
    ncLinkWordChains(a);
    a.at(L'G').value = 1;
    a.at(L'G').next->value = 2;
    ncCopyWordTable(b, a);
    ASSERT_NE(b.at(L'G').next, nullptr);
    EXPECT_GE(b.at(L'G').next, b.words);
    EXPECT_LT(b.at(L'G').next, b.words + kBlockWordCount);
    EXPECT_EQ(b.at(L'G').next->value, 2);
    int links = 0;
    for (const BlockWord* w = &b.at(L'R'); w->next; w = w->next)
        ++links;
    EXPECT_EQ(links, 29);
}

namespace {

// Binds every definition of G, X, Y and Z to handler.
void handMoveLettersTo(SampleDefinitions& defs, kwHandler handler)
{
    for (wchar_t letter : {L'G', L'X', L'Y', L'Z'})
        for (KeywordDefinition* d = defs.Find(letter)->defs; d; d = d->next)
            d->handler = handler;
}

} // namespace

// Each handler, and the modal function a block without a motion word of its own runs, reads
// the words of its own block from the words it is given.
TEST_F(ParserFixture, HandlersAndTheModalFunctionAreGivenTheirBlocksWords)
{
    static constexpr auto reading = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition*) -> long {
        std::wstring seen = a ? std::wstring(1, a->letter) + L":" : L"modal:";
        for (wchar_t c : {L'X', L'Y', L'Z'})
            if (words.present(c))
                seen += c + std::to_wstring(static_cast<int>(words.word(c)->value));
        Log().push_back(seen);
        return 0;
    };
    handMoveLettersTo(defs_, reading);
    Parse(L"G01 Z7");
    EXPECT_EQ(Log(), (Ran{L"Z:Z7", L"G:Z7"}));
    Log().clear();
    Parse(L"X1 Y2");
    EXPECT_EQ(Log(), (Ran{L"X:X1Y2", L"Y:X1Y2", L"G:X1Y2"}));
    Log().clear();
    Parse(L"Y5");
    EXPECT_EQ(Log(), (Ran{L"Y:Y5", L"G:Y5"})) << "the modal function reads the new block, not the one that set it";
}

// A word a handler spends is gone for the handlers after it, for the move words they put
// and for the block's modal function; the handlers before it saw it. The word table keeps
// the word as written, the look-ahead gives the block back with the word still spent, and a
// handler that writes the word again, or takes it back unwritten, has it in the block again.
TEST_F(ParserFixture, ASpentWordIsNotSeenByTheHandlersAfter)
{
    static constexpr auto reading = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition*) -> long {
        std::wstring seen = a ? std::wstring(1, a->letter) + L":" : L"modal:";
        const MoveWords moves = ncBlockMoveWords(words);
        for (int i = 0; i < 3; ++i) {
            const wchar_t c = static_cast<wchar_t>(L'X' + i);
            if (words.present(c))
                seen += c;
            if (moves.linear[i].present)
                seen += static_cast<wchar_t>(std::towlower(c));
        }
        Log().push_back(seen);
        if (a && a->letter == L'Y')
            ncSpendWord(L'Z');
        if (a && a->letter == L'Z' && words.word(L'Z')->value == 4.0)
            ncRewriteWord(L'Z')->present = 1;
        if (a && a->letter == L'Z' && words.word(L'Z')->value == 7.0)
            ncTakeWordBack(L'Z');
        return 0;
    };
    handMoveLettersTo(defs_, reading);
    Parse(L"G01");
    Log().clear();
    Parse(L"X1 Y2 Z3");
    EXPECT_EQ(Log(), (Ran{L"X:XxYyZz", L"Y:XxYyZz", L"Z:XxYy", L"G:XxYy"}));
    EXPECT_EQ(ncBlockWords().at(L'Z').present.written(), 1) << "the word table keeps it as written";
    EXPECT_EQ(ncBlockWordsAsRead().at(L'Z').present, 1) << "the block as read keeps it";

    SavedBlockWords kept;
    ncSaveBlockWords(kept);
    Parse(L"Z9"); // a block the look-ahead reads
    ncRestoreBlockWords(kept);
    EXPECT_TRUE(ncCurrentBlockWords().present(L'X'));
    EXPECT_FALSE(ncCurrentBlockWords().present(L'Z')) << "still spent after the look-ahead";
    EXPECT_EQ(ncBlockWords().at(L'Z').present.written(), 1);

    Log().clear();
    Parse(L"Y2 Z4");
    EXPECT_EQ(Log(), (Ran{L"Y:YyZz", L"Z:Yy", L"G:YyZz"})) << "written again, the word is back";
    Log().clear();
    Parse(L"Y6 Z7");
    EXPECT_EQ(Log(), (Ran{L"Y:YyZz", L"Z:Yy", L"G:YyZz"})) << "taken back, the word is back as written";
    EXPECT_EQ(ncCurrentBlockWords().word(L'Z')->value, 7.0);
    Log().clear();
    Parse(L"Z5");
    EXPECT_EQ(Log(), (Ran{L"Z:Zz", L"G:Zz"})) << "a new block spends nothing";
}

// A value a handler works out for a word (the block's target for it) is what the handlers
// after it, their move words and words laid over the block's read; the handlers before it
// read the word as written, and so do the word table and the block as read. A spend hides
// the target with its word, the look-ahead gives the block back with its target, and the
// next block starts without one. A word a handler adds to the block, or sets whole, reads the
// same way until the targets are dropped.
TEST_F(ParserFixture, ATargetAHandlerSetsIsReadInPlaceOfItsWordUntilTheBlockEnds)
{
    static constexpr auto reading = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition*) -> long {
        std::wstring seen = a ? std::wstring(1, a->letter) + L":" : L"modal:";
        const MoveWords moves = ncBlockMoveWords(words);
        WordOverlay laid;
        laid.lay(L'X', words.table().at(L'X'));
        const BlockWords laidWords(words.table(), &laid);
        seen += words.present(L'X') ? std::to_wstring(static_cast<int>(words.word(L'X')->value)) : L"-";
        seen += L"/" + (moves.linear[0].present ? std::to_wstring(static_cast<int>(moves.linear[0].value)) : L"-");
        seen += L"/" + (laidWords.present(L'X') ? std::to_wstring(static_cast<int>(laidWords.word(L'X')->value)) : L"-");
        Log().push_back(seen);
        if (a && a->letter == L'X' && words.word(L'X')->value == 1.0)
            ncSetBlockTarget(L'X', 11.0);
        if (a && a->letter == L'Y' && words.word(L'Y')->value == 2.0)
            ncSpendWord(L'X');
        if (a && a->letter == L'Y' && words.word(L'Y')->value >= 5.0)
            ncAddBlockWord(L'X', 8.0);
        if (a && a->letter == L'Y' && words.word(L'Y')->value == 6.0)
            ncSpendBlock();
        if (a && a->letter == L'Y' && words.word(L'Y')->value >= 7.0) {
            BlockWord moved = *words.word(L'Y'); // a conversion moving Y's word onto X
            moved.value = 9.0;
            ncSetBlockWord(L'X', moved);
        }
        if (a && a->letter == L'Y' && words.word(L'Y')->value == 8.0)
            ncDropBlockTargets();
        return 0;
    };
    handMoveLettersTo(defs_, reading);
    Parse(L"G01");
    Log().clear();
    Parse(L"X1 Z3");
    EXPECT_EQ(Log(), (Ran{L"X:1/1/1", L"Z:11/11/11", L"G:11/11/11"}));
    EXPECT_EQ(ncCurrentBlockWords().table().at(L'X').value, 1.0) << "the word table keeps the word as written";
    EXPECT_EQ(ncBlockWordsAsRead().at(L'X').value, 1.0);
    EXPECT_EQ(ncCurrentBlockWords().word(L'X')->value, 11.0);

    SavedBlockWords kept;
    ncSaveBlockWords(kept);
    Parse(L"X2 Z9"); // a block the look-ahead reads
    EXPECT_EQ(ncCurrentBlockWords().word(L'X')->value, 2.0) << "a block read ahead has no target";
    ncRestoreBlockWords(kept);
    EXPECT_EQ(ncCurrentBlockWords().word(L'X')->value, 11.0) << "the look-ahead gives the target back";

    Log().clear();
    Parse(L"X1 Y2 Z3");
    EXPECT_EQ(Log(), (Ran{L"X:1/1/1", L"Y:11/11/11", L"Z:-/-/-", L"G:-/-/-"})) << "spent, the target goes with its word";
    Log().clear();
    Parse(L"X3 Z5");
    EXPECT_EQ(Log(), (Ran{L"X:3/3/3", L"Z:3/3/3", L"G:3/3/3"})) << "a new block has no target";

    Log().clear();
    Parse(L"Y5 Z1");
    EXPECT_EQ(Log(), (Ran{L"Y:-/-/-", L"Z:8/8/8", L"G:8/8/8"})) << "a word a handler adds is read after it";
    EXPECT_EQ(ncCurrentBlockWords().table().at(L'X').present.written(), 0) << "the word table keeps the block as written";
    Log().clear();
    Parse(L"Y6 Z1");
    EXPECT_EQ(Log(), (Ran{L"Y:-/-/-", L"Z:-/-/-"})) << "a handler that takes the block takes the added word too";
    Log().clear();
    Parse(L"Y7 Z1");
    EXPECT_EQ(Log(), (Ran{L"Y:-/-/-", L"Z:9/9/9", L"G:9/9/9"})) << "a whole word set for the block";
    Log().clear();
    Parse(L"Y8 Z1");
    EXPECT_EQ(Log(), (Ran{L"Y:-/-/-", L"Z:-/-/-", L"G:-/-/-"})) << "dropped, the block reads as written";
}

// A handler that reaches the word table itself after a target was set finds the target
// written there: its own write of the word wins over the target for the handlers after it,
// a write that scales the word scales the target, and a copy of the block (a modal call's
// saved words, the look-ahead's) holds the target, an added word with it.
TEST_F(ParserFixture, AWriteOrACopyOfTheTableAfterATargetTakesTheTarget)
{
    static BlockWordTable copy;
    static constexpr auto reading = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition*) -> long {
        const wchar_t letter = a ? a->letter : L'-';
        Log().push_back(std::wstring(1, letter) + L":" +
                        (words.present(L'X') ? std::to_wstring(static_cast<int>(words.word(L'X')->value)) : L"-"));
        const double y = words.present(L'Y') ? words.word(L'Y')->value : 0.0;
        if (letter == L'X')
            ncSetBlockTarget(L'X', 11.0);
        if (letter == L'Y' && y == 1.0)
            ncRewriteWord(L'X')->value = 4.0;
        if (letter == L'Y' && y == 2.0)
            ncRewriteWord(L'X')->value *= 2.0;
        if (letter == L'Y' && y == 4.0)
            ncAddBlockWord(L'X', 8.0);
        if (letter == L'Y' && y >= 3.0) {
            ncCopyWordTable(copy, ncBlockWords());
            Log().push_back(L"copy:" + (copy.at(L'X').present ? std::to_wstring(static_cast<int>(copy.at(L'X').value)) : L"-"));
        }
        return 0;
    };
    handMoveLettersTo(defs_, reading);
    struct Case {
        std::wstring_view block;
        Ran expected;
    };
    const Case cases[] = {
        {L"X1 Y1 Z1", {L"X:1", L"Y:11", L"Z:4", L"G:4"}},     // the later write wins
        {L"X1 Y2 Z1", {L"X:1", L"Y:11", L"Z:22", L"G:22"}},   // the write scales the target
        {L"X1 Y3 Z1", {L"X:1", L"Y:11", L"copy:11", L"Z:11", L"G:11"}},
        {L"Y4 Z1", {L"Y:-", L"copy:8", L"Z:8", L"G:8"}}, // an added word
    };
    for (const Case& c : cases) {
        Parse(L"G01");
        Log().clear();
        Parse(std::wstring(c.block).c_str());
        EXPECT_EQ(Log(), c.expected) << std::wstring(c.block);
    }
}

// A conversion reads a word as the block left it without writing the targets into the
// table: the copy must be what the table holds once they are written in (a target's value,
// an added or whole word, a spend after either), and the views still read the targets.
TEST_F(ParserFixture, TheWordAsLeftIsWhatTheTableHoldsOnceTheTargetsAreWrittenIn)
{
    struct Case {
        const char* what;
        void (*set)();
    };
    const Case cases[] = {
        {"no target", [] {}},
        {"a value", [] { ncSetBlockTarget(L'X', 5.0); }},
        {"a value, spent", [] { ncSetBlockTarget(L'X', 5.0); ncSpendWord(L'X'); }},
        {"an added word", [] { ncAddBlockWord(L'X', 7.0); }},
        {"an added word, spent", [] { ncAddBlockWord(L'X', 7.0); ncSpendWord(L'X'); }},
        {"a word taken out", [] {
             BlockWord gone = ncBlockWordAsLeft(L'X');
             gone.present = 0;
             ncSetBlockWord(L'X', gone);
         }},
        {"a spent word taken back by a whole word", [] {
             ncSpendWord(L'X');
             BlockWord back = ncBlockWordAsLeft(L'Y');
             ncSetBlockWord(L'X', back);
         }},
    };
    for (const Case& c : cases) {
        ncClearBlockWords();
        for (const wchar_t letter : {L'X', L'Y'}) {
            BlockWord* w = ncRewriteWord(letter);
            w->present = 1;
            w->hasPoint = 0;
            w->value = letter == L'X' ? 1.0 : 2.0;
        }
        c.set();
        const BlockWord seenBefore = *ncCurrentBlockWords().word(L'X');
        const BlockWord left = ncBlockWordAsLeft(L'X');
        const BlockWord& seen = *ncCurrentBlockWords().word(L'X');
        EXPECT_EQ(seen.present, seenBefore.present) << c.what << ": the views read the targets still";
        EXPECT_EQ(seen.value, seenBefore.value) << c.what;
        const BlockWord& table = ncBlockWords().at(L'X');
        EXPECT_EQ(left.present, table.present) << c.what;
        EXPECT_EQ(left.value, table.value) << c.what;
        EXPECT_EQ(left.hasPoint, table.hasPoint) << c.what;
        EXPECT_EQ(left.present, seenBefore.present) << c.what << ": as the handlers read it";
    }
}

// A pattern's point reaches the modal function as a value over the block's words: the
// modal function reads the point's two words (and the block's others unless the point runs
// alone), a word it spends is gone for the rest of its run; the handlers after the pattern
// read the block as written, less the words the point spends, and the table keeps it.
TEST_F(ParserFixture, APatternsPointReachesTheModalFunctionOverTheBlocksWords)
{
    static ModalPoint point;
    static constexpr auto seenBy = [](const BlockWords& words, AddressDefinition* a) {
        std::wstring seen = a ? std::wstring(1, a->letter) + L":" : L"modal:";
        for (wchar_t c : {L'X', L'Y', L'Z'})
            if (words.present(c))
                seen += c + std::to_wstring(static_cast<int>(words.word(c)->value));
        return seen;
    };
    static constexpr auto reading = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition*) -> long {
        Log().push_back(seenBy(words, a));
        const bool atPoint = words.present(L'X') && words.word(L'X')->value == 7.0;
        if (a && a->letter == L'X')
            ncRunModalFunctionAt(point);
        else if (a && a->letter == L'G' && atPoint && !point.absentAfter.empty()) {
            ncSpendWord(L'Y');
            Log().push_back(L"spent:" + seenBy(words, nullptr).substr(6));
        }
        return 0;
    };
    handMoveLettersTo(defs_, reading);
    struct Case {
        bool alone;
        std::wstring_view absentAfter;
        Ran expected;
    };
    const Case cases[] = {
        {false, L"", {L"X:X1Y2Z3", L"G:X7Y8Z3", L"Y:X1Y2Z3", L"Z:X1Y2Z3", L"G:X1Y2Z3"}},
        {true, L"", {L"X:X1Y2Z3", L"G:X7Y8", L"Y:X1Y2Z3", L"Z:X1Y2Z3", L"G:X1Y2Z3"}},
        {false, L"XZ", {L"X:X1Y2Z3", L"G:X7Y8Z3", L"spent:X7Z3", L"Y:", L"Z:"}}, // nothing left to move
    };
    for (const Case& c : cases) {
        point = {{L'X', L'Y'}, {7.0, 8.0}, c.alone, c.absentAfter, {}};
        Parse(L"G01");
        Log().clear();
        Parse(L"X1 Y2 Z3");
        EXPECT_EQ(Log(), c.expected) << "alone " << c.alone << ", spent after: " << std::wstring(c.absentAfter);
        EXPECT_EQ(ncBlockWords().at(L'X').value, 1.0) << "the table keeps the block's words as written";
        EXPECT_EQ(ncBlockWords().at(L'Y').present.written(), 1);
    }
}

// A caller hands on the words it was given with more of its own laid over them: each
// letter takes one place however many callers lay it, and every laid word reads through,
// more of them than a move's six; the table keeps the block's words.
TEST_F(ParserFixture, OverlaysLaidOverOneAnotherKeepEveryWord)
{
    Parse(L"X1 Y2 Z3");
    const BlockWords block(ncBlockWords());
    auto lay = [](WordOverlay& overlay, const BlockWords& words, const wchar_t* letters, double base) {
        for (int i = 0; letters[i]; ++i) {
            BlockWord& w = overlay.lay(letters[i], words.table().at(letters[i]));
            w.present = 1;
            w.value = base + i;
        }
    };
    WordOverlay first = ncOverlayOf(block);
    lay(first, block, L"XIJKLRF", 10.0);
    const BlockWords inner(ncBlockWords(), &first);
    WordOverlay second = ncOverlayOf(inner);
    lay(second, inner, L"XPQDH", 20.0);
    const BlockWords outer(ncBlockWords(), &second);
    EXPECT_EQ(second.count, 11) << "X is laid once";
    const std::pair<wchar_t, double> expected[] = {{L'X', 20}, {L'Y', 2},  {L'Z', 3},  {L'I', 11}, {L'J', 12}, {L'K', 13},
                                                   {L'L', 14}, {L'R', 15}, {L'F', 16}, {L'P', 21}, {L'Q', 22}, {L'D', 23},
                                                   {L'H', 24}};
    for (const auto& [letter, value] : expected) {
        ASSERT_TRUE(outer.present(letter)) << static_cast<char>(letter);
        EXPECT_EQ(outer.word(letter)->value, value) << static_cast<char>(letter);
    }
    EXPECT_EQ(inner.word(L'X')->value, 10.0) << "the inner words stay as their caller laid them";
    EXPECT_EQ(ncBlockWords().at(L'X').value, 1.0);
    EXPECT_FALSE(ncBlockWords().at(L'I').present);
}

TEST_F(ParserFixture, HandlersSeeTheWordsAsReadAfterOthersChangedThem)
{
    Parse(L"G01 G02 X5");
    const BlockWordTable& asRead = ncBlockWordsAsRead();
    ASSERT_EQ(asRead.words[L'G' - 32].present, 1);
    ASSERT_NE(asRead.words[L'G' - 32].next, nullptr);
    EXPECT_EQ(asRead.words[L'G' - 32].next->value, 2.0);
    EXPECT_GE(asRead.words[L'G' - 32].next, asRead.words) << "the chain stays inside the as-read table";
    EXPECT_DOUBLE_EQ(asRead.words[L'X' - 32].value, 5.0);
    Parse(L"Y1");
    EXPECT_EQ(ncBlockWordsAsRead().words[L'X' - 32].present, 0);
}

// The copy of a block's words keeps each present word's fields and its text, a shorter
// text over a longer one included, and the copy's own chain; absent words are not copied.
TEST(BlockWordCopy, PresentWordsKeepTheirFieldsAndText)
{
    const auto src = std::make_unique<BlockWordTable>();
    const auto dst = std::make_unique<BlockWordTable>();
    BlockWord& o = src->at(L'O');
    o.present = 1;
    o.value = 12.0, o.written = 3.0, o.hasPoint = 1, o.negative = 1, o.order = 4, o.diameterMode = 2;
    std::wcscpy(o.text, L"LONGNAME");
    src->at(L'P').value = 7.0; // absent
    BlockWord* const chain = &dst->words[kPrimaryWordCount];
    dst->at(L'O').next = chain;
    ncCopyPresentWords(*dst, *src);
    std::wcscpy(o.text, L"AB");
    ncCopyPresentWords(*dst, *src);

    const BlockWord& copied = dst->at(L'O');
    EXPECT_EQ(copied.present, 1);
    EXPECT_EQ(copied.value, 12.0);
    EXPECT_EQ(copied.written, 3.0);
    EXPECT_EQ(copied.hasPoint, 1);
    EXPECT_EQ(copied.negative, 1);
    EXPECT_EQ(copied.order, 4);
    EXPECT_EQ(copied.diameterMode, 2);
    EXPECT_EQ(std::wstring(copied.text), L"AB");
    EXPECT_EQ(copied.next, chain) << "the copy keeps its own chain";
    EXPECT_EQ(dst->at(L'P').value, 0.0);
}

// A block starts with no word present in either table, whichever way the last block (or a
// handler between blocks) set its words present.
TEST_F(ParserFixture, ANewBlockStartsWithNoWordPresentHoweverTheLastSetThem)
{
    struct Case {
        const char* how;
        void (*set)();
    };
    const Case cases[] = {
        {"stored by the scanner", [] {}},
        {"set by a handler", [] { ncBlockWords().at(L'Q').present = 1; }},
        {"a chained record set", [] { ncBlockWords().at(L'R').next->next->present = 1; }},
        {"a word copied over another", [] { ncBlockWords().at(L'U') = ncBlockWords().at(L'X'); }},
        {"a presence copied from another word",
         [] { ncBlockWords().at(L'V').present = ncBlockWords().at(L'X').present; }},
        {"a saved table put back",
         [] {
             static BlockWordTable saved;
             ncLinkWordChains(saved);
             saved.at(L'W').present = 1;
             saved.at(L'E').next->present = 1;
             ncCopyWordTable(ncBlockWords(), saved);
         }},
        {"set in the as-read table", [] { ncBlockWordsAsRead().at(L'K').present = 1; }},
    };
    for (const Case& c : cases) {
        Parse(L"G01 X5 Y2 G02");
        c.set();
        Parse(L"Z1");
        for (const BlockWordTable* table : {&ncBlockWords(), &ncBlockWordsAsRead()})
            for (int i = 0; i < kBlockWordCount; ++i)
                EXPECT_EQ(table->words[i].present, i == L'Z' - 32 ? 1 : 0)
                    << c.how << ": word " << i << (table == &ncBlockWords() ? " of the live table" : " as read");
    }
}

// A definition state set outside the selection by words, once announced, is reset by the
// next block like every selected one.
TEST_F(ParserFixture, DefinitionStatesSetBetweenBlocksAreResetWhenAnnounced)
{
    Parse(L"X1");
    KeywordDefinition* call = defs_.Find(L'M')->defs;
    ASSERT_NE(call, nullptr);
    call->state = 3;
    ncNoteDefinitionStatesSet();
    Log().clear();
    Parse(L"Y2");
    EXPECT_EQ(Log(), (Ran{L"Y2"})) << "the forced call does not run in the next block";
    EXPECT_EQ(call->state, 0);
}

// A negative result stops the rest of the block's handlers and its modal move, wherever the
// handler runs. A handler that fails says why with an error; one that posted none (nothing,
// or only a warning) still stops its block, and the stop is reported naming the keyword.
// The look-ahead, which only gathers, never stops, nor does the definition's silent initial
// modal block, whose other defaults must still apply.
namespace {

// 99 fails with an error, 98 without a message, 97 with only a warning; the rest succeed.
long failAs(double value)
{
    if (value == 99.0)
        msgReport(kMsgUnknownCode, 0, 0, 0);
    else if (value == 97.0)
        msgReport(kMsgRadiusDiffersFromTool, 0, 0, 0);
    return value >= 97.0 && value <= 99.0 ? -1 : 0;
}

} // namespace

TEST_F(ParserFixture, ANegativeResultStopsTheRestOfItsBlockAndIsReported)
{
    static constexpr auto failing = [](const BlockWords&, AddressDefinition* a, KeywordDefinition* d) -> long {
        Record(ncCurrentBlockWords(), a, d);
        return a ? failAs(a->lastValue) : 0;
    };
    // the modal G01 fails as its block's Y word says
    static constexpr auto modalFailing = [](const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) -> long {
        Record(words, a, d);
        return words.present(L'Y') ? failAs(words.word(L'Y')->value) : 0;
    };
    for (wchar_t letter : {L'X', L'D'})
        for (KeywordDefinition* d = defs_.Find(letter)->defs; d; d = d->next)
            d->handler = failing;
    for (KeywordDefinition* d = defs_.Find(L'G')->defs; d; d = d->next)
        if (d->kind == kDefKindCode && d->value == 1.0)
            d->handler = modalFailing;
    struct Case {
        const wchar_t* block;
        int32_t runKind;
        Ran ran;
        std::vector<long> reported;
        const char* why;
    };
    const Case cases[] = {
        {L"X99 Y2", kRunContinuous, {L"X99"}, {kMsgUnknownCode}, "the handler's error says why; nothing is added"},
        {L"X98 Y2", kRunContinuous, {L"X98"}, {kEngOperationFailed}, "a failure without a message is reported"},
        {L"X97 Y2", kRunContinuous, {L"X97"}, {kMsgRadiusDiffersFromTool, kEngOperationFailed},
         "a warning does not tell that the block stopped"},
        {L"G41 D99 X5", kRunContinuous, {L"X5", L"D99"}, {kMsgUnknownCode}, "the compensation code after its failed D does not run"},
        {L"G41 D98 X5", kRunContinuous, {L"X5", L"D98"}, {kEngOperationFailed}, "nor after a D that failed silently"},
        {L"Y98", kRunContinuous, {L"Y98", L"G1"}, {kEngOperationFailed}, "the modal function's failure is reported"},
        {L"X99 Y2", kRunSingleBlock, {L"X99"}, {kMsgUnknownCode}, "a single block stops as a continuous run does"},
        {L"X98 Y2", kRunLookAheadScan, {L"X98", L"Y2", L"G1"}, {}, "the look-ahead gathers the whole block"},
        {L"X98 Y2", kRunInitialModal, {L"X98", L"G1"}, {}, "the rest of the initial modal block still applies"},
        {L"X99 Y2", kRunInitialModal, {L"X99"}, {kMsgUnknownCode}, "an error stops the initial modal block too"},
    };
    for (const Case& c : cases) {
        Parse(L"G01");
        engRunState().runKind = c.runKind;
        Log().clear();
        msgRebuildFilteredList(0);
        Parse(c.block);
        EXPECT_EQ(Log(), c.ran) << c.why;
        EXPECT_EQ(Reported(), c.reported) << c.why;
        engRunState().runKind = kRunContinuous;
        Log().clear();
        Parse(L"Y3");
        EXPECT_EQ(Log(), (Ran{L"Y3", L"G1"})) << c.why << ": the next block runs";
    }
}
