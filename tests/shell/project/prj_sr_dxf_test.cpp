// The DXF overlay and model comparison sections: the overlay show switch reaches the
// engine's file settings, overlay files and layers keep their indexes, nothing of the
// overlays is written while they are hidden, and the model comparison settings reach the
// engine's comparison and come back from it.
#include <gtest/gtest.h>

#include "shell/project/prj_section_fixture.h"

#include <fstream>

#include "gui_dxf.h"
#include "gui_messages.h"
#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
#include "plat_text.h"
#include "support/stl_box.h"

namespace {

// Small projects are loaded through the fixture and saved again, and the saved text is searched
// for the expected lines; engine state is read or changed through the gui calls in between. Two
// job tables feed the plain round trips, while the other tests each set up one situation, such as
// hidden overlays, index gaps, a missing file or values changed in the engine. Overlay drawings
// get into the display only when guiApplyPrjInterface follows the load. Tests that apply a project
// unload its drawings again, because the display belongs to the engine and not to the fixture.
constexpr long kFileSettings = 17;
// A single bit of the setting word, so the tests mask with it before comparing and the other bits
// cannot change the result.
constexpr uint32_t kDxfShown = 0x80;

// Line order matters here: .dxflayerpos, .dxflayerrot and .dxflayercolor carry no index and belong
// to the .dxflayer line before them. Layer 0 therefore gets a position, a rotation and the colour
// 10 20 30, and layer 1 only the colour 255 255 255. InitDxfShow has to be ON, since a save leaves
// the overlay lines out otherwise. Numbers stand in the six-decimal form a save writes, as the
// lines are compared as text.
const PrjSectionLines kOverlayJobs[] = {
    {"DXF overlays",
     kHeader21,
     {".option.dxfdrawing_show ON", ".setting.InitDxfShow ON", ".setting.dxfsetting.cDxfFileName \"single.dxf\"",
      ".setting.dxfsetting.nDxfType 2", ".setting.dxfsetting.nUserChoice2D 0", ".setting.dxfsetting.nBase3faceCirCol 3",
      ".setting.dxfsetting.dBase3faceCirDia 1.250000", ".setting.dxfsetting.nShowMode 1", ".setting.dxfsetting.nLayerNoXY 4",
      ".setting.dxfsetting.nLayerNo_YZM 5", ".setting.dxfsetting.mMat.a[0] 2.000000", ".setting.dxfsetting.mMat.a[3] 10.000000",
      ".setting.dxfsetting.ucr 1", ".setting.dxfsetting.ucg 2", ".setting.dxfsetting.ucb 3", ".setting.dxfsetting.ucbXZP 200",
      ".setting.dxfsetting.ucrYZM 17", ".setting.dxfsetting.ucShow 0", ".setting.dxfsetting.ucShowXZM 1",
      ".setting.dxfsetting.posTrans.x 5.000000", ".setting.dxfsetting.posTrans.z -2.500000", ".setting.dxfsetting.posRot.y 90.000000",
      ".setting.dxfsetting.nSet3Face 1", ".dxffile \"a.dxf\" 0", ".dxffile \"sub/b.dxf\" 1", ".dxflayer 0 3 1",
      ".dxflayerpos 1.000000 2.000000 3.000000", ".dxflayerrot 0.000000 0.000000 45.000000", ".dxflayercolor 10 20 30",
      ".dxflayer 1 7 0", ".dxflayercolor 255 255 255", ".dxflinewidth 2", ".dxftrans.x 1.500000", ".dxftrans.y 0.000000",
      ".dxftrans.z 0.000000", ".dxfrot.x 0.000000", ".dxfrot.y 0.000000", ".dxfrot.z 30.000000"}},
};

using PrjDxfSectionTest = PrjSectionTest;

TEST_F(PrjDxfSectionTest, EveryKeyComesBackFromALoadAndASave)
{
    for (const PrjSectionLines& job : kOverlayJobs)
        expectLinesComeBack(job);
}

// Tolerances are numbered from 1 to 3 but colours from 0 to 2, so GougeColor[0] goes with dGTol1.
// The bare name design.stl resolves to the project's folder, where SetUp writes the box.
const PrjSectionLines kModelCompJobs[] = {
    {"model comparison",
     kHeader21,
     {".trxmodelcompqor.cDstFileName \"design.stl\"", ".trxmodelcompqor.dGTol1 0.010000", ".trxmodelcompqor.dGTol2 0.020000",
      ".trxmodelcompqor.dGTol3 0.030000", ".trxmodelcompqor.GougeColor[0].x 255", ".trxmodelcompqor.GougeColor[1].y 127",
      ".trxmodelcompqor.GougeColor[2].z 64", ".trxmodelcompqor.dUTol1 0.100000", ".trxmodelcompqor.dUTol2 0.200000",
      ".trxmodelcompqor.dUTol3 0.300000", ".trxmodelcompqor.UncutColor[0].z 12", ".trxmodelcompqor.UncutColor[2].x 200",
      ".trxmodelcompqor.nFitPosType 2", ".trxmodelcompqor.EditInput.x 1.000000", ".trxmodelcompqor.EditInput.z -3.000000",
      ".trxmodelcompqor.divide_count 16", ".trxmodelcompqor.range ON", ".trxmodelcompqor.range_min -10.000000 -20.000000 -30.000000",
      ".trxmodelcompqor.range_max 10.000000 20.000000 30.000000", ".trxmodelcompqor.Rotate.x 90.000000",
      ".trxmodelcompqor.EditInputMch.y 4.000000"}},
    {"model comparison of version 2.0", kHeader20, {".trxmodelcompqor.divide_count 4", ".trxmodelcompqor.range ON"}},
    // the fit position typed for a later switch to a point of its own is kept under the other kinds too
    {"fit position with the design at the origin",
     kHeader21,
     {".trxmodelcompqor.cDstFileName \"design.stl\"", ".trxmodelcompqor.nFitPosType 0", ".trxmodelcompqor.EditInput.x 1.500000",
      ".trxmodelcompqor.EditInput.y 2.500000", ".trxmodelcompqor.EditInput.z 3.500000"}},
    {"fit position with the design on the stock",
     kHeader21,
     {".trxmodelcompqor.cDstFileName \"design.stl\"", ".trxmodelcompqor.nFitPosType 1", ".trxmodelcompqor.EditInput.x -1.500000",
      ".trxmodelcompqor.EditInput.z 7.000000"}},
};

// The comparison's settings as the engine holds them.
std::unique_ptr<tagGUIPackParams> modelComp()
{
    // make_unique value-initialises the block, so a field the engine does not fill holds no
    // garbage. Each call returns a block of its own, which lets a test keep one from before a load
    // and compare it with one from after.
    auto block = std::make_unique<tagGUIPackParams>();
    guiGetModelComp(block.get());
    return block;
}

class PrjModelCompSectionTest : public PrjSectionTest {
protected:
    void SetUp() override
    {
        PrjSectionTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its design file.
        ASSERT_EQ(writeStlBoxFile(folder.file(L"design.stl"), 10, 10, 10), 0);
    }
};

TEST_F(PrjModelCompSectionTest, EveryKeyComesBackFromALoadAndASave)
{
    for (const PrjSectionLines& job : kModelCompJobs)
        expectLinesComeBack(job);
}

// A design model that cannot be read today (a drive not mounted, a file moved) is said so,
// and the project keeps the link the user set: a save writes it back until another design
// is chosen.
TEST_F(PrjModelCompSectionTest, AnUnreadableDesignKeepsItsLink)
{
    // Messages pile up in the engine; clearing them first makes the count below belong to this
    // load.
    guiResetMessage(0);
    // An unreadable design does not fail the load: the return value stays 0 and the trouble shows
    // only as a message.
    ASSERT_EQ(load(kHeader21, {".trxmodelcompqor.cDstFileName \"absent.stl\"", ".trxmodelcompqor.nFitPosType 1"}), 0);
    // This has to be a fatal check, because the message pointer is dereferenced right after it.
    ASSERT_GT(guiGetErrorCount(), 0);
    const tagMessage* said = guiGetError();
    // Text and detail are joined so that the check holds whichever of the two names the file.
    const std::string message = platToUtf8(said->text) + " " + platToUtf8(said->detail);
    EXPECT_NE(message.find("absent.stl"), std::string::npos) << message;
    EXPECT_TRUE(hasLine(savedText(), ".trxmodelcompqor.cDstFileName \"absent.stl\"")) << savedText();
    // Saving must not use up the kept link, so the same line is expected from a repeated save.
    EXPECT_TRUE(hasLine(savedText(), ".trxmodelcompqor.cDstFileName \"absent.stl\"")) << "a second save";

    auto chosen = std::make_unique<tagGUIPackParams>();
    GuiPackCounts{*chosen}.paths() = 1;
    // wstring::copy writes no terminator. The block starts out zeroed and at most kGuiPathChars -
    // 1 characters are copied, so the last one stays zero and ends the path.
    folder.file(L"design.stl").copy(GuiModelCompSettings{*chosen}.design(), kGuiPathChars - 1);
    ASSERT_EQ(guiSetDesignModelComp(chosen.get()), 0);
    // The engine was given the full path; the save shortens it to the bare name because the file
    // lies beside the project.
    EXPECT_TRUE(hasLine(savedText(), ".trxmodelcompqor.cDstFileName \"design.stl\"")) << "the design chosen since";
}

// What the file says is what the next comparison uses; a colour component is kept in
// 255ths, and the machine fit position stands for the fit position when the file has one.
TEST_F(PrjModelCompSectionTest, SettingsReachTheEngine)
{
    // Both lines end up in the same engine value, trailDbls[19]: the machine position gives 4 and
    // the plain one 6. Each case loads just one of them, so neither can hide the other.
    const struct {
        const char* fitLine;
        double fitY;
    } cases[] = {{".trxmodelcompqor.EditInputMch.y 4.000000", 4}, {".trxmodelcompqor.EditInput.y 6.000000", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fitLine);
        ASSERT_EQ(load(kHeader21, {".trxmodelcompqor.cDstFileName \"design.stl\"", ".trxmodelcompqor.dGTol1 0.050000",
                                   ".trxmodelcompqor.dUTol1 0.200000", ".trxmodelcompqor.GougeColor[1].y 127",
                                   ".trxmodelcompqor.nFitPosType 2", c.fitLine, ".trxmodelcompqor.divide_count 16",
                                   ".trxmodelcompqor.range ON", ".trxmodelcompqor.range_max 10.000000 20.000000 30.000000",
                                   ".trxmodelcompqor.Rotate.z 45.000000"}),
                  0);
        const auto engine = modelComp();
        EXPECT_EQ(std::wstring(engine->paths[0]), folder.file(L"design.stl"));
        // dbls holds the three gouge tolerances first and the three uncut ones after them, so
        // dGTol1 is at 0 and dUTol1 at 3. The file sets no dGTol2, so index 1 must still have the
        // 0.5 the engine had before.
        EXPECT_DOUBLE_EQ(engine->dbls[0], 0.05);
        EXPECT_DOUBLE_EQ(engine->dbls[1], 0.5) << "a level the file leaves out keeps the engine's";
        EXPECT_DOUBLE_EQ(engine->dbls[3], 0.2);
        // Colours lie at 3 * level + component, gouge first: GougeColor[1].y is 3 * 1 + 1 = 4, and
        // 127 / 255 is about 0.498. The uncut colours follow from index 9.
        EXPECT_DOUBLE_EQ(engine->trailDbls[4], 127 / 255.0);
        EXPECT_EQ(engine->ints[0], 2);
        EXPECT_DOUBLE_EQ(engine->trailDbls[19], c.fitY);
        EXPECT_EQ(engine->ints[1], 16);
        EXPECT_EQ(engine->flags[3], 1);
        // Behind the 18 colour components come the vectors: 26 is the third number of range_max
        // and 29 is Rotate.z.
        EXPECT_DOUBLE_EQ(engine->trailDbls[26], 30);
        EXPECT_DOUBLE_EQ(engine->trailDbls[29], 45);
    }
}

// A change made in the comparison dialog is saved with the project.
TEST_F(PrjModelCompSectionTest, TheEnginesSettingsAreSaved)
{
    // Starting from the engine's current settings hands the tolerances and colours that are not
    // changed here back as they were.
    auto changed = modelComp();
    changed->dbls[0] = 0.25;
    changed->trailDbls[9] = 0.5; // uncut class 1, red
    guiSetTolModelComp(changed.get());
    guiSetAreaModelComp(1, 40, nullptr, nullptr);
    const std::string text = savedText();
    EXPECT_TRUE(hasLine(text, ".trxmodelcompqor.dGTol1 0.250000")) << text;
    // 0.5 * 255 is 127.5 and the file gets 127: the fraction is cut off, not rounded up.
    EXPECT_TRUE(hasLine(text, ".trxmodelcompqor.UncutColor[0].x 127"));
    EXPECT_TRUE(hasLine(text, ".trxmodelcompqor.divide_count 40"));
    EXPECT_TRUE(hasLine(text, ".trxmodelcompqor.range ON"));
}

// Earlier builds wrote the section with nothing behind it: zero tolerances, black colours
// and no divisions leave the engine's own, and nothing is refused.
TEST_F(PrjModelCompSectionTest, AnUnsetSectionOfAnEarlierBuildLeavesTheEngine)
{
    // Taken before the load, so the comparison below needs no fixed numbers for the engine's
    // defaults.
    const auto before = modelComp();
    std::vector<std::string> lines = {".trxmodelcompqor.divide_count 0", ".trxmodelcompqor.nFitPosType 0"};
    for (const char* kind : {"dGTol", "dUTol"})
        for (int level = 1; level <= 3; ++level)
            lines.push_back(std::string(".trxmodelcompqor.") + kind + std::to_string(level) + " 0.000000");
    // Two kinds, three levels and three components make 18 lines; together with the six tolerances
    // above they cover each value compared below.
    for (const char* kind : {"GougeColor", "UncutColor"})
        for (int level = 0; level < 3; ++level)
            for (const char* component : {"x", "y", "z"})
                lines.push_back(std::string(".trxmodelcompqor.") + kind + "[" + std::to_string(level) + "]." + component + " 0");
    guiResetMessage(0);
    ASSERT_EQ(load(kHeader21, lines), 0);
    const auto after = modelComp();
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(after->dbls[i], before->dbls[i]) << i;
    for (int i = 0; i < 18; ++i)
        EXPECT_DOUBLE_EQ(after->trailDbls[i], before->trailDbls[i]) << i;
    EXPECT_EQ(after->ints[1], before->ints[1]);
    // The message is fetched only when there is one, so a passing run never touches the pointer.
    EXPECT_EQ(guiGetErrorCount(), 0) << (guiGetErrorCount() > 0 ? platToUtf8(guiGetError()->text) : "");
}

TEST_F(PrjDxfSectionTest, ShowSwitchReachesTheEngineAndHidesTheOverlays)
{
    const std::vector<std::string> overlays = {".dxffile \"a.dxf\" 0", ".dxflayer 0 3 1", ".dxflayerpos 1.000000 0.000000 0.000000",
                                               ".dxflinewidth 2", ".setting.dxfsetting.cDxfFileName \"single.dxf\""};
    std::vector<std::string> shown = overlays;
    shown.push_back(".setting.InitDxfShow ON");
    ASSERT_EQ(load(kHeader21, shown), 0);
    EXPECT_EQ(engineBits(kFileSettings) & kDxfShown, kDxfShown);

    std::vector<std::string> hidden = overlays;
    hidden.push_back(".setting.InitDxfShow OFF");
    ASSERT_EQ(load(kHeader21, hidden), 0);
    EXPECT_EQ(engineBits(kFileSettings) & kDxfShown, 0u);
    const std::string text = savedText();
    // hasKey looks for the key whatever its values. .dxftrans.x and .dxfrot.x were not in the
    // loaded lines, but a save with shown overlays writes them even at zero, so their absence too
    // comes from the hidden state.
    for (const char* key : {".dxffile", ".dxflayer", ".dxflayerpos", ".dxflinewidth", ".dxftrans.x", ".dxfrot.x"})
        EXPECT_FALSE(hasKey(text, key)) << key;
    EXPECT_TRUE(hasLine(text, ".setting.dxfsetting.cDxfFileName \"single.dxf\"")) << "the single overlay is not an overlay list";

    // The bit is set straight in the engine with no new load, so the line found next can only come
    // from the list kept since the hidden load.
    setEngineBits(kFileSettings, kDxfShown, kDxfShown);
    EXPECT_TRUE(hasLine(savedText(), ".dxffile \"a.dxf\" 0")) << "the hidden overlays are kept for when they are shown";
}

// Each case's lines follow ".setting.InitDxfShow ON"; the overlay lines a save writes.
TEST_F(PrjDxfSectionTest, OverlayIndexesKeepTheirPlaces)
{
    // written is one unbroken stretch of the saved text, not a set of separate lines. It therefore
    // also proves that nothing stands between the lines it names: nSet3Face followed directly by
    // .dxflinewidth means that no file or layer was written.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string written;
    };
    // Files come in as 2, 0 and are written in slot order, with no line for the empty slot 1. An
    // index out of range is dropped without failing the load, and the position or colour lines
    // behind a dropped layer go with it. Layer 1 without a layer 0 makes the save write a filler,
    // 0 0 1 in white. A position of 0.00000000001 counts as zero, and zero positions and rotations
    // get no line.
    const Case cases[] = {
        {"a gap in the files", {".dxffile \"c.dxf\" 2", ".dxffile \"a.dxf\" 0"}, "\n.dxffile \"a.dxf\" 0\n.dxffile \"c.dxf\" 2\n"},
        {"a file index out of range", {".dxffile \"x.dxf\" -1", ".dxffile \"y.dxf\" 99999", ".dxffile \"a.dxf\" 0"}, "\n.setting.dxfsetting.nSet3Face 0\n.dxffile \"a.dxf\" 0\n.dxflinewidth"},
        {"a layer index out of range", {".dxflayer -1 3 1", ".dxflayerpos 1 2 3", ".dxflayer 2147483647 3 1", ".dxflayercolor 1 2 3"}, "\n.setting.dxfsetting.nSet3Face 0\n.dxflinewidth"},
        {"a later layer line replaces its index", {".dxflayer 1 3 1", ".dxflayer 1 4 0", ".dxflayercolor 9 8 7"},
         "\n.dxflayer 0 0 1\n.dxflayercolor 255 255 255\n.dxflayer 1 4 0\n.dxflayercolor 9 8 7\n"},
        {"a layer at the origin", {".dxflayer 0 3 1", ".dxflayerpos 0 0 0.00000000001", ".dxflayerrot 0 0 0"},
         "\n.dxflayer 0 3 1\n.dxflayercolor 255 255 255\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {".setting.InitDxfShow ON"};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        ASSERT_EQ(load(kHeader21, lines), 0);
        const std::string text = savedText();
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
    }
}

// An index out of range is passed over, but a line with too few values, or a layer part with no
// layer to belong to, makes the whole load return -1.
TEST_F(PrjDxfSectionTest, OverlayLineWithoutItsValuesIsRefused)
{
    EXPECT_EQ(load(kHeader21, {".dxffile \"a.dxf\""}), -1);
    EXPECT_EQ(load(kHeader21, {".dxflayer 0 3"}), -1);
    EXPECT_EQ(load(kHeader21, {".dxflayerpos 1 2 3"}), -1) << "a layer part before any layer";
}

// A project's overlays reach the engine's DXF display: applied after the load, the drawing
// is loaded with its layer placed and the overlay moved; a save takes them back from the
// engine, moved since.
TEST_F(PrjDxfSectionTest, OverlaysReachTheEngineAndComeBackFromIt)
{
    const std::wstring drawing = folder.file(L"line.dxf");
    // The stream is a temporary that closes at the end of the statement, so the drawing is
    // complete on disk before the load. It holds one LINE on layer TOP from (0, 0, 0) to (9, 0,
    // 0), which gives exactly one layer.
    std::ofstream(platToUtf8(drawing)) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nTOP\n10\n0\n20\n0\n30\n0\n11\n9\n"
                                          "21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
    const std::string file = ".dxffile \"" + platToUtf8(drawing) + "\" 0";
    ASSERT_EQ(load(kHeader21, {".option.dxfdrawing_show OFF", ".setting.InitDxfShow ON", file, ".dxflayer 0 0 1",
                               ".dxflayerpos 1.000000 2.000000 3.000000", ".dxflayercolor 10 20 30", ".dxftrans.x 5.000000"}),
              0);
    guiApplyPrjInterface();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(guiGetDxfLayerDraw()->size(), 1u);
    // This refers to an element of the engine's own list, so it is read before the calls below
    // move the overlay and unload it.
    const txDxfLayerDraw& layer = guiGetDxfLayerDraw()->front();
    EXPECT_EQ(layer.translation.y, 2);
    EXPECT_EQ(layer.red, 10);
    EXPECT_EQ(guiGetDxfDisplayTrans().x, 5);
    tagGUIPackParams display{};
    guiGetDxfDisplaySetting(1, &display);
    EXPECT_EQ(display.flags[0], 0) << "the drawing switch";

    // Only the engine's copy moves, from x 5 to 7. Finding 7 in the save shows that the position
    // is taken from the display and not from the loaded line, while the layer's own position stays
    // 1 2 3.
    guiBuildMcDxfDisplay({7, 0, 0}, {0, 0, 0});
    const std::string text = savedText();
    EXPECT_TRUE(hasLine(text, ".dxffile \"line.dxf\" 0")) << text; // beside the project
    EXPECT_TRUE(hasLine(text, ".dxflayerpos 1.000000 2.000000 3.000000")) << text;
    EXPECT_TRUE(hasLine(text, ".dxftrans.x 7.000000")) << text;
    EXPECT_TRUE(hasLine(text, ".option.dxfdrawing_show OFF")) << text;
    // The display and its drawing switch outlive the test, so the drawings are unloaded and the
    // switch this project turned OFF is turned on again.
    guiAllUnloadDxfDisplay();
    tagGUIPackParams shown{};
    shown.flags[0] = 1;
    guiSetDxfDisplaySetting(1, &shown);
}

// A project's overlay list may skip a slot (files 0 and 2): the slot between holds no file,
// so loading reads the two files and says nothing; a file that cannot be read is named.
TEST_F(PrjDxfSectionTest, ASlotWithoutAFileIsPassedOverAndAnUnreadableFileIsNamed)
{
    // Both files get the same drawing with the same layer name. The two layers counted below show
    // that layers of different files are not merged by name.
    const char* drawing = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nTOP\n10\n0\n20\n0\n30\n0\n11\n9\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
    const std::wstring first = folder.file(L"first.dxf"), second = folder.file(L"second.dxf");
    std::ofstream(platToUtf8(first)) << drawing;
    std::ofstream(platToUtf8(second)) << drawing;
    const auto fileLine = [](const std::wstring& path, int slot) {
        return ".dxffile \"" + platToUtf8(path) + "\" " + std::to_string(slot);
    };
    guiResetMessage(0);
    ASSERT_EQ(load(kHeader21, {".setting.InitDxfShow ON", fileLine(first, 0), fileLine(second, 2)}), 0);
    guiApplyPrjInterface();
    EXPECT_EQ(guiGetErrorCount(), 0) << (guiGetErrorCount() > 0 ? platToUtf8(guiGetError()->text) : "");
    EXPECT_EQ(guiGetDxfLayerDraw()->size(), 2u) << "one layer of each file";
    // the save writes the files the overlay holds, counted from 0
    const std::string text = savedText();
    // Once applied, the list is rebuilt from the files the display holds, so second.dxf moves from
    // slot 2 to 1. In OverlayIndexesKeepTheirPlaces, which does not apply the project, the gap
    // survives the save.
    EXPECT_TRUE(hasLine(text, ".dxffile \"first.dxf\" 0")) << text;
    EXPECT_TRUE(hasLine(text, ".dxffile \"second.dxf\" 1")) << text;
    // Unloaded here so that the second half starts without the layers of the first.
    guiAllUnloadDxfDisplay();

    guiResetMessage(0);
    // The load still returns 0 with a drawing missing; the failure is counted as one message after
    // the project is applied.
    ASSERT_EQ(load(kHeader21, {".setting.InitDxfShow ON", fileLine(first, 0), fileLine(folder.file(L"absent.dxf"), 2)}), 0);
    guiApplyPrjInterface();
    ASSERT_EQ(guiGetErrorCount(), 1);
    const tagMessage* said = guiGetError();
    EXPECT_NE(platToUtf8(said->detail).find("absent.dxf"), std::string::npos) << platToUtf8(said->text);
    guiAllUnloadDxfDisplay();
}

} // namespace
