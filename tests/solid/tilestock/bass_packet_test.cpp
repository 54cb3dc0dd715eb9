// Bar packets: ordering, edge lists and their mending, the merge into height intervals,
// interpolation, and the emission of board bars under the chain rules.
#include <gtest/gtest.h>

#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_packet.h"
#include "tilestock/board_bars.h"

namespace {

// Builds one end of an item. The same normalZ goes into bytes 2 and 5 of the bar and the other
// bytes stay 0; a negative value is stored as its unsigned byte, so readers must cast back to
// int8_t, as the interpolation test does.
BassPacketEnd End(int32_t z, int32_t position, uint8_t flags, int8_t normalZ = 0)
{
    BassPacketEnd e{};
    e.z = z;
    e.position = position;
    e.bar[2] = static_cast<uint8_t>(normalZ);
    e.bar[5] = static_cast<uint8_t>(normalZ);
    e.flags = flags;
    return e;
}

// The Z range is taken from a.z for the low side and b.z for the high side, so each item must be
// written with its lower end first. BuildBoardBars is handed a band to compare with, and a
// reversed item would give the cell a wrong range.
BassPacketCell CellOf(std::vector<BassPacketItem> items)
{
    BassPacketCell cell;
    for (const BassPacketItem& item : items) {
        cell.items.push_back(item);
        cell.lowZ = std::min(cell.lowZ, item.a.z);
        cell.highZ = std::max(cell.highZ, item.b.z);
    }
    return cell;
}

// An end flagged X belongs to the X board, and one without it to the Y board, as the two pushes in
// the next test show.
constexpr uint8_t X = kBarXBoard;
constexpr uint8_t G = kBarSign;

TEST(BassPacket, CellsByBoardAndWindow)
{
    BassPacket packet;
    BassResizeCellLists(packet.xCells, 12);
    BassResizeCellLists(packet.yCells, 12);
    const uint8_t bar[8] = {};
    packet.Push(5, 10, 0, bar, X, 40, 1024, bar, X);
    packet.Push(5, 3, 0, bar, 0, 20, 1024, bar, 0);
    EXPECT_EQ(packet.XCell(5).items.size(), 1u);
    EXPECT_EQ(packet.XCell(5).lowZ, 10);
    EXPECT_EQ(packet.YCell(5).highZ, 20);
    EXPECT_FALSE(packet.IsEmpty(5));
    packet.ClearCell(5);
    EXPECT_TRUE(packet.IsEmpty(5));
    EXPECT_EQ(packet.XCell(5).lowZ, static_cast<int32_t>(kBassZMax));
    // A window of stride 3 at column 1, row 2: cell 5 is (row 1, column 1) of the window.
    packet.stride = 3;
    // With these offsets the expected index is 1 + 3 * 3 + 1 = 11, the last of the twelve lists
    // sized above; a larger offset would need longer lists.
    packet.columnOffset = 1;
    packet.rowOffset = 2;
    packet.Push(5, 1, 0, bar, X, 2, 0, bar, X);
    EXPECT_EQ(packet.xCells[1 + (2 + 1) * 3 + 1].items.size(), 1u);
}

TEST(BassPacket, CellOutsideTheBandIsLeftAlone)
{
    // The cell starts at Z 100, one unit above the band's top of 99. Skipping it counts as success
    // (0), and the bar already in the output must survive, so the output may not be cleared before
    // the band check.
    BassPacketCell cell = CellOf({{End(100, 0, X | G), End(200, 1024, X)}});
    BassBoardWork work;
    BassBarVector out;
    out.push_back(Bar(5, 5, X | kBarUpperSolid));
    EXPECT_EQ(BassPacket::BuildBoardBars(cell, work, 0, 99, out), 0);
    EXPECT_EQ(out.size(), 1u);
}

TEST(BassPacket, EdgeListsAndMerge)
{
    // A single item from the start edge (sign set) to the far end (sign clear): both in L.
    BassBoardWork work;
    BassPacketCell cell = CellOf({{End(10, 0, X | G), End(90, 1024, X)}});
    ASSERT_TRUE(BassCollectEdgeLists(cell, work));
    EXPECT_EQ(work.edgeL, (std::vector<int32_t>{10, 90}));
    EXPECT_TRUE(work.edgeU.empty());
    ASSERT_TRUE(BassMergeEdgeIntervals(work));
    ASSERT_EQ(work.intervals.size(), 1u);
    EXPECT_EQ(work.intervals[0].kind, kIntervalStartEdge);

    // L covers 10 to 50 and U 30 to 70, which gives L alone (kind 1) to 30, both (3) to 50 and U
    // alone (2) to 70. The pieces touch and form one run, so only its first and last carry a mark,
    // 1 and 2.
    work.edgeL = {10, 50};
    work.edgeU = {30, 70};
    ASSERT_TRUE(BassMergeEdgeIntervals(work));
    ASSERT_EQ(work.intervals.size(), 3u);
    const int32_t kinds[] = {1, 3, 2}, from[] = {10, 30, 50}, marks[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(work.intervals[i].kind, kinds[i]);
        EXPECT_EQ(work.intervals[i].zFrom, from[i]);
        EXPECT_EQ(work.intervals[i].marks, marks[i]);
    }

    // Heights are clipped to the valid range: the pair -5 to 0 vanishes, and the end at 0x200010
    // is pulled back to 0x1FFFFF.
    work.edgeL = {-5, 0, 0x1FFFF0, 0x200010};
    work.edgeU = {};
    ASSERT_TRUE(BassMergeEdgeIntervals(work));
    ASSERT_EQ(work.intervals.size(), 1u) << "an interval ending below 1 is dropped";
    EXPECT_EQ(work.intervals[0].zTo, 0x1FFFFF);

    // Heights are used in pairs, from and to, so an odd count cannot be merged.
    work.edgeL = {1, 2, 3};
    EXPECT_FALSE(BassMergeEdgeIntervals(work));
}

TEST(BassPacket, OddEdgeListIsMendedByAnEndOneUnitOff)
{
    // Start-edge heights 10 (rising), 60 (rising), 80 (falling): the second rise shows the
    // missing fall, which the end at position 1 of the item between them supplies.
    BassPacketCell cell = CellOf({{End(10, 0, X | G, 127), End(50, 500, X | G)},
                                  {End(20, 1, X | G, -127), End(40, 300, X | G)},
                                  {End(60, 0, X | G, 127), End(70, 500, X | G)},
                                  {End(80, 0, X | G, -127), End(90, 500, X | G)}});
    BassBoardWork work;
    // Only the ends at 10, 60 and 80 lie on the start edge, an odd count. Moving the end at Z 20
    // from position 1 to 0 makes it four, so collecting again succeeds.
    EXPECT_FALSE(BassCollectEdgeLists(cell, work));
    ASSERT_TRUE(BassMendEdgeList(cell, false));
    EXPECT_EQ(cell.items[1].a.position, 0);
    EXPECT_TRUE(BassCollectEdgeLists(cell, work));

    // The only other end is at position 500, too far from the edge to stand in for the missing
    // one.
    BassPacketCell hopeless = CellOf({{End(10, 0, X | G, 127), End(50, 500, X | G)}});
    EXPECT_FALSE(BassMendEdgeList(hopeless, false));
}

TEST(BassPacket, InterpolationStaysOffTheEdges)
{
    struct Case {
        int32_t posA, posB, z;
        int32_t expected;
    };
    // Halfway up, 0 to 100 gives 50, and the item's own ends keep their exact positions. Between
    // them an edge position must not appear: 0 to 2 at Z 1 of 2000 would round to 0 but gives 1,
    // and 1024 to 0 gives 1023.
    for (Case c : {Case{0, 100, 1000, 50}, Case{0, 100, 0, 0}, Case{0, 100, 2000, 100}, Case{0, 2, 1, 1},
                   Case{1024, 0, 1, 1023}}) {
        BassPacketItem item{End(0, c.posA, X, 100), End(2000, c.posB, X, -100)};
        BassPacketEnd out = item.a;
        BassPacketInterpolate(item, c.z, out);
        EXPECT_EQ(out.position, c.expected) << c.posA << " " << c.posB << " " << c.z;
    }
    BassPacketItem item{End(0, 0, X, 100), End(10, 100, X, -100)};
    BassPacketEnd mid = item.a;
    BassPacketInterpolate(item, 5, mid);
    EXPECT_EQ(static_cast<int8_t>(mid.bar[2]), 0);
}

TEST(BassPacket, FullWidthIntervalGetsCapsOnly)
{
    BassBoardWork work;
    // The interval is set by hand, without collecting or merging, and the piece list stays empty.
    // Being both first and last of its run, it gets a bottom and a top cap, whose normals match
    // the cell's ends at those heights.
    work.intervals = {{kIntervalFullWidth, kIntervalRunFirst | kIntervalRunLast, 0, 0x1FFFFF}};
    BassPacketCell cell = CellOf({{End(0, 0, X | G, 127), End(0x1FFFFF, 0, X | G, -127)}});
    BassBarVector out;
    ASSERT_EQ(BassBoardEmitBars(work, cell, work.pieces, out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Z(), 0u);
    EXPECT_EQ(out[0].Position(), 1024);
    EXPECT_EQ(out[0].U[2], 127);
    EXPECT_EQ(out[0].Aux, X | kBarUpperSolid | 0x0a);
    EXPECT_EQ(out[1].Z(), 0x1FFFFFu);
    EXPECT_EQ(out[1].U[2], -127);
    EXPECT_EQ(out[1].Class(), kBarLowerSolid);
}

TEST(BassPacket, SlopedMaterialBoundaryBecomesOneChain)
{
    // Material at the start edge between Z 100 and 400, bounded by a slope out to 600.
    BassPacketCell cell = CellOf({{End(100, 0, X | G, 127), End(100, 600, X | G, 127)},
                                  {End(100, 600, X | G), End(400, 600, X | G)},
                                  {End(400, 600, X | G, -127), End(400, 0, X | G, -127)}});
    BassBoardWork work;
    BassBarVector out;
    ASSERT_EQ(BassPacket::BuildBoardBars(cell, work, 0, 0x1FFFFF, out), 0);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(BassCheckBoardBars(out), 0);
    EXPECT_EQ(out[0].Z(), 100u);
    EXPECT_EQ(out[out.size() - 1].Z(), 400u);
}

TEST(BassPacket, PieceWhoseEndsDisagreeInSignFails)
{
    // The first item has the sign bit at Z 10 but not at Z 90. The refusal shows as -1, unlike a
    // cell outside the band, which returns 0.
    BassPacketCell cell = CellOf({{End(10, 0, X | G), End(90, 500, X)}, {End(10, 1024, X), End(90, 1024, X)},
                                  {End(20, 0, X | G), End(30, 0, X | G)}});
    BassBoardWork work;
    BassBarVector out;
    EXPECT_EQ(BassPacket::BuildBoardBars(cell, work, 0, 0x1FFFFF, out), -1);
}

} // namespace
