/*
 * Checks how a time in minutes becomes text or a converted number under the display unit in force.
 * The table tests set that unit, run the converter class or the free functions on the same
 * minutes, and compare the result and the unit last used. A final test covers the formatters whose
 * names fix their own unit.
 */
#include "time_convert.h"

#include <gtest/gtest.h>

namespace {

// Each test sets the engine-wide unit it needs; the setting is restored afterwards.
class TimeTexts : public ::testing::Test {
protected:
    void SetUp() override { saved_ = timeGetDisplayUnit(); }
    void TearDown() override { timeSetDisplayUnit(saved_); }
    int32_t saved_ = 0;
};

TEST_F(TimeTexts, TimeConvertStrByUnit)
{
    struct Case {
        int32_t unit;
        double minutes;
        const wchar_t* format;
        const wchar_t* expected;
    };
    // The seconds row shows the rounding to four decimals: 1.23456 becomes 1.2346, and times 60
    // that is 74.076, not 74.0736. Unit 7 is unknown, so the text stays as it was, yet GetLastUnit
    // must still report 7.
    const Case cases[] = {
        {kTimeUnitHms, 90.5, L"%.4lf", L"01:30:30"},
        {kTimeUnitHms, 0.00004, L"%.4lf", L"00:00:00"}, // rounded to four decimals first
        {kTimeUnitHms, 6000.0, L"%.4lf", L"100:00:00"},
        {kTimeUnitMinutes, 1.23456, L"%.5lf", L"1.23456"}, // minutes are not rounded
        {kTimeUnitSeconds, 1.23456, L"%.5lf", L"74.07600"},
        {kTimeUnitHours, 1.23456, L"%.7lf", L"0.0205767"},
        {7, 1.0, L"%.4lf", L"untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        timeSetDisplayUnit(c.unit);
        CTimeConvert convert;
        std::wstring out = L"untouched";
        convert.TimeConvertStr(out, c.format, c.minutes);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(convert.GetLastUnit(), c.unit);
    }
}

TEST_F(TimeTexts, FreeFunctionsByUnit)
{
    struct Case {
        int32_t unit;
        const wchar_t* value;
        const wchar_t* withUnit;
        const wchar_t* pair;
        double converted;
    };
    // One minute is 0.0167 hours, hence 0.0 in the hours pair. Clock texts are padded on the left
    // to 16 characters even when the format passed is %.1lf.
    const Case cases[] = {
        {kTimeUnitSeconds, L"5430.0000", L"5430.0", L"5430.0|60.0", 5430.0},
        {kTimeUnitMinutes, L"90.5000", L"90.5", L"90.5|1.0", 90.5},
        {kTimeUnitHours, L"1.5083", L"1.5", L"1.5|0.0", 90.5 / 60.0},
        {kTimeUnitHms, L"01:30:30", L"        01:30:30", L"        01:30:30|        00:01:00", 90.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        timeSetDisplayUnit(c.unit);
        std::wstring out;
        TimeConvertValueStr(90.5, &out);
        EXPECT_EQ(out, c.value);
        timeFormatValueWithUnit(90.5, &out, L"%.1lf");
        EXPECT_EQ(out, c.withUnit);
        timeFormatPair(&out, c.unit == kTimeUnitHms ? L"%16.4lf|%16.4lf" : L"%.1lf|%.1lf", 90.5, 1.0);
        EXPECT_EQ(out, c.pair);
        double value = 90.5;
        timeConvertValue(value);
        EXPECT_DOUBLE_EQ(value, c.converted);
        EXPECT_EQ(timeGetLastUnit(), c.unit);
    }
    // An unknown unit must leave the output alone in both functions, so one check after the two
    // calls is enough.
    timeSetDisplayUnit(9);
    std::wstring out = L"untouched";
    timeFormatPair(&out, L"%16.4lf%16.4lf", 1.0, 2.0);
    TimeConvertValueStr(1.0, &out);
    EXPECT_EQ(out, L"untouched");
}

// Sets no unit, since these results must not depend on it: 0.5 minutes is 30 seconds and 90
// minutes is 1.5 hours.
TEST_F(TimeTexts, UnitFreeTexts)
{
    std::wstring out;
    timeFormatHms(90.5, &out);
    EXPECT_EQ(out, L"01:30:30");
    timeFormatSeconds(&out, L"%.2lf", 0.5);
    EXPECT_EQ(out, L"30.00");
    timeFormatHours(&out, L"%.2lf", 90.0);
    EXPECT_EQ(out, L"1.50");
}

} // namespace
