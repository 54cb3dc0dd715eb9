// Setting keywords of the machine definition: each case reads a small definition and
// checks the values it leaves; plus the DNC filters as the program loader applies them.
#include <cmath>
#include <functional>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "mchdef/mch_settings.h"

namespace {

// One table row: lines is the text under test without its ADDRESS line, and check receives the
// definition that reading it left behind.
struct Case {
    const char* name;
    std::string lines;
    std::function<void(const MachineDefinition&)> check;
};

class MchSettingsTest : public EngineTest {
protected:
    // Hands back the result of guiFileOpenMch, which the tests expect to be 0 for a readable
    // definition. The ADDRESS line goes in front of every text, so a case with empty lines still
    // reads a file with one line.
    long readText(const std::string& text)
    {
        const std::wstring path = writeFile("ADDRESS GMNOPQRSTDHFXYZIJKUVWABC\n" + text, L"mch-");
        return guiFileOpenMch(path.c_str());
    }

    // Reads each case's definition and runs its check.
    void runCases(const std::vector<Case>& cases)
    {
        // The cases of one table are read one after another within the same test, with no reset in
        // between. A check therefore also relies on each read replacing what the case before it
        // left, for example an axis count.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // A failed ASSERT leaves runCases, so the cases after an unreadable one are not run.
            // The trace above puts the case name into the failure text.
            ASSERT_EQ(readText(c.lines), 0);
            c.check(mchDef());
        }
    }
};

} // namespace

TEST_F(MchSettingsTest, ControllerAndMachineTypeLines)
{
    const std::vector<Case> cases = {
        {"switch flags", "MACRO FANUC_CNC %1011\n",
         [](const MachineDefinition& d) {
             // The digits fill the flags from the left: %1011 gives 1, 0, 1, 1 in slots 0 to 3.
             EXPECT_EQ(std::vector<int16_t>(d.params.flags.begin(), d.params.flags.begin() + 4),
                       std::vector<int16_t>({1, 0, 1, 1}));
         }},
        {"switch digits", "MACRO FANUC_CNC %123456789\n",
         [](const MachineDefinition& d) {
             // This lone group lands in the integers, one digit per slot from slot 0, whereas the
             // lone group %1011 of the case above fills the flags.
             for (int i = 0; i < 9; ++i)
                 EXPECT_EQ(d.params.integers[i], i + 1);
         }},
        {"flags and digits", "MACRO FANUC_18M x y %10%34\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.machine.controllerId, 2);
             // The words between the controller name and the first % are kept as options in their
             // order, so x is option 0. Of the two digit groups, 10 goes to the flags and 34 to
             // the integers.
             EXPECT_EQ(d.machine.controllerOptions[0], L"x");
             EXPECT_EQ(d.params.flags[0], 1);
             EXPECT_EQ(d.params.flags[1], 0);
             EXPECT_EQ(d.params.integers[0], 3);
             EXPECT_EQ(d.params.integers[1], 4);
         }},
        {"pivot item", "X_AXIS X 1\nY_AXIS Y 2\nMULTIAXIS SPN_B 1 2 3 4 5 6 7 pivotz=150\n",
         [](const MachineDefinition& d) {
             // The named item pivotz=150 reaches both the pivot point and the pivot length, and it
             // does not disturb the plain numbers, of which the first stays typeParams[0].
             EXPECT_EQ(d.machine.pivots[0].z, 150.0);
             EXPECT_EQ(d.machine.pivotLengths[0], 150.0);
             EXPECT_EQ(d.machine.paths[0].typeParams[0], 1.0);
         }},
        {"two structures", "X_AXIS X 1\nY_AXIS Y 2\nMULTIAXIS TABLE_A\nMULTIAXIS SPN_INDEX_TBL_A\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.reader.pathCount, 2);
             // lastPath is an index and pathCount a count, so two MULTIAXIS lines give 1 and 2.
             EXPECT_EQ(d.machine.lastPath, 1);
             // The path holds the controller numbers from the axis lines, 1 for X and 2 for Y. No
             // Z_AXIS line was read, and the third entry is -1.
             EXPECT_EQ(d.machine.paths[1].axes[0], 1);
             EXPECT_EQ(d.machine.paths[1].axes[1], 2);
             EXPECT_EQ(d.machine.paths[1].axes[2], -1);
             // rows that share a kinematics handler share it
             EXPECT_EQ(d.machine.paths[0].machineType, d.machine.paths[1].machineType);
         }},
        {"conversational controller has no comment delimiters", "MACRO HEIDENHAIN\nCOMMENTDEF [ ]\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.machine.controllerId, 25);
             // The COMMENTDEF line comes after the controller line and still leaves no start
             // delimiter. Without that controller the same line sets the brackets, as
             // ProgramTextLines shows.
             EXPECT_EQ(prgText().syntax.commentStart, 0);
         }},
        {"tool angles", "TOOLANGLE 13 -X\nTOOLANGLE 1 -X\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.machine.toolAngles[0].set, 1);
             EXPECT_EQ(d.machine.toolAngles[0].angle, 90.0);
         }},
    };
    runCases(cases);
}

TEST_F(MchSettingsTest, AxisLines)
{
    const std::vector<Case> cases = {
        {"directions", "X_AXIS X 1 +GX\nY_AXIS Y 2 -GY\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.axes.axisRecords[1].machineDirection, 0);
             EXPECT_EQ(d.axes.axisRecords[2].machineDirection, 3);
             // The list stores the letter's code less 32: Y is 89, so the entry is 57. Index 1 is
             // the second axis, as this list counts from 0 while axisRecords is indexed by
             // controller number.
             EXPECT_EQ(d.axes.letterList[1], L'Y' - 32);
         }},
        {"additional axis", "X_AXIS X 1\nADD_AXIS_1 U 7 X_AXIS\n",
         [](const MachineDefinition& d) {
             // The record index is the controller number 7 from the line, not the position of the
             // line. The count is still 2, because it counts the axes defined and not the highest
             // number.
             EXPECT_EQ(d.axes.axisRecords[7].letter, L'U');
             EXPECT_EQ(d.axes.axisRecords[7].reference, kRefX);
             EXPECT_EQ(d.axes.axisRecords[7].isAdditional, 1);
             EXPECT_EQ(d.axes.axisCount, 2);
         }},
        {"plain form", "X_AXIS X\nY_AXIS Y\n",
         [](const MachineDefinition& d) {
             // Axis lines without a controller number set up all nine axes although only X and Y
             // are named. Record 4 then refers to A and record 9 carries the letter W.
             EXPECT_EQ(d.axes.axisCount, 9);
             EXPECT_EQ(d.axes.axisRecords[9].letter, L'W');
             EXPECT_EQ(d.axes.axisRecords[4].reference, kRefA);
         }},
        {"limits", "X_AXIS X 1\nY_AXIS Y 2\nAXIS_LIMIT_MINMAX 1 5 5\nAXIS_LIMIT_MINMAX 2 -10 10\n",
         [](const MachineDefinition& d) {
             // Equal bounds, here 5 and 5, leave the axis without a limit. The second line, with
             // -10 and 10, sets one.
             EXPECT_FALSE(d.axes.axisRecords[1].limitSet);
             EXPECT_TRUE(d.axes.axisRecords[2].limitSet);
             EXPECT_EQ(d.axes.axisRecords[2].limitMax, 10.0);
         }},
        {"spindle head list over two lines", [] {
             // The lambda is called on the spot to build the text: two lines with 65 values each,
             // 130 in all. The list is expected to end at 126 values, and the read must still
             // succeed.
             std::string line = "SPNHEAD";
             for (int i = 1; i <= 65; ++i)
                 line += " 5";
             return line + "\n" + line + "\n";
         }(),
         [](const MachineDefinition& d) {
             // The size is asserted first because back() on an empty vector is undefined.
             ASSERT_EQ(d.axes.spindleHeadList.size(), 126u);
             EXPECT_EQ(d.axes.spindleHeadList.back(), 5.0);
         }},
    };
    runCases(cases);
}

TEST_F(MchSettingsTest, RateTimeAndPositionLines)
{
    const std::vector<Case> cases = {
        {"zero rapid rate", "RAPIDRATE 0\n",
         [](const MachineDefinition& d) {
             // A rate of 0 is not kept as such: both rates become 120000.
             EXPECT_EQ(d.rates.rapidXY, 120000.0);
             EXPECT_EQ(d.rates.rapidZ, 120000.0);
         }},
        {"acceleration", "RAPIDRATE 24000 12000 0 30\n",
         [](const MachineDefinition& d) {
             EXPECT_DOUBLE_EQ(d.rates.accTimeXY, 0.5);
             EXPECT_EQ(d.rates.accSwitch, 1);
             EXPECT_DOUBLE_EQ(d.rates.accDistXY, 12000.0);
         }},
        {"feed numbers", "F3 -5\nF4 250\n",
         [](const MachineDefinition& d) {
             // A negative feed is replaced by 1, while 250 is taken as written. The index is the F
             // number itself.
             EXPECT_EQ(d.rates.fNumberFeeds[3], 1.0);
             EXPECT_EQ(d.rates.fNumberFeeds[4], 250.0);
         }},
        {"home positions", "SET_HOMEPOSITION 1 1 2 3\nSET_HOMEPOSITION 2 0 0 0\nSET_HOMEPOSITION 3 0 0 0\n"
                           "SET_HOMEPOSITION 4 9 9 9\nSET_HOMEPOSITION 1 7 8 9\n",
         [](const MachineDefinition& d) {
             // The second line for id 1 overwrites the first, so x goes from 1 to 7 in slot 0. The
             // line with id 4 must leave no entry in any slot.
             EXPECT_EQ(d.rates.homePositions[0].point.x, 7.0);
             for (const auto& h : d.rates.homePositions)
                 EXPECT_NE(h.id, 4);
         }},
        {"additional axes take the group rates", "X_AXIS X 1\nADD_AXIS_1 U 7 Z_AXIS\nRAPIDRATE 20000 10000\n",
         [](const MachineDefinition& d) { EXPECT_EQ(d.rates.addRapid[0], 10000.0); }},
        {"cycle 83 value follows cycle 73", "MC_CYCLE73_RETURN_VAL 2.5\n",
         [](const MachineDefinition& d) { EXPECT_EQ(d.rates.cycle83Return, 2.5); }},
    };
    runCases(cases);
}

TEST_F(MchSettingsTest, ProgramTextLines)
{
    ASSERT_EQ(readText("USABLE_CODE G 0-3 17 40-42\nCOMMENTDEF [ ]\nCHECKED_STAMP COPY\n"), 0);
    struct Code {
        wchar_t letter;
        double value;
        int expected;
    };
    // A result of 0 means the code may be used. Both ends of a range belong to it, so G3 passes,
    // but G2.5 is rejected although its value lies between 0 and 3. M99 passes because no
    // USABLE_CODE line restricts the letter M.
    for (const Code& c : {Code{L'G', 2.5, 1}, Code{L'G', 17, 0}, Code{L'G', 41, 0}, Code{L'G', 5, 1},
                          Code{L'G', 3, 0}, Code{L'M', 99, 0}})
        EXPECT_EQ(mchCheckUsableCode(c.letter, c.value), c.expected) << c.value;
    EXPECT_EQ(prgText().syntax.commentStart, L'[');
    EXPECT_EQ(prgText().syntax.commentEnd, L']');
    // The stamp text is STMP here, not the word COPY that the line carries.
    EXPECT_EQ(mchDef().text.stampText, L"STMP");
    EXPECT_EQ(mchDef().text.stampSwitch, 1);
}

TEST_F(MchSettingsTest, DncWordsRewriteTheLoadedProgramWithoutZerosOrRunaways)
{
    // After C++ escaping the second replacement holds a backslash followed by the digit 0, not a
    // zero character. The third pattern nests two repetitions, which makes a backtracking matcher
    // try a vast number of splits when the match fails.
    ASSERT_EQ(readText("DNCWORD \"(\" \"[\"\n"
                       "DNCWORD_REGEX \"#([0-9]+)\" \"V$1\\0\"\n"
                       "DNCWORD_REGEX \"(a+)+$\" \"x\"\n"),
              0);
    // All three filters are stored in the order of their lines. The costly pattern is not turned
    // away at this point; it has to be contained when the program is loaded.
    ASSERT_EQ(prgText().filters.size(), 3u);
    EXPECT_EQ(prgText().filters[1].replacement, L"V$1"); // no zero character enters the text
    // The b after the 5000 letters a keeps (a+)+$ from matching at the line's end, so the search
    // can only fail. Loading must nevertheless return 0 and keep this line whole.
    const std::string runaway(5000, 'a');
    ASSERT_EQ(guiFileOpenNc(0, 0, writeFile("G01 X#12 (C)\n" + runaway + "b\n").c_str()), 0);
    const ProgramText& t = prgText();
    // The program is a slice of a larger storage buffer, from one past prgTextStart up to but not
    // including programEnd.
    const std::wstring text(t.storage.begin() + t.prgTextStart + 1, t.storage.begin() + t.programEnd);
    // Filters 1 and 2 have both worked on this line: #12 became V12 through the captured digits,
    // and the opening parenthesis became a bracket. The closing one stays, as no filter names it.
    EXPECT_NE(text.find(L"G01 XV12 [C)"), std::wstring::npos);
    EXPECT_NE(text.find(std::wstring(5000, L'a') + L"b"), std::wstring::npos);
}

TEST_F(MchSettingsTest, NcParameterAndMacroLines)
{
    const std::vector<Case> cases = {
        {"flag by name", "NC_PARAM LC5_CP 1\n",
         [](const MachineDefinition& d) { EXPECT_EQ(d.params.flags[36], 1); }},
        {"FXTO grid", "NC_PARAM FXTO 2 LN2 7\n",
         [](const MachineDefinition& d) { EXPECT_EQ(d.params.integers[5], 7); }},
        {"REFROT digits", "NC_PARAM REFROT 1234\n",
         [](const MachineDefinition& d) {
             // The number is taken apart digit by digit: 2 and 3 land in slots 9 and 10, while
             // slot 11 holds -1 rather than 4.
             EXPECT_EQ(d.params.integers[9], 2);
             EXPECT_EQ(d.params.integers[10], 3);
             EXPECT_EQ(d.params.integers[11], -1);
         }},
        {"defaults", "",
         [](const MachineDefinition& d) {
             // The empty text leaves only the ADDRESS line to read, so these values are what a
             // definition holds when no keyword sets them.
             EXPECT_EQ(d.params.flags[4], 1);
             EXPECT_EQ(d.params.integers[13], -1);
             EXPECT_EQ(d.params.reals[5], 0.001);
             EXPECT_EQ(d.macro.callNestLimit, 32);
         }},
        {"argument factors", "MACARG 0.5 XYZ\n",
         [](const MachineDefinition& d) {
             // Factors are indexed by the letter's distance from A, so Y is slot 24. Letters
             // missing from the line, such as A, keep the factor 1.
             EXPECT_EQ(d.macro.argumentFactors[L'Y' - L'A'], 0.5);
             EXPECT_EQ(d.macro.argumentFactors[0], 1.0);
             EXPECT_EQ(d.macro.argumentSwitch, 1);
         }},
        {"call limits", "CALLNESTLIMIT 8 4\nCALLMODALBYREF 0\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.macro.callDifference, 4);
             EXPECT_EQ(d.macro.modalCallByRef, 0);
         }},
        {"formula texts", "FORMULA_INIT F1=10 F2=ABC\nFORMULA_HEADER -3 O1000 (X)\n",
         [](const MachineDefinition& d) {
             // The index is the number after F, so slot 2 holds the text of F2.
             EXPECT_EQ(d.macro.formulaInit[2], L"ABC");
             // The sign of -3 moves into the negative flag and the index is its absolute value, 3.
             // The rest of the line splits at the blank into O1000 and (X).
             EXPECT_EQ(d.macro.formulaHeader[3].negative, 1);
             EXPECT_EQ(d.macro.formulaHeader[3].texts.size(), 2u);
         }},
    };
    runCases(cases);
}

TEST_F(MchSettingsTest, MachineLines)
{
    const std::vector<Case> cases = {
        {"lathe word Dia", "LATHE Dia\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.machine.latheMode, 0);
             EXPECT_EQ(d.machine.lathePlane, 10);
         }},
        {"lathe radius", "LATHE R\n",
         [](const MachineDefinition& d) {
             EXPECT_EQ(d.machine.latheMode, 2);
             EXPECT_EQ(d.machine.lathePlane, 17);
         }},
        {"reversed tilted table", "WORKTABLE ZXPLANE MINUS\n",
         [](const MachineDefinition& d) {
             // MINUS is expressed by the sign of the plane number.
             EXPECT_EQ(d.machine.workTablePlane, -11);
             EXPECT_EQ(d.machine.tableTilted, 1);
         }},
        {"display formats", "SETSTATUS_LINE 3\nSETSTATUS_ROT 1\n",
         [](const MachineDefinition& d) {
             // SETSTATUS_LINE 3 gives three decimals, in a plain form and in one that prints the
             // sign of positive values too. The number of SETSTATUS_ROT is not a count of
             // decimals: 1 yields two of them.
             EXPECT_EQ(d.machine.displayFormats[0], L"%.3lf");
             EXPECT_EQ(d.machine.displayFormats[1], L"%+.3lf");
             EXPECT_EQ(d.machine.displayFormats[2], L"%.2lf");
         }},
        {"ATC file needs three items", "AUTOCREATE_ATCFILE GETTNO\n",
         [](const MachineDefinition& d) { EXPECT_EQ(d.machine.atcAutoCreate, 0); }},
        {"tool-change box", "CHANGE_TOOL_POS 10 0 5 -10 20 0\n",
         [](const MachineDefinition& d) {
             // The two corners may come in any order: of x values 10 and -10 the smaller becomes
             // the minimum. The box is then widened by 0.0001 on its sides, hence -10.0001 and
             // 20.0001.
             EXPECT_NEAR(d.machine.toolChangeBox.minx, -10.0001, 1e-9);
             EXPECT_NEAR(d.machine.toolChangeBox.maxy, 20.0001, 1e-9);
         }},
    };
    runCases(cases);
}

TEST_F(MchSettingsTest, ToolDatabaseLinesAndToolDefiningComments)
{
    const std::wstring database = writeFile("# tools\nH 1 holder\nT 1 endmill # flat\nT 2 drill\n", L"tdb-");
    ASSERT_EQ(readText("TOOLDB " + platToUtf8(database) + "\n"), 0);
    ASSERT_EQ(mchOpenToolDb(), 1);
    const wchar_t* line = mchReadItemLine(L"T");
    // The comment line and the H line are skipped, since only a line starting with the item T is
    // wanted.
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, L"T 1 endmill # flat");
    // The returned line keeps its trailing comment, while the reader also holds it split into
    // words. Word 2 is the name, counted from 0 at the T.
    EXPECT_STREQ(mchDef().reader.items[2].text, L"endmill");
    // The search goes on behind the line found last, so repeated calls walk through the T lines
    // until a null pointer reports the end.
    EXPECT_STREQ(mchReadItemLine(L"T"), L"T 2 drill");
    EXPECT_EQ(mchReadItemLine(L"T"), nullptr);

    struct Comment {
        const wchar_t* text;
        int atcdef;
        const wchar_t* kept;
    };
    // ATCDEF counts only as a whole word, so ATCDEFX gives 0. The comment text is kept without its
    // parentheses in all three cases, whatever the result.
    for (const Comment& c : {Comment{L"(ATCDEF T1 D10)", 1, L"ATCDEF T1 D10"}, Comment{L"(ROUGH)", 0, L"ROUGH"},
                             Comment{L"(ATCDEFX)", 0, L"ATCDEFX"}}) {
        const size_t n = std::wcslen(c.text);
        // The second pointer refers to the closing parenthesis itself, not to the place after it.
        EXPECT_EQ(mchReadAtcDef(c.text, c.text + n - 1), c.atcdef) << c.kept;
        EXPECT_EQ(mchLastComment(), c.kept);
    }
    EXPECT_EQ(mchReadAtcDef(L"(", L"("), 0);
}
