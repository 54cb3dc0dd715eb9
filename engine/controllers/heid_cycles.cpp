// CYCL DEF and CYCL CALL: cycle definitions read from their parameter lines, the cycles that
// act as soon as they are defined (datum shift 7, mirror 8, rotation 10, scale 11, working
// plane 19, datum setting 247, the pattern cycles 220 and 221), and the call of the last machining cycle at the current
// position, at a given position or at every point of a pattern.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

#include "controllers/conv_patterns.h"
#include "controllers/conversational_holes.h"
#include "controllers/heid_state.h"
#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/work_offset_state.h"
#include "core/axis_table.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "handlers/motion_generator.h"
#include "handlers/work_offsets.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"
#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/word_spending.h"

namespace {

// heidClassifyCycle answers with a cycle number or one of these three codes. The largest cycle
// number it hands on is 257, so 1000 cannot be mistaken for a cycle.
constexpr int32_t kCycleCall = 1000;
constexpr int32_t kCycleIgnored = -1;
constexpr int32_t kCycleRefused = 0;
constexpr int32_t kCycleDatumShift = 7, kCycleWorkingPlane = 19, kCycleDatumSetting = 247;
constexpr int32_t kCyclePolarPattern = 220, kCycleCartesianPattern = 221;
constexpr int32_t kCycleMirror = 8, kCycleRotation = 10, kCycleScale = 11;
constexpr int32_t kCycleDwell = 9, kCycleAxisScaling = 26;
constexpr double kSecondsPerMinute = 60.0;
constexpr int32_t kSiteNoAction = 6;
constexpr int32_t kSiteUnknownCycle = 5;
constexpr int32_t kSiteScaleFactor = 8;
constexpr int kMaxPatternElements = 9;
// Counted from one, so the switch read is at index 4 of the array.
constexpr int kSwitchCheckCycles = 5; // of the temporary environment settings

enum PatternKind : int32_t { kNoPattern = 0, kPos = 1, kRow = 2, kPat = 3, kFrame = 4, kCirc = 5, kPitchCirc = 6 };

// One element of a pattern, whatever its kind. A field that the line does not name stays 0, and
// heidBuildPatternPoints picks the fields that count for the kind: a ROW uses num and d, a PAT or
// FRAME uses numx, numy, dx and dy.
struct PatternElement {
    double x = 0, y = 0, z = 0, d = 0, dx = 0, dy = 0, num = 0, numx = 0, numy = 0, rot = 0, rotx = 0, roty = 0,
           start = 0, step = 0, end = 0;
    // Only the polar pattern cycle sets this. An end angle of 0 is a legal value there, so the
    // number alone could not tell whether an end was given.
    bool endSet = false;
};

// What has to survive from one block to the next. An axis that a new datum shift does not name
// keeps the value stored here by an earlier one, until heidResetCycles clears it.
struct CycleState {
    double datumShift[3] = {0, 0, 0};
    int32_t patternKind = kNoPattern;
    int32_t elementCount = 0;
    PatternElement elements[kMaxPatternElements];
};

// The one state shared by the definition, pattern and call functions below. It is built on first
// use and lives as long as the program.
CycleState& cycles()
{
    static CycleState state;
    return state;
}

struct AcceptedParams {
    int32_t cycle;
    std::initializer_list<int32_t> numbers;
};

// A cycle's parameter lines are read only if it has a row here; heidReadCycleParams closes the
// definition of a cycle without one. A Q number absent from its row is skipped, so the calculator
// variable of that number keeps its value.
const AcceptedParams kAccepted[] = {
    {200, {200, 201, 202, 203, 204, 206, 210, 211}},
    {201, {200, 201, 203, 204, 206, 208, 211}},
    {202, {200, 201, 203, 204, 206, 208, 211, 214, 336}},
    {203, {200, 201, 202, 203, 204, 205, 206, 208, 210, 211, 212, 213, 256}},
    {204, {200, 203, 204, 214, 249, 250, 251, 252, 253, 254, 255, 336}},
    {205, {200, 201, 202, 203, 204, 205, 206, 211, 212, 253, 256, 257, 258, 259, 379}},
    {206, {200, 201, 203, 204, 206, 211}},
    {207, {200, 201, 203, 204, 239}},
    {209, {200, 201, 203, 204, 239, 256, 257, 336, 403}},
    {220, {200, 203, 204, 216, 217, 241, 244, 245, 246, 247, 301, 365}},
    {221, {200, 203, 204, 224, 225, 226, 237, 238, 242, 243, 301}},
    {240, {200, 201, 203, 204, 206, 211, 343, 344}},
    {241, {200, 201, 203, 204, 206, 208, 211, 253, 379, 426, 427, 428, 429, 430, 435}},
    {247, {339}},
};

const AcceptedParams* acceptedFor(int32_t cycle)
{
    for (const AcceptedParams& a : kAccepted)
        if (a.cycle == cycle)
            return &a;
    return nullptr;
}

// These are the cycles that wait for a CYCL CALL. 208 lies inside the range of numbers but is not
// one of them. A cycle added here also needs a row in kAccepted, or its parameter lines are not
// read.
bool isMachiningCycle(int32_t n) { return (n >= 200 && n <= 207) || n == 209 || n == 240 || n == 241; }

bool isParameterisedCycle(int32_t n)
{
    // 256 and 257 get past the classification when parameter lines follow, whatever the check
    // switch says. They are no machining cycles, so heidCycleBlock reports them.
    return isMachiningCycle(n) || n == kCyclePolarPattern || n == kCycleCartesianPattern || n == kCycleDatumSetting ||
           n == 256 || n == 257;
}

// Closes the gaps between items, so that "SCL 0.8" and "SCL0.8" look the same to the readers that
// compare prefixes.
std::wstring joinedWithoutBlanks(int32_t first)
{
    std::wstring text;
    for (int32_t i = first; i < heidState().itemCount; ++i)
        text += heidItem(i);
    return text;
}

// Stops at the first character that is no digit, so "10.1" gives 10 and text without a leading
// digit gives 0. The bound ends the loop after at most six digits, which keeps the result inside
// 32 bits.
int32_t leadingInteger(const wchar_t* text)
{
    long n = 0;
    for (const wchar_t* p = text; *p >= L'0' && *p <= L'9' && n < 100000; ++p)
        n = n * 10 + (*p - L'0');
    return static_cast<int32_t>(n);
}

// Takes the index of the item after CYCL and changes no state, so nextLineContinuesDatumShift can
// also use it to look at a line that is not yet being run.
int32_t heidClassifyCycle(int32_t first)
{
    // the GUI's cycle check: unknown cycles are refused unless the machine lists them
    const bool check = runOptions().debug.switches[kSwitchCheckCycles - 1] != 0;
    if (heidItemIs(first, L"DEF")) {
        if (first + 1 >= heidState().itemCount)
            return kCycleRefused;
        const int32_t n = leadingInteger(heidItem(first + 1));
        if (n <= 0)
            return kCycleRefused;
        if (n == 7 || n == 8 || n == kCycleDwell || n == 10 || n == 11 || n == 16 || n == kCycleWorkingPlane ||
            n == kCycleAxisScaling)
            return n;
        // The values of these cycles stand on the lines after the heading, so a heading that no
        // line continues is refused.
        if (isParameterisedCycle(n))
            return heidState().continuation ? n : kCycleRefused;
        return !check || mchDef().macro.ignoredHhCycleDefs.count(n) ? kCycleIgnored : kCycleRefused;
    }
    if (heidItemIs(first, L"CALL"))
        return kCycleCall;
    // Neither DEF nor CALL: the word itself is looked up in the machine's list, as the number is
    // for an unknown definition.
    return !check || mchDef().macro.ignoredHhCycles.count(heidItem(first)) ? kCycleIgnored : kCycleRefused;
}

// One Qn=value line of the accepted numbers; false leaves the parameter alone.
bool heidReadCycleParamLine(int32_t first, const AcceptedParams& accepted, int32_t* number, double* value)
{
    // For "Q201=-20" the number is 201 and the value is read from the text after the equals sign.
    // Both outputs are written only once the whole line has been accepted.
    const std::wstring text = joinedWithoutBlanks(first).substr(0, 1023);
    const size_t equals = text.find(L'=');
    if (text.size() < 5 || text[0] != L'Q' || equals == std::wstring::npos)
        return false;
    const int32_t n = leadingInteger(text.c_str() + 1);
    if (std::find(accepted.numbers.begin(), accepted.numbers.end(), n) == accepted.numbers.end())
        return false;
    HeidNumber v;
    if (!heidReadNumber(text.c_str() + equals + 1, &v))
        return false;
    *number = n;
    *value = v.value;
    return true;
}

// Stores the value in the calculator variable with the parameter's own number. The pattern cycles
// and CYCL CALL POS read them back from there, so a parameter the definition leaves out counts
// with whatever its variable already holds.
void heidReadCycleParams(int32_t first)
{
    HeidState& s = heidState();
    const AcceptedParams* accepted = acceptedFor(s.activeCycle);
    if (!accepted) {
        s.activeCycle = 0;
        return;
    }
    int32_t n = 0;
    double v = 0.0;
    if (heidReadCycleParamLine(first, *accepted, &n, &v))
        calcSetVariable(n, v);
}

// The line after the current block continues a datum shift (another CYCL DEF 7).
bool nextLineContinuesDatumShift()
{
    // Splitting the next line replaces the shared item list. A caller must have taken what it
    // needs from the current block before asking.
    if (!heidSplitBlock(heidNextLineText().c_str()))
        return false;
    // A line may open with its block number, which moves the keyword one item on.
    const int32_t keyword = iswdigit(heidItem(0)[0]) ? 1 : 0;
    return heidItemIs(keyword, L"CYCL") && heidClassifyCycle(keyword + 1) == kCycleDatumShift;
}

bool rotationOn() { return (ncCoordTransforms().ncTransformFlags & (kTransformRotation | kTransformRotateOn)) != 0; }

// A vector of the tilted or rotated program turned into the frame the coordinate shift is
// applied in (inverse: back into the program's frame).
txpos programVectorInFrame(const txpos& v, bool inverse)
{
    if (!rotationOn())
        return v;
    const Affine4& r = ncPathToolState().frameMatrix;
    // Only the three by three part of the matrix is used, so a vector is turned but not moved.
    // Swapping row and column gives the transpose, which for a rotation is its inverse. With the
    // rows (0 -1 0), (1 0 0), (0 0 1), the vector (10, 0, 0) becomes (0, 10, 0), and the inverse
    // turns that back into (10, 0, 0).
    auto at = [&](int row, int column) { return inverse ? r[4 * column + row] : r[4 * row + column]; };
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Puts the stored shift in place of the one in force; the two are not added.
void applyDatumShift()
{
    const double* d = cycles().datumShift;
    const txpos shift = programVectorInFrame({d[0], d[1], d[2]}, false);
    if (ncInPreScan())
        return;
    ModalState& m = ncModal();
    txpos& current = ncCoordinateShift().coordinateShiftXYZ;
    // Copied before the overwrite because the program position moves by old minus new. Without a
    // rotation, going from no shift to X10 turns program X50 into X40 while the machine stands
    // still.
    const txpos old = current;
    current = shift;
    ncCoordinateShift().datumXyz = shift;
    ncWorkOffsets().localShiftRestorePending = 0; // the next work offset brings no older shift back
    mofPutCurrentPos(0);
    // the machine stays; the program coordinates move by the change of the shift
    m.programPos = m.programPos + programVectorInFrame(old - current, true);
    mofPutSetPosition(ncRecordPoint(m.programPos));
    ncBlockConsumed() = 1;
}

// Each CYCL DEF 7 line stores at most one axis, and the shift is applied on the last line of the
// run, so X, Y and Z take effect together.
void heidDatumShiftCycle(int32_t first)
{
    if (heidState().activeCycle != kCycleDatumShift || first >= heidState().itemCount)
        return;
    const std::wstring text = joinedWithoutBlanks(first);
    HeidNumber n;
    // The letter picks the slot: Y minus X is 1, so "Y+20" writes datumShift[1]. A naming line
    // begins with another letter and stores nothing.
    if (!text.empty() && text[0] >= L'X' && text[0] <= L'Z' && heidReadNumber(text.c_str() + 1, &n))
        cycles().datumShift[text[0] - L'X'] = n.value;
    // This has to come after the axis has been read, because looking at the next line replaces the
    // items of this one.
    if (!nextLineContinuesDatumShift())
        applyDatumShift();
    heidState().activeCycle = 0;
}

// Runs for each CYCL DEF 19 line. An angle that the line does not give is set to 0 rather than
// kept, so a line without A, B and C asks for three zero angles.
void heidWorkingPlaneCycle(const BlockWords& words, int32_t first)
{
    HeidState& s = heidState();
    heidReadPathWords(first);
    for (int i = 0; i < 3; ++i) {
        const BlockWord* w = words.word(static_cast<wchar_t>(L'A' + i));
        s.relativeAngles[i] = w->present ? w->value : 0.0;
    }
    s.planeActive = true;
    // Length compensation is cancelled before the plane is applied, not after it.
    heidCallKeyword(L"LENGTH_COMP_CANCEL", L'G', 49);
    heidApplyPlane(words, 0, 0, L"spatial");
    if (!s.continuation)
        s.activeCycle = 0;
}

void heidDatumSettingCycle(const BlockWords& words, int32_t first)
{
    static const AcceptedParams kDatum = {kCycleDatumSetting, {339}};
    int32_t number = 0;
    double value = 0.0;
    if (heidReadCycleParamLine(first, kDatum, &number, &value)) {
        calcSetVariable(number, value);
        // "Q339=+3" selects work offset 3. The value is rounded to an integer first, and zero or a
        // negative number selects nothing, though the variable is still set.
        const int32_t n = calcToInt32(calcRoundToInteger(value));
        if (n > 0) {
            // The engine's offset selection expects a G word with its definition. The block has
            // none, so both are built here with the offset number as their value.
            AddressDefinition address;
            address.letter = L'G';
            KeywordDefinition def;
            def.value = n;
            def.kind = kDefKindCode;
            cncSelectWorkCoordinate(&address, &def);
            // The offset is applied only if the selection before it has left a valid, non-negative
            // offset number.
            if (ncWorkOffsets().currentWorkOffsetNumber >= 0)
                ncSelectWorkOffset(words, &address, &def, 1, n);
        }
    }
    if (!heidState().continuation)
        heidState().activeCycle = 0;
}

// Index 0 and 1 are the two axes of the working plane in order, and 2 is the tool axis. In the ZX
// plane they are Z, X and Y. A plane code other than ZX or YZ counts as XY.
wchar_t planeAxis(int index)
{
    const int32_t plane = ncModal().planeCode;
    static constexpr wchar_t kAxes[3][3] = {{L'X', L'Y', L'Z'}, {L'Z', L'X', L'Y'}, {L'Y', L'Z', L'X'}};
    return kAxes[plane == kPlaneZX ? 1 : plane == kPlaneYZ ? 2 : 0][index];
}

// CYCL DEF 8.1, 10.1 and 11.1 through the engine's mirror, rotation and scale transforms,
// about the datum in force (program zero). Each definition replaces the one before it; the
// ".0" line only names the cycle. The words it sets are cleared again, so nothing moves.
void clearTransformWords()
{
    // These are the letters that the mirror, rotation and scale cycles lay over the block between
    // them. A cycle that lays a further letter must add it here.
    for (wchar_t c : {L'X', L'Y', L'Z', L'R', L'P'})
        ncSpendWord(c);
}

// The number after a prefix of the joined items ("ROT+90", "SCL0.8"); false without one.
bool valueAfter(const std::wstring& text, const wchar_t* prefix, double* value)
{
    // On false the output keeps its old value. axisScalingCycle relies on this for its default
    // factors and centres. A prefix with nothing after it also gives false.
    const size_t n = std::wcslen(prefix);
    HeidNumber number;
    if (text.compare(0, n, prefix) != 0 || text.size() == n || !heidReadNumber(text.c_str() + n, &number))
        return false;
    *value = number.value;
    return true;
}

void mirrorCycle(const std::wstring& text)
{
    // A line made up of the letters X, Y and Z alone is a definition. An empty one also passes,
    // and it cancels the mirror without setting a new one.
    if (text.find_first_not_of(L"XYZ") != std::wstring::npos && !text.empty())
        return; // the naming line "MIRROR IMAGE"
    heidCallKeyword(L"MIRROR_CANCEL", L'G', 50.1, L"XYZCANCEL");
    clearTransformWords();
    if (text.empty())
        return;
    const BlockWords& words = ncCurrentBlockWords();
    WordOverlay axes = ncOverlayOf(words);
    // "XY" lays X0 and Y0: the letters name the axes to mirror and the zeros put the mirror at
    // program zero.
    for (wchar_t axis : text)
        heidLayWord(axes, words, axis, 0.0);
    heidCallKeywordWith(BlockWords(words.table(), &axes), L"MIRROR_ON", L'G', 51.1);
    clearTransformWords();
}

void rotationCycle(const std::wstring& text)
{
    double angle = 0.0;
    if (!valueAfter(text, L"ROT", &angle))
        return;
    // The old rotation goes before the new angle is tested, so "ROT+0" cancels, and "ROT+30" after
    // "ROT+90" gives 30 degrees instead of 120.
    if (ncCoordTransforms().ncTransformFlags & kTransformRotation)
        heidCallKeyword(L"ROTATE_CANCEL", L'G', 69);
    if (std::fabs(angle) > kZeroTolerance) {
        const BlockWords& words = ncCurrentBlockWords();
        WordOverlay rotation = ncOverlayOf(words);
        heidLayWord(rotation, words, planeAxis(0), 0.0);
        heidLayWord(rotation, words, planeAxis(1), 0.0);
        heidLayWord(rotation, words, L'R', angle);
        heidCallKeywordWith(BlockWords(words.table(), &rotation), L"ROTATE_ON", L'G', 68);
    }
    clearTransformWords();
}

void scaleCycle(const std::wstring& text)
{
    double factor = 1.0;
    if (!valueAfter(text, L"SCL", &factor))
        return;
    // As with the rotation, the old scale is cancelled first, so "SCL1" leaves no scale, and a
    // second factor does not multiply the first.
    if (ncCoordTransforms().ncTransformFlags & kTransformScaling)
        heidCallKeyword(L"SCALE_CANCEL", L'G', 50);
    if (std::fabs(factor - 1.0) > kZeroTolerance) {
        const BlockWords& words = ncCurrentBlockWords();
        WordOverlay scale = ncOverlayOf(words);
        for (wchar_t c : {L'X', L'Y', L'Z'})
            heidLayWord(scale, words, c, 0.0);
        heidLayWord(scale, words, L'P', factor);
        heidCallKeywordWith(BlockWords(words.table(), &scale), L"SCALE_ON", L'G', 51);
    }
    clearTransformWords();
}

void transformCycle(int32_t cycle, int32_t first)
{
    const std::wstring text = joinedWithoutBlanks(first);
    if (cycle == kCycleMirror)
        mirrorCycle(text);
    else if (cycle == kCycleRotation)
        rotationCycle(text);
    else
        scaleCycle(text);
}

// The ".0" line of a cycle definition, which only names the cycle.
bool namingLine(int32_t numberItem)
{
    // "26.0" names the cycle and "26.1" carries its values. A number without a point is also taken
    // as a naming line.
    const wchar_t* number = heidItem(numberItem);
    const wchar_t* point = std::wcschr(number, L'.');
    return !point || std::wcscmp(point, L".0") == 0;
}

// CYCL DEF 26.1 X1.5 Y2 CCX+15 CCY+20 scales each axis by its own factor about the centre
// CCX, CCY, CCZ (an axis not named keeps its size, a centre not named is 0); it takes the
// place of a scale in force, and factors of 1 cancel it. The compensation radius follows the
// factor of the working plane's first axis.
void axisScalingCycle(int32_t first)
{
    double factor[3] = {1.0, 1.0, 1.0}, centre[3] = {0.0, 0.0, 0.0};
    for (int32_t i = first; i < heidState().itemCount; ++i) {
        const std::wstring item = heidItem(i);
        for (int axis = 0; axis < 3; ++axis) {
            const wchar_t letter[2] = {static_cast<wchar_t>(L'X' + axis), 0};
            // For "CCX+15" the centre reading succeeds. For "X1.5" it fails and the item is tried
            // as a factor. An item that fits neither leaves the defaults of 1 and 0 as they are.
            if (!valueAfter(item, (std::wstring(L"CC") + letter).c_str(), &centre[axis]))
                valueAfter(item, letter, &factor[axis]);
        }
    }
    // Checked before anything is changed: a zero factor is reported and the scale in force stays.
    // It also keeps the radius division further down away from zero.
    for (double f : factor)
        if (std::fabs(f) <= kZeroTolerance) {
            heidReportBlock(kMsgBadWordValue, kSiteScaleFactor);
            return;
        }
    if (ncCoordTransforms().ncTransformFlags & kTransformScaling)
        heidCallKeyword(L"SCALE_CANCEL", L'G', 50);
    if (std::all_of(factor, factor + 3, [](double f) { return std::fabs(f - 1.0) <= kZeroTolerance; }))
        return;
    double planeFactor[3];
    heidToPlane(factor, planeFactor);
    ncCoordTransforms().ncTransformFlags |= kTransformScaling;
    // With a radius offset of 5 and a first-axis factor of 2 the compensation radius becomes 2.5.
    // The absolute value keeps the sign of a negative factor from turning the radius over.
    ncModal().radiusCompRadius = ncRadiusComp().radiusOffsetValue / std::fabs(planeFactor[0]);
    // The record carries the three factors first, then the three centre coordinates, each in X, Y,
    // Z order.
    const double values[6] = {factor[0], factor[1], factor[2], centre[0], centre[1], centre[2]};
    mofPutRecord(MotionRecordKind::Scaling, values, kMotionTypePosition, kLineKindNone);
    ncTakeProgramTransform();
}

// CYCL DEF 9.1 DWELL 1.5 waits 1.5 s where it stands; the ".0" line only names the cycle.
void dwellCycle(int32_t first)
{
    double seconds = 0.0;
    // The time is added in minutes: 1.5 s adds 0.025. A naming line has no number after the word,
    // and zero or negative times add nothing.
    if (valueAfter(joinedWithoutBlanks(first), L"DWELL", &seconds) && seconds > 0.0)
        ncModal().extraTime += seconds / kSecondsPerMinute;
}

// Visits the points in list order, with a rapid move to each one and then the last defined
// machining cycle. The points stay in place afterwards, so a later CYCL CALL PAT can use them
// again.
void heidRunCycleAtPatternPoints(const BlockWords& words, int16_t patternFlag)
{
    if (cycles().patternKind == kNoPattern)
        return;
    for (int32_t i = 0; i < patternPointCount(); ++i) {
        const PatternPoint p = patternPointAt(i);
        WordOverlay point = ncOverlayOf(words);
        heidLayWord(point, words, planeAxis(0), p.x);
        heidLayWord(point, words, planeAxis(1), p.y);
        // With the tool axis word spent, the move to the point stays in the working plane.
        ncSpendWord(planeAxis(2));
        const BlockWords pointWords(words.table(), &point);
        heidIssueMove(pointWords, 1);
        heidRunLastCycle(pointWords, patternFlag);
    }
}

void addCirclePoints(const PatternElement& e, bool pitchCircle)
{
    const int32_t n = calcToInt32(e.num);
    // Besides dropping an empty circle, this guards the division by n below.
    if (n < 1)
        return;
    CirclePatternRequest r;
    r.cx = e.x;
    r.cy = e.y;
    r.r = e.d / 2.0;
    r.start = e.start;
    r.n = n;
    // A step given by the program wins over both the whole turn and the end angle.
    if (std::fabs(e.step) > 1e-10) {
        r.step = e.step;
    } else {
        // without a step the points share a whole turn, or the range a pattern cycle gives
        const double whole = e.start >= 0 ? e.start + 360.0 : e.start - 360.0;
        // Four points from 30 degrees: the whole turn ends at 390 and the step is 90. A negative
        // start runs the other way, so -30 gives -390 and a step of -90. A polar pattern cycle
        // from 0 to 180 with four points gets a step of 45.
        const double end = pitchCircle && e.endSet && std::fabs(e.end - e.start) > 1e-10 ? e.end : whole;
        r.step = (end - e.start) / n;
    }
    patternCirclePoints(r);
}

void addGrid(const PatternElement& e, double nx, double ny, double px, double py, int16_t frame)
{
    GridPatternRequest r;
    r.x0 = e.x;
    r.y0 = e.y;
    r.px = px;
    r.py = py;
    r.rotation = e.rot;
    r.nx = calcToInt32(nx);
    r.ny = calcToInt32(ny);
    r.frame = frame;
    // A count below one in either direction drops the element without a message.
    if (r.nx >= 1 && r.ny >= 1)
        patternGridPoints(r);
}

// Starts the point list afresh and adds the elements in the order in which they were defined. It
// must run again after any change to the elements, because the call loop reads the finished points
// and not the elements.
void heidBuildPatternPoints()
{
    const CycleState& c = cycles();
    patternStartPoints();
    for (int32_t i = 0; i < c.elementCount; ++i) {
        const PatternElement& e = c.elements[i];
        switch (c.patternKind) {
        case kPos:
            // If no further point is to be had, the element is left out.
            if (PatternPoint* p = patternNextPoint())
                *p = {e.x, e.y, 0.0};
            break;
        // A row is a grid with a single line: num points spaced d apart.
        case kRow: addGrid(e, e.num, 1, e.d, 0, 0); break;
        case kPat: addGrid(e, e.numx, e.numy, e.dx, e.dy, 0); break;
        case kFrame: addGrid(e, e.numx, e.numy, e.dx, e.dy, 1); break;
        case kCirc: addCirclePoints(e, false); break;
        case kPitchCirc: addCirclePoints(e, true); break;
        default: break;
        }
    }
}

// Turns the parameters of cycle 220 or 221 into a pattern with one element. This takes the place
// of an earlier PATTERN DEF, so a CYCL CALL PAT that follows runs on these points.
void heidPatternCycleToPoints()
{
    CycleState& c = cycles();
    PatternElement e;
    if (heidState().lastPatternCycle == kCyclePolarPattern) {
        c.patternKind = kPitchCirc;
        e.x = calcGetVariable(216);
        e.y = calcGetVariable(217);
        e.num = calcGetVariable(241);
        e.d = calcGetVariable(244);
        e.start = calcGetVariable(245);
        e.end = calcGetVariable(246);
        e.endSet = true;
        e.step = calcGetVariable(247);
    } else {
        c.patternKind = kPat;
        e.rot = calcGetVariable(224);
        e.x = calcGetVariable(225);
        e.y = calcGetVariable(226);
        e.dx = calcGetVariable(237);
        e.dy = calcGetVariable(238);
        e.numx = calcGetVariable(242);
        e.numy = calcGetVariable(243);
    }
    c.elements[0] = e;
    c.elementCount = 1;
    heidBuildPatternPoints();
}

// Runs at the last parameter line of cycle 220 or 221, without waiting for a CYCL CALL. The
// machining cycle must already have been defined; it stays the last cycle afterwards and can be
// called again.
void runPatternCycle(const BlockWords& words)
{
    HeidState& s = heidState();
    heidPatternCycleToPoints();
    // The surface Q203 plus the distance Q204: a surface at 5 and a distance of 50 put the tool at
    // 55. This height is reached along the tool axis before the first point is approached.
    const double clearance = calcGetVariable(203) + calcGetVariable(204);
    WordOverlay toClearance = ncOverlayOf(words);
    heidLayWord(toClearance, words, planeAxis(2), clearance);
    ncSpendWord(planeAxis(0));
    ncSpendWord(planeAxis(1));
    heidIssueMove(BlockWords(words.table(), &toClearance), 1);
    heidRunCycleAtPatternPoints(words, 1);
    s.lastPatternCycle = 0;
    s.activeCycle = 0;
}

// A copy of a word, taken before ncSpendWord marks the block's own, so that a second move can
// still use it.
struct KeptWord {
    wchar_t letter;
    BlockWord word;
};

// The words of a second move of the block: the words given with the ones the first move
// left out (spent for it) laid back over them as the block wrote them.
WordOverlay wordsTakenBack(const BlockWords& words, std::initializer_list<KeptWord> kept)
{
    WordOverlay overlay = ncOverlayOf(words);
    for (const KeptWord& k : kept)
        overlay.lay(k.letter, words.table().at(k.letter)) = k.word;
    return overlay;
}

// CYCL CALL POS: along the tool axis first when the tool is below the surface Q203, else in
// the plane first.
void callAtPosition(const BlockWords& words, int32_t first)
{
    HeidState& s = heidState();
    heidReadPathWords(first);
    const wchar_t a = planeAxis(0), b = planeAxis(1), t = planeAxis(2);
    const bool planeWord = words.present(a) || words.present(b);
    // Saved because the first of two moves may use up the setting. It is put back before the
    // second, so both halves of the position are read in the same coordinates.
    const bool machineCoords = s.machineCoords;
    // Without a tool axis word a single move in the plane is enough.
    if (!words.present(t)) {
        if (planeWord)
            heidIssueMove(words, s.rapid ? 1 : 0);
    } else {
        double q[3], qp[3];
        heidCurrentPosition(q);
        heidToPlane(q, qp);
        const KeptWord keptA{a, *words.word(a)}, keptB{b, *words.word(b)}, keptT{t, *words.word(t)};
        // With the surface at 0 and the tool at -5 the tool axis moves first. A tool exactly on
        // the surface, or above it, moves in the plane first.
        const bool axisFirst = calcGetVariable(203) > qp[2];
        if (axisFirst) {
            ncSpendWord(a);
            ncSpendWord(b);
            heidIssueMove(words, s.rapid ? 1 : 0);
            if (planeWord) {
                ncSpendWord(t);
                s.machineCoords = machineCoords;
                const WordOverlay inPlane = wordsTakenBack(words, {keptA, keptB});
                heidIssueMove(BlockWords(words.table(), &inPlane), s.rapid ? 1 : 0);
            }
        } else {
            if (planeWord) {
                ncSpendWord(t);
                heidIssueMove(words, s.rapid ? 1 : 0);
            }
            ncSpendWord(a);
            ncSpendWord(b);
            s.machineCoords = machineCoords;
            const WordOverlay alongAxis = wordsTakenBack(words, {keptT});
            heidIssueMove(BlockWords(words.table(), &alongAxis), s.rapid ? 1 : 0);
        }
    }
    // All three words are spent on every path, before the machining cycle is run with the same
    // block words.
    ncSpendWord(a);
    ncSpendWord(b);
    ncSpendWord(t);
}

// PAT runs the last cycle at each pattern point, POS moves first and runs it once, and any other
// form runs it where the tool stands. The last cycle is not cleared, so one definition serves many
// calls.
void heidCycleCall(const BlockWords& words, int32_t first)
{
    HeidState& s = heidState();
    if (heidItemIs(first, L"PAT")) {
        heidRunCycleAtPatternPoints(words, 0);
        s.activeCycle = 0;
        return;
    }
    if (heidItemIs(first, L"POS"))
        callAtPosition(words, first + 1);
    heidRunLastCycle(words, 0);
    s.activeCycle = 0;
}

int32_t heidClassifyPatternElement(int32_t first)
{
    const std::wstring text = heidJoinItems(first);
    struct Prefix {
        const wchar_t* word;
        PatternKind kind;
    };
    static constexpr Prefix kPrefixes[] = {{L"PITCHCIRC", kPitchCirc}, {L"FRAME", kFrame}, {L"CIRC", kCirc},
                                           {L"PAT", kPat},             {L"POS", kPos},     {L"ROW", kRow}};
    for (const Prefix& p : kPrefixes) {
        const size_t n = std::wcslen(p.word);
        // The word must be followed by a digit from 1 to 9, so "POS1(" is an element and "POS(" is
        // not. The comparison starts at the beginning of the text, so PITCHCIRC is not taken for
        // CIRC.
        if (text.size() > n && text.compare(0, n, p.word) == 0 && text[n] >= L'1' && text[n] <= L'9')
            return p.kind;
    }
    return kNoPattern;
}

// Finds a field by its whole name and gives null for any other text, which is how readElement
// tells a lone name from a name with its number attached.
double* elementField(PatternElement& e, const std::wstring& name)
{
    struct Field {
        const wchar_t* name;
        double PatternElement::*field;
    };
    static const Field kFields[] = {
        {L"START", &PatternElement::start}, {L"NUMX", &PatternElement::numx}, {L"NUMY", &PatternElement::numy},
        {L"ROTX", &PatternElement::rotx},   {L"ROTY", &PatternElement::roty}, {L"STEP", &PatternElement::step},
        {L"NUM", &PatternElement::num},     {L"ROT", &PatternElement::rot},   {L"DX", &PatternElement::dx},
        {L"DY", &PatternElement::dy},       {L"D", &PatternElement::d},       {L"X", &PatternElement::x},
        {L"Y", &PatternElement::y},         {L"Z", &PatternElement::z},
    };
    for (const Field& f : kFields)
        if (name == f.name)
            return &(e.*f.field);
    return nullptr;
}

// The field an item starts with (longest name first) and where its number begins.
double* fieldPrefix(PatternElement& e, const wchar_t* item, const wchar_t** rest)
{
    // If D came before DX, "DX10" would leave "X10" to be read as a number. Each name must also be
    // in the table of elementField, or the item is passed over.
    static constexpr const wchar_t* kNames[] = {L"START", L"NUMX", L"NUMY", L"ROTX", L"ROTY", L"STEP", L"NUM",
                                                L"ROT",   L"DX",   L"DY",   L"D",    L"X",    L"Y",    L"Z"};
    for (const wchar_t* name : kNames) {
        const size_t n = std::wcslen(name);
        if (std::wcsncmp(item, name, n) == 0) {
            *rest = item + n;
            return elementField(e, name);
        }
    }
    return nullptr;
}

// IX, IY, IZ of a POS element add to the element before it.
bool readIncrementalItem(PatternElement& e, const wchar_t* item)
{
    if (item[0] != L'I' || item[1] < L'X' || item[1] > L'Z')
        return false;
    HeidNumber n;
    // The item is still claimed when its number cannot be read, so it is not tried as an ordinary
    // field and the axis keeps its value.
    if (!heidReadNumber(item + 2, &n))
        return true;
    const CycleState& c = cycles();
    const PatternElement* before = c.elementCount > 0 ? &c.elements[c.elementCount - 1] : nullptr;
    double PatternElement::*axis = item[1] == L'X' ? &PatternElement::x : item[1] == L'Y' ? &PatternElement::y
                                                                                          : &PatternElement::z;
    // After an element at X20, "IX+15" gives X35. The first element has none before it and counts
    // from 0.
    e.*axis = (before ? before->*axis : 0.0) + n.value;
    return true;
}

// Accepts a name and its number as one item, "X+10", or as two, "X" and "+10". In the second form
// pending remembers the field until the number arrives.
PatternElement readElement()
{
    PatternElement e;
    double* pending = nullptr;
    for (int32_t i = 0; i < heidState().itemCount; ++i) {
        const wchar_t* item = heidItem(i);
        if (double* exact = elementField(e, item)) {
            pending = exact;
            continue;
        }
        if (readIncrementalItem(e, item)) {
            pending = nullptr;
            continue;
        }
        const wchar_t* rest = nullptr;
        HeidNumber n;
        if (double* field = fieldPrefix(e, item, &rest); field && heidReadNumber(rest, &n)) {
            *field = n.value;
            pending = nullptr;
        } else if (pending && heidReadNumber(item, &n)) {
            *pending = n.value;
            pending = nullptr;
        }
    }
    return e;
}

void readPatternLine(int32_t first)
{
    HeidState& s = heidState();
    CycleState& c = cycles();
    const int32_t kind = heidClassifyPatternElement(first);
    // A line must be of the kind found when the definition was opened. A line of another kind
    // closes the definition.
    if (kind == kNoPattern || kind != s.activePattern) {
        s.activePattern = 0;
        return;
    }
    // Taken before heidSplitBlock works on the text between the brackets, so that it tells about
    // the line itself.
    const bool continues = s.continuation;
    const std::wstring line = heidJoinItems(first).substr(0, 1023);
    const size_t open = line.find(L'(');
    const size_t close = open == std::wstring::npos ? std::wstring::npos : line.find(L')', open + 1);
    const std::wstring parameters =
        open == std::wstring::npos ? L"" : line.substr(open + 1, close == std::wstring::npos ? close : close - open - 1);
    if (!heidSplitBlock(parameters.c_str()) || c.elementCount >= kMaxPatternElements) {
        s.activePattern = 0;
        return;
    }
    // readElement looks for the previous element at the current count minus one, so it has to run
    // before the count goes up. C++17 evaluates the right side of an assignment first, which gives
    // that order.
    c.elements[c.elementCount++] = readElement();
    if (continues)
        return;
    heidBuildPatternPoints();
    s.activePattern = 0;
}

} // namespace

// A block read ahead leaves cycles and patterns alone: it runs again in its turn.
void heidCycleBlock(int32_t first)
{
    if (ncInPreScan())
        return;
    HeidState& s = heidState();
    const int32_t code = heidClassifyCycle(first);
    // A new CYCL block ends any definition still open. The cases whose values come on later lines
    // set the number again.
    s.activeCycle = 0;
    switch (code) {
    case kCycleDatumShift:
        s.activeCycle = kCycleDatumShift;
        heidDatumShiftCycle(first + 2);
        break;
    case kCycleMirror: case kCycleRotation: case kCycleScale: transformCycle(code, first + 2); break;
    case 16: heidReportBlock(kMsgHeidCycleNotCarriedOut, kSiteNoAction); break;
    case kCycleDwell: dwellCycle(first + 2); break;
    case kCycleAxisScaling:
        if (!namingLine(first + 1))
            axisScalingCycle(first + 2);
        break;
    case kCycleWorkingPlane:
        s.activeCycle = kCycleWorkingPlane;
        heidWorkingPlaneCycle(ncCurrentBlockWords(), first + 2);
        break;
    case kCyclePolarPattern: case kCycleCartesianPattern:
        s.activeCycle = code;
        // Tells heidPatternCycleToPoints later which of the two parameter sets to read. lastCycle
        // is left alone, because the pattern will run that machining cycle.
        s.lastPatternCycle = code;
        break;
    case kCycleDatumSetting: s.activeCycle = kCycleDatumSetting; break;
    case kCycleCall:
        s.activeCycle = kCycleCall;
        heidCycleCall(ncCurrentBlockWords(), first + 1);
        break;
    // The cycles before it are forgotten too, so a CYCL CALL after an ignored definition does not
    // run an older cycle by mistake.
    case kCycleIgnored: s.lastCycle = s.lastPatternCycle = 0; break;
    default:
        if (isMachiningCycle(code)) {
            s.activeCycle = s.lastCycle = code;
            break;
        }
        heidReportBlock(kMsgCycleValue, kSiteUnknownCycle);
        s.lastCycle = s.lastPatternCycle = 0;
        break;
    }
}

// Sends a parameter line to the definition that is open. The last line of a machining cycle only
// closes it, while the last line of a pattern cycle also runs the pattern.
void heidCycleLine(const BlockWords& words, int32_t first)
{
    if (ncInPreScan())
        return;
    HeidState& s = heidState();
    const int32_t c = s.activeCycle;
    if (isMachiningCycle(c)) {
        heidReadCycleParams(first);
        if (!s.continuation)
            s.activeCycle = 0;
    } else if (c == kCyclePolarPattern || c == kCycleCartesianPattern) {
        heidReadCycleParams(first);
        if (!s.continuation)
            runPatternCycle(words);
    } else if (c == kCycleDatumSetting) {
        heidDatumSettingCycle(words, first);
    } else {
        // No open cycle takes parameter lines here, so the line is passed over and whatever was
        // open is closed.
        s.activeCycle = 0;
    }
}

void heidPatternBlock(int32_t first)
{
    if (ncInPreScan())
        return;
    HeidState& s = heidState();
    s.activePattern = 0;
    if (!heidItemIs(first, L"DEF") || !s.continuation)
        return;
    // The heading does not tell the kind of pattern, so it is taken from the first element line.
    // The shared items belong to that next line from here on.
    if (!heidSplitBlock(heidNextLineText().c_str()))
        return;
    const int32_t kind = heidClassifyPatternElement(iswdigit(heidItem(0)[0]) ? 1 : 0);
    if (kind == kNoPattern)
        return;
    s.activePattern = kind;
    CycleState& c = cycles();
    c.patternKind = kind;
    c.elementCount = 0;
}

void heidReadPatternLine(int32_t first)
{
    if (!ncInPreScan())
        readPatternLine(first);
}

void heidRunLastCycle(const BlockWords& words, int16_t patternFlag)
{
    const int32_t c = heidState().lastCycle;
    // With no cycle defined lastCycle is 0, which is no machining cycle, so the call does nothing.
    if (isMachiningCycle(c))
        heidDrillingCycle(words, c, patternFlag);
}

void heidResetCycles()
{
    HeidState& s = heidState();
    s.lastCycle = s.lastPatternCycle = 0;
    s.activeCycle = s.activePattern = 0;
    // This also clears the stored datum shift and sets the pattern kind to none. With that kind
    // heidRunCycleAtPatternPoints returns before it looks at the point list, which is not emptied
    // here.
    cycles() = CycleState{};
}
