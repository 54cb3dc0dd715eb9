// Assignments that stand for an NC word on OSP controllers: TG and OG select a tool group
// and offset group, TL a tool number, BA and BT a B angle, SB a spindle speed. The word is
// written into the inserted block, which the run driver runs right after the block.
#include "controllers/osp_converters.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controllers/osp_offset_texts.h"
#include "core/run_state.h"
#include "core/tool_state.h"

namespace {

std::wstring format(const wchar_t* pattern, double value)
{
    wchar_t text[kInsertedBlockChars + 1];
    std::swprintf(text, kInsertedBlockChars + 1, pattern, value);
    return text;
}

std::wstring formatIntegers(const wchar_t* pattern, long first, long second = 0)
{
    wchar_t text[kInsertedBlockChars + 1];
    std::swprintf(text, kInsertedBlockChars + 1, pattern, first, second);
    return text;
}

long truncated(double v) { return static_cast<long>(std::trunc(v)); }

bool replaceWith(const std::wstring& text)
{
    ncInsertedBlockText().clear();
    return ospAppendInsertedText(text);
}

bool toolGroup(const vardats& v) { return replaceWith(formatIntegers(L"T%02ld00\n", truncated(v.value))); }

// After a T text (from TG) the offset group goes from its fourth character on.
bool offsetGroup(const vardats& v)
{
    std::wstring& inserted = ncInsertedBlockText();
    if (!inserted.empty() && inserted[0] == L'T') {
        inserted.resize(std::min<size_t>(inserted.size(), 3));
        return ospAppendInsertedText(formatIntegers(L"%02ld\n", truncated(v.value)));
    }
    return replaceWith(formatIntegers(L"T%02ld%02ld\n", ncToolState().currentToolNumber, truncated(v.value)));
}

bool toolNumber(const vardats& v)
{
    return replaceWith(v.integerForm ? format(L"T%.2lf\n", v.value) : formatIntegers(L"T%ld\n", truncated(v.value)));
}

// After a T text the B word joins its line.
bool bAngle(double angle)
{
    std::wstring& inserted = ncInsertedBlockText();
    if (!inserted.empty() && inserted[0] == L'T') {
        inserted.pop_back();
        return ospAppendInsertedText(format(L" B%lf\n", angle));
    }
    return replaceWith(format(L"B%lf\n", angle));
}

bool bAngleWord(const vardats& v) { return bAngle(v.value); }
bool bCode(const vardats& v) { return bAngle(std::fabs(v.value - 1.0) < 1e-10 ? 90.0 : 0.0); }
bool spindleSpeed(const vardats& v) { return replaceWith(format(L"S%lf\n", v.value)); }

struct ConverterRow {
    const wchar_t* name;
    bool latheOnly;
    bool (*convert)(const vardats&);
};

const ConverterRow kConverters[] = {
    {L"TG", false, toolGroup}, {L"OG", false, offsetGroup}, {L"TL", true, toolNumber},
    {L"BA", true, bAngleWord}, {L"BT", true, bCode},        {L"SB", true, spindleSpeed},
};

} // namespace

OspConversion ospConvertVardat(const vardats& record, bool latheFamily)
{
    for (const ConverterRow& row : kConverters)
        if ((latheFamily || !row.latheOnly) && std::wcscmp(record.name, row.name) == 0)
            return row.convert(record) ? OspConversion::kConverted : OspConversion::kTooLong;
    return OspConversion::kNotMine;
}
