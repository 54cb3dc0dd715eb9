// The one-line report text of a tool record, in the style of its tool-file line.
#include <cmath>

#include "tooldata/writer_support.h"

namespace {

// Builds the report line from left to right: letter and number, then for milling kinds the
// keyword, the dimensions and the optional items. Dimensions chooses the columns by kind and ends
// them with the cut colour; Items adds only what is set.
bool Above(double value)
{
    return std::fabs(value) > 1e-10;
}

std::wstring Dimensions(const tagToolList& r)
{
    const long c = r.GetCutColorSave();
    switch (r.kind) {
    case kToolBullnose:
        return TxFormatString(L"%.4lf %.4lf %.4lf %.4lf %ld", r.dia, r.length, r.edgeLength, r.param3, c);
    case kToolTapered:
        return TxFormatString(L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", r.dia, r.length, r.edgeLength, r.param3,
                              r.param1, r.param2, c);
    case kToolStepTaper:
        return TxFormatString(L"%.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %.4lf %ld", r.dia, r.length, r.edgeLength,
                              r.param1, r.param2, r.param3, r.param4, c);
    case kToolTSlot:
    case kToolTSlot2:
    case kToolBackBore:
        return TxFormatString(L"%.4lf %.4lf %.4lf %.4lf %.4lf %ld", r.dia, r.length, r.edgeLength, r.param3,
                              r.param4, c);
    default:
        // GetMaxEdgeDia gives param3 for a user-defined tool and dia for the other milling kinds.
        return TxFormatString(L"%.4lf %.4lf %.4lf %ld", r.GetMaxEdgeDia(false), r.length, r.edgeLength, c);
    }
}

std::wstring Items(const tagToolList& r)
{
    // Each item brings its own leading blank, so absent ones leave no gap: a cValue of 1.5 and
    // holder 3 alone give " C1.5000 /3".
    std::wstring out;
    if (Above(r.cValue)) txl::Append(out, L" C%.4lf", r.cValue);
    if (r.flagB) out += L" B";
    if (Above(r.vValue)) txl::Append(out, L" V%.4lf", r.vValue);
    if (Above(r.wValue)) txl::Append(out, L" W%.4lf", r.wValue);
    if (r.holderNo != 0) txl::Append(out, L" /%ld", static_cast<long>(r.holderNo));
    if (Above(r.fValue)) txl::Append(out, L" F%.0lf", r.fValue);
    if (r.comment[0]) txl::Append(out, L" %s", r.comment);
    return out;
}

} // namespace

std::wstring tagToolList::GetReportString() const
{
    // Numbers are padded to two digits but not cut: 5 prints as 05, 120 as 120.
    std::wstring text = TxFormatString(L"%c%02ld ", letter, static_cast<long>(number));
    std::wstring keyword, dimensions, items;
    if (kind >= kFirstMillKind) {
        wchar_t name[32];
        if (GetToolDefLang(name))
            keyword = name;
        dimensions = Dimensions(*this);
        items = Items(*this);
    }
    // Kinds below kFirstMillKind end after the number and the separating blanks.
    return text + L" " + keyword + L" " + dimensions + items;
}
