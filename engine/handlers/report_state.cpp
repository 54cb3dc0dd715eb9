// The machining report's record of a run: its entries per tool load or per process, opened
// and closed on the run's totals.
#include "handlers/report_state.h"

#include "core/modal_state.h"
#include "core/process_comment.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "handlers/length_comp.h"
#include "handlers/machine_functions.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"

namespace {

// Keeps one static list of entries in which only the last can be open, and measures an entry as
// the difference between two readings of the run's totals. reportStartRun and reportAddEntry drive
// it, closing the open entry before another is pushed; reportSettledEntries works on copies, so
// reading leaves the record as it was. reportCloseOpenEntry has to come before a reset of the
// totals, or the difference is taken from a start that no longer fits.
struct ReportRecord {
    std::vector<ReportEntry> entries;
    int processCount = 0;
    std::wstring processName;
};

constexpr size_t kProcessNameChars = 64;

ReportRecord& record()
{
    static ReportRecord r;
    return r;
}

} // namespace

// The run's totals as the report counts them.
ReportFigures reportRunFiguresNow()
{
    const RunTotals& t = motRunTotals();
    ReportFigures f;
    f.rapidTime = t.rapidTime;
    f.cutTime = t.cutTime;
    // the rotary axes' own turning time is neither rapid nor cutting time, nor are the
    // dwells and the rapid moves' delays (the modal extra time)
    f.otherTime =
        ncToolState().toolChangeTimeTotal + ncMachineFunctions().ncActionTime + t.rotaryTime + ncModal().extraTime;
    f.rapidLength = t.rapidLength;
    f.cutLength = t.cutLength;
    return f;
}

namespace {

// The sign must be 1 or -1: the integer cast would turn 0.5 into 0 and lose the tool changes while
// the times still scaled.
void add(ReportFigures& to, const ReportFigures& from, double sign)
{
    to.rapidTime += sign * from.rapidTime;
    to.cutTime += sign * from.cutTime;
    to.otherTime += sign * from.otherTime;
    to.rapidLength += sign * from.rapidLength;
    to.cutLength += sign * from.cutLength;
    to.toolChanges += static_cast<int32_t>(sign) * from.toolChanges;
}

// The open entry's figures up to now, without closing it.
ReportFigures figuresUpToNow(const ReportEntry& e)
{
    // An entry opened at a cut time of 12 and read at 15 gains 3. The run's readings carry no tool
    // changes, so the entry keeps its own count.
    ReportFigures f = e.figures;
    if (e.open) {
        add(f, reportRunFiguresNow(), 1.0);
        add(f, e.openedAt, -1.0);
        f.toolChanges = e.figures.toolChanges;
    }
    return f;
}

ReportEntry* openEntry()
{
    ReportRecord& r = record();
    return !r.entries.empty() && r.entries.back().open ? &r.entries.back() : nullptr;
}

// What an entry takes from the run when it closes or is read while open.
void settleFromRun(ReportEntry& e)
{
    // openedAt does not move here, so a stored entry must stop being open right after, as
    // closeOpen sees to; a second call would add the same span again.
    e.figures = figuresUpToNow(e);
    e.lengthOffset = ncLengthComp().lengthOffsetNumber;
    e.spindleSpeed = ncModal().spindleSpeedModal;
    const ProcessCommentRead& read = ncProcessCommentRead();
    // An unchanged serial means no comment was read since the entry opened, so the text still held
    // belongs to an earlier process and is not taken.
    if (read.serial != e.commentSerial)
        e.processComment = read.text;
}

void closeOpen()
{
    ReportEntry* e = openEntry();
    if (!e)
        return;
    settleFromRun(*e);
    e->open = false;
}

const tagToolList* toolRecord(int32_t tool)
{
    const long channel = toolChannelOfPath(mchDef().machine.currentPath);
    tagToolMagazine* magazine = channel >= 0 ? toolChannelRecord(channel).magazine : nullptr;
    return tool > 0 && magazine ? txlExistToolList(magazine, tool, L'T') : nullptr;
}

void noteTool(ReportEntry& e, int32_t tool)
{
    if (tool <= 0)
        return;
    // A tool loaded twice is listed twice; name and diameter stay with the first tool found in the
    // magazine.
    e.tools.push_back(tool);
    const tagToolList* r = toolRecord(tool);
    if (r && !e.toolKnown) {
        e.toolKnown = true;
        e.toolName = r->name;
        e.diameter = r->dia;
    }
}

void openNew(int kind, const std::vector<int32_t>& tools, bool newProcess)
{
    ReportRecord& r = record();
    // The first entry after a clear gets process 1 even when only a new row was asked for; later
    // rows repeat the current number.
    if (newProcess || r.processCount == 0)
        ++r.processCount;
    ReportEntry e;
    e.kind = kind;
    e.process = r.processCount;
    for (const int32_t t : tools)
        noteTool(e, t);
    e.open = true;
    e.openedAt = reportRunFiguresNow();
    e.commentSerial = ncProcessCommentRead().serial;
    r.entries.push_back(std::move(e));
}

bool recordsRun() { return !ncInSearchRun() && !ncInPreScan() && !ncInInitialModal(); }

// A stop splits the open entry, into a new process or a new row of the same process, with
// the same tools when asked to.
void splitAtStop(int kind, bool newProcess = true)
{
    ReportEntry* e = openEntry();
    if (!e)
        return;
    // Only the last tool loaded carries over, so {3, 7} becomes {7}, and it counts as no tool
    // change in the new entry. It is copied because the push in openNew can move the entries and
    // leave e dangling.
    const std::vector<int32_t> tools = e->tools.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{e->tools.back()};
    closeOpen();
    openNew(kind, tools, newProcess);
}

bool hasContent(const ReportEntry& e)
{
    const ReportFigures& f = e.figures;
    return f.toolChanges > 0 || f.rapidTime > 0.0 || f.cutTime > 0.0 || f.otherTime > 0.0 ||
           f.rapidLength > 0.0 || f.cutLength > 0.0;
}

} // namespace

ReportGrouping& reportGroupingMode()
{
    static ReportGrouping g;
    return g;
}

void reportStartRun()
{
    closeOpen();
    const int32_t tool = ncToolState().currentToolNumber;
    openNew(kReportEntryTool, tool > 0 ? std::vector<int32_t>{tool} : std::vector<int32_t>{}, true);
}

void reportAddEntry(long toolNumber, int kind)
{
    if (!recordsRun())
        return;
    const ReportGrouping& g = reportGroupingMode();
    switch (kind) {
    case kReportEntryTool:
        // Grouping by process reaches the first branch only when nothing is open, for instance
        // after M30. The entry then opened keeps the last process number, since only grouping 0
        // asks for a new process here.
        if (g.grouping == 0 || !openEntry()) {
            closeOpen();
            openNew(kind, {static_cast<int32_t>(toolNumber)}, g.grouping == 0);
        } else {
            noteTool(*openEntry(), static_cast<int32_t>(toolNumber));
        }
        // Both branches leave an entry open, so the pointer cannot be null.
        openEntry()->figures.toolChanges += 1;
        break;
    case kReportEntryM00:
        if (g.splitAtM00 || g.breakAtM00)
            splitAtStop(kind, g.splitAtM00 != 0);
        break;
    case kReportEntryM01:
        if (g.splitAtM01 || g.breakAtM01)
            splitAtStop(kind, g.splitAtM01 != 0);
        break;
    case kReportEntryM30: closeOpen(); break;
    default: break;
    }
}

void reportCloseOpenEntry() { closeOpen(); }

std::vector<ReportEntry> reportSettledEntries()
{
    std::vector<ReportEntry> out;
    for (const ReportEntry& e : record().entries) {
        ReportEntry settled = e;
        if (e.open)
            settleFromRun(settled);
        // Tested after settling, because an open entry's stored times and lengths are still zero
        // until the run's span is added.
        if (hasContent(settled))
            out.push_back(std::move(settled));
    }
    return out;
}

ReportFigures reportSum(const std::vector<ReportEntry>& entries)
{
    ReportFigures sum;
    for (const ReportEntry& e : entries)
        add(sum, e.figures, 1.0);
    return sum;
}

ToolUsage reportToolUsage(int32_t toolNumber)
{
    std::vector<ReportEntry> mine;
    // An entry counts wholly for its first tool: one with tools {3, 7} adds all its time to 3 and
    // nothing to 7.
    for (const ReportEntry& entry : reportSettledEntries())
        if (!entry.tools.empty() && entry.tools.front() == toolNumber)
            mine.push_back(entry);
    const ReportFigures f = reportSum(mine);
    return {f.rapidTime + f.cutTime, f.cutTime, f.cutLength};
}

std::wstring& reportProcessName() { return record().processName; }

void reportStoreProcessName()
{
    std::wstring& name = record().processName;
    if (name.size() > kProcessNameChars)
        name.resize(kProcessNameChars);
    if (ReportEntry* e = reportGroupingMode().grouping == 1 ? openEntry() : nullptr)
        e->processName = name;
}

bool reportProcessNameDiffers(const std::wstring& text)
{
    const std::wstring& name = record().processName;
    return (!name.empty() && !openEntry()) || text != name;
}

void reportClearEntries()
{
    // The process count and name go too, so numbering restarts at 1. Zeroing the tool change time
    // below would upset an open entry's starting reading, but no entry is left by then.
    record() = ReportRecord{};
    ToolState& t = ncToolState();
    t.toolChangeCount = 0.0;
    t.toolChangeCountInt = 0;
    t.toolChangeTimeTotal = 0.0;
}
