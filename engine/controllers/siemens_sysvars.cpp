// The SIEMENS vocabulary of the calculator: its keyword table and operator levels, R
// parameters, and the "$" system variables with their bracketed arguments ($P_UIFR[n,X,TR],
// $P_SETFR[X,TR], $P_TOOLNO, $TC_DPn). Resolved argument entries are kept per variable row
// for the run, at most kMaxEntriesPerRow of them.
#include <array>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "core/store_journal.h"
#include "core/tool_state.h"
#include "handlers/handler_support.h"
#include "kinematics/kin_axis_letters.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kTokRParameter = kTokParameter; // 256
// The token code siemensReadSystemVariable appends for a known "$" name; the evaluating and the
// assigning hook both test for it before they touch the token list.
constexpr int32_t kTokSystemVariable = 257;
// Rows run from 1 to 28 and index the entries array directly, so a row added to kNames needs this
// raised as well.
constexpr int kRows = 29;
constexpr size_t kMaxEntriesPerRow = 1000;
constexpr int kMaxArguments = 3;
constexpr int32_t kSiteEntries = 2;

// Longer spellings stand before shorter ones, so a search that takes the first match meets "<="
// and "<<" before "<". Keep that order when adding a keyword.
constexpr tagCalcKeyword kSiemensKeywords[] = {
    {L"CMIRROR", kTokCmirror}, {L"CSCALE", kTokCscale}, {L"CTRANS", kTokCtrans}, {L"MAXVAL", kTokMaxval},
    {L"MINVAL", kTokMinval},   {L"ATAN2", kTokAtan2},   {L"B_AND", kTokBAnd},    {L"B_NOT", kTokBNot},
    {L"B_XOR", kTokBXor},      {L"BOUND", kTokBound},   {L"FALSE", kTokFalse},   {L"ROUND", kTokRound},
    {L"TRUNC", kTokTrunc},     {L"ACOS", kTokAcos},     {L"ASIN", kTokAsin},     {L"B_OR", kTokBOr},
    {L"CROT", kTokCrot},       {L"SQRT", kTokSqrt},     {L"TRUE", kTokTrue},     {L"ABS", kTokAbs},
    {L"AND", kTokAnd},         {L"COS", kTokCos},       {L"DIV", kTokDiv},       {L"EXP", kTokExp},
    {L"MOD", kTokMod},         {L"NOT", kTokNotWord},   {L"POT", kTokPot},       {L"SIN", kTokSin},
    {L"TAN", kTokTan},         {L"XOR", kTokXor},       {L"LN", kTokLn},         {L"OR", kTokOr},
    {L"==", kTokEqual},        {L"<>", kTokDiamond},    {L"<=", kTokLessEqual},  {L"<<", kTokShift},
    {L">=", kTokGreaterEqual}, {L"(", kTokOpen},        {L")", kTokClose},       {L"[", kTokOpenSquare},
    {L"]", kTokCloseSquare},   {L"+", kTokPlus},        {L"-", kTokMinus},       {L"*", kTokTimes},
    {L"/", kTokSlash},         {L"=", kTokAssign},      {L",", kTokComma},       {L"\"", kTokQuote},
    {L"<", kTokLess},          {L">", kTokGreater},
};

// One resolved argument list. For rows 1 and 2, key is the offset set and key2 the axis letter;
// row 9 keeps its numbers in key and key3. Two lists are the same entry when all three fields are
// equal.
struct Entry {
    double key = 0.0;
    wchar_t key2 = 0;
    int32_t key3 = 0;
    bool operator==(const Entry&) const = default;
};

struct SysVarName {
    const wchar_t* name;
    int32_t row;
};

// The names stand without their "$", which the lookup skips. $TC_DPn has row n + 3, so TC_DP6 is
// row 9 and TC_DP25 row 28.
constexpr SysVarName kNames[] = {
    {L"P_TOOLNO", 3}, {L"P_SETFR", 1}, {L"TC_DP10", 13}, {L"TC_DP11", 14}, {L"TC_DP12", 15}, {L"TC_DP13", 16},
    {L"TC_DP14", 17}, {L"TC_DP15", 18}, {L"TC_DP16", 19}, {L"TC_DP17", 20}, {L"TC_DP18", 21}, {L"TC_DP19", 22},
    {L"TC_DP20", 23}, {L"TC_DP21", 24}, {L"TC_DP22", 25}, {L"TC_DP23", 26}, {L"TC_DP24", 27}, {L"TC_DP25", 28},
    {L"P_UIFR", 2},   {L"TC_DP1", 4},   {L"TC_DP2", 5},   {L"TC_DP3", 6},   {L"TC_DP4", 7},   {L"TC_DP5", 8},
    {L"TC_DP6", 9},   {L"TC_DP7", 10},  {L"TC_DP8", 11},  {L"TC_DP9", 12},
};

// The entries outlive a statement, the arguments are those of the last bracket read, and failed
// gathers errors until siemensBeginStatement clears it.
struct SysVarState {
    std::array<std::vector<Entry>, kRows> entries;
    std::array<tagCalcValue, kMaxArguments> arguments;
    int argumentCount = 0;
    bool failed = false;
    bool overflowReported = false;
};

SysVarState& sysvars()
{
    static SysVarState state;
    return state;
}

int32_t rowOfName(const wchar_t* name)
{
    for (const SysVarName& n : kNames)
        if (std::wcscmp(n.name, name) == 0)
            return n.row;
    return kNoIndex;
}

// The caller uses this to decide whether a bracket may follow the variable; resolve checks the
// number of arguments actually given.
int argumentCountOf(int32_t row)
{
    if (row == 2)
        return 3;
    if (row == 1 || row >= 4)
        return 2;
    return 0;
}

// The entry's position in the row's list (appended when new), 0 when it cannot be kept.
int32_t entryNumber(int32_t row, const Entry& e)
{
    std::vector<Entry>& list = sysvars().entries[static_cast<size_t>(row)];
    // Positions count from 1, which leaves 0 free to mean no entry. A list that is full still
    // finds the entries it already holds.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == e)
            return static_cast<int32_t>(i) + 1;
    if (list.size() >= kMaxEntriesPerRow) {
        // One flag serves all rows, so the message comes once until siemensFreeSysVarEntries
        // clears it.
        if (!sysvars().overflowReported)
            siemensReport(kMsgBadWordValue, kSiemensCycleFunction, kSiteEntries);
        sysvars().overflowReported = true;
        return 0;
    }
    list.push_back(e);
    return static_cast<int32_t>(list.size());
}

// Accepts X written bare or as a string, as long as the text is exactly one character.
bool isLetterText(const tagCalcValue& v)
{
    return (v.type == kCalcName || v.type == kCalcString) && v.text[0] != 0 && v.text[1] == 0;
}

bool isTrText(const tagCalcValue& v)
{
    return (v.type == kCalcName || v.type == kCalcString) && std::wcscmp(v.text, L"TR") == 0;
}

// Turns the arguments last read into an entry number, or 0 when they do not fit the row. The count
// is tested before an argument is looked at, because the array may still hold values of an earlier
// variable.
int32_t resolve(int32_t row)
{
    const SysVarState& s = sysvars();
    const auto& a = s.arguments;
    if (row == 1) {
        if (s.argumentCount != 2 || !isLetterText(a[0]) || !isTrText(a[1]))
            return 0;
        return entryNumber(row, {1.0, a[0].text[0], 1});
    }
    if (row == 2) {
        if (s.argumentCount != 3 || a[0].type != kCalcNumber || a[0].value <= 0.0 || !isLetterText(a[1]) ||
            !isTrText(a[2]))
            return 0;
        // The index is cut to a whole number and moved up by one, since set 1 is the one row 1
        // uses: $P_UIFR[1,X,TR] gives set 2, and an index of 2.7 gives set 3.
        return entryNumber(row, {std::trunc(a[0].value) + 1.0, a[1].text[0], 1});
    }
    if (row == 9) {
        const double first = s.argumentCount >= 1 && a[0].type == kCalcNumber ? a[0].value : 0.0;
        const double second = s.argumentCount >= 2 && a[1].type == kCalcNumber ? a[1].value : 0.0;
        // With two arguments the first goes to key and the second to key3; a single argument takes
        // the place of the second. So [5,2] gives key 5 and key3 2, while [2] gives key 0 and key3
        // 2. An argument that is no number counts as 0.
        return entryNumber(row, s.argumentCount == 2 ? Entry{first, 0, static_cast<int32_t>(second)}
                                : s.argumentCount == 1 ? Entry{0.0, 0, static_cast<int32_t>(first)}
                                                       : Entry{});
    }
    return 0;
}

// A work-offset value of an entry; false when the entry names none.
bool offsetOf(int32_t row, int32_t entry, int* set, wchar_t* letter)
{
    // Entry 0 has to be turned away here, before entry - 1 is used as an index.
    if ((row != 1 && row != 2) || entry < 1)
        return false;
    const Entry& e = sysvars().entries[static_cast<size_t>(row)][static_cast<size_t>(entry - 1)];
    // Keeps the cast to int below within range.
    if (e.key >= 2147483647.0)
        return false;
    *set = static_cast<int>(e.key);
    *letter = e.key2;
    return true;
}

double readValue(int32_t row, int32_t entry)
{
    // The tool number needs no entry, so it is answered before the offset lookup.
    if (row == 3)
        return ncToolState().currentToolNumber;
    int set = 0;
    wchar_t letter = 0;
    double value = 0.0;
    if (offsetOf(row, entry, &set, &letter) && axisGetValueByLetter(set, letter, &value))
        return value;
    // Reached when the arguments gave no offset entry or the axis lookup failed; the expression
    // then goes on with 0.
    return 0.0;
}

// The offset's set in the high half of the key, the axis letter in the low one.
void restoreOffset(void*, int64_t key, const void* old)
{
    axisSetValueByLetter(static_cast<int>(key >> 32), static_cast<wchar_t>(key & 0xFFFFFFFF),
                         *static_cast<const double*>(old));
}

void writeValue(int32_t row, int32_t entry, double value)
{
    int set = 0;
    wchar_t letter = 0;
    if (!offsetOf(row, entry, &set, &letter))
        return;
    // The old value must be fetched and noted before the store below overwrites it. For set 2 and
    // axis X (0x58) the key is 0x0000000200000058; the unsigned cast keeps the letter out of the
    // high half.
    double old = 0.0;
    if (ncStoresJournaled() && axisGetValueByLetter(set, letter, &old))
        ncNoteStore(restoreOffset, nullptr, (static_cast<int64_t>(set) << 32) | static_cast<uint32_t>(letter), &old,
                    sizeof old);
    axisSetValueByLetter(set, letter, value);
}

} // namespace

// Arguments in brackets after the variable's node; the cursor ends on the last node it read.
int32_t siemensSysVarArgs(int32_t row)
{
    SysVarState& s = sysvars();
    s.argumentCount = 0;
    std::array<tagCalcValue, kMaxArguments> values{};
    if (argumentCountOf(row) > 0) {
        // Without a bracket the cursor stays on the variable's node, and resolve sees a count of
        // 0.
        if (calcListCodeAhead(1) != kTokOpenSquare)
            return resolve(row);
        // The first step lands on the "[", the second on the first token of the first argument.
        calcAdvanceToken();
        calcAdvanceToken();
        while (calcListCode() != kTokEndOfText && calcListCode() != kTokCloseSquare) {
            calcEvalBinaryLevel(1);
            const tagCalcValue v = calcPop();
            // Arguments past the third are still evaluated so that the cursor gets beyond them,
            // but their values are dropped and the count is capped after the loop.
            if (s.argumentCount < kMaxArguments)
                values[static_cast<size_t>(s.argumentCount)] = v;
            ++s.argumentCount;
            if (calcListCode() != kTokComma)
                break;
            calcAdvanceToken();
        }
        s.argumentCount = std::min(s.argumentCount, kMaxArguments);
        s.arguments = values;
        // A missing "]" marks the statement as failed, yet the arguments read so far are still
        // resolved.
        if (calcListCode() != kTokCloseSquare)
            s.failed = true;
    }
    return resolve(row);
}

bool siemensIsTwoCharOperator(wchar_t first, wchar_t second)
{
    // The characters "<", "=" and ">" have consecutive codes, so the range covers "<=", "==" and
    // ">="; the second half adds "<<" and "<>".
    return (first >= L'<' && first <= L'>' && second == L'=') || (first == L'<' && (second == L'<' || second == L'>'));
}

// A higher level binds tighter: in 1 + 2 * 3 == 7 the product (10) comes before the sum (9) and
// the comparison (1) last. 0 stands for a code that is no binary operator.
int32_t siemensOperatorLevel(int32_t code)
{
    switch (code) {
    case kTokTimes: case kTokSlash: case kTokDiv: case kTokMod: return 10;
    case kTokPlus: case kTokMinus: return 9;
    case kTokBAnd: return 8;
    case kTokBXor: return 7;
    case kTokBOr: return 6;
    case kTokAnd: return 5;
    case kTokXor: return 4;
    case kTokOr: return 3;
    case kTokShift: return 2;
    case kTokEqual: case kTokDiamond: case kTokLess: case kTokGreater: case kTokLessEqual: case kTokGreaterEqual:
        return 1;
    default: return 0;
    }
}

// R1, R[...] and $NAME while the token list is built.
bool siemensReadSystemVariable(const wchar_t* name)
{
    // A name such as RADIUS fails this test, as its second character is neither a digit nor the
    // end, and is left to the caller with false.
    if (name[0] == L'R' && (name[1] == 0 || std::iswdigit(name[1]))) {
        if (name[1] == 0) {
            calcAppendParameter(-1);
            return true;
        }
        long n = 0;
        const wchar_t* p = name + 1;
        while (std::iswdigit(*p) && n <= 2147483647L)
            n = n * 10 + (*p++ - L'0');
        // Digits followed by something else, as in R1A, are no R parameter.
        if (*p != 0)
            return false;
        calcAppendParameter(n > 2147483647L ? -1 : static_cast<int32_t>(n));
        return true;
    }
    if (name[0] != L'$')
        return false;
    const int32_t row = rowOfName(name + 1);
    // An unknown "$" name is still claimed with true: it becomes an error token and marks the
    // statement as failed.
    if (row < 0) {
        sysvars().failed = true;
        calcNewToken(kTokError);
        return true;
    }
    calcAppendNumberedToken(kTokSystemVariable, row);
    return true;
}

int32_t siemensEvalSystemVariable(int32_t code)
{
    if (code != kTokSystemVariable)
        return 0;
    // The row belongs to the node under the cursor, so it is read before siemensSysVarArgs moves
    // on. One value is pushed whether or not the arguments resolved.
    const int32_t row = calcListNumber();
    const int32_t entry = siemensSysVarArgs(row);
    tagCalcValue v;
    v.type = kCalcNumber;
    v.value = readValue(row, entry);
    calcPush(v);
    return 1;
}

int32_t siemensAssignSystemVariable(int32_t code)
{
    if (code != kTokSystemVariable)
        return 1;
    const int32_t row = calcListNumber();
    // The target is resolved before the right side is evaluated, because a system variable there
    // overwrites the shared arguments. In $P_UIFR[1,X,TR] = $P_UIFR[2,X,TR] + 5 the entry number
    // kept here still means set 2 when the value is written.
    const int32_t entry = siemensSysVarArgs(row);
    // The cursor stands on the variable's last node, its "]" or the name itself, so the next token
    // has to be the "=".
    calcAdvanceToken();
    if (calcListCode() != kTokAssign)
        return 1;
    calcAdvanceToken();
    calcEvalBinaryLevel(1);
    const tagCalcValue v = calcPop();
    if (v.type != kCalcNumber)
        return 1;
    if (std::isfinite(v.value))
        writeValue(row, entry, v.value);
    else // an overflow is no offset: refused as the calculator refuses it
        ncReportBlockMessage(kMsgNumberWithoutAddress, kCalcMessageFunction, 0);
    return 1;
}

// Entry numbers handed out earlier mean nothing after this, as the lists start again from 1.
void siemensFreeSysVarEntries()
{
    for (std::vector<Entry>& list : sysvars().entries)
        list.clear();
    sysvars().overflowReported = false;
}

// An unknown "$" name or a missing "]" sets the flag, and it stays set until the next call of
// this.
void siemensBeginStatement() { sysvars().failed = false; }
bool siemensStatementFailed() { return sysvars().failed; }

namespace {

const CalcDialect kSiemensDialect = [] {
    CalcDialect d;
    d.levels = 11;
    d.keywords = kSiemensKeywords;
    d.keywordCount = static_cast<int32_t>(sizeof(kSiemensKeywords) / sizeof(kSiemensKeywords[0]));
    // Lets the "$" reach siemensReadSystemVariable as the first character of the name, where it is
    // tested.
    d.dollarIsNameChar = true;
    d.twoCharOperator = siemensIsTwoCharOperator;
    d.operatorLevel = siemensOperatorLevel;
    d.nameHook = siemensReadSystemVariable;
    d.executeStatement = siemensAssignSystemVariable;
    d.primaryFallback = siemensEvalSystemVariable;
    d.releaseLists = siemensFreeSysVarEntries;
    d.resetRun = siemensFreeSysVarEntries;
    return d;
}();

// The comma expression registers the dialect during static initialisation. It must stay below
// kSiemensDialect, since objects in one source file are initialised in the order they are defined.
const bool g_registered = (calcRegisterDialect(kControllerSiemens, &kSiemensDialect), true);

} // namespace
