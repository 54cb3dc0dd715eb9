// The project's axis section: rotary-axis centres, initial and reference positions, the
// initial-tool switch and the work coordinate systems, with the older single-point form read.
#include "project/prj_sr_axis.h"

#include "foundation/shell_status.h"
#include "gui_axis_settings.h"
#include "gui_axis_settings_views.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "tx_format.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Item ids.
constexpr int32_t kIdInitialToolFromM = 98;
constexpr int32_t kIdFirstInitialAxis = 99;
constexpr int32_t kIdFirstReference = 126; // reference position 1 of axis 1; 15 ids per reference
constexpr int32_t kIdFirstCentre = 186;
// The entries run in step with kType1PointKeys and the rows of m_type1Points: the two initial
// points first, then the four reference points. A point takes three consecutive ids, so the first
// two fill 92 to 97 and the others 114 to 125.
constexpr int32_t kIdType1Points[] = {92, 95, 114, 117, 120, 123}; // first id of each point
// The three type-1 system blocks join without gaps: 16 systems of ten ids fill 195 to 354, 40 of
// seven fill 355 to 634 and 8 of seven fill 635 to 690, right below kIdType1WorkSystem. One more
// field per system would make ids collide.
constexpr int32_t kIdFirstType1System = 195; // systems 0 to 15, ten keys each
constexpr int32_t kIdFirstType1ShortSystem = 355; // systems 16 to 55, seven keys each
constexpr int32_t kIdFirstType1FixtureSystem = 635; // systems 56 to 63, seven keys each
constexpr int32_t kIdType1WorkSystem = 691; // [0]; [1] to [4] follow
constexpr int32_t kIdLastType1WorkSystem = 695;
constexpr int32_t kIdWorkSystem = 696;
constexpr int32_t kIdOldOffsets = 697;
constexpr int32_t kIdFixture = 698;
constexpr int32_t kIdHeld = 699;
constexpr int32_t kIdFirstCentreDiff = 706;
constexpr int32_t kIdOffsets = 1493;
constexpr int32_t kIdLastType1UvwPoint = 97;
constexpr int32_t kIdLastInitialAxis = 113;
constexpr int32_t kIdLastType1Reference = 125;
constexpr int32_t kIdLastReference = 185;

// What a load met: the older single points, the axis set-up or work systems, per-axis
// positions, and the per-axis offset lines.
constexpr uint32_t kReadType1Points = 0x1;
constexpr uint32_t kReadSetup = 0x2;
constexpr uint32_t kReadAxisPositions = 0x4;
constexpr uint32_t kReadOffsetLines = 0x8;
constexpr int kType1References = 4;


constexpr int kOffsetDigits = 4;
// anyNonZero takes a magnitude up to this as zero, so a residue such as 5e-11 does not make a
// system worth a line in a filtered save.
constexpr double kZero = 1e-10;
// The fixture systems of type-1 files sit 252 places higher in the engine.
constexpr int kFixtureSystemShift = 252;
constexpr int kFirstFixtureSystem = 56;
constexpr int kFixtureSystems = 8;

constexpr const wchar_t* kAxisNames = L"abc";
constexpr const wchar_t* kCoordNames = L"xyz";
constexpr const wchar_t* kType1PointKeys[] = {L".setting.initial_tool_pos", L".setting.initial_tool_uvwpos", L".setting.referencep",
                                              L".setting.referencep2",      L".setting.referencep3",         L".setting.referencep4"};
// The position in this list is both the index into oldOffsets and the distance of the id from the
// system's first value id, so the order must not change.
constexpr const wchar_t* kOldOffsetNames[] = {L"x", L"y", L"z", L"a", L"b", L"c", L"u", L"v", L"w"};
constexpr const wchar_t* kFixtureNames[] = {L"dBaseFx", L"dBaseFy", L"dBaseFz"};

template <size_t N>
bool anyNonZero(const double (&values)[N])
{
    for (const double value : values) {
        if (std::fabs(value) > kZero)
            return true;
    }
    return false;
}

// System 0 is written with zero values.
template <size_t N>
void zeroForSystemZero(bool loading, int32_t system, const double (&values)[N], double (&out)[N])
{
    // The caller exchanges the copy, so saving system 0 puts zeros in the file without clearing
    // the values the section holds. On a load the copy starts from the present values.
    for (size_t i = 0; i < N; ++i)
        out[i] = !loading && system == 0 ? 0.0 : values[i];
}

// The engine's centre block holds A y, A z, B x, B z, C x, C y, A x, B y, C z.
constexpr int kCentreAxis[9] = {0, 0, 1, 1, 2, 2, 0, 1, 2};
// Slot 3 of the engine's block, for example, is axis 1 and coordinate 2, so B z lands in
// m_centres[1][2]. GetFromEngine and SetToEngine both go through this mapping, which keeps the two
// directions in step.
constexpr int kCentreCoord[9] = {1, 2, 0, 2, 0, 1, 0, 1, 2};
double& centreField(double (&centres)[3][3], int at) { return centres[kCentreAxis[at]][kCentreCoord[at]]; }

// Indices read from a file pass this check before they are used on m_systems.
bool validSystem(int32_t index) { return index >= 0 && index < CTxPrjSrAxis::kWorkSystems; }

// Type-1 files numbered the fixture systems "G54.2P01" to "G54.2P08" at 56 to 63.
int32_t engineSystemIndex(int32_t index, const std::wstring& name)
{
    // Number and name must both match: 58 with the name "G54.2P03" becomes 310, while 58 with
    // another name is an ordinary system and stays 58.
    for (int n = 0; n < kFixtureSystems; ++n) {
        if (index == kFirstFixtureSystem + n && name == TxFormatString(L"G54.2P%02d", n + 1))
            return index + kFixtureSystemShift;
    }
    return index;
}

// An empty name is written as "" so that the line keeps its three values.
std::wstring nameToFile(const std::wstring& name) { return name.empty() ? L"\"\"" : name; }

} // namespace

void CTxPrjSrAxis::RegisterItems()
{
    // Init makes the registrations afresh at the start of every load and save, so clearing the
    // markers here keeps those of an earlier load out of ApplyAfterLoad.
    m_loadMarkers = 0;
    RegisterLong(L".setting.initial_tool_fromM", kIdInitialToolFromM, &m_initialToolFromM, kPrjSaveAlways);
    RegisterAxisPositions();
    RegisterCentres();
    RegisterType1Points();
    RegisterType1Systems();
    RegisterWorkSystems();
}

void CTxPrjSrAxis::RegisterAxisPositions()
{
    for (int axis = 0; axis < kAxes; ++axis)
        RegisterDouble(TxFormatString(L".setting.initial_axis%d", axis + 1).c_str(), kIdFirstInitialAxis + axis, &m_axisPositions[axis][0], kPrjSaveUnlessDefault);
    // Column 0 of m_axisPositions is the initial position and the columns from 1 on are the
    // reference positions, hence the start at 1.
    for (int reference = 1; reference < kAxisValues; ++reference) {
        for (int axis = 0; axis < kAxes; ++axis) {
            // Reference 2 of the fourth axis, for example, gets 126 + 15 * 1 + 3 = 144 and the key
            // ".setting.referenc2_axis4". OnItemRead tests for these ids as one range, so they
            // must stay contiguous.
            const int32_t id = kIdFirstReference + kAxes * (reference - 1) + axis;
            RegisterDouble(TxFormatString(L".setting.referenc%d_axis%d", reference, axis + 1).c_str(), id, &m_axisPositions[axis][reference], kPrjSaveUnlessDefault);
        }
    }
}

void CTxPrjSrAxis::RegisterCentres()
{
    for (int axis = 0; axis < 3; ++axis) {
        for (int coord = 0; coord < 3; ++coord) {
            // Ids follow axis and coordinate in plain order, unlike the engine's block: B z is at
            // 3 * 1 + 2 = 5, which gives id 191 for the centre and 711 for its difference.
            const int at = 3 * axis + coord;
            RegisterDouble(TxFormatString(L".setting.%lc_axis_0p.%lc", kAxisNames[axis], kCoordNames[coord]).c_str(), kIdFirstCentre + at, &m_centres[axis][coord], kPrjSaveUnlessDefault);
            const int diff = RegisterDouble(TxFormatString(L".setting.centerdiff_%lc.%lc", kAxisNames[axis], kCoordNames[coord]).c_str(), kIdFirstCentreDiff + at, &m_centreDiffs[axis][coord], kPrjSaveUnlessDefault);
            // The difference keys end with version 2.0. Their members are exchanged with files
            // only; neither GetFromEngine nor SetToEngine touches them.
            SetWindow(diff, kPrjLevelType1, kPrjLevelVersion20);
        }
    }
}

// Registers a key that is read from type-1 files and never written, by the level window 1 to 1 and
// the load-only mark. What it loads is saved again through the keys of the newer forms, if at all.
void CTxPrjSrAxis::RegisterType1Value(const wchar_t* key, int32_t id, double& member)
{
    SetWindow(RegisterDouble(key, id, &member, kPrjSaveUnlessDefault), kPrjLevelType1, kPrjLevelType1, 1);
}

void CTxPrjSrAxis::RegisterType1Name(const wchar_t* key, int32_t id, std::wstring& member)
{
    // The base has no registration helper for strings, so the target entry is filled by hand under
    // the same id as the command; that id is what ties the two together.
    Target(id) = TargetInfo{&member, kPrjTargetString, kPrjFormatPlain, kPrjSaveUnlessDefault, 0, 0};
    SetWindow(AddCommand(key, id), kPrjLevelType1, kPrjLevelType1, 1);
}

void CTxPrjSrAxis::RegisterType1Points()
{
    for (int point = 0; point < 6; ++point) {
        for (int coord = 0; coord < 3; ++coord)
            RegisterType1Value(TxFormatString(L"%ls.%lc", kType1PointKeys[point], kCoordNames[coord]).c_str(), kIdType1Points[point] + coord, m_type1Points[point][coord]);
    }
}

void CTxPrjSrAxis::RegisterType1Systems()
{
    // The system number is a long throughout because the format uses %ld. The returned string is a
    // temporary that lives until the registering call ends, and the registration keeps its key as
    // a string of its own.
    const auto key = [](long system, const wchar_t* field) { return TxFormatString(L".setting.work5xsys%ld.%ls", system, field); };
    for (long system = 0; system < 56; ++system) {
        const bool full = system < 16;
        // The first id holds the name and the values follow it. System 20 starts at 355 + 7 * 4 =
        // 383, with its offsets x to c at 384 to 389.
        const int32_t first = full ? kIdFirstType1System + 10 * static_cast<int32_t>(system) : kIdFirstType1ShortSystem + 7 * static_cast<int32_t>(system - 16);
        // The targets keep the addresses of these members, so a system must not move in memory
        // while the registrations are in use.
        WorkSystem& target = m_systems[system];
        RegisterType1Name(key(system, L"worksysname").c_str(), first, target.name);
        for (int value = 0; value < (full ? kOldOffsets : 6); ++value)
            RegisterType1Value(key(system, kOldOffsetNames[value]).c_str(), first + 1 + value, target.oldOffsets[value]);
    }
    for (long system = kFirstFixtureSystem; system < kFirstFixtureSystem + kFixtureSystems; ++system) {
        const int32_t first = kIdFirstType1FixtureSystem + 7 * static_cast<int32_t>(system - kFirstFixtureSystem);
        // The values go straight to the shifted system, so file system 57 fills m_systems[309]. No
        // name is checked here, unlike in engineSystemIndex, because these keys exist for the
        // fixture systems alone.
        WorkSystem& target = m_systems[system + kFixtureSystemShift];
        RegisterType1Name(key(system, L"worksysname").c_str(), first, target.name);
        for (int value = 0; value < 3; ++value)
            RegisterType1Value(key(system, kFixtureNames[value]).c_str(), first + 1 + value, target.fixture[value]);
        // Values 3 to 5 are a, b and c of the old offsets, not further fixture values. Starting at
        // 3 picks the right names and members and continues the ids after the three fixture
        // values.
        for (int value = 3; value < 6; ++value)
            RegisterType1Value(key(system, kOldOffsetNames[value]).c_str(), first + 1 + value, target.oldOffsets[value]);
    }
}

void CTxPrjSrAxis::RegisterWorkSystems()
{
    // The system lines and their sub-items exist twice: under the type-1 parents and under
    // the current one, with disjoint windows.
    const auto registerSubItems = [this](int32_t parent, int32_t fromLevel, int32_t toLevel) {
        SetCommandAttributes(AddCommand(L".W5SV", kIdOldOffsets), fromLevel, toLevel, 0, parent, 0);
        SetCommandAttributes(AddCommand(L".W5SF", kIdFixture), fromLevel, toLevel, 0, parent, 0);
        SetCommandAttributes(AddCommand(L".W5SA", kIdHeld), fromLevel, toLevel, 0, parent, 0);
    };
    for (int32_t id = kIdType1WorkSystem; id <= kIdLastType1WorkSystem; ++id)
        SetCommandAttributes(AddCommand(TxFormatString(L".setting.WORK5SYS[%ld]", static_cast<long>(id - kIdType1WorkSystem)).c_str(), id), kPrjLevelType1, kPrjLevelType1, 1, -1, 0);
    registerSubItems(kIdType1WorkSystem, kPrjLevelType1, kPrjLevelType1);
    // The key text is the same as that of kIdType1WorkSystem. The windows 1 to 1 and 2 to 3 decide
    // which id a line gets, so they must not overlap.
    SetCommandAttributes(AddCommand(L".setting.WORK5SYS[0]", kIdWorkSystem), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
    registerSubItems(kIdWorkSystem, kPrjLevelVersion20, kPrjLevelNewest);
    // Type-1 files have no such line, so a type-1 load that reads the axis set-up relies on the
    // conversion in ApplyAfterLoad for the per-axis offsets.
    SetCommandAttributes(AddCommand(L".W5OFFSET", kIdOffsets), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
}

// The engine carries the centres, the start-point switch, the axis positions and the work
// coordinate table; a load first takes them from the engine, so that what a file leaves out
// stays as the engine had it. The type-1 points and the held values stay the section's.
void CTxPrjSrAxis::GetFromEngine()
{
    tagGUIPackParams centres{};
    // The view refers to the block rather than copying it, so it can be made before the engine
    // fills the block.
    const GuiAxisCentres c{centres};
    guiGetAxisCenter(&centres);
    for (int at = 0; at < 9; ++at)
        centreField(m_centres, at) = c.value(at);
    m_initialToolFromM = static_cast<int32_t>(guiGetInitialToolFromM());
    for (int axis = 0; axis < kAxes; ++axis) {
        tagGUIPackParams params{};
        // On a negative result the axis keeps the positions the section already held.
        if (guiGetAxisPosSetting(axis, &params) >= 0)
            std::copy(params.dbls, params.dbls + kAxisValues, m_axisPositions[axis]);
    }
    for (int index = 0; index < kWorkSystems; ++index)
        SystemFromEngine(index, m_systems[index]);
}

// Hands back the same set of values that GetFromEngine took. Members that no line of the file
// changed therefore return to the engine as they came.
void CTxPrjSrAxis::SetToEngine()
{
    tagGUIPackParams centres{};
    const GuiAxisCentres c{centres};
    for (int at = 0; at < 9; ++at)
        c.value(at) = centreField(m_centres, at);
    guiSetAxisCenter(&centres);
    guiSetInitialToolFromM(m_initialToolFromM);
    for (int axis = 0; axis < kAxes; ++axis) {
        tagGUIPackParams params{};
        std::copy(m_axisPositions[axis], m_axisPositions[axis] + kAxisValues, params.dbls);
        guiSetAxisPosSetting(axis, &params);
    }
    for (int index = 0; index < kWorkSystems; ++index)
        SystemToEngine(index, m_systems[index]);
}

void CTxPrjSrAxis::SystemFromEngine(int index, WorkSystem& system)
{
    system.name = guiGetWorkCoordName(index);
    tagGUIPackParams params{};
    const GuiWorkCoordOffsets offsets{params};
    guiGetWorkCoordOffset(index, &params);
    std::copy(params.dbls, params.dbls + kAxes, system.offsets);
    // The block is cleared between calls so that no value of the previous call is left in it.
    // Assigning to it keeps the same object, so the offsets view stays valid for the fixture flag
    // further down.
    params = {};
    guiGetWorkCoordOffsetOld(index, &params);
    std::copy(params.dbls, params.dbls + kOldOffsets, system.oldOffsets);
    params = {};
    guiGetWorkCoordFixtureOffset(index, &params);
    system.fixtureFlag = offsets.fixtureFlag();
    std::copy(params.dbls, params.dbls + kOldOffsets, system.fixture);
}

void CTxPrjSrAxis::SystemToEngine(int index, const WorkSystem& system)
{
    guiSetWorkCoordName(index, system.name.c_str());
    tagGUIPackParams params{};
    const GuiWorkCoordOffsets offsets{params};
    std::copy(system.offsets, system.offsets + kAxes, params.dbls);
    guiSetWorkCoordOffset(index, &params);
    params = {};
    std::copy(system.oldOffsets, system.oldOffsets + kOldOffsets, params.dbls);
    guiSetWorkCoordOffsetOld(index, &params);
    params = {};
    // The flag has to be set after the block is cleared and before the call that passes it on.
    offsets.fixtureFlag() = system.fixtureFlag;
    std::copy(system.fixture, system.fixture + kOldOffsets, params.dbls);
    guiSetWorkCoordFixtureOffset(index, &params);
}

int32_t CTxPrjSrAxis::GetItemCount(int32_t id)
{
    // The type-1 lines [1] to [4] carry nothing of their own and are not written.
    return id == kIdType1WorkSystem || id == kIdWorkSystem || id == kIdOffsets ? kWorkSystems : 0;
}

// Null when no valid system line is in force. The sub-line exchanges then do nothing and report
// success, so the sub-lines of a skipped line are passed over without stopping the load.
CTxPrjSrAxis::WorkSystem* CTxPrjSrAxis::CurrentSystem() { return validSystem(m_currentSystem) ? &m_systems[m_currentSystem] : nullptr; }

long CTxPrjSrAxis::ExchangeSystemLine()
{
    if (!m_bLoading) {
        // The instance number of the repeated line is the system index. Keeping it in
        // m_currentSystem lets the sub-lines that follow write the same system.
        m_currentSystem = m_nItemRepeat;
        int32_t count = kWorkSystems;
        std::wstring name = nameToFile(m_systems[m_currentSystem].name);
        ExchangeLong(0, m_currentSystem);
        ExchangeLong(1, count);
        ExchangeString(2, name);
        return 0;
    }
    // Its sub-items must not reach the system of an earlier line.
    m_currentSystem = -1;
    // A line with fewer than three values is accepted but ignored, and with m_currentSystem at -1
    // its sub-lines are ignored too.
    if (GetValueCount() < 3)
        return 0;
    int32_t index = -1;
    std::wstring name;
    ExchangeLong(0, index);
    ExchangeString(2, name);
    // The name must be read first because the translation depends on it. The count in column 1 is
    // written for the file only and is not read back.
    index = engineSystemIndex(index, name);
    if (!validSystem(index)) {
        FailLine(TxFormatString(L"no work coordinate system %d", index));
        return kShellFailed;
    }
    m_currentSystem = index;
    m_systems[index].name = name;
    return 0;
}

long CTxPrjSrAxis::ExchangeOffsetLine()
{
    // On a save the instance number gives the system; on a load column 0 replaces the starting
    // value of index. These lines carry no name, so the index is used as it stands, without the
    // fixture translation.
    if (!m_bLoading)
        m_currentSystem = m_nItemRepeat;
    int32_t index = m_currentSystem;
    ExchangeLong(0, index);
    if (!validSystem(index)) {
        FailLine(TxFormatString(L"no work coordinate system %d", index));
        return kShellFailed;
    }
    m_currentSystem = index;
    // The index is checked before the count, so a short line with a bad index still fails. A short
    // line with a good index is accepted and leaves the offsets as they were; a full one has 16
    // values, the index and 15 axes.
    if (m_bLoading && GetValueCount() < 1 + kAxes)
        return 0;
    WorkSystem& system = m_systems[index];
    double values[kAxes];
    zeroForSystemZero(m_bLoading, index, system.offsets, values);
    for (int axis = 0; axis < kAxes; ++axis)
        ExchangeDouble(1 + axis, values[axis], kOffsetDigits);
    // Copying back on a save would overwrite the offsets of system 0 with the zeros prepared for
    // the file.
    if (m_bLoading)
        std::copy(std::begin(values), std::end(values), system.offsets);
    return 0;
}

long CTxPrjSrAxis::ExchangeOldOffsets()
{
    WorkSystem* system = CurrentSystem();
    // Fewer than nine values leave the old offsets unchanged rather than filling only some of
    // them.
    if (!system || (m_bLoading && GetValueCount() < kOldOffsets))
        return 0;
    double values[kOldOffsets];
    zeroForSystemZero(m_bLoading, m_currentSystem, system->oldOffsets, values);
    for (int i = 0; i < kOldOffsets; ++i)
        ExchangeDouble(i, values[i], kOffsetDigits);
    if (m_bLoading)
        std::copy(std::begin(values), std::end(values), system->oldOffsets);
    return 0;
}

long CTxPrjSrAxis::ExchangeFlagged(int32_t& flag, double (&target)[kOldOffsets])
{
    // The count is checked before the flag is exchanged, so a short line changes neither the flag
    // nor the values.
    if (m_bLoading && GetValueCount() < 1 + kOldOffsets)
        return 0;
    double values[kOldOffsets];
    // The zeroing goes by m_currentSystem, so the flag and target passed in must belong to that
    // system, as ReadItem ensures. The flag of system 0 is written as it is; only its values are
    // zeroed.
    zeroForSystemZero(m_bLoading, m_currentSystem, target, values);
    ExchangeLong(0, flag);
    for (int i = 0; i < kOldOffsets; ++i)
        ExchangeDouble(1 + i, values[i], kOffsetDigits);
    if (m_bLoading)
        std::copy(std::begin(values), std::end(values), target);
    return 0;
}

long CTxPrjSrAxis::WriteItem(int32_t id) { return ReadItem(id); }

// One body for both directions: the exchange operations follow the running operation.
long CTxPrjSrAxis::ReadItem(int32_t id)
{
    switch (id) {
    case kIdType1WorkSystem:
    case kIdWorkSystem:
        return ExchangeSystemLine();
    case kIdOldOffsets:
        return ExchangeOldOffsets();
    case kIdFixture:
    case kIdHeld:
        if (WorkSystem* system = CurrentSystem())
            return id == kIdFixture ? ExchangeFlagged(system->fixtureFlag, system->fixture) : ExchangeFlagged(system->heldFlag, system->held);
        return 0;
    case kIdOffsets:
        return ExchangeOffsetLine();
    default:
        // Only 692 to 695 get past this test. Any other id that arrives here has neither a target
        // nor a case above, and the failure stops the section's exchange.
        if (id <= kIdType1WorkSystem || id > kIdLastType1WorkSystem)
            return kShellFailed;
        // Lines [1] to [4] name no system: their sub-lines must not change the last one.
        m_currentSystem = -1;
        return 0;
    }
}

bool CTxPrjSrAxis::IsWriteItem(int32_t id)
{
    // Sub-lines and single lines are kept without a test; whether a system is written is decided
    // on its parent line.
    if (id != kIdType1WorkSystem && id != kIdWorkSystem && id != kIdOffsets)
        return true;
    // The instance number is used rather than m_currentSystem, which changes only when a line is
    // exchanged and may still name an earlier system.
    if (!validSystem(m_nItemRepeat))
        return false;
    const WorkSystem& system = m_systems[m_nItemRepeat];
    // The per-axis offsets serve the machine model's own axes and are written only while
    // those are switched on; a load without them spreads the offset columns into them.
    if (id == kIdOffsets)
        return guiIsVmActAxis() == 1 && anyNonZero(system.offsets);
    // The name, the fixture flag and the offsets do not make a system worth a line.
    return anyNonZero(system.oldOffsets) || anyNonZero(system.fixture) || system.heldFlag != 0 || anyNonZero(system.held);
}

void CTxPrjSrAxis::OnItemRead(int32_t id, long result)
{
    if (result == 0)
        return;
    // Both ends of a range count, which is why the last ids are constants of their own.
    const auto within = [id](int32_t first, int32_t last) { return id >= first && id <= last; };
    // The points need two ranges because the switch (98) and the initial axis positions (99 to
    // 113) lie between them. A single range from 92 to 125 would mark per-axis positions as older
    // points.
    if (within(kIdType1Points[0], kIdLastType1UvwPoint) || within(kIdType1Points[2], kIdLastType1Reference))
        m_loadMarkers |= kReadType1Points;
    else if (within(kIdFirstInitialAxis, kIdLastInitialAxis) || within(kIdFirstReference, kIdLastReference))
        m_loadMarkers |= kReadAxisPositions;
    else if (id == kIdInitialToolFromM || within(kIdFirstCentre, kIdFirstType1System) ||
             within(kIdType1WorkSystem, kIdWorkSystem))
        m_loadMarkers |= kReadSetup;
    else if (id == kIdOffsets)
        m_loadMarkers |= kReadOffsetLines;
}

long CTxPrjSrAxis::ApplyAfterLoad()
{
    const auto point = [this](int at) { return txpos{m_type1Points[at][0], m_type1Points[at][1], m_type1Points[at][2]}; };
    // Per-axis positions take precedence over the older points when a load met both. One point
    // line is enough to pass on all six points; those the file lacks go with the values the
    // section already held. The points reach the engine directly and m_axisPositions is not
    // updated.
    if ((m_loadMarkers & kReadType1Points) && !(m_loadMarkers & kReadAxisPositions)) {
        guiSetInitAxis(point(0), point(1));
        for (int reference = 0; reference < kType1References; ++reference)
            guiSetReferenceAxis(reference, point(2 + reference));
        // Setting the marker makes a second call skip this step, as the one below does for the
        // conversion.
        m_loadMarkers |= kReadAxisPositions;
    }
    // Applies to newer files as well: a filtered save leaves the offset lines out while the
    // machine model's axes are off, and loading such a file with its set-up lines ends in the
    // conversion.
    if ((m_loadMarkers & kReadSetup) && !(m_loadMarkers & kReadOffsetLines)) {
        guiConvertWorkCoordOffset();
        m_loadMarkers |= kReadOffsetLines;
    }
    return 0;
}
