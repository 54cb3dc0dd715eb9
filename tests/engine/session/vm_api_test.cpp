// The machine-model pages' calls on the example's machine model as a run loads it: the load
// check's message list worded from the engine's table, the model's name and jog steps, and
// the component tree; without a model the library's refusal comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "engine_status_codes.h"
#include "gui_engine.h"
#include "mchdef/mch_definition.h"
#include "engine/core/engine_fixture.h"
#include "motion/axis_values.h"
#include "plat_draw_surface.h"
#include "sl_matrix.h"
#include "sl_view.h"
#include "gui_files.h"
#include "gui_vm.h"
#include "gui_vm_views.h"
#include "kinematics/kin_path_record.h"
#include "support/scratch_folder.h"
#include "motion/vm_history.h"
#include "motion/vm_link.h"
#include "support/machine_collision_switch.h"
#include "tools/tool_files.h"
#include "vml_machine.h"

namespace {

std::wstring examplePath(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

class VmApi : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(setMachineCollisionSwitch(true), 0); // as a run's load switches it on
        ASSERT_GE(vmLoadModel(examplePath("mill3.msf").c_str()), 0);
    }
    void TearDown() override
    {
        guiClearVmErrList();
        vmUnloadModel();
        EngineTest::TearDown();
    }
};

TEST_F(VmApi, TheLoadCheckListsTheModelsMessagesWordedByTheEngine)
{
    tagGUIPackParams params{};
    EXPECT_EQ(guiInitVmErrCheck(nullptr), -1);
    ASSERT_EQ(guiInitVmErrCheck(&params), 0);
    EXPECT_EQ(std::wstring(params.texts[0]), L"MILL3 vertical mill");
    EXPECT_EQ(params.ints[0], 3);
    EXPECT_GT(params.ints[1], 0);
    EXPECT_EQ(guiCheckVmModified(), 0);
    const long added = guiAddVmComp(2);
    ASSERT_GT(added, 0);
    EXPECT_EQ(guiCheckVmModified(), 1);
    // an axis that moves no component is an error of the check
    long member = 0;
    ASSERT_EQ(vmlGetAxisComponet(vmModelNumber(), 0, 0, &member, nullptr), 1);
    ASSERT_EQ(guiDeleteMoveAxisComp(0, member), 0);
    const long listed = guiVmErrCheck();
    ASSERT_GE(listed, 1);
    EXPECT_EQ(guiGetVmErrListCount(0), listed);
    // the model's -22502 (axis without a member) is a warning of the engine's table
    EXPECT_GE(guiGetVmErrListCount(1), 1);
    EXPECT_LE(guiGetVmErrListCount(1) + guiGetVmErrListCount(2), listed);
    for (long n = 0; n < listed; ++n) {
        const tagGUIVmErrCheckMess* m = guiGetVmErrList(n);
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->text[0], 0) << n;
        EXPECT_EQ(m->next, guiGetVmErrList(n + 1)) << n;
        if (m->code == kVmlErrAxisNoMember) {
            EXPECT_EQ(m->kind, 1);
            EXPECT_EQ(std::wstring(m->text).find(L"VmErrCheckList"), std::wstring::npos);
        }
    }
    EXPECT_EQ(guiGetVmErrList(listed), nullptr);
    EXPECT_EQ(guiGetVmErrList(-1), nullptr);
    EXPECT_EQ(guiClearVmErrList(), 0);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    EXPECT_EQ(guiDeleteVmComp(added), 0);
}

TEST_F(VmApi, PropertiesGoToTheModelOrStayInTheEngine)
{
    const struct {
        const wchar_t* text;
        long id;
        long result;
    } cases[] = {{nullptr, 101, -1}, {L"MILL3 renamed", 101, 0}, {L"12.5", 104, 0}, {L"7.5", 105, 0}, {L"9", 107, 0}, {L"9", 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(guiSetVmProperty(c.text, c.id), c.result) << c.id;
    wchar_t name[256] = {};
    ASSERT_EQ(vmlGetMchName(vmModelNumber(), name), 0);
    EXPECT_EQ(std::wstring(name), L"MILL3 renamed");
    EXPECT_EQ(vmJogSteps().linear, 12.5);
    EXPECT_EQ(vmJogSteps().rotary, 7.5);
    EXPECT_EQ(guiSetVmCompProperty(1, nullptr, 4), -1);
    EXPECT_EQ(guiSetVmCompProperty(1, L"plinth", 4), 0);
    EXPECT_EQ(guiSetMoveAxisProperty(1, nullptr, 1), -1);
}

// The moving-axis list carries each axis's stroke-limit switch as the model holds it, and an
// edit of the switch on the axis page reaches the list and the engine's copy at once.
TEST_F(VmApi, TheMovingAxisListCarriesTheStrokeLimitSwitchTheAxisPageSets)
{
    tagGUIVmMoveAxisList list{};
    ASSERT_EQ(guiGetMoveAxisList(&list), 0);
    for (int axis = 0; axis < 3; ++axis) {
        tagGUIVmMoveAxisProperty property{};
        ASSERT_EQ(guiGetMoveAxisProperty(axis, &property), 0);
        EXPECT_EQ(list.limitOn[axis], property.limitOn) << axis;
    }
    const struct {
        const wchar_t* text;
        int16_t limitOn;
    } edits[] = {{L"0", 0}, {L"1", 1}};
    for (const auto& e : edits) {
        ASSERT_EQ(guiSetMoveAxisProperty(0, e.text, 301), 0);
        EXPECT_EQ(vmAxisFlags()[0], e.limitOn) << "the engine's copy after the edit";
        ASSERT_EQ(guiGetMoveAxisList(&list), 0);
        EXPECT_EQ(list.limitOn[0], e.limitOn);
    }
}

// The further axis slots as the model holds them: a turntable the model names as its first
// special axis shows its direction and the angle the run turned it to, and the engine's
// further values follow the model (the machine file numbers special axes from 100). Without a record or a model the list is refused.
TEST_F(VmApi, TheFurtherAxisListShowsTheSpecialAxesWhereTheModelStands)
{
    tagGUIVmSpecMoveAxisList list{};
    EXPECT_EQ(guiGetSpecMoveAxisList(nullptr), -1);
    const std::string model = readBytes(examplePath("mill3.msf")) +
                              "\r\nSPAXIS_START 100\r\nAXIS_MOVE +C_AXIS\r\nAXIS_COMP 1\r\nSPAXIS_END\r\n";
    ASSERT_GE(vmLoadModel(writeFile(model, L"msf-").c_str()), 0);
    vmTurnFurtherAxis(0, 30.0, kLocationMachineReport);
    axisValues().furtherCurrent[0] = 0.0; // the engine's copy lost, the model keeps the turn
    ASSERT_EQ(guiGetSpecMoveAxisList(&list), 0);
    EXPECT_EQ(list.directions[0], 11) << "+C_AXIS";
    EXPECT_DOUBLE_EQ(list.values[0], 30.0);
    EXPECT_DOUBLE_EQ(axisValues().furtherCurrent[0], 30.0);
    EXPECT_EQ(list.directions[1], 0) << "a slot the model has no axis for";
    vmUnloadModel();
    EXPECT_EQ(guiGetSpecMoveAxisList(&list), -1);
}

// The engine started for the machine-model manager alone: its manager mode, no machine
// definition behind the model, a log named by the work folder and the start's date and time
// (yyyymmddhhmmss); a model loads and edits there, and the end takes it down with the
// engine. A simulation start after it leaves manager mode.
TEST(VmManagerStart, TheManagerStartsTheEngineForTheModelAlone)
{
    const TempFolder folder{"vm-manager-"};
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    ASSERT_EQ(guiInitParamFields(params), 0);
    guiSetAppDataPath(folder.folder().c_str());
    guiStartVmManager();
    EXPECT_EQ(engState().machineModelManagerMode, 1);
    EXPECT_EQ(engState().definitionLoadSerial, 10);
    const std::wstring log = msgLogFileName();
    const std::wstring stem = log.substr(0, log.size() - 4);
    EXPECT_EQ(log.substr(log.size() - 4), L".log");
    EXPECT_EQ(stem.substr(0, engState().engWorkFolder.size()), engState().engWorkFolder);
    EXPECT_EQ(stem.size() - engState().engWorkFolder.size(), 14u) << platToUtf8(log);
    ASSERT_GE(guiVmLoad(examplePath("mill3.msf").c_str()), 0);
    EXPECT_EQ(guiGetCurVmCompID(), 0);
    guiEndVmManager();
    EXPECT_EQ(vmModelNumber(), -1);
    ASSERT_EQ(startEngineIn(folder.folder()), 0);
    EXPECT_EQ(engState().machineModelManagerMode, 0);
    guiTermDll();
}

// Set-up parts hung by hand at the model's set-up points: the work side's test cylinder and
// a part under it, a tool-side part from its STL file, each named after its side, unit and
// slot; they come off one by one or a side's unit at once.
TEST_F(VmApi, DebugSetUpPartsHangAtTheSetUpPointsAndComeOffAgain)
{
    const long model = vmModelNumber();
    const auto named = [model](long id) {
        wchar_t name[256] = L"";
        const long comp = vmlGetSpecCompID(model, id);
        return comp >= 0 && vmlGetCompName(model, comp, name) == 0 ? std::wstring(name) : std::wstring(L"(none)");
    };
    const std::wstring stl = writeFile("solid t\nfacet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 10 0\n"
                                       "vertex 10 0 0\nendloop\nendfacet\nfacet normal 0 0 1\nouter loop\n"
                                       "vertex 0 0 5\nvertex 10 0 5\nvertex 0 10 5\nendloop\nendfacet\nendsolid t\n",
                                       L"stl-");
    struct Part {
        int32_t side, id, carrier;
        const wchar_t* file;
        long result;
        const wchar_t* name;
    };
    const Part parts[] = {
        {kGuiVmDebugWorkSide, 5000, -1, L"", 0, L"SpecComp_1_0_0"},
        {kGuiVmDebugWorkSide, 5001, 5000, L"", 0, L"SpecComp_1_0_0"},
        {kGuiVmDebugToolSide, 5002, -1, stl.c_str(), 0, L"SpecComp_0_0_0"},
        {kGuiVmDebugToolSide, 5003, -1, L"/nowhere/part.stl", kEngErrRead, L"(none)"},
    };
    EXPECT_EQ(guiAttachDebugSpecComp(nullptr), -1);
    for (const Part& p : parts) {
        tagGUIPackParams block{};
        const GuiVmDebugPart part{block};
        part.side() = p.side;
        part.id() = p.id;
        part.carrier() = p.carrier;
        std::wcsncpy(part.file(), p.file, kGuiPathChars - 1);
        part.angles()[2] = 90.0;
        const long result = p.carrier < 0 ? guiAttachDebugSpecComp(&block) : guiAttachDebugChildSpecComp(&block);
        EXPECT_EQ(result, p.result) << p.id;
        EXPECT_EQ(named(p.id), p.name) << p.id;
    }
    EXPECT_EQ(guiDettachDebugSpecComp(5002), 0);
    EXPECT_EQ(named(5002), L"(none)");
    tagGUIPackParams workSide{};
    GuiVmDebugPart{workSide}.side() = kGuiVmDebugWorkSide;
    EXPECT_EQ(guiDettachDebugAllSpecComp(&workSide), 0);
    EXPECT_EQ(named(5000), L"(none)");
    EXPECT_EQ(named(5001), L"(none)");
}

// The property pages read back what their edits wrote: the machine's block and the current
// component's record, whose machine positions follow a jog.
TEST_F(VmApi, ThePropertyPagesReadBackTheModelAndTheCurrentComponent)
{
    EXPECT_EQ(guiGetVmProperty(nullptr), -1);
    EXPECT_EQ(guiGetVmCompProperty(nullptr), -1);
    EXPECT_EQ(guiGetVmCompMchPos(nullptr), -1);
    for (const auto& [text, id] : std::initializer_list<std::pair<const wchar_t*, long>>{
             {L"MILL3 renamed", 101}, {L"0.4", 102}, {L"2", 103}, {L"12.5", 104}, {L"7.5", 105}, {L"30", 106}})
        ASSERT_EQ(guiSetVmProperty(text, id), 0) << id;
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetVmProperty(&block), 0);
    EXPECT_EQ(std::wstring(block.texts[0]), L"MILL3 renamed");
    EXPECT_EQ(block.flags[0], 1) << "the run's model checks collisions";
    EXPECT_EQ(block.flags[1], 2);
    EXPECT_DOUBLE_EQ(block.dbls[0], 0.4);
    EXPECT_DOUBLE_EQ(block.dbls[1], 12.5);
    EXPECT_DOUBLE_EQ(block.dbls[2], 7.5);
    EXPECT_EQ(block.ints[0], 30);

    constexpr long kHead = 5;
    ASSERT_EQ(guiSetCurVmCompID(kHead), 0);
    ASSERT_EQ(guiSetVmCompProperty(kHead, L"255", 5), 0);
    ASSERT_EQ(guiSetVmCompProperty(kHead, L"00", 22), 0);
    tagGUIVmCompProperty record{};
    ASSERT_EQ(guiGetVmCompProperty(&record), 0);
    EXPECT_EQ(record.id, kHead);
    EXPECT_EQ(record.parent, 0) << "under the root";
    EXPECT_EQ(record.specialKind, 0);
    EXPECT_EQ(record.colour, 0xFFu) << "red in the low byte";
    EXPECT_EQ(record.shown, 1);
    EXPECT_EQ(record.checked, 0);
    EXPECT_EQ(std::wstring(record.name), L"head");
    EXPECT_EQ(record.second[0], 0);
    EXPECT_DOUBLE_EQ(record.offset[1], 150);
    EXPECT_DOUBLE_EQ(record.offset[2], 350);
    EXPECT_EQ(record.setupKind, 2) << "the head carries the tool-side set-up point";
    EXPECT_NEAR(record.machinePosition.z - record.setupPosition.z, 150, 1e-9);

    // A jog of the head's axis moves the machine positions; the rest of the record stays.
    long axis = -1;
    for (long a = 0; a < 15 && axis < 0; ++a) {
        long member = 0;
        if (vmlGetAxisComponet(vmModelNumber(), a, 0, &member, nullptr) == 1 && member == kHead)
            axis = a;
    }
    ASSERT_GE(axis, 0);
    const txpos before = record.machinePosition;
    ASSERT_GE(guiVmJogMove(axis, 1), 0);
    record.colour = 7;
    ASSERT_EQ(guiGetVmCompMchPos(&record), 0);
    const double moved = std::fabs(record.machinePosition.x - before.x) + std::fabs(record.machinePosition.y - before.y) +
                         std::fabs(record.machinePosition.z - before.z);
    EXPECT_NEAR(moved, 12.5, 1e-9);
    EXPECT_EQ(record.colour, 7u);
    EXPECT_NEAR(record.machinePosition.z - record.setupPosition.z, 150, 1e-9);

    ASSERT_EQ(guiSetCurVmCompID(4242), 0);
    EXPECT_LT(guiGetVmCompProperty(&record), 0) << "no such component";
}

// The set-up carriers of the example mill: the head carries the tool side, the table the
// work side; finding one makes it the current component.
TEST_F(VmApi, TheSetUpCarriersAreFoundByKindAndGroup)
{
    constexpr long kHead = 5, kTable = 3;
    EXPECT_GE(guiGetVmCompSetSpecCnt(kHead), 1);
    EXPECT_EQ(guiGetVmCompSetSpecCnt(1), 0) << "the base carries none";
    EXPECT_EQ(guiGetSetSpecCompID(2, 0), -1);
    const struct {
        long kind, carrier;
    } carriers[] = {{0, kHead}, {1, kTable}};
    for (const auto& c : carriers) {
        EXPECT_EQ(guiGetSetSpecCompID(c.kind, 0), c.carrier) << c.kind;
        EXPECT_EQ(guiGetCurVmCompID(), c.carrier) << c.kind;
    }
    EXPECT_EQ(guiGetVmGroupEntryCompID(0x20000000, 0), kHead);
    EXPECT_EQ(guiGetVmGroupEntryCompID(0x10000000, 0), kTable);
    EXPECT_EQ(guiGetVmGroupEntryCompID(0x20000000, 12), vmlGetGroupEntryCompID(vmModelNumber(), 0x20000000, 12))
        << "the library's refusal";
    bool tool = false, work = false;
    for (long group = 0;; ++group) {
        long top = 0, kind = -9;
        if (guiGetVmGroupEntryInfo(group, &top, &kind) != 0)
            break;
        tool = tool || (top == kHead && kind == 0);
        work = work || (top == kTable && kind == 1);
    }
    EXPECT_TRUE(tool);
    EXPECT_TRUE(work);
}

TEST_F(VmApi, WithoutAModelTheLibraryRefusesAndAFailedAddIsReported)
{
    vmUnloadModel();
    int32_t seen = -1;
    messageCodesAfter(seen);
    EXPECT_LT(guiAddVmComp(1), 0);
    EXPECT_EQ(messageCodesAfter(seen), std::vector<long>{-3202});
    EXPECT_EQ(guiCheckVmModified(), 0);
    EXPECT_LT(guiVmErrCheck(), 0);
    EXPECT_LT(guiMoveVmComp(2, 1), 0);
}

TEST_F(VmApi, ShapesAxisMembersAndColourGroupsReachTheModel)
{
    const long model = vmModelNumber();
    const long added = guiAddVmComp(2);
    ASSERT_GT(added, 0);
    // a box of 10 x 20 x 30; a box without a width is refused and names the component
    tagGUIPackParams params{};
    params.ints[0] = 8451;
    params.dbls[0] = 10, params.dbls[1] = 20, params.dbls[4] = 30;
    EXPECT_EQ(guiSetVmCompShape(added, nullptr), -1);
    ASSERT_EQ(guiSetVmCompShape(added, &params), 0);
    long code = 0;
    double values[13] = {};
    wchar_t file[260] = {};
    ASSERT_EQ(vmlGetCompShapeProperty(model, added, &code, values, file), 0);
    EXPECT_EQ(code, 8451);
    EXPECT_EQ(values[4], 30.0);
    params.dbls[0] = 0;
    EXPECT_NE(guiSetVmCompShape(added, &params), 0);
    EXPECT_EQ(msgDetailText(), L"Component ID " + std::to_wstring(added));
    ASSERT_EQ(vmlGetCompShapeProperty(model, added, &code, values, file), 0);
    EXPECT_EQ(values[0], 10.0); // the model keeps the shape it has

    // the new component joins axis 0's members at its pivot
    tagGUIVmMoveAxisComp member{static_cast<int32_t>(added), txpos{1, 2, 3}, {}};
    EXPECT_EQ(guiSetMoveAxisComp(0, nullptr), -1);
    ASSERT_EQ(guiSetMoveAxisComp(0, &member), 0);
    bool listed = false;
    for (long i = 0;; ++i) {
        long id = 0;
        txpos pivot{};
        if (vmlGetAxisComponet(model, 0, i, &id, &pivot) != 1)
            break;
        listed = listed || (id == added && pivot.y == 2.0);
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(guiSetShowMoveAxis(1), 0);
    EXPECT_LT(guiSetShowMoveAxis(99), 0);

    // each entry goes to its own group: works, jigs, then tools, holders and attachments
    tagGUIVmSameGrpCol groups{};
    groups.entries[1][0] = 7, groups.counts[1] = 1;                                        // work 1
    groups.entries[5][0] = 8, groups.entries[5][1] = 9, groups.counts[5] = 2;              // jig 1
    groups.entries[8 + 11][0] = 10, groups.counts[8 + 11] = 1;                             // tool 11
    groups.entries[20 + 3][0] = 11, groups.counts[20 + 3] = 1;                             // holder 3
    groups.entries[32 + 0][0] = 12, groups.counts[32 + 0] = 1;                             // attachment 0
    ASSERT_EQ(guiSetVmSameCol(&groups), 0);
    const struct {
        long kind, index;
        int32_t first, count;
    } stored[] = {{0x80000000L, 1, 7, 1},  {0x40000000L, 1, 8, 2},  {0x08000000L, 11, 10, 1},
                  {0x04000000L, 3, 11, 1}, {0x02000000L, 0, 12, 1}, {0x80000000L, 0, 0, 0}};
    for (const auto& c : stored) {
        tagVmSameGrpCol out{};
        vmlGetSameGrpCol(model, c.kind, c.index, &out);
        EXPECT_EQ(out.count, c.count) << std::hex << c.kind << " " << c.index;
        if (c.count > 0) {
            EXPECT_EQ(out.ids[0], c.first) << std::hex << c.kind << " " << c.index;
        }
    }
}

// The property pages read back what the model holds: shapes, axis members and properties,
// the direction vocabulary and the colour groups the setters gave.
TEST_F(VmApi, ThePagesReadBackShapesAxesAndColourGroups)
{
    const long added = guiAddVmComp(2);
    ASSERT_GT(added, 0);
    tagGUIPackParams params{};
    params.ints[0] = 8451;
    params.dbls[0] = 10, params.dbls[1] = 20, params.dbls[4] = 30;
    ASSERT_EQ(guiSetVmCompShape(added, &params), 0);
    ASSERT_EQ(guiSetCurVmCompID(added), 0);
    tagGUIPackParams shape{};
    EXPECT_EQ(guiGetVmCompShape(nullptr), -1);
    ASSERT_EQ(guiGetVmCompShape(&shape), 0);
    EXPECT_EQ(shape.ints[0], 8451);
    EXPECT_EQ(shape.dbls[4], 30.0);
    EXPECT_EQ(shape.leadInts[0], 1);
    EXPECT_EQ(shape.leadInts[2], 13);
    EXPECT_EQ(shape.leadInts[4], 1);

    // axis 0 (X) moves the table: its first member by name, then nothing
    tagGUIVmMoveAxisComp member{};
    EXPECT_EQ(guiGetMoveAxisComp(0, nullptr, 0), -1);
    ASSERT_EQ(guiGetMoveAxisComp(0, &member, 0), 1);
    wchar_t name[64] = {};
    ASSERT_EQ(guiGetVmCompName(member.component, name), 0);
    EXPECT_EQ(std::wstring(member.name), name);
    EXPECT_EQ(guiGetMoveAxisComp(0, &member, 99), 0);
    EXPECT_LT(guiGetMoveAxisComp(15, &member, 0), 0);
    tagGUIVmMoveAxisProperty axis{};
    EXPECT_EQ(guiGetMoveAxisProperty(0, nullptr), -1);
    ASSERT_EQ(guiGetMoveAxisProperty(0, &axis), 0);
    EXPECT_EQ(axis.direction, 1); // +X_AXIS
    EXPECT_EQ(axis.lower, -300.0);
    EXPECT_EQ(axis.upper, 300.0);
    EXPECT_EQ(axis.limitOn, 1);
    EXPECT_EQ(std::wstring(axis.name), L"X");
    EXPECT_LT(guiGetMoveAxisProperty(15, &axis), 0);

    tagGUIPackParams directions{};
    EXPECT_EQ(guiGetMoveDirType(nullptr), -1);
    ASSERT_EQ(guiGetMoveDirType(&directions), 0);
    EXPECT_EQ(directions.leadInts[0], 13);
    EXPECT_EQ(directions.leadInts[3], 13);
    EXPECT_EQ(directions.leadInts[5], 13);
    EXPECT_EQ(std::wstring(directions.texts[0]), L"NO_MOVE");
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(directions.flags[k], directions.ints[k] >= 7 ? 1 : 0) << k;

    wchar_t addresses[15][8];
    addresses[3][0] = L'x';
    ASSERT_EQ(guiGetVmAxisAddr(addresses), 0);
    EXPECT_EQ(addresses[3][0], L'\0');
    EXPECT_EQ(guiGetVmAxisAddr(nullptr), -1);

    tagGUIVmSameGrpCol groups{};
    groups.entries[5][0] = 8, groups.entries[5][1] = 9, groups.counts[5] = 2;  // jig 1
    groups.entries[20 + 3][0] = 11, groups.counts[20 + 3] = 1;                 // holder 3
    ASSERT_EQ(guiSetVmSameCol(&groups), 0);
    tagGUIVmSameGrpCol back{};
    back.entries[0][0] = 99, back.counts[0] = 1; // work 0 holds nothing: cleared
    ASSERT_EQ(guiGetVmSameCol(&back), 0);
    EXPECT_EQ(back.counts[5], 2);
    EXPECT_EQ(back.entries[5][1], 9);
    EXPECT_EQ(back.counts[23], 1);
    EXPECT_EQ(back.entries[23][0], 11);
    EXPECT_EQ(back.counts[0], 0);
    EXPECT_EQ(back.entries[0][0], 0);
    EXPECT_EQ(guiGetVmSameCol(nullptr), 0);
}

TEST_F(VmApi, CollisionSettingsWaitForApplyAndTheReplayCountIsBounded)
{
    CVmSettingParam p;
    EXPECT_EQ(p.GetMaxReplayCount(), 50);
    const struct {
        long given, stored;
    } counts[] = {{-5, 1}, {80, 50}, {0, 0}, {7, 7}, {50, 50}};
    for (const auto& c : counts)
        EXPECT_EQ(p.SetReplayCount(c.given), c.stored) << c.given;
    vmReplaySettings() = {};
    p.SetReplay(1);
    p.Apply(CVmSettingParam::kReplay);
    EXPECT_EQ(p.GetReplay(), 1);
    EXPECT_EQ(p.GetReplayCount(), 0) << "the count was not in the mask";
    p.Apply(CVmSettingParam::kReplay | CVmSettingParam::kReplayCount);
    EXPECT_EQ(p.GetReplayCount(), 50);

    const long general = vmlGetGeneralSetting();
    p.SetAllColCheck(1);
    p.Apply(CVmSettingParam::kAllColCheck);
    EXPECT_EQ(p.GetAllColCheck(), 1);
    p.SetAllColCheck(0);
    p.Apply(~0L);
    EXPECT_EQ(p.GetAllColCheck(), 0);
    vmlSetGeneralSetting(general);

    // Switching the replay off empties the history.
    vmHistory().Add(CVmMotion{}, 1);
    p.SetReplay(0);
    p.Apply(CVmSettingParam::kReplay);
    EXPECT_EQ(vmHistory().EntryCount(), 0u);
    vmReplaySettings() = {};
}

std::vector<std::wstring> details(long code)
{
    std::vector<std::wstring> found;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        if (m->msg.code == code)
            found.push_back(m->msg.detail);
    return found;
}

double modelAxis(long axis)
{
    double v = 0;
    vmlGetAxisValue(vmModelNumber(), axis, &v);
    return v;
}

// What a model message is about: the component by name (its number when it has none), the
// axis counted from 1, the machine file's line with its number.
TEST_F(VmApi, EachMessageNamesItsSubject)
{
    struct Case {
        long kind, index;
        const wchar_t* text;
        long result;
        const wchar_t* subject;
    };
    const Case cases[] = {
        {1, 5, L"", 1, L"head"},
        {1, 77, L"", 1, L"CompID : 77"},
        {2, 0, L"", 1, L"AxisNo : 1"},
        {4, 12, L"COMP_END", 1, L"COMP_END [ Line : 12 ]"},
        {0, 3, L"ignored", 0, L""},
    };
    for (const Case& c : cases) {
        tagVmErrList error{};
        error.code = -22502;
        error.kind = c.kind;
        error.index = c.index;
        std::wcsncpy(error.text, c.text, 259);
        wchar_t out[256] = L"x";
        EXPECT_EQ(vmErrSubjectText(&error, out, 256), c.result) << c.kind;
        EXPECT_EQ(std::wstring(out), c.subject) << c.kind;
    }
    wchar_t out[8];
    EXPECT_EQ(vmErrSubjectText(nullptr, out, 8), -1);

    // the load check lists an axis without a member under its number
    long member = 0;
    ASSERT_EQ(vmlGetAxisComponet(vmModelNumber(), 0, 0, &member, nullptr), 1);
    ASSERT_EQ(guiDeleteMoveAxisComp(0, member), 0);
    ASSERT_GE(guiVmErrCheck(), 1);
    bool listed = false;
    for (const tagGUIVmErrCheckMess* m = guiGetVmErrList(0); m; m = m->next)
        if (m->code == kVmlErrAxisNoMember && std::wstring(m->detail) == L" ==> AxisNo : 1")
            listed = true;
    EXPECT_TRUE(listed);
}

// A machine file the model refuses: the load answers the file's own reason, reported with
// the line it names, before the refusal of the file.
TEST_F(VmApi, ARefusedLoadReportsTheLineItStoppedAt)
{
    const std::string text = "MSFVER 2.0\r\nCOMP_START\r\n COMP_ID 1\r\n PARENT_ID ROOT\r\nCOMP_END\r\n"
                             "COMP_START\r\n COMP_ID 2\r\n PARENT_ID 1\r\nCOMP_END\r\n"
                             "COMP_START\r\n COMP_ID 3\r\nCOMP_END\r\n";
    msgRebuildFilteredList(0);
    EXPECT_EQ(guiVmLoad(writeFile(text, L"msf-").c_str()), -23005);
    EXPECT_EQ(vmModelNumber(), -1);
    std::vector<long> codes;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next) {
        codes.push_back(m->msg.code);
        if (m->msg.code == kVmlErrCompIncomplete) {
            EXPECT_EQ(std::wstring(m->msg.detail), L"COMP_END [ Line : 12 ]");
            EXPECT_EQ(m->msg.location, 0x2000188);
        }
    }
    EXPECT_EQ(codes, (std::vector<long>{-23005, -1992}));
    // a file that is not there has no reason of its own: the earlier one is not repeated
    msgRebuildFilteredList(0);
    EXPECT_LT(guiVmLoad((tempFolder_ + L"none.msf").c_str()), 0);
    EXPECT_TRUE(details(-23005).empty());
    EXPECT_EQ(details(-1992).size(), 1u);
}

TEST_F(VmApi, JogsAndManualMovesMoveTheModelAndTheFirstOneIsRestored)
{
    EXPECT_EQ(guiIsSpecComp(1000), 1);
    EXPECT_EQ(guiIsSpecComp(999), 0);
    EXPECT_EQ(guiVmJogMove(15, 1), -1);
    ASSERT_EQ(guiSetVmProperty(L"10", 104), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    ASSERT_EQ(guiVmJogMove(0, 1), 0);
    ASSERT_EQ(guiVmJogMove(0, 1), 0);
    EXPECT_NEAR(modelAxis(0), 20.0, 1e-9);
    EXPECT_EQ(guiVmIsManualMoved(), 1);
    ASSERT_EQ(guiVmJogMove(0, -1), 0);
    EXPECT_NEAR(modelAxis(0), 10.0, 1e-9);
    ASSERT_EQ(guiVmJogMove(1, 1), 0);
    ASSERT_EQ(guiVmJogMove(1, 0), 0);
    EXPECT_NEAR(modelAxis(1), 0.0, 1e-9) << "direction 0 sets the axis to 0";
    // Back to where the run stood before the first jog, not the second.
    ASSERT_EQ(guiLoadVmAxisVal(), 0);
    EXPECT_EQ(guiVmIsManualMoved(), 0);
    EXPECT_NEAR(modelAxis(0), 0.0, 1e-9);
    EXPECT_NEAR(axisValues().current[0], 0.0, 1e-9);
    EXPECT_EQ(guiLoadVmAxisVal(), 0) << "nothing to restore";

    // Past the X stroke: reported without a block text; the head into the table: a collision.
    msgRebuildFilteredList(0);
    double values[15] = {};
    values[0] = 400;
    guiVmManualMove(values, nullptr);
    const auto strokes = details(kMsgAxisBeyondStroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0], L"[AxisNo : 1]");
    values[0] = 0;
    values[2] = -400;
    msgRebuildFilteredList(0);
    EXPECT_EQ(guiSetVmAxisVal(values, nullptr, 1), 0);
    EXPECT_TRUE(details(kMsgMachineCollision).empty()) << "a move by hand has no block";
    EXPECT_FALSE(details(kMsgMachineCollisionManual).empty());
    guiLoadVmAxisVal();
}

TEST_F(VmApi, NamesTheCurrentComponentAndTheSavedFileOfTheModel)
{
    wchar_t name[256] = {};
    ASSERT_EQ(guiGetVmMachineName(name), 0);
    EXPECT_EQ(std::wstring(name), L"MILL3 vertical mill");
    ASSERT_EQ(guiGetVmCompName(5, name), 0);
    EXPECT_EQ(std::wstring(name), L"head");
    EXPECT_EQ(guiGetCurVmCompID(), 0);
    ASSERT_EQ(guiSetCurVmCompID(3), 0);
    EXPECT_EQ(guiSetHiLightVmComp(), 0);
    tagVmComponents table{};
    vmlGetVmComp(vmModelNumber(), 3, &table);
    EXPECT_TRUE(table.statusBits & kVmStatusHighlight);

    const std::wstring saved = tempFolder_ + L"saved.msf";
    ASSERT_EQ(guiVmSave(saved.c_str(), 0), 0);
    EXPECT_EQ(guiCheckMsfFileVer(saved.c_str()), 0) << "a current-generation file";
    msgRebuildFilteredList(0);
    EXPECT_LT(guiCheckMsfFileVer((tempFolder_ + L"none.msf").c_str()), 0);
    EXPECT_EQ(details(-1992).size(), 1u);
    EXPECT_LT(guiVmSave((tempFolder_ + L"no/such/folder/m.msf").c_str(), 0), 0);
    EXPECT_EQ(details(-1993).size(), 1u);
}

TEST_F(VmApi, APickOfTheModelNamesTheComponentOnce)
{
    std::string error;
    const std::unique_ptr<PlatDrawSurface> surface = platCreatePbufferSurface(256, 256, &error);
    if (!surface)
        GTEST_SKIP() << "no headless GL context here: " << error;
    SLview* view = slCreateView();
    ASSERT_EQ(slBuildView(view, surface.get(), "vm"), 0);
    txpos lo{}, hi{}, head{};
    ASSERT_EQ(vmlGetWorldMinMax(vmModelNumber(), &lo, &hi, nullptr, nullptr), 0);
    slSetViewRange(view, lo.x, lo.y, lo.z - 100, hi.x, hi.y, hi.z + 100);
    ASSERT_EQ(vmlGetVmCompGravPos(vmModelNumber(), 5, &head, nullptr), 0);
    ASSERT_EQ(slBeginDraw(view, 0), 1);
    const tagSLintpos at = slGetGLScreenPoint2i(head);
    slEndDraw(view, 0);
    EXPECT_EQ(vmPickModel(view, at.x, view->height - at.y), 5);
    EXPECT_EQ(guiGetVmPickedCompID(), 5);
    EXPECT_EQ(guiGetVmPickedCompID(), 0);
    EXPECT_EQ(vmPickModel(view, 2, 2), 0) << "the corner shows no component";
    EXPECT_EQ(vmPickModel(nullptr, 2, 2), -1);
    slDestroyView(view);
}

TEST_F(VmApi, ALoadListsTheNewModelsMessagesAndAnUnloadForgetsThemAndThePath)
{
    // A list left from the check of the model before.
    long member = 0;
    ASSERT_EQ(vmlGetAxisComponet(vmModelNumber(), 0, 0, &member, nullptr), 1);
    ASSERT_EQ(guiDeleteMoveAxisComp(0, member), 0);
    ASSERT_GE(guiVmErrCheck(), 1);
    const std::wstring msf = examplePath("mill3.msf");
    ASSERT_GE(guiVmLoad(msf.c_str()), 0);
    long listed = 0;
    for (const tagVmErrList* e = vmlGetErrList(vmModelNumber(), 0); e; e = vmlGetErrList(vmModelNumber(), 1))
        ++listed;
    EXPECT_EQ(guiGetVmErrListCount(0), listed) << "the list is the new model's";
    wchar_t registered[kRegistryPathChars] = {};
    ASSERT_EQ(pathGetName(kPathMachineModel, 0, registered), 0);
    EXPECT_EQ(std::wstring(registered), msf);
    ASSERT_EQ(vmlGetAxisComponet(vmModelNumber(), 0, 0, &member, nullptr), 1);
    ASSERT_EQ(guiDeleteMoveAxisComp(0, member), 0);
    ASSERT_GE(guiVmErrCheck(), 1);
    EXPECT_EQ(guiVmUnload(), 0);
    EXPECT_EQ(guiGetVmErrListCount(0), 0);
    registered[0] = L'x';
    pathGetName(kPathMachineModel, 0, registered);
    EXPECT_EQ(registered[0], L'\0');
}

TEST_F(VmApi, TheReplayOfARunStepsThroughItsBlocksAndMovesTheModel)
{
    ASSERT_EQ(guiFileOpenMch(examplePath("mill3.mch").c_str()), 0);
    ASSERT_GE(vmLoadModel(examplePath("mill3.msf").c_str()), 0);
    ASSERT_EQ(prgOpenProgram(examplePath("collide.nc").c_str()), 0);
    vmReplaySettings() = {1, 50};
    treset_sw(0);
    for (int block = 0; block < 7; ++block)
        blockexec();
    std::vector<CVmMotion> steps;
    const long count = guiStartVmMotionReplay();
    ASSERT_GT(count, 0);
    EXPECT_EQ(vmHistoryExpand(&steps), count - 1);
    steps.push_back(*vmHistory().Last()); // the replay ends on the last state recorded
    std::vector<long> index{-5};
    const long size = guiGetVmMotionIndex(index);
    ASSERT_GE(size, 3);
    EXPECT_EQ(index[0], -5) << "what the vector held stays";
    EXPECT_EQ(index[1], 0);
    EXPECT_TRUE(std::is_sorted(index.begin() + 1, index.end()));
    EXPECT_EQ(index.back(), count - 1);

    const long middle = index[2];
    ASSERT_EQ(guiSetVmMotionReplayPos(count - 1), 0);
    EXPECT_NEAR(modelAxis(0), vmHistory().Last()->values[0], 1e-9);
    ASSERT_EQ(guiSetVmMotionReplayPos(middle), 0);
    for (long axis : {0L, 1L, 2L})
        EXPECT_NEAR(modelAxis(axis), steps[static_cast<size_t>(middle)].values[static_cast<size_t>(axis)], 1e-9) << axis;
    // past the last step nothing moves
    EXPECT_EQ(guiSetVmMotionReplayPos(count), 0);
    EXPECT_EQ(guiSetVmMotionReplayPos(-1), 0);
    EXPECT_NEAR(modelAxis(2), steps[static_cast<size_t>(middle)].values[2], 1e-9);
    vmReplaySettings() = {};
    vmUnloadModel();
    EXPECT_EQ(guiSetVmMotionReplayPos(0), -1);
    EXPECT_EQ(guiStartVmMotionReplay(), 0);
}

using VmSetupPoints = VmApi;

constexpr long kSetupHead = 5, kSetupTable = 3;

// The head's tool group as a rotation set about Z: station 0 at (10, 0, 0), station 1
// switched off, station 2 turned by the angle.
tagGUIVmSetSpecInfo headRotationSet(double angle)
{
    tagGUIVmSetSpecInfo tool{};
    tool.componentId = kSetupHead;
    tool.pointCount = 3;
    tool.workUnit = 0;
    tool.form = 1;
    tool.rotationAxis = 11;
    tool.points[0] = {10, 0, 0};
    tool.used[0] = 1;
    tool.points[1] = {0, 10, 0}; // switched off: the model leaves the station out
    tool.angles[2] = angle;
    tool.used[2] = 1;
    return tool;
}

// The table's group of work unit 0, one station at (1, 2, 3).
tagGUIVmSetSpecInfo tableGroup()
{
    tagGUIVmSetSpecInfo work{};
    work.componentId = kSetupTable;
    work.pointCount = 1;
    work.workUnit = 1;
    work.points[0] = {1, 2, 3};
    work.used[0] = 1;
    return work;
}

// The set-up pages clear every group, send the groups again and close: the model holds the
// groups as sent, stations switched off left out, and the carriers are found by kind again.
TEST_F(VmSetupPoints, GroupsSentAgainReplaceTheModelsAndOnlyStationsInUseArrive)
{
    constexpr long kHead = 5, kTable = 3;
    const long model = vmModelNumber();
    guiInitSetSpecInfo();
    EXPECT_EQ(vmlGetCompSetSpec(model, kHead, 0x30000000), 0) << "cleared";
    EXPECT_EQ(vmlGetCompSetSpec(model, kTable, 0x30000000), 0) << "cleared";

    tagGUIVmSetSpecInfo tool = headRotationSet(180);
    tagGUIVmSetSpecInfo work = tableGroup();
    ASSERT_EQ(guiSetSpecInfo(&tool), 0);
    ASSERT_EQ(guiSetSpecInfo(&work), 0);
    EXPECT_EQ(guiSetSpecInfo(nullptr), -1);
    EXPECT_EQ(guiTermSetSpecInfo(), 0);

    const struct {
        long kind, carrier, type;
    } groups[] = {{kVmTypeTool, kHead, kVmTypeTool | kVmTypeRotStation}, {kVmTypeWork, kTable, kVmTypeWork}};
    for (const auto& g : groups) {
        long type = 0;
        ASSERT_EQ(vmlGetSetSpecType(model, g.kind, 0, &type), 0) << g.carrier;
        EXPECT_EQ(type, g.type) << g.carrier;
        EXPECT_EQ(guiGetVmGroupEntryCompID(g.kind, 0), g.carrier);
    }
    txpos point{};
    ASSERT_EQ(vmlGetCompSetSpecPoint(model, kHead, 0, &point, nullptr), 0);
    EXPECT_NEAR(point.x, 10.0, 1e-9);
    EXPECT_NE(vmlGetCompSetSpecPoint(model, kHead, 1, &point, nullptr), 0) << "switched off";
    ASSERT_EQ(vmlGetCompSetSpecPoint(model, kHead, 2, &point, nullptr), 0);
    EXPECT_NEAR(point.x, -10.0, 1e-9) << "the base station turned 180 degrees about Z";
    ASSERT_EQ(vmlGetCompSetSpecPoint(model, kTable, 0, &point, nullptr), 0);
    EXPECT_NEAR(point.z, 3.0, 1e-9);
}

// The pages read a unit's group back as they sent it, and turn a station's point as the
// model does: the base station's point about the set's axis by the station's angle.
TEST_F(VmSetupPoints, GroupsReadBackAsSentAndStationsTurnAsTheModelTurnsThem)
{
    constexpr long kHead = 5, kTable = 3;
    const long model = vmModelNumber();
    guiInitSetSpecInfo();
    tagGUIVmSetSpecInfo tool = headRotationSet(90);
    tool.centre = {0, 0, 5};
    tagGUIVmSetSpecInfo work = tableGroup();
    ASSERT_EQ(guiSetSpecInfo(&tool), 0);
    ASSERT_EQ(guiSetSpecInfo(&work), 0);
    ASSERT_EQ(guiTermSetSpecInfo(), 0);

    tagGUIVmSetSpecInfo back{};
    ASSERT_EQ(guiGetSpecInfo(0, 0, &back), 0);
    EXPECT_EQ(back.group, vmlGetCompGroupNo(model, kHead));
    EXPECT_EQ(back.componentId, kHead);
    EXPECT_EQ(back.workUnit, 0);
    EXPECT_EQ(back.form, 1);
    EXPECT_EQ(back.rotationAxis, 11);
    EXPECT_EQ(back.pointCount, 3);
    EXPECT_EQ(back.centre.z, 5.0);
    EXPECT_EQ((std::array<int16_t, 3>{back.used[0], back.used[1], back.used[2]}), (std::array<int16_t, 3>{1, 0, 1}));
    EXPECT_EQ(back.points[0].x, 10.0);
    EXPECT_EQ(back.angles[2], 90.0);
    tagGUIVmSetSpecInfo table{};
    ASSERT_EQ(guiGetSpecInfo(1, 0, &table), 0);
    EXPECT_EQ(table.componentId, kTable);
    EXPECT_EQ(table.workUnit, 1);
    EXPECT_EQ(table.points[0].z, 3.0);
    EXPECT_EQ(guiGetSpecInfo(1, 3, &table), -1) << "work unit 3 has no group";
    EXPECT_EQ(guiGetSpecInfo(0, 0, nullptr), -1);

    txpos turned{};
    ASSERT_EQ(vmlGetCompSetSpecPoint(model, kHead, 2, &turned, nullptr), 0);
    back.points[2] = {};
    const txpos base = back.points[0];
    EXPECT_EQ(guiCalcRotSetSpec(&back, 0), 0) << "the base stays";
    EXPECT_EQ(guiCalcRotSetSpec(&back, 1), 0) << "a station not in use stays";
    EXPECT_EQ(guiCalcRotSetSpec(&back, 3), -1);
    ASSERT_EQ(guiCalcRotSetSpec(&back, 2), 0);
    EXPECT_NEAR(back.points[2].x, turned.x, 1e-9);
    EXPECT_NEAR(back.points[2].y, turned.y, 1e-9);
    EXPECT_NEAR(back.points[2].z, turned.z, 1e-9);
    EXPECT_NEAR(std::hypot(back.points[2].x, back.points[2].y), 10.0, 1e-9);
    back.points[2] = {};
    ASSERT_EQ(guiCalcRotSetSpec(&back, -1), 0);
    EXPECT_NEAR(back.points[2].y, turned.y, 1e-9);
    EXPECT_EQ(back.points[0].x, base.x);
    EXPECT_EQ(back.points[1].x, 0.0);
    EXPECT_EQ(guiCalcRotSetSpec(nullptr, 0), -1);
}

// A tool mounted before the set-up pages resend the head's group comes off with the old
// group and hangs under the head again when the pages close.
TEST_F(VmSetupPoints, TheMountedToolHangsOnTheResentToolGroup)
{
    constexpr long kToolPart = 0x08000000; // channel 0, set index 0
    ASSERT_EQ(guiFileOpenMch(examplePath("mill3.mch").c_str()), 0);
    ASSERT_EQ(toolLoadTolFile(0, writeFile("/3 STD_HOLDER 40 60\nT1 FLAT 10 60 25 1 /3\n", L"tol-").c_str(), 0), 0);
    ASSERT_EQ(prgOpenProgram(writeFile("G90 G00 X0 Y0 Z0\nT1 M06\n").c_str()), 0);
    treset_sw(0);
    blockexec();
    blockexec();
    const long model = vmModelNumber();
    const long head = vmlGetVmSetSpecCompID(model, kVmTypeTool, 0);
    ASSERT_GT(head, 0);
    ASSERT_GT(vmlGetSpecCompID(model, kToolPart), 0);
    tagSetSpecInterfaces old{};
    ASSERT_EQ(vmlGetSetSpecInfoGroup(model, vmlGetCompGroupNo(model, head), &old), kVmTypeTool);

    tagGUIVmSetSpecInfo group{};
    group.componentId = head;
    group.pointCount = old.slotCount;
    group.baseIndex = old.baseSlot;
    group.workUnit = 0;
    for (long i = 0; i < old.slotCount; ++i) {
        group.points[i] = old.slots[i].point;
        group.used[i] = old.slotPresent[i];
    }
    guiInitSetSpecInfo();
    EXPECT_EQ(vmlGetSpecCompID(model, kToolPart), kVmlErrNoComp) << "off with the old group";
    ASSERT_EQ(guiSetSpecInfo(&group), 0);
    ASSERT_EQ(guiTermSetSpecInfo(), 0);
    const long tool = vmlGetSpecCompID(model, kToolPart);
    ASSERT_GT(tool, 0);
    const long holder = vmlGetSpecChildCompID(model, head, 0, 0);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(vmlGetChildCompID(model, holder, 0), tool);
}

TEST_F(VmSetupPoints, WithoutAModelNothingIsSent)
{
    vmUnloadModel();
    tagGUIVmSetSpecInfo info{};
    guiInitSetSpecInfo();
    EXPECT_EQ(guiSetSpecInfo(&info), -1);
    EXPECT_EQ(guiTermSetSpecInfo(), 0);
}

} // namespace

namespace {

// With "VmAxisLimitCheck" on, the moving-axis dialog shows the machine definition's stroke
// limits of an axis, not the model's, and an axis the definition gives none has none.
TEST_F(VmApi, TheAxisLimitsComeFromTheMachineDefinitionWhenTheSettingsSaySo)
{
    const CTxDebugSettings saved = runOptions().debug;
    const auto byDefinition = [](bool on) {
        tagGUIPackParams block{};
        block.flags[6] = on ? 1 : 0;
        guiSetTempEnvSetting(&block);
    };
    const std::array<AxisRecord, 3> kept = {mchDef().axes.axisRecords[1], mchDef().axes.axisRecords[2], mchDef().axes.axisRecords[3]};
    AxisRecord& x = mchDef().axes.axisRecords[1];
    x.limitSet = true;
    x.limitMin = -120.0;
    x.limitMax = 250.0;
    mchDef().axes.axisRecords[2].limitSet = false;

    byDefinition(true);
    EXPECT_TRUE(guiGetAxisLimitByMch());
    tagGUIVmMoveAxisProperty axis{};
    ASSERT_EQ(guiGetMoveAxisProperty(0, &axis), 0);
    EXPECT_EQ(axis.limitOn, 1);
    EXPECT_EQ(axis.lower, -120.0);
    EXPECT_EQ(axis.upper, 250.0);
    ASSERT_EQ(guiGetMoveAxisProperty(1, &axis), 0);
    EXPECT_EQ(axis.limitOn, 0) << "the definition gives Y no limits";

    byDefinition(false);
    EXPECT_FALSE(guiGetAxisLimitByMch());
    ASSERT_EQ(guiGetMoveAxisProperty(0, &axis), 0);
    EXPECT_EQ(axis.lower, -300.0) << "the model's own";
    EXPECT_EQ(axis.upper, 300.0);

    for (size_t i = 0; i < kept.size(); ++i)
        mchDef().axes.axisRecords[i + 1] = kept[i];
    runOptions().debug = saved;
}

} // namespace

namespace {

// An older machine file names its axes by the machine definition's: the compatibility load
// hands the model the definition's table for the run of the load and takes it back after,
// with the directions turned as the machine's plane turns them.
TEST_F(VmApi, AnOlderMachineFileLoadsOnlyWithTheDefinitionsAxisTable)
{
    const MchAxes keptAxes = mchDef().axes;
    const MchMachine keptMachine = mchDef().machine;
    const int32_t keptPlane = kinEngine().machinePlane;
    AxisRecord& x = mchDef().axes.axisRecords[1];
    x.name = L"XM";
    x.letter = L'X';
    x.machineDirection = 0; // +X
    AxisRecord& z = mchDef().axes.axisRecords[2];
    z.name = L"ZM";
    z.letter = L'Z';
    z.machineDirection = 4; // +Z
    mchDef().machine.currentPath = 0;
    mchDef().machine.paths[0].axes = {};
    mchDef().machine.paths[0].axes[0] = 1;
    mchDef().machine.paths[0].axes[1] = 2;
    const std::wstring older = writeTempFile(tempFolder_, L"old",
        "# older\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 10 20 30\r\n"
        "COMP_AXIS1 XM\r\nCOMP_END\r\nCOMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\n"
        "COMP_SIZE 10 20 30\r\nCOMP_AXIS1 ZM\r\nCOMP_END\r\n");
    ASSERT_EQ(guiCheckMsfFileVer(older.c_str()), 1);
    EXPECT_LT(guiVmLoad(older.c_str()), 0) << "without the table the file cannot be read";

    struct Case {
        int32_t plane;
        long xDirection, zDirection;
    };
    // the vertical machine keeps +X and +Z; one lying in the ZX plane sees Z as +Y
    for (const Case c : {Case{10, 1, 5}, Case{11, 1, 3}}) {
        SCOPED_TRACE(c.plane);
        kinEngine().machinePlane = c.plane;
        ASSERT_EQ(guiInitCompatiVmLoad(), 0);
        ASSERT_GE(guiVmLoad(older.c_str()), 0);
        EXPECT_EQ(guiTermCompatiVmLoad(nullptr, 0), 0);
        long directions[2] = {};
        for (long axis = 0; axis < 2; ++axis) {
            tagGUIVmMoveAxisProperty p{};
            ASSERT_EQ(guiGetMoveAxisProperty(axis, &p), 0);
            directions[axis] = p.direction;
        }
        EXPECT_EQ(directions[0], c.xDirection);
        EXPECT_EQ(directions[1], c.zDirection);
    }
    ASSERT_EQ(guiInitCompatiVmLoad(), 0);
    guiTermCompatiVmLoad(nullptr, 0);
    EXPECT_LT(guiVmLoad(older.c_str()), 0) << "the end of the compatibility load takes the table back";

    mchDef().machine.paths[0].axes = {};
    EXPECT_EQ(guiInitCompatiVmLoad(), -1) << "no definition, no table";

    mchDef().axes = keptAxes;
    mchDef().machine = keptMachine;
    kinEngine().machinePlane = keptPlane;
}

} // namespace

namespace {

// The end of an older file's load places the model at its start: the position given, or
// without one the set-up's start of the current path (X as a radius on a lathe) plus the
// table-centre offset. The model-manager end also leaves no machine definition behind.
TEST_F(VmApi, TheEndOfAnOlderLoadPlacesTheModelAtTheProcessStart)
{
    const MchAxes keptAxes = mchDef().axes;
    const MchMachine keptMachine = mchDef().machine;
    const int32_t keptPlane = kinEngine().machinePlane;
    const txpos keptCentre = kinEngine().origin, keptStart = ncProcessSettings().pathStartXYZ[0];
    const bool keptTurning = engState().turning;
    const int32_t keptSerial = engState().definitionLoadSerial;
    AxisRecord& x = mchDef().axes.axisRecords[1];
    x.name = L"XM";
    x.letter = L'X';
    x.machineDirection = 0;
    AxisRecord& z = mchDef().axes.axisRecords[2];
    z.name = L"ZM";
    z.letter = L'Z';
    z.machineDirection = 4;
    mchDef().machine.currentPath = 0;
    mchDef().machine.paths[0].axes = {};
    mchDef().machine.paths[0].axes[0] = 1;
    mchDef().machine.paths[0].axes[1] = 2;
    kinEngine().machinePlane = kMachinePlaneXY;
    ncCurrentPath() = 0;
    // where the head's set-up point stands against the table's once the load has ended (the
    // example model loaded afresh each time: the placement makes the pose it reaches the
    // axes' zero)
    const auto toolAgainstWork = [&](const txpos* start, long flag) {
        EXPECT_GE(vmLoadModel(examplePath("mill3.msf").c_str()), 0);
        EXPECT_EQ(guiInitCompatiVmLoad(), 0);
        EXPECT_EQ(guiTermCompatiVmLoad(start, flag), 0);
        txpos at[2] = {};
        const long ids[2] = {3, 5}; // the table, the head
        for (int i = 0; i < 2; ++i) {
            tagGUIVmCompProperty record{};
            EXPECT_EQ(guiSetCurVmCompID(ids[i]), 0);
            EXPECT_EQ(guiGetVmCompProperty(&record), 0);
            at[i] = record.setupPosition;
        }
        return txpos{at[1].x - at[0].x, at[1].y - at[0].y, at[1].z - at[0].z};
    };
    const txpos zero{0, 0, 0};
    const txpos atZero = toolAgainstWork(&zero, 0);

    struct Case {
        bool turning;
        txpos start, centre, expected;
    };
    for (const Case& c : {Case{false, {40, 0, 60}, {5, 0, 7}, {45, 0, 67}},
                          Case{true, {40, 0, 60}, {5, 0, 7}, {25, 0, 67}}}) {
        SCOPED_TRACE(c.turning ? "lathe" : "mill");
        engState().turning = c.turning;
        ncProcessSettings().pathStartXYZ[0] = c.start;
        kinEngine().origin = c.centre;
        const txpos worked = toolAgainstWork(nullptr, 0);
        const txpos given = toolAgainstWork(&c.expected, 0);
        EXPECT_NEAR(worked.x, given.x, 1e-9);
        EXPECT_NEAR(worked.z, given.z, 1e-9);
        EXPECT_GT(std::fabs(worked.z - atZero.z), 1.0) << "the start moved the model";
    }

    engState().definitionLoadSerial = 101;
    kinEngine().machinePlane = 11;
    toolAgainstWork(nullptr, 1);
    wchar_t definition[kRegistryPathChars] = {L'x'};
    pathGetName(kPathMachineDefinition, 0, definition);
    EXPECT_EQ(std::wstring(definition), L"") << "no definition stands behind the edited model";
    EXPECT_EQ(kinEngine().machinePlane, kMachinePlaneXY);
    EXPECT_EQ(engState().definitionLoadSerial, 10);

    mchDef().axes = keptAxes;
    mchDef().machine = keptMachine;
    kinEngine().machinePlane = keptPlane;
    kinEngine().origin = keptCentre;
    ncProcessSettings().pathStartXYZ[0] = keptStart;
    engState().turning = keptTurning;
    engState().definitionLoadSerial = keptSerial;
}

} // namespace

namespace {

// The machine coordinate system turned a quarter about Z: the X axis then carries the table
// along -Y, which is where the preview's figure of the turned system puts its X arm.
TEST_F(VmApi, TheTurnedMachineCoordinateSystemMovesTheXAxisAlongItsTurnedArm)
{
    const auto tablePosition = [] { // where the table's origin stands in the world
        tagSLm4x4s world{};
        EXPECT_EQ(vmlGetVmCompWmc(vmModelNumber(), 3, &world), 0);
        return slMultiM4x4({0, 0, 0}, &world);
    };
    txpos angles{0, 0, 90};
    ASSERT_EQ(guiSetVmMchAxisAngle(&angles), 0);
    double values[15] = {};
    ASSERT_EQ(guiSetVmAxisVal(values, nullptr, 0), 0);
    const txpos before = tablePosition();
    values[0] = 10;
    ASSERT_EQ(guiSetVmAxisVal(values, nullptr, 0), 0);
    const txpos after = tablePosition();
    EXPECT_NEAR(after.x - before.x, 0, 1e-9);
    EXPECT_NEAR(after.y - before.y, -10, 1e-9);
    guiLoadVmAxisVal();
    angles = {0, 0, 0};
    guiSetVmMchAxisAngle(&angles);
}

} // namespace
