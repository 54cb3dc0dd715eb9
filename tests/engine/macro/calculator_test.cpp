// The conversational calculator in its HEIDENHAIN vocabulary: values of expressions, the
// statements that assign Q parameters, and what bad text gives.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "macro/calc_heidenhain.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"

namespace {

class CalculatorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        calcInitDialectFor(kControllerHeidenhain);
        msgRebuildFilteredList(0);
    }
    void TearDown() override
    {
        calcInitDialectFor(0);
        EngineTest::TearDown();
    }
};

TEST_F(CalculatorTest, ExpressionsEvaluateInTheHeidenhainVocabulary)
{
    struct Case {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"3+4*2", 11},           {L"10 DIV 4", 2.5},       {L"10\\4", 2},          {L"-10\\4", -2},
        {L"2^3", 8},              {L"3 LEN 4", 5},          {L"1 ANG 1", 45},       {L"SIN30", 0.5},
        {L"-2^2", 4},             {L"SGN 0", 1},            {L"SGN -3", -1},        {L"FRAC -2.5", -0.5},
        {L"INT -2.5", -3},        {L"PI*2", 6.283185307179586}, {L"(1+2)*3", 9},    {L"[1+2]*[3]", 9},
        {L"7 % 4", 3},            {L"1 EQU 1.00000000001", 1}, {L"1 NE 2", 1},      {L"2 GT 1 && 1 LT 2", 1},
        {L"0 || 0", 0},           {L"2 <= 2", 1},           {L"!0", 1},             {L"SQRT 16 + ABS -2", 6},
        {L"COS 60", 0.5},         {L"ATAN 1", 45},          {L"NEG 3", -3},         {L"SQ 3", 9},
        {L".5*4", 2},             {L"LOG 100", 2},          {L"10-4-3", 3},         {L"8/2/2", 2},
    };
    for (const Case& c : cases) {
        const tagCalcValue v = calcEvaluate(c.text);
        EXPECT_EQ(v.type, kCalcNumber) << c.text;
        EXPECT_DOUBLE_EQ(v.value, c.expected) << c.text;
    }
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
}

TEST_F(CalculatorTest, QParametersAreReadAndAssigned)
{
    calcSetVariable(2, 4);
    struct Case {
        const wchar_t* statement;
        int32_t parameter;
        double expected;
    } cases[] = {
        {L"Q1 = Q2 * 2", 1, 8},  {L"Q1=5", 1, 5},            {L"Q3 =Q1+1", 3, 6},
        {L"Q4 = Q99", 4, 0},     {L"Q5 = +10 ;comment", 5, 10}, {L"Q6 = 1 Q7 = 2", 7, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calcRunStatement(c.statement), 1) << c.statement;
        EXPECT_EQ(calcGetVariable(c.parameter), c.expected) << c.statement;
    }
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
    calcResetRun();
    EXPECT_EQ(calcGetVariable(1), 0.0) << "a run starts with every parameter 0";
}

TEST_F(CalculatorTest, DivisionByZeroAndBadStatementsReport2003)
{
    struct Case {
        const wchar_t* text;
        bool statement;
    } cases[] = {
        {L"5/0", false}, {L"5 DIV 0", false}, {L"5%0", false}, {L"5\\0", false},
        {L"Q1 5", true}, {L"Q1 =", true},     {L"Q1 = 2 3", true}, {L"Q1[SQRT -1] = 1", true},
        {L"Q1 = 1+?", true}, // a character the reader cannot take
    };
    for (const Case& c : cases) {
        msgRebuildFilteredList(0);
        if (c.statement) {
            calcRunStatement(c.text);
        } else {
            EXPECT_EQ(calcEvaluate(c.text).type, kCalcNone) << c.text;
        }
        EXPECT_EQ(allMessageCodes(), std::vector<long>{kMsgNumberWithoutAddress}) << c.text;
    }
}

TEST_F(CalculatorTest, BadTokensGiveAnEmptyValueAndTheirText)
{
    EXPECT_EQ(calcEvaluate(L"\"open").type, kCalcNone);
    EXPECT_STREQ(calcCurrentToken().text, L"String literal is not closed.");
    EXPECT_EQ(calcEvaluate(L"1 ? 2").type, kCalcNone);
    EXPECT_STREQ(calcCurrentToken().text, L"Invalid token: ?");
    EXPECT_EQ(calcEvaluate(L"").type, kCalcNone);
    EXPECT_EQ(calcEvaluate(L"(1+").type, kCalcNone);
}

TEST_F(CalculatorTest, DeepNestingIsCappedWithOneReport)
{
    const std::wstring deep = std::wstring(5000, L'(') + L"1" + std::wstring(5000, L')');
    EXPECT_EQ(calcEvaluate(deep.c_str()).type, kCalcNone);
    const std::wstring signs = std::wstring(100000, L'-') + L"1";
    EXPECT_EQ(calcEvaluate(signs.c_str()).type, kCalcNone);
    EXPECT_EQ(allMessageCodes(), (std::vector<long>{kMsgNumberWithoutAddress, kMsgNumberWithoutAddress}));
    EXPECT_EQ(calcEvaluate(L"((((1))))").value, 1.0) << "ordinary nesting is untouched";
}

TEST_F(CalculatorTest, TheStackDropsPushesWhenFullAndPopsEmptyAsNone)
{
    calcClearStack();
    for (int i = 0; i < kCalcStackSize + 5; ++i) {
        tagCalcValue v;
        v.type = kCalcNumber;
        v.value = i;
        calcPush(v);
    }
    EXPECT_EQ(calcPop().value, kCalcStackSize - 1.0);
    calcClearStack();
    EXPECT_EQ(calcPop().type, kCalcNone);
}

TEST_F(CalculatorTest, ListFunctionsUseEveryArgument)
{
    // these functions belong to another dialect's vocabulary: the evaluator is shared
    static const tagCalcKeyword keywords[] = {{L"ATAN2", kTokAtan2}, {L"BOUND", kTokBound}, {L"MAXVAL", kTokMaxval},
                                           {L"MINVAL", kTokMinval}, {L"(", kTokOpen}, {L")", kTokClose},
                                           {L",", kTokComma}, {L"-", kTokMinus}};
    static CalcDialect dialect;
    dialect.keywords = keywords;
    dialect.keywordCount = 8;
    calcRegisterDialect(99, &dialect);
    calcInitDialectFor(99);
    struct Case {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"ATAN2(1,1)", 45}, {L"BOUND(0,10,12)", 10}, {L"BOUND(0,10,-1)", 0}, {L"MAXVAL(3,7)", 7},
        {L"MINVAL(3,7)", 3}, {L"MAXVAL(4)", 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(calcEvaluate(c.text).value, c.expected) << c.text;
}

} // namespace
