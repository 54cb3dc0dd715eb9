// SEICOS compensation-mode keywords: each records the mode or the requested side; the
// compensation itself happens in the moves. Nothing happens without the tool-compensation
// simulation option.
#include "handlers/seicos_compensation_modes.h"

#include "core/message_list.h"
#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"

namespace {

constexpr long kLocationSeicosModes = 14;

bool compensationSimulated() { return ncLengthComp().simOptToolComp != 0; }

void informInDisplayingRun(long message)
{
    if (ncInDisplayingRun())
        msgReport(message, 0, msgLocation(kLocationSeicosModes, 0), 0);
}

void enterMode(int32_t mode, int32_t side, int32_t autoFlag, long message)
{
    if (!compensationSimulated() || ncInPreScan())
        return;
    SeicosCompState& s = ncSeicosComp();
    s.mode = mode;
    s.side = side;
    s.autoFlag = autoFlag;
    s.lookAheadSide = 0;
    informInDisplayingRun(message);
}

void requestSide(int32_t lookAheadSide, int32_t side)
{
    if (!compensationSimulated())
        return;
    SeicosCompState& s = ncSeicosComp();
    if (ncInPreScan())
        s.lookAheadSide = lookAheadSide;
    else
        s.side = side;
}

} // namespace

SeicosCompState& ncSeicosComp()
{
    static SeicosCompState state;
    return state;
}

void ncResetSeicosComp()
{
    SeicosCompState& s = ncSeicosComp();
    s.side = kSeicosCompNone;
    if (s.definitionSerial != ncDefinitionSerial()) {
        s.definitionSerial = ncDefinitionSerial();
        s.mode = kSeicosCompNone;
    }
}

long kwAutoRcompMode(AddressDefinition*, KeywordDefinition*)
{
    enterMode(kSeicosCompAuto, kSeicosAutoFirstMovePending, 1, kMsgSeicosAutoComp);
    return 0;
}

long kwDiaCompMode(AddressDefinition*, KeywordDefinition*)
{
    enterMode(kSeicosCompDiameter, kSeicosCompNone, 0, kMsgSeicosDiameterComp);
    return 0;
}

long kwCompModeCancelSeicos(AddressDefinition*, KeywordDefinition*)
{
    if (!compensationSimulated())
        return 0;
    SeicosCompState& s = ncSeicosComp();
    ModalState& m = ncModal();
    s.side = kRadiusCompCancelled;
    if (ncInPreScan()) {
        m.lookAheadRadiusCompMode = kRadiusCompCancelled;
        return 0;
    }
    s.mode = kRadiusCompCancelled;
    s.autoFlag = 0;
    s.lookAheadSide = 0;
    // a compensated path ends with the next move; without one nothing is pending
    if (m.radiusCompMode != kRadiusCompCancelled)
        m.radiusCompMode = kRadiusCompCancelPending;
    informInDisplayingRun(kMsgSeicosCompCancelled);
    return 0;
}

long kwNoseRCompLeftSeicos(AddressDefinition*, KeywordDefinition*)
{
    requestSide(kRadiusCompStartLeft, kSeicosSideLeftRequested);
    return 0;
}

long kwNoseRCompRightSeicos(AddressDefinition*, KeywordDefinition*)
{
    requestSide(kRadiusCompStartRight, kSeicosSideRightRequested);
    return 0;
}
