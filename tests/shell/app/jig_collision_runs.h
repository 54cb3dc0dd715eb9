// Programs run against the jigs and chucks of a set-up: each case's program is written to a
// file and run with the jig collision check on; the case says whether the tool, its holder or
// an attachment meets a jig or chuck, which is then reported in words.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_messages.h"
#include "integration/job_session.h"
#include "plat_text.h"

struct JigCollisionCase {
    const char* name;
    const char* program;
    bool hits;
    std::vector<std::wstring> says{}; // texts the hits must include
};

// The texts of the jig and chuck collisions among the messages after the first `since`.
inline std::wstring jigCollisionTexts(long since)
{
    constexpr long kToolHitsJig = -5006, kAttachmentHitsJig = -5008;
    std::wstring texts;
    const long total = guiGetMessageTotalCount();
    for (long n = since; n < total; ++n) // display numbers count from 0
        if (const tagMessage* message = guiGetMessage(n);
            message && message->code <= kToolHitsJig && message->code >= kAttachmentHitsJig)
            texts += std::wstring(message->text) + L"\n";
    return texts;
}

inline void expectJigCollisions(const std::string& programPath, std::span<const JigCollisionCase> cases)
{
    constexpr uint32_t kJigCollision = 0x2000000;
    tagGUIPackParams checks{};
    checks.ints[0] = checks.ints[1] = static_cast<int32_t>(kJigCollision | kSimCutting);
    ASSERT_EQ(guiSetSimSetting(1, &checks, false), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(programPath) << c.program;
        guiResetMessage(0); // a message the list already holds is not reported again
        const long before = guiGetMessageTotalCount();
        ASSERT_EQ(jobRun(platFromUtf8(programPath)), 0);
        const std::wstring texts = jigCollisionTexts(before);
        EXPECT_EQ(!texts.empty(), c.hits) << platToUtf8(texts);
        if (c.hits) {
            EXPECT_NE(texts.find(L"jig or chuck"), std::wstring::npos) << "in words: " << platToUtf8(texts);
            for (const std::wstring& text : c.says)
                EXPECT_NE(texts.find(text), std::wstring::npos) << platToUtf8(text) << " in " << platToUtf8(texts);
        }
    }
}
