// Status item texts: positions with diameter and axis exchange, rotary display, tool-end
// rounding, macro variables and the joined modal texts.
#include <gtest/gtest.h>

#include "ncdata/nc_status_items.h"

namespace {

class NcStatusItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        ncStatusInputs() = NcStatusInputs{};
        for (int i = 0; i < kStatusAxisCount; ++i)
            ncStatusInputs().axes[i].current = &values_[i];
    }
    static std::wstring Text(int32_t id, const wchar_t* variable = nullptr) { return ncFormatStatusItem(id, variable); }
    double values_[kStatusAxisCount] = {};
};

bool readVariable(const std::wstring& number, double* value)
{
    if (number != L"100")
        return false;
    *value = 1.5;
    return true;
}

} // namespace

TEST_F(NcStatusItems, PositionsFollowDiameterZeroAndAxisExchange)
{
    NcStatusInputs& in = ncStatusInputs();
    in.linearFormat = L"%.3lf";
    const uint8_t diameter = 1;
    values_[0] = 12.5;
    in.axes[0].diameter = &diameter;
    EXPECT_EQ(Text(kStatX), L"25.000");
    values_[1] = 3e-11;
    EXPECT_EQ(Text(kStatY), L"0.000");
    const double offset = 2.0;
    values_[2] = 7.0;
    in.axes[2].subtract = &offset;
    EXPECT_EQ(Text(kStatZ), L"5.000");
    in.axisConversion = kAxisConversionZX;
    EXPECT_EQ(Text(kStatX), L"10.000") << "X shows the Z source with its own diameter flag";
    EXPECT_EQ(Text(kStatZ), L"12.500");
    in.axisConversion = kAxisConversionYZX;
    EXPECT_EQ(Text(kStatY), L"5.000");
}

TEST_F(NcStatusItems, RotaryAnglesAboveHalfTurnShowNegativeWhenAsked)
{
    NcStatusInputs& in = ncStatusInputs();
    values_[kStatC] = 270.0;
    EXPECT_EQ(Text(kStatC), L"270.0000");
    in.rotaryDisplay = L"001";
    EXPECT_EQ(Text(kStatC), L"-90.0000");
    const double head = 45.0;
    in.headB = &head;
    EXPECT_EQ(Text(kStatB), L"45.0000");
    in.rotaryHidden = true;
    EXPECT_EQ(Text(kStatC), L"0.0000");
}

TEST_F(NcStatusItems, ToolEndRoundsHalfAwayFromZero)
{
    NcStatusInputs& in = ncStatusInputs();
    in.linearFormat = L"%.3lf";
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {{10.0004, L"10.000"}, {-10.0005, L"-10.001"}, {10.0005, L"10.001"}};
    for (const auto& c : cases) {
        values_[kStatZ] = c.value;
        EXPECT_EQ(Text(kStatZToolEnd), c.text) << c.value;
    }
}

TEST_F(NcStatusItems, MacroItemsReadTheirVariable)
{
    ncStatusInputs().readVariable = &readVariable;
    EXPECT_EQ(Text(kStatMacroFirst, L"100"), L"1.5000");
    EXPECT_EQ(Text(kStatMacroFirst + 3, L"101"), L"<null>");
    ncStatusInputs().readVariable = nullptr;
    EXPECT_EQ(Text(kStatMacroFirst, L"100"), L"<null>");
}

TEST_F(NcStatusItems, ModalTextsAreJoined)
{
    NcStatusInputs& in = ncStatusInputs();
    in.moveAbsolute = L"G01";
    in.moveSecond = L"G17";
    EXPECT_EQ(Text(kStatMoveMode), L"G01/G17");
    in.moveAbsolute.clear();
    EXPECT_EQ(Text(kStatMoveMode), L"G17");
    in.spindle1 = L"S1000";
    in.spindle3 = L"M03";
    in.turnMilling = true;
    EXPECT_EQ(Text(kStatSpindle), L"M03/S1000/AXIS-MODE");
    in.feed = L"F100";
    in.feedMode = L"G94";
    in.pendingFeed = L"F50";
    EXPECT_EQ(Text(kStatFeedRate), L"F50/G94");
    EXPECT_EQ(Text(kStatFeedRate), L"F100/G94") << "a pending feed shows once";
}

TEST(NcIntToText, KeepsTheLowestDigitsOfTheWidth)
{
    const struct {
        long value;
        int width;
        const wchar_t* text;
    } cases[] = {{41, 4, L"41"}, {12345, 5, L"345"}, {-7, 4, L"-7"}, {-123456, 6, L"-3456"}};
    for (const auto& c : cases) {
        wchar_t buf[16];
        ncIntToText(c.value, buf, 16, c.width);
        EXPECT_STREQ(buf, c.text) << c.value;
    }
}

TEST_F(NcStatusItems, LongStatusTextsAreCutToTheBuffer)
{
    ncStatusInputs().tool = std::wstring(400, L'T');
    EXPECT_EQ(Text(kStatTool), std::wstring(255, L'T'));
}
