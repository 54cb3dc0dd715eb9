// The HEIDENHAIN controller: its hook answers the interpreter's requests, and its block
// dispatcher takes the generic parser's place: each block is split into items, its keyword
// picks a block handler that turns the block into calls of the engine's ordinary handlers.
#include <algorithm>
#include <memory>
#include <cstring>
#include <cwchar>

#include "controllers/conv_patterns.h"
#include "controllers/heid_hook.h"
#include "controllers/heid_state.h"
#include "core/controller_select.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "core/store_journal.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "handlers/handler_support.h"
#include "macro/calc_heidenhain.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"
#include "macro/fanuc_variable_tables.h"
#include "macro/call_rules.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "core/macro_value_record.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_program_text.h"
#include "core/program_text.h"
#include "tools/offset_memory.h"
#include "core/engine_status.h"

namespace {

// Turns each block of program text into items in one shared state and hands them to the handler
// its first word selects. The hook is registered before the run; its initialise request installs
// the block dispatcher, which then gets the blocks one at a time. For each block the dispatcher
// clears the per-block flags, copies and splits the text, and tries a keyword first, then an open
// cycle, then an open pattern, then a plain block. Handlers receive only an item index and read
// the rest from the shared state, so the split must come before any lookup.
constexpr int16_t kStatusFunction = kBlockFlagHandlerRan;
constexpr int32_t kSiteTooLong = 5;
constexpr int32_t kSiteNotSupported = 1;
constexpr int32_t kSiteUnlistedCode = 7;
// Rows 0 to 314 plus the external offset in row 315 make 316 entries.
constexpr int32_t kWorkCoordEntries = 316;
constexpr int32_t kExternalOffsetEntry = 315;
constexpr long kCncReadQParameter = 7005;
constexpr int32_t kSiteCallByCode = 4;
constexpr size_t kCallNameChars = 63;

using BlockHandler = void (*)(int32_t first);

// Lets a keyword count as handled without any effect and without a warning.
void acceptedOnly(int32_t) {}
void heidProgramStatementBlock(int32_t first);
void dispatchBlock(long request, const wchar_t* text, InsertedBlock& inserted);

// A null handler marks a keyword that is refused with a warning. The status bits are added to the
// block status only after the handler has returned.
struct HeidKeyword {
    const wchar_t* keyword;
    BlockHandler handler;
    int16_t status;
};

// Whole items are compared, so C does not catch CC or CYCL and the order of the rows does not
// matter.
constexpr HeidKeyword kKeywords[] = {
    {L"L", heidLineBlock, kStatusFunction},
    {L"CC", heidCircleCentreBlock, kStatusFunction},
    {L"CYCL", heidCycleBlock, kStatusFunction},
    {L"C", heidCircleBlock, kStatusFunction},
    {L"CR", heidRadiusArcBlock, kStatusFunction},
    {L"CT", heidTangentArcBlock, kStatusFunction},
    {L"LN", heidLineNormalBlock, kStatusFunction},
    {L"LP", heidPolarLineBlock, kStatusFunction},
    {L"CP", heidPolarArcBlock, kStatusFunction},
    {L"CTP", heidPolarTangentArcBlock, kStatusFunction},
    {L"BEGIN", heidProgramStatementBlock, kStatusFunction},
    {L"END", heidProgramStatementBlock, kStatusFunction},
    {L"BLK", acceptedOnly, kStatusFunction},
    {L"TOOL", heidToolBlock, kStatusFunction},
    {L"CALL", heidProgramStatementBlock, kStatusFunction},
    {L"LBL", heidProgramStatementBlock, kStatusFunction},
    // the jumps written without FN 9: a conditional one and a plain one
    {L"IF", heidProgramStatementBlock, kStatusFunction},
    {L"GOTO", heidProgramStatementBlock, kStatusFunction},
    {L"PLANE", heidPlaneBlock, kStatusFunction},
    {L"PATTERN", heidPatternBlock, kStatusFunction},
    {L"FN", heidFnBlock, 0},
    {L"CHF", heidCornerBlock, kStatusFunction},
    {L"RND", heidCornerBlock, kStatusFunction},
    {L"APPR", heidApproachBlock, kStatusFunction},
    {L"DEP", heidDepartureBlock, kStatusFunction},
    {L"TCPM", nullptr, 0},
    // FUNCTION TCPM and the other functions are not run: refused as TCPM is, never passed
    // over as a plain block (the moves after them would be cut without them in a word)
    {L"FUNCTION", nullptr, 0},
};

// Returns null when the item is no keyword or lies past the last item, as after a block that holds
// only its number.
const HeidKeyword* heidFindKeyword(int32_t first)
{
    for (const HeidKeyword& k : kKeywords)
        if (heidItemIs(first, k.keyword))
            return &k;
    return nullptr;
}

bool isBlockEnd(wchar_t c) { return c == 0 || ncIsBlockEndChar(c); }

// The run's statements change the flow and the Q parameters; the look-ahead pass only reads.
bool statementsRun() { return !ncInPreScan(); }

void heidProgramStatementBlock(int32_t first)
{
    if (!statementsRun())
        return;
    // The handler is given the index after the keyword, so one is taken off to put the keyword
    // back into the statement. For "12 CALL LBL 3" first is 2 and the calculator gets " CALL LBL
    // 3". The return context lets a call come back to the block after this one.
    heidRunStatement(L" " + heidJoinItems(first - 1), true);
}

// A block without keyword: Q assignments, FN without blank, M and S words.
void heidPlainBlock(int32_t first)
{
    HeidState& s = heidState();
    for (int32_t i = first; i < s.itemCount; ++i) {
        const wchar_t* item = heidItem(i);
        const size_t n = std::wcslen(item);
        // Accepts one or two digits before the colon, as in FN0: or FN14:. FN with a blank after
        // it is an item of its own and is found as a keyword instead.
        const bool fn = n >= 4 && item[0] == L'F' && item[1] == L'N' && iswdigit(item[2]) &&
                        (item[3] == L':' || (n >= 5 && iswdigit(item[3]) && item[4] == L':'));
        if (fn) {
            if (statementsRun())
                heidExecuteFn(heidJoinItems(i).c_str() + 2);
            // The statement took all items from here to the end of the block, so none of them may
            // be read again as a word.
            break;
        }
        // The assignment uses the rest of the block as its text and has no return context, since
        // it is not a call.
        if (n >= 2 && item[0] == L'Q' && iswdigit(item[1])) {
            if (statementsRun())
                heidRunStatement(heidJoinItems(i), false);
            break;
        }
        if (item[0] == L'M' || item[0] == L'S') {
            HeidNumber number;
            // An item without a readable number ends the reading, but the M and S words set before
            // it are still run below.
            if (!heidReadNumber(item + 1, &number) || !heidSetWord(item[0], i, number))
                break;
        }
    }
    // Runs after the loop, so in "M3 Q1=5" the assignment is done before M3.
    heidRunMsFunctions(ncCurrentBlockWords());
}

// Puts back what holds for one block only. A request left standing here, such as rapid or a
// compensation side, would act on the next block's move.
void clearBlockFlags()
{
    HeidState& s = heidState();
    s.numberError = 0;
    s.compRequest = kHeidNoComp;
    s.rapid = s.clockwise = s.machineCoords = s.cycleCall = false;
    ncToolState().toolCallPending = 0;
    s.warnedThisBlock = false;
    s.joinLength = s.joinAngle = 0.0;
}

// Keeps at most kHeidBlockChars - 1 characters and always ends them with a zero. This copy is both
// what gets split and what messages quote.
void copyBlock(const wchar_t* text)
{
    HeidState& s = heidState();
    int n = 0;
    while (n < kHeidBlockChars - 1 && !isBlockEnd(text[n])) {
        s.block[n] = text[n];
        ++n;
    }
    s.block[n] = 0;
}

// The work coordinates are numbered "  0" to "314" (the datum table's rows); the last row is
// the external offset.
void nameWorkCoordinates()
{
    for (int32_t row = 0; row < kExternalOffsetEntry; ++row)
        macroNameWorkRecord(row, L"%3ld", row);
    macroNameWorkRecord(kExternalOffsetEntry, L"EXOFS");
}

void initialise()
{
    HeidState& s = heidState();
    // Has to come first: it replaces the whole state, so anything set in it earlier would be lost.
    s = HeidState{};
    cncSelection().ncBlockParseCallback = heidBlockDispatch;
    heidSetWorkingPlane(1100);
    heidResetToolCall();
    nameWorkCoordinates();
    heidResetCycles();
    calcInitDialect();
}

// Clears single fields before a run and does not rebuild the state as initialise does, so the
// dispatcher slot and the work coordinate names are not set again here.
void fullReset()
{
    HeidState& s = heidState();
    s.lengthCompActive = false;
    s.activeCycle = s.activePattern = 0;
    s.planeActive = s.tcpm = false;
    s.relativeAngles[0] = s.relativeAngles[1] = s.relativeAngles[2] = 0.0;
    s.lastTool = 0.0;
    // every run is preceded by the search run over the same text: a pole or polar angle kept
    // from it would make incremental polar blocks move differently on each run
    s.cc[0] = s.cc[1] = s.cc[2] = 0.0;
    s.pr = s.pa = 0.0;
    s.paNegative = false;
    heidSetWorkingPlane(1100);
    heidResetToolCall();
    calcResetRun();
    hdhScanProgramText();
    heidResetCycles();
}

// The radius offset of the tool number the word's letter holds (or the number word given),
// with the TOOL CALL's DR.
void toolOffsetValue(const BlockWords& words, void* data, void* word, void* numberWord)
{
    auto* v = static_cast<vardats*>(data);
    const auto* address = static_cast<const AddressDefinition*>(word);
    if (!v || !address)
        return;
    // A number word passed in wins over the word of the address letter. An absent word gives 0,
    // which the range check below turns away.
    const BlockWord* w = numberWord ? static_cast<const BlockWord*>(numberWord) : words.word(address->letter);
    const int32_t n = w && w->present ? calcToInt32(w->value) : 0;
    double radius = 0.0;
    // Every refusal leaves the caller's value record as it was; it is filled only once a radius
    // has been found.
    if (n < 1 || n > 9999 || !toolGetOffset(OffsetTable::Radius, n, false, &radius))
        return;
    v->kind = 1;
    // A table radius of 5 with a DR of 0.1 gives 5.1.
    v->value = radius + heidState().toolCall.dr;
}

void selectWorkCoordinate(void* definition)
{
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    // Set first, so that a missing definition or a value outside 0 to 315 leaves no offset
    // selected rather than the previous one.
    ncWorkOffsets().currentWorkOffsetNumber = -1;
    if (def && def->value >= 0 && def->value < kWorkCoordEntries)
        ncWorkOffsets().currentWorkOffsetNumber = def->value;
}

// A code bound to a macro call runs the program the definition names, by name.
void callByCode(void* word, void* definition)
{
    const auto* address = static_cast<const AddressDefinition*>(word);
    const auto* def = static_cast<const KeywordDefinition*>(definition);
    if (!address || !def)
        return;
    // The letter and the code's value together find the binding; the index is checked against the
    // list before use.
    const long index = ncFindCallByCode(address->letter, def->value);
    const auto& calls = mchDef().words.macroCalls;
    if (index < 0 || static_cast<size_t>(index) >= calls.size())
        return;
    const std::wstring name = calls[static_cast<size_t>(index)].program.substr(0, kCallNameChars);
    const HeidState& s = heidState();
    // Zero means the jump was made. Any other result is reported with the block and the program
    // name, as in "block:name".
    if (ncCallPushAndJump(name.c_str(), s.blockPosition, s.nextPosition) == 0)
        return;
    ncSetErrorBlockText((std::wstring(s.block) + L":" + name).c_str());
    msgReport(kMsgCallProgramNotFound, 0, msgLocation(kHeidMessageFunction, kSiteCallByCode), 0);
}

} // namespace

// One state serves the whole dialect. It is built on first use and handed out by reference, so a
// change made by one handler is seen by the next.
HeidState& heidState()
{
    static HeidState state;
    return state;
}

const wchar_t* heidItem(int32_t index)
{
    const HeidState& s = heidState();
    // The slot just after the last item may be read too: it holds the comment, starting with its
    // semicolon, if the block has one. Any other index gives empty text.
    return index >= 0 && index <= s.itemCount ? s.items[index] : L"";
}

bool heidItemIs(int32_t index, const wchar_t* text)
{
    // Stops at the last counted item, unlike heidItem, so a comment is never taken for a keyword.
    return index >= 0 && index < heidState().itemCount && std::wcscmp(heidState().items[index], text) == 0;
}

// Puts one blank between items whatever spacing the block had. A negative index starts at the
// first item.
std::wstring heidJoinItems(int32_t first)
{
    std::wstring out;
    for (int32_t i = first < 0 ? 0 : first; i < heidState().itemCount; ++i) {
        if (!out.empty())
            out += L' ';
        out += heidState().items[i];
    }
    return out;
}

// The reset's search run reads the blocks the run reads after it: it tells nothing, so that
// each message comes once.
void heidReportBlock(long code, int32_t site)
{
    if (ncInSearchRun())
        return;
    ncSetErrorBlockText(heidState().block);
    msgReport(code, 0, msgLocation(kHeidMessageFunction, site), 0);
}

void heidWarnNotCarriedOut()
{
    HeidState& s = heidState();
    // One warning per block is enough, and a block read ahead gives none because it is run later.
    if (s.warnedThisBlock || ncInPreScan())
        return;
    s.warnedThisBlock = true;
    heidReportBlock(kMsgBadWordValue, kSiteNotSupported);
}

// Blanks and tabs part the items, quotes keep blanks inside one item, a semicolon starts the
// comment and a tilde outside both ends the block as continued. TOOL CALL "A B" Z ;note gives the
// four items TOOL, CALL, A B and Z, with ;note in slot 4, uncounted. Returns false when there is
// no item or when the text does not fit.
bool heidSplitBlock(const wchar_t* text)
{
    HeidState& s = heidState();
    // Only slots written last time are cleared, so usedItems has to cover every slot touched, the
    // comment's included.
    for (int32_t i = 0; i < s.usedItems; ++i)
        s.items[i][0] = 0;
    s.itemCount = s.usedItems = 0;
    s.continuation = s.commentItem = false;
    enum { kBlanks, kQuoted, kNormal, kComment } state = kBlanks;
    int32_t item = 0, length = 0;
    bool overflow = false;
    // the comment may take the slot after the last counted item
    auto put = [&](wchar_t c) {
        // The item array needs kHeidItems + 1 slots for this, and one character of each is kept
        // for the closing zero.
        const int32_t lastSlot = state == kComment ? kHeidItems : kHeidItems - 1;
        if (item > lastSlot || length >= kHeidItemChars - 1) {
            overflow = true;
            return;
        }
        s.items[item][length++] = c;
        s.items[item][length] = 0;
        s.usedItems = std::max(s.usedItems, item + 1);
    };
    // A closing quote passes true so that "" still counts as an item; elsewhere a run of blanks
    // must not create one.
    auto endItem = [&](bool evenEmpty) {
        if (length > 0 || evenEmpty)
            ++item;
        length = 0;
        if (item > kHeidItems)
            overflow = true;
    };
    for (const wchar_t* p = text; *p && *p != L'\r' && *p != L'\n' && !overflow; ++p) {
        const wchar_t c = *p == L'\t' ? L' ' : *p;
        if (state == kComment) {
            put(c);
        } else if (state == kQuoted) {
            if (c != L'"') {
                put(c);
                continue;
            }
            if (item >= kHeidItems)
                overflow = true;
            // An empty quoted item never passes through put, so its slot is recorded here.
            s.usedItems = std::max(s.usedItems, item + 1);
            endItem(true);
            state = kBlanks;
        } else if (c == L' ') {
            if (state == kNormal)
                endItem(false);
            state = kBlanks;
        } else if (c == L'"') {
            // Text directly before a quote ends there: A"B" gives the two items A and B.
            endItem(false);
            state = kQuoted;
        } else if (c == L';') {
            endItem(false);
            // The state must change before put is called, since put takes its slot limit from it.
            state = kComment;
            s.commentItem = true;
            put(c);
        } else if (c == L'~') {
            endItem(false);
            s.continuation = true;
            break;
        } else {
            state = kNormal;
            put(c);
        }
    }
    if (state == kNormal)
        endItem(false);
    // A block that does not fit is dropped whole. The item count is still 0 from the start of the
    // function, so no handler can see half a block.
    if (overflow) {
        for (int32_t i = 0; i < s.usedItems; ++i)
            s.items[i][0] = 0;
        s.usedItems = 0;
        heidReportBlock(kMsgTooManyWords, kSiteTooLong);
        return false;
    }
    s.itemCount = item;
    // Inside a comment the tilde is stored as plain text, so the continuation has to be looked for
    // at the comment's end, past trailing blanks.
    if (s.commentItem) {
        const wchar_t* comment = s.items[item];
        size_t n = std::wcslen(comment);
        while (n > 0 && comment[n - 1] == L' ')
            --n;
        if (n > 0 && comment[n - 1] == L'~')
            s.continuation = true;
    }
    return s.itemCount > 0;
}

// Returns 0 only for null text; a refused block also gives 1, so the run goes on after it.
long heidBlockDispatch(long request, const wchar_t* text, InsertedBlock& inserted)
{
    if (!text)
        return 0;
    HeidState& s = heidState();
    // a block read ahead runs again later: what it does to the dialect, and to the block
    // whose move started the reading, must not stay
    std::unique_ptr<HeidState> kept;
    if (ncInPreScan())
        kept = std::make_unique<HeidState>(s);
    {
        // The journal covers the whole dispatch and is undone before the kept state is put back.
        StoreJournalScope stores;
        dispatchBlock(request, text, inserted);
        if (stores.ErrorReported())
            stores.Undo(); // a refused block assigns nothing
    }
    // Restores every field at once, so a handler needs no care of its own for dialect state during
    // reading ahead.
    if (kept)
        s = *kept;
    return 1;
}

namespace {

// An M function the machine definition does not list: the block is refused and moves nothing.
bool hasUnlistedMFunction(int32_t first)
{
    const HeidState& s = heidState();
    for (int32_t i = first; i < s.itemCount; ++i) {
        const wchar_t* item = s.items[i];
        // Only a plain number directly after the M is checked. An item such as MQ5 is passed over,
        // and so is one with further text after its digits.
        if (item[0] != L'M' || !iswdigit(item[1]))
            continue;
        wchar_t* end = nullptr;
        const double code = std::wcstod(item + 1, &end);
        if (end && *end == 0 && mchCheckUsableCode(L'M', code) != 0)
            return true;
    }
    return false;
}

void dispatchBlock(long request, const wchar_t* text, InsertedBlock& inserted)
{
    HeidState& s = heidState();
    ncBlockState().ncBlockStatus = 0;
    ncBlockConsumed() = 0;
    ncBeginBlock(request);
    clearBlockFlags();
    // Read after the block has begun, and needed by the next position below, which in turn serves
    // as the return point of calls and as the start of the next line's text.
    s.blockPosition = ncCurrentBlockPos();
    copyBlock(text);
    s.nextPosition = heidNextBlockPosition(s.blockPosition);
    if (!heidSplitBlock(s.block))
        return;
    // A leading item that starts with a digit is the block number: in "12 L X+5" the keyword is
    // item 1.
    const int32_t first = iswdigit(s.items[0][0]) ? 1 : 0;
    // Checked before any handler runs, because a handler could already have moved the axes by the
    // time the code is found.
    if (hasUnlistedMFunction(first)) {
        if (!ncInPreScan())
            heidReportBlock(kMsgUnknownCode, kSiteUnlistedCode);
        cncEndOfBlock(inserted);
        return;
    }
    // A keyword goes before an open cycle or pattern. While a cycle is open, a line such as Q200=2
    // therefore goes to the cycle and is not run as an assignment.
    if (const HeidKeyword* k = heidFindKeyword(first)) {
        if (!k->handler) {
            heidWarnNotCarriedOut();
            return;
        }
        k->handler(first + 1);
        ncBlockState().ncBlockStatus |= k->status;
    } else if (s.activeCycle != 0) {
        heidCycleLine(ncCurrentBlockWords(), first);
        ncBlockState().ncBlockStatus |= kStatusFunction;
    } else if (s.activePattern != 0) {
        heidReadPatternLine(first);
        ncBlockState().ncBlockStatus |= kStatusFunction;
    } else {
        heidPlainBlock(first);
    }
    cncEndOfBlock(inserted);
}

} // namespace

// Reads the line ahead without moving the run on. The result is empty when there is no next
// position or it lies at the program's end.
std::wstring heidNextLineText()
{
    const ProgramText& t = prgText();
    std::wstring line;
    for (int64_t p = heidState().nextPosition; p >= 0 && p < t.ncProgramTextEnd && line.size() < kHeidBlockChars - 1; ++p) {
        const wchar_t c = prgCharAt(p);
        if (isBlockEnd(c))
            break;
        line.push_back(c);
    }
    return line;
}

int64_t heidNextBlockPosition(int64_t blockPosition)
{
    const ProgramText& t = prgText();
    if (blockPosition < 0)
        return kNoIndex;
    int64_t p = blockPosition;
    // Uses the same length limit as copyBlock. A block at 100 with ten characters has its end
    // character at 110, so 111 is returned; at the end of the text the end itself is returned.
    for (int n = 0; n < kHeidBlockChars - 1 && p < t.ncProgramTextEnd && !prgIsBlockEnd(prgCharAt(p)); ++n)
        ++p;
    return p < t.ncProgramTextEnd ? p + 1 : t.ncProgramTextEnd;
}

long hookHeidenhain(long request, wchar_t* text, void* data, long number, void* word, void* definition, long)
{
    switch (request) {
    case kCncInitialise: initialise(); break;
    // Frees the calculator and the pattern points only; the dialect's own fields are put back by
    // the full reset.
    case kCncReset: calcFreeAll(); patternFreePoints(); break;
    case kCncFullReset: fullReset(); break;
    case kCncReadVariable:
    case kCncReadQParameter: calcReadVariableRecord(data, number); break;
    case kCncExecuteStatement:
        ncStatement().ncStatementOutcome = kStmtNothing;
        return reinterpret_cast<long>(text);
    case kCncEndOfBlock:
        // A tool call marked as pending during the block is carried out at its end, and the flag
        // is then cleared so that it happens once.
        if (ncToolState().toolCallPending)
            heidExecuteToolCall();
        ncToolState().toolCallPending = 0;
        break;
    case kCncCustomCall: callByCode(word, definition); break;
    case kCncGetToolOffsetValue: toolOffsetValue(ncCurrentBlockWords(), data, word, definition); break;
    // This request always selects the external offset row, whatever else it is given.
    case kCncSetWorkCoordIndex: ncWorkOffsets().currentWorkOffsetNumber = kExternalOffsetEntry; break;
    case kCncSelectWorkCoordinate: selectWorkCoordinate(definition); break;
    default: break;
    }
    return 0;
}

namespace {

// The comma expression makes the registration run while static objects are initialised, before any
// request can arrive; the constant exists only to carry that call.
const bool g_registered = (cncRegisterControllerHook(kControllerHeidenhain, hookHeidenhain), true);

} // namespace
