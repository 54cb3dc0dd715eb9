// The macro debugger's variable lists as the variable tables fill them: one row per listed
// variable, with the filter the pane selected.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "macro/macro_value_record.h"

constexpr int16_t kMdbgRowPresent = 0x01;
constexpr int16_t kMdbgRowChanged = 0x04;
constexpr int16_t kMdbgRowWritable = 0x08;

struct tagMDBGVarItem {
    int16_t flags = 0;
    int16_t* liveKind = nullptr;  // direct access when the controller gives it
    double* liveValue = nullptr;
    int32_t number = 0;
    std::wstring name;
    wchar_t shortName[kVardatsNameChars] = {};
    int16_t kind = 0; // defined flag as read
    double value = 0.0;
    int32_t orderKey = 0;
    int32_t groupKey = 0;
    uint8_t groupSeparator = 0; // first row of a group that follows a group of two or more rows
    int16_t shownKind = 0;
    double shownValue = 0.0;
};

struct tagMDBGVar {
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t filterIndex = -1;
    std::vector<tagMDBGVarItem> rows;
};
