// The message reporter every part of the engine reports through, the message list the
// GUI reads, and the pending-error queue that stops a running simulation.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/message_format.h"
#include "gui_types.h"

// Flags of msgReport.
constexpr long kMsgNoBlockPosition = 0x01;
constexpr long kMsgLogOnly = 0x02;
constexpr long kMsgNoLog = 0x04;
constexpr long kMsgNoQueue = 0x08;
constexpr long kMsgQueueWarning = 0x10;
constexpr long kMsgAsInformation = 0x20;
constexpr long kMsgAsInformation2 = 0x40;
constexpr long kMsgRemember = 0x80;
// An information that is echoed (onto a batch's stderr) as errors and warnings are: a stop
// of the run nobody may be watching.
constexpr long kMsgEchoed = 0x100;
// A message that is an error where it stops the work, reported as a warning by a caller that
// goes on.
constexpr long kMsgAsWarning = 0x200;
// The position kind of a message that carries a point of the stock rather than a block.
constexpr long kMsgPositionPoint = -33;

constexpr int32_t kMsgShowAll = 31;
constexpr int kMsgRecordsPerBlock = 500;
// The list holds at most this many records (about 37 MB); past it the oldest records make
// room for new ones and are counted as dropped.
constexpr int kMsgListCapacity = 20 * kMsgRecordsPerBlock;
constexpr size_t kMsgDetailChars = 512;

// A MessageLocation: function number in bits 0-23, call site in bits 24-31.
constexpr int32_t msgLocation(int32_t function, int32_t site)
{
    return static_cast<int32_t>((static_cast<uint32_t>(site) << 24) | (static_cast<uint32_t>(function) & 0xFFFFFF));
}

// Engine switches the reporter reads.
struct MessageSwitches {
    bool silentEvaluation = false;
    // Errors are counted (msgErrorsReported) but neither listed nor logged: a pass that
    // reads text the run reads again keeps its refusals without telling them twice.
    bool errorsCountedOnly = false;
    bool warningsOff = false;
    bool warningsOffAtStartup = false;
    bool freeTextsOff = false;
    bool errorsOnly = false;
    bool kindPrefixes = false; // batch mode
    bool noErrorQueue = false;
    bool batchPrompting = false;
    bool showToolNumber = false;
    bool showSequence = false;
    bool showProgram = false;
    int16_t stdBreakPointMode = 0;
};

// What the interpreter tells the reporter about the block being run.
struct MessageContext {
    int32_t toolNumber = -1;
    wchar_t sequenceLetter = 0;
    bool sequenceIsText = false;
    std::wstring sequenceText;
    double sequenceNumber = 0.0;
    std::wstring programLabel;
    int32_t callNesting = 0;
    int32_t callerResumeIndex = 0; // saved resume point of the calling main-program block
};

struct MessageNode {
    int32_t displayNo;
    int32_t serial;
    tagMessage msg;
    MessageNode* next;
    bool queued = false; // in the pending-error queue: the record must stay
    std::unique_ptr<MessageCause> cause;
};

struct MessageList {
    MessageNode* first = nullptr;
    MessageNode* last = nullptr;
    MessageNode* freeRecords = nullptr;
    std::vector<std::unique_ptr<MessageNode[]>> blocks;
    int32_t serialCounter = 0;
    int32_t displayCounter = 0;
    int32_t kindCounts[5] = {};
    int32_t showMask = kMsgShowAll;
    int32_t pendingCauseLocation = 0;
    std::wstring pendingCauseDetail;
    MessageNode* current = nullptr;
    MessageNode* displayCache = nullptr;
    // Records dropped since the last reset to keep the list within its capacity, and how
    // many of them were shown; display numbers are given out again before the next lookup.
    int64_t droppedRecords = 0;
    int64_t droppedShown = 0;
    int64_t droppedKinds[5] = {};
    // the kinds' counts under showMask plus droppedShown, kept as they change: the run asks
    // for it after every block
    int64_t shownCount = 0;
    bool renumberDisplay = false;
    // pending-error queue
    std::deque<MessageNode*> pending;
    int16_t simErrorDetected = 0;
};

MessageSwitches& msgSwitches();

// Around the evaluation of a macro statement: in the reset's search run, which reads the text
// the run reads again, the statement's errors are counted only, so that each is told once.
class SearchRunStatementScope {
public:
    SearchRunStatementScope();
    ~SearchRunStatementScope();
    SearchRunStatementScope(const SearchRunStatementScope&) = delete;
    SearchRunStatementScope& operator=(const SearchRunStatementScope&) = delete;

private:
    bool saved_;
};
MessageContext& msgContext();
// The list, or null when it does not exist.
MessageList* msgList();

// Creates the list with one block of records; false when that fails.
bool msgInitList();
void msgTermList();

long msgReportArgs(long code, long cause, long location, long flags, const MsgArg* args, size_t count);
template <class... Args>
long msgReport(long code, long cause, long location, long flags, const Args&... args)
{
    const MsgArg list[] = {MsgArg(args)..., MsgArg(0)};
    return msgReportArgs(code, cause, location, flags, list, sizeof...(Args));
}

// While set, every error record reported goes to it as its text, its detail and its cause's
// detail (empty without a cause): the batch result file's line writer.
using MsgErrorHook = void (*)(const wchar_t* text, const wchar_t* detail, const wchar_t* causeDetail);
MsgErrorHook& msgBatchHook();
// While set, every error and warning record goes to it as it is reported (from the thread
// that reports it): the batch's echo of its messages on standard error.
using MsgEchoHook = void (*)(const tagMessage& message);
MsgEchoHook& msgEchoHook();
// While set, every reported text (without a line end) goes to it: the macro debugger's part trace.
using MsgTextHook = void (*)(const wchar_t* text);
MsgTextHook& msgPartTraceHook();

MessageNode* msgFindBySerial(long serial);
MessageNode* msgFindByDisplayNo(long displayNo);
long msgSetPosition(long serial, const txpos* position, long positionKind);
long msgSetLinkedRecord(long serial, long number);
// While it lives, the messages reported point at a block other than the running one (its
// offset from the start of the program text, minus 1), with the running level's calling
// block beside it: a search that reads ahead of the run names the block it found.
class MsgAtBlockScope {
public:
    explicit MsgAtBlockScope(int32_t blockOffset);
    ~MsgAtBlockScope();
    MsgAtBlockScope(const MsgAtBlockScope&) = delete;
    MsgAtBlockScope& operator=(const MsgAtBlockScope&) = delete;

private:
    int32_t saved_;
};
long msgSetCauseLocation(long location);
// Sum of the per-kind counts of the kinds in the mask; -1 without a list.
long msgCountKinds(long mask);
// Records of the kinds reported since the last reset, also those the list has dropped.
long msgCountReported(long mask);
// Errors recorded since the engine started: no reset of the list lowers it.
int64_t msgErrorsReported();
// Reports since the engine started that memory ran out, silenced ones included: a run that
// made any may have left its stock part-cut.
int64_t msgMemoryFailuresReported();
// Takes the oldest entry of the pending-error queue; null when it is empty.
MessageNode* msgPopPending();
// Shown records reported since the last reset: the counts of the kinds in the show mask,
// records dropped to keep the list within its capacity included, so that it grows with
// every new shown message.
long msgCountShown();
// Sets the kinds the list shows; the caller gives the display numbers out again.
void msgSetShowMask(MessageList& list, int32_t mask);
long msgRebuildFilteredList(long mask);
// The remembered message of the last report with kMsgRemember; the caller clears it.
tagMessage& msgRemembered();

// Detail text the next report carries.
void ncSetErrorText(const wchar_t* text);
void ncSetErrorBlockText(const wchar_t* blockText);
void ncAppendErrorBlockText(const wchar_t* blockText);
const std::wstring& msgDetailText();

// Trace line buffer shared by block traces and run-report lines.
std::wstring& ncPendingMessageText();
void msgTraceBlock();
void ncFlushPendingMessage();

// Message log file.
void msgLogSetFileName(const wchar_t* path);
void msgLogClose();
const std::wstring& msgLogFileName();
