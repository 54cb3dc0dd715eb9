// The NC status view of a channel through a run of the example job: the items the setting
// shows, in its order, and the texts the run's refreshes write.
#include <gtest/gtest.h>

#include "core/status_items.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_report.h"
#include "gui_status.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "time_convert.h"
#include "support/scratch_folder.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

class StatusViewJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobTestFineness()), 0);
    }
    void TearDown() override { guiTermDll(); }

    const TempFolder scratch_{"tx-status-view-"};
    const ExampleJob job_{};
};

constexpr int32_t kToolItem = 9, kMoveModeItem = 10, kSpindleItem = 12, kRadiusCompItem = 14, kFirstMacroItem = 100;

TEST_F(StatusViewJob, ARunWritesTheShownItemsTextsInTheirOrder)
{
    EXPECT_EQ(guiStatNC_GetView(0), nullptr) << "no view yet";
    EXPECT_EQ(guiStatNC_CreateView(1), -1) << "a channel without status items";
    ASSERT_EQ(guiStatNC_CreateView(0), 0);

    tagStatSettingItems setting{};
    ASSERT_EQ(guiGetStatSetting(0, &setting), 0);
    for (tagStatSettingItem& item : setting.items) {
        item.order = item.kind == kSpindleItem ? 0 : item.kind == kToolItem ? 1 : item.kind == kFirstMacroItem + 2 ? 2
                   : item.kind == kMoveModeItem ? 3 : -1;
        if (item.kind == kFirstMacroItem + 2)
            std::copy_n(u"#500", 5, item.label);
    }
    ASSERT_EQ(guiSetStatSetting(0, &setting), 0);
    const tagStatTarvex* view = guiStatNC_GetView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->count, 4);
    EXPECT_EQ(view->items[0].kind, kSpindleItem);
    EXPECT_EQ(view->items[1].kind, kToolItem);
    EXPECT_EQ(view->items[2].kind, kFirstMacroItem + 2);
    EXPECT_EQ(std::wstring(view->items[2].name), L"#500") << "a macro item is labelled by its variable";
    EXPECT_EQ(std::wstring(view->items[2].value), L"") << "no refresh yet";

    // The view's item sources write the texts at the run's refreshes; the macro item's
    // variable has no value the panel can read.
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    view = guiStatNC_GetView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->count, 4);
    EXPECT_EQ(std::wstring(view->items[2].value), L"<null>");
    // the window reads the texts after the engine is free again, while a run may rewrite them
    const wchar_t* const tool = view->items[1].value;
    const std::wstring shown = tool;
    ASSERT_FALSE(shown.empty());
    for (StatusItem& item : statItems()->items)
        if (item.def->key == kToolItem)
            item.text = L"T2 after the next tool change"; // what the run's next refresh writes
    EXPECT_EQ(std::wstring(tool), shown) << "what the view showed stays until it is looked at again";

    guiStatNC_DestroyView(0);
    EXPECT_EQ(guiStatNC_GetView(0), nullptr);
}

// Shows the given items in their order; a macro item takes its variable from the label.
void showItems(const std::vector<std::pair<int32_t, const char16_t*>>& items)
{
    tagStatSettingItems setting{};
    ASSERT_EQ(guiGetStatSetting(0, &setting), 0);
    for (tagStatSettingItem& entry : setting.items) {
        entry.order = -1;
        for (size_t n = 0; n < items.size(); ++n)
            if (entry.kind == items[n].first) {
                entry.order = static_cast<int32_t>(n);
                if (items[n].second)
                    std::copy_n(items[n].second, std::char_traits<char16_t>::length(items[n].second) + 1, entry.label);
            }
    }
    ASSERT_EQ(guiSetStatSetting(0, &setting), 0);
}

std::vector<std::wstring> shownTexts()
{
    std::vector<std::wstring> texts;
    if (const tagStatTarvex* view = guiStatNC_GetView(0))
        for (int32_t n = 0; n < view->count; ++n)
            texts.emplace_back(view->items[n].value);
    return texts;
}

TEST_F(StatusViewJob, TheToolSpindleMotionAndMacroItemsShowWhatTheProgramSet)
{
    ASSERT_EQ(guiStatNC_CreateView(0), 0);
    showItems({{kToolItem, nullptr}, {kSpindleItem, nullptr}, {kMoveModeItem, nullptr}, {kRadiusCompItem, nullptr},
               {kFirstMacroItem, u"#500"}, {kFirstMacroItem + 1, u"#501"}});
    const std::wstring program = scratch_.folder() + L"/status.nc";
    std::ofstream(platToUtf8(program)) << "#500=1.5\n"
                                          "T1 M06\n"
                                          "S1200 M03\n"
                                          "G90 G00 X10. Y10. Z40.\n"
                                          "G01 Z35. F500.\n"
                                          "G02 X20. Y20. I10. J0.\n"
                                          "G40\n";
    ASSERT_EQ(jobRun(program), 0);
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{L"T1", L"M3/S1200", L"G2", L"G40", L"1.5000", L"<null>"}));
    guiStatNC_DestroyView(0);
}

// The time item shows the run's time so far in the display unit: after the example job the
// report's total (2.0536 min).
TEST_F(StatusViewJob, TheTimeItemShowsTheRunsTime)
{
    constexpr int32_t kTimeItem = 16;
    ASSERT_EQ(guiStatNC_CreateView(0), 0);
    showItems({{kTimeItem, nullptr}});
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    tagGUIPackParams report{};
    ASSERT_EQ(guiGetReportTime(&report), 0);
    ASSERT_GT(report.dbls[0], 1.0);
    std::wstring expected;
    CTimeConvert().TimeConvertStr(expected, L"%.4lf", report.dbls[0]);
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{expected}));
    guiStatNC_DestroyView(0);
}

// A macro item is labelled with the variable letter of the controller the machine definition
// selects: after a TOSNUC machine its #500 reads V500 (and the panel's setting hands out that
// prefix, so an edit of the item keeps variable 500), after a FANUC machine #500 again.
TEST_F(StatusViewJob, TheMacroItemsTakeTheVariableLetterOfANewMachinesController)
{
    ASSERT_EQ(guiStatNC_CreateView(0), 0);
    showItems({{kToolItem, nullptr}, {kFirstMacroItem, u"#500"}});
    const auto macroLabel = [] {
        const tagStatTarvex* view = guiStatNC_GetView(0);
        return view && view->count == 2 ? std::wstring(view->items[1].name) : std::wstring();
    };
    ASSERT_EQ(macroLabel(), L"#500");
    const struct {
        const char* machine;
        const wchar_t* label;
        char16_t prefix;
    } cases[] = {{"tosnuc520.mch", L"V500", u'V'}, {"fanuc_mill.mch", L"#500", u'#'}};
    for (const auto& c : cases) {
        const std::wstring machine = platFromUtf8(std::string(TX_MACHINES_DIR) + "/" + c.machine);
        ASSERT_EQ(guiFileOpenMch(machine.c_str()), 0) << c.machine;
        guiStatNC_RenameMacroView(0);
        EXPECT_EQ(macroLabel(), c.label) << c.machine;
        tagStatSettingItems setting{};
        ASSERT_EQ(guiGetStatSetting(0, &setting), 0);
        EXPECT_EQ(setting.prefix[0], c.prefix) << c.machine;
        ASSERT_EQ(guiSetStatSetting(0, &setting), 0);
        EXPECT_EQ(macroLabel(), c.label) << c.machine << ": the setting given back keeps the variable";
    }
    guiStatNC_RenameMacroView(1); // a channel without status items: nothing
    guiStatNC_DestroyView(0);
}

// The move-mode item shows the word of the last motion keyword.
// The position items read the programmed position, not a constant: after the arc the
// tool stands at X20 Y20 Z35 of the program, and the block before at X10 Y10 Z35.
TEST_F(StatusViewJob, ThePositionItemsShowWhereTheProgramPutTheTool)
{
    constexpr int32_t kX = 0, kY = 1, kZ = 2, kA = 3;
    ASSERT_EQ(guiStatNC_CreateView(0), 0);
    showItems({{kX, nullptr}, {kY, nullptr}, {kZ, nullptr}, {kA, nullptr}});
    const std::wstring program = scratch_.folder() + L"/positions.nc";
    std::ofstream(platToUtf8(program)) << "T1 M06\n"
                                          "G90 G00 X10. Y10. Z40.\n"
                                          "G01 Z35. F500.\n"
                                          "G02 X20. Y20. I10. J0.\n";
    ASSERT_EQ(jobRun(program), 0);
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{L"20.0000", L"20.0000", L"35.0000", L"0.0000"}));
    guiStatNC_DestroyView(0);
}

TEST_F(StatusViewJob, TheMoveModeItemFollowsTheMotionKeyword)
{
    ASSERT_EQ(guiStatNC_CreateView(0), 0);
    showItems({{kMoveModeItem, nullptr}});
    const struct {
        const char* lastBlock;
        const wchar_t* shown;
    } cases[] = {
        {"G00 X30.", L"G0"},
        {"G01 X30. F500.", L"G1"},
        {"G02 X30. Y10. I10. J0.", L"G2"},
        {"G03 X30. Y10. I10. J0.", L"G3"},
    };
    const std::wstring program = scratch_.folder() + L"/move.nc";
    for (const auto& c : cases) {
        std::ofstream(platToUtf8(program)) << "G90 G00 X10. Y10. Z40.\n" << c.lastBlock << "\n";
        ASSERT_EQ(jobRun(program), 0);
        EXPECT_EQ(shownTexts(), std::vector<std::wstring>{c.shown}) << c.lastBlock;
    }
    guiStatNC_DestroyView(0);
}

} // namespace
