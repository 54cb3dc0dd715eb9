// The editor's word parsers: character kinds (ICU East Asian width), word boundaries with
// comments, optional-skip marks, word finds and NC words, on lines as the editor has them.
#include <gtest/gtest.h>

#include "gui_ncedit.h"

namespace {

using Parser = CNcDataWordParser;

std::vector<std::wstring> wordsOf(const std::wstring& line, long parseType = 0, int ignoreComments = 0)
{
    Parser parser(parseType);
    parser.IgnoreComment(ignoreComments);
    parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
    std::vector<std::wstring> words;
    std::wstring word;
    for (long i = 0; i < parser.GetCount(); ++i) {
        EXPECT_TRUE(parser.GetWord(i, word));
        words.push_back(word);
    }
    EXPECT_FALSE(parser.GetWord(parser.GetCount(), word));
    return words;
}

Parser::NCDATA_WORDTYPE kindOfFirstWord(const std::wstring& line)
{
    Parser parser;
    parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
    long start = 0, length = 0;
    Parser::NCDATA_WORDTYPE kind = Parser::kSymbol;
    EXPECT_TRUE(parser.GetWord(0, start, length, &kind)) << "line " << line.size();
    return kind;
}

} // namespace

TEST(WordParser, CharacterKindsFollowEastAsianWidth)
{
    struct Case {
        std::wstring text;
        Parser::NCDATA_WORDTYPE kind;
    } cases[] = {
        {L"G", Parser::kLetter},         {L"7", Parser::kNumber},     {L"-", Parser::kNumber},
        {L"(A)", Parser::kComment},      {L"\u30A2", Parser::kFullWidth}, // katakana A
        {L"\uFF27", Parser::kFullWidth}, // full-width G
        {L"\u3000", Parser::kSpace},     {L"\t", Parser::kSpace},     {L" ", Parser::kSpace},
        {L"\uFF71", Parser::kLetter},    // half-width katakana: narrow, alphabetic
        {L"_", Parser::kLetter},         {L"=", Parser::kSymbol},     {L".", Parser::kLetter},
        {L"\u00B1", Parser::kFullWidth}, // ambiguous width
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOfFirstWord(c.text), c.kind) << static_cast<unsigned>(c.text[0]);
}

TEST(WordParser, WordBoundaries)
{
    struct Case {
        std::wstring line;
        long parseType;
        int ignoreComments;
        std::vector<std::wstring> words;
    } cases[] = {
        {L"G01X-1.5(TEST)", 0, 0, {L"G", L"01", L"X", L"-1.5", L"(TEST)"}},
        {L"N100", 0, 0, {L"N", L"100"}},
        {L"#100=5", 0, 0, {L"#", L"100", L"=", L"5"}},
        {L"#A", 1, 0, {L"#A"}},
        {L"#A", 0, 0, {L"#", L"A"}},
        {L"G1(OPEN", 0, 0, {L"G", L"1", L"(OPEN"}},
        {L"X(A(B)D)Y", 0, 0, {L"X", L"(A(B)D)", L"Y"}},
        {L"X(A)", 0, 1, {L"X", L"(", L"A", L")"}},
        {L"加工\u3000G0", 0, 0, {L"加工", L"\u3000", L"G", L"0"}},
        {L"", 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordsOf(c.line, c.parseType, c.ignoreComments), c.words);
}

TEST(WordParser, WordIndexKindsAndSkipMarks)
{
    const std::wstring line = L"/3 /12 G1(C)";
    Parser parser;
    parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
    EXPECT_EQ(parser.IsOptionalSkipWord(0), 2);
    EXPECT_EQ(parser.IsOptionalSkipWord(3), 1);
    EXPECT_EQ(parser.IsOptionalSkipWord(5), 0);
    EXPECT_EQ(parser.GetWordIndex(4), 4); // the "12"
    EXPECT_EQ(parser.GetWordIndex(0), 0);
    EXPECT_EQ(parser.GetWordIndex(static_cast<long>(line.size())), -1);
    EXPECT_TRUE(parser.IsCharWord(6));
    EXPECT_TRUE(parser.IsNumberWord(7));
    EXPECT_TRUE(parser.IsCommentWord(8));
    EXPECT_FALSE(parser.IsCharWord(8));
    EXPECT_TRUE(parser.IsSpaceWord(2));
    EXPECT_TRUE(parser.IsSharp(-1) == 0);

    Parser empty;
    empty.SetTarget(L"", 0);
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetWordIndex(0), -1);
}

TEST(WordParser, FindMatchesWordsAndWordSequences)
{
    struct Case {
        std::wstring line, text;
        Parser::NCDATA_FINDTYPE type;
        long expected;
    } cases[] = {
        {L"G01X10", L"X1", Parser::kFindBeginsWith, 2},
        {L"G01X10", L"X1", Parser::kFindEqual, -1},
        {L"X1 X10", L"X10", Parser::kFindEqual, 3},
        {L"G01X10", L"01", Parser::kFindEqual, 1},
        {L"G01X10", L"0", Parser::kFindBeginsWith, 1},
        {L"G01X10", L"10", Parser::kFindEndsWith, 3},
        {L"G1(AB CD)", L"(AB", Parser::kFindBeginsWith, 2}, // an unbalanced text is one word
        {L"G1", L"", Parser::kFindEqual, -1},
    };
    for (const Case& c : cases) {
        Parser parser;
        parser.SetTarget(c.line.c_str(), static_cast<long>(c.line.size()));
        EXPECT_EQ(parser.Find(c.text, c.type, 0), c.expected) << c.line.size() << " " << c.text.size();
    }
}

TEST(NcWordParser, AddressesTakeTheirNumbersAndVariables)
{
    const std::wstring line = L"G01X-1.5 #100=X#5(C)";
    CNcDataNcWordParser parser;
    parser.SetTarget(line.c_str(), static_cast<long>(line.size()), 0);
    std::vector<std::wstring> words;
    std::wstring word;
    for (long n = 0; parser.GetWord(n, word); ++n)
        words.push_back(word);
    EXPECT_EQ(words, (std::vector<std::wstring>{L"G01", L"X-1.5", L" ", L"#100", L"=", L"X#5", L"(C)"}));
    long next = 0;
    ASSERT_TRUE(parser.GetNextWordStartPos(4, next));
    EXPECT_EQ(next, 8);
    ASSERT_TRUE(parser.GetWordByStrPos(13, word));
    EXPECT_EQ(word, L"=");
    CNcDataNcWordParser unset;
    EXPECT_FALSE(unset.GetNextWordStartPos(0, next));
}

TEST(WordParser, TenMegabyteLineIsWalkedInLinearTime)
{
    std::wstring line;
    line.reserve(10'000'000);
    while (line.size() < 10'000'000)
        line += L"G01X12.5Y-3(C) ";
    Parser parser;
    parser.SetTarget(line.c_str(), static_cast<long>(line.size()));
    const long count = parser.GetCount();
    EXPECT_EQ(count, static_cast<long>(line.size() / 15 * 8));
    long start = 0, length = 0;
    for (long n = 0; n < count; ++n)
        ASSERT_TRUE(parser.GetWord(n, start, length, nullptr));
    EXPECT_EQ(start + length, static_cast<long>(line.size()));
}
