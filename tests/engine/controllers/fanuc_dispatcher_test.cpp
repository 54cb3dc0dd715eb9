#include <cwchar>

#include "block_words.h"
#include "cnc_controller.h"
#include "engine_fixture.h"
#include "fanuc_cnc.h"
#include "fanuc_dispatcher.h"

namespace {

// With the hook preferred, the hook serves every request through the same statement code.
class FanucDispatcherTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        saved_ = cncControllerTable();
        cncControllerTable() = {{1, L"FANUC_CNC", hookFanucCnc}};
        cncSelection().preferHook = true;
        cncSelectController(0, {});
        cncInitialise();
        cncFullReset();
    }
    void TearDown() override
    {
        cncSelection().preferHook = false;
        cncControllerTable() = saved_;
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    std::vector<ControllerRow> saved_;
};

TEST_F(FanucDispatcherTest, StatementsAndReadsRunThroughTheHook)
{
    EXPECT_EQ(cncGetClassObject(), nullptr);
    wchar_t text[] = L"#1=[2+3]*2 X1";
    StatementValue value;
    auto* next = static_cast<wchar_t*>(cncExecuteStatement(text, &value, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next - text, 9); // pointer-sized result: the position survives the hook
    EXPECT_EQ(ncStatement().result, kOutcomeRan);
    vardats v;
    cncReadVariable(&v, 1);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.value, 10.0);
    cncFullReset();
    cncReadVariable(&v, 1);
    EXPECT_EQ(v.kind, 0);
}

TEST_F(FanucDispatcherTest, UnknownRequestsAreAcceptedAndIgnored)
{
    for (long request : {6027L, 6063L, 6073L, 7016L})
        EXPECT_EQ(hookFanucCnc(request, nullptr, nullptr, 0, nullptr, nullptr, 0), 0);
}

} // namespace
