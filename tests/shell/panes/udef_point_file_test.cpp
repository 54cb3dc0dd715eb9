// The user's named points file against the engine's record of them: fifteen points round
// the file, a smaller count leaves no stale sections, unknown content stays, and a file
// that is no document changes nothing.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "gui_engine.h"
#include "integration/job_session.h"
#include "panes/udef_point_file.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kWatchPoints = 9;

struct Point {
    std::wstring name;
    bool shown;
    double x, y, z;
};

class UdefPointFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0); }
    void TearDown() override { guiTermDll(); }
    std::wstring folder() const { return scratch_.folder() + L"/"; }
    static void setEnginePoints(const std::vector<Point>& points, bool shown)
    {
        auto p = std::make_unique<tagGUIPackParams>();
        p->leadInts[0] = static_cast<int32_t>(points.size());
        p->ints[0] = shown ? 1 : 0;
        for (size_t i = 0; i < points.size(); ++i) {
            p->flags[i] = points[i].shown ? 1 : 0;
            p->trailDbls[3 * i] = points[i].x, p->trailDbls[3 * i + 1] = points[i].y, p->trailDbls[3 * i + 2] = points[i].z;
            std::wcsncpy(p->texts[i], points[i].name.c_str(), kGuiTextChars - 1);
        }
        ASSERT_EQ(guiSetSimSetting(kWatchPoints, p.get(), false), 0);
    }
    static std::unique_ptr<tagGUIPackParams> enginePoints()
    {
        auto p = std::make_unique<tagGUIPackParams>();
        guiGetSimSetting(kWatchPoints, p.get());
        return p;
    }
    std::string fileText() const
    {
        std::ifstream in(platToUtf8(folder() + L"userdefpoint.xml"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const
    {
        std::ofstream(platToUtf8(folder() + L"userdefpoint.xml"), std::ios::binary) << text;
    }

    const TempFolder scratch_{"udef-points-"};
};

TEST_F(UdefPointFile, FifteenPointsRoundTheFile)
{
    std::vector<Point> points;
    for (int i = 0; i < CUdefPointFile::kMostPoints; ++i)
        points.push_back({i == 3 ? L"" : L"P" + std::to_wstring(i + 1), i % 2 == 0, 10.0 * i, -2.5 * i, 1.23456 + i});
    setEnginePoints(points, false);
    EXPECT_EQ(CUdefPointFile(folder()).Save(), 1);
    const std::string text = fileText();
    EXPECT_NE(text.find("<Count>15</Count>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Point15>"), std::string::npos);
    EXPECT_NE(text.find("<Z>1.2346</Z>"), std::string::npos) << "four decimals";
    const size_t fourth = text.find("<Point04>");
    ASSERT_NE(fourth, std::string::npos);
    EXPECT_EQ(text.substr(fourth, text.find("</Point04>") - fourth).find("<Name>"), std::string::npos)
        << "an empty name has no element";

    setEnginePoints({}, true);
    EXPECT_EQ(CUdefPointFile(folder()).Load(), 1);
    const auto back = enginePoints();
    ASSERT_EQ(back->leadInts[0], 15);
    EXPECT_EQ(back->ints[0], 0);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(std::wstring(back->texts[i]), points[static_cast<size_t>(i)].name) << i;
        EXPECT_EQ(back->flags[i] != 0, points[static_cast<size_t>(i)].shown) << i;
        EXPECT_DOUBLE_EQ(back->trailDbls[3 * i], points[static_cast<size_t>(i)].x) << i;
        EXPECT_DOUBLE_EQ(back->trailDbls[3 * i + 1], points[static_cast<size_t>(i)].y) << i;
        EXPECT_NEAR(back->trailDbls[3 * i + 2], points[static_cast<size_t>(i)].z, 5e-5) << i;
    }
}

TEST_F(UdefPointFile, AFewerPointsLeaveNoStaleSectionsAndUnknownContentStays)
{
    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n  <Common>\n    <Owner>me</Owner>\n"
              "  </Common>\n  <Extra>\n    <Key>kept</Key>\n  </Extra>\n</UserdefPoint>\n");
    setEnginePoints({{L"A", true, 1, 2, 3}, {L"B", true, 4, 5, 6}, {L"C", true, 7, 8, 9}, {L"D", true, 0, 0, 0},
                     {L"E", true, 0, 0, 0}},
                    true);
    EXPECT_EQ(CUdefPointFile(folder()).Save(), 1);
    setEnginePoints({{L"A", true, 1, 2, 3}, {L"B", false, 4, 5, 6}}, true);
    EXPECT_EQ(CUdefPointFile(folder()).Save(), 1);
    const std::string text = fileText();
    EXPECT_EQ(text.find("<Point03>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<Point05>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Point02>"), std::string::npos);
    EXPECT_NE(text.find("<Key>kept</Key>"), std::string::npos);
    EXPECT_LT(text.find("<Owner>"), text.find("<ShowPoint>")) << "the known keys follow the others";
}

TEST_F(UdefPointFile, ReadingCutsLongNamesAndTakesMissingPointsAsHiddenAtZero)
{
    const std::string longName(70, 'n');
    writeFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UserdefPoint>\n  <Common>\n    <Count>3</Count>\n"
              "  </Common>\n  <Point01>\n    <Name>" + longName + "</Name>\n    <X>abc</X>\n    <Show>1</Show>\n"
              "  </Point01>\n</UserdefPoint>\n");
    EXPECT_EQ(CUdefPointFile(folder()).Load(), 1);
    const auto p = enginePoints();
    ASSERT_EQ(p->leadInts[0], 3);
    EXPECT_EQ(p->ints[0], 1) << "ShowPoint missing reads 1";
    EXPECT_EQ(std::wcslen(p->texts[0]), 63u);
    EXPECT_EQ(p->trailDbls[0], 0) << "no number reads 0";
    EXPECT_EQ(p->flags[0], 1);
    EXPECT_EQ(p->flags[2], 0);
    EXPECT_EQ(p->texts[2][0], L'\0');
}

TEST_F(UdefPointFile, AFileThatIsNoDocumentChangesNothing)
{
    setEnginePoints({{L"kept", true, 1, 2, 3}}, true);
    const std::string broken = "<UserdefPoint><Common><!-- a comment never closed";
    writeFile(broken);
    EXPECT_EQ(CUdefPointFile(folder()).Load(), 0);
    EXPECT_EQ(enginePoints()->leadInts[0], 1) << "the engine keeps its points";
    EXPECT_EQ(CUdefPointFile(folder()).Save(), 0);
    EXPECT_EQ(fileText(), broken) << "nothing written";

    // no file at all: nothing to read, and writing makes it
    std::filesystem::remove(platToUtf8(folder() + L"userdefpoint.xml"));
    EXPECT_EQ(CUdefPointFile(folder()).Load(), 1);
    EXPECT_EQ(enginePoints()->leadInts[0], 0);
    setEnginePoints({{L"kept", true, 1, 2, 3}}, true);
    EXPECT_EQ(CUdefPointFile(folder()).Save(), 1);
    EXPECT_NE(fileText().find("<Name>kept</Name>"), std::string::npos);
}

} // namespace
