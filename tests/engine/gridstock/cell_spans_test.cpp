/*
 * Drives the span list of one grid cell, (2, 3), through storing, reading back and the merge of a
 * swept band. The merge() helper stores the starting spans, hangs a floor and a roof record behind
 * them, runs the merge from the cell's head record and reads the result as plain spans. That order
 * matters, because the pair is linked to the end of the chain that the store has laid down. Later
 * tests work on the links and on the grid's record pool directly, to cover a pool that has run dry
 * and a cell at its limit of spans.
 */
#include "gridstock/cell_spans.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/message_list.h"
#include "engine/gridstock/grid_fixture.h"

namespace {

// Takes the heights from low to high, while CellSpan puts the top first. The default attributes 1
// and 2 tell an untouched face from one that got a shade of the swept pair, 7 or 9.
CellSpan span(int bottom, int top, uint16_t bottomAttr = 1, uint16_t topAttr = 2, uint16_t side = 0)
{
    return {static_cast<uint16_t>(top), static_cast<uint16_t>(bottom), topAttr, bottomAttr, side, 0};
}

// A boundary of the swept column: a single height or an interval.
struct Side {
    int low, high;
    bool interval = false;
    uint16_t state = 0;
};

class CellSpans : public GridFixture {
protected:
    void SetUp() override { build(); }
    int32_t head() { return grdHeadRecord(grid(), 2, 3); }

    std::vector<CellSpan> stack()
    {
        std::vector<CellSpan> spans(kMaxCellSpans);
        CellRecord hit{};
        const int32_t n = gridGetCellStack(2, 3, spans.data(), &hit);
        // A negative count stands for a full buffer, so it becomes kMaxCellSpans; used as a size
        // it would ask for a huge vector.
        spans.resize(n < 0 ? kMaxCellSpans : n);
        // An empty cell reads as one span from 0 to 0, which becomes an empty list here.
        if (spans.size() == 1 && spans[0].top == 0 && spans[0].bottom == 0)
            spans.clear();
        return spans;
    }

    // Hangs the pair A (floor, shade 7) and B (roof, shade 9) behind the cell's last span.
    void hangPair(Side a, Side b)
    {
        const int32_t ra = zmapAllocCellRecord(), rb = zmapAllocCellRecord();
        int32_t last = head();
        // The walk uses each link as a plain record number until it meets 0. The chain must
        // therefore not carry a pair or a touched mark yet, as the flag bits in such a link would
        // lead to a wrong record.
        while (gridCellPtr(last)->link != 0)
            last = static_cast<int32_t>(gridCellPtr(last)->link);
        gridCellPtr(last)->link = kLinkHit | static_cast<uint32_t>(ra);
        CellRecord* A = gridCellPtr(ra);
        CellRecord* B = gridCellPtr(rb);
        A->link = kLinkHit | static_cast<uint32_t>(rb);
        B->link = 0;
        // A's shade is in the lower attribute and B's in the upper one. After the merge they
        // change sides: 7 becomes the top of the material left under the band, and 9 the bottom of
        // the material left over it.
        A->span = {static_cast<uint16_t>(a.high), static_cast<uint16_t>(a.low), 0, 7, 0,
                   static_cast<uint16_t>(a.state ? a.state : (a.interval ? 0x8000 : 0))};
        B->span = {static_cast<uint16_t>(b.high), static_cast<uint16_t>(b.low), 9, 0, 0,
                   static_cast<uint16_t>(b.state ? b.state : (b.interval ? 0x8000 : 0))};
    }

    std::vector<CellSpan> merge(std::vector<CellSpan> start, Side a, Side b)
    {
        EXPECT_EQ(zmapStoreCellSpans(head(), int32_t(start.size()), start.data()), 0);
        hangPair(a, b);
        EXPECT_EQ(zmapMergeSweepIntoCells(head()), 0);
        return stack();
    }
};

struct Expect {
    int bottom, top;
    int bottomAttr = -1, topAttr = -1, side = -1; // -1: not checked
};

void expectSpans(const std::vector<CellSpan>& got, const std::vector<Expect>& want, const char* label)
{
    // A wrong count ends this helper, so the loop cannot read past the end of the spans; the
    // calling test still goes on to its next case.
    ASSERT_EQ(got.size(), want.size()) << label;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << label << " span " << i);
        EXPECT_EQ(got[i].bottom, want[i].bottom);
        EXPECT_EQ(got[i].top, want[i].top);
        if (want[i].bottomAttr >= 0) {
            EXPECT_EQ(got[i].bottomAttr, want[i].bottomAttr);
        }
        if (want[i].topAttr >= 0) {
            EXPECT_EQ(got[i].topAttr, want[i].topAttr);
        }
        if (want[i].side >= 0) {
            EXPECT_EQ(got[i].sideAttr, want[i].side);
        }
    }
}

struct MergeCase {
    const char* label;
    Side a, b;
    std::vector<Expect> result;
};

TEST_F(CellSpans, SweepMergeCutsTheBandBetweenFloorAndRoof)
{
    // In this state A cuts nothing. Its height of 0 with the roof at 700 would otherwise clear
    // everything below 700, as in the case with A at the floor.
    const Side fresh{0, 0, false, kHitFresh};
    // Each case starts from one span 0..1000. With A at 300 and B at 700 the band between goes,
    // leaving 0..300 with 7 on top and 700..1000 with 9 beneath. A boundary given as an interval
    // stays as a wall with its shade on the side. A gap of 4 over A's wall is closed, so a roof at
    // 404 stretches the wall from 400 to 404, while one at 405 leaves the gap open. Under B's wall
    // the same gap, 596 to 600, is cut.
    const MergeCase cases[] = {
        {"A300 B700", {300, 300}, {700, 700}, {{0, 300, 1, 7}, {700, 1000, 9, 2}}},
        {"B above the span", {300, 300}, {1200, 1200}, {{0, 300, 1, 7}}},
        {"A at the floor", {0, 0}, {700, 700}, {{700, 1000, 9, 2}}},
        {"A over B", {700, 700}, {300, 300}, {{0, 1000, 1, 2}}},
        {"A equals B", {500, 500}, {500, 500}, {{0, 1000, 1, 2}}},
        {"fresh A", fresh, {700, 700}, {{0, 1000, 1, 2}}},
        {"A wall 200..400", {200, 400, true}, {700, 700},
         {{0, 200, 1, 7, 0}, {200, 400, -1, 7, 7}, {700, 1000, 9, 2}}},
        {"A wall, B joins", {200, 400, true}, {404, 404},
         {{0, 200, 1, 7, 0}, {200, 404, -1, 7, 7}, {404, 1000, 7, 2, 0}}},
        {"A wall, B 405 cuts", {200, 400, true}, {405, 405},
         {{0, 200}, {200, 400, -1, 7, 7}, {405, 1000, 9, 2}}},
        {"B wall 600..800", {596, 596}, {600, 800, true},
         {{0, 596, 1, 7}, {600, 800, 9, -1, 9}, {800, 1000, 9, 2, 0}}},
        {"A inside B wall", {650, 650}, {600, 800, true},
         {{0, 650, 1, 9}, {650, 800, 9, -1, 9}, {800, 1000, 9, 2}}},
        {"A at B wall top", {800, 800}, {600, 800, true}, {{0, 1000, 1, 2}}},
    };
    for (const MergeCase& c : cases)
        expectSpans(merge({span(0, 1000)}, c.a, c.b), c.result, c.label);
}

// The first sweep takes the material above 300, so the mark on A is added to its shade and the
// flag rises. In the second, A at 1100 lies over the span's top of 1000: nothing goes, and the
// flag stays at 0.
TEST_F(CellSpans, MarkedCutFaceSetsTheContactFlagOnlyWhenMaterialGoes)
{
    GridStock& g = grid();
    g.nonCuttingContact = 0;
    const auto got = merge({span(0, 1000)}, {300, 300, false, kHitMarkCutFace}, {1200, 1200});
    // State 0x8 alone is a single height once the mark is taken.
    expectSpans(got, {{0, 300, 1, 7 + kAttrCutFace}}, "marked");
    EXPECT_EQ(g.nonCuttingContact, 1);
    g.nonCuttingContact = 0;
    merge({span(0, 1000)}, {1100, 1100, false, kHitMarkContact}, {1200, 1200});
    EXPECT_EQ(g.nonCuttingContact, 0);
    EXPECT_EQ(g.changedMin[0], 2);
    EXPECT_EQ(g.changedMin[1], 3);
}

TEST_F(CellSpans, MergeReturnsTheNextTouchedCell)
{
    const CellSpan one = span(0, 1000);
    ASSERT_EQ(zmapStoreCellSpans(head(), 1, &one), 0);
    hangPair({300, 300}, {700, 700});
    int32_t last = head();
    while (!(gridCellPtr(last)->link & kLinkHit))
        last = static_cast<int32_t>(gridCellPtr(last)->link);
    CellRecord* A = gridCellPtr(static_cast<int32_t>(gridCellPtr(last)->link & kLinkNumber));
    // B's link leads on to the next touched cell. The merge answers with the number alone, 57,
    // without the flag.
    gridCellPtr(static_cast<int32_t>(A->link & kLinkNumber))->link = kLinkTouched | 57;
    EXPECT_EQ(zmapMergeSweepIntoCells(head()), 57);
    // No pending pair: the stack is stored again and the walk ends.
    EXPECT_EQ(zmapMergeSweepIntoCells(head()), 0);
    EXPECT_EQ(stack().size(), 2u);
}

TEST_F(CellSpans, StoreJoinsTouchingSpansAndReusesRecords)
{
    // Touching spans join when their side attributes agree, here 4 and 4. The joined span keeps
    // the lower attribute of the lower one and the upper attribute of the upper one.
    const CellSpan same[] = {span(0, 10, 1, 2, 4), span(10, 20, 1, 3, 4)};
    ASSERT_EQ(zmapStoreCellSpans(head(), 2, same), 0);
    expectSpans(stack(), {{0, 20, 1, 3, 4}}, "equal sides join");
    const CellSpan differ[] = {span(0, 10, 1, 2, 4), span(10, 20, 1, 3, 5)};
    ASSERT_EQ(zmapStoreCellSpans(head(), 2, differ), 0);
    EXPECT_EQ(stack().size(), 2u);
    // The span 10..10 adds no height but hands its upper attribute 6 to the span it touches;
    // 30..30 touches nothing and is dropped.
    const CellSpan empty[] = {span(0, 10, 1, 2, 4), span(10, 10, 0, 6, 4), span(30, 30)};
    ASSERT_EQ(zmapStoreCellSpans(head(), 3, empty), 0);
    expectSpans(stack(), {{0, 10, 1, 6, 4}}, "empty span replaces upper attribute");

    GridStock& g = grid();
    // The first span lies in the head record and the other four take pool records, so storing none
    // afterwards puts four on the free list.
    const CellSpan five[] = {span(0, 1), span(2, 3), span(4, 5), span(6, 7), span(8, 9)};
    ASSERT_EQ(zmapStoreCellSpans(head(), 5, five), 0);
    const int32_t freshUsed = g.nextFresh;
    ASSERT_EQ(zmapStoreCellSpans(head(), 0, five), 0);
    EXPECT_TRUE(stack().empty());
    EXPECT_EQ(g.freeCount, 4);
    const uint32_t firstFree = g.freeHead;
    // Freed records go out before fresh ones. This one is not given back, so the balance below
    // starts with three on the list, enough for the two that are needed, and nextFresh does not
    // move.
    EXPECT_EQ(static_cast<uint32_t>(zmapAllocCellRecord()), firstFree);
    // Three spans after one: the head plus two pool records.
    const int64_t before = g.freeCount + g.freshLeft;
    ASSERT_EQ(zmapStoreCellSpans(head(), 3, five), 0);
    EXPECT_EQ(before - (g.freeCount + g.freshLeft), 2);
    ASSERT_EQ(zmapStoreCellSpans(head(), 1, five), 0);
    EXPECT_EQ(before - (g.freeCount + g.freshLeft), 0);
    EXPECT_EQ(g.nextFresh, freshUsed);
}

TEST_F(CellSpans, ExhaustedPoolReportsOnceAndLeavesTheOldChain)
{
    GridStock& g = grid();
    const long errorsBefore = msgCountKinds(kMsgShowAll);
    const CellSpan two[] = {span(0, 10), span(20, 30)};
    ASSERT_EQ(zmapStoreCellSpans(head(), 2, two), 0);
    // The pool is emptied by hand. The two stored spans hold the head and one more record, so a
    // third span needs a record that is not there.
    g.freshLeft = 0;
    g.freeHead = 0;
    g.freeCount = 0;
    const CellSpan three[] = {span(0, 1), span(2, 3), span(4, 5)};
    EXPECT_EQ(zmapStoreCellSpans(head(), 3, three), 1);
    expectSpans(stack(), {{0, 10}, {20, 30}}, "old chain kept");
    EXPECT_EQ(g.abort, 1);
    EXPECT_EQ(zmapAllocCellRecord(), 0);
    // Two requests have failed by now, yet at most one message may have been added. A negative
    // starting count skips the check.
    if (errorsBefore >= 0) {
        EXPECT_LE(msgCountKinds(kMsgShowAll) - errorsBefore, 1);
    }
}

TEST_F(CellSpans, ReadingAFullStackAnswersMinusOne)
{
    std::vector<CellSpan> many;
    // The free unit between neighbours, as between 0..1 and 2..3, keeps them from joining.
    for (int i = 0; i < kMaxCellSpans; ++i)
        many.push_back(span(2 * i, 2 * i + 1));
    // 8192 spans fit, but the heights pass the 14-bit range: use the grid's budget instead.
    grdFreeModel();
    const double box[6] = {0, 0, 0, 100, 100, 100};
    ASSERT_EQ(grdBuildGrid(kGridMode5Axis, box, 10.0, 8 << 20), 0);
    ASSERT_EQ(zmapStoreCellSpans(head(), kMaxCellSpans, many.data()), 0);
    std::vector<CellSpan> buffer(kMaxCellSpans);
    CellRecord hit{};
    EXPECT_EQ(gridGetCellStack(2, 3, buffer.data(), &hit), -1);
}

TEST_F(CellSpans, AMergeThatWouldPassTheSpanLimitKeepsTheOldSpans)
{
    // 8,192 spans: a thick one at the floor, then touching unit spans whose side attributes
    // alternate so that none joins; cutting the band 2..5 out of the floor span would make 8,193
    std::vector<CellSpan> full{span(0, 10)};
    // The counter ends at 8190, so the last span reaches 8201, the top checked below.
    for (int i = 0; full.size() < size_t(kMaxCellSpans); ++i)
        full.push_back(span(10 + i, 11 + i, 1, 2, static_cast<uint16_t>(1 + i % 2)));
    const auto got = merge(full, {2, 2}, {5, 5});
    ASSERT_EQ(got.size(), size_t(kMaxCellSpans));
    EXPECT_EQ(got[0].bottom, 0);
    EXPECT_EQ(got[0].top, 10);
    EXPECT_EQ(got.back().top, 10 + kMaxCellSpans - 1);
    // the pair behind the spans is gone: the merge consumed it
    std::vector<CellSpan> buffer(kMaxCellSpans);
    CellRecord hit{};
    gridGetCellStack(2, 3, buffer.data(), &hit);
    EXPECT_EQ(hit.link, 0u);
}

TEST_F(CellSpans, HitRecordShowsThroughTheHitOutput)
{
    const CellSpan one = span(0, 100);
    ASSERT_EQ(zmapStoreCellSpans(head(), 1, &one), 0);
    hangPair({300, 300}, {700, 700});
    std::vector<CellSpan> buffer(kMaxCellSpans);
    CellRecord hit{};
    // The waiting pair is not counted as a span, so the answer is 1. The hit output gets a link of
    // 1 as a sign that a pair is there, not the flagged number from the chain, together with A's
    // heights.
    EXPECT_EQ(gridGetCellStack(2, 3, buffer.data(), &hit), 1);
    EXPECT_EQ(hit.link, 1u);
    EXPECT_EQ(hit.span.bottom, 300);
}

} // namespace
