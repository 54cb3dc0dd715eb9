// The value record every macro variable read and write carries.
#pragma once
#include <cstdint>

constexpr int kVardatsNameChars = 16;

struct vardats {
    int16_t kind = 0; // 0 vacant, 1 defined number; other stored kinds are carried unchanged
    double value = 0.0;
    wchar_t name[kVardatsNameChars] = {};
    int16_t integerForm = 0; // written without a decimal point
};

inline void macroResetValue(vardats& v) { v = vardats{}; }
inline vardats vardatsNumber(double value)
{
    vardats v;
    v.kind = 1;
    v.value = value;
    return v;
}
