// Debugger requests of the FANUC-family hooks. The common-variable file is written in the C
// locale with seventeen significant digits, so a value read back is the value written; a line
// the reader cannot take gives its leading number or 0, never more than the line.
#include "controllers/debugger_requests.h"

#include <charconv>
#include <cstdio>
#include <cwchar>

#include "macro/fanuc_cnc.h"
#include "plat_text.h"

namespace {

constexpr int32_t kFirstFileVariable = 500;
constexpr int32_t kLastFileVariable = 999;
constexpr size_t kLineChars = 1024;
constexpr int16_t kListedKind = 2;
const char kNullText[] = "<null>";

constexpr int32_t kExtendedFirst = 10000, kExtendedLast = 29999;

// Calls back for first..last; false when the callback asked to stop.
bool listRange(CNCFanucBase& cnc, FanucVariableCallback callback, int32_t first, int32_t last,
               int digits = 5)
{
    for (int32_t n = first; n <= last; ++n) {
        vardats v;
        cnc.ReadVariable(v, n);
        wchar_t name[16];
        std::swprintf(name, 16, L"%lc%0.*ld", static_cast<wint_t>(cnc.variableChar()), digits, static_cast<long>(n));
        int16_t defined = v.kind != 0 ? 1 : 0, kind = kListedKind;
        int32_t number = n;
        double value = v.value;
        if (callback(&defined, nullptr, &kind, name, &number, &value) == -1)
            return false;
    }
    return true;
}

// Calls back for every row of the system-variable table; false when the callback asked to stop.
bool listSystemVariables(CNCFanucBase& cnc, FanucVariableCallback callback)
{
    tagMDBGVar list; // every filter's rows, each number once
    for (list.filterIndex = 0; cnc.ListSystemVariables(list); ++list.filterIndex) {
    }
    for (const tagMDBGVarItem& row : list.rows) {
        int16_t defined = row.kind != 0 ? 1 : 0, kind = kListedKind;
        int32_t number = row.number;
        double value = row.value;
        if (callback(&defined, nullptr, &kind, row.shortName, &number, &value) == -1)
            return false;
    }
    return true;
}

int32_t firstLocal(const CNCFanucBase& cnc) { return static_cast<int32_t>(cnc.dialect().localFirst); }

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

void fanucWriteCommonFile(CNCFanucBase& cnc, const wchar_t* path)
{
    std::FILE* file = path ? std::fopen(platToUtf8(path).c_str(), "wb") : nullptr;
    if (!file)
        return;
    for (int32_t n = kFirstFileVariable; n <= kLastFileVariable; ++n) {
        vardats v;
        cnc.ReadVariable(v, n);
        char text[64] = "<null>";
        if (v.kind != 0)
            *std::to_chars(text, text + sizeof text - 1, v.value, std::chars_format::general, 17).ptr = '\0';
        std::fprintf(file, "%s \n", text);
    }
    std::fclose(file);
}

void fanucReadCommonFile(CNCFanucBase& cnc, const wchar_t* path)
{
    std::FILE* file = path ? std::fopen(platToUtf8(path).c_str(), "rb") : nullptr;
    if (!file)
        return;
    std::string line;
    int32_t n = kFirstFileVariable;
    for (int c = std::fgetc(file); n <= kLastFileVariable; c = std::fgetc(file)) {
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

bool fanucServeDebuggerRequest(CNCFanucBase& cnc, long request, wchar_t* text, void* value, long number, long extra)
{
    static_assert(sizeof(long) >= sizeof(void*), "the callback travels in the extra argument");
    const auto callback = reinterpret_cast<FanucVariableCallback>(extra);
    switch (request) {
    case kCncListLocalVariables:
        if (callback)
            listRange(cnc, callback, firstLocal(cnc), firstLocal(cnc) + static_cast<int32_t>(cnc.dialect().localCount) - 1);
        return true;
    case kCncListCommonVariables:
        if (callback) {
            const FanucDialect& d = cnc.dialect();
            const int32_t first = static_cast<int32_t>(d.volatileCommonFirst);
            listRange(cnc, callback, first, first + static_cast<int32_t>(d.volatileCommonCount) - 1);
            listRange(cnc, callback, static_cast<int32_t>(d.nonVolatileFirst), static_cast<int32_t>(d.nonVolatileLast));
            if (d.listsExtraCommons)
                listRange(cnc, callback, cnc.extraCommonFirst(), cnc.extraCommonLast());
        }
        return true;
    case kCncCollectBlockVariables:
        if (text)
            cnc.CollectBlockVariables(text);
        return true;
    case kCncListSystemVariables:
        if (callback && cnc.ExtendedStoreActive()) // the store that answers first is listed first
            listRange(cnc, callback, kExtendedFirst, kExtendedLast, 6);
        if (callback)
            listSystemVariables(cnc, callback);
        return true;
    case kCncWriteVariableForView:
        if (value)
            cnc.WriteVariable(*static_cast<const vardats*>(value), number);
        return true;
    case kCncWriteCommonFile:
        if (cnc.dialect().commonVariableFiles)
            fanucWriteCommonFile(cnc, text);
        return true;
    case kCncReadCommonFile:
        if (cnc.dialect().commonVariableFiles)
            fanucReadCommonFile(cnc, text);
        return true;
    default:
        return false;
    }
}
