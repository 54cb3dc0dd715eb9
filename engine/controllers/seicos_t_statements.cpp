// The statements in which SEICOS_T differs from the FANUC lathe: IF with ELSE (and without
// the need for GOTO or THEN), and conditions written with relation symbols. Everything else
// runs as the FANUC statements do.
#include <algorithm>
#include <cwchar>
#include <string>

#include "controllers/macro_conditions.h"
#include "controllers/seicos_t_hook.h"
#include "core/program_text.h"
#include "macro/macro_eval.h"
#include "macro/macro_syntax.h"

namespace {

bool isCapital(wchar_t c) { return c >= L'A' && c <= L'Z'; }

std::wstring statementText(const wchar_t* text)
{
    std::wstring buffer;
    for (const wchar_t* p = text; *p && !prgIsBlockEnd(*p) && buffer.size() < kStatementChars; ++p)
        buffer += *p;
    return buffer;
}

bool hasRelationSymbol(const std::wstring& text) { return text.find_first_of(L"<>=") != std::wstring::npos; }

// The text with every comment blanked, so that indexes stay those of the text.
std::wstring withoutComments(std::wstring text)
{
    int depth = 0;
    for (wchar_t& c : text) {
        if (c == L'(')
            ++depth;
        if (depth > 0) {
            if (c == L')')
                --depth;
            c = L' ';
        }
    }
    return text;
}

} // namespace

void* CNCSeicosT::ExecuteStatement(wchar_t* text, void* data, long flag)
{
    const MacroKeywordRow* row = text && isCapital(text[0]) && isCapital(text[1]) ? macroFindKeyword(text) : nullptr;
    if (!row || (row->code != kStmtIf && row->code != kSeicosStmtElse && row->code != kStmtWhile))
        return CNCFanucBase::ExecuteStatement(text, data, flag);
    const std::wstring buffer = statementText(text);
    const size_t rest = static_cast<size_t>(row->length);
    if (row->code == kStmtIf)
        return const_cast<wchar_t*>(RunIf(text, buffer, rest));
    if (row->code == kSeicosStmtElse)
        return const_cast<wchar_t*>(RunElse(text, buffer, rest));
    if (!hasRelationSymbol(buffer))
        return CNCFanucBase::ExecuteStatement(text, data, flag);
    // A loop ends its block whatever it does: run it on the condition in words.
    std::wstring words = macroRelationWords(buffer);
    CNCFanucBase::ExecuteStatement(words.data(), data, flag);
    return text + buffer.size();
}

const wchar_t* CNCSeicosT::RunIf(const wchar_t* text, const std::wstring& buffer, size_t rest)
{
    size_t start = rest;
    while (start < buffer.size() && (buffer[start] == L' ' || buffer[start] == L'\t'))
        ++start;
    size_t end = start < buffer.size() && buffer[start] == L'[' ? macroClosingBracket(buffer, start) : buffer.size();
    end = std::min(end, buffer.size());
    const std::wstring written = buffer.substr(start, end - start);
    const std::wstring condition = macroRelationWords(written);
    tagMacroEvalResult r;
    macroEvaluate(condition.c_str(), static_cast<long>(condition.size()), 1.0, &r, 0);
    if (condition == written && r.endOfText)
        end = start + static_cast<size_t>(r.endOfText - condition.c_str());
    elseFlag_ = 1;
    if (r.errorCode == 0 && r.value != 0.0) {
        SetOutcome(kOutcomeRan);
        return text + (end > 0 ? end - 1 : 0);
    }
    const size_t elseAt = withoutComments(buffer).find(L"ELSE", end);
    if (elseAt != std::wstring::npos && elseAt > 0) {
        elseFlag_ = 0;
        SetOutcome(kOutcomeRan);
        return text + elseAt - 1;
    }
    SetOutcome(kOutcomeBlockDone);
    return text + buffer.size();
}

const wchar_t* CNCSeicosT::RunElse(const wchar_t* text, const std::wstring& buffer, size_t rest)
{
    SetOutcome(kOutcomeRan);
    if (elseFlag_)
        return text + buffer.size(); // the IF was true: its ELSE part is skipped
    elseFlag_ = 1;
    return text + rest - 1;
}
