// The NC keyword table: lookups, the split between setting and function rows, the flags
// and call classes the block parser relies on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/nc_keyword_table.h"

namespace {

// Rows are walked up to the one whose keyword is null, which ends the table and is not handed to
// pred.
int countRows(bool (*pred)(const NcKeywordRow&))
{
    int n = 0;
    for (const NcKeywordRow* r = ncKeywordTable(); r->keyword; ++r)
        n += pred(*r);
    return n;
}

} // namespace

TEST(NcKeywordTable, HasEveryRowAndSplitsSettingsFromFunctions)
{
    EXPECT_EQ(countRows([](const NcKeywordRow&) { return true; }), kNcKeywordRowCount);
    EXPECT_EQ(countRows([](const NcKeywordRow& r) { return mchIsSettingCode(r.code); }), 120);
    // Function rows with a handler, plus OPTIONAL_SKIP, the one setting row with one.
    EXPECT_EQ(countRows([](const NcKeywordRow& r) { return r.handler != nullptr; }), 447);
    // The low sixteen bits are compared as a whole: a row that carries a second low flag beside
    // the exclusive one is not counted, while higher bits are ignored.
    EXPECT_EQ(countRows([](const NcKeywordRow& r) { return (r.flags & 0xFFFF) == kKeywordFlagExclusive; }), 98);
    EXPECT_EQ(countRows([](const NcKeywordRow& r) { return (r.flags & kKeywordFlagRunFirst) != 0; }), 12);
}

TEST(NcKeywordTable, KeywordsAreUniqueAndFoundExactly)
{
    std::set<std::wstring> seen;
    const NcKeywordRow* table = ncKeywordTable();
    for (int i = 0; table[i].keyword; ++i) {
        EXPECT_TRUE(seen.insert(table[i].keyword).second) << "duplicate row";
        // One lookup can return only one index, so of two rows with the same keyword at least one
        // would fail here.
        EXPECT_EQ(mchFindKeyword(table, table[i].keyword), i);
    }
    struct Case {
        const wchar_t* keyword;
        int32_t code; // -1: absent
    };
    // Matching is exact in case, blanks and spelling: RAPID_MOVE gives 5000, rapid_move and the
    // form with a trailing blank give -1. The odd spellings are the table's own, so correcting
    // RETURN_TO_REFERNCE here would turn 5096 into a miss.
    const Case cases[] = {
        {L"RAPID_MOVE", 5000},     {L"rapid_move", -1},         {L"SEQUNECE_NUMBER", 160},
        {L"SEQUENCE_NUMBER", 160}, {L"RETURN_TO_REFERNCE", 5096}, {L"RETURN_TO_REFERENCE", -1},
        {L"AXIS_COLSNREGEON", 350}, {L"XYPLANE", 10},           {L"TURRET_Tttthhh.B", 3105},
        {L"OFFSETVALUESEX", 1310}, {L"", -1},                   {L"RAPID_MOVE ", -1},
    };
    for (const Case& c : cases) {
        const int row = mchFindKeyword(table, c.keyword);
        if (c.code < 0) {
            EXPECT_EQ(row, -1);
        } else {
            // Fatal, because a row of -1 would index before the table on the next line.
            ASSERT_GE(row, 0);
            EXPECT_EQ(table[row].code, c.code);
        }
    }
    EXPECT_EQ(mchFindKeyword(table, nullptr), -1);
}

TEST(NcKeywordTable, CallClassesMarkCallsNeutralWordsAndEnds)
{
    const NcKeywordRow* t = ncKeywordTable();
    // The index is used unchecked, so ask only for keywords the table has.
    auto classOf = [t](const wchar_t* k) { return t[mchFindKeyword(t, k)].callClass; };
    EXPECT_EQ(classOf(L"MC_CYCLE80"), 1);
    EXPECT_EQ(classOf(L"CALLP9029"), 1);
    EXPECT_EQ(classOf(L"CALL_FACE_ZM"), 1);
    EXPECT_EQ(classOf(L"PROGRAM_NUMBER"), 2);
    EXPECT_EQ(classOf(L"END_SUBPRO"), 4);
    EXPECT_EQ(classOf(L"MC_CYCLE81"), 0);
    // Aliases of one function share its handler.
    EXPECT_EQ(t[mchFindKeyword(t, L"X")].handler, t[mchFindKeyword(t, L"X_AXIS")].handler);
    EXPECT_EQ(t[mchFindKeyword(t, L"OPTIONAL_SKIP")].code, 170);
    EXPECT_NE(t[mchFindKeyword(t, L"OPTIONAL_SKIP")].handler, nullptr);
    EXPECT_EQ(t[mchFindKeyword(t, L"MC_CYCLE_DO")].handler, nullptr);
}
