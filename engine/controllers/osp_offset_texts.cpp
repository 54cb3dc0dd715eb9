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

std::wstring ospOffsetTerm(wchar_t letter, const BlockWord& base, const BlockWord& increment, int32_t step)
{
    const double value = valueOf(base) + (increment.present ? step * increment.value : 0.0);
    if (increment.present && !increment.hasPoint) {
        const wchar_t integer[] = {letter, L'%', L'l', L'd', L' ', 0};
        return formatInteger(integer, static_cast<long>(value));
    }
    return letter + ospNumberText(value) + L' ';
}

std::wstring ospOffsetLineText(const OspRepetition* r)
{
    if (!r)
        return L"G10\n";
    std::wstring text = L"G11 ";
    text += ospOffsetTerm(L'X', r->x, r->dx, r->step);
    text += ospOffsetTerm(L'Y', r->y, r->dy, r->step);
    text += ospOffsetTerm(L'Z', r->z, r->dz, r->step);
    // the COPY block's own P, then the P of the step
    text += r->p.present && !r->p.hasPoint ? formatInteger(L"P%ld ", static_cast<long>(r->p.value))
                                           : L"P" + ospNumberText(valueOf(r->p)) + L" ";
    text += ospOffsetTerm(L'P', r->p, r->dp, r->step);
    return text + L"\n";
}

bool ospFormatOffsetLine(InsertedBlock& inserted, const OspRepetition* record)
{
    return inserted.Append(ospOffsetLineText(record));
}
