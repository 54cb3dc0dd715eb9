// The texts the block parser offers the SIEMENS hook: program names, flow keywords, commands,
// address assignments (CHF=, RND=, TURN=, RPL=, CR=), values after "=", R-parameter and "$"
// statements, labels and calls of programs by name.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "controllers/siemens_hook.h"
#include "controllers/siemens_state.h"
#include "core/axis_table.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "macro/calculator.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

bool isNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }
bool isUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool atEnd(const wchar_t* p) { return *p == 0 || prgIsBlockEnd(*p) || *p == L';'; }

const wchar_t* skipBlanks(const wchar_t* p)
{
    while (*p == L' ' || *p == L'\t')
        ++p;
    return p;
}

// "NAME =" (not "=="): the position of "=", or null.
const wchar_t* assignmentAt(const wchar_t* p)
{
    const wchar_t* q = p;
    while (isNameChar(*q))
        ++q;
    if (q == p)
        return nullptr;
    q = skipBlanks(q);
    return *q == L'=' && q[1] != L'=' ? q : nullptr;
}

// Does an address word (or another assignment) begin here, ending the expression before it?
// A letter other than R followed by a digit or "=", or after a blank by a signed number.
bool addressWordAt(const wchar_t* start, const wchar_t* p)
{
    if (p == start || !isUpper(*p) || *p == L'R' || isNameChar(p[-1]) || p[-1] == L'$' || p[-1] == L'"')
        return false;
    const wchar_t* next = skipBlanks(p + 1);
    if (std::iswdigit(p[1]) || (*next == L'=' && next[1] != L'='))
        return true;
    const bool afterBlank = p[-1] == L' ' || p[-1] == L'\t';
    const bool signedNumber = (p[1] == L'-' || p[1] == L'+' || p[1] == L'.') &&
                              (std::iswdigit(p[2]) || (p[2] == L'.' && std::iswdigit(p[3])));
    return (afterBlank && signedNumber) || assignmentAt(p) != nullptr;
}

// The end of the expression that starts at p: before the next address word, the end of the
// block or a comment; text in quotes and brackets belongs to it. Trailing blanks excluded.
const wchar_t* expressionEnd(const wchar_t* start)
{
    int depth = 0;
    bool quoted = false;
    const wchar_t* p = start;
    for (; !(*p == 0 || prgIsBlockEnd(*p)); ++p) {
        if (*p == L'"')
            quoted = !quoted;
        if (quoted || *p == L'"')
            continue;
        if (*p == L'(' || *p == L'[')
            ++depth;
        else if ((*p == L')' || *p == L']') && depth > 0)
            --depth;
        if (depth == 0 && (*p == L';' || addressWordAt(start, p)))
            break;
    }
    while (p > start && (p[-1] == L' ' || p[-1] == L'\t'))
        --p;
    return p;
}

const wchar_t* statementEnd(const wchar_t* p)
{
    while (!atEnd(p))
        ++p;
    return p;
}

// The position just after a keyword and the bracketed arguments that may follow it.
const wchar_t* afterArguments(const wchar_t* p)
{
    const wchar_t* q = skipBlanks(p);
    if (*q != L'(')
        return p;
    int depth = 0;
    bool quoted = false;
    for (; !(*q == 0 || prgIsBlockEnd(*q)); ++q) {
        if (*q == L'"')
            quoted = !quoted;
        if (quoted)
            continue;
        depth += *q == L'(' ? 1 : *q == L')' ? -1 : 0;
        if (depth == 0)
            return q + 1;
    }
    return q;
}

const wchar_t* finish(int32_t result, const wchar_t* position)
{
    ncStatement().ncStatementOutcome = result;
    return position;
}

// The run reads ahead of the block that moves for the cutter compensation: what a read-ahead
// block does to the program flow happens when the block itself runs.
bool flowRuns() { return engRunState().runKind != kRunLookAheadScan; }

// The X word's programming mode as the axis handlers read it.
constexpr uint8_t kXDiameter = 1, kXRadius = 2;

struct Command {
    const wchar_t* name;
    int32_t code;
};

// Searched in this order: a longer name before the shorter one it begins with.
constexpr Command kCommands[] = {
    {L"TRAFOOF", 2}, {L"FGROUP", 12}, {L"DIAMOF", 13}, {L"DIAMON", 14}, {L"COMPOF", 3}, {L"TRAORI", 5},
    {L"ATRANS", 7}, {L"TRANS", 6},    {L"CYCLE", 1},   {L"AROTS", 9},   {L"MCALL", 15}, {L"SETAL", 18},
    {L"HOLES", 20}, {L"SOFT", 19},    {L"SUPA", 4},    {L"ROTS", 8},    {L"AROT", 11},  {L"CALL", 16},
    {L"ROT", 10},   {L"MSG", 17},
};

// Frame flags of the frame commands: translation 2, solid-angle rotation 4, rotation 8.
int frameFlagOf(int32_t code)
{
    switch (code) {
    case 6: case 7: return 2;
    case 8: case 9: return 4;
    case 10: case 11: return 8;
    default: return 0;
    }
}

void modalCall(const wchar_t* rest)
{
    SiemensState& s = siemensState();
    std::wstring text(skipBlanks(rest), statementEnd(rest));
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.pop_back();
    if (text.empty()) {
        s.modalKind = kModalNone;
        s.modalText.clear();
        return;
    }
    if (text.size() > kSiemensModalTextChars) {
        siemensReportTooLong();
        return;
    }
    if (text.compare(0, 5, L"CYCLE") == 0) {
        s.modalKind = kModalCycle;
        s.modalText = text;
        return;
    }
    const tagCalcValue v = calcEvaluate(text.c_str());
    std::wstring name = v.type == kCalcString ? std::wstring(v.text) : text.substr(0, text.find(L' '));
    if (name.size() > 1 && name[0] == L'L')
        name = name.substr(0, name.find(L'.'));
    s.modalKind = kModalProgram;
    s.modalText = name;
}

const wchar_t* siemensCommand(const Command& c, const wchar_t* text, const wchar_t* after)
{
    SiemensState& s = siemensState();
    if (!flowRuns()) // read ahead: the block is taken as it will be, its command runs later
        return finish(c.code == 4 ? kStmtActAsG53 : kStmtRanMoved, c.code == 4 ? after - 1 : statementEnd(after));
    switch (c.code) {
    case 2:
        siemensTransformation(0);
        siemensFrameUpdate(1, false);
        return finish(kStmtConsumedAt, afterArguments(after));
    case 5:
        siemensTransformation(1);
        return finish(kStmtConsumedAt, afterArguments(after));
    case 1:
    case 20: {
        while (std::iswdigit(*after))
            ++after;
        const wchar_t* end = afterArguments(after);
        const std::wstring call(text, end);
        if (c.code == 1)
            siemensCycleCall(call);
        else
            siemensHolesCall(call);
        return finish(kStmtConsumedAt, end);
    }
    case 4: return finish(kStmtActAsG53, after - 1);
    case 13:
    case 14:
        // X words are radii (DIAMOF) or diameters (DIAMON) from this block on
        ncRewriteWord(L'X')->diameterMode = c.code == 14 ? kXDiameter : kXRadius;
        return finish(kStmtRanMoved, afterArguments(after));
    case 15:
        modalCall(after);
        return finish(kStmtRanMoved, statementEnd(after));
    case 16: {
        const wchar_t* name = skipBlanks(after);
        const wchar_t* end = name;
        while (isNameChar(*end))
            ++end;
        s.pendingCall.assign(name, end);
        return finish(kStmtRanMoved, end);
    }
    default:
        if (const int flag = frameFlagOf(c.code)) {
            siemensFrameUpdate(flag, c.code == 7 || c.code == 9 || c.code == 11);
            return finish(kStmtRanMoved, after);
        }
        // the commands this run has no use for are taken with their arguments
        return finish(kStmtConsumedAt, afterArguments(after));
    }
}

const Command* commandAt(const wchar_t* text)
{
    for (const Command& c : kCommands) {
        const size_t n = std::wcslen(c.name);
        if (std::wcsncmp(text, c.name, n) == 0 && (c.code == 1 || c.code == 20 || !isNameChar(text[n])))
            return &c;
    }
    return nullptr;
}

// CHF=, CHR=, RND=, TURN=, RPL=, CR=: null when the text is none of them.
const wchar_t* addressAssignment(const wchar_t* text)
{
    static const wchar_t* const kNames[] = {L"CHF", L"CHR", L"RND", L"RPL", L"CR", L"TURN"};
    const wchar_t* equals = assignmentAt(text);
    if (!equals)
        return nullptr;
    const wchar_t* nameEnd = std::find_if(text, equals, [](wchar_t c) { return !isNameChar(c); });
    const std::wstring name(text, nameEnd);
    int index = -1;
    for (int k = 0; k < 6; ++k)
        if (name == kNames[k])
            index = k;
    if (index < 0)
        return nullptr;
    if (index == 3 || index == 4) {
        // the parser reads the last letter (L of RPL, R of CR) as the address of the value
        return finish(kStmtConsumedAfter, nameEnd - 2);
    }
    const wchar_t* end = expressionEnd(equals + 1);
    const tagCalcValue v = calcEvaluate(std::wstring(equals + 1, end).c_str());
    const double value = v.type == kCalcNumber ? v.value : 0.0;
    if (index == 5) {
        ncArcSettings().siemensTurnValue = value < 0.0 ? -1.0 : value;
    } else {
        CornerEngineState& corner = ncCornerEngines();
        const bool none = value < 1e-10;
        corner.siemensCornerKind = none ? 0 : index + 1;
        corner.siemensCornerValue = none ? 0.0 : value;
    }
    return finish(kStmtConsumedAt, end);
}

// T="name": the number of the tool whose comment is the name, 0 when no tool has it.
bool toolByName(const wchar_t* text, const wchar_t* block, const tagCalcValue& v, double* number)
{
    const wchar_t* p = text;
    while (block && p > block && (p[-1] == L' ' || p[-1] == L'\t'))
        --p;
    if (v.type != kCalcString || !block || p <= block || p[-1] != L'T')
        return false;
    tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    const tagToolList* tool = magazine && v.text[0] ? txlGetToolAttrByComment(magazine, v.text) : nullptr;
    *number = tool ? tool->number : 0.0;
    return true;
}

// "=" and the value after it, for the address the parser holds.
const wchar_t* valueAfterEquals(const wchar_t* text, const wchar_t* block, void* value)
{
    const wchar_t* end = expressionEnd(text + 1);
    const tagCalcValue v = calcEvaluate(std::wstring(text + 1, end).c_str());
    double number = v.value;
    if ((v.type != kCalcNumber && !toolByName(text, block, v, &number)) || !value)
        return text;
    auto* out = static_cast<StatementValue*>(value);
    out->flag = 1;
    out->value = number;
    out->integer = 0;
    return finish(kStmtValue, end);
}

// R parameters and "$" variables: the assignment (or expression) up to the next address word.
const wchar_t* calculatorStatement(const wchar_t* text)
{
    const wchar_t* equals = nullptr;
    for (const wchar_t* p = text; !atEnd(p) && !equals; ++p)
        if (*p == L'=' && p[1] != L'=' && (p == text || (p[-1] != L'<' && p[-1] != L'>' && p[-1] != L'=')))
            equals = p;
    const wchar_t* end = expressionEnd(equals ? equals + 1 : text);
    if (end <= text)
        return text;
    if (static_cast<size_t>(end - text) > kSiemensStatementChars) {
        siemensReportTooLong();
        return finish(kStmtRanMoved, statementEnd(text));
    }
    if (!flowRuns())
        return finish(kStmtConsumedAfter, end - 1);
    const std::wstring statement(text, end);
    siemensBeginStatement();
    const long status = calcRunStatement(statement.c_str());
    if (status == 0 || siemensStatementFailed())
        return text;
    // the words after the statement still make the block's move
    return finish(kStmtConsumedAfter, end - 1);
}

const wchar_t* flowStatement(int32_t code, const wchar_t* text)
{
    const wchar_t* end = statementEnd(text);
    if (static_cast<size_t>(end - text) > kSiemensStatementChars) {
        siemensReportTooLong();
        return finish(kStmtRanMoved, end);
    }
    if (flowRuns())
        siemensControlFlow(code, std::wstring(text, end));
    return finish(kStmtRanMoved, end);
}

// A label, a program header's character, or a program named at the block start.
const wchar_t* firstItem(const wchar_t* text, const wchar_t* block)
{
    SiemensState& s = siemensState();
    const wchar_t* end = text;
    while (isNameChar(*end))
        ++end;
    const std::wstring name(text, end);
    if (*end == L':' && end - text >= 2 && siemensIsLabel(name)) {
        std::vector<SiemensLevel>& levels = siemensLevels();
        if (!levels.empty() && levels.back().code == kFlowRepeat &&
            (name == L"ENDLABEL" || ncCurrentBlockPos() == levels.back().end))
            s.repeatEnd = true;
        return finish(kStmtConsumedAt, end + 1);
    }
    const bool blockStart = block && siemensAtBlockStart(block, text, true);
    if (siemensIsProgramChar(*text) && block && siemensAtBlockStart(block, text, false)) {
        s.programNumberBlock = true;
        return text;
    }
    const bool lName = text[0] == L'L' && end > text + 1 &&
                       std::all_of(text + 1, end, [](wchar_t c) { return std::iswdigit(c) != 0; });
    const bool identifier = (std::iswalpha(text[0]) || text[0] == L'_') && (std::iswalpha(text[1]) || text[1] == L'_') &&
                            !(text[0] == L'_' && text[1] == L'_') && (*end == 0 || *end == L'(' || !isNameChar(*end));
    if (blockStart && (lName || identifier) && *skipBlanks(end) != L'=') {
        s.pendingCall = name;
        return finish(kStmtRanMoved, afterArguments(end));
    }
    return text;
}

// Language elements this engine does not run. Each is refused in words and its block makes
// no move, so that no later move starts from a point the program never meant.
constexpr const wchar_t* kUnsupported[] = {
    L"AMIRROR", L"ASCALE", L"ENDFOR", L"ENDLOOP", L"MIRROR", L"SCALE", L"LOOP", L"CIP", L"FOR",
};

// The unsupported element a text begins with ("IC(" and "AC(" after "="), or null.
const wchar_t* unsupportedAt(const wchar_t* text)
{
    const wchar_t* p = text;
    if (*p == L'=')
        p = skipBlanks(p + 1);
    for (const wchar_t* name : kUnsupported) {
        const size_t n = std::wcslen(name);
        if (std::wcsncmp(p, name, n) == 0 && !isNameChar(p[n]) && p[n] != L':')
            return name;
    }
    if ((p[0] == L'I' || p[0] == L'A') && p[1] == L'C' && *skipBlanks(p + 2) == L'(')
        return p[0] == L'I' ? L"IC" : L"AC";
    return nullptr;
}

const wchar_t* refuseUnsupported(const wchar_t* name, const wchar_t* text)
{
    if (flowRuns() && engRunState().runKind != kRunPreScan)
        siemensReport(kMsgLanguageElementNotSupported, kSiemensFlowFunction, 1, std::wstring(L" (") + name + L" is not supported)");
    ncClearBothBlockWordTables();
    return finish(kStmtFailed, statementEnd(text)); // a word waiting for its value is dropped too
}

bool candidate(const wchar_t* text)
{
    const wchar_t c = text[0];
    if (c == L'%')
        return true;
    return c == L'$' || c == L'=' || c == L'R' || c == L'_' || c == L'L' || siemensIsProgramChar(c) ||
           (std::iswalpha(c) && text[1] == L'_') || (isUpper(c) && isUpper(text[1]));
}

} // namespace

const wchar_t* siemensStatement(wchar_t* text, void* value, long)
{
    ncStatement().ncStatementOutcome = kStmtNothing;
    if (!text)
        return text;
    SiemensState& s = siemensState();
    const wchar_t* block = ncParsingBlockStart();
    if (s.programNumberBlock) {
        s.programNumberBlock = false;
        const wchar_t* end = text;
        while (isNameChar(*end))
            ++end;
        if (end > text) {
            StatementExchange& st = ncStatement();
            const size_t n = std::min<size_t>(static_cast<size_t>(end - text), kWordTextChars - 1);
            std::wmemcpy(st.ncHeaderNameText, text, n);
            st.ncHeaderNameText[n] = 0;
            if (value)
                static_cast<StatementValue*>(value)->flag = 1;
            return finish(kStmtText, end - 1);
        }
    }
    if (s.transformation != 0 && !s.orientationTested && block) {
        s.orientationTested = true;
        auto* out = static_cast<StatementValue*>(value);
        InsertedBlock outsideABlock; // a statement run outside a parse has no block to insert after
        if (siemensOrientationWords(block, out && out->insertedBlock ? *out->insertedBlock : outsideABlock))
            return finish(kStmtRanMoved, statementEnd(text));
    }
    if (!candidate(text))
        return text;
    if (const wchar_t* name = unsupportedAt(text))
        return refuseUnsupported(name, text);
    if (text[0] == L'%' && block && siemensAtBlockStart(block, text, false))
        return finish(kStmtRanMoved, statementEnd(text)); // the file header "%_N_PART_MPF"
    size_t length = 0;
    if (const int32_t code = siemensFlowKeyword(text, &length))
        return flowStatement(code, text);
    if (const Command* c = commandAt(text))
        return siemensCommand(*c, text, text + std::wcslen(c->name));
    if (const wchar_t* next = addressAssignment(text))
        return next;
    if (text[0] == L'=')
        return valueAfterEquals(text, block, value);
    if (text[0] == L'$' || (text[0] == L'R' && (std::iswdigit(text[1]) || text[1] == L'[')))
        return calculatorStatement(text);
    return firstItem(text, block);
}
