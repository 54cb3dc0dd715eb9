// The ASAHI8450 controller's custom program after returns: a machining program numbered
// 1000-7999 or 8800-8999 that returns into a main program numbered 100-999 while #9000 is
// positive makes the control run O8450.1, after which the main program goes on where the
// return had brought it. O9890 and O9400 clear the request when they return.
#include "macro/asahi8450_cnc.h"

#include <cmath>

#include "core/message_list.h"
#include "core/program_text.h"
#include "macro/program_flow.h"

namespace {

constexpr int64_t kCustomRequestVariable = 9000;

bool strictlyBetween(double value, double low, double high) { return value > low && value < high; }

// The numbers as written in the call, with a hundredth of slack at the range ends.
bool machiningProgram(double program)
{
    return strictlyBetween(program, 999.99, 7999.99) || strictlyBetween(program, 8799.99, 8999.99);
}

bool mainProgram(double program) { return program >= 100.0 && program < 1000.0; }

} // namespace

void CNCAsahi8450cnc::FullReset()
{
    CNCFanucBase::FullReset();
    ncCustomCallActive_ = false;
}

void CNCAsahi8450cnc::EndOfCallLevel(void* word, void* definition)
{
    const int32_t level = ncCallDepth();
    const double running = ncCurrentProgramNumber();
    CNCFanucBase::EndOfCallLevel(word, definition);
    // a deferred return, a repeat or the end of the main program is no return to a caller
    if (level == 0 || ncCallDepth() >= level)
        return;
    AfterReturn(running, ncFlowLevel().calledProgram);
}

void CNCAsahi8450cnc::AfterReturn(double returnedProgram, double calledAs)
{
    if (std::fabs(returnedProgram - kAsahiCustomProgram) < 0.001) {
        if (!ncCustomCallActive_)
            return; // called by the program itself: nothing to restore
        ncCustomCallActive_ = false;
        ncJumpToText(savedPosition_);
        return;
    }
    if (std::fabs(returnedProgram - 9890.0) < 0.1 || std::fabs(returnedProgram - 9400.0) < 0.1) {
        WriteVariable(vardats{}, kCustomRequestVariable);
        return;
    }
    vardats request;
    ReadVariable(request, kCustomRequestVariable);
    const bool requested = request.kind == 1 && request.value > 0.0;
    if (!requested || !machiningProgram(calledAs) || !mainProgram(ncCurrentProgramNumber()))
        return;
    savedPosition_ = prgText().currentBlock.start;
    ncSetErrorBlockText(kAsahiCustomBlockText);
    CallRequest call;
    call.program = kAsahiCustomProgram;
    call.code = {98.0, L'M', 0};
    if (ncCallSubprogram(call) == 0)
        ncCustomCallActive_ = true;
}
