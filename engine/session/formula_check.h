// Program header and footer formulas: the blocks every program must begin and end with,
// checked program by program (between pairs of "%" lines) when a run is prepared.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int kMaxFormulas = 16;
constexpr int kMaxFormulaTokens = 128;
constexpr int kFormulaVariables = 10;

// Results of checking one formula against one block.
constexpr int kFormulaMatch = 0;
constexpr int kFormulaMismatch = 1;
constexpr int kFormulaError = 9;

struct Formula {
    bool optional = false;
    std::vector<std::wstring> tokens;
};

struct FormulaSettings {
    std::vector<Formula> header;
    std::vector<Formula> footer;
    std::array<std::wstring, kFormulaVariables> initValues; // $0 to $9
};

using FormulaVariables = std::array<std::wstring, kFormulaVariables>;

struct MchMacroSettings;

// The formulas of a machine definition's FORMULA_INIT, FORMULA_HEADER and FORMULA_FOOTER
// lines; a negative record number makes its formula optional.
FormulaSettings prgFormulasOf(const MchMacroSettings& macro);
int prgCheckFormula(const Formula& formula, const std::wstring& block, FormulaVariables& vars);
// A block's text without comments, ended at its end of block, at most 256 characters.
std::wstring prgCommentFreeBlock(const wchar_t* block);
// Checks every program of the loaded text against the loaded definition's formulas.
void prgCheckFormulas();
void prgCheckFormulas(const FormulaSettings& formulas);
