// The turn-centre stock: its state, the B-rep kept in step with turning, and the work-file
// body with its refusals of foreign, damaged and truncated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "support/scratch_fixture.h"
#include "txl_cwj.h"
#include "sl_wireframe.h"
#include "txl_tcstock.h"
#include "txl_turn_compare.h"

namespace {

// A 24-sided polygon holds this share of its circumscribed circle's area.
const double kPolygonShare = 24.0 / (2 * kPi) * std::sin(2 * kPi / 24);

// Builds the 128-byte header as four 32-byte fields padded with blanks. The texts are copied
// without their terminators, and the last byte becomes the zero that ends the whole. A field may
// hold at most 32 characters, the last one 31.
std::string Header(const char* edition = "Dravik", const char* body = "WORK_FILE1")
{
    std::string header(128, ' ');
    const char* fields[4] = {"TARVEX_FILE_HEADER", edition, "27.0$", body};
    for (int i = 0; i < 4; ++i)
        std::memcpy(header.data() + 32 * i, fields[i], std::strlen(fields[i]));
    header[127] = '\0';
    return header;
}

// The Ø60 x 100 bar turned to Ø50 from z = 40 to 100, the new elements marked as turning
// marks them.
void TurnShoulder(TXLtcstock* s)
{
    // x is the radius and z the position along the axis. The copy goes into turnRvl alone; the
    // B-rep keeps its old shape until the next txlTCStockForMill, which is what the turning test
    // measures.
    tagRvls* turned = slCreateRvl();
    tagRvlAux plain{}, marked{};
    setTurnMark(marked.bytes, 1.0);
    const txpos pts[] = {{0, 0, 0}, {30, 0, 0}, {30, 0, 40}, {25, 0, 40}, {25, 0, 100}, {0, 0, 100}};
    // The modulo closes the outline from the last point back to the first. Elements 2 to 4 are
    // marked: the shoulder at z = 40, the new side at radius 25 and the end face, which now starts
    // at 25.
    for (int i = 0; i < 6; ++i) {
        const bool changed = i >= 2 && i <= 4;
        slPutRvlForm(&turned->forms, kRvlLine, pts[i], pts[(i + 1) % 6], txpos{}, 0, 0, changed ? marked : plain, 1);
    }
    slCopyRvl(s->turnRvl, turned);
    slDestroyRvl(turned);
}

// Every test starts from a bar of diameter 60 and length 100 that has a profile and no B-rep. The
// scratch folder is set up before the stock and taken down after it.
class TCStock : public ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        stock_ = txlCreateTCStock();
        ASSERT_EQ(txlBuildTCStockCylinder(stock_, 60, 60, 100, 3), 0);
    }
    void TearDown() override
    {
        txlDestroyTCStock(stock_);
        ScratchFolder::TearDown();
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failed save
    // is therefore reported, and the test goes on with the path.
    std::wstring Save(const std::string& name, const std::string& header = Header())
    {
        const std::wstring path = Path(name);
        EXPECT_EQ(txlSaveTCStock(stock_, path.c_str(), header.c_str()), 0);
        return path;
    }
    // Each call overwrites bytes.wrk and hands back the loader's status, so a test can feed many
    // damaged variants into one stock object.
    int LoadBytes(const std::string& bytes, TXLtcstock* into)
    {
        const std::wstring path = Path("bytes.wrk");
        WriteBytes(path, bytes);
        return txlLoadTCStock(into, path.c_str());
    }
    TXLtcstock* stock_ = nullptr;
};

TEST_F(TCStock, StatusFollowsTheSolidsItHolds)
{
    // The status is a set of bits, but a null stock gives the negative -1001, in which both low
    // bits are set as well (-1001 & 3 is 3). A caller must look at the sign before testing a flag.
    EXPECT_EQ(txlGetTCStockStatus(nullptr), -1001);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile);
    // Preparing for milling adds the B-rep and keeps the profile beside it.
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile | kTcsHasBrep);
    EXPECT_EQ(txlResetTCStock(stock_), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), 0);
    // Resetting null counts as success, unlike the other calls here, which answer null with -1001.
    EXPECT_EQ(txlResetTCStock(nullptr), 0);
    EXPECT_EQ(txlEnableTCStock(stock_, 3), -1001);
    EXPECT_EQ(txlDisableTCStock(nullptr, kTcsMilling), -1001);
}

TEST_F(TCStock, OnlyARealEccentricityChangeDropsTheProfiles)
{
    txlSetEccentricity(stock_, 1e-11);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile);
    // A change of 1e-11 is taken as none, while 0.5 discards the profiles. The new value is kept,
    // but the stock is empty until a profile is built again.
    txlSetEccentricity(stock_, 0.5);
    EXPECT_EQ(txlGetTCStockStatus(stock_), 0);
    EXPECT_DOUBLE_EQ(txlGetEccentricity(stock_), 0.5);
}

TEST_F(TCStock, SettingPositionMovesTheBrepByTheChange)
{
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    txpos min0{}, max0{}, min1{}, max1{};
    slMinMaxBrep(&min0, &max0, stock_->brep);
    txlSetSettingPos(stock_, txpos{5, 0, 20});
    // The repeated call must move nothing, since the solid is shifted by the difference between
    // the new and the stored position. Shifting by the position itself would end at z = 40 and x =
    // 10 instead of 20 and 5.
    txlSetSettingPos(stock_, txpos{5, 0, 20});
    slMinMaxBrep(&min1, &max1, stock_->brep);
    EXPECT_NEAR(min1.z - min0.z, 20, 1e-9);
    EXPECT_NEAR(max1.x - max0.x, 5, 1e-9);
}

TEST_F(TCStock, TurningSinceTheLastUpdateIsCutFromTheBrep)
{
    // The first call builds the B-rep from the uncut bar, and later calls cut it. It must come
    // before TurnShoulder, or there would be no whole bar to measure the removal against.
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    const double whole = slVolumeBrep(stock_->brep);
    EXPECT_NEAR(whole, kPolygonShare * kPi * 900 * 100, 0.01 * whole);
    // Nothing turned: nothing changes.
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    EXPECT_DOUBLE_EQ(slVolumeBrep(stock_->brep), whole);

    TurnShoulder(stock_);
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    const double removed = whole - slVolumeBrep(stock_->brep);
    // The ring between radius 30 and 25 over 60 of length: 275 * 60 * pi is about 51836, and the
    // polygon's share of that about 51246.
    const double expected = kPolygonShare * kPi * (900 - 625) * 60;
    EXPECT_NEAR(removed, expected, 0.02 * expected);

    // Back to turning: the profile is the B-rep's outline, without marks.
    ASSERT_EQ(txlTCStockForTurn(stock_, 0), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile | kTcsHasBrep);
    for (const tagRvlForms* f = stock_->turnRvl->forms; f; f = f->next)
        EXPECT_EQ(turnMark(f->aux.bytes), 0.0);
    // Equal element counts show that the base profile was renewed together with the turned one.
    EXPECT_EQ(slCountRvlForm(stock_->baseRvl), slCountRvlForm(stock_->turnRvl));
}

TEST_F(TCStock, DefinitionBuildsTheProfileAndABrepOnlyForShapesThatAreNotRound)
{
    tagCwjDef bar{};
    bar.code = 8706;
    bar.params[0] = 40;
    bar.params[1] = 80;
    // The build replaces the fixture's bar. The new profile holds pi * 20 * 20 * 80, about 100531,
    // with no polygon share, because a profile stands for the true round body.
    ASSERT_EQ(txlBuildCwjTCStock(stock_, &bar), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile);
    EXPECT_NEAR(slVolumeRvl(stock_->turnRvl), kPi * 400 * 80, 1);

    tagCwjDef prism{};
    prism.code = 9732;
    prism.params[0] = 40;
    prism.params[1] = 30;
    prism.params[2] = 6;
    ASSERT_EQ(txlBuildCwjTCStock(stock_, &prism), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile | kTcsHasBrep);
    // With milling disabled the same shape yields its profile alone, and the B-rep of the build
    // before is gone too.
    txlDisableTCStock(stock_, kTcsMilling);
    ASSERT_EQ(txlBuildCwjTCStock(stock_, &prism), 0);
    EXPECT_EQ(txlGetTCStockStatus(stock_), kTcsHasProfile);

    tagCwjDef unknown{};
    // Code 8451, the box that txlBuildCwjShape accepts, is refused for a turning stock.
    unknown.code = 8451;
    EXPECT_EQ(txlBuildCwjTCStock(stock_, &unknown), -1001);
    EXPECT_EQ(txlBuildCwjTCStock(nullptr, &bar), -1001);
}

TEST_F(TCStock, SaveLoadSaveGivesIdenticalBytesWithAndWithoutBrep)
{
    stock_->stockFlag = 1;
    const double tolerances[2] = {0.05, 0.1};
    std::memcpy(stock_->reserved, tolerances, sizeof tolerances);
    std::strcpy(stock_->sourceText, "/drawings/part.dxf");
    txlSetSettingPos(stock_, txpos{1, 2, 3});
    // The run without a B-rep has to come first, because txlTCStockForMill adds one to stock_ that
    // stays for the rest of the test.
    for (const bool withBrep : {false, true}) {
        SCOPED_TRACE(withBrep);
        if (withBrep) {
            ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
        }
        const std::wstring first = Save("first.wrk");
        TXLtcstock* loaded = txlCreateTCStock();
        ASSERT_EQ(txlLoadTCStock(loaded, first.c_str()), 0);
        EXPECT_EQ(txlGetTCStockStatus(loaded), withBrep ? 3 : 1);
        EXPECT_EQ(loaded->stockFlag, 1);
        EXPECT_STREQ(loaded->sourceText, "/drawings/part.dxf");
        EXPECT_EQ(std::memcmp(loaded->reserved, tolerances, sizeof tolerances), 0);
        EXPECT_DOUBLE_EQ(loaded->settingPos.z, 3);
        EXPECT_EQ(slCountRvlForm(loaded->baseRvl), slCountRvlForm(loaded->turnRvl));
        if (withBrep) {
            EXPECT_DOUBLE_EQ(slVolumeBrep(loaded->brep), slVolumeBrep(stock_->brep));
        }
        const std::wstring second = Path("second.wrk");
        ASSERT_EQ(txlSaveTCStock(loaded, second.c_str(), Header().c_str()), 0);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
        EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
        txlDestroyTCStock(loaded);
    }
    EXPECT_EQ(TempFilesLeft(), 0u);
}

TEST_F(TCStock, ForeignHeadersAndLayoutsAreRefused)
{
    // The good file without its header is put behind each altered header, so the header alone
    // decides the result.
    const std::string body = ReadBytes(Save("good.wrk")).substr(128);
    struct Case {
        std::string header;
        int expected;
    };
    const Case cases[] = {
        {Header("Kestal"), -2001},
        {Header("Brenmo"), -2001},
        {Header("Qor"), -2000},
        {Header("Dravik", "WORK_FILE2"), -13},
        {Header("Dravik", "WORKFILE1"), -13},
    };
    TXLtcstock* loaded = txlCreateTCStock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.substr(32, 40));
        EXPECT_EQ(LoadBytes(c.header + body, loaded), c.expected);
    }
    // The table of sizes follows the header directly. Changing its first entry is enough to have
    // the layout refused, though header and data are otherwise intact.
    std::string wrongSize = Header() + body;
    const int32_t small = 120;
    std::memcpy(&wrongSize[128], &small, 4);
    EXPECT_EQ(LoadBytes(wrongSize, loaded), -2000);
    EXPECT_EQ(txlLoadTCStock(loaded, Path("missing.wrk").c_str()), -1);
    EXPECT_EQ(txlLoadTCStock(nullptr, Path("good.wrk").c_str()), -1001);
    txlDestroyTCStock(loaded);
}

TEST_F(TCStock, HeaderlessOldLayoutIsRead)
{
    // Old layout: the smaller size table and a 64-byte record, then the same profile block.
    const std::wstring path = Path("current.wrk");
    // A null header makes the writer leave out the 128 bytes, so the size table starts at 0, the
    // record at 28 and the profile block at 28 + 344 = 372.
    ASSERT_EQ(txlSaveTCStock(stock_, path.c_str(), nullptr), 0);
    const std::string current = ReadBytes(path);
    const int32_t oldSizes[7] = {64, 24, 208, 128, 96, 56, 32};
    std::string old(reinterpret_cast<const char*>(oldSizes), sizeof oldSizes);
    // The old record is the first 64 bytes of the current one, with the stock flag at byte 56.
    // Writing 7 there shows below that the flag is read from that place.
    std::string record = current.substr(28, 64);
    const int32_t flag = 7;
    std::memcpy(&record[56], &flag, 4);
    old += record + current.substr(28 + 344);
    TXLtcstock* loaded = txlCreateTCStock();
    ASSERT_EQ(LoadBytes(old, loaded), 0);
    EXPECT_EQ(txlGetTCStockStatus(loaded), kTcsHasProfile);
    EXPECT_EQ(loaded->stockFlag, 7);
    EXPECT_NEAR(slVolumeRvl(loaded->turnRvl), slVolumeRvl(stock_->turnRvl), 1e-6);
    txlDestroyTCStock(loaded);
}

TEST_F(TCStock, FileCutShortIsRefusedExceptRightAfterItsProfile)
{
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    const std::string whole = ReadBytes(Save("whole.wrk"));
    // Header, size table, record and profile head take 528 bytes, followed by 208 for each
    // element; four elements would end at 1360. A file cut exactly there looks like one saved
    // without a B-rep, so it loads.
    const size_t profileEnd = 128 + 28 + 344 + 28 + 208 * static_cast<size_t>(slCountRvlForm(stock_->turnRvl));
    TXLtcstock* loaded = txlCreateTCStock();
    // Every section boundary and its neighbours, and lengths spread over the rest.
    std::vector<size_t> lengths;
    // Around each edge the lengths run from two below to two above. The test on edge keeps the
    // unsigned subtraction from wrapping at 0, and the full length is left out because that file
    // is valid.
    for (const size_t edge : {size_t{0}, size_t{18}, size_t{128}, size_t{156}, size_t{500}, size_t{528}, profileEnd,
                              profileEnd + 176, whole.size() - 32})
        for (size_t n = edge >= 2 ? edge - 2 : 0; n <= edge + 2 && n < whole.size(); ++n)
            lengths.push_back(n);
    // The added k varies the alignment of the cuts. The file must be longer than 4032 bytes, or
    // the last length, 63/64 of it plus 63, would reach the whole file.
    for (size_t k = 1; k < 64; ++k)
        lengths.push_back(whole.size() * k / 64 + k);
    for (const size_t n : lengths) {
        const int expected = n == profileEnd ? 0 : -1009;
        const int r = LoadBytes(whole.substr(0, n), loaded);
        ASSERT_EQ(r, expected) << "cut at " << n;
    }
    EXPECT_EQ(txlGetTCStockStatus(loaded), 0); // the last, refused load leaves nothing
    txlDestroyTCStock(loaded);
}

TEST_F(TCStock, HostileCountsAndIndicesAreRefused)
{
    ASSERT_EQ(txlTCStockForMill(stock_, 0.01), 0);
    const std::string whole = ReadBytes(Save("whole.wrk"));
    // The B-rep block starts where the profile ends. Its head is 176 bytes long, so the first
    // facet lies at brepAt + 176.
    const size_t brepAt = 128 + 28 + 344 + 28 + 208 * static_cast<size_t>(slCountRvlForm(stock_->turnRvl));
    struct Case {
        size_t at;
        int32_t value;
    };
    // Values taken from the stock's own tables sit just past what is allowed. The last case
    // overwrites the upper half of the eight-byte y: 0x7FF80000 there makes it a NaN whatever the
    // lower half holds.
    const Case cases[] = {
        {brepAt + 28, 1 << 30},                       // facet capacity far beyond the file
        {brepAt + 16, stock_->brep->fcap + 1},        // facets in use above the capacity
        {brepAt + 24, -1},                            // negative vertex count
        {brepAt + 176 + 12, stock_->brep->vcnt + 5},  // first facet names a vertex outside the table
        {128 + 28 + 344 + 24, 1 << 28},               // profile element count beyond the file
        {128 + 28 + 44, 0x7FF80000},                  // setting position's y not a number
    };
    TXLtcstock* loaded = txlCreateTCStock();
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so one refusal cannot hide another.
        std::string bytes = whole;
        std::memcpy(&bytes[c.at], &c.value, 4);
        EXPECT_EQ(LoadBytes(bytes, loaded), -1009) << "at " << c.at;
        EXPECT_EQ(txlGetTCStockStatus(loaded), 0);
    }
    txlDestroyTCStock(loaded);
}

TEST_F(TCStock, SaveRefusesAnEmptyProfileAndKeepsTheOldFile)
{
    const std::wstring path = Save("kept.wrk");
    const std::string before = ReadBytes(path);
    tagRvls* profile = stock_->turnRvl;
    slFreeRvlForm(profile->forms);
    // The pointer must be cleared after the free, or TearDown would reach the freed elements
    // through the profile.
    profile->forms = nullptr;
    EXPECT_EQ(txlSaveTCStock(stock_, path.c_str(), Header().c_str()), -1001);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(txlSaveTCStock(nullptr, path.c_str(), nullptr), -1);
    EXPECT_EQ(TempFilesLeft(), 0u);
}

} // namespace

namespace {

// The side's colours of a bar of the radius compared with the drawing of a bar of radius 30.
std::vector<int> ComparedSideColours(double radius, double a, double b)
{
    // Both bars are given by diameter, hence 2 * radius, and have the same length, so they differ
    // in their sides and not in the position of their ends.
    tagRvls* target = slCreateRvl();
    tagRvls* stock = slCreateRvl();
    tagRvls* out = slCreateRvl();
    tagWireframe* drawing = slCreateWireFrame();
    slBuildRvl(target, 301, 60, 60, 100, nullptr, 0);
    slBuildRvl(stock, 301, 2 * radius, 2 * radius, 100, nullptr, 0);
    slCnvRvlToWireFrame(target, drawing);
    std::vector<int> colours;
    // End faces have no extent in z, and the axis lies at x = 0, so the two conditions leave the
    // side. A failed comparison gives an empty list, which matches no expected colour.
    if (txlCompTurn(stock, drawing, a, b, out) == 0)
        for (const tagRvlForms* f = out->forms; f; f = f->next)
            if (std::fabs(f->start.z - f->end.z) > 1 && f->start.x > 1)
                colours.push_back(f->color);
    slDestroyWireFrame(drawing);
    slDestroyRvl(out);
    slDestroyRvl(stock);
    slDestroyRvl(target);
    return colours;
}

TEST(TurnedStockComparison, MarksTheStretchesOutsideEachTolerance)
{
    // The two offsets lie either side of the drawing: a band from 0.05 under to 0.2 over.
    struct Case {
        double radius;
        int colour; // over the band: the first mark, under it: the second
    };
    // With the drawing at 30 the band runs from 29.95 to 30.2. So 30.15 is inside, 30.3 is over
    // and gets the first mark, and 29.9 is under and gets the second. The expected list has one
    // entry, so the side must also come back undivided.
    for (const Case c : {Case{30, kTurnCompareNone}, Case{30.15, kTurnCompareNone}, Case{30.3, kTurnCompareFirst},
                         Case{29.9, kTurnCompareSecond}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(ComparedSideColours(c.radius, 0.2, 0.05), std::vector<int>{c.colour});
    }
    EXPECT_EQ(txlCompTurn(nullptr, nullptr, 0.05, 0.2, nullptr), -1);
}

// The marks do not depend on where the stock's profile begins: a bar of radius 30.3 over the
// drawing of a shorter bar of radius 30, compared with each element of its profile first.
TEST(TurnedStockComparison, MarksDoNotDependOnWhereTheProfileBegins)
{
    tagRvls* target = slCreateRvl();
    tagWireframe* drawing = slCreateWireFrame();
    // The drawing is 50 long and the stock 100, so the stock reaches past the end of what it is
    // compared with.
    slBuildRvl(target, 301, 60, 60, 50, nullptr, 0);
    slCnvRvlToWireFrame(target, drawing);
    // every segment of the compared profile by its start point, with its mark
    const auto marks = [&](tagRvls* stock) {
        // Start points are rounded to thousandths, so 30.3 becomes 30300 and tiny differences
        // vanish. Sorting removes the order of the elements, which changes with the beginning of
        // the profile.
        std::vector<std::pair<std::pair<long, long>, int>> out;
        tagRvls* compared = slCreateRvl();
        EXPECT_EQ(txlCompTurn(stock, drawing, 0.2, 0.05, compared), 0);
        for (const tagRvlForms* f = compared->forms; f; f = f->next)
            out.push_back({{std::lround(f->start.x * 1000), std::lround(f->start.z * 1000)}, f->color});
        slDestroyRvl(compared);
        std::sort(out.begin(), out.end());
        return out;
    };
    tagRvls* stock = slCreateRvl();
    slBuildRvl(stock, 301, 60.6, 60.6, 100, nullptr, 0);
    const auto expected = marks(stock);
    const long count = slCountRvlForm(stock);
    for (long k = 1; k < count; ++k) {
        SCOPED_TRACE(k);
        // Each pass moves the beginning on from the current first element, and the changes add up.
        // Starting k at 1 leaves count - 1 further beginnings besides the one that gave the
        // expected marks.
        ASSERT_EQ(slSetRvlBegin(stock, kRvlBeginGiven | kRvlBeginAfter, txpos{}, stock->forms), 0);
        EXPECT_EQ(marks(stock), expected);
    }
    slDestroyRvl(stock);
    slDestroyWireFrame(drawing);
    slDestroyRvl(target);
}

} // namespace
