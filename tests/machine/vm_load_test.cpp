// Loading machine files: the example machine, the acceptance cases of the reader and a
// table of broken files, each of which must end in its status (or load with a warning)
// and never leave a half-built instance behind.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "plat_text.h"
#include "support/scratch_folder.h"
#include "vml_machine.h"

namespace {

// Writes machine files into a scratch folder, loads them into slot 0 and compares the status, the
// error entries and the records read back. Current and Block put the file text together; legacy
// tests write theirs by hand without a leading version line and set an axis interface first. When
// a load is refused, the reason is read with vmlGetLoadErr; when it succeeds, Warnings collects
// what the instance's own list holds. Tear-down drops both the interface and the instances.
const std::wstring kMill3 = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");

// A current-generation file whose blocks are the given text.
std::string Current(const std::string& body)
{
    // The version has to be the first line: the legacy test puts a comment line ahead of it, and
    // the file is then treated as legacy.
    return "MSFVER 2.0\r\n" + body;
}

std::string Block(int id, const std::string& parent, const std::string& extra = "")
{
    // An empty parent leaves the PARENT_ID line out. The extra text follows COMP_ID, so it can
    // override the identifier, and it must bring its own line ends.
    return "COMP_START\r\n   COMP_ID " + std::to_string(id) + "\r\n" +
           (parent.empty() ? "" : "   PARENT_ID " + parent + "\r\n") + extra + "COMP_END\r\n";
}

class VmLoad : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The interface is set without an instance, so it is dropped in a call of its own; left in
        // place, it would let a later legacy load succeed where kVmlErrNoExtIF is expected.
        vmlSetExtIF(nullptr);
        vmlUnloadVM(-1);
    }
    std::wstring Write(const std::string& text) { return writeTempFile(folder_.folder(), L"m", text); }
    long Load(const std::string& text, wchar_t allowSetUpErrors = 0)
    {
        // Each load goes to slot 0, so a test can load repeatedly and each time looks at the
        // result of the latest. The temporary path lives until the call returns.
        return vmlLoadVM(Write(text).c_str(), 0, allowSetUpErrors);
    }
    static tagVmComponents Comp(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp;
    }
    static tagVmMchStructures Record()
    {
        tagVmMchStructures vm{};
        EXPECT_EQ(vmlGetVmMch(0, &vm), 0);
        return vm;
    }
    // Codes of the machine's error list in order.
    static std::vector<long> Warnings()
    {
        std::vector<long> codes;
        // Starts at the first entry and asks for the next until null. This moves the list's kept
        // position, so a walk must not be interleaved with another; an empty list gives an empty
        // vector.
        for (const tagVmErrList* e = vmlGetErrList(0, 0); e != nullptr; e = vmlGetErrList(0, 1))
            codes.push_back(e->code);
        return codes;
    }
    TempFolder folder_;
};

TEST_F(VmLoad, TheExampleMillLoadsIntoSlotZeroAndPassesTheModelCheck)
{
    // -1 asks for a free slot, and slot 0 is expected because nothing is loaded at this point.
    ASSERT_EQ(vmlLoadVM(kMill3.c_str(), -1, 0), 0);
    EXPECT_EQ(vmlErrorCheck(0), 0);
    // The root is not among the five. They form four groups because the fixture, 4, shares the
    // group of the table, 3, while the head, 5, has its own.
    EXPECT_EQ(vmlGetComponentCount(0, 1), 5);
    const tagVmMchStructures vm = Record();
    EXPECT_STREQ(vm.machineName, L"MILL3 vertical mill");
    EXPECT_EQ(vm.groupCount, 4); // base, column, table with fixture, head
    EXPECT_EQ(vmlGetCompGroupNo(0, 4), vmlGetCompGroupNo(0, 3));
    EXPECT_NE(vmlGetCompGroupNo(0, 5), vmlGetCompGroupNo(0, 3));
    EXPECT_EQ(vmlGetGroupEntryCompID(0, kVmTypeWork, 0), 3);
    EXPECT_EQ(vmlGetGroupEntryCompID(0, kVmTypeTool, 0), 5);
    EXPECT_EQ(Comp(4).specialKind, kVmSpecFixture);
    EXPECT_DOUBLE_EQ(vm.options.firstMargin, 3.0);
    EXPECT_DOUBLE_EQ(vm.options.secondMargin, 0.5);
    EXPECT_EQ(vm.axes[0].direction, 1);
    EXPECT_EQ(vm.axes[2].strokeLimitOn, 1);
    EXPECT_DOUBLE_EQ(vm.axes[2].strokeMin, -220.0);
    // The fixture sits on the table: its world box starts at the table's top, the
    // machine's origin.
    EXPECT_DOUBLE_EQ(Comp(4).sweptBox.minz, 0.0);
    // Loading alone must not mark the machine as modified, although it sets names and options as
    // the editing calls do.
    EXPECT_EQ(vmlCheckModified(0), 0);
    wchar_t folder[260] = {};
    ASSERT_EQ(vmlGetMsfFilePath(0, folder), 0);
    // The folder comes back with its closing slash, so a file name can be appended directly.
    EXPECT_EQ(std::wstring(folder), platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/"));
}

TEST_F(VmLoad, AnEmptyPathMakesAMachineWithOnlyTheRoot)
{
    ASSERT_EQ(vmlLoadVM(L"", 1, 0), 1);
    // Creating and unloading slot 0 in between must leave the machine in slot 1 untouched.
    ASSERT_EQ(vmlCreateVM(0), 0);
    vmlUnloadVM(0);
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(1, &vm), 0);
    // Without components there is no geometry to measure, and the world box reads 100 to either
    // side.
    EXPECT_DOUBLE_EQ(vm.worldMax.x, 100.0);
    EXPECT_DOUBLE_EQ(vm.worldMin.z, -100.0);
    EXPECT_EQ(vmlErrorCheck(1), 2);
    EXPECT_EQ(vmlGetErrList(1, 0)->code, kVmlErrNoAxis);
    EXPECT_EQ(vmlGetErrList(1, 1)->code, kVmlErrNoComp);
}

TEST_F(VmLoad, ABlockWithoutParentStopsAtItsEndLineWithTheLineText)
{
    const std::string text = Current(Block(1, "ROOT") + Block(2, "1") + "COMP_START\r\n   COMP_ID 3\r\nCOMP_END\r\n");
    EXPECT_EQ(Load(text), kVmlErrCompIncomplete);
    const tagVmErrList* error = vmlGetLoadErr();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, kVmlErrCompIncomplete);
    EXPECT_EQ(error->kind, 4);
    EXPECT_EQ(error->index, 12);
    EXPECT_STREQ(error->text, L"COMP_END");
    // The refused load leaves no instance, not even the two components that had been read in full.
    EXPECT_EQ(vmlCheckModified(0), kVmlErrNoInstance);
}

TEST_F(VmLoad, TwoComponentsWithOneIdAreRefusedNamingTheId)
{
    EXPECT_EQ(Load(Current(Block(7, "ROOT") + Block(7, "ROOT"))), kVmlErrDuplicateId);
    ASSERT_NE(vmlGetLoadErr(), nullptr);
    // For kind 1 the index holds the component's identifier instead of a line number, so it must
    // be read together with the kind.
    EXPECT_EQ(vmlGetLoadErr()->kind, 1);
    EXPECT_EQ(vmlGetLoadErr()->index, 7);
    // The root already has identifier 0, so a single block with 0 is a duplicate as well.
    EXPECT_EQ(Load(Current(Block(0, "ROOT"))), kVmlErrDuplicateId);
}

TEST_F(VmLoad, ALegacyFileNeedsTheAxisInterface)
{
    // The next load has its version on the second line and counts as legacy, which cannot be read
    // without an interface.
    vmlSetExtIF(nullptr);
    // A loaded machine's error entry must not be taken for this load's.
    EXPECT_EQ(Load("# header\r\nMSFVER 2.0\r\n" + Block(1, "ROOT")), kVmlErrNoExtIF);
    EXPECT_EQ(vmlCheckModified(0), kVmlErrNoInstance);

    tagExtInterfaces ext{};
    // Legacy files name their axes, and this entry says what the name X stands for: direction 1,
    // which is +X_AXIS.
    std::wcscpy(ext.axes[0].name, L"X");
    ext.axes[0].direction = 1;
    ASSERT_EQ(vmlSetExtIF(&ext), 0);
    const std::string legacy = "# legacy\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\n"
                               "COMP_SIZE 10 20 30\r\nCOMP_AXIS1 X\r\nCOMP_AXIS_MINMAX1 -5 5\r\nCOMP_END\r\n";
    // COMP_AXIS1 X puts component 1 among the members of the first axis, and the MINMAX line
    // switches its limit on. The third box size, 30, is stored at parameter index 4, not 2.
    ASSERT_EQ(Load(legacy), 0);
    const tagVmMchStructures vm = Record();
    EXPECT_EQ(vm.axes[0].direction, 1);
    EXPECT_EQ(vm.axes[0].strokeLimitOn, 1);
    ASSERT_NE(vm.axes[0].members, nullptr);
    EXPECT_EQ(vm.axes[0].members->id, 1);
    EXPECT_DOUBLE_EQ(Comp(1).shapeParams[4], 30.0);
    // A numbered axis reference outside the fifteen axes ends the load.
    ASSERT_EQ(vmlSetExtIF(&ext), 0);
    // 16 is one past the last axis. The text has no COMP_END, so the status has to come from the
    // axis line itself.
    EXPECT_EQ(Load("# legacy\r\nCOMP_START\r\nCOMP_ID 1\r\nPARENT_ID ROOT\r\nCOMP_AXIS1_MPX 16\r\n"),
              kVmlErrAxisNumber);
}

TEST_F(VmLoad, IdsOutOfRangeAreRenumberedAndTheirChildrenFollow)
{
    // 250 is renumbered to the free identifier 1, and block 5 still finds its parent under the old
    // number. Block 6 names 42, which no block has; that is only a warning, whose index is the
    // component's identifier.
    ASSERT_EQ(Load(Current(Block(250, "ROOT") + Block(5, "250") + Block(6, "42"))), 0);
    EXPECT_EQ(vmlGetChildCompID(0, 1, 0), 5); // 250 became 1
    EXPECT_EQ(Warnings(), (std::vector<long>{kVmlWarnNoParent}));
    EXPECT_EQ(vmlGetErrList(0, 0)->index, 6);
    EXPECT_EQ(Comp(6).name[0] != 0, true);
}

TEST_F(VmLoad, SiblingsComeBackInTheReverseOrderOfTheFile)
{
    // Each block is put at the head of its parent's list, so 2, 3, 4 in the file read back as 4,
    // 3, 2. Code that relies on the file's order must walk backwards.
    ASSERT_EQ(Load(Current(Block(1, "ROOT") + Block(2, "1") + Block(3, "1") + Block(4, "1"))), 0);
    EXPECT_EQ(vmlGetChildCompID(0, 1, 0), 4);
    EXPECT_EQ(vmlGetChildCompID(0, 1, 1), 3);
    EXPECT_EQ(vmlGetChildCompID(0, 1, 2), 2);
}

TEST_F(VmLoad, ParentsThatLoopOrMissTheRootAreRefused)
{
    // 2 and 3 name each other, so neither leads to the root; a walk up the parents would not end.
    // The next case is the shortest loop, a component that is its own parent.
    EXPECT_EQ(Load(Current(Block(1, "ROOT") + Block(2, "3") + Block(3, "2"))), kVmlErrNoParent);
    EXPECT_EQ(Load(Current(Block(1, "ROOT") + Block(2, "2"))), kVmlErrNoParent);
    // A parent of 300 stops the load here, unlike the unknown 42 in the renumbering test, which is
    // only warned about.
    EXPECT_EQ(Load(Current(Block(1, "300"))), kVmlErrNoParent);
    EXPECT_EQ(vmlCheckModified(0), kVmlErrNoInstance);
}

TEST_F(VmLoad, AxisBlocksCommitTheirAxisOrStopTheLoad)
{
    const std::string part = Block(1, "ROOT");
    // Each text follows the same component 1. An axis counts as taken once a block has given it a
    // real move: +X then +Y on axis 1 collide, while NO_MOVE leaves it free for a later block.
    struct Case {
        const char* axisText;
        long expected;
    } cases[] = {
        {"AXIS_START 1\r\nAXIS_COMP 1\r\nAXIS_END\r\n", kVmlErrAxisNoMove},
        {"AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_END\r\nAXIS_START 1\r\nAXIS_MOVE +Y_AXIS\r\nAXIS_END\r\n",
         kVmlErrAxisTaken},
        {"AXIS_START 16\r\nAXIS_MOVE +X_AXIS\r\nAXIS_END\r\n", kVmlErrAxisNumber},
        {"AXIS_START\r\n", kVmlErrFewItems},
        {"AXIS_START 1\r\nAXIS_START 2\r\n", kVmlErrAxisBlock},
        {"AXIS_END\r\n", kVmlErrAxisBlock},
        {"AXIS_START 1\r\nAXIS_MOVE +Q_AXIS\r\n", kVmlErrValue},
        {"AXIS_START 1\r\nAXIS_MOVE NO_MOVE\r\nAXIS_END\r\nAXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_END\r\n", 0},
        {"SPAXIS_START 116\r\n", kVmlErrAxisNumber},
        {"SPAXIS_START 115\r\nAXIS_MOVE +C_AXIS\r\nAXIS_COMP 1\r\nSPAXIS_END\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axisText);
        EXPECT_EQ(Load(Current(part + c.axisText)), c.expected);
    }
    // This reads the instance of the last case, so the 115 case must stay at the end of the table.
    // 115 lands at index 15, and direction 11 is +C.
    EXPECT_EQ(Record().specialAxes[15].direction, 11);
}

TEST_F(VmLoad, MoreThanNinetyNineAxisComponentsEndTheLoad)
{
    std::string axis = "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\n";
    // One line more than the 99 allowed. They all name component 1, so repeats count towards the
    // limit too.
    for (int i = 0; i < 100; ++i)
        axis += "AXIS_COMP 1\r\n";
    EXPECT_EQ(Load(Current(Block(1, "ROOT") + axis + "AXIS_END\r\n")), kVmlErrValue);
}

TEST_F(VmLoad, ComponentLinesAreReadWithTheirCountRules)
{
    // Each line breaks one rule: an offset with two values, a box with two sizes, colours that are
    // not finite, an identifier with trailing letters and a list longer than its array.
    const std::string extra = "   COMP_NAME \"two words\"\r\n   COMP_OFFSET 1 2\r\n   COMP_PRIMTYPE BOX 10 20\r\n"
                              "   COMP_COLOR 1e999 nan 0.25\r\n   COMP_ORIENTATION 1 2 3\r\n"
                              "   COMP_ID 12abc\r\n   COMP_NOT_COLLISION_ID " +
                              [] {
                                  std::string ids;
                                  for (int i = 1; i <= 35; ++i)
                                      ids += std::to_string(i) + " ";
                                  return ids;
                              }() + "\r\n";
    // Keywords are case-sensitive, so comp_start opens no block and the COMP_ID 9 after it stands
    // outside any component.
    ASSERT_EQ(Load(Current("comp_start\r\n   COMP_ID 9\r\n" + Block(1, "ROOT", extra))), 0);
    EXPECT_EQ(Warnings(), (std::vector<long>{kVmlWarnOutsideComp, kVmlWarnFewValues, kVmlWarnFewValues,
                                             kVmlWarnNoReading}));
    // 12abc is read as 12 and replaces the identifier 1 given at the head of the block, so the
    // component is found under 12.
    const tagVmComponents comp = Comp(12);
    EXPECT_STREQ(comp.name, L"two words");
    // The box line lacked its third size and was dropped whole, leaving no shape code instead of a
    // half-filled box.
    EXPECT_EQ(comp.shapeCode, 0);
    // Of the 35 identifiers the first 30 are kept and the rest are dropped; the load goes on.
    EXPECT_EQ(comp.noCollisionCount, 30);
    EXPECT_EQ(comp.noCollisionIds[29], 30);
    EXPECT_FLOAT_EQ(comp.colour[0], 0.0f); // a value that is no finite number reads as 0
    EXPECT_FLOAT_EQ(comp.colour[1], 0.0f);
    EXPECT_FLOAT_EQ(comp.colour[2], 0.25f);
}

TEST_F(VmLoad, LongLinesManyItemsAndOpenQuotesStayInsideTheirBuffers)
{
    const std::string longName(600, 'n');
    std::string manyItems = "   COMP_NOT_COLLISION_ID";
    // The 300 items exceed what the list can hold. Repeats are not merged, so the list still fills
    // up to its 30 entries.
    for (int i = 0; i < 300; ++i)
        manyItems += " 7";
    const std::string extra = "   COMP_NAME " + longName + "\r\n" + manyItems + "\r\n   COMP_NAME \"open quote\r\n";
    ASSERT_EQ(Load(Current(Block(1, "ROOT", extra))), 0);
    const tagVmComponents comp = Comp(1);
    EXPECT_LT(std::wcslen(comp.name), 64u);
    EXPECT_EQ(comp.noCollisionCount, 30);
}

TEST_F(VmLoad, SetPointsAndTexturesCheckTheirValues)
{
    // The extra lines are placed inside the block of component 1. A second set-up point is refused
    // in both forms: of the other kind with kVmlErrSetUpKind, of the same kind with kVmlErrValue.
    // Y_CYLINDER has a code in the name table but is not accepted in a file.
    struct Case {
        const char* extra;
        long expected;
    } cases[] = {
        {"   COMP_SETPOINT\r\n", kVmlErrFewItems},
        {"   COMP_SETPOINT BOLT 0\r\n", kVmlErrValue},
        {"   COMP_SETPOINT TOOL 0\r\n   COMP_SETPOINT WORK 0\r\n", kVmlErrSetUpKind},
        {"   COMP_SETPOINT WORK 0\r\n   COMP_SETPOINT WORK 1\r\n", kVmlErrValue},
        {"   COMP_ROTSTATION 0 0 0 +X_AXIS\r\n", kVmlErrValue},
        {"   COMP_ROTSTATION 0 0 0 +C_AXIS\r\n   COMP_SETPOINT TOOL 14\r\n", kVmlErrAxisNumber},
        {"   COMP_STATION 1 90\r\n", kVmlErrValue},
        {"   COMP_TEXTURE 5\r\n", kVmlErrValue},
        {"   COMP_PRIMTYPE Y_CYLINDER 10 20\r\n", kVmlErrValue},
        {"   COMP_PRIMTYPE SPHERE 10\r\n", kVmlErrValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(Load(Current(Block(1, "ROOT", c.extra))), c.expected);
    }
    // A tool station on a turning carrier: the station's slots turn about its axis.
    ASSERT_EQ(Load(Current(Block(1, "ROOT",
                                 "   COMP_ROTSTATION 0 0 0 +C_AXIS\r\n   COMP_SETPOINT TOOL 1 10 0 0 0\r\n"
                                 "   COMP_STATION 1 90\r\n"))),
              0);
    const tagVmComponents comp = Comp(1);
    // The slot table has 64 places that are pointers, so a place must be tested for null before
    // use.
    ASSERT_EQ(comp.slotCount, 64);
    ASSERT_NE(comp.slots[1], nullptr);
    // Slot 1 was given at (10, 0, 0), and the station line turns it by 90 degrees about +C to (0,
    // 10, 0).
    EXPECT_NEAR(comp.slots[1]->point.x, 0.0, 1e-9);
    EXPECT_NEAR(comp.slots[1]->point.y, 10.0, 1e-9);
    // The turning carrier also takes a special axis of its own, with direction 11 for +C.
    EXPECT_EQ(Record().specialAxes[3].direction, 11);
}

TEST_F(VmLoad, AGroupWithAToolAndAWorkIsRefusedUnlessAllowed)
{
    // Component 2 hangs on 1 with no axis between them, so both fall into one group, which then
    // holds a WORK and a TOOL.
    const std::string text = Current(Block(1, "ROOT", "   COMP_SETPOINT WORK 0\r\n") +
                                     Block(2, "1", "   COMP_SETPOINT TOOL 0\r\n"));
    EXPECT_EQ(Load(text), kVmlErrSetUpKind);
    // Kind 0 belongs to a finding about the whole group, not one tied to a line or an identifier
    // as kinds 4 and 1 are.
    EXPECT_EQ(vmlGetLoadErr()->kind, 0);
    // With the flag set, the same finding moves from the status to the warnings and the machine is
    // loaded.
    ASSERT_EQ(Load(text, 1), 0);
    EXPECT_EQ(Warnings(), (std::vector<long>{kVmlErrSetUpKind}));
}

TEST_F(VmLoad, MissingFilesAndShapesAreReported)
{
    EXPECT_EQ(vmlLoadVM(folder_.file(L"absent.msf").c_str(), 0, 0), kVmlErrOpen);
    // An empty file can be opened, so it gets a status different from the absent one.
    EXPECT_EQ(Load(""), kVmlErrNoFirstLine);
    // A missing shape file does not stop the load, and the component keeps its shape code, so the
    // code alone does not prove that there is a mesh.
    ASSERT_EQ(Load(Current(Block(1, "ROOT", "   COMP_PRIMTYPE STL missing.stl\r\n"))), 0);
    EXPECT_EQ(Comp(1).shapeCode, kVmShapeStl);
    vmlErrorCheck(0);
    const std::vector<long> codes = Warnings();
    // Searched for rather than compared as a whole list, because this machine has no axis either
    // and the check lists that too.
    EXPECT_NE(std::find(codes.begin(), codes.end(), kVmlErrShapeFile), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), kVmlErrShapeEmpty), codes.end());
}

TEST_F(VmLoad, VersionAndTurretLinesFollowTheGeneration)
{
    long format = 0;
    // The version call reads a file that holds no component at all, and the comment behind the
    // number does not disturb it.
    EXPECT_EQ(vmlGetMsfFileVersion(Write("MSFVER 2.0 # comment\r\n").c_str(), &format), 0);
    EXPECT_EQ(format, kMsfFormatCurrent);
    // The keyword without a number counts as legacy and is no error.
    EXPECT_EQ(vmlGetMsfFileVersion(Write("MSFVER\r\n").c_str(), &format), 0);
    EXPECT_EQ(format, kMsfFormatLegacy);
    EXPECT_EQ(vmlGetMsfFileVersion(folder_.file(L"none").c_str(), &format), kVmlErrOpen);
    tagExtInterfaces ext{};
    vmlSetExtIF(&ext);
    // In a legacy file TURRET_STATION is a keyword, and one value is not enough for it. The
    // interface is set first, or the load would end before reaching that line.
    EXPECT_EQ(Load("# legacy\r\nTURRET_STATION 1\r\n"), kVmlErrTurret);
    EXPECT_EQ(Load(Current("TURRET_STATION 1\r\n")), 0); // not a current keyword: skipped
}

} // namespace
