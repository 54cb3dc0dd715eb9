// A batch run without a main frame: the host calls the engine directly and a small loop
// plays the frame's part of the batch protocol (reset the simulation, run it, go on), one
// posted message at a time, on the calling thread.
#pragma once
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "automation/batch_host.h"

namespace TXBATCH {

class EngineBatchHost : public BatchHost {
public:
    void Post(unsigned message, intptr_t lParam) override;
    void Echo(const std::wstring& text) override;
    void ReportError(long number, const std::wstring& detail) override;
    long OpenMachineFile(const std::wstring& path) override;
    long LoadToolFile(long unit, const std::wstring& path) override;
    long OpenNcFile(long channel, const std::wstring& path) override;

    // Every message posted so far, in order.
    const std::vector<std::pair<unsigned, intptr_t>>& Posted() const { return posted_; }
    const std::vector<std::wstring>& Output() const { return output_; }
    // Echo and error lines also go to stderr when set.
    bool toStderr = false;

    // The oldest message not yet handled; false when none is left.
    bool Take(std::pair<unsigned, intptr_t>* message);

private:
    std::deque<std::pair<unsigned, intptr_t>> queue_;
    std::vector<std::pair<unsigned, intptr_t>> posted_;
    std::vector<std::wstring> output_;
};

// How a batch run ended.
enum BatchOutcome : int {
    kBatchCompleted = 0,  // every line ran (or EXIT was reached)
    kBatchUnparsable = 6, // the file could not be read or a line is bad: nothing ran
};

// Reads, parses and runs the batch file through the engine, which must be started and
// have cutting switched on.
int RunBatchFile(const std::wstring& path, EngineBatchHost& host);

} // namespace TXBATCH
