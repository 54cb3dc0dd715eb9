// A jig set up in the window is what a run collides with: a box jig under the example's
// stock added in the set-up dialogs, then a program that plunges the tool into it beside the
// stock reports the jig collision with its text.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gui_engine.h"
#include "gui_messages.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/work_setup_fixture.h"

namespace {

constexpr long kToolHitsJig = -5006;
constexpr uint32_t kJigCollision = 0x2000000;

// The texts of the jig collisions among the messages after the first `since`.
std::wstring jigCollisionTexts(long since)
{
    std::wstring texts;
    const long total = guiGetMessageTotalCount();
    for (long n = since; n <= total; ++n)
        if (const tagMessage* message = guiGetMessage(n); message && message->code == kToolHitsJig)
            texts += std::wstring(message->text) + L"\n";
    return texts;
}

TEST_F(WorkSetUp, AToolPlungedIntoTheJigSetUpInTheWindowIsReported)
{
    answerJigUnderTheStock(boxes_);
    openSetUp([](CSetWrkJigDlg& setup) {
        setup.FormClicked(CSetWrkJigDlg::kAddJig);
        setup.FormClicked(CSetWrkJigDlg::kEditItem);
        setup.OnOK();
    });
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    waitForJobEnd();
    pump();

    tagGUIPackParams checks{};
    checks.ints[0] = checks.ints[1] = static_cast<int32_t>(kJigCollision | kSimCutting);
    ASSERT_EQ(guiSetSimSetting(1, &checks, false), 0);
    const struct {
        const char* name;
        const char* program;
        bool hits;
    } cases[] = {
        // beside the stock, down to 10 below its bottom: into the jig
        {"into", "G90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y-5.\nG00 Z20.\nG01 Z-10. F500.\nG00 Z50.\nM30\n", true},
        // the same beside the jig
        {"beside", "G90 G17 G40 G80 G54\nT1 M06\nG00 X-60. Y-5.\nG00 Z20.\nG01 Z-10. F500.\nG00 Z50.\nM30\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = platToUtf8(job_.file(L"jig.nc"));
        std::ofstream(path) << c.program;
        const long before = guiGetMessageTotalCount() + 1;
        ASSERT_EQ(jobRun(platFromUtf8(path)), 0);
        const std::wstring texts = jigCollisionTexts(before);
        EXPECT_EQ(!texts.empty(), c.hits) << platToUtf8(texts);
        if (c.hits) {
            EXPECT_NE(texts.find(L"jig"), std::wstring::npos) << "in words: " << platToUtf8(texts);
        }
    }
}

} // namespace
