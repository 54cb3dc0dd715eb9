// The section of the grid stock along a line: the profile points where material begins and
// ends between samples, written as messages, POLYGON text or IGES points, and the stock cut
// away on one side of the line.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "gui_engine.h"
#include "engine/gridstock/grid_run_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gui_section.h"
#include "plat_text.h"

namespace {

class GridSection : public GridRunFixture {
protected:
    void TearDown() override
    {
        guiTermSectionInfo();
        GridRunFixture::TearDown();
    }
    // A 50 x 50 x 10 box at pitch 0.5 whose half x < 25 stands 10 high and the rest 4.
    void buildStep()
    {
        buildBox(0.5);
        GridStock& g = grdModel();
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix)
                g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height =
                    static_cast<uint16_t>(grdHeight(g, g.originZ + (ix < grdCellX(g, 25) ? 10 : 4)));
    }
    long section(long kind, const wchar_t* file, txpos a, txpos b, long step)
    {
        tagGUIPackParams block{};
        guiGetSectionInfo(&block);
        block.ints[0] = static_cast<int32_t>(kind);
        block.ints[1] = static_cast<int32_t>(step);
        const double points[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        std::copy(points, points + 6, block.trailDbls);
        std::wcsncpy(block.paths[0], file ? file : L"", kGuiPathChars - 1);
        guiSetSectionInfo(&block);
        return guiCalcSectionInfo();
    }
    std::wstring path(const wchar_t* name)
    {
        files_.push_back(tempFolder_ + name);
        return files_.back();
    }
    static std::vector<std::string> lines(const std::wstring& file)
    {
        std::ifstream in(platToUtf8(file));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // The points of a POLYGON text file.
    static std::vector<txpos> polygonPoints(const std::wstring& file)
    {
        std::vector<txpos> points;
        for (const std::string& line : lines(file)) {
            txpos p;
            if (std::sscanf(line.c_str(), " %lf, %lf, %lf,", &p.x, &p.y, &p.z) == 3)
                points.push_back(p);
        }
        return points;
    }
};

TEST_F(GridSection, AStepDownGivesAVerticalRunAtThePreviousSample)
{
    buildStep();
    const std::wstring file = path(L"step.txt");
    // from x 20 to 30 along y 25 at 1 mm steps: 12 samples
    const long count = section(2, file.c_str(), {20, 25, 0}, {30, 25, 0}, 1);
    const std::vector<txpos> points = polygonPoints(file);
    ASSERT_EQ(static_cast<long>(points.size()), count);
    // the heights where the box stands: its floor 10 below the program's zero
    const GridStock& g = grdModel();
    const double top = grdHeight(g, g.originZ + 10) / g.hs + g.originZ - 10;
    const double low = grdHeight(g, g.originZ + 4) / g.hs + g.originZ - 10;
    // every sample gives its surface point; where the height falls, the wall from 4 up to
    // 10 stands at the sample before the step (x 24), sampled every millimetre
    int wall = 0;
    for (const txpos& p : points) {
        EXPECT_NEAR(p.y, 25, 1e-9);
        const bool surface = std::fabs(p.z - (p.x < 25 - 1e-9 ? top : low)) < 5e-4; // 3 decimals
        const bool onWall = std::fabs(p.x - 24) < 1e-9 && p.z >= low - 5e-4 && p.z <= top + 5e-4;
        EXPECT_TRUE(surface || onWall) << p.x << " " << p.z;
        wall += onWall && !surface;
    }
    EXPECT_EQ(wall, 7) << "the wall's bottom and 6 more points up to its top";
    EXPECT_EQ(lines(file)[1], "POLYGON  \\");
    char want[64];
    std::snprintf(want, sizeof want, " %7.3f, %7.3f, %7.3f,\\", 20.0, 25.0, top);
    EXPECT_EQ(lines(file)[2], want);
}

TEST_F(GridSection, IgesPointsCountTheirRecordsInTheTerminateRecord)
{
    buildStep();
    // a line beside the stock: three samples, one point each at the bottom (Z-10, where the
    // box stands)
    const std::wstring file = path(L"three.igs");
    ASSERT_EQ(section(5, file.c_str(), {100, 100, 0}, {110, 100, 0}, 10), 3);
    const std::vector<std::string> records = lines(file);
    std::map<char, int> counts;
    for (const std::string& r : records) {
        ASSERT_EQ(r.size(), 80u) << r;
        ++counts[r[72]];
    }
    EXPECT_EQ(counts['S'], 2);
    EXPECT_EQ(counts['G'], 3);
    EXPECT_EQ(counts['D'], 6);
    EXPECT_EQ(counts['P'], 3);
    EXPECT_EQ(records.back().substr(0, 32), "S0000002G0000003D0000006P0000003");
    EXPECT_EQ(records.back().substr(72), "T0000001");
    EXPECT_EQ(records[2].substr(0, 2), ",,") << "both delimiters the defaults";
    EXPECT_EQ(records[11].substr(0, 28), "116,100.000,100.000,-10.000;");
    EXPECT_EQ(records[13].substr(0, 28), "116,120.000,100.000,-10.000;") << "one sample beyond the end";
    EXPECT_EQ(records[13].substr(64, 8), "       5") << "the directory record of point 3";
    // no scratch file is left beside it
    size_t left = 0;
    for (const auto& e : std::filesystem::directory_iterator(platToUtf8(tempFolder_)))
        left += e.path().filename().string().rfind("TXwrk", 0) == 0;
    EXPECT_EQ(left, 0u);
}

TEST_F(GridSection, AStopRequestEndsTheSectionAfterTheFirstColumnAndIsCleared)
{
    buildStep();
    const std::wstring file = path(L"stopped.txt");
    guiSetGuiStopFlag(1);
    // 12 samples when it runs through; stopped, only the first sample's surface point
    const long count = section(2, file.c_str(), {20, 25, 0}, {30, 25, 0}, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(static_cast<long>(polygonPoints(file).size()), count) << "the file is still closed properly";
    EXPECT_EQ(guiGetGuiStopFlag(), 0);
    EXPECT_GT(section(2, file.c_str(), {20, 25, 0}, {30, 25, 0}, 1), 12) << "the next section runs through";
}

TEST_F(GridSection, MessagesAndRefusals)
{
    buildStep();
    const size_t before = msgList()->kindCounts[0] + msgList()->kindCounts[1];
    EXPECT_GT(section(1, nullptr, {0, 25, 0}, {50, 25, 0}, 5), 0);
    EXPECT_GT(static_cast<size_t>(msgList()->kindCounts[0] + msgList()->kindCounts[1]), before);
    EXPECT_EQ(section(2, L"/nonexistent-folder/x.txt", {0, 0, 0}, {10, 0, 0}, 1), -5);
    EXPECT_EQ(section(7, nullptr, {0, 0, 0}, {10, 0, 0}, 1), -1);
    grdFreeModel();
    EXPECT_EQ(section(0, nullptr, {0, 0, 0}, {10, 0, 0}, 1), -1);
}

TEST_F(GridSection, CuttingAlongALineEmptiesItsRightSide)
{
    const struct {
        const char* name;
        txpos a, b;
        bool (*emptied)(double x, double y); // in the box's frame
    } cases[] = {
        {"along +X: y at or below the line", {0, 20, 0}, {10, 20, 0}, [](double, double y) { return y <= 20 + 1e-9; }},
        {"along -X: y at or above", {10, 20, 0}, {0, 20, 0}, [](double, double y) { return y >= 20 - 1e-9; }},
        {"along +Y: x at or above", {30, 0, 0}, {30, 10, 0}, [](double x, double) { return x >= 30 - 1e-9; }},
        // rising half a row a column from row 20: the line's half rows count as the row above
        {"at a slope of 1/2: rows up to the line's, halves rounded up", {0, 10, 0}, {50, 35, 0},
         [](double x, double y) { return std::lround(2 * y) <= 20 + (std::lround(2 * x) + 1) / 2; }},
    };
    for (const auto& c : cases) {
        buildBox(0.5);
        ASSERT_EQ(section(4, nullptr, c.a, c.b, 0), 0) << c.name;
        const GridStock& g = grdModel();
        int wrong = 0;
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix) {
                const GridCell3& cell = g.cells[static_cast<size_t>(iy) * g.rowLength + ix];
                const bool empty = (cell.height & kGridHeightBits) == 0;
                wrong += empty != c.emptied(ix / g.sx, iy / g.sx);
                if (empty)
                    wrong += (cell.top & 0xFF00) != kGridCollisionColour;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

} // namespace
