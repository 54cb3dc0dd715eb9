// Look-ahead of the following blocks: the blocks after the current one are parsed in the
// look-ahead run kind, where the move handlers only describe their move in the move
// window, and the interpreter is put back as it was. The blocks read ahead are stacked, so
// that the run later executes exactly the text that was read.
#include <cmath>
#include <vector>

#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/lookahead_queue.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/arc_geometry.h"
#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "handlers/work_offsets.h"
#include "mchdef/mch_definition.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_output_block.h"
#include "ncdata/parser_context.h"
#include "sl_gf2.h"

namespace {

constexpr long kLocationLookAhead = 161;

struct SavedGroup {
    kwHandler handler = nullptr;
    AddressDefinition* address = nullptr;
    KeywordDefinition* def = nullptr;
    int32_t index = 0;
    double value = 0.0;
};

SavedGroup saveGroup(const ModalGroup* g)
{
    return g ? SavedGroup{g->handler, g->address, g->def, g->index, g->value} : SavedGroup{};
}

void restoreGroup(ModalGroup* g, const SavedGroup& s)
{
    if (!g)
        return;
    g->handler = s.handler;
    g->address = s.address;
    g->def = s.def;
    g->index = s.index;
    g->value = s.value;
}

ModalGroup* groupAt(int32_t index)
{
    ParserDefinitions& d = ncParserDefinitions();
    return d.groupsG && index >= 0 && index < kModalGroupsG ? &d.groupsG[index] : nullptr;
}

// The work-offset row in force: a row a block read ahead selects must not be in force before
// that block runs, so the row of the block being run is selected again (which puts it into
// the motion chain again).
class SavedWorkOffset {
public:
    explicit SavedWorkOffset(const WorkOffsetState& w)
        : number_(w.currentWorkOffsetNumber), previous_(w.previousWorkOffsetNumber), extended_(w.extendedWorkOffsetP),
          previousExtended_(w.previousExtendedP), g_(w.workGCode), oneShot_(w.workOffsetOneShot)
    {
    }
    void restore() const
    {
        WorkOffsetState& w = ncWorkOffsets();
        if (std::fabs(w.currentWorkOffsetNumber - number_) < 1e-10 && std::fabs(w.extendedWorkOffsetP - extended_) < 1e-10)
            return;
        w.currentWorkOffsetNumber = number_, w.previousWorkOffsetNumber = previous_;
        w.extendedWorkOffsetP = extended_, w.previousExtendedP = previousExtended_;
        w.workGCode = g_, w.workOffsetOneShot = oneShot_;
        ncSelectWorkOffset(ncCurrentBlockWords(), nullptr, nullptr, 1, static_cast<int>(std::lround(g_)));
    }

private:
    double number_, previous_, extended_, previousExtended_, g_;
    int32_t oneShot_;
};

// Everything a look-ahead pass may touch that the block being run still needs: the run
// kind, the fetched block, the modal state (but for the side the pass sees), the
// interpolation and cycle groups, the block's words, its corner requests and arc radius sign
// and the keyword bindings' states. The pass reads the blocks after from the distance mode
// in force for the move that asks (distanceMode), as the program would run them after it.
class LookAheadScope {
public:
    LookAheadScope(int request, int32_t distanceMode)
        : run_(engRunState()), kind_(run_.runKind), fetchedBlock_(run_.fetchedBlock), fetchedIndex_(run_.fetchedIndex),
          fromLookAhead_(run_.fetchedFromLookAhead), modal_(ncModal()), block_(ncBlockState()),
          chamferRequest_(ncCornerEngines().chamferRequest), filletRequest_(ncCornerEngines().filletRequest),
          radiusSignFlip_(ncArcSettings().radiusSignFlip), workOffset_(ncWorkOffsets()), outerOutput_(runBuildsOutput())
    {
        runBuildsOutput() = ncOutputTextActive();
        const ParserDefinitions& d = ncParserDefinitions();
        interpolation_ = saveGroup(groupAt(d.interpolationGroup));
        cycle_ = saveGroup(groupAt(d.cycleGroup));
        ncSaveBlockWords(savedWords());
        std::vector<int16_t>& states = savedStates();
        states.clear();
        for (AddressDefinition* a = d.ncFunctionBindings; a; a = a->next)
            for (KeywordDefinition* k = a->defs; k; k = k->next)
                states.push_back(k->state);
        run_.lookAheadKind = request;
        run_.runKind = kRunLookAheadScan;
        ncModal().incrementalMode = distanceMode;
        active() = true;
    }
    ~LookAheadScope()
    {
        const ParserDefinitions& d = ncParserDefinitions();
        restoreGroup(groupAt(d.interpolationGroup), interpolation_);
        restoreGroup(groupAt(d.cycleGroup), cycle_);
        ncRestoreBlockWords(savedWords());
        const std::vector<int16_t>& states = savedStates();
        size_t i = 0;
        for (AddressDefinition* a = d.ncFunctionBindings; a; a = a->next)
            for (KeywordDefinition* k = a->defs; k && i < states.size(); k = k->next)
                k->state = states[i++];
        ncNoteDefinitionStatesSet();
        ModalState& m = ncModal();
        const ModalState seen = m;
        m = modal_;
        m.lookAheadRadiusCompMode = seen.lookAheadRadiusCompMode;
        m.lookAheadRadiusCompPrevMode = seen.lookAheadRadiusCompPrevMode;
        m.lookAheadRadiusCompCancelSeen = seen.lookAheadRadiusCompCancelSeen;
        m.lookAheadIncrementalMode = seen.lookAheadIncrementalMode;
        ncBlockState() = block_;
        ncCornerEngines().chamferRequest = chamferRequest_;
        ncCornerEngines().filletRequest = filletRequest_;
        ncArcSettings().radiusSignFlip = radiusSignFlip_;
        run_.runKind = kind_;
        run_.fetchedBlock = fetchedBlock_;
        run_.fetchedIndex = fetchedIndex_;
        run_.fetchedFromLookAhead = fromLookAhead_;
        active() = false;
        runBuildsOutput() = outerOutput_;
        workOffset_.restore();
    }
    LookAheadScope(const LookAheadScope&) = delete;
    LookAheadScope& operator=(const LookAheadScope&) = delete;

    static bool& active()
    {
        static bool on = false;
        return on;
    }
    // Whether the run the pass reads ahead for builds the blocks' output text.
    static bool& runBuildsOutput()
    {
        static bool on = false;
        return on;
    }

private:
    static SavedBlockWords& savedWords()
    {
        static SavedBlockWords words;
        return words;
    }
    static std::vector<int16_t>& savedStates()
    {
        static std::vector<int16_t> states;
        return states;
    }

    RunState& run_;
    int32_t kind_;
    int64_t fetchedBlock_;
    int32_t fetchedIndex_;
    bool fromLookAhead_;
    ModalState modal_;
    BlockState block_;
    int16_t chamferRequest_, filletRequest_;
    int16_t radiusSignFlip_; // the block's own: a following block's parse sets or clears it
    SavedGroup interpolation_, cycle_;
    SavedWorkOffset workOffset_;
    bool outerOutput_;
};

// The program cursor, the block counter and the stacked list as they were: a scan that
// must leave every block it reads to the run gives back what it stacked.
class KeptProgramText {
public:
    explicit KeptProgramText(bool on) : on_(on)
    {
        if (!on_)
            return;
        const ProgramText& t = prgText();
        const RunState& run = engRunState();
        cursor_ = t.cursor, currentBlock_ = t.currentBlock, readPointer_ = t.readPointer;
        currentCursor_ = t.currentCursor;
        blockCounter_ = run.blockCounter, fetchStatus_ = run.fetchStatus;
        stacked_ = lookAheadQueue().stackedBlocks.size();
    }
    ~KeptProgramText()
    {
        if (!on_)
            return;
        ProgramText& t = prgText();
        RunState& run = engRunState();
        t.cursor = cursor_, t.currentBlock = currentBlock_, t.readPointer = readPointer_;
        t.currentCursor = currentCursor_;
        run.blockCounter = blockCounter_, run.fetchStatus = fetchStatus_;
        LookAheadQueue& q = lookAheadQueue();
        while (q.stackedBlocks.size() > stacked_)
            q.stackedBlocks.pop_back();
    }
    KeptProgramText(const KeptProgramText&) = delete;
    KeptProgramText& operator=(const KeptProgramText&) = delete;
    bool on() const { return on_; }

private:
    bool on_;
    CursorRecord cursor_{};
    TextSpan currentBlock_{}, readPointer_{};
    int64_t currentCursor_ = 0;
    int32_t blockCounter_ = 0, fetchStatus_ = 0;
    size_t stacked_ = 0;
};

// The reset's search run reads the program text with its own cursor and runs no stacked
// blocks: a look-ahead there reads from the block after the current one and puts the
// cursor, the block counter and the stacked list back, so that every block still runs.
class SearchRunText : public KeptProgramText {
public:
    SearchRunText() : KeptProgramText(ncInSearchRun())
    {
        if (on())
            prgText().readPointer = prgText().currentBlock;
    }
    // The number the blocks read ahead count from.
    int32_t base(int32_t blockNumber) const { return on() ? engRunState().blockCounter : blockNumber; }
};

StackedBlock* stackedAt(int32_t index)
{
    for (StackedBlock& node : lookAheadQueue().stackedBlocks)
        if (node.index == index)
            return &node;
    return nullptr;
}

// The stacked block of the index, read from the program text when it is not stacked yet;
// null at the end of the program or when no stacked record is free.
StackedBlock* fetchStacked(int32_t index)
{
    if (StackedBlock* node = stackedAt(index))
        return node;
    const LookAheadQueue& q = lookAheadQueue();
    if (engRunState().fetchStatus == -1 || q.stackedBlocks.size() >= static_cast<size_t>(kLookAheadBlocks))
        return nullptr;
    int32_t status = 0;
    int64_t position = -1;
    if (!prgFetchNextBlock(kFetchLookAhead, &status, &position, index))
        return nullptr;
    return stackedAt(index);
}

// Parses one block read ahead. The statements that ran in the pass are not run again:
// the stacked copy keeps the text from where the run goes on, or nothing when no keyword
// of the block would run.
void ncLookAheadParseBlock(StackedBlock& node)
{
    // a chamfer or fillet request belongs to the block that makes it
    CornerEngineState& engines = ncCornerEngines();
    engines.chamferRequest = engines.filletRequest = 0;
    ncBlockConsumed() = 0;
    const std::wstring text = node.text;
    const long next = cncParseBlock(text.c_str()).result;
    if (engStartup().flag(kFlagTraceMode))
        msgReport(0, 0, 0, kMsgNoBlockPosition, L"-getvectore-->" + text);
    const bool handlerRan = (ncBlockState().ncBlockStatus & kBlockFlagHandlerRan) != 0;
    if (handlerRan && next > 1) {
        node.text = text.substr(std::min(text.size(), static_cast<size_t>(next - 1)));
    } else if (!handlerRan || next == 0) {
        // the run will not scan this block again, so its line is written now, in its place
        // after the block being run (a block of statements alone writes none)
        if (LookAheadScope::runBuildsOutput() && !handlerRan && !ncLastScanRanStatement())
            ncOutputBlockAsWritten(text.c_str());
        node.text.clear();
    }
}

void warnAboutNoMove(int count)
{
    const MchMacroSettings& settings = mchDef().macro;
    const int32_t flags = ncCompPath().noMoveFlags;
    if (ncTurningMachine()) {
        if (count == 2 && settings.noMoveMessage)
            ncReportBlockMessage(kMsgCompNoMoveTurning, kLocationLookAhead);
        if (flags != 0 && settings.zeroMoveMessage)
            ncReportBlockMessage(kMsgCompZeroMoveTurning, kLocationLookAhead);
    } else if ((flags & kNoMovePlaneWordOnly) && settings.zeroMoveMessage) {
        ncReportBlockMessage(kMsgCompZeroMove, kLocationLookAhead);
    }
}

// Set while a pass parses a block that ends the program: what follows it (the sub-programs
// of the same file) is not the program's next move.
bool& programEndRead()
{
    static bool read = false;
    return read;
}

// Parses the blocks after blockNumber, at most the look-ahead's block count, until found
// says the wanted move was recorded or a block ends the program; afterEach runs after every
// block that did not find it. Returns the number of the block that was found, 0 when none.
template <class Found, class AfterEach>
int32_t scanFollowingBlocks(int32_t blockNumber, Found found, AfterEach afterEach)
{
    programEndRead() = false;
    for (int count = 1; count <= kLookAheadBlocks; ++count) {
        StackedBlock* node = fetchStacked(blockNumber + count);
        if (!node)
            break;
        ncCompPath().noMoveFlags = 0;
        ncLookAheadParseBlock(*node);
        if (found(blockNumber + count))
            return blockNumber + count;
        if (programEndRead())
            break;
        afterEach(count);
    }
    return 0;
}

// Whether the offset vectors at the two ends of a move cross: the compensation cannot
// follow the move (an arc smaller than the radius on its inner side).
bool offsetsCross(const MoveElement& start, const MoveElement& end)
{
    const double a0[2] = {start.point[0], start.point[1]};
    const double a1[2] = {start.point[0] + start.dir[0], start.point[1] + start.dir[1]};
    const double b0[2] = {end.point[0], end.point[1]};
    const double b1[2] = {end.point[0] + end.dir[0], end.point[1] + end.dir[1]};
    auto side = [](const double* p, const double* q, const double* r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    const double d1 = side(a0, a1, b0), d2 = side(a0, a1, b1), d3 = side(b0, b1, a0), d4 = side(b0, b1, a1);
    const bool parallel = std::fabs(d1 - d2) < 1e-12;
    return !parallel && d1 * d2 <= 0 && d3 * d4 <= 0;
}

// The move before the skipped one and the move after it meet where their lines cross.
void joinAroundSkippedMove(MoveWindow& w)
{
    const gF2entity before = gF2line_p1p2(w.prevStart.point[0], w.prevStart.point[1], w.prevEnd.point[0], w.prevEnd.point[1]);
    const gF2entity after = gF2line_p1p2(w.curStart.point[0], w.curStart.point[1], w.curEnd.point[0], w.curEnd.point[1]);
    const gF2solution meet = gF2sol_lxl(before, after);
    if (meet.count != 1)
        return;
    w.prevEnd.point[0] = w.curStart.point[0] = meet.x[0];
    w.prevEnd.point[1] = w.curStart.point[1] = meet.y[0];
}

// incremental: the distance mode in force for the move that asks.
void scanForCompensation(int32_t blockNumber, bool incremental)
{
    MoveWindow& w = ncCompPath().window;
    w.curStart.present = w.curEnd.present = 0;
    if (const GeneratedBlockQueue& q = ncGeneratedBlocks(); q.generatedBlockCount > 0) {
        motRecordGeneratedLookAhead(q.blocks[0], ncIsMillingCornerEngine() && incremental);
        return;
    }
    CompPathState& s = ncCompPath();
    s.cornerHeld = 0;
    const bool noOvercut = mchDef().rates.noOvercut != 0;
    s.stackedStart = ncModal().programPos;
    s.stackedStartValid = noOvercut ? 1 : 0;
    bool crossed = false;
    scanFollowingBlocks(
        blockNumber,
        [&](int32_t number) {
            const bool compensating = ncModal().lookAheadRadiusCompMode != kRadiusCompCancelled;
            if (noOvercut && compensating && w.curStart.present && offsetsCross(w.curStart, w.curEnd)) {
                w.curStart.present = w.curEnd.present = 0;
                s.skippedBlock = number;
                crossed = true;
            }
            return w.curStart.present || !compensating;
        },
        warnAboutNoMove);
    s.stackedStartValid = 0;
    if (crossed && w.curStart.present)
        joinAroundSkippedMove(w);
}

int32_t scanForEngine(int32_t blockNumber)
{
    MoveWindow& w = ncCompPath().window;
    w.nextStart.present = w.nextEnd.present = 0;
    return scanFollowingBlocks(blockNumber, [&w](int32_t) { return w.nextStart.present != 0; }, [](int) {});
}

// Reads the words of the blocks after blockNumber without running their keywords, until
// found accepts a block's words; the number of that block, 0 when none.
template <class Found>
int32_t scanWordsOfFollowingBlocks(int32_t blockNumber, Found found)
{
    for (int count = 1; count <= kLookAheadBlocks; ++count) {
        StackedBlock* node = fetchStacked(blockNumber + count);
        if (!node)
            break;
        const std::wstring text = node->text;
        cncPreScanBlock(text.c_str());
        if (found())
            return blockNumber + count;
    }
    return 0;
}

// The turning engines want only the words of the next block that names a turning axis or
// an angle.
int32_t scanForTurnEngine(const BlockWords&, int32_t blockNumber)
{
    const int32_t found = scanWordsOfFollowingBlocks(blockNumber, [] {
        for (wchar_t c : {L'X', L'Z', L'A', L'U', L'W'})
            if (ncWordPresent(c))
                return true;
        return false;
    });
    if (found)
        ncCopyWordTable(ncLookAheadWords(), ncBlockWords());
    return found;
}

bool blockEndsCycle()
{
    for (const BlockWord* w = &ncBlockWords().at(L'G'); w; w = w->next)
        if (w->present && w->value == 80.0)
            return true;
    return false;
}

// Whether a G80 follows within the look-ahead's block count; the blocks are only read, and
// the run reads them again from the program text.
int scanForCycleEnd(int32_t blockNumber)
{
    const KeptProgramText text(true);
    return scanWordsOfFollowingBlocks(blockNumber, blockEndsCycle) ? 0 : kMsgNoCycleEnd;
}

} // namespace

BlockWordTable& ncLookAheadWords()
{
    static BlockWordTable table;
    static const bool linked = (ncLinkWordChains(table), true);
    (void)linked;
    return table;
}

void ncLookAheadProgramEndRead()
{
    if (LookAheadScope::active())
        programEndRead() = true;
}

int ncLookAheadNextMove(const BlockWords& words, int request, int32_t blockNumber)
{
    if (LookAheadScope::active())
        return 0;
    const SearchRunText searchRun;
    blockNumber = searchRun.base(blockNumber);
    const int32_t distanceMode = ncDistanceModeInForce(words);
    LookAheadScope scope(request, distanceMode);
    if (request == kLookAheadComp)
        scanForCompensation(blockNumber, distanceMode == 1);
    else if (request == kLookAheadMillEngine)
        return scanForEngine(blockNumber);
    else if (request == kLookAheadTurnEngine)
        return scanForTurnEngine(words, blockNumber);
    else if (request == kLookAheadCycleEnd)
        return scanForCycleEnd(blockNumber);
    return 0;
}
