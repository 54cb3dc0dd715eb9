// The GUI's view of the message list and the message definitions: thin functions over
// the reporter's records, the pending-error queue and the adjustable-message rows. A run
// adds records while the GUI reads them, so every function over the list takes the engine
// lock (a run releases it between blocks).
#include <cwchar>
#include <mutex>
#include <string>

#include "core/engine_lock.h"
#include "core/message_defs.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "gui_messages.h"
#include "motion/col_detail.h"
#include "view/col_detail_tool.h"
#include "view/view_layers.h"
#include "drawing/tool_path_records.h"
#include "core/engine_status.h"

namespace {

constexpr size_t kGuiMessageChars = 255;
constexpr int32_t kGuiMessageFunction = 108;

struct MessageObject {
    int32_t kind = -1;
    // the block's place in the run text, 0 for none: a compacted run text may move its
    // characters before they are asked for
    int64_t position = 0;
};

MessageObject g_object;
long g_shownAdjustable = 0;
long g_debugCounter = 0;

GuiMessageEcho g_echo = nullptr;

// The line of the main program a text position lies on (1 for the first), 0 for a
// position outside it. Messages come in program order, so the count goes on from the last
// position asked about. The cut's workers report too: one count at a time.
long programLineAt(int64_t position)
{
    static std::mutex counting;
    const std::lock_guard<std::mutex> hold(counting);
    static int64_t counted = 0;
    static long line = 1;
    static int32_t countedLoad = 0;
    const ProgramText& text = prgText();
    if (!prgHasBuffer() || position <= text.prgTextStart || position > text.programEnd)
        return 0;
    if (position < counted || counted <= text.prgTextStart || countedLoad != text.prgTextVersion) {
        countedLoad = text.prgTextVersion;
        counted = text.prgTextStart + 1;
        line = 1;
    }
    // the run marks the ends of the blocks it stops or returns at in place of their line ends
    const SyntaxChars& x = text.syntax;
    const bool marksEndLines = x.endOfBlock == L'\n';
    for (; counted < position; ++counted) {
        const wchar_t c = prgCharAt(counted);
        if (c == L'\n' || (marksEndLines && c != 0 && (c == x.stopMark1 || c == x.stopMark2 || c == x.stopMark3)))
            ++line;
    }
    return line;
}

// Whether the message was reported at a block of the program (the first block's offset is 0,
// and only a message with a block has its block number).
bool hasBlock(const tagMessage& message) { return message.blockPosition >= 1 || message.ibn >= 0; }

void echoMessage(const tagMessage& message)
{
    if (!g_echo)
        return;
    const long line = hasBlock(message) ? programLineAt(message.blockPosition + 1) : 0;
    const std::wstring program = line > 0 ? prgText().programPath : std::wstring();
    // the cause (the failure beneath: out of memory, a file that cannot be opened) belongs
    // to the words, with what it names (the refused line of a definition, a path)
    std::wstring detail = message.detail;
    if (message.cause && message.cause->text[0]) {
        std::wstring cause = message.cause->text;
        if (message.cause->detail[0]) {
            if (cause.back() == L'.')
                cause.pop_back();
            cause += L": " + std::wstring(message.cause->detail);
        }
        detail += (detail.empty() ? L"" : L"; ") + cause;
    }
    g_echo(message.kind, message.code, message.text, detail.c_str(), program.c_str(), line);
}

MessageDefinition* shownRow(long shownIndex)
{
    if (shownIndex < 0)
        return nullptr;
    for (MessageDefinition& row : msgDefinitions())
        if (row.shownIndex == shownIndex)
            return &row;
    return nullptr;
}

} // namespace

tagMessage* guiGetMessage(long displayNo)
{
    CEngineLockGuard lock;
    MessageNode* n = msgFindByDisplayNo(displayNo);
    return n ? &n->msg : nullptr;
}

long guiGetMessageCount(long kindMask)
{
    CEngineLockGuard lock;
    return msgCountKinds(kindMask);
}

long guiGetReportedMessageCount(long kindMask)
{
    CEngineLockGuard lock;
    return msgCountReported(kindMask);
}

long guiGetMessageTotalCount()
{
    CEngineLockGuard lock;
    return msgList() ? msgList()->serialCounter : kEngFailed;
}

long guiResetMessage(long kindMask)
{
    CEngineLockGuard lock;
    if (kindMask == 0) { // every message goes, and with them the collision details they link to
        viewRestoreColDetailTool();
        motClearColDetails();
        viewSetMessageMarker(false, {}); // and the marked point of the one shown
    }
    return msgRebuildFilteredList(kindMask);
}

long guiSetShowMessMode(long kindMask)
{
    CEngineLockGuard lock;
    engRunState().lastNotifiedMessages = 0;
    MessageList* list = msgList();
    if (!list)
        return kEngFailed;
    msgSetShowMask(*list, static_cast<int32_t>(kindMask));
    list->displayCounter = 0;
    for (MessageNode* n = list->first; n; n = n->next)
        n->displayNo = ((kindMask >> n->msg.kind) & 1) ? list->displayCounter++ : -1;
    list->displayCache = nullptr;
    return 0;
}

long guiGetErrorCount()
{
    CEngineLockGuard lock;
    return msgList() ? static_cast<long>(msgList()->pending.size()) : kEngFailed;
}

tagMessage* guiGetError()
{
    CEngineLockGuard lock;
    MessageNode* n = msgPopPending();
    return n ? &n->msg : nullptr;
}

long guiSetSimErrorDetected(int16_t flag)
{
    CEngineLockGuard lock;
    if (!msgList())
        return kEngFailed;
    msgList()->simErrorDetected = flag;
    return 0;
}

void guiSetMessage(long code, long cause, long function, long site, long flags, const wchar_t* text)
{
    CEngineLockGuard lock;
    std::wstring copy(text ? text : L"");
    if (copy.size() > kGuiMessageChars)
        copy.resize(kGuiMessageChars);
    const long location = msgLocation(static_cast<int32_t>(function), static_cast<int32_t>(site));
    if (copy.empty()) // no value: the text reads without its values
        msgReport(code, cause, location, flags);
    else
        msgReport(code, cause, location, flags, copy);
}

long guiSetMessageStr(const wchar_t* text)
{
    CEngineLockGuard lock;
    if (!text)
        return kEngFailed;
    return msgReport(0, 0, 0, 0, text);
}

long guiSetMessageID(long code, long cause)
{
    CEngineLockGuard lock;
    if (code == 0)
        return kEngFailed;
    return msgReport(code, cause, 0, 0);
}

long guiDbgSetMessage()
{
    msgReport(g_debugCounter, 0, -1, 0, g_debugCounter);
    ++g_debugCounter;
    return 0;
}

long guiSetMessageObj(int16_t callerFlag, long displayNo)
{
    CEngineLockGuard lock;
    g_object = MessageObject{};
    MessageNode* n = msgFindByDisplayNo(displayNo);
    if (!n || (!hasBlock(n->msg) && n->msg.callerPosition == 0))
        return kEngFailed;
    const ProgramText& text = prgText();
    const int64_t position = (callerFlag ? n->msg.callerPosition : n->msg.blockPosition) + 1;
    if (position <= text.prgTextStart || position >= prgCapacity() ||
        position >= text.ncProgramTextEnd)
        return kEngFailed;
    g_object.kind = n->msg.reserved;
    g_object.position = position;
    return 0;
}

const wchar_t* guiGetMessageObj(int32_t* kind)
{
    if (kind)
        *kind = g_object.kind;
    return g_object.position > 0 ? prgAt(g_object.position) : nullptr;
}

long guiSetShowMessPos(long displayNo)
{
    CEngineLockGuard lock;
    if (displayNo < 0) {
        viewSetMessageMarker(false, {});
        return 0;
    }
    MessageNode* n = msgFindByDisplayNo(displayNo);
    if (!n || !n->msg.hasPosition)
        return kEngFailed;
    viewSetMessageMarker(true, n->msg.position); // every message position is a world point
    return 0;
}

long guiHighlightMessageToolPath(long displayNo)
{
    CEngineLockGuard lock;
    const MessageNode* n = msgFindByDisplayNo(displayNo);
    if (!n || n->msg.ibn < 0)
        return 0;
    return HighlightToolPathByIBN(n->msg.ibn);
}

void guiGetMessageByErrorNo(long number, wchar_t* buffer, long bufferChars)
{
    if (!buffer || bufferChars < 1)
        return;
    const wchar_t* text = langGetErrorText(number);
    std::wcsncpy(buffer, text ? text : L"", static_cast<size_t>(bufferChars - 1));
    buffer[bufferChars - 1] = 0;
}

long guiGetVariableMessAttrCount() { return langAdjustableCount(); }

long guiGetVariableMessAttr(tagGUIMessAttr* entries, long capacity)
{
    if (!entries || capacity < langAdjustableCount())
        return kEngFailed;
    long i = 0;
    for (const MessageDefinition& row : msgDefinitions())
        if ((row.attr & kAttrAdjustable) && i < capacity)
            entries[i++] = {row.number, static_cast<int32_t>(row.attr & kAttrCurrentMask),
                            static_cast<int32_t>((row.attr >> kAttrDefaultShift) & kAttrCurrentMask),
                            attrCategory(row.attr)};
    return 0;
}

long guiSetShowMessCategory(long category)
{
    g_shownAdjustable = 0;
    for (MessageDefinition& row : msgDefinitions()) {
        const bool offered = (row.attr & kAttrAdjustable) && (category == 0 || attrCategory(row.attr) == category);
        row.shownIndex = offered ? static_cast<int32_t>(g_shownAdjustable++) : -1;
    }
    return g_shownAdjustable;
}

long guiGetMessageAttrStr(long shownIndex, const wchar_t** text)
{
    MessageDefinition* row = shownRow(shownIndex);
    if (!row || !text)
        return kEngFailed;
    *text = langMessageText(*row);
    return 0;
}

long guiGetMessageAttrInfoStr(long shownIndex, const wchar_t** text)
{
    MessageDefinition* row = shownRow(shownIndex);
    if (!row || !text)
        return kEngFailed;
    *text = langMessageInfo(*row);
    return 0;
}

long guiSetMessCurSetting(long number, long setting)
{
    for (MessageDefinition& row : msgDefinitions())
        if (row.number == number && (row.attr & kAttrAdjustable))
            // only the current-setting nibble changes, whatever the caller passes
            row.attr = (row.attr & ~kAttrCurrentMask) | (static_cast<uint32_t>(setting) & kAttrCurrentMask);
    return 0;
}

void guiSetDefaultMessSetting()
{
    for (MessageDefinition& row : msgDefinitions())
        if (row.attr & kAttrAdjustable)
            row.attr = (row.attr & ~kAttrCurrentMask) | ((row.attr >> kAttrDefaultShift) & kAttrCurrentMask);
}

void guiSetLogFileName(const wchar_t* path) { msgLogSetFileName(path); }

void guiSetMessageEcho(GuiMessageEcho echo)
{
    CEngineLockGuard lock;
    g_echo = echo;
    msgEchoHook() = echo ? echoMessage : nullptr;
}
