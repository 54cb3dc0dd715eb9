// "U" lines of the tool file. Numbers are read and written in the C locale; an empty item
// leaves the value it stands for as it was, an item that is no number sets 0.
#include "tools/tool_user_lines.h"

#include <locale.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include "core/engine_status.h"

namespace {

// Parses "U" lines into two in-memory tables and formats them back one line per call. The reader
// picks a record by the number after the U, first as a user record index, then as a kind code; the
// writer walks both tables through one running index, user records first. Both tables are shared
// by the whole process without locking, so a clear has to come before a file is read or values of
// the file before remain.
constexpr int32_t kKindCodes[kToolKindRecords] = {90001, 90002, 90003, 90004, 90005, 90006, 90017, 90007,
                                                  90008, 90009, 90010, 90011, 90013, 90014, 80000, 80001,
                                                  80002, 80003, 80004, 80005, 80006, 80007, 80008, 80009};
// One past the last writer index: 75 + 24 = 99.
constexpr long kLastWriterIndex = kUserParamRecords + kToolKindRecords;

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

// The leading number of the text (0 when it has none).
double leadingNumber(const wchar_t* text) { return wcstod_l(text, nullptr, cLocale()); }

std::array<UserParamRecord, kUserParamRecords> g_records;

std::array<ToolKindRecord, kToolKindRecords>& kindTable()
{
    static std::array<ToolKindRecord, kToolKindRecords> table = [] {
        std::array<ToolKindRecord, kToolKindRecords> t{};
        for (int i = 0; i < kToolKindRecords; ++i)
            t[static_cast<size_t>(i)].kindCode = kKindCodes[i];
        return t;
    }();
    return table;
}

template <size_t N>
void readValues(long itemCount, const tagSLitem* items, std::array<double, N>& values, int16_t& set)
{
    // Item 0 is the U word itself, so item i fills value i - 1; items beyond the record's N values
    // are ignored.
    for (long i = 1; i < itemCount && static_cast<size_t>(i) <= N; ++i)
        if (items[i].text[0] != L'\0')
            values[static_cast<size_t>(i - 1)] = leadingNumber(items[i].text);
    set = 1;
}

// "U<number>" and the values, or nothing when the line does not fit the capacity.
template <size_t N>
void writeLine(wchar_t* buffer, unsigned long capacity, long number, const std::array<double, N>& values)
{
    std::string line = "U" + std::to_string(number);
    // uselocale switches the calling thread only; snprintf would otherwise follow the user's
    // decimal separator.
    const locale_t previous = uselocale(cLocale());
    for (double v : values) {
        // Wide enough for any double: the largest prints 309 digits before the point.
        char text[400];
        std::snprintf(text, sizeof text, " %.4lf", v);
        line += text;
    }
    uselocale(previous);
    line += "\n";
    // An exact fit is refused too, since the copy below also writes the terminating zero; the
    // buffer then keeps the caller's empty string.
    if (line.size() >= capacity)
        return;
    for (size_t i = 0; i <= line.size(); ++i)
        buffer[i] = static_cast<unsigned char>(line.c_str()[i]);
}

} // namespace

std::array<UserParamRecord, kUserParamRecords>& toolUserParams() { return g_records; }
std::array<ToolKindRecord, kToolKindRecords>& toolKindParams() { return kindTable(); }

long toolReadUserLine(long itemCount, tagSLitem* items, wchar_t*)
{
    if (itemCount < 1 || !items || (items[0].text[0] != L'U' && items[0].text[0] != L'u'))
        return 0;
    const long n = std::wcstol(items[0].text + 1, nullptr, 10);
    // U0 fails this test and matches no kind code, so it is dropped.
    if (n >= 1 && n < kUserParamRecords) {
        UserParamRecord& r = g_records[static_cast<size_t>(n)];
        readValues(itemCount, items, r.values, r.set);
        return 0;
    }
    for (ToolKindRecord& r : kindTable())
        if (r.kindCode == n)
            readValues(itemCount, items, r.values, r.set);
    return 0;
}

long toolWriteUserLines(wchar_t* buffer, unsigned long capacity, long index)
{
    if (index < 0 || index >= kLastWriterIndex || !buffer || capacity == 0)
        return kEngFailed;
    buffer[0] = L'\0';
    if (index < kUserParamRecords) {
        const UserParamRecord& r = g_records[static_cast<size_t>(index)];
        if (r.set)
            writeLine(buffer, capacity, index, r.values);
    } else {
        // Index 75 is the first kind record, written as U90001.
        const ToolKindRecord& r = kindTable()[static_cast<size_t>(index - kUserParamRecords)];
        if (r.set)
            writeLine(buffer, capacity, r.kindCode, r.values);
    }
    // The index advances even when nothing was written, so an empty buffer does not mean the end.
    return index + 1;
}

void toolClearUserLineTables()
{
    g_records.fill(UserParamRecord{});
    // Reset field by field, because reader and writer both depend on kindCode.
    for (ToolKindRecord& r : kindTable()) {
        r.set = 0;
        r.values.fill(0.0);
    }
}
