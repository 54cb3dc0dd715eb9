// The project's feed optimisation section: which optimisations run, their outputs, feed
// limits and changes, and the cutting-load options.
#include "project/prj_sr_optim.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "foundation/shell_status.h"
#include "gui_engine_views.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_optimize.h"

namespace {

constexpr long kOutputSetting = 10;
// This item is registered without a target, so its value passes through WriteItem and ReadItem as
// a word.
constexpr int32_t kIdFeedSource = 886;
constexpr uint16_t kFeedProgrammed = 1;
constexpr uint16_t kFeedOverride = 2;
constexpr const wchar_t* kFeedProgrammedWord = L"OPTIM_FSPEC";
constexpr const wchar_t* kFeedOverrideWord = L"OPTIM_FOVERRIDE";
constexpr const wchar_t* kFeedComputedWord = L"OPTIM_FCALC";

// All of these share the one word m_outputs. A bit added here reaches the engine only if it is
// also in kOwnedOutputBits or gets a setter call in SetOutputSetting.
constexpr TxPrjFlagKey kOutputBitKeys[] = {
    {L".operation.periodout", 795, 0x40},          {L".operation.tapeout", 796, 0x20}, {L".operation.optim_f", 798, 0x8},
    {L".operation.optim_t", 799, 0x2},             {L".operation.optim_z", 800, 0x4},  {L".operation.optim_nocallmacro", 815, 0x80},
    {L".operation.optim_noautoverify", 816, 0x100},
};
// The output bits this section owns; the engine's other output bits stay as they are. The
// two bits of the optimised program's checks go through their own setters.
constexpr uint32_t kNoCallMacroBit = 0x80, kNoAutoVerifyBit = 0x100;
// The sum is 0x6E. SetOutputSetting takes these bits from m_outputs and leaves the rest of the
// engine's word alone.
constexpr uint32_t kOwnedOutputBits = 0x40 | 0x20 | 0x8 | 0x2 | 0x4;

using Values = CTxPrjSrOptim::Values;
// Names a number by group and index instead of by address, since the table is constant and shared
// while the numbers belong to one section object. Number() turns the pair into a pointer.
struct NumberKey {
    const wchar_t* key;
    int32_t id;
    Values values;
    int index;
};
// The angle keys run downward 90, 60, 30 then upward 30, 60, 90; the engine orders the
// upward ones from 90.
constexpr NumberKey kNumberKeys[] = {
    {L".operation.rmvol_d", 831, Values::Removal, 0},
    {L".operation.rmvol_w", 832, Values::Removal, 1},
    {L".operation.rmvol_f", 833, Values::Removal, 2},
    {L".operation.rmvol_s", 834, Values::Removal, 3},
    {L".operation.rmvol_w2", 835, Values::Removal, 4},
    {L".operation.rmvol_f2", 836, Values::Removal, 5},
    {L".operation.rmvol_maxf", 837, Values::Removal, 6},
    {L".operation.optim_tlmg", 838, Values::Output, 1},
    {L".operation.optim_flutemg", 839, Values::Output, 0},
    {L".operation.optim_retractz", 840, Values::Output, 2},
    {L".operation.optim_maxf", 841, Values::Feed, 0},
    {L".operation.optim_minf", 842, Values::Feed, 1},
    {L".operation.optim_pitchf", 843, Values::Feed, 3},
    {L".operation.optim_pitchf_mpr", 844, Values::LoadPitch, 0},
    {L".operation.optim_mindist", 845, Values::Feed, 4},
    {L".operation.optim_d90", 846, Values::Depth, 6},
    {L".operation.optim_d60", 847, Values::Depth, 7},
    {L".operation.optim_d30", 848, Values::Depth, 8},
    {L".operation.optim_u30", 849, Values::Depth, 11},
    {L".operation.optim_u60", 850, Values::Depth, 10},
    {L".operation.optim_u90", 851, Values::Depth, 9},
    {L".operation.optim_angle", 852, Values::Corner, 0},
    {L".operation.optim_slowcorner", 853, Values::Corner, 3},
    {L".operation.optim_slowbefore", 854, Values::Corner, 1},
    {L".operation.optim_slowafter", 855, Values::Corner, 2},
    {L".operation.optim_airspeed", 856, Values::AirCut, 0},
    {L".operation.optim_nearaircut_dist", 857, Values::AirCut, 2},
    {L".operation.optim_nearaircut_speed", 858, Values::AirCut, 1},
    {L".operation.optim_aprdist", 859, Values::Approach, 2},
    {L".operation.optim_aprslow", 860, Values::Approach, 1},
    {L".operation.optim_stockoverride", 861, Values::MachineTime, 1},
    {L".operation.optim_slowcorner_f", 862, Values::Corner, 4},
    {L".operation.optim_aprslow_f", 863, Values::Approach, 0},
    {L".operation.optim_d90_f", 864, Values::Depth, 0},
    {L".operation.optim_d60_f", 865, Values::Depth, 1},
    {L".operation.optim_d30_f", 866, Values::Depth, 2},
    {L".operation.optim_u30_f", 867, Values::Depth, 5},
    {L".operation.optim_u60_f", 868, Values::Depth, 4},
    {L".operation.optim_u90_f", 869, Values::Depth, 3},
    {L".operation.optim_cornerRange_0", 870, Values::Corner, 5},
    {L".operation.optim_cornerRange_1", 871, Values::Corner, 6},
    {L".operation.optim_cornerRange_2", 872, Values::Corner, 7},
    {L".operation.optim_cornerRange_3", 873, Values::Corner, 8},
    {L".operation.optim_cornerRange_4", 874, Values::Corner, 9},
    {L".operation.optim_corner_o_0", 875, Values::Corner, 10},
    {L".operation.optim_corner_o_1", 876, Values::Corner, 11},
    {L".operation.optim_corner_o_2", 877, Values::Corner, 12},
    {L".operation.optim_corner_o_3", 878, Values::Corner, 13},
    {L".operation.optim_corner_o_4", 879, Values::Corner, 14},
    {L".operation.optim_corner_f_0", 880, Values::Corner, 15},
    {L".operation.optim_corner_f_1", 881, Values::Corner, 16},
    {L".operation.optim_corner_f_2", 882, Values::Corner, 17},
    {L".operation.optim_corner_f_3", 883, Values::Corner, 18},
    {L".operation.optim_corner_f_4", 884, Values::Corner, 19},
    {L".operation.optim_default_f", 885, Values::Feed, 2},
};

} // namespace

// Describes engine settings 11 to 16: the type, the position of the first flag, up to two
// switches, the values and how many there are. For corners, flag 1 is m_optimiseCorners and flag 2
// is m_cornerRate. The pointers lead into this object, so a result must not outlive it. Each count
// must fit both the member array and the order in which the engine keeps the values.
std::array<CTxPrjSrOptim::SettingGroup, 6> CTxPrjSrOptim::SettingGroups()
{
    return {{
        {11, 0, {&m_feedSource, nullptr}, m_feedValues, 5},
        {12, 1, {&m_optimiseDepth, nullptr}, m_depthValues, 12},
        {13, 1, {&m_optimiseCorners, &m_cornerRate}, m_cornerValues, 20},
        {14, 1, {&m_optimiseAirCuts, nullptr}, m_airCutValues, 3},
        {15, 1, {&m_optimiseApproach, nullptr}, m_approachValues, 3},
        {16, 1, {&m_optimiseMachineTime, nullptr}, m_machineTimeOverrides, 2},
    }};
}

// The index is not checked; it has to come from kNumberKeys and lie within the group's array.
// LoadPitch is a single number and ignores it. A group outside the enumeration gives null.
double* CTxPrjSrOptim::Number(Values values, int index)
{
    switch (values) {
    case Values::Output: return &m_outputValues[index];
    case Values::Feed: return &m_feedValues[index];
    case Values::Depth: return &m_depthValues[index];
    case Values::Corner: return &m_cornerValues[index];
    case Values::AirCut: return &m_airCutValues[index];
    case Values::Approach: return &m_approachValues[index];
    case Values::MachineTime: return &m_machineTimeOverrides[index];
    case Values::LoadPitch: return &m_loadPitchPerRevolution;
    case Values::Removal: return &m_removalVolumes[index];
    }
    return nullptr;
}

void CTxPrjSrOptim::RegisterItems()
{
    RegisterSwitches();
    RegisterNumbers();
    RegisterPath(L".operation.cFileName_Opt", 830, &m_loadFile);
    // AddCommand alone sets no target, which is what leads this key to the word conversion in
    // ReadItem and WriteItem.
    AddCommand(L".operation.optim_fs", kIdFeedSource);
}

// The output keys are bits of one 32-bit word, while each of the others has a 16-bit member of its
// own.
void CTxPrjSrOptim::RegisterSwitches()
{
    RegisterFlagBits(kOutputBitKeys, &m_outputs);
    RegisterOnOff(L".operation.optim_a", 801, &m_optimiseDepth);
    RegisterOnOff(L".operation.optim_c", 802, &m_optimiseCorners);
    RegisterOnOff(L".operation.optim_aircut", 803, &m_optimiseAirCuts);
    RegisterOnOff(L".operation.optim_aproach", 804, &m_optimiseApproach);
    RegisterOnOff(L".operation.optim_m", 805, &m_optimiseMachineTime);
    RegisterOnOff(L".operation.ucLoadPerSpin", 826, &m_loadPerSpin);
    RegisterOnOff(L".operation.ucLoadOnlyMax", 827, &m_loadOnlyMax);
    RegisterOnOff(L".operation.ucOptSaveNcDir", 828, &m_saveNcToFolder);
    RegisterOnOff(L".operation.optim_c_rate", 887, &m_cornerRate);
}

// The removal volumes only older files carry; a newer file's are ignored.
void CTxPrjSrOptim::RegisterNumbers()
{
    for (const NumberKey& number : kNumberKeys) {
        const int registration = RegisterDouble(number.key, number.id, Number(number.values, number.index), kPrjSaveAlways);
        // The removal volumes have no engine side: neither GetFromEngine nor SetToEngine touches
        // them, so they hold what a file gave them.
        if (number.values == Values::Removal)
            SetWindow(registration, kPrjLevelType1, kPrjLevelVersion20);
    }
}

void CTxPrjSrOptim::GetFromEngine()
{
    GetOutputSetting();
    GetLoadSettings();
    for (const SettingGroup& group : SettingGroups()) {
        const auto params = PrjGetEngineSetting(group.type);
        // A refused setting skips just its own group; the groups after it are still read.
        if (!params)
            continue;
        // the feed group's first flag is the feed-value mode (0 to 2), not an on/off switch
        for (int at = 0; at < 2; ++at) {
            // Groups with a single switch leave the second entry null. The flag read is flagAt +
            // at, so the feed group reads flag 0 and the other groups start at flag 1.
            if (group.switches[at])
                *group.switches[at] = static_cast<uint16_t>(GuiSimOptimStage{*params}.flag(group.flagAt + at));
        }
        std::copy_n(params->dbls, group.count, group.values);
    }
}

// Takes the whole word, including bits this section does not own; SetOutputSetting filters them on
// the way back. The three numbers are in the engine's order: .operation.optim_flutemg,
// .operation.optim_tlmg, .operation.optim_retractz.
void CTxPrjSrOptim::GetOutputSetting()
{
    if (const auto outputs = PrjGetEngineSetting(kOutputSetting)) {
        m_outputs = static_cast<uint32_t>(GuiSimSwitches{*outputs}.bits());
        std::copy_n(outputs->dbls, 3, m_outputValues);
    }
}

// The output switches and margins go as the whole output setting; the feed and angle
// values through their setters (both forms of the angle values, whatever the feed-value
// mode); the corner, air-cut and approach settings as whole settings; then the machine-time
// switch and override and the cutting-load options.
void CTxPrjSrOptim::SetToEngine()
{
    SetOutputSetting();
    SetFeedValues();
    for (const SettingGroup& group : SettingGroups()) {
        // Settings 11 and 12 have already gone out through SetFeedValues, and 16 follows through
        // the two machine-time setters. A group added with a type outside 13 to 15 needs its own
        // call.
        if (group.type < 13 || group.type > 15)
            continue;
        // The block is fresh rather than read from the engine first, so whatever this loop does
        // not fill in goes out as it was initialised. That suits settings whose switches and
        // values the section holds itself.
        auto params = std::make_unique<tagGUIPackParams>();
        for (int at = 0; at < 2; ++at) {
            if (group.switches[at])
                GuiSimOptimStage{*params}.flag(group.flagAt + at) = static_cast<int16_t>(*group.switches[at]);
        }
        std::copy_n(group.values, group.count, params->dbls);
        guiSetSimSetting(group.type, params.get(), false);
    }
    guiSetOptM(static_cast<int16_t>(m_optimiseMachineTime));
    // Of the two numbers read with setting 16, the second is the one that has a file key and is
    // sent back.
    guiSetOptmtsOverrideS(m_machineTimeOverrides[1]);
    SetLoadSettings();
}

// The two evaluation switches of the analysis, and of its optimised program the feed step
// per revolution, the file name and where it is written.
void CTxPrjSrOptim::GetLoadSettings()
{
    tagGUIPackParams analysis{};
    // The view refers to the block rather than copying it, so it can be made before the call and
    // shows what the call fills in.
    const GuiLoadSettings load{analysis};
    if (guiGetLoadSetting(&analysis) == 0) {
        m_loadPerSpin = (load.word() & kLoadPerSpindleTurn) ? 1 : 0;
        m_loadOnlyMax = (load.word() & kLoadOnlyMaximum) ? 1 : 0;
    }
    // The two requests are independent: if either returns non-zero, its members keep their values
    // and the other is still used.
    auto program = std::make_unique<tagGUIPackParams>();
    if (guiGetLoadOptSetting(program.get()) == 0) {
        m_loadPitchPerRevolution = GuiLoadOptSettings{*program}.feedPitchPerTurn();
        // The length is bounded by the field size, so a name that fills the field without a
        // terminator is not read past its end.
        m_loadFile.assign(GuiLoadOptSettings{*program}.programName(), wcsnlen(GuiLoadOptSettings{*program}.programName(), kGuiPathChars));
        m_saveNcToFolder = GuiLoadOptSettings{*program}.inFolder() ? 1 : 0;
    }
}

// The feed limits of the optimised program that the section does not hold stay the engine's.
void CTxPrjSrOptim::SetLoadSettings()
{
    guiSetLoadPerSpin(static_cast<int16_t>(m_loadPerSpin));
    guiSetLoadOnlyMax(static_cast<int16_t>(m_loadOnlyMax));
    // This pitch is separate from m_feedValues[3], which SetFeedValues sends through
    // guiSetOptfsPitch.
    guiSetOptfsPitch_mpr(m_loadPitchPerRevolution);
    guiSetLoadOptSaveNcDir(static_cast<int16_t>(m_saveNcToFolder));
    guiSetLoadOptFilePath(m_loadFile.c_str());
}

// Index and meaning of m_feedValues must match kNumberKeys: 0 is the maximum, 1 the minimum, 2 the
// default feed, 3 the pitch and 4 the minimum distance.
void CTxPrjSrOptim::SetFeedValues()
{
    constexpr int16_t kForce = 1;
    guiSetOptfsFs(static_cast<int16_t>(m_feedSource));
    guiSetOptfsMax(m_feedValues[0]);
    guiSetOptfsMin(m_feedValues[1]);
    guiSetOptDefaultF(m_feedValues[2]);
    guiSetOptfsPitch(m_feedValues[3]);
    guiSetOptfsDist(m_feedValues[4]);
    // The depth switch is sent here because the loop in SetToEngine passes over setting 12.
    guiSetOptzsOptimA(static_cast<int16_t>(m_optimiseDepth));
    // The array index is also the engine's slot. The calls follow the order of the file keys,
    // downward 90, 60, 30 and then upward 30, 60, 90, so slot 5 (.operation.optim_u30_f) comes
    // before slot 3 (.operation.optim_u90_f).
    for (long slot : {0, 1, 2, 5, 4, 3})
        guiSetOptzsDF(slot, m_depthValues[slot], kForce);
    // The second form of the same six angles lies six slots further on: slot 11 is
    // .operation.optim_u30, the partner of slot 5.
    for (long slot : {6, 7, 8, 11, 10, 9})
        guiSetOptzsD(slot, m_depthValues[slot], kForce);
}

// The output setting is replaced whole: the bits and the tool setting this section does
// not own go back as the engine had them.
void CTxPrjSrOptim::SetOutputSetting()
{
    // Starts from the engine's current setting so that what is not owned survives. If the engine
    // refuses to give it, nothing is sent, not even the two checks at the end.
    auto outputs = PrjGetEngineSetting(kOutputSetting);
    if (!outputs)
        return;
    const uint32_t engineBits = static_cast<uint32_t>(GuiSimSwitches{*outputs}.bits());
    // For example, engine bits 0x109 with m_outputs 0x60: clearing 0x6E leaves 0x101, and adding
    // the owned bits gives 0x161. Bit 0x8 is switched off, while 0x1 and 0x100 stay.
    GuiSimSwitches{*outputs}.bits() = static_cast<int32_t>((engineBits & ~kOwnedOutputBits) | (m_outputs & kOwnedOutputBits));
    std::copy_n(m_outputValues, 3, outputs->dbls);
    guiSetSimSetting(kOutputSetting, outputs.get(), false);
    // The setting just sent still carries the engine's earlier values of these two bits, so their
    // setters have to come after it.
    guiSetOptNoCallMacro((m_outputs & kNoCallMacroBit) ? 1 : 0);
    guiSetOptNoAutoVerify((m_outputs & kNoAutoVerifyBit) ? 1 : 0);
}

// Serves the one item without a target and fails for other ids. Mode 1 becomes OPTIM_FSPEC and
// mode 2 OPTIM_FOVERRIDE; other values give OPTIM_FCALC, though IsWriteItem already turns down
// mode 0.
long CTxPrjSrOptim::WriteItem(int32_t id)
{
    if (id != kIdFeedSource)
        return kShellFailed;
    std::wstring word = m_feedSource == kFeedProgrammed ? kFeedProgrammedWord
                        : m_feedSource == kFeedOverride ? kFeedOverrideWord
                                                        : kFeedComputedWord;
    ExchangeString(0, word);
    return 0;
}

long CTxPrjSrOptim::ReadItem(int32_t id)
{
    if (id != kIdFeedSource)
        return kShellFailed;
    std::wstring word;
    ExchangeString(0, word);
    // The match is exact and case-sensitive. OPTIM_FCALC, an empty text and an unknown word all
    // give mode 0, the computed feed, and the item still counts as read.
    m_feedSource = word == kFeedProgrammedWord ? kFeedProgrammed : word == kFeedOverrideWord ? kFeedOverride : 0;
    return 0;
}

// The computed feed is the default and is not written.
bool CTxPrjSrOptim::IsWriteItem(int32_t id) { return id != kIdFeedSource || m_feedSource != 0; }
