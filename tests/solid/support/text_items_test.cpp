#include "sl_text_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Splits a copy of `line` with `split` and returns the counted result and the items.
struct Split {
    int count;
    std::vector<std::wstring> items;
};

template <typename F>
Split split(const std::wstring& line, F&& splitter)
{
    static tagSLitem items[kSlItemsPerLine];
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(0);
    Split s{splitter(buffer.data(), items), {}};
    for (int i = 0; i < kSlItemsPerLine && items[i].text[0]; ++i)
        s.items.emplace_back(items[i].text);
    return s;
}

Split getItem(const std::wstring& line, wchar_t comment = L'#')
{
    return split(line, [&](wchar_t* l, tagSLitem* it) { return slGetItem(l, it, comment); });
}

TEST(GetItem, SplitsQuotesCommentsTabsAndWideBlanks)
{
    struct Case {
        std::wstring line;
        int count;
        std::vector<std::wstring> items;
    } cases[] = {
        {L"MACHINE \"My Mill\" # c", 2, {L"MACHINE", L"My Mill"}},
        {L"a b c # d e", 3, {L"a", L"b", L"c"}},
        {L"a b#c d", 2, {L"a", L"b"}},
        {L"x \"a # b\" y", 3, {L"x", L"a # b", L"y"}},
        {L"\"ab\"cd", 2, {L"ab", L"cd"}},
        {L"one\ttwo", 2, {L"one", L"two"}},
        {L"one\ntwo three", 1, {L"one"}},
        {L"one\x3000two", 2, {L"one", L"two"}},
        {L"   ", 0, {}},
        {L"", 0, {}},
        {L"#only comment", 0, {}},
    };
    for (const auto& c : cases) {
        const Split s = getItem(c.line);
        EXPECT_EQ(s.count, c.count) << std::string(c.line.begin(), c.line.end());
        EXPECT_EQ(s.items, c.items) << std::string(c.line.begin(), c.line.end());
    }
}

TEST(GetItem, EmptyQuotedItemCountsAndLineIsChangedInPlace)
{
    tagSLitem items[kSlItemsPerLine];
    wchar_t line[] = L"A \"\" B\tC\nD";
    EXPECT_EQ(slGetItem(line, items, 0), 4);
    EXPECT_STREQ(items[1].text, L"");
    EXPECT_STREQ(items[3].text, L"C");
    EXPECT_EQ(line[6], L' ');  // the tab became a blank
    EXPECT_EQ(line[8], L'\0'); // the line feed ended the line
}

TEST(GetItem, StopsAt128ItemsAndCutsOverlongItems)
{
    std::wstring many;
    for (int i = 0; i < 200; ++i)
        many += L"x ";
    EXPECT_EQ(getItem(many).count, kSlItemsPerLine);

    const std::wstring longItem(1000, L'a');
    const Split s = getItem(longItem + L" next");
    ASSERT_EQ(s.count, 2);
    EXPECT_EQ(s.items[0], std::wstring(kSlItemChars - 1, L'a'));
    EXPECT_EQ(s.items[1], L"next");
}

TEST(GetItem2, CommentTextGoesToRest)
{
    tagSLitem items[kSlItemsPerLine];
    wchar_t rest[256];
    wchar_t line[] = L"G01 X10 ;move fast now";
    EXPECT_EQ(slGetItem2(line, items, L';', rest), 2);
    EXPECT_STREQ(rest, L"move fast now");
    EXPECT_STREQ(items[4].text, L"now"); // later items stay

    wchar_t spaced[] = L"A ; b c";
    EXPECT_EQ(slGetItem2(spaced, items, L';', rest), 1);
    EXPECT_STREQ(rest, L"b c");

    std::wstring longComment = L"A ;" + std::wstring(400, L'z');
    std::vector<wchar_t> buf(longComment.begin(), longComment.end());
    buf.push_back(0);
    EXPECT_EQ(slGetItem2(buf.data(), items, L';', rest), 1);
    EXPECT_EQ(std::wcslen(rest), 255u);
}

TEST(GetItem3, RunsOfDelimitersGiveNoEmptyItems)
{
    const Split s = split(L"1,2,,3", [](wchar_t* l, tagSLitem* it) { return slGetItem3(l, it, L","); });
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.items, (std::vector<std::wstring>{L"1", L"2", L"3"}));
    const Split q = split(L"a \"b c\" d", [](wchar_t* l, tagSLitem* it) { return slGetItem3(l, it, L" "); });
    EXPECT_EQ(q.items, (std::vector<std::wstring>{L"a", L"\"b c\"", L"d"}));
}

TEST(GetItemExt, SingleQuotesGroupAndDoubleQuotesStay)
{
    auto ext = [](const std::wstring& line, wchar_t end = 0) {
        return split(line, [&](wchar_t* l, tagSLitem* it) { return slGetItemExt(l, it, end); });
    };
    EXPECT_EQ(ext(L"a 'b c'd e").items, (std::vector<std::wstring>{L"a", L"b c", L"d", L"e"}));
    EXPECT_EQ(ext(L"x \"y z\"").items, (std::vector<std::wstring>{L"x", L"\"y z\""}));
    EXPECT_EQ(ext(L"p 'open ended").items, (std::vector<std::wstring>{L"p", L"open ended"}));
    EXPECT_EQ(ext(L"p q;r s", L';').count, 2);
}

TEST(Chrscncpy, ReturnsPositionAfterItem)
{
    wchar_t src[] = L"ab cd";
    wchar_t dest[16];
    wchar_t* next = slChrscncpy(src, L" ", dest);
    EXPECT_STREQ(dest, L"ab");
    EXPECT_EQ(next, src + 2);
    EXPECT_EQ(slChrscncpy(src + 3, L" ", dest), nullptr);
    EXPECT_STREQ(dest, L"cd");
    EXPECT_EQ(slChrnscn(const_cast<wchar_t*>(L"   "), L" "), nullptr);
    EXPECT_EQ(slNcChrnscn(nullptr, L" "), nullptr);
}

TEST(WhichWord, FindsExactKeywordsOnly)
{
    tagSLdeflang table[] = {
        {L"solid", 1, nullptr, 0},
        {L"SOLID", 1, nullptr, 0},
        {L"facet", 2, nullptr, 0},
        {nullptr, 0, nullptr, 0},
    };
    struct Case {
        const wchar_t* word;
        long index;
    } cases[] = {{L"solid", 0}, {L"SOLID", 1}, {L"facet", 2}, {L"Facet", -1}, {L"vertex", -1}, {L"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(slWhichWord(table, const_cast<wchar_t*>(c.word)), c.index);
    EXPECT_STREQ(slWhichWord2(table, 1), L"solid");
    EXPECT_STREQ(slWhichWord2(table, 2), L"facet");
    EXPECT_EQ(slWhichWord2(table, 3), nullptr);
}

TEST(NumberScan, ScansCLocaleNumbers)
{
    struct Case {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"1.5e3", 1500}, {L"2E3", 2000},        {L".5", 0.5},     {L" 5", 0},     {L"abc", 0},
        {L"-12.25", -12.25}, {L"-+7", 7},        {L"2E0.5", std::sqrt(10.0) * 2}, {L"3e-2", 0.03},
        {L"42", 42},       {L"1.", 1},           {L"", 0},
    };
    for (const auto& c : cases) {
        std::wstring copy = c.text;
        EXPECT_NEAR(slAtod(copy.data()), c.value, 1e-12) << std::string(copy.begin(), copy.end());
    }
}

TEST(NumberScan, ConsecutiveScansWalkALineAndStopAtItsEnd)
{
    wchar_t line[] = L"1.5 -2 3e1";
    slSetScanCursor(line);
    EXPECT_EQ(slScanDouble(), 1.5);
    EXPECT_EQ(slScanDouble(), -2);
    EXPECT_EQ(slScanDouble(), 30);
    EXPECT_EQ(*slGetScanCursor(), L'\0'); // parked on the terminator, never past it
    EXPECT_EQ(slScanDouble(), 0);
}

TEST(NumberScan, Atod2AddsOrSubtractsASecondNumber)
{
    struct Case {
        const wchar_t* text;
        double result, first;
    } cases[] = {{L"10-5", 5, 10}, {L"10+5", 15, 10}, {L"10", 10, 0}, {L"10-", 10, 0}, {L"10 x", 10, 0}};
    for (const auto& c : cases) {
        std::wstring copy = c.text;
        double first = -1;
        EXPECT_EQ(slAtod2(copy.data(), &first), c.result);
        EXPECT_EQ(first, c.first);
    }
}

} // namespace
