// Saving machine files: the example machine survives load, save and load with every
// field the format carries, the writer's conditional lines and number format, and the
// refusals that must leave the previous file in place.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plat_text.h"
#include "sl_facets.h"
#include "support/scratch_folder.h"
#include "vml_machine.h"

namespace {

const std::wstring kMill3 = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");

// Splits at line feeds and drops one trailing carriage return, so both line-end styles compare
// equal. Empty lines are kept, which keeps the indexes equal to positions in the file.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Tells whether a line, after its leading blanks, starts with the whole keyword followed by a tab
// or the line's end. Searching for COMP_S therefore doesn't find COMP_SHOW, because the next
// character is H.
bool HasKeyword(const std::vector<std::string>& lines, const std::string& keyword)
{
    for (const std::string& line : lines) {
        const size_t start = line.find_first_not_of(' ');
        // The equal compare proves that the line reaches at least to the keyword's end, so once
        // the size test has ruled out an exact end, the index in the next line is in range.
        if (start != std::string::npos && line.compare(start, keyword.size(), keyword) == 0 &&
            (line.size() == start + keyword.size() || line[start + keyword.size()] == '\t'))
            return true;
    }
    return false;
}

// The value part of the first line with the keyword.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& keyword)
{
    for (const std::string& line : lines) {
        const size_t start = line.find_first_not_of(' ');
        // The three tabs are part of the match, so a line with another separator counts as not
        // found. A line that is too short just compares unequal, which keeps the substr below in
        // range.
        if (start != std::string::npos && line.compare(start, keyword.size() + 3, keyword + "\t\t\t") == 0)
            return line.substr(start + keyword.size() + 3);
    }
    // A marker that differs from an empty value, so a missing line shows up clearly in a failed
    // comparison.
    return "<none>";
}

// The tests load or build a machine in a slot, save it into the scratch folder, and then either
// read the text of the file or load it into another slot and compare the two machines. TearDown
// unloads after every test, also after a failed one.
class VmSave : public ::testing::Test {
protected:
    void TearDown() override { vmlUnloadVM(-1); }
    std::wstring PathOf(const std::wstring& name) const { return folder_.file(name); }
    // Saves a slot in the current format and returns the file's lines. A failed save is reported
    // but does not stop the test, because a function with a return value can't use ASSERT.
    std::vector<std::string> SavedLines(long slot, const std::wstring& name)
    {
        EXPECT_EQ(vmlSaveVM(slot, PathOf(name).c_str(), kMsfFormatCurrent, 0), 0);
        return Lines(readBytes(PathOf(name)));
    }
    // A machine with one box under the root and the loader's default settings.
    void OneBox(long slot)
    {
        const std::wstring path = writeTempFile(folder_.folder(), L"box",
                                                "MSFVER 2.0\r\nCOMP_START\r\n COMP_ID 1\r\n PARENT_ID ROOT\r\n"
                                                " COMP_PRIMTYPE BOX 10 20 30\r\nCOMP_END\r\n");
        // A successful load returns the slot number, so the expected value is the slot and not 0.
        ASSERT_EQ(vmlLoadVM(path.c_str(), slot, 0), slot);
    }
    TempFolder folder_;
};

// Compares two loaded slots field by field instead of comparing their files, so differences in
// order that a load may cause don't count. It expects components 1 to 5, the ones in the example
// mill, and stops at the first record it can't read.
void ExpectSameMachine(long a, long b)
{
    tagVmMchStructures ma{}, mb{};
    ASSERT_EQ(vmlGetVmMch(a, &ma), 0);
    ASSERT_EQ(vmlGetVmMch(b, &mb), 0);
    EXPECT_STREQ(ma.machineName, mb.machineName);
    EXPECT_EQ(ma.options.secondMargin, mb.options.secondMargin);
    EXPECT_EQ(ma.options.transparency, mb.options.transparency);
    EXPECT_EQ(vmlGetComponentCount(a, 0), vmlGetComponentCount(b, 0));
    for (long id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        tagVmComponents ca{}, cb{};
        ASSERT_EQ(vmlGetVmComp(a, id, &ca), 0);
        ASSERT_EQ(vmlGetVmComp(b, id, &cb), 0);
        EXPECT_STREQ(ca.name, cb.name);
        EXPECT_EQ(ca.shapeCode, cb.shapeCode);
        // A bytewise comparison covers the whole array, including entries the shape doesn't use,
        // and allows no rounding at all: even 0.0 and -0.0 would differ.
        EXPECT_EQ(0, std::memcmp(ca.shapeParams, cb.shapeParams, sizeof(ca.shapeParams)));
        EXPECT_EQ(0, std::memcmp(&ca.offset, &cb.offset, sizeof(ca.offset)));
        EXPECT_EQ(0, std::memcmp(ca.anchorAngles, cb.anchorAngles, sizeof(ca.anchorAngles)));
        // Takes in three of the floats, leaving alpha out of the comparison.
        EXPECT_EQ(0, std::memcmp(ca.colour, cb.colour, 3 * sizeof(float)));
        EXPECT_EQ(ca.checkEnabled, cb.checkEnabled);
        EXPECT_EQ(ca.show, cb.show);
        EXPECT_EQ(ca.transparent, cb.transparent);
        EXPECT_EQ(ca.specialKind, cb.specialKind);
        EXPECT_EQ(ca.typeWord, cb.typeWord);
        EXPECT_EQ(ca.slotCount, cb.slotCount);
        // This must be fatal, because the loop below uses one count to index both lists.
        ASSERT_EQ(ca.noCollisionCount, cb.noCollisionCount);
        for (long i = 0; i < ca.noCollisionCount; ++i)
            EXPECT_EQ(ca.noCollisionIds[i], cb.noCollisionIds[i]);
        txpos pa{}, pb{};
        // Slot 0 can be asked for only where the component has slots; otherwise the getter's
        // refusal would fail the test.
        if (ca.slotCount > 0) {
            ASSERT_EQ(vmlGetCompSetSpecPoint(a, id, 0, &pa, nullptr), 0);
            ASSERT_EQ(vmlGetCompSetSpecPoint(b, id, 0, &pb, nullptr), 0);
            EXPECT_EQ(0, std::memcmp(&pa, &pb, sizeof(pa)));
        }
        // Group numbers may differ between two loads, so the test compares only whether both
        // components belong to a group.
        EXPECT_EQ(vmlGetCompGroupNo(a, id) >= 0, vmlGetCompGroupNo(b, id) >= 0);
    }
    for (int k = 0; k < kVmMainAxes; ++k) {
        SCOPED_TRACE(k);
        const tagVmAxis &xa = ma.axes[k], &xb = mb.axes[k];
        EXPECT_STREQ(xa.name, xb.name);
        EXPECT_EQ(xa.direction, xb.direction);
        EXPECT_EQ(xa.strokeMin, xb.strokeMin);
        EXPECT_EQ(xa.strokeMax, xb.strokeMax);
        EXPECT_EQ(xa.strokeLimitOn, xb.strokeLimitOn);
        // Members are gathered in sets because their order in the linked list is not part of what
        // a save must keep.
        std::set<long> ia, ib;
        for (const tagVmAxisComp* m = xa.members; m != nullptr; m = m->next)
            ia.insert(m->id);
        for (const tagVmAxisComp* m = xb.members; m != nullptr; m = m->next)
            ib.insert(m->id);
        EXPECT_EQ(ia, ib);
    }
}

// The chain is mill to a.msf to b.msf to c.msf, with a load into a fresh slot between saves. Both
// reloaded machines are compared with the first one, not with each other, so a small loss can't
// build up unseen.
TEST_F(VmSave, Mill3RoundTripKeepsEveryFieldAndRepeatsExceptTheDate)
{
    ASSERT_EQ(vmlLoadVM(kMill3.c_str(), 0, 0), 0);
    const std::vector<std::string> first = SavedLines(0, L"a.msf");
    ASSERT_EQ(vmlLoadVM(PathOf(L"a.msf").c_str(), 1, 0), 1);
    ExpectSameMachine(0, 1);
    const std::vector<std::string> second = SavedLines(1, L"b.msf");
    ASSERT_EQ(vmlLoadVM(PathOf(L"b.msf").c_str(), 2, 0), 2);
    ExpectSameMachine(0, 2);
    const std::vector<std::string> third = SavedLines(2, L"c.msf");
    // Each load reverses siblings, so every second save gives the same file.
    ASSERT_EQ(first.size(), third.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // rfind with position 0 matches only at the line's start. Date lines are skipped because
        // the saves may happen at different times.
        if (first[i].rfind("# DATE : ", 0) != 0) {
            EXPECT_EQ(first[i], third[i]) << "line " << i;
        }
    }
    // One load between the saves leaves the siblings reversed, so these two files are expected to
    // differ.
    EXPECT_NE(first, second);
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(0, &vm), 0);
    // Saving an unedited machine must not mark it as modified.
    EXPECT_EQ(vm.modified, 0);
}

TEST_F(VmSave, DefaultMachineWritesOnlyTheHeaderAndItsComponent)
{
    OneBox(0);
    const std::vector<std::string> lines = SavedLines(0, L"d.msf");
    // Guards the fixed indexes below.
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "MSFVER\t\t\t2.0");
    EXPECT_EQ(lines[1], lines[4]);
    EXPECT_EQ(lines[2], "# FILE : MSFX file for DivevivUvazeva");
    EXPECT_EQ(lines[3].rfind("# DATE : ", 0), 0u);
    for (const char* absent : {"VM_TRANSPARENCY", "MCHAXIS_ANGLE", "VM_COL_MINMARGIN", "COMP_OFFSET", "AXIS_START"})
        EXPECT_FALSE(HasKeyword(lines, absent)) << absent;
    EXPECT_EQ(ValueOf(lines, "COMP_PRIMTYPE"), "BOX 10.0000 20.0000 30.0000");
    // The source names no component, so this name was supplied by the loader and is then written
    // like any other.
    EXPECT_EQ(ValueOf(lines, "COMP_NAME"), "Component0");
    // These lines are written even though the source doesn't set them, unlike the keywords above,
    // which are left out at their default values.
    for (const char* present : {"COMP_COLOR", "COMP_SHOW", "COMP_TRANSPARENT"})
        EXPECT_TRUE(HasKeyword(lines, present)) << present;
}

TEST_F(VmSave, DecimalsSetTheNumberFormatAndTheZeroTolerance)
{
    OneBox(0);
    ASSERT_EQ(vmlSetDecimalVM(0, 2), 0);
    // The third box size sits at index 4, not 2: entries 0, 1 and 4 come out as the three numbers
    // in the file. With two decimals 10.126 is written as 10.13.
    double params[13] = {10.126, 20, 0, 0, 30};
    long code = kVmShapeBox;
    ASSERT_EQ(vmlSetCompShapeProperty(0, 1, &code, params, nullptr), 0);
    std::vector<std::string> lines = SavedLines(0, L"e.msf");
    EXPECT_EQ(ValueOf(lines, "COMP_PRIMTYPE"), "BOX 10.13 20.00 30.00");
    EXPECT_FALSE(HasKeyword(lines, "COMP_OFFSET"));
}

// The default machine leaves this line out, so finding it shows that the option was stored, and
// the value shows that 0.05 became 0.1.
TEST_F(VmSave, SmallMinimumMarginIsRaisedAndWritten)
{
    OneBox(0);
    ASSERT_EQ(vmlSetVmOption(0, L"0.05", 102), 0);
    const std::vector<std::string> lines = SavedLines(0, L"f.msf");
    EXPECT_EQ(ValueOf(lines, "VM_COL_MINMARGIN"), "0.1000");
}

TEST_F(VmSave, NamesWithBlanksTouchAndTexturesComeBack)
{
    ASSERT_EQ(vmlLoadVM(kMill3.c_str(), 0, 0), 0);
    // The name holds both blanks and a #, the sign that starts the header's comment lines, so it
    // survives only if the writer quotes it and the reader respects the quotes.
    const std::string extra =
        "MSFVER 2.0\r\nTEXTUREFILE 2 \"tex/steel grain.bmp\"\r\nWORK_TEXTURE 2 1\r\n"
        "COMP_START\r\n COMP_ID 1\r\n PARENT_ID ROOT\r\n COMP_NAME \"left #1 arm\"\r\n"
        " COMP_PRIMTYPE BOX 1 1 1\r\n COMP_TEXTURE 3 2\r\n VM_TOUCH_STOCK -GZ 4 7\r\nCOMP_END\r\n";
    const std::wstring source = writeTempFile(folder_.folder(), L"t", extra);
    // Loading into a slot in use replaces its machine, so nothing of the mill is left to be saved.
    ASSERT_EQ(vmlLoadVM(source.c_str(), 0, 0), 0);
    ASSERT_EQ(vmlSaveVM(0, PathOf(L"g.msf").c_str(), kMsfFormatCurrent, 0), 0);
    ASSERT_EQ(vmlLoadVM(PathOf(L"g.msf").c_str(), 1, 0), 1);
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(1, &vm), 0);
    tagVmComponents comp{};
    ASSERT_EQ(vmlGetVmComp(1, 1, &comp), 0);
    EXPECT_STREQ(comp.name, L"left #1 arm");
    EXPECT_EQ(comp.textureNumber, 3);
    EXPECT_EQ(comp.textureMode, 2);
    // the component's mesh carries its texture to the drawing
    const tagfacets* mesh = vmlGetVmCompFacetsPtr(1, 1);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->textureNumber, 3);
    EXPECT_EQ(mesh->textureMode, 2);
    // The text -GZ is stored as direction 6, and the two numbers after it become the companions in
    // the same order.
    EXPECT_EQ(vm.touchDirection, 6);
    EXPECT_EQ(vm.touchCompanions[0], 4);
    EXPECT_EQ(vm.touchCompanions[1], 7);
    EXPECT_EQ(vm.textureNumbers[0], 2);
    EXPECT_EQ(vm.textureModes[0], 1);
    // Texture file 2 is stored at index 1, whereas the work texture's number 2 stays as written.
    // Only the end of the path is checked, because the folder part may change on the way.
    EXPECT_NE(std::wcsstr(vm.textureFiles[1], L"steel grain.bmp"), nullptr);
}

// A revolved profile file becomes the component's mesh and keeps its path through a save.
TEST_F(VmSave, RevolvedProfileShapesAreBuiltAndWrittenBack)
{
    // The outline runs from (10, 0) up to (10, 50), in to (0, 50) and down to (0, 0). Turned about
    // its axis it gives a cylinder of radius 10 and height 50, hence the box height checked below.
    writeBytes(PathOf(L"ring.txt"), "from 10 0\nline 10 50\n0 50\n0 0\n");
    const std::wstring source =
        writeTempFile(folder_.folder(), L"r",
                      "MSFVER 2.0\r\nCOMP_START\r\n COMP_ID 1\r\n PARENT_ID ROOT\r\n COMP_PRIMTYPE RVL \"" +
                          platToUtf8(PathOf(L"ring.txt")) + "\"\r\nCOMP_END\r\n");
    ASSERT_EQ(vmlLoadVM(source.c_str(), 0, 0), 0);
    const tagfacets* mesh = vmlGetVmCompFacetsPtr(0, 1);
    ASSERT_NE(mesh, nullptr);
    // Only a lower bound, since the exact count depends on how finely the circle is divided.
    EXPECT_GT(mesh->triangleCount, 8);
    tagVmComponents comp{};
    ASSERT_EQ(vmlGetVmComp(0, 1, &comp), 0);
    EXPECT_NEAR(comp.localBox.maxz - comp.localBox.minz, 50.0, 1e-9);
    ASSERT_EQ(vmlSaveVM(0, PathOf(L"r.msf").c_str(), kMsfFormatCurrent, 2), 0);
    // The profile lies in the same folder as the saved file, and with the last argument 2 its full
    // path is written as the bare file name.
    EXPECT_EQ(ValueOf(Lines(readBytes(PathOf(L"r.msf"))), "COMP_PRIMTYPE"), "RVL \"ring.txt\"");
}

TEST_F(VmSave, RefusalsLeaveThePreviousFile)
{
    const std::wstring target = PathOf(L"keep.msf");
    writeBytes(target, "old");
    EXPECT_EQ(vmlSaveVM(0, target.c_str(), kMsfFormatCurrent, 0), kVmlErrArgument); // empty slot
    EXPECT_EQ(vmlSaveVM(4, target.c_str(), kMsfFormatCurrent, 0), kVmlErrArgument);
    // From here on slot 0 holds a machine, so the refusals below come from the argument under test
    // and not from an empty slot.
    OneBox(0);
    EXPECT_EQ(vmlSaveVM(0, nullptr, kMsfFormatCurrent, 0), kVmlErrArgument);
    EXPECT_EQ(vmlSaveVM(0, target.c_str(), kMsfFormatLegacy, 0), kVmlErrArgument);
    EXPECT_EQ(vmlSaveVM(0, PathOf(L"no/such/folder.msf").c_str(), kMsfFormatCurrent, 0), kVmlErrOpen);
    // A name too long for the reader's line refuses the whole save.
    ASSERT_EQ(vmlSetMchName(0, std::wstring(250, L'n').c_str()), 0);
    // The setter takes the long name; the refusal comes only at the save.
    EXPECT_EQ(vmlSaveVM(0, target.c_str(), kMsfFormatCurrent, 0), kVmlErrArgument);
    // Checked last, so one comparison covers all the refused saves aimed at this file.
    EXPECT_EQ(readBytes(target), "old");
}

} // namespace
