// Position compensation (G45-G48 style): the six keywords that choose how the selected
// offset lengthens or shortens the next move of the block, and the offset-number word that
// selects the offset. The motion generator applies the amount while it resolves the move.
#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_tool.h"

namespace {

constexpr long kInfoPositionComp = 9063;
constexpr int kSetpRadius = 1, kSetpAutoRadius = 2, kSetpToolNumber = 3;
constexpr int kLastOffsetNumber = 1999;

long setMode(int32_t mode)
{
    if (!ncLengthComp().simOptToolComp)
        return 0;
    ModalState& m = ncModal();
    m.posCompMode = mode;
    if (!ncInSearchRun())
        msgReport(kInfoPositionComp, 0, 0, kMsgAsInformation, m.posCompValue);
    return 0;
}

// The value the mounted tool gives offset number n ("set_radius", or "set_auto_radius" for a
// number without an entered value): half its diameter, written into the radius table, plus
// the radius wear on request. False when the table value stands.
bool valueFromTool(int n, double* value)
{
    const tagToolList* tool = toolGetCurrentToolList(toolChannelOfPath(ncCurrentPath()));
    const int setting = mchDef().params.integers[kIntSetpOffset];
    if (!tool || (setting != kSetpRadius && setting != kSetpAutoRadius))
        return false;
    if (setting == kSetpAutoRadius && toolOffsetMemory().radiusEntered[static_cast<size_t>(n - 1)])
        return false;
    const double half = 0.5 * tool->dia;
    toolSetOffset(OffsetTable::Radius, n, false, half);
    double wear = 0.0;
    if (mchDef().params.flags[kFlagSetpWear])
        toolGetOffset(OffsetTable::Radius, n, true, &wear);
    *value = half + wear;
    return true;
}

} // namespace

long kwPositionCompStretch(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompStretch); }
long kwPositionCompStretch2(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompStretch2); }
long kwPositionCompStretchHalf(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompStretchHalf); }
long kwPositionCompShorten(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompShorten); }
long kwPositionCompShorten2(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompShorten2); }
long kwPositionCompShortenHalf(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return setMode(kPosCompShortenHalf); }

long kwSetCutterPositionOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    const wchar_t letter = address ? address->letter : L'D';
    const BlockWord* w = words.word(letter);
    if (!w || !w->present)
        return 0;
    ModalState& m = ncModal();
    const int tool = ncToolState().currentToolNumber;
    // A value beyond any offset number selects none (no undefined conversion).
    const double raw = mchDef().params.integers[kIntSetpOffset] == kSetpToolNumber && tool >= 1 ? tool : w->value;
    const int n = raw > -1.0 && raw < kLastOffsetNumber + 1.0 ? static_cast<int>(raw) : kLastOffsetNumber + 1;
    m.posCompOffsetNo = n;
    if (n < 1 || n > kLastOffsetNumber)
        return 0;
    toolGetOffset(letter == L'H' ? OffsetTable::Length : OffsetTable::Radius, n, false, &m.posCompValue);
    valueFromTool(n, &m.posCompValue);
    return 0;
}
