// Checks of holder parameters, the arc division count of a holder outline, and the text
// listing of the duplicated records found by the last tool-file read.
#include <cmath>
#include <cwchar>
#include <string>

#include "toolsolids/classic/arc_division.h"
#include "txl_checks.h"

long txlChkHolderParams(const tagHolderList* holder)
{
    if (!holder || holder->kind == kHolderUser || holder->kind == kHolderCombine)
        return kTxlOk;
    for (int i = 0; i < holder->valueCount && i < kTxlHolderValues; ++i)
        if (holder->values[i] < 1e-10)
            return kTxlErrArgument;
    return kTxlOk;
}

long txlCheckHolderDivide(const tagHolderList* holder, long* pieces)
{
    if (!holder || !pieces)
        return kTxlErrArgument;
    long total = 0;
    const int points = holder->valueCount / 2;
    for (int i = 0; i < points && i < kTxlHolderRadii; ++i) {
        const double r = holder->radii[i];
        if (std::fabs(r) <= 1e-10) {
            total += 1;
            continue;
        }
        // The first arc has no previous point: it is taken from P0 to P0.
        const int from = i > 0 ? i - 1 : 0;
        const double sweep = txl::ArcSweep(holder->values[2 * from], holder->values[2 * from + 1],
                                           holder->values[2 * i], holder->values[2 * i + 1], r);
        total += txl::ArcDivisionSteps(sweep);
    }
    *pieces = total;
    return kTxlOk;
}

int CheckErrorTool(const tagToolMagazine* magazine, wchar_t* buffer, long bufferChars)
{
    if (!magazine || !magazine->errorList)
        return 0;
    std::wstring text;
    bool first = true;
    for (const ID_List* entry = magazine->errorList; entry; entry = entry->next) {
        if (entry->id == -1)
            continue;
        wchar_t letter = entry->letter;
        if (!letter) {
            switch (entry->code) {
            case kTxlErrDuplicateHolder: letter = L'/'; break;
            case kTxlErrDuplicateH: letter = L'H'; break;
            case kTxlErrDuplicateD: letter = L'D'; break;
            case kTxlErrDuplicateP: letter = L'P'; break;
            default: letter = L'T'; break;
            }
        }
        // Room for a letter, a sign and every digit of the widest id.
        wchar_t item[24];
        std::swprintf(item, sizeof item / sizeof item[0], L"%lc%ld", static_cast<wint_t>(letter),
                      static_cast<long>(entry->id));
        if (!first)
            text += L", ";
        text += item;
        first = false;
    }
    if (buffer && bufferChars > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(bufferChars - 1));
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = L'\0';
    }
    return static_cast<int>(kTxlErrArgument);
}
