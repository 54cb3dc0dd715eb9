// Sub-program and macro calls of the FANUC-family class: G65 with arguments, M98 with a
// repeat count, and M99 returns. Finding and entering programs is the program flow's job.
#include <cmath>

#include "block_words.h"
#include "fanuc_cnc.h"
#include "macro_call_args.h"
#include "message_list.h"
#include "nc_word_defs.h"
#include "program_flow.h"

namespace {

constexpr int32_t kFnCalls = 29;

bool hasOption(const KeywordDefinition* def, const wchar_t* option)
{
    if (!def)
        return false;
    for (const auto& text : def->options)
        if (std::wstring(text.data()) == option)
            return true;
    return false;
}

// The repeat count of an L word: its value truncated, 1 when absent or 0.
int32_t repeatCount(const BlockWord& l)
{
    if (!l.present || std::trunc(l.value) == 0.0)
        return 1;
    return static_cast<int32_t>(std::fmax(std::fmin(std::trunc(l.value), 999999.0), -1.0));
}

bool requireProgramWord(const BlockWord& p)
{
    if (p.present)
        return true;
    msgReport(kMsgCallNoProgramWord, 0, msgLocation(219, 2), 0);
    return false;
}

} // namespace

void CNCFanucBase::CallMacroG65(void*, void*)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& p = words.at(L'P');
    if (!requireProgramWord(p))
        return;
    if (ncCallSubprogram(p.value, repeatCount(words.at(L'L')), kCallMacro) == 0)
        macroSetCallArgs(ncMacroArguments().current);
}

void CNCFanucBase::CallSubprogramM98(void*, void* definition)
{
    BlockWordTable& words = ncBlockWords();
    const BlockWord& p = words.at(L'P');
    if (!requireProgramWord(p))
        return;
    double program = p.value;
    int32_t repeat = repeatCount(words.at(L'L'));
    // "l3p4"/"l4p4": a P of more than four digits carries the repeat count in front.
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    if ((hasOption(def, L"l3p4") || hasOption(def, L"l4p4")) && program > 9999.0) {
        repeat = static_cast<int32_t>(std::fmax(1.0, std::trunc(program / 10000.0)));
        program = std::fmod(program, 10000.0);
    }
    ncCallSubprogram(program, repeat, kCallSubprogram);
}

void CNCFanucBase::EndOfCallLevel(void*, void*)
{
    const int32_t levelBefore = ncCallLevel();
    if (ncReturnFromSubprogram() != 0)
        return;
    // A return sequence number applies once the return reached the caller, not to a repeat.
    const BlockWord& p = ncBlockWords().at(L'P');
    if (ncCallLevel() < levelBefore && p.present && ncGotoWord(L'N', p.value) < 0)
        msgReport(kMsgMacroNoSequence, 0, msgLocation(kFnCalls, 0), 0);
}

bool CNCFanucBase::WriteLocalVariable(const void* record, long number)
{
    return record && local_->WriteByNumber(number, *static_cast<const vardats*>(record));
}
