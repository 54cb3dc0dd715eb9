// The milling tool editor's pages on the example job: preset values offered in the number
// fields' lists, the cutting and hole conditions stored with the tool, the feed model fitted
// from two trial cuts, and the report page's time unit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui_engine.h"
#include "gui_tools.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_params_dlg.h"
#include "tool_dialogs_fixture.h"

namespace {

constexpr UINT kFlatButton = CToolSettingTabMill::kFirstMillKind; // a new flat end mill
constexpr UINT kBallButton = 1707, kBallTaperButton = 1711;

class MillPages : public ToolDialogs {
protected:
    void SetUp() override
    {
        ToolDialogs::SetUp();
        openJob({"job.mch", "job.tol", "job.nc", "job.prjx"}, L"job.prjx");
        guiResetToolDefineParams();
    }
    // The next preset dialog: rows typed in, then OK (or Cancel).
    void playPresets(std::vector<std::pair<int, const wchar_t*>> rows, bool ok = true, long* param = nullptr)
    {
        boxes_.AddResponder(CToolParams::IDD, [=](CDialogEx& dialog) {
            auto& presets = dynamic_cast<CToolParams&>(dialog);
            if (param)
                *param = presets.m_nParam;
            CTxListCtrlEx& list = presets.List(CToolParams::kList);
            for (const auto& [row, typed] : rows) {
                EXPECT_TRUE(list.BeginEditCell(row, 1));
                list.OpenEditor(TxListEditor::Text)->text = typed;
                list.EndEdit(TxListEditor::Text, false, 13);
            }
            if (!ok)
                return static_cast<INT_PTR>(IDCANCEL);
            presets.OnOK();
            return static_cast<INT_PTR>(IDOK);
        });
    }
    // The new tool of the kind page's button, played by `play`.
    void newTool(UINT button, std::function<void(CToolMill&)> play)
    {
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolMill>(CToolMill::IDD, play);
            dialog.FormClicked(button);
        });
    }
    // The channel's tool, its page values of the groups.
    static tagGUIPackParams groupsOf(long number, uint32_t mask)
    {
        tagGUIPackParams block{};
        if (guiSetNextToolItem(0, 3, number, nullptr) == 0)
            guiGetCurToollistData(mask, &block, nullptr, nullptr, nullptr);
        return block;
    }
};

// A new D10 flat mill: the presets of the cutting speed typed in the preset dialog (one
// rounded to the decimals shown, one repeated) fill that field's list at its next
// drop-down; the value chosen there is the tool's, in the engine and in its tool file.
TEST_F(MillPages, PresetsFillANewMillsConditions)
{
    std::vector<std::wstring> speeds, feeds, speedsAfterCancel;
    bool enabledBefore = true, enabledOnFocus = false;
    long param = 0;
    newTool(kFlatButton, [&](CToolMill& editor) {
        type(editor, CToolMill::kNumber, L"5");
        type(editor, CToolMillParam::kFirstValue, L"10");
        enabledBefore = editor.Control(CToolMill::kPresets).enabled;
        editor.FormSelected(CToolMill::kPages, CToolMill::kCutPage);
        editor.FormFocused(CToolCut::kValue1);
        enabledOnFocus = editor.Control(CToolMill::kPresets).enabled;
        playPresets({{0, L"120"}, {1, L"150.123456"}, {2, L"120"}}, true, &param);
        editor.FormClicked(CToolMill::kPresets);
        editor.FormDroppedDown(CToolCut::kValue1);
        speeds = editor.Control(CToolCut::kValue1).items;
        editor.FormDroppedDown(CToolCut::kValue2); // another parameter, no presets
        feeds = editor.Control(CToolCut::kValue2).items;
        editor.FormSelected(CToolCut::kValue1, 1);
        // presets changed and cancelled: the list stays as it was
        editor.FormFocused(CToolCut::kValue1);
        playPresets({{0, L"999"}}, false);
        editor.FormClicked(CToolMill::kPresets);
        editor.FormDroppedDown(CToolCut::kValue1);
        speedsAfterCancel = editor.Control(CToolCut::kValue1).items;
        editor.FormClicked(CToolMill::kSave);
        editor.FormClicked(CToolMill::kClose);
    });
    EXPECT_FALSE(enabledBefore) << "the preset button waits for a field";
    EXPECT_TRUE(enabledOnFocus);
    EXPECT_EQ(param, 51);
    EXPECT_EQ(speeds, (std::vector<std::wstring>{L"120.0", L"150.1235", L"0.0"}));
    EXPECT_TRUE(feeds.empty());
    EXPECT_EQ(speedsAfterCancel, speeds);
    double* values = nullptr;
    ASSERT_EQ(guiGetToolDefineParams(51, nullptr, &values), 0);
    EXPECT_DOUBLE_EQ(values[1], 150.1235) << "stored as shown";
    EXPECT_DOUBLE_EQ(groupsOf(5, 0x40).dbls[40], 150.1235);
    ASSERT_EQ(guiSaveTolFile(0, job_.file(L"presets.tol").c_str()), 0);
    ASSERT_EQ(guiLoadTolFile(0, job_.file(L"presets.tol").c_str(), 0, 0), 0);
    EXPECT_DOUBLE_EQ(groupsOf(5, 0x40).dbls[40], 150.1235) << "read back from the tool file";
}

// The lists of option C: each value once in its order, the typed text kept; a parameter
// without presets leaves the list empty and is not tried again until its presets change.
TEST_F(MillPages, PresetListsKeepTheTypedTextAndShowEachValueOnce)
{
    std::vector<std::wstring> undefined, afterDefining, afterDialog;
    std::wstring typed;
    newTool(kFlatButton, [&](CToolMill& editor) {
        type(editor, CToolMill::kOptionC, L"7");
        editor.FormDroppedDown(CToolMill::kOptionC);
        undefined = editor.Control(CToolMill::kOptionC).items;
        const double presets[20] = {10, 10, 12};
        guiSetToolDefineParams(8, presets);
        editor.FormDroppedDown(CToolMill::kOptionC);
        afterDefining = editor.Control(CToolMill::kOptionC).items;
        editor.FormFocused(CToolMill::kOptionC);
        playPresets({});
        editor.FormClicked(CToolMill::kPresets);
        editor.FormDroppedDown(CToolMill::kOptionC);
        afterDialog = editor.Control(CToolMill::kOptionC).items;
        typed = editor.Control(CToolMill::kOptionC).text;
        FillPresetCombo(75, editor, CToolMill::kOptionC - 1); // no such parameter: nothing
        EXPECT_TRUE(editor.Control(CToolMill::kOptionC - 1).items.empty());
        editor.FormClicked(CToolMill::kClose);
    });
    EXPECT_TRUE(undefined.empty());
    EXPECT_TRUE(afterDefining.empty()) << "filled once, at the first drop-down";
    EXPECT_EQ(afterDialog, (std::vector<std::wstring>{L"10.0", L"12.0", L"0.0"}));
    EXPECT_EQ(typed, L"7");
}

// T1's hole conditions: a reference to a tool the list lacks shows "none" and is saved
// as 0, an unknown choice shows the first one; a tool named by a text is not offered; each
// save adds the tool to the lists again.
TEST_F(MillPages, HoleConditionsShowTheToolListAndAreStored)
{
    ASSERT_EQ(guiAddToollist(0, 3, -2, L"T$ROUGH"), 0);
    tagGUIPackParams named{};
    named.ints[2] = 90001;
    guiSetCurToollistData(0x2, &named, nullptr, nullptr, nullptr);
    tagGUIPackParams commit{};
    guiSetCurToollistData(0, &commit, nullptr, nullptr, nullptr);
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    tagGUIPackParams stored{};
    stored.ints[9] = 99;
    stored.ints[10] = 3;
    stored.flags[1] = 5;
    guiSetCurToollistData(0x800, &stored, nullptr, nullptr, nullptr);
    std::vector<std::wstring> items;
    int first = -1, second = -1;
    bool choice1 = false;
    size_t listed = 0, afterTwoSaves = 0;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            items = editor.Control(CToolHole::kTool1).items;
            first = editor.Control(CToolHole::kTool1).selection;
            second = editor.Control(CToolHole::kTool2).selection;
            choice1 = editor.Control(CToolHole::kChoice1).checked;
            editor.FormSelected(CToolMill::kPages, CToolMill::kHolePage);
            editor.FormClicked(CToolHole::kChoice3);
            editor.FormClicked(CToolHole::kChoice2);
            listed = editor.Control(CToolHole::kTool3).items.size();
            editor.FormClicked(CToolMill::kSave);
            editor.FormClicked(CToolMill::kSave);
            afterTwoSaves = editor.Control(CToolHole::kTool3).items.size();
            EXPECT_FALSE(editor.Control(CToolHole::kChoice3).checked) << "one choice at a time";
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.List(CToolSetting::kList).DoubleClick(0);
    });
    ASSERT_EQ(items.size(), 4u) << "none, T1, T2 and T3";
    EXPECT_EQ(items[0], L"0 (none)");
    EXPECT_EQ(items[3].rfind(L"3 (", 0), 0u) << platToUtf8(items[3]);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
    EXPECT_TRUE(choice1);
    EXPECT_EQ(afterTwoSaves, listed + 2);
    const tagGUIPackParams saved = groupsOf(1, 0x800);
    EXPECT_EQ(saved.ints[9], 0);
    EXPECT_EQ(saved.ints[10], 3);
    EXPECT_EQ(saved.flags[1], 1);
}

// A drill shows its drilling depth; a negative one is refused and the field returns to 0.
TEST_F(MillPages, ADrillsDepthIsNeverNegative)
{
    bool depthShown = false, tapShown = true;
    std::wstring afterNegative, afterZero;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            depthShown = editor.Control(CToolHole::kDepth).visible;
            tapShown = editor.Control(CToolHole::kTap1).visible;
            editor.FormSelected(CToolMill::kPages, CToolMill::kHolePage);
            type(editor, CToolHole::kDepth, L"-1");
            afterNegative = editor.Control(CToolHole::kDepth).text;
            type(editor, CToolHole::kDepth, L"0");
            afterZero = editor.Control(CToolHole::kDepth).text;
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.List(CToolSetting::kList).DoubleClick(2);
    });
    EXPECT_TRUE(depthShown);
    EXPECT_FALSE(tapShown);
    EXPECT_EQ(messageTexts(CToolHole::kTextNegativeDepth).size(), 1u);
    EXPECT_EQ(afterNegative, L"0.0");
    EXPECT_EQ(afterZero, L"0");
}

// A new tap shows its pitch and thread depth beside the tap's picture, and no drilling depth.
TEST_F(MillPages, ATapShowsItsValuesBesideItsPicture)
{
    constexpr UINT kTapButton = 1715;
    bool valuesShown = false, pictureShown = false, drawn = false, depthShown = true;
    openToolSetting([&](CToolSetting& dialog) {
        playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
            valuesShown = editor.Control(CToolHole::kTap1).visible && editor.Control(CToolHole::kTap2).visible;
            pictureShown = editor.Control(CToolHole::kTapPicture).visible;
            drawn = editor.Control(CToolHole::kTapPicture).image != nullptr;
            depthShown = editor.Control(CToolHole::kDepth).visible;
            editor.FormClicked(CToolMill::kClose);
        });
        dialog.FormClicked(kTapButton);
    });
    EXPECT_TRUE(valuesShown);
    EXPECT_TRUE(pictureShown);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(depthShown);
}

// The feed model of a new D10 flat mill from the default trial cuts, the refusals of bad
// trial cuts, and a ball's cross-section.
TEST_F(MillPages, TheFeedModelIsFittedThroughTheTrialCuts)
{
    app_.m_dwEdition = 1;
    std::wstring m, k;
    std::vector<std::wstring> percents, feeds;
    struct Case {
        UINT field;
        const wchar_t* typed;
        UINT message;
    };
    const Case refused[] = {
        {CToolOpt::kEngage1, L"100", CToolOpt::kTextNoModel}, // both cuts alike
        {CToolOpt::kEngage1, L"0", CToolOpt::kTextEngagement},
        {CToolOpt::kEngage1, L"150", CToolOpt::kTextEngagement},
        {CToolOpt::kSpeed, L"0", CToolOpt::kTextSpeed},
        {CToolOpt::kFeed1, L"50", CToolOpt::kTextNoModel}, // the same feed for a wider cut
        {CToolOpt::kDepth, L"0", CToolOpt::kTextDepth},
    };
    std::vector<std::wstring> messages;
    std::wstring otherKind;
    newTool(kFlatButton, [&](CToolMill& editor) {
        ASSERT_TRUE(editor.HasOptPage());
        type(editor, CToolMillParam::kFirstValue, L"10");
        editor.FormSelected(CToolMill::kPages, CToolMill::kOptPage);
        editor.FormClicked(CToolOpt::kCalculate);
        m = editor.Control(CToolOpt::kResultM).text;
        k = editor.Control(CToolOpt::kResultK).text;
        for (UINT id : CToolOpt::kPercents)
            percents.push_back(editor.Control(id).text);
        for (UINT id : CToolOpt::kFeeds)
            feeds.push_back(editor.Control(id).text);
        for (const Case& c : refused) {
            const std::wstring before = editor.Control(c.field).text;
            type(editor, c.field, c.typed);
            editor.FormClicked(CToolOpt::kCalculate);
            messages.push_back(editor.Control(CToolOpt::kMessage).text);
            type(editor, c.field, before.c_str());
        }
        // a very thin first cut: the thinnest and widest rows leave the shown range
        type(editor, CToolOpt::kEngage1, L"0.0001");
        editor.FormClicked(CToolOpt::kCalculate);
        percents.push_back(editor.Control(CToolOpt::kPercents[4]).text);
        feeds.push_back(editor.Control(CToolOpt::kFeeds[0]).text);
        type(editor, CToolOpt::kEngage1, L"10");
        editor.m_opt.Calculate(10, 0, 90004);
        otherKind = editor.Control(CToolOpt::kMessage).text;
        editor.FormClicked(CToolMill::kClose);
    });
    EXPECT_EQ(m, L"0.0111");
    EXPECT_EQ(k, L"0.2778");
    EXPECT_EQ(percents, (std::vector<std::wstring>{L"  1.00%", L" 10.00%", L" 55.00%", L"100.00%", L"1000.00%",
                                                   L"*******"}));
    EXPECT_EQ(feeds, (std::vector<std::wstring>{L"   1700", L"    200", L"     64", L"     50", L"     35",
                                                L"*******"}));
    ASSERT_EQ(messages.size(), std::size(refused));
    for (size_t i = 0; i < messages.size(); ++i) {
        std::wstring expected;
        AfxLoadString(refused[i].message, expected);
        EXPECT_EQ(messages[i], expected) << i;
    }
    std::wstring kindText;
    AfxLoadString(CToolOpt::kTextKind, kindText);
    EXPECT_EQ(otherKind, kindText);

    // a D10 ball 2 deep: the circular segment of that height is the full cut
    std::wstring ballM;
    newTool(kBallButton, [&](CToolMill& editor) {
        type(editor, CToolMillParam::kFirstValue, L"10");
        editor.FormSelected(CToolMill::kPages, CToolMill::kOptPage);
        type(editor, CToolOpt::kDepth, L"2");
        editor.FormClicked(CToolOpt::kCalculate);
        ballM = editor.Control(CToolOpt::kResultM).text;
        editor.FormClicked(CToolMill::kClose);
    });
    const double theta = std::acos(0.6), area = 25 * (theta - std::sin(theta) * std::cos(theta));
    const double e = 200.0f / 3000.0f, f = 50.0f / 3000.0f, a1 = area * 0.1, a2 = area;
    EXPECT_EQ(ballM, TxToolNumberText((a1 * e - a2 * f) / (a1 - a2)));

    bool taperPage = true;
    newTool(kBallTaperButton, [&](CToolMill& editor) {
        taperPage = editor.HasOptPage();
        editor.FormClicked(CToolMill::kClose);
    });
    EXPECT_FALSE(taperPage) << "no feed model for a tapered ball mill";
}

// The report page's labels carry the engine's time unit; hours:minutes:seconds none.
TEST_F(MillPages, TheReportNamesTheTimeUnit)
{
    struct Case {
        int32_t unit;
        const wchar_t* ending;
    };
    for (const Case& c : {Case{1, L"(min)"}, Case{3, L" "}}) {
        guiSetTimeSetting(&c.unit);
        std::wstring label, value;
        openToolSetting([&](CToolSetting& dialog) {
            playEditor<CToolMill>(CToolMill::IDD, [&](CToolMill& editor) {
                label = editor.Control(CToolReport::kFirstLabel).text;
                value = editor.Control(CToolReport::kFirstValue + 2).text;
                editor.FormClicked(CToolMill::kClose);
            });
            dialog.List(CToolSetting::kList).DoubleClick(1);
        });
        EXPECT_TRUE(label.ends_with(c.ending)) << platToUtf8(label);
        EXPECT_NE(label.substr(label.size() - 2), L"  ");
        EXPECT_EQ(value, L"0.0") << "T2 was not used";
    }
}

} // namespace
