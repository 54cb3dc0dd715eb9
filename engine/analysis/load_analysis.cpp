// The cutting-load analysis: its settings and tool choices, the per-step measurement on the
// 3-axis grid (through the grid cut's observer) and the tab-separated load file.
#include "analysis/load_analysis.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <filesystem>

#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "analysis/cut_graph.h"
#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "analysis/feed_optimizer.h"
#include "handlers/machine_functions.h"
#include "mchdef/mch_definition.h"
#include "plat_text.h"
#include "stockengine/cut_observers.h"
#include "stockengine/stock_engine.h"
#include "tools/tool_files.h"
#include "gui_load.h"
#include "motion/motion_state.h"
#include "motion/move_accounting.h"
#include "ncdata/block_words.h"
#include "tools/channel_tools.h"
#include "tx_file.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "analysis/move_cut_volume.h"
#include "core/engine_status.h"
#include "gui_batch.h"

namespace {

// The bits a caller of guiSetLoadSetting may change; any other bit it passes is dropped.
constexpr int32_t kLoadSettableBits = kLoadAnalysisOn | kLoadPerSpindleTurn | kLoadOnlyMaximum | kLoadRateTracking;
constexpr int32_t kNoCutColour = 12;
constexpr int kLoadCodePage = 932;
constexpr int32_t kLoadLocation = 0x3A0;
constexpr double kTiny = 1e-10;
constexpr long kMsgNoFeedForGraph = -1203;
constexpr long kLocationGraphRecord = 237;

// The step being measured: the move's ends and direction in the plane, what its cells gave.
struct OpenStep {
    // While this is false, loadGridCellCallback and loadCloseStep return at once, so a step that
    // is not analysed leaves no trace.
    bool open = false;
    txpos a{}, b{};
    double ux = 1, uy = 0;   // unit direction across which the width is measured
    double lateralMin = 0, lateralMax = 0;
    double xMin = 0, xMax = 0; // a plunge has no direction: its width is the larger span
    bool plunge = true;
    double depth = 0, volumeHeights = 0;
    int64_t cells = 0;
    double radius = 0;
};
OpenStep g_step;

bool gridEdition() { return (engState().ncEngineModeFlags & kModeMaskGridStock) != 0; }

// Finds the entry with letter T and this number in the list's magazine. The result is null for a
// list outside 0 to kToolChannels - 1, for a list without a magazine and for an unknown number.
tagToolList* toolOfList(long list, long number)
{
    if (list < 0 || list >= kToolChannels)
        return nullptr;
    tagToolMagazine* magazine = toolChannelRecord(list).magazine;
    for (tagToolList* t = magazine ? magazine->toolList : nullptr; t; t = t->next)
        if (t->letter == L'T' && t->number == number)
            return t;
    return nullptr;
}

// Returns the given entry itself when it is a T entry. To move on from a found tool the caller
// must therefore pass its next pointer, or the walk stays where it is.
tagToolList* nextTool(tagToolList* t)
{
    while (t && t->letter != L'T')
        t = t->next;
    return t;
}

// A tool without a stored choice counts as analysed, so the map needs no entry until the user
// decides about that tool.
int16_t analyseFlag(long list, long number)
{
    const auto& choices = loadState().toolChoices;
    const auto it = choices.find({list, number});
    return it == choices.end() ? int16_t{1} : it->second;
}

// The walk cursor of guiGetToolInfoLoad.
tagToolList*& walkCursor()
{
    static tagToolList* cursor = nullptr;
    return cursor;
}

std::wstring fixed(double v, int decimals)
{
    wchar_t text[64];
    // Tiny values become a plain zero first, so that rounding noise such as -1e-9 prints as 0.000
    // and not as -0.000.
    std::swprintf(text, 64, L"%.*f", decimals, std::fabs(v) < 0.5e-6 ? 0.0 : v);
    return text;
}

std::wstring stemOfProgram(const std::wstring& program)
{
    const size_t slash = program.find_last_of(L"/\\");
    const size_t dot = program.rfind(L'.');
    // The dot must come after the last separator, or a dot in a folder name would cut the path:
    // "jobs.v2/part" stays whole, while "jobs.v2/part.nc" gives "jobs.v2/part".
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash))
        return program.substr(0, dot);
    return program;
}

// True when both name one file: the same file by its identity, or the same path once its
// dots and links are resolved (for a target not written yet).
bool samePath(const std::wstring& a, const std::wstring& b)
{
    if (a.empty() || b.empty())
        return false;
    namespace fs = std::filesystem;
    const fs::path pa(platToUtf8(a)), pb(platToUtf8(b));
    std::error_code error;
    // The identity test finds one file behind two different names. It needs existing files, which
    // is why the resolved paths are compared afterwards.
    if (fs::equivalent(pa, pb, error))
        return true;
    const fs::path ca = fs::weakly_canonical(pa, error);
    const fs::path cb = fs::weakly_canonical(pb, error);
    return !error && ca == cb;
}

long currentToolList()
{
    // Without a tool channel for the current path the choices of list 0 apply.
    const long channel = toolChannelOfPath(mchDef().machine.currentPath);
    return channel < 0 ? 0 : channel;
}

} // namespace


void loadApplySettings()
{
    CutObserver& o = stkCutObserver();
    if (loadState().settings & kLoadAnalysisOn) {
        o.begin = loadWriteCuttingLoad;
        o.cell = loadGridCellCallback;
        o.end = loadCloseStep;
    } else {
        // Assigning an empty observer removes all three calls together. The open step is dropped
        // too, because its cells would no longer be complete.
        o = CutObserver{};
        g_step.open = false;
    }
}

void loadWriteCuttingLoad(const txpos& a, const txpos& b, double toolRadius)
{
    // The reset comes before the checks: if this step is not analysed, the cells and the close
    // that follow must not be added to the step before.
    g_step = OpenStep{};
    const tagToolList* tool = toolCurrentTool();
    if (!(loadState().settings & kLoadAnalysisOn) || !tool || !analyseFlag(currentToolList(), tool->number))
        return;
    g_step.open = true;
    g_step.a = a;
    g_step.b = b;
    g_step.radius = toolRadius;
    // The direction is taken in the XY plane alone. A move straight down has no length there, so
    // it stays a plunge with the default direction (1, 0).
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    if (l > kTiny) {
        g_step.plunge = false;
        g_step.ux = dx / l;
        g_step.uy = dy / l;
    }
}

void loadGridCellCallback(double x, double y, double before, double after)
{
    if (!g_step.open)
        return;
    // signed distance from the move's line, across the move (a plunge measures along X)
    const double lateral = (x - g_step.a.x) * -g_step.uy + (y - g_step.a.y) * g_step.ux;
    // The first cell sets all four limits; starting from zero would stretch the span to the move's
    // own line. For a move from (0, 0) to (10, 0) a cell at (5, 3) has lateral 3, and cells from 2
    // to 5 give a span of 3, not 5.
    if (g_step.cells == 0) {
        g_step.lateralMin = g_step.lateralMax = lateral;
        g_step.xMin = g_step.xMax = x;
    }
    g_step.xMin = std::min(g_step.xMin, x);
    g_step.xMax = std::max(g_step.xMax, x);
    g_step.lateralMin = std::min(g_step.lateralMin, lateral);
    g_step.lateralMax = std::max(g_step.lateralMax, lateral);
    g_step.depth = std::max(g_step.depth, before - after);
    // Only heights are summed here; loadCloseStep multiplies the sum by the cell area to get the
    // volume.
    g_step.volumeHeights += before - after;
    ++g_step.cells;
}

void loadCloseStep()
{
    if (!g_step.open)
        return;
    // Closed before any early return, so a second close cannot record the same step twice.
    g_step.open = false;
    LoadState& s = loadState();
    const PathMotion& path = motPathMotion();
    // The load needs a feed to get the step's time, and a speed for the value per turn. Without
    // either, the step gives no record, and the message appears once until the record set is
    // cleared by a save or by switching the analysis on.
    if (!(path.feedRate > 0) || !(path.spindleSpeed > 0)) {
        if (!s.speedReported)
            msgReport(kMsgLoadWithoutSpindleSpeed, 0, kLoadLocation, kMsgNoQueue); // the cut goes on without it
        s.speedReported = true;
        return;
    }
    const tagToolList* tool = toolCurrentTool();
    LoadRecord r;
    const BlockWord& n = ncBlockWordsAsRead().at(L'N');
    r.sequence = n.present ? n.value : 0.0;
    r.tool = tool ? tool->number : 0;
    r.feed = path.feedRate;
    r.speed = path.spindleSpeed;
    r.depth = g_step.depth;
    // With the default direction of a plunge, lateral is the offset in Y, so comparing it with the
    // X span gives the larger side of the cut area.
    double span = g_step.lateralMax - g_step.lateralMin;
    if (g_step.plunge)
        span = std::max(span, g_step.xMax - g_step.xMin);
    // The width is held to the tool's diameter: with radius 5 a span of 10.4 is recorded as 10. A
    // step that lowered no cell has width 0.
    r.width = g_step.cells ? std::min(span, 2 * g_step.radius) : 0.0;
    // removed volume per minute: the lowered heights times the cell area over the step's time
    const auto areaOfCell = stkSlots().cellArea;
    const double cellArea = areaOfCell ? areaOfCell() : 0.0;
    const double length = std::sqrt((g_step.b.x - g_step.a.x) * (g_step.b.x - g_step.a.x) +
                                    (g_step.b.y - g_step.a.y) * (g_step.b.y - g_step.a.y) +
                                    (g_step.b.z - g_step.a.z) * (g_step.b.z - g_step.a.z));
    const double minutes = length / r.feed;
    // Example: heights summing to 20 over cells of 0.25 make a volume of 5; 10 mm at feed 500 take
    // 0.02 minutes, so the load is 250. Per spindle turn at speed 1000 it becomes 0.25.
    r.load = minutes > kTiny ? g_step.volumeHeights * cellArea / minutes : 0.0;
    if (s.settings & kLoadPerSpindleTurn)
        r.load /= r.speed;
    // Only the last record is compared, so a block's steps must come one after another to merge.
    // Blocks without an N number all have sequence 0, and successive ones with the same tool share
    // a record. The whole record is replaced, so depth and width belong to the step with the
    // highest load and are not maxima of their own.
    if ((s.settings & kLoadOnlyMaximum) && !s.records.empty() && s.records.back().sequence == r.sequence &&
        s.records.back().tool == r.tool) {
        if (r.load > s.records.back().load)
            s.records.back() = r;
        return;
    }
    s.records.push_back(r);
}

std::wstring loadWriteRecordLine(const LoadRecord& r)
{
    return fixed(r.sequence, 0) + L"\t" + std::to_wstring(r.tool) + L"\t" + fixed(r.feed, 3) + L"\t" +
           fixed(r.speed, 3) + L"\t" + fixed(r.depth, 3) + L"\t" + fixed(r.width, 3) + L"\t" + fixed(r.load, 3);
}

long guiGetLoadSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    // the grid and tile-stock runs evaluate per revolution and keep only the maximum, so
    // their editions show those choices as set; elsewhere they are never offered
    const bool offered = (engState().ncEngineModeFlags & (kModeMaskGridStock | kModeMaskTileStock)) != 0;
    block->ints[0] = loadState().settings | (offered ? kLoadOptionsOffered : 0);
    // The bits are masked in the answer alone; the stored settings keep them.
    if (!offered)
        block->ints[0] &= ~(kLoadPerSpindleTurn | kLoadOnlyMaximum | kLoadRateTracking);
    // The count reaches to the last list that has a magazine, gaps included: magazines in lists 0
    // and 2 give 3. With none at all, 1 is reported.
    long lists = 0;
    for (long c = 0; c < kToolChannels; ++c)
        if (toolChannelRecord(c).magazine)
            lists = c + 1;
    block->ints[1] = static_cast<int32_t>(std::max(lists, 1L));
    block->flags[0] = 0;
    return 0;
}

long guiSetLoadSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    LoadState& s = loadState();
    const int32_t next = block->ints[0] & kLoadSettableBits;
    // Tells the caller whether the call changes anything, so it must be worked out before the
    // settings are overwritten.
    block->flags[1] = next != s.settings ? 1 : 0;
    // Going from off to on starts a new record set. Changing an option while the analysis stays on
    // keeps the records gathered so far.
    if ((next & kLoadAnalysisOn) && !(s.settings & kLoadAnalysisOn)) {
        s.records.clear();
        s.speedReported = false;
    }
    s.settings = next;
    loadApplySettings();
    return 0;
}

// The observer need not be installed anew, since loadApplySettings looks at the analysis bit
// alone, which this call leaves as it is. The same holds for guiSetLoadOnlyMax.
void guiSetLoadPerSpin(int16_t on)
{
    CEngineLockGuard lock;
    loadState().settings = on ? loadState().settings | kLoadPerSpindleTurn : loadState().settings & ~kLoadPerSpindleTurn;
}

void guiSetLoadOnlyMax(int16_t on)
{
    CEngineLockGuard lock;
    loadState().settings = on ? loadState().settings | kLoadOnlyMaximum : loadState().settings & ~kLoadOnlyMaximum;
}

// Step 1 starts the walk, 2 moves on, 3 jumps to the tool numbered key, and anything else ends it.
// Step 2 follows the cursor and not the list argument, so the caller must keep passing the list it
// started with: the analyse flag is looked up under that argument. The result is 0 once no tool is
// left.
long guiGetToolInfoLoad(long list, int16_t step, long key, tagGUIPackParams* block)
{
    if (!block || list < 0 || list >= kToolChannels)
        return 0;
    CEngineLockGuard lock;
    tagToolMagazine* magazine = toolChannelRecord(list).magazine;
    tagToolList*& cursor = walkCursor();
    if (step == 1)
        cursor = nextTool(magazine ? magazine->toolList : nullptr);
    else if (step == 2)
        cursor = cursor ? nextTool(cursor->next) : nullptr;
    else if (step == 3)
        cursor = toolOfList(list, key);
    else
        cursor = nullptr;
    if (!cursor)
        return 0;
    block->ints[0] = cursor->number;
    // Colours are reported relative to kCutColourFirstEntry, and 12 is reported for a tool whose
    // colour lies at or below that entry.
    block->ints[1] = cursor->cutColor > kCutColourFirstEntry ? cursor->cutColor - kCutColourFirstEntry : kNoCutColour;
    block->ints[2] = cursor->kind;
    if (cursor->name[0])
        std::swprintf(block->texts[0], kGuiTextChars, L"T%ld(%ls)", static_cast<long>(cursor->number), cursor->name);
    else
        std::swprintf(block->texts[0], kGuiTextChars, L"T%ld", static_cast<long>(cursor->number));
    block->flags[0] = analyseFlag(list, cursor->number);
    return 1;
}

long guiSetLoadTool(long list, long number, int16_t analyse)
{
    CEngineLockGuard lock;
    // Choices are stored only for tools now in the list. They are keyed by numbers and not by
    // pointers, so they do not depend on the life of the tool entries.
    if (!toolOfList(list, number))
        return kEngFailed;
    loadState().toolChoices[{list, number}] = analyse ? 1 : 0;
    return 0;
}

long guiCheckEnableLoad(long list, long number, int16_t)
{
    CEngineLockGuard lock;
    const tagToolList* tool = toolOfList(list, number);
    if (!tool)
        return 0;
    // the grid measures milling tools only: a turning tool never cuts it
    if (gridEdition() && (txlIsTurnTool(tool) || !(tool->dia > 0)))
        return 0;
    return 1;
}

long guiGetLoadOptSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    const LoadState& s = loadState();
    block->dbls[0] = s.optFeedMax;
    block->dbls[1] = s.optFeedMin;
    block->dbls[2] = s.optFeedPitch;
    block->dbls[3] = s.optPitchPerTurn;
    // The copy stops one short of the buffer and the end is set by hand, because wcsncpy writes no
    // terminator when the text fills its limit.
    std::wcsncpy(block->paths[0], s.optFile.c_str(), kGuiPathChars - 1);
    block->paths[0][kGuiPathChars - 1] = 0;
    block->flags[0] = s.optSaveNcDir;
    return 0;
}

long guiSetLoadOptSetting(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    LoadState& s = loadState();
    s.optFeedMax = block->dbls[0];
    s.optFeedMin = block->dbls[1];
    s.optFeedPitch = block->dbls[2];
    s.optPitchPerTurn = block->dbls[3];
    // An empty path leaves the stored file name alone; guiSetLoadOptFilePath is the call that can
    // clear it. The bounded length keeps the read inside the buffer even when the text has no
    // terminator.
    if (block->paths[0][0])
        s.optFile.assign(block->paths[0], wcsnlen(block->paths[0], kGuiPathChars));
    s.optSaveNcDir = block->flags[0];
    return 0;
}

void guiSetLoadOptSaveNcDir(int16_t on)
{
    CEngineLockGuard lock;
    loadState().optSaveNcDir = on ? 1 : 0;
}

void guiSetLoadOptFilePath(const wchar_t* path)
{
    CEngineLockGuard lock;
    loadState().optFile = path ? std::wstring(path, wcsnlen(path, kGuiPathChars - 1)) : L"";
}

long guiGetCuttingLoadCount()
{
    CEngineLockGuard lock;
    return static_cast<long>(loadState().records.size());
}

// Writes the records to the given path, or to the program's path with its extension replaced:
// "part.nc" gives "part_load.txt". An empty record set is a success that writes no file.
long guiSaveCuttingLoad(const wchar_t* path)
{
    CEngineLockGuard lock;
    const std::wstring program = prgText().programPath;
    std::wstring target = path && *path ? std::wstring(path) : std::wstring();
    if (target.empty()) {
        if (program.empty())
            return kEngFailed;
        target = stemOfProgram(program) + L"_load.txt";
    }
    LoadState& s = loadState();
    // This must come before the file is opened for writing, since opening would destroy the NC
    // program's text.
    if (samePath(target, program)) {
        msgReport(kMsgWriteFailed, 0, kLoadLocation, 0, target.c_str());
        return kMsgWriteFailed;
    }
    if (s.records.empty())
        return 0;
    CTxFile file(kLoadCodePage);
    bool good = file.OpenWrite(target.c_str());
    if (good) {
        for (const LoadRecord& r : s.records)
            file.WriteTextStr(loadWriteRecordLine(r) + L"\n");
        // The stream state is read before the file closes, and Close stands first in the next
        // condition so that it runs even after a failed write.
        good = static_cast<bool>(file.m_stream);
        good = file.Close() && good;
    }
    if (!good) {
        msgReport(kMsgWriteFailed, 0, kLoadLocation, 0, target.c_str());
        return kMsgWriteFailed;
    }
    // Cleared only after a complete write, so a failed save can be repeated with another path.
    s.records.clear();
    s.speedReported = false;
    return 0;
}

namespace {

// A cutting run's move that the per-revolution analysis accounts.
bool analysedByRevolutions(int16_t motionType)
{
    return engRunState().cuttingRun && loadAnalysesEveryRevolution(motionType);
}

// Under load rate tracking: the block's lowest and highest removal rate, each with its
// spindle speed. The feed optimisation, while it collects its records, keeps its own.
void trackRemovalRate(double rate)
{
    if (feedOptimizeActive())
        return;
    RateExtremes& e = loadState().rates;
    // The text position identifies the block. When it differs from the stored one the extremes
    // start afresh, with the negative lowest rate marking that nothing has been kept.
    const int64_t block = prgIsEmpty() ? -1 : prgCurrentBlockText();
    if (block != e.block)
        e = RateExtremes{-1.0, -1.0, 0.0, 0.0, 0.0, block};
    const bool css = ncMachineFunctions().cssMode == 1;
    const double speed = motPathMotion().spindleSpeed;
    // The top speed is taken before the rate is tested, so a step that removes nothing still
    // counts towards it.
    if (css)
        e.topSpeed = std::max(e.topSpeed, speed);
    // Steps that remove nothing are left out, or a stretch through air would become the block's
    // lowest rate. Rates of 5, 3 and 8 leave 3 as the lowest and 8 as the highest.
    if (!(rate > kTiny))
        return;
    if (e.lowest < 0.0) {
        e.lowest = e.highest = rate;
        if (css)
            e.lowestSpeed = e.highestSpeed = speed;
    } else if (rate < e.lowest) {
        e.lowest = rate;
        e.lowestSpeed = speed;
    } else if (rate > e.highest) {
        e.highest = rate;
        e.highestSpeed = speed;
    }
}

} // namespace

bool loadAnalysesEveryRevolution(int16_t motionType)
{
    constexpr int32_t kNeeded = kLoadAnalysisOn | kLoadPerSpindleTurn;
    // Both bits must be set, so the masked value is compared with the whole mask; a plain non-zero
    // test would accept either one.
    if ((loadState().settings & kNeeded) != kNeeded || motionType != kMotionTypeCutting)
        return false;
    const tagToolList* tool = toolCurrentTool();
    return tool && analyseFlag(currentToolList(), tool->number);
}

bool loadRevolutionSteps(int16_t motionType, double* stepLength)
{
    // On false the caller's step length is left untouched.
    if (!analysedByRevolutions(motionType))
        return false;
    *stepLength = ncModal().feedPerRev;
    return true;
}

bool loadBeginMove(int16_t motionType)
{
    RevolutionMove& m = loadState().move;
    m = RevolutionMove{};
    if (!analysedByRevolutions(motionType))
        return false;
    // The run's totals are kept so that motAccountCutMove can find this move's time and length by
    // subtraction. The stepped mark stays false until loadBeginCutStep sets it.
    m = {true, false, motRunTotals().cutTime, motRunTotals().cutLength};
    return true;
}

bool motAccountCutMove()
{
    LoadState& s = loadState();
    const RevolutionMove m = s.move;
    // The stored move is cleared on every path, so its totals cannot be used for a later move. The
    // copy above serves the rest of the method.
    s.move = RevolutionMove{};
    // False tells the caller to account the move itself: it was either not analysed by revolutions
    // or never stepped.
    if (!m.open || !m.stepped)
        return false;
    // Without the maximum setting each step has already gone into the graph through
    // loadAccountCutStep, so nothing is left to add.
    if (!(s.settings & kLoadOnlyMaximum) || !toolCurrentTool())
        return true;
    // The run totals are in minutes: a difference of 0.05 is 3 seconds.
    const double seconds = (motRunTotals().cutTime - m.cutTime) * 60.0;
    const double length = motRunTotals().cutLength - m.cutLength;
    if (engTileStockMode()) {
        // the largest step is known once the pool has summed the move's last step
        if (motGraphCutRecord(0.0, seconds, length))
            cutTakeMaxCutVolume(graphLastVolumeSlot(), &s.maxStepVolume);
        return true;
    }
    motGraphCutRecord(s.maxStepVolume, seconds, length);
    // Reset even when no record was appended, so the next move's maximum starts from 0.
    s.maxStepVolume = 0.0;
    return true;
}

double loadBeginCutStep()
{
    // This mark tells motAccountCutMove that the steps took over the accounting. It has no effect
    // on a move that loadBeginMove left closed.
    loadState().move.stepped = true;
    if (engTileStockMode()) {
        cutOpenCutVolume();
        return 0.0;
    }
    // The returned total must be passed unchanged to loadAccountCutStep, which subtracts it from
    // the total after the cut. Tile stock gathers its volume another way and does not use it.
    return (engState().ncEngineModeFlags & kModeGrid3Axis) ? motRunTotals().runCutVolume : 0.0;
}

bool motGraphCutRecord(double volume, double seconds, double length)
{
    // the feed the move was timed at: a cycle's feed reaches the timing, not always the path
    if (!(motCuttingFeed() > 0.0)) {
        msgReport(kMsgNoFeedForGraph, 0, kLocationGraphRecord, kMsgNoBlockPosition);
        return false;
    }
    // A step that takes no time gets no record, and the caller learns it from the result.
    if (seconds <= kTiny)
        return false;
    const std::wstring block = prgIsEmpty() ? std::wstring() : prgBlockTextAt(prgCurrentBlockText(), 255);
    // The time is given to the graph in minutes, so 3 seconds go in as 0.05.
    return graphAddCutRecord(static_cast<float>(volume), block.c_str(), false,
                             static_cast<float>(seconds) / 60.0, static_cast<float>(length));
}

void loadAccountCutStep(double before, const txpos& p, const txpos& q)
{
    tagToolList* tool = toolCurrentTool();
    if (!tool)
        return;
    double length = 0.0, minutes = 0.0;
    // A turning tool's time and length come from motMoveCutTime. For other tools the time is
    // length over feed, and a feed of 0 gives time 0 in place of a division by zero.
    if (txlIsTurnTool(tool)) {
        minutes = motMoveCutTime(p, q, &length);
    } else {
        const double feed = motPathMotion().feedRate;
        length = motMoveLength(p, q);
        minutes = feed > 0.0 ? length / feed : 0.0;
    }
    const double seconds = minutes * 60.0;
    LoadState& state = loadState();
    double& toolVolume = tool->cutVolume[0];
    double& runVolume = motRunTotals().runCutVolume;
    double removed = 0.0;
    if (engTileStockMode() && !(state.settings & kLoadRateTracking)) {
        // the pool's jobs collect the step's volume after its subtraction
        if (state.settings & kLoadOnlyMaximum) {
            // Addresses are passed and not values, since the sums are filled in when the pool gets
            // to them. The maximum must not be read here as if it were final.
            cutCloseCutVolumeKeepMax(&state.maxStepVolume, &toolVolume, &runVolume);
        } else {
            // The record goes in first with volume 0 so that its slot can receive the sum later.
            // If it is refused, the tool's volume is not raised either, but the run's volume still
            // is.
            const bool recorded = motGraphCutRecord(0.0, seconds, length);
            cutCloseCutVolume(recorded ? graphLastVolumeSlot() : nullptr, recorded ? &toolVolume : nullptr,
                              &runVolume);
        }
        // the move's own accounting, when open, must not count the last step again
        if (motStepState().flagWord & kStepFlagLast)
            cutOpenCutVolume();
        return;
    }
    if (engTileStockMode()) {
        // the rate is wanted now: wait for the step's subtraction and take its volume
        removed = cutTotalCutVolume(true);
        // On tile stock the volume must be added to the run's total here. On the grid that total
        // has already grown during the cut, so the difference from its earlier value is the step's
        // volume: 100 before and 120 after give 20.
        runVolume += removed;
    } else {
        removed = runVolume - before;
    }
    // A step without time has no rate. What it removed stays in the run's volume but reaches
    // neither the graph nor the tool's volume.
    if (!(seconds > 0.0))
        return;
    if (state.settings & kLoadOnlyMaximum)
        state.maxStepVolume = std::max(state.maxStepVolume, removed);
    else
        motGraphCutRecord(removed, seconds, length);
    toolVolume += removed;
    // The rate is per second here, unlike a record's load, which is per minute.
    if (state.settings & kLoadRateTracking)
        trackRemovalRate(removed / seconds);
}
