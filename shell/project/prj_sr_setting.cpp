// The project's simulation settings section: run checks and switches, plot, break-point,
// speed-display and skip settings and the work recorder, moved to and from the run options.
#include "project/prj_sr_setting.h"

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_engine_views.h"
#include "gui_safemon.h"
#include "gui_work.h"
#include "gui_work_recorder.h"
#include "tx_format.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Item ids of the hook items.
constexpr int32_t kIdBatchReal = 790;
// This key carries a list: GetItemCount gives its length, and WriteItem, ReadItem and IsWriteItem
// handle one name at a time, picked on a save by m_nItemRepeat.
constexpr int32_t kIdRecorderProgram = 1499;


// Engine setting groups and their bits.
constexpr long kSimSwitchSetting = 1;
constexpr long kSpeedSetting = 6;
constexpr long kFileSetting = 17;
constexpr long kReportSetting = 22;
constexpr long kMessageSetting = 24;
// Lives in the same word as the masks of kFlagBitKeys but has no row there, because the file
// spells it as a word, not as a flag.
constexpr uint32_t kRealTimeBit = 0x1;
constexpr uint32_t kClearWork5xBit = 64;
constexpr uint32_t kObjectsReadOnlyBit = 16;
constexpr uint32_t kBindReportBit = 1;
constexpr uint32_t kResetReportBit = 2;
constexpr uint32_t kResetLogBit = 4;
constexpr uint32_t kNoNormalMessagesBit = 1;
constexpr uint32_t kNoWarningsBit = 2;
// Rapid rates at or below this count as no wait when SetRunSwitches derives the wait switch.
constexpr double kZero = 1e-10;
// The triggers a project carries. Both directions mask with this set, so other trigger bits of the
// engine are neither saved nor changed by a load.
constexpr long kRecorderTriggers = kWrecTriggerToolChange | kWrecTriggerSubProgram | kWrecTriggerStop;

constexpr const wchar_t* kRealTime = L"REALTIME";
constexpr const wchar_t* kBatch = L"BATCH";

// One on/off key that owns a single bit of m_simSwitches. The flag fromVersion20 limits the key to
// projects of that level and newer.
struct FlagBitKey {
    const wchar_t* key;
    int32_t id;
    uint32_t mask;
    bool fromVersion20;
};
// The masks must not overlap each other or kRealTimeBit, since all of them share one word: two
// keys on one bit would overwrite each other on a load.
constexpr FlagBitKey kFlagBitKeys[] = {
    {L".operation.cuttcom_effect", 786, 16, false},
    {L".operation.len_num_check", 787, 1024, false},
    {L".operation.dia_num_check", 788, 2048, false},
    {L".operation.cuttcom_always", 789, 32, false},
    {L".operation.solidcut", 791, 2, false},
    {L".operation.solidcut_always", 792, 4, false},
    {L".operation.collision", 793, 64, false},
    {L".operation.collision_always", 794, 128, false},
    {L".operation.allviewupdate", 808, 0x8000, false},
    {L".operation.show_minmaxpoint", 813, 0x20000, false},
    {L".operation.forced_rewindstop", 822, 0x40000, false},
    {L".operation.rvl_3D_collision", 824, 512, false},
    {L".operation.cuterr_check", 825, 8, false},
    {L".operation.ucScrewMvCut", 829, 0x1000000, false},
    {L".operation.m00_nostop", 888, 0x10000, false},
    {L".operation.holecheck", 889, 256, false},
    {L".vm_option.colcheck", 1311, 0x800000, false},
    {L".operation.jigcollision", 1444, 0x2000000, true},
    {L".operation.spec_jigcolmargin", 1445, 0x4000000, true},
    {L".CheckCutDist", 1480, 0x8000000, true},
    {L".operation.spec_rvlcolmargin", 1488, 0x10000000, true},
    {L".operation.spec_rvltolerance", 1490, 0x20000000, true},
    {L".operation.checkduplication", 1492, kSimDuplicateCodeCheck, true},
};

// The block is value-initialised on the heap before the engine fills it. The call's result is not
// looked at, so callers read whatever the block then holds.
std::unique_ptr<tagGUIPackParams> getSetting(long type)
{
    auto params = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(type, params.get());
    return params;
}

// Reduces the tested bit to 1 or 0, so that a switch field never holds the mask itself: with bit
// 64 set, the result is 1 and not 64.
uint16_t bitOf(const tagGUIPackParams& params, uint32_t bit) { return (static_cast<uint32_t>(GuiSimSwitches{params}.bits()) & bit) ? 1 : 0; }

// Sets the bits of the switches that are on, with the change mask given.
void setBits(long type, std::initializer_list<std::pair<uint16_t, uint32_t>> switches, uint32_t mask, bool withoutMachineModel = false)
{
    auto params = std::make_unique<tagGUIPackParams>();
    const GuiSimSwitches sw{*params};
    // Only switches that are on add their bit; the mask travels separately, so a switch that is
    // off can still be named as changed. With clear-work on and read-only off, the value is 64 and
    // the mask 64 | 16 = 80.
    uint32_t value = 0;
    for (const auto& [on, bit] : switches)
        value |= on ? bit : 0;
    sw.bits() = static_cast<int32_t>(value);
    sw.mask() = static_cast<int32_t>(mask);
    guiSetSimSetting(type, params.get(), withoutMachineModel);
}

} // namespace


// Binds the key to one bit of the shared word instead of a field of its own. With m_simSwitches at
// 18 (16 + 2), the keys with masks 16 and 2 are on and the rest are off. The registration is
// returned so that the caller can narrow its window.
int CTxPrjSrSetting::RegisterFlagBit(const wchar_t* key, int32_t id, uint32_t mask)
{
    Target(id) = TargetInfo{&m_simSwitches, kPrjTargetLong, kPrjFormatFlag, kPrjSaveAlways, 0, mask};
    return AddCommand(key, id);
}

void CTxPrjSrSetting::RegisterItems()
{
    RegisterFlagBits();
    RegisterSwitches();
    RegisterNumbers();
    RegisterWorkRecorder();
}

void CTxPrjSrSetting::RegisterFlagBits()
{
    for (const FlagBitKey& bit : kFlagBitKeys) {
        const int registration = RegisterFlagBit(bit.key, bit.id, bit.mask);
        if (bit.fromVersion20)
            SetWindow(registration, kPrjLevelVersion20, kPrjLevelNewest);
    }
    // Has no target field: WriteItem and ReadItem translate between kRealTimeBit and its word.
    AddCommand(L".operation.batch_real", kIdBatchReal);
}

void CTxPrjSrSetting::RegisterSwitches()
{
    // A window names the first and last project level that knows the key, both included, so one
    // with type 1 at both ends belongs to that level alone. Keys registered without SetWindow keep
    // the default range.
    SetWindow(RegisterOnOff(L".project.mof_retain", 30, &m_moldRetain), kPrjLevelType1, kPrjLevelVersion20);
    RegisterOnOff(L".operation.bwplot", 797, &m_plotSwitch);
    RegisterOnOff(L".operation.nowarning", 806, &m_noWarnings);
    RegisterOnOff(L".operation.nonormalmesage", 807, &m_noNormalMessages);
    RegisterOnOff(L".operation.errallstop", 809, &m_errorAllStop);
    SetWindow(RegisterOnOff(L".operation.errnostop", 810, &m_errorNoStop), kPrjLevelType1, kPrjLevelVersion20);
    RegisterOnOff(L".operation.wrk5xclear", 811, &m_clearWork5x);
    RegisterOnOff(L".operation.bindreport", 812, &m_bindReport);
    RegisterOnOff(L".operation.obj_readonly", 814, &m_objectsReadOnly);
    RegisterOnOff(L".operation.reset_report", 820, &m_resetReport);
    RegisterOnOff(L".operation.reset_log", 821, &m_resetLog);
    SetWindow(RegisterOnOff(L".operation.wait_stop", 890, &m_waitStop), kPrjLevelType1, kPrjLevelVersion20);
    SetWindow(RegisterOnOff(L".vm_option.show_workcollision", 1312, &m_showWorkCollision), kPrjLevelType1, kPrjLevelType1);
    SetWindow(RegisterOnOff(L".operation.opstop", 1495, &m_optionalStop), kPrjLevelVersion20, kPrjLevelNewest);
}

void CTxPrjSrSetting::RegisterNumbers()
{
    RegisterDouble(L".setting.thickness", 88, &m_thickness, kPrjSaveUnlessDefault);
    SetWindow(RegisterDouble(L".setting.default_s", 89, &m_defaultSpindle, kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelType1);
    SetWindow(RegisterDouble(L".setting.plotscale", 90, &m_plotScale, kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelVersion20);
    RegisterLong(L".setting.plotlwidth", 91, &m_plotValue, kPrjSaveAlways);
    // One pass registers both points for an axis: ids 700 to 702 for the machine point and 703 to
    // 705 for the work difference, in the order x, y, z.
    for (int axis = 0; axis < 3; ++axis) {
        const wchar_t coord = L"xyz"[axis];
        SetWindow(RegisterDouble(TxFormatString(L".setting.mchpoint.%lc", coord).c_str(), 700 + axis, &m_machinePoint[axis], kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelVersion20);
        SetWindow(RegisterDouble(TxFormatString(L".setting.workdiff.%lc", coord).c_str(), 703 + axis, &m_workDifference[axis], kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelVersion20);
    }
    RegisterLong(L".setting.safemonblocks", 715, &m_safeMonitorBlocks, kPrjSaveAlways);
    RegisterLong(L".operation.mdlmemsize", 785, &m_modelMemory, kPrjSaveAlways);
    RegisterLong(L".operation.stdbreakpoint", 891, &m_stdBreakPoint, kPrjSaveAlways);
    // Keys count from 1 and the array from 0: level_1 has id 1277 and fills m_speedLevels[0],
    // level_5 has id 1281. The next id, 1282, is taken, so raising kSpeedLevels needs new ids.
    for (int level = 0; level < kSpeedLevels; ++level)
        RegisterDouble(TxFormatString(L".showtoolspeed.level_%d", level + 1).c_str(), 1277 + level, &m_speedLevels[level], kPrjSaveUnlessDefault);
    RegisterLong(L".showtoolspeed.lastlevel", 1282, &m_lastSpeedLevel, kPrjSaveAlways);
    RegisterDouble(L".showtoolspeed.show_rapidrate", 1283, &m_rapidRate, kPrjSaveUnlessDefault);
    SetWindow(RegisterLong(L".vm_option.rotate_specangle", 1313, &m_rotateSpecAngle, kPrjSaveAlways), kPrjLevelType1, kPrjLevelType1);
    SetWindow(RegisterDouble(L".vm_option.rotate_showangle", 1314, &m_rotateShowAngle, kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelType1);
    SetWindow(RegisterDouble(L".operation.jigcolmargin", 1446, &m_jigMargin, kPrjSaveUnlessDefault), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterDouble(L".operation.rvlcolmargin", 1489, &m_revolvedMargin, kPrjSaveUnlessDefault), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterDouble(L".operation.rvltolerance", 1491, &m_revolvedTolerance, kPrjSaveUnlessDefault), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterLong(L".operation.opskip", 1494, &m_optionalSkip, kPrjSaveAlways), kPrjLevelVersion20, kPrjLevelNewest);
}

void CTxPrjSrSetting::RegisterWorkRecorder()
{
    SetWindow(RegisterPath(L".WorkRecorder.DataPath", 1496, &m_recorderDataPath), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterLong(L".WorkRecorder.Trigger", 1497, &m_recorderTrigger, kPrjSaveAlways), kPrjLevelVersion20, kPrjLevelNewest);
    SetWindow(RegisterLong(L".WorkRecorder.SubproType", 1498, &m_recorderSubProgramType, kPrjSaveAlways), kPrjLevelVersion20, kPrjLevelNewest);
    // The names go through the item hooks because their number varies; no single field could be
    // bound to the key.
    SetCommandAttributes(AddCommand(L".WorkRecorder.Program", kIdRecorderProgram), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
}

// Fields that only older files carry are not touched here, as no engine call supplies them; they
// keep the value they had.
void CTxPrjSrSetting::GetFromEngine()
{
    m_thickness = guiGetThickSetting();
    // The count is limited while still unsigned. A count of 3,000,000,000 becomes 2,147,483,647,
    // where a plain cast to 32 bits would turn it negative.
    m_safeMonitorBlocks = static_cast<int32_t>(std::min<unsigned long>(guiSafeMon_GetBlocks(), INT32_MAX));
    // bytes; a budget past the 32-bit field is written as its largest value
    m_modelMemory = static_cast<int32_t>(std::clamp<long>(guiGetMdlMemSize(), 0, INT32_MAX));
    GetWorkRecorder();
    auto plot = std::make_unique<tagGUIPackParams>();
    const GuiPlotOut po{*plot};
    guiGetPlotOutSetting(plot.get());
    m_plotValue = po.value();
    m_plotSwitch = po.on() ? 1 : 0;
    // The engine fills variables of its own types, which are then converted to the field types;
    // the two stop switches are reduced to 0 or 1.
    long breakPoint = 0;
    int16_t errorAllStop = 0;
    int16_t errorNoStop = 0;
    guiGetStdBreakPointPrj(&breakPoint, &errorAllStop, &errorNoStop);
    m_stdBreakPoint = static_cast<int32_t>(breakPoint);
    m_errorAllStop = errorAllStop ? 1 : 0;
    m_errorNoStop = errorNoStop ? 1 : 0;
    GetRunSwitches();
    m_optionalSkip = static_cast<int32_t>(guiGetOpSkipPrj());
    m_optionalStop = guiGetOpStop() ? 1 : 0;
}

void CTxPrjSrSetting::GetRunSwitches()
{
    const auto switches = getSetting(kSimSwitchSetting);
    const GuiSimSwitches sw{*switches};
    // The whole word is kept, including bits that no key names. SetRunSwitches sends the word back
    // with every mask bit set, so dropping unnamed bits here would switch them off in the engine.
    m_simSwitches = static_cast<uint32_t>(sw.bits());
    // The slots 0, 1 and 2 must stay in the same order as in SetRunSwitches, or the margins and
    // the tolerance would change places.
    m_jigMargin = sw.value(0);
    m_revolvedMargin = sw.value(1);
    m_revolvedTolerance = sw.value(2);
    const auto files = getSetting(kFileSetting);
    m_clearWork5x = bitOf(*files, kClearWork5xBit);
    m_objectsReadOnly = bitOf(*files, kObjectsReadOnlyBit);
    const auto reports = getSetting(kReportSetting);
    m_bindReport = bitOf(*reports, kBindReportBit);
    m_resetReport = bitOf(*reports, kResetReportBit);
    m_resetLog = bitOf(*reports, kResetLogBit);
    const auto messages = getSetting(kMessageSetting);
    m_noNormalMessages = bitOf(*messages, kNoNormalMessagesBit);
    m_noWarnings = bitOf(*messages, kNoWarningsBit);
    const auto speed = getSetting(kSpeedSetting);
    const GuiSimAnimation anim{*speed};
    m_lastSpeedLevel = anim.slider();
    for (int level = 0; level < kSpeedLevels; ++level)
        m_speedLevels[level] = anim.speed(level);
    // The wait's on/off switch is not read, because SetRunSwitches works it out from this number.
    m_rapidRate = anim.stepWait();
}

// The error-stop switches are the engine's own: a file does not change them.
void CTxPrjSrSetting::SetToEngine()
{
    guiSetThickSetting(m_thickness);
    guiSafeMon_SetBlocks(m_safeMonitorBlocks);
    guiSetMdlMemSize(m_modelMemory);
    auto plot = std::make_unique<tagGUIPackParams>();
    const GuiPlotOut po{*plot};
    // A plot block holds the value and its switch together, so both are filled in before the
    // single call.
    po.value() = m_plotValue;
    po.on() = static_cast<int16_t>(m_plotSwitch);
    guiSetPlotOutSetting(plot.get());
    // Passes the break point alone; the two error-stop fields read by GetFromEngine are not sent.
    guiSetStdBreakPointPrj(m_stdBreakPoint);
    SetRunSwitches();
    guiSetOpSkipPrj(m_optionalSkip);
    guiSetOpStop(static_cast<int16_t>(m_optionalStop));
    SetWorkRecorder();
}

// The recorder's set-up as the engine holds it; the programs a file names add to these.
void CTxPrjSrSetting::GetWorkRecorder()
{
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    // Trigger bits outside kRecorderTriggers are dropped here, so the file never holds them.
    m_recorderTrigger = static_cast<int32_t>(settings.triggerMask & kRecorderTriggers);
    m_recorderSubProgramType = static_cast<int32_t>(settings.subProgramMode);
    // Replaces the list, whereas ReadItem appends to it.
    m_recorderPrograms.assign(settings.targetPrograms.begin(), settings.targetPrograms.end());
    m_recorderDataPath = guiGetWorkRecorderDataPath();
}

// Switching recording on stays the user's command: a project gives only what and where to record.
void CTxPrjSrSetting::SetWorkRecorder()
{
    // All three triggers are cleared first and the project's own are set by the next call. Without
    // this step, a trigger that is on in the engine but off in the project would stay on.
    guiSetWorkRecorderTrigger(0, kRecorderTriggers);
    guiSetWorkRecorderTrigger(m_recorderTrigger & kRecorderTriggers, 0);
    // Empty names are left out. If none remain, the engine still gets a list, an empty one.
    std::vector<std::wstring> programs;
    for (const std::wstring& name : m_recorderPrograms)
        if (!name.empty())
            programs.push_back(name);
    guiSetWorkRecorderSubProgram(m_recorderSubProgramType, &programs);
    // An empty path means the project names none, so the engine keeps its own; a path equal to the
    // current one is not set again.
    if (!m_recorderDataPath.empty() && m_recorderDataPath != guiGetWorkRecorderDataPath())
        guiSetWorkRecorderDataPath(m_recorderDataPath);
}

void CTxPrjSrSetting::SetRunSwitches()
{
    auto switches = std::make_unique<tagGUIPackParams>();
    const GuiSimSwitches sw{*switches};
    sw.bits() = static_cast<int32_t>(m_simSwitches);
    // Every bit is marked as changed, so the engine takes m_simSwitches as a whole, zeros
    // included. This relies on the word having been read from the engine before single keys
    // altered it.
    sw.mask() = static_cast<int32_t>(~0u);
    sw.value(0) = m_jigMargin;
    sw.value(1) = m_revolvedMargin;
    sw.value(2) = m_revolvedTolerance;
    guiSetSimSetting(kSimSwitchSetting, switches.get(), true);
    // Both bits are in the mask even when their switch is off; otherwise an off switch would not
    // be named as a change.
    setBits(kFileSetting, {{m_clearWork5x, kClearWork5xBit}, {m_objectsReadOnly, kObjectsReadOnlyBit}}, kClearWork5xBit | kObjectsReadOnlyBit);
    setBits(kReportSetting, {{m_bindReport, kBindReportBit}, {m_resetReport, kResetReportBit}, {m_resetLog, kResetLogBit}}, 0);
    setBits(kMessageSetting, {{m_noNormalMessages, kNoNormalMessagesBit}, {m_noWarnings, kNoWarningsBit}}, kNoNormalMessagesBit | kNoWarningsBit);
    auto speed = std::make_unique<tagGUIPackParams>();
    const GuiSimAnimation anim{*speed};
    anim.slider() = m_lastSpeedLevel;
    for (int level = 0; level < kSpeedLevels; ++level)
        anim.speed(level) = m_speedLevels[level];
    anim.stepWait() = m_rapidRate;
    // Derived from the rate, not stored: 0.0 gives 0 and 0.5 gives 1. A negative rate also gives
    // 0.
    anim.waitOn() = m_rapidRate > kZero ? 1 : 0;
    guiSetSimSetting(kSpeedSetting, speed.get(), false);
}

// Counts empty names too, since m_nItemRepeat indexes the unfiltered list; IsWriteItem skips them.
// With the names A, empty and B the count is 3, and items 0 and 2 are written.
int32_t CTxPrjSrSetting::GetItemCount(int32_t id) { return id == kIdRecorderProgram ? static_cast<int32_t>(m_recorderPrograms.size()) : 0; }

long CTxPrjSrSetting::WriteItem(int32_t id)
{
    if (id == kIdBatchReal) {
        // A local copy, because ExchangeString works on a string variable and the constants cannot
        // serve as one.
        std::wstring word = (m_simSwitches & kRealTimeBit) ? kRealTime : kBatch;
        ExchangeString(0, word);
        return 0;
    }
    // The bound is tested before indexing; a repeat past the end falls through to the failure
    // below.
    if (id == kIdRecorderProgram && m_nItemRepeat < static_cast<int>(m_recorderPrograms.size())) {
        ExchangeString(0, m_recorderPrograms[static_cast<size_t>(m_nItemRepeat)]);
        return 0;
    }
    return kShellFailed;
}

long CTxPrjSrSetting::ReadItem(int32_t id)
{
    std::wstring word;
    // Unknown ids are refused before any value is taken from the line.
    if (id != kIdBatchReal && id != kIdRecorderProgram)
        return kShellFailed;
    ExchangeString(0, word);
    // A name is appended as read, even an empty one, which SetWorkRecorder and IsWriteItem later
    // pass over. For the other id, only the exact word REALTIME sets the bit; any other text,
    // differing case included, clears it and means batch.
    if (id == kIdRecorderProgram)
        m_recorderPrograms.push_back(word);
    else if (word == kRealTime)
        m_simSwitches |= kRealTimeBit;
    else
        m_simSwitches &= ~kRealTimeBit;
    return 0;
}

bool CTxPrjSrSetting::IsWriteItem(int32_t id)
{
    if (id != kIdRecorderProgram)
        return true;
    // A negative repeat turns into a huge unsigned number and fails the range test, which runs
    // before the element is touched.
    const size_t at = static_cast<size_t>(m_nItemRepeat);
    return at < m_recorderPrograms.size() && !m_recorderPrograms[at].empty();
}
