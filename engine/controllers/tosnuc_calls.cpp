// TOSNUC calls through the FANUC-family call skeleton: the skeleton reads the program of a
// call and the return sequence of M99 from P, so an O word the block gives in its place is
// handed over as P first.
#include "controllers/tosnuc_calls.h"

#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_call_args.h"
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
    cncRouteCallRequest(callSkeleton(), request, word, definition);
    return 0;
}
