// Run-kind tests, block-detail reporting and word and option access shared by the handlers.
#include "handler_support.h"

#include <cwctype>

#include "controller_select.h"
#include "engine_state.h"
#include "message_list.h"
#include "parser_context.h"
#include "program_text.h"
#include "run_state.h"

namespace {

constexpr size_t kBlockDetailChars = 511;

bool startsIgnoringCase(const wchar_t* text, const wchar_t* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (!*text || std::towlower(*text) != std::towlower(*prefix))
            return false;
    return true;
}

} // namespace

bool ncInPreScan() { return runState().runKind == kRunLookAheadScan; }
bool ncInInitialModal() { return runState().runKind == kRunInitialModal; }
bool ncInSearchRun() { return runState().runKind == kRunPreScan; }

bool ncInDisplayingRun()
{
    const int32_t kind = runState().runKind;
    return kind == kRunContinuous || kind == kRunSingleBlock;
}

int32_t ncDefinitionSerial() { return engState().machineDefinitionState; }
bool ncTurningMachine() { return engState().turning; }
int32_t ncControllerTypeId() { return cncSelection().controllerId; }

std::wstring ncCurrentBlockText()
{
    return prgIsEmpty() ? std::wstring() : prgBlockTextAt(prgCurrentBlockPosition(), kBlockDetailChars);
}

void ncReportBlockMessage(long number, long function, long site)
{
    const std::wstring block = ncCurrentBlockText();
    if (!block.empty())
        ncSetErrorBlockText(block.c_str());
    msgReport(number, 0, msgLocation(function, site), 0);
}

BlockWord* ncWord(wchar_t c)
{
    return c >= L' ' && c < L' ' + kPrimaryWordCount ? &ncBlockWords().at(c) : nullptr;
}

bool ncWordPresent(wchar_t c)
{
    const BlockWord* w = ncWord(c);
    return w && w->present;
}

double ncScaledValue(const BlockWord& word)
{
    return word.hasPoint ? word.value : word.value * ncParserSettings().leastIncrement;
}

void ncCancelModalCycle()
{
    const ParserDefinitions& d = ncParserDefinitions();
    if (d.groupsG && d.cycleGroup != d.interpolationGroup && d.cycleGroup >= 0 && d.cycleGroup < kModalGroupsG)
        d.groupsG[d.cycleGroup].handler = nullptr;
}

double ncDefCodeValue(const KeywordDefinition* def, double fallback)
{
    return def && def->kind == kDefKindCode ? def->value : fallback;
}

const wchar_t* ncDefOption(const KeywordDefinition* def, int n)
{
    return def && n >= 0 && n < kKeywordOptionCount ? def->options[n].data() : L"";
}

bool ncDefOptionStarts(const KeywordDefinition* def, int n, const wchar_t* prefix)
{
    return startsIgnoringCase(ncDefOption(def, n), prefix);
}

bool ncDefOptionIs(const KeywordDefinition* def, int n, const wchar_t* text)
{
    const wchar_t* option = ncDefOption(def, n);
    return startsIgnoringCase(option, text) && option[std::char_traits<wchar_t>::length(text)] == 0;
}
