// A batch run without a main frame: the host calls the engine directly and a small loop
// plays the frame's part of the batch protocol (reset the simulation, run it, go on), one
// posted message at a time, on the calling thread.
#pragma once
#include <cstdint>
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
    long OpenNcFile(long channel, const std::wstring& path, bool withNames) override;
    // The engine loads the model; the host remembers whether one is loaded.
    long LoadVmFile(const std::wstring& path) override;
    void UnloadVm() override;
    bool IsVmLoaded() override { return vmLoaded_; }
    void ShowVm(bool) override {}
    // The option word starts as the engine's simulation settings and goes back to them.
    uint32_t SimOptions() override;
    void UpdateSimOptions(uint32_t bits, uint32_t mask) override;
    uint32_t ShowElements() override { return showElements_; }
    void UpdateShowElements(uint32_t bits, uint32_t mask) override;
    void RedrawViews() override;
    void SetShowToolPath(int on, int second) override;
    void SendFrameCommand(unsigned id) override;
    void SendFrameMessage(unsigned message, intptr_t lParam) override;
    // No countdown without a frame: the wait ends at once.
    void StartWaitCountdown(long seconds) override;
    // The analyses run on a worker thread that the caller waits for; each leaves a frame
    // call with the engine's result ("model comparison 0").
    bool StartModelCompJob() override;
    bool StartThickJob(double thickness, const std::wstring& path) override;
    void SetSafeMonitorLink(int mode, long value) override;
    int32_t EngineModeFlags() override;

    // The frame operations asked for, one line each ("command 32882", "wait 5", ...).
    const std::vector<std::wstring>& FrameCalls() const { return frameCalls_; }

    // Every message posted so far, in order.
    const std::vector<std::pair<unsigned, intptr_t>>& Posted() const { return posted_; }
    const std::vector<std::wstring>& Output() const { return output_; }
    // Echo and error lines also go to stderr when set.
    bool toStderr = false;
    // From now on every error and warning the engine reports is also written to stderr as
    // it happens, as "file:line: error -NNNN: text (detail)": the NC program and its line
    // for a block's message, else the batch file and the line of its running command.
    void EchoMessagesToStderr(const std::wstring& batchFile);
    void CommandStarted(int line) override;

    // The oldest message not yet handled; false when none is left.
    bool Take(std::pair<unsigned, intptr_t>* message);

private:
    void ReportVmLoadFindings(const std::wstring& path);
    std::deque<std::pair<unsigned, intptr_t>> queue_;
    std::vector<std::pair<unsigned, intptr_t>> posted_;
    std::vector<std::wstring> output_;
    std::vector<std::wstring> frameCalls_;
    uint32_t showElements_ = 0;
    bool vmLoaded_ = false;
    bool echoingMessages_ = false;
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
