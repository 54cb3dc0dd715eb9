// The arithmetic a user may type into a numeric field (+ - * /, signed operands, parentheses,
// numbers and named variables): parsed once into a tree, evaluated as often as needed.
#include "tx_expression.h"

#include <cmath>
#include <cwchar>

namespace {

// Parses arithmetic text into a binary tree and evaluates it. Parse drops the spaces, checks the
// parentheses and lets BuildNode split the text at its weakest operator, down to numbers and
// names. A name is stored as its index in m_names, and Evaluate uses that index on m_values, which
// Calculate empties and CalculateWithValue fills with one value. The operator ranking is also the
// operator test, since it gives 0 for other characters.
int precedence(wchar_t c)
{
    if (c == L'*' || c == L'/')
        return 2;
    if (c == L'+' || c == L'-')
        return 1;
    return 0;
}

// A + or - where an operand begins (at the start, after an operator or an opening
// parenthesis) is the operand's sign: "2*-3" is -6, not 2*0-3.
bool isSign(const std::wstring& text, size_t i)
{
    if (precedence(text[i]) != 1)
        return false;
    // A closing parenthesis is not in this list, so the minus in (1)-2 is a subtraction.
    return i == 0 || text[i - 1] == L'(' || precedence(text[i - 1]) != 0;
}

} // namespace

void CTxExpression::StripOuterParentheses(std::wstring& text)
{
    if (text.size() < 2 || text.front() != L'(' || text.back() != L')')
        return;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'(') {
            if (depth == 0 && i != 0)
                return; // (a)+(b): the outer pair is not one group
            ++depth;
        } else if (text[i] == L')') {
            --depth;
        }
    }
    text = text.substr(1, text.size() - 2);
}

int CTxExpression::Parse(const std::wstring& text)
{
    m_root = std::make_unique<Node>();
    // Cleared first, so after a failed parse both calculations return 0 and leave the partial tree
    // unused.
    m_bParsed = 0;
    std::wstring body;
    for (wchar_t c : text)
        if (c != L' ')
            body += c;
    StripOuterParentheses(body);
    int depth = 0;
    for (wchar_t c : body) {
        depth += c == L'(' ? 1 : c == L')' ? -1 : 0;
        // Catches an order such as )( whose total would still come to 0.
        if (depth < 0)
            return 0;
    }
    if (depth != 0)
        return 0;
    m_root->text = body;
    m_bParsed = BuildNode(*m_root) ? 1 : 0;
    return m_bParsed;
}

bool CTxExpression::BuildNode(Node& node) const
{
    const std::wstring& text = node.text;
    // the last operator of the lowest precedence outside parentheses: equal ones group
    // from the left
    size_t split = std::wstring::npos;
    int depth = 0;
    // In 8-3-2 the <= moves the split on to the second minus, giving (8-3)-2 = 3. In 1+2*3 it
    // stays at the plus, since 2 <= 1 fails.
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'(')
            ++depth;
        else if (c == L')')
            --depth;
        else if (depth == 0 && precedence(c) && !isSign(text, i) &&
                 (split == std::wstring::npos || precedence(c) <= precedence(text[split])))
            split = i;
    }
    if (split == std::wstring::npos && !text.empty() && isSign(text, 0))
        split = 0; // a signed operand: 0 - operand, or 0 + operand
    if (split != std::wstring::npos) {
        node.left = std::make_unique<Node>();
        // Empty when split is 0. BuildNode accepts an empty leaf and Evaluate reads it as 0, so -3
        // is worked out as 0 - 3.
        node.left->text = text.substr(0, split);
        StripOuterParentheses(node.left->text);
        node.right = std::make_unique<Node>();
        node.right->text = text.substr(split + 1);
        StripOuterParentheses(node.right->text);
        if (!BuildNode(*node.left) || !BuildNode(*node.right))
            return false;
        // Has to come after both operands are cut out, because text refers to node.text itself.
        node.text = std::wstring(1, text[split]);
        return true;
    }
    if (text.empty() || text.find_first_not_of(L"0123456789.") == std::wstring::npos)
        return true;
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == text) {
            node.variable = static_cast<long>(i);
            return true;
        }
    return false;
}

// Writes *result only when it returns true; a failure in either operand fails the whole
// expression.
bool CTxExpression::Evaluate(const Node* node, double* result) const
{
    if (!node)
        return false;
    if (node->left || node->right) {
        double left = 0, right = 0;
        if (!Evaluate(node->left.get(), &left) || !Evaluate(node->right.get(), &right) || node->text.size() != 1)
            return false;
        switch (node->text[0]) {
        case L'+': *result = left + right; return true;
        case L'-': *result = left - right; return true;
        case L'*': *result = left * right; return true;
        case L'/':
            // A divisor within 1e-10 of zero counts as zero and fails the evaluation.
            if (std::fabs(right) < 1e-10)
                return false;
            *result = left / right;
            return true;
        default: return false;
        }
    }
    if (node->variable >= 0) {
        // Calculate leaves m_values empty, so an expression with a name fails there;
        // CalculateWithValue covers index 0, the first name, and no other.
        if (static_cast<size_t>(node->variable) >= m_values.size())
            return false;
        *result = m_values[static_cast<size_t>(node->variable)];
        return true;
    }
    *result = node->text.empty() ? 0.0 : std::wcstod(node->text.c_str(), nullptr);
    return true;
}

int CTxExpression::Calculate(double* result)
{
    if (!m_bParsed)
        return 0;
    m_values.clear();
    return Evaluate(m_root.get(), result) ? 1 : 0;
}

int CTxExpression::CalculateWithValue(double x, double* result)
{
    if (!m_bParsed)
        return 0;
    m_values.assign(1, x);
    return Evaluate(m_root.get(), result) ? 1 : 0;
}
