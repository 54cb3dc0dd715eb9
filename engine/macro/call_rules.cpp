// Call-by-code rules over the machine definition and the open call levels.
#include "macro/call_rules.h"

#include <cmath>
#include <cwchar>

#include "macro/program_flow.h"
#include "mchdef/mch_definition.h"
#include "core/engine_status.h"

namespace {

// Finds the program a code calls and decides whether that code may call from inside an open level.
// ncFindCallByCode gives a table index for ncCallByCodeProgram, where a failed search comes out as
// kNcValueNotSet. The two permission checks only read the call levels and the GMP flag.
constexpr double kSameCode = 1e-10;
constexpr int kFlagGmp = 3; // a macro called by a G-code may call an M-code macro and conversely

} // namespace

long ncFindCallByCode(wchar_t letter, double value)
{
    const auto& calls = mchDef().words.macroCalls;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].letter == letter && calls[i].value == value)
            return static_cast<long>(i);
    return kNoIndex;
}

double ncCallByCodeProgram(long index)
{
    const auto& calls = mchDef().words.macroCalls;
    if (index < 0 || static_cast<size_t>(index) >= calls.size())
        return kNcValueNotSet;
    const wchar_t* text = calls[static_cast<size_t>(index)].program.c_str();
    // Stops at the first digit, minus or point: "O9100" is read from the 9 and gives 9100.
    while (*text && !(*text >= L'0' && *text <= L'9') && *text != L'-' && *text != L'.')
        ++text;
    return *text ? std::wcstod(text, nullptr) : kNcValueNotSet;
}

int ncCallByCodeAllowed(double value, wchar_t letter)
{
    const int32_t level = ncCallDepth();
    if (level <= 0)
        return 0;
    // Looks at every open level, so a code cannot re-enter its own macro through another one.
    for (int32_t k = 0; k < level; ++k) {
        const CallCode& code = ncCallLevelRecord(k).callCode;
        if (code.letter == letter && std::fabs(code.value - value) <= kSameCode)
            return 0;
    }
    if (!mchDef().params.flags[kFlagGmp])
        return 0;
    const bool calledByG = ncCallLevelRecord(level - 1).callCode.letter == L'G';
    // Under a G-code level M gives 1 and G gives 0; under an M-code level only G gives 1.
    return (letter == L'G') != calledByG ? 1 : 0;
}

int ncCallByCodeAllowedByLetter(double, wchar_t letter)
{
    const int32_t level = ncCallDepth();
    if (level <= 0 || !mchDef().params.flags[kFlagGmp])
        return 0;
    return ncCallLevelRecord(level - 1).callCode.letter != letter ? 1 : 0;
}
