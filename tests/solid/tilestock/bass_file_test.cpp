// Tile stock files: round trips of every form, colour packing, tag and generation checks,
// append at an offset, and refusal of truncated or malformed bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "plat_files.h"
#include "plat_text.h"
#include "solid/tilestock/bass_test_util.h"

namespace {

// Writes tile stocks to one temporary file, reads them back into a new stock and compares grid,
// bars and origins. Most tests start from the same sample stock, whose single occupied tile has a
// known place in the file, so sizes and byte offsets can be worked out by hand. The refusal tests
// for damaged files write a good file, keep its bytes as a string, change or shorten a copy, and
// put that back before the next read. The file is created before a test and removed after it.
class BassFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wstring folder;
        ASSERT_TRUE(platTempFolder(&folder));
        ASSERT_TRUE(platMakeTempFile(folder, L"bass-test-", &path));
    }
    void TearDown() override { platRemoveFile(path.c_str()); }

    std::string Bytes() const
    {
        // Binary mode keeps the bytes as they are on platforms that translate line ends; the sizes
        // and offsets below depend on it.
        std::ifstream in(platToUtf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void SetBytes(const std::string& bytes) const
    {
        std::ofstream out(platToUtf8(path), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A coarse stock (about 1900 tiles) whose tile 7 holds a 3-bar X chain (with a colour and attributes that
    // only the 20-byte records keep) and a 2-bar Y chain.
    BassPtr SampleStock() const
    {
        BassPtr stock(slCreateBass());
        slSetBassItems(stock.get(), 1, 0.1);
        txpos min{0, 0, 0}, max{2, 1.5, 3};
        slFormBass(stock.get(), &min, &max);
        BassBar x1 = Bar(300, 10, kBarXBoard | kBarUpperSolid | kBarSign);
        x1.CU = 13;
        x1.AttrL = 5;
        x1.AttrU = 6;
        Fill(*BassBoard(stock.get(), 0, 7), {x1, Bar(400, 20, kBarXBoard | kBarClassMask | kBarSign),
                                             Bar(300, 30, kBarXBoard | kBarLowerSolid | kBarSign)});
        Fill(*BassBoard(stock.get(), 1, 7), SolidColumn(0, 40, false));
        stock->BodyOriginInWorld = {1, 2, 3};
        return stock;
    }

    std::wstring path;
};

TEST_F(BassFileTest, VersionTwoRoundTripKeepsEveryByte)
{
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV2), 0);
    BassPtr back(slCreateBass());
    int end = 0;
    ASSERT_EQ(slReadFileBass(path.c_str(), 0, &end, back.get(), 0, 0), 0);
    // The end position comes back as the offset just past the body, here the file size, as nothing
    // follows.
    EXPECT_EQ(end, static_cast<int>(Bytes().size()));
    ASSERT_EQ(back->pTiles->nTileCount, stock->pTiles->nTileCount);
    for (int set = 0; set < 2; ++set) {
        for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t) {
            const BassBarVector& a = *BassBoard(stock.get(), set, t);
            const BassBarVector& b = *BassBoard(back.get(), set, t);
            ASSERT_EQ(a.size(), b.size()) << t;
            // An empty board has nothing to compare, and its begin pointer may be null, which
            // memcmp does not accept.
            if (!a.empty()) {
                EXPECT_EQ(0, std::memcmp(a.begin(), b.begin(), a.size() * sizeof(BassBar))) << t;
            }
        }
    }
    EXPECT_EQ(back->BodyOriginInWorld.y, 2);
    // The body origin was set to x = 1, so the reader has to add that to the stock's origin in the
    // body to get its origin in the world.
    EXPECT_EQ(back->BassOriginInWorld.x, stock->BassOriginInBody.x + 1);
}

TEST_F(BassFileTest, ShortRecordsPackColoursAndDropAttributes)
{
    for (long form : {kBassFileClassic, kBassFileHeadedV1}) {
        BassPtr stock = SampleStock();
        ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, form), 0);
        BassPtr back(slCreateBass());
        ASSERT_EQ(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 0), 0) << form;
        const BassBarVector& x = *BassBoard(back.get(), 0, 7);
        ASSERT_EQ(x.size(), 3u);
        EXPECT_EQ(x[0].CU, 0) << "colour 13 does not fit four bits";
        EXPECT_EQ(x[0].CL, 3);
        // Attributes have no room in the 16-byte records: AttrU was 6 and reads 0, while the
        // position and Z word of the next bar comes back unchanged.
        EXPECT_EQ(x[0].AttrU, 0);
        EXPECT_EQ(x[1].BZ, (*BassBoard(stock.get(), 0, 7))[1].BZ);
        EXPECT_EQ(BassBoard(back.get(), 1, 7)->size(), 2u);
    }
}

TEST_F(BassFileTest, LayoutOfHeadersAndRecords)
{
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV1), 0);
    std::string bytes = Bytes();
    // The length argument keeps the closing zero byte, which a plain literal would lose: 17
    // characters and the zero make the 18 bytes ahead of the body tag.
    EXPECT_EQ(bytes.substr(0, 18), std::string("BASS_IOH_00000001\0", 18));
    EXPECT_EQ(bytes.substr(18, 12), "BASS20050923");
    const size_t tiles = stock->pTiles->nTileCount;
    // An empty tile takes one record and tile 7 takes five, three X bars and two Y bars, hence
    // tiles - 1 + 5 records of 16 bytes after a 950-byte header. The more flag is a record's first
    // byte and marks the end of the tile, not of a board, so it stays 1 from the last X bar to the
    // first Y bar.
    EXPECT_EQ(bytes.size(), 950 + (tiles - 1 + 5) * 16);
    // Tile 7's five records follow the six empty ones; their more flags read 1, 1, 1, 1, 0.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(bytes[950 + (6 + r) * 16], r < 4 ? 1 : 0) << r;

    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileClassic), 0);
    bytes = Bytes();
    // The classic form has no 18-byte prefix, and its 12-byte tag field holds eleven characters
    // and a zero.
    EXPECT_EQ(bytes.substr(0, 12), std::string("BASS2005092\0", 12));
    EXPECT_EQ(bytes.size(), 9552 + (tiles - 1 + 5) * 16);
}

TEST_F(BassFileTest, BodyAppendedAfterOtherDataIsReadAtItsOffset)
{
    SetBytes("leading data of another format");
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenAppend, kBassFileHeadedV2), 0);
    EXPECT_EQ(Bytes().substr(0, 7), "leading");
    BassPtr back(slCreateBass());
    // 30 is the length of the leading text, so reading starts at the appended header.
    EXPECT_EQ(slReadFileBass(path.c_str(), 30, nullptr, back.get(), 0, 0), 0);
    EXPECT_EQ(BassBoard(back.get(), 0, 7)->size(), 3u);
}

TEST_F(BassFileTest, HeaderOnlyRestoresTheGridWithoutBars)
{
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV1), 0);
    BassPtr back(slCreateBass());
    // The last argument asks for the header alone: the grid is sized and the boards stay empty,
    // though tile 7 has records in the file.
    ASSERT_EQ(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 1), 0);
    EXPECT_EQ(back->pTiles->nTileCntX, stock->pTiles->nTileCntX);
    EXPECT_TRUE(BassBoard(back.get(), 0, 7)->empty());
}

TEST_F(BassFileTest, WriterRefusesWhatItCannotWrite)
{
    BassPtr stock = SampleStock();
    SetBytes("keep me");
    EXPECT_EQ(slWriteFileBass(path.c_str(), nullptr, kBassOpenCreate, 1), -1);
    EXPECT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, 3), -1);
    EXPECT_EQ(Bytes(), "keep me") << "an unknown form must not truncate the file";
    // Bad arguments give -1; a file that cannot be opened gives -7, in create and in append mode.
    EXPECT_EQ(slWriteFileBass(L"/nonexistent-folder/x.bass", stock.get(), kBassOpenCreate, 1), -7);
    EXPECT_EQ(slWriteFileBass(L"/nonexistent-folder/x.bass", stock.get(), kBassOpenAppend, 1), -7);
}

TEST_F(BassFileTest, TagAndGenerationAreChecked)
{
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV1), 0);
    const std::string good = Bytes();
    struct Case {
        size_t at;
        std::string text;
        int expected;
    };
    // Offset 18 is the body tag and 22 its year digits: a later year is refused, an earlier one
    // accepted. Offset 9 is the version number behind BASS_IOH_, where 3 is refused.
    const Case cases[] = {{18, "BOSS", -13}, {22, "2006", -11}, {22, "2004", 0}, {9, "00000003", -9}};
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes.replace(c.at, c.text.size(), c.text);
        SetBytes(bytes);
        BassPtr back(slCreateBass());
        EXPECT_EQ(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 0), c.expected) << c.text;
    }
    BassPtr back(slCreateBass());
    EXPECT_EQ(slReadFileBass(L"/nonexistent-folder/x.bass", 0, nullptr, back.get(), 0, 0), -7);
    EXPECT_EQ(slReadFileBass(path.c_str(), 0, nullptr, nullptr, 0, 0), -1);
}

TEST_F(BassFileTest, TruncationAtAnyByteIsRefused)
{
    BassPtr stock = SampleStock();
    for (long form : {kBassFileClassic, kBassFileHeadedV1, kBassFileHeadedV2}) {
        ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, form), 0);
        const std::string full = Bytes();
        // Every byte around the header's end and of the last records, samples elsewhere.
        const size_t header = form == kBassFileClassic ? 9552 : 950;
        auto dense = [&](size_t size) {
            return size < 32 || (size + 40 > header && size < header + 40) || full.size() - size < 100;
        };
        // The step of 211 shares no factor with 16 or 20, so the spaced cuts fall at changing
        // places within a record. The full size itself is left out, as that file is valid.
        for (size_t size = 0; size < full.size(); size += dense(size) ? 1 : 211) {
            SetBytes(full.substr(0, size));
            BassPtr back(slCreateBass());
            ASSERT_LT(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 0), 0)
                << "form " << form << " cut at " << size;
        }
    }
}

TEST_F(BassFileTest, MalformedBodiesAreRefused)
{
    BassPtr stock = SampleStock();
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV2), 0);
    const std::string good = Bytes();
    // The six empty tiles ahead take one 20-byte record each, so this is 950 + 120 = 1070.
    const size_t firstBar = 950 + 6 * 20; // tile 7's first record
    struct Case {
        const char* name;
        size_t at;
        std::string bytes;
    };
    const double nan = std::nan("");
    const double huge = 1e300;
    // Byte 12 of a record holds the flags, and bytes 16 to 19 the position and Z word. 0x88 is X
    // board and sign without a solid bit; 0xa8 has upper solid as well and turns the middle bar
    // into a second chain start. The box offsets add the 18-byte prefix.
    const Case cases[] = {
        {"position beyond the far mark", firstBar + 16, std::string("\x0a\x00\x00\xff", 4)},
        {"chain start without solid flag", firstBar + 12, std::string("\x88", 1)},
        {"chain order broken", firstBar + 20 + 12, std::string("\xa8", 1)},
        {"box not a number", 18 + 828, std::string(reinterpret_cast<const char*>(&nan), 8)},
        {"box with billions of tiles", 18 + 852, std::string(reinterpret_cast<const char*>(&huge), 8)},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        SetBytes(bytes);
        BassPtr back(slCreateBass());
        EXPECT_EQ(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 0), -9) << c.name;
    }
}

TEST_F(BassFileTest, EmptyStockRoundTrip)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slWriteFileBass(path.c_str(), stock.get(), kBassOpenCreate, kBassFileHeadedV1), 0);
    // With no bars at all, each tile still writes one record.
    EXPECT_EQ(Bytes().size(), 950 + static_cast<size_t>(stock->pTiles->nTileCount) * 16);
    BassPtr back(slCreateBass());
    ASSERT_EQ(slReadFileBass(path.c_str(), 0, nullptr, back.get(), 0, 0), 0);
    EXPECT_EQ(slVolumeBass(back.get()), 0.0);
}

} // namespace
