// The frame's pick attribute commands (what the pick tools pick, offered only while one of
// them is on) and the stock properties written to the message list, over the example job.
#include <gtest/gtest.h>

#include "foundation/busy_flags.h"
#include "gui_engine.h"
#include "gui_messages.h"
#include "gui_pick.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/interactive_frame.h"
#include "support/scratch_folder.h"

namespace {

// Each test runs with a job loaded in the engine before the frame exists, and the frame is gone
// again before the engine is shut down.
class FrameToolCommands : public InteractiveFrame {
protected:
    void SetUp() override
    {
        // A failed assertion here leaves SetUp at once; gtest then skips the test body but still
        // runs TearDown.
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        InteractiveFrame::SetUp();
        boxes_.SetPolicy(TxModalPolicy::Strict);
        // ADD_FAILURE records the line and lets the test go on, so one run can report several.
        boxes_.SetStrictFailure([](const std::wstring& line) { ADD_FAILURE() << platToUtf8(line); });
    }
    void TearDown() override
    {
        // A test may end with a pick tool still on. The tool and the engine's attribute are put
        // back to 0 while both frame and engine are still up, so the next test starts from none.
        if (frame_.m_lPickMode)
            frame_.SetPickMode(0, true);
        guiSetPickAttr(0);
        InteractiveFrame::TearDown();
        guiTermDll();
    }
    static int32_t engineAttribute()
    {
        // The engine packs the tool and the attribute into one word, the attribute in the low
        // byte: 0x10002 gives 2.
        int32_t word = 0;
        guiGetPickInfo(&word, nullptr);
        return word & 0xFF;
    }

    // Outlives TearDown as a member, so the engine has ended before its folder object is
    // destroyed.
    const TempFolder scratch_{"frame-tools-"};
    const ExampleJob job_{};
};

TEST_F(FrameToolCommands, ThePickAttributeIsOfferedWithAPickToolAndReachesTheEngine)
{
    for (UINT id : {ID_PICK_ATTR_0, ID_PICK_ATTR_1, ID_PICK_ATTR_2})
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, id).enabled) << id << ": no pick tool is on";

    frame_.SendMessage(WM_COMMAND, ID_PICK_SEVERAL);
    ASSERT_EQ(frame_.m_lPickMode, 0x20000);
    const struct {
        UINT command;
        long attribute;
        int checked0, checked1, checked2;
    } cases[] = {{ID_PICK_ATTR_2, 2, 0, 0, 1}, {ID_PICK_ATTR_1, 1, 0, 1, 0}, {ID_PICK_ATTR_0, 0, 1, 0, 0}};
    // Attribute 0 comes last, so that choosing it is a real change from 1 and not just the
    // starting value.
    for (const auto& c : cases) {
        frame_.SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(frame_.m_lPickAttr, c.attribute) << c.command;
        EXPECT_EQ(engineAttribute(), c.attribute) << c.command;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_PICK_ATTR_0).checked, c.checked0) << c.command;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_PICK_ATTR_1).checked, c.checked1) << c.command;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_PICK_ATTR_2).checked, c.checked2) << c.command;
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, c.command).enabled) << c.command;
    }

    // the attribute chosen stays with the next pick tool the frame starts
    frame_.SendMessage(WM_COMMAND, ID_PICK_ATTR_2);
    // The same command sent a second time switches the tool off, which lets the other one start
    // afresh.
    frame_.SendMessage(WM_COMMAND, ID_PICK_SEVERAL); // off
    frame_.SendMessage(WM_COMMAND, ID_PICK_ONE);
    int32_t word = 0;
    guiGetPickInfo(&word, nullptr);
    // The whole word is compared: 0x10000 for this tool, where the other had 0x20000, plus
    // attribute 2.
    EXPECT_EQ(word, 0x10000 + 2);

    app_.UiViewFlags = 0x80000000;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_PICK_ATTR_1).enabled) << "views frozen";
    app_.UiViewFlags = 0;
    // The view flag is cleared first, so only the busy flag can account for the refusal; the
    // attribute stands at 2, so an accepted command would show as 1.
    app_.UiBusyFlags = kBusyOneBlock;
    frame_.SendMessage(WM_COMMAND, ID_PICK_ATTR_1);
    EXPECT_EQ(frame_.m_lPickAttr, 2) << "a busy frame changes nothing";
    app_.UiBusyFlags = 0;
}

TEST_F(FrameToolCommands, TheStockPropertiesGoToTheMessageListInTheEditionsOfASolidStock)
{
    const struct {
        DWORD edition;
        bool offered;
    } editions[] = {{0x1, true}, {0x2, true}, {0x8, true}, {0x4, false}, {0x10, false}, {0x20, false}};
    for (const auto& e : editions) {
        app_.m_dwEdition = e.edition;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_STOCK_PROPERTIES).enabled, e.offered) << e.edition;
    }
    // The loop ends on 0x20, where the command is off anyway; the batch check needs an edition
    // that offers it.
    app_.m_dwEdition = 0x1;
    app_.m_dwBatchMode = 1;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_STOCK_PROPERTIES).enabled) << "not while a batch runs";
    app_.m_dwBatchMode = 0;

    // Loading the job may already have left messages, so only growth of the count is checked.
    const long before = guiGetMessageTotalCount();
    frame_.SendMessage(WM_COMMAND, ID_STOCK_PROPERTIES);
    EXPECT_GT(guiGetMessageTotalCount(), before) << "volume, size and centre of gravity reported";
}

} // namespace
