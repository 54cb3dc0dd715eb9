// The collision replay over the run of collide.nc on the example mill with the collision
// record on: it opens at the last recorded position, its block marks lead to the step where
// the head met the table (the model stands there), the step buttons stop at the ends, and
// closing puts the machine back where the run left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_vm.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "support/machine_collision_switch.h"
#include "support/scratch_folder.h"
#include "vmpane/vm_replay.h"

namespace {

std::wstring examplePath(const char* name) { return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name); }

double axisValue(long axis)
{
    tagGUIVmMoveAxisList list{};
    EXPECT_EQ(guiGetMoveAxisList(&list), 0);
    return list.values[axis];
}

// The record switched as the options' machine-model page does, with the blocks it keeps.
void setReplay(bool on)
{
    CVmSettingParam setting;
    setting.SetReplay(on ? 1 : 0);
    setting.SetReplayCount(on ? 10 : 0);
    setting.Apply(CVmSettingParam::kReplay | CVmSettingParam::kReplayCount);
}

class Replay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), true), 0);
        AfxSetBackend(&backend_);
        ASSERT_EQ(guiFileOpenMch(examplePath("mill3.mch").c_str()), 0);
        ASSERT_GE(guiVmLoad(examplePath("mill3.msf").c_str()), 0);
        ASSERT_EQ(setMachineCollisionSwitch(true), 0);
    }
    void TearDown() override
    {
        setReplay(false);
        AfxSetBackend(nullptr);
        guiVmUnload();
        guiTermDll();
    }
    // The run with the collision record on; the replay prepared and opened.
    void runAndOpen()
    {
        setReplay(true);
        ASSERT_EQ(jobRun(examplePath("collide.nc")), 0);
        for (long axis = 0; axis < 3; ++axis)
            runEnd_.push_back(axisValue(axis));
        ASSERT_TRUE(replay_.Prepare());
        backend_.ShowModeless(replay_);
    }

    const TempFolder scratch_{"vm-replay-"};
    HeadlessBackend backend_{TxModalPolicy::Unattended};
    int redraws_ = 0, closes_ = 0;
    CVmReplay replay_{[this] { ++redraws_; }, [this] { ++closes_; }};
    std::vector<double> runEnd_;
};

TEST_F(Replay, WithoutARecordThereIsNothingToReplay)
{
    EXPECT_FALSE(replay_.Prepare());
    ASSERT_EQ(jobRun(examplePath("collide.nc")), 0);
    EXPECT_FALSE(replay_.Prepare()) << "a run without the record leaves none";
}

TEST_F(Replay, TheMarksLeadToTheStepWhereTheHeadMetTheTable)
{
    runAndOpen();
    const int last = replay_.LastIndex();
    ASSERT_GE(last, 2);
    EXPECT_EQ(replay_.Position(), last) << "it opens at the last recorded position";
    EXPECT_EQ(replay_.Control(CVmReplay::kSlider).upper, last);
    const std::vector<long>& marks = replay_.Marks();
    ASSERT_GE(marks.size(), 3u);
    EXPECT_EQ(marks.front(), 0);
    EXPECT_EQ(marks.back(), last);
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
    EXPECT_FALSE(replay_.IsShown(CVmReplay::kLabel));

    replay_.OnButton(CVmReplay::kPreviousMark);
    EXPECT_EQ(replay_.Position(), marks[marks.size() - 2]) << "the last mark below the end";
    // block by block from the start: one block ends with the head down on the table
    replay_.SetPosition(0);
    bool metTable = false;
    for (size_t k = 1; k < marks.size() && !metTable; ++k) {
        const long seen = guiGetMessageTotalCount();
        replay_.OnButton(CVmReplay::kNextMark);
        EXPECT_EQ(replay_.Position(), marks[k]);
        EXPECT_EQ(replay_.Control(CVmReplay::kLabel).text,
                  platFromUtf8(std::to_string(marks[k]) + " / " + std::to_string(last)));
        for (long row = seen; row < guiGetMessageTotalCount(); ++row)
            if (const tagMessage* message = guiGetMessage(row))
                metTable = metTable || std::wstring(message->text).find(L"head meets table") != std::wstring::npos;
        if (metTable)
            EXPECT_NEAR(axisValue(2), -210.0, 0.5) << "the model stands where the head met the table";
    }
    EXPECT_TRUE(metTable);
    EXPECT_GT(redraws_, 0);

    replay_.OnOK();
    EXPECT_EQ(closes_, 1);
    for (long axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(axisValue(axis), runEnd_[static_cast<size_t>(axis)], 1e-9) << "back where the run left it";
}

TEST_F(Replay, TheStepsStopAtTheEnds)
{
    runAndOpen();
    const int last = replay_.LastIndex();
    const struct {
        int from;
        UINT button;
        int to;
    } cases[] = {
        {2, CVmReplay::kBackBig, 0},
        {0, CVmReplay::kBack, 0},
        {0, CVmReplay::kPreviousMark, 0},
        {0, CVmReplay::kForward, 1},
        {last, CVmReplay::kForward, last},
        {last, CVmReplay::kNextMark, last},
        {last - 2, CVmReplay::kForwardBig, last},
        {last, CVmReplay::kBack, last - 1},
    };
    for (const auto& c : cases) {
        replay_.SetPosition(c.from);
        replay_.OnButton(c.button);
        EXPECT_EQ(replay_.Position(), c.to) << c.from << " button " << c.button;
    }
    // the slider moved by the user moves the machine with it
    replay_.SetPosition(last);
    const double atEnd = axisValue(2);
    replay_.FormMoved(CVmReplay::kSlider, 0);
    EXPECT_EQ(replay_.Position(), 0);
    EXPECT_NE(axisValue(2), atEnd);
    replay_.OnCancel();
    EXPECT_EQ(closes_, 1);
}

} // namespace
