// ENPRINT: values and texts of a macro statement printed into the message list. Program
// text is only ever an argument of the print formats, never a format itself.
#include <cmath>
#include <cwctype>
#include <vector>

#include "core/message_list.h"
#include "macro/fanuc_cnc.h"
#include "sl_text_items.h"

namespace {

constexpr int kMaxPrintItems = 128;

// One piece of output: a plain text message of its own.
void print(const std::wstring& piece) { msgReport(0, 0, 0, 0, piece); }

std::wstring formatValue(const wchar_t* format, double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, value);
    return text;
}

tagMacroEvalResult evaluateItem(const std::wstring& text)
{
    tagMacroEvalResult r;
    return macroEvaluate(text.c_str(), static_cast<long>(text.size()), 1.0, &r, 0);
}

} // namespace

void CNCFanucBase::RunEnprint(const std::wstring& rest)
{
    std::vector<wchar_t> line(rest.begin(), rest.end());
    line.push_back(L'\0');
    std::vector<tagSLitem> items(kMaxPrintItems);
    const int count = slNcGetItem(line.data(), items.data(), L'\0');
    for (int i = 0; i < count; ++i) {
        const std::wstring item = items[static_cast<size_t>(i)].text;
        if (item.empty())
            continue;
        const wchar_t second = item.size() > 1 ? item[1] : L'\0';
        if (item[0] != L'#' && item[0] != L'[') {
            print(L" " + item);
        } else if (item[0] == L'[' || std::iswdigit(second)) {
            const tagMacroEvalResult r = evaluateItem(item);
            vardats v = vardatsNumber(r.value);
            if (r.errorCode != 0)
                print(L" ??" + item + L"?? ");
            else if (r.variableNumber >= 0 && (ReadVariable(v, r.variableNumber), v.kind == 0))
                print(L" <null>");
            else
                print(formatValue(L" %.4lf", v.value));
        } else if (second == L'D') {
            const tagMacroEvalResult r = evaluateItem(L"#" + item.substr(2));
            print(r.errorCode != 0 ? L"??" + item + L"?? " : formatValue(L"%.0lf", r.value));
        } else if (second == L'S') {
            const tagMacroEvalResult r = evaluateItem(item.substr(2));
            const double blanks = r.errorCode == 0 ? std::trunc(r.value) : 0.0;
            for (double k = 0; k < blanks && k < kStatementChars; ++k)
                print(L"  ");
        } else if (second == L'C') {
            return; // continues on the next ENPRINT's line
        }
    }
    ncPendingMessageText() = L"\n";
    ncFlushPendingMessage();
}
