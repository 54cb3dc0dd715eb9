// Modal macro calls: the nested levels of calls made after every move (G66 kind) and the
// list of calls made for every block (G66.1 kind), each entry keeping the registering
// block's words as its arguments. The block parser sees them through its modal-call view.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/macro_value_record.h"
#include "macro/macro_values.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"

constexpr int kModalCallLevels = 6;
constexpr int kModalCallsPerLevel = 6;
constexpr int kEveryBlockCalls = 6;

constexpr long kMsgTooManyModalCalls = -2029;
// Where the modal-call messages are reported unless a dialect names its own function.
constexpr int32_t kFnModalCalls = 29;
constexpr long kMsgModalCallRegistered = -2031;

struct ModalCallEntry {
    BlockWordTable words;     // the registering block's words: P, L and the arguments
    double program = 0.0;
    bool programPresent = false;
    CallCode code;
    int16_t mode = 0;         // the call mode given to ncCallSubprogram
    bool argumentsPending = true;
    std::array<vardats, kLocalVariableCount> savedLocals{}; // the locals at its last return
    std::wstring programName; // a call by program name (OSP); empty for a call by number
};

struct ModalCallLevel {
    int32_t count = 0;       // registered entries
    int32_t notEntered = 0;  // entries not running; the next call runs entry notEntered - 1
    ModalCallEntry entries[kModalCallsPerLevel];
};

struct ModalCalls {
    ModalCallLevel levels[kModalCallLevels];
    int32_t ncModalCallLevel = 0; // the level whose entries run after moves
    int32_t ncModalCallTop = 0;   // the highest level in use
    bool ncEveryBlockCallActive = false;
    int32_t ncEveryBlockCallCount = 0;
    int32_t ncEveryBlockCallIndex = 0; // below the count while an entry runs; the next runs index - 1
    ModalCallEntry everyBlock[kEveryBlockCalls];
};

ModalCalls& ncModalCallStack();
void ncResetModalCalls();

// Registers a call after moves on the current level (opening a nested level when one of
// its entries is running); 0, or the reported -2029 / -2031 (at the dialect's message function).
long fanucRegisterModalCall(const CallCode& code, int16_t mode, const BlockWord& program,
                            const wchar_t* programName = nullptr, int32_t function = kFnModalCalls);
// Registers a call for every block, counted as running (it is called at once). 0, -2029 or -2031.
long ncRegisterEveryBlockCall(const CallCode& code, const BlockWord& program, int32_t function = kFnModalCalls);
// Reports a modal-call message with the running block as its detail.
long ncReportModalCallMessage(long code, int32_t function);
// Drops the latest registration (G67).
void ncCancelModalCall();
// The level whose entry runs after a move: the current one, or the one below when the
// current has no entry left to enter; null when none may run.
ModalCallLevel* ncModalCallToRun();
// After a modal-called program has returned: its entry may run again.
void ncModalCallReturned(int16_t modalKind);
// Whether a move at the current call level makes a call after it.
bool ncModalCallAfterMovePending();
// After a move block: runs the modal call after moves when one may run; 1 when it was sent.
long ncReturnMacroLevel();
// Keeps the block's modal motion from running: the call block's words are arguments.
void ncSuppressModalMotion();
// Tells the block parser whether the next block is taken by an every-block call.
void ncSyncModalCallView();
