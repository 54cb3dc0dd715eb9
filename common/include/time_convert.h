// Machining times (given in minutes) as texts in the engine-wide time-display unit:
// seconds, minutes, hours, or hours:minutes:seconds.
#pragma once
#include <cstdint>
#include <string>

// Time-display units.
constexpr int32_t kTimeUnitSeconds = 0;
constexpr int32_t kTimeUnitMinutes = 1;
constexpr int32_t kTimeUnitHours = 2;
constexpr int32_t kTimeUnitHms = 3;

class CTimeConvert {
public:
    explicit CTimeConvert(int32_t unit = kTimeUnitSeconds, int32_t lastUnit = kTimeUnitMinutes)
        : m_unit(unit), m_lastUnit(lastUnit)
    {
    }
    virtual ~CTimeConvert() = default;

    // out gets the time in the engine-wide unit: the format applied to the seconds, the
    // minutes or the hours, or the hours:minutes:seconds text (format unused). The unit
    // used is kept as the last unit. An unknown unit leaves out unchanged.
    void TimeConvertStr(std::wstring& out, std::wstring format, double minutes);

    int32_t GetUnit() const { return m_unit; }
    int32_t GetLastUnit() const { return m_lastUnit; }

private:
    friend class CTimeSettingAccess;
    int32_t m_unit;
    int32_t m_lastUnit;
};

// The engine-wide time-display unit, held by the module-wide converter (unit 0, last
// unit 1 at load). Every conversion reads it, on whichever object it is called.
int32_t timeGetDisplayUnit();
void timeSetDisplayUnit(int32_t unit);
// The unit the last free-function conversion used.
int32_t timeGetLastUnit();

// The time in the current unit through the value format "%.4lf".
void TimeConvertValueStr(double minutes, std::wstring* out);
// As CTimeConvert::TimeConvertStr, with the hours:minutes:seconds text right-aligned in a
// 16-character field.
void timeFormatValueWithUnit(double minutes, std::wstring* out, const wchar_t* format);
// Two times in one text; the format holds two "%16.4lf" conversions.
void timeFormatPair(std::wstring* out, const wchar_t* format, double first, double second);
// Converts a time in minutes to the current unit in place (hours:minutes:seconds keeps
// the minutes).
void timeConvertValue(double& value);
// "hh:mm:ss"; the hours may have more than two digits.
void timeFormatHms(double minutes, std::wstring* out);
void timeFormatSeconds(std::wstring* out, std::wstring format, double minutes);
void timeFormatHours(std::wstring* out, std::wstring format, double minutes);
