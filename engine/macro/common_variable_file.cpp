// The common-variable file, written in the C locale with seventeen significant digits, so a
// value read back is the value written; a line the reader cannot take gives its leading
// number or 0, never more than the line. The file holds #500-#999; a longer one, made by
// hand, goes on into the rest of the non-volatile block (line 501 is #1000), and lines
// past the block's last number are ignored.
#include "macro/common_variable_file.h"

#include <charconv>
#include <cstdio>

#include "macro/fanuc_cnc.h"
#include "plat_text.h"

namespace {

constexpr int32_t kFirstFileVariable = 500;
constexpr int32_t kLastFileVariable = 999;
constexpr size_t kLineChars = 1024;
const char kNullText[] = "<null>";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

bool fanucCommonFileLineValue(const std::string& line, double& value)
{
    const std::string text = line.substr(0, kLineChars);
    size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    size_t end = text.size();
    while (end > at && isBlank(text[end - 1]))
        --end;
    if (text.compare(at, end - at, kNullText) == 0)
        return false;
    if (at < end && text[at] == '+')
        ++at;
    value = 0.0;
    const char* first = text.data() + at;
    if (std::from_chars(first, text.data() + end, value).ec != std::errc())
        value = 0.0;
    return true;
}

bool fanucWriteCommonFile(CNCFanucBase& cnc, const wchar_t* path)
{
    std::FILE* file = path ? std::fopen(platToUtf8(path).c_str(), "wb") : nullptr;
    if (!file)
        return false;
    bool written = true;
    for (int32_t n = kFirstFileVariable; n <= kLastFileVariable; ++n) {
        vardats v;
        cnc.ReadVariable(v, n);
        char text[64] = "<null>";
        if (v.kind != 0)
            *std::to_chars(text, text + sizeof text - 1, v.value, std::chars_format::general, 17).ptr = '\0';
        written = std::fprintf(file, "%s \n", text) > 0 && written;
    }
    return std::fclose(file) == 0 && written;
}

void fanucReadCommonFile(CNCFanucBase& cnc, const wchar_t* path)
{
    std::FILE* file = path ? std::fopen(platToUtf8(path).c_str(), "rb") : nullptr;
    if (!file)
        return;
    const int32_t last = static_cast<int32_t>(cnc.dialect().nonVolatileLast);
    std::string line;
    int32_t n = kFirstFileVariable;
    for (int c = std::fgetc(file); n <= last; c = std::fgetc(file)) {
        if (c != '\n' && c != EOF) {
            if (line.size() < kLineChars)
                line.push_back(static_cast<char>(c));
            continue;
        }
        if (c == EOF && line.empty())
            break;
        double value = 0.0;
        cnc.WriteVariable(fanucCommonFileLineValue(line, value) ? vardatsNumber(value) : vardats{}, n++);
        line.clear();
        if (c == EOF)
            break;
    }
    std::fclose(file);
}

bool CNCFanucBase::WriteCommonVariables(const wchar_t* path)
{
    return dialect().commonVariableFiles && fanucWriteCommonFile(*this, path);
}

void CNCFanucBase::ReadCommonVariables(const wchar_t* path)
{
    if (dialect().commonVariableFiles)
        fanucReadCommonFile(*this, path);
}
