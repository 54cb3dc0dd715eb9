// T word formats of two machine families: T32T32 (the tool number, with "suffix" also the
// offset written behind the decimal point) and the NOMURA gang-tool lathes (the last two
// digits name the tool, which is put on at once).
#include <cmath>

#include "core/modal_state.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/nc_handlers.h"
#include "handlers/tool_change.h"
#include "ncdata/block_words.h"

namespace {

constexpr int kNomuraToolsPerHundred = 100;
constexpr int kNomuraLastGangTool = 39;

const BlockWord* toolWord(const BlockWords& words, const AddressDefinition* address)
{
    const BlockWord* w = words.word(address ? address->letter : L'T');
    return w && w->present ? w : nullptr;
}

// T1.23 is tool 123 and T1.2 tool 102: two places behind the point, a lone digit counting
// as the tens of the offset.
int suffixToolNumber(double value)
{
    const long f = static_cast<long>(value * 100.0 + 0.5);
    const long g = static_cast<long>(std::trunc(value)) * 100;
    const long d = f - g;
    return static_cast<int>(d % 10 != 0 ? f : g + d / 10);
}

} // namespace

long kwToolNumberT32T32(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    const BlockWord* w = toolWord(words, address);
    if (!w)
        return 0;
    const bool suffix = defMatchName(def, L"suffix") != 0;
    const int number = suffix ? suffixToolNumber(w->value) : static_cast<int>(std::trunc(w->value));
    ncRequestTool(number, address ? address->letter : L'T');
    // The offset that goes with the number is applied through the turret T-word formats,
    // which are not built yet: until then the T word selects the tool only.
    return 0;
}

long kwToolNumberNomura(const BlockWords& words, AddressDefinition* address, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    const BlockWord* w = toolWord(words, address);
    if (!w)
        return 0;
    const int tool = static_cast<int>(std::trunc(w->value)) % kNomuraToolsPerHundred;
    const wchar_t letter = address ? address->letter : L'T';
    ncRequestTool(tool, letter);
    if (tool < 0 || tool > kNomuraLastGangTool)
        return 0; // no gang carries such a tool
    ncMachineFunctions().ncSpindleState = 1;
    ncModal().forceIncrementalRapid = 1; // the next rapid runs from the gang point
    ToolState& t = ncToolState();
    if (tool != t.currentToolNumber) {
        t.currentToolNumber = tool;
        t.currentToolValue = tool;
        ncUnloadTool();
        ncLoadTool(true);
    }
    // The offset of the gang (0 unless the tools are set from the machine zero point) is
    // applied through the turret T-word formats, which are not built yet.
    t.tWordValue = 0;
    t.toolLoadedInBlock = 1;
    return 0;
}
