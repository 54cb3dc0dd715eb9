// Reading admesh's report in the tests that hand it an STL file.
#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The first number after "label ... :" in an admesh report, or -1 when the label is missing.
inline long AdmeshCount(const std::string& report, const char* label)
{
    size_t at = report.find(label);
    if (at == std::string::npos || (at = report.find(':', at)) == std::string::npos)
        return -1;
    return std::strtol(report.c_str() + at + 1, nullptr, 10);
}

// admesh's volume of an STL file; -1 without admesh or its figure.
inline double AdmeshVolume(const std::string& path)
{
    const std::string report = path + ".admesh";
    const std::string command = "admesh '" + path + "' > '" + report + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return -1;
    std::ifstream in(report);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = text.find("Volume");
    if (at == std::string::npos || (at = text.find(':', at)) == std::string::npos)
        return -1;
    return std::strtod(text.c_str() + at + 1, nullptr);
}
