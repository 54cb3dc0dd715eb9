// The settings file as an object: where it lies, how an older release's file is carried
// over, and the protocol every settings group is written with.
#include "settings/env_file.h"
#include "gui_vm.h"
#include "gui_hole.h"
#include "gui_report.h"
#include "app/txshell_app.h"
#include "shell/app/app_env.h"
#include "tx_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The document as "section:key=value,key=value;..." in file order, read under root.
std::string describe(const std::wstring& path, const wchar_t* root = L"config")
{
    CTxXML xml;
    xml.m_rootName = root;
    // A load that reports failure still counts when the document itself was read, so "not loaded"
    // appears only when both signs are negative.
    if (!xml.Load(path.c_str()) && !xml.m_loaded)
        return "not loaded";
    std::wstring text;
    // Every key ends in a comma and every section in a semicolon, so one key reads "A:k=25,;".
    // Keys that occur twice are listed twice, which lets the tests find duplicates, and a document
    // without sections gives an empty string.
    for (const CTxXMLSection& section : xml.m_sections) {
        text += section.name + L":";
        for (const CTxXMLKey& key : section.keys)
            text += key.name + L"=" + key.value + L",";
        text += L";";
    }
    return platToUtf8(text);
}

class SettingsFileTest : public AppFolders {
protected:
    // The trailing slash matters: the tests and the expected paths append the file name directly
    // to this string.
    std::wstring folder() const { return platFromUtf8(data() + "/txshell/"); }
    void SetUp() override { fs::create_directories(data() + "/txshell"); }
};

using CarryOver = SettingsFileTest;

TEST_F(CarryOver, NewestOlderReleaseOnlyAndNeverOverAnExistingFile)
{
    // The value of k tells which of the three files was carried over; the 25 of the 2023 file must
    // win over the 20 and the 15.
    writeBytes(folder() + L"txshell2023.xml", "<config><A><k>25</k></A></config>");
    writeBytes(folder() + L"txshell2017.xml", "<config><A><k>20</k></A></config>");
    writeBytes(folder() + L"txshell15.xml", "<config><A><k>15</k></A></config>");
    CEnvFile env(folder(), kEditionQor, 27);
    env.PrepareFile();
    EXPECT_EQ(describe(env.Path()), "A:k=25,;");

    // The current file exists by now, so a second PrepareFile must leave it alone although the
    // older source has changed.
    writeBytes(folder() + L"txshell2023.xml", "<config><A><k>changed</k></A></config>");
    env.PrepareFile();
    EXPECT_EQ(describe(env.Path()), "A:k=25,;");
}

TEST_F(CarryOver, ReleaseBeforeSixteenLayUnderTheMakersFormerName)
{
    const std::string current = data() + "/Halvek Technology/TARVEX/";
    const std::string former = data() + "/Halvek Products/TARVEX/";
    fs::create_directories(current);
    fs::create_directories(former);
    writeBytes(platFromUtf8(former + "txshell15.xml"), "<config><A><k>15</k></A></config>");
    // This file has the newer name but lies in the former folder, where only the two-digit name is
    // looked for. The file with 15 is therefore the one carried over.
    writeBytes(platFromUtf8(former + "txshell2017.xml"), "<config><A><k>20</k></A></config>");
    CEnvFile env(platFromUtf8(current), kEditionQor, 27);
    env.PrepareFile();
    EXPECT_EQ(describe(env.Path()), "A:k=15,;") << "newer names are looked for in the current folder only";
}

TEST_F(CarryOver, ReleaseBeforeSixteenBesideTheFileWithoutAMakerFolder)
{
    writeBytes(folder() + L"txshell15.xml", "<config><A><k>15</k></A></config>");
    CEnvFile env(folder(), kEditionQor, 27);
    // Load carries the older file over by itself; no PrepareFile call comes before it, yet the
    // current file exists afterwards.
    EXPECT_TRUE(env.Load(0));
    EXPECT_EQ(describe(env.Path()), "A:k=15,;");

    // an engine older than 16 looks for no newer names: only the two-digit one
    fs::remove(platToUtf8(env.Path()));
    CEnvFile old(folder(), kEditionQor, 14);
    // The release number fills four places, so 14 is preceded by two spaces in the name.
    EXPECT_EQ(old.Path(), folder() + L"txshell  14.xml");
    old.PrepareFile();
    EXPECT_EQ(describe(old.Path()), "A:k=15,;");
}

TEST_F(CarryOver, NoPerUserFolderMeansNoFile)
{
    const TempFolder cwd;
    const fs::path before = fs::current_path();
    // With an empty folder a file name alone would be relative to the current folder. The test
    // moves into an empty one so that a stray file would show up there.
    fs::current_path(cwd.path());
    CEnvFile env(L"", kEditionQor, 27);
    EXPECT_FALSE(env.Load(0));
    EXPECT_EQ(env.SaveGroup([](CEnvGroupWriter& w) { w.PutInt(L"System", L"RunTwo", 1); }), 0);
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes away and before other tests run.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(cwd.path())) << "nothing is written to the current folder";
}

TEST_F(SettingsFileTest, DefaultObjectFollowsTheApplication)
{
    CTxshellApp app;
    app.m_dwEdition = kEditionPelmor;
    // The default object below takes its folder and edition from the application, so the
    // application must exist with its edition set and its user folders prepared first.
    ASSERT_TRUE(app.InitUserFolders());
    CEnvFile env;
    EXPECT_EQ(env.Path(), folder() + L"txshell2025.xml");
    EXPECT_EQ(env.EditionSection(), L"Pelmor");
}

// One group: Common/Size 12, Common/Font removed, edition key View "top".
void writeGroup(CEnvGroupWriter& w)
{
    w.PutInt(L"Common", L"Size", 12);
    // A null value removes the key instead of storing an empty one: the "removed key" case starts
    // with Font set to Mono and ends without it.
    w.PutString(L"Common", L"Font", nullptr);
    // The key goes to the section named after the edition. Edition 0 has no such section, so the
    // "no edition" case ends with Common alone.
    w.PutEditionString(L"View", L"top");
}

using SaveProtocol = SettingsFileTest;

TEST_F(SaveProtocol, EachKeyOnceAtTheEndOfItsSection)
{
    // A save removes all earlier copies of a key and appends the new one: Size 1, Zoom 2, Size 3
    // becomes Zoom 2, Size 12. A file under another root counts as empty, so its Old key is gone
    // after the save.
    const struct {
        const char* name;
        DWORD edition;
        const char* before; // null: no file
        int result;
        const char* after;
    } cases[] = {
        {"missing file", kEditionQor, nullptr, 1, "Common:Size=12,;Qor:View=top,;"},
        {"key twice", kEditionQor, "<config><Common><Size>1</Size><Zoom>2</Zoom><Size>3</Size></Common></config>", 1,
         "Common:Zoom=2,Size=12,;Qor:View=top,;"},
        {"removed key", kEditionQor, "<config><Common><Font>Mono</Font><Size>9</Size></Common><Qor><View>left</View></Qor></config>", 1,
         "Common:Size=12,;Qor:View=top,;"},
        {"no edition", 0, "<config><Common></Common></config>", 1, "Common:Size=12,;"},
        {"other root", kEditionQor, "<KeyMouse><Common><Old>1</Old></Common></KeyMouse>", 1,
         "Common:Size=12,;Qor:View=top,;"},
        {"root without children", kEditionQor, "<config/>", 1, "Common:Size=12,;Qor:View=top,;"},
    };
    for (const auto& c : cases) {
        const std::wstring path = folder() + L"txshell2025.xml";
        // Each case starts without the file the previous one wrote; removing a file that does not
        // exist is no error.
        fs::remove(platToUtf8(path));
        if (c.before)
            writeBytes(path, c.before);
        CEnvFile env(folder(), c.edition, 27);
        EXPECT_EQ(env.SaveGroup(writeGroup), c.result) << c.name;
        EXPECT_EQ(describe(path), c.after) << c.name;
    }
}

TEST_F(SaveProtocol, DamagedFileIsNeitherRepairedNorOverwritten)
{
    // The comment opened here is never closed, so the document cannot be parsed to its end.
    const std::string damaged = "<config><!-- <Common><Size>1</Size></Common></config>";
    writeBytes(folder() + L"txshell2025.xml", damaged);
    CEnvFile env(folder(), kEditionQor, 27);
    // A save has to read the file first to keep the other groups. If that fails it returns 0 and
    // writes nothing, and the bytes are compared again after the load, which must not touch the
    // file either.
    EXPECT_EQ(env.SaveGroup(writeGroup), 0);
    EXPECT_EQ(readBytes(env.Path()), damaged);
    EXPECT_FALSE(env.Load(0));
    EXPECT_EQ(env.ViewBindingsAreDefaults(), 1);
    EXPECT_EQ(readBytes(env.Path()), damaged);
}

TEST_F(SaveProtocol, ProfileUnderItsOwnRootReplacesTheCarriedCopy)
{
    // An older settings file is present so that the carry-over has something to find; its Size
    // must not end up in the profile.
    writeBytes(folder() + L"txshell2023.xml", "<config><Common><Size>1</Size></Common></config>");
    CEnvFile env(folder(), kEditionQor, 27);
    const std::wstring profile = folder() + L"keys.xml";
    // The path and the root name are both set before the save, because together they decide which
    // file is written and under which root its sections are placed.
    env.SetPath(profile);
    env.SetRootName(L"KeyMouse");
    EXPECT_EQ(env.SaveGroup([](CEnvGroupWriter& w) { w.PutInt(L"Keys", L"Pan", 3); }), 1);
    EXPECT_EQ(describe(profile, L"KeyMouse"), "Keys:Pan=3,;");
    // Read under the settings root the profile still parses but shows no sections, which describe
    // returns as an empty string and not as "not loaded".
    EXPECT_EQ(describe(profile), "") << "no longer a settings document";
    EXPECT_FALSE(fs::exists(data() + "/txshell/txshell2025.xml"));
}

// The NC find dialog's place comes back as written; a place the file holds only half of, or
// off the screen's coordinates, is none.
TEST_F(SettingsFileTest, TheFindDialogsPlaceIsReadBackWholeOrNotAtAll)
{
    const std::wstring path = folder() + L"txshell2025.xml";
    {
        CEnvFile env(folder(), kEditionQor, 27);
        ASSERT_EQ(env.SaveGroup([](CEnvGroupWriter& w) { CEnvFile::PutFindDialogPlace(w, 310, 220); }), 1);
        ASSERT_TRUE(env.Load(0));
        EXPECT_EQ(env.FindDialogLeft(), 310);
        EXPECT_EQ(env.FindDialogTop(), 220);
    }
    // A place of 0, 0 is valid, so -1 is the mark for none. One bad or missing half spoils both: a
    // left of -3 with a top of 8 gives -1 and -1, not -1 and 8.
    const struct {
        const char* keys;
        int left, top;
    } cases[] = {
        {"", -1, -1},
        {"<NcEditorFindLeft>0</NcEditorFindLeft><NcEditorFindTop>0</NcEditorFindTop>", 0, 0},
        {"<NcEditorFindLeft>40</NcEditorFindLeft>", -1, -1},
        {"<NcEditorFindLeft>-3</NcEditorFindLeft><NcEditorFindTop>8</NcEditorFindTop>", -1, -1},
        {"<NcEditorFindLeft>70000</NcEditorFindLeft><NcEditorFindTop>8</NcEditorFindTop>", -1, -1},
    };
    for (const auto& c : cases) {
        // The file is written whole for each case, so the place saved above and the keys of the
        // previous case cannot leak in.
        writeBytes(path, std::string("<config><Common>") + c.keys + "</Common></config>");
        CEnvFile env(folder(), kEditionQor, 27);
        ASSERT_TRUE(env.Load(0)) << c.keys;
        EXPECT_EQ(env.FindDialogLeft(), c.left) << c.keys;
        EXPECT_EQ(env.FindDialogTop(), c.top) << c.keys;
    }
}

} // namespace

namespace {

long engineDecimals(bool process)
{
    tagGUIPackParams block{};
    // The first flag is an input that picks the report: 1 for the process report, 0 for the cut
    // history. The engine then fills in that report's values, with the decimals in the first of
    // the ints.
    block.flags[0] = process ? 1 : 0;
    guiGetReportEnv(&block);
    return block.ints[0];
}

void setEngineDecimals(bool process, long decimals)
{
    tagGUIPackParams block{};
    block.flags[0] = process ? 1 : 0;
    block.leadInts[0] = 1;
    // The block holds 32-bit integers, while long is wider on some platforms, hence the explicit
    // narrowing.
    block.ints[0] = static_cast<int32_t>(decimals);
    guiSetReportEnv(&block);
}

// What the report dialogs keep in the settings file (the report orders with their decimals
// in the edition's section, the hole report's coordinate choice in Common) reaches the
// engine again when the file is read.
TEST_F(SettingsFileTest, TheReportSettingsComeBackToTheEngine)
{
    CEnvFile env(folder(), kEditionQor, 27);
    for (const bool process : {true, false}) {
        // PutReportOrder is told only which report to write and takes the decimals from the
        // engine, so they must be set there before the save. The values 2 and 3 differ so that a
        // mix-up of the two reports would show.
        setEngineDecimals(process, process ? 2 : 3);
        ASSERT_EQ(env.SaveGroup([process](CEnvGroupWriter& w) { CEnvFile::PutReportOrder(w, process); }), 1);
    }
    ASSERT_EQ(env.SaveGroup([](CEnvGroupWriter& w) { CEnvFile::PutHoleReportCoord(w, 1); }), 1);
    const std::string written = describe(env.Path());
    for (const char* key : {"OrderProcess=", "DecimalProcess=2", "OrderCutHist=", "DecimalCutHist=3", "HoleReportCoord=1"})
        EXPECT_NE(written.find(key), std::string::npos) << key << " in " << written;
    // The engine is moved to values that were never saved; the 2, 3 and 1 checked below can then
    // only have come from the load.
    setEngineDecimals(true, 4);
    setEngineDecimals(false, 4);
    guiSetCoord(0);
    ASSERT_TRUE(env.Load(0));
    EXPECT_EQ(engineDecimals(true), 2);
    EXPECT_EQ(engineDecimals(false), 3);
    EXPECT_EQ(guiGetCoord(), 1);
}

// The hole comparison's tolerance as it was shown comes back to the comparison; a stored
// value it refuses leaves its own.
TEST_F(SettingsFileTest, TheHoleComparisonsToleranceComesBack)
{
    CEnvFile env(folder(), kEditionQor, 27);
    // The comparison is one shared object in the engine, so the load below acts on the same
    // tolerance that this reference sets and reads.
    CTxHoleCompare& compare = *guiGetHoleCompareInstance();
    const struct {
        const wchar_t* stored;
        double before, after;
    } cases[] = {{L"0.05", 0.01, 0.05}, {L"0", 0.02, 0.02}};
    for (const auto& c : cases) {
        ASSERT_EQ(env.SaveGroup([&c](CEnvGroupWriter& w) { CEnvFile::PutHoleCompTolerance(w, c.stored); }), 1);
        // The tolerance is set after the save and before the load, so the result shows what the
        // load did: 0.01 becomes the stored 0.05, while the stored 0 is refused and 0.02 stays.
        compare.SetTolerance(c.before);
        ASSERT_TRUE(env.Load(0));
        // Zero is refused and the call returns the tolerance in force, which makes it a way to
        // read the value without changing it.
        EXPECT_DOUBLE_EQ(compare.SetTolerance(0), c.after) << c.stored;
    }
}

} // namespace

namespace {

// The views' bindings in the settings file: what is read, what reaches the live tables and
// what is written back. The live tables are process-wide, so each case puts the defaults back.
class ViewBindingsFile : public SettingsFileTest {
protected:
    // The test framework runs this after a failed assertion too, so a broken test does not pass
    // its bindings on to the next one.
    void TearDown() override { CTxKeyMouseBind::Tables() = TxBindTables::Defaults(); }
    std::wstring path() const { return folder() + L"txshell2025.xml"; }
    // Replaces the whole file with a single Common section, so a test that calls it repeatedly
    // starts each time without the keys of the call before.
    void write(const std::string& common) { writeBytes(path(), "<config><Common>" + common + "</Common></config>"); }
};

// The machine model's moving-axis display is on unless the settings file switches it off.
TEST_F(ViewBindingsFile, TheMovingAxisDisplayFollowsTheSettingsFile)
{
    const struct {
        const char* common;
        uint8_t shown;
    } cases[] = {{"<VmActAxis>0</VmActAxis>", 0}, {"", 1}, {"<VmActAxis>1</VmActAxis>", 1}};
    for (const auto& c : cases) {
        write(c.common);
        // The engine is first set to the opposite of the expected state, so a load that does
        // nothing fails in each case, including the one where the key is absent.
        guiSetVmActAxis(c.shown ? 0 : 1);
        ASSERT_TRUE(CEnvFile(folder(), kEditionQor, 27).Load(0));
        EXPECT_EQ(guiIsVmActAxis(), c.shown) << c.common;
    }
}

TEST_F(ViewBindingsFile, StoredBindingsReachTheLiveTablesWithOutOfRangeOperationsDropped)
{
    // The first two digits of a key name are the row and the last two the column, and a K value is
    // "key code:operation". K0305 with 65:7 therefore sets keys[3][0] to 65 and keys[3][1 + 5] to
    // 7. An M key is a mouse operation, and the MOP key with the same digits is its option.
    write("<VCustomDefault>0</VCustomDefault><K0305>65:7</K0305><K0306>:9</K0306><K0400>:4</K0400>"
          "<K0500>66:25</K0500><M0102>11</M0102><MOP0102>1</MOP0102><M0400>10</M0400><MOP0400>1</MOP0400>"
          "<M0800>-1</M0800>");
    CEnvFile env(folder(), kEditionQor, 27);
    ASSERT_TRUE(env.Load(0));
    ASSERT_EQ(env.ApplyViewBindings(), 1);
    // This is a reference to the process-wide tables and not a copy, so the checks below see what
    // ApplyViewBindings put there.
    const TxBindTables& live = CTxKeyMouseBind::Tables();
    const TxBindTables defaults = TxBindTables::Defaults();
    EXPECT_EQ(live.keys[3][0], 65);
    EXPECT_EQ(live.keys[3][1 + 5], 7) << "Ctrl + Alt";
    EXPECT_EQ(live.keys[3][1 + 6], 9) << "a value without a key code keeps the row's";
    EXPECT_EQ(live.keys[0][0], -1) << "the rows not stored have no key";
    EXPECT_EQ(live.keys[4][1 + 0], -1) << "no operation in a row without a key";
    EXPECT_EQ(live.keys[5][1 + 0], -1) << "a key operation past 19";
    EXPECT_EQ(live.drag[1][2], -1);
    // M0102 holds 11, one past the largest mouse operation, so its MOP0102 of 1 is dropped with
    // it. M0400 holds 10, the largest, and keeps its option.
    EXPECT_EQ(live.dragParams[1][2], 0) << "a mouse operation past 10 goes with its option";
    EXPECT_EQ(live.drag[4][0], 10);
    EXPECT_EQ(live.dragParams[4][0], 1);
    EXPECT_EQ(live.drag[8][0], -1);
    EXPECT_EQ(live.press, defaults.press) << "the clicks are never stored";
}

TEST_F(ViewBindingsFile, TheDefaultsSwitchOrAnUnreadableFileKeepsTheDefaults)
{
    // The three files are the switch set to 1 beside stored bindings, bindings without a switch,
    // and a document that cannot be read. The first two show that stored bindings count only when
    // the switch is present and 0.
    for (const std::string file : {std::string("<config><Common><VCustomDefault>1</VCustomDefault>"
                                               "<K0000>65:7</K0000><M0100>2</M0100></Common></config>"),
                                   std::string("<config><Common><K0000>65:7</K0000></Common></config>"),
                                   std::string("<config><!-- <!-- --></config>")}) {
        writeBytes(path(), file);
        // The first key row is emptied beforehand, so the test passes only if the defaults are
        // really put back into the live tables.
        CTxKeyMouseBind::Tables().keys[0].fill(-1);
        CEnvFile env(folder(), kEditionQor, 27);
        // The result is not checked because the third file cannot be loaded; applying the bindings
        // has to work after a failed load as well.
        env.Load(0);
        env.ApplyViewBindings();
        const TxBindTables defaults = TxBindTables::Defaults();
        EXPECT_EQ(CTxKeyMouseBind::Tables().keys, defaults.keys) << file;
        EXPECT_EQ(CTxKeyMouseBind::Tables().drag, defaults.drag) << file;
    }
}

TEST_F(ViewBindingsFile, WritingMarksTheDefaultsAndReadsBackEqual)
{
    // Nothing is loaded before the first save, so the object still holds the default bindings and
    // they are what gets written.
    CEnvFile env(folder(), kEditionQor, 27);
    ASSERT_EQ(env.SaveKeyMouseBindings(), 1);
    std::string text = describe(path());
    EXPECT_NE(text.find("VCustomDefault=1"), std::string::npos) << text;
    EXPECT_NE(text.find("K0000=38:10,"), std::string::npos) << "the defaults' keys are written too: " << text;
    EXPECT_NE(text.find("M0100=3,"), std::string::npos) << text;
    EXPECT_EQ(text.find("MOP"), std::string::npos) << "options of 0 are not written";

    TxBindTables changed = TxBindTables::Defaults();
    changed.drag[1][2] = 0; // Shift + left drag turns
    changed.dragParams[4][0] = 1;
    changed.keys[6][0] = 0x41;
    // 19 is the largest key operation the reader accepts, so it must survive the round trip. With
    // key code 0x41, which is 65, in row 6 and column 3 it is written as K0603=65:19.
    changed.keys[6][1 + 3] = 19;
    env.SetViewBindings(changed);
    ASSERT_EQ(env.SaveKeyMouseBindings(), 1);
    text = describe(path());
    EXPECT_NE(text.find("VCustomDefault=0"), std::string::npos) << text;
    // The second save goes to a file that already says 1, so the old value has to be removed and
    // not just followed by the new one.
    EXPECT_EQ(text.find("VCustomDefault=1"), std::string::npos) << "each key once";
    EXPECT_NE(text.find("M0102=0,"), std::string::npos) << text;
    EXPECT_NE(text.find("MOP0400=1,"), std::string::npos) << text;
    EXPECT_NE(text.find("K0603=65:19,"), std::string::npos) << text;

    // A second object reads the file, so the comparison covers writing and reading and not merely
    // what the first object holds in memory.
    CEnvFile again(folder(), kEditionQor, 27);
    ASSERT_TRUE(again.Load(0));
    EXPECT_EQ(again.ViewBindings().keys, changed.keys);
    EXPECT_EQ(again.ViewBindings().drag, changed.drag);
    EXPECT_EQ(again.ViewBindings().dragParams, changed.dragParams);
}

// The hover pick is on unless the settings switch it off, and a save of the bindings keeps
// the switch as it was read.
TEST_F(ViewBindingsFile, TheHoverSwitchIsReadAndKeptThroughASave)
{
    const struct {
        const char* file;
        bool hover;
    } cases[] = {
        {"<config><Common><VCustomDefault>1</VCustomDefault></Common></config>", true},
        {"<config><Common><EnableHover>0</EnableHover></Common></config>", false},
        {"<config><Common><EnableHover>2</EnableHover></Common></config>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeBytes(path(), c.file);
        CEnvFile env(folder(), kEditionQor, 27);
        ASSERT_TRUE(env.Load(0));
        EXPECT_EQ(env.HoverPick(), c.hover);
        // The bindings are saved without touching the hover switch; the object read afterwards
        // shows whether the save lost or reset it.
        ASSERT_EQ(env.SaveKeyMouseBindings(), 1);
        CEnvFile again(folder(), kEditionQor, 27);
        ASSERT_TRUE(again.Load(0));
        EXPECT_EQ(again.HoverPick(), c.hover) << describe(path());
    }
}

TEST_F(ViewBindingsFile, AProfileWithoutBindingsIsNotTaken)
{
    // Only the first file is taken: the second has its bindings under the settings root and the
    // third has the right root but no bindings.
    const struct {
        const char* file;
        int loaded;
    } cases[] = {
        {"<KeyMouse><Common><M0102>0</M0102></Common></KeyMouse>", 1},
        {"<config><Common><M0102>0</M0102></Common></config>", 0},
        {"<KeyMouse><Other><x>1</x></Other></KeyMouse>", 0},
    };
    for (const auto& c : cases) {
        const std::wstring profile = folder() + L"bindings.xml";
        writeBytes(profile, c.file);
        CEnvFile env(folder(), kEditionQor, 27);
        env.SetRootName(L"KeyMouse");
        env.SetPath(profile);
        EXPECT_EQ(env.LoadKeyMouseBindings(), c.loaded) << c.file;
        // The stored 0 replaces the default of -1 when the profile is taken; a refused profile
        // must leave the default in place.
        EXPECT_EQ(env.ViewBindings().drag[1][2], c.loaded ? 0 : -1) << c.file;
    }
}

} // namespace

namespace {

TEST(ShortcutKeyMap, EntriesAndKeysConvertBothWays)
{
    const TxShortcutCommandMap commands = MakeShortcutCommandMap();
    // The result is the command's position in the map, and these positions are what the key table
    // stores: 32832 is entry 1, 32833 entry 0 and 32856 entry 5. A command that is not in the map
    // gives -1.
    EXPECT_EQ(FindShortcutKeyEntry(commands, 32832), 1);
    EXPECT_EQ(FindShortcutKeyEntry(commands, 32825), -1);
    TxShortcutKeyMap keys;
    // Ctrl+Shift+F5 on continuous run, then the same key and modifiers again on stop: the later wins;
    // an entry of another command is skipped
    BuildShortcutKeyMap(commands, {{0x0F, 0x74, 32832}, {0x0F, 0x74, 32833}, {0x03, 0x75, 32825}, {0x13, 0x75, 32856}},
                        keys);
    // Four entries leave two keys: both F5 entries fall on the same cell, and of the two F6
    // entries one belongs to a command outside the map.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].first, 0x74);
    // A key's columns stand for its modifiers: 0 for none, 1 for Ctrl, 2 for Shift, 3 for Ctrl +
    // Shift and 4 for Alt. The flag byte 0x0F holds the Windows bits for Shift (4) and Ctrl (8)
    // and so lands in column 3.
    EXPECT_EQ(keys[0].second[3], 0) << "stop, in column Ctrl + Shift";
    EXPECT_EQ(keys[1].second[4], 5) << "Alt+F6 resets";
    std::vector<TxAccelEntry> entries;
    ShortcutKeyMapToAccel(commands, keys, entries);
    EXPECT_EQ(entries, (std::vector<TxAccelEntry>{{0x0F, 0x74, 32833}, {0x13, 0x75, 32856}}));
    EXPECT_EQ(TxAccelKeySequence(entries[0]), "Ctrl+Shift+F5");
    EXPECT_EQ(TxAccelKeySequence(entries[1]), "Alt+F6");

    // a thirteenth key is never added
    std::vector<TxAccelEntry> many;
    // The codes run from 0x41 to 0x4D, one more than the twelve keys a map can hold.
    for (WORD key = 0x41; key < 0x41 + 13; ++key)
        many.push_back({0x03, key, 32832});
    many.push_back({0x07, 0x41, 32833}); // a key already there, but the map is full
    BuildShortcutKeyMap(commands, many, keys);
    EXPECT_EQ(keys.size(), 12u);
    // Once the map is full the reading stops even for keys it already has: the Shift entry for the
    // first key leaves its column 2 empty.
    EXPECT_EQ(keys[0].second[2], -1);
}

TEST_F(ViewBindingsFile, ShortcutKeysAreStoredUnlessTheyAreTheDefaults)
{
    CEnvFile env(folder(), kEditionQor, 27);
    env.SetShortcutKeys({}, true);
    ASSERT_EQ(env.SaveShortcutKeys(), 1);
    std::string text = describe(path());
    EXPECT_NE(text.find("SCCustomDefault=1"), std::string::npos) << text;
    // The search text cannot match the switch itself, whose name goes on with a letter after SC;
    // it finds only stored rows.
    EXPECT_EQ(text.find("SC0"), std::string::npos) << text;

    TxShortcutKeyMap keys;
    BuildShortcutKeyMap(MakeShortcutCommandMap(), {{0x03, 0x77, 32856}, {0x0B, 0x77, 32833}}, keys);
    env.SetShortcutKeys(keys, false);
    ASSERT_EQ(env.SaveShortcutKeys(), 1);
    text = describe(path());
    // As with the bindings, the digits are row and column and the value is "key code:entry". F8 is
    // 0x77, or 119: alone it resets, entry 5 in column 0, and with Ctrl it stops, entry 0 in
    // column 1.
    EXPECT_NE(text.find("SC0000=119:5,SC0001=119:0,"), std::string::npos) << text;
    EXPECT_NE(text.find("SCCustomDefault=0"), std::string::npos) << text;
    CEnvFile again(folder(), kEditionQor, 27);
    ASSERT_TRUE(again.LoadShortcutKeys());
    EXPECT_EQ(again.ShortcutKeys(), keys);
    EXPECT_EQ(again.ShortcutAccelerators(), (std::vector<TxAccelEntry>{{0x03, 0x77, 32856}, {0x0B, 0x77, 32833}}));

    // Rows are read in order until the first empty one. SC0000 followed by SC0200 gives 1 because
    // row 1 is missing, while SC0003 alone is enough to fill row 0, so SC0100 is reached and the
    // size is 2.
    const struct {
        const char* keys;
        size_t read;
    } cases[] = {
        {"<SC0000>0:3</SC0000><SC0100>118:1</SC0100>", 0}, // no key code: row 0 is empty and ends the table
        {"<SC0000>118:1</SC0000><SC0200>119:2</SC0200>", 1},
        {"<SC0003>118:1</SC0003><SC0100>119:2</SC0100>", 2},
    };
    for (const auto& c : cases) {
        write(std::string("<SCCustomDefault>0</SCCustomDefault>") + c.keys);
        CEnvFile file(folder(), kEditionQor, 27);
        ASSERT_TRUE(file.LoadShortcutKeys());
        EXPECT_EQ(file.ShortcutKeys().size(), c.read) << c.keys;
    }
    // The switch wins over a stored row: with 1 the default accelerators apply even though the
    // file holds a key for F7.
    write("<SCCustomDefault>1</SCCustomDefault><SC0000>118:1</SC0000>");
    CEnvFile defaults(folder(), kEditionQor, 27);
    defaults.LoadShortcutKeys();
    EXPECT_EQ(defaults.ShortcutAccelerators(), TxDefaultShortcutAccelerators());
}

} // namespace
