// The feed optimisation settings of the window: the cutting load page switches the analysis
// and chooses the analysed tools for the next run, keeps the analysis and the feed option
// apart, and its options dialog sets the feed limits and the optimised program's file.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "optimisation/load_analysis_options.h"
#include "app/main_frame.h"
#include "optimisation/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_load.h"
#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "shell/app/interactive_frame.h"
#include "toolparts/tool_select_holder.h"

namespace {

using P = CLoadAnalysis;
constexpr int32_t kFeedOption = 0x8;

class OptimisationSettings : public StartingFrame {
protected:
    void SetUp() override
    {
        // The engine's edition decides which evaluations the load page offers: an earlier
        // test's program start may have left a grid or tile-stock edition in the start-up block.
        guiInitParamFields(tagGUIPackParams{});
        StartingFrame::SetUp();
        edition_ = frame_.App().m_dwEdition;
        frame_.App().m_dwEdition = kEditionQor;
        const std::wstring tools = platFromUtf8(data()) + L"/load.tol";
        writeBytes(tools, "T1 FLAT 10 50 20 3\nT2 BALL 6 50 15\n");
        ASSERT_EQ(guiLoadTolFile(0, tools.c_str(), 0, 0), 0);
        setLoadWord(0);
    }
    void TearDown() override
    {
        frame_.App().m_dwEdition = edition_;
        StartingFrame::TearDown();
    }
    static void setLoadWord(int32_t word)
    {
        tagGUIPackParams block{};
        block.ints[0] = word;
        guiSetLoadSetting(&block);
    }
    static int32_t loadWord()
    {
        tagGUIPackParams block{};
        guiGetLoadSetting(&block);
        return block.ints[0];
    }
    static int32_t optimisationWord()
    {
        tagGUIPackParams block{};
        guiGetSimSetting(10, &block);
        return block.ints[0];
    }
    static void setOptimisationWord(int32_t word)
    {
        tagGUIPackParams block{};
        guiGetSimSetting(10, &block);
        block.ints[0] = word;
        guiSetSimSetting(10, &block, false);
    }
    // The engine's analyse flags of the first tool list by tool number.
    static std::vector<std::pair<int, int>> analysedTools()
    {
        std::vector<std::pair<int, int>> tools;
        tagGUIPackParams block{};
        for (int16_t step = 1; guiGetToolInfoLoad(0, step, 0, &block) == 1; step = 2)
            tools.emplace_back(block.ints[0], block.flags[0]);
        return tools;
    }
    // The sheet through the Run menu's command, the user's play answering it.
    void showSheet(const std::function<void(COptimPropSheet&)>& play, UINT command = ID_LOAD_ANALYSIS_SETTINGS)
    {
        boxes_.AddResponder(IDD_OPTIM_SETTINGS, [&](CDialogEx& dialog) {
            auto& sheet = dynamic_cast<COptimPropSheet&>(dialog);
            play(sheet);
            return sheet.m_nModalResult;
        });
        frame_.SendMessage(WM_COMMAND, command);
    }
    DWORD edition_ = 0;
};

TEST_F(OptimisationSettings, TheLoadPageSwitchesTheAnalysisAndChoosesTheToolsForTheNextRun)
{
    frame_.App().m_dwEdition = kEditionKestal;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_LOAD_ANALYSIS_SETTINGS).enabled) << "an edition without the analysis";
    frame_.App().m_dwEdition = kEditionQor;
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_LOAD_ANALYSIS_SETTINGS).enabled);
    ASSERT_EQ(analysedTools(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}})) << "the engine starts with all";
    showSheet([&](COptimPropSheet& sheet) {
        P& page = sheet.m_loadPage;
        EXPECT_EQ(sheet.GetActivePage(), &page) << "the command opens the cutting load page";
        EXPECT_FALSE(page.Control(P::kAnalyse).checked);
        for (UINT id : {P::kPerTime, P::kPerTurn, P::kToolList, P::kAnalysed, P::kAdd, P::kRemoveAll})
            EXPECT_FALSE(page.Control(id).enabled) << id << ": nothing else while the analysis is off";
        page.FormClicked(P::kAnalyse);
        EXPECT_TRUE(page.Control(P::kAdd).enabled);
        EXPECT_TRUE(page.Control(P::kPerTime).checked);
        EXPECT_FALSE(page.Control(P::kPerTurn).enabled) << "the engine offers no other evaluation here";
        EXPECT_FALSE(page.Control(P::kOnlyMaximum).enabled) << "only per revolution";
        EXPECT_EQ(page.Control(P::kToolList).items, std::vector<std::wstring>{L"TUD1"});
        EXPECT_EQ(page.ToolNumbers(true), (std::vector<int>{1, 2}));
        page.List(P::kAnalysed).Click(0, 0);
        page.FormClicked(P::kRemove);
        EXPECT_EQ(page.ToolNumbers(false), std::vector<int>{1});
        EXPECT_EQ(page.ToolNumbers(true), std::vector<int>{2});
        page.FormClicked(P::kPerTurn);
        EXPECT_TRUE(page.Control(P::kPerTime).checked) << "a disabled choice takes no click";
        sheet.OnOK();
    });
    EXPECT_EQ(loadWord(), kLoadAnalysisOn);
    EXPECT_EQ(analysedTools(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    EXPECT_TRUE(frame_.m_bResetRequired) << "the next run starts from a reset";

    // Cancel hands nothing back
    showSheet([](COptimPropSheet& sheet) {
        sheet.m_loadPage.FormClicked(P::kAnalyse);
        sheet.m_loadPage.FormClicked(P::kRemoveAll);
        sheet.OnCancel();
    });
    EXPECT_EQ(loadWord() & kLoadAnalysisOn, kLoadAnalysisOn);
    EXPECT_EQ(analysedTools(), (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
}

// The analysis and the feed option exclude each other: switching the analysis on asks, and
// only a Yes switches the feed option off.
TEST_F(OptimisationSettings, SwitchingTheAnalysisOnAsksToSwitchTheFeedOptionOff)
{
    const int32_t before = optimisationWord();
    setOptimisationWord(before | kFeedOption);
    for (const int answer : {IDNO, IDYES}) {
        boxes_.answers[40024] = answer;
        bool checked = false;
        showSheet([&](COptimPropSheet& sheet) {
            sheet.m_loadPage.FormClicked(P::kAnalyse);
            checked = sheet.m_loadPage.Control(P::kAnalyse).checked;
            sheet.OnOK();
        });
        EXPECT_EQ(checked, answer == IDYES) << answer;
        EXPECT_EQ((optimisationWord() & kFeedOption) != 0, answer == IDNO) << answer;
        EXPECT_EQ((loadWord() & kLoadAnalysisOn) != 0, answer == IDYES) << answer;
    }
    setOptimisationWord(before);
}

// The options dialog: without a stored name it proposes one beside the NC program; unticking
// turns the name into a path in the NC program's folder, ticking takes the name again; OK
// hands the numbers over, an empty name keeps the stored one.
TEST_F(OptimisationSettings, TheLoadOptionsDialogKeepsTheFileBesideTheProgramOrWhereTheUserSays)
{
    using D = CLoadAnalysisOpt;
    tagGUIPackParams cleared{};
    guiSetLoadOptSetting(&cleared);
    tagGUIPackParams nc{};
    nc.ints[0] = 5;
    std::wcscpy(nc.paths[0], L"/jobs/part/prog.nc");
    guiSetPathName(nc);

    boxes_.AddResponder(D::IDD, [](CDialogEx& dialog) {
        auto& options = dynamic_cast<D&>(dialog);
        const std::wstring proposed = options.Control(D::kFile).text;
        if (proposed == D::kDefaultFile) {
            EXPECT_TRUE(options.Control(D::kNameOnly).checked);
            EXPECT_FALSE(options.Control(D::kBrowse).enabled);
            options.FormClicked(D::kNameOnly);
            EXPECT_EQ(options.Control(D::kFile).text, L"/jobs/part/TAPEOUT.nc");
            EXPECT_TRUE(options.Control(D::kBrowse).enabled);
            options.FormClicked(D::kNameOnly);
            EXPECT_EQ(options.Control(D::kFile).text, D::kDefaultFile);
            options.FormTyped(D::kMaximumFeed, L"3000");
            options.FormTyped(D::kFeedStepPerTurn, L"0.02");
        } else {
            EXPECT_EQ(proposed, D::kDefaultFile) << "the name OK stored";
            EXPECT_EQ(options.Control(D::kMaximumFeed).text, L"3000.0");
            options.FormTyped(D::kFile, L"");
        }
        options.OnOK();
        return options.m_nModalResult;
    }, TxResponderLife::Standing);
    for (int opening = 0; opening < 2; ++opening) {
        D dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    tagGUIPackParams stored{};
    guiGetLoadOptSetting(&stored);
    EXPECT_EQ(stored.dbls[0], 3000.0);
    EXPECT_EQ(stored.dbls[3], 0.02);
    EXPECT_EQ(std::wstring(stored.paths[0]), D::kDefaultFile) << "an empty name keeps the stored one";
    EXPECT_EQ(stored.flags[0], 1);
}

// The main page: ticking the index-head optimisation leaves only it of the optimisations in
// the switch word, whatever the other boxes show; the feed page's mode decides which feeds
// can be edited; both reach the engine after OK. The feed option asks before it switches the
// cutting load analysis off.
TEST_F(OptimisationSettings, TheMainAndFeedPagesHandTheirSwitchesAndFeedsToTheEngine)
{
    using M = COptimMainSetting;
    using F = COptimFeedSetting;
    frame_.App().m_dwEdition = kEditionBrenmo;
    const int32_t before = optimisationWord();
    setOptimisationWord(M::kLengthsBit | M::kZBit | M::kHoldersBit);
    tagGUIPackParams feedsBefore{};
    guiGetSimSetting(11, &feedsBefore);
    showSheet(
        [&](COptimPropSheet& sheet) {
            M& main = sheet.m_mainPage;
            EXPECT_EQ(sheet.GetActivePage(), &main) << "the command opens the first page";
            EXPECT_TRUE(main.Control(M::kZ).checked);
            EXPECT_FALSE(main.IsShown(M::kNoVerify)) << "only the tile-stock editions offer it";
            main.FormClicked(M::kFmt);
            EXPECT_FALSE(main.Control(M::kZ).enabled);
            EXPECT_TRUE(main.Control(M::kZ).checked) << "the box keeps its tick";
            main.FormClicked(M::kDecimalPoint);
            F& feeds = sheet.m_feedPage;
            sheet.SetActivePage(1);
            feeds.FormClicked(F::kSpecified);
            EXPECT_FALSE(feeds.Control(F::kMaximum).enabled);
            EXPECT_TRUE(feeds.Control(F::kDefault).enabled);
            feeds.FormTyped(F::kDefault, L"1500");
            feeds.FormTyped(F::kPitch, L"step");
            feeds.FormClicked(F::kOverride);
            EXPECT_TRUE(feeds.Control(F::kMaximum).enabled) << "an override limits and defaults alike";
            sheet.OnOK();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
    EXPECT_EQ(optimisationWord(), M::kFmtBit | M::kDecimalPointBit);
    tagGUIPackParams feeds{};
    guiGetSimSetting(11, &feeds);
    EXPECT_EQ(feeds.flags[0], 2) << "the override mode";
    EXPECT_EQ(feeds.dbls[2], 1500.0);
    EXPECT_EQ(feeds.dbls[3], 0.0) << "a step that is no number";

    // the feed option and the analysis: No keeps the analysis and leaves the box clear
    setOptimisationWord(0);
    setLoadWord(kLoadAnalysisOn);
    for (const int answer : {IDNO, IDYES}) {
        boxes_.answers[40025] = answer;
        showSheet(
            [&](COptimPropSheet& sheet) {
                sheet.m_mainPage.FormClicked(M::kFeeds);
                EXPECT_EQ(sheet.m_mainPage.Control(M::kFeeds).checked, answer == IDYES);
                sheet.OnOK();
            },
            ID_FEED_OPTIMISATION_SETTINGS);
        EXPECT_EQ((optimisationWord() & M::kFeedsBit) != 0, answer == IDYES) << answer;
        EXPECT_EQ((loadWord() & kLoadAnalysisOn) != 0, answer == IDNO) << answer;
    }
    setOptimisationWord(before);
    guiSetSimSetting(11, &feedsBefore, false);
}

// The tile-stock editions show the short layout: the tool lengths, their margin and the
// verification run.
TEST_F(OptimisationSettings, TheTileStockEditionsShowTheShortMainPage)
{
    using M = COptimMainSetting;
    showSheet(
        [](COptimPropSheet& sheet) {
            EXPECT_FALSE(sheet.HasFeedPage());
            M& main = sheet.m_mainPage;
            for (UINT id : {M::kLengths, M::kToolMargin, M::kNoVerify})
                EXPECT_TRUE(main.IsShown(id)) << id;
            for (UINT id : {M::kFmt, M::kZ, M::kFeeds, M::kHolders, M::kEdgeMargin, M::kZRetract, M::kTapeout})
                EXPECT_FALSE(main.IsShown(id)) << id;
            sheet.OnCancel();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
}

// The corner page: the table's last boundary follows the corner angle as it is typed and is
// stored to four decimals; the values shown are those of the feed mode, and switching the
// mode on the feed page shows the other form; with the slow-down off its choices are greyed
// but kept.
TEST_F(OptimisationSettings, TheCornerPageKeepsTheValuesOfEachFeedModeAndTheLastBoundaryAtTheAngle)
{
    using C = COptimCornerSetting;
    using F = COptimFeedSetting;
    frame_.App().m_dwEdition = kEditionBrenmo;
    tagGUIPackParams before{};
    guiGetSimSetting(13, &before);
    tagGUIPackParams feedsBefore{};
    guiGetSimSetting(11, &feedsBefore);
    tagGUIPackParams corner = before;
    corner.flags[0] = 0;
    corner.flags[1] = 0;
    corner.flags[2] = 1;
    for (int i = 0; i < 5; ++i) {
        corner.dbls[10 + i] = 50 + i; // as rates
        corner.dbls[15 + i] = 500 + i; // as feeds
    }
    guiSetSimSetting(13, &corner, false);
    tagGUIPackParams calculated = feedsBefore;
    calculated.flags[0] = 0;
    guiSetSimSetting(11, &calculated, false);
    showSheet(
        [&](COptimPropSheet& sheet) {
            C& page = sheet.m_cornerPage;
            sheet.SetActivePage(3);
            EXPECT_EQ(sheet.GetActivePage(), &page);
            EXPECT_FALSE(page.Control(C::kByTable).enabled) << "the slow-down is off";
            EXPECT_TRUE(page.Control(C::kByTable).checked) << "its choice is kept";
            EXPECT_EQ(page.Control(C::kTableValues[2]).text, L"52.0000");
            page.FormClicked(C::kOn);
            EXPECT_TRUE(page.Control(C::kTableValues[2]).enabled);
            EXPECT_FALSE(page.Control(C::kValue).enabled) << "one value is not chosen";
            page.FormTyped(C::kAngle, L"45.123456");
            EXPECT_EQ(page.Control(C::kLastBoundary).text, L"45.123456");
            page.FormTyped(C::kTableValues[0], L"30");

            F& feeds = sheet.m_feedPage;
            sheet.SetActivePage(1);
            feeds.FormClicked(F::kSpecified);
            EXPECT_EQ(page.Control(C::kTableUnit).text, L"mm/min");
            EXPECT_EQ(page.Control(C::kTableValues[0]).text, L"500.0000") << "the feeds; the typed rate is dropped";
            page.FormTyped(C::kTableValues[1], L"700");
            sheet.OnOK();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
    tagGUIPackParams stored{};
    guiGetSimSetting(13, &stored);
    EXPECT_EQ(stored.flags[1], 1);
    EXPECT_EQ(stored.flags[2], 1);
    EXPECT_EQ(stored.dbls[0], 45.123456);
    EXPECT_EQ(stored.dbls[9], 45.1235) << "the last boundary to four decimals";
    EXPECT_EQ(stored.dbls[10], 50.0) << "the rates as they were";
    EXPECT_EQ(stored.dbls[16], 700.0);
    guiSetSimSetting(13, &before, false);
    guiSetSimSetting(11, &feedsBefore, false);
}

} // namespace

namespace {

// The detail pages of the feeds: the Z-angle page keeps what was typed when the feed mode
// changes, the approach page shows the stored value of the new mode and drops what was
// typed; each edits the form of the mode it shows and keeps the other; the air-cut page
// hands its three values over; the pages' mode names follow the feed page.
TEST_F(OptimisationSettings, TheDetailPagesEditTheValuesOfTheFeedModeAndKeepTheOthers)
{
    using Z = COptimZangleSetting;
    using P = COptimApproachSetting;
    using A = COptimAirSetting;
    using F = COptimFeedSetting;
    frame_.App().m_dwEdition = kEditionBrenmo;
    tagGUIPackParams before[7] = {};
    for (long kind = 11; kind <= 16; ++kind)
        guiGetSimSetting(kind, &before[kind - 10]);
    tagGUIPackParams feeds = before[1];
    feeds.flags[0] = 0; // calculated: the rates count
    guiSetSimSetting(11, &feeds, false);
    tagGUIPackParams angles{};
    angles.flags[0] = 1;
    for (int i = 0; i < 6; ++i)
        angles.dbls[i] = 100 * (i + 1); // the feeds, taken in the given mode
    guiSetSimSetting(12, &angles, false);
    angles.flags[0] = 0;
    for (int i = 0; i < 6; ++i)
        angles.dbls[6 + i] = 10 * (i + 1); // the rates
    guiSetSimSetting(12, &angles, false);
    tagGUIPackParams approach{};
    approach.dbls[0] = 700;
    approach.dbls[1] = 70;
    approach.dbls[2] = 1.5;
    guiSetSimSetting(15, &approach, false);

    showSheet(
        [&](COptimPropSheet& sheet) {
            Z& z = sheet.m_zAnglePage;
            P& p = sheet.m_approachPage;
            EXPECT_EQ(z.Control(Z::kValues[1]).text, L"20.0000") << "the rates of the calculated mode";
            EXPECT_EQ(z.Control(Z::kUnits[1]).text, L"%");
            EXPECT_FALSE(z.Control(Z::kValues[1]).enabled) << "the Z-angle feeds are off";
            z.FormClicked(Z::kOn);
            z.FormTyped(Z::kValues[1], L"25");
            EXPECT_EQ(p.Control(P::kValue).text, L"70.0000");
            p.FormClicked(P::kOn);
            p.FormTyped(P::kValue, L"75");
            sheet.m_airPage.FormClicked(A::kOn);
            sheet.m_airPage.FormTyped(A::kSpeed, L"3000");
            sheet.m_airPage.FormTyped(A::kNearSpeed, L"800");
            sheet.m_airPage.FormTyped(A::kDistance, L"4");

            F& f = sheet.m_feedPage;
            f.FormClicked(F::kSpecified);
            EXPECT_EQ(z.Control(Z::kValues[1]).text, L"200.0000") << "the given feeds";
            EXPECT_EQ(z.Control(Z::kUnits[1]).text, L"mm/min");
            EXPECT_EQ(p.Control(P::kValue).text, L"700.0000");
            EXPECT_EQ(p.Control(P::kValueUnit).text, L"mm/min");
            for (const CTxPropertyPage* page : std::initializer_list<const CTxPropertyPage*>{&z, &p, &sheet.m_airPage})
                EXPECT_EQ(const_cast<CTxPropertyPage*>(page)->Control(1004).text, L"Feeds given: values in mm/min");
            z.FormTyped(Z::kValues[2], L"333");
            f.FormClicked(F::kCalculated);
            EXPECT_EQ(z.Control(Z::kValues[1]).text, L"25.0000") << "typed before the switch, kept";
            EXPECT_EQ(p.Control(P::kValue).text, L"70.0000") << "typed before the switch, dropped";
            f.FormClicked(F::kSpecified);
            EXPECT_EQ(z.Control(Z::kValues[2]).text, L"333.0000");
            p.FormTyped(P::kValue, L"650");
            sheet.OnOK();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
    tagGUIPackParams stored{};
    guiGetSimSetting(12, &stored);
    EXPECT_EQ(stored.flags[0], 1);
    EXPECT_EQ(stored.flags[1], 1);
    EXPECT_EQ(std::vector<double>(stored.dbls, stored.dbls + 6),
              (std::vector<double>{100, 200, 333, 400, 500, 600}));
    EXPECT_EQ(stored.dbls[7], 20.0) << "the rates are not the given mode's: the engine keeps its own";
    stored = {};
    guiGetSimSetting(15, &stored);
    EXPECT_EQ(stored.flags[1], 1);
    EXPECT_EQ(stored.dbls[0], 650.0);
    EXPECT_EQ(stored.dbls[1], 70.0) << "the rate as it was";
    EXPECT_EQ(stored.dbls[2], 1.5);
    stored = {};
    guiGetSimSetting(14, &stored);
    EXPECT_EQ(stored.flags[1], 1);
    EXPECT_EQ(std::vector<double>(stored.dbls, stored.dbls + 3), (std::vector<double>{3000, 800, 4}));
    for (long kind = 11; kind <= 16; ++kind) {
        before[kind - 10].flags[0] = before[1].flags[0];
        guiSetSimSetting(kind, &before[kind - 10], false);
    }
}

// The material page over its block: with a material table the override is the chosen
// entry's and is kept as a fraction; without one the direct override is typed; in the
// given-feed mode the page is greyed.
TEST(OptimisationMaterialPage, TheOverrideComesFromTheTableOrIsTypedDirectly)
{
    using M = COptimMaterialSetting;
    struct Case {
        int32_t entries;
        int16_t mode;
        const wchar_t* shown; // the override as it opens
        int choose;           // the entry chosen, -1 none
        const wchar_t* typed; // nullptr: nothing typed
        double table, direct; // stored
        bool comboEnabled, editEnabled;
    };
    for (const Case& c : {
             Case{0, 0, L"90.0000", -1, L"80", 0.85, 80, false, true},
             Case{2, 0, L"85.0000", -1, nullptr, 0.85, 90, true, true},
             Case{2, 2, L"85.0000", 1, nullptr, 0.6, 90, true, true},
             Case{2, 1, L"85.0000", -1, nullptr, 0.85, 90, false, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, mode " << c.mode);
        tagGUIPackParams block{};
        block.flags[0] = c.mode;
        block.flags[1] = 1;
        block.dbls[0] = 0.85;
        block.dbls[1] = 90;
        block.ints[0] = c.entries;
        const wchar_t* names[] = {L"steel", L"cast iron"};
        for (int i = 0; i < c.entries; ++i) {
            std::wcscpy(block.texts[2 + i], names[i]);
            block.dbls[2 + i] = i == 0 ? 100 : 60;
        }
        M page;
        page.LoadFromBlock(block);
        page.OnInitDialog();
        EXPECT_EQ(page.Control(M::kOverride).text, c.shown);
        EXPECT_EQ(page.Control(M::kMaterial).items.size(), static_cast<size_t>(c.entries));
        EXPECT_EQ(page.Control(M::kMaterial).enabled, c.comboEnabled);
        EXPECT_EQ(page.Control(M::kOverride).enabled, c.editEnabled);
        EXPECT_EQ(page.Control(M::kOn).enabled, c.mode != 1);
        EXPECT_EQ(page.Control(M::kOverride).readOnly, c.entries > 0) << "a table's override is its entry's";
        if (c.choose >= 0)
            page.FormSelected(M::kMaterial, c.choose);
        if (c.typed)
            page.FormTyped(M::kOverride, c.typed);
        page.WriteValues();
        tagGUIPackParams stored{};
        page.StoreToBlock(stored);
        EXPECT_DOUBLE_EQ(stored.dbls[0], c.table);
        EXPECT_EQ(stored.dbls[1], c.direct);
        EXPECT_EQ(stored.flags[1], 1);
        EXPECT_EQ(stored.ints[0], 0) << "the table goes one way only";
        page.SetMode(c.mode == 1 ? 0 : 1);
        EXPECT_EQ(page.Control(M::kOn).enabled, c.mode == 1) << "the mode switched";
    }
}

// Each feed page shows its sketch, greyed with the values it explains: the Z-angle, corner,
// air-cut and approach sketches follow their page's switch, the corner's table sketch the
// table's choice; the feed page's stays.
TEST_F(OptimisationSettings, ThePagesShowTheirSketchesGreyedWithTheirValues)
{
    frame_.App().m_dwEdition = kEditionBrenmo;
    showSheet(
        [&](COptimPropSheet& sheet) {
            const struct {
                const char* name;
                CTxPropertyPage* page;
                int index;
                UINT picture, onSwitch;
            } cases[] = {
                {"feeds", &sheet.m_feedPage, 1, COptimFeedSetting::kPicture, 0},
                {"Z angle", &sheet.m_zAnglePage, 2, COptimZangleSetting::kPicture, COptimZangleSetting::kOn},
                {"corner", &sheet.m_cornerPage, 3, COptimCornerSetting::kPicture, COptimCornerSetting::kOn},
                {"air cut", &sheet.m_airPage, 4, COptimAirSetting::kPicture, COptimAirSetting::kOn},
                {"approach", &sheet.m_approachPage, 5, COptimApproachSetting::kPicture, COptimApproachSetting::kOn},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                sheet.SetActivePage(c.index);
                ASSERT_EQ(sheet.GetActivePage(), c.page);
                const auto& picture = c.page->Control(c.picture);
                ASSERT_TRUE(picture.image);
                EXPECT_GT(picture.image->width, 0);
                if (!c.onSwitch) {
                    EXPECT_TRUE(picture.enabled);
                    continue;
                }
                const bool on = c.page->Control(c.onSwitch).checked;
                EXPECT_EQ(picture.enabled, on);
                c.page->FormClicked(c.onSwitch);
                EXPECT_EQ(c.page->Control(c.picture).enabled, !on) << "the switch clicked";
            }
            using C = COptimCornerSetting;
            C& corner = sheet.m_cornerPage;
            ASSERT_TRUE(corner.Control(C::kTablePicture).image);
            if (!corner.Control(C::kOn).checked)
                corner.FormClicked(C::kOn);
            corner.FormClicked(C::kByTable);
            EXPECT_TRUE(corner.Control(C::kTablePicture).enabled) << "the table chosen";
            corner.FormClicked(C::kOneValue);
            EXPECT_FALSE(corner.Control(C::kTablePicture).enabled) << "one value chosen";
            sheet.OnCancel();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
}

// The main page's index head is chosen from channel 0's index heads: the browse offers them
// and the one chosen reaches the engine.
TEST_F(OptimisationSettings, TheIndexHeadIsChosenFromTheChannelsIndexHeads)
{
    using M = COptimMainSetting;
    frame_.App().m_dwEdition = kEditionBrenmo;
    tagGUIPackParams before{};
    guiGetSimSetting(10, &before);
    long channel = -1;
    int flags = 0;
    boxes_.AddResponder(CToolSelectHolder::IDD, [&](CDialogEx& dialog) {
        auto& chooser = dynamic_cast<CToolSelectHolder&>(dialog);
        channel = chooser.m_nChannel;
        flags = chooser.m_nSelectFlags;
        chooser.m_nSelected = 7;
        return INT_PTR(IDOK);
    });
    showSheet(
        [&](COptimPropSheet& sheet) {
            M& page = sheet.m_mainPage;
            sheet.SetActivePage(0);
            ASSERT_EQ(sheet.GetActivePage(), &page);
            if (!page.Control(M::kLengths).checked)
                page.FormClicked(M::kLengths);
            if (!page.Control(M::kFmt).checked)
                page.FormClicked(M::kFmt);
            ASSERT_TRUE(page.Control(M::kIndexHead).enabled);
            page.FormClicked(M::kIndexHead);
            EXPECT_EQ(page.Control(M::kIndexHead).text, L"7");
            sheet.OnOK();
        },
        ID_FEED_OPTIMISATION_SETTINGS);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(flags, CToolSelectHolder::kMillAttachments | 0x2) << "the index heads";
    tagGUIPackParams stored{};
    guiGetSimSetting(10, &stored);
    EXPECT_EQ(stored.ints[1], 7);
    guiSetSimSetting(10, &before, false);
}

} // namespace
