// Selection of the controller dialect for a row of the controller table, and the request
// wrappers through which the rest of the engine asks the dialect for a service without
// knowing whether a hook function or a controller object serves it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cnc_stored_callbacks.h"
#include "core/nc_word_defs.h"

// A dialect hook: request plus six arguments (pointer-sized; unused ones null or 0).
using CncHook = long (*)(long request, wchar_t* text, void* data, long count, void* obj, void* data2, long count2);

// The block a dialect inserts to run right after the block being parsed (a word an OSP
// assignment stands for, an OSP COPY's offset line, a SIEMENS frame block, the rapid that
// ends an OSP lathe cycle): one or more lines, at most kInsertedBlockChars characters. The
// parse hands it to the block's statements, handlers and end of block, and returns it.
constexpr size_t kInsertedBlockChars = 127;
struct InsertedBlock {
    std::wstring ncInsertedBlockText;
    // Adds more to the text; false, adding nothing, when the text would grow past its limit.
    bool Append(const std::wstring& more)
    {
        if (ncInsertedBlockText.size() + more.size() > kInsertedBlockChars)
            return false;
        ncInsertedBlockText += more;
        return true;
    }
};

// The block-parse slot: runs one block for a request; what the block inserts goes to inserted.
using BlockParseFn = long (*)(long request, const wchar_t* text, InsertedBlock& inserted);

// Requests of the block-parse slot.
constexpr long kRequestParseBlock = 1211; // parse the block and run its keywords
constexpr long kRequestPreScan = 1212;    // read the words and select, run nothing

class CncDialect;

// What the selection reaches above core, installed as the library loads: the controller
// objects (made and kept by the controller class family), the generic block parser and the
// statement record of the block being parsed.
struct DialectSlots {
    // The current controller object while its class is active, else null.
    CncDialect* (*activeObject)() = nullptr;
    // The current controller object, active or not.
    CncDialect* (*currentObject)() = nullptr;
    // Destroys the current object and makes the one of the id's class current; null when the
    // id has no class.
    CncDialect* (*selectObject)(long controllerId, const std::vector<std::wstring>& options) = nullptr;
    // Destroys the current object: a preferred hook serves instead.
    void (*dropObject)() = nullptr;
    // The block parser every selection starts with, and the one the pre-scan reads with.
    BlockParseFn genericParser = nullptr;
    // Marks the statement being run as failed; returns where its block's text ends.
    wchar_t* (*refuseStatement)(wchar_t* text) = nullptr;
};
DialectSlots& cncDialectSlots();

// Request codes of the controller protocol.
enum CncRequest : long {
    kCncInitialise = 1,
    kCncReset = 0,
    kCncFullReset = -1,
    kCncReadVariable = 3,
    kCncExecuteStatement = 6000,
    kCncEndOfBlock = 6002,
    kCncAddressNumericText = 6011,
    kCncEndOfMacro = 6025,
    kCncQueryCycleOverride = 6027,
    kCncEndOfCallLevel = 6060,
    kCncCustomCall = 6062,
    kCncGetLatheCycle = 6090,
    kCncEndOfWords = 7001,
    kCncSetDataByG10 = 7010,
    kCncGetToolOffsetValue = 7011,
    kCncSetWorkCoordIndex = 7013,
    kCncSelectWorkCoordinate = 7014,
    kCncCheckLengthOffsetWord = 7015,
    kCncCommonVariablesOut = 7024, // the batch result's second file: the common variables go there
    kCncCommonVariablesIn = 7025, // the start-up's common-variable file is read from there
};

struct ControllerRow {
    int32_t id;
    const wchar_t* name;
    CncHook hook;
};

struct DialectSelection {
    int32_t controllerId = 1;
    CncHook cncDialectHook = nullptr; // the installed hook; null while the class object serves
    BlockParseFn ncBlockParseCallback = nullptr;
    kwHandler rapidMoveSlot = nullptr;
    StoredCallback storedCallbacks[2] = {nullptr, nullptr};
    int32_t motionCallbackKind = 0; // the stored callback pending for the motion handler; 0 none
    bool preferHook = false; // temporary-environment switch
    bool arcQueryOption = false; // machine-definition option for the arc permission query
    double ncAddressNumber = 0.0;
    // One shot: the controller tells the length-offset handler that the H word it is about to
    // take is no length offset (the handler clears it).
    int16_t skipNextHWord = 0;
    std::vector<std::wstring> options; // the option words of the selected row
};

DialectSelection& cncSelection();
// Whether the text is one of the selected row's option words, ignoring case: the machine
// definition names its machine (and its options) with them; an empty word matches nothing.
bool mchIsMachineName(const wchar_t* text);
// The hook a controller id's rows carry in the controller table (registered by the dialect).
void cncRegisterControllerHook(int32_t controllerId, CncHook hook);
CncHook cncRegisteredHook(int32_t controllerId);
// The controller table; its first row answers before any selection.
std::vector<ControllerRow>& cncControllerTable();

void cncSelectController(size_t row, const std::vector<std::wstring>& options);
void cncSelectDefaultController();
// A block's parse: the block-parse slot's result and the block a dialect inserts to run
// right after this one (its text; empty for none).
struct BlockParse {
    long result = 0;
    std::wstring insertedBlock;
};
// Runs one block through the block-parse slot. A parse inside another (the look-ahead's)
// adds what it inserts to the outer block's, which the outer parse returns.
BlockParse cncParseBlock(const wchar_t* text);
// Reads a block's words and selects its keywords without running them (the look-ahead's
// scan of the blocks after the one being run); what its statements insert goes, as for a
// parse inside another, to the block being parsed.
void cncPreScanBlock(const wchar_t* text);

void cncInitialise();
void cncReset();
void cncFullReset();
// The block's end (request 6002): what the dialect inserts after it goes to inserted, which
// a hook gets as the request's data.
void cncEndOfBlock(InsertedBlock& inserted);
// Whether the end of block does nothing for a block of a line's or an arc's motion word and
// its axis, centre and radius words and a line's F word alone in the state in force (see
// CncDialect::EndOfPlainMoveDoesNothing): true with no dialect, false while a hook serves (a
// hook says nothing of what it reads).
bool cncEndOfPlainMoveDoesNothing();
void* cncExecuteStatement(wchar_t* text, void* data, long count);
// The sign the active dialect's statements begin with when each begins with it, "[" or two
// capital letters; 0 when a statement may begin at any character (a dialect hook, no dialect).
wchar_t cncStatementSign();
void cncEndOfWords();
void cncReadVariable(void* data, long count);
void evtNotify(long code, long count2);
void cncEndOfCallLevel(void* obj, void* data2);
void cncCustomCall(void* obj, void* data2);
void cncCallMacroByCode(long code, void* obj, void* data2);
void cncEndOfMacro();
void cncAddressNumericText(wchar_t* text);
// Whether a dialect (its hook or its class object) answers requests at all.
bool cncDialectAnswers();
void cncSelectWorkCoordinate(void* obj, void* data2);
void cncSetWorkCoordIndex(void* obj, void* data2);
// The offset of address obj into data (a vardats); data2: the BlockWord holding the number,
// or null for the block's word of the address.
void cncGetToolOffsetValue(void* data, void* obj, void* data2);
// G10 data setting (request 7010) with the block's word and keyword definitions.
void cncSetDataByG10(void* obj, void* data2);
// The length-offset handler shows the controller the block's H word (obj its address, data2 its
// keyword) before taking it; the controller may set skipNextHWord.
void cncNotifyHWord(void* obj, void* data2);
long cncGetLatheCycle();
long cncQueryCycleOverride();
uint8_t cncArcPermitted();
bool cncIsOspController();
// Sends a request with a text to the hook only (no object operation exists for it).
void cncHookRequestText(long request, wchar_t* text);
// Saves the common variables to the file through the hook or the object that serves; false
// when the controller keeps no common-variable file or the file cannot be written.
bool cncWriteCommonVariables(wchar_t* path);
// Sets the common variables from the file through the hook or the object that serves.
void cncReadCommonVariables(wchar_t* path);
