// Commands that only some editions offer: a stock format, a file kind or a display that the
// other editions have no use for.
#include "app/edition_command_rules.h"

#include <algorithm>
#include <iterator>

#include "app/txshell_app.h"

namespace {

struct EditionRule {
    UINT id;
    DWORD offeredIn; // editions that offer the command
};

constexpr DWORD kEvery = kEditionMask;
constexpr EditionRule kRules[] = {
    {32813, kEvery & ~kEditionPelmor},                  // open a stock file
    {32815, kEvery & ~kEditionPelmor},                  // a stock from a shape file: STL,
    {32816, kEvery & ~kEditionPelmor},                  // ... the second kind,
    {32817, kEvery & ~(kEditionPelmor | kEditionDravik)}, // ... IGES,
    {32819, kEditionDravik | kEditionQor | kEditionRx5}, // ... DXF
    {32820, kEditionBrenmo | kEditionKestal},           // save the stock as STL
    {32823, kEditionDravik},                            // save the stock as DXF
    {33123, kEvery & ~kEditionRx5},                     // open index heads
    {33124, kEvery & ~kEditionRx5},                     // save index heads
    {33212, kEditionPelmor | kEditionQor | kEditionRx5}, // the shown-work combo
};

const EditionRule* ruleOf(UINT id)
{
    const auto* rule = std::find_if(std::begin(kRules), std::end(kRules), [id](const EditionRule& r) { return r.id == id; });
    return rule == std::end(kRules) ? nullptr : rule;
}

} // namespace

bool TxHasEditionRule(UINT id) { return ruleOf(id) != nullptr; }

bool TxEditionOffersCommand(UINT id, DWORD edition)
{
    const EditionRule* rule = ruleOf(id);
    return !rule || (edition & kEditionMask) == 0 || (edition & rule->offeredIn) != 0;
}
