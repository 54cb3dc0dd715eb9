// The example job run through the engine, its tool path written as DXF and read back with
// ezdxf: the feed moves retraced in order (the pocket's corners as arcs of R3), the axes
// turned for plane "ZX", a work offset added, and the refusals.
#include "dxf_fixture.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "gui_view.h"
#include "gui_work.h"
#include "plat_draw_surface.h"
#include "integration/example_job.h"
#include "tx_math.h"

namespace {

struct Entity {
    char kind = 0; // 'L', 'A' or 'C'
    double v[7] = {};
};

// The entities as ezdxf reads them; empty (and skipped) where ezdxf is not installed.
std::vector<Entity> readWithEzdxf(const std::wstring& path, bool* available)
{
    const std::string command = std::string(TX_SYSTEM_PYTHON) + " " + TX_SOURCE_DIR "/dxf_entities.py '" +
                                platToUtf8(path) + "' 2>/dev/null";
    std::vector<Entity> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream in(line);
        Entity e;
        in >> e.kind;
        for (double& v : e.v)
            in >> v;
        out.push_back(e);
    }
    *available = pclose(pipe) == 0;
    return out;
}

struct Piece {
    double x0, y0, x1, y1;
    double radius; // 0 for a line
};

// The XY pieces of the entities in order: lines without XY length dropped, joined straight
// runs merged, arcs from their start to their end (the end of the previous piece says
// which way round).
std::vector<Piece> xyPieces(const std::vector<Entity>& entities)
{
    constexpr double kDeg = kPi / 180;
    std::vector<Piece> pieces;
    for (const Entity& e : entities) {
        Piece p{};
        if (e.kind == 'L') {
            p = {e.v[0], e.v[1], e.v[3], e.v[4], 0};
            if (std::hypot(p.x1 - p.x0, p.y1 - p.y0) < 1e-9)
                continue;
        } else if (e.kind == 'A') {
            const double r = e.v[3];
            p = {e.v[0] + r * std::cos(e.v[4] * kDeg), e.v[1] + r * std::sin(e.v[4] * kDeg),
                 e.v[0] + r * std::cos(e.v[5] * kDeg), e.v[1] + r * std::sin(e.v[5] * kDeg), r};
            if (!pieces.empty() && std::hypot(pieces.back().x1 - p.x1, pieces.back().y1 - p.y1) < 1e-6)
                std::swap(p.x0, p.x1), std::swap(p.y0, p.y1);
        } else {
            continue;
        }
        if (!pieces.empty() && p.radius == 0 && pieces.back().radius == 0) {
            Piece& last = pieces.back();
            const double cross = (last.x1 - last.x0) * (p.y1 - p.y0) - (last.y1 - last.y0) * (p.x1 - p.x0);
            const double dot = (last.x1 - last.x0) * (p.x1 - p.x0) + (last.y1 - last.y0) * (p.y1 - p.y0);
            if (std::hypot(last.x1 - p.x0, last.y1 - p.y0) < 1e-6 && std::fabs(cross) < 1e-6 && dot > 0) {
                last.x1 = p.x1, last.y1 = p.y1;
                continue;
            }
        }
        pieces.push_back(p);
    }
    return pieces;
}

// The example job's feed moves in XY, from job.nc: the facing zigzag, then the pocket
// contour with its four G03 corners of R3; the drilling feeds have no XY length.
std::vector<Piece> jobFeedMoves()
{
    std::vector<Piece> moves;
    double x = -10, y = 0;
    auto to = [&](double nx, double ny, double r = 0) {
        moves.push_back({x, y, nx, ny, r});
        x = nx, y = ny;
    };
    for (int pass = 0; pass < 11; ++pass) {
        to(pass % 2 == 0 ? 110 : -10, y);
        if (pass < 10)
            to(x, y + 8);
    }
    x = 40, y = 40;
    to(65, 40), to(65, 47), to(62, 50, 3), to(38, 50), to(35, 47, 3), to(35, 33), to(38, 30, 3), to(62, 30),
        to(65, 33, 3), to(65, 40);
    return moves;
}

class DxfToolPathTest : public DxfEngineTest {
protected:
    void SetUp() override
    {
        DxfEngineTest::SetUp();
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob(), jobCoarsestFineness()), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    }

    std::vector<Entity> written(long flags, long coordinate)
    {
        const std::wstring path = scratch_.file(L"path.dxf");
        EXPECT_EQ(dxfWriteToolPath(path.c_str(), flags, coordinate), 0);
        bool available = false;
        std::vector<Entity> entities = readWithEzdxf(path, &available);
        if (!available)
            ADD_FAILURE() << "ezdxf cannot read the written file (python3-ezdxf installed?)";
        return entities;
    }
};

TEST_F(DxfToolPathTest, FeedMovesAreRetracedInOrderWithArcCorners)
{
    const std::vector<Piece> got = xyPieces(written(1 | kDxfSkipRapids, 0));
    const std::vector<Piece> want = jobFeedMoves();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x0, want[i].x0, 1e-6) << i;
        EXPECT_NEAR(got[i].y0, want[i].y0, 1e-6) << i;
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-6) << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-6) << i;
        EXPECT_NEAR(got[i].radius, want[i].radius, 1e-6) << i;
    }
    // with rapids the file holds more lines than the feed moves alone
    EXPECT_GT(written(1, 0).size(), written(1 | kDxfSkipRapids, 0).size());
}

TEST_F(DxfToolPathTest, PlaneZXTurnsTheAxesAndAWorkOffsetMovesEveryPoint)
{
    const std::vector<Entity> xy = written(1 | kDxfSkipRapids, 0);
    const std::vector<Entity> zx = written(3 | kDxfSkipRapids, 0);
    ASSERT_FALSE(xy.empty());
    ASSERT_EQ(xy[0].kind, 'L');
    ASSERT_EQ(zx[0].kind, 'L');
    // drawing X = path Z, drawing Y = path X, drawing Z = path Y
    for (int end = 0; end < 2; ++end) {
        EXPECT_NEAR(zx[0].v[3 * end + 0], xy[0].v[3 * end + 2], 1e-9);
        EXPECT_NEAR(zx[0].v[3 * end + 1], xy[0].v[3 * end + 0], 1e-9);
        EXPECT_NEAR(zx[0].v[3 * end + 2], xy[0].v[3 * end + 1], 1e-9);
    }
    for (const Entity& e : zx)
        EXPECT_EQ(e.kind, 'L'); // the XY arcs stand across the drawing: written as their steps

    tagGUIPackParams g54{};
    ASSERT_EQ(guiGetWorkCoordOffsetOld(1, &g54), 0);
    g54.dbls[0] = 10, g54.dbls[1] = 0, g54.dbls[2] = 0;
    ASSERT_EQ(guiSetWorkCoordOffsetOld(1, &g54), 0);
    const std::vector<Entity> moved = written(1 | kDxfSkipRapids, 1);
    ASSERT_EQ(moved.size(), xy.size());
    for (size_t i = 0; i < xy.size(); ++i) {
        ASSERT_EQ(moved[i].kind, xy[i].kind);
        const int points = xy[i].kind == 'L' ? 2 : 1;
        for (int p = 0; p < points; ++p) {
            EXPECT_DOUBLE_EQ(moved[i].v[3 * p] - xy[i].v[3 * p], 10.0) << i;
            EXPECT_DOUBLE_EQ(moved[i].v[3 * p + 1], xy[i].v[3 * p + 1]) << i;
            EXPECT_DOUBLE_EQ(moved[i].v[3 * p + 2], xy[i].v[3 * p + 2]) << i;
        }
    }
}

TEST_F(DxfToolPathTest, RefusesTheOpenProgramAndReportsThroughTheGuiEntry)
{
    const std::wstring program = jobExampleFiles().nc;
    EXPECT_EQ(dxfWriteToolPath(program.c_str(), 1, 0), -1);
    EXPECT_EQ(guiToolpathDxfOut(program.c_str(), 1, 0), -1);
    ASSERT_NE(lastMessage(), nullptr);
    EXPECT_EQ(lastMessage()->code, kDxfErrToolPathOut);
    EXPECT_EQ(guiToolpathDxfOut(nullptr, 1, 0), -1);
    EXPECT_EQ(guiToolpathDxfOut(scratch_.file(L"no_plane.dxf").c_str(), 7, 0), -1);
    EXPECT_LT(guiToolpathDxfOut(L"/no/such/folder/path.dxf", 1, 0), 0);
    EXPECT_EQ(guiToolpathDxfOut(scratch_.file(L"ok.dxf").c_str(), 1, 0), 0);
}

// The current view's display filter decides which steps the file holds as well.
TEST_F(DxfToolPathTest, TheViewsDisplayFilterLeavesItsHiddenStepsOut)
{
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(64, 48, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    const long view = guiInitTxView(nullptr, surface.get(), 64, 48, nullptr);
    ASSERT_EQ(view, 0);
    ASSERT_EQ(guiSetActiveTxView(view), 0);
    const size_t all = written(1, 0).size();
    const size_t feedsOnly = written(1 | kDxfSkipRapids, 0).size();
    ASSERT_GT(all, feedsOnly);

    auto hide = [](long category, std::vector<int32_t> values) {
        ASSERT_EQ(guiSetPostureValue(0, &values, category), 0);
    };
    hide(8, {0}); // rapid moves
    EXPECT_EQ(written(1, 0).size(), feedsOnly);
    hide(4, {0}); // arcs in XY
    size_t arcs = 0;
    for (const Entity& e : written(1, 0))
        arcs += e.kind == 'A';
    EXPECT_EQ(arcs, 0u);
    guiClearPostureValue(-1);
    hide(1, {1}); // the facing tool: the pocket and the drilling remain, and their arcs
    const std::vector<Entity> withoutFacing = written(1 | kDxfSkipRapids, 0);
    EXPECT_LT(withoutFacing.size(), feedsOnly);
    for (const Entity& e : withoutFacing)
        EXPECT_TRUE(e.kind != 'L' || e.v[2] != 29 || e.v[5] != 29) << "a facing pass at Z29";
    guiClearPostureValue(-1);
    EXPECT_EQ(written(1, 0).size(), all);
    EXPECT_EQ(guiTermTxView(view), 0);
}

} // namespace
