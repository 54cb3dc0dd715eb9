// The SIEMENS example of examples/ through the engine: its WHILE loop mills three slots, its
// MCALL CYCLE81 drills the HOLES2 circle, and the run reports no error or warning.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>
#include "core/message_list.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

std::string reportedMessages()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + " [" +
                   platToUtf8(n->msg.detail) + "]\n";
    return out;
}

TEST(SiemensExample, RunsCleanAndRemovesItsSlotsAndHoles)
{
    TempFolder folder;
    ASSERT_EQ(jobStartEngine(folder.folder(), false), 0);
    JobFiles files = jobExampleFiles();
    const std::wstring examples = files.mch.substr(0, files.mch.rfind(L'/') + 1);
    files.mch = examples + L"../machines/siemens.mch";
    files.nc = examples + L"siemens.nc";
    ASSERT_EQ(jobLoad(files, ExampleJob{}, jobTestFineness()), 0);
    const double before = jobStockVolume();
    ASSERT_EQ(jobRun(files.nc), 0);
    EXPECT_EQ(reportedMessages(), "");

    // three slots 10 wide, 80 long inside the stock, 2 deep; six D8 holes 10 deep to the
    // drill point (its 2.4 mm cone counts a third)
    const double slots = 3 * 10.0 * 80.0 * 2.0;
    const double holes = 6 * kPi * 16.0 * (10.0 - 2.4 + 2.4 / 3.0);
    EXPECT_NEAR(before - jobStockVolume(), slots + holes, 0.015 * (slots + holes));
}

} // namespace
