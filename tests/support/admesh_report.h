// Reading admesh's report in the tests that hand it an STL file.
#pragma once
#include <cstdlib>
#include <string>

// The first number after "label ... :" in an admesh report, or -1 when the label is missing.
inline long AdmeshCount(const std::string& report, const char* label)
{
    size_t at = report.find(label);
    if (at == std::string::npos || (at = report.find(':', at)) == std::string::npos)
        return -1;
    return std::strtol(report.c_str() + at + 1, nullptr, 10);
}
