// Time of one machine-definition read: the example job's definition through the engine's
// reader, as a user's run opens it (the controller's variable tables are built here too).
#include <benchmark/benchmark.h>

#include <string>

#include "core/engine_state.h"
#include "engine/core/engine_start.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

void BM_DefinitionRead(benchmark::State& state)
{
    const TempFolder data("bench-definition-");
    startEngineIn(data.folder());
    const std::wstring definition = platFromUtf8(TX_EXAMPLES_DIR "/job.mch");
    for (auto _ : state) {
        if (guiFileOpenMch(definition.c_str()) != 0) {
            state.SkipWithError("the example definition was not read");
            break;
        }
    }
    guiTermDll();
}

BENCHMARK(BM_DefinitionRead)->Unit(benchmark::kMillisecond);

} // namespace
