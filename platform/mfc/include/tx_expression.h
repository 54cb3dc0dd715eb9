// The small arithmetic expressions users may type where a number is expected: + - * /,
// parentheses, decimal numbers and named variables, nothing else. A text is parsed once
// into a tree of two-operand nodes and evaluated as often as needed.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CTxExpression {
public:
    // Filled before Parse; a variable's number is its index here.
    std::vector<std::wstring> m_names;

    // 1 when the text parsed and every leaf is a number, empty or a known name; else 0.
    int Parse(const std::wstring& text);
    // 1 with *result written when parsed and evaluated; no variable has a value.
    int Calculate(double* result);
    // The same with variable 0 set to x.
    int CalculateWithValue(double x, double* result);

private:
    struct Node {
        std::wstring text;
        std::unique_ptr<Node> left, right;
        long variable = -1;
    };

    bool BuildNode(Node& node) const;
    bool Evaluate(const Node* node, double* result) const;
    static void StripOuterParentheses(std::wstring& text);

    std::unique_ptr<Node> m_root;
    std::vector<double> m_values;
    int m_bParsed = 0;
};
