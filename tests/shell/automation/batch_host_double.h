// A batch host that records what the runner asks of it and loads nothing.
#pragma once
#include <string>
#include <vector>

#include "automation/batch_host.h"

class RecordingBatchHost : public TXBATCH::BatchHost {
public:
    void Post(unsigned message, intptr_t) override { posts.push_back(message); }
    void Echo(const std::wstring& text) override { output.push_back(text); }
    void ReportError(long number, const std::wstring& detail) override
    {
        output.push_back(std::to_wstring(number) + L" " + detail);
    }
    long OpenMachineFile(const std::wstring& path) override { return load(L"machine " + path); }
    long LoadToolFile(long, const std::wstring& path) override { return load(L"tools " + path); }
    long OpenNcFile(long, const std::wstring& path) override { return load(L"program " + path); }

    std::vector<unsigned> posts;
    std::vector<std::wstring> output;
    std::vector<std::wstring> loads;

private:
    long load(const std::wstring& what)
    {
        loads.push_back(what);
        return 0;
    }
};
