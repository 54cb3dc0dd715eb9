// The machine-definition reader end to end: the shared fixture, error lines, generations
// of the definition state, and the results of malformed lines.
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/controller_select.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/nc_keyword_codes.h"
#include "core/program_text.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "handlers/axis_limit_move.h"
#include "mchdef/mch_settings.h"
#include "ncdata/parser_context.h"
#include "sl_timing.h"

namespace {

const std::string kFixturePath = fixtureDefinitionPath();

class MchReaderTest : public EngineTest {
protected:
    // Reads a definition given as text; returns the reader's result.
    long readText(const std::string& text)
    {
        path_ = writeFile(text, L"mch-");
        return guiFileOpenMch(path_.c_str());
    }

    long readFixture() { return openFixtureDefinition(); }

    static AddressDefinition* address(wchar_t letter)
    {
        for (AddressDefinition* a = mchDef().words.addresses; a; a = a->next)
            if (a->letter == letter)
                return a;
        return nullptr;
    }

    // The newest definition of letter bound with value.
    static KeywordDefinition* binding(wchar_t letter, double value)
    {
        AddressDefinition* a = address(letter);
        for (KeywordDefinition* d = a ? a->defs : nullptr; d; d = d->next)
            if (d->kind == kDefKindCode && d->value == value)
                return d;
        return nullptr;
    }

    static kwHandler handlerOf(const wchar_t* keyword)
    {
        return ncKeywordTable()[mchFindKeyword(ncKeywordTable(), keyword)].handler;
    }

    std::wstring path_;
};

constexpr const char* kAddress = "ADDRESS GMNOPQRSTDHFXYZIJKUVWABC\n";

} // namespace

TEST_F(MchReaderTest, FixtureLoadsWithoutAnyMessage)
{
    ASSERT_EQ(readFixture(), 0);
    EXPECT_EQ(guiGetMessageTotalCount(), 0);
    EXPECT_EQ(engState().definitionLoadSerial, kMchDefinitionFirstState);
    EXPECT_EQ(cncSelection().controllerId, 1);
    EXPECT_EQ(mchDef().machine.machineName, L"fanuc_mill.mch");
    EXPECT_EQ(initialModalBlock(), L"G00G17G90G40G49G80G98G67G54M05M09\n");

    struct Bound {
        wchar_t letter;
        double value;
        const wchar_t* keyword;
        int group; // G group number, -1 none
    };
    const Bound bound[] = {
        {L'G', 0, L"RAPID_MOVE", 1},      {L'G', 1, L"CUTTING_MOVE", 1}, {L'G', 3, L"CCW_MOVE", 1},
        {L'G', 17, L"SELECT_XYPLANE", 2}, {L'G', 44, L"LENGTH_COMP_ON", 8}, {L'G', 59, L"SELECT_WORK59", 14},
        {L'G', 65, L"CALL_SUBPRO_G65", -1}, {L'G', 83, L"MC_CYCLE83", 9}, {L'M', 6, L"CHANGE_TOOL", -1},
        {L'M', 98, L"CALL_SUBPRO_M98", -1}, {L'M', 30, L"REWIND_STOP", -1},
    };
    for (const Bound& b : bound) {
        const KeywordDefinition* d = binding(b.letter, b.value);
        ASSERT_NE(d, nullptr) << b.value;
        EXPECT_EQ(d->handler, handlerOf(b.keyword)) << b.value;
        if (b.group >= 0) {
            EXPECT_EQ(d->group, &mchDef().words.gGroups[b.group]) << b.value;
        }
    }
    EXPECT_EQ(mchDef().words.defaultMotion[kMotionRapid], binding(L'G', 0));
    EXPECT_EQ(mchDef().words.macroCallCodes[L'G'], std::vector<double>({66, 65}));
    EXPECT_EQ(mchDef().words.ncProgramAddressLetters, L"O");
    EXPECT_EQ(address(L'X')->maxIntDigits, 5);
    EXPECT_EQ(address(L'X')->maxDecDigits, 3);
    EXPECT_NE(address(L'/'), nullptr);
    EXPECT_EQ(mchDef().axes.axisCount, 3);
    EXPECT_EQ(mchDef().axes.indexTable[2], 2); // Z is the third axis
    EXPECT_EQ(mchDef().rates.rapidXY, 24000.0);
    EXPECT_EQ(mchDef().params.integers[kIntSetdOffset], 1); // the D word's set_radius option
    wchar_t registered[260];
    EXPECT_EQ(guiGetMchPathName(registered), 0);
    EXPECT_EQ(registered, platFromUtf8(kFixturePath));
}

// A path counts as assigned only when it has axes and every one of them is bound to an
// address; the fixture's one path binds X, Y and Z.
TEST_F(MchReaderTest, PathAxesAssignedOnlyWhenEveryAxisIsBound)
{
    ASSERT_EQ(readFixture(), 0);
    auto& axes = mchDef().machine.paths[0].axes;
    const auto fixtureAxes = axes;
    const struct {
        std::array<int32_t, 4> firstAxes;
        int expected;
    } cases[] = {
        {{1, 2, 3, 0}, 0},   // all three bound
        {{2, 0, 3, 0}, 0},   // the list ends at the first entry below 1
        {{1, 2, 9, 0}, -1},  // axis 9 has no address
        {{0, 1, 2, 3}, -1},  // no axes at all
    };
    for (const auto& c : cases) {
        axes.fill(-1);
        std::copy(c.firstAxes.begin(), c.firstAxes.end(), axes.begin());
        EXPECT_EQ(ncCheckPathAxesAssigned(0), c.expected) << c.firstAxes[0] << c.firstAxes[1] << c.firstAxes[2];
        EXPECT_EQ(pathFindByAxisSet(), c.expected == 0 ? 0 : -1);
    }
    axes = fixtureAxes;
    EXPECT_EQ(ncCheckPathAxesAssigned(-1), -1);
    EXPECT_EQ(ncCheckPathAxesAssigned(kMchMachinePaths), -1);
}

TEST_F(MchReaderTest, GenerationsCountSuccessfulReadsAndAFailureUnloads)
{
    ASSERT_EQ(readText(std::string(kAddress) + "MACRO FANUC_16M\n"), 0);
    EXPECT_EQ(engState().definitionLoadSerial, 100);
    EXPECT_EQ(mchDef().machine.controllerId, 2);
    ASSERT_EQ(guiFileOpenMch(path_.c_str()), 0);
    EXPECT_EQ(engState().definitionLoadSerial, 101);

    EXPECT_EQ(readText(std::string(kAddress) + "MACRO FANUC_16M\nNO_SUCH_KEYWORD 1\n"), kMchUnknownKeyword);
    EXPECT_EQ(engState().definitionLoadSerial, 0);
    EXPECT_EQ(mchDef().machine.controllerId, 1); // back to FANUC_CNC
    EXPECT_EQ(cncSelection().controllerId, 1);
    wchar_t registered[260];
    EXPECT_EQ(guiGetMchPathName(registered), -1);

    ASSERT_EQ(guiFileOpenMch(L""), 0);
    EXPECT_EQ(engState().definitionLoadSerial, 0);
}

TEST_F(MchReaderTest, BrokenLineOfTheFixtureIsReportedOnceWithItsNumber)
{
    std::string text = fixtureDefinitionBytes();
    const std::string good = "SPINDLE_SPEED     S";
    const size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, good.size(), "SPINDLE_SPEEDS    S");
    const int expectedLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));

    EXPECT_EQ(readText(text), kMchUnknownKeyword);
    ASSERT_EQ(guiGetMessageTotalCount(), 1);
    const tagMessage* m = guiGetMessage(0);
    EXPECT_EQ(m->code, -1994);
    ASSERT_NE(m->cause, nullptr);
    EXPECT_EQ(m->cause->code, kMchUnknownKeyword);
    EXPECT_STREQ(m->cause->detail, L"SPINDLE_SPEEDS    S");

    wchar_t out[260];
    long line = -1;
    ASSERT_EQ(guiGetMchErrorLine(out, &line), 0);
    EXPECT_EQ(out, path_);
    EXPECT_EQ(line, expectedLine);
    ASSERT_EQ(guiGetMchErrorLine(out, &line), 0);
    EXPECT_STREQ(out, L"");
    EXPECT_EQ(line, 0);
    EXPECT_EQ(guiGetMchErrorLine(nullptr, &line), -1);
}

// With the project's switch for definitions of other versions the same line is skipped with
// a warning that names it, and the rest of the definition loads; without it the read fails.
TEST_F(MchReaderTest, TheProjectSwitchSkipsAnUnknownKeywordWithAWarning)
{
    std::string text = fixtureDefinitionBytes();
    const std::string good = "SPINDLE_SPEED     S";
    const size_t at = text.find(good);
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "NEWER_KEYWORD 1\n");
    const auto setSwitch = [](bool on) {
        tagGUIPackParams files{};
        files.ints[0] = on ? 0x40 : 0;
        files.ints[1] = 0x40; // only this switch changes
        guiSetSimSetting(17, &files, false);
    };
    setSwitch(true);
    EXPECT_EQ(readText(text), 0);
    ASSERT_EQ(guiGetMessageTotalCount(), 1);
    const tagMessage* m = guiGetMessage(0);
    EXPECT_EQ(m->code, kMchUnknownKeywordSkipped);
    EXPECT_STREQ(m->detail, L"NEWER_KEYWORD 1");

    setSwitch(false);
    EXPECT_EQ(readText(text), kMchUnknownKeyword);
}

TEST_F(MchReaderTest, FunctionLineBeforeAddressFailsAtItsLine)
{
    EXPECT_EQ(readText("# comment\n\nMACHINE m\nCUTTING_MOVE G01\n" + std::string(kAddress)), kMchBeforeAddress);
    wchar_t out[260];
    long line = 0;
    guiGetMchErrorLine(out, &line);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(engState().definitionLoadSerial, 0);
}

// A motion word outside the interpolation group, or a plane word in it or in no G group,
// fails the read at its line: with the plane words in the interpolation group, XY arcs
// were cut as ZX arcs.
TEST_F(MchReaderTest, MotionAndPlaneWordsNeedTheirModalGroups)
{
    const std::string groups = "MODAL_GROUP_INTERPOLATION 1\nMODAL_GROUP 1 G00 G01 G02 G03\nMODAL_GROUP 2 G17 G18 G19\n";
    const struct {
        const char* name;
        std::string body; // follows an ADDRESS line
        int line;         // the failing line; 0 when the definition reads
    } cases[] = {
        {"both in their groups", groups + "RAPID_MOVE G00\nCLW_MOVE G02\nSELECT_ZXPLANE G18\n", 0},
        // a word is bound with the group listed before it: listed after, it has none
        {"the groups after the words", "RAPID_MOVE G00\nSELECT_XYPLANE G17\n" + groups, 2},
        {"plane words lost their group",
         "MODAL_GROUP_INTERPOLATION 1\nMODAL_GROUP 1 G18 G19\nCUTTING_MOVE G01\nSELECT_XYPLANE G17\n", 4},
        {"plane words in the interpolation group", "MODAL_GROUP_INTERPOLATION 1\nMODAL_GROUP 1 G00 G17\n"
                                                   "RAPID_MOVE G00\nSELECT_XYPLANE G17\n", 5},
        {"motion word in another group", groups + "MODAL_GROUP 3 G04\nCUTTING_MOVE G04\n", 6},
        {"motion word in an M group", groups + "MODAL_GROUP_M 1 M77\nCUTTING_MOVE M77\n", 6},
    };
    for (const auto& c : cases) {
        msgRebuildFilteredList(0);
        const long result = readText(kAddress + c.body);
        EXPECT_EQ(result, c.line ? kMchWordWithoutGroup : kMchOk) << c.name;
        if (!c.line)
            continue;
        wchar_t out[260];
        long line = 0;
        guiGetMchErrorLine(out, &line);
        EXPECT_EQ(line, c.line) << c.name;
        const tagMessage* m = guiGetMessage(0);
        ASSERT_NE(m, nullptr) << c.name;
        ASSERT_NE(m->cause, nullptr) << c.name;
        EXPECT_EQ(m->cause->code, kMchWordWithoutGroup) << c.name;
        EXPECT_NE(std::wstring(m->cause->detail).find(L"line " + std::to_wstring(c.line) + L": "), std::wstring::npos)
            << c.name << ": " << platToUtf8(m->cause->detail);
    }
}

TEST_F(MchReaderTest, MalformedLinesGiveTheirResult)
{
    struct Case {
        const char* name;
        std::string body; // follows an ADDRESS line
        long expected;
    };
    std::string materials, dncWords;
    for (int i = 0; i < 17; ++i)
        materials += "MATERIAL m" + std::to_string(i) + " 10\n";
    for (int i = 0; i < 41; ++i)
        dncWords += "DNCWORD \"A" + std::to_string(i) + "\" \"B\"\n";
    const Case cases[] = {
        {"comments and blanks", "  \t \n# only a comment\nMACHINE one # trailing\n", kMchOk},
        {"G group 31", "MODAL_GROUP 31 G00\n", kEngErrCreateOrOpen},
        {"M group 34", "MODAL_GROUP_M 34 M03\n", kEngErrCreateOrOpen},
        {"keyword alone", "CUTTING_MOVE\n", kNcDataBadArgument},
        {"digit before a letter", "ADDRESS 5X\n", kNcDataBadArgument},
        {"slash at the end", "ADDRESS GMX/\n", kNcDataBadArgument},
        {"axis forms mixed", "X_AXIS X\nA_AXIS A 4\n", kMchAxisFormsMixed},
        {"unknown axis reference", "ADD_AXIS_1 U 7 Q_AXIS\n", kNcDataBadArgument},
        {"axis number beyond the table", "X_AXIS X 16\n", kNcDataBadArgument},
        {"seventeenth material", materials, kMchMaterialTableFull},
        {"offset count 1000", "CUTTER_OFFSET_COUNT 1000\n", kNcDataBadArgument},
        {"missing tool database", "TOOLDB /no/such/file.tdb\n", kNcDataBadArgument},
        {"missing macro library", "MACLIB no_such_library.lib\n", kEngErrNoFile},
        {"lower-case parameter name", "NC_PARAM nat 0\n", kNcDataBadArgument},
        {"flag value 2", "NC_PARAM LC5_CP 2\n", kNcDataBadArgument},
        {"split not below the limit", "CALLNESTLIMIT 8 8\n", kNcDataBadArgument},
        {"decimal range", "USABLE_CODE G 3.5-4\n", kNcDataBadArgument},
        {"empty DNC pattern", "DNCWORD \"\" \"x\"\n", kNcDataBadArgument},
        {"regex that does not compile", "DNCWORD_REGEX \"(G0\" \"x\"\n", kNcDataBadArgument},
        {"41st DNC word", dncWords, kMchDncTableFull},
        {"unknown controller", "MACRO fanuc_16m\n", kNcDataBadArgument},
        {"bad switch text", "MACRO FANUC_CNC a b %10x1\n", kNcDataBadArgument},
        {"band of 1000 G codes", "CALLBYG_BAND G 1 1001 O9000\n", kNcDataBadArgument},
        {"clamp of an undeclared axis", "X_AXIS X 1\nCLAMP_ON M10 4\n", kNcDataBadArgument},
        {"work band beyond any machine", "SELECT_WORK5X_BAND P1 P99999999\n", kEngNoMemory},
    };
    for (const Case& c : cases) {
        msgRebuildFilteredList(kMsgShowAll);
        EXPECT_EQ(readText(kAddress + c.body), c.expected) << c.name;
    }
}

TEST_F(MchReaderTest, AddressLineGivesLettersAndDigits)
{
    struct Case {
        const wchar_t* spec;
        const wchar_t* letters;
        std::vector<std::pair<int32_t, int32_t>> digits;
    };
    const Case cases[] = {
        {L"GMXYZ", L"GMXYZ", {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 3}}},
        {L"GMX5.3Y5.3", L"GMXY", {{7, 7}, {7, 7}, {5, 3}, {5, 3}}},
        {L"XY", L"GMXY", {{2, 0}, {2, 0}, {7, 7}, {7, 3}}},
        {L"X+5.3-", L"GMX", {{2, 0}, {2, 0}, {5, 3}}},
        {L"X4/N5", L"GMXN/", {{2, 0}, {2, 0}, {4, 7}, {5, 3}, {2, 0}}},
    };
    for (const Case& c : cases) {
        std::wstring letters;
        std::vector<std::pair<int32_t, int32_t>> digits;
        EXPECT_EQ(mchParseAddressSpec(c.spec, &letters, &digits), static_cast<int>(std::wcslen(c.letters)));
        EXPECT_EQ(letters, c.letters);
        EXPECT_EQ(digits, c.digits) << std::wstring(c.spec).size();
    }
    std::wstring letters;
    std::vector<std::pair<int32_t, int32_t>> digits;
    for (const wchar_t* bad : {L"5X", L".X", L"X..5", L"-X", L"X/", L"X/5"})
        EXPECT_EQ(mchParseAddressSpec(bad, &letters, &digits), -1);
}

TEST_F(MchReaderTest, BindingsStackNewestFirst)
{
    ASSERT_EQ(readText(std::string(kAddress) +
                       "MODAL_GROUP 1 G00 G01 G02\nMODAL_GROUP_INTERPOLATION 1\n"
                       "CUTTING_MOVE G01\nCUTTING_MOVE G01 second\n"
                       "SELECT_WORK5X_BAND P1 P48\n"
                       "CLW_MOVE G02 x y Radius=U\n"
                       "CALLBYGM M100 O9100\nCALLBYG_BAND G 200 202 O9200\n"
                       "LENGTH_COMP5_ON G43.4 1 cp ROTSHORT\n"),
              0);
    const AddressDefinition* g = address(L'G');
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->defs, nullptr);
    EXPECT_EQ(g->defs->handler, handlerOf(L"LENGTH_COMP5_ON"));
    const KeywordDefinition* newest = binding(L'G', 1);
    ASSERT_NE(newest, nullptr);
    EXPECT_STREQ(newest->options[0].data(), L"second");
    ASSERT_NE(binding(L'G', 1)->next, nullptr);
    EXPECT_EQ(newest->next->handler, newest->handler);
    EXPECT_EQ(newest->group, &mchDef().words.gGroups[1]);

    int bandRecords = 0;
    double first = 0;
    for (const KeywordDefinition* d = address(L'P')->defs; d; d = d->next)
        if (d->handler == handlerOf(L"SELECT_WORK5X_BAND"))
            first = bandRecords++ == 0 ? d->value : first;
    EXPECT_EQ(bandRecords, 48);
    EXPECT_EQ(first, 48.0);

    EXPECT_EQ(mchDef().words.arcRadiusAddress, L'U' - 32);
    const auto& calls = mchDef().words.macroCalls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].program, L"O9100");
    EXPECT_EQ(calls[3].value, 202.0);
    EXPECT_EQ(calls[3].program, L"O9202");
    const NcParameterStore& p = mchDef().params;
    EXPECT_EQ(p.flags[kFlagWkp], 1);
    EXPECT_EQ(p.flags[kFlagLc5Cp], 1);
    EXPECT_EQ(p.flags[kFlagLc5Rotshort], 1);
}

TEST_F(MchReaderTest, EveryKeywordOfTheTableIsFoundAndBound)
{
    // One line per row: function keywords bind a G word; axis and call keywords take the
    // items their own forms need. Settings rows only need to be accepted, which the
    // malformed-line cases cover; here each function row must end up bound.
    const NcKeywordRow* table = ncKeywordTable();
    std::string text = kAddress, motionGroup = "MODAL_GROUP 1", planeGroup = "MODAL_GROUP 2";
    int axis = 1;
    std::set<int> expected;
    for (int i = 0; table[i].keyword; ++i) {
        // Motion and plane words need their modal groups: listed before the lines that bind them.
        const int32_t code = table[i].code;
        const std::string groupWord = " G" + std::to_string(1000 + i);
        if (code == kKwRapidMove || code == kKwRapidMove45 || code == kKwCuttingMove || code == kKwClwMove ||
            code == kKwCcwMove)
            motionGroup += groupWord;
        else if (code == kKwSelectXyplane || code == kKwSelectZxplane || code == kKwSelectYzplane)
            planeGroup += groupWord;
    }
    text += motionGroup + "\n" + planeGroup + "\nMODAL_GROUP_INTERPOLATION 1\n";
    for (int i = 0; table[i].keyword; ++i) {
        const NcKeywordRow& row = table[i];
        if (mchIsSettingCode(row.code))
            continue;
        std::string keyword = platToUtf8(row.keyword);
        const int32_t c = row.code;
        if (c == 360 || c == 362 || c == 363) // axis settings bind no word
            continue;
        expected.insert(i);
        const std::string word = " G" + std::to_string(1000 + i);
        const bool additional = (c >= 151 && c <= 159) || c == 201;
        if (mchIsAxisKeyword(c) && !additional && c != 5800)
            text += keyword + " X " + std::to_string(axis++ % 15 + 1) + "\n";
        else if (additional)
            text += keyword + " U " + std::to_string(axis++ % 15 + 1) + " X_AXIS\n";
        else if (c == 6062 || c == 6063)
            text += keyword + word + " O9000\n";
        else if (c == 6064)
            text += keyword + " G 500 501 O9500\n";
        else if (c == 2331 || c == 2332)
            text += keyword + word + " 1\n";
        else
            text += keyword + word + "\n";
    }
    ASSERT_EQ(readText(text), 0) << mchDef().reader.lineNumber;
    std::set<int> bound;
    for (AddressDefinition* a = mchDef().words.addresses; a; a = a->next)
        for (KeywordDefinition* d = a->defs; d; d = d->next)
            if (d->keywordRow >= 0) {
                bound.insert(d->keywordRow);
                EXPECT_EQ(d->handler, table[d->keywordRow].handler);
                EXPECT_EQ(d->callFlags, table[d->keywordRow].callClass);
            }
    for (int row : expected)
        EXPECT_TRUE(bound.count(row)) << platToUtf8(table[row].keyword);
}

// The defaults a read starts from: the rapid-move slot holds the RAPID_MOVE handler, the
// date text is today's, and the parser and the program text read one character table.
TEST_F(MchReaderTest, ReadStartsFromTheDefinitionDefaults)
{
    wchar_t today[32];
    ASSERT_EQ(slGetDateToday(today, 32), 0);
    // the engine took its date when it started, perhaps a minute ago: compare the day
    const auto day = [](const std::wstring& text) { return text.substr(0, text.find(L' ')); };
    EXPECT_EQ(day(engState().dateText), day(today));
    cncSelection().rapidMoveSlot = nullptr;
    ASSERT_EQ(readFixture(), 0);
    EXPECT_EQ(cncSelection().rapidMoveSlot, handlerOf(L"RAPID_MOVE"));
    for (wchar_t c : std::wstring(L"ABZ%*#$&;:/,^\"")) {
        EXPECT_EQ(prgCharClass(c), kClassWordLetter) << static_cast<char>(c);
        EXPECT_EQ(ncCharClass(c), kCharAddress) << static_cast<char>(c);
    }
    for (int c = 0; c < 256; ++c)
        ASSERT_EQ(ncCharClass(static_cast<wchar_t>(c)), prgCharClass(static_cast<wchar_t>(c))) << c;
}

// The stroke-limit checker follows AXIS_LIMIT_TYPE of the definition last read.
TEST_F(MchReaderTest, StrokeLimitCheckerFollowsTheLimitType)
{
    ASSERT_EQ(readText(std::string(kAddress) + "AXIS_LIMIT_TYPE 2\n"), 0);
    EXPECT_NE(dynamic_cast<CAxisLimitFirst*>(axisLimitChecker().get()), nullptr);
    ASSERT_EQ(readText(std::string(kAddress) + "AXIS_LIMIT_TYPE 1\n"), 0);
    EXPECT_NE(dynamic_cast<CAxisLimitVirtual*>(axisLimitChecker().get()), nullptr);
    ASSERT_EQ(readText(kAddress), 0);
    EXPECT_EQ(axisLimitChecker(), nullptr);
}
