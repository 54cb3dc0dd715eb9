// The set-up of works, jigs and chucks reached from its command on the example job: the
// hub lists the project's stock with its size, a stock is set up as a bar through the
// stock and shape dialogs, Cancel writes nothing to the engine and OK writes the stock and
// rebuilds the works.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "app/tx_file_dialog.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_work.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/example_files.h"
#include "shell/app/bar_set_up.h"
#include "shell/app/work_setup_fixture.h"

namespace {

constexpr int32_t kBar = 8706;

tagWrkJigInterface engineWork()
{
    tagWrkJigInterface record{};
    EXPECT_EQ(guiGetWorkParamsWJ(0, 1, &record), 0);
    return record;
}

TEST_F(WorkSetUp, TheHubListsTheProjectsStockWithItsSizeAndCancelAfterEditsWritesNothing)
{
    const tagWrkJigInterface before = engineWork();
    std::vector<std::wstring> tabs;
    std::wstring info;
    long preview = -1;
    tagWrkJigInterface edited{};
    openSetUp([&](CSetWrkJigDlg& setup) {
        tabs = setup.Control(CSetWrkJigDlg::kTabs).items;
        info = setup.Control(CSetWrkJigDlg::kInfo).text;
        preview = setup.Preview();
        defineBar(boxes_, setup);
        setup.CurrentUnit().m_pages.at(0)->GetItem(edited);
        setup.OnCancel();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_EQ(tabs, std::vector<std::wstring>{L"Stock"});
    EXPECT_NE(info.find(L"100.0000,    80.0000,    30.0000"), std::wstring::npos) << platToUtf8(info);
    EXPECT_GE(preview, 6) << "the engine draws the items in a preview";
    EXPECT_EQ(edited.shape, kBar);
    EXPECT_DOUBLE_EQ(edited.dims[1], 42.0);
    EXPECT_DOUBLE_EQ(edited.dims[5], 50.0);
    EXPECT_DOUBLE_EQ(edited.pos.z, -50.0);
    const tagWrkJigInterface after = engineWork();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "Cancel made no set call";
    EXPECT_FALSE(frame_.HasCurrentJob()) << "nothing to rebuild";
    EXPECT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
}

TEST_F(WorkSetUp, OkWritesTheEditedStockAndRebuildsTheWorks)
{
    openSetUp([&](CSetWrkJigDlg& setup) {
        defineBar(boxes_, setup);
        setup.OnOK();
        EXPECT_TRUE(setup.m_applied);
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    const tagWrkJigInterface work = engineWork();
    EXPECT_EQ(work.shape, kBar);
    EXPECT_DOUBLE_EQ(work.dims[1], 42.0);
    EXPECT_DOUBLE_EQ(work.dims[5], 50.0);
    EXPECT_DOUBLE_EQ(work.pos.z, -50.0);
    EXPECT_TRUE(frame_.HasCurrentJob()) << "the works are rebuilt as a background job";
    waitForJobEnd();
    pump();
    EXPECT_EQ(errorLists_, 0) << platToUtf8(errorTexts_);
}

TEST_F(WorkSetUp, OkWithoutChangesWritesNothingAndStartsNoRebuild)
{
    bool applied = true;
    openSetUp([&](CSetWrkJigDlg& setup) {
        setup.OnOK();
        applied = setup.m_applied;
    });
    EXPECT_FALSE(applied);
    EXPECT_FALSE(frame_.HasCurrentJob());
}

} // namespace
