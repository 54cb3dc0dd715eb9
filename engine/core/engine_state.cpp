// The engine's process-wide state records. Start-up fills them, everything else reads and
// updates them through these accessors.
#include "core/engine_state.h"

#include <algorithm>
#include <new>

#include "core/lookahead_queue.h"
#include "core/program_extents.h"
#include "core/program_text.h"
#include "core/run_state.h"

// Keeps start-up settings and the initial modal block in records built on first call, and works on
// the shared engine and run state. Work buffers are sized from the look-ahead stack size, so that
// must be set before they are allocated.
StartupSettings& engStartup()
{
    static StartupSettings settings;
    return settings;
}



bool engTileStockMode() { return (engState().ncEngineModeFlags & kModeMaskTileStock) != 0; }

// lo touches only the minimum and hi only the maximum, so a single point must be passed as both.
void ProgramExtents::grow(const txpos& lo, const txpos& hi)
{
    minimum = {std::min(minimum.x, lo.x), std::min(minimum.y, lo.y), std::min(minimum.z, lo.z)};
    maximum = {std::max(maximum.x, hi.x), std::max(maximum.y, hi.y), std::max(maximum.z, hi.z)};
}

constinit ProgramExtents g_runExtents;

void ncEndMainProgram()
{
    RunState& run = engRunState();
    run.mainProgramEnded = 1;
    run.mainProgramEndBlock = prgIsEmpty() ? 0 : prgCurrentBlockText();
}



std::wstring& initialModalBlock()
{
    static std::wstring block;
    return block;
}

void engPostToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With a null window PostMessageW would post to the calling thread's own queue.
    if (engState().frame)
        PostMessageW(engState().frame, message, wParam, lParam);
}

bool runAllocWorkBuffers()
{
    // Widened before multiplying; the default 10000 records give 240,000 bytes per buffer.
    const size_t bytes = static_cast<size_t>(engState().lookAheadStackSize) * kWorkRecordBytes;
    try {
        for (auto& buffer : engState().workBuffers)
            buffer.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        // Drops the buffers already filled, so a failure leaves none allocated.
        runFreeWorkBuffers();
        return false;
    }
    return true;
}

void runFreeWorkBuffers()
{
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    for (auto& buffer : engState().workBuffers)
        std::vector<uint8_t>().swap(buffer);
}
