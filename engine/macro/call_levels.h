// Call-level state of the macro program flow: per path the call depth and its levels
// with their local macro variables, and the call records of the call stack.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kCallPaths = 7;
constexpr int kCallLevelsPerPath = 7;
constexpr int kLocalVariables = 257;
constexpr int kCallRecords = 33;

struct LocalVariable {
    double value = 0.0;
    bool defined = false;
};

struct CallLevel {
    uint32_t flags = 0;
    int32_t stepId = 0;
    std::array<LocalVariable, kLocalVariables> locals{};
};

struct CallPath {
    int32_t depth = 0;
    int32_t levelCount = 0;
    std::array<CallLevel, kCallLevelsPerPath> levels{};
};

struct CallRecord {
    std::wstring programName; // at most 64 characters
    std::array<std::wstring, 4> texts;
    std::array<double, 6> values{};
    int16_t active = 1;
    std::array<bool, kLocalVariables> localDefined{};
};

struct CallLevels {
    std::array<CallPath, kCallPaths> paths{};
    std::array<CallRecord, kCallRecords> records{};
    int32_t nesting = 0;
};

CallLevels& ncCallLevels();
// Empties every call level and call record.
void ncResetCallLevels();
