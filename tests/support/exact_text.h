// Values as exact text (hexadecimal floating point), so that two runs' results compare to the
// bit as strings.
#pragma once
#include <cstdio>
#include <string>

#include "sl_types.h"

inline std::string hex(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a ", v);
    return text;
}

inline std::string hex(const txpos& p) { return hex(p.x) + hex(p.y) + hex(p.z); }
