// The expression calculator: a formula in one variable built key by key, shown with its
// value for a test value of the variable. Only keys that keep the formula well formed at
// its end are taken, and the multiplication a person would leave out is put in (2 then X
// gives 2*X). OK is offered while the formula is empty or has a value.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "form_dialog.h"
#include "tx_expression.h"

class CCalculator;

// The calculator's formula box: it takes keys, not edits. What the user typed at its end goes
// through the calculator's rules character by character, a shorter text is that many
// Backspaces, an empty one is Delete; the box then shows the calculator's formula again.
class CExpressionEdit {
public:
    explicit CExpressionEdit(CCalculator& calculator) : m_pCalculator(&calculator) {}
    void Typed(const std::wstring& text);

private:
    CCalculator* m_pCalculator;
};

class CCalculator : public TxDynamic<CCalculator, CTxFormDialog, "CCalculator"> {
public:
    static constexpr UINT IDD = 771;
    static constexpr UINT kVariable = 2544, kExpression = 2529, kTestValue = 1842, kLetter = 1094, kResult = 2550,
                          kDigit0 = 2530, kPlus = 2540, kMinus = 2541, kTimes = 2542, kDivide = 2543, kOpen = 2545,
                          kClose = 2546, kBack = 2547, kClear = 2548, kPoint = 2549, kAccept = 2551;
    // Character classes: other, digit or point, operator, (, ), the variable.
    enum CharClass { kOther, kNumber, kOperator, kOpenParen, kCloseParen, kVariableClass };

    CCalculator(std::wstring title, std::wstring expression, CWnd* parent = nullptr);

    // Before the run: the variable's letter, what it stands for, and whole-number results.
    void SetVariable(wchar_t letter) { m_letter = letter; }
    void SetLabel(std::wstring label) { m_label = std::move(label); }
    void SetIntegerMode(bool on) { m_integer = on; }

    BOOL OnInitDialog() override;
    void OnButton(UINT id) override;
    void FormTyped(UINT id, const std::wstring& text) override;
    // The form's own OK button can be disabled: it stands in for the dialog's.
    bool FormButtonShown(UINT id) override { return id != IDOK; }
    // The variable's button is captioned by the letter and what it stands for.
    std::vector<TxFormEntry> FormEntries() const override;
    // Refused while the formula has no value.
    void OnOK() override;
    bool CanAccept() const { return m_canAccept; }

    // The keys of the formula: a character by the rules, the last one removed, all cleared.
    void Enter(wchar_t c);
    void RemoveLast();
    void Clear();

    // After OK: the formula, empty or one with a value for the test value.
    const std::wstring& Expression() const { return m_expression; }
    CharClass ClassOf(wchar_t c) const;

private:
    void Show(const std::wstring& text);
    std::wstring Format(double value, bool integer) const;

    CharClass m_last = kOther;
    bool m_integer = false;
    bool m_canAccept = true;
    wchar_t m_letter = L'X';
    double m_testValue = 100.0;
    std::wstring m_title, m_label, m_expression;
    std::unique_ptr<CTxExpression> m_parsed;
    CExpressionEdit m_expressionEdit{*this};
};
