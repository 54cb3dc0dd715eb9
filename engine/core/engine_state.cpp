// The engine's process-wide state records. Start-up fills them, everything else reads and
// updates them through these accessors.
#include "core/engine_state.h"

#include <algorithm>

#include "core/lookahead_queue.h"
#include "core/program_extents.h"
#include "core/program_text.h"
#include "core/run_state.h"

StartupSettings& engStartup()
{
    static StartupSettings settings;
    return settings;
}

EngineState& engState()
{
    static EngineState state;
    return state;
}

void ProgramExtents::grow(const txpos& lo, const txpos& hi)
{
    minimum = {std::min(minimum.x, lo.x), std::min(minimum.y, lo.y), std::min(minimum.z, lo.z)};
    maximum = {std::max(maximum.x, hi.x), std::max(maximum.y, hi.y), std::max(maximum.z, hi.z)};
}

ProgramExtents& motRunExtents()
{
    static ProgramExtents extents;
    return extents;
}

void ncEndMainProgram()
{
    RunState& run = engRunState();
    run.mainProgramEnded = 1;
    run.mainProgramEndBlock = prgIsEmpty() ? 0 : prgCurrentBlockText();
}

LookAheadQueue& lookAheadQueue()
{
    static LookAheadQueue queue;
    return queue;
}

std::wstring& initialModalBlock()
{
    static std::wstring block;
    return block;
}
