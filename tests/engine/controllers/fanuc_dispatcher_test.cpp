#include <cwchar>

#include "engine/controllers/fanuc_hook_fixture.h"
#include "ncdata/block_words.h"

namespace {

// With the hook preferred, the hook serves every request through the same statement code.
class FanucDispatcherTest : public FanucHookTest {
protected:
    void SetUp() override
    {
        FanucHookTest::SetUp();
        cncInitialise();
        cncFullReset();
    }
};

TEST_F(FanucDispatcherTest, StatementsAndReadsRunThroughTheHook)
{
    EXPECT_EQ(cncGetClassObject(), nullptr);
    wchar_t text[] = L"#1=[2+3]*2 X1";
    StatementValue value;
    auto* next = static_cast<wchar_t*>(cncExecuteStatement(text, &value, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next - text, 9); // pointer-sized result: the position survives the hook
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeRan);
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

namespace {

int g_released = 0;
void countRelease(void*) { ++g_released; }

// The number after an address letter, through the wrapper, with the hook serving and with
// the class serving: one implementation answers both.
class AddressNumberTest : public FanucDispatcherTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FanucDispatcherTest::SetUp();
        if (!GetParam()) {
            cncSelection().preferHook = false;
            cncSelectController(0, {});
            cncInitialise();
        }
    }
};

TEST_P(AddressNumberTest, ReadsTheNumberOnlyAfterALetterThatStartsAWord)
{
    EXPECT_EQ(cncGetClassObject() == nullptr, GetParam());
    struct Case {
        const wchar_t* text;
        size_t letterAt;
        double expected;
    };
    const Case cases[] = {
        {L" O1234", 1, 1234.0},
        {L"\nO-12.5", 1, -12.5},
        {L"/O+7", 1, 7.0},
        {L"GOTO12", 2, kNotSet},  // the letter ends a word: nothing is read
        {L" OABC", 1, kNotSet},   // a name, not a number
        {L"1O8", 1, 8.0},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        cncAddressNumericText(text.data() + c.letterAt);
        EXPECT_EQ(cncSelection().ncAddressNumber, c.expected) << "text " << platToUtf8(c.text);
    }
}

TEST_P(AddressNumberTest, TheLatheCycleCellStaysAndEmptiesOnResets)
{
    const long first = cncGetLatheCycle();
    ASSERT_NE(first, 0);
    EXPECT_EQ(cncGetLatheCycle(), first);
    void** cell = reinterpret_cast<void**>(first);
    EXPECT_EQ(*cell, nullptr);
    cncSetLatheCycleRelease(countRelease);
    static int cycle = 0;
    g_released = 0;
    *cell = &cycle; // a contour cycle created its object
    cncReset();
    EXPECT_EQ(g_released, 1);
    EXPECT_EQ(*cell, nullptr);
    cncReset(); // nothing left to release
    EXPECT_EQ(g_released, 1);
    *cell = &cycle;
    cncFullReset();
    EXPECT_EQ(g_released, 2);
    EXPECT_EQ(*cell, nullptr);
    *cell = &cycle;
    cncSelectController(0, {}); // a new selection replaces the controller object
    EXPECT_EQ(g_released, GetParam() ? 2 : 3) << "the class object releases its cycle when it goes";
    cncSetLatheCycleRelease(nullptr);
}

INSTANTIATE_TEST_SUITE_P(HookAndClass, AddressNumberTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Hook" : "Class"; });

} // namespace
