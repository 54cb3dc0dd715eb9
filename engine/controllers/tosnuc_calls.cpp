// TOSNUC calls through the FANUC-family call skeleton: the skeleton reads the program of a
// call and the return sequence of M99 from P, so an O word the block gives in its place is
// handed over as P first.
#include "controllers/tosnuc_calls.h"

#include "controllers/tosnuc_hooks.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_call_args.h"
#include "macro/modal_calls.h"
#include "ncdata/block_words.h"

namespace {

constexpr int kLetterVariableBase = 34; // VA is local 31
constexpr long kCncTosnucSkeletonId = 11;

CNCFanucBase& callSkeleton()
{
    static CNCFanucBase skeleton(kCncTosnucSkeletonId, L"TOSNUC", 0, 0);
    return skeleton;
}

// The O word stands for P where the block has no P.
void oWordAsP()
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& o = words.at(L'O');
    BlockWord& p = words.at(L'P');
    if (o.present && !p.present) {
        p.present = o.present;
        p.value = o.value;
        p.hasPoint = o.hasPoint;
    }
}

void report(long code, int32_t site)
{
    ncSetErrorBlockText(prgBlockTextAt(prgCurrentBlockPosition(), 256).c_str());
    msgReport(code, 0, msgLocation(tosnucFunctionNumber(), site), 0);
}

// G66 where a modal call is registered already: TOSNUC_M cancels it for the new one, the 600
// keeps it. False when the new call is not to be registered.
bool makeRoomForG66(TosnucProfile profile)
{
    const ModalCalls& c = ncModalCalls();
    if (c.everyBlockOn && c.everyBlockCount > 0) {
        report(kMsgModalCallRegistered, 2);
        return false;
    }
    const ModalCallLevel& level = c.levels[c.current];
    if (level.count == 0 || level.count >= kModalCallsPerLevel || level.notEntered < level.count)
        return true; // an empty level, a full one (the skeleton refuses), or a call inside the running one
    report(kMsgModalCallRegistered, 3);
    if (profile == TosnucProfile::T600)
        return false;
    cncRouteCallRequest(callSkeleton(), kCncCancelModalCall, nullptr, nullptr);
    return true;
}

// A modal-now call only without an open G66 level and without another modal-now call.
bool modalNowAllowed()
{
    const ModalCalls& c = ncModalCalls();
    if (c.levels[c.current].count > 0) {
        report(kMsgModalCallRegistered, 4);
        return false;
    }
    if (c.everyBlockOn && c.everyBlockCount > 0) {
        report(c.everyBlockCount >= kEveryBlockCalls ? kMsgTooManyModalCalls : kMsgModalCallRegistered,
               c.everyBlockCount >= kEveryBlockCalls ? 3 : 5);
        return false;
    }
    return true;
}

} // namespace

void tosnucInstallCallArguments(TosnucProfile profile)
{
    CMacroArguments& arguments = ncMacroArguments();
    for (auto* entries : {&arguments.current, &arguments.defaults})
        for (size_t i = 0; i < entries->size(); ++i)
            if ((*entries)[i].variable > 0)
                (*entries)[i].variable = profile == TosnucProfile::T520 ? 0 : static_cast<int32_t>('A' + i) - kLetterVariableBase;
}

long tosnucServeCallRequest(TosnucProfile profile, long request, void* word, void* definition)
{
    if (profile == TosnucProfile::T520 && request != kCncCallSubprogramM98 && request != kCncReturnFromCall &&
        request != kCncProgramNumber)
        return 0;
    if (request == kCncCallMacroG65 || request == kCncSetModalCallG66 || request == kCncSetModalCallG661 ||
        request == kCncReturnFromCall)
        oWordAsP();
    if (request == kCncSetModalCallG66 && !makeRoomForG66(profile))
        return 0;
    if (request == kCncSetModalCallG661 && !modalNowAllowed())
        return 0;
    cncRouteCallRequest(callSkeleton(), request, word, definition);
    return 0;
}
