/*
 * Drives the FANUC controller object one macro statement at a time and checks the position it
 * returns, the variables it changes and the messages it raises. Most tests pass text through
 * run(), then look at ncStatement() for the outcome, read() for variables and newCodes() for
 * reported errors. The outcome belongs to the latest statement, so it has to be checked before the
 * next run(). Two tests build controller objects of their own instead of using the selected one.
 */
#include <cwchar>

#include "engine/macro/macro_fixture.h"
#include "macro/fanuc_cnc.h"
#include "ncdata/block_words.h"

namespace {

class FanucTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        cncSelectDefaultController();
        cnc_ = dynamic_cast<CNCFanucBase*>(cncGetClassObject());
        ASSERT_NE(cnc_, nullptr);
        cnc_->Initialise();
        cnc_->FullReset();
        // FullReset keeps the non-volatile commons, so this entry has to be emptied by hand.
        ncMacroStore().nonVolatileCommons[0] = vardats{};
    }
    // Runs one statement; returns the offset of the returned position.
    long run(const wchar_t* text, StatementValue* value = nullptr)
    {
        StatementValue local;
        // The returned pointer lies inside text, so subtracting the start gives an offset in
        // characters, not bytes.
        auto* next = static_cast<wchar_t*>(cnc_->ExecuteStatement(const_cast<wchar_t*>(text), value ? value : &local, 0));
        return static_cast<long>(next - text);
    }
    vardats read(long number)
    {
        vardats v;
        cnc_->ReadVariable(v, number);
        return v;
    }
    // Marks how far the messages have been read. Each newCodes() call moves it on, so a test calls
    // newCodes() once and drops the result to ignore earlier messages.
    int32_t seen_ = -1;
    std::vector<long> newCodes() { return messageCodesAfter(seen_); }
    CNCFanucBase* cnc_ = nullptr;
};

TEST_F(FanucTest, FactoryMakesTheKeptFanucClasses)
{
    struct Case {
        long id;
        const wchar_t* name;
    } cases[] = {{1, L"FANUC"}, {6, L"FANUCEX"}, {27, L"FANUC30"}, {31, L"FANUC15"}};
    for (const Case& c : cases) {
        auto object = cncFanucClassFactory(c.id, {});
        auto* fanuc = dynamic_cast<CNCFanucBase*>(object.get());
        ASSERT_NE(fanuc, nullptr) << c.id;
        EXPECT_EQ(fanuc->controllerName(), c.name);
    }
    EXPECT_EQ(cncFanucClassFactory(2, {}), nullptr); // runs through its hook
}

TEST_F(FanucTest, AssignmentWritesAndReturnsTheLastCharacterOfTheRightSide)
{
    StatementValue value;
    const wchar_t* text = L"#1=5 X#1";
    // Offset 3 is the 5 itself, not the space after it; X#1 is left for the caller.
    EXPECT_EQ(run(text, &value), 3);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeRan);
    EXPECT_EQ(value.flag, 1);
    EXPECT_EQ(read(1).value, 5.0);
    EXPECT_EQ(run(L"#101=#1*2+1"), 10);
    EXPECT_EQ(read(101).value, 11.0);
}

TEST_F(FanucTest, AssigningAVacantVariableMakesTheTargetVacant)
{
    run(L"#1=7");
    StatementValue value;
    // Preset to 1 so that the 0 expected below must come from the statement.
    value.flag = 1;
    run(L"#1=#2", &value);
    EXPECT_EQ(read(1).kind, 0);
    EXPECT_EQ(value.flag, 0);
}

TEST_F(FanucTest, ValueExpressionGivesItsValueAndThePositionAfterIt)
{
    run(L"#5=2.5");
    StatementValue value;
    // Unlike an assignment, a value expression returns the position past itself: offset 3 is the
    // Y, with the blank skipped.
    EXPECT_EQ(run(L"#5 Y1", &value), 3);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeValue);
    EXPECT_EQ(value.value, 2.5);
    EXPECT_EQ(run(L"XY10"), 0);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeNone);
}

TEST_F(FanucTest, WritesToReadOnlyOrUnknownVariablesAreReported)
{
    newCodes();
    for (const wchar_t* text : {L"#3011=1", L"#0=1", L"#99999=1"}) {
        StatementValue value;
        run(text, &value);
        EXPECT_EQ(value.flag, 0) << text;
        EXPECT_EQ(newCodes(), std::vector<long>{kMsgMacroWriteRefused}) << text;
    }
    // The left side is a bracketed value and no variable, so this is a syntax error and not a
    // refused write.
    run(L"[1]=2");
    EXPECT_EQ(newCodes(), std::vector<long>{kMsgMacroSyntax});
}

TEST_F(FanucTest, VariableRangesOfTheTables)
{
    // The pairs sit on the range edges: 1140 can be written and 1141 cannot, likewise 9299 and
    // 9300.
    struct Case {
        long number;
        bool writable;
    } cases[] = {{1, true},    {33, true},     {99, true},   {100, true}, {199, true}, {200, true},
                 {999, true},  {1140, true},   {1141, false}, {3000, true}, {3007, false}, {3011, false},
                 {9000, true}, {9299, true}, {9300, false}, {-1, false}};
    for (const Case& c : cases) {
        vardats v = vardatsNumber(0);
        EXPECT_EQ(cnc_->WriteVariable(v, c.number), c.writable) << c.number;
    }
    // The controller with id 6 accepts 9999, which lies beyond the 9299 limit checked above.
    auto ex = cncFanucClassFactory(6, {});
    EXPECT_TRUE(static_cast<CNCFanucBase*>(ex.get())->WriteVariable(vardatsNumber(1), 9999));
}

TEST_F(FanucTest, FullResetClearsVolatileButKeepsNonVolatileCommons)
{
    run(L"#100=1");
    run(L"#500=2");
    run(L"#1=3");
    cnc_->FullReset();
    EXPECT_EQ(read(100).kind, 0);
    EXPECT_EQ(read(1).kind, 0);
    EXPECT_EQ(read(500).value, 2.0);
    // #500 survived the reset, so its entry is emptied here to keep the value from later tests.
    ncMacroStore().nonVolatileCommons[300] = vardats{};
}

TEST_F(FanucTest, AlarmVariableRaisesOnlyForNonZeroValues)
{
    newCodes();
    run(L"#3000=0");
    EXPECT_TRUE(newCodes().empty());
    run(L"#3000=5");
    EXPECT_EQ(newCodes(), std::vector<long>{kMsgMacroAlarm});
    // The alarm number is not kept: the variable reads 0 after raising it.
    EXPECT_EQ(read(3000).value, 0.0);
    run(L"#3006=4");
    EXPECT_TRUE(newCodes().empty()); // without the machine's stop option the value stays
    EXPECT_EQ(read(3006).value, 4.0);
}

TEST_F(FanucTest, MirrorImageIsAnIntegerWordAndDateReadsAsDigits)
{
    ncMacroStore().mirrorImage = 3;
    EXPECT_EQ(read(3007).value, 3.0);
    // The date reads as year, month and day digits in one number, so a later day always gives a
    // larger value.
    EXPECT_GT(read(3011).value, 20000101.0);
}

TEST_F(FanucTest, IfConditionDecidesTheRestOfTheBlock)
{
    run(L"#1=1");
    const wchar_t* holds = L"IF[#1EQ1]GOTO100";
    // Offset 8 is the closing bracket: a true condition stops there and leaves GOTO100 as the next
    // statement.
    EXPECT_EQ(run(holds), 8);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeRan);
    const wchar_t* fails = L"IF[#1EQ2]GOTO100";
    // A false condition skips to the end of the text, so the GOTO is never reached.
    EXPECT_EQ(run(fails), static_cast<long>(std::wcslen(fails)));
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeBlockDone);
    newCodes();
    run(L"IF[1]X1");
    EXPECT_EQ(newCodes(), std::vector<long>{kMsgMacroIfWithoutGoto});
    // Only THEN is consumed, offset 3 being its N; the assignment is left for the next call.
    EXPECT_EQ(run(L"THEN#1=2"), 3);
    EXPECT_EQ(ncStatement().ncStatementOutcome, kOutcomeRan);
}

TEST_F(FanucTest, WarningTextFromTheProgramIsNeverAFormat)
{
    // Used as a format, %n and %s would access arguments that do not exist, so the text must
    // arrive unchanged.
    run(L"ENWARNING %n%s%ls");
    ASSERT_NE(msgList()->last, nullptr);
    EXPECT_EQ(msgList()->last->msg.code, kMsgMacroWarning);
    EXPECT_NE(std::wstring(msgList()->last->msg.detail).find(L"%n%s%ls"), std::wstring::npos);
}

TEST_F(FanucTest, PcodeVariablesTakePrecedenceWhileTheCustomVariableIsSet)
{
    CNCFanuc30i fanuc30;
    fanuc30.Initialise();
    // The same write to 10000 is refused here and accepted once 8570 holds 1.
    EXPECT_FALSE(fanuc30.WriteVariable(vardatsNumber(4), 10000));
    EXPECT_TRUE(fanuc30.WriteVariable(vardatsNumber(1), 8570));
    EXPECT_TRUE(fanuc30.WriteVariable(vardatsNumber(4), 10000));
    vardats v;
    EXPECT_TRUE(fanuc30.ReadVariable(v, 10000));
    EXPECT_EQ(v.value, 4.0);
}

} // namespace
