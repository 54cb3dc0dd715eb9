// Seven items a line, indented by three blanks plus one per call level; every item but a
// line's last is padded or cut to 16 characters.
#include "controllers/local_variable_report.h"

#include <cstdio>
#include <cwchar>
#include <algorithm>
#include <string>

#include "core/message_list.h"
#include "core/run_state.h"
#include "macro/macro_values.h"
#include "macro/program_flow.h"

namespace {

constexpr int kReportedLocals = 33;
constexpr size_t kItemsPerLine = 7;
constexpr size_t kItemChars = 16;

std::wstring item(int number, wchar_t variableChar)
{
    const vardats& v = ncMacroStore().ncLocalVarTable[number - 1];
    wchar_t text[512];
    if (v.kind)
        std::swprintf(text, 512, L"%lc%2ld=%1.3lf", static_cast<wint_t>(variableChar), static_cast<long>(number),
                      v.value);
    else
        std::swprintf(text, 512, L"%lc%2ld=null", static_cast<wint_t>(variableChar), static_cast<long>(number));
    return text;
}

} // namespace

void hookPrintLocalVariables(int finalLineBreaks, wchar_t variableChar)
{
    std::vector<std::wstring> items;
    for (int n = 1; n <= kReportedLocals; ++n)
        items.push_back(item(n, variableChar));
    hookPrintVariableItems(items, finalLineBreaks);
}

void hookPrintVariableItems(const std::vector<std::wstring>& items, int finalLineBreaks)
{
    if (engRunState().runKind == kRunPreScan)
        return;
    const std::wstring prefix(3 + static_cast<size_t>(std::max(ncCallDepth(), 0)), L' ');
    std::wstring line;
    for (size_t n = 1; n <= items.size(); ++n) {
        if (n % kItemsPerLine == 1)
            line = prefix;
        std::wstring text = items[n - 1];
        if (n % kItemsPerLine != 0) {
            text.resize(kItemChars, L' ');
            line += text;
            continue;
        }
        line += text + L"\n";
        msgReport(0, 0, 0, 0, line);
        line.clear();
    }
    line.append(static_cast<size_t>(std::max(finalLineBreaks, 0)), L'\n');
    msgReport(0, 0, 0, 0, line);
}
