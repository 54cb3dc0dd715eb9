// The batch result file: numbered lines of the run's error messages beside the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/message_defs.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "engine/core/engine_fixture.h"
#include "gui_work.h"
#include "work/batch_result.h"

namespace {

class BatchResult : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        program_ = tempFolder_ + L"part.nc";
        result_ = tempFolder_ + L"part.res";
        files_.push_back(result_);
        pathSetName(kPathNcProgram, 0, program_.c_str(), kPathSetPath);
        guiBatchSetVandorDEBCom(L"res", L"NO ERRORS", L"sec");
        error_ = firstErrorCode();
        ASSERT_NE(error_, 0);
    }
    void TearDown() override
    {
        guiBatchCutVandorDEBCom(0);
        msgBatchHook() = nullptr;
        EngineTest::TearDown();
    }
    static long firstErrorCode()
    {
        for (long code = -2000; code > -4000; --code)
            if (const MessageDefinition* row = msgFindDefinition(code); row && (row->attr & kAttrError))
                return code;
        return 0;
    }
    std::string resultText()
    {
        std::ifstream in(std::string(result_.begin(), result_.end()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void reportErrors(int count)
    {
        for (int i = 0; i < count; ++i)
            msgReport(error_, 0, 0, kMsgNoBlockPosition);
    }
    std::wstring program_, result_;
    long error_ = 0;
};

TEST_F(BatchResult, ErrorsBecomeNumberedLines)
{
    guiBatchCutVandorDEBCom(1);
    EXPECT_EQ(std::wstring(batchResultSecondPath()), tempFolder_ + L"part.sec");
    msgReport(0, 0, 0, 0, L"a plain message is not an error");
    reportErrors(3);
    guiBatchCutVandorDEBCom(0);
    EXPECT_STREQ(batchResultSecondPath(), L"");
    const std::string text = resultText();
    std::istringstream lines(text);
    std::string line;
    for (const char* number : {"  1 ", "  2 ", "  3 "}) {
        ASSERT_TRUE(std::getline(lines, line)) << text;
        EXPECT_EQ(line.rfind(number, 0), 0u) << line;
    }
    EXPECT_FALSE(std::getline(lines, line)) << text;
}

TEST_F(BatchResult, RunWithoutErrorsLeavesTheDefaultText)
{
    guiBatchCutVandorDEBCom(1);
    guiBatchCutVandorDEBCom(0);
    EXPECT_EQ(resultText(), "NO ERRORS");
}

TEST_F(BatchResult, SwitchingOnTwiceStartsANewFile)
{
    guiBatchCutVandorDEBCom(1);
    reportErrors(2);
    guiBatchCutVandorDEBCom(1);
    reportErrors(1);
    guiBatchCutVandorDEBCom(0);
    const std::string text = resultText();
    EXPECT_EQ(text.rfind("  1 ", 0), 0u) << text;
    EXPECT_EQ(text.find("  2 "), std::string::npos) << text;
    reportErrors(1); // closed: nothing more is written
    EXPECT_EQ(resultText(), text);
}

} // namespace
