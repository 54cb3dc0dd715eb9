#include <cmath>
#include <string>

#include "core/message_list.h"
#include "core/run_options.h"
#include "engine/core/engine_fixture.h"
#include "gui_engine.h"
#include "plat_text.h"
#include "time_convert.h"
#include "txl_paths.h"

namespace {

class RunOptionsTest : public EngineTest {};

TEST_F(RunOptionsTest, SkipLevelsPackIntoDecimalDigits)
{
    guiSetOpSkip(0, 1);
    guiSetOpSkip(2, 1);
    guiSetOpSkip(9, 1); // no such level
    EXPECT_EQ(guiGetOpSkipPrj(), 101);
    EXPECT_EQ(guiGetOpSkip(9), 0);
    guiSetOpSkipPrj(100000010);
    for (int level = 0; level < 9; ++level)
        EXPECT_EQ(guiGetOpSkip(level), (level == 1 || level == 8) ? 1 : 0) << level;
    guiSetOpSkipPrj(0);
    for (int level = 0; level < 9; ++level)
        EXPECT_EQ(guiGetOpSkip(level), 0);
}

// The window's time setting is the unit every time text of the engine is written in: the
// status items, the tool report and the report dialogs.
TEST_F(RunOptionsTest, TheTimeSettingIsTheUnitOfTheTimeTexts)
{
    txTimeDispSettingParam saved;
    guiGetTimeSetting(saved);
    const struct {
        int32_t unit;
        const wchar_t* text; // 2.5 minutes
    } cases[] = {{0, L"150.0000"}, {1, L"2.5000"}, {2, L"0.0417"}};
    for (const auto& c : cases) {
        guiSetTimeSetting(txTimeDispSettingParam{c.unit});
        txTimeDispSettingParam read{-1};
        guiGetTimeSetting(read);
        EXPECT_EQ(read.timeUnit, c.unit);
        std::wstring text;
        TimeConvertValueStr(2.5, &text);
        EXPECT_EQ(text, c.text) << c.unit;
    }
    guiSetTimeSetting(saved);
}

// The engine's lathe machine mode is the tool library's: the tool file reader and writer
// look at that one flag.
TEST_F(RunOptionsTest, LatheMachineModeIsTheToolLibrarys)
{
    for (const uint8_t on : {uint8_t{7}, uint8_t{0}}) {
        guiSetMcLatheOnOff(on);
        EXPECT_EQ(txlGetMcLatheOnOff(), on ? 1 : 0);
        EXPECT_EQ(guiGetMcLatheOnOff(), on ? 1 : 0);
    }
}

TEST_F(RunOptionsTest, StandardBreakPointTakesTheFirstSelectionBit)
{
    const struct {
        int16_t selection;
        long result;
        int16_t read;
        int16_t breakPointSwitch;
        int16_t errorsOnly;
    } cases[] = {{6, 0, 2, 1, 0}, {1, 0, 1, 0, 0}, {8, 0, 8, 0, 1}, {16, 0, 16, 0, 1}, {32, -1, 16, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(guiSetStdBreakPoint(c.selection), c.result) << c.selection;
        int16_t read = 0;
        EXPECT_EQ(guiGetStdBreakPoint(&read), 0);
        EXPECT_EQ(read, c.read);
        long mode = -1;
        int16_t bp = -1, errorsOnly = -1;
        guiGetStdBreakPointPrj(&mode, &bp, &errorsOnly);
        EXPECT_EQ(bp, c.breakPointSwitch);
        EXPECT_EQ(errorsOnly, c.errorsOnly);
    }
    EXPECT_EQ(guiGetStdBreakPoint(nullptr), -1);
    guiSetStdBreakPointPrj(3);
    EXPECT_TRUE(runOptions().toolChangeStop);
}

TEST_F(RunOptionsTest, SmallSettersKeepTheirRules)
{
    EXPECT_EQ(guiSetAnimSlider(2), 0);
    EXPECT_EQ(guiSetAnimSlider(5), -1);
    EXPECT_EQ(runOptions().animSlider, 2);
    guiSetMacroHideSingle();
    EXPECT_EQ(guiGetMacroHideSingle(), 0);
    guiSetMacroHideSingle();
    runOptions().macroHideSingle |= 1;
    EXPECT_EQ(guiGetMacroHideSingle(), 1);
    EXPECT_EQ(runOptions().macroHideSingle, 0);
    guiSetRunNCData(1, 10);
    guiSetRunNCData(3, 11);
    std::set<int32_t> lines;
    guiGetRunNCData(1, &lines);
    EXPECT_EQ(lines, std::set<int32_t>{10});
    guiClearRunNCData();
    guiGetRunNCData(1, &lines);
    EXPECT_TRUE(lines.empty());
    guiSetRunNCData(1, 10); // the next run's first step: the cleared set takes it again
    guiGetRunNCData(1, &lines);
    EXPECT_EQ(lines, std::set<int32_t>{10});
    wchar_t text[256];
    guiSetOCCSTEPParam(0.1, 0.5, std::wstring(300, L'z').c_str());
    double d = 0, a = 0;
    guiGetOCCSTEPParam(&d, &a, text);
    EXPECT_EQ(std::wcslen(text), 255u);
}

TEST_F(RunOptionsTest, SimulationSwitchesChangeOnlyUnderTheirMask)
{
    tagGUIPackParams p{};
    EXPECT_EQ(guiSetSimSetting(1, nullptr, false), -1);
    EXPECT_EQ(guiGetSimSetting(99, &p), -1);
    const uint32_t before = runOptions().simSwitches;
    p.ints[0] = 0x7FFFFFFF;
    p.ints[1] = 0;
    EXPECT_EQ(guiSetSimSetting(1, &p, false), 0);
    EXPECT_EQ(runOptions().simSwitches, before);
    EXPECT_EQ(p.flags[0], 0);

    runOptions().optOutputs = 0x1F;
    p = {};
    p.ints[0] = 0x20000000 | 0x100;
    p.ints[1] = 0x20000000 | 0x100 | 0x2 | 0x1;
    p.dbls[2] = 0.001;
    EXPECT_EQ(guiSetSimSetting(1, &p, false), 0);
    EXPECT_EQ(p.flags[0], 1); // the hole check changed
    EXPECT_EQ(runOptions().optOutputs, 0x1u); // F, T, Z and H went off with cutting
    EXPECT_DOUBLE_EQ(runOptions().simDoubles[2], 0.01);
    EXPECT_EQ(runOptions().displayMode, kFastRun);
    p = {};
    EXPECT_EQ(guiGetSimSetting(1, &p), 0);
    EXPECT_EQ(static_cast<uint32_t>(p.ints[0]) & 0x20000101u, 0x20000100u);
}

// Draw options: masked bits, the arc segmentation pair and the tool-show value travel back
// as they were set; the types whose settings arrive later say so instead of "unknown".
TEST_F(RunOptionsTest, DrawOptionsTravelUnderTheirMask)
{
    struct Case {
        uint32_t value, mask;
        uint32_t expected; // type 5 bits read back
    } cases[] = {
        {0xC00, 0xC00, 0xC00},                  // fine arcs
        {0x400 | 0x1, 0xC00, 0x400},            // medium; bit 0x1 outside the mask stays clear
        {0x800 | 0x1 | 0x10000, 0xFFFFFFFF, 0x1 | 0x10000}, // 0x800 alone is coarse
        {0xC00, 0x400, 0xC00 | 0x1 | 0x10000},   // either bit of the pair in the mask takes both
        {0, 0x800, 0x1 | 0x10000},
        {0x2 | 0x10 | 0x2000, 0x7E | 0x2000, 0x1 | 0x10000 | 0x2 | 0x10 | 0x2000},
        {0, 0x10, 0x1 | 0x10000 | 0x2 | 0x2000},
    };
    for (const Case& c : cases) {
        tagGUIPackParams p{};
        p.ints[0] = static_cast<int32_t>(c.value);
        p.ints[1] = static_cast<int32_t>(c.mask);
        EXPECT_EQ(guiSetSimSetting(5, &p, false), 0);
        p = {};
        EXPECT_EQ(guiGetSimSetting(5, &p), 0);
        EXPECT_EQ(static_cast<uint32_t>(p.ints[0]), c.expected) << std::hex << c.value << "/" << c.mask;
    }
    EXPECT_EQ(runOptions().draw.toolShow, 1); // tool-show bit 0x2 is value 1
    tagGUIPackParams p{};
    for (long type : {11L, 12L, 13L, 14L, 15L, 16L}) // the optimisation groups
        EXPECT_EQ(guiGetSimSetting(type, &p), 0) << type;
    for (long type : {2L, 8L, 19L, 25L})
        EXPECT_EQ(guiGetSimSetting(type, &p), -1) << type;
}

// The tool display set on its own is what the draw options carry in their tool bits, and a
// draw option change that leaves the tool bits out of its mask keeps it.
TEST_F(RunOptionsTest, ToolDisplayIsTheDrawOptionsToolBits)
{
    guiSetToolShow(0x40 | 9); // bit 64 is no tool display bit
    EXPECT_EQ(guiGetToolShow(), 9);
    tagGUIPackParams p{};
    ASSERT_EQ(guiGetSimSetting(5, &p), 0);
    EXPECT_EQ(static_cast<uint32_t>(p.ints[0]) & 0x7E, 9u << 1);
    p.ints[0] = 0;
    p.ints[1] = 0xB781;
    ASSERT_EQ(guiSetSimSetting(5, &p, false), 0);
    EXPECT_EQ(guiGetToolShow(), 9);
    p.ints[0] = 5 << 1;
    p.ints[1] = 0x7E;
    ASSERT_EQ(guiSetSimSetting(5, &p, false), 0);
    EXPECT_EQ(guiGetToolShow(), 5);
}

TEST_F(RunOptionsTest, MessageSwitchesTravelUnderTheirMask)
{
    tagGUIPackParams p{};
    p.ints[0] = 0x2 | 0x4;
    p.ints[1] = 0x2;
    EXPECT_EQ(guiSetSimSetting(24, &p, false), -1);
    EXPECT_TRUE(msgSwitches().warningsOff);
    EXPECT_FALSE(msgSwitches().showToolNumber);
    p = {};
    EXPECT_EQ(guiGetSimSetting(24, &p), -1);
    EXPECT_EQ(p.ints[0], 0x2);
    msgSwitches().warningsOff = false;
}

TEST_F(RunOptionsTest, WatchPointCountsBeyondTheTableAreRefused)
{
    tagGUIPackParams p{};
    p.leadInts[0] = 2;
    p.flags[1] = 1;
    p.trailDbls[3] = 4.0;
    std::wcscpy(p.texts[1], L"corner");
    p.ints[0] = 1;
    EXPECT_EQ(guiSetSimSetting(9, &p, false), 0);
    for (int32_t count : {16, -1}) {
        tagGUIPackParams bad{};
        bad.leadInts[0] = count;
        EXPECT_EQ(guiSetSimSetting(9, &bad, false), -200) << count;
    }
    p = {};
    EXPECT_EQ(guiGetSimSetting(9, &p), 0);
    EXPECT_EQ(p.leadInts[0], 2);
    EXPECT_EQ(p.flags[1], 1);
    EXPECT_DOUBLE_EQ(p.trailDbls[3], 4.0);
    EXPECT_STREQ(p.texts[1], L"corner");
    EXPECT_EQ(p.ints[0], 1);
}

TEST_F(RunOptionsTest, ProjectFilesTravelUnderTheirMask)
{
    tagGUIPackParams p{};
    p.ints[0] = 0x4 | 0x20 | 0x100 | 0x8;
    p.ints[1] = 0x4 | 0x20 | 0x100;
    std::wcscpy(p.paths[2], L"/models/table.stl");
    std::wcscpy(p.paths[8], L"/models/master.msf");
    EXPECT_EQ(guiSetSimSetting(17, &p, false), 0);
    const ProjectFiles& f = runOptions().files;
    EXPECT_EQ(f.masterModels[2], L"/models/table.stl");
    EXPECT_TRUE(f.useMasterMsf);
    EXPECT_EQ(f.viewSelection, 0);
    EXPECT_EQ(f.switches & 0x8u, 0u); // outside the mask
    p = {};
    p.ints[0] = 0x20;
    p.ints[1] = 0x20; // a master file switch without a file stays off
    EXPECT_EQ(guiSetSimSetting(17, &p, false), 0);
    EXPECT_FALSE(f.useMasterMsf);
    guiSetPrjMasterMsf(std::wstring(300, L'm').c_str());
    p = {};
    EXPECT_EQ(guiGetSimSetting(17, &p), 0);
    EXPECT_EQ(p.leadInts[4], 9);
    EXPECT_EQ(std::wcslen(p.paths[8]), 259u);
    EXPECT_STREQ(p.paths[2], L"/models/table.stl");
    EXPECT_EQ(static_cast<uint32_t>(p.ints[0]) & 0x124u, 0x104u);
}

TEST_F(RunOptionsTest, AnimationWaitNeedsItsFlag)
{
    tagGUIPackParams p{};
    p.dbls[5] = 0.5;
    p.ints[0] = 4;
    EXPECT_EQ(guiSetSimSetting(6, &p, false), 0);
    EXPECT_DOUBLE_EQ(runOptions().animWait, 0.0);
    p.flags[0] = 1;
    guiSetSimSetting(6, &p, false);
    p = {};
    guiGetSimSetting(6, &p);
    EXPECT_EQ(p.flags[0], 1);
    EXPECT_EQ(p.ints[0], 4);
    EXPECT_DOUBLE_EQ(p.dbls[5], 0.5);
}

} // namespace

// The suggestion scales with the part: the 10 x 20 x 30 block's diagonal is about 37.4, and a
// file the converter cannot read leaves the caller's value, which the dialog then shows.
TEST_F(RunOptionsTest, TheSuggestedDeflectionFollowsTheStepPartsSizeAndKeepsTheCallersValueOtherwise)
{
    double deflection = 0;
    guiGetOCCDeflection(platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/cad/block_with_hole.step").c_str(), deflection);
    EXPECT_NEAR(deflection, std::sqrt(10.0 * 10 + 20 * 20 + 30 * 30) * 0.001, 2e-3);

    const std::wstring unreadable[] = {L"", L"/nonexistent/part.step"};
    for (const std::wstring& path : unreadable) {
        deflection = 0.25;
        guiGetOCCDeflection(path.c_str(), deflection);
        EXPECT_EQ(deflection, 0.25) << platToUtf8(path);
    }
}
