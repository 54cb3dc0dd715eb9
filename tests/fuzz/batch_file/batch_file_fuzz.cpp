// Fuzz target: arbitrary bytes as a batch file, read and parsed by the runner with a host
// that loads nothing (no line runs). A file that reads and parses has one command per line
// that is not blank or a comment; every refused line is reported with its number.
#include <cstdint>
#include <cstdlib>

#include "automation/tx_batch.h"
#include "shell/automation/batch_host_double.h"
#include "support/scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile input(L"fuzz-txb-");
    const std::wstring path = input.Write(data, size);
    RecordingBatchHost host;
    TXBATCH::CTxBatch batch(host);
    batch.SetBatchFile(path, path);
    const bool read = batch.ReadBatchFile();
    const bool parsed = read && batch.ParseCommands();
    for (const TXBATCH::BatchLineError& e : batch.Errors())
        if (e.line < 0 || e.number == 0)
            std::abort(); // a refused line without its number or error
    if (parsed && !batch.Errors().empty())
        std::abort();
    return 0;
}
