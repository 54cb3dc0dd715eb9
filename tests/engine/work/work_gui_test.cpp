// The GUI's work calls of the set-up dialogs: grid pitch and model memory as the dialog
// stores them, the stock box from a run's moves, face-to-face distances and the cut shades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "core/cut_colors.h"
#include "core/path_registry.h"
#include "engine/work/small_grid_fixture.h"
#include "gridstock/grid_work_file.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "gui_work.h"
#include "kinematics/kin_path_record.h"
#include "plat_text.h"
#include "sl_color.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_stl.h"
#include "tx_math.h"
#include "support/scratch_folder.h"
#include "drawing/cut_colours.h"
#include "drawing/cut_shades.h"
#include "work/work_gui.h"

namespace {

constexpr double kMB = 1048576.0;

class WorkGui : public SmallGridRun {
protected:
    tagWrkJigInterface storedWork()
    {
        tagWrkJigInterface out{};
        EXPECT_EQ(guiGetWorkParamsWJ(0, 1, &out), 0);
        return out;
    }
};

TEST_F(WorkGui, GridRecordPitchAndMemoryAreNormalised)
{
    const struct {
        double prec, memoryMB;
        double storedPrec, storedMB;
    } cases[] = {
        {0.0005, 5, 0.2, 10},       // below the smallest pitch and memory
        {0.123456, 3000, 0.1234, 2000}, // cut, not rounded; memory held at the largest
        {0.0029, 10, 0.0029, 10},   // a binary 0.0029 still reads 0.0029
        {NAN, 64.7, 0.2, 64},       // whole MB
    };
    for (const auto& c : cases) {
        tagWrkJigInterface r = boxRecord(0, 50, 50, 10);
        r.prec = c.prec;
        r.modelmemory = c.memoryMB;
        guiSetWorkParamsWJ(0, &r);
        EXPECT_DOUBLE_EQ(static_cast<double>(guiGetMdlMemSize()), c.storedMB * kMB) << c.prec;
        const tagWrkJigInterface back = storedWork();
        EXPECT_NEAR(back.prec, c.storedPrec, 1e-12) << c.prec;
        EXPECT_EQ(back.modelmemory, c.storedMB) << c.prec;
    }
}

TEST_F(WorkGui, GridRecordOfAFileWorkShowsTheGridPitch)
{
    buildBox(0.123456);
    tagWrkJigInterface r = storedWork();
    EXPECT_NEAR(r.prec, 0.1234, 1e-12); // the work's own pitch, cut
    const std::wstring file = tempFolder_ + L"pitch.wrk";
    files_.push_back(file);
    ASSERT_EQ(wrkSaveGridWork(0, file.c_str()), 0);
    ASSERT_EQ(wrkLoadGridWork(0, file.c_str(), nullptr, nullptr), 0);
    r.has_wrkfile = 1;
    std::wcsncpy(r.wrkfile, file.c_str(), kWrkPathChars - 1);
    r.prec = 0.3;
    guiSetWorkParamsWJ(0, &r);
    const tagWrkJigInterface back = storedWork();
    ASSERT_EQ(back.has_wrkfile, 1);
    EXPECT_NEAR(back.prec, wrkCutTo4Decimals(grdModel().pitch), 1e-12);
    EXPECT_NEAR(back.prec, 0.1234, 1e-12);
}

TEST_F(WorkGui, ModelInfoFromTheHeaderAtTheCallersPlace)
{
    buildBox(0.123456);
    const double pitch = grdModel().pitch;
    const std::wstring file = tempFolder_ + L"info.wrk";
    files_.push_back(file);
    ASSERT_EQ(wrkSaveGridWork(0, file.c_str()), 0);
    std::string bytes;
    {
        std::FILE* f = std::fopen(platToUtf8(file).c_str(), "rb");
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    auto p = std::make_unique<tagGUIPackParams>();
    p->leadInts[2] = 3;
    ASSERT_EQ(guiLoadModelInfo(file.c_str(), p.get()), 0);
    EXPECT_NEAR(p->dbls[3], wrkCutTo4Decimals(pitch), 1e-12);
    EXPECT_EQ(p->dbls[4], std::ceil(grdModel().cellCount * 6.0 / 1048576.0));
    EXPECT_EQ(p->leadInts[2], 5);
    EXPECT_EQ(p->leadInts[6], 2);
    EXPECT_NEAR(p->trailDbls[3] - p->trailDbls[0], 50, 1e-9);

    const std::vector<uint8_t> model(reinterpret_cast<const uint8_t*>(grdModel().cells.data()),
                                     reinterpret_cast<const uint8_t*>(grdModel().cells.data() + grdModel().cellCount));
    std::string zeroCounts = bytes;
    std::memset(zeroCounts.data() + 128 + 416, 0, 8); // cell count and row length of the record
    std::memset(zeroCounts.data() + 128 + 688, 0, 8); // last cell indices
    const struct {
        const char* name;
        std::string content;
        int32_t at;
    } cases[] = {
        {"last slot", bytes, 63}, {"negative slot", bytes, -1}, {"empty", "", 0},
        {"header only", bytes.substr(0, 128), 0}, {"short record", bytes.substr(0, 700), 0},
        {"zero counts", zeroCounts, 0},
    };
    for (const auto& c : cases) {
        const std::wstring bad = writeFile(c.content, L"bad-");
        auto q = std::make_unique<tagGUIPackParams>();
        q->leadInts[2] = c.at;
        const auto before = std::make_unique<tagGUIPackParams>(*q);
        EXPECT_EQ(guiLoadModelInfo(bad.c_str(), q.get()), -1) << c.name;
        EXPECT_EQ(std::memcmp(q.get(), before.get(), sizeof *q), 0) << c.name;
    }
    EXPECT_EQ(guiLoadModelInfo(L"", p.get()), -1);
    // the grid in memory is not touched by any of it
    EXPECT_EQ(std::memcmp(model.data(), grdModel().cells.data(), model.size()), 0);
}

TEST_F(WorkGui, AutoSizeFollowsTheMovesOfTheLastRun)
{
    treset_sw(0);
    tagGUIPackParams p{};
    p.ints[0] = 8451;
    EXPECT_EQ(guiAutoCalcWorkSize(&p), -1);
    loadTools("T1 FLAT 6 50 20 1\n");
    ASSERT_EQ(prgOpenProgram(writeFile("G90 G54 T1 M06\nG00 X0 Y0 Z0\nG01 Z-10. F200.\nX50.\nZ0.\nM30\n").c_str()), 0);
    treset_sw(0);
    contexec();
    ASSERT_EQ(guiAutoCalcWorkSize(&p), 0);
    EXPECT_NEAR(p.dbls[0], 50, 1e-9);
    EXPECT_NEAR(p.dbls[1], 1, 1e-9); // a flat run still gives a stock
    EXPECT_NEAR(p.dbls[4], 10.3, 1e-9);
    EXPECT_NEAR(p.trailDbls[0], 0, 1e-9);
    EXPECT_NEAR(p.trailDbls[1], 0, 1e-9);
    EXPECT_NEAR(p.trailDbls[2], -10.3, 1e-9);

    tagGUIPackParams bar{};
    bar.ints[0] = 8706;
    ASSERT_EQ(guiAutoCalcWorkSize(&bar), 0);
    EXPECT_NEAR(bar.dbls[1], 100, 1e-9);
    EXPECT_NEAR(bar.dbls[5], 10, 1e-9);
    EXPECT_NEAR(bar.trailDbls[2], -10, 1e-9);
    EXPECT_EQ(guiAutoCalcWorkSize(nullptr), 0);

    // on a table shifted by (10, 0, 5) the stock's corner is the moves' corner taken back
    StampedM4& table = kinCurrentRecord().tableTransform;
    table = kinM4x4Translate({10, 0, 5});
    const tagGUIPackParams sizes = p;
    ASSERT_EQ(guiAutoCalcWorkSize(&p), 0);
    table = kKinIdentity;
    EXPECT_EQ(std::memcmp(p.dbls, sizes.dbls, sizeof p.dbls), 0) << "the sizes stay";
    EXPECT_NEAR(p.trailDbls[0], -10, 1e-9);
    EXPECT_NEAR(p.trailDbls[1], 0, 1e-9);
    EXPECT_NEAR(p.trailDbls[2], -15.3, 1e-9);
}

// The stock takes the other shape, the work's record stays; a shape that cannot be built
// brings the work's file back.
TEST_F(WorkGui, ConvertingBuildsTheStockFromAnotherShape)
{
    const struct {
        const char* name;
        int32_t shape;
        const wchar_t* path;
        bool built;
        double width;
    } cases[] = {
        {"box", kShapeBox, L"", true, 30},
        {"missing model", kShapeStlStock, L"/nonexistent/model.stl", false, 50},
    };
    for (const auto& c : cases) {
        buildBox(0.5);
        wchar_t before[kWrkPathChars];
        wrkGetWorkFilePath(0, before);
        auto p = std::make_unique<tagGUIPackParams>();
        p->ints[0] = c.shape;
        p->ints[1] = 0;
        p->dbls[0] = 30;
        p->dbls[1] = 30; // at least 48 cells each way
        p->dbls[4] = 5;
        std::wcscpy(p->paths[0], c.path);
        const long result = guiConvertToWrk(p.get());
        EXPECT_EQ(result == 0, c.built) << c.name << " " << result;
        EXPECT_NEAR(grdModel().maxx - grdModel().originX, c.width, 0.5) << c.name;
        tagWrkJigInterface r{};
        ASSERT_GE(wrkGetWorkParam(&r), 0);
        EXPECT_EQ(r.shape, kShapeBox) << c.name;
        EXPECT_DOUBLE_EQ(r.dims[0], 50) << c.name;
        wchar_t after[kWrkPathChars];
        wrkGetWorkFilePath(0, after);
        EXPECT_STREQ(after, before) << c.name;
    }
    auto p = std::make_unique<tagGUIPackParams>();
    p->ints[1] = 5; // no such work
    EXPECT_EQ(guiConvertToWrk(p.get()), -1);
    EXPECT_EQ(guiConvertToWrk(nullptr), -1);
}

TEST(WorkGuiFaces, ParallelFacesWithinATenthOfADegree)
{
    const double kRad = 3.14159265358979323846 / 180;
    const struct {
        double degreesApart;
        long result;
    } cases[] = {{0, 1}, {0.05, 1}, {179.95, 1}, {0.2, 0}, {90, 0}};
    const txpos p1{0, 0, 0}, n1{0, 0, 2}, p2{3, 4, 7.5};
    for (const auto& c : cases) {
        const txpos n2{std::sin(c.degreesApart * kRad), 0, std::cos(c.degreesApart * kRad)};
        txpos d{-1, -1, -1};
        EXPECT_EQ(guiGetFaceToFaceDist(&p1, &n1, &p2, &n2, &d), c.result) << c.degreesApart;
        if (c.result == 1) {
            EXPECT_NEAR(d.x, 0, 1e-12);
            EXPECT_NEAR(d.z, 7.5, 1e-12);
        }
    }
    const txpos zero{0, 0, 0};
    EXPECT_EQ(guiGetFaceToFaceDist(&p1, &zero, &p2, &n1, nullptr), 0);
    EXPECT_EQ(guiGetFaceToFaceDist(nullptr, &n1, &p2, &n1, nullptr), 0);
}

TEST_F(WorkGui, MeasureCollateKeepsSevenDelimiterCharacters)
{
    tagGUIPackParams p{};
    guiGetMeasureCollate(&p);
    EXPECT_EQ(p.ints[0], 1);
    EXPECT_EQ(p.ints[2], 3);
    EXPECT_STREQ(p.texts[0], L",");
    std::wcscpy(p.texts[0], L";;;;;;;;;;");
    p.dbls[0] = 0.5;
    guiSetMeasureCollate(&p);
    tagGUIPackParams back{};
    guiGetMeasureCollate(&back);
    EXPECT_STREQ(back.texts[0], L";;;;;;;");
    EXPECT_EQ(back.dbls[0], 0.5);
    std::wcscpy(p.texts[0], L",");
    p.dbls[0] = 0.01;
    guiSetMeasureCollate(&p);
}

class CutShades : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cutColorInit(kModeGrid3Axis);
    }
    void TearDown() override
    {
        cutColorFree();
        EngineTest::TearDown();
    }
    // Lightness of a grey entry.
    static double greyLightness(const std::array<uint32_t, 3>& e) { return (e[1] & 0xFF) / 255.0; }
};

TEST_F(CutShades, GreyStepsByFifteenThousandths)
{
    slChangeColorMap(engState().colorMap, 40, 128, 128, 128);
    ASSERT_EQ(wrkBuildCutColorShades(40), 0);
    const CutColorTable& t = cutColorTable();
    EXPECT_EQ(t.base[40], 40 * 32);
    EXPECT_EQ(t.entries[40 * 32][1], 0x808080u);
    for (int i = 0; i < 31; ++i) {
        const auto& e = t.entries[40 * 32 + 1 + i];
        EXPECT_EQ(e[1], e[2]) << i; // grey: both packings agree
        EXPECT_NEAR(greyLightness(e), 128 / 255.0 - 0.225 + 0.015 * i, 1.0 / 255) << i;
    }
    EXPECT_NEAR(greyLightness(t.entries[40 * 32 + 1]), 0.277, 0.004);
    EXPECT_NEAR(greyLightness(t.entries[40 * 32 + 31]), 0.727, 0.004);
}

TEST_F(CutShades, WhiteIsHeldBelowPureWhite)
{
    slChangeColorMap(engState().colorMap, 41, 255, 255, 255);
    ASSERT_EQ(wrkBuildCutColorShades(41), 0);
    const auto& t = cutColorTable().entries;
    const size_t row = 41 * 32;
    EXPECT_NEAR(greyLightness(t[row + 1]), 0.775, 0.004);
    EXPECT_LT(greyLightness(t[row + 9]), 0.9 - 0.004);
    for (size_t i = 10; i < 31; ++i)
        EXPECT_EQ(t[row + 1 + i], t[row + 10]) << i; // the last 22 entries are equal
}

TEST_F(CutShades, HueSurvivesAndPackingsMirror)
{
    slChangeColorMap(engState().colorMap, 42, 200, 40, 40);
    ASSERT_EQ(wrkBuildCutColorShades(42), 0);
    const auto& e = cutColorTable().entries[42 * 32 + 16];
    const uint32_t r = e[1] >> 16, g = (e[1] >> 8) & 0xFF, b = e[1] & 0xFF;
    EXPECT_GT(r, g);
    EXPECT_EQ(g, b);
    EXPECT_EQ(e[2], b << 16 | g << 8 | r);
    EXPECT_EQ(e[0], r | g << 8 | b << 16);
}

// The GUI's cut colours become map entries 136 on, and the cut surfaces shade them.
TEST_F(CutShades, CutColoursFromTheGuiAreShaded)
{
    const tagColorEntry untouched = engState().colorMap->entry[138];
    auto p = std::make_unique<tagGUIPackParams>();
    p->leadInts[7] = 2;
    setCutColourOfBlock(*p, 0, 0x808080); // grey
    setCutColourOfBlock(*p, 1, 0x0000FF); // red, as 0x00BBGGRR
    setCutColourOfBlock(*p, 2, 0x00FF00); // beyond the count: not taken
    ASSERT_EQ(guiSetCutColor(p.get()), 0);
    const tagColorEntry& red = engState().colorMap->entry[137];
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
    EXPECT_EQ(engState().colorMap->entry[138].ref, untouched.ref);
    // shade 16 of the grey is a grey of its lightness row; of the red a red
    const int64_t grey = cutColorLookup(136 << 8 | 16, false);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
    const int64_t shadedRed = cutColorLookup(137 << 8 | 16, false);
    EXPECT_GT(shadedRed >> 16, shadedRed & 0xFF);

    p->leadInts[7] = 500; // more than the map holds: the 120 cut colours
    setCutColourOfBlock(*p, 119, 0x00FF00);
    ASSERT_EQ(guiSetCutColor(p.get()), 0);
    EXPECT_EQ(engState().colorMap->entry[255].green, 255);
    EXPECT_EQ(guiSetCutColor(nullptr), -1);
}

TEST_F(CutShades, IndexOutsideTheMapChangesNothing)
{
    const auto before = cutColorTable().entries;
    EXPECT_EQ(wrkBuildCutColorShades(256), -1);
    EXPECT_EQ(wrkBuildCutColorShades(-1), -1);
    EXPECT_EQ(cutColorTable().entries, before);
    cutColorFree();
    EXPECT_EQ(wrkBuildCutColorShades(3), 0); // no table in this edition: nothing to build
}

} // namespace

namespace {

// The centre of a box the GUI measured: on top or at the bottom, turned half about Z.
TEST_F(WorkGui, BoxCentresForThePlacementDialogs)
{
    const txpos lo{0, 0, 0}, hi{50, 40, 10};
    const txpos top = guiCalcCenterPosWJ(lo, hi, txpos{}, 1);
    EXPECT_NEAR(top.x, 25, 1e-12);
    EXPECT_NEAR(top.y, 20, 1e-12);
    EXPECT_NEAR(top.z, 10, 1e-12);
    EXPECT_NEAR(guiCalcCenterPosWJ(lo, hi, txpos{}, 0).z, 0, 1e-12);
    const txpos turned = guiCalcCenterPosWJ(lo, hi, txpos{0, 0, 180}, 1);
    EXPECT_NEAR(turned.x, -25, 1e-9);
    EXPECT_NEAR(turned.y, -20, 1e-9);
    EXPECT_NEAR(turned.z, 10, 1e-9);
}

// Writes the sample file beside a machine definition "mill.mch" in the folder and loads it.
long loadSamples(const TempFolder& folder, const char* text)
{
    {
        std::ofstream out(platToUtf8(folder.file(L"mill.cwj")));
        out << text;
    }
    pathSetName(kPathMachineDefinition, 0, folder.file(L"mill.mch").c_str(), kPathSetPath);
    return guiInitSampleWJ();
}

} // namespace

// The sample library beside the machine definition: walked by shape code, a definition's
// values in the dialog's slots, a file shape by its path; no file, an empty library.
TEST_F(WorkGui, SampleLibraryBesideTheMachineDefinition)
{
    const TempFolder folder{"work-samples-"};
    ASSERT_EQ(loadSamples(folder, "STOCK 0001 \"Plate 100x80x30\" BOX\r\n<  100.000 80.000 30.000\r\n"
                                  "STOCK 0002 Bar CYLINDER\r\n<  60.000 120.000\r\n"
                                  "STOCK 0003 Block BOX\r\n<  20.000 10.000 5.000\r\n"
                                  "STOCK 0004 Casting STL\r\n< models/casting.stl\r\n"
                                  "JIG 0001 Vice STL\r\n< models/vice.stl\r\n"),
              0);

    tagGUIPackParams p{};
    guiResetSampleWJ(1);
    std::vector<std::wstring> boxes;
    while (guiGetNextSampleWJ(8451, &p) == 1) {
        EXPECT_EQ(p.leadInts[3], 2);
        boxes.push_back(std::wstring(p.texts[0]) + L"|" + p.texts[1]);
    }
    // in the library's list order: a definition read later stands in front
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"0003|Block", L"0001|Plate 100x80x30"}));
    EXPECT_EQ(p.leadInts[3], 0);
    guiResetSampleWJ(1);
    int stocks = 0;
    while (guiGetNextSampleWJ(-1, &p) == 1)
        ++stocks;
    EXPECT_EQ(stocks, 4);
    guiResetSampleWJ(2);
    ASSERT_EQ(guiGetNextSampleWJ(-1, &p), 1);
    EXPECT_STREQ(p.texts[1], L"Vice");
    EXPECT_EQ(guiGetNextSampleWJ(-1, &p), 0);

    ASSERT_EQ(guiGetSampleWJ(1, L"0001", 15, &p), 1);
    EXPECT_EQ(p.ints[0], 8451);
    EXPECT_EQ(p.leadInts[2], 13);
    EXPECT_DOUBLE_EQ(p.dbls[0], 100); // box: length, width and height in slots 0, 1 and 4
    EXPECT_DOUBLE_EQ(p.dbls[1], 80);
    EXPECT_DOUBLE_EQ(p.dbls[4], 30);
    ASSERT_EQ(guiGetSampleWJ(1, L"0004", 15, &p), 1);
    EXPECT_EQ(p.leadInts[4], 1);
    EXPECT_STREQ(p.paths[0], L"models/casting.stl");
    EXPECT_EQ(p.leadInts[2], 0);
    EXPECT_EQ(guiGetSampleWJ(3, L"0001", 15, &p), 0); // no chucks
    EXPECT_EQ(guiGetSampleWJ(1, L"0009", 15, &p), 0);
    EXPECT_EQ(guiGetSampleWJ(1, L"0001", 15, nullptr), 1);

    // a broken file is reported; what was read before the fault stays offered
    {
        std::ofstream out(platToUtf8(folder.file(L"mill.cwj")));
        out << "STOCK 0001 Plate BOX\r\n<  10.000 10.000 10.000\r\nSTOCK 0002 Odd TEAPOT\r\n";
    }
    EXPECT_EQ(guiInitSampleWJ(), -1600);
    ASSERT_EQ(guiGetSampleWJ(1, L"0001", 15, &p), 1);

    pathSetName(kPathMachineDefinition, 0, folder.file(L"lathe.mch").c_str(), kPathSetPath);
    EXPECT_EQ(guiInitSampleWJ(), 0);
    guiResetSampleWJ(1);
    EXPECT_EQ(guiGetNextSampleWJ(-1, &p), 0);
    guiTermSampleWJ();
    guiResetSampleWJ(1);
    EXPECT_EQ(guiGetNextSampleWJ(-1, &p), 0);
    EXPECT_EQ(guiGetSampleWJ(1, L"0001", 15, &p), 0);
}

// A grouped stock is one sample: a stepped bar of a cylinder and a cone is handed out as the
// revolved profile it writes beside the sample file, a stack of boxes as an STL file; read
// back, each is the stack by hand (D60 × 20 under a D60 to D30 cone 10 high:
// π · 30² · 20 + π · 10 · (30² + 30 · 15 + 15²) / 3 = 71,785.4 mm³; 20 × 10 × 5 under
// 10 × 10 × 5: 1,500 mm³).
TEST_F(WorkGui, GroupedSampleStocksAreHandedOutAsTheShapeFileTheyMake)
{
    const TempFolder folder{"work-groups-"};
    ASSERT_EQ(loadSamples(folder, "STOCK 0005 Shaft 1@CYLINDER\r\n<  60.000 20.000\r\n"
                                  "STOCK 0005 Shaft 1@CONE\r\n<  60.000 30.000 10.000\r\n"
                                  "STOCK 0006 Steps 2@BOX\r\n<  20.000 10.000 5.000\r\n"
                                  "STOCK 0006 Steps 2@BOX\r\n<  10.000 10.000 5.000\r\n"),
              0);
    tagGUIPackParams p{};
    guiResetSampleWJ(1);
    std::vector<std::wstring> offered;
    while (guiGetNextSampleWJ(-1, &p) == 1)
        offered.push_back(p.texts[0]);
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"0006", L"0005"}));

    struct Case {
        const wchar_t* id;
        int32_t code;
        const wchar_t* file;
        double volume;
    };
    const double shaft = kPi * 30 * 30 * 20 + kPi * 10 * (30 * 30 + 30 * 15 + 15 * 15) / 3;
    for (const Case& c : {Case{L"0005", 12160, L"mill-0005.rvl", shaft}, Case{L"0006", 11904, L"mill-0006.stl", 1500}}) {
        SCOPED_TRACE(platToUtf8(c.id));
        ASSERT_EQ(guiGetSampleWJ(1, c.id, 15, &p), 1);
        EXPECT_EQ(p.ints[0], c.code);
        EXPECT_EQ(p.leadInts[4], 1);
        EXPECT_EQ(std::wstring(p.paths[0]), folder.file(c.file));
        SLfacet* mesh = slCreateFacet();
        if (c.code == 12160) {
            tagRvls* bar = slCreateRvl();
            ASSERT_EQ(slBuildRvl(bar, kRvlBuildProfileFile, 0, 0, 0, p.paths[0], 0), 0);
            slSetRvlStepAngle(bar, 1.0);
            ASSERT_EQ(slCnvRvlToFacet(mesh, bar, 0), 0);
            slDestroyRvl(bar);
        } else {
            ASSERT_EQ(slBuildFacetSTL(mesh, p.paths[0], 0, txpos{0, 0, 0}), 0);
        }
        EXPECT_NEAR(slVolumeFacet(mesh), c.volume, c.volume * 0.001);
        slDestroyFacet(mesh);
    }
    guiTermSampleWJ();
}
