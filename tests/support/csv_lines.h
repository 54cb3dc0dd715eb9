// Reading back the CSV files the system writes: lines ended by CR LF, cells split at
// commas (the tests' cells hold no quoted commas).
#pragma once
#include <sstream>
#include <string>
#include <vector>

// The lines of the bytes without their CR LF.
inline std::vector<std::string> csvLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(bytes.substr(from, at - from));
    return lines;
}

inline std::vector<std::string> csvCells(const std::string& line)
{
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        out.push_back(cell);
    return out;
}

inline double csvNumberAt(const std::string& line, size_t column) { return std::stod(csvCells(line).at(column)); }
