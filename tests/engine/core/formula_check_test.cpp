#include "engine/core/engine_fixture.h"
#include "session/formula_check.h"

namespace {

Formula formula(std::vector<std::wstring> tokens, bool optional = false) { return {optional, std::move(tokens)}; }

TEST(FormulaCheck, TokensMatchTheWordsOfABlock)
{
    struct Case {
        std::vector<std::wstring> tokens;
        std::wstring block;
        int result;
    };
    const Case cases[] = {
        {{L"%"}, L"%", kFormulaMatch},
        {{L"On4"}, L"O1234", kFormulaMatch},
        {{L"On4"}, L"O12345", kFormulaMismatch},
        {{L"On4"}, L"P1234", kFormulaMismatch},
        {{L"G01"}, L"G01", kFormulaMatch},
        {{L"G01"}, L"G1", kFormulaMatch},
        {{L"G01"}, L"G10", kFormulaMismatch},
        {{L"G90"}, L"G90G54", kFormulaMatch},
        {{L"notG91"}, L"G90", kFormulaMatch},
        {{L"notG91"}, L"G91", kFormulaMismatch},
        {{L"notG01"}, L"G1", kFormulaMismatch},
        {{L"G&90=91"}, L"G91", kFormulaMatch},
        {{L"G&90=91"}, L"G911", kFormulaMismatch},
        {{L"Tn4$1", L"Dn4$2", L"?$1==$2"}, L"T12 D12 X0", kFormulaMatch},
        {{L"Tn4$1", L"Dn4$2", L"?$1==$2"}, L"T12 D13 X0", kFormulaMismatch},
        {{L"Tn4$1", L"Dn4$2", L"?$1!=$2"}, L"T12 D13 X0", kFormulaMatch},
        {{L"Tn4$1", L":$1->$2", L"?$1==$2"}, L"T7", kFormulaMatch}, // words repeat at the end
        {{L"Q"}, L"Q1", kFormulaError},
        {{L"Tn"}, L"T1", kFormulaError},
        {{L"?$1=$2"}, L"T1", kFormulaError},
        {{L"Gx1"}, L"G1", kFormulaError},
    };
    for (const Case& c : cases) {
        FormulaVariables vars{};
        EXPECT_EQ(prgCheckFormula(formula(c.tokens), c.block, vars), c.result) << c.block << " " << c.tokens[0];
    }
}

class FormulaProgramTest : public EngineTest {
protected:
    // Codes of the messages the check reported.
    std::vector<int32_t> reported()
    {
        std::vector<int32_t> codes;
        for (long i = 0; guiGetMessage(i); ++i)
            codes.push_back(guiGetMessage(i)->code);
        return codes;
    }
};

TEST_F(FormulaProgramTest, HeaderFormulasCheckTheFirstBlocks)
{
    FormulaSettings formulas;
    formulas.header = {formula({L"%"}), formula({L"On4"})};
    loadProgram("%\nO1234 (part)\nG00X0\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{9400});
    guiResetMessage(0);
    loadProgram("%\nO12345\nG00X0\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{-3901});
    EXPECT_STREQ(guiGetMessage(0)->detail, L"O12345");
}

TEST_F(FormulaProgramTest, AnOptionalFormulaPassesItsBlockToTheNext)
{
    FormulaSettings formulas;
    formulas.header = {formula({L"%"}), formula({L"On4"}, true), formula({L"G90"})};
    loadProgram("%\nG90\nG00X0\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{9400});
}

TEST_F(FormulaProgramTest, FooterFormulasCountBackFromTheClosingPercentLine)
{
    FormulaSettings formulas;
    formulas.footer = {formula({L"%"}), formula({L"M30"})};
    loadProgram("%\nO1\nG00X0\nM30\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{9400});
    guiResetMessage(0);
    loadProgram("%\nO1\nM30\nG00X0\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{-3901});
    EXPECT_STREQ(guiGetMessage(0)->detail, L"G00X0");
}

TEST_F(FormulaProgramTest, EveryProgramOfTheTextIsChecked)
{
    FormulaSettings formulas;
    formulas.header = {formula({L"%"}), formula({L"On4"})};
    loadProgram("%\nO1\n%\n%\nO123456\n%\n");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{-3901});
    guiResetMessage(0);
    formulas.header = {formula({L"Q"})};
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{-3900});
}

TEST_F(FormulaProgramTest, AnIncompleteLastProgramEndsTheCheck)
{
    FormulaSettings formulas;
    formulas.header = {formula({L"%"})};
    loadProgram("%\nO1\nG00X0");
    prgCheckFormulas(formulas);
    EXPECT_EQ(reported(), std::vector<int32_t>{9400});
}

} // namespace
