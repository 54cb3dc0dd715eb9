// A batch host that records what the runner asks of it and loads nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "automation/batch_host.h"

// Stands in for the frame and engine behind the batch runner: it logs each request as text and
// answers loads with success. Posted messages, output, loads and frame calls go to separate lists,
// so order is kept within a list but not between them. The option and show words really change,
// and tests preset the public fields before a batch is parsed or run.
class RecordingBatchHost : public TXBATCH::BatchHost {
public:
    // The message is noted but not delivered, and its parameter is dropped.
    void Post(unsigned message, intptr_t) override { posts.push_back(message); }
    void Echo(const std::wstring& text) override { output.push_back(text); }
    void ReportError(long number, const std::wstring& detail) override
    {
        // Errors share the list with echoed lines, so their order shows; the text starts with the
        // number, as in "-3990 1.  PREC 0.1: ...".
        output.push_back(std::to_wstring(number) + L" " + detail);
    }
    long OpenMachineFile(const std::wstring& path) override { return load(L"machine " + path); }
    // The leading number is not recorded, nor are the number and flag of OpenNcFile.
    long LoadToolFile(long, const std::wstring& path) override { return load(L"tools " + path); }
    long OpenNcFile(long, const std::wstring& path, bool) override { return load(L"program " + path); }
    long LoadVmFile(const std::wstring& path) override { return load(L"machine model " + path); }
    void UnloadVm() override { frame(L"unload machine model"); }
    // Answers from the field alone: LoadVmFile and UnloadVm do not change it.
    bool IsVmLoaded() override { return vmLoaded; }
    void ShowVm(bool on) override { frame(L"show machine model " + std::to_wstring(on)); }
    uint32_t SimOptions() override { return options; }
    // Only bits in the mask change: 0x43 with bits 0 and mask 0x40 becomes 0x3.
    void UpdateSimOptions(uint32_t bits, uint32_t mask) override { options = (options & ~mask) | (bits & mask); }
    uint32_t ShowElements() override { return show; }
    void UpdateShowElements(uint32_t bits, uint32_t mask) override { show = (show & ~mask) | (bits & mask); }
    void RedrawViews() override { frame(L"redraw"); }
    void SetShowToolPath(int on, int second) override
    {
        frame(L"tool path " + std::to_wstring(on) + L" " + std::to_wstring(second));
    }
    void SendFrameCommand(unsigned id) override { frame(L"command " + std::to_wstring(id)); }
    void SendFrameMessage(unsigned message, intptr_t lParam) override
    {
        frame(L"message " + std::to_wstring(message) + L" " + std::to_wstring(lParam));
    }
    void StartWaitCountdown(long seconds) override { frame(L"wait " + std::to_wstring(seconds)); }
    // The analysis jobs are recorded and end at once.
    bool StartModelCompJob() override
    {
        frame(L"model comparison");
        // Posted at once, as no real job will report its end later.
        Post(TXBATCH::kPostBatchNext, 0);
        return true;
    }
    bool StartThickJob(double thickness, const std::wstring& path) override
    {
        // to_wstring writes six decimals, so 0.5 is recorded as 0.500000.
        frame(L"thickness " + std::to_wstring(thickness) + L" " + path);
        Post(TXBATCH::kPostBatchNext, 0);
        return true;
    }
    void SetSafeMonitorLink(int mode, long value) override
    {
        frame(L"safety monitor " + std::to_wstring(mode) + L" " + std::to_wstring(value));
    }
    int32_t EngineModeFlags() override { return modeFlags; }

    std::vector<unsigned> posts;
    std::vector<std::wstring> output;
    std::vector<std::wstring> loads;
    std::vector<std::wstring> frameCalls;
    uint32_t options = 0;
    uint32_t show = 0;
    bool vmLoaded = false;
    int32_t modeFlags = 16; // the tile-stock edition

private:
    long load(const std::wstring& what)
    {
        loads.push_back(what);
        return 0;
    }
    void frame(const std::wstring& what) { frameCalls.push_back(what); }
};
