// Duplicate-word rules over the G-code modal groups.
#include "ncdata/word_duplication.h"

#include <memory>

#include "core/message_list.h"
#include "core/run_state.h"
#include "ncdata/parser_context.h"
#include "core/engine_status.h"

namespace {

// Turns the definitions' G-code groups into lists of numbers and catches a block that uses two
// codes of one group. One manager made by wordDupCreate holds the rules; before that, clearing,
// building, resetting and checking do nothing. Building appends, so wordDupClearGroups has to run
// first or old members stay. The matched flags persist between checks, so wordDupResetBlock must
// run before a new block's words are checked.
constexpr long kControllerHeidenhain = 25;
constexpr long kControllerSiemens = 28;
constexpr int32_t kFnDuplicate = 451;

std::unique_ptr<CWordDuplicationManager> g_manager;

// The code after the first "G" of a member text (the whole text without one), in the C
// locale: digits with at most one point.
double memberCode(const std::wstring& member)
{
    const size_t g = member.find(L'G');
    // A scale of 0 means no point has been met; after one, scale is the weight of the next digit.
    // "G54.1" gives 54, then adds 1 * 0.1. A second point or any other character ends the number.
    size_t i = g == std::wstring::npos ? 0 : g + 1;
    double value = 0.0, scale = 0.0;
    for (; i < member.size(); ++i) {
        const wchar_t c = member[i];
        if (c == L'.' && scale == 0.0) {
            scale = 0.1;
        } else if (c >= L'0' && c <= L'9') {
            if (scale == 0.0) {
                value = value * 10.0 + (c - L'0');
            } else {
                value += (c - L'0') * scale;
                scale /= 10.0;
            }
        } else {
            break;
        }
    }
    return value;
}

} // namespace

CWordDuplicationManager* wordDupManager() { return g_manager.get(); }
void wordDupCreate() { g_manager = std::make_unique<CWordDuplicationManager>(); }
void wordDupDestroy() { g_manager.reset(); }

void wordDupClearGroups()
{
    if (!g_manager)
        return;
    for (CWordDuplicationGroup& g : g_manager->rules.groups) {
        g.parts.clear();
        g.enabled = 0;
        g.matched = 0;
    }
}

void wordDupBuildGroups(long controllerId)
{
    const ParserDefinitions& defs = ncParserDefinitions();
    if (!g_manager || !defs.groupsG || controllerId == kControllerHeidenhain || controllerId == kControllerSiemens)
        return;
    for (int i = 0; i < kDuplicateGroups; ++i) {
        CWordDuplicationGroup& group = g_manager->rules.groups[i];
        for (const std::wstring& member : defs.groupsG[i].members) {
            CWordDuplicationPart part;
            part.word = L"G";
            part.value = memberCode(member);
            group.parts.push_back(part);
            // Set along with the first member, so a group without members stays off and the check
            // skips it.
            group.enabled = 1;
        }
    }
}

void wordDupResetBlock()
{
    if (!g_manager)
        return;
    for (CWordDuplicationGroup& g : g_manager->rules.groups)
        g.matched = 0;
}

int wordDupCheckGroups(CWordDuplication& groups, double value, const std::wstring& word)
{
    for (CWordDuplicationGroup& g : groups.groups) {
        if (!g.enabled)
            continue;
        for (const CWordDuplicationPart& part : g.parts) {
            if (part.word != word || !part.hasValue || part.value != value)
                continue;
            // With G0 and G1 in one group, G0 sets matched and a later G1 fails here; G0 written
            // twice fails too.
            if (g.matched == 1)
                return kEngFailed;
            g.matched = 1;
            break;
        }
    }
    return 0;
}

void wordDupCheck(wchar_t letter, const wchar_t* blockText, double value, int* blockState)
{
    // A blockState of 1 means the block was already reported, so its further words neither report
    // again nor touch the flags.
    if (!g_manager || engRunState().runKind == kRunPreScan || *blockState == 1 || !ncParserSettings().duplicateCheck)
        return;
    if (wordDupCheckGroups(g_manager->rules, value, std::wstring(1, letter)) == -1) {
        *blockState = 1;
        ncSetErrorBlockText(blockText);
        msgReport(kMsgDuplicateGroupCode, 0, msgLocation(kFnDuplicate, 1), 0);
    }
}
