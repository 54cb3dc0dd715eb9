#include <cmath>
#include <memory>

#include "engine/macro/macro_fixture.h"

namespace {

struct ValueCase {
    const wchar_t* text;
    double expected;
};

TEST_F(MacroTest, ExpressionsEvaluateWithPrecedenceFunctionsAndGroups)
{
    const ValueCase cases[] = {
        {L"-[2+3]*2", -10},     {L"2*[-3]", -6},         {L"1+2*3", 7},          {L"1+2*3*4-5", 20},
        {L"8/2/2", 2},          {L"10-4-3", 3},          {L"ATAN[1,1]", 45},     {L"ATAN[1]/[1]", 45},
        {L"ATAN[-1]/[-1]", -135}, {L"ATAN[1]", 45},      {L"ROUND[2.5]", 3},     {L"ROUND[-2.5]", -3},
        {L"FUP[-1.2]", -2},     {L"FUP[1.2]", 2},        {L"FIX[-1.7]", -1},     {L"BIN[18]", 12},
        {L"BCD[12]", 18},       {L"SIN30", 0.5},         {L"SINX[30]", 0.5},     {L"SQRT[16]+ABS[-2]", 6},
        {L"7 MOD 4", 3},        {L"-7 MOD 4", -3},       {L"6 AND 3", 2},        {L"6 OR 3", 7},
        {L"6 XOR 3", 5},        {L"[1+[2*[3+1]]]", 9},   {L"2 GT 1", 1},         {L"2 LE 1", 0},
        {L"#1", 5},             {L"#[#1-3]", 7},         {L"#1*#2", 35},         {L"ACOS[0]", 90},
    };
    MapController::values = {{1, 5}, {2, 7}};
    for (const ValueCase& c : cases) {
        const tagMacroEvalResult r = eval(c.text);
        EXPECT_EQ(r.errorCode, 0) << c.text;
        EXPECT_EQ(r.complete, 1) << c.text;
        EXPECT_NEAR(r.value, c.expected, 1e-9) << c.text;
    }
}

TEST_F(MacroTest, RoundUsesTheGivenUnit)
{
    EXPECT_NEAR(eval(L"ROUND[1.2346]", 0.001).value, 1.235, 1e-9);
    EXPECT_NEAR(eval(L"ROUND[-1.2344]", 0.001).value, -1.234, 1e-9);
}

// One message for each failed statement, from the step that failed.
TEST_F(MacroTest, SyntaxErrorsGiveTheirCodesAndMessages)
{
    struct Case {
        const wchar_t* text;
        int32_t error;
        std::vector<long> messages;
    } cases[] = {
        {L"2*-3", -8, {kMsgMacroSyntax}},
        {L"2 3", -2, {kMsgMacroSyntax}},
        {L"-", -1, {kMsgMacroSyntax}},
        {L"*2", -14, {kMsgMacroSyntax}},
        {L"[1", -1, {kMsgMacroBracket}},
        {L"1]", -1, {kMsgMacroBracket}},
        {L"1/0", kMacroOperationFailed, {kMsgMacroDivideByZero}},
        {L"1/#9", kMacroOperationFailed, {kMsgMacroDivideByZero}},
        {L"1 EQ 1 EQ 1", -1, {kMsgMacroSyntax}},
        {L"EQ 1", -1, {kMsgMacroSyntax}},
        {L"SIN-3", kMacroOperationFailed, {kMsgMacroFunctionArgument}},
        {L"ATAN[1,2,3]", -2, {kMsgMacroSyntax}}, // the group fails before the function
        {L"ATAN5", kMacroOperationFailed, {kMsgMacroAtanForm}},
    };
    messageCodes();
    for (const Case& c : cases) {
        const tagMacroEvalResult r = eval(c.text);
        EXPECT_EQ(r.errorCode, c.error) << c.text;
        EXPECT_EQ(messageCodes(), c.messages) << c.text;
    }
}

// Overflow and functions outside their domain fail like an operation that cannot be done,
// and the message says which function and why.
TEST_F(MacroTest, NonFiniteResultsFailTheirGroupWithTheCause)
{
    const struct {
        const wchar_t* text;
        const wchar_t* detail;
    } cases[] = {
        {L"EXP[1000]", L"EXP of 1000: its result is too large"},
        {L"ACOS[2]", L"ACOS of 2: it takes values from -1 to 1 only"},
        {L"ASIN[-1.5]", L"ASIN of -1.5: it takes values from -1 to 1 only"},
        {L"LN[0]", L"LN of 0: it takes values above 0 only"},
        {L"EXP[700]*EXP[700]", L"the result is too large to be a number"},
    };
    for (const auto& c : cases) {
        messageCodes();
        const tagMacroEvalResult r = eval(c.text);
        EXPECT_EQ(r.errorCode, kMacroOperationFailed) << c.text;
        EXPECT_EQ(messageCodes(), std::vector<long>{kMsgMacroSyntax}) << c.text;
        EXPECT_EQ(std::wstring(msgList()->last->msg.detail), c.detail) << c.text;
    }
}

TEST_F(MacroTest, SqrtOfNegativeReportsAndGivesZero)
{
    messageCodes();
    const tagMacroEvalResult r = eval(L"SQRT[-4]");
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(messageCodes(), std::vector<long>{kMsgMacroSqrtNegative});
}

TEST_F(MacroTest, ScanStopsWhereTheExpressionEnds)
{
    struct Case {
        const wchar_t* text;
        size_t consumed;
        double value;
    } cases[] = {
        {L"#1#2", 2, 5},        // a second variable right after a value starts the next word
        {L"#1Y#2", 2, 5},       // a name that is no keyword ends the expression
        {L"1+2\n3", 3, 3},      // end of block
        {L"[1+2]#1", 5, 3},
    };
    MapController::values = {{1, 5}};
    for (const Case& c : cases) {
        const tagMacroEvalResult r = eval(c.text);
        EXPECT_EQ(static_cast<size_t>(r.endOfText - c.text), c.consumed) << c.text;
        EXPECT_NEAR(r.value, c.value, 1e-12) << c.text;
    }
}

TEST_F(MacroTest, EmptyTextIsZeroAndIncomplete)
{
    const tagMacroEvalResult r = eval(L"");
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_EQ(r.complete, 0);
}

TEST_F(MacroTest, VacantSidesCompareOnlyAsSingleVariables)
{
    struct Case {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L"#1 EQ #2", 1}, {L"#1 NE #2", 0}, {L"#1 EQ 0", 0}, {L"#1+1 EQ #2", 0},
        {L"#1 NE 0", 1},  {L"#3 EQ 4", 1},  {L"#3 NE #1", 1},
    };
    MapController::values = {{3, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.text).value, c.expected) << c.text;
}

TEST_F(MacroTest, ResultReportsVariablesAndOperations)
{
    MapController::values = {{7, 2}};
    tagMacroEvalResult r = eval(L"#7");
    EXPECT_EQ(r.variableNumber, 7);
    EXPECT_EQ(r.lastVariableRead, 7);
    EXPECT_EQ(r.integerForm, 0);
    r = eval(L"-#7+SIN[0]*3");
    EXPECT_EQ(r.variableNumber, -1);
    EXPECT_EQ(r.operationCount, 4);
    EXPECT_EQ(eval(L"12").integerForm, 1);
    EXPECT_EQ(eval(L"12.").integerForm, 0);
}

TEST_F(MacroTest, AtanRangeOptionKeepsAnglesPositive)
{
    macroDialectSlots().atanPositive = true;
    EXPECT_NEAR(eval(L"ATAN[-1]/[-1]").value, 225, 1e-9);
}

TEST_F(MacroTest, OverlongExpressionStopsWithAnError)
{
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"1+";
    text += L"1";
    EXPECT_NE(eval(text).errorCode, 0);
}

TEST_F(MacroTest, StatementKeywordsMatchByPrefixInTableOrder)
{
    struct Case {
        const wchar_t* text;
        int32_t code;
    } cases[] = {{L"WHILE[#1LT3]", kStmtWhile}, {L"IF[1]", kStmtIf}, {L"END1", kStmtEnd},
                 {L"DO1", kStmtDo},            {L"GOTO10", kStmtGoto}, {L"ENTOOLSET", kStmtEntoolset},
                 {L"ENTOOL", kStmtEntool}};
    for (const Case& c : cases) {
        const MacroKeywordRow* row = macroFindKeyword(c.text);
        ASSERT_NE(row, nullptr) << c.text;
        EXPECT_EQ(row->code, c.code) << c.text;
    }
    EXPECT_EQ(macroFindKeyword(L"X10"), nullptr);
}

TEST_F(MacroTest, TwoDecimalPointsAreReportedOnlyWhileTheCheckIsOn)
{
    for (const bool checkOn : {false, true}) {
        tagGUIPackParams params{};
        params.flags[8] = checkOn ? 1 : 0; // switch 9
        guiSetTempEnvSetting(&params);
        messageCodes();
        const tagMacroEvalResult r = eval(L"1.2.3+1");
        EXPECT_NEAR(r.value, 2.2, 1e-12) << checkOn; // the value stays as read
        EXPECT_EQ(messageCodes(), checkOn ? std::vector<long>{-2007} : std::vector<long>{}) << checkOn;
        EXPECT_EQ(eval(L"1.5+1").value, 2.5);
        EXPECT_TRUE(messageCodes().empty());
    }
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

} // namespace
