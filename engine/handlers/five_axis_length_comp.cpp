// Tool length compensation along the tool axis of a multi-axis machine (LENGTH_COMP2_ON), the
// five-axis forms with pivot and control point (LENGTH_COMP5_ON, LENGTH_COMP6_ON), and the
// OSP face form along a named axis (LCOMPOSP_FACE5_ON). Like the plain forms they do not move
// the machine; the vector along the tool is turned into machine axes by the path's kinematics.
#include <cmath>
#include <cwctype>

#include "core/modal_state.h"
#include "core/text_scan.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/tool_change.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "ncdata/word_spending.h"

namespace {

// Default H numbers of the five-axis starts in the NC parameter store.
constexpr int kIntLc5Num = 17, kIntLc6Num = 18, kIntLc2Num = 19;

const NcParameterStore& params() { return mchDef().params; }
bool flag(int index) { return params().flags[index] != 0; }

// The pivot of the channel's spindle: from the spindle nose to the rotation centre.
txpos pivotVector() { return mchDef().machine.pivots[0]; }
double pivotLength() { return mchDef().machine.pivotLengths[0]; }

// A vector along the tool in machine axes: the path's kinematics (head point); unchanged
// on a machine without multi-axis kinematics.
txpos turnedByKinematics(const txpos& vector)
{
    double x = vector.x, y = vector.y, z = vector.z;
    txpos out = vector;
    kinCallHandler(out, KIN_CMD_HEAD_POINT, &x, &y, &z, nullptr);
    return out;
}

AddressDefinition* addressOf(wchar_t letter)
{
    for (AddressDefinition* a = ncParserDefinitions().ncFunctionBindings; a; a = a->next)
        if (a->letter == letter)
            return a;
    return nullptr;
}

// Runs the length-offset selection of H number now, whether or not the block's H word is
// still pending, and keeps that word from running again later in the block.
void runHNumberNow(const BlockWords& words, double number)
{
    AddressDefinition* h = addressOf(L'H');
    KeywordDefinition* selection = nullptr;
    for (KeywordDefinition* d = h ? h->defs : nullptr; d; d = d->next)
        if (d->handler == kwSetCutterLengthOffset) {
            selection = selection ? selection : d;
            d->state = 0;
        }
    ncSelectLengthOffset(words, h, selection, number);
}

void runHWordNow(const BlockWords& words) { runHNumberNow(words, words.word(L'H')->value); }

// The H number a five-axis start uses: the block's H word, else the machine's default
// number, else (option "auto") the tool number.
void lengthCompTakeH(const BlockWords& words, int defaultNumberIndex, const KeywordDefinition* def)
{
    if (defMatchName(def, L"offsetvalue"))
        return;
    if (words.present(L'H')) {
        runHWordNow(words);
        return;
    }
    const int32_t number = params().integers[defaultNumberIndex];
    if (number >= 1)
        runHNumberNow(words, number);
    else if (defMatchName(def, L"auto"))
        runHNumberNow(words, ncToolState().currentToolNumber);
}

// The rotary offsets of the work: per rotary axis the work offset, the G92 shift and the
// local shift, negated where the path's multi-axis parameter of that axis is not negative.
txpos rotaryOffsets()
{
    const WorkOffsetState& w = ncWorkOffsets();
    const txpos& shift = ncCoordinateShift().coordinateShiftABC;
    txpos sum{w.workOffsetABC.x + shift.x + w.localShiftABC.x, w.workOffsetABC.y + shift.y + w.localShiftABC.y,
              w.workOffsetABC.z + shift.z + w.localShiftABC.z};
    for (int k = 0; k < 3; ++k)
        if (kinParams()[3 + k] >= 0)
            posAt(sum, k) = -posAt(sum, k);
    return sum;
}

// The five-axis data record: table-zero vector, rotary offsets and the coordinate flag.
// The table-zero vector comes with the table features of the coordinate rotations; until
// they exist it is zero.
void putFiveAxisData(bool withRotaryOffsets, double coordinateFlag)
{
    const txpos rotary = withRotaryOffsets ? rotaryOffsets() : txpos{0, 0, 0};
    mofPutRotarySetup({0.0, 0.0, 0.0, rotary.x, rotary.y, rotary.z, coordinateFlag});
}

// The ending of the five-axis starts: the vector in force, the H word used up and the
// start record with the program position.
void finishFiveAxisStart(const txpos& alongTool, const txpos& machineVector)
{
    ncApplyLengthVector(machineVector);
    ncModal().toolLengthOffset = alongTool;
    ncSpendWord(L'H');
    mofPutSetPosition(ncModal().programPos);
}

// A start keeps its mode and warns before anything moves.
bool beginStart(const BlockWords& words, int defaultNumberIndex, const KeywordDefinition* def, int32_t mode)
{
    if (!ncLengthCompAllowed())
        return false;
    lengthCompTakeH(words, defaultNumberIndex, def);
    lengthCompStartChecks();
    ncModal().lengthCompMode = mode;
    return true;
}

// "x" to "w" of the option or the first axis word of the block; 0 when none.
wchar_t faceAxis(const BlockWords& words, const KeywordDefinition* def)
{
    const wchar_t* option = ncDefOption(def, 1);
    const wchar_t named = static_cast<wchar_t>(std::towupper(option[0]));
    if (option[0] && !option[1] && std::wcschr(L"XYZUVW", named))
        return named;
    wchar_t first = 0;
    int32_t order = 0;
    for (const wchar_t* c = L"XYZUVW"; *c; ++c) {
        const BlockWord* w = words.word(*c);
        if (w->present && (!first || w->order < order)) {
            first = *c;
            order = w->order;
        }
    }
    return first;
}

// The length along a named axis. X, Y and Z take it into the offset vector; U, V and W
// carry their offsets in their axis records, which the axis table does not keep yet. The
// tool direction of the tool records is not modelled yet either: it reads as zero, which
// gives the sign +1.
void lengthSetAlongAxis(wchar_t axis, double length)
{
    if (axis >= L'U' && axis <= L'W')
        return;
    txpos vector{0, 0, 0};
    posAt(vector, axis - L'X') = length;
    ncApplyLengthVector(vector);
}

} // namespace

long kwLengthComp2On(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!beginStart(words, kIntLc2Num, def, kLengthCompToolAxis))
        return 0;
    txpos alongTool{0, 0, ncLengthComp().lengthOffsetValue};
    if (defMatchName(def, L"+pivot"))
        alongTool.z += pivotLength();
    ncModal().forceMultiAxisRecord = 1;
    finishFiveAxisStart(alongTool, turnedByKinematics(alongTool));
    ncShowLengthGText(address, def, 43.1);
    return 0;
}

long kwLengthComp5On(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const bool workSide = flag(kFlagWkp);
    if (!beginStart(words, kIntLc5Num, def, workSide ? kLengthComp5Work : kLengthComp5))
        return 0;
    if (workSide)
        ncModal().forceMultiAxisRecord = 1;
    else
        putFiveAxisData(!flag(kFlagLc5Cdoff), flag(kFlagLc5Coordoff) ? 1.0 : 0.0);
    txpos alongTool{0, 0, ncLengthComp().lengthOffsetValue};
    if (flag(kFlagLc5Pivot))
        alongTool.z += pivotLength();
    const bool controlPoint = flag(kFlagLc5Cp);
    const txpos pivot = controlPoint ? txpos{0, 0, 0} : pivotVector();
    finishFiveAxisStart(alongTool, turnedByKinematics(alongTool + pivot) - pivot);
    ncShowLengthGText(address, def, 43.4);
    return 0;
}

long kwLengthComp6On(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!beginStart(words, kIntLc6Num, def, flag(kFlagLc6Euler) ? kLengthComp6Euler : kLengthComp6))
        return 0;
    putFiveAxisData(!flag(kFlagLc6Cdoff), 0.0);
    txpos alongTool{0, 0, ncLengthComp().lengthOffsetValue};
    if (flag(kFlagLc6Pivot))
        alongTool.z += pivotLength();
    const txpos pivot = flag(kFlagLc6Cp) ? txpos{0, 0, 0} : pivotVector();
    finishFiveAxisStart(alongTool, turnedByKinematics(alongTool + pivot) - pivot);
    ncShowLengthGText(address, def, 43.5);
    return 0;
}

long kwLcompospFace5On(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!ncLengthCompAllowed())
        return 0;
    if (words.present(L'H'))
        runHWordNow(words);
    lengthCompStartChecks();
    ModalState& m = ncModal();
    m.lengthCompMode = kLengthCompAxis;
    const wchar_t* first = ncDefOption(def, 0);
    const double extra = first[0] && first[0] != L' ' ? scanReadNumberAt(first) : 0.0;
    m.toolLengthOffset = {0, 0, 0};
    const wchar_t axis = faceAxis(words, def);
    if (!axis)
        return 0;
    lengthSetAlongAxis(axis, extra + ncLengthComp().lengthOffsetValue);
    ncShowLengthGText(address, def, 56);
    return 0;
}
