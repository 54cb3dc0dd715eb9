// MC_CYCLE80: the cancel of the hole-making cycles. It clears the cycle's levels and words
// (the initial and R levels, the return mode and a memorize request stay; the next cycle
// takes its initial level afresh), shows the cancel code and lets the block's axis words move
// with the modal motion.
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_contour.h"
#include "cycles/osp_turn_cycles.h"
#include "handlers/handler_support.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"
#include "ncdata/nc_status_items.h"

namespace {

constexpr int32_t kControllerTosnucM = 11;
constexpr int kCancelCycleNumber = 80;
constexpr size_t kCycleTextChars = 16;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMinutesPerHour = 60.0;
constexpr int32_t kWordIndexX = 56, kWordIndexY = 57, kWordIndexZ = 58;

int32_t planeNormalWordIndex()
{
    switch (ncModal().planeCode) {
    case kPlaneZX: return kWordIndexY;
    case kPlaneYZ: return kWordIndexX;
    default: return kWordIndexZ;
    }
}

// A motion keyword of this block makes the block's move itself.
bool motionKeywordInBlock()
{
    const ParserDefinitions& d = ncParserDefinitions();
    const KeywordDefinition* motion = d.groupsG ? d.groupsG[d.interpolationGroup].def : nullptr;
    return motion && motion->state != 0;
}

// The set-up of the cancel: the cancel code becomes the cycle text and no hole is made;
// axis words are left to the modal motion.
void cancelSetup(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    cycHoleCycleOptions(words, cycSpec(words, address, def, kCancelCycleNumber, 0, 0));
    if (cycAnyWordOf(words, L"XYZABC") && !motionKeywordInBlock())
        ncBlockConsumed() = 0;
}

} // namespace

void cycResetHoleCycleState()
{
    ncHoleCycleState() = HoleCycleState{};
    lcOspReleaseContourCycle(); // a contour left open by the last run captures nothing more
    // the last run's finished lathe cycle goes too: the views would draw its contour over
    // another program's work
    lcLastCycle() = txlDestroyLatheCycle(lcLastCycle());
    ospPendingThreadReturn() = nullptr;
}

void cycSetCycleText(int number, const AddressDefinition* address, const KeywordDefinition* def)
{
    if (def && def->kind == kDefKindCode)
        number = static_cast<int>(std::trunc(def->value));
    wchar_t text[kCycleTextChars];
    const int magnitude = std::abs(number) % 1000;
    if (address)
        std::swprintf(text, kCycleTextChars, L"%lc%ls%d", address->letter, number < 0 ? L"-" : L"", magnitude);
    else
        std::swprintf(text, kCycleTextChars, L"%ls%d", number < 0 ? L"-" : L"", magnitude);
    ncHoleCycleState().cycleText = text;
}

void cycAddOptionTime(const KeywordDefinition* def)
{
    const wchar_t* option = ncKeywordHasOptionPrefix(def, L"at=", 3);
    if (!option)
        return;
    const std::wstring text = std::wstring(option + 3).substr(0, kCycleTextChars);
    if (text.empty())
        return;
    const double value = std::wcstod(text.c_str(), nullptr);
    const wchar_t unit = std::towlower(text.back());
    ncModal().extraTime += unit == L'm' ? value : unit == L'h' ? value * kMinutesPerHour : value / kSecondsPerMinute;
}

long kwMcCycle80(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    HoleCycleState& c = ncHoleCycleState();
    const bool controllerTook = cncQueryCycleOverride() != 0;
    c.drillingAxis = planeNormalWordIndex();
    c.peckDepth = 0.0;
    if (!controllerTook)
        cancelSetup(words, address, def);
    if (ncControllerTypeId() == kControllerTosnucM)
        ncCancelModalCycle();
    ncModal().motionCode = kMoveCycle;
    c.cancelledSinceCycle = true;
    c.tosnucQLatch = 0;
    c.levelFlags = c.tosnucLevelFlags = 0;
    c.initialOptionCopy = c.backBoringCopy = 0;
    c.highSpeed = 0;
    c.rWord = c.depthWord = c.rLevelAtSetup = c.bottomLevel = c.lastQ = 0.0;
    c.tosnucWords = {};
    c.peckReturnCopy = c.peckDepthCopy = 0.0;
    statTouchItem(kStatMoveMode);
    return 0;
}
