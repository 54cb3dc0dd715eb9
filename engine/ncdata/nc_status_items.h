// The texts of the NC status items: one formatter per item turns the engine state that
// the handlers keep into the item's text. The state comes in as NcStatusInputs, filled by
// its owners (axis table, modal texts, run times, canned cycles, controller).
#pragma once
#include <cstdint>
#include <string>

struct StatusItem;

constexpr int kStatusAxisCount = 9; // X Y Z A B C U V W

// Item ids.
enum NcStatusItemId : int32_t {
    kStatX = 0, kStatY, kStatZ, kStatA, kStatB, kStatC, kStatU, kStatV, kStatW,
    kStatTool = 9, kStatMoveMode, kStatFeedRate, kStatSpindle, kStatLengthComp, kStatDiaComp, kStatCoolant,
    kStatTotalTime, kStatPlane, kStatWorkOffset, kStatMachineZ, kStatSequence,
    kStatXRelative = 21, kStatYRelative, kStatZRelative, kStatXToolEnd, kStatYToolEnd, kStatZToolEnd,
    kStatXWork, kStatYWork, kStatZWork,
    kStatRCycle = 30, kStatZCycle, kStatXDelta, kStatYDelta, kStatZDelta, kStatUDelta, kStatVDelta, kStatWDelta,
    kStatCycleStart, kStatSimSpeed,
    kStatMacroFirst = 100, kStatMacroLast = 129,
};

// Axis-conversion modes that exchange the displayed axes.
constexpr int32_t kAxisConversionYZX = 1249;
constexpr int32_t kAxisConversionZX = 1250;

struct StatusPositionSource {
    const double* current = nullptr;
    const double* subtract = nullptr; // null: nothing is subtracted
    const uint8_t* diameter = nullptr; // bit 0: a diameter axis
};

struct NcStatusInputs {
    StatusPositionSource axes[kStatusAxisCount];
    int32_t axisConversion = 0;
    std::wstring linearFormat = L"%.4lf";
    std::wstring rotaryFormat = L"%.4lf";
    std::wstring distanceFormat = L"%+.4lf";
    std::wstring rotaryDisplay = L"000"; // A, B, C: "1" shows an angle above 180 minus 360
    bool rotaryHidden = false;           // engine mode flag 0x20
    const double* headB = nullptr;       // the current path's head values, when it has them
    const double* headC = nullptr;
    bool incremental = false;
    std::wstring tool, moveAbsolute, moveIncremental, moveSecond, feed, feedMode, pendingFeed;
    std::wstring spindle1, spindle2, spindle3;
    bool turnMilling = false;
    std::wstring lengthComp, lengthComp2, diaComp, diaComp2, coolant, plane, work5x, machineZ, sequence;
    // The run's time so far in minutes (its rapid, cutting and other times); null: none yet.
    double (*runMinutes)() = nullptr;
    int32_t relativeMode = 0;
    double workPosition[3] = {}, workOffset[3] = {}, origin[3] = {}, machinePosition[3] = {};
    double originShift[3] = {}, toolOffset[3] = {}, toolEndOffset[3] = {};
    double cycleR = 0.0, cycleZ = 0.0;
    double target[3] = {}, position[3] = {}, parallelShiftChange[3] = {};
    std::wstring cycleStartText, simSpeedText;
    // Reads a macro variable by its number text; false when it is undefined.
    bool (*readVariable)(const std::wstring& number, double* value) = nullptr;
    // Set while moveAbsolute waits for a word its owner has not written yet: writes it.
    void (*settleMoveMode)() = nullptr;
};

NcStatusInputs& ncStatusInputs();
// The text of an item; macroVariable is the number text configured for a MACRO item.
// The text lives in one shared buffer of 256 characters until the next call.
const wchar_t* ncFormatStatusItem(int32_t id, const wchar_t* macroVariable);
// The same as a status-text source of the status views.
std::wstring ncStatusItemSource(const StatusItem& item);
// Writes value in decimal with at most width - 2 digits (its lowest ones), "-" in front
// when negative.
void ncIntToText(long value, wchar_t* dest, size_t destChars, int width);
