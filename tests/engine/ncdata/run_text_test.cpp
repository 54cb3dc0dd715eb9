// End to end through the run driver: the interpreter executes the program text as the
// store holds it, edits included, and only the program that was loaded last.
#include "engine/ncdata/parser_fixture.h"

#include "core/engine_state.h"
#include "gui_engine.h"
#include "nc_data.h"
#include "plat_text.h"

#include <cstdio>
#include <unistd.h>

namespace {

class RunText : public ParserFixture {
protected:
    void SetUp() override
    {
        ParserFixture::SetUp();
        savedDefinitionState_ = engState().definitionLoadSerial;
        engState().definitionLoadSerial = 100; // a definition is loaded: runs are allowed
        CNcDataManager::GetInstance().Initialize();
    }
    void TearDown() override
    {
        engState().definitionLoadSerial = savedDefinitionState_;
        CNcDataManager::GetInstance().Initialize();
        ParserFixture::TearDown();
    }
    static Ran RunOneBlock()
    {
        Log().clear();
        blockexec();
        return Log();
    }
    int32_t savedDefinitionState_ = 0;
};

} // namespace

TEST_F(RunText, TheRunExecutesTheEditedTextOfTheLastLoadedProgram)
{
    CNcDataManager& store = CNcDataManager::GetInstance();
    store.InsertData(0, -1);
    store.InsertData(1, -1);
    for (const wchar_t* line : {L"G01 X1", L"G01 X2"})
        store.InsertLine(0, 0, store.GetLineCount(0, 0) - 1, line);
    // the empty program of channel 1 was loaded last; load channel 0's own text again by
    // saving and loading it, as a user opens a file
    const std::wstring path = L"/tmp/run_text_test_" + std::to_wstring(::getpid()) + L".nc";
    ASSERT_EQ(store.Save(0, 0, path.c_str()), 0);
    ASSERT_EQ(store.Load(0, 0, path.c_str(), 0, 0), 0);
    std::remove(platToUtf8(path).c_str());

    store.SetLineText(0, 0, 0, L"G01 X7");
    EXPECT_EQ(RunOneBlock(), (Ran{L"X7", L"G1"}));
    store.InsertLine(1, 0, 0, L"G00 Z50"); // another channel's program is not the run text
    EXPECT_EQ(RunOneBlock(), (Ran{L"X2", L"G1"}));
}
