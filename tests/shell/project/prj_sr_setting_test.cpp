// The simulation settings sections: a project's run switches, plot, break-point, speed and
// skip settings, the thickness, the section view and output and the measurement collation
// reach the engine after a load, values without an engine setting go through a load and a
// save unchanged, and the engine's error stop is not taken from a file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui_engine.h"
#include "gui_safemon.h"
#include "gui_section.h"
#include "gui_work.h"
#include "gui_work_recorder.h"
#include "plat_text.h"
#include "project/prj_serialize_manager.h"
#include "shell/project/prj_engine_fixture.h"
#include "shell/project/prj_test_files.h"
#include "support/scratch_folder.h"

namespace {

// Returns a snapshot in storage of its own. Later loads do not change it, so a test has to ask
// again after each load.
std::unique_ptr<tagGUIPackParams> engineSetting(long type)
{
    auto params = std::make_unique<tagGUIPackParams>();
    guiGetSimSetting(type, params.get());
    return params;
}

// The cast to unsigned lets the result be compared with unsigned masks without mixing signs. It
// covers ints[0] alone; other fields need engineSetting.
uint32_t engineBits(long type) { return static_cast<uint32_t>(engineSetting(type)->ints[0]); }

// Every key that a version 2.1 file reads, with values other than the defaults.
const std::initializer_list<std::string> kEveryKey = {
    ".setting.thickness 0.250000", ".setting.plotlwidth 3", ".setting.safemonblocks 40", ".operation.mdlmemsize 512",
    ".operation.cuttcom_effect ON", ".operation.len_num_check ON", ".operation.dia_num_check OFF", ".operation.cuttcom_always ON",
    ".operation.batch_real BATCH", ".operation.solidcut ON", ".operation.solidcut_always OFF", ".operation.collision ON",
    ".operation.collision_always OFF", ".operation.bwplot ON", ".operation.nowarning ON", ".operation.nonormalmesage OFF",
    ".operation.allviewupdate ON", ".operation.errallstop OFF", ".operation.wrk5xclear ON", ".operation.bindreport ON",
    ".operation.show_minmaxpoint ON", ".operation.obj_readonly OFF", ".operation.reset_report OFF", ".operation.reset_log ON",
    ".operation.forced_rewindstop ON", ".operation.rvl_3D_collision OFF", ".operation.cuterr_check ON", ".operation.ucScrewMvCut OFF",
    ".operation.m00_nostop ON", ".operation.holecheck ON", ".operation.stdbreakpoint 1", ".showtoolspeed.level_1 10.000000",
    ".showtoolspeed.level_2 20.000000", ".showtoolspeed.level_3 30.000000", ".showtoolspeed.level_4 40.000000",
    ".showtoolspeed.level_5 50.000000", ".showtoolspeed.lastlevel 2", ".showtoolspeed.show_rapidrate 0.500000",
    ".turn.viewsection 6", ".turn.viewsection_t 1", ".turn.viewsection_b 0.100000", ".turn.viewsection_e 9.500000",
    ".turn.intolcomp 0.010000", ".turn.outolcomp 0.020000", ".vm_option.colcheck ON", ".operation.jigcollision ON",
    ".operation.spec_jigcolmargin ON", ".operation.jigcolmargin 1.500000", ".CheckCutDist OFF", ".operation.spec_rvlcolmargin ON",
    ".operation.rvlcolmargin 0.750000", ".operation.spec_rvltolerance ON", ".operation.rvltolerance 0.020000",
    ".operation.checkduplication ON", ".operation.opskip 101", ".operation.opstop ON", ".property.leaderstring N",
    ".property.separator ,", ".property.continuer &", ".property.terminator ;", ".property.sectionfile \"out/section.txt\"",
    ".property.sectionout 1", ".property.zfmdelims ,;", ".property.itemnoforx 1", ".property.itemnofory 2", ".property.itemnoforz 3",
    ".property.zfmouttol 0.050000", ".property.zfmintol 0.040000", ".WorkRecorder.DataPath \"rec\"", ".WorkRecorder.Trigger 2",
    ".WorkRecorder.SubproType 1", ".WorkRecorder.Program O1000", ".WorkRecorder.Program O2000",
};

// The engine's settings outlive a single test's manager, so each test is bracketed by a save
// before and a load after; without this one test's switches would leak into the next.
class PrjSettingSectionTest : public PrjEngineTest {
protected:
    // The engine's settings are put back as they were, through a project of their own.
    void SetUp() override
    {
        PrjEngineTest::SetUp();
        // A temporary manager writes the backup, so the manager under test has not been used when
        // the body begins. If this assertion fails, the test body is skipped but TearDown still
        // runs.
        ASSERT_EQ(CTxPrjSerializeManager().Save(folder.file(L"before.prjx"), 2, 1, true, nullptr), 0);
    }
    void TearDown() override
    {
        // A non-fatal check, so the base TearDown still runs when the restore fails.
        EXPECT_EQ(CTxPrjSerializeManager().Load(folder.file(L"before.prjx"), false), 0);
        PrjEngineTest::TearDown();
    }

    // Writes the lines under a 2.1 header to job.prjx and loads it, returning 0 on success.
    // Repeated calls overwrite the file and reuse the same manager. The file lies in the scratch
    // folder, which is therefore the base for relative paths in the body.
    long load(std::initializer_list<std::string> body)
    {
        const std::wstring path = folder.file(L"job.prjx");
        writeBytes(path, crlfLines({kHeader21}) + crlfLines(body));
        return manager.Load(path, false);
    }

    // Members live until the fixture is destroyed, which is after TearDown, so before.prjx is
    // still there for the restore.
    TempFolder folder;
    CTxPrjSerializeManager manager;
};

TEST_F(PrjSettingSectionTest, LoadedSettingsReachTheEngine)
{
    ASSERT_EQ(load(kEveryKey), 0) << platToUtf8(manager.GetErrorText());
    const auto switches = engineSetting(1);
    // The whole word is compared, not single bits: 17 switches must be on, together 0x7687857A,
    // and every other bit must be off. Bit 1 is among those left out because the file asks for
    // BATCH.
    const uint32_t on = 16 | 1024 | 32 | 2 | 64 | 0x8000 | 0x20000 | 0x40000 | 8 | 0x10000 | 256 | 0x800000 | 0x2000000 | 0x4000000 |
                        0x10000000 | 0x20000000 | 0x40000000;
    EXPECT_EQ(static_cast<uint32_t>(switches->ints[0]), on) << std::hex << switches->ints[0];
    // The three margins share the setting with the switches: slot 0 is jigcolmargin, slot 1
    // rvlcolmargin and slot 2 rvltolerance.
    EXPECT_EQ(switches->dbls[0], 1.5);
    EXPECT_EQ(switches->dbls[1], 0.75);
    EXPECT_EQ(switches->dbls[2], 0.02);
    // Just two bits are looked at, one that must be on (64) and one that must be off (16); the
    // remaining bits of this setting are not judged.
    EXPECT_EQ(engineBits(17) & (64 | 16), 64u);
    EXPECT_EQ(engineBits(22), 1u | 4u);
    EXPECT_EQ(engineBits(24) & 3u, 2u);
    const auto speed = engineSetting(6);
    EXPECT_EQ(speed->ints[0], 2);
    // The levels are counted from 1 in the file and from 0 here, so level_5 is slot 4; the rapid
    // rate follows in slot 5.
    EXPECT_EQ(speed->dbls[4], 50.0);
    EXPECT_EQ(speed->dbls[5], 0.5);
    auto plot = std::make_unique<tagGUIPackParams>();
    guiGetPlotOutSetting(plot.get());
    EXPECT_EQ(plot->ints[0], 3);
    EXPECT_EQ(plot->flags[0], 1);
    // Starting at -1 makes the check fail if the call writes nothing. The two null arguments stand
    // for results this test does not need.
    long breakPoint = -1;
    guiGetStdBreakPointPrj(&breakPoint, nullptr, nullptr);
    EXPECT_EQ(breakPoint, 1);
    EXPECT_EQ(guiGetOpSkipPrj(), 101);
    EXPECT_EQ(guiGetOpStop(), 1);
    EXPECT_EQ(guiGetThickSetting(), 0.25);
    EXPECT_EQ(guiSafeMon_GetBlocks(), 40u);
    EXPECT_EQ(guiGetMdlMemSize(), 512);
}

// The turning section view, the section output and the measurement collation are what the
// engine's dialogs and the next run use.
TEST_F(PrjSettingSectionTest, SectionAndCollationKeysReachTheEngine)
{
    ASSERT_EQ(load(kEveryKey), 0) << platToUtf8(manager.GetErrorText());
    long mode = 0, flag = 0;
    double begin = 0, end = 0;
    // The results come back as mode, begin, end and flag, while the file lists viewsection_t
    // before the two limits; here 6, 0.1, 9.5 and 1.
    guiGetSolidDispT(&mode, &begin, &end, &flag);
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(begin, 0.1);
    EXPECT_EQ(end, 9.5);
    EXPECT_EQ(flag, 1);
    auto section = std::make_unique<tagGUIPackParams>();
    guiGetSectionInfo(section.get());
    EXPECT_EQ(section->ints[0], 1);
    // Building a wstring makes the macro compare the characters; two bare wide arrays would be
    // compared by address.
    EXPECT_EQ(std::wstring(section->texts[0]), L"N");
    EXPECT_EQ(std::wstring(section->texts[1]), L",");
    EXPECT_EQ(std::wstring(section->texts[2]), L"&");
    EXPECT_EQ(std::wstring(section->texts[3]), L";");
    // The relative "out/section.txt" has been joined to the project's folder.
    EXPECT_EQ(std::wstring(section->paths[0]), folder.file(L"out/section.txt"));
    auto collate = std::make_unique<tagGUIPackParams>();
    guiGetMeasureCollate(collate.get());
    EXPECT_EQ(std::wstring(collate->texts[0]), L",;");
    EXPECT_EQ(collate->ints[0], 1);
    EXPECT_EQ(collate->ints[2], 3);
    // The out tolerance comes first and the in tolerance second, the reverse of the alphabetical
    // order; the differing values 0.05 and 0.04 would expose a swap.
    EXPECT_EQ(collate->dbls[0], 0.05);
    EXPECT_EQ(collate->dbls[1], 0.04);

    // Ten characters are offered and the first seven remain. The load itself still succeeds: an
    // overlong text is cut, not refused.
    ASSERT_EQ(load({".property.zfmdelims abcdefghij"}), 0);
    guiGetMeasureCollate(collate.get());
    EXPECT_EQ(std::wstring(collate->texts[0]), L"abcdefg") << "the engine keeps 7 characters";
}

TEST_F(PrjSettingSectionTest, RecorderKeysReachTheEngineAndComeBackFromIt)
{
    ASSERT_EQ(load({".WorkRecorder.DataPath \"rec\"", ".WorkRecorder.Trigger 5", ".WorkRecorder.SubproType 2",
                    ".WorkRecorder.Program O9010"}),
              0);
    TxWorkRecorderSettings settings;
    guiGetWorkRecorderSetting(settings);
    EXPECT_EQ(settings.triggerMask, 5);
    EXPECT_EQ(settings.subProgramMode, 2);
    // The set is asked whether it contains this program, not whether it is the sole one, so names
    // held from before do no harm.
    EXPECT_EQ(settings.targetPrograms.count(L"O9010"), 1u);
    EXPECT_EQ(settings.enabled, 0) << "a project never switches recording on";
    EXPECT_EQ(guiGetWorkRecorderDataPath(), folder.file(L"rec"));

    // what the window's page changes afterwards is what the next save keeps
    guiSetWorkRecorderTrigger(0, 7);
    // Together with the call above, this takes the trigger from the loaded 5 to 1, and the next
    // call takes the subprogram mode from 2 to 0. The save must show the new numbers.
    guiSetWorkRecorderTrigger(1, 0);
    guiSetWorkRecorderSubProgram(0, nullptr);
    std::wstring text;
    ASSERT_EQ(manager.SaveToText(folder.file(L"job.prjx"), 2, 1, true, nullptr, &text), 0);
    // The newline on both sides pins a whole line, so a value such as 12 could not pass for 1. The
    // text from SaveToText has bare newlines, unlike a saved file with its carriage returns.
    EXPECT_NE(text.find(L"\n.WorkRecorder.Trigger 1\n"), std::wstring::npos) << platToUtf8(text);
    EXPECT_NE(text.find(L"\n.WorkRecorder.SubproType 0\n"), std::wstring::npos) << platToUtf8(text);
    // The engine holds the full path, as checked above, yet the save writes it relative to the
    // project again.
    EXPECT_NE(text.find(L"\n.WorkRecorder.DataPath \"rec\"\n"), std::wstring::npos) << platToUtf8(text);
}

TEST_F(PrjSettingSectionTest, EveryKeyComesBackFromALoadAndASave)
{
    ASSERT_EQ(load(kEveryKey), 0) << platToUtf8(manager.GetErrorText());
    const std::wstring saved = folder.file(L"saved.prjx");
    ASSERT_EQ(manager.Save(saved, 2, 1, true, nullptr), 0);
    const std::string first = readBytes(saved);
    // Searching for whole lines means that a value written with other decimals or other quoting
    // counts as lost. Both Program lines are in the list, so a key that occurs twice must be saved
    // twice.
    for (const std::string& line : kEveryKey) {
        if (line != ".operation.errallstop OFF") { // the engine's own switch is written
            EXPECT_NE(first.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << first;
        }
    }
    // The second round uses a new manager, so whatever it saves comes from the saved file or the
    // engine and not from the first manager's memory.
    CTxPrjSerializeManager reloaded;
    ASSERT_EQ(reloaded.Load(saved, false), 0) << platToUtf8(reloaded.GetErrorText());
    const std::wstring again = folder.file(L"again.prjx");
    ASSERT_EQ(reloaded.Save(again, 2, 1, true, nullptr), 0);
    // The first pass looks for known lines; this one also covers everything else the save adds,
    // which must be stable over a second load and save.
    EXPECT_EQ(bodyOf(first), bodyOf(readBytes(again)));
}

TEST_F(PrjSettingSectionTest, KeysMissingFromTheFileKeepTheEngineValues)
{
    auto switches = std::make_unique<tagGUIPackParams>();
    switches->ints[0] = 0x2 | 0x800000;
    switches->ints[1] = 0x2 | 0x800000 | 0x1;
    guiSetSimSetting(1, switches.get(), true);
    // Read back from the engine instead of being taken from the values above, so the comparison
    // includes whatever other bits were already on.
    const uint32_t before = engineBits(1);
    ASSERT_EQ(load({".operation.holecheck ON"}), 0);
    // The result must be the earlier word plus the one bit of holecheck; a load that reset absent
    // keys to defaults would alter other bits.
    EXPECT_EQ(engineBits(1), before | 256);
}

TEST_F(PrjSettingSectionTest, WordsAndSwitchesTheFileCannotSet)
{
    // The run mode word is case-sensitive: anything but the exact word means batch.
    ASSERT_EQ(load({".operation.batch_real REALTIME"}), 0);
    EXPECT_EQ(engineBits(1) & 1u, 1u);
    ASSERT_EQ(load({".operation.batch_real realtime"}), 0);
    EXPECT_EQ(engineBits(1) & 1u, 0u);
    ASSERT_EQ(load({".operation.holecheck yes"}), 0);
    EXPECT_EQ(engineBits(1) & 256u, 0u) << "a switch other than ON is off";

    // The error stop follows the break point, never the file's switch.
    guiSetStdBreakPointPrj(0);
    // The file contradicts itself here: the switch says ON, the break point says 0. The result of
    // 0 shows which of the two counts.
    ASSERT_EQ(load({".operation.errallstop ON", ".operation.stdbreakpoint 0"}), 0);
    // The -1 cannot be mistaken for the expected 0, so a call that leaves the variable alone fails
    // the test.
    int16_t errorsOnly = -1;
    guiGetStdBreakPointPrj(nullptr, nullptr, &errorsOnly);
    EXPECT_EQ(errorsOnly, 0);
}

TEST_F(PrjSettingSectionTest, RecorderProgramsAddToThoseAlreadyHeld)
{
    // Two lines with the same key: both names must be kept, in file order, where an ordinary key
    // would hold a single value.
    ASSERT_EQ(load({".WorkRecorder.Program A", ".WorkRecorder.Program B"}), 0);
    std::wstring text;
    ASSERT_EQ(manager.SaveToText(folder.file(L"job.prjx"), 2, 1, true, nullptr, &text), 0);
    EXPECT_NE(text.find(L"\n.WorkRecorder.Program A\n.WorkRecorder.Program B\n"), std::wstring::npos) << platToUtf8(text);
    // The manager still holds a loaded 2.1 project; the type and minor number passed to the save
    // decide which keys are written, not the file that was read.
    ASSERT_EQ(manager.SaveToText(folder.file(L"job.prjx"), 1, 0, true, nullptr, &text), 0);
    // Searched without a newline or a full key, so any key of this group would be found.
    EXPECT_EQ(text.find(L".WorkRecorder"), std::wstring::npos) << "a type-1 file has no work recorder";
    EXPECT_NE(text.find(L"\n.vm_option.rotate_showangle 10.000000\n"), std::wstring::npos) << "type-1 keys carry their defaults";
}

TEST_F(PrjSettingSectionTest, TextsWithBlanksComeBackWhole)
{
    // The values must be quoted in the file because blanks otherwise separate values; a separator
    // that is a single blank would vanish altogether.
    ASSERT_EQ(load({".property.separator \" \"", ".property.leaderstring \"N 1\"", ".WorkRecorder.Program \"sub A\""}), 0);
    const std::wstring saved = folder.file(L"saved.prjx");
    ASSERT_EQ(manager.Save(saved, 2, 1, true, nullptr), 0);
    const std::string text = readBytes(saved);
    // The quotes have to reappear in the saved file. Texts without blanks, such as the N in the
    // list above, are saved without them.
    for (const char* line : {"\n.property.separator \" \"\r\n", "\n.property.leaderstring \"N 1\"\r\n", "\n.WorkRecorder.Program \"sub A\"\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    CTxPrjSerializeManager reloaded;
    ASSERT_EQ(reloaded.Load(saved, false), 0);
    const std::wstring again = folder.file(L"again.prjx");
    ASSERT_EQ(reloaded.Save(again, 2, 1, true, nullptr), 0);
    // A second load and save must not add or strip quotes, which a one-way check of the text would
    // miss.
    EXPECT_EQ(bodyOf(text), bodyOf(readBytes(again)));
}

} // namespace
