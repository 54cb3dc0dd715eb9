// The OSP X-Y to X-C conversion: while it is on, the rapid moves of a program written in X
// and Y run as polar moves in X and C. Its rapid handler takes the place of the RAPID_MOVE
// binding's handler and wraps the normal rapid move in the conversion steps.
#include <cmath>
#include <numbers>

#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/polar_coordinates.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"
#include "tx_math.h"

namespace {

constexpr long kLocationOspConv = 456;

// The comparison allows 1e-10 instead of asking for equality, so a real radius or angle that close
// to kOspUnset would be read as no value at all.
bool unset(double v) { return std::fabs(v - kOspUnset) < 1e-10; }

KeywordDefinition* rapidBinding() { return ncParserDefinitions().rapidMove; }

// Bit 0 of the word's diameter mode decides: a value of 10 counts as 20 in mode 1 and stays 10 in
// mode 2.
double wordValue(const BlockWord& w) { return (w.diameterMode & 1) ? 2.0 * w.value : w.value; }

// The converted words are the block's targets: the handlers after the conversion read them,
// the block keeps its words as written.
void setWord(wchar_t letter, double value) { ncAddBlockWord(letter, value); }

// The first converted move must be absolute and give both X and Y.
bool firstMoveAccepted(const BlockWords& words)
{
    OspConvState& s = ncOspConvState();
    if (!s.firstMoveCheck)
        return true;
    // Cleared before the tests, so a refused move gives one message and later moves are not tested
    // until the conversion is switched on again.
    s.firstMoveCheck = 0;
    if (ncModal().incrementalMode == 1) {
        ncReportConversionMessage(kMsgOspConvIncremental, kLocationOspConv, 2);
        return false;
    }
    if (!words.present(L'X') || !words.present(L'Y')) {
        ncReportConversionMessage(kMsgOspConvNeedsXY, kLocationOspConv, 3);
        return false;
    }
    return true;
}

// The steps depend on their order: the update turns X and Y into radius and angle, the begin step
// switches polar mode on, the polar step turns radius and angle into plane coordinates, the saved
// handler makes the move, and the end step closes polar mode.
long kwLZxcformRapidOsp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    OspConvState& s = ncOspConvState();
    ncConvCoordUpdate(words);
    ncConvCoordBegin(words, def);
    if (s.waiting)
        ncConvCoordPolar(words);
    const long result = s.savedRapidHandler ? s.savedRapidHandler(words, address, def) : 0;
    ncConvCoordEnd();
    return result;
}

void restoreRapidHandler()
{
    OspConvState& s = ncOspConvState();
    if (!s.savedRapidHandler)
        return;
    if (KeywordDefinition* rapid = rapidBinding())
        rapid->handler = s.savedRapidHandler;
    // A null pointer means that nothing is left to restore, so a second call returns at once.
    s.savedRapidHandler = nullptr;
}

} // namespace

OspConvState& ncOspConvState()
{
    static OspConvState state;
    return state;
}

bool ncConvCoordUpdate(const BlockWords& words)
{
    OspConvState& s = ncOspConvState();
    // The active flag is tested first, so a call made while the conversion is off does not use up
    // the first-move check.
    if (!s.active || !firstMoveAccepted(words))
        return false;
    const BlockWord* x = words.word(L'X');
    // Y as the block left it; the conversion takes it out of the block's words
    BlockWord y = ncBlockWordAsLeft(L'Y');
    if (!x->present && !y.present)
        return false;
    const bool incremental = ncModal().incrementalMode == 1;
    // Absolute words replace the running position, incremental ones add to it, and a missing word
    // keeps its coordinate. From X30 Y30 an incremental X10 gives 40 and 30, hence radius 50.
    if (x->present)
        s.accumX = incremental ? s.accumX + wordValue(*x) : wordValue(*x);
    if (y.present) {
        s.accumY = incremental ? s.accumY + wordValue(y) : wordValue(y);
        if (incremental)
            y.value = s.accumY;
    }
    double angle = std::atan2(s.accumY, s.accumX);
    // atan2 gives -180 to 180 degrees; the added turn makes negative angles positive, so X0 Y-10
    // becomes radius 10 and C 270 plus the base.
    if (angle < 0)
        angle += 2 * kPi;
    setWord(L'X', std::hypot(s.accumX, s.accumY));
    setWord(L'C', angle * 180.0 / kPi + s.angleBase);
    y.present = 0;
    ncSetBlockWord(L'Y', y);
    return true;
}

void ncConvCoordBegin(const BlockWords& words, const KeywordDefinition* def)
{
    OspConvState& s = ncOspConvState();
    if (ncInPreScan() || s.waiting || (!words.present(L'X') && !words.present(L'C')))
        return;
    ModalState& m = ncModal();
    // Saved only when the conversion opens: a call with waiting set has already returned, so the
    // zero written next is not mistaken for the program's own mode.
    s.savedIncremental = m.incrementalMode;
    m.incrementalMode = 0;
    ncPolarSwitchOn(L"XC", L"", ncDefOption(def, 0));
    s.inverseAngleBase = ncPolarState().angleOffset;
    s.waiting = 1;
}

bool ncConvCoordPolar(const BlockWords& words)
{
    OspConvState& s = ncOspConvState();
    const ModalState& m = ncModal();
    // A missing word takes the value saved by the previous move of a conversion still open, or
    // else the program position.
    double radius = unset(s.savedX) ? m.programPos.x : s.savedX;
    double angle = unset(s.savedC) ? m.programRotary.z : s.savedC;
    if (words.present(L'X'))
        radius = words.word(L'X')->value;
    if (words.present(L'C'))
        angle = words.word(L'C')->value;
    // With radius 50 and an angle 90 degrees past the base, X becomes 0 and C becomes 50: the C
    // word now carries a length.
    const double turned = (angle - s.inverseAngleBase) * kPi / 180.0;
    setWord(L'X', radius * std::cos(turned));
    setWord(L'C', radius * std::sin(turned));
    if (!ncInPreScan()) {
        s.savedX = radius;
        s.savedC = angle;
    }
    return true;
}

void ncConvCoordEnd()
{
    OspConvState& s = ncOspConvState();
    ModalState& m = ncModal();
    // Under radius compensation the conversion stays open from block to block; a wrapped rapid
    // that ends with compensation cancelled closes it.
    if (ncInPreScan() || s.waiting != 1 || m.radiusCompMode != kRadiusCompCancelled)
        return;
    ncPolarSwitchOff();
    // The position goes back to radius and angle. The polar step must have run before this, or
    // kOspUnset would be written as a position.
    m.programPos.x = s.savedX;
    m.programRotary.z = s.savedC;
    s.waiting = 0;
    s.savedX = s.savedC = kOspUnset;
    m.incrementalMode = s.savedIncremental;
}

void ncResetPolarConversions()
{
    OspConvState& s = ncOspConvState();
    s.active = s.waiting = s.firstMoveCheck = 0;
    s.savedX = s.savedC = s.accumX = s.accumY = kOspUnset;
    restoreRapidHandler();
}

long kwConvCoodinateOnOsp(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan() || !words.present(L'C'))
        return 0;
    if (ncModal().incrementalMode == 1) {
        ncReportConversionMessage(kMsgOspConvIncremental, kLocationOspConv, 1);
        return 0;
    }
    OspConvState& s = ncOspConvState();
    s.angleBase = words.word(L'C')->value;
    s.active = 1;
    s.firstMoveCheck = 1;
    KeywordDefinition* rapid = rapidBinding();
    // The wrapper must not be saved as its own predecessor, or it would call itself without end
    // when the conversion is switched on twice.
    if (rapid && rapid->handler != kwLZxcformRapidOsp) {
        s.savedRapidHandler = rapid->handler;
        rapid->handler = kwLZxcformRapidOsp;
    }
    ncBlockConsumed() = 1;
    return 0;
}

long kwConvCoodinateOffOsp(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    OspConvState& s = ncOspConvState();
    s.active = 0;
    if (!s.savedRapidHandler)
        return 0;
    restoreRapidHandler();
    const ParserDefinitions& defs = ncParserDefinitions();
    // Whatever handler the interpolation group held, the wrapper included, is dropped along with
    // the binding.
    if (defs.groupsG)
        defs.groupsG[defs.interpolationGroup].handler = nullptr;
    return 0;
}
