// The exit status a batch that ran to its end must have: 8 when it said an error, 0 when clean.
#pragma once
#include <string>

constexpr int kBatchRanWithErrorsExit = 8;

// From what the batch said on stderr ("file:line: error -NNNN: ...").
inline int batchExitForOutput(const std::string& output)
{
    return output.find(": error -") != std::string::npos ? kBatchRanWithErrorsExit : 0;
}
