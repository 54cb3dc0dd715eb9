// The lathe offset computed from the station's control point and the tool, turned by the B
// angle of a turning centre (CUTCOMP_T), and its cancel. The entry of the offset table is
// used for the computation only: the table keeps what the user entered.
#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "core/status_items.h"
#include "core/tool_state.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/handler_support.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/pos_math.h"
#include "handlers/radius_comp.h"
#include "handlers/tool_offset_change.h"
#include "handlers/tool_tip_offset.h"
#include "handlers/turret_formats.h"
#include "kinematics/kin_matrix.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/word_spending.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "txl_tool.h"
#include "core/engine_status.h"

namespace {

constexpr long kMsgLatheAngleRange = -2100;
constexpr long kLocationCutcompT = 143;
constexpr int32_t kControlPointMachineZero = 1;
constexpr int kLastComputedRow = 240;
constexpr double kAngleLimit = 120.0;
constexpr TurningColumn kColumns[] = {TurningColumn::X,      TurningColumn::Z,     TurningColumn::NoseRadius,
                                      TurningColumn::Y,      TurningColumn::NoseDirection, TurningColumn::Wear1,
                                      TurningColumn::Wear2,  TurningColumn::NoseRadiusWear, TurningColumn::Wear4};

using TableEntry = std::array<double, 9>;

TableEntry readEntry(int n)
{
    TableEntry e{};
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = ToolOffsetTable::get(n, kColumns[i]);
    return e;
}

void writeEntry(int n, const TableEntry& e)
{
    for (size_t i = 0; i < e.size(); ++i)
        ToolOffsetTable::set(n, kColumns[i], e[i]);
}


// The tip direction of a turning tool turned with the B angle by a quarter turn either way;
// false for an angle beyond the limits.
bool turnedTip(int tip, double angle, int* out)
{
    *out = tip;
    if (angle < -kAngleLimit || angle > kAngleLimit)
        return false;
    if (tip < 1 || tip > 8 || (angle > -45.0 && angle < 45.0))
        return true;
    const int base = tip <= 4 ? 1 : 5, k = tip - base;
    const int step = angle < 0 ? 3 : 1; // -45 to -120: 2 to 1, 1 to 4; 45 to 120: 1 to 2, 4 to 1
    *out = base + (k + step) % 4;
    return true;
}

// "auto": the entry from the tool's geometry; nothing when the tip cannot be computed.
void entryFromTool(const BlockWords& words, int n, tagToolList* tool)
{
    txpos tip{0, 0, 0};
    double radius = 0.0;
    int direction = 0;
    if (toolTipOffsetAndRadius(tool, &tip, &radius, &direction) == 0)
        ncSetLatheEntryFromTip(words, n, n, tip, radius, direction);
}

// Entry n becomes the station point and the tool vector turned by the angle.
void computeEntry(const BlockWords& words, int n, double angle, bool turning, bool turnTool, int tip)
{
    const double dx = ncDiameterAddress(words, L'X') ? 2.0 : 1.0;
    const txpos tool = turning ? txpos{ToolOffsetTable::get(n, TurningColumn::X) / dx, 0,
                                       ToolOffsetTable::get(n, TurningColumn::Z)}
                               : txpos{ToolOffsetTable::get(n, TurningColumn::Z), 0, 0};
    const double a = -angle * kDegToRad;
    const size_t station = static_cast<size_t>(std::clamp<int>(ncCurrentPath(), 0, kMchToolStations - 1));
    const txpos p = mchDef().machine.pivots[station];
    const txpos q = posTurnedAboutY(p, a);
    const txpos t = turnTool ? posTurnedAboutY(tool, a) : tool;
    ToolOffsetTable::set(n, TurningColumn::X, (q.x + t.x - p.x) * dx);
    ToolOffsetTable::set(n, TurningColumn::Z, q.z + t.z - p.z);
    ToolOffsetTable::set(n, TurningColumn::Y, 0.0);
    ToolOffsetTable::set(n, TurningColumn::NoseDirection, tip);
}

} // namespace

long kwCutcompT(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan() || !ncLengthComp().simOptToolComp)
        return 0;
    ModalState& m = ncModal();
    m.lengthCompMode = kLengthCompLathe;
    const BlockWord* h = words.word(L'H');
    if (!h->present || mchDef().rates.controlPoint != kControlPointMachineZero)
        return 0;
    if (!(h->value >= 1.0 && h->value < kLastComputedRow + 1.0))
        return 0; // no computed row: the H word stays for the ordinary offset
    ncSpendWord(L'H');
    const int n = static_cast<int>(h->value);
    const TableEntry saved = readEntry(n);
    tagToolList* tool = toolGetCurrentToolList(toolChannelOfPath(ncCurrentPath()));
    const bool turning = !tool || !tool->IsMillTool();
    if (ncDefOptionIs(def, 0, L"auto") || ncDefOptionIs(def, 1, L"auto"))
        entryFromTool(words, n, tool);
    const BlockWord* b = words.word(L'B');
    const double angle = b->present ? b->value : m.machineRotary.y;
    ncSpendWord(L'B');
    int tip = static_cast<int>(ToolOffsetTable::get(n, TurningColumn::NoseDirection));
    if (turning && !turnedTip(tip, angle, &tip)) {
        // The table never keeps a half-computed entry.
        writeEntry(n, saved);
        wchar_t tail[48];
        std::swprintf(tail, 48, L" : angle %g", angle);
        ncReportBlockMessage(kMsgLatheAngleRange, kLocationCutcompT, 0, tail);
        return kEngFailed;
    }
    const bool angleOption = ncDefOptionIs(def, 0, L"angle") || ncDefOptionIs(def, 1, L"angle");
    computeEntry(words, n, angle, turning, !angleOption, tip);
    int radiusFlag = 0;
    ncApplyToolOffsetNumber(words, &radiusFlag, false, 1.0, n, n);
    if (!turning) {
        RadiusCompState& r = ncRadiusComp();
        r.radiusOffsetNumber = n;
        if (const double g = toolOffsetGeometry(n); g != 0.0)
            r.radiusOffsetValue = m.radiusCompRadius = g;
    }
    wchar_t text[32];
    std::swprintf(text, 32, L"P%04d", n);
    ncStatusInputs().diaComp = text;
    writeEntry(n, saved);
    ncShowLengthGText(address, def, 43.1);
    return 0;
}

long kwCutcompTCancel(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0;
    ModalState& m = ncModal();
    const int32_t mode = m.lengthCompMode;
    if (mode != kLengthCompAxis && mode != kLengthCompToolAxis && mode != kLengthCompPlaneNormal &&
        mode != kLengthCompLathe)
        return 0; // nothing to cancel
    m.forceMultiAxisRecord = 0;
    if (const BlockWord* h = words.word(L'H'); h->present && ToolOffsetTable::hasRow(static_cast<int>(h->value)))
        ncApplyToolOffsetNumber(words, nullptr, false, 1.0, static_cast<int32_t>(h->value), -1);
    // The rest is the lathe offset's cancel: offset cleared, head point, status texts.
    return kwLatheOffsetCancel(words, address, def);
}
