// The conversational expression calculator: one interpreter with a token list, an evaluation
// stack and the numbered parameters (calc_variables.h), whose vocabulary, precedence and
// statements a dialect installs as a keyword table and callbacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/engine_status.h"

constexpr int kCalcTextChars = 64;
constexpr int kCalcStackSize = 512;
// Brackets, function arguments and prefix signs nest at most this deep in one expression.
constexpr int kCalcNestingLimit = 200;
constexpr int32_t kCalcMessageFunction = 457;
// Values this close to 0 are 0; comparisons treat values this close as equal.
constexpr double kCalcZero = 1e-10;

enum CalcValueType : int32_t { kCalcNone = 0, kCalcNumber = 1, kCalcString = 2, kCalcName = 3 };

struct tagCalcValue {
    int32_t type = kCalcNone; // a token read by calcNextToken: its code
    double value = 0.0;
    wchar_t text[kCalcTextChars] = {};
};

// Token codes.
enum CalcCode : int32_t {
    kTokNot = 33, kTokQuote = 34, kTokPercent = 37, kTokOpen = 40, kTokClose = 41, kTokTimes = 42,
    kTokPlus = 43, kTokComma = 44, kTokMinus = 45, kTokSlash = 47, kTokAssign = 61, kTokOpenSquare = 91,
    kTokBackslash = 92, kTokCloseSquare = 93, kTokPower = 94,
    kTokPi = 150, kTokTrue = 151, kTokFalse = 152,
    kTokIf = 160, kTokEnd = 161, kTokLbl = 162, kTokPgm = 163, kTokRep = 164, kTokCall = 165, kTokGoto = 166,
    kTokBegin = 167,
    kTokLess = 170, kTokGreater = 171, kTokGt = 172, kTokLt = 173, kTokNe = 174, kTokOr = 175, kTokEqual = 176,
    kTokNotEqual = 177, kTokDiamond = 178, kTokLessEqual = 179, kTokShift = 180, kTokGreaterEqual = 181,
    kTokAndAnd = 182, kTokOrOr = 183, kTokAnd = 184, kTokAng = 185, kTokDiv = 186, kTokEqu = 187, kTokLen = 188,
    kTokMod = 189, kTokNotWord = 190, kTokXor = 191, kTokBOr = 192, kTokBAnd = 193, kTokBNot = 194, kTokBXor = 195,
    kTokLn = 200, kTokSq = 201, kTokAbs = 202, kTokCos = 203, kTokExp = 204, kTokInt = 205, kTokLog = 206,
    kTokNeg = 207, kTokPot = 208, kTokSgn = 209, kTokSin = 210, kTokTan = 211, kTokAcos = 212, kTokAsin = 213,
    kTokAtan = 214, kTokCrot = 215, kTokFrac = 216, kTokSqrt = 217, kTokAtan2 = 218, kTokBound = 219,
    kTokRound = 220, kTokTrunc = 221, kTokCscale = 222, kTokCtrans = 223, kTokMaxval = 224, kTokMinval = 225,
    kTokCmirror = 226,
    kTokName = 250, kTokInteger = 251, kTokDecimal = 252, kTokString = 253, kTokParameter = 256,
    kTokEndOfText = 260, kTokUnknown = 261, kTokError = 262,
};

struct tagCalcKeyword {
    const wchar_t* name;
    int32_t code;
};

// What a dialect installs; a null callback keeps the calculator's default.
struct CalcDialect {
    int32_t levels = 0;
    const tagCalcKeyword* keywords = nullptr;
    int32_t keywordCount = 0;
    bool dollarIsNameChar = false;
    bool (*twoCharOperator)(wchar_t first, wchar_t second) = nullptr;
    int32_t (*operatorLevel)(int32_t code) = nullptr;
    // Called for a name while the list is built; true when it appended its own node.
    bool (*nameHook)(const wchar_t* name) = nullptr;
    void (*ifHandler)() = nullptr;
    void (*programHandler)() = nullptr;
    int32_t (*executeStatement)(int32_t code) = nullptr;
    int32_t (*primaryFallback)(int32_t code) = nullptr;
    void (*resetRun)() = nullptr;
    void (*releaseLists)() = nullptr;
    bool (*refuseAssignment)(const tagCalcValue& value) = nullptr;
};

// The dialect a controller id installs (registered by the dialect's own file).
void calcRegisterDialect(int32_t controllerId, const CalcDialect* dialect);
// Frees the tokens and parameters and installs the dialect of the selected controller.
void calcInitDialect();
void calcInitDialectFor(int32_t controllerId);
// Start of a run: the dialect's run reset, an empty stack and list, every parameter 0.
void calcResetRun();
// Frees the token list and the parameters (the controller's reset).
void calcFreeAll();

// Evaluates an expression; type 0 when the text is empty or ends in a bad token.
tagCalcValue calcEvaluate(const wchar_t* text);
// Runs a text as one statement (an assignment, or IF, CALL, END, BEGIN, LBL); the status.
long calcRunStatement(const wchar_t* text);
// Executes the statements of the token list; after the first only when all is non-zero.
long calcExecuteStatement(int all);

// The evaluation stack.
void calcPush(const tagCalcValue& value);
tagCalcValue calcPop();
void calcClearStack();

// Token services for the dialect callbacks. The current token is the one the tokenizer read
// last; the list cursor is the node evaluation reads.
const tagCalcValue& calcCurrentToken();
void calcNextToken();
// Reads the characters up to the next white space as one token: a keyword when the whole
// word is one, else a name.
void hdhReadWordToken();
// Appends tokens to the list until a statement keyword or the end of the text.
void calcBuildTokenList();
void calcNewToken(int32_t code);
void calcAppendCurrentToken();
void calcAppendParameter(int32_t number);
// A dialect's own operand token carrying a number (a variable row, say).
void calcAppendNumberedToken(int32_t code, int32_t number);
// The number of the list node at the cursor (0 past the last node).
int32_t calcListNumber();
// The code of the node `ahead` places after the cursor.
int32_t calcListCodeAhead(size_t ahead);
void calcResetTokenList();
// The code of the list node at the cursor (end of text past the last node).
int32_t calcListCode();
const wchar_t* calcListText();
void calcAdvanceToken();
bool calcExpectToken(int32_t code);
void calcEvalBinaryLevel(int32_t level);
void calcEvalPrimary();
// Rounds as the "%.0lf" conversion does.
double calcRoundToInteger(double value);
// A value truncated into the 32-bit range: saturated past it, 0 for a NaN.
int32_t calcToInt32(double value);
