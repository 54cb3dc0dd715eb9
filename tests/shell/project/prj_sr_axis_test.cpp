// The axis section: axis positions, rotary-axis centres and work coordinate systems go
// through a load and a save unchanged, the start-point switch through the engine, type-1
// keys land in the same systems, and lines that cannot name a system are refused or ignored.
// The engine holds the centres and the work coordinate table between a load and the next save.
#include <gtest/gtest.h>

#include <string>

#include "gui_axis_settings.h"
#include "gui_files.h"
#include "gui_vm.h"
#include "gui_work.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "project/prj_sr_axis.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"

namespace {

// The engine's centres, axis positions and work coordinate table as a process starts.
void clearEngineTable()
{
    // Value initialization clears the whole pack, so this one object can serve as centre, position
    // and offset in the calls below.
    tagGUIPackParams zero{};
    guiSetAxisCenter(&zero);
    for (long axis = 0; axis < CTxPrjSrAxis::kAxes; ++axis)
        guiSetAxisPosSetting(axis, &zero);
    // Each entry has four separate stores: the name, the offsets of .W5OFFSET, the older offsets
    // of .W5SV and the fixture offsets of .W5SF. All four are cleared, because a load leaves alone
    // the systems its file does not name, and a leftover value would turn up in a later save.
    for (long entry = 0; entry < kGuiWorkCoordEntries; ++entry) {
        guiSetWorkCoordName(entry, L"");
        guiSetWorkCoordOffset(entry, &zero);
        guiSetWorkCoordOffsetOld(entry, &zero);
        guiSetWorkCoordFixtureOffset(entry, &zero);
    }
}

class PrjAxisSectionTest : public ::testing::Test {
protected:
    // the start-point switch lives in the engine for the whole process
    void SetUp() override
    {
        // A save writes .W5OFFSET lines only while this is on, so the tests start with it on.
        // SystemsAreWrittenOnlyWhenTheyHoldValues turns it off for its last pass.
        guiSetVmActAxis(1);
        guiInitPathName();
        guiSetInitialToolFromM(0);
        clearEngineTable();
    }
    void TearDown() override
    {
        // The engine outlives the fixture object, so the same state is set again for whatever test
        // runs next in the process.
        guiSetVmActAxis(1);
        guiInitPathName();
        guiSetInitialToolFromM(0);
        clearEngineTable();
    }

    std::wstring writeProject(const std::string& header, const std::string& body, const wchar_t* name = L"job.prjx")
    {
        const std::wstring path = folder.file(name);
        // Only the header goes through crlfLines. The body is written as given, so the caller must
        // already have ended its lines with CR LF.
        writeBytes(path, crlfLines({header}) + body);
        return path;
    }
    long load(const std::string& header, std::initializer_list<std::string> body) { return manager.Load(writeProject(header, crlfLines(body)), false); }
    // The cast gives null for a section of another type, so this relies on the axis key naming a
    // CTxPrjSrAxis. The result refers to the manager's own section and is not a copy.
    const CTxPrjSrAxis& section() const { return *dynamic_cast<CTxPrjSrAxis*>(manager.GetSection(kPrjSectionAxis)); }
    std::wstring savedText()
    {
        std::wstring text;
        // The numbers 2 and 1 ask for the version 2.1 format. The text comes back with plain '\n'
        // line ends, which is why the searches in the tests use "\n" and not CR LF.
        EXPECT_EQ(manager.SaveToText(folder.file(L"job.prjx"), 2, 1, true, nullptr, &text), 0);
        return text;
    }

    TempFolder folder;
    CTxPrjSerializeManager manager;
};

// Every key of the current format with a value of its own.
std::string everyCurrentKey()
{
    // The position values are built from their indexes, so a value that lands on the wrong axis or
    // reference shows: axis 15 gets 15.25, and reference 4 of axis 15 gets -(100 * 4 + 15).5,
    // which is -415.5.
    std::string body = ".setting.initial_tool_fromM 1\r\n";
    for (int axis = 1; axis <= 15; ++axis) {
        body += ".setting.initial_axis" + std::to_string(axis) + " " + std::to_string(axis) + ".25\r\n";
        for (int reference = 1; reference <= 4; ++reference)
            body += ".setting.referenc" + std::to_string(reference) + "_axis" + std::to_string(axis) + " -" + std::to_string(100 * reference + axis) + ".5\r\n";
    }
    for (const char* axis : {"a", "b", "c"}) {
        for (const char* coord : {"x", "y", "z"})
            body += std::string(".setting.") + axis + "_axis_0p." + coord + " 0.125\r\n";
    }
    // The order of these lines matters: .W5SV, .W5SF and .W5SA carry no system index and belong to
    // the WORK5SYS line before them, while .W5OFFSET names its system itself. The value 15.12345
    // has one decimal more than a save writes, so it tells the value held in memory from the value
    // in the file.
    body += crlfLines({".setting.WORK5SYS[0] 1 316 G54", ".W5SV 1 2 3 4 5 6 7 8 9", ".W5SF 1 0.5 0 0 0 0 0 0 0 0.0001",
                       ".W5SA 2 0 0 0 0 0 0 0 0 -1", ".setting.WORK5SYS[0] 57 316 G54.2P02", ".W5SF 1 10 20 30 0 0 0 0 0 0",
                       ".setting.WORK5SYS[0] 40 316 \"my system\"", ".W5SV 0 0 7 0 0 0 0 0 0",
                       ".W5OFFSET 2 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15.12345"});
    return body;
}

TEST_F(PrjAxisSectionTest, EveryKeyComesBackFromALoadAndASave)
{
    // The body is a finished string and not a list of lines, so it goes straight to the manager
    // and bypasses the load helper.
    ASSERT_EQ(manager.Load(writeProject(kHeader21, everyCurrentKey()), false), 0) << platToUtf8(manager.GetErrorText());
    // The file puts G54.2P02 at index 57 and the load moves it to 309, a shift of 252. Index 57
    // must then be empty, or a save would write the system twice.
    const CTxPrjSrAxis::WorkSystem& shifted = section().System(309);
    EXPECT_EQ(shifted.name, L"G54.2P02") << "an old fixture system is moved to its place";
    EXPECT_EQ(shifted.fixture[2], 30.0);
    EXPECT_EQ(section().System(57).name, L"");
    EXPECT_EQ(section().System(40).name, L"my system");
    // The section keeps the fifth decimal. Rounding to 15.1235 happens only when the line is
    // written, as the last expected line below shows.
    EXPECT_EQ(section().System(2).offsets[14], 15.12345);

    const std::wstring first = savedText();
    // Positions and centres are written with six decimals, work offsets with four. The leading
    // "\n" ties each match to the start of a line, and the expected text for system 1 spans four
    // lines to prove that its value lines directly follow its name line. Only the name with a
    // space in it needs quotes.
    for (const wchar_t* line : {L"\n.setting.initial_tool_fromM 1\n", L"\n.setting.initial_axis15 15.250000\n",
                                L"\n.setting.referenc4_axis15 -415.500000\n", L"\n.setting.c_axis_0p.z 0.125000\n",
                                L"\n.setting.WORK5SYS[0] 1 316 G54\n.W5SV 1.0000 2.0000 3.0000 4.0000 5.0000 6.0000 7.0000 8.0000 9.0000\n"
                                L".W5SF 1 0.5000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0001\n"
                                L".W5SA 2 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 -1.0000\n",
                                L"\n.setting.WORK5SYS[0] 40 316 \"my system\"\n", L"\n.setting.WORK5SYS[0] 309 316 G54.2P02\n",
                                L"\n.W5OFFSET 2 1.0000 2.0000 3.0000 4.0000 5.0000 6.0000 7.0000 8.0000 9.0000 10.0000 11.0000 12.0000 13.0000 14.0000 15.1235\n"})
        EXPECT_NE(first.find(line), std::wstring::npos) << platToUtf8(line) << "\n" << platToUtf8(first);

    // The saved project read back by a fresh manager saves the same lines.
    const std::wstring saved = folder.file(L"saved.prjx");
    ASSERT_EQ(manager.Save(saved, 2, 1, true, nullptr), 0);
    CTxPrjSerializeManager reloaded;
    ASSERT_EQ(reloaded.Load(saved, false), 0) << platToUtf8(reloaded.GetErrorText());
    const std::wstring again = folder.file(L"again.prjx");
    ASSERT_EQ(reloaded.Save(again, 2, 1, true, nullptr), 0);
    // Rounding takes place in the first save, so the second cycle must reproduce it exactly:
    // 15.1235 read back is written as 15.1235 again.
    EXPECT_EQ(bodyOf(readBytes(saved)), bodyOf(readBytes(again)));
}

// The start-point switch of a loaded project is the engine's, and a save writes the engine's.
TEST_F(PrjAxisSectionTest, TheStartPointSwitchGoesToTheEngineAndComesBackFromIt)
{
    // No further load follows this one. The switch then changes only in the engine, to 0 and back
    // to 1, so a save that wrote the value remembered from the file would fail the first of the
    // two searches.
    ASSERT_EQ(load(kHeader21, {".setting.initial_tool_fromM 1"}), 0);
    EXPECT_EQ(guiGetInitialToolFromM(), 1);
    guiSetInitialToolFromM(0);
    EXPECT_NE(savedText().find(L"\n.setting.initial_tool_fromM 0\n"), std::wstring::npos);
    guiSetInitialToolFromM(1);
    EXPECT_NE(savedText().find(L"\n.setting.initial_tool_fromM 1\n"), std::wstring::npos);
}

// A batch in a new process sees the table a window edited: the load gives the engine the
// file's systems and centres, a save writes what the engine holds, and what a file leaves out
// stays as the engine had it.
TEST_F(PrjAxisSectionTest, TheWorkCoordinateTableAndTheCentresAreTheEngines)
{
    // System 3 is put into the engine before the load and is not named by the file, so it can show
    // that a load merges into the table and does not replace it.
    guiSetWorkCoordName(3, L"G56");
    tagGUIPackParams kept{};
    kept.dbls[0] = 5.0;
    guiSetWorkCoordOffsetOld(3, &kept);
    ASSERT_EQ(load(kHeader21, {".setting.WORK5SYS[0] 1 316 G54", ".W5SV 1 2 3 0 0 0 0 0 0", ".W5SF 1 4 0 0 0 0 0 0 0 0",
                               ".W5OFFSET 2 0 0 7.5 0 0 0 0 0 0 0 0 0 0 0 0", ".setting.b_axis_0p.x 12.5"}),
              0);
    tagGUIPackParams read{};
    // The .W5SV values arrive in the older offsets: "1 2 3" puts 2.0 at index 1.
    ASSERT_EQ(guiGetWorkCoordOffsetOld(1, &read), 0);
    EXPECT_EQ(read.dbls[1], 2.0);
    // The pack is cleared before each read, so a value left by the previous call cannot satisfy
    // the next check.
    read = {};
    ASSERT_EQ(guiGetWorkCoordFixtureOffset(1, &read), 0);
    // The first number of a .W5SF line is an integer of its own, stored in ints[0]. The offsets
    // start with the second number, so "1 4 0" gives ints[0] = 1 and dbls[0] = 4.0.
    EXPECT_EQ(read.ints[0], 1);
    EXPECT_EQ(read.dbls[0], 4.0);
    read = {};
    ASSERT_EQ(guiGetWorkCoordOffset(2, &read), 0);
    // The first number of .W5OFFSET is the system index, so in "2 0 0 7.5" the 7.5 is the third
    // offset, at index 2.
    EXPECT_EQ(read.dbls[2], 7.5);
    EXPECT_EQ(std::wstring(guiGetWorkCoordName(1)), L"G54");
    read = {};
    guiGetAxisCenter(&read);
    // The pack does not hold three numbers per axis in the order of the keys, as that would put
    // the B centre's x at index 3.
    EXPECT_EQ(read.dbls[2], 12.5) << "the B centre's x";
    read = {};
    ASSERT_EQ(guiGetWorkCoordOffsetOld(3, &read), 0);
    EXPECT_EQ(read.dbls[0], 5.0) << "a system the file leaves out keeps the engine's values";
    EXPECT_EQ(std::wstring(guiGetWorkCoordName(3)), L"G56");

    // Everything except the first value is zero here, and the call replaces the whole entry. The
    // save must therefore show -20 0 0 and not -20 2 3, which would mix the edit with the loaded
    // numbers.
    tagGUIPackParams edited{};
    edited.dbls[0] = -20.0;
    ASSERT_EQ(guiSetWorkCoordOffsetOld(1, &edited), 0);
    const std::wstring text = savedText();
    EXPECT_NE(text.find(L"\n.setting.WORK5SYS[0] 1 316 G54\n.W5SV -20.0000 0.0000 0.0000 "), std::wstring::npos) << platToUtf8(text);
    // A save takes its systems from the engine's table, so system 3 is written although the
    // project never named it.
    EXPECT_NE(text.find(L"\n.setting.WORK5SYS[0] 3 316 G56\n.W5SV 5.0000 "), std::wstring::npos);
    EXPECT_NE(text.find(L"\n.setting.b_axis_0p.x 12.500000\n"), std::wstring::npos);
}

// A system whose only values are its per-axis offsets is written as an offset line alone,
// and only while the machine model's own axes are switched on.
TEST_F(PrjAxisSectionTest, SystemsAreWrittenOnlyWhenTheyHoldValues)
{
    // System 5 has a name and no values, system 6 has one per-axis offset and no name. Neither
    // justifies a WORK5SYS line.
    ASSERT_EQ(load(kHeader21, {".setting.WORK5SYS[0] 5 316 named", ".W5OFFSET 6 0 0 3 0 0 0 0 0 0 0 0 0 0 0 0"}), 0);
    for (const bool modelAxesOn : {true, false}) {
        // Both passes save the same loaded project. Only the engine's switch differs, so the save
        // has to ask for it each time.
        guiSetVmActAxis(modelAxesOn ? 1 : 0);
        const std::wstring text = savedText();
        EXPECT_EQ(text.find(L".setting.WORK5SYS[0]"), std::wstring::npos) << "a name alone is no reason for a line";
        EXPECT_EQ(text.find(L".W5OFFSET") != std::wstring::npos, modelAxesOn) << platToUtf8(text);
        if (modelAxesOn) {
            EXPECT_NE(text.find(L"\n.W5OFFSET 6 0.0000 0.0000 3.0000"), std::wstring::npos);
        }
        EXPECT_EQ(text.find(L".setting.initial_axis"), std::wstring::npos) << "zero positions are left out";
        EXPECT_NE(text.find(L"\n.setting.initial_tool_fromM 0\n"), std::wstring::npos) << "the switch is always written";
    }
}

TEST_F(PrjAxisSectionTest, Type1KeysFillTheSameSystems)
{
    // The type-1 keys name one value each, by letter. The section files them in the order of the
    // .W5SV columns, so b goes to index 4, c to 5 and w to 8, and dBaseFy becomes the second
    // fixture offset.
    ASSERT_EQ(load(kHeaderType1, {".setting.work5xsys3.worksysname G57", ".setting.work5xsys3.w 4.5", ".setting.work5xsys20.c -2",
                                  ".setting.work5xsys56.worksysname G54.2P01", ".setting.work5xsys56.dBaseFy 8", ".setting.work5xsys56.b 9",
                                  ".setting.WORK5SYS[0] 7 316 G59", ".W5SV 1 1 1 1 1 1 1 1 1", ".setting.WORK5SYS[1] 8 316 X", ".W5SV 5 5 5 5 5 5 5 5 5",
                                  ".setting.centerdiff_b.y 0.5", ".setting.initial_tool_pos.x 12"}),
              0)
        << platToUtf8(manager.GetErrorText());
    EXPECT_EQ(section().System(3).name, L"G57");
    EXPECT_EQ(section().System(3).oldOffsets[8], 4.5);
    EXPECT_EQ(section().System(20).oldOffsets[5], -2.0);
    // Index 56 moves to 308 by the same shift of 252 that took 57 to 309, and its offsets and
    // fixture values move along with the name.
    EXPECT_EQ(section().System(308).name, L"G54.2P01");
    EXPECT_EQ(section().System(308).fixture[1], 8.0);
    EXPECT_EQ(section().System(308).oldOffsets[4], 9.0);
    // The value must be 1 and not 5. The .W5SV line after the ignored WORK5SYS[1] line must not
    // fall back to system 7, the last one accepted before it.
    EXPECT_EQ(section().System(7).oldOffsets[0], 1.0);
    EXPECT_EQ(section().System(8).name, L"") << "lines [1] to [4] have no effect of their own";
    EXPECT_EQ(section().System(8).oldOffsets[0], 0.0);

    const std::wstring text = savedText();
    // The save turns the single type-1 key into a full .W5SV line: w is the ninth column and the
    // eight values the file did not give are zeros.
    EXPECT_NE(text.find(L"\n.setting.WORK5SYS[0] 3 316 G57\n.W5SV 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 4.5000\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\n.setting.WORK5SYS[0] 308 316 G54.2P01\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"\n.setting.centerdiff_b.y 0.500000\n"), std::wstring::npos) << "a held value is still written";
    EXPECT_EQ(text.find(L"work5xsys"), std::wstring::npos);
    EXPECT_EQ(text.find(L"initial_tool_pos"), std::wstring::npos);
}

TEST_F(PrjAxisSectionTest, LinesThatCannotNameASystem)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string> body;
        long result;
    };
    // A bad index refuses the whole load, while a line with too few values is dropped and the load
    // goes on. In the fourth case the short line for system 5 has no name, so the .W5SV after it
    // must reach neither 5 nor the earlier system 4. A short value line is dropped as a whole:
    // ".W5SV 3 3" does not set the two values it has.
    const Case cases[] = {
        {"system index beyond the last", {".setting.WORK5SYS[0] 316 316 G54", ".W5SV 1 1 1 1 1 1 1 1 1"}, -1},
        {"negative offset index", {".W5OFFSET -1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15"}, -1},
        {"offset line without values is skipped", {".W5OFFSET"}, 0},
        {"short system line is ignored with its sub-items", {".setting.WORK5SYS[0] 4 316 G55", ".setting.WORK5SYS[0] 5 316", ".W5SV 2 2 2 2 2 2 2 2 2"}, 0},
        {"short value lines are ignored", {".setting.WORK5SYS[0] 4 316 G55", ".W5SV 3 3", ".W5SF 1 2", ".W5OFFSET 4 1 2"}, 0},
    };
    // The cases share one manager, so each load also has to get rid of what the case before it
    // left in the section.
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        ASSERT_EQ(manager.Load(writeProject(kHeader21, crlfLines(one.body)), false), one.result);
        if (one.result != 0) {
            // The message must tell both the subject and the file, since the return value is -1
            // for either refusal.
            EXPECT_NE(manager.GetErrorText().find(L"work coordinate system"), std::wstring::npos);
            EXPECT_NE(manager.GetErrorText().find(folder.file(L"job.prjx")), std::wstring::npos);
            continue;
        }
        // Nothing of a refused or ignored line reaches another system.
        EXPECT_EQ(section().System(4).oldOffsets[0], 0.0);
        EXPECT_EQ(section().System(4).offsets[0], 0.0);
        EXPECT_EQ(section().System(5).name, L"");
    }
    // Numbers with garbage read up to the garbage.
    ASSERT_EQ(load(kHeader21, {".setting.WORK5SYS[0] 4x 316 G55", ".W5SV 1 z 1 1 1 1 1 1 1"}), 0);
    // "4x" is read as 4. The "z" is read as 0 and still takes up its column, so the 1 after it
    // stays at index 2 and does not slide to index 1.
    EXPECT_EQ(section().System(4).name, L"G55");
    EXPECT_EQ(section().System(4).oldOffsets[1], 0.0);
    EXPECT_EQ(section().System(4).oldOffsets[2], 1.0);
}

} // namespace

// After the load, on the example machine (X, Y, Z): an older file's single points go to the
// axes unless the file has per-axis positions, and work offsets written without their
// per-axis lines are spread to the axes' columns.
TEST_F(PrjAxisSectionTest, AfterTheLoadOlderFormsReachTheMachinesAxes)
{
    // The expected results depend on this machine's axes, with X at index 0 and Z at index 2, so
    // the test stops here if the file cannot be opened.
    ASSERT_EQ(guiFileOpenMch(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/job.mch").c_str()), 0);
    struct Case {
        const char* name;
        const char* header;
        std::initializer_list<std::string> body;
        double xInitial, zInitial, zReference2, system1X;
    };
    // In the second case a single per-axis key is enough to set aside all the single points: Z
    // stays at 0 and does not become 150. In the third, the X offset 10 is copied to the X axis
    // column because no .W5OFFSET line exists. In the fourth such a line exists, so its 7 wins
    // over the 10.
    const Case cases[] = {
        {"single points", kHeaderType1,
         {".setting.initial_tool_pos.x 12", ".setting.initial_tool_pos.z 150", ".setting.referencep2.z 200"}, 12, 150, 200, 0},
        {"per-axis positions win", kHeaderType1, {".setting.initial_tool_pos.z 150", ".setting.initial_axis1 -20"}, -20, 0, 0, 0},
        {"offsets without their per-axis lines", kHeader20, {".setting.WORK5SYS[0] 1 316 G54", ".W5SV 10 0 0 0 0 0 0 0 0"}, 0, 0, 0, 10},
        {"per-axis offset lines stand", kHeader21,
         {".setting.WORK5SYS[0] 1 316 G54", ".W5SV 10 0 0 0 0 0 0 0 0", ".W5OFFSET 1 7 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}, 0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty table, since otherwise the 10 of system 1 in one case
        // could pass for a result of the next.
        clearEngineTable();
        ASSERT_EQ(load(c.header, c.body), 0) << c.name << ": " << platToUtf8(manager.GetErrorText());
        // The section's step after the load is called directly, because it is what moves the older
        // forms to the axes. It needs the machine opened above and a finished load.
        ASSERT_EQ(manager.GetSection(kPrjSectionAxis)->ApplyAfterLoad(), 0);
        tagGUIPackParams x{}, z{}, offsets{};
        // In an axis pack dbls[0] is the initial position and dbls[n] is reference n, so the z of
        // referencep2 is looked for in dbls[2].
        guiGetAxisPosSetting(0, &x);
        guiGetAxisPosSetting(2, &z);
        guiGetWorkCoordOffset(1, &offsets);
        EXPECT_EQ(x.dbls[0], c.xInitial) << c.name;
        EXPECT_EQ(z.dbls[0], c.zInitial) << c.name;
        EXPECT_EQ(z.dbls[2], c.zReference2) << c.name;
        EXPECT_EQ(offsets.dbls[0], c.system1X) << c.name;
    }
}
