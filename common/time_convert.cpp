// Time texts in the engine-wide display unit. Times are rounded to four decimals of a
// minute first (half away from zero), so tiny remainders never show as a second.
#include "time_convert.h"
#include "tx_format.h"

#include <atomic>
#include <cmath>

namespace {

constexpr const wchar_t* kValueFormat = L"%.4lf";
constexpr const wchar_t* kHmsFormat = L"%02ld:%02ld:%02ld";
constexpr const wchar_t* kHmsPadding = L"        "; // eight blanks: a 16-character field
constexpr const wchar_t* kPairConversion = L"%16.4lf";

double roundHalfAwayFromZero(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

double round4(double minutes)
{
    return roundHalfAwayFromZero(minutes, 4);
}

std::wstring hmsText(double minutes)
{
    const long seconds = static_cast<long>(roundHalfAwayFromZero(round4(minutes) * 60.0, 0));
    return TxFormatString(kHmsFormat, seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

// The text of one time in unit, with the given field text for hours:minutes:seconds.
// False for an unknown unit.
bool unitText(int32_t unit, const std::wstring& format, double minutes, const wchar_t* hmsPrefix, std::wstring* out)
{
    switch (unit) {
    case kTimeUnitSeconds:
        timeFormatSeconds(out, format, minutes);
        return true;
    case kTimeUnitMinutes:
        *out = TxFormatString(format.c_str(), minutes);
        return true;
    case kTimeUnitHours:
        timeFormatHours(out, format, minutes);
        return true;
    case kTimeUnitHms:
        *out = hmsPrefix + hmsText(minutes);
        return true;
    default:
        return false;
    }
}

// Unit 3 of a pair: each time goes in front of its conversion, which is then dropped.
std::wstring hmsPairText(const wchar_t* format, double first, double second)
{
    std::wstring text(format);
    const size_t firstPercent = text.find(L'%');
    const size_t secondPercent = firstPercent == std::wstring::npos ? firstPercent : text.find(L'%', firstPercent + 1);
    if (secondPercent != std::wstring::npos)
        text.insert(secondPercent, kHmsPadding + hmsText(second));
    if (firstPercent != std::wstring::npos)
        text.insert(firstPercent, kHmsPadding + hmsText(first));
    const std::wstring conversion(kPairConversion);
    for (size_t at = text.find(conversion); at != std::wstring::npos; at = text.find(conversion, at))
        text.erase(at, conversion.size());
    return text;
}

} // namespace

// The module-wide converter whose unit is the engine-wide setting. The GUI thread sets it
// while the engine thread reads it, so it is accessed atomically.
class CTimeSettingAccess {
public:
    static CTimeConvert& Engine()
    {
        static CTimeConvert engine(kTimeUnitSeconds, kTimeUnitMinutes);
        return engine;
    }
    static int32_t Unit() { return std::atomic_ref<int32_t>(Engine().m_unit).load(std::memory_order_relaxed); }
    static void SetUnit(int32_t unit)
    {
        std::atomic_ref<int32_t>(Engine().m_unit).store(unit, std::memory_order_relaxed);
    }
    static int32_t LastUnit()
    {
        return std::atomic_ref<int32_t>(Engine().m_lastUnit).load(std::memory_order_relaxed);
    }
    // Reads the setting and records it as the last unit of the module-wide converter.
    static int32_t UseUnit()
    {
        const int32_t unit = Unit();
        std::atomic_ref<int32_t>(Engine().m_lastUnit).store(unit, std::memory_order_relaxed);
        return unit;
    }
};

int32_t timeGetDisplayUnit()
{
    return CTimeSettingAccess::Unit();
}

void timeSetDisplayUnit(int32_t unit)
{
    CTimeSettingAccess::SetUnit(unit);
}

int32_t timeGetLastUnit()
{
    return CTimeSettingAccess::LastUnit();
}

void CTimeConvert::TimeConvertStr(std::wstring& out, std::wstring format, double minutes)
{
    const int32_t unit = CTimeSettingAccess::Unit();
    if (this != &CTimeSettingAccess::Engine())
        m_lastUnit = unit;
    else
        CTimeSettingAccess::UseUnit();
    unitText(unit, format, minutes, L"", &out);
}

void TimeConvertValueStr(double minutes, std::wstring* out)
{
    if (out)
        unitText(CTimeSettingAccess::UseUnit(), kValueFormat, minutes, L"", out);
}

void timeFormatValueWithUnit(double minutes, std::wstring* out, const wchar_t* format)
{
    if (out && format)
        unitText(CTimeSettingAccess::UseUnit(), format, minutes, kHmsPadding, out);
}

void timeConvertValue(double& value)
{
    const int32_t unit = CTimeSettingAccess::UseUnit();
    if (unit == kTimeUnitSeconds)
        value = round4(value) * 60.0;
    else if (unit == kTimeUnitHours)
        value = round4(value) / 60.0;
}

void timeFormatPair(std::wstring* out, const wchar_t* format, double first, double second)
{
    if (!out || !format)
        return;
    const int32_t unit = CTimeSettingAccess::UseUnit();
    if (unit == kTimeUnitHms) {
        *out = hmsPairText(format, first, second);
    } else if (unit == kTimeUnitSeconds || unit == kTimeUnitHours) {
        timeConvertValue(first);
        timeConvertValue(second);
        *out = TxFormatString(format, first, second);
    } else if (unit == kTimeUnitMinutes) {
        *out = TxFormatString(format, first, second);
    }
}

void timeFormatHms(double minutes, std::wstring* out)
{
    if (out)
        *out = hmsText(minutes);
}

void timeFormatSeconds(std::wstring* out, std::wstring format, double minutes)
{
    if (out)
        *out = TxFormatString(format.c_str(), round4(minutes) * 60.0);
}

void timeFormatHours(std::wstring* out, std::wstring format, double minutes)
{
    if (out)
        *out = TxFormatString(format.c_str(), round4(minutes) / 60.0);
}
