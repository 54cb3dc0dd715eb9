// Dialect selection and request wrappers: a hook, when the row has one and it is
// preferred, gets every request; otherwise an active controller object does.
#include "core/controller_select.h"

#include <utility>

#include "core/cnc_dialect.h"
#include "core/message_list.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "tx_format.h"

namespace {

// Routes the interpreter's requests to the selected dialect. cncSelectController copies a table
// row's hook and id into g_selection and asks g_slots for a controller object; the wrappers then
// try the hook first and the active object second, and with neither a request does nothing or
// returns a neutral default. Hooks may register while static objects are still being initialised,
// so the registry and the controller table are built on first use. cncParseBlock runs the chosen
// parser and gathers the text inserted for after the block, nested parses sharing one record.
DialectSelection g_selection;
// installed while the library loads: constant-initialised, so no initialisation runs after it
constinit DialectSlots g_slots;

// The active controller object, or null when the hook serves or no class is active.
CncDialect* activeObject()
{
    // While a hook is set the object is hidden, even if the slots still hold one, so a request is
    // never served twice.
    if (g_selection.cncDialectHook)
        return nullptr;
    return g_slots.activeObject();
}

// Calls through the hook pointer without a test: the caller has to have found cncDialectHook set.
// The defaults let a wrapper pass just the arguments its request uses.
long callHook(long request, wchar_t* text = nullptr, void* data = nullptr, long count = 0,
              void* obj = nullptr, void* data2 = nullptr, long count2 = 0)
{
    return g_selection.cncDialectHook(request, text, data, count, obj, data2, count2);
}

} // namespace

DialectSelection& cncSelection() { return g_selection; }

bool mchIsMachineName(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    // An empty option word is skipped. The comparison ignores case, so the option BASIC_SH also
    // answers to basic_sh.
    for (const std::wstring& word : g_selection.options)
        if (!word.empty() && TxCompareNoCase(word, text) == 0)
            return true;
    return false;
}

DialectSlots& cncDialectSlots() { return g_slots; }

namespace {

std::vector<std::pair<int32_t, CncHook>>& registeredHooks()
{
    // A local static, because registrations run from static initialisers of other source files,
    // whose order is not fixed; a namespace-scope vector might not be constructed yet.
    static std::vector<std::pair<int32_t, CncHook>> hooks;
    return hooks;
}

} // namespace

void cncRegisterControllerHook(int32_t controllerId, CncHook hook)
{
    // The hook is recorded in the list before the table is touched, since the first call of
    // cncControllerTable builds row 1 from that list. If 22 registers first, row 1 starts with a
    // null hook, and the loop fills it in when 1 registers later.
    registeredHooks().emplace_back(controllerId, hook);
    for (ControllerRow& row : cncControllerTable())
        if (row.id == controllerId)
            row.hook = hook;
}

CncHook cncRegisteredHook(int32_t controllerId)
{
    for (const auto& [id, hook] : registeredHooks())
        if (id == controllerId)
            return hook;
    return nullptr;
}

std::vector<ControllerRow>& cncControllerTable()
{
    static std::vector<ControllerRow> table = {{1, L"FANUC_CNC", cncRegisteredHook(1)}};
    return table;
}

// An object wins over the row's hook unless preferHook is set; then the hook wins, and an object
// serves only a row without a hook.
void cncSelectController(size_t row, const std::vector<std::wstring>& options)
{
    const auto& table = cncControllerTable();
    // A row past the end selects row 0: with one row in the table, row 5 gives the FANUC_CNC row.
    // The table must therefore keep at least one row.
    const ControllerRow& chosen = table[row < table.size() ? row : 0];
    g_selection.ncBlockParseCallback = g_slots.genericParser;
    g_selection.cncDialectHook = chosen.hook;
    g_selection.controllerId = chosen.id;
    g_selection.options = options;
    CncDialect* object = g_slots.selectObject(chosen.id, options);
    if (!g_selection.preferHook) {
        if (object)
            g_selection.cncDialectHook = nullptr;
    } else if (chosen.hook) {
        g_slots.dropObject();
        object = nullptr;
    }
    // Neither an object nor a hook came from the row, so the id and hook of row 0 take over. The
    // options stay those of the call, and no object is requested for row 0.
    if (!object && !g_selection.cncDialectHook) {
        g_selection.controllerId = table[0].id;
        g_selection.cncDialectHook = table[0].hook;
    }
}

void cncSelectDefaultController() { cncSelectController(0, {}); }

namespace {

// The inserted block of the block being parsed (null between blocks): a parse inside its
// parse, which a handler or statement of the block starts, adds to it.
InsertedBlock* g_parsingBlockInserted = nullptr;

} // namespace

BlockParse cncParseBlock(const wchar_t* text)
{
    // Covers a block parsed before any controller was selected.
    if (!g_selection.ncBlockParseCallback)
        g_selection.ncBlockParseCallback = g_slots.genericParser;
    BlockParse parse;
    // A nested parse returns only its result. Text it inserts goes to the outer block's record and
    // comes back in the outer call's insertedBlock, so it is not run twice.
    if (g_parsingBlockInserted) {
        parse.result = g_selection.ncBlockParseCallback(kRequestParseBlock, text, *g_parsingBlockInserted);
        return parse;
    }
    // the record is the open block's until its parse ends, by an exception too
    struct Open {
        explicit Open(InsertedBlock& inserted) { g_parsingBlockInserted = &inserted; }
        ~Open() { g_parsingBlockInserted = nullptr; }
    };
    // Declared outside the guard's scope so that the text outlives the guard: the global pointer
    // is already null again when the text is moved out below.
    InsertedBlock inserted;
    {
        const Open open(inserted);
        parse.result = g_selection.ncBlockParseCallback(kRequestParseBlock, text, inserted);
    }
    if (!inserted.ncInsertedBlockText.empty()) // nearly every block inserts nothing
        parse.insertedBlock = std::move(inserted.ncInsertedBlockText);
    return parse;
}

// Goes to the generic parser even when another parse callback is set. During a parse, inserted
// text joins the open block's record; otherwise it is dropped with the local one.
void cncPreScanBlock(const wchar_t* text)
{
    InsertedBlock outsideABlock; // nothing runs after a block read outside a parse
    g_slots.genericParser(kRequestPreScan, text, g_parsingBlockInserted ? *g_parsingBlockInserted : outsideABlock);
}

void cncInitialise()
{
    toolSecondOffsetStep() = 0; // a controller whose offsets add a later value sets it again
    if (g_selection.cncDialectHook)
        callHook(kCncInitialise);
    else if (CncDialect* o = activeObject())
        o->Initialise();
}

void cncReset()
{
    if (g_selection.cncDialectHook)
        callHook(kCncReset);
    else if (CncDialect* o = activeObject())
        o->Reset();
}

void cncFullReset()
{
    if (g_selection.cncDialectHook) {
        callHook(kCncFullReset);
    } else if (CncDialect* o = activeObject()) {
        // The object gets two calls, the recorder being cleared after its reset; a hook gets the
        // single request.
        o->FullReset();
        o->mdbgRecorderClear();
    }
}

void cncEndOfBlock(InsertedBlock& inserted)
{
    if (g_selection.cncDialectHook)
        callHook(kCncEndOfBlock, nullptr, &inserted);
    else if (CncDialect* o = activeObject())
        o->EndOfBlock(inserted);
}

// A hook cannot be asked, so the answer is false and the block's words are kept for it. With no
// dialect at all nothing runs at the block's end, so the answer is true.
bool cncEndOfPlainMoveDoesNothing()
{
    if (g_selection.cncDialectHook)
        return false;
    const CncDialect* o = activeObject();
    return !o || o->EndOfPlainMoveDoesNothing();
}

namespace {

void* executeStatement(wchar_t* text, void* data, long count)
{
    if (g_selection.cncDialectHook)
        return reinterpret_cast<void*>(callHook(kCncExecuteStatement, text, data, count));
    if (CncDialect* o = activeObject())
        return o->ExecuteStatement(text, data, count);
    return nullptr;
}

} // namespace

// A failing statement tells its error once: the reset's search run, which reads the same
// text before the run does, only counts it (so that its block is refused there as in the
// run, and a loop that fails on every pass still meets the error bound), and a statement
// that reported an error is refused with the rest of its block, so that the parser does not
// read its text again as words and report that too.
void* cncExecuteStatement(wchar_t* text, void* data, long count)
{
    // Compared after the statement to see whether it reported an error: 3 before and 4 after means
    // refused.
    const int64_t errors = msgErrorsReported();
    void* next = nullptr;
    {
        const SearchRunStatementScope quietSearchRun;
        next = executeStatement(text, data, count);
    }
    // A null result is passed on unchanged, whatever the error count. Only a statement that
    // returned a position and raised the count is replaced, and the refusal starts from the
    // original text, not from next.
    if (!next || msgErrorsReported() == errors)
        return next;
    return g_slots.refuseStatement(text);
}

wchar_t cncStatementSign()
{
    // Under a hook activeObject gives null, so the sign is 0 and the scanner offers every
    // position.
    const CncDialect* o = activeObject();
    return o ? o->StatementSign() : 0;
}

void cncEndOfWords()
{
    if (g_selection.cncDialectHook)
        callHook(kCncEndOfWords);
    else if (CncDialect* o = activeObject())
        o->EndOfWords();
}

void cncReadVariable(void* data, long count)
{
    if (g_selection.cncDialectHook)
        callHook(kCncReadVariable, nullptr, data, count);
    else if (CncDialect* o = activeObject())
        o->ReadVariable(data, count);
}

// Only a hook hears these events; a controller object has no counterpart. The code itself is the
// request number.
void evtNotify(long code, long count2)
{
    if (g_selection.cncDialectHook)
        callHook(code, nullptr, nullptr, 0, nullptr, nullptr, count2);
}

void cncEndOfCallLevel(void* obj, void* data2)
{
    if (g_selection.cncDialectHook) {
        callHook(kCncEndOfCallLevel, nullptr, nullptr, 0, obj, data2);
    } else if (CncDialect* o = activeObject()) {
        // The order matters to a dialect overriding both: CustomCall runs once the level's end has
        // been handled.
        o->EndOfCallLevel(obj, data2);
        o->CustomCall(obj, data2);
    }
}

// On an object this reaches CallMacroByGMCode, not the method named CustomCall, which
// cncEndOfCallLevel calls.
void cncCustomCall(void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncCustomCall, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->CallMacroByGMCode(obj, data2);
}

// A hook receives the code as its request number, so these codes share one number range with the
// kCnc requests and must not collide with them.
void cncCallMacroByCode(long code, void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(code, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->CallMacroByCode(code, obj, data2);
}

void cncEndOfMacro()
{
    if (g_selection.cncDialectHook)
        callHook(kCncEndOfMacro);
    else if (CncDialect* o = activeObject())
        o->EndOfMacro();
}

void cncAddressNumericText(wchar_t* text)
{
    // Cleared before the dialect is asked, so that a dialect that sets no number does not leave
    // the previous address's number in force.
    g_selection.ncAddressNumber = kNotSet;
    if (g_selection.cncDialectHook)
        callHook(kCncAddressNumericText, text);
    else if (CncDialect* o = activeObject())
        o->AddressNumericText(text);
}

bool cncDialectAnswers() { return g_selection.cncDialectHook != nullptr || g_slots.currentObject() != nullptr; }

void cncSelectWorkCoordinate(void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncSelectWorkCoordinate, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->SelectWorkCoordinate(obj, data2);
}

// Both arguments reach only a hook; the object's method takes none.
void cncSetWorkCoordIndex(void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncSetWorkCoordIndex, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->SetWorkCoordIndex();
}

// The argument order changes on the way: data comes first here but last in the object's method,
// and a hook gets it as its data argument.
void cncGetToolOffsetValue(void* data, void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncGetToolOffsetValue, nullptr, data, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->GetToolOffsetValue(obj, data2, data);
}

void cncSetDataByG10(void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncSetDataByG10, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->SetDataByG10(obj, data2);
}

void cncNotifyHWord(void* obj, void* data2)
{
    if (g_selection.cncDialectHook)
        callHook(kCncCheckLengthOffsetWord, nullptr, nullptr, 0, obj, data2);
    else if (CncDialect* o = activeObject())
        o->CheckLengthOffsetWord();
}

long cncGetLatheCycle()
{
    if (g_selection.cncDialectHook)
        return callHook(kCncGetLatheCycle);
    CncDialect* o = activeObject();
    return o ? o->GetLatheCycle() : 0;
}

long cncQueryCycleOverride()
{
    if (g_selection.cncDialectHook)
        return callHook(kCncQueryCycleOverride);
    CncDialect* o = activeObject();
    return o ? o->QueryCycleOverride() : 0;
}

// Arcs count as permitted unless an object is active, arcQueryOption is set and that object
// refuses.
uint8_t cncArcPermitted()
{
    if (g_selection.cncDialectHook)
        return 1;
    CncDialect* o = activeObject();
    return (o && g_selection.arcQueryOption) ? o->ArcPermitted() : 1;
}

bool cncIsOspController()
{
    // A hook is judged by controller id alone: 14 to 17 answer true, 22 answers false.
    if (g_selection.cncDialectHook)
        return g_selection.controllerId >= 14 && g_selection.controllerId <= 17;
    CncDialect* o = activeObject();
    return o ? o->IsOsp() : false;
}

namespace {

bool isStoredCallbackKind(int kind) { return kind == 1 || kind == 2; }

} // namespace

// Kinds 1 and 2 use slots 0 and 1, and nothing is stored without a hook. motionCallbackKind
// follows the last motion registration: storing kind 2 for motion sets it to 2, storing kind 1 for
// another use leaves it, and storing kind 2 again as null or for another use resets it to 0.
bool cncSetStoredCallback(int kind, StoredCallback callback, bool forMotionHandler)
{
    if (!g_selection.cncDialectHook || !isStoredCallbackKind(kind))
        return false;
    g_selection.storedCallbacks[kind - 1] = callback;
    if (forMotionHandler && callback)
        g_selection.motionCallbackKind = kind;
    else if (g_selection.motionCallbackKind == kind)
        g_selection.motionCallbackKind = 0;
    return true;
}

// False means either that there was nothing to call or that the callback itself returned false.
bool cncCallStoredCallback(int kind, void* argument)
{
    if (!g_selection.cncDialectHook || !isStoredCallbackKind(kind) || !g_selection.storedCallbacks[kind - 1])
        return false;
    return g_selection.storedCallbacks[kind - 1](argument);
}

void cncHookRequestText(long request, wchar_t* text)
{
    if (g_selection.cncDialectHook)
        callHook(request, text);
}

void cncReadCommonVariables(wchar_t* path)
{
    if (g_selection.cncDialectHook)
        callHook(kCncCommonVariablesIn, path);
    else if (CncDialect* o = activeObject())
        o->ReadCommonVariables(path);
}

// A hook's non-zero answer counts as success; with no dialect the result is false.
bool cncWriteCommonVariables(wchar_t* path)
{
    if (g_selection.cncDialectHook)
        return callHook(kCncCommonVariablesOut, path) != 0;
    CncDialect* o = activeObject();
    return o && o->WriteCommonVariables(path);
}
