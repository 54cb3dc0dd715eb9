// The least feed optimisation: the queue of a run's blocks, the removal-rate feed of each
// cutting move, the moves the Z optimisation lowers, and the optimised program's lines.
#include "analysis/feed_optimizer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <map>

#include "analysis/cut_graph.h"
#include "analysis/load_analysis.h"
#include "analysis/opt_block_text.h"
#include "analysis/opt_engagement.h"
#include "analysis/opt_feed_rules.h"
#include "analysis/opt_settings.h"
#include "analysis/opt_z_levels.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "macro/macro_debug_stack.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_program_transform.h"
#include "motion/motion_state.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/parser_context.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "stockengine/stock_readings.h"
#include "tx_file.h"
#include "tx_format.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "analysis/move_cut_volume.h"
#include "sl_vec.h"
#include "work/tool_touch.h"
#include "core/engine_status.h"
#include "core/made_at_first_use.h"

namespace {

constexpr double kShortestMove = 1e-9; // mm
constexpr int32_t kOptimiserFunction = 0x1E4;
constexpr int kProgramCodePage = 932;

struct QueuedMove {
    int32_t tool = 0;
    double length = 0.0, feed = 0.0;
    bool perRevolution = false, afterRapid = false;
    double* volume = nullptr; // filled by the pool's accounting task
    txpos in{0, 0, 0}, out{0, 0, 0}; // directions at the start and the end
    bool entersBySplit = false;      // its block is split where it enters the stock
    double airLength = 0.0;          // then its length before the tool meets the stock
    bool nearStock = false;          // the 3-axis grid found it cut nothing near the stock
};

// A straight cut that starts in air and meets the stock on its way is written in up to
// three pieces: the air up to the approach distance before the tool meets the stock, the
// approach until the tool's axis has gone half its diameter past that point, and the cut.
struct AirSplit {
    int moves = 0;             // the block's straight cuts measured: only a block of one is split
    double air = 0.0, approach = 0.0; // where the air and the approach pieces end, as shares of the move
    txpos from{0, 0, 0}, to{0, 0, 0}; // the move in the program's coordinates
};

struct QueuedBlock {
    std::wstring line; // as the block scanner wrote it, empty when the block wrote none
    std::vector<size_t> moves;
    bool keepFeed = false; // run under cutter radius compensation with the setting that spares it
    bool lineTaken = false;
    int64_t position = -1; // the block's text position: its moves' records carry it
    AirSplit split;
    OptZBlock z{}; // what the block moved, for the Z optimisation
};

struct Optimiser {
    std::vector<QueuedBlock> blocks;
    std::vector<QueuedMove> moves;
    std::deque<double> volumes; // stable slots for the pool's tasks
    // the move in accounting, and its segments closed so far
    bool accounting = false, forRun = false, rapidSince = false;
    double cutLengthBefore = 0.0;
    QueuedMove pending;
    double segmentsLength = 0.0;
    std::vector<double*> segmentVolumes;
    // the program written so far: its path, and the file while lines are appended
    std::wstring path;
    std::unique_ptr<CTxFile> file;
    bool started = false; // the file was begun in this run: later lines are appended to it
    bool refused = false;
    std::vector<double> lastFeeds;
    std::vector<double> moveFeeds; // the chosen feed of each queued move
    // the move in execution as the Z optimisation records it
    bool zTracking = false, accountedBefore = false;
    int16_t zMotionType = 0;
    int32_t zTool = 0;
    OptEngagementCarry carry; // the 3-axis grid's engagement, from move to move
};

// every move asks
struct OptimiserTag;
Optimiser& opt() { return MadeAtFirstUse<Optimiser, OptimiserTag>::get(); }

// The 3-axis grid cuts at once: its removed volume is read when the move ends.
bool gridMode() { return (engState().ncEngineModeFlags & kModeGrid3Axis) != 0; }

// A cutting run that runs the program through: the optimisations write its program.
bool optimisingRun()
{
    const RunState& run = engRunState();
    return run.cuttingRun && (run.runKind == kRunContinuous || run.runKind == kRunSingleBlock);
}

void clearQueue()
{
    Optimiser& o = opt();
    slBassThreadPoolWait(); // no accounting task may still write a slot
    o.blocks.clear();
    o.moves.clear();
    o.volumes.clear();
}

double defaultFeed(const QueuedMove& m)
{
    const OptSettings& s = optSettings();
    return s.feedMode == kOptFeedSpecified ? s.defaultFeed : m.feed;
}

// A move split where it enters the stock removes its volume along its length from there.
double rateOf(const QueuedMove& m)
{
    return *m.volume * defaultFeed(m) / std::max(m.length - std::min(m.airLength, m.length), kShortestMove);
}

bool cuts(const QueuedMove& m) { return *m.volume > kOptCutVolume; }

double removalRateFeed(const QueuedMove& m, const std::map<int32_t, double>& targets)
{
    const OptSettings& s = optSettings();
    if (!cuts(m) && m.nearStock)
        return s.airNearSpeed > 0.0 ? s.airNearSpeed : defaultFeed(m);
    if (!cuts(m))
        return s.airCut ? s.airSpeed : s.maxFeed;
    // a tool that cut only in blocks that keep their feed has no target
    // a cut at feed 0 (none programmed) has no rate to scale: it keeps its feed, which the
    // limits then raise to F_MIN
    const auto target = targets.find(m.tool);
    const double rate = rateOf(m);
    return target == targets.end() || !(rate > 0.0) ? defaultFeed(m) : defaultFeed(m) * target->second / rate;
}

// Each queued move's feed: by its removal rate, then shaped by the corner, Z-angle,
// approach and material rules, within F_MIN and F_MAX.
void chooseMoveFeeds(const std::map<int32_t, double>& targets)
{
    Optimiser& o = opt();
    const OptSettings& s = optSettings();
    std::vector<OptRuleMove> rules;
    o.moveFeeds.clear();
    for (const QueuedMove& m : o.moves) {
        o.moveFeeds.push_back(removalRateFeed(m, targets));
        rules.push_back(
            {cuts(m), m.afterRapid, m.tool, m.length, defaultFeed(m), m.in, m.out, m.entersBySplit, gridMode()});
    }
    optApplyFeedRules(rules, o.moveFeeds);
    for (double& f : o.moveFeeds)
        f = std::clamp(f, s.minFeed, std::max(s.minFeed, s.maxFeed));
}

// The directions in which the current move starts and ends; an arc's are its tangents.
void moveDirections(txpos* in, txpos* out)
{
    const CurrentMove& m = motionExecState();
    const txpos chord{m.end.x - m.start.x, m.end.y - m.start.y, m.end.z - m.start.z};
    *in = *out = chord;
    int first = 0, second = 1, normal = 2;
    double turn = 1.0;
    switch (m.kind) {
    case MotionRecordKind::ArcCwXY: turn = -1.0; break;
    case MotionRecordKind::ArcCcwXY: break;
    case MotionRecordKind::ArcCwZX: turn = -1.0; [[fallthrough]];
    case MotionRecordKind::ArcCcwZX: first = 2, second = 0, normal = 1; break;
    case MotionRecordKind::ArcCwYZ: turn = -1.0; [[fallthrough]];
    case MotionRecordKind::ArcCcwYZ: first = 1, second = 2, normal = 0; break;
    default: return;
    }
    const double sweep = std::fabs(m.endAngle - m.startAngle);
    const double along = (normal == 0 ? chord.x : normal == 1 ? chord.y : chord.z);
    const auto tangent = [&](double angle) {
        double v[3];
        v[first] = -turn * m.radius * std::sin(angle);
        v[second] = turn * m.radius * std::cos(angle);
        v[normal] = sweep > 1e-12 ? along / sweep : 0.0;
        return txpos{v[0], v[1], v[2]};
    };
    *in = tangent(m.startAngle);
    *out = tangent(m.endAngle);
}

double pitched(double feed)
{
    const OptSettings& s = optSettings();
    if (s.pitch > 0.0)
        feed = std::floor(feed / s.pitch + 1e-9) * s.pitch;
    return std::max(feed, s.minFeed);
}

std::wstring feedText(double feed)
{
    if (!optOutputOn(kOptPeriodout))
        return TxFormatString(L"%ld", std::lround(feed));
    std::wstring text = TxFormatString(L"%.3f", feed);
    while (text.back() == L'0')
        text.pop_back();
    return text;
}

// A position as the optimised program writes its values: to the least increment with the
// point, or in whole increments without it.
std::wstring positionText(double value)
{
    const double increment = ncLeastInputIncrement() > 0.0 ? ncLeastInputIncrement() : 0.001;
    if (!optOutputOn(kOptPeriodout))
        return TxFormatString(L"%ld", std::lround(value / increment));
    const int decimals = std::clamp(static_cast<int>(std::lround(-std::log10(increment))), 0, 5);
    std::wstring text = TxFormatString(L"%.*f", decimals, value);
    if (text.find(L'.') == std::wstring::npos)
        text += L'.';
    while (text.back() == L'0')
        text.pop_back();
    return text == L"-0." ? L"0." : text;
}

// The axis words of a point of the split move: the axes the move changes.
std::wstring axesAt(const AirSplit& split, double share)
{
    const double from[3] = {split.from.x, split.from.y, split.from.z};
    const double to[3] = {split.to.x, split.to.y, split.to.z};
    std::wstring text;
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(to[axis] - from[axis]) > 1e-9)
            text += (text.empty() ? L"" : L" ") + std::wstring(1, L"XYZ"[axis]) +
                    positionText(from[axis] + (to[axis] - from[axis]) * share);
    return text;
}

// The feeds of the split's air and approach pieces: the air-cut feed (F_MAX without one)
// and the approach rule's slow-down of the move's default feed, within F_MIN and F_MAX.
std::pair<double, double> splitFeeds(const QueuedMove& m)
{
    const OptSettings& s = optSettings();
    const double high = std::max(s.minFeed, s.maxFeed);
    const double air = s.airCut ? s.airSpeed : s.maxFeed;
    const double slow = s.feedMode == kOptFeedSpecified ? s.approachFeed : s.approachRate * 0.01 * defaultFeed(m);
    return {pitched(std::clamp(air, s.minFeed, high)), pitched(std::clamp(slow, s.minFeed, high))};
}

// Whether the line's word of that axis says the value: a word without its point may be
// written in whole increments.
bool writesAxis(const std::wstring& line, wchar_t axis, double value)
{
    double written = 0.0;
    if (!optAxisValue(line, axis, &written))
        return false;
    return std::fabs(written - value) <= 1e-3 || std::fabs(written * ncLeastInputIncrement() - value) <= 1e-3;
}

// The split's end in the program's coordinates is what the block's line says: the pieces'
// points are taken in the frame the line is written in.
bool endsAsWritten(const QueuedBlock& b)
{
    const double from[3] = {b.split.from.x, b.split.from.y, b.split.from.z};
    const double to[3] = {b.split.to.x, b.split.to.y, b.split.to.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(to[axis] - from[axis]) <= 1e-9)
            continue;
        if (!writesAxis(b.line, L"XYZ"[axis], to[axis]))
            return false;
    }
    return true;
}

// The split block's lines: its own line ends the air piece (so its other words act where
// the block starts), the approach and the cut follow as axis words with their feeds.
std::vector<std::wstring> splitLines(const QueuedBlock& b, double cutFeed)
{
    const AirSplit& split = b.split;
    const auto [airFeed, approachFeed] = splitFeeds(opt().moves[b.moves.front()]);
    struct Piece {
        double end, feed;
    };
    std::vector<Piece> pieces;
    constexpr double kWholeShare = 1e-9; // a piece shorter than this share of the move is none
    if (split.air > kWholeShare)
        pieces.push_back({split.air, airFeed});
    pieces.push_back({split.approach, approachFeed});
    if (split.approach < 1.0 - kWholeShare)
        pieces.push_back({1.0, cutFeed});
    pieces.back().end = 1.0;
    std::vector<std::wstring> lines;
    std::wstring previous = axesAt(split, 0.0);
    for (const Piece& p : pieces) {
        const std::wstring axes = axesAt(split, p.end);
        // a piece that ends where the one before it ends, as the words are written, is no move
        if (axes == previous && !(&p == &pieces.back() && lines.empty()))
            continue;
        previous = axes;
        const std::wstring line = lines.empty() ? optReplaceAxes(b.line, axes) : axes;
        lines.push_back(optReplaceFeed(line, feedText(p.feed)));
    }
    return lines;
}

// A block is split only when its one straight cut was measured entering the stock and its
// line says where the cut ends; the moves of any other block are measured and slowed as
// whole moves.
void settleSplits()
{
    for (const QueuedBlock& b : opt().blocks) {
        const bool oneEnteringCut = b.split.moves == 1 && std::all_of(b.moves.begin(), b.moves.end(), [](size_t i) {
                                        return opt().moves[i].entersBySplit;
                                    });
        if (oneEnteringCut && endsAsWritten(b))
            continue;
        for (size_t i : b.moves) {
            opt().moves[i].entersBySplit = false;
            opt().moves[i].airLength = 0.0;
        }
    }
}

// The block's lines with the feed its moves allow; its line unchanged when it does not cut
// or runs per revolution, in pieces when it enters the stock from air.
std::vector<std::wstring> optimisedLines(const QueuedBlock& b)
{
    if (b.keepFeed)
        return {b.line};
    double feed = -1.0;
    for (size_t i : b.moves) {
        if (opt().moves[i].perRevolution)
            return {b.line};
        const double f = opt().moveFeeds[i];
        feed = feed < 0.0 ? f : std::min(feed, f);
    }
    if (feed < 0.0 || b.line.empty())
        return {b.line};
    feed = pitched(feed);
    opt().lastFeeds.push_back(feed);
    if (!b.moves.empty() && opt().moves[b.moves.front()].entersBySplit)
        return splitLines(b, feed);
    return {optReplaceFeed(b.line, feedText(feed))};
}

bool samePath(const std::wstring& a, const std::wstring& b)
{
    std::error_code error;
    const auto ca = std::filesystem::weakly_canonical(platToUtf8(a), error);
    const auto cb = std::filesystem::weakly_canonical(platToUtf8(b), error);
    return ca == cb;
}

void reportNotWritten(const std::wstring& detail, int32_t site)
{
    ncSetErrorText(detail.c_str());
    msgReport(kMsgSaveNcFailed, 0, msgLocation(kOptimiserFunction, site), kMsgNoBlockPosition);
}

// Chooses the program's path on the first flush of a run; false when there is none or it
// would replace the NC program itself.
bool outputReady()
{
    Optimiser& o = opt();
    if (o.refused)
        return false;
    if (!o.path.empty())
        return true;
    const std::wstring program = prgText().programPath;
    if (program.empty())
        return false;
    const std::wstring path = optOutputPath(program, optOutputOn(kOptTapeout));
    if (samePath(path, program)) {
        o.refused = true;
        reportNotWritten(path + L": the optimised program would replace its own NC program", 1);
        return false;
    }
    o.path = path;
    return true;
}

// The line list's lines since the last take belong to the block opened last; a block
// that wrote no line keeps an empty one (its moves still count for the tool's target).
void takeParserLines()
{
    std::vector<std::wstring> lines;
    for (auto r = ncTakeOutputLines(); r; r = std::move(r->next))
        lines.push_back(std::move(r->text));
    std::vector<QueuedBlock>& blocks = opt().blocks;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!blocks.empty() && !blocks.back().lineTaken) {
            blocks.back().line = std::move(*line);
            blocks.back().lineTaken = true;
        } else {
            blocks.push_back({std::move(*line), {}, false, true, -1, {}});
        }
    }
}

// Ends what the flush appended: the file on disk holds the program written so far.
void commitOutputFile()
{
    Optimiser& o = opt();
    if (o.file && !o.file->Close())
        reportNotWritten(o.path, 2);
    o.file.reset();
}

// The blocks' output texts that are not queued go to the writer as well.
const bool g_writerInstalled = (ncSetOutputLineWriter([](const std::wstring& line) { optOpenOutputFile(line); }), true);

} // namespace

bool feedOptimizeActive() { return optOutputOn(kOptF) && (engTileStockMode() || gridMode()) && optimisingRun(); }

bool zOptimizeActive() { return optOutputOn(kOptZ) && gridMode() && optimisingRun(); }

bool optQueueActive() { return feedOptimizeActive() || zOptimizeActive(); }

void optQueueBlock()
{
    (void)g_writerInstalled;
    takeParserLines();
    std::vector<QueuedBlock>& blocks = opt().blocks;
    const bool keep = optSettings().onlyWithoutRadiusComp != 0 && ncModal().radiusCompMode != kRadiusCompCancelled;
    // the block that started the compensation made a compensated move as well
    if (keep && !blocks.empty())
        blocks.back().keepFeed = true;
    blocks.push_back({{}, {}, keep, false, prgIsEmpty() ? -1 : prgCurrentBlockText(), {}});
}

namespace {

// The Z optimisation records every move of the queued blocks, the stock engine its clearance.
void beginZTracking(int16_t motionType, const tagToolList* tool)
{
    Optimiser& o = opt();
    o.zTracking = zOptimizeActive() && !o.blocks.empty();
    if (!o.zTracking)
        return;
    o.zMotionType = motionType;
    o.zTool = tool ? tool->number : 0;
    stkMoveClearance() = {NAN, 0.0};
}

} // namespace

bool optBeginMoveCutVolume(int16_t motionType)
{
    Optimiser& o = opt();
    // Without cutting no move is measured, analysed or optimised: it leaves only its rapid
    // mark for the first move a later cutting run accounts.
    if (!engRunState().cuttingRun) {
        o.forRun = o.accountedBefore = o.zTracking = o.accounting = false;
        loadBeginMove(motionType);
        if (motionType == kMotionTypeRapid)
            o.rapidSince = true;
        return false;
    }
    // the record's tool: the accounting and the optimiser's entry name the same one
    const tagToolList* tool = toolCurrentTool();
    o.forRun = anlBeginMoveCutVolume(motionType, tool);
    const bool byRevolutions = loadBeginMove(motionType);
    o.accountedBefore = o.forRun || byRevolutions;
    beginZTracking(motionType, tool);
    if (motionType == kMotionTypeRapid)
        o.rapidSince = true;
    o.accounting = motionType == kMotionTypeCutting && feedOptimizeActive() && !o.blocks.empty();
    if (!o.accounting)
        return o.accountedBefore || o.zTracking;
    if (gridMode()) {
        stkRemovedVolume() = 0.0;
        stkFeedContact().nearStock = false;
    } else if (!o.forRun)
        cutOpenCutVolume();
    o.cutLengthBefore = motRunTotals().cutLength;
    o.pending = {};
    o.pending.tool = tool ? tool->number : 0;
    o.pending.feed = motPathMotion().feedRate;
    o.pending.perRevolution = ncModal().feedPerRevMode != 0;
    o.pending.afterRapid = o.rapidSince;
    o.rapidSince = false;
    return true;
}

namespace {

// The queued block the current move belongs to: the latest with the text position its
// record carries (a compensated move can run while the blocks after it are read), else the
// block opened last.
QueuedBlock& blockOfMove()
{
    std::vector<QueuedBlock>& blocks = opt().blocks;
    const int64_t position = prgIsEmpty() ? -1 : prgCurrentBlockText();
    if (position >= 0)
        for (auto b = blocks.rbegin(); b != blocks.rend(); ++b)
            if (b->position == position)
                return *b;
    return blocks.back();
}

// A machine point of the tool tip in the program's coordinates: less the origin the move's
// records are given from, back through the program's transforms.
txpos programPointOf(const txpos& machine)
{
    const PathMotion& path = motPathMotion();
    const txpos origin = slvec::Add(path.frameOrigin, path.parallelShift);
    return posMultiM4x4(slvec::Sub(machine, origin), kinProgramFrameInverse());
}

// With the approach rule on, a straight cut of an absolute-mode block that starts in air
// and meets the stock marks its block for the split (before the move cuts the stock).
void measureAirSplit()
{
    Optimiser& o = opt();
    const OptSettings& s = optSettings();
    AirSplit& split = blockOfMove().split;
    o.pending.entersBySplit = false;
    o.pending.airLength = 0.0;
    if (++split.moves != 1 || !s.approach || o.pending.perRevolution || ncModal().incrementalMode != 0)
        return;
    const CurrentMove& m = motionExecState();
    const double length = slvec::Length(slvec::Sub(m.end, m.start));
    double inAir = 1.0;
    if (!(length > kShortestMove) || !wrkToolTouchWorks(m.start, m.end, &inAir) || !(inAir > 0.0))
        return;
    const double toContact = inAir * length;
    const double radius = motPathMotion().cutting.diameter * 0.5;
    split.air = std::max(toContact - s.approachDistance, 0.0) / length;
    split.approach = std::min((toContact + radius) / length, 1.0);
    split.from = programPointOf(m.start);
    split.to = programPointOf(m.end);
    o.pending.entersBySplit = true;
    o.pending.airLength = toContact;
}

// Queues the pending move (or segment of it) of that length for its block; the slot its
// removed volume goes to.
double* queuePending(double length)
{
    Optimiser& o = opt();
    o.volumes.push_back(0.0);
    o.pending.length = length;
    o.pending.volume = &o.volumes.back();
    moveDirections(&o.pending.in, &o.pending.out);
    blockOfMove().moves.push_back(o.moves.size());
    o.moves.push_back(o.pending);
    return o.pending.volume;
}

// The 3-axis grid's reading of the move (or segment) queued last: what it removed, with the
// engagement a short move takes over, and whether it passed near the stock.
void takeGridReadings(double* slot)
{
    Optimiser& o = opt();
    QueuedMove& m = o.moves.back();
    StockFeedContact& contact = stkFeedContact();
    m.nearStock = contact.nearStock;
    contact.nearStock = false;
    // a straight move's segment rises by its share of the move
    const CurrentMove& move = motionExecState();
    const txpos chord = slvec::Sub(move.end, move.start);
    const double chordLength = slvec::Length(chord);
    const double dz = move.kind == MotionRecordKind::Line && chordLength > kShortestMove
                          ? chord.z * m.length / chordLength
                          : chord.z;
    const OptGridMove measured{m.length, std::sqrt(std::max(m.length * m.length - dz * dz, 0.0)), dz,
                               stkRemovedVolume()};
    *slot = optCarryEngagement(o.carry, measured, contact.pitch, contact.heightStep);
    stkRemovedVolume() = 0.0;
}

// The run's cutting graph took only the last segment of the move: the earlier ones join it.
void addSegmentsToGraph(const float* graphBefore)
{
    Optimiser& o = opt();
    float* graph = graphLastVolumeSlot();
    if (graph && graph != graphBefore && !o.segmentVolumes.empty())
        slBassThreadPoolPushSerial(BassTask([graph, segments = o.segmentVolumes](int32_t) {
            for (const double* v : segments)
                *graph += static_cast<float>(*v);
        }));
}

// The executed move as the block's move for the Z optimisation.
void endZTracking()
{
    Optimiser& o = opt();
    if (!o.zTracking)
        return;
    o.zTracking = false;
    const CurrentMove& m = motionExecState();
    OptZBlock& z = blockOfMove().z;
    ++z.moves;
    z.move = {programPointOf(m.start), programPointOf(m.end), slvec::Sub(m.end, m.start),
              o.zMotionType == kMotionTypeRapid, ncModal().incrementalMode == 0, o.zTool, stkMoveClearance().gap,
              stkMoveClearance().resolution};
}

// The retracts and traverses the Z optimisation lowers, written at their new level; a
// triple whose lines do not say the positions its moves ran to keeps its text.
void lowerTraverses()
{
    std::vector<QueuedBlock>& blocks = opt().blocks;
    std::vector<OptZBlock> moved;
    for (const QueuedBlock& b : blocks)
        moved.push_back(b.z);
    for (const OptZLowering& l : optLowerTraverses(moved, runOptions().optValues[kOptZRetract], ncLeastInputIncrement())) {
        QueuedBlock &retract = blocks[l.retract], &traverse = blocks[l.traverse];
        const double asWritten = retract.z.move.to.z;
        double written = 0.0;
        const bool traverseSaysZ = optAxisValue(traverse.line, L'Z', &written);
        if (!writesAxis(retract.line, L'Z', asWritten) ||
            (traverseSaysZ && !writesAxis(traverse.line, L'Z', asWritten)))
            continue;
        retract.line = optReplaceWord(retract.line, L'Z', positionText(l.level));
        if (traverseSaysZ)
            traverse.line = optReplaceWord(traverse.line, L'Z', positionText(l.level));
    }
}

} // namespace

double optSegmentDistance(int16_t motionType)
{
    Optimiser& o = opt();
    if (!o.accounting || motionType != kMotionTypeCutting || motionExecState().kind != MotionRecordKind::Line)
        return 0.0;
    measureAirSplit();
    return optSettings().distance;
}

void optSegmentBoundary()
{
    Optimiser& o = opt();
    if (!o.accounting)
        return;
    const CurrentMove& m = motionExecState();
    const txpos& a = m.start;
    const txpos& b = m.prevStepPoint;
    const double along = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    double* slot = queuePending(along - o.segmentsLength);
    o.pending.airLength = std::max(o.pending.airLength - (along - o.segmentsLength), 0.0);
    o.segmentsLength = along;
    o.pending.afterRapid = false;
    if (gridMode()) {
        takeGridReadings(slot);
        return;
    }
    // the run's total takes each segment as it closes; its graph record joins them at the end
    cutCloseCutVolume(nullptr, slot, o.forRun ? &motRunTotals().runCutVolume : nullptr);
    cutOpenCutVolume();
    if (o.forRun)
        o.segmentVolumes.push_back(slot);
}

void optEndMoveCutVolume()
{
    Optimiser& o = opt();
    endZTracking();
    if (!o.accounting && !o.accountedBefore)
        return; // only the Z optimisation looked at the move
    double* slot = nullptr;
    if (o.accounting)
        slot = queuePending(motRunTotals().cutLength - o.cutLengthBefore - o.segmentsLength);
    // a move stepped by revolutions was accounted step by step: it adds no record of its own
    const bool byRevolutions = motAccountCutMove();
    const bool graphed = o.forRun && !byRevolutions;
    if (graphed) {
        const float* graphBefore = graphLastVolumeSlot();
        anlEndMoveCutVolume(engTileStockMode() ? slot : nullptr); // the run's total and its cutting graph
        addSegmentsToGraph(graphBefore);
    }
    if (slot && gridMode())
        takeGridReadings(slot);
    else if (engTileStockMode() && !graphed && (slot || o.forRun))
        cutCloseCutVolume(nullptr, slot, nullptr);
    o.accounting = o.forRun = false;
    o.segmentsLength = 0.0;
    o.segmentVolumes.clear();
}

void optFlushBlockQueue()
{
    Optimiser& o = opt();
    if (o.blocks.empty())
        return; // the optimisation queued nothing: the lines are not its own
    takeParserLines();
    slBassThreadPoolWait();
    if (zOptimizeActive())
        lowerTraverses();
    settleSplits();
    std::map<int32_t, double> targets;
    for (const QueuedBlock& b : o.blocks)
        for (size_t i : b.moves)
            if (const QueuedMove& m = o.moves[i]; !b.keepFeed && cuts(m))
                targets[m.tool] = std::max(targets[m.tool], rateOf(m));
    o.lastFeeds.clear();
    chooseMoveFeeds(targets);
    for (const QueuedBlock& b : o.blocks)
        for (const std::wstring& line : optimisedLines(b))
            if (!line.empty())
                optOpenOutputFile(line);
    clearQueue();
    commitOutputFile();
}

bool optOpenOutputFile(const std::wstring& line)
{
    mdbgPartTraceWrite(line + L"\n"); // the debugger's part trace, while it is on
    Optimiser& o = opt();
    if (!ncRewrittenOutputActive())
        return false; // a trace of the debugger's alone names no program
    if (!o.file) {
        if (!outputReady())
            return false;
        auto file = std::make_unique<CTxFile>(kProgramCodePage);
        const bool opened = o.started ? file->Open(o.path.c_str(), std::ios_base::out | std::ios_base::app)
                                      : file->OpenWrite(o.path.c_str());
        if (!opened) {
            o.refused = true;
            reportNotWritten(o.path, 2);
            return false;
        }
        o.started = true;
        o.file = std::move(file);
    }
    o.file->WriteTextStr(line + L"\n");
    return true;
}

void optCloseOutputFile()
{
    clearQueue();
    commitOutputFile();
    Optimiser& o = opt();
    o.path.clear();
    o.started = false;
    o.refused = false;
    o.rapidSince = false;
    o.carry = {};
}

std::wstring optOutputPath(const std::wstring& program, bool tapeout)
{
    if (!tapeout)
        return program + L".opt";
    const size_t slash = program.rfind(L'/');
    return (slash == std::wstring::npos ? std::wstring{} : program.substr(0, slash + 1)) + L"tapeout.nc";
}

const std::vector<double>& optLastFeeds() { return opt().lastFeeds; }
