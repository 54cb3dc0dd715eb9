// The display sections: drawing switches and the tool display reach the engine's draw
// options after a load and come back from it on a save; tool colours, view postures, the
// status panel and the process sheet are kept and written back; the old words and
// indexes of those sections read as their sections decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gui_report.h"
#include "gui_status.h"
#include "gui_view.h"
#include "project/prj_sr_display.h"
#include "shell/project/prj_section_fixture.h"

namespace {

// The engine setting type that holds the draw options as bits in ints[0]. It is written through
// setEngineBits, whose mask leaves the other bits as they are.
constexpr long kDrawOptions = 5;

// Each line is spelled exactly as a save writes it, because expectLinesComeBack searches for the
// whole line. Old words, and values that a save corrects or leaves out as defaults, cannot stand
// here; they are tested further down. The header also chooses the format of the save: kHeader20
// gives version 2.0, otherwise 2.1. The status items use slots 0 and 69 and the macros 0 and 29,
// the first and last of their ranges.
const PrjSectionLines kDisplayJobs[] = {
    {"drawing switches",
     kHeader21,
     {".option.radius_show OFF", ".option.marking_show ON", ".option.projection_show ON", ".option.axis_show ON",
      ".option.work_show ON", ".option.arrow_show ON", ".option.rcomp_showpath ON", ".option.linecolormode 2",
      ".option.screw_path_show ON", ".ToolShow 9"}},
    {"drawing switches of version 2.0", kHeader20, {".option.part_show ON", ".option.shadeop ON", ".option.axis_show ON"}},
    {"tool colours", kHeader21, {".toolsc.type USERDEF_TOOLCOLOR", ".toolsc.edge 3", ".toolsc.shank 5", ".toolsc.holder 7"}},
    {"view postures", kHeader21, {".ViewInfo \"0 1 2 posture A\"", ".ViewInfo P2"}},
    {"status panel",
     kHeader21,
     {".statuspanel.xrelative X1", ".statuspanel.yrelative Y1", ".statuspanel.zrelative Z1", ".statuspanel.xyztype 2",
      ".statuspanel.xrelwork XW", ".statuspanel.yrelwork YW", ".statuspanel.zrelwork ZW", ".statuspanel.rotshow 101",
      ".statuspanel.item 0 ABSX", ".statuspanel.item 1 ABSY", ".statuspanel.item 5 \"TOOL NO\"", ".statuspanel.item 69 FEED",
      ".statuspanel.macro 0 #100", ".statuspanel.macro 29 #530"}},
    {"process sheet",
     kHeader21,
     {".ProcessSheet.Item No,Tool,CutTime No,TotalTime", ".ProcessSheetOption.dhvalue_noprint ON", ".ProcessSheetOption.dia_with_rad ON",
      ".ProcessSheetOption.dia_with_taper OFF", ".ProcessSheetOption.OutputTimesByD ON",
      ".ProcessSheetOption.OutputTimesUntilFirstTool ON", ".ProcessSheetOption.feed_type 1", ".ProcessSheetOption.prstoolchange 0",
      ".ProcessSheetOption.mchstop ON", ".ProcessSheetOption.optstop ON", ".ProcessSheetOption.MachineStop ON"}},
    {"process sheet of version 2.0", kHeader20, {".ProcessSheetOption.fvalue_lastspec ON", ".ProcessSheet.Item Tool,No No"}},
};

using PrjDisplaySectionTest = PrjSectionTest;

TEST_F(PrjDisplaySectionTest, EveryKeyComesBackFromALoadAndASave)
{
    // All jobs go through the same manager, so each load follows on the state of the job before.
    // An ASSERT inside the helper leaves only the helper, so the remaining jobs still run.
    for (const PrjSectionLines& job : kDisplayJobs)
        expectLinesComeBack(job);
}

// The bits are first set to values the load must change, so that a load which left the engine
// alone would fail.
TEST_F(PrjDisplaySectionTest, DrawingSwitchesAndToolDisplayReachTheEngine)
{
    CTxProjectHolder holder;
    ASSERT_EQ(holder.Reset(), 0);
    // The default of this bit is read after a Reset and not written down here, so the test holds
    // whichever way the default goes.
    const uint32_t defaultJigDisplay = engineBits(kDrawOptions) & 0x10000;
    // The mask limits the change to two bits. Bit 0x10000 gets the opposite of its default: a
    // default of 0 makes it 1, and a default of 0x10000 makes it 0. Bit 0x4 is set, although
    // .ToolShow 9 does not include it.
    setEngineBits(kDrawOptions, ~defaultJigDisplay | 0x4, 0x10000 | 0x4);
    const std::wstring path = write(kHeader21, {".option.work_show ON", ".option.axis_show ON", ".option.marking_show OFF", ".ToolShow 9"});
    ASSERT_EQ(holder.Load(path.c_str()), 0) << platToUtf8(holder.GetErrorText());
    const uint32_t bits = engineBits(kDrawOptions);
    // The file turns on work_show (0x1) and axis_show (0x80) and turns off marking_show (0x200),
    // so of these three bits only the first two may be set.
    EXPECT_EQ(bits & (0x1 | 0x80 | 0x200), 0x1u | 0x80u);
    // The tool display is a six-bit number stored one place up, under the mask 0x7E: 9 << 1 is
    // 0x12. The 0x4 set before the load must be gone, so the field is replaced and not combined
    // with the old one.
    EXPECT_EQ(bits & 0x7E, 9u << 1) << "the tool display replaces the tool bits";
    EXPECT_EQ(bits & 0x10000, defaultJigDisplay) << "a load starts from the defaults: a bit no key names takes its own";
}

// The tool colours of a project replace the engine's tool colours and nothing else of the
// colour setting.
TEST_F(PrjDisplaySectionTest, ToolColoursReachTheEngine)
{
    // The whole setting is read, changed in one place and written back, so the other colours keep
    // their values.
    auto before = engineSetting(kToolColours);
    before->flags[1] = 17; // the one background colour's red
    guiSetSimSetting(kToolColours, before.get(), false);
    ASSERT_EQ(load(kHeader21, {".toolsc.type USERDEF_TOOLCOLOR", ".toolsc.edge 3", ".toolsc.shank 5", ".toolsc.holder 7"}), 0);
    const auto after = engineSetting(kToolColours);
    // ints[0] is 1 for user-defined tool colours, and flags 10 to 12 hold edge, shank and holder.
    // The 17 in flags[1] has no key in the file and has to survive the load.
    EXPECT_EQ(after->ints[0], 1);
    EXPECT_EQ(after->flags[10], 3);
    EXPECT_EQ(after->flags[11], 5);
    EXPECT_EQ(after->flags[12], 7);
    EXPECT_EQ(after->flags[1], 17);
}

// Marks a case that expects the defaults. It cannot be mistaken for real tool bits, because those
// lie within 0x7E.
constexpr uint32_t kDefaultToolBits = ~0u;

// A type-1 file's tool and holder words set the tool bits themselves.
TEST_F(PrjDisplaySectionTest, Type1ToolWordsSetTheToolBits)
{
    struct Case {
        const char* tool;
        const char* holder;
        uint32_t toolBits;
    };
    // Each expected value comes from both words together. SHADEDTOOL without a holder gives 0x12,
    // the same bits as .ToolShow 9, and WIREFRAMEDTOOL with a holder gives 0x22 | 0xC, which is
    // 0x2E.
    const Case cases[] = {
        {"WIREFRAMEDTOOL", "ON", 0x22 | 0xC},
        {"SHADEDTOOL", "OFF", 0x12},
        {"OFF", "OFF", kDefaultToolBits},
    };
    // The defaults can be read from the engine only after a Reset, and before the loop starts to
    // change the bits.
    ASSERT_EQ(CTxProjectHolder().Reset(), 0);
    const uint32_t defaults = engineBits(kDrawOptions) & 0x7E;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Leaves 0x40 as the only tool bit. Neither 0x2E nor 0x12 contains it, so a load that only
        // added bits would be noticed.
        setEngineBits(kDrawOptions, 0x40, 0x7E);
        ASSERT_EQ(load(kHeaderType1, {std::string(".option.tool_show ") + c.tool, std::string(".option.holder_show ") + c.holder}), 0);
        // a load starts from the defaults: words that name no tool bit leave the default
        EXPECT_EQ(engineBits(kDrawOptions) & 0x7E, c.toolBits == kDefaultToolBits ? defaults : c.toolBits);
        // A type-1 save has to give the words back, and it does so even for OFF with OFF, where
        // the engine holds just the default bits.
        const std::string type1 = savedText(1, 0);
        EXPECT_TRUE(hasLine(type1, std::string(".option.tool_show ") + (std::string(c.tool) == "OFF" ? "OFF" : c.tool))) << type1;
        EXPECT_TRUE(hasLine(type1, std::string(".option.holder_show ") + c.holder));
    }
}

TEST_F(PrjDisplaySectionTest, SaveWritesTheEngineDrawOptions)
{
    // Nothing is loaded here, so the text can only come from the engine. Bit 0x1 is in the mask
    // but not in the value, which clears it and makes the save write work_show OFF. The 5 << 1 has
    // to come out as .ToolShow 5, shifted back.
    setEngineBits(kDrawOptions, 0x200 | 0x8000 | (5 << 1), 0x200 | 0x8000 | 0x7E | 0x1);
    const std::string text = savedText();
    EXPECT_TRUE(hasLine(text, ".option.marking_show ON"));
    EXPECT_TRUE(hasLine(text, ".option.screw_path_show ON"));
    EXPECT_TRUE(hasLine(text, ".option.work_show OFF"));
    EXPECT_TRUE(hasLine(text, ".ToolShow 5"));
}

// The views draw a loaded project's line colours at once; a mode they do not know (0, as an
// earlier build wrote for a job that never chose one) leaves theirs, which the next save writes.
TEST_F(PrjDisplaySectionTest, LineColourModeReachesTheViews)
{
    // The order of the cases matters, because an unknown mode is expected to leave what the case
    // before it set: 0 and 3 both follow the 2 and have to stay at 2. The 8 and the 1 then show
    // that known modes still get through.
    const struct {
        const char* line;
        long drawn;
    } cases[] = {{".option.linecolormode 2", 2}, {".option.linecolormode 0", 2}, {".option.linecolormode 3", 2},
                 {".option.linecolormode 8", 8}, {".option.linecolormode 1", 1}};
    // Starts from a known mode other than 2, so that the first case is a real change.
    ASSERT_EQ(guiSetLineColorModePrj(4), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(load(kHeader21, {c.line}), 0);
        // The project's getter and the one for the drawn mode must agree, and the save must write
        // the mode in use: for the file's 0 the line says 2.
        EXPECT_EQ(guiGetLineColorModePrj(), c.drawn);
        EXPECT_EQ(guiGetLineColorMode(), c.drawn);
        EXPECT_TRUE(hasLine(savedText(), ".option.linecolormode " + std::to_string(c.drawn)));
    }
}

TEST_F(PrjDisplaySectionTest, OldAndUnknownWordsReadAsTheirSectionDecides)
{
    struct Case {
        std::vector<std::string> lines;
        const char* written; // null: the key is left out
        const char* key;
    };
    // The old word ON counts as user-defined colours. The lower-case word is not recognised, so
    // the type falls back to the default, which a version 2.1 save leaves out. A feed_type of 2 is
    // read as 0.
    const Case cases[] = {
        {{".toolsc.type ON"}, ".toolsc.type USERDEF_TOOLCOLOR", ".toolsc.type"},
        {{".toolsc.type DEFAULTS_TOOLCOLOR"}, nullptr, ".toolsc.type"},
        {{".toolsc.type userdef_toolcolor"}, nullptr, ".toolsc.type"},
        // Without the custom sheet the tool-change lines are always left out.
        {{".ProcessSheetOption.prstoolchange 1"}, ".ProcessSheetOption.prstoolchange 0", ".ProcessSheetOption.prstoolchange"},
        {{".ProcessSheetOption.feed_type 2"}, ".ProcessSheetOption.feed_type 0", ".ProcessSheetOption.feed_type"},
        {{".ProcessSheetEx.Item A B"}, ".ProcessSheetEx.Item A B", ".ProcessSheetEx.Item"}, // kept as an unknown line
        {{".ViewInfo P1", ".ViewInfo P2", ".ViewInfo P3"}, ".ViewInfo P3", ".ViewInfo"},
    };
    // The cases run on one manager, so the second also shows that the user-defined type of the
    // first does not survive a new load.
    for (const Case& c : cases)
        expectSaveWrites(kHeader21, c.lines, c.written, c.key);
}

// Items are given out of order and with bad indexes, to show that a save sorts them by slot, keeps
// the gaps between them and drops what has no slot.
TEST_F(PrjDisplaySectionTest, StatusItemsKeepTheirPlaces)
{
    ASSERT_EQ(load(kHeader21, {".statuspanel.item 3 C", ".statuspanel.item 0 A", ".statuspanel.item 250 FAR",
                               ".statuspanel.item -1 NEGATIVE", ".statuspanel.item 7", ".statuspanel.macro 30 #1",
                               ".statuspanel.macro -2 #2", ".statuspanel.macro 4 #104"}),
              0);
    const std::string text = savedText();
    // The panel has slots 0 to 69, so the item given as 250 is written as 70, the first number
    // after them. Items 1 and 2 stay free and C keeps its 3.
    EXPECT_NE(text.find("\n.statuspanel.item 0 A\n.statuspanel.item 3 C\n.statuspanel.item 70 FAR\n.statuspanel.macro 4 #104\n"),
              std::string::npos)
        << "an item beyond the panel's slots follows the others\n"
        << text;
    // Index -1, an item without a name, macro 30 (the last is 29) and macro -2 all vanish without
    // failing the load. The line end in "#1\n" keeps the search from matching the valid #104.
    for (const char* dropped : {"NEGATIVE", "#1\n", "#2\n", ".statuspanel.item 7 ", ".statuspanel.item 7\n"})
        EXPECT_EQ(text.find(dropped), std::string::npos) << dropped;
    EXPECT_TRUE(hasLine(text, ".statuspanel.rotshow 000")) << "a load starts without rotation display";
}

struct PanelState {
    std::vector<std::wstring> items, macros, relative;
    std::wstring rotation;
};

// The function returns a value, so the check is an EXPECT; an ASSERT works only in a function
// returning void. After a failure the caller gets whatever the call filled in.
PanelState enginePanel()
{
    PanelState panel;
    EXPECT_EQ(guiGetStatItemPrj(&panel.items, &panel.macros, &panel.relative, &panel.rotation), 0);
    return panel;
}

// The result refers into the setting passed in, which must therefore outlive it.
const tagStatSettingItem& settingOf(const tagStatSettingItems& setting, const wchar_t* name)
{
    for (const tagStatSettingItem& item : setting.items)
        if (std::wstring(item.name) == name)
            return item;
    // Records the failure and then hands back the first item, so that a misspelt name fails the
    // test and still leaves a valid reference.
    ADD_FAILURE() << "no item " << platToUtf8(name);
    return setting.items[0];
}

// The place of an item among those shown on the first channel, or -1 when it is not shown. Free
// slots are not counted.
int32_t shownOrder(const wchar_t* name)
{
    // The static object is filled anew by each call, so the order returned is the current one.
    static tagStatSettingItems setting;
    EXPECT_EQ(guiGetStatSetting(0, &setting), 0);
    return settingOf(setting, name).order;
}

TEST_F(PrjDisplaySectionTest, TheLoadedStatusPanelIsTheEnginesAndASaveWritesTheEnginesBack)
{
    // The file mixes three kinds of item: names the panel knows, ABSX, which it does not know, and
    // Y at index 75, beyond the 70 slots.
    ASSERT_EQ(load(kHeader21, {".statuspanel.item 2 X", ".statuspanel.item 0 TNO", ".statuspanel.item 1 ABSX",
                               ".statuspanel.item 4 MACRO03", ".statuspanel.item 75 Y", ".statuspanel.macro 3 #500",
                               ".statuspanel.xyztype 2", ".statuspanel.rotshow 101"}),
              0);
    PanelState panel = enginePanel();
    ASSERT_EQ(panel.items.size(), 70u) << "the slots with their free places";
    EXPECT_EQ(panel.items[0], L"TNO");
    EXPECT_EQ(panel.items[1], L"") << "a name the panel does not know stays with the project";
    EXPECT_EQ(panel.items[2], L"X");
    EXPECT_EQ(panel.items[4], L"MACRO03");
    EXPECT_EQ(panel.macros[3], L"#500");
    // The type of .statuspanel.xyztype travels as text, in the fourth place of the relative list.
    EXPECT_EQ(panel.relative[3], L"2");
    EXPECT_EQ(panel.rotation, L"101");
    // Order and slot differ as soon as a slot is empty for the panel. Slot 1 holds the unknown
    // ABSX, so X in slot 2 has order 1 and MACRO03 in slot 4 has order 2.
    EXPECT_EQ(shownOrder(L"TNO"), 0);
    EXPECT_EQ(shownOrder(L"X"), 1);
    EXPECT_EQ(shownOrder(L"MACRO03"), 2);
    EXPECT_EQ(shownOrder(L"Y"), -1) << "a known name beyond the slots is dropped";
    tagStatSettingItems setting{};
    ASSERT_EQ(guiGetStatSetting(0, &setting), 0);
    // The engine puts its prefix "#" in front of the variable as the file gives it, so "#500"
    // becomes "##500".
    EXPECT_EQ(std::u16string(settingOf(setting, L"MACRO03").label), u"##500") << "the prefix, then the variable";

    std::string text = savedText();
    // The save joins two sources: the engine's items and the unknown names the project kept. ABSX
    // therefore comes back at 1, although the panel reported that slot as empty.
    for (const char* line : {".statuspanel.item 0 TNO", ".statuspanel.item 1 ABSX", ".statuspanel.item 2 X",
                             ".statuspanel.item 4 MACRO03", ".statuspanel.macro 3 #500", ".statuspanel.rotshow 101"})
        EXPECT_TRUE(hasLine(text, line)) << line << "\n" << text;
    EXPECT_EQ(text.find(" Y\n"), std::string::npos);

    // Once the panel lists other items, a kept name goes back before its index.
    ASSERT_EQ(guiSetStatItemPrj({L"Z", L"FEEDRATE", L"SPINDLE"}, {}, {}, L"1x1"), 0);
    // ABSX was kept with index 1, so it goes between Z and FEEDRATE and moves the later items up
    // by one: FEEDRATE from 1 to 2 and SPINDLE from 2 to 3.
    text = savedText();
    EXPECT_NE(text.find("\n.statuspanel.item 0 Z\n.statuspanel.item 1 ABSX\n.statuspanel.item 2 FEEDRATE\n"
                        ".statuspanel.item 3 SPINDLE\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(hasLine(text, ".statuspanel.rotshow 101")) << "a malformed rotary text is refused";
    // The call passed an empty macro list, which replaces the loaded #500.
    EXPECT_EQ(text.find(".statuspanel.macro"), std::string::npos);
}

TEST_F(PrjDisplaySectionTest, AProjectNamingNoStatusItemsKeepsThePanelsItems)
{
    // The first load gives the panel two items that are not its defaults. The second names none,
    // and it must bring the defaults back and not leave X and Y standing.
    ASSERT_EQ(load(kHeader21, {".statuspanel.item 0 X", ".statuspanel.item 1 Y"}), 0);
    ASSERT_EQ(load(kHeader21, {".statuspanel.rotshow 010"}), 0);
    const PanelState panel = enginePanel();
    // Stops the test on an empty list, since front() below needs at least one item.
    ASSERT_FALSE(panel.items.empty());
    EXPECT_NE(panel.items, (std::vector<std::wstring>{L"X", L"Y"}));
    EXPECT_EQ(panel.items.front(), L"X") << "the load's defaults: the panel starts with the X position";
    EXPECT_EQ(panel.rotation, L"010");
    EXPECT_TRUE(hasLine(savedText(), ".statuspanel.item 0 X"));
    // The names MACRO00 to MACRO29 match the 30 macro slots. A null name is answered with false.
    EXPECT_TRUE(guiIsStatName(L"MACRO29"));
    EXPECT_FALSE(guiIsStatName(L"MACRO30"));
    EXPECT_FALSE(guiIsStatName(nullptr));
}

// The options dialog reads a channel's setting, changes it and hands it back: the panel
// shows the new items and the next save writes them.
TEST_F(PrjDisplaySectionTest, TheStatusSettingsOfTheDialogAreWhatTheNextSaveWrites)
{
    ASSERT_EQ(load(kHeader21, {".statuspanel.item 0 X", ".statuspanel.item 1 Y"}), 0);
    tagStatSettingItems setting{};
    ASSERT_EQ(guiGetStatSetting(0, &setting), 0);
    EXPECT_EQ(std::u16string(setting.prefix), u"#");
    // Items of kind 38 and 39 are reported as not available, and the others as available.
    for (const tagStatSettingItem& item : setting.items)
        EXPECT_EQ(item.available, item.kind == 38 || item.kind == 39 ? 0 : 1) << platToUtf8(item.name);
    const tagStatSettingItems before = setting;
    tagStatSettingItems untouched = setting;
    // A refused call must leave the caller's buffer as it was, which the byte comparison with the
    // copy made beforehand checks.
    EXPECT_EQ(guiGetStatSetting(1, &untouched), -1);
    EXPECT_EQ(std::memcmp(&untouched, &before, sizeof before), 0) << "a channel without a status view";
    EXPECT_EQ(guiSetStatSetting(0, nullptr), -1);

    for (tagStatSettingItem& item : setting.items) {
        const std::wstring name = item.name;
        // Items not named here get -1, which also hides the X shown until now. SIMSPEED asks for
        // place 2 to show that a valid order is not enough for an item without a view.
        item.order = name == L"Y" ? 0 : name == L"MACRO07" ? 1 : name == L"SIMSPEED" ? 2 : -1;
        // Five characters are copied: the four of "#120" and the closing zero, which ends the new
        // label whatever stood there before.
        if (name == L"MACRO07")
            std::copy_n(u"#120", 5, item.label);
    }
    ASSERT_EQ(guiSetStatSetting(0, &setting), 0);
    EXPECT_EQ(shownOrder(L"Y"), 0);
    EXPECT_EQ(shownOrder(L"MACRO07"), 1);
    EXPECT_EQ(shownOrder(L"X"), -1);
    EXPECT_EQ(shownOrder(L"SIMSPEED"), -1) << "an item no status view shows";
    const std::string text = savedText();
    // The save takes one prefix "#" off the label, so "#120" is written as 120. This is the
    // reverse of the load, which turns "#500" into "##500". The macro number 7 comes from the
    // item's name and not from its place 1.
    EXPECT_NE(text.find("\n.statuspanel.item 0 Y\n.statuspanel.item 1 MACRO07\n.statuspanel.macro 7 120\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find(".statuspanel.item 2"), std::string::npos);
}

// The custom sheet, chosen by the settings at start-up, reads and writes its own items,
// hands them to the engine and keeps the tool-change lines on when the file asks for them.
TEST_F(PrjDisplaySectionTest, CustomSheetKeepsItsItemsAndToolChangeLines)
{
    // The switch has to be set before the manager is constructed, so the test builds its own and
    // does not use the fixture's, which already exists by now.
    CTxPrjSerializeManager::SetCustomSheet(true);
    CTxPrjSerializeManager custom;
    ASSERT_EQ(custom.Load(write(kHeader21, {".ProcessSheetEx.Item No,Tool No,CutTime", ".ProcessSheet.Item A B", ".ProcessSheetOption.prstoolchange 1"}), false), 0);
    wchar_t items[260] = {};
    long options = 0;
    guiGetReportItemSetting(items, &options);
    EXPECT_EQ(std::wstring(items), L"No,Tool No,CutTime");
    // The bit means that the lines are left out, so a 1 in the file has to clear it.
    EXPECT_EQ(options & CTxPrjSrSheet::kNoToolChangeLinesBit, 0);
    std::wstring text;
    ASSERT_EQ(custom.SaveToText(folder.file(L"job.prjx"), 2, 1, true, nullptr, &text), 0);
    // The switch is static and would otherwise also apply to managers that later tests construct.
    CTxPrjSerializeManager::SetCustomSheet(false);
    // hasLine looks for a line between two '\n', so one is put in front to let the first line
    // match as well.
    const std::string saved = "\n" + platToUtf8(bodyOf(text));
    EXPECT_TRUE(hasLine(saved, ".ProcessSheetEx.Item No,Tool No,CutTime"));
    EXPECT_TRUE(hasLine(saved, ".ProcessSheetOption.prstoolchange 1"));
    EXPECT_TRUE(hasLine(saved, ".ProcessSheet.Item A B")) << "the standard items are kept as an unknown line";
}

} // namespace

// What a save of each format writes of these sections when the project holds only their
// defaults: a version 2.1 save leaves out what its registration calls a default and the
// keys only type-1 files carry; a type-1 save writes every key its format knows.
TEST_F(PrjDisplaySectionTest, EachFormatWritesItsKeys)
{
    // The file has a header and no keys, so both saves show defaults only.
    ASSERT_EQ(load(kHeader21, {}), 0);
    const std::string newest = savedText(2, 1);
    const std::string type1 = savedText(1, 0);
    struct Case {
        const char* key;
        bool inNewest;
        bool inType1;
    };
    // hasKey wants a space after the key, so .statuspanel.macro does not match the numbered
    // .statuspanel.macro_29 that a type-1 save writes. Being a default does not alone decide the
    // outcome: in version 2.1 .toolsc.edge and mMat.a[15] are written, while .toolsc.type and
    // mMat.a[1] are not.
    const Case cases[] = {
        {".option.work_show", true, true},          {".ToolShow", true, false},
        {".option.tool_show", false, true},         {".option.holder_show", false, true},
        {".toolsc.type", false, true},              {".toolsc.edge", true, true},
        {".toolsc.backcolor", false, true},         {".viewplane.SplitType", false, true},
        {".posture.endcolorB3", false, true},       {".statuspanel.item_68_CH5", false, true},
        {".statuspanel.macro_29", false, true},     {".statuspanel.macro", false, false},
        {".statuspanel.xrelative", false, true},    {".operation.optim_fs", false, true},
        {".operation.cFileName_Opt", false, true},  {".operation.rmvol_maxf", true, true},
        {".setting.dxfsetting.cDxfFileName", false, true}, {".setting.dxfsetting.mMat.a[1]", false, true},
        {".setting.dxfsetting.mMat.a[15]", true, true},    {".dxflinewidth", false, true},
        {".dxftrans.x", false, true},               {".trxmodelcompqor.EditInput.x", false, true},
        {".trxmodelcompqor.dGTol1", true, true},    {".trxmodelcompqor.divide_count", true, false},
        {".trxmodelcompqor.Rotate.z", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasKey(newest, c.key), c.inNewest) << c.key;
        EXPECT_EQ(hasKey(type1, c.key), c.inType1) << c.key;
    }
    // These keys are absent from the newer format, so type 1 has to spell out even the default, as
    // a word or as -1.
    EXPECT_TRUE(hasLine(type1, ".toolsc.type DEFAULTS_TOOLCOLOR"));
    EXPECT_TRUE(hasLine(type1, ".operation.optim_fs OPTIM_FCALC"));
    EXPECT_TRUE(hasLine(type1, ".viewplane.SplitType -1"));
}
