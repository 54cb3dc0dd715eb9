// Offset-setting texts of the OSP COPY repetition. Numbers are written with the C library's
// wide formatting, which the engine keeps in the C locale.
#include "controllers/osp_offset_texts.h"

#include <cwchar>

namespace {

std::wstring formatInteger(const wchar_t* pattern, long value)
{
    wchar_t text[64];
    std::swprintf(text, 64, pattern, value);
    return text;
}

double valueOf(const BlockWord& word) { return word.present ? word.value : 0.0; }

double steppedValue(const BlockWord& base, const BlockWord& increment, int32_t step)
{
    return valueOf(base) + (increment.present ? step * increment.value : 0.0);
}

} // namespace

std::wstring ospNumberText(double value)
{
    wchar_t printed[64];
    std::swprintf(printed, 64, L"%lf", value);
    std::wstring text = printed;
    if (text.find(L'.') != std::wstring::npos)
        text.erase(text.find_last_not_of(L'0') + 1);
    return text;
}

// A shift is always written with its point: the record holds it in millimetres, and the
// inserted block reads a number with a point as millimetres on any definition.
std::wstring ospShiftTerm(wchar_t letter, const BlockWord& base, const BlockWord& increment, int32_t step)
{
    return letter + ospNumberText(steppedValue(base, increment, step)) + L' ';
}

std::wstring ospAngleTerm(const BlockWord& base, const BlockWord& increment, int32_t step)
{
    const double value = steppedValue(base, increment, step);
    if (increment.present && !increment.hasPoint)
        return formatInteger(L"P%ld ", static_cast<long>(value));
    return L"P" + ospNumberText(value) + L' ';
}

std::wstring ospOffsetLineText(const OspRepetition* r)
{
    if (!r)
        return L"G10\n";
    std::wstring text = L"G11 ";
    text += ospShiftTerm(L'X', r->x, r->dx, r->step);
    text += ospShiftTerm(L'Y', r->y, r->dy, r->step);
    text += ospShiftTerm(L'Z', r->z, r->dz, r->step);
    text += ospAngleTerm(r->p, r->dp, r->step);
    return text + L"\n";
}

bool ospFormatOffsetLine(InsertedBlock& inserted, const OspRepetition* record)
{
    return inserted.Append(ospOffsetLineText(record));
}
