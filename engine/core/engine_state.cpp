// The engine's process-wide state records. Start-up fills them, everything else reads and
// updates them through these accessors.
#include "core/engine_state.h"
#include "core/lookahead_queue.h"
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

std::wstring& ncInsertedBlock()
{
    static std::wstring text;
    return text;
}

RunState& runState()
{
    static RunState run;
    return run;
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
