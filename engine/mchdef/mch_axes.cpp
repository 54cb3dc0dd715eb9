// Axis definitions of the machine definition: the pre-scan that tells the plain form
// (keyword and letter) from the numbered form (letter, axis number, direction), the axis
// lines of the main pass, additional axes, stroke limits, table centres and origins.
#include <algorithm>
#include <cwchar>

#include "core/engine_state.h"
#include "core/nc_keyword_codes.h"
#include "core/text_scan.h"
#include "mchdef/mch_settings.h"
#include "sl_text_items.h"
#include "core/engine_status.h"

namespace {

// Lines of consecutive codes fill arrays by their offset from the first code.
static_assert(kKwCTableRotcenter - kKwATableRotcenter == 2 && kKwCAxisOrigin - kKwAAxisOrigin == 2);

// The position in this array is the value stored as machineDirection: even places are the plus
// directions, odd ones the minus directions. "+GY" is 2 and "-GY" is 3, so the order must not
// change.
constexpr const wchar_t* kDirections[] = {L"+GX", L"-GX", L"+GY", L"-GY", L"+GZ", L"-GZ",
                                          L"+GA", L"-GA", L"+GB", L"-GB", L"+GC", L"-GC"};

// The nine axis keywords of both forms with the machine axis each moves.
struct AxisKeyword {
    int32_t code;
    int32_t reference;
    int prescanRecord; // record of the plain form, 0 when none
};
// Two keywords share each of the records 1 to 3, and the pre-scan keeps the code of the one used
// there. The rotary axes have record 0, so their plain lines leave no code behind.
constexpr AxisKeyword kAxisKeywords[] = {
    {kKwXAxis, kRefX, 1},    {kKwDiaXAxis, kRefX, 1}, {kKwYAxis, kRefY, 2},
    {kKwDiaYAxis, kRefY, 2}, {kKwZAxis, kRefZ, 3},    {kKwDiaZAxis, kRefZ, 3},
    {kKwAAxis, kRefA, 0},    {kKwBAxis, kRefB, 0},    {kKwCAxis, kRefC, 0},
};

// Null means that the code is no axis keyword of this table; callers use that as their test.
const AxisKeyword* axisKeyword(int32_t code)
{
    for (const AxisKeyword& k : kAxisKeywords)
        if (k.code == code)
            return &k;
    return nullptr;
}

// Relies on the nine additional-axis codes being consecutive.
bool isAdditionalAxis(int32_t code)
{
    return (code >= kKwAddAxis1 && code <= kKwAddAxis9) || code == kKwWorkCatchAxis;
}

MchAxes& axes() { return mchDef().axes; }

// Compares the whole word, case included. An unknown word gives back the caller's value, so a
// record keeps the direction it had.
int directionIndex(const wchar_t* text, int unchanged)
{
    for (int i = 0; i < 12; ++i)
        if (std::wcscmp(kDirections[i], text) == 0)
            return i;
    return unchanged;
}

// Reference of an additional axis, or 0 for an unknown word.
int32_t additionalReference(const wchar_t* text)
{
    if (!std::wcscmp(text, L"X_AXIS"))
        return kRefX;
    if (!std::wcscmp(text, L"Y_AXIS"))
        return kRefY;
    if (!std::wcscmp(text, L"Z_AXIS"))
        return kRefZ;
    if (!std::wcscmp(text, L"NO_RELATION"))
        return kRefNoRelation;
    return 0;
}

void mchAxisLetterToWordIndex(int32_t n, wchar_t letter)
{
    // the word table holds the characters 32 to 212; lower-case letters are not addresses
    if (letter >= L'A' && letter <= L'Z' && letter - 32 <= 180)
        axes().letterList[n - 1] = letter - 32;
}

// Fills the fields that the axis lines have in common. The letter does double duty: a non-zero
// letter marks the record as taken, which the main pass checks before it declares an axis.
void declare(AxisRecord& a, const MchLine& line)
{
    a.name = std::wstring(line.keyword()).substr(0, 19);
    a.keywordCode = line.code();
    a.letter = line.at(1)[0];
    a.auxiliary = 0;
}

// Switches the axis form to numbered and gives the axis number of item 2; -1 when the
// line must fail.
long numberedAxis(const MchLine& line, long* result)
{
    MchAxes& x = axes();
    if (x.axisDefinitionStyle == kAxisModePlain) {
        *result = mchFailLine(kMchAxisFormsMixed);
        // Callers test for a negative number and then return what result holds.
        return kEngFailed;
    }
    x.axisDefinitionStyle = kAxisModeNumbered;
    const long n = mchItemLong(line.at(2));
    // the table holds 15 axes; a number outside it is a wrong item like one below 1
    if (n < 1 || n > kMchAxisCount) {
        *result = mchFailLine(kNcDataBadArgument);
        return kEngFailed;
    }
    return n;
}

// The plain form merely records the style here; its nine records are built in mchFinishAxes. The
// numbered form fills the record of its axis number at once.
long axisLine(const MchLine& line, const AxisKeyword& k)
{
    MchAxes& x = axes();
    if (line.count < 3) {
        if (x.axisDefinitionStyle == kAxisModeNumbered)
            return mchFailLine(kMchAxisFormsMixed);
        x.axisDefinitionStyle = kAxisModePlain;
        return kMchOk;
    }
    long rc = kMchOk;
    const long n = numberedAxis(line, &rc);
    if (n < 0)
        return rc;
    AxisRecord& a = x.axisRecords[n];
    // The first line for an axis number wins. Later ones are accepted without effect, so axisCount
    // counts each axis once.
    if (a.letter)
        return kMchOk;
    x.axisCount += 1;
    a.isAdditional = 0;
    declare(a, line);
    mchAxisLetterToWordIndex(static_cast<int32_t>(n), a.letter);
    a.reference = k.reference;
    a.machineDirection = directionIndex(line.at(3), a.machineDirection);
    return kMchOk;
}

long mchAddAxisLine(const MchLine& line)
{
    MchAxes& x = axes();
    long rc = kMchOk;
    const long n = numberedAxis(line, &rc);
    if (n < 0)
        return rc;
    AxisRecord& a = x.axisRecords[n];
    if (a.letter)
        return kMchOk;
    x.axisCount += 1;
    a.isWorkCatch = line.code() == kKwWorkCatchAxis;
    a.isAdditional = 1;
    declare(a, line);
    mchAxisLetterToWordIndex(static_cast<int32_t>(n), a.letter);
    // Keyword, letter, axis number and relation are required; a direction or TOOLROT and then a
    // value may follow.
    if (line.count < 4 || line.count > 6)
        return mchFailLine(kNcDataBadArgument);
    a.reference = additionalReference(line.at(3));
    if (a.reference == 0)
        return mchFailLine(kNcDataBadArgument);
    // Set first because TOOLROT is no direction word: directionIndex then returns this 0
    // unchanged.
    a.machineDirection = 0;
    if (line.count == 5 && line.is(4, L"TOOLROT"))
        a.rotatesTool = 1;
    if (line.count >= 5)
        a.machineDirection = directionIndex(line.at(4), a.machineDirection);
    // The value is read just for an axis without relation, and just when the direction item stands
    // before it.
    if (line.count == 6 && a.reference == kRefNoRelation)
        a.unrelatedValue = mchBlockValue(line.at(5));
    return kMchOk;
}

// Declares name, code and letter and counts the axis, but leaves reference, direction and the
// letter list as they are. A line of fewer than three items is accepted without effect.
long virtualAxisLine(const MchLine& line)
{
    if (line.count < 3)
        return kMchOk;
    MchAxes& x = axes();
    x.axisDefinitionStyle = kAxisModeNumbered;
    const long n = mchItemLong(line.at(2));
    if (n < 1 || n > kMchAxisCount)
        return mchFailLine(kNcDataBadArgument);
    AxisRecord& a = x.axisRecords[n];
    if (!a.letter) {
        x.axisCount += 1;
        a.isAdditional = 0;
        declare(a, line);
    }
    return kMchOk;
}

long limitTypeLine(const MchLine& line)
{
    if (line.count < 2)
        return mchFailLine(kNcDataBadArgument);
    const long type = mchItemLong(line.at(1));
    // A type outside 0 to 3 is stored as 0 and does not fail the line.
    axes().strokeLimitType = (type >= 0 && type <= 3) ? static_cast<int32_t>(type) : 0;
    return kMchOk;
}

long limitMinMaxLine(const MchLine& line)
{
    if (line.count < 4)
        return mchFailLine(kNcDataBadArgument);
    const long n = mchItemLong(line.at(1));
    if (n < 1 || n > kMchAxisCount)
        return mchFailLine(kNcDataBadArgument);
    const double minimum = mchItemDouble(line.at(2));
    const double maximum = mchItemDouble(line.at(3));
    // Limits that are equal or reversed are passed over without an error, and an earlier pair for
    // the axis stays. The pair is kept apart from the axis record because mchFinishAxes may still
    // rebuild that record.
    if (maximum > minimum)
        axes().strokeLimits[n] = {true, minimum, maximum};
    return kMchOk;
}

long rotateAxisAngleLine(const MchLine& line)
{
    if ((engState().ncEngineModeFlags & 0x20) || line.count < 5)
        return kMchOk;
    const long n = mchItemLong(line.at(1));
    if (n < 1 || n > kMchAxisCount)
        return mchFailLine(kNcDataBadArgument);
    // The reference comes from the record as it stands now, so the numbered line that declares the
    // axis has to come before this one.
    const AxisRecord& a = axes().axisRecords[n];
    if (a.reference != kRefA && a.reference != kRefB && a.reference != kRefC)
        return kMchOk;
    RotateAxisAngle entry{a.reference, {}};
    bool slanted = false;
    for (int i = 0; i < 3; ++i) {
        entry.angles[i] = mchItemDouble(line.at(i + 2));
        // One angle from -45 to 45 is enough to keep the entry: 90, 30, 60 is stored, while 90,
        // 60, 90 is dropped.
        slanted = slanted || (entry.angles[i] >= -45.0 && entry.angles[i] <= 45.0);
    }
    if (slanted)
        axes().rotateAxisAngles[static_cast<int32_t>(n)] = entry;
    return kMchOk;
}

// Item i read as a value with an optional signed addend; base gets the first value.
double valueWithAddend(const wchar_t* text, double* base)
{
    double first = 0.0;
    const double sum = scanReadNumberPair(text, &first);
    *base = first != 0.0 ? first : sum;
    return sum;
}

long originLine(const MchLine& line)
{
    if (line.count != 3)
        return mchFailLine(kNcDataBadArgument);
    MchAxes& x = axes();
    // The offset from the first code selects the axis, which the static_assert on the code
    // distances protects.
    const int which = line.code() - kKwAAxisOrigin; // 0 A, 1 B, 2 C
    double base1 = 0.0, base2 = 0.0;
    const double v1 = valueWithAddend(line.at(1), &base1);
    const double v2 = valueWithAddend(line.at(2), &base2);
    // Each rotary axis sets the two coordinates across its own direction, Y and Z for A; the third
    // keeps its value.
    txpos& centre = x.tableCentres[which];
    if (which == 0) {
        centre.y = v1;
        centre.z = v2;
    } else if (which == 1) {
        centre.x = v1;
        centre.z = v2;
    } else {
        centre.x = v1;
        centre.y = v2;
    }
    // The base values lie in pairs: A at 0 and 1, B at 2 and 3, C at 4 and 5.
    x.originBaseValues[which * 2] = base1;
    x.originBaseValues[which * 2 + 1] = base2;
    return kMchOk;
}

// Takes two forms: B_AXIS with YZPLANE and two values, or a plain list of numbers. Any other line
// fails.
long spindleHeadLine(const MchLine& line)
{
    MchAxes& x = axes();
    auto fail = [&x]() {
        // A failing line also discards the list values that earlier lines added.
        x.spindleHeadList.clear();
        return mchFailLine(kNcDataBadArgument);
    };
    if (line.count < 2)
        return fail();
    const wchar_t first = line.at(1)[0];
    if (line.is(1, L"B_AXIS")) {
        if (line.count != 5 || !line.is(2, L"YZPLANE"))
            return fail();
        x.spindleHeadAxis = 117;
        x.spindleHeadPlane = 13;
        x.spindleHeadValues[0] = mchBlockValue(line.at(3));
        x.spindleHeadValues[1] = mchBlockValue(line.at(4));
        return kMchOk;
    }
    // The first character of the first item decides for the whole line, so a number written with a
    // leading decimal point is refused.
    if ((first >= L'0' && first <= L'9') || first == L'-' || first == L'+') {
        // Values append to those of earlier lines; from the 127th on they are dropped without an
        // error.
        for (int i = 1; i < line.count && x.spindleHeadList.size() < 126; ++i)
            x.spindleHeadList.push_back(mchBlockValue(line.at(i)));
        return kMchOk;
    }
    return fail();
}

} // namespace

// Has to name the same codes that mchAxisKeywordLine dispatches. A code added there but not here
// would not be recognised as an axis keyword.
bool mchIsAxisKeyword(int32_t code)
{
    return axisKeyword(code) || isAdditionalAxis(code) || code == kKwVmactAxis ||
           code == kKwRotateAxisAngle || code == kKwAxisLimitType || code == kKwAxisLimitMinmax;
}

// Reads the raw lines ahead of the main pass and writes to the prescan records, not to
// axisRecords. It settles which form the file uses and stops at the first line that mixes the two.
long mchPrescanAxes(const std::vector<std::wstring>& lines)
{
    MchAxes& x = axes();
    for (AxisRecord& a : x.prescan)
        a = AxisRecord{};
    int32_t form = kAxisModeNone;
    MchReaderState& r = mchDef().reader;
    // The reader state is shared with the main pass. It follows the loop and goes back to 0 on
    // success; after a failure it still gives the number of the failing line.
    r.lineNumber = 0;
    const NcKeywordRow* table = ncKeywordTable();
    for (const std::wstring& text : lines) {
        ++r.lineNumber;
        wchar_t buffer[kMchLineChars + 1];
        // Longer text is cut to fit the buffer, which has one extra place for the terminator;
        // lineText keeps the full line.
        const size_t n = std::min(text.size(), static_cast<size_t>(kMchLineChars));
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = 0;
        r.lineText = text;
        const int count = slGetItem(buffer, r.items, L'#');
        if (count == 0)
            continue;
        const int row = mchFindKeyword(table, r.items[0].text);
        if (row < 0)
            continue;
        MchLine line{count, r.items, &table[row], row};
        const AxisKeyword* k = axisKeyword(line.code());
        const bool additional = isAdditionalAxis(line.code());
        if (!k && !additional)
            continue;
        // Fewer than three items, so no axis number: the plain form. One numbered line before it
        // is enough to fail.
        if (k && count < 3) {
            if (form == kAxisModeNumbered)
                return mchFailLine(kMchAxisFormsMixed);
            form = kAxisModePlain;
            if (k->prescanRecord)
                x.prescan[k->prescanRecord].keywordCode = line.code();
            continue;
        }
        // An additional axis has no plain form, so it gets here with any number of items and fails
        // once a plain line has been seen.
        if (form == kAxisModePlain)
            return mchFailLine(kMchAxisFormsMixed);
        form = kAxisModeNumbered;
        const long axis = mchItemLong(line.at(2));
        if (axis < 1 || axis > kMchAxisCount)
            return mchFailLine(kNcDataBadArgument);
        AxisRecord& a = x.prescan[axis];
        // There is no test for a taken record here: a second line for the same number replaces
        // name, code and letter, whereas axisLine keeps the first.
        declare(a, line);
        if (k) {
            a.isAdditional = 0;
            a.reference = k->reference;
            a.machineDirection = directionIndex(line.at(3), a.machineDirection);
            continue;
        }
        a.isWorkCatch = line.code() == kKwWorkCatchAxis;
        a.isAdditional = 1;
        if (count < 4 || count > 6)
            return mchFailLine(kNcDataBadArgument);
        a.reference = additionalReference(line.at(3));
        if (a.reference == 0)
            return mchFailLine(kNcDataBadArgument);
        // With TOOLROT in this place no direction matches and the result is 0, as in the main
        // pass.
        a.machineDirection = count >= 5 ? directionIndex(line.at(4), 0) : 0;
    }
    if (form == kAxisModePlain) {
        // The plain form fixes the numbering by place in this string: X is axis 1, C is 6 and W is
        // 9.
        const wchar_t letters[] = L"XYZABCUVW";
        for (int i = 1; i <= 9; ++i)
            x.prescan[i].letter = letters[i - 1];
    }
    r.lineNumber = 0;
    return kMchOk;
}

long mchAxisKeywordLine(const MchLine& line)
{
    const int32_t code = line.code();
    // The table is asked first because its keywords need the matching row, which supplies the
    // reference to axisLine.
    if (const AxisKeyword* k = axisKeyword(code))
        return axisLine(line, *k);
    if (isAdditionalAxis(code))
        return mchAddAxisLine(line);
    switch (code) {
    case kKwVmactAxis: return virtualAxisLine(line);
    case kKwRotateAxisAngle: return rotateAxisAngleLine(line);
    case kKwAxisLimitType: return limitTypeLine(line);
    case kKwAxisLimitMinmax: return limitMinMaxLine(line);
    default: return kMchOk;
    }
}

long mchAxisLine(const MchLine& line)
{
    MchAxes& x = axes();
    switch (line.code()) {
    case kKwMachineReferencePoint:
        if (line.count != 4)
            return mchFailLine(kNcDataBadArgument);
        x.machineReferencePoint = {mchBlockValue(line.at(1)), mchBlockValue(line.at(2)), mchBlockValue(line.at(3))};
        return kMchOk;
    case kKwAAxisOrigin: case kKwBAxisOrigin: case kKwCAxisOrigin: return originLine(line);
    case kKwATableRotcenter: case kKwBTableRotcenter: case kKwCTableRotcenter:
        if (line.count < 4)
            return mchFailLine(kNcDataBadArgument);
        // Kept by keyword code until mchFinishAxes, so a second line for the same table replaces
        // the first.
        x.tableCentreMap[line.code()] = {mchBlockValue(line.at(1)), mchBlockValue(line.at(2)), mchBlockValue(line.at(3))};
        x.tableCentreLineSeen = true;
        return kMchOk;
    case kKwSpnhead: return spindleHeadLine(line);
    default: return kMchOk;
    }
}

void mchResetAxisTable()
{
    MchAxes& x = axes();
    auto prescan = x.prescan; // the pre-scan runs before the reset and serves the main pass
    x = MchAxes{};
    x.prescan = prescan;
    // -1 marks an empty place. In the index table 0 would already mean the first axis.
    x.letterList.fill(-1);
    x.indexTable.fill(-1);
}

namespace {

// Each AXIS_LIMIT_MINMAX entry the file set goes into its axis record.
void mchAxisStrokeLimits(MchAxes& x)
{
    for (int n = 1; n <= kMchAxisCount; ++n)
        if (x.strokeLimits[n].set) {
            x.axisRecords[n].limitSet = true;
            x.axisRecords[n].limitMin = x.strokeLimits[n].minimum;
            x.axisRecords[n].limitMax = x.strokeLimits[n].maximum;
        }
}

} // namespace

// Completes the table once the lines of the file are read. The order matters: the plain form
// rebuilds its records first, and the stroke limits are copied in last, or the rebuild would erase
// them.
void mchFinishAxes()
{
    MchAxes& x = axes();
    if (x.axisDefinitionStyle == kAxisModePlain) {
        struct Standard { wchar_t letter; const wchar_t* name; int32_t code; int32_t reference; };
        const Standard standard[] = {{L'X', L"X_AXIS", kKwXAxis, kRefX}, {L'Y', L"Y_AXIS", kKwYAxis, kRefY},
                                     {L'Z', L"Z_AXIS", kKwZAxis, kRefZ}, {L'A', L"A_AXIS", kKwAAxis, kRefA},
                                     {L'B', L"B_AXIS", kKwBAxis, kRefB}, {L'C', L"C_AXIS", kKwCAxis, kRefC},
                                     {L'U', L"", 0, 0}, {L'V', L"", 0, 0}, {L'W', L"", 0, 0}};
        for (int i = 0; i < 9; ++i) {
            AxisRecord& a = x.axisRecords[i + 1];
            a = AxisRecord{};
            a.letter = standard[i].letter;
            a.name = standard[i].name;
            // For X, Y and Z the keyword found by the pre-scan takes precedence, so the spelling
            // used in the file survives; the other axes get their standard code.
            a.keywordCode = (i < 3 && x.prescan[i + 1].keywordCode) ? x.prescan[i + 1].keywordCode : standard[i].code;
            a.reference = standard[i].reference;
            // Places 6 to 8 are U, V and W, which become axes 7 to 9 and count as additional.
            a.isAdditional = i >= 6;
            mchAxisLetterToWordIndex(i + 1, a.letter);
        }
        x.axisCount = 9;
    }
    for (int n = 1; n <= kMchAxisCount; ++n)
        if (x.axisRecords[n].letter) {
            x.axisRecords[n].value = 0.0;
            x.axisRecords[n].state = 0;
        }
    // The collected angles move to slantAxes and the collecting map is emptied, so a second call
    // without new lines would leave slantAxes empty.
    x.slantAxes = x.rotateAxisAngles;
    x.rotateAxisAngles.clear();
    // One table centre line is enough to discard all centres set by origin lines. If the file
    // gives just the C table, A and B fall back to their defaults.
    if (x.tableCentreLineSeen)
        x.tableCentres = {};
    // The offset from the first code is the place in tableCentres: 0 for A, 1 for B, 2 for C.
    for (const auto& [code, centre] : x.tableCentreMap)
        x.tableCentres[code - kKwATableRotcenter] = centre;
    x.tableCentreMap.clear();
    mchAxisStrokeLimits(x);
}

// Maps the place of a letter in kLetters to the axis number less one. If axis 4 has the letter C,
// place 5 receives 3. It needs the finished records, since plain axes get their letters in
// mchFinishAxes.
void mchBuildAxisIndexTable()
{
    MchAxes& x = axes();
    static constexpr wchar_t kLetters[] = L"XYZABCUVWIJK";
    x.indexTable.fill(-1);
    for (int n = 1; n <= kMchAxisCount; ++n) {
        const AxisRecord& a = x.axisRecords[n];
        // Such axes leave their letter at -1 unless another axis with the same letter fills it.
        if (!a.letter || a.reference == kRefNoRelation)
            continue;
        // If two axes share a letter, the higher axis number stays in the table; a letter outside
        // the twelve is not entered.
        for (int i = 0; i < 12; ++i)
            if (kLetters[i] == a.letter)
                x.indexTable[i] = n - 1;
    }
}
