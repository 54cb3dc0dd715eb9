// The macro debugger's call stack and block variables, its step and trace switches and the
// part-trace file. Variables are read through the controller request, with the recorder
// paused, so that what the debugger looks at is never recorded as read by the program.
#include "macro/macro_debug_stack.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/message_list.h"
#include "core/path_registry.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "macro/calc_heidenhain.h"
#include "macro/cnc_controller.h"
#include "macro/macro_debugger.h"
#include "macro/macro_debug_requests.h"
#include "macro/macro_eval.h"
#include "macro/program_flow.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/nc_program_list.h"
#include "tx_file.h"
#include "core/engine_status.h"

namespace {

// Two readings no further apart than this count as the same value. From 5.0, a new reading of
// 5.00000000005 is unchanged (5e-11 apart), while 5.000000001 is a change (1e-9 apart).
constexpr double kSameValue = 1e-10;
constexpr int kPartTraceCodePage = 932;
constexpr int16_t kTraceLevelsOfMessages = 3; // messages go to the part trace below this level

// One static instance serves the pane's calls and the engine's update after each block. stack is
// the view handed to the pane and points into the storage of entries, so every change of entries
// has to be followed by a new view. The selection is kept as a copied id and position, not as an
// index, so a rebuild does not shift it.
struct StackState {
    tagMDBGStack stack;
    std::vector<tagMDBGStackEntry> entries;
    int32_t selectedId = -1;
    int64_t selectedPosition = -1;
    // The block variables: a list and its spare records, all owned by the pool.
    tagMDBGStackVar* head = nullptr;
    tagMDBGStackVar* spare = nullptr;
    // The records are held by pointer because head, spare and the next links are raw addresses:
    // they must stay put while this vector grows.
    std::vector<std::unique_ptr<tagMDBGStackVar>> pool;
    // While this is true the evaluator hands over the variables it reads; it also stops one
    // collection from starting inside another.
    bool collecting = false;
    bool shown = false;
    int16_t traceLevel = 0;
    bool traceOn = false;
    std::unique_ptr<CTxFile> partTrace;
};

StackState& state()
{
    static StackState s;
    return s;
}

// The variable as the controller has it, without the read being recorded.
vardats readVariable(int32_t number)
{
    vardats v;
    MDBGRecorder* recorder = mdbgCurrentRecorder();
    if (recorder)
        recorder->Pause(true);
    cncReadVariable(&v, number);
    if (recorder)
        recorder->Pause(false);
    return v;
}

// Only the first character of the configured address is used; with none configured, the letter is
// O.
wchar_t programLetter()
{
    const std::wstring& address = ncProgramNameSettings().address;
    return address.empty() ? L'O' : address[0];
}

void addEntry(StackState& s, int32_t level, int64_t position)
{
    tagMDBGStackEntry entry;
    entry.position = position;
    const std::wstring block = prgBlockTextAt(position, kMdbgStackBlockChars);
    const FlowLevel& flow = ncCallLevelRecord(level);
    // A called program's name is kept in its caller's record, one level down; only level 0 has it
    // in its own programName.
    const std::wstring& name = level > 0 ? ncCallLevelRecord(level - 1).calledName : flow.programName;
    // A nameless program falls through to the number even in mode 1. With the letter O, a program
    // named SUB1 standing at G1X10 reads "[CH1] OSUB1>G1X10", and number 1234 reads "[CH1]
    // O1234>G1X10".
    if (ncProgramNameSettings().mode == 1 && !name.empty())
        std::swprintf(entry.text, kMdbgStackLineChars, L"[CH%ld] %lc%ls>%ls", 1L, static_cast<wint_t>(programLetter()),
                      name.c_str(), block.c_str());
    else
        std::swprintf(entry.text, kMdbgStackLineChars, L"[CH%ld] %lc%.0lf>%ls", 1L,
                      static_cast<wint_t>(programLetter()), flow.programNumber, block.c_str());
    s.entries.push_back(entry);
}

// HEIDENHAIN calls keep their levels in the dialect's own call stack; its programs are
// named and have no address letter.
void rebuildHeidenhainStack(StackState& s)
{
    const int32_t current = hdhCallDepth();
    s.entries.clear();
    s.entries.reserve(static_cast<size_t>(current) + 1);
    // Rows run from the innermost level outwards: at depth 2, levels 2, 1 and 0 give three rows.
    // Only the current level stands at the block being run; an outer one shows the block it called
    // from.
    for (int32_t level = current; level >= 0; --level) {
        tagMDBGStackEntry entry;
        entry.position = level == current ? prgText().currentBlock.start : hdhCallingBlock(level);
        const std::wstring block = prgBlockTextAt(entry.position, kMdbgStackBlockChars);
        std::swprintf(entry.text, kMdbgStackLineChars, L"[CH%ld]  %ls>%ls", 1L, hdhLevelProgramName(level).c_str(),
                      block.c_str());
        s.entries.push_back(entry);
    }
}

// Null until a dialect installs its function; the flow levels answer until then.
MdbgDialectOpenLoops g_dialectOpenLoops = nullptr;

// The blocks that opened the level's loops, innermost first: the dialect's own record when
// it keeps one, else the flow level's loops.
std::vector<int64_t> openLoopBlocks(int32_t level)
{
    std::vector<int64_t> blocks;
    // A dialect function that returns false has to leave blocks empty, because the flow level's
    // loops are then appended to the same vector.
    if (g_dialectOpenLoops && g_dialectOpenLoops(level, blocks))
        return blocks;
    const FlowLevel& flow = ncCallLevelRecord(level);
    // loops is stored outermost first, so it is walked backwards: with two open, loops[1] comes
    // before loops[0].
    for (int32_t k = flow.openLoops - 1; k >= 0; --k)
        blocks.push_back(flow.loops[k].whileStart);
    return blocks;
}

void rebuildMacroStack(StackState& s)
{
    const int32_t current = ncCallDepth();
    std::vector<std::vector<int64_t>> loops;
    size_t count = 0;
    // The first pass gathers the loops and counts the rows, so that the second can fill a vector
    // reserved to size. With one call made, two loops open inside it and none in the main program,
    // count is (1 + 2) + (1 + 0) = 4.
    for (int32_t level = current; level >= 0; --level) {
        loops.push_back(openLoopBlocks(level));
        count += 1 + loops.back().size();
    }
    s.entries.clear();
    s.entries.reserve(count);
    const ProgramText& t = prgText();
    for (int32_t level = current; level >= 0; --level) {
        const int64_t block = level == current ? t.currentBlock.start : ncCallLevelRecord(level).callingBlock;
        addEntry(s, level, block);
        // loops was filled from the current level downwards, so its index is the distance from
        // that level: at depth 2, level 0 is found at loops[2]. Each level's loops follow directly
        // after its own row.
        for (int64_t loop : loops[static_cast<size_t>(current - level)])
            addEntry(s, level, loop);
    }
}

void rebuildStack(StackState& s)
{
    if (cncSelection().controllerId == kControllerHeidenhain)
        rebuildHeidenhainStack(s);
    else
        rebuildMacroStack(s);
    // The view is taken after the last push_back, as an earlier data() pointer could be left
    // behind by a reallocation.
    s.stack.capacity = static_cast<int32_t>(s.entries.capacity());
    s.stack.count = static_cast<int32_t>(s.entries.size());
    s.stack.entries = s.entries.empty() ? nullptr : s.entries.data();
}

void freeStackVars(StackState& s)
{
    // The list pointers go first because the pool owns what they point to; after clear() they
    // would refer to freed records.
    s.head = s.spare = nullptr;
    s.pool.clear();
}

// Takes a spare record if there is one and adds to the pool otherwise. Records are not freed
// singly, so the pool stays at the largest number used at once until freeStackVars. A reused
// record is set back to defaults after its next link has been read.
tagMDBGStackVar* takeRecord(StackState& s)
{
    if (tagMDBGStackVar* r = s.spare) {
        s.spare = r->next;
        *r = tagMDBGStackVar{};
        return r;
    }
    s.pool.push_back(std::make_unique<tagMDBGStackVar>());
    return s.pool.back().get();
}

// The variables the last block did not refer to go to the spare records; the others are
// read again and marked when their kind or value changed.
void rereadStackVars(StackState& s, bool markChanges)
{
    // link is the address of the pointer that leads to the record, so the first record is unlinked
    // in the same way as a later one. After an unlink it stays where it is, since it already leads
    // to the next record.
    tagMDBGStackVar** link = &s.head;
    while (tagMDBGStackVar* r = *link) {
        if (!(r->flags & kMdbgStackVarReferred)) {
            *link = r->next;
            r->next = s.spare;
            s.spare = r;
            continue;
        }
        // Clearing the mark here lets the collection of the next block set it again. If one block
        // refers to 1 and 2 and the next only to 2, both are re-read after the first block, and 1
        // leaves the list at the refresh after the second.
        r->flags = static_cast<int16_t>(r->flags & ~(kMdbgStackVarReferred | kMdbgStackVarChanged));
        r->previousKind = r->kind;
        r->previousValue = r->value;
        const vardats v = readVariable(r->number);
        r->kind = v.kind;
        r->value = v.value;
        // The values count only while the variable is defined now; a variable that was vacant and
        // still is does not count as changed, whatever its value field holds.
        const bool changed = r->kind != r->previousKind ||
                             (r->kind == 1 && std::fabs(r->value - r->previousValue) > kSameValue);
        if (changed && markChanges)
            r->flags = static_cast<int16_t>(r->flags | kMdbgStackVarChanged);
        link = &r->next;
    }
}

void collectCurrentBlock()
{
    const ProgramText& t = prgText();
    // Without a program buffer there is no block to read, and the list stays as it is.
    if (!prgHasBuffer())
        return;
    const std::wstring block = prgBlockTextAt(t.currentBlock.start, kMdbgStackBlockChars);
    mdbgCollectBlockVars(block.c_str());
}

// The initialiser runs during static initialisation and makes ncCallDepth the source of the
// output's call level; the comma expression only gives the constant its value.
const bool g_outputCallLevelInstalled = (ncSetOutputCallLevel(ncCallDepth), true);

// Callbacks of the hooks' debugger requests carry the callback in the last argument.
long sendHookRequest(long request, const wchar_t* text)
{
    CncHook hook = cncSelection().cncDialectHook;
    if (!hook)
        return kEngFailed;
    // The hook's signature takes writable text, but the characters belong to a const string of the
    // caller, so a hook may only read them.
    return hook(request, const_cast<wchar_t*>(text), nullptr, 0, nullptr, nullptr, 0);
}

} // namespace

int32_t guiGetMacroID()
{
    (void)g_outputCallLevelInstalled;
    return cncSelection().controllerId;
}

const wchar_t* guiGetMacroName()
{
    const CNC* object = cncGetClassObject();
    return object ? object->Name() : L"";
}

namespace {

// The stack pane asked for the stack: the update after each block keeps it current.
void showStack()
{
    state().shown = true;
    // This also arms the update after each block, which otherwise returns at its first test.
    mdbgNoteShown();
}

} // namespace

const wchar_t* guiGetMacroVarNullString()
{
    const CNC* object = cncGetClassObject();
    return object ? object->VacantText() : L"<null>";
}

// The window asks for the stack while a run may be rebuilding it between blocks: the engine
// lock keeps the two from changing the same lists at once.
void guiSetMacroStacks()
{
    CEngineLockGuard lock;
    showStack();
    rebuildStack(state());
}

// Has to be paired with guiMdbgUnlockEngine. The getters hand out pointers into lists that the
// engine rebuilds, and a caller holding the lock keeps those rows in place while it reads them.
void guiMdbgLockEngine() { CEngineLock::Lock(); }

void guiMdbgUnlockEngine() { CEngineLock::Unlock(false); }

tagMDBGStack* guiGetMacroStacks()
{
    // Nothing is rebuilt here: the first call registers the interest and returns the stack as it
    // stands. The structure's address is fixed, but its entries pointer holds only until the next
    // rebuild.
    showStack();
    return &state().stack;
}

void guiResetMacroStacks()
{
    CEngineLockGuard lock;
    StackState& s = state();
    // Assigning a new vector gives the storage back, which clear() would keep. The old view is
    // reset right after it, and guiSetMacroStacks then takes the lock a second time, so the lock
    // has to allow re-entry on the same thread.
    s.entries = std::vector<tagMDBGStackEntry>();
    s.stack = tagMDBGStack{};
    guiSetMacroStacks();
}

int guiSetMacroStackObj(int32_t index)
{
    StackState& s = state();
    // The old selection is dropped before the index is tested, so a failed call leaves nothing
    // selected.
    s.selectedId = -1;
    s.selectedPosition = -1;
    if (!s.stack.entries || index < 0 || index >= s.stack.count)
        return kEngFailed;
    s.selectedId = s.entries[static_cast<size_t>(index)].id;
    s.selectedPosition = s.entries[static_cast<size_t>(index)].position;
    return 0;
}

const wchar_t* guiGetMacroStackObj(int32_t* identifier)
{
    const StackState& s = state();
    // The identifier is delivered even when the result is null; it is -1 when nothing is selected.
    if (identifier)
        *identifier = s.selectedId;
    const ProgramText& t = prgText();
    // The position was copied when the row was selected, and the text may have become shorter
    // since, so it is tested against the present end.
    if (s.selectedPosition < 0 || s.selectedPosition >= t.ncProgramTextEnd)
        return nullptr;
    return prgAt(s.selectedPosition);
}

bool mdbgCollecting() { return state().collecting; }

int mdbgAddStackVar(const wchar_t* name, int32_t number)
{
    if (number < 0)
        return kEngFailed;
    StackState& s = state();
    // If the number is not found, link ends at the null pointer after the last record, so new
    // variables are appended in the order they are first referred to.
    tagMDBGStackVar** link = &s.head;
    // A variable already listed is only marked as referred to; it gets no second row and is not
    // read again here.
    for (; *link; link = &(*link)->next)
        if ((*link)->number == number) {
            (*link)->flags = static_cast<int16_t>((*link)->flags | kMdbgStackVarReferred);
            return 0;
        }
    tagMDBGStackVar* r = takeRecord(s);
    r->number = number;
    // The record starts out zeroed and the last character is left alone, so a name that is too
    // long is cut and still terminated.
    std::wcsncpy(r->name, name ? name : L"", std::size(r->name) - 1);
    const bool collecting = s.collecting;
    s.collecting = false; // the read below is the debugger's own
    const vardats v = readVariable(number);
    s.collecting = collecting;
    // Previous and present values start out equal, so a new row does not appear as changed.
    r->kind = r->previousKind = v.kind;
    r->value = r->previousValue = v.value;
    r->flags = static_cast<int16_t>(kMdbgStackVarReferred | kMdbgStackVarPresent);
    *link = r;
    return 0;
}

// Returns the address of the head pointer, not the first record: the head may change with a
// refresh, and the caller still reaches the current list through it.
tagMDBGStackVar** guiGetMacroStackVars()
{
    showStack();
    return &state().head;
}

void guiResetMacroStackVars()
{
    CEngineLockGuard lock;
    showStack();
    // With the old records gone, the collection below reads each variable as new, without change
    // marks.
    freeStackVars(state());
    collectCurrentBlock();
}

void mdbgCollectBlockVars(const wchar_t* blockText)
{
    StackState& s = state();
    if (!blockText || s.collecting)
        return;
    // The switch is put back to what it was, not to false, because a caller may already be
    // evaluating silently.
    const bool savedSilent = msgSwitches().silentEvaluation;
    msgSwitches().silentEvaluation = true;
    MDBGRecorder* recorder = mdbgCurrentRecorder();
    if (recorder)
        recorder->Pause(true);
    s.collecting = true;
    // A dialect hook takes precedence over the class object; with neither, nothing is collected.
    // The variables do not come back as a result: they arrive through mdbgAddStackVar while
    // collecting is set.
    if (cncSelection().cncDialectHook)
        sendHookRequest(kCncCollectBlockVariables, blockText);
    else if (CNC* object = cncGetClassObject())
        object->CollectBlockVariables(blockText);
    s.collecting = false;
    if (recorder)
        recorder->Pause(false);
    msgSwitches().silentEvaluation = savedSilent;
}

void mdbgEvaluateBlockReferences(const wchar_t* blockText, wchar_t variableChar)
{
    const wchar_t open = prgText().syntax.commentStart;
    const wchar_t close = prgText().syntax.commentEnd;
    const size_t length = std::wcslen(blockText);
    int depth = 0;
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = blockText[i];
        // Comments may nest: in (A(B)C)#1 the depth goes 1, 2, 1, 0, and only then is #1
        // evaluated.
        if (c == open && open != 0) {
            ++depth;
            continue;
        }
        if (depth > 0) {
            depth -= c == close ? 1 : 0;
            continue;
        }
        if (c != variableChar && c != L'[')
            continue;
        tagMacroEvalResult result;
        // The result is dropped, since what matters is the variables read on the way. The scan
        // moves on by one character, so with # as the variable character #[100+#5] is evaluated at
        // its first #, at the bracket and at the inner #; mdbgAddStackVar absorbs the repeats.
        macroEvaluate(blockText + i, static_cast<long>(length - i), 1.0, &result, 0);
    }
}

int32_t mdbgStepLevel()
{
    return cncSelection().controllerId == kControllerHeidenhain ? hdhCallDepth() : ncCallDepth();
}

int guiMdbgSetStepOver()
{
    RunState& run = engRunState();
    run.stepMode = 1;
    // The depth is taken when the step is requested, from the same source the stack rows use.
    run.stepLevel = mdbgStepLevel();
    return 1;
}

int guiMdbgSetStepOut()
{
    RunState& run = engRunState();
    const int32_t level = mdbgStepLevel();
    if (level < 0)
        return 0;
    // HEIDENHAIN programs have no loops of their own: their jumps leave no level open
    const int32_t loops = cncSelection().controllerId == kControllerHeidenhain ? 0 : ncFlowLevel().openLoops;
    // In the main program an open loop is still something to step out of; only level 0 without one
    // is refused, and the run state is then left untouched.
    if (level == 0 && loops == 0)
        return 0; // nothing to step out of
    run.stepLevel = level;
    // stepIds has room for kStepLevels levels, so a deeper one records no id. The id is stored
    // plus one to keep 0 for "no loop": callId 0 is stored as 1.
    if (level < kStepLevels)
        run.stepIds[level] = loops > 0 ? ncFlowLevel().callId + 1 : 0;
    run.stepMode = 2;
    return 1;
}

namespace {

void traceMessage(const wchar_t* text) { mdbgPartTraceMessage(text ? text : L""); }

} // namespace

void guiMdbgSetTrace(int16_t level)
{
    StackState& s = state();
    s.traceLevel = level;
    // At level 0 nothing is written. Levels 1 and 2 let messages into the part trace; from 3 on
    // mdbgPartTraceWrite still writes, but messages are left out. The file is not opened here.
    s.traceOn = level >= 1;
    engRunState().ncTraceLevel = level;
    // the reporter hands its texts over only while there is a trace to take them
    msgPartTraceHook() = s.traceOn ? traceMessage : nullptr;
}

bool mdbgTraceOn() { return state().traceOn; }

int guiMdbgOpenPartTrace()
{
    StackState& s = state();
    // The old file is closed first, so if the new one cannot be opened there is no part-trace file
    // at all and writes are dropped.
    guiMdbgClosePartTrace();
    wchar_t path[kRegistryPathChars] = {};
    if (pathGetName(kPathText, 0, path) != 0)
        return kEngFailed;
    auto file = std::make_unique<CTxFile>(kPartTraceCodePage);
    if (!file->OpenWrite(path))
        return kEngFailed;
    // The file is handed to the state only after it has opened, so a non-null partTrace has been
    // opened for writing.
    s.partTrace = std::move(file);
    return 0;
}

void guiMdbgClosePartTrace()
{
    StackState& s = state();
    if (s.partTrace)
        s.partTrace->Close();
    s.partTrace.reset();
}

void guiMdbgResetPartTrace()
{
    if (state().traceOn)
        guiMdbgOpenPartTrace();
}

void mdbgPartTraceWrite(const std::wstring& text)
{
    StackState& s = state();
    if (s.traceOn && s.partTrace)
        s.partTrace->WriteTextStr(text);
}

void mdbgPartTraceMessage(const std::wstring& text)
{
    // Level 0 passes this test too; it is traceOn in mdbgPartTraceWrite that holds its messages
    // back.
    if (state().traceLevel < kTraceLevelsOfMessages)
        mdbgPartTraceWrite(text);
}

void mdbgRefreshStack(bool markChanges)
{
    StackState& s = state();
    if (!s.shown)
        return;
    rebuildStack(s);
    // The re-read has to come before the collection: it relies on the marks left by the previous
    // block to decide which variables stay, and clears them for the new one.
    rereadStackVars(s, markChanges);
    collectCurrentBlock();
}

void mdbgSetDialectOpenLoops(MdbgDialectOpenLoops openLoops) { g_dialectOpenLoops = openLoops; }

void mdbgFreeStack()
{
    CEngineLockGuard lock;
    StackState& s = state();
    // The trace level and an open part-trace file are not touched. Clearing shown below stops the
    // refreshes until a pane asks again.
    freeStackVars(s);
    s.entries = std::vector<tagMDBGStackEntry>();
    s.stack = tagMDBGStack{};
    s.selectedId = -1;
    s.selectedPosition = -1;
    s.shown = false;
}

bool mdbgStackShown() { return state().shown; }

void mdbgResetStack()
{
    StackState& s = state();
    if (!s.shown)
        return;
    // Unlike mdbgFreeStack this keeps shown and the selection. The variables are dropped and
    // collected anew, so they come back without change marks.
    freeStackVars(s);
    s.entries = std::vector<tagMDBGStackEntry>();
    s.stack = tagMDBGStack{};
    rebuildStack(s);
    collectCurrentBlock();
}
