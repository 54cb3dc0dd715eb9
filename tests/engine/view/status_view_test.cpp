// The NC status view of a channel through a run of the example job: the items the setting
// shows, in its order, and the texts the run's refreshes write.
#include <gtest/gtest.h>

#include "gui_engine.h"
#include "gui_status.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

#include <string>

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
    const ExampleJob job_;
};

constexpr int32_t kToolItem = 9, kMoveModeItem = 10, kSpindleItem = 12, kFirstMacroItem = 100;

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

    guiStatNC_DestroyView(0);
    EXPECT_EQ(guiStatNC_GetView(0), nullptr);
}

} // namespace
