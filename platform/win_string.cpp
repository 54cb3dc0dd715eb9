// Keyword and name comparison: exact equality, code-point order.
#include "win_string.h"

int lstrcmpW(const wchar_t* first, const wchar_t* second)
{
    if (!first || !second)
        return (first != nullptr) - (second != nullptr);
    // wchar_t holds whole code points (UTF-32), so the scalar comparison is code-point order.
    for (;; ++first, ++second) {
        if (*first != *second)
            return *first < *second ? -1 : 1;
        if (*first == L'\0')
            return 0;
    }
}
