// Stopwatch, accumulating counters, date texts and process settings.
#include "sl_geom_status.h"
#include "sl_timing.h"
#include "support/date_texts.h"
#include "support/process_settings.h"

#include "plat_text.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <string>

namespace {

// Indexed by tm_wday, where Sunday is 0. The dated formats print just the first three letters,
// such as "wed".
constexpr const wchar_t* kWeekdays[7] = {L"sunday",   L"monday", L"tuesday", L"wednesday",
                                         L"thursday", L"friday", L"saturday"};

// Holds the caller's own int by address, so that int must stay alive until slInitProcess replaces
// the pointer.
std::atomic<int*> cancelFlag{nullptr};
std::atomic<SLprogressCallback> progressCallback{nullptr};

// A steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between two readings mean anything.
int64_t monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The size counts wide characters including the terminator: "sunday" into a buffer of 5 becomes
// "sund".
void copyCut(const std::wstring& text, wchar_t* buffer, size_t size)
{
    // Must come first, since size - 1 would wrap around for zero.
    if (size == 0)
        return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// Formats a number in the C locale, whatever locale the process runs in.
std::string formatCLocale(double value)
{
    // Created once on first use and kept for the life of the process.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    // uselocale switches the calling thread only, so other threads keep their formatting. The old
    // locale must be put back before returning.
    const locale_t old = uselocale(c);
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    uselocale(old);
    return text;
}

long currentDate(DateFormat format, wchar_t* buffer, size_t size, const wchar_t* failure)
{
    if (!buffer)
        return kSlErrGeneral;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so concurrent calls do not share a result.
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) {
        copyCut(failure, buffer, size);
        return kSlErrGeneral;
    }
    formatDate(format, local, buffer, size);
    return 0;
}

} // namespace

void formatDate(DateFormat format, const std::tm& t, wchar_t* buffer, size_t size)
{
    const int year = t.tm_year + 1900, month = t.tm_mon + 1;
    // The double modulo keeps the index within 0 to 6 even for a negative day: -1 gives 6,
    // saturday.
    const wchar_t* weekday = kWeekdays[(t.tm_wday % 7 + 7) % 7];
    wchar_t text[128];
    switch (format) {
    case DateFormat::Log:
        std::swprintf(text, 128, L"%.2d-%.2d-%.2d(%.3ls) %.2d:%.2d:%.2d", year, month, t.tm_mday, weekday,
                      t.tm_hour, t.tm_min, t.tm_sec);
        break;
    case DateFormat::Iges:
        // 13H is a Hollerith prefix counting the characters after it: six date digits, a dot and
        // six time digits, as in 13H240305.090702.
        std::swprintf(text, 128, L"13H%02d%02d%02d.%02d%02d%02d", year % 100, month, t.tm_mday, t.tm_hour,
                      t.tm_min, t.tm_sec);
        break;
    case DateFormat::Today:
        std::swprintf(text, 128, L"%.4d-%.2d-%.2d(%.3ls) %.2d:%.2d", year, month, t.tm_mday, weekday, t.tm_hour,
                      t.tm_min);
        break;
    case DateFormat::TodaySec:
        std::swprintf(text, 128, L"%.4d-%.2d-%.2d %.2d:%.2d:%.2d", year, month, t.tm_mday, t.tm_hour, t.tm_min,
                      t.tm_sec);
        break;
    case DateFormat::TodaySecEx:
        std::swprintf(text, 128, L"%04d%02d%02d%02d%02d%02d", year, month, t.tm_mday, t.tm_hour, t.tm_min,
                      t.tm_sec);
        break;
    }
    copyCut(text, buffer, size);
}

SLtimecounter::SLtimecounter() : start_(0), end_(0) {}
SLtimecounter::~SLtimecounter() = default;
void SLtimecounter::Start() { start_ = monotonicNow(); }
void SLtimecounter::End() { end_ = monotonicNow(); }
double SLtimecounter::GetSeconds() const { return (end_ - start_) / 1e9; }
// Division drops the fraction: 1,999,999 ns gives 1 ms.
int32_t SLtimecounter::GetMilliSeconds() const { return static_cast<int32_t>((end_ - start_) / 1000000); }

// Zeroed memory gives a null name and a zero total, which the functions below rely on.
tagCounter* slCreateCntr() { return static_cast<tagCounter*>(std::calloc(1, sizeof(tagCounter))); }

// Returns null so that a caller can clear its pointer in the same statement.
tagCounter* slDestroyCntr(tagCounter* c)
{
    if (c)
        std::free(c->name);
    std::free(c);
    return nullptr;
}

void slSetNameCntr(tagCounter* c, const wchar_t* name)
{
    if (!c || !name)
        return;
    const size_t n = std::wcslen(name) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (!copy)
        return;
    std::wmemcpy(copy, name, n);
    // The old name is freed only after the copy exists, so a failed allocation keeps it and
    // passing the counter's own name works.
    std::free(c->name);
    c->name = copy;
}

void slBeforeCntr(tagCounter* c)
{
    if (c)
        c->start = monotonicNow();
}

void slAfterCntr(tagCounter* c)
{
    if (!c)
        return;
    c->end = monotonicNow();
    // Laps add up: 2 s and then 3 s give 5. Start is not reset, so each call needs its own
    // slBeforeCntr.
    c->total += (c->end - c->start) / 1e9;
}

void slGetSecondCntr(tagCounter* c, double* seconds)
{
    if (c && seconds)
        *seconds = c->total;
}

void slOutPutCntr(tagCounter* c, const wchar_t* path)
{
    if (!c || !path)
        return;
    // Append mode keeps earlier lines; an unnamed counter at 1.5 s adds "Time:1.500000".
    FILE* f = std::fopen(platToUtf8(path).c_str(), "a");
    if (!f)
        return;
    const std::string label = c->name && c->name[0] ? platToUtf8(c->name) : "Time";
    std::fprintf(f, "%s:%s\n", label.c_str(), formatCLocale(c->total).c_str());
    std::fclose(f);
}

long slGetDate(wchar_t* buffer, size_t size) { return currentDate(DateFormat::Log, buffer, size, L""); }
long slGetDateIges(wchar_t* buffer, size_t size) { return currentDate(DateFormat::Iges, buffer, size, L""); }

long slGetDateToday(wchar_t* buffer, size_t size)
{
    // The fallback has the same layout and length as a real date.
    return currentDate(DateFormat::Today, buffer, size, L"0000-00-00(XXX) 00:00");
}

long slGetDateTodaySec(wchar_t* buffer, size_t size)
{
    return currentDate(DateFormat::TodaySec, buffer, size, L"");
}

long slGetDateTodaySecEx(wchar_t* buffer, size_t size)
{
    return currentDate(DateFormat::TodaySecEx, buffer, size, L"");
}

void slInitProcess(int* cancel, SLprogressCallback progress)
{
    cancelFlag.store(cancel);
    progressCallback.store(progress);
}

bool slProcessCancelRequested()
{
    // Loaded once, so the pointer tested is the one read.
    const int* flag = cancelFlag.load();
    return flag && *flag != 0;
}

void slProcessReportProgress(int done, int total)
{
    if (SLprogressCallback cb = progressCallback.load())
        cb(done, total);
}

void slSetLocale() { std::setlocale(LC_ALL, ""); }
