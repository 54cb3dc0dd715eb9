// The custom CAM interface file at start-up: its tools into "Euklid.tol" and the magazine,
// its stock contour into work 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/fixture_definition.h"
#include "engine/work/work_fixture.h"
#include "gui_files.h"
#include "tools/channel_tools.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "work/custom_cam.h"
#include "tx_math.h"

namespace {

std::string tools(const char* corner, const char* extra = "")
{
    return std::string("*** tool list\ntool number = 3\ntool type = FLAT\n") + extra + "tool radius = 5.0\n" +
           "tool corner radius = " + corner + "\n";
}

const char* const kBoxContour = "--- slug contour points\n(0,0,0)\n(100,0,0)\n(100,50,0)\n(0,50,0)\n.(0,0,0)\n\n"
                                "--- slug top level\nthe value is\n30\n--- slug top level\n0\nend\n";

class CustomCamTest : public WorkTest {
protected:
    void TearDown() override
    {
        engStartup().flags[40] = 0;
        engStartup().paths[10].clear();
        WorkTest::TearDown();
    }
    std::wstring camFile(const std::string& text)
    {
        const std::wstring path = tempFolder_ + L"job.txt";
        std::ofstream(platToUtf8(path), std::ios::binary) << text;
        files_.insert(files_.end(), {path, toolFile()});
        return path;
    }
    std::wstring toolFile() const { return tempFolder_ + L"Euklid.tol"; }
    std::string toolText() const
    {
        std::ifstream in(platToUtf8(toolFile()), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void run(const std::string& text)
    {
        engStartup().flags[40] = 1;
        engStartup().paths[10] = camFile(text);
        trxParseCustom();
    }
    static tagWrkJigInterface work0()
    {
        tagWrkJigInterface r{};
        r.id = 0;
        EXPECT_EQ(wrkGetWorkParam(&r), 0);
        return r;
    }
    static bool inMagazine(int32_t number)
    {
        const tagToolMagazine* m = toolChannelRecord(0).magazine;
        for (const tagToolList* t = m ? m->toolList : nullptr; t; t = t->next)
            if (t->number == number)
                return true;
        return false;
    }
};

TEST_F(CustomCamTest, ToolLinesFollowTheCornerRadius)
{
    const struct {
        const char* name;
        std::string tools;
        long result;
        const char* file;
    } cases[] = {
        {"flat with a corner", tools("1.0"), 0, "T3 BULLNOSE 5.0 20.000 10.000 1.0\r\n"},
        {"flat without", tools("0"), 0, "T3 FLAT 5.0 20.000 10.000\r\n"},
        {"a second type", tools("0", "tool type = BALL\n"), -1, nullptr},
        {"a radius that is no number", "*** tool list\ntool number = 3\ntool radius = 5,0\n", -1, nullptr},
        {"a value missing", "*** tool list\ntool number\n", -1, nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring input = camFile("EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + c.tools);
        std::remove(platToUtf8(toolFile()).c_str());
        EXPECT_EQ(customCamWriteTools(input.c_str(), toolFile().c_str()), c.result) << c.name;
        if (c.file)
            EXPECT_EQ(toolText(), c.file) << c.name;
        else
            EXPECT_EQ(toolText(), "") << c.name; // nothing written
    }
    const std::wstring commented = camFile("# EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + tools("0"));
    EXPECT_EQ(customCamWriteTools(commented.c_str(), toolFile().c_str()), -1);
}

TEST_F(CustomCamTest, TheBoxContourBecomesWorkZero)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    tagWrkJigInterface start = boxRecord(0, 10, 10, 10);
    ASSERT_EQ(wrkSetWorkParam(0, &start), 0);
    run("EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + tools("1.0") + kBoxContour);
    const tagWrkJigInterface r = work0();
    EXPECT_EQ(r.shape, kShapeBox);
    EXPECT_DOUBLE_EQ(r.dims[0], 100);
    EXPECT_DOUBLE_EQ(r.dims[1], 50);
    EXPECT_DOUBLE_EQ(r.dims[4], 30);
    EXPECT_DOUBLE_EQ(r.pos.x, 0);
    EXPECT_DOUBLE_EQ(r.pos.z, 0);
    EXPECT_TRUE(inMagazine(3));
    ASSERT_NE(wrkStockEntry(0), nullptr);
    EXPECT_NE(*wrkStockEntry(0), nullptr); // built
}

TEST_F(CustomCamTest, BrokenFilesLeaveTheSetUp)
{
    const tagWrkJigInterface before = work0();
    std::string many = "EUKLID.JAPAN.TO.TARVEX=BAR+TOOL\n--- slug contour points\n";
    for (int i = 0; i <= kCustomCamMaxPoints; ++i)
        many += "(" + std::to_string(i) + ",0,0)\n";
    const std::string cases[] = {
        "EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + tools("0"),                                          // no contour
        "EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + tools("0") + "--- slug contour points\n(0,0,0)\n\n", // no levels
        many + "\n--- slug top level\n1\n--- slug top level\n0\nend\n",                            // 101 points
        "EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n" + tools("0", "tool type = BALL\n") + kBoxContour,     // repeated value
    };
    for (const std::string& text : cases) {
        run(text);
        EXPECT_EQ(work0().shape, before.shape);
        EXPECT_FALSE(inMagazine(3));
    }
    CustomCamStock stock;
    EXPECT_EQ(customCamReadContour(camFile(cases[1]).c_str(), stock), -1);
    EXPECT_EQ(customCamReadContour(camFile(cases[2]).c_str(), stock), -1);
    // a complete file gives its point count
    EXPECT_EQ(customCamReadContour(camFile(std::string("EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n") + kBoxContour).c_str(), stock), 5);
}

TEST_F(CustomCamTest, BarCentreSnapsToTheHundredth)
{
    const struct {
        double v, snapped;
    } cases[] = {{0, 0}, {0.004, 0}, {0.005, 0.01}, {-0.005, -0.01}, {12.3449, 12.34}, {-7.777, -7.78}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(customCamSnap(c.v), c.snapped) << c.v;
    // eight points of a circle of radius 20 about (10.003, -4.999)
    CustomCamStock stock;
    stock.bar = true;
    for (int k = 0; k < 8; ++k)
        stock.points.push_back(txpos{10.003 + 20 * std::cos(k * kPi / 4), -4.999 + 20 * std::sin(k * kPi / 4), 0});
    stock.levelA = 80;
    stock.levelB = 5;
    tagWrkJigInterface r{};
    ASSERT_EQ(customCamBar(r, stock), 0);
    EXPECT_EQ(r.shape, kShapeCylinder);
    EXPECT_NEAR(r.pos.x, 10.0, 1e-9);
    EXPECT_NEAR(r.pos.y, -5.0, 1e-9);
    EXPECT_NEAR(r.dims[1], 40, 0.01);
    EXPECT_DOUBLE_EQ(r.dims[5], 75);
    stock.points[2].x += 3; // no longer one centre
    EXPECT_EQ(customCamBar(r, stock), -1);
}

} // namespace
