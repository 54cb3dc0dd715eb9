// The insert editor's cutting-load pages on the lathe example: where they are offered, the
// values they show, the switch, and the values typed there reaching the tool file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gui_engine.h"
#include "gui_tools.h"
#include "tool_dialogs_fixture.h"
#include "tooldlg/tool_bite_dlg.h"
#include "toolparts/tool_load_pages.h"

namespace {

constexpr DWORD kQor = 0x10;
constexpr uint32_t kLoadValues = 0x40000, kLoadOptValues = 0x80000;
constexpr int kLoadPagesField = 41;

class LoadPages : public ToolDialogs {
protected:
    void SetUp() override
    {
        startWith(true);
        ToolDialogs::SetUp();
        openJob({"lathe.mch", "lathe.nc", "lathe.tol", "lathe.prjx"}, L"lathe.prjx");
        app_.m_dwEdition = kQor;
    }
    void TearDown() override
    {
        ToolDialogs::TearDown();
        startWith(false);
    }
    // The start-up switch that offers the pages (read by each editor as it opens).
    static void startWith(bool loadPages)
    {
        tagGUIPackParams params{};
        params.flags[kLoadPagesField] = loadPages ? 1 : 0;
        guiInitParamFields(params);
    }
    // T1's editor played by `play`, then closed.
    void editT1(std::function<void(CToolBite&)> play, const wchar_t* savedFile = nullptr)
    {
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolBite>(CToolBite::IDD, play);
            dialog.List(CToolSetting::kList).DoubleClick(0);
            if (savedFile) {
                answers_ = {job_.file(savedFile)};
                dialog.FormClicked(CToolSetting::kSaveFile);
            }
        });
    }
    static tagGUIPackParams loadValuesOf(long number)
    {
        tagGUIPackParams block{};
        if (guiSetNextToolItem(0, 3, number, nullptr) == 0)
            guiGetCurToollistData(kLoadValues | kLoadOptValues, &block, nullptr, nullptr, nullptr);
        return block;
    }
};

TEST_F(LoadPages, TheStartupSwitchOffersThemInTheEditionsWithTheLoadAnalysis)
{
    struct Case {
        bool loadPages;
        DWORD edition;
        std::vector<std::wstring> tabs;
    };
    const Case cases[] = {
        {true, kQor, {L"Report", L"Cutting conditions", L"Load analysis", L"Load analysis (Optimisation)"}},
        {false, kQor, {L"Report", L"Cutting conditions"}},
        {true, kEditionTurningFirst, {L"Report", L"Cutting conditions"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabs.size());
        startWith(c.loadPages);
        app_.m_dwEdition = c.edition;
        std::vector<std::wstring> tabs;
        bool loadShown = true;
        editT1([&](CToolBite& editor) {
            tabs = editor.Control(CToolBite::kPages).items;
            editor.FormSelected(CToolBite::kPages, CToolBite::kLoadPage);
            loadShown = editor.IsShown(CToolLoad::kUpper);
            editor.FormClicked(CToolBite::kClose);
        });
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(loadShown, c.tabs.size() == 4);
    }
}

// What T1 holds is shown as it is: the switch off greys the four fields it governs (their
// values still shown); a choice the list lacks leaves the first item; the percentage the
// engine keeps as a fraction shows whole. Ticking the switch turns the four on.
TEST_F(LoadPages, TheOptimisationPageShowsTheInsertsValuesAndFollowsItsSwitch)
{
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams held{};
    held.dbls[36] = 7.5;
    held.ints[16] = 50;
    held.ints[17] = 5;
    held.ints[18] = 2;
    held.flags[2] = 0;
    guiSetCurToollistData(kLoadOptValues, &held, nullptr, nullptr, nullptr);
    std::vector<bool> enabledBefore, enabledAfter;
    std::wstring sixth, percent;
    int choice1 = -1, choice2 = -1;
    editT1([&](CToolBite& editor) {
        editor.FormSelected(CToolBite::kPages, CToolBite::kLoadOptPage);
        for (UINT id : CToolLoadOpt::kSwitched)
            enabledBefore.push_back(editor.Control(id).enabled);
        sixth = editor.Control(CToolLoadOpt::kValue6).text;
        percent = editor.Control(CToolLoadOpt::kPercent).text;
        choice1 = editor.Control(CToolLoadOpt::kChoice1).selection;
        choice2 = editor.Control(CToolLoadOpt::kChoice2).selection;
        editor.FormClicked(CToolLoadOpt::kSwitch);
        for (UINT id : CToolLoadOpt::kSwitched)
            enabledAfter.push_back(editor.Control(id).enabled);
        editor.FormClicked(CToolBite::kClose);
    });
    EXPECT_EQ(enabledBefore, std::vector<bool>(4, false));
    EXPECT_EQ(enabledAfter, std::vector<bool>(4, true));
    EXPECT_EQ(sixth, L"7.5");
    EXPECT_EQ(percent, L"50");
    EXPECT_EQ(choice1, 0) << "5 is none of the first list's items";
    EXPECT_EQ(choice2, 2);
}

// Values typed on both pages and saved: the engine holds them, the tool file's CUT_VOLUME
// line keeps them, and read back they are what was typed. Closing without saving keeps
// what T1 held.
TEST_F(LoadPages, TypedValuesReachTheToolFileAndComeBack)
{
    editT1([&](CToolBite& editor) {
        editor.FormSelected(CToolBite::kPages, CToolBite::kLoadPage);
        type(editor, CToolLoad::kUpper, L"120");
        type(editor, CToolLoad::kLower, L"20");
        editor.FormClicked(CToolBite::kClose);
    });
    EXPECT_EQ(loadValuesOf(1).dbls[29], 0.0) << "closed without saving";

    editT1(
        [&](CToolBite& editor) {
            editor.FormSelected(CToolBite::kPages, CToolBite::kLoadPage);
            type(editor, CToolLoad::kUpper, L"120");
            type(editor, CToolLoad::kLower, L"20");
            editor.FormSelected(CToolBite::kPages, CToolBite::kLoadOptPage);
            // the switch first: the sixth value, the percentage and the choices wait for it
            editor.FormClicked(CToolLoadOpt::kSwitch);
            const wchar_t* values[] = {L"0.3", L"0.1", L"5", L"6", L"7", L"8"};
            for (size_t i = 0; i < 6; ++i)
                type(editor, CToolLoadOpt::kValues[i], values[i]);
            type(editor, CToolLoadOpt::kPercent, L"75.9");
            editor.Control(CToolLoadOpt::kChoice1).selection = 1;
            editor.Control(CToolLoadOpt::kChoice2).selection = 2;
            editor.FormClicked(CToolBite::kSave);
        },
        L"load.tol");
    std::ifstream file(std::filesystem::path(job_.file(L"load.tol")));
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_NE(written.str().find("CUT_VOLUME"), std::string::npos) << written.str();

    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"load.tol").c_str(), 0, 0), 0);
    const tagGUIPackParams read = loadValuesOf(1);
    EXPECT_DOUBLE_EQ(read.dbls[29], 120.0);
    EXPECT_DOUBLE_EQ(read.dbls[30], 20.0);
    const double expected[] = {0.3, 0.1, 5, 6, 7, 8};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(read.dbls[31 + i], expected[i]) << i;
    EXPECT_EQ(read.ints[16], 75) << "the percentage is whole";
    EXPECT_EQ(read.ints[17], 1);
    EXPECT_EQ(read.ints[18], 2);
    EXPECT_EQ(read.flags[2], 1);
}

// A preset field of the pages names its own parameter for the preset button.
TEST_F(LoadPages, TheirFieldsOfferTheirOwnPresets)
{
    std::vector<long> params;
    editT1([&](CToolBite& editor) {
        for (UINT id : {CToolLoad::kUpper, CToolLoad::kLower, CToolLoadOpt::kValue1, CToolLoadOpt::kValue6}) {
            editor.FormSelected(CToolBite::kPages, id < CToolLoadOpt::kBase ? CToolBite::kLoadPage : CToolBite::kLoadOptPage);
            editor.FormFocused(id);
            params.push_back(editor.Control(CToolBite::kPresets).enabled ? editor.m_nFocusParam : -1);
            editor.FormClicked(id);
        }
        editor.FormClicked(CToolBite::kClose);
    });
    EXPECT_EQ(params, (std::vector<long>{53, 54, 68, 73}));
}

} // namespace
