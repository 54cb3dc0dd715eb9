// The expression calculator played headless: key sequences worked out by hand, the value
// shown for the test value, and when OK is offered.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modal_host.h"
#include "plat_text.h"
#include "textinput/calculator_dlg.h"

namespace {

using C = CCalculator;

// Each test drives the dialog through run: a responder registered for the dialog's id plays the
// steps while DoModal is running, so most expectations sit inside the lambdas and only the
// accepted formula comes out.
class Calculator : public ::testing::Test {
protected:
    // The backend is handed over by pointer to a member. TearDown runs before the fixture is
    // destroyed, so the pointer is cleared while backend_ still exists.
    void SetUp() override { AfxSetBackend(&backend_); }
    void TearDown() override { AfxSetBackend(nullptr); }
    // The dialog as the format editor opens it, played by steps and then OK; the formula it
    // gives, none when OK was refused.
    std::wstring run(const std::wstring& start, bool integer, const std::function<void(C&)>& steps)
    {
        // steps is captured by reference, which holds because the dialog is played inside the
        // DoModal call below, before run returns.
        backend_.AddResponder(C::IDD, [&](CDialogEx& dialog) {
            auto& calc = dynamic_cast<C&>(dialog);
            steps(calc);
            // OK is clicked whether or not it is enabled; CanAccept then decides which result the
            // responder reports.
            calc.FormClicked(C::kAccept);
            if (calc.CanAccept())
                return IDOK;
            calc.OnCancel();
            return IDCANCEL;
        });
        // The start formula, letter, label and mode are all set before DoModal, so the steps
        // already see them on the controls, as in "X : value read".
        C calc(L"Conversion formula", start);
        calc.SetVariable(L'X');
        calc.SetLabel(L"value read");
        calc.SetIntegerMode(integer);
        // An accepted empty formula and a refused one both come back as an empty string; a test
        // that must tell them apart checks kAccept inside its steps.
        return calc.DoModal() == IDOK ? calc.Expression() : std::wstring();
    }
    static void press(C& calc, const std::wstring& keys)
    {
        // One key at a time, so each key is judged against the formula the previous ones left: 2,
        // X, +, - gives 2, 2*X, 2*X+, 2*X-.
        for (wchar_t key : keys)
            calc.Enter(key);
    }
    HeadlessBackend backend_;
};

TEST_F(Calculator, KeysFollowTheRulesAndTheValueFollowsTheFormula)
{
    struct Case {
        const wchar_t* keys;
        const wchar_t* formula;
        // Expected state of the OK button, and also whether run returns the formula or an empty
        // string.
        bool ok;
        const wchar_t* result;
        // Whole-number results: X/3 at 100 shows 33 here and 33.3333 otherwise.
        bool integer = false;
        // Null keeps the dialog's own 100.0. The rows for 5/X set it: 0 leaves no result, 2.5
        // gives 2.0.
        const wchar_t* testValue = nullptr;
    } cases[] = {
        {L"2X+-", L"2*X-", true, L"200.0"}, // an empty right operand counts as 0
        {L"2X+-3", L"2*X-3", true, L"197.0"},
        {L")", L"", true, L"100.0"},
        {L"+", L"", true, L"100.0"},
        {L"-", L"-", true, L"0.0"},
        {L"-5", L"-5", true, L"-5.0"},
        {L"X(", L"X*(", false, L""},
        {L"X(2)", L"X*(2)", true, L"200.0"},
        {L"2(", L"2*(", false, L""},
        {L"(+", L"(", false, L""},
        {L"(-1)", L"(-1)", true, L"-1.0"},
        {L"(1)2", L"(1)*2", true, L"2.0"},
        {L"(1)(2)", L"(1)*(2)", true, L"2.0"},
        {L"X2", L"X*2", true, L"200.0"},
        {L"XX", L"X*X", true, L"10000.0"},
        {L"2*/4", L"2/4", true, L"0.5"},
        {L"2+)", L"2+", true, L"2.0"},
        {L"(2+3))", L"(2+3))", false, L""}, // parentheses are not counted while typing
        {L"X/0", L"X/0", false, L""},
        {L"5/X", L"5/X", false, L"", false, L"0"},
        {L"5/X", L"5/X", true, L"2.0", false, L"2.5"},
        {L"X/3", L"X/3", true, L"33", true},
        {L"X/3", L"X/3", true, L"33.3333"},
        {L"a X", L"X", true, L"100.0"}, // keys of no class are not taken
    };
    for (const Case& c : cases) {
        // The expectations are shared by all rows, so the trace names the keys of the row that
        // failed.
        SCOPED_TRACE(platToUtf8(c.keys));
        const std::wstring formula = run(L"", c.integer, [&](C& calc) {
            EXPECT_EQ(calc.Control(C::kTestValue).text, L"100.0");
            // Typed before the keys, so the result compared below is worked out with this value.
            if (c.testValue)
                calc.FormTyped(C::kTestValue, c.testValue);
            press(calc, c.keys);
            EXPECT_EQ(calc.Control(C::kExpression).text, c.formula);
            EXPECT_EQ(calc.Control(C::kAccept).enabled, c.ok);
            EXPECT_EQ(calc.Control(C::kResult).text, c.result);
        });
        EXPECT_EQ(formula, c.ok ? std::wstring(c.formula) : L"") << "a formula without a value is not taken";
    }
}

TEST_F(Calculator, ButtonsBackAndClearEditTheFormula)
{
    // The returned formula is ignored; everything is checked while the dialog is open.
    run(L"X*2", false, [](C& calc) {
        EXPECT_EQ(calc.Control(C::kResult).text, L"200.0") << "the formula given is shown at once";
        EXPECT_EQ(calc.Control(C::kVariable).text, L"X : value read");
        EXPECT_EQ(calc.Control(C::kLetter).text, L"X");
        // Digit buttons have consecutive ids from kDigit0, so this is 5. It extends the number 2
        // to 25; no * is put between digits.
        calc.FormClicked(C::kDigit0 + 5);
        EXPECT_EQ(calc.Expression(), L"X*25") << "the class of the formula's end was taken from it";
        // Two steps back: X*25, X*2, X*.
        calc.FormClicked(C::kBack);
        calc.FormClicked(C::kBack);
        EXPECT_EQ(calc.Expression(), L"X*");
        calc.FormClicked(C::kMinus);
        EXPECT_EQ(calc.Expression(), L"X-") << "after Back the end is an operator again";
        // The letter follows an operator and is simply added, X-X; the parenthesis follows the
        // letter and gets a * first, X-X*(.
        calc.FormClicked(C::kVariable);
        calc.FormClicked(C::kOpen);
        EXPECT_EQ(calc.Expression(), L"X-X*(");
        calc.FormClicked(C::kClear);
        EXPECT_EQ(calc.Expression(), L"");
        // With no formula the result is the test value itself.
        EXPECT_EQ(calc.Control(C::kResult).text, L"100.0");
        calc.FormClicked(C::kDigit0 + 7);
        calc.FormClicked(C::kBack);
        EXPECT_EQ(calc.Expression(), L"") << "removing the only character empties the formula";
        EXPECT_EQ(calc.Control(C::kResult).text, L"100.0");
        EXPECT_TRUE(calc.Control(C::kAccept).enabled);
    });
}

TEST_F(Calculator, TypingIntoTheBoxGoesThroughTheSameRules)
{
    const std::wstring formula = run(L"", false, [](C& calc) {
        // FormTyped passes the whole new text of the box, not one key.
        calc.FormTyped(C::kExpression, L"2X");
        EXPECT_EQ(calc.Control(C::kExpression).text, L"2*X");
        // The text begins with the current 2*X, so only ++1 is new; the second + replaces the
        // first.
        calc.FormTyped(C::kExpression, L"2*X++1");
        EXPECT_EQ(calc.Expression(), L"2*X+1");
        // Two characters fewer than 2*X+1 and the same beginning.
        calc.FormTyped(C::kExpression, L"2*X");
        EXPECT_EQ(calc.Expression(), L"2*X") << "a shorter text is that many Backspaces";
        calc.FormTyped(C::kExpression, L"9*X");
        EXPECT_EQ(calc.Expression(), L"2*X") << "the caret cannot move: other edits are refused";
        calc.FormTyped(C::kExpression, L"");
        EXPECT_EQ(calc.Expression(), L"");
        // Left in place for the OK that run clicks after the steps.
        calc.FormTyped(C::kExpression, L"X/4");
    });
    EXPECT_EQ(formula, L"X/4");
}

} // namespace
