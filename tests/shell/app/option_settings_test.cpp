// The option record and its keys in the settings file: the defaults without a file, what a
// stored value must be to be taken, and every group's keys coming back from the file as
// they were saved.
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "settings/option_settings.h"
#include "app/txshell_app.h"
#include "foundation/tx_gui_xml.h"
#include "gui_dxf.h"
#include "gui_engine.h"
#include "gui_view.h"
#include "gui_vm.h"
#include "shell/app/app_env.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace {

// Checks how the option record and its keys in the settings file work together. Most tests write a
// small settings file, let TxReadOptions or CEnvFile take it in, and look at the outcome in a
// record, in the engine or in the file saved afterwards. The record behind Options() is shared by
// the whole program, so it is set to its defaults before and after each test. Settings that live
// in the engine are not covered by that reset: tests that change them put back what matters by
// hand, through the same engine calls they check with.
class OptionSettings : public AppFolders {
protected:
    void SetUp() override { OptionsSetDefaults(); }
    void TearDown() override { OptionsSetDefaults(); }
    std::wstring folder() const { return platFromUtf8(data() + "/txshell/"); }
    // The record read from the settings holding the keys of section "Common" (and "System").
    TxOptionRecord read(const std::string& common, const std::string& system = "", long language = 0)
    {
        // Without system keys the section is left out altogether, so the reader meets a file that
        // has no "System" rather than an empty one.
        const std::string systemSection = system.empty() ? "" : "<System>" + system + "</System>";
        writeSettings("<config><Common>" + common + "</Common>" + systemSection + "</config>");
        CTxGuiXML xml;
        xml.Load(platFromUtf8(settingsFile()).c_str());
        TxOptionRecord record;
        // The record handed to the reader is a fresh copy of the defaults, so a field the file
        // does not give shows its default and nothing carries over from an earlier read. It also
        // means that changes a test made to Options() are gone after this call. The values read
        // land in the copy, while settings held by the engine are really changed there.
        OptionsSetDefaults();
        record = Options();
        TxReadOptions(xml, language, L"Qor", record);
        return record;
    }
};

// Covers a first start, where no settings file exists: Load must succeed and leave the defaults as
// they are. The font name is changed beforehand to show that OptionsSetDefaults really overwrites
// the shared record.
TEST_F(OptionSettings, WithoutASettingsFileTheDefaultsStand)
{
    CEnvFile env(folder(), kEditionQor, 27);
    Options().ncEditor.fontName = L"changed";
    OptionsSetDefaults();
    EXPECT_TRUE(env.Load(0)) << "a missing file is made empty";
    const TxOptionRecord& o = Options();
    EXPECT_EQ(o.ncEditor.fontName, TxNcEditorSettings::kDefaultFont);
    EXPECT_EQ(o.ncEditor.fontSize, 10);
    EXPECT_EQ(o.defaultViewShowFlags, 99u);
    EXPECT_EQ(o.vmOptionFlags, 0x2u) << "relative paths unless the file says otherwise";
    EXPECT_EQ(o.ncEditor.back[7], 0xA0FFFFu);
    EXPECT_EQ(o.ncEditor.fore[6], TxOptionRecord::kNoColour);

    // OptionsSetDefaultTexts treats fields differently: the consent keeps its 0, while the width
    // goes from 640 back to 100 and the scale factors are worked out again. The last expectation
    // relies on a display whose computed factor is 1, since only then does 100 stay 100.
    Options().gatherOsVersion = 0;
    Options().screenShotWidth = 640;
    Options().dpiX = 1.5;
    OptionsSetDefaultTexts();
    EXPECT_EQ(Options().gatherOsVersion, 0) << "the consent is kept";
    EXPECT_EQ(Options().screenShotWidth, 100);
    EXPECT_EQ(ScaleByDpi(100), 100) << "the factors computed anew";
}

// A value out of range is ignored, not moved to the nearest limit: a font size of 25 gives the
// default 10 and not 24.
TEST_F(OptionSettings, AStoredValueOutsideItsRangeLeavesTheField)
{
    // The rows sit on both sides of the limits. Font sizes 5 and 25 are refused while 6 and 24 are
    // taken, column counts 0 and 5 are refused while 4 is taken, and paper size 119 is refused
    // while 118 and 1 are taken. The first row has no paper size key, so its 9 is simply the
    // default.
    const struct {
        const char* common;
        long fontSize, columns;
        int16_t paperSize;
    } cases[] = {
        {"<NcEditorFontSize>5</NcEditorFontSize><NcPrintColumns>0</NcPrintColumns>", 10, 1, 9},
        {"<NcEditorFontSize>25</NcEditorFontSize><NcPrintColumns>5</NcPrintColumns><NcPrintPageSize>119</NcPrintPageSize>",
         10, 1, 9},
        {"<NcEditorFontSize>6</NcEditorFontSize><NcPrintColumns>4</NcPrintColumns><NcPrintPageSize>118</NcPrintPageSize>",
         6, 4, 118},
        {"<NcEditorFontSize>24</NcEditorFontSize><NcPrintColumns>1</NcPrintColumns><NcPrintPageSize>1</NcPrintPageSize>",
         24, 1, 1},
    };
    for (const auto& c : cases) {
        const TxOptionRecord o = read(c.common);
        EXPECT_EQ(o.ncEditor.fontSize, c.fontSize) << c.common;
        EXPECT_EQ(o.ncPrintColumns, c.columns) << c.common;
        EXPECT_EQ(o.ncPrintPaperSize, c.paperSize) << c.common;
    }
}

TEST_F(OptionSettings, TheWindowRectangleNeedsFourFields)
{
    // The fields are separated by colons and at least four are needed. Three leave the rectangle
    // at its default of zeros, a fifth is ignored, and spaces do not count as separators, so "10
    // 20 30 40" is a single field. The key belongs to "System", hence the empty first argument of
    // read.
    const struct {
        const char* text;
        std::array<long, 4> rect;
    } cases[] = {
        {"10:20:30", {0, 0, 0, 0}},
        {"10:20:30:40:50", {10, 20, 30, 40}},
        {"10 20 30 40", {0, 0, 0, 0}},
        {"1:2:3:4", {1, 2, 3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read("", std::string("<WindowRect>") + c.text + "</WindowRect>").windowRect, c.rect) << c.text;
}

TEST_F(OptionSettings, LanguageKeysCarryTheirSuffixAndTheChineseFontHasItsOwnField)
{
    // The file holds the plain, the EN and the ZH key at once, so each read has to choose by its
    // language number: 0 takes the plain key, 1 the EN key and 2 the ZH key.
    const std::string keys = "<NcEditorFontName>Plain</NcEditorFontName><NcEditorFontNameEN>Mono</NcEditorFontNameEN>"
                             "<NcEditorFontNameZH>Song</NcEditorFontNameZH><NcPrintFontNameZH>Hei</NcPrintFontNameZH>";
    TxOptionRecord o = read(keys, "", 1);
    EXPECT_EQ(o.ncEditor.fontName, L"Mono");
    EXPECT_EQ(o.ncEditor.fontNameChinese, TxNcEditorSettings::kDefaultChineseFont);
    // With language 2 the editor's ordinary font stays at its default although the plain key is in
    // the file: a language does not fall back to the key without a suffix. The print font has no
    // Chinese field of its own, so there the ZH key fills the ordinary one.
    o = read(keys, "", 2);
    EXPECT_EQ(o.ncEditor.fontName, TxNcEditorSettings::kDefaultFont);
    EXPECT_EQ(o.ncEditor.fontNameChinese, L"Song");
    EXPECT_EQ(o.ncPrintFont, L"Hei");
    EXPECT_EQ(read(keys).ncEditor.fontName, L"Plain");
}

// A record with a value of its own in every stored field.
TxOptionRecord changedRecord()
{
    // Starting from the defaults keeps the fields not set below at known values. The result is a
    // copy, so resetting the shared record later does not touch it.
    OptionsSetDefaults();
    TxOptionRecord o = Options();
    o.ncEditor.fontName = L"Mono";
    o.ncEditor.fontSize = 12;
    o.ncEditor.fore[0] = 0x123456;
    o.ncEditor.back[1] = 0x654321;
    o.ncEditor.showOption = 3;
    o.ncEditor.findOption = 0;
    o.ncPrintColumns = 2;
    o.ncPrintSpaces = L"1:2:3:4:5:6";
    o.ncPrintFontSize = 8;
    o.ncPrintFont = L"Serif";
    o.ncPrintHeader = {L"left", L"centre", L"right"};
    // The empty centre text is deliberate: it is not written to the file, and it comes back equal
    // because the default is empty too.
    o.ncPrintFooter = {L"foot l", L"", L"foot r"};
    o.ncPrinter = L"office";
    o.ncPrintPaperSize = 8;
    o.ncPrintOrientation = 2;
    o.toolNotCont = 1;
    o.toolSysValueManual = 1;
    o.workJigLibraryMachine = 0;
    o.workJigLibraryPath = L"/lib/works";
    // The default is 0x2, so 0x1 turns one switch on and the other off, and both directions are
    // tried in one round trip.
    o.vmOptionFlags = 0x1;
    o.screenShotFormat = 2;
    o.screenShotFolder = L"/shots";
    o.screenShotFileName = L"Cut";
    o.screenShotWidth = 640;
    o.screenShotHeight = 480;
    // 0xE has the lowest switch off and the next three on, so a mix-up between the lowest switch
    // and the others would show.
    o.screenShotSwitches = 0xE;
    o.screenShotBackground = 0x00FF00;
    o.defaultViewShowFlags = 3;
    o.toolpathDxfRapid = 0;
    o.toolpathDxfType = 1;
    return o;
}

// Compares field by field so that a failure names the field. The list matches the fields set in
// changedRecord; a newly stored field has to be added in both places, or its round trip goes
// unchecked.
void expectSame(const TxOptionRecord& a, const TxOptionRecord& b)
{
    EXPECT_EQ(a.ncEditor.fontName, b.ncEditor.fontName);
    EXPECT_EQ(a.ncEditor.fontSize, b.ncEditor.fontSize);
    EXPECT_EQ(a.ncEditor.fore, b.ncEditor.fore);
    EXPECT_EQ(a.ncEditor.back, b.ncEditor.back);
    EXPECT_EQ(a.ncEditor.showOption, b.ncEditor.showOption);
    EXPECT_EQ(a.ncEditor.findOption, b.ncEditor.findOption);
    EXPECT_EQ(a.ncPrintColumns, b.ncPrintColumns);
    EXPECT_EQ(a.ncPrintSpaces, b.ncPrintSpaces);
    EXPECT_EQ(a.ncPrintFontSize, b.ncPrintFontSize);
    EXPECT_EQ(a.ncPrintFont, b.ncPrintFont);
    EXPECT_EQ(a.ncPrintHeader, b.ncPrintHeader);
    EXPECT_EQ(a.ncPrintFooter, b.ncPrintFooter);
    EXPECT_EQ(a.ncPrinter, b.ncPrinter);
    EXPECT_EQ(a.ncPrintPaperSize, b.ncPrintPaperSize);
    EXPECT_EQ(a.ncPrintOrientation, b.ncPrintOrientation);
    EXPECT_EQ(a.toolNotCont, b.toolNotCont);
    EXPECT_EQ(a.toolSysValueManual, b.toolSysValueManual);
    EXPECT_EQ(a.workJigLibraryMachine, b.workJigLibraryMachine);
    EXPECT_EQ(a.workJigLibraryPath, b.workJigLibraryPath);
    EXPECT_EQ(a.vmOptionFlags, b.vmOptionFlags);
    EXPECT_EQ(a.screenShotFormat, b.screenShotFormat);
    EXPECT_EQ(a.screenShotFolder, b.screenShotFolder);
    EXPECT_EQ(a.screenShotFileName, b.screenShotFileName);
    EXPECT_EQ(a.screenShotWidth, b.screenShotWidth);
    EXPECT_EQ(a.screenShotHeight, b.screenShotHeight);
    EXPECT_EQ(a.screenShotSwitches, b.screenShotSwitches);
    EXPECT_EQ(a.screenShotBackground, b.screenShotBackground);
    EXPECT_EQ(a.defaultViewShowFlags, b.defaultViewShowFlags);
    EXPECT_EQ(a.toolpathDxfRapid, b.toolpathDxfRapid);
    EXPECT_EQ(a.toolpathDxfType, b.toolpathDxfType);
}

// The document's keys as "section:key,key;..." in file order.
std::string keysOf(const std::wstring& path)
{
    // The document is read again from disk, so the text shows what was really written. It holds
    // names but no values; a key written twice appears twice, and a document without sections
    // gives an empty text.
    CTxXML xml;
    xml.Load(path.c_str());
    std::wstring text;
    for (const CTxXMLSection& section : xml.m_sections) {
        text += section.name + L":";
        for (const CTxXMLKey& key : section.keys)
            text += key.name + L",";
        // Each key leaves a comma behind it, so a section ends in ",;", as in
        // "Common:MarkSize,PointSize,;".
        text += L";";
    }
    return platToUtf8(text);
}

// Saves the groups one at a time into a file that already holds a foreign key, saves them a second
// time, and then loads the file into a reset record. Language 1 is used for both writing and
// loading, because the text keys carry its suffix and would not be found under another language.
TEST_F(OptionSettings, EveryGroupComesBackAsItWasSavedAndSavingAgainChangesNothing)
{
    const TxOptionRecord saved = changedRecord();
    writeSettings("<config><Common><Other>1</Other></Common></config>");
    CEnvFile env(folder(), kEditionQor, 27);
    // The listed groups are those whose values come from the record. View sizes, time unit and
    // background are held by the engine and have tests of their own below.
    const auto saveAll = [&] {
        for (TxOptionGroup group : {TxOptionGroup::NcEditor, TxOptionGroup::NcPrint, TxOptionGroup::Tools,
                                    TxOptionGroup::MachineModel, TxOptionGroup::ScreenShot, TxOptionGroup::View,
                                    TxOptionGroup::ToolpathDxf})
            EXPECT_EQ(env.SaveGroup([&](CEnvGroupWriter& w) { TxWriteOptionGroup(w, group, 1, saved); }), 1);
    };
    saveAll();
    const std::string once = keysOf(env.Path());
    // A find result of 0 means the text begins with this, so the foreign key has survived and
    // still stands first.
    EXPECT_EQ(once.find("Common:Other,"), 0u) << "the groups' keys follow the keys already there: " << once;
    EXPECT_EQ(once.find("NcPrintFooterCEN"), std::string::npos) << "an empty text is not written";
    EXPECT_EQ(once.find("NcEditorColorFore06"), std::string::npos) << "no colour of its own is not written";
    saveAll();
    EXPECT_EQ(keysOf(env.Path()), once) << "each key once";

    // The shared record goes back to the defaults before loading; values equal to the saved ones
    // can then only have come from the file.
    OptionsSetDefaults();
    ASSERT_TRUE(env.Load(1));
    expectSame(Options(), saved);
}

// The record returned by read is dropped here, since these two settings end up in the engine. A
// newly made CVmSettingParam shows what the engine holds at that moment, which is why a fresh one
// is made for each check.
TEST_F(OptionSettings, TheMachineModelsCollisionSwitchesGoToTheEngineAndBack)
{
    CVmSettingParam before;
    const int16_t allPairs = before.GetAllColCheck();
    const long count = before.GetReplayCount();
    read("<VmAllCollision>1</VmAllCollision><VmReplayCount>7</VmReplayCount>");
    EXPECT_EQ(CVmSettingParam().GetAllColCheck(), 1);
    EXPECT_EQ(CVmSettingParam().GetReplayCount(), 7);
    read("<VmAllCollision>0</VmAllCollision>");
    EXPECT_EQ(CVmSettingParam().GetAllColCheck(), 0);
    EXPECT_EQ(CVmSettingParam().GetReplayCount(), 7) << "no count stored: the engine's stays";

    // The file still holds VmAllCollision from the last read, yet the key comes third after
    // saving. A saved group's old keys are taken out and the group is written anew in its own
    // order, not replaced in place.
    CEnvFile env(folder(), kEditionQor, 27);
    env.SaveGroup([](CEnvGroupWriter& w) { TxWriteOptionGroup(w, TxOptionGroup::MachineModel, 0, Options()); });
    EXPECT_EQ(keysOf(env.Path()), "Common:VmCopySTL,VmSaveRelPath,VmAllCollision,VmReplayCount,;");

    // The reset in TearDown does not reach the engine, so the collision switch and the count are
    // put back here. The flags given to Apply name these two settings.
    CVmSettingParam restore;
    restore.SetAllColCheck(allPairs);
    restore.SetReplayCount(count);
    restore.Apply(CVmSettingParam::kAllColCheck | CVmSettingParam::kReplayCount);
}

// The view sizes live in the engine: the file's go to the started engine (one that is
// missing or not above 0 as the view's default) and are written back as the engine holds them.
TEST_F(OptionSettings, TheViewSizesGoToTheEngineAndBack)
{
    // In engine setting 21 the first integer is the mark size and the second the point size.
    const auto sizes = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(21, &block);
        return std::pair{block.ints[0], block.ints[1]};
    };
    const auto before = sizes();
    // Calls ReadViewShowSize directly, not through TxReadOptions, and so tests the view sizes
    // alone.
    const auto apply = [this](const std::string& common) {
        writeSettings("<config><Common>" + common + "</Common></config>");
        CTxGuiXML xml;
        xml.Load(platFromUtf8(settingsFile()).c_str());
        CEnvFile::ReadViewShowSize(xml);
    };
    // Both values are present but not above 0, so the defaults 12 and 2 replace them; the engine
    // is not left at its former sizes.
    apply("<MarkSize>0</MarkSize><PointSize>-3</PointSize>");
    EXPECT_EQ(sizes(), (std::pair{12, 2}));
    apply("<MarkSize>20</MarkSize><PointSize>5</PointSize>");
    EXPECT_EQ(sizes(), (std::pair{20, 5}));

    // The writer is handed the record, but the sizes come from the engine: the 20 expected in the
    // file was only ever given to the engine.
    CEnvFile env(folder(), kEditionQor, 27);
    env.SaveGroup([](CEnvGroupWriter& w) { TxWriteOptionGroup(w, TxOptionGroup::ViewSize, 0, Options()); });
    EXPECT_EQ(keysOf(env.Path()), "Common:MarkSize,PointSize,;");
    const std::string file = readBytes(env.Path());
    EXPECT_NE(file.find("<MarkSize>20</MarkSize>"), std::string::npos) << file;

    tagGUIPackParams restore{};
    // A size that was not above 0 before the test is put back as the view's default, so the engine
    // is left with usable sizes.
    restore.ints[0] = before.first > 0 ? before.first : 12;
    restore.ints[1] = before.second > 0 ? before.second : 2;
    guiSetSimSetting(21, &restore, false);
}

// The unit of times lives in the engine: the file's goes there at load, minutes when the
// file has none, and is written back as the engine holds it.
TEST_F(OptionSettings, TheTimeUnitGoesToTheEngineAndBack)
{
    const auto unit = [] {
        int32_t value = -1;
        // Starting from -1 keeps a call that fills nothing in from passing for a real unit.
        guiGetTimeSetting(&value);
        return value;
    };
    read("<TimeDisplay>3</TimeDisplay>");
    EXPECT_EQ(unit(), 3);
    CEnvFile env(folder(), kEditionQor, 27);
    env.SaveGroup([](CEnvGroupWriter& w) { TxWriteOptionGroup(w, TxOptionGroup::TimeDisplay, 0, Options()); });
    EXPECT_EQ(keysOf(env.Path()), "Common:TimeDisplay,;");
    EXPECT_NE(readBytes(env.Path()).find("<TimeDisplay>3</TimeDisplay>"), std::string::npos);
    // This differs from settings where a missing key leaves the engine alone: here the 3 set above
    // must give way to 1. It also leaves the engine on minutes for what runs next.
    read("<Other>1</Other>");
    EXPECT_EQ(unit(), 1) << "minutes without the key";
}

// The message line's extras the file holds go to the engine at load; the switches the file
// does not hold stay as the engine has them, so a file without them changes no log line.
TEST_F(OptionSettings, TheMessageLineExtrasGoToTheEngine)
{
    const auto switches = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(24, &block);
        return static_cast<DWORD>(block.ints[0]);
    };
    // The engine starts with switch 0x2 on. The file then turns the program name off and the tool
    // number, 0x4, on, without mentioning 0x2, so the expected result is 0x2 | 0x4 = 0x6.
    tagGUIPackParams block{};
    block.ints[0] = 0x2;
    block.ints[1] = 0x1F;
    guiSetSimSetting(24, &block, false);
    read("<MessageOptionProgramName>0</MessageOptionProgramName><MessageOptionToolNumber>1</MessageOptionToolNumber>");
    EXPECT_EQ(switches(), 0x2u | 0x4);
    read("<Other>1</Other>");
    EXPECT_EQ(switches(), 0x2u | 0x4) << "nothing stored: the engine's stay";
    // The block still carries 0x1F in its second integer from the first call; only the switches
    // change, to leave them off after the test.
    block.ints[0] = 0;
    guiSetSimSetting(24, &block, false);
}

} // namespace

namespace {

// The views' background lives in the engine: the edition's keys go there at load (a text
// that does not read leaves that part) and are written back as the engine holds them.
TEST_F(OptionSettings, TheBackgroundGoesToTheEngineAndBack)
{
    tagGUIPackParams before{};
    guiGetSimSetting(7, &before);
    // "Common" holds the same key with another value, so a mode of 2 proves that the edition's
    // section was the one read. The last colour is a word, not three numbers, and must be refused
    // without spoiling the colours before it.
    writeSettings("<config><Common><BackColorMode>1</BackColorMode></Common><Qor><BackColorMode>2</BackColorMode>"
                  "<BackSimpleColor>1:2:3</BackSimpleColor><BackGradColor1>4:5:6</BackGradColor1>"
                  "<BackGradColor2>red</BackGradColor2></Qor></config>");
    CTxGuiXML xml;
    xml.Load(platFromUtf8(settingsFile()).c_str());
    TxOptionRecord record = Options();
    TxReadOptions(xml, 0, L"Qor", record);
    tagGUIPackParams block{};
    guiGetSimSetting(7, &block);
    // The ten flags are the mode followed by three colours of three parts each: index 0 is the
    // mode, 1 to 3 the simple colour, 4 to 6 the first gradient colour and 7 to 9 the second,
    // which is checked apart.
    const int16_t expected[] = {2, 1, 2, 3, 4, 5, 6};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(block.flags[i], expected[i]) << i;
    for (size_t i = 7; i < 10; ++i)
        EXPECT_EQ(block.flags[i], before.flags[i]) << "a colour that does not read leaves the engine's";

    // Saving rewrites the keys in the edition's section only; the mode under "Common" stays where
    // it was. The second gradient colour is written too, with the value the engine kept.
    CEnvFile env(folder(), kEditionQor, 27);
    env.SaveGroup([](CEnvGroupWriter& w) { TxWriteOptionGroup(w, TxOptionGroup::Background, 0, Options()); });
    EXPECT_EQ(keysOf(env.Path()), "Common:BackColorMode,;Qor:BackColorMode,BackSimpleColor,BackGradColor1,BackGradColor2,;");
    EXPECT_NE(readBytes(env.Path()).find("<BackGradColor1>4:5:6</BackGradColor1>"), std::string::npos);
    guiSetSimSetting(7, &before, false);
}

} // namespace

namespace {

// The editor views read the program's record itself: what the settings file gives it is what
// they draw with, with no copy between.
TEST_F(OptionSettings, TheEditorViewsDrawWithTheRecordsEditorSettings)
{
    writeSettings("<config><Common><NcEditorFontName>Mono</NcEditorFontName><NcEditorFontSize>14</NcEditorFontSize>"
                  "<NcEditorColorFore03>255</NcEditorColorFore03><NcEditorShowOption>3</NcEditorShowOption>"
                  "</Common></config>");
    CTxGuiXML xml;
    xml.Load(platFromUtf8(settingsFile()).c_str());
    // The shared record itself is passed here, not a copy as in read, because the editor settings
    // under test are a part of it.
    TxReadOptions(xml, 0, L"Qor", Options());
    const TxNcEditorSettings& shown = TxNcEditorSettings::Shared();
    // Compares addresses, not values: an equal copy would not do. The reference also has to stay
    // good over the reset below, so OptionsSetDefaults must fill the record in place.
    EXPECT_EQ(&shown, &Options().ncEditor);
    EXPECT_EQ(shown.fontName, L"Mono");
    EXPECT_EQ(shown.fontSize, 14);
    EXPECT_EQ(shown.fore[3], 255u);
    EXPECT_EQ(shown.showOption, 3);
    OptionsSetDefaults();
    EXPECT_EQ(shown.fontSize, 10) << "the defaults again";
}

} // namespace

namespace {

// How things look, saved by what changes them: each save writes its keys in their order from
// the engine or the record, and the started engine takes them back.
TEST_F(OptionSettings, TheViewSettingsAreSavedAsTheEngineHoldsThemAndComeBackAtStart)
{
    CEnvFile env(folder(), kEditionQor, 27);
    // An empty document to begin with means that the key list shows exactly what the save wrote.
    writeSettings("<config></config>");
    Options().toolpathDxfRapid = 0;
    Options().toolpathDxfType = 2;
    EXPECT_EQ(env.SaveToolpathDxfSettings(), 1);
    EXPECT_EQ(keysOf(env.Path()), "Common:ToolpathDxfType,ToolpathDxfRapid,;");
    EXPECT_EQ(read("<ToolpathDxfRapid>5</ToolpathDxfRapid>").toolpathDxfRapid, 1) << "any other than 0 is on";

    // the overlay's standard colour is kept only when it is not white
    txDxfStdSettingParam before;
    guiGetDxfStdSetting(before);
    const long gravityBefore = guiGetDxfGravityCoord();
    // Only the line width is set; the colour stays the white a new parameter block starts with,
    // which is the case where no colour key is written.
    txDxfStdSettingParam white;
    white.lineWidth = 2;
    guiSetDxfStdSetting(white);
    guiSetDxfGravityCoord(0);
    // The file holds a colour from earlier. As the engine's colour is now white, saving has to
    // remove the old key as well as not write a new one, or the next start would bring the old
    // colour back.
    writeSettings("<config><Common><DxfStdColor>1:2:3</DxfStdColor></Common></config>");
    EXPECT_EQ(env.SaveDxfSettings(), 1);
    EXPECT_EQ(keysOf(env.Path()), "Common:DxfStdLineWidth,DxfGravityCoord,;");
    const std::string dxf = readBytes(env.Path());
    EXPECT_NE(dxf.find("<DxfStdLineWidth>2</DxfStdLineWidth>"), std::string::npos) << dxf;
    EXPECT_NE(dxf.find("<DxfGravityCoord>0</DxfGravityCoord>"), std::string::npos) << dxf;

    struct DxfCase {
        const char* keys;
        uint8_t red, green, blue;
        long gravity;
    };
    // A part above 255 keeps its low byte: 300 & 0xFF is 44. Two parts instead of three do not
    // make a colour and give white. The first row has no gravity key and expects it on; the second
    // stores 0 and expects it off.
    for (const DxfCase& c : {DxfCase{"<DxfStdColor>10:20:300</DxfStdColor>", 10, 20, 300 & 0xFF, 1},
                             DxfCase{"<DxfStdColor>10:20</DxfStdColor><DxfGravityCoord>0</DxfGravityCoord>", 255,
                                     255, 255, 0}}) {
        writeSettings(std::string("<config><Common>") + c.keys + "</Common></config>");
        // The file was rewritten after env was made, so the call has to go by the file as it is
        // now.
        env.ApplyToStartedEngine();
        txDxfStdSettingParam now;
        guiGetDxfStdSetting(now);
        EXPECT_EQ((std::array{now.red, now.green, now.blue}), (std::array{c.red, c.green, c.blue})) << c.keys;
        EXPECT_EQ(guiGetDxfGravityCoord() != 0, c.gravity != 0) << c.keys;
    }
    guiSetDxfStdSetting(before);
    guiSetDxfGravityCoord(gravityBefore);

    // the background goes to the edition's section; without an edition nothing is written
    const int16_t simple[] = {1, 2, 3}, first[] = {4, 5, 6}, second[] = {7, 8, 9};
    writeSettings("<config></config>");
    EXPECT_EQ(env.SaveBackgroundColors(2, simple, first, second), 1);
    EXPECT_EQ(keysOf(env.Path()), "Qor:BackColorMode,BackSimpleColor,BackGradColor1,BackGradColor2,;");
    EXPECT_NE(readBytes(env.Path()).find("<BackGradColor2>7:8:9</BackGradColor2>"), std::string::npos);
    writeSettings("<config></config>");
    // Edition 0 with the same folder: it works on the same file, so reading env.Path() afterwards
    // shows whether anything was written.
    CEnvFile noEdition(folder(), 0, 27);
    noEdition.SaveBackgroundColors(2, simple, first, second);
    EXPECT_EQ(keysOf(env.Path()), "");

    Options().screenShotFileName = L"Shot";
    // Language 1 gives the file name's key its EN suffix; the other keys have none.
    EXPECT_EQ(env.SaveScreenShotSettings(1), 1);
    EXPECT_EQ(keysOf(env.Path()),
              "Common:ScreenShotSaveFormat,ScreenShotWidth,ScreenShotHeight,ScreenShotKeepAspectRatio,"
              "ScreenShotClipBoard,ScreenShotEachTime,ScreenShotBkColorMode,ScreenShotBkColor,ScreenShotFileNameEN,;");
}

// The user views in use are kept in the edition's section, numbered in their display order
// (the file keeps no order of its own, the next start orders them by number); at start a
// name without its view is not handed to the engine.
TEST_F(OptionSettings, TheUserViewsInUseAreKeptAndANameWithoutAViewIsLeftOut)
{
    const std::wstring posture = L"v1;3;10,20,30;0,0;1,1,1,0,0,0;1";
    // Slot 7 has both a name and a view, slot 8 only a name and slot 9 only a view. Only the
    // complete pair may reach the engine.
    writeSettings("<config><Qor><UserViewName7>left</UserViewName7><UserView7>" + platToUtf8(posture) +
                  "</UserView7><UserViewName8>no view</UserViewName8><UserView9>" + platToUtf8(posture) +
                  "</UserView9></Qor></config>");
    CEnvFile env(folder(), kEditionQor, 27);
    env.ApplyToStartedEngine();
    auto views = std::make_unique<tagGUIPstInfos>();
    ASSERT_EQ(guiGetPstInfo(views.get()), 0);
    EXPECT_STREQ(views->entries[7].name, L"left");
    EXPECT_EQ(views->texts[7], posture);
    EXPECT_EQ(views->entries[8].flags, 0) << "a name without a view";
    EXPECT_EQ(views->entries[9].flags, 0) << "a view without a name";

    // Numbers are given out afresh from 0 at each save, so the view in slot 7 is written as number
    // 0 and the old keys for 7, 8 and 9 disappear.
    EXPECT_EQ(env.SaveUserViews(), 1);
    EXPECT_EQ(keysOf(env.Path()), "Qor:UserViewName0,UserView0,;") << "the others' keys are gone";

    // "right" in slot 2 shown first, "left" in slot 7 second: written in that order
    ASSERT_EQ(guiSetPstInfo(2, L"right", posture.c_str()), 0);
    // The names are fetched first and written back whole, so only the two flags changed below
    // differ. Their low part, 0 and 1, is the display order, which puts slot 2 before slot 7.
    auto names = std::make_unique<tagGUIPstInfoNames>();
    guiGetPstInfoName(names.get());
    names->entries[2].flags = 0x40000000;
    names->entries[7].flags = 0x40000001;
    guiSetPstInfoName(0, names.get());
    EXPECT_EQ(env.SaveUserViews(), 1);
    EXPECT_EQ(keysOf(env.Path()), "Qor:UserViewName0,UserView0,UserViewName1,UserView1,;");
    const std::string file = readBytes(env.Path());
    // The key list alone would look the same with the two views swapped, so the names are checked
    // against their numbers.
    EXPECT_NE(file.find("<UserViewName0>right</UserViewName0>"), std::string::npos) << file;
    EXPECT_NE(file.find("<UserViewName1>left</UserViewName1>"), std::string::npos) << file;
}

// The trial cut-colour-by-feed table: saved as the engine's three lists and taken back at
// start.
TEST_F(OptionSettings, TheCutColourByFeedTableComesBackAtStart)
{
    // Fills the twenty colours with 1 to 20 so that each differs, along with one feed value, its
    // flag and the entry at index 20 that follows the colours.
    tagGUIPackParams table{};
    for (int k = 0; k < 20; ++k)
        table.ints[k] = k + 1;
    table.dbls[0] = 150.0;
    table.flags[0] = 1;
    table.ints[20] = 4;
    table.flags[20] = 1;
    ASSERT_EQ(guiSetCutColor_F(&table), 0);
    CEnvFile env(folder(), kEditionQor, 27);
    writeSettings("<config></config>");
    // The block passed in is empty, yet the table loaded later has the engine's values: what is
    // saved comes from the engine and not from this block.
    tagGUIPackParams scratch{};
    EXPECT_EQ(env.SaveCutColorTrial(scratch), 1);
    EXPECT_EQ(keysOf(env.Path()), "Common:CutColorbyF_Color_Trial,CutColorbyF_Fvalue_Trial,CutColorbyF_Enable_Trial,;");

    // The engine's table is changed after saving, so finding 150 again instead of 900 shows that
    // the file's table was applied.
    table.dbls[0] = 900.0;
    ASSERT_EQ(guiSetCutColor_F(&table), 0);
    env.ApplyToStartedEngine();
    tagGUIPackParams back{};
    ASSERT_EQ(guiGetCutColor_F(&back), 0);
    EXPECT_EQ(back.dbls[0], 150.0) << "the file's table";
    EXPECT_EQ(back.ints[20], 4);
    EXPECT_EQ(back.flags[20], 1);
    // An all-zero table clears what the test left in the engine.
    const tagGUIPackParams allOff{};
    guiSetCutColor_F(&allOff);
}

} // namespace
