// Board and packet dump texts (lines, ranges, the board check of a rebuilt packet), the tile
// split, the outline iterator and the element dump text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sl_bass_debug.h"
#include "solid/tilestock/bass_test_util.h"
#include "support/scratch_folder.h"
#include "tilestock/bass_board_boolean.h"
#include "tilestock/bass_dumps.h"
#include "tilestock/bass_element_iterator.h"
#include "tilestock/bass_raster.h"
#include "tilestock/board_bars.h"

namespace {

// Checks the text forms of tile boards against hand-made bars. The dump tests write into a scratch
// folder and feed the board writer's output, or the files rebuilt from a packet text, to the board
// reader. The board check, tile split, element walk and element text are tested in memory, mostly
// on a freshly formed stock. The packet recorder tests at the end depend on a debug folder that
// must be set before recording and cleared afterwards.
class BassDumps : public ::testing::Test {
protected:
    std::wstring Write(const wchar_t* name, const std::string& text)
    {
        const std::wstring path = folder_.file(name);
        writeBytes(path, text);
        return path;
    }
    TempFolder folder_;
};

TEST_F(BassDumps, BarLineIsWrittenAndReadBack)
{
    BassBar bar{};
    bar.SetWord(512, 1000);
    // 0x98 is X board 0x80, lower solid 0x10 and sign 0x08. The text line has no board field, so
    // the reader itself supplies the X board bit expected back.
    bar.Aux = 0x98;
    bar.L[2] = bar.U[2] = 127;
    const std::wstring path = folder_.file(L"board.txt");
    ASSERT_EQ(BassWriteBoardDump(&bar, &bar + 1, path), 0);
    EXPECT_EQ(readBytes(path), "512,1000,-,S,Low,0,0,127,0,0,127\n");
    BassBarVector back;
    ASSERT_EQ(BassReadBoardDump(back, path), 0);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Aux, 0x98);
    EXPECT_EQ(back[0].BZ, bar.BZ);
    EXPECT_EQ(back[0].L[2], 127);
    EXPECT_EQ(back[0].U[2], 127);
}

TEST_F(BassDumps, LinesOutOfRangeOrShortOfFieldsAreRefused)
{
    const std::wstring path = Write(L"bad.txt",
                                    "2048,10,+,S,Up,0,0,0,0,0,0\n"      // position beyond the board
                                    "10,2097152,+,S,Up,0,0,0,0,0,0\n"   // Z beyond 21 bits
                                    "10,20,+,S,Up,0,0,0\n"              // too few fields
                                    "10,20,+,S,Up,0,0,200,0,0,0\n"      // no byte
                                    "x,20,+,S,Up,0,0,0,0,0,0\n"         // no number
                                    "1025,2097151,+,W,Up,-128,0,0,0,0,127\n");
    // A refused line does not stop the reader: the sixth line is stored although the result is -1.
    // It sits on the limits, with 2097151 as the largest 21-bit Z and -128 and 127 as the ends of
    // a signed byte.
    BassBarVector bars;
    EXPECT_EQ(BassReadBoardDump(bars, path), -1);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Position(), 1025);
    EXPECT_EQ(bars[0].Z(), 0x1FFFFFu);
    EXPECT_EQ(BassReadBoardDump(bars, folder_.file(L"missing.txt")), -1);
}

TEST_F(BassDumps, BoardLineFormatterWritesTheGivenMiddle)
{
    const int8_t lower[3] = {-1, 2, -3}, upper[3] = {4, -5, 6};
    EXPECT_EQ(BassFormatBoardLine(7, 8, L"+,W,UpLow", lower, upper), L"7,8,+,W,UpLow,-1,2,-3,4,-5,6\n");
}

TEST_F(BassDumps, PacketDumpRebuildsBoardsOrGivesTheBrokenRule)
{
    // One X item: a full-width piece from Z 100 to 500; the Y section holds nothing.
    const std::wstring packet = Write(L"packet.txt", "header\n### X ###\n1024,100,-,Up,0,0,-127,0,0,-127\n"
                                                     "1024,500,-,Low,0,0,127,0,0,127\n\n### Y ###\n");
    const std::wstring x = folder_.file(L"x.txt"), y = folder_.file(L"y.txt");
    // Packet lines have ten fields, one fewer than board lines, as they lack the S or W. A board
    // without bars still gets its file, holding just the word empty.
    const int status = slBuildBassPacketFromDump(packet.c_str(), x.c_str(), y.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(y), "empty\n");
    BassBarVector bars;
    if (readBytes(x) != "empty\n") {
        ASSERT_EQ(BassReadBoardDump(bars, x), 0);
        EXPECT_EQ(BassCheckBoardBars(bars), 0);
    }
    // A packet file that does not exist counts as one without items, so the result is 0 and the X
    // file left by the first call is overwritten. A null name fails instead.
    EXPECT_EQ(slBuildBassPacketFromDump(folder_.file(L"none.txt").c_str(), x.c_str(), y.c_str()), 0);
    EXPECT_EQ(readBytes(x), "empty\n");
    EXPECT_EQ(slBuildBassPacketFromDump(nullptr, x.c_str(), y.c_str()), -1);
}

TEST(BassBoardCheck, CodesOfTheBrokenRule)
{
    // A chain runs from an upper-solid bar to a lower-solid one, and 0x30, with both bits, is a
    // bar in between. The same bad start gives 21 with the X board bit and 61 without it.
    const struct {
        const char* what;
        std::vector<BassBar> bars;
        int code;
    } cases[] = {
        {"X board opened by an end bar", {Bar(1024, 10, kBarXBoard | kBarLowerSolid)}, 21},
        {"Y board opened by an end bar", {Bar(1024, 10, kBarLowerSolid)}, 61},
        {"last bar a middle bar", {Bar(1024, 10, kBarXBoard | kBarUpperSolid), Bar(1024, 20, kBarXBoard | 0x30)}, 99},
        {"no material flag", {Bar(1024, 10, kBarXBoard)}, 98},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BassCheckBars(c.bars.data(), c.bars.data() + c.bars.size()), c.code) << c.what;
}

TEST(BassTileSplit, XBoardBarsFirstThenYBoardBars)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    ASSERT_TRUE(stock->pTiles->pStore);
    std::vector<BassBar> bars = SolidColumn(10, 20, true);
    for (const BassBar& b : SolidColumn(30, 40, false))
        bars.push_back(b);
    // This bar opens a chain that nothing closes; the split still stores it, so the Y board gets
    // three bars.
    bars.push_back(Bar(0, 50, kBarUpperSolid));
    BassSplitTileBars(*stock->pTiles->pStore, 1, bars.data(), bars.data() + bars.size());
    EXPECT_EQ(BassBoard(stock.get(), 0, 1)->size(), 2u);
    EXPECT_EQ(BassBoard(stock.get(), 1, 1)->size(), 3u);
    // Passing just the two X bars takes the Y board from three bars to none: a split replaces old
    // content, also when the board gets nothing.
    BassSplitTileBars(*stock->pTiles->pStore, 1, bars.data(), bars.data() + 2);
    EXPECT_EQ(BassBoard(stock.get(), 1, 1)->size(), 0u);
}

TEST(BassElements, ChainYieldsBottomSideAndTop)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    Fill(*BassBoard(stock.get(), 0, 1),
         {Bar(300, 100, kBarXBoard | kBarUpperSolid | kBarSign), Bar(300, 500, kBarXBoard | kBarLowerSolid | kBarSign)});
    BassBoard(stock.get(), 1, 1)->clear();
    BassElementIterator it;
    ASSERT_TRUE(it.Start(stock.get(), 1));
    ASSERT_TRUE(it.Next());
    // One position unit is a 1024th of the tile size and one Z unit is dZStep, so position 300 and
    // Z 500 put the upper corner at x0 + 300 * u, z0 + 500 * dz.
    const double u = stock->dTileSize / 1024, dz = stock->pTiles->dZStep;
    const double x0 = it.boardStartX, y0 = it.boardStartY, z0 = it.originZ;
    std::vector<std::pair<txpos, txpos>> segments;
    // BassElementNextSegment works out the next segment from the current type and the element's
    // flags, and gives 0 after the last. Neighbours share a point, so the outline runs out along
    // the bottom, up the side and back along the top.
    for (int32_t type = it.segmentType; type != 0; type = BassElementNextSegment(type, it.segmentFlags)) {
        if (type == kBassSegmentBottom)
            segments.push_back({it.point0, it.point1});
        if (type == kBassSegmentSide)
            segments.push_back({it.point1, it.point2});
        if (type == kBassSegmentTop)
            segments.push_back({it.point2, it.point3});
    }
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_NEAR(segments[0].first.x, x0, 1e-12);
    EXPECT_NEAR(segments[0].second.x, x0 + 300 * u, 1e-12);
    EXPECT_NEAR(segments[0].second.y, y0, 1e-12);
    EXPECT_NEAR(segments[1].second.z, z0 + 500 * dz, 1e-9);
    EXPECT_NEAR(segments[2].second.x, x0, 1e-12);
    EXPECT_FALSE(it.Next());
}

TEST(BassElements, FullWidthPairsHaveNoSideAndTheYBoardFollows)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    Fill(*BassBoard(stock.get(), 0, 1), SolidColumn(10, 20, true));
    Fill(*BassBoard(stock.get(), 1, 1),
         {Bar(200, 10, kBarUpperSolid), Bar(200, 20, kBarLowerSolid)});
    BassElementIterator it;
    ASSERT_TRUE(it.Start(stock.get(), 1));
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.segmentFlags & kBassSegmentSide, 0);
    ASSERT_TRUE(it.Next());
    EXPECT_NE(it.segmentFlags & kBassSegmentSide, 0);
    EXPECT_NEAR(it.point1.x, it.boardStartX, 1e-12); // on the Y board
    EXPECT_FALSE(it.Next());

    BassElementIterator empty;
    BassBoard(stock.get(), 0, 2)->clear();
    BassBoard(stock.get(), 1, 2)->clear();
    // Start succeeds on a tile with two empty boards; the first Next tells that there is nothing
    // to walk.
    ASSERT_TRUE(empty.Start(stock.get(), 2));
    EXPECT_FALSE(empty.Next());
}

TEST(BassElementText, HeaderLinesAndBadTiles)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    BassBar sign = Bar(5, 6, kBarXBoard | kBarUpperSolid | kBarSign);
    sign.L[0] = -127;
    Fill(*BassBoard(stock.get(), 0, 1), {sign, Bar(5, 9, kBarXBoard | kBarLowerSolid | kBarWall)});
    BassBoard(stock.get(), 1, 1)->clear();
    wchar_t text[4096];
    // Tile numbers start at 1 and run along a row, so number 0 works out as column -1, row 0, the
    // pair printed before the message.
    EXPECT_EQ(slDumpBassElmTxt(stock.get(), 0, 0, 0, text, 4096, 1), -1);
    std::wstring s = text;
    EXPECT_NE(s.find(L"X= -1 ( 0xffffffff ) Y= 0 ( 0x0 )"), std::wstring::npos) << s;
    EXPECT_EQ(s.substr(s.size() - 14), L"Invalid TileNo");

    // With -1 as the number, the column and row that follow choose the tile: 1, 0 is tile 2, which
    // has no bars.
    EXPECT_EQ(slDumpBassElmTxt(stock.get(), -1, 1, 0, text, 4096, 1), 0);
    EXPECT_EQ(std::wstring(text), L"Empty Tile");

    ASSERT_EQ(slDumpBassElmTxt(stock.get(), -1, 0, 0, text, 4096, 1), 2);
    s = text;
    EXPECT_EQ(s.rfind(L"  0: L(-1.00  0.00 -1.00)", 0), 0u) << s;
    EXPECT_NE(s.find(L"=( 3, 4,X,Off,Up,-,s) (005, 000006)"), std::wstring::npos) << s;

    // This form prints each normal byte widened to 32 bits, so -127 becomes ffffff81 and 0 stays
    // 00. Aux a8 is 0x80 + 0x20 + 0x08 (X board, upper solid, sign); 94 is 0x80 + 0x10 + 0x04 (X
    // board, lower solid, wall).
    ASSERT_EQ(slDumpBassElmTxt(stock.get(), -1, 0, 0, text, 4096, 2), 2);
    s = text;
    EXPECT_EQ(s.rfind(L" 0:L=ffffff8100ffffff81", 0), 0u) << s;
    EXPECT_NE(s.find(L"Aux=a8(X\u677F,\u76F4,Up   ,Ms  )"), std::wstring::npos) << s;
    EXPECT_NE(s.find(L"Aux=94(X\u677F,\u76F4,Low  ,Ps),W)"), std::wstring::npos) << s;
    EXPECT_NE(s.find(L"Lijk(-127,0,-127)"), std::wstring::npos) << s;

    // Ten characters hold nine and the terminator. The result still counts the tile's two bars, so
    // it does not show the cut.
    EXPECT_EQ(slDumpBassElmTxt(stock.get(), 1, 0, 0, text, 10, 1), 2);
    EXPECT_EQ(std::wstring(text).size(), 9u);
}

} // namespace

namespace {

class PacketDebugFiles : public ::testing::Test {
protected:
    void SetUp() override { slSetBassDebugFolder(folder_.folder().c_str()); }
    // The debug folder is not tied to a stock or a test, so leaving it set would send later
    // recordings into this test's scratch folder.
    void TearDown() override { slSetBassDebugFolder(nullptr); }
    TempFolder folder_;
};

struct InfoDeleter {
    void operator()(tagDbgShowPacketInfo* i) const { slDbgDestroyPacketInfo(i); }
};
using InfoPtr = std::unique_ptr<tagDbgShowPacketInfo, InfoDeleter>;

TEST_F(PacketDebugFiles, TwoRecordedPairsReadBackNewestFirst)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const int tile = stock->pTiles->nTileCntX + 2; // column 1, row 1
    int z[4] = {100, 200, 300, 400}, position[4] = {10, 20, 30, 1024};
    tagNrm8x2s entries[4]{};
    entries[0].flags = entries[1].flags = kBarXBoard;
    entries[2].flags = entries[3].flags = kBarXBoard | kBarSign;
    entries[0].n1[2] = 127;
    entries[0].n2[0] = -5;
    // The third argument is the index of the pair's first end, so the calls record ends 0 and 1,
    // then 2 and 3. The second call adds to the file without a new header.
    ASSERT_EQ(slDbgOutputPacket(stock.get(), tile, 0, z, position, entries, nullptr, nullptr), 0);
    ASSERT_EQ(slDbgOutputPacket(stock.get(), tile, 2, z, position, entries, nullptr, nullptr), 0);
    const std::wstring path = folder_.file(std::to_wstring(tile) + L"_1_1_Dbg_ShowPacket.txt");
    const std::string text = readBytes(path);
    size_t lines = 0, headers = 0;
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    for (size_t at = 0; (at = text.find('>', at)) != std::string::npos; ++at)
        ++headers;
    EXPECT_EQ(lines, 5u);
    EXPECT_EQ(headers, 1u);
    // After the flags, 128 for the X board, n2 is written before n1, so the -5 of n2[0] comes
    // ahead of the 127 of n1[2].
    EXPECT_NE(text.find("\n100,10,0,0,128,-5,0,0,0,0,127\n"), std::string::npos) << text;

    InfoPtr info(slDbgInputPacket(path.c_str()));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->tile, tile);
    EXPECT_EQ(info->column, 1);
    EXPECT_EQ(info->selectedBoard, 255);
    ASSERT_NE(info->xPairs, nullptr);
    EXPECT_EQ(info->xPairs->z, 300); // the second pair leads
    EXPECT_EQ(info->xPairs->next->position, 1024);
    // Each pair goes to the head of the list but keeps its inner order: Z 300, 400, then 100, 200.
    EXPECT_EQ(info->xPairs->next->next->z, 100);
    EXPECT_EQ(static_cast<int8_t>(info->xPairs->next->next->bytes[3]), -5);
    EXPECT_EQ(info->yPairs, nullptr);
    info->options = 0;
    EXPECT_EQ(slDbgShowPacketInfo(info.get()), 0);
    EXPECT_EQ(slDbgShowPacketInfo(nullptr), -1);
}

TEST_F(PacketDebugFiles, NamesWithoutNumbersAndUnsetFolderGiveNothing)
{
    const std::wstring bad = folder_.file(L"tile_1_1_Dbg_ShowPacket.txt");
    writeBytes(bad, "100,10,0,0,128,0,0,0,0,0,127\n100,10,0,0,128,0,0,0,0,0,127\n");
    // The lines have all eleven fields, but the name begins with a word where the tile number
    // belongs.
    EXPECT_EQ(slDbgInputPacket(bad.c_str()), nullptr);
    const std::wstring shortLine = folder_.file(L"3_1_1_Dbg_ShowPacket.txt");
    writeBytes(shortLine, "100,10,0\n");
    EXPECT_EQ(slDbgInputPacket(shortLine.c_str()), nullptr);
    EXPECT_EQ(slDbgInputPacket(nullptr), nullptr);

    slSetBassDebugFolder(nullptr);
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    int z[2] = {1, 2}, position[2] = {3, 4};
    tagNrm8x2s entries[2]{};
    EXPECT_EQ(slDbgOutputPacket(stock.get(), 1, 0, z, position, entries, nullptr, nullptr), -1);
}

} // namespace
