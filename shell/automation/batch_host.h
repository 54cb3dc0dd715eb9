// What the batch runner needs from the program around it: the main frame in the GUI and
// in batch mode, or a plain driver that calls the engine directly. The runner never posts
// or loads anything itself; it asks its host, so the frame can take these calls over.
#pragma once
#include <cstdint>
#include <string>

namespace TXBATCH {

// Messages the runner posts to the main frame.
enum BatchPost : unsigned {
    kPostClose = 0x0010,          // WM_CLOSE: the batch has ended
    kPostEngineRunEnd = 1524,     // WM_ENGINE_RUN_END: refresh the message list
    kPostBatchStart = 15024,      // UM_BATCH_START
    kPostBatchNext = 15025,       // UM_BATCH_NEXT: run the next line
    kPostBatchAfterReset = 15026, // UM_BATCH_AFTER_RESET
    kPostBatchAfterRun = 15027,   // UM_BATCH_AFTER_RUN
    kPostBatchRunSim = 15028,     // UM_BATCH_RUN_SIM
    kPostBatchResetSim = 15029,   // UM_BATCH_RESET_SIM
    kPostBatchLoad = 15030,       // UM_BATCH_LOAD
    kPostBatchStartAsync = 15031, // UM_BATCH_START_ASYNC, the result code in lParam
};

class BatchHost {
public:
    virtual ~BatchHost() = default;
    virtual void Post(unsigned message, intptr_t lParam) = 0;
    // One line of batch output (echoed command lines, switch states, failures).
    virtual void Echo(const std::wstring& text) = 0;
    // An error with the engine's number; detail may be empty.
    virtual void ReportError(long number, const std::wstring& detail) = 0;

    // Loading and running, each 0 or the engine's failure (the engine has reported it).
    virtual long OpenMachineFile(const std::wstring& path) = 0;
    virtual long LoadToolFile(long unit, const std::wstring& path) = 0;
    virtual long OpenNcFile(long channel, const std::wstring& path) = 0;
};

} // namespace TXBATCH
