// Work edit of a grid stock built by the work model: quarter and half turns, turning a
// 5-axis grid over, recolouring, and going back through the temporary work file.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/work/small_grid_fixture.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_edit.h"
#include "gridstock/grid_model.h"
#include "gui_work.h"
#include "core/message_list.h"
#include "plat_files.h"
#include "stockengine/stock_engine.h"
#include "work/work_edit.h"

namespace {

struct GridShape {
    int32_t nx, ny, rowLength;
    double minx, maxx, miny, maxy;
    double ox, oy, oz; // origin offset
    bool operator==(const GridShape&) const = default;
};

GridShape shapeOf(const GridStock& g)
{
    return {g.nx, g.ny, g.rowLength, g.originX, g.maxx, g.originY, g.maxy, g.origin.x, g.origin.y, g.origin.z};
}

std::vector<uint16_t> heights(const GridStock& g)
{
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < g.cellCount; ++i)
        out.push_back(g.cells[static_cast<size_t>(i)].height);
    return out;
}

class WorkEdit : public SmallGridRun {
protected:
    void TearDown() override
    {
        guiTermWorkEdit();
        SmallGridRun::TearDown();
    }
    // A 40 x 20 box at pitch 0.2 (nx 200, ny 100) whose cells carry their own place.
    void buildMarkedGrid(int32_t mode = kModeGrid3Axis)
    {
        if (mode != kModeGrid3Axis) {
            engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~kModeMaskGridStock) | mode;
            wrkSelectStockEngine();
        }
        tagWrkJigInterface r = boxRecord(0, 40, 20, 10);
        r.pos = txpos{3.4, 5.6, -10};
        r.prec = 0.2;
        ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
        ASSERT_EQ(wrkBuildWorks(0, 1), 0);
        GridStock& g = grdModel();
        ASSERT_EQ(g.nx, 200);
        ASSERT_EQ(g.ny, 100);
        if (g.mode == kGridMode3Axis)
            for (int32_t y = 0; y <= g.ny; ++y)
                for (int32_t x = 0; x <= g.nx; ++x)
                    g.cells[static_cast<size_t>(y * g.rowLength + x)].height = static_cast<uint16_t>((x * 31 + y * 17) % 16000 + 1);
        tagGUIPackParams p{};
        ASSERT_EQ(guiInitWorkEdit(&p), 0);
        EXPECT_EQ(p.ints[0], 8451);
    }
    long turn(long code) { return guiWorkEdit(1, 0, code, nullptr, nullptr); }
};

TEST_F(WorkEdit, QuarterTurnExchangesTheCounts)
{
    buildMarkedGrid();
    const GridStock& g = grdModel();
    const GridShape before = shapeOf(g);
    const uint16_t corner = g.cells[0].height;
    ASSERT_EQ(turn(0), 0);
    EXPECT_EQ(g.nx, 100);
    EXPECT_EQ(g.ny, 200);
    EXPECT_EQ(g.rowLength, 101);
    EXPECT_EQ(g.cells[100].height, corner); // cell (0, 0) lands at (100, 0)
    EXPECT_NEAR(g.maxx - g.originX, before.maxy - before.miny, 1e-9);
    EXPECT_NEAR(g.maxy - g.originY, before.maxx - before.minx, 1e-9);
    EXPECT_NEAR(g.sx, g.nx / (g.maxx - g.originX), 1e-12);
    EXPECT_NEAR(g.sy, g.ny / (g.maxy - g.originY), 1e-9);
    // the work origin (whole millimetres) stays put
    EXPECT_NEAR(g.originX - g.origin.x, std::trunc(before.minx - before.ox), 1e-9);
}

TEST_F(WorkEdit, TwoQuarterTurnsAreAHalfTurnAndFourAreNone)
{
    buildMarkedGrid();
    const GridStock& g = grdModel();
    const GridShape start = shapeOf(g);
    const std::vector<uint16_t> original = heights(g);
    ASSERT_EQ(turn(0), 0);
    ASSERT_EQ(turn(0), 0);
    const GridShape twoQuarters = shapeOf(g);
    const std::vector<uint16_t> twoQuarterCells = heights(g);
    ASSERT_EQ(turn(1), 0); // back to the start by a half turn
    EXPECT_EQ(heights(g), original);
    ASSERT_EQ(turn(1), 0);
    EXPECT_EQ(heights(g), twoQuarterCells);
    EXPECT_EQ(shapeOf(g), twoQuarters);
    ASSERT_EQ(turn(2), 0);
    ASSERT_EQ(turn(2), 0);
    EXPECT_EQ(heights(g), original);
    EXPECT_NEAR(g.originX, start.minx, 1e-9);
    EXPECT_NEAR(g.maxy, start.maxy, 1e-9);
    EXPECT_EQ(turn(7), 0); // an unknown code changes nothing
    EXPECT_EQ(heights(g), original);
}

TEST_F(WorkEdit, RecolourRules)
{
    buildMarkedGrid();
    GridStock& g = grdModel();
    g.cutColour = 0x0500;
    EXPECT_EQ(guiWorkEdit(4, 0, -137, nullptr, nullptr), 0);
    EXPECT_EQ(g.cutColour, 0x0500); // nothing below colour 0
    EXPECT_STREQ(wrkTempWorkFileName(), L"");
    EXPECT_EQ(guiWorkEdit(4, 0, -136, nullptr, nullptr), 0);
    EXPECT_EQ(g.cutColour, 0);
    EXPECT_EQ(guiWorkEdit(4, 0, 6 - 136, nullptr, nullptr), kMsgNoItem);
}

// Recolouring a 3-axis grid stamps the new colour kind into every code that carries a kind,
// keeps the facet conversion's plain shades, and strips the protected bit.
TEST_F(WorkEdit, RecolourStampsTheColourKindIntoTheCells)
{
    buildMarkedGrid();
    GridStock& g = grdModel();
    struct Case {
        const char* name;
        GridCell3 before, after;
    };
    const Case cases[] = {
        {"no colour: the kind with colour number 0", {0, 0, 500}, {0, 0x0300, 500}},
        {"a plain shade stays", {7, 9, 500}, {7, 9, 500}},
        {"a cut face takes the kind", {0, 0x0605, 500}, {0, 0x0305, 500}},
        {"a mark with a kind takes it", {0x0412, 0x0105, 0x8000 | 500}, {0x0312, 0x0305, 500}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        g.cells[i] = cases[i].before;
    ASSERT_EQ(guiWorkEdit(4, 0, 3 - 136, nullptr, nullptr), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const GridCell3& c = g.cells[i];
        EXPECT_EQ(c.mark, cases[i].after.mark) << cases[i].name;
        EXPECT_EQ(c.top, cases[i].after.top) << cases[i].name;
        EXPECT_EQ(c.height, cases[i].after.height) << cases[i].name;
    }
    EXPECT_EQ(g.recolourRequest, 0) << "the request is done";
    // a later mark reset without a request strips the kinds again
    grid5AxisResetCells(kGridHeightBits);
    EXPECT_EQ(g.cells[0].top, 0);
    EXPECT_EQ(g.cells[2].top, 5);
}

TEST_F(WorkEdit, OneTemporaryFileInTheWorkFolder)
{
    buildMarkedGrid();
    ASSERT_EQ(guiSaveTmpWrkWorkEdit(0), 0);
    const std::wstring path = wrkTempWorkFileName();
    EXPECT_EQ(path.rfind(platFolderOf(engState().workDirectory), 0), 0u) << std::string(path.begin(), path.end());
    EXPECT_TRUE(platPathExists(path.c_str()));
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), -1);
    guiDeleteTmpWrkWorkEdit();
    EXPECT_FALSE(platPathExists(path.c_str()));
    ASSERT_EQ(guiSaveTmpWrkWorkEdit(0), 0);
    const std::wstring second = wrkTempWorkFileName();
    EXPECT_EQ(guiTermWorkEdit(), 0);
    EXPECT_FALSE(platPathExists(second.c_str()));
}

TEST_F(WorkEdit, ResetWithRestoreGivesBackTheStockExactly)
{
    buildMarkedGrid();
    const GridStock& g = grdModel();
    const GridShape start = shapeOf(g);
    const std::vector<uint16_t> original = heights(g);
    const txpos move{1, 2, 3};
    ASSERT_EQ(guiWorkEdit(0, 0, 0, &move, nullptr), 0);
    EXPECT_NEAR(g.origin.x, start.ox - 1, 1e-12);
    ASSERT_EQ(turn(0), 0);
    ASSERT_EQ(turn(1), 0);
    ASSERT_EQ(guiResetWorkEdit(0, 1), 0);
    EXPECT_EQ(heights(g), original);
    EXPECT_EQ(shapeOf(g), start);
    EXPECT_STREQ(wrkTempWorkFileName(), L"");
}

// The property page and the centre of the edited grid: its sizes exchange with a quarter
// turn, and the centre lies half the sizes from the placement's corner.
TEST_F(WorkEdit, PlacementSizesAndCentreFollowTheTurns)
{
    buildMarkedGrid();
    for (long code : {-1L, 0L}) {
        if (code >= 0) {
            ASSERT_EQ(turn(code), 0);
        }
        tagGUIPackParams p{};
        ASSERT_EQ(guiPropertyWorkEdit(&p), 0) << code;
        const double sx = code == 0 ? 20 : 40, sy = code == 0 ? 40 : 20;
        EXPECT_NEAR(p.dbls[0], sx, 0.2 + 1e-9) << code;
        EXPECT_NEAR(p.dbls[1], sy, 0.2 + 1e-9) << code;
        EXPECT_NEAR(p.dbls[4], 10, 1e-6) << code;
        EXPECT_EQ(p.ints[1], 3) << code;
        EXPECT_EQ(p.ints[0], 1) << code; // 201 x 101 cells of 6 bytes, rounded up to a megabyte
        for (int16_t top : {0, 1}) {
            tagGUIPackParams c{};
            c.flags[0] = top;
            ASSERT_EQ(guiCalcCenterPosWorkEdit(&c), 0) << code;
            EXPECT_NEAR(c.trailDbls[0], -p.trailDbls[0] + p.dbls[0] / 2, 1e-9) << code;
            EXPECT_NEAR(c.trailDbls[1], -p.trailDbls[1] + p.dbls[1] / 2, 1e-9) << code;
            EXPECT_NEAR(c.trailDbls[2], -p.trailDbls[2] + top * p.dbls[4], 1e-9) << code;
        }
    }
    // the display edition has no stock to centre
    const int32_t modes = engState().ncEngineModeFlags;
    engState().ncEngineModeFlags = modes & ~(kModeMaskGridStock | kModeMaskTileStock | kModeTurning);
    stkSelectEngine(); // the edition's engine is chosen from the modes at start-up
    tagGUIPackParams c{};
    EXPECT_EQ(guiCalcCenterPosWorkEdit(&c), -1);
    engState().ncEngineModeFlags = modes;
    stkSelectEngine();
}

// A standing bar's placement offset brings its axis, at the bottom, to the origin: the
// middle of its box, half its across size (kept as the length) from the box's corner.
TEST_F(WorkEdit, ABarsOffsetPutsItsAxisAtTheOrigin)
{
    tagWrkJigInterface r = boxRecord(0, 0, 0, 0);
    r.shape = kShapeCylinder;
    r.dims[1] = 30; // diameter
    r.dims[5] = 10; // length along Z
    r.pos = txpos{3.4, 5.6, -10};
    r.prec = 0.2;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    ASSERT_EQ(wrkBuildWorks(0, 1), 0);
    tagGUIPackParams begin{};
    ASSERT_EQ(guiInitWorkEdit(&begin), 0);
    EXPECT_EQ(begin.ints[0], 8706);
    tagGUIPackParams p{}, centre{};
    ASSERT_EQ(guiPropertyWorkEdit(&p), 0);
    EXPECT_NEAR(p.dbls[1], 30, 0.2 + 1e-9);
    EXPECT_NEAR(p.dbls[5], 10, 1e-6);
    ASSERT_EQ(guiCalcCenterPosWorkEdit(&centre), 0);
    EXPECT_NEAR(-p.trailDbls[0], centre.trailDbls[0], 1e-9);
    EXPECT_NEAR(-p.trailDbls[1], centre.trailDbls[1], 1e-9);
    EXPECT_NEAR(-p.trailDbls[2], centre.trailDbls[2], 1e-9);
}

// Keeping the edit saves the turned grid and builds the work again from that file.
TEST_F(WorkEdit, KeepingTheEditBuildsTheWorkFromTheSavedFile)
{
    buildMarkedGrid();
    ASSERT_EQ(turn(0), 0);
    const std::vector<uint16_t> turned = heights(grdModel());
    const std::wstring file = tempFolder_ + L"kept.wrk";
    ASSERT_EQ(guiSaveWorkEdit(0, file.c_str()), 0);
    EXPECT_TRUE(platPathExists(file.c_str()));
    const GridStock& g = grdModel();
    EXPECT_EQ(g.nx, 100);
    EXPECT_EQ(g.ny, 200);
    EXPECT_EQ(heights(g), turned);

    EXPECT_LT(guiSaveWorkEdit(0, L"/nonexistent/folder/kept.wrk"), 0);
    ASSERT_TRUE(msgList() && msgList()->last);
    EXPECT_EQ(msgList()->last->msg.code, -1991);
}

TEST_F(WorkEdit, TwoTurnOversRestoreEveryStack)
{
    buildMarkedGrid(kModeGridMultiAxis);
    const GridStock& g = grdModel();
    ASSERT_EQ(g.mode, kGridMode5Axis);
    std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const auto stackTops = [&](int32_t x, int32_t y) {
        const int32_t n = gridGetCellStack(x, y, spans.data(), &hit);
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (int32_t i = 0; i < n; ++i)
            out.emplace_back(spans[static_cast<size_t>(i)].bottom, spans[static_cast<size_t>(i)].top);
        return out;
    };
    // a notch in the corner cell (0, 0) and one in its partner (nx, 0)
    ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(g, 0, 0), 1, std::vector<CellSpan>{{4000, 0, 1, 2, 3, 0}}.data()), 0);
    ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(g, g.nx, 0), 1, std::vector<CellSpan>{{9000, 0, 1, 2, 3, 0}}.data()), 0);
    const auto corner = stackTops(0, 0), partner = stackTops(g.nx, 0), middle = stackTops(100, 50);
    const double minz = g.originZ, maxz = g.maxz;
    for (long code : {1L, 0L}) {
        // the step turns the grid and saves it as the edit's work file
        ASSERT_EQ(guiWorkEdit(2, 0, code, nullptr, nullptr), 0) << code;
        if (code == 1) {
            // the corner's stack now stands upside down in its partner's place
            const auto moved = stackTops(g.nx, 0);
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(moved[0].first, kGridMaxHeight5 - 4000);
            EXPECT_EQ(moved[0].second, kGridMaxHeight5);
        }
        ASSERT_EQ(wrkEditTurnOverGrid5(static_cast<int32_t>(code)), 0) << code;
        EXPECT_EQ(stackTops(0, 0), corner) << code;
        EXPECT_EQ(stackTops(g.nx, 0), partner) << code;
        EXPECT_EQ(stackTops(100, 50), middle) << code;
        EXPECT_NEAR(g.originZ, minz, 1e-9);
        EXPECT_NEAR(g.maxz, maxz, 1e-9);
    }
}

} // namespace
