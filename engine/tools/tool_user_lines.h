// The tool file's "U" lines, which the tool library hands over untouched: "U1" to "U74" fill
// the user parameter records of that number, "U" followed by a tool kind code (90001, 80003,
// ...) the values of that kind. The magazine's writer writes the records that were set.
#pragma once
#include <array>
#include <cstdint>

#include "sl_types.h"

constexpr int kUserParamRecords = 75;
constexpr int kUserParamValues = 20;
constexpr int kToolKindRecords = 24;
constexpr int kToolKindValues = 14;

struct UserParamRecord {
    int16_t set = 0;
    std::array<double, kUserParamValues> values{};
};

struct ToolKindRecord {
    int32_t kindCode = 0;
    int16_t set = 0;
    std::array<double, kToolKindValues> values{};
};

std::array<UserParamRecord, kUserParamRecords>& toolUserParams();
std::array<ToolKindRecord, kToolKindRecords>& toolKindParams();
// The magazine's reader for lines it does not take; always 0.
long toolReadUserLine(long itemCount, tagSLitem* items, wchar_t* comment);
// The magazine's writer: index 0 to 74 a user record, 75 to 98 a tool-kind record, each as
// one line when set (nothing otherwise); the next index, or -1 from index 99 on. A line
// that does not fit the buffer is left out whole.
long toolWriteUserLines(wchar_t* buffer, unsigned long capacity, long index);
// Before a tool file is read: every record unset with its values 0; kind codes stay.
void toolClearUserLineTables();
