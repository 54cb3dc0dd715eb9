// A tool's share of the run as the tool dialog shows it: what the machining report's
// entries of the tool hold. The report is kept above the tools, by the handlers; the
// engine's start-up installs it as the source.
#pragma once
#include <cstdint>

struct ToolUsage {
    double runTime = 0.0;   // rapid and cutting time, minutes
    double cutTime = 0.0;   // minutes
    double cutLength = 0.0; // mm
};
using ToolUsageSource = ToolUsage (*)(int32_t toolNumber);

void toolSetUsageSource(ToolUsageSource source);
// The tool's usage from the installed source; zeros without one.
ToolUsage toolUsage(int32_t toolNumber);
