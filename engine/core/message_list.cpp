// Message reporter: classifies a report by its definition and the engine switches,
// formats it, records it with its block position, queues errors for the GUI (which
// stops a run) and writes the log line.
#include "core/message_list.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>

#include "core/engine_state.h"
#include "core/engine_texts.h"
#include "core/message_defs.h"
#include "core/message_texts.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "tx_file.h"
#include "core/engine_status.h"

namespace {

// Turns a report into a record in a linked list, an entry in the error queue, hook calls and a log
// line. Detail text and cause location are set before the report, wait in shared state and are
// used up by it; a position or linked record is added afterwards through the returned serial.
// Records come from blocks through a free list, and at capacity an old one is dropped and reused.
// Counts, display numbers and the queue must therefore change together with the list. msgInitList
// has to run before reports are accepted, and msgTermList ends the session.
constexpr size_t kTextChars = 255;
constexpr size_t kLocationChars = 127;
constexpr size_t kLabelChars = 63;
constexpr size_t kDetailMax = kMsgDetailChars - 1;
constexpr size_t kTraceBlockChars = 511;

std::unique_ptr<MessageList> g_list;
MessageSwitches g_switches;
MessageContext g_context;
std::wstring g_detail;
std::wstring g_traceLine;
tagMessage g_remembered{};
// Counts recorded errors and those that errorsCountedOnly merely counts. Clearing the list does
// not reset it.
int64_t g_errorsReported = 0;
int64_t g_memoryFailures = 0;
int32_t g_blockOverride = -1; // the block MsgAtBlockScope names, -1 for the running one

constexpr int kLogCodePage = 932;

struct MessageLog {
    std::wstring fileName;
    std::unique_ptr<CTxFile> file;
    // A line that could not be written is reported once per log file, after the report
    // whose line it was.
    bool failureReported = false;
    // Set where a line is lost and acted on at the end of the report, when that report's own state
    // is finished with.
    bool failurePending = false;
} g_log;

// The capacity includes the terminator and must be at least 1: a 256-character field takes 255
// characters and is terminated in all cases.
void copyCut(wchar_t* dest, size_t capacity, const std::wstring& text)
{
    const size_t n = std::min(text.size(), capacity - 1);
    std::wmemcpy(dest, text.data(), n);
    dest[n] = 0;
}

std::wstring cut(std::wstring text, size_t max)
{
    if (text.size() > max)
        text.resize(max);
    return text;
}

// Splits the location into its low 24 bits and a signed top byte: 0xFF000010 prints F:16 and I:-1.
std::wstring locationText(long code, long location)
{
    wchar_t buffer[160];
    std::swprintf(buffer, 160, L"  [E:%ld, F:%ld, I:%ld]", code, location & 0xFFFFFFL,
                  static_cast<long>(static_cast<int8_t>((static_cast<uint32_t>(location) >> 24) & 0xFF)));
    return cut(buffer, kLocationChars);
}

// Detail and cause belong to a single report. Paths that drop a message call this too, or its
// detail would turn up under the next one.
void emptyPending()
{
    if (g_list) {
        g_list->pendingCauseLocation = 0;
        g_list->pendingCauseDetail.clear();
    }
    g_detail.clear();
}

void noteLogLineLost()
{
    if (!g_log.failureReported)
        g_log.failurePending = true;
}

// Each line reaches the file as it is logged, so that a full disk or a folder that takes no
// file shows at the line it loses.
void msgLogLine(const std::wstring& text)
{
    if (g_log.fileName.empty())
        return;
    if (!g_log.file) {
        auto file = std::make_unique<CTxFile>(kLogCodePage);
        if (!file->Open(g_log.fileName.c_str(), std::ios::out | std::ios::app)) {
            noteLogLineLost(); // the next line tries again
            return;
        }
        g_log.file = std::move(file);
    }
    g_log.file->WriteTextStr(text);
    // A failed flush closes the file, because its stream would stay in the error state. Opening it
    // anew gives the next line a fresh stream, and append mode keeps what was already written.
    if (!g_log.file->m_stream.flush()) {
        g_log.file->Close();
        g_log.file.reset(); // the next line tries again
        noteLogLineLost();
    }
}

// The log's lost line as an error of its own, which is not logged.
void reportLostLogLine()
{
    if (!g_log.failurePending)
        return;
    // Both flags change before the report starts, so a report that comes back here finds nothing
    // pending and the call does not repeat itself.
    g_log.failurePending = false;
    g_log.failureReported = true;
    msgReport(kEngErrCreate, 0, 0, kMsgNoBlockPosition | kMsgNoLog, g_log.fileName.c_str());
}

bool addRecordBlock(MessageList& list)
{
    std::unique_ptr<MessageNode[]> block;
    try {
        block.reset(new MessageNode[kMsgRecordsPerBlock]());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Runs backwards so that the free list hands out the block's records from index 0 upwards.
    // Records never move: when `blocks` grows, only the owning pointers are moved, and the links
    // between records stay valid.
    for (int i = kMsgRecordsPerBlock - 1; i >= 0; --i) {
        block[i].next = list.freeRecords;
        list.freeRecords = &block[i];
    }
    list.blocks.push_back(std::move(block));
    return true;
}

// The oldest record that no pending-error entry refers to, preferring one that is not an
// error, among the first few records: the drop takes constant time. When those are all
// queued, the oldest queued error goes (it is the queue's first entry).
MessageNode* oldestDroppable(MessageList& list, MessageNode** before)
{
    constexpr int kLookLimit = 64;
    MessageNode* fallback = nullptr;
    MessageNode* fallbackBefore = nullptr;
    int looked = 0;
    // With a queued error, a free error and then a warning at the head, the walk skips the first,
    // notes the second as fallback and returns the warning.
    for (MessageNode *prev = nullptr, *n = list.first; n && looked < kLookLimit; prev = n, n = n->next, ++looked) {
        if (n->queued)
            continue;
        if (n->msg.kind != kMsgError) {
            *before = prev;
            return n;
        }
        if (!fallback) {
            fallback = n;
            fallbackBefore = prev;
        }
    }
    *before = fallbackBefore;
    // A queued record is offered only when it is first in both the list and the queue, because
    // dropOldestRecord removes it with pop_front. `*before` is null here, which is right for the
    // list's head.
    if (!fallback && list.first && !list.pending.empty() && list.pending.front() == list.first)
        fallback = list.first;
    return fallback;
}

void releaseRecord(MessageList& list, MessageNode* node);

// The mask has one bit per kind: mask 5 shows kinds 0 and 2.
bool kindShown(const MessageList& list, int32_t kind) { return (list.showMask >> kind) & 1; }

// Takes the oldest droppable record out of the list and gives it back to the free records.
bool dropOldestRecord(MessageList& list)
{
    MessageNode* before = nullptr;
    MessageNode* victim = oldestDroppable(list, &before);
    if (!victim)
        return false;
    if (victim->queued)
        list.pending.pop_front();
    (before ? before->next : list.first) = victim->next;
    if (list.last == victim)
        list.last = before;
    if (list.current == victim)
        list.current = nullptr;
    // The lookup by display number starts from this pointer. Left on the dropped record, it would
    // walk into the free list.
    list.displayCache = nullptr;
    --list.kindCounts[victim->msg.kind];
    ++list.droppedKinds[victim->msg.kind];
    // shownCount must stay equal to the listed records of shown kinds plus droppedShown. A dropped
    // record of a shown kind that had a display number takes one off here and adds one below, so a
    // count of 10 stays 10.
    if (kindShown(list, victim->msg.kind))
        --list.shownCount;
    if (victim->displayNo >= 0) {
        ++list.droppedShown;
        ++list.shownCount;
        // Only marked here; msgFindByDisplayNo renumbers at its next call, so a burst of drops
        // costs one pass over the list.
        list.renumberDisplay = true;
    }
    ++list.droppedRecords;
    releaseRecord(list, victim);
    return true;
}

int64_t recordsInList(const MessageList& list)
{
    // Counts allocated records, used or free. takeRecord asks once the free list is empty, when
    // the two are the same.
    return static_cast<int64_t>(list.blocks.size()) * kMsgRecordsPerBlock;
}

// Reuses a free record first, then drops an old one at capacity, then allocates. The capacity is
// no hard limit: when nothing can be dropped, the list grows by another block. Null means that
// memory ran out. The caller links, numbers and counts the record.
MessageNode* takeRecord(MessageList& list)
{
    if (!list.freeRecords && recordsInList(list) >= kMsgListCapacity)
        dropOldestRecord(list);
    if (!list.freeRecords && !addRecordBlock(list))
        return nullptr;
    MessageNode* node = list.freeRecords;
    list.freeRecords = node->next;
    node->next = nullptr;
    node->cause.reset();
    node->msg = tagMessage{};
    return node;
}

// Puts the record at the head of the free list, overwriting its `next`. The caller must have
// unlinked it, taken it off the queue and corrected the counts. The storage stays allocated, so an
// old pointer will later see another message.
void releaseRecord(MessageList& list, MessageNode* node)
{
    node->cause.reset();
    node->msg = tagMessage{};
    node->displayNo = -1;
    node->serial = 0;
    node->queued = false;
    node->next = list.freeRecords;
    list.freeRecords = node;
}

// Queues an error (or a flagged warning) for the GUI and raises the error stop.
long msgQueuePending(MessageList& list, MessageNode* node)
{
    const MessageSwitches& s = g_switches;
    // With any of these switches the error is still recorded and logged, but it neither enters the
    // queue nor stops the run.
    if ((s.kindPrefixes && !s.batchPrompting) || s.noErrorQueue || s.errorsOnly)
        return 0;
    const int32_t kind = engRunState().runKind;
    if (kind == kRunContinuous || kind == kRunSingleBlock) {
        const int16_t mode = s.stdBreakPointMode;
        // During a run, modes 2 to 4 let nothing but NC program messages stop it. In mode 0, once
        // simErrorDetected is set, further category 1 messages are left out unless batch prompting
        // is on.
        if (mode >= 2 && mode <= 4 && node->msg.category != kCategoryNcProgram)
            return 0;
        if (mode == 0 && list.simErrorDetected && node->msg.category == 1 && !s.batchPrompting)
            return 0;
    }
    list.pending.push_back(node);
    node->queued = true;
    engRunState().errorStop = 1;
    return 1;
}

std::wstring sequenceLabel()
{
    // An unset letter becomes a space. Letter N with number 100 gives "N100"; the number is
    // printed without decimals.
    const wchar_t letter = g_context.sequenceLetter ? g_context.sequenceLetter : L' ';
    wchar_t buffer[96];
    if (g_context.sequenceIsText)
        std::swprintf(buffer, 96, L"%lc%ls", static_cast<wint_t>(letter), g_context.sequenceText.c_str());
    else
        std::swprintf(buffer, 96, L"%lc%.0f", static_cast<wint_t>(letter), g_context.sequenceNumber);
    return buffer;
}

// Where the GUI finds the calling block of the running call level (0 at level 0).
int32_t callerOffset() { return g_context.callNesting > 0 ? g_context.callerResumeIndex - 2 : 0; }

void fillRecord(MessageNode* node, long code, long location, int32_t kind, int32_t category,
                int32_t attrFlags, long flags)
{
    tagMessage& m = node->msg;
    // offset 0 is the program's first block: a message there has its block too
    const bool otherBlock = g_blockOverride >= 0 && !(flags & kMsgNoBlockPosition);
    // The flag wins over MsgAtBlockScope, and the scope wins over the running block. With a scope
    // at 40 and no flag, the record gets block position 40 and ibn -1.
    const int32_t blockPosition =
        (flags & kMsgNoBlockPosition) ? -1 : otherBlock ? g_blockOverride : prgCurrentBlockOffset();
    if (blockPosition >= 0) {
        m.blockPosition = blockPosition;
        m.callerPosition = callerOffset();
        m.ibn = otherBlock ? -1 : engRunState().blockIndex; // the run's block number is the running block's
    } else {
        m.ibn = -1;
    }
    m.code = static_cast<int32_t>(code);
    m.location = static_cast<int32_t>(location);
    m.kind = kind;
    m.category = category;
    m.attrFlags = attrFlags;
    m.linkedRecord = -1;
    m.toolNumber = -1;
    // Other categories keep tool number -1 and empty program and sequence texts, so recordPrefix
    // adds nothing to their log lines.
    if (category == 1 || category == 2) {
        if (g_switches.showToolNumber)
            m.toolNumber = g_context.toolNumber;
        if (g_switches.showProgram)
            copyCut(m.program, 64, g_context.programLabel);
        if (g_switches.showSequence)
            copyCut(m.sequence, 64, sequenceLabel());
    }
}

std::wstring recordPrefix(const tagMessage* m)
{
    std::wstring prefix;
    if (!m)
        return prefix;
    // Tool 3, sequence "N100" and program "O1" give "T3 N100 O1 : ". Tool numbers 0 and -1 are
    // left out.
    if (m->toolNumber > 0)
        prefix += L"T" + std::to_wstring(m->toolNumber) + L" ";
    if (m->sequence[0])
        prefix += std::wstring(m->sequence) + L" ";
    if (m->program[0])
        prefix += std::wstring(m->program) + L" ";
    if (!prefix.empty())
        prefix += L": ";
    return prefix;
}

void writeLogLines(const tagMessage* record, int32_t kind, const std::wstring& text,
                   const std::wstring& location, const std::wstring& causeText,
                   const std::wstring& causeLocation)
{
    const std::wstring prefix = recordPrefix(record);
    std::wstring line;
    if (g_switches.kindPrefixes && kind == kMsgError)
        line = L"error : " + prefix + text + location + L"\n";
    else if (g_switches.kindPrefixes && kind == kMsgWarning)
        line = L"warning : " + prefix + text + location + L"\n";
    else if (g_switches.kindPrefixes)
        line = prefix + text + L"\n";
    else
        line = prefix + text + location + L"\n";
    // Reads the detail that still waits in the shared state, so the log must be written before
    // emptyPending runs.
    if (!g_detail.empty())
        line += L"    ==> " + g_detail + L"\n";
    if (!causeText.empty()) {
        line += L"--- " + causeText + causeLocation;
        if (g_list && !g_list->pendingCauseDetail.empty())
            line += L"    ==> " + g_list->pendingCauseDetail + L"\n";
        else
            line += L"\n"; // the next message starts a line of its own
    }
    // Message, detail and cause go out in one write, so a log failure counts once for the whole
    // report.
    msgLogLine(line);
}

} // namespace

MessageSwitches& msgSwitches() { return g_switches; }
MessageContext& msgContext() { return g_context; }
MessageList* msgList() { return g_list.get(); }

bool msgInitList()
{
    if (g_list)
        return true;
    auto list = std::make_unique<MessageList>();
    // The list is published only after its first block exists; if that fails, g_list stays null
    // and a later call can try again.
    if (!addRecordBlock(*list))
        return false;
    g_list = std::move(list);
    return true;
}

void msgTermList()
{
    if (!g_list)
        return;
    // An empty mask keeps no kind, so this releases all records and clears the queue before the
    // list itself goes.
    msgRebuildFilteredList(0);
    g_list.reset();
    msgLogSetFileName(nullptr); // its folder may go with the session
    // a detail text left by the last report of this engine must not reach the next one's
    g_detail.clear();
    g_traceLine.clear();
}

namespace {

// A library's own status has no message text; words where the engine has them, else its number.
std::wstring innerStatusText(long status)
{
    const wchar_t* text = engInnerStatusText(status);
    return text ? std::wstring(text) : L"Inner status " + std::to_wstring(status) + L".";
}

// Memory that ran out (in a cut, the stock's "cannot be built" code): what the stock holds
// afterwards is not what the program made of it.
bool memoryRanOut(long code) { return code == kEngNoMemory || code == kMsgDefaultNotBuilt; }

} // namespace

// Negative codes take severity and text from the definition table, 0 formats its argument as free
// text, and positive codes name a GUI text. Returns the record's serial, 0 when the message was
// dropped or only logged, and kEngFailed without a list, an active definition or a free record.
long msgReportArgs(long code, long cause, long location, long flags, const MsgArg* args, size_t count)
{
    // counted before anything is allocated: the record itself may be lost for memory
    if (memoryRanOut(code) || memoryRanOut(cause))
        ++g_memoryFailures;
    if (!g_list) {
        g_detail.clear();
        return kEngFailed;
    }
    MessageList& list = *g_list;
    const wchar_t* format = L"%s";
    int32_t kind = kMsgPlain;
    int32_t category = 0;
    int32_t attrFlags = 0;
    std::wstring location_text, causeText, causeLocation;
    bool hasCause = false;
    if (code < 0) {
        const MessageDefinition* row = msgFindDefinition(code);
        if (!row) {
            emptyPending();
            return kEngFailed;
        }
        category = attrCategory(row->attr);
        attrFlags = attrRecordFlags(row->attr);
        // kMsgAsWarning sends an error down the warning path, where the warning switches can drop
        // it.
        if ((row->attr & kAttrError) && !(flags & kMsgAsWarning)) {
            kind = kMsgError;
            // Fatal messages pass both this switch and the next one, so they are recorded even
            // during a silent evaluation.
            if (g_switches.silentEvaluation && category != kCategoryFatal) {
                emptyPending();
                return 0;
            }
            if (g_switches.errorsCountedOnly && category != kCategoryFatal) {
                ++g_errorsReported;
                emptyPending();
                return 0;
            }
        } else if (row->attr & (kAttrWarning | kAttrError)) {
            // a warning switched off is dropped, not a failure
            if (g_switches.warningsOff || g_switches.warningsOffAtStartup || g_switches.silentEvaluation ||
                g_switches.errorsCountedOnly) {
                emptyPending();
                return 0;
            }
            kind = kMsgWarning;
        } else {
            emptyPending();
            return 0;
        }
        format = langMessageText(*row);
        location_text = locationText(code, location);
        // Both 0 and -1 mean that there is no cause. Other negative values are message numbers or
        // a library's status; positive ones are GUI text numbers.
        if (cause != 0 && cause != -1) {
            if (cause < 0) {
                // an inner status that is no message number (a library's own) still lets
                // the message through, with the status as its cause
                const MessageDefinition* causeRow = msgFindDefinition(cause);
                causeText = causeRow ? msgTextWithoutValues(langMessageText(*causeRow)) : innerStatusText(cause);
                causeLocation = locationText(cause, list.pendingCauseLocation);
            } else {
                const wchar_t* t = langGetGuiText(cause);
                causeText = t ? t : L"";
            }
            hasCause = true;
        }
    } else {
        if (g_switches.freeTextsOff)
            return 0;
        if (code >= 1)
            format = langGetGuiText(code);
        kind = (flags & kMsgAsInformation) ? kMsgInformation : (flags & kMsgAsInformation2) ? kMsgInformation2 : kMsgPlain;
    }
    if (g_switches.errorsOnly) {
        if (code == 0) {
            // Clears all flags but kMsgLogOnly, so a free text can no longer ask for an echo, the
            // queue or kMsgRemember.
            flags &= kMsgLogOnly;
        } else if (kind != kMsgError) {
            emptyPending();
            return 0;
        }
    }
    std::wstring text;
    // Without arguments the text is cut before its values: "The file cannot be written: %s" reads
    // "The file cannot be written." and not "... ?". It still goes through msgFormat, which turns
    // "%%" into "%".
    if (format && count == 0)
        text = cut(msgFormat(msgTextWithoutValues(format).c_str(), args, count), kTextChars);
    else if (format)
        text = cut(msgFormat(format, args, count), kTextChars);
    else if (code < 0)
        text = L"Message " + std::to_wstring(code) + L".";

    long result = 0;
    MessageNode* node = nullptr;
    // A fatal message is recorded even when the caller asked for the log only.
    if (!(flags & kMsgLogOnly) || category == kCategoryFatal) {
        node = takeRecord(list);
        list.current = node;
        if (!node) {
            emptyPending();
            return kEngFailed;
        }
        fillRecord(node, code, location, kind, category, attrFlags, flags);
        if (hasCause) {
            node->cause = std::make_unique<MessageCause>();
            node->cause->code = static_cast<int32_t>(cause);
            node->cause->location = list.pendingCauseLocation;
            copyCut(node->cause->text, 256, causeText);
            copyCut(node->cause->detail, 512, list.pendingCauseDetail);
            // The message points at the cause that the node owns, so the pointer is good until the
            // record is released.
            node->msg.cause = node->cause.get();
        }
        copyCut(node->msg.text, 256, text);
        copyCut(node->msg.detail, 512, g_detail);
        // Decided by the mask in force now. A record reported while its kind is hidden keeps -1,
        // even if the mask later shows that kind.
        node->displayNo = kindShown(list, kind) ? list.displayCounter++ : -1;
        if (list.last)
            list.last->next = node;
        else
            list.first = node;
        list.last = node;
        node->serial = ++list.serialCounter;
        ++list.kindCounts[kind];
        if (kindShown(list, kind))
            ++list.shownCount;
        if (kind == kMsgError)
            ++g_errorsReported;
        // Runs after the record is linked, because the queue holds a pointer to a record that must
        // be in the list.
        if ((kind == kMsgError && !(flags & kMsgNoQueue)) || (kind == kMsgWarning && (flags & kMsgQueueWarning)))
            msgQueuePending(list, node);
        if (flags & kMsgRemember)
            g_remembered = node->msg;
        if (kind == kMsgError && msgBatchHook())
            msgBatchHook()(node->msg.text, node->msg.detail, node->cause ? node->cause->detail : L"");
        if ((kind == kMsgError || kind == kMsgWarning || (flags & kMsgEchoed)) && msgEchoHook())
            msgEchoHook()(node->msg);
        result = node->serial;
    }
    // A message that is only logged has no record and therefore no tool, sequence or program
    // prefix.
    if (!(flags & kMsgNoLog))
        writeLogLines(node ? &node->msg : nullptr, kind, text, location_text, causeText, causeLocation);
    if (msgPartTraceHook())
        msgPartTraceHook()(text.c_str());
    emptyPending();
    // Comes after emptyPending, so the error about the lost line does not carry this message's
    // detail or cause.
    reportLostLogLine();
    return result;
}

// Returns the hook by reference, so a caller installs one by assigning to the result; null means
// none. The two functions below work the same way.
MsgEchoHook& msgEchoHook()
{
    static MsgEchoHook hook = nullptr;
    return hook;
}

MsgErrorHook& msgBatchHook()
{
    static MsgErrorHook hook = nullptr;
    return hook;
}

MsgTextHook& msgPartTraceHook()
{
    static MsgTextHook hook = nullptr;
    return hook;
}

MessageNode* msgFindBySerial(long serial)
{
    if (!g_list || serial < 1)
        return nullptr;
    // Released records have left this list, so the serial of a dropped message gives null.
    for (MessageNode* n = g_list->first; n; n = n->next)
        if (n->serial == serial)
            return n;
    return nullptr;
}

namespace {
// Display numbers run from 0 over the shown records in the list, as after a reset.
void renumberDisplay(MessageList& list)
{
    list.displayCounter = 0;
    // Display numbers 5, -1, 7 become 0, -1, 1, and the counter is left at 2 for the next shown
    // record.
    for (MessageNode* n = list.first; n; n = n->next)
        if (n->displayNo >= 0)
            n->displayNo = list.displayCounter++;
    list.renumberDisplay = false;
    list.displayCache = nullptr;
}
} // namespace

MessageNode* msgFindByDisplayNo(long displayNo)
{
    if (!g_list || displayNo < 0)
        return nullptr;
    MessageList& list = *g_list;
    if (list.renumberDisplay)
        renumberDisplay(list);
    MessageNode* cached = list.displayCache;
    if (cached && cached->displayNo == displayNo)
        return cached;
    // Display numbers rise along the list, so a search for a higher number can start at the last
    // hit. Stepping through the messages in order then costs a few links per call and not a walk
    // from the head.
    MessageNode* start = (cached && cached->displayNo >= 0 && cached->displayNo < displayNo) ? cached : list.first;
    for (int pass = 0; pass < 2; ++pass) {
        for (MessageNode* n = start; n; n = n->next)
            if (n->displayNo == displayNo)
                return list.displayCache = n;
        start = list.first;
    }
    return nullptr;
}

namespace {
MessageNode* recordOfSerial(long serial)
{
    // Details are usually added right after the report, when the record is still the current one
    // and no search is needed.
    if (g_list && g_list->current && g_list->current->serial == serial)
        return g_list->current;
    return msgFindBySerial(serial);
}
} // namespace

long msgSetPosition(long serial, const txpos* position, long positionKind)
{
    // A dropped or merely logged message returned 0, so callers can pass the result on unchecked
    // and get kNoIndex.
    if (serial < 1 || !position)
        return kNoIndex;
    MessageNode* n = recordOfSerial(serial);
    if (!n)
        return kNoIndex;
    n->msg.hasPosition = 1;
    n->msg.position = *position;
    n->msg.positionKind = static_cast<int32_t>(positionKind);
    return 0;
}

// Scopes nest: with 40 outside and 75 inside, reports name block 75 until the inner scope ends and
// then 40 again.
MsgAtBlockScope::MsgAtBlockScope(int32_t blockOffset) : saved_(g_blockOverride) { g_blockOverride = blockOffset; }
MsgAtBlockScope::~MsgAtBlockScope() { g_blockOverride = saved_; }

long msgSetLinkedRecord(long serial, long number)
{
    if (serial < 1 || number < 0)
        return kEngFailed;
    MessageNode* n = recordOfSerial(serial);
    if (!n)
        return kEngFailed;
    n->msg.linkedRecord = static_cast<int32_t>(number);
    // Sets the flag along with the number, so that the record itself shows it has a link.
    n->msg.attrFlags |= kMsgLinksColDetail;
    return 0;
}

long msgSetCauseLocation(long location)
{
    if (g_list) {
        g_list->pendingCauseLocation = static_cast<int32_t>(location);
        // Moves the waiting detail from the message to its cause. Text set before this call
        // describes the cause, text set after it the message, so the order of the calls matters.
        g_list->pendingCauseDetail = g_detail;
    }
    g_detail.clear();
    return 0;
}

namespace {

// Sum of the per-kind counts of the kinds in the mask.
template <typename Count>
int64_t sumOfKinds(const Count (&counts)[5], long mask)
{
    int64_t sum = 0;
    // Kinds run from 0 to 4. Mask 6 over the counts {4, 1, 2, 0, 3} adds kinds 1 and 2 and gives
    // 3.
    for (int k = 0; k < 5; ++k)
        if ((mask >> k) & 1)
            sum += counts[k];
    return sum;
}

void recountShown(MessageList& list) { list.shownCount = sumOfKinds(list.kindCounts, list.showMask) + list.droppedShown; }

} // namespace

int64_t msgErrorsReported() { return g_errorsReported; }

int64_t msgMemoryFailuresReported() { return g_memoryFailures; }

SearchRunStatementScope::SearchRunStatementScope() : saved_(g_switches.errorsCountedOnly)
{
    // An inner scope cannot switch counting off while an outer one has it on; the destructor
    // restores the earlier value.
    g_switches.errorsCountedOnly = saved_ || ncInSearchRun();
}

SearchRunStatementScope::~SearchRunStatementScope() { g_switches.errorsCountedOnly = saved_; }

long msgCountKinds(long mask)
{
    return g_list ? static_cast<long>(sumOfKinds(g_list->kindCounts, mask)) : kEngFailed;
}

// Unlike msgCountKinds, this includes records dropped for capacity. The sum is built in 64 bits
// and capped, since long has 32 bits on Windows.
long msgCountReported(long mask)
{
    if (!g_list)
        return kEngFailed;
    const int64_t sum = sumOfKinds(g_list->kindCounts, mask) + sumOfKinds(g_list->droppedKinds, mask);
    return static_cast<long>(std::min<int64_t>(sum, LONG_MAX));
}

MessageNode* msgPopPending()
{
    if (!g_list || g_list->pending.empty())
        return nullptr;
    MessageNode* n = g_list->pending.front();
    g_list->pending.pop_front();
    // The record stays in the list but may now be dropped, so the pointer is good only until a
    // later report or rebuild reuses it. The error stop is left as it is.
    n->queued = false;
    return n;
}

long msgCountShown() { return g_list ? static_cast<long>(g_list->shownCount) : kEngFailed; }

// Changes what is counted as shown, not the display numbers already given out. The mask must be
// set here, or shownCount would no longer match it.
void msgSetShowMask(MessageList& list, int32_t mask)
{
    list.showMask = mask;
    recountShown(list);
}

// Keeps the records whose kind is in the mask, in their order, and releases the rest. Counters
// start again from the kept records, and the totals of dropped ones are forgotten.
long msgRebuildFilteredList(long mask)
{
    if (!g_list)
        return 0;
    MessageList& list = *g_list;
    // Any mode flag besides these two also removes the records of kind 4, whatever the caller
    // asked for.
    if (engState().ncEngineModeFlags & ~(kModeTileStock | 32))
        mask &= ~16L;
    MessageNode* kept = nullptr;
    MessageNode* keptLast = nullptr;
    std::fill(std::begin(list.kindCounts), std::end(list.kindCounts), 0);
    list.serialCounter = 0;
    list.displayCounter = 0;
    for (MessageNode* n = list.first; n;) {
        // Read first, because releaseRecord makes `next` point into the free list.
        MessageNode* next = n->next;
        if ((mask >> n->msg.kind) & 1) {
            n->next = nullptr;
            if (keptLast)
                keptLast->next = n;
            else
                kept = n;
            keptLast = n;
            ++list.kindCounts[n->msg.kind];
            ++list.serialCounter;
            if (n->displayNo >= 0)
                n->displayNo = list.displayCounter++;
        } else {
            // a queued entry must not outlive its record
            list.pending.erase(std::remove(list.pending.begin(), list.pending.end(), n), list.pending.end());
            releaseRecord(list, n);
        }
        n = next;
    }
    list.first = kept;
    list.last = keptLast;
    // Without bit 2 the whole queue goes. A queued warning that is kept stays in the list, but its
    // mark must be cleared or it would count as undroppable.
    if (!(mask & 4)) {
        for (MessageNode* n : list.pending)
            n->queued = false;
        list.pending.clear();
        list.simErrorDetected = 0;
    }
    list.current = nullptr;
    list.displayCache = nullptr;
    list.droppedRecords = 0;
    list.droppedShown = 0;
    std::fill(std::begin(list.droppedKinds), std::end(list.droppedKinds), 0);
    list.renumberDisplay = false;
    // Must come last, as it uses the new kind counts and the cleared droppedShown.
    recountShown(list);
    return 0;
}

tagMessage& msgRemembered() { return g_remembered; }

// Replaces the waiting detail; null empties it. The text waits for the next report.
void ncSetErrorText(const wchar_t* text) { g_detail = cut(text ? text : L"", kDetailMax); }

void ncSetErrorBlockText(const wchar_t* blockText)
{
    g_detail.clear();
    ncAppendErrorBlockText(blockText);
}

void ncAppendErrorBlockText(const wchar_t* blockText)
{
    if (!blockText)
        return;
    // Stops at the block's end, so a pointer into the running program text can be passed directly.
    // The limit covers what was there before as well.
    for (const wchar_t* p = blockText; *p && !prgIsBlockEnd(*p) && g_detail.size() < kDetailMax; ++p)
        g_detail += *p;
}

const std::wstring& msgDetailText() { return g_detail; }

std::wstring& ncPendingMessageText() { return g_traceLine; }

void msgTraceBlock()
{
    if (engRunState().runKind == kRunPreScan || !prgHasBuffer())
        return;
    const int32_t depth = g_context.callNesting;
    // Indents by call level: at level 2 the line starts with "  2> ". A negative level gives no
    // indent.
    g_traceLine.assign(static_cast<size_t>(std::max(depth, 0)), L' ');
    g_traceLine += std::to_wstring(depth) + L"> ";
    g_traceLine += prgBlockTextAt(prgCurrentBlockText(), kTraceBlockChars) + L"\n";
    // The block text is passed as an argument and not as the format, so a percent sign in the
    // program prints as it is. It is cleared only after the report, which reads it through a
    // pointer.
    msgReport(0, 0, 0, 0, g_traceLine);
    g_traceLine.clear();
}

void ncFlushPendingMessage()
{
    msgReport(0, 0, 0, 0, g_traceLine);
    g_traceLine.clear();
}

// Null or an empty path switches logging off. The new file is not opened here but at the first
// line. Setting the same name again keeps the failure flags, so a lost line is not reported twice.
void msgLogSetFileName(const wchar_t* path)
{
    msgLogClose();
    const std::wstring name = path ? path : L"";
    if (name != g_log.fileName)
        g_log.failureReported = g_log.failurePending = false; // another file: its own report
    g_log.fileName = name;
}

// The name stays, so the next line opens the same file again and appends to it.
void msgLogClose()
{
    if (g_log.file)
        g_log.file->Close();
    g_log.file.reset();
}

const std::wstring& msgLogFileName() { return g_log.fileName; }
