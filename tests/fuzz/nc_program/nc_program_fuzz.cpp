// Loads arbitrary bytes as an NC program, walks every block with the cursor, reads the
// numbers and comment-free text of each block, and runs the program through the run
// driver (stop marks in the input included) until it ends. Each input starts with an
// empty message list, which would otherwise grow with every input.
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/text_scan.h"
#include "gui_engine.h"
#include "support/scratch_folder.h"

#include <cstdlib>

namespace {

void startEngineOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    if (guiInitParamFields(params) != 0 || guiInitDll(1) != 0)
        std::abort();
}

void scanBlocks()
{
    prgCursorToTop();
    for (int guard = 0; guard < 100000; ++guard) {
        const ProgramText& t = prgText();
        if (t.currentBlock.start > t.currentBlock.end || t.currentBlock.end > t.ncProgramTextEnd)
            std::abort();
        const std::wstring block = prgBlockTextAt(t.currentBlock.start, 4096);
        for (size_t i = 0; i < block.size(); ++i)
            scanReadNumberAt(block.c_str() + i);
        wchar_t comments[256];
        scanCopyWithoutComments(comments, block.c_str(), L"\n");
        if (prgCursorToNextBlock() != 0)
            break;
        prgMakeCursorBlockCurrent();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch(L"fuzz-nc-");
    startEngineOnce();
    msgRebuildFilteredList(0);
    if (prgOpenProgram(scratch.Write(data, size).c_str()) != 0)
        return 0;
    scanBlocks();
    engState().definitionLoadSerial = 100;
    treset_sw(0);
    for (int run = 0; run < 64 && !prgIsEmpty(); ++run)
        contexec();
    return 0;
}
