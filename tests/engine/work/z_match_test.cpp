// Z-height matching of measured points against the cut grid stock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/path_registry.h"
#include "core/run_report.h"
#include "engine/work/small_grid_fixture.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "plat_text.h"
#include "engine_status_codes.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/z_match.h"

namespace {

// collectLine gets no context argument, so the lines gather in a global that is cleared in SetUp
// and again before each matching.
std::vector<std::wstring> g_lines;

long collectLine(const std::wstring& line)
{
    g_lines.push_back(line);
    return 0;
}
long noReopen() { return 0; }

class ZMatch : public SmallGridRun {
protected:
    void SetUp() override
    {
        SmallGridRun::SetUp();
        // The settings are shared by the whole process and some tests change columns and
        // delimiter, so a copy is kept and put back in TearDown.
        saved_ = grdZMatchSettings();
        g_lines.clear();
        buildBox(0.5);
        // the points are matched where the box stands: its top at Z0, not the grid's own Z10
        standsAt_ = grdWorkOrigin(grdModel().ownerWork).z;
        // The grid's own height plus the work's origin: 10 + (-10) = 0 for the uncut box.
        top_ = grdStockHeightAt(10, 20) + standsAt_;
    }
    void TearDown() override
    {
        grdZMatchSettings() = saved_;
        SmallGridRun::TearDown();
    }
    // The lines between the two header lines and the end line.
    std::vector<std::wstring> match(const std::string& text)
    {
        g_lines.clear();
        EXPECT_EQ(zMatchFile(writeFile(text, L"zm-").c_str(), ZMatchLog{collectLine, noReopen}), 0);
        EXPECT_GE(g_lines.size(), 3u);
        // EXPECT_GE does not stop the function, so this return does: with fewer than three lines
        // the range below would end before it begins. Exactly three lines give an empty result.
        if (g_lines.size() < 3)
            return {};
        EXPECT_EQ(g_lines.back(), L"::: M a t c h i n g   E n d");
        return {g_lines.begin() + 2, g_lines.end() - 1};
    }
    // Four decimals are enough for the test values to survive the way through the file; -0.0099
    // would turn into -0.01 with two.
    static std::string number(double v)
    {
        char b[64];
        std::snprintf(b, sizeof b, "%.4f", v);
        return b;
    }
    ZMatchSettings saved_;
    double standsAt_ = 0;
    double top_ = 0;
};

TEST_F(ZMatch, VerdictsOutsideTheTolerances)
{
    EXPECT_NEAR(top_, 0.0, 1e-9); // the uncut box's top where it stands
    // The difference is stock height minus measured value: 0 - (-0.02) = 0.02 exceeds the
    // tolerance of 0.01 and reads high, while 0 - 0.015 = -0.015 reads low. The last row, 0.0099,
    // lies just inside the limit.
    const struct {
        double expected;
        const wchar_t* verdict;
        double difference;
    } cases[] = {
        {-0.02, L"high", 0.02},   // the stock stands 0.02 above what was measured
        {0.015, L"low", -0.015},
        {0.005, L"", -0.005},     // within the in tolerance
        {-0.0099, L"", 0.0099},
    };
    for (const auto& c : cases) {
        const std::string line = "10,20," + number(top_ + c.expected);
        const auto out = match(line + "\n");
        ASSERT_EQ(out.size(), 1u) << line;
        wchar_t want[256];
        // A result line repeats the input line as it was read, then gives height, difference and
        // verdict, for example "10,20,-0.0200 => 0.000000(0.020000)high".
        std::swprintf(want, 256, L"%s => %lf(%lf)%ls", line.c_str(), top_, c.difference, c.verdict);
        EXPECT_EQ(out[0], want) << line;
    }
}

TEST_F(ZMatch, ColumnsAndMalformedLines)
{
    // no Z column: the difference to the last expected value read
    const auto out = match("10,20," + number(top_ - 0.5) + "\n30,40\nabc,1,2\n7\n\n,,,\n");
    // Of the six lines only the first two give a result; text in place of X, a lone number, a
    // blank line and bare commas are passed over without an error.
    ASSERT_EQ(out.size(), 2u);
    wchar_t want[128];
    // The first line left top_ - 0.5 as the expected value, hence 0.5 here. Although that is far
    // beyond the tolerance, no verdict follows, because the line has no Z of its own.
    std::swprintf(want, 128, L"30,40 => %lf(0.500000)", top_);
    EXPECT_EQ(out[1], want);

    ZMatchSettings& s = grdZMatchSettings();
    // Columns count from 1, so 0 stands for a column that is absent.
    s.xColumn = 0, s.yColumn = 1, s.zColumn = 2; // an absent X column matches nothing
    EXPECT_TRUE(match("10,20,0.5\n").empty());

    s.xColumn = 2, s.yColumn = 3, s.zColumn = 1;
    std::wcscpy(s.delimiter, L"");
    // The height comes first, then X and Y, to fit the columns set above. Two spaces and a tab
    // separate them, and the two spaces must not count as an empty field between.
    const auto blanks = match(number(top_ - 0.05) + "  10\t20\n");
    ASSERT_EQ(blanks.size(), 1u);
    EXPECT_NE(blanks[0].find(L"(0.050000)high"), std::wstring::npos) << blanks[0];
}

TEST_F(ZMatch, PointsOutsideTheGridReadTheStockBottom)
{
    EXPECT_NEAR(grdStockHeightAt(-5, 10), grdModel().originZ, 1e-12);
    EXPECT_NEAR(grdStockHeightAt(10, 500), grdModel().originZ, 1e-12);
    // One above the stock's bottom, so each point outside the grid must show bottom minus
    // expected, -1.
    const std::string expected = number(grdModel().originZ + standsAt_ + 1);
    // These coordinates fit no integer cell index, and nan fails every ordered comparison, so a
    // range check written the wrong way round would let it through. All three still count as
    // numbers and get a line.
    const auto out = match("1e300,20," + expected + "\n-1e300,-1e300," + expected + "\nnan,nan," + expected + "\n");
    ASSERT_EQ(out.size(), 3u);
    for (const std::wstring& line : out)
        EXPECT_NE(line.find(L"(-1.000000)low"), std::wstring::npos) << line;
}

TEST_F(ZMatch, AHeightDifferenceOfHundredsOfDigitsIsWrittenWhole)
{
    // The difference is 0 - (-1e300), which has 301 digits before the decimal point. The start,
    // the length and the closing verdict are checked, so a line cut short at a fixed buffer size
    // would fail.
    const auto out = match("10,20,-1e300\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind(L"10,20,-1e300 => ", 0), 0u) << out[0];
    EXPECT_GT(out[0].size(), 300u);
    EXPECT_EQ(out[0].substr(out[0].size() - 5), L")high");
}

TEST_F(ZMatch, RunLogGetsTheMatchingFromTheRegisteredFile)
{
    const std::wstring log = tempFolder_ + L"zmatch.log";
    files_.push_back(log);
    runlogSetReportPath(log.c_str());
    const std::wstring points = writeFile("10,20," + number(top_ - 0.02) + "\n", L"zm-");
    pathSetName(kPathMeasurement, 0, points.c_str(), kPathSetPath);
    EXPECT_EQ(guiZfmatchingGo(), 0);
    // Closing the log first makes sure that its text is in the file before it is read.
    runlogClose();
    std::ifstream in(std::string(log.begin(), log.end()));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("(0.020000)high"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("::: Outtol=0.010000,Intol=0.010000"), std::string::npos);

    // the failure's message names what cannot be opened: the measured file, or the run log,
    // which has no file while no project is open
    const auto failedDetail = [] {
        // Only the newest message counts, and the check for a count above 0 avoids asking for
        // index -1. Any other code yields a placeholder text, so the searches below fail readably.
        const long count = guiGetMessageTotalCount();
        const tagMessage* last = count > 0 ? guiGetMessage(count - 1) : nullptr;
        return last && last->code == kMsgSectionFailed ? std::wstring(last->text) : std::wstring(L"(no message)");
    };
    const std::wstring missing = tempFolder_ + L"missing.txt";
    pathSetName(kPathMeasurement, 0, missing.c_str(), kPathSetPath);
    EXPECT_EQ(guiZfmatchingGo(), kEngErrOpen);
    EXPECT_NE(failedDetail().find(missing), std::wstring::npos) << platToUtf8(failedDetail());
    // The log loses its path while the good points file is registered again, so only the log can
    // fail now. Both failures return kEngErrOpen, and the message text alone tells them apart.
    runlogClose();
    runlogSetReportPath(L"");
    pathSetName(kPathMeasurement, 0, points.c_str(), kPathSetPath);
    EXPECT_EQ(guiZfmatchingGo(), kEngErrOpen);
    const std::wstring detail = failedDetail();
    EXPECT_EQ(detail.find(points), std::wstring::npos) << "the measured file is fine";
    EXPECT_NE(detail.find(L"run log"), std::wstring::npos) << platToUtf8(detail);
}

} // namespace
