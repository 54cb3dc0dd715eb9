// A work-offset set's values looked up by axis letter (XYZABCUVW maps to the set's columns),
// for the dialects whose variables name an axis by its address.
#include "kinematics/kin_axis_letters.h"

#include <cwchar>

#include "core/axis_table.h"
#include "core/engine_status.h"
#include "core/work_offset_state.h"

namespace {

// The table's columns are in the order of these letters.
int columnOfLetter(wchar_t letter)
{
    static const wchar_t kLetters[] = L"XYZABCUVW";
    const wchar_t* at = letter ? std::wcschr(kLetters, letter) : nullptr;
    return at ? static_cast<int>(at - kLetters) : kNoIndex;
}

WorkOffsetRow* rowOf(int set, wchar_t letter, int* column)
{
    *column = columnOfLetter(letter);
    if (*column < 0 || set < 0 || set >= kWorkOffsetRows)
        return nullptr;
    return &ncWorkOffsets().rows[static_cast<size_t>(set)];
}

} // namespace

bool axisGetValueByLetter(int set, wchar_t letter, double* out)
{
    int column = 0;
    const WorkOffsetRow* row = rowOf(set, letter, &column);
    if (!row || !out)
        return false;
    *out = row->coords[static_cast<size_t>(column)];
    return true;
}

bool axisSetValueByLetter(int set, wchar_t letter, double value)
{
    int column = 0;
    WorkOffsetRow* row = rowOf(set, letter, &column);
    if (!row)
        return false;
    row->coords[static_cast<size_t>(column)] = value;
    return true;
}
