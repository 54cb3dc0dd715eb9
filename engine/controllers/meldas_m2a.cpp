// The MELDAS M2A hook: MELDAS_M with locals #101-#132 and commons #1-#80, G10 without L
// forms, and a statement language of its own: "O." and "(O", "(/", "(," comments, program
// numbers at a block start, lists of settings in G22 blocks and assignments written with "/".
// Option D2 makes "D" the variable character, parentheses expression brackets and double
// quotes the comment characters.
#include "controllers/meldas_m2a.h"

#include <cmath>
#include <string>
#include <utility>

#include "controllers/fanuc_dispatcher.h"
#include "controllers/meldas_hooks.h"
#include "controllers/meldas_text.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "macro/fanuc_cnc.h"
#include "macro/macro_syntax.h"
#include "macro/macro_values.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

namespace {

constexpr int32_t kM2AMessageFunction = 36;
constexpr wchar_t kProgramLetter = L'O';
// Settings name variables below this; larger numbers name none.
constexpr double kLargestVariable = 1e6;

FanucDialect meldasM2ADialect()
{
    FanucDialect d = meldasDialect();
    d.firstOccurrenceArgs = false;
    d.argumentSets = false; // I, J and K have locals #109-#111 of their own
    d.localFirst = 101;
    d.localCount = 32;
    d.volatileCommonFirst = 1;
    d.volatileCommonCount = 80;
    d.messageFunction = kM2AMessageFunction;
    d.g10LForms = false;
    return d;
}

bool isBlockEnd(wchar_t c) { return c == 0 || prgIsBlockEnd(c); }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool atBlockStart(const wchar_t* text) { return meldasBlockStart(text) == text; }

const wchar_t* blockEnd(const wchar_t* text)
{
    while (!isBlockEnd(*text))
        ++text;
    return text;
}

// A comment that runs to ")": the position after it, or the block end when none comes first.
const wchar_t* skipToCommentEnd(const wchar_t* text)
{
    while (!isBlockEnd(*text) && *text != L')')
        ++text;
    return *text == L')' ? text + 1 : text;
}

bool startsKeywordPair(const wchar_t* text)
{
    static const wchar_t* const pairs[] = {L"IF", L"WH", L"GO", L"TH", L"DO", L"EN"};
    for (const wchar_t* pair : pairs)
        if (text[0] == pair[0] && text[1] == pair[1])
            return true;
    return false;
}

// A G word of value 22 in the block: read before text, or already stored.
bool inG22Block(const wchar_t* text)
{
    for (const BlockWord* g = &ncBlockWords().at(L'G'); g; g = g->next)
        if (g->present && std::fabs(g->value - 22.0) < 1e-10)
            return true;
    for (const wchar_t* p = meldasBlockStart(text); p < text; ++p) {
        if (*p != L'G')
            continue;
        const wchar_t* q = p + 1;
        while (q < text && *q == L'0')
            ++q;
        if (q + 1 < text + 1 && q[0] == L'2' && q[1] == L'2' && !isDigit(q[2]) && q[2] != L'.')
            return true;
    }
    return false;
}

// Blanks, D, digits and = / * - + . alone may stand between the block start and a "/" assignment.
bool onlyAssignmentCharsBefore(const wchar_t* text)
{
    for (const wchar_t* p = meldasBlockStart(text); p < text; ++p)
        if (!(*p == L' ' || *p == L'D' || isDigit(*p) || std::wstring(L"=/*-+.").find(*p) != std::wstring::npos))
            return false;
    return true;
}

// One setting of a G22 list: a variable number, "=" (or "/"), a signed value.
struct Setting {
    double number = 0.0, value = 0.0, scale = 0.0; // scale: the place of the next decimal digit
    int sign = 1;
    bool digits = false, equals = false, broken = false;
    double variable = 0.0;

    void digit(wchar_t c)
    {
        if (c == L'.') {
            broken = broken || scale != 0.0;
            scale = 0.1;
            return;
        }
        digits = true;
        if (scale == 0.0) {
            number = number * 10.0 + (c - L'0');
        } else {
            number += (c - L'0') * scale;
            scale *= 0.1;
        }
    }
    void signChar(wchar_t c)
    {
        broken = broken || digits;
        sign = c == L'-' ? -1 : 1;
    }
    void assign()
    {
        broken = broken || equals || !digits || sign < 0;
        equals = true;
        variable = number;
        number = scale = 0.0;
        sign = 1;
        digits = false;
    }
    bool complete() const
    {
        return equals && digits && !broken && variable >= 1.0 && variable < kLargestVariable &&
               variable == std::trunc(variable) && std::isfinite(number);
    }
};

} // namespace

// The M2A statement language in front of the FANUC statements.
class CNCMeldasM2A : public CNCMeldas {
public:
    CNCMeldasM2A() : CNCMeldas(9, L"MELDAS_M2A", 9000, 9299, meldasM2ADialect()) {}

    void Initialise() override
    {
        quoteComments_ = !mchIsMachineName(L"D") && mchIsMachineName(L"D2");
        if (quoteComments_)
            SetVariableChar(L'D');
        CNCMeldas::Initialise();
        InstallCommentForm();
    }
    void FullReset() override
    {
        CNCMeldas::FullReset();
        InstallCommentForm();
    }
    void* ExecuteStatement(wchar_t* text, void* data, long flag) override;
    wchar_t StatementSign() const override { return 0; }

private:
    void InstallCommentForm();
    wchar_t* Finish(const wchar_t* next, int32_t outcome)
    {
        SetOutcome(outcome);
        return const_cast<wchar_t*>(next);
    }
    wchar_t* RunProgramNumber(const wchar_t* text);
    wchar_t* RunSettingList(const wchar_t* text);
    void Store(const Setting& s);

    bool quoteComments_ = false;
};

void CNCMeldasM2A::InstallCommentForm()
{
    const wchar_t open = quoteComments_ ? L'"' : L'(', close = quoteComments_ ? L'"' : L')';
    prgText().syntax.commentStart = ncParserSettings().commentOpen = open;
    prgText().syntax.commentEnd = ncParserSettings().commentClose = close;
    if (!quoteComments_)
        return;
    tagMacroSyntax& s = macroDialectSlots();
    s.classes[L'('] = s.classes[L'['];
    s.classes[L')'] = s.classes[L']'];
}

void* CNCMeldasM2A::ExecuteStatement(wchar_t* text, void* data, long flag)
{
    SetOutcome(kOutcomeNone);
    if (!text)
        return text;
    const wchar_t v = variableChar();
    const bool dotComment = text[0] == kProgramLetter && text[1] == L'.';
    const bool opens = (text[0] == v || text[0] == L'[' || text[0] == L'(' || text[0] == kProgramLetter) &&
                       !(text[0] == L'D' && text[1] == v);
    if (!dotComment && !opens && !startsKeywordPair(text))
        return text;
    if (dotComment)
        return Finish(skipToCommentEnd(text), kStmtConsumedAt);
    std::wstring buffer = meldasStatementText(text);
    if (macroFindKeyword(buffer.c_str()))
        return ExecuteStatementText(text, buffer, data, flag);
    if (text[0] == L'(') {
        const bool comment = text[1] == L'O' || text[1] == L'/' || text[1] == L',';
        return comment ? Finish(skipToCommentEnd(text), kStmtConsumedAt) : text;
    }
    if (text[0] == kProgramLetter)
        return RunProgramNumber(text);
    if ((text[0] == L'#' || text[0] == L'D') && inG22Block(text))
        return RunSettingList(text);
    if (flag == 0 && text[0] == L'D') {
        if (!onlyAssignmentCharsBefore(text))
            return text;
        for (wchar_t& c : buffer)
            if (c == L'/')
                c = L'=';
    }
    return ExecuteStatementText(text, buffer, data, flag);
}

// O and digits at a block start: the block's program number; the rest of the block is not read.
wchar_t* CNCMeldasM2A::RunProgramNumber(const wchar_t* text)
{
    if (!atBlockStart(text) || !isDigit(text[1]))
        return const_cast<wchar_t*>(text);
    double number = 0.0;
    const wchar_t* p = text + 1;
    for (; isDigit(*p); ++p)
        number = number * 10.0 + (*p - L'0');
    BlockWord& o = ncBlockWords().at(kProgramLetter);
    o.present = 1;
    o.value = number;
    if (engRunState().runKind != kRunLookAheadScan)
        SetProgramNumber(nullptr, nullptr);
    return Finish(blockEnd(p), kStmtConsumedAt);
}

// "#n=v#m=v..." (or "/" for "=", D for "#"): each complete setting is stored; the list ends
// at the first other character, where the block goes on.
wchar_t* CNCMeldasM2A::RunSettingList(const wchar_t* text)
{
    Setting setting;
    const wchar_t* p = text;
    for (; !isBlockEnd(*p); ++p) {
        const wchar_t c = *p;
        if (c == L' ' || c == L'\t')
            continue;
        if (isDigit(c) || c == L'.')
            setting.digit(c);
        else if (c == L'+' || c == L'-')
            setting.signChar(c);
        else if (c == L'/' || c == L'=')
            setting.assign();
        else if (c == L'#' || c == L'D')
            Store(std::exchange(setting, Setting{}));
        else
            break;
    }
    Store(setting);
    return Finish(p, kStmtConsumedAt);
}

void CNCMeldasM2A::Store(const Setting& s)
{
    if (!s.complete())
        return;
    if (meldasM2AWriteVariable(1, s.sign * s.number, static_cast<long>(s.variable)) < 0 &&
        engRunState().runKind != kRunPreScan)
        msgReport(kMsgMacroWriteRefused, 0, msgLocation(kM2AMessageFunction, 0), 0);
}

namespace {

const bool g_registered = (cncRegisterControllerHook(9, hookMeldasM2A), true);

} // namespace

CNCFanucBase& meldasM2AState()
{
    static CNCMeldasM2A cnc;
    return cnc;
}

long meldasM2AWriteVariable(int16_t defined, double value, long number)
{
    vardats v = vardatsNumber(value);
    if (!defined)
        v.kind = 0;
    return meldasM2AState().WriteVariable(v, number) ? number : kEngFailed;
}

long hookMeldasM2A(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra)
{
    (void)g_registered;
    return fanucServeRequest(meldasM2AState(), request, text, value, number, word, definition, extra);
}
