// Q-parameter text of the HEIDENHAIN dialect: FN statements and plain assignments run as one
// calculator statement, with the block and the one after it as the return point of calls.
#include <cwchar>
#include <string>

#include "controllers/heid_hook.h"
#include "controllers/heid_state.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "macro/calc_heidenhain.h"
#include "macro/calculator.h"

namespace {

constexpr size_t kStatementChars = 1023;
constexpr size_t kFnNumberChars = 255;
constexpr int kLastCalculatedFn = 13;
constexpr int kFnError = 14;
constexpr int32_t kSiteFnError = 3;
constexpr int32_t kSiteUnknownFn = 4;

} // namespace

long heidRunStatement(const std::wstring& text, bool withReturnContext)
{
    const HeidState& s = heidState();
    if (withReturnContext)
        hdhSetReturnContext(s.blockPosition, s.nextPosition);
    else
        hdhSetReturnContext(-1, -1);
    const std::wstring statement = text.substr(0, kStatementChars);
    return calcRunStatement(statement.c_str());
}

void heidFnBlock(int32_t first)
{
    if (first >= heidState().itemCount || ncInPreScan())
        return;
    heidExecuteFn(heidJoinItems(first).c_str());
}

void heidExecuteFn(const wchar_t* text)
{
    std::wstring number;
    const wchar_t* p = text;
    for (; *p && *p != L':'; ++p) {
        if (*p == L' ')
            continue;
        if (number.size() >= kFnNumberChars)
            return;
        number.push_back(*p);
    }
    if (number.empty())
        return;
    const long fn = std::wcstol(number.c_str(), nullptr, 10);
    if (*p == L':')
        ++p;
    while (*p == L' ')
        ++p;
    if (fn >= 0 && fn <= kLastCalculatedFn) {
        heidRunStatement(p, false);
    } else if (fn == kFnError) {
        // FN 14 raises the program's own error, like an alarm; its number goes in the detail
        const tagCalcValue v = calcEvaluate(std::wcschr(p, L'=') ? std::wcschr(p, L'=') + 1 : p);
        const std::wstring detail = std::wstring(heidState().block) + L": " +
                                    std::to_wstring(v.type == kCalcNumber ? calcToInt32(v.value) : 0);
        const SearchRunStatementScope toldByTheRun; // the search run before it only counts it
        ncSetErrorBlockText(detail.c_str());
        msgReport(kMsgMacroAlarm, 0, msgLocation(kHeidMessageFunction, kSiteFnError), 0);
    } else {
        heidReportBlock(kMsgBadWordValue, kSiteUnknownFn);
    }
}
