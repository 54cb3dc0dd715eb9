// The MELDAS 500L lathe hook: MELDAS_M with the lathe offset variables (forty numbers of each
// lathe table), the lathe-cycle cell, FANUC calls (G65 P, L repeats), M98 P L H, the lathe G10
// forms, and word values written as expressions: "S1=1500" and "X10.+2." read 1500 and 12.
#include "controllers/meldas_500l.h"

#include <cwchar>
#include <string>

#include "controllers/fanuc_dispatcher.h"
#include "controllers/meldas_hooks.h"
#include "controllers/meldas_text.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_eval.h"
#include "ncdata/block_words.h"

namespace {

constexpr int32_t k500LMessageFunction = 34;
constexpr double kLeastInputUnit = 0.001;

FanucDialect meldas500LDialect()
{
    FanucDialect d = meldasDialect();
    d.type1OffsetWords = false;
    d.latheCycle = true;
    d.callWords = kCallWordsLathe;
    d.meldasLatheOffsets = true;
    d.messageFunction = k500LMessageFunction;
    d.classicListThousands = 18; // the lathe offset blocks above #10000 too
    return d;
}

bool isCapital(wchar_t c) { return c >= L'A' && c <= L'Z'; }

// A number followed by an operator or bracket (10.+2., -[2.*3.]); a plain number stays the
// parser's, which reads digits without a point in the least input increment.
bool writtenAsExpression(const wchar_t* text)
{
    const wchar_t* p = text + (*text == L'+' || *text == L'-' ? 1 : 0);
    while ((*p >= L'0' && *p <= L'9') || *p == L'.')
        ++p;
    return *p && std::wcschr(L"+-*/[", *p) != nullptr;
}

} // namespace

// The statements of MELDAS_M, then word values written as expressions.
class CNCMeldas500L : public CNCFanucBase {
public:
    CNCMeldas500L() : CNCFanucBase(10, L"MELDAS500L", 9000, 9299, meldas500LDialect()) {}

    wchar_t StatementSign() const override { return 0; } // word values as expressions too
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override
    {
        void* next = CNCFanucBase::ExecuteStatement(text, data, flag);
        if (!text || next != text || lastOutcome() != kOutcomeNone || !*text || prgIsBlockEnd(*text))
            return next;
        if (meldasCharBefore(text) == L'S' && text[1] == L'=') // S1=1500: spindle 1's speed
            return EvaluateValue(text, 2, data, flag);
        if (!isCapital(text[0]) && text[0] != L'/' && writtenAsExpression(text))
            return EvaluateValue(text, 0, data, flag);
        return text;
    }

private:
    // The value of the expression skip characters into the text; the text unchanged when none.
    void* EvaluateValue(wchar_t* text, size_t skip, void* data, long flag)
    {
        const std::wstring buffer = meldasStatementText(text);
        if (buffer.size() <= skip)
            return text;
        tagMacroEvalResult r;
        macroEvaluate(buffer.c_str() + skip, static_cast<long>(buffer.size() - skip),
                      flag == 1 ? kLeastInputUnit : 1.0, &r, 0);
        const wchar_t* start = buffer.c_str() + skip;
        if (r.errorCode != 0 || !r.endOfText || r.endOfText <= start)
            return text;
        if (auto* out = static_cast<StatementValue*>(data)) {
            out->flag = 1;
            out->value = r.value;
            out->integer = r.integerForm;
        }
        SetOutcome(kOutcomeValue);
        return text + (r.endOfText - buffer.c_str());
    }
};

namespace {

const bool g_registered = (cncRegisterControllerHook(10, hookMeldas500L), true);

} // namespace

long hookMeldas500L(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    static CNCMeldas500L cnc;
    return fanucServeRequest(cnc, request, text, value, number, word, definition, extra);
}
