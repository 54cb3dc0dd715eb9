// Project files for the tests: a header line and body lines, written as bytes with CR LF.
#pragma once
#include <string>

#include "plat_text.h"
#include "support/scratch_folder.h"

constexpr const char* kHeader21 = "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-01-01(thu) 10:00";
constexpr const char* kHeader20 = "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.0 _/_/_/_/";
constexpr const char* kHeaderType1 = "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/";

// The lines joined with CR LF after each.
inline std::string crlfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The text after its first line.
inline std::wstring bodyOf(const std::wstring& text)
{
    const size_t end = text.find(L'\n');
    return end == std::wstring::npos ? std::wstring() : text.substr(end + 1);
}

inline std::string bodyOf(const std::string& bytes)
{
    const size_t end = bytes.find('\n');
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}
