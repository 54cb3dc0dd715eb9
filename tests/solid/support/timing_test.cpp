#include "sl_timing.h"
#include "support/date_texts.h"
#include "support/process_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

TEST(Stopwatch, MeasuresElapsedTime)
{
    SLtimecounter t;
    t.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    t.End();
    EXPECT_GE(t.GetSeconds(), 0.003);
    EXPECT_LT(t.GetSeconds(), 1.0);
    EXPECT_GE(t.GetMilliSeconds(), 3);
    SLtimecounter never;
    never.End();
    EXPECT_GT(never.GetSeconds(), 0); // the time since the clock's epoch
}

TEST(Counter, AccumulatesAndAppendsCLocaleLines)
{
    tagCounter* c = slCreateCntr();
    ASSERT_NE(c, nullptr);
    c->total = 2.0;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("cntr-" + std::to_string(::getpid()) + ".txt")).string();
    std::remove(path.c_str());
    const std::wstring wpath(path.begin(), path.end());
    // A decimal comma locale must not leak into the file.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = had ? had : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    slOutPutCntr(c, wpath.c_str());
    slSetNameCntr(c, L"cut");
    slOutPutCntr(c, wpath.c_str());
    std::setlocale(LC_NUMERIC, previous.c_str());
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "Time:2.000000\ncut:2.000000\n");
    std::remove(path.c_str());

    slBeforeCntr(c);
    slAfterCntr(c);
    double total = 0;
    slGetSecondCntr(c, &total);
    EXPECT_GE(total, 2.0);
    EXPECT_EQ(slDestroyCntr(c), nullptr);
    slBeforeCntr(nullptr); // no crash
}

TEST(DateText, FixedFormatsOfOneMoment)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    t.tm_wday = 2;
    struct Case {
        DateFormat format;
        const wchar_t* text;
    } cases[] = {
        {DateFormat::Log, L"2024-03-05(tue) 14:07:09"},
        {DateFormat::Today, L"2024-03-05(tue) 14:07"},
        {DateFormat::TodaySec, L"2024-03-05 14:07:09"},
        {DateFormat::TodaySecEx, L"20240305140709"},
        {DateFormat::Iges, L"13H240305.140709"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[64];
        formatDate(c.format, t, buffer, 64);
        EXPECT_STREQ(buffer, c.text);
    }
    wchar_t small[11];
    formatDate(DateFormat::Log, t, small, 11);
    EXPECT_STREQ(small, L"2024-03-05");
}

TEST(DateText, CurrentDateAndNullBuffer)
{
    wchar_t buffer[64];
    EXPECT_EQ(slGetDateTodaySecEx(buffer, 64), 0);
    EXPECT_EQ(std::wcslen(buffer), 14u);
    EXPECT_EQ(slGetDate(nullptr, 10), -1);
}

int progressCalls = 0;
void countProgress(int, int) { ++progressCalls; }

TEST(ProcessSettings, CancelFlagAndProgress)
{
    progressCalls = 0; // a repeated run counts from zero again
    int cancel = 0;
    slInitProcess(&cancel, countProgress);
    EXPECT_FALSE(slProcessCancelRequested());
    cancel = 1;
    EXPECT_TRUE(slProcessCancelRequested());
    slProcessReportProgress(100, 100);
    EXPECT_EQ(progressCalls, 1);
    slInitProcess(nullptr, nullptr);
    EXPECT_FALSE(slProcessCancelRequested());
    slProcessReportProgress(100, 100);
    EXPECT_EQ(progressCalls, 1);
}

} // namespace
