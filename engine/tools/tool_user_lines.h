// The tool file's "U" lines: 75 user parameter records that travel with the tool file.
// The magazine's reader hands over every line it does not take; "U1" to "U75" land here.
#pragma once
#include <array>
#include <cstdint>

#include "sl_types.h"

constexpr int kUserParamRecords = 75;
constexpr int kUserParamValues = 20;

struct UserParamRecord {
    int16_t set = 0;
    std::array<double, kUserParamValues> values{};
};

std::array<UserParamRecord, kUserParamRecords>& toolUserParams();
long toolReadUserLine(long itemCount, tagSLitem* items, wchar_t* comment);
void toolClearUserLineTables();
