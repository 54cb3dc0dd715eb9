// The expression calculator as a form: the formula, its value for the test value, and the
// keys that build it.
#include "textinput/calculator_dlg.h"

#include <cmath>
#include <cwchar>

#include "string_table.h"
#include "tx_format.h"

namespace {

using C = CCalculator;
constexpr UINT kTextResult = 27520, kTextTestValue = 27521, kTextFormula = 27522, kTextOk = 27523;
// The keys' captions: the digits from kTextDigit0 on, then the other keys.
constexpr UINT kTextDigit0 = 27560, kTextPlus = 27570, kTextMinus = 27571, kTextTimes = 27572, kTextDivide = 27573,
               kTextOpen = 27574, kTextClose = 27575, kTextPoint = 27576, kTextBack = 27577, kTextClear = 27578;

#include "textinput/calculator_dlg.txres.inc"

// The order must match the button ids from kPlus to kDivide, because OnButton uses id - kPlus as
// the index: 2542 - 2540 = 2 gives the asterisk.
constexpr wchar_t kOperators[] = L"+-*/";

} // namespace

CCalculator::CCalculator(std::wstring title, std::wstring expression, CWnd* parent)
    : TxDynamic(IDD, parent), m_title(std::move(title)), m_expression(std::move(expression))
{
    // The last character's class decides what the next key may add, so a formula passed in
    // continues as if it had been typed.
    m_last = m_expression.empty() ? kOther : ClassOf(m_expression.back());
}

CCalculator::CharClass CCalculator::ClassOf(wchar_t c) const
{
    if ((c >= L'0' && c <= L'9') || c == L'.')
        return kNumber;
    // The test for c comes first because wcschr also finds the terminating zero and would call a
    // null character an operator.
    if (c && std::wcschr(kOperators, c))
        return kOperator;
    if (c == L'(')
        return kOpenParen;
    if (c == L')')
        return kCloseParen;
    return c == m_letter ? kVariableClass : kOther;
}

std::wstring CCalculator::Format(double value, bool integer) const
{
    // Whole-number results are cut toward zero, not rounded: 2.9 shows 2 and -2.9 shows -2.
    if (integer)
        return TxFormatString(L"%ld", static_cast<long>(std::trunc(value)));
    std::wstring text = TxFormatString(L"%.4f", value);
    // Trailing zeros go, but one digit stays after the point: 2.5000 becomes 2.5, and 100.0000
    // becomes 100. and then 100.0. A tiny negative value such as -0.00001 ends as -0.0, which is
    // shown as 0.0.
    text.erase(text.find_last_not_of(L'0') + 1);
    if (!text.empty() && text.back() == L'.')
        text.push_back(L'0');
    return text == L"-0.0" ? L"0.0" : text;
}

std::vector<TxFormEntry> CCalculator::FormEntries() const
{
    std::vector<TxFormEntry> entries = CTxFormDialog::FormEntries();
    const std::wstring letter(1, m_letter);
    for (TxFormEntry& entry : entries)
        if (entry.id == kVariable)
            entry.text = m_label.empty() ? letter : letter + L" : " + m_label;
    return entries;
}

BOOL CCalculator::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    if (!m_title.empty())
        SetWindowText(m_title.c_str());
    const std::wstring letter(1, m_letter);
    Control(kLetter).text = letter;
    Control(kVariable).text = m_label.empty() ? letter : letter + L" : " + m_label;
    Control(kExpression).correctsTyping = true; // the keys' rules decide what a typed key adds
    Control(kTestValue).text = Format(m_testValue, false); // a real number whatever the results are
    Show(m_expression);
    return TRUE;
}

// Every change of the formula ends here, which keeps the formula, its box, the result and the OK
// state in step. It does not touch m_last; callers set that themselves.
void CCalculator::Show(const std::wstring& text)
{
    m_parsed.reset();
    m_expression = text;
    Control(kExpression).text = text;
    if (text.empty()) {
        // An empty formula leaves the value unchanged, so the result is the test value itself and
        // OK is allowed.
        Control(kResult).text = Format(m_testValue, m_integer);
        m_canAccept = Control(kAccept).enabled = true;
        return;
    }
    m_parsed = std::make_unique<CTxExpression>();
    m_parsed->m_names = {std::wstring(1, m_letter)};
    double value = 0;
    // Both steps must succeed. A half-built formula such as 2* stays in the box while the result
    // is blank and OK is off, until further keys complete it.
    const bool ok = m_parsed->Parse(text) && m_parsed->CalculateWithValue(m_testValue, &value);
    Control(kResult).text = ok ? Format(value, m_integer) : std::wstring();
    m_canAccept = Control(kAccept).enabled = ok;
}

// Adds one character according to the class of the last one. A refused key returns before Show,
// leaving formula and m_last unchanged.
void CCalculator::Enter(wchar_t c)
{
    const CharClass cls = ClassOf(c);
    if (cls == kOther)
        return;
    std::wstring text = m_expression;
    const bool afterValue = m_last == kCloseParen || m_last == kVariableClass;
    switch (cls) {
    case kNumber:
        // The braces build the two characters * and c; with parentheses the same arguments would
        // mean a count and a fill character. After (1) the key 5 gives (1)*5, while after 12 the
        // key 3 gives 123.
        text += afterValue ? std::wstring{L'*', c} : std::wstring(1, c);
        break;
    case kOperator:
        if (m_last == kOther || m_last == kOpenParen) {
            if (c != L'-')
                return; // only a sign may start an operand
            text += c;
        } else if (m_last == kOperator) {
            // A second operator replaces the first: 2+ followed by * becomes 2*.
            text.back() = c;
        } else {
            text += c;
        }
        break;
    case kOpenParen:
        text += m_last == kNumber || afterValue ? L"*(" : L"(";
        break;
    case kCloseParen:
        // A closing parenthesis needs an operand before it, so it is refused at the start, after
        // an operator and right after an opening one.
        if (m_last == kOther || m_last == kOperator || m_last == kOpenParen)
            return;
        text += c;
        break;
    case kVariableClass:
        text += m_last == kNumber || afterValue ? std::wstring{L'*', c} : std::wstring(1, c);
        break;
    default: return;
    }
    // Happens when an operator is replaced by itself, so there is nothing to evaluate again.
    if (text == m_expression)
        return;
    Show(text);
    m_last = cls;
}

void CCalculator::RemoveLast()
{
    if (m_expression.size() > 1) {
        const std::wstring text = m_expression.substr(0, m_expression.size() - 1);
        // The class comes from the shortened text, so the next key is judged by the character now
        // at the end. Removing the only character goes through Clear, as back() needs a non-empty
        // text.
        m_last = ClassOf(text.back());
        Show(text);
    } else {
        Clear();
    }
}

void CCalculator::Clear()
{
    m_last = kOther;
    Show(L"");
}

void CCalculator::OnOK()
{
    // Tested here as well as through the disabled button, so that no other call of OnOK closes the
    // form on a formula without a value.
    if (m_canAccept)
        CTxFormDialog::OnOK();
}

void CCalculator::OnButton(UINT id)
{
    if (id == kAccept)
        OnOK();
    else if (id >= kDigit0 && id < kDigit0 + 10)
        Enter(static_cast<wchar_t>(L'0' + (id - kDigit0)));
    else if (id >= kPlus && id <= kDivide)
        Enter(kOperators[id - kPlus]);
    else if (id == kPoint)
        Enter(L'.');
    else if (id == kOpen)
        Enter(L'(');
    else if (id == kClose)
        Enter(L')');
    else if (id == kVariable)
        Enter(m_letter);
    else if (id == kBack)
        RemoveLast();
    else if (id == kClear)
        Clear();
}

void CCalculator::FormTyped(UINT id, const std::wstring& text)
{
    if (id == kTestValue) {
        CTxFormDialog::FormTyped(id, text);
        // Text that doesn't start with a number, or an empty box, gives 0. The unchanged formula
        // is then evaluated again for the new value.
        m_testValue = std::wcstod(text.c_str(), nullptr);
        Show(m_expression);
        return;
    }
    if (id != kExpression)
        return CTxFormDialog::FormTyped(id, text);
    m_expressionEdit.Typed(text);
}

void CExpressionEdit::Typed(const std::wstring& text)
{
    // A copy, because Enter and RemoveLast change the calculator's formula while the loops below
    // still measure against the old one.
    const std::wstring before = m_pCalculator->Expression();
    if (text.empty()) {
        // Only three changes count: emptied, shortened at the end, or extended at the end. An edit
        // in the middle matches none of them and is undone by the last line.
        m_pCalculator->Clear();
    } else if (text.size() < before.size() && before.compare(0, text.size(), text) == 0) {
        for (size_t n = before.size() - text.size(); n > 0; --n)
            m_pCalculator->RemoveLast();
    } else if (text.size() > before.size() && text.compare(0, before.size(), before) == 0) {
        for (size_t i = before.size(); i < text.size(); ++i)
            if (text[i] >= 32)
                m_pCalculator->Enter(text[i]);
    }
    // Needed even when no key was taken, because the box still holds the raw typing: 2X typed at
    // once must read 2*X, and a refused character must vanish.
    m_pCalculator->Control(CCalculator::kExpression).text = m_pCalculator->Expression();
}
