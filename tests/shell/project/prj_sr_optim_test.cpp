// The feed optimisation section: the output switches and values and the cutting-load options
// reach the engine after a load, the other settings are kept while the engine refuses them,
// and the feed-source word and the removal volumes of older files read as
// the section decides.
#include <gtest/gtest.h>

#include "gui_load.h"
#include "gui_optimize.h"
#include "shell/project/prj_section_fixture.h"

namespace {

// Numbers of the engine settings these tests address: setting 1 carries the cutting switch that
// SetUp turns on, setting 10 the optimisation output bits in ints[0] and their values in dbls.
constexpr long kSimSwitches = 1;
constexpr long kOptimisationOutput = 10;
constexpr uint32_t kCutting = 0x2;

const PrjSectionLines kOptimisationJobs[] = {
    {"feed optimisation",
     kHeader21,
     {".operation.periodout ON", ".operation.tapeout ON", ".operation.optim_f ON", ".operation.optim_t OFF", ".operation.optim_z ON",
      ".operation.optim_a ON", ".operation.optim_c ON", ".operation.optim_aircut ON", ".operation.optim_aproach ON",
      ".operation.optim_m ON", ".operation.optim_nocallmacro ON", ".operation.optim_noautoverify ON", ".operation.ucLoadPerSpin ON",
      ".operation.ucLoadOnlyMax ON", ".operation.ucOptSaveNcDir ON", ".operation.cFileName_Opt \"load/opt.csv\"",
      ".operation.optim_tlmg 0.100000", ".operation.optim_flutemg 0.200000", ".operation.optim_retractz 50.000000",
      ".operation.optim_maxf 5000.000000", ".operation.optim_minf 100.000000", ".operation.optim_pitchf 0.050000",
      ".operation.optim_pitchf_mpr 0.150000", ".operation.optim_mindist 1.000000", ".operation.optim_d90 90.000000",
      ".operation.optim_d60 60.000000", ".operation.optim_d30 30.000000", ".operation.optim_u30 -30.000000",
      ".operation.optim_u60 -60.000000", ".operation.optim_u90 -90.000000", ".operation.optim_angle 120.000000",
      ".operation.optim_slowcorner 0.500000", ".operation.optim_slowbefore 2.000000", ".operation.optim_slowafter 3.000000",
      ".operation.optim_airspeed 8000.000000", ".operation.optim_nearaircut_dist 4.000000",
      ".operation.optim_nearaircut_speed 2000.000000", ".operation.optim_aprdist 5.000000", ".operation.optim_aprslow 0.700000",
      ".operation.optim_stockoverride 1.200000", ".operation.optim_slowcorner_f 0.600000", ".operation.optim_aprslow_f 0.800000",
      ".operation.optim_d90_f 0.900000", ".operation.optim_d60_f 0.910000", ".operation.optim_d30_f 0.920000",
      ".operation.optim_u30_f 0.930000", ".operation.optim_u60_f 0.940000", ".operation.optim_u90_f 0.950000",
      ".operation.optim_cornerRange_0 1.000000", ".operation.optim_cornerRange_4 5.000000", ".operation.optim_corner_o_0 10.000000",
      ".operation.optim_corner_o_4 50.000000", ".operation.optim_corner_f_0 0.100000", ".operation.optim_corner_f_4 0.500000",
      ".operation.optim_default_f 1500.000000", ".operation.optim_fs OPTIM_FOVERRIDE", ".operation.optim_c_rate ON"}},
    {"removal volumes of version 2.0",
     kHeader20,
     {".operation.rmvol_d 1.000000", ".operation.rmvol_w 2.000000", ".operation.rmvol_f 3.000000", ".operation.rmvol_s 4.000000",
      ".operation.rmvol_w2 5.000000", ".operation.rmvol_f2 6.000000", ".operation.rmvol_maxf 7.000000"}},
};

// The loading, saving and engine-reading helpers come from the base fixture; this class adds one
// precondition, that cutting is on before a file is loaded.
class PrjOptimSectionTest : public PrjSectionTest {
protected:
    // Switching cutting off also switches the optimisation outputs off: keep it on.
    void SetUp() override
    {
        // The base set-up goes first, so that the cutting bit is the last thing changed before the
        // test body.
        PrjSectionTest::SetUp();
        setEngineBits(kSimSwitches, kCutting, kCutting);
    }
};

TEST_F(PrjOptimSectionTest, EveryKeyComesBackFromALoadAndASave)
{
    for (const PrjSectionLines& job : kOptimisationJobs)
        expectLinesComeBack(job);
}

TEST_F(PrjOptimSectionTest, OutputSwitchesAndValuesReachTheEngine)
{
    auto outputs = std::make_unique<tagGUIPackParams>();
    // The engine starts at 0x19. The file's optim_f OFF takes away 0x8, its three ON switches add
    // 0x2, 0x40 and 0x100, and 0x1 and 0x10 have no key in the file, so 0x153 is expected
    // afterwards.
    outputs->ints[0] = 0x1 | 0x8 | 0x10; // FMT, F and H
    outputs->ints[1] = 7; // the tool setting
    guiSetSimSetting(kOptimisationOutput, outputs.get(), false);
    ASSERT_EQ(load(kHeader21, {".operation.optim_f OFF", ".operation.optim_t ON", ".operation.periodout ON",
                               ".operation.optim_noautoverify ON", ".operation.optim_flutemg 1.500000", ".operation.optim_tlmg 2.500000",
                               ".operation.optim_retractz 30.000000"}),
              0);
    const auto after = engineSetting(kOptimisationOutput);
    EXPECT_EQ(static_cast<uint32_t>(after->ints[0]), 0x1u | 0x10u | 0x2u | 0x40u | 0x100u) << "bits no key names stay";
    // No line of the file concerns this value, so a load that rebuilt the whole setting from its
    // keys would lose the 7.
    EXPECT_EQ(after->ints[1], 7);
    // The slots do not follow the order in which the section lists its keys: optim_flutemg is slot
    // 0, optim_tlmg slot 1 and optim_retractz slot 2.
    EXPECT_EQ(after->dbls[0], 1.5);
    EXPECT_EQ(after->dbls[1], 2.5);
    EXPECT_EQ(after->dbls[2], 30.0);

    // These values go straight to the engine without another load. The file had optim_t ON and a
    // retract height of 30, so saving OFF and 12.5 shows that the engine is asked again and the
    // loaded values are not simply repeated.
    outputs->ints[0] = 0x4;
    outputs->dbls[2] = 12.5;
    guiSetSimSetting(kOptimisationOutput, outputs.get(), false);
    const std::string text = savedText();
    EXPECT_TRUE(hasLine(text, ".operation.optim_z ON"));
    EXPECT_TRUE(hasLine(text, ".operation.optim_t OFF"));
    EXPECT_TRUE(hasLine(text, ".operation.optim_retractz 12.500000")) << "a save writes the engine's values";
}

// The feed, angle, air-cut, approach and machine-time values of a loaded file are the
// engine's afterwards: both forms of the angle values, whatever the feed-value mode.
TEST_F(PrjOptimSectionTest, OptimisationValuesReachTheEngine)
{
    // The file mixes a percentage key (optim_d90) with an _f key (optim_u90_f) under a single
    // feed-source word; both must be stored, not just the form that goes with the word.
    ASSERT_EQ(load(kHeader21, {".operation.optim_fs OPTIM_FOVERRIDE", ".operation.optim_maxf 5000.000000",
                               ".operation.optim_minf 100.000000", ".operation.optim_default_f 1500.000000",
                               ".operation.optim_mindist 1.000000", ".operation.optim_a ON", ".operation.optim_d90 90.000000",
                               ".operation.optim_u90_f 950.000000", ".operation.optim_aircut ON",
                               ".operation.optim_airspeed 8000.000000", ".operation.optim_aprdist 5.000000",
                               ".operation.optim_m ON", ".operation.optim_stockoverride 80.000000"}),
              0);
    const auto feed = engineSetting(11);
    // The word OPTIM_FOVERRIDE arrives as the number 2.
    EXPECT_EQ(feed->flags[0], 2);
    // The order is maximum, minimum and default feed, followed by two ones, of which one is the
    // file's minimum distance and the other the untouched pitch. The extra parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ((std::vector<double>(feed->dbls, feed->dbls + 5)), (std::vector<double>{5000, 100, 1500, 1, 1})) << "the pitch the file leaves out stays";
    const auto angles = engineSetting(12);
    EXPECT_EQ(angles->flags[1], 1);
    // One array holds both forms: optim_d90 lands in slot 6 and optim_u90_f in slot 3, so neither
    // overwrites the other.
    EXPECT_EQ(angles->dbls[6], 90.0) << "down 90 in %";
    EXPECT_EQ(angles->dbls[3], 950.0) << "up 90 in mm/min";
    const auto air = engineSetting(14);
    EXPECT_EQ(air->flags[1], 1);
    EXPECT_EQ(air->dbls[0], 8000.0);
    EXPECT_EQ(engineSetting(15)->dbls[2], 5.0);
    const auto machineTime = engineSetting(16);
    EXPECT_EQ(machineTime->flags[1], 1);
    EXPECT_EQ(machineTime->dbls[1], 80.0);
}

// The cutting-load options of a loaded file are what the load analysis's options show and
// its next run uses; a save writes what was changed there since.
TEST_F(PrjOptimSectionTest, CuttingLoadOptionsReachTheEngineAndComeBack)
{
    ASSERT_EQ(load(kHeader21, {".operation.ucLoadPerSpin ON", ".operation.ucLoadOnlyMax ON", ".operation.ucOptSaveNcDir ON",
                               ".operation.cFileName_Opt \"load/opt.nc\"", ".operation.optim_pitchf_mpr 0.150000"}),
              0);
    tagGUIPackParams analysis{};
    ASSERT_EQ(guiGetLoadSetting(&analysis), 0);
    // The mask leaves the other option bits out of the comparison, so their state does not matter
    // here.
    EXPECT_EQ(analysis.ints[0] & (kLoadPerSpindleTurn | kLoadOnlyMaximum), kLoadPerSpindleTurn | kLoadOnlyMaximum);
    auto program = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetLoadOptSetting(program.get()), 0);
    EXPECT_EQ(program->dbls[3], 0.15);
    EXPECT_EQ(program->flags[0], 1);
    // The file names the path relative to the project; the engine must receive it joined to the
    // project's folder.
    EXPECT_EQ(std::wstring(program->paths[0]), folder.file(L"load/opt.nc"));
    EXPECT_EQ(program->dbls[0], 2000.0) << "the limits the section does not hold stay";

    // The changes from here on bypass the manager. ucLoadPerSpin is left alone, and its ON in the
    // saved text shows that clearing the maximum option does not disturb its neighbour.
    guiSetLoadOnlyMax(0);
    guiSetLoadOptSaveNcDir(0);
    guiSetLoadOptFilePath(L"");
    guiSetOptfsPitch_mpr(0.25); // the feed optimisation's step per revolution is the same value
    const std::string text = savedText();
    EXPECT_TRUE(hasLine(text, ".operation.ucLoadPerSpin ON")) << text;
    EXPECT_TRUE(hasLine(text, ".operation.ucLoadOnlyMax OFF")) << text;
    EXPECT_TRUE(hasLine(text, ".operation.ucOptSaveNcDir OFF")) << text;
    EXPECT_TRUE(hasLine(text, ".operation.optim_pitchf_mpr 0.250000")) << text;
    // This checks just that the old path is gone; it leaves open whether an empty path is written
    // or the key is dropped.
    EXPECT_FALSE(hasLine(text, ".operation.cFileName_Opt \"load/opt.nc\"")) << text;
}

TEST_F(PrjOptimSectionTest, FeedSourceWordsAndOldRemovalVolumes)
{
    struct Case {
        const char* header;
        const char* line;
        const char* written; // null: the key is left out
        const char* key;
    };
    // OPTIM_FSPEC is written back, while OPTIM_FCALC and the lower-case spelling both leave the
    // key out, so the word is matched by case. For rmvol_d the header decides: the same 9 comes
    // back as 0 under the 2.1 header and as 9 under the type-1 header.
    const Case cases[] = {
        {kHeader21, ".operation.optim_fs OPTIM_FSPEC", ".operation.optim_fs OPTIM_FSPEC", ".operation.optim_fs"},
        {kHeader21, ".operation.optim_fs OPTIM_FCALC", nullptr, ".operation.optim_fs"},
        {kHeader21, ".operation.optim_fs optim_fspec", nullptr, ".operation.optim_fs"},
        // A newer file's removal volumes are not read; they are still written.
        {kHeader21, ".operation.rmvol_d 9.000000", ".operation.rmvol_d 0.000000", ".operation.rmvol_d"},
        {kHeaderType1, ".operation.rmvol_d 9.000000", ".operation.rmvol_d 9.000000", ".operation.rmvol_d"},
    };
    // A null in written is passed on as it is and turns the expectation round: no line with that
    // key may appear in the save.
    for (const Case& c : cases)
        expectSaveWrites(c.header, {c.line}, c.written, c.key);
}

} // namespace
