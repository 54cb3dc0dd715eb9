// The stock object's work-file body: save, load and save again gives the same bytes for
// every body kind; damaged, truncated or foreign bodies are refused and leave no half-read
// stock; a failed save leaves the previous file as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_rvl.h"
#include "support/scratch_fixture.h"

namespace {

// Gives each test a fresh stock in its own scratch folder, while the two pool workers are started
// once and shared by the whole suite. The fixture owns stock_ and destroys it in TearDown, so
// tests free only the stocks they create themselves.
class StockBody : public ScratchFolder {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(2); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }

    void SetUp() override
    {
        ScratchFolder::SetUp();
        stock_ = MakeBoxStock(12, 8, 6);
        ASSERT_NE(stock_, nullptr);
        // The three coordinates differ and none is zero, so a lost or swapped position would show
        // after loading. 25.5 is exact in binary, which lets the tests compare it with EXPECT_EQ.
        txlSetStockSettingPos(stock_, txpos{100, -50, 25.5});
    }
    void TearDown() override
    {
        txlDestroyStock(stock_);
        ScratchFolder::TearDown();
    }

    // Temporary files a save left beside its target.
    size_t SaveLeftovers() const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root_))
            count += entry.path().filename().string()[0] == '.';
        return count;
    }

    TXLstock* stock_ = nullptr;
};

TEST_F(StockBody, SaveLoadSaveGivesIdenticalBytes)
{
    // kind selects the layout that is written, and word goes into the header text. txlLoadStock is
    // given no kind, so the two must agree for the body to be read back.
    struct Case {
        long kind;
        const char* word;
    };
    for (const Case c : {Case{kTxlStockBodyV2, "WORK_FILE2"}, Case{kTxlStockBodyLegacy, "WORK_FILE"}}) {
        SCOPED_TRACE(c.word);
        // Both flags are set to 1 so that a stored flag can be told from the 0 expected after
        // loading the newer body. facetsCurrent has no check of its own: if the legacy load
        // dropped it, the second file would differ from the first.
        stock_->facetsCurrent = 1;
        stock_->profileRequest = 1;
        const std::wstring first = Path("first.wrk"), second = Path("second.wrk");
        const std::string header = WorkFileHeader(c.word);
        ASSERT_EQ(txlSaveStock(stock_, first.c_str(), header.c_str(), c.kind), 0);
        TXLstock* loaded = txlCreateStock();
        ASSERT_EQ(txlLoadStock(loaded, first.c_str(), 0), 0);
        EXPECT_EQ(loaded->settingPos.x, 100);
        EXPECT_EQ(loaded->settingPos.z, 25.5);
        EXPECT_EQ(loaded->profile, nullptr); // none was saved
        EXPECT_NEAR(slVolumeBass(loaded->bass), slVolumeBass(stock_->bass), 1e-9);
        // Only the legacy body stores the two flags.
        EXPECT_EQ(loaded->profileRequest, c.kind == kTxlStockBodyLegacy ? 1 : 0);
        ASSERT_EQ(txlSaveStock(loaded, second.c_str(), header.c_str(), c.kind), 0);
        EXPECT_EQ(ReadBytes(first), ReadBytes(second));
        txlDestroyStock(loaded);
    }
    EXPECT_EQ(SaveLeftovers(), 0u);
}

TEST_F(StockBody, ProfileTravelsWithTheBody)
{
    stock_->profile = slCreateRvl();
    // The element comes from the library's heap and goes back through slFreeRvlForm, so it must
    // not be mixed with new and delete.
    tagRvlForms* form = slGetRvlFormHeap();
    form->start = txpos{0, 0, 0};
    form->end = txpos{5, 0, 0};
    form->kind = kRvlLine;
    stock_->profile->forms = form;
    const std::wstring path = Path("profile.wrk");
    ASSERT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
    TXLstock* loaded = txlCreateStock();
    ASSERT_EQ(txlLoadStock(loaded, path.c_str(), 0), 0);
    ASSERT_NE(loaded->profile, nullptr);
    EXPECT_EQ(slCountRvlForm(loaded->profile), 1);
    EXPECT_EQ(loaded->profile->forms->end.x, 5);
    txlDestroyStock(loaded);

    // A profile without elements cannot be written, and the file already there stays.
    const std::string before = ReadBytes(path);
    slFreeRvlForm(stock_->profile->forms);
    // The stock lives on until TearDown, so the pointer is cleared to keep the save and the later
    // destruction away from the freed element. The profile object itself stays, which is the case
    // wanted here: present but empty.
    stock_->profile->forms = nullptr;
    EXPECT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), kTxlErrArgument);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST_F(StockBody, ForeignHeadersAndKindsAreRefusedBeforeTheStockIsTouched)
{
    const std::wstring path = Path("foreign.wrk");
    struct Case {
        const char* name;
        std::string header;
        long expected;
    };
    const Case cases[] = {
        {"turning body", WorkFileHeader("WORK_FILE1"), kTxlErrBodyKind},
        {"unknown kind", WorkFileHeader("WORK_FILE3"), kTxlErrBodyKind},
        {"other word", WorkFileHeader("GRID_FILE"), kTxlErrBodyKind},
        {"not a work file", WorkFileHeader("WORK_FILE2", "SOME_OTHER_HEADER"), kTxlStockErrHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save takes the header text as given and succeeds even for an unknown word, so the
        // refusal has to come from the load. The body is the same valid one in each row, and just
        // the header varies.
        ASSERT_EQ(txlSaveStock(stock_, path.c_str(), c.header.c_str(), kTxlStockBodyV2), 0);
        // The target already holds a tile stock of its own. Finding the same pointer afterwards
        // shows that the refusal came before the old one was replaced, which an empty target could
        // not show.
        TXLstock* target = MakeBoxStock(8, 8, 8);
        SLbass* kept = target->bass;
        EXPECT_EQ(txlLoadStock(target, path.c_str(), 0), c.expected);
        EXPECT_EQ(target->bass, kept);
        txlDestroyStock(target);
    }
    // Legacy bodies carry record sizes that must match.
    ASSERT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader("WORK_FILE").c_str(), kTxlStockBodyLegacy), 0);
    std::string bytes = ReadBytes(path);
    // This is the first byte after the text header, where the legacy body begins. Changing it
    // leaves the header valid, so the load gets past the kind and fails on the sizes.
    bytes[kTxlStockHeaderBytes] = 49;
    WriteBytes(path, bytes);
    TXLstock* target = txlCreateStock();
    EXPECT_EQ(txlLoadStock(target, path.c_str(), 0), kTxlStockErrHeader);
    EXPECT_EQ(txlLoadStock(target, Path("missing.wrk").c_str(), 0), kTxlErrFileOpen);
    EXPECT_EQ(txlLoadStock(nullptr, path.c_str(), 0), kTxlErrArgument);
    txlDestroyStock(target);
}

TEST_F(StockBody, TruncatedBodiesAreRefusedAndLeaveNoHalfReadStock)
{
    const std::wstring path = Path("whole.wrk"), cut = Path("cut.wrk");
    ASSERT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
    const std::string whole = ReadBytes(path);
    // In the header, in the position, in the profile block, in the tile stock, one short.
    for (size_t size : {size_t{60}, size_t{140}, size_t{160}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(size);
        WriteBytes(cut, whole.substr(0, size));
        TXLstock* target = txlCreateStock();
        // Just the sign is checked, since the error code may depend on where the file ends. The
        // target starts empty, so null pointers afterwards mean that nothing read before the cut
        // was kept.
        EXPECT_LT(txlLoadStock(target, cut.c_str(), 0), 0);
        EXPECT_EQ(target->bass, nullptr);
        EXPECT_EQ(target->profile, nullptr);
        txlDestroyStock(target);
    }
}

// A short body whose tile-stock header names a grid of millions of tiles: the quick
// (header-only) read refuses it as the full read does, before forming the grid.
TEST_F(StockBody, HeaderNamingAGridTheFileCannotHoldIsRefusedByBothReads)
{
    const std::wstring path = Path("whole.wrk"), forged = Path("forged.wrk");
    ASSERT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
    std::string bytes = ReadBytes(path);
    const size_t lead = bytes.find("BASS_IOH_");
    // Without this stop, npos + 18 would wrap round and the copies below would write at a
    // meaningless offset.
    ASSERT_NE(lead, std::string::npos);
    const size_t header = lead + 18;
    const double formMax[3] = {1e4, 1e4, 6}, divisor = 10;
    // The three doubles fill bytes 852 to 875 of the header and the divisor follows at 876. memcpy
    // is used because these offsets need not be aligned for a double.
    std::memcpy(bytes.data() + header + 852, formMax, sizeof formMax);
    std::memcpy(bytes.data() + header + 876, &divisor, sizeof divisor);
    // The cut keeps lead + 1014 bytes. The patched fields end at lead + 18 + 884 = lead + 902, so
    // they survive it and the load sees the forged size.
    WriteBytes(forged, bytes.substr(0, lead + 950 + 64));
    for (wchar_t light : {L'\0', L'\1'}) {
        SCOPED_TRACE(static_cast<int>(light));
        TXLstock* target = txlCreateStock();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_LT(txlLoadStock(target, forged.c_str(), light), 0);
        // The time limit catches a load that refuses the file but first spends its time on
        // building the huge grid.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(target->bass, nullptr);
        txlDestroyStock(target);
    }
}

TEST_F(StockBody, FailedSavesLeaveThePreviousFile)
{
    const std::wstring path = Path("kept.wrk");
    ASSERT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
    const std::string before = ReadBytes(path);

    TXLstock* noBass = txlCreateStock();
    // A newly created stock has no tile stock yet, so there is no body to write.
    EXPECT_LT(txlSaveStock(noBass, path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
    EXPECT_EQ(txlSaveStock(stock_, path.c_str(), WorkFileHeader().c_str(), 3), kTxlErrBodyKind);
    EXPECT_EQ(txlSaveStock(nullptr, path.c_str(), nullptr, kTxlStockBodyV2), kTxlErrArgument);
    // One comparison covers the three refused saves above, as they all name the same existing
    // file.
    EXPECT_EQ(ReadBytes(path), before);
    // The header is null here too, yet the expected code is the one for a file that cannot be
    // opened, because the folder does not exist.
    EXPECT_EQ(txlSaveStock(stock_, Path("no/such/folder.wrk").c_str(), nullptr, kTxlStockBodyV2), kTxlErrFileOpen);
    EXPECT_EQ(SaveLeftovers(), 0u);
    txlDestroyStock(noBass);
}

} // namespace
