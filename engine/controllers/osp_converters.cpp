// Assignments that stand for an NC word on OSP controllers: TG and OG select a tool group
// and offset group, TL a tool number, BA and BT a B angle, SB a spindle speed. The word is
// written into the parsed block's inserted block, which the run driver runs right after it.
#include "controllers/osp_converters.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "controllers/osp_offset_texts.h"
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

bool replaceWith(InsertedBlock& inserted, const std::wstring& text)
{
    inserted.ncInsertedBlockText.clear();
    return inserted.Append(text);
}

bool toolGroup(const vardats& v, InsertedBlock& inserted)
{
    return replaceWith(inserted, formatIntegers(L"T%02ld00\n", truncated(v.value)));
}

// After a T text (from TG) the offset group goes from its fourth character on.
bool offsetGroup(const vardats& v, InsertedBlock& inserted)
{
    std::wstring& text = inserted.ncInsertedBlockText;
    if (!text.empty() && text[0] == L'T') {
        text.resize(std::min<size_t>(text.size(), 3));
        return inserted.Append(formatIntegers(L"%02ld\n", truncated(v.value)));
    }
    return replaceWith(inserted, formatIntegers(L"T%02ld%02ld\n", ncToolState().currentToolNumber, truncated(v.value)));
}

bool toolNumber(const vardats& v, InsertedBlock& inserted)
{
    return replaceWith(inserted,
                       v.integerForm ? format(L"T%.2lf\n", v.value) : formatIntegers(L"T%ld\n", truncated(v.value)));
}

// After a T text the B word joins its line.
bool bAngle(double angle, InsertedBlock& inserted)
{
    std::wstring& text = inserted.ncInsertedBlockText;
    if (!text.empty() && text[0] == L'T') {
        text.pop_back();
        return inserted.Append(L" B" + ospNumberText(angle) + L"\n");
    }
    return replaceWith(inserted, L"B" + ospNumberText(angle) + L"\n");
}

bool bAngleWord(const vardats& v, InsertedBlock& inserted) { return bAngle(v.value, inserted); }
bool bCode(const vardats& v, InsertedBlock& inserted)
{
    return bAngle(std::fabs(v.value - 1.0) < 1e-10 ? 90.0 : 0.0, inserted);
}
bool spindleSpeed(const vardats& v, InsertedBlock& inserted) { return replaceWith(inserted, format(L"S%lf\n", v.value)); }

struct ConverterRow {
    const wchar_t* name;
    bool latheOnly;
    bool (*convert)(const vardats&, InsertedBlock&);
};

const ConverterRow kConverters[] = {
    {L"TG", false, toolGroup}, {L"OG", false, offsetGroup}, {L"TL", true, toolNumber},
    {L"BA", true, bAngleWord}, {L"BT", true, bCode},        {L"SB", true, spindleSpeed},
};

} // namespace

OspConversion ospConvertVardat(const vardats& record, bool latheFamily, InsertedBlock& inserted)
{
    for (const ConverterRow& row : kConverters)
        if ((latheFamily || !row.latheOnly) && std::wcscmp(record.name, row.name) == 0)
            return row.convert(record, inserted) ? OspConversion::kConverted : OspConversion::kTooLong;
    return OspConversion::kNotMine;
}
