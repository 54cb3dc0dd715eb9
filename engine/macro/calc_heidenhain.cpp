// The HEIDENHAIN dialect of the calculator: its keyword table and operator levels, Q names as
// parameter references, and the statements of program flow. Labels and programs are
// registered by a scan of the loaded text; calls push a frame and make another block current.
#include "macro/calc_heidenhain.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/handler_support.h"
#include "macro/calculator.h"
#include "macro/program_flow.h"
#include "core/engine_status.h"

namespace {

// Runs the HEIDENHAIN program flow as a dialect plugged into the calculator through
// kHeidenhainDialect. hdhScanProgramText() fills the label and program lists from the loaded text;
// the handlers turn a block into list nodes, and hdhExecuteStatement() runs them. Calls and
// returns share the frame stack in HdhState. hdhSetReturnContext() has to name the running block
// and its successor before a call statement runs, because the frame is built from the two.
constexpr int32_t kHdhMessageFunction = 32;
constexpr int32_t kHdhSiteLabelCall = 5;
constexpr int32_t kHdhSiteProgramCall = 6;
constexpr int32_t kHdhSiteJump = 7;

// The keyword search compares whole words of equal length, so the order of the entries does not
// decide a match. An operator accepted by hdhTwoCharOperator() needs its entry here, or the reader
// takes it for an invalid token.
constexpr tagCalcKeyword kHeidenhainKeywords[] = {
    {L"BEGIN", kTokBegin}, {L"ACOS", kTokAcos}, {L"ASIN", kTokAsin}, {L"ATAN", kTokAtan}, {L"CALL", kTokCall},
    {L"FRAC", kTokFrac}, {L"GOTO", kTokGoto}, {L"SQRT", kTokSqrt}, {L"ABS", kTokAbs}, {L"ANG", kTokAng},
    {L"COS", kTokCos}, {L"DIV", kTokDiv}, {L"END", kTokEnd}, {L"EQU", kTokEqu}, {L"EXP", kTokExp},
    {L"INT", kTokInt}, {L"LBL", kTokLbl}, {L"LEN", kTokLen}, {L"LOG", kTokLog}, {L"NEG", kTokNeg},
    {L"PGM", kTokPgm}, {L"REP", kTokRep}, {L"SGN", kTokSgn}, {L"SIN", kTokSin}, {L"TAN", kTokTan},
    {L"GT", kTokGt}, {L"IF", kTokIf}, {L"LN", kTokLn}, {L"LT", kTokLt}, {L"NE", kTokNe}, {L"PI", kTokPi},
    {L"SQ", kTokSq}, {L"==", kTokEqual}, {L"!=", kTokNotEqual}, {L"<=", kTokLessEqual},
    {L">=", kTokGreaterEqual}, {L"&&", kTokAndAnd}, {L"||", kTokOrOr}, {L"(", kTokOpen}, {L")", kTokClose},
    {L"[", kTokOpenSquare}, {L"]", kTokCloseSquare}, {L"+", kTokPlus}, {L"-", kTokMinus}, {L"*", kTokTimes},
    {L"/", kTokSlash}, {L"%", kTokPercent}, {L"!", kTokNot}, {L"=", kTokAssign}, {L"\\", kTokBackslash},
    {L",", kTokComma}, {L"\"", kTokQuote}, {L"<", kTokLess}, {L">", kTokGreater}, {L"^", kTokPower},
};

// Labels belong to the program they were scanned in, so two programs may both have a label 1.
struct tagHdhLabel {
    int32_t program = 0;
    int32_t label = 0;
    int64_t block = -1;
    int64_t next = -1;
};

// Numbers run from 1 in the order of the text; 0 stands for no program yet, as before the first
// BEGIN PGM.
struct tagHdhProgram {
    int32_t number = 0;
    std::wstring name;
    int64_t block = -1;
};

// One open call. A label call has the same caller and called program; a program call has label,
// repeats and remaining at 0.
struct tagHdhCallFrame {
    int32_t callerProgram = 0;
    int32_t calledProgram = 0;
    int32_t label = 0;
    int32_t repeats = 0;
    // Passes still to start after the one now running.
    int32_t remaining = 0;
    int64_t callingBlock = -1;
    int64_t nextBlock = -1;
};

// The block a statement runs in and the one after it (-1: none): where a call returns to.
struct CalcReturnContext {
    int64_t block = -1;
    int64_t next = -1;
    bool known() const { return block >= 0 && next >= 0; }
};

// The labels and programs come from the scan and outlive hdhResetRun(); the depth and the current
// program belong to one run.
struct HdhState {
    std::vector<tagHdhLabel> labels;
    std::vector<tagHdhProgram> programs;
    tagHdhCallFrame frames[kHdhCallFrames];
    int32_t depth = 0;
    int32_t ifDepth = 0;
    int32_t scanProgram = 0;
    // Labels are looked up in this program, so calls, returns and BEGIN PGM all have to keep it up
    // to date.
    int32_t currentProgram = 0;
    CalcReturnContext calcReturnContext;
    long lastFailure = 0;
    std::wstring failedName;
};

HdhState& hdh()
{
    static HdhState state;
    return state;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t toInt(double value)
{
    return calcToInt32(calcRoundToInteger(value));
}

// The number of the primary at the list cursor; false when it gives none.
bool primaryNumber(int32_t* out)
{
    // Just one primary is taken, so in CALL LBL 5 REP 2 the reading stops ahead of REP.
    calcEvalPrimary();
    const tagCalcValue v = calcPop();
    if (v.type != kCalcNumber)
        return false;
    *out = toInt(v.value);
    return true;
}

// The program name at the list cursor: a name, or a number written as one.
bool nameNode(std::wstring* name)
{
    const int32_t code = calcListCode();
    if (code == kTokName || code == kTokString) {
        *name = calcListText();
    } else if (code == kTokInteger || code == kTokDecimal) {
        // primaryNumber() already moves the cursor past the number, so this branch returns before
        // the step at the end.
        int32_t n = 0;
        if (!primaryNumber(&n))
            return false;
        *name = std::to_wstring(n);
        return true;
    } else {
        return false;
    }
    calcAdvanceToken();
    return true;
}

const tagHdhLabel* findLabel(int32_t program, int32_t label)
{
    // With a label number used twice in one program, the one scanned first is found. The pointer
    // is into the vector and holds until the list changes.
    for (const tagHdhLabel& l : hdh().labels)
        if (l.program == program && l.label == label && l.block >= 0 && l.next >= 0)
            return &l;
    return nullptr;
}

const tagHdhProgram* calcFindProgram(const std::wstring& name)
{
    for (const tagHdhProgram& p : hdh().programs)
        if (p.name == name)
            return &p;
    return nullptr;
}

void reportCallFailure(long code, int32_t site, const std::wstring& name)
{
    HdhState& s = hdh();
    // The failure stays readable through hdhLastCallFailure() until another one replaces it or
    // hdhResetRun() clears the code; a later call that succeeds does not clear it.
    s.lastFailure = code;
    s.failedName = name;
    std::wstring detail = ncCurrentBlockText();
    if (code == kMsgCallProgramNotFound || code == kMsgJumpTargetNotFound)
        detail += L":" + name;
    ncSetErrorBlockText(detail.c_str());
    msgReport(code, 0, msgLocation(kHdhMessageFunction, site), 0);
}

// The block a call comes back to ends with the call stop mark: stepping out of the call
// stops there, and the run driver turns the mark back when it gets there.
void markReturnBlock(int64_t nextBlock)
{
    ProgramText& t = prgText();
    const int64_t p = prgBlockEndFrom(nextBlock);
    // Only an ordinary end of block is replaced, so a return block that is already marked stays as
    // it is.
    if (p >= 0 && p < t.ncProgramTextEnd && prgCharAt(p) == t.syntax.endOfBlock)
        prgSetCharAt(p, t.syntax.stopMark2);
}

bool pushFrame(const tagHdhCallFrame& frame)
{
    HdhState& s = hdh();
    // The limit is tested before anything changes, so a refused call leaves neither a frame nor a
    // mark in the text.
    if (s.depth >= kHdhCallFrames)
        return false;
    s.frames[s.depth++] = frame;
    markReturnBlock(frame.nextBlock);
    return true;
}

void jumpTo(int64_t position) { ncJumpToText(position); }

// A jump opens no frame and looks in the current program only. Numbers below 1 are ignored, as LBL
// 0 is an end and not a target.
void labelJump(int32_t n)
{
    if (n < 1)
        return;
    if (const tagHdhLabel* l = findLabel(hdh().currentProgram, n))
        jumpTo(l->block);
    else
        reportCallFailure(kMsgJumpTargetNotFound, kHdhSiteLabelCall, L"LBL " + std::to_wstring(n));
}

// Only LBL 0 acts, as the end of a label call; passing another label, or LBL 0 with no call open,
// changes nothing.
void labelReached(int32_t n)
{
    HdhState& s = hdh();
    if (n != 0 || s.depth < 1 || s.depth > kHdhCallFrames)
        return;
    tagHdhCallFrame& top = s.frames[s.depth - 1];
    // A frame opened from a different program is not ended here: a CALL PGM waits for END PGM,
    // whatever LBL 0 the called program passes.
    if (top.callerProgram != s.currentProgram || top.remaining < 0)
        return;
    // The jump goes back to the calling block and not to the label, because labelCall() counts the
    // passes. With REP 3 the frame starts with 2 remaining, LBL 0 leads back twice, and the third
    // LBL 0 finds 0 and returns.
    if (top.remaining > 0) {
        jumpTo(top.callingBlock);
        return;
    }
    --s.depth;
    jumpTo(top.nextBlock);
}

// Opens a call, or goes on with the one on top when the same CALL LBL block is reached again.
// Without a known return context it does nothing.
void labelCall(int32_t n, int32_t repeats)
{
    HdhState& s = hdh();
    const CalcReturnContext& at = s.calcReturnContext;
    if (n < 1 || !at.known())
        return;
    const tagHdhLabel* l = findLabel(s.currentProgram, n);
    if (!l) {
        // a target, not a program: the user looks for the LBL block
        reportCallFailure(kMsgJumpTargetNotFound, kHdhSiteLabelCall, L"LBL " + std::to_wstring(n));
        return;
    }
    // All fields have to match, or a different call to the same label would use up this frame's
    // passes. The call block is reached again through LBL 0 or by plain flow, when the label
    // stands above the call.
    if (repeats >= 1 && s.depth > 0) {
        tagHdhCallFrame& top = s.frames[s.depth - 1];
        if (top.callerProgram == s.currentProgram && top.label == n && top.repeats == repeats &&
            top.callingBlock == at.block && top.nextBlock == at.next) {
            // Plain flow came back with no pass left, so the call is finished. With LBL 1 above
            // CALL LBL 1 REP 2, the blocks between run once before the call and twice through it,
            // then the program goes on after it.
            if (top.remaining < 1) {
                --s.depth;
                jumpTo(at.next);
            } else {
                --top.remaining;
                jumpTo(l->block);
            }
            return;
        }
    }
    const int32_t passes = repeats >= 1 ? repeats : 0;
    // The jump below starts the first pass, so one less is stored: REP 3 gives 2. Without REP, or
    // with REP 0, the frame has 0 and the label runs once.
    const tagHdhCallFrame frame{s.currentProgram, s.currentProgram, n, passes, passes > 0 ? passes - 1 : 0, at.block, at.next};
    if (!pushFrame(frame)) {
        reportCallFailure(kMsgCallDepthLimit, kHdhSiteLabelCall, L"");
        return;
    }
    jumpTo(l->block);
}

void programCall(const std::wstring& name)
{
    const CalcReturnContext& at = hdh().calcReturnContext;
    if (!at.known())
        return;
    // The name is tested here first, so a failure of ncCallPushAndJump() below can only mean that
    // the frames are used up.
    if (!calcFindProgram(name)) {
        reportCallFailure(kMsgCallProgramNotFound, kHdhSiteProgramCall, name);
        return;
    }
    if (ncCallPushAndJump(name.c_str(), at.block, at.next) != 0)
        reportCallFailure(kMsgCallDepthLimit, kHdhSiteProgramCall, name);
}

void endOfProgram(const std::wstring& name)
{
    HdhState& s = hdh();
    if (!calcFindProgram(name))
        return;
    // With no call open this ends the main program, which is acted on in the displaying run alone.
    if (s.depth < 1) {
        if (ncInDisplayingRun()) {
            engRunState().programEnd = 1;
            ncEndMainProgram();
        }
        return;
    }
    if (s.depth > kHdhCallFrames)
        return;
    const tagHdhCallFrame top = s.frames[s.depth - 1];
    // The frame is matched by the number of the running program, not by the name in the END block.
    if (top.calledProgram != s.currentProgram)
        return;
    --s.depth;
    // The caller becomes current again before the jump, so its own labels are found from the next
    // block on.
    s.currentProgram = top.callerProgram;
    jumpTo(top.nextBlock);
}

// GOTO LBL n at the list cursor; a jump without its label is said with the code given, the
// run going on with the next block.
int32_t executeGoto(long malformed)
{
    int32_t n = 0;
    // A failed expectation puts the cursor at the end of the list, so the rest of a malformed jump
    // is not run as further statements.
    if (!calcExpectToken(kTokGoto) || !calcExpectToken(kTokLbl) || !primaryNumber(&n)) {
        reportCallFailure(malformed, kHdhSiteJump, L"");
        return 0;
    }
    // An unknown label is reported by labelJump() itself; the statement still counts as run and
    // gives 1.
    labelJump(n);
    return 1;
}

int32_t executeIf()
{
    calcAdvanceToken();
    // The condition ends by itself at GOTO, whose operator level is 0. In IF Q1 GT 5 GOTO LBL 3
    // this evaluates Q1 GT 5 and leaves the cursor on GOTO.
    calcEvalBinaryLevel(1);
    const tagCalcValue v = calcPop();
    if (v.type != kCalcNumber || std::fabs(v.value) <= kCalcZero) {
        // The nodes of the jump have to be skipped here, as calcExecuteStatement() would otherwise
        // run the GOTO as its next statement. A condition that gives no number counts as not met.
        while (calcListCode() != kTokEndOfText)
            calcAdvanceToken();
        return 1;
    }
    return executeGoto(kMsgMacroIfWithoutGoto);
}

int32_t executeCall()
{
    calcAdvanceToken();
    if (calcListCode() == kTokLbl) {
        calcAdvanceToken();
        int32_t n = 0, repeats = 0;
        if (!primaryNumber(&n))
            return 0;
        // REP is optional; without it repeats stays 0 and the label is run once.
        if (calcListCode() == kTokRep) {
            calcAdvanceToken();
            if (!primaryNumber(&repeats))
                return 0;
        }
        labelCall(n, repeats);
        return 1;
    }
    std::wstring name;
    if (!calcExpectToken(kTokPgm) || !nameNode(&name))
        return 0;
    programCall(name);
    return 1;
}

int32_t executeProgramWord(int32_t code)
{
    calcAdvanceToken();
    std::wstring name;
    if (!calcExpectToken(kTokPgm) || !nameNode(&name))
        return 0;
    if (code == kTokEnd) {
        endOfProgram(name);
    } else if (const tagHdhProgram* p = calcFindProgram(name)) {
        // A BEGIN block reached by plain flow also switches the current program, so labels are
        // then looked up in the text that is running.
        hdh().currentProgram = p->number;
    }
    while (calcListCode() != kTokEndOfText) // the unit after the name (MM, INCH)
        calcAdvanceToken();
    return 1;
}

int32_t hdhExecuteStatement(int32_t code)
{
    switch (code) {
    case kTokIf: return executeIf();
    case kTokEnd:
    case kTokBegin: return executeProgramWord(code);
    case kTokCall: return executeCall();
    case kTokGoto: return executeGoto(kMsgMacroGotoValue);
    case kTokLbl: {
        calcAdvanceToken();
        int32_t n = 0;
        if (!primaryNumber(&n))
            return 0;
        labelReached(n);
        return 1;
    }
    // Other words do nothing. The cursor stays where it is, and calcExecuteStatement() steps over
    // the node.
    default: return 1;
    }
}

bool hdhTwoCharOperator(wchar_t a, wchar_t b)
{
    return (a == L'&' && b == L'&') || (a == L'|' && b == L'|') || (b == L'=' && (a == L'=' || a == L'<' || a == L'>' || a == L'!'));
}

// Higher levels bind tighter, and 0 means no operator, which ends the expression. Operators of one
// level run from left to right: 8 / 4 * 2 gives 4.
int32_t hdhOperatorLevel(int32_t code)
{
    switch (code) {
    case kTokPercent: case kTokTimes: case kTokSlash: case kTokBackslash: case kTokPower:
    case kTokAng: case kTokDiv: case kTokLen: return 6;
    case kTokPlus: case kTokMinus: return 5;
    case kTokLess: case kTokGreater: case kTokGt: case kTokLt: case kTokLessEqual: case kTokGreaterEqual: return 4;
    case kTokNe: case kTokEqual: case kTokNotEqual: case kTokEqu: return 3;
    case kTokAndAnd: return 2;
    case kTokOrOr: return 1;
    default: return 0;
    }
}

// Returning true tells the list builder that the node has been added. Q12 becomes a parameter node
// with number 12, while a name such as QX stays a name.
bool hdhNameHook(const wchar_t* name)
{
    if (name[0] != L'Q' || name[1] < L'0' || name[1] > L'9')
        return false;
    long n = 0;
    for (const wchar_t* p = name + 1; *p >= L'0' && *p <= L'9' && n <= 2147483647L; ++p)
        n = n * 10 + (*p - L'0');
    calcAppendParameter(n > 2147483647L ? -1 : static_cast<int32_t>(n));
    return true;
}

void buildRest()
{
    while (calcCurrentToken().type < kTokEndOfText) {
        const int32_t code = calcCurrentToken().type;
        // calcBuildTokenList() stops at these words without reading on, so they are taken here
        // first; otherwise the loop would stand still.
        if (code == kTokIf || code == kTokEnd || code == kTokCall || code == kTokBegin) {
            calcAppendCurrentToken();
            calcNextToken();
        }
        calcBuildTokenList();
    }
}

void hdhProgramHandler()
{
    calcAppendCurrentToken();
    calcNextToken();
    if (calcCurrentToken().type == kTokPgm) {
        calcAppendCurrentToken();
        // The name has to be read as one word right after PGM, before calcNextToken() sees it:
        // PART-1 would otherwise fall apart into a name, a minus and a number.
        hdhReadWordToken();
        if (calcCurrentToken().type < kTokEndOfText) {
            calcAppendCurrentToken();
            calcNextToken();
        }
    }
    buildRest();
}

// Keeps the whole block as one statement: the condition goes through the normal list builder, and
// a CALL, END or BEGIN inside through the program handler, so that a program name is still read
// whole.
void hdhIfHandler()
{
    HdhState& s = hdh();
    ++s.ifDepth;
    calcAppendCurrentToken();
    calcNextToken();
    while (calcCurrentToken().type < kTokEndOfText) {
        const int32_t code = calcCurrentToken().type;
        if (code == kTokEnd || code == kTokCall || code == kTokBegin)
            hdhProgramHandler();
        else if (code == kTokIf) {
            calcAppendCurrentToken();
            calcNextToken();
        } else
            calcBuildTokenList();
    }
    --s.ifDepth;
}

// The lists of labels and programs are kept, so a new run of the same text needs no new scan.
void hdhResetRun()
{
    HdhState& s = hdh();
    s.ifDepth = s.scanProgram = s.currentProgram = s.depth = 0;
    s.lastFailure = 0;
}

void hdhReleaseLists()
{
    hdh().labels.clear();
    hdh().programs.clear();
}

const CalcDialect kHeidenhainDialect = [] {
    CalcDialect d;
    // One above the highest operator level, 6: at level 7 the evaluation goes over to the
    // primaries.
    d.levels = 7;
    d.keywords = kHeidenhainKeywords;
    d.keywordCount = static_cast<int32_t>(sizeof(kHeidenhainKeywords) / sizeof(kHeidenhainKeywords[0]));
    d.twoCharOperator = hdhTwoCharOperator;
    d.operatorLevel = hdhOperatorLevel;
    d.nameHook = hdhNameHook;
    d.ifHandler = hdhIfHandler;
    d.programHandler = hdhProgramHandler;
    d.executeStatement = hdhExecuteStatement;
    d.resetRun = hdhResetRun;
    d.releaseLists = hdhReleaseLists;
    return d;
}();

// Registers while the statics are set up. The calculator keeps the pointer, so the dialect has to
// be a static that is defined above this line.
const bool g_registered = (calcRegisterDialect(kControllerHeidenhain, &kHeidenhainDialect), true);

} // namespace

void hdhSetReturnContext(int64_t blockPosition, int64_t nextPosition)
{
    hdh().calcReturnContext = {blockPosition, nextPosition};
}

int hdhScanBlock(const wchar_t* blockText, int64_t blockPosition, int64_t nextPosition)
{
    HdhState& s = hdh();
    const wchar_t* p = blockText;
    while (*p == L' ' || *p == L'\t')
        ++p;
    // A leading block number is skipped, so that 12 LBL 5 is recognised by its word.
    while (*p >= L'0' && *p <= L'9') // the block number
        ++p;
    while (*p == L' ' || *p == L'\t')
        ++p;
    auto startsWord = [&](const wchar_t* word) {
        const size_t n = std::wcslen(word);
        // The character after the word decides: LBL 5 and LBL5 both count, LBLX does not.
        return std::wcsncmp(p, word, n) == 0 && (p[n] == L' ' || p[n] == L'\t' || (p[n] >= L'0' && p[n] <= L'9'));
    };
    if (startsWord(L"LBL")) {
        const long n = std::wcstol(p + 3, nullptr, 10);
        // LBL 0 is not registered: it ends a label call and is no place to jump to.
        if (n > 0 && n <= 2147483647L && blockPosition >= 0 && nextPosition >= 0)
            s.labels.push_back({s.scanProgram, static_cast<int32_t>(n), blockPosition, nextPosition});
        return 0;
    }
    if (!startsWord(L"BEGIN"))
        return 0;
    p += 5;
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (std::wcsncmp(p, L"PGM", 3) != 0)
        return 0;
    p += 3;
    while (*p == L' ' || *p == L'\t')
        ++p;
    const wchar_t* end = p;
    // The name ends at a blank, a semicolon or the line end; BEGIN PGM PART1 MM registers PART1.
    while (*end && *end != L' ' && *end != L'\t' && *end != L';' && *end != L'\r' && *end != L'\n')
        ++end;
    const std::wstring name(p, end);
    // A name registered before is not entered again, so calls go to its first BEGIN block.
    if (blockPosition >= 0 && !name.empty() && !calcFindProgram(name)) {
        ++s.scanProgram;
        s.programs.push_back({s.scanProgram, name, blockPosition});
    }
    return 1;
}

void hdhScanProgramText()
{
    // The old lists go first, as their positions belong to the text scanned before.
    hdhReleaseLists();
    hdh().scanProgram = 0;
    const ProgramText& t = prgText();
    std::wstring block;
    for (int64_t start = t.prgTextStart + 1; start < t.ncProgramTextEnd;) {
        const int64_t end = prgBlockEndFrom(start);
        block = prgBlockTextAt(start, std::wstring::npos);
        hdhScanBlock(block.c_str(), start, end + 1);
        start = end + 1;
    }
    hdh().scanProgram = 0;
}

long ncCallPushAndJump(const wchar_t* programName, int64_t callingBlock, int64_t nextBlock)
{
    HdhState& s = hdh();
    const tagHdhProgram* p = programName ? calcFindProgram(programName) : nullptr;
    // The frame is pushed before the current program changes, because it stores the caller's
    // number. On failure neither of them is touched.
    if (!p || !pushFrame({s.currentProgram, p->number, 0, 0, 0, callingBlock, nextBlock}))
        return kEngFailed;
    s.currentProgram = p->number;
    jumpTo(p->block);
    return 0;
}

bool hdhProgramExists(const wchar_t* name) { return name && calcFindProgram(name); }

int32_t hdhCallDepth() { return hdh().depth; }

int64_t hdhCallingBlock(int32_t level)
{
    const HdhState& s = hdh();
    return level >= 0 && level < s.depth ? s.frames[level].callingBlock : kNoIndex;
}

std::wstring hdhLevelProgramName(int32_t level)
{
    const HdhState& s = hdh();
    if (level < 0 || level > s.depth)
        return L"";
    // With two calls open, level 2 is the running program, level 1 the one called by the first
    // frame, and level 0 the one that made the first call.
    const int32_t number = level == s.depth ? s.currentProgram
                           : level == 0      ? s.frames[0].callerProgram
                                             : s.frames[level - 1].calledProgram;
    for (const tagHdhProgram& p : s.programs)
        if (p.number == number)
            return p.name;
    return L"";
}

long hdhLastCallFailure(std::wstring* name)
{
    if (name)
        *name = hdh().failedName;
    return hdh().lastFailure;
}
