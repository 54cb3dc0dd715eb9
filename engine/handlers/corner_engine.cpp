// The frame of the corner engines: the choice of the engine on the first move after a
// definition load, the generated-block queue, and how a move handler runs what an engine
// made of its block.
#include "handlers/corner_engine.h"

#include <cwctype>

#include "core/modal_state.h"
#include "handlers/comp_path.h"
#include "handlers/handler_support.h"
#include "handlers/arc_moves.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/word_spending.h"

namespace {

constexpr int32_t kControllerSiemens = 28;
constexpr int32_t kControllerHeidenhain = 25; // its RND and CHF blocks ask like SIEMENS RND= and CHF=
constexpr long kLocationCornerEngine = 162;
constexpr wchar_t kXYZ[3] = {L'X', L'Y', L'Z'};

bool optionIs(const KeywordDefinition* def, const wchar_t* name) { return ncDefOptionIs(def, 0, name); }

// The serial of the definition load each move handler last saw (cutting, clockwise, other).
int32_t& handlerSerial(int32_t motionCode)
{
    int32_t* serials = ncCornerEngines().handlerSerial;
    return serials[motionCode == kMoveCutting ? 0 : motionCode == kMoveClw ? 1 : 2];
}

bool isArc(int32_t motionCode) { return motionCode == kMoveClw || motionCode == kMoveCcw; }

// The record's words as the move handler reads them, as if the program had written them,
// laid over the words the handler was given (the block's own, or the words a caller laid
// over them, such as a dialect's computed end point): the block's table keeps its words as
// written for the handlers after the move.
WordOverlay recordOverlay(const BlockWords& words, const GeneratedBlock& b, bool ownArc, bool absoluteRecord)
{
    const ModalState& m = ncModal();
    const ArcPlane plane = ncArcPlane(m.planeCode);
    const bool incremental = ncWordsIncremental(words);
    const BlockWordTable& table = words.table();
    WordOverlay overlay = ncOverlayOf(words);
    for (int i = 0; i < 3; ++i) {
        BlockWord& w = overlay.lay(kXYZ[i], table.at(kXYZ[i]));
        w.present = b.words[1 + i].present;
        w.value = b.words[1 + i].value;
        if (w.present && incremental && absoluteRecord)
            w.value -= posAt(m.programPos, i);
        w.negative = 0;
    }
    const wchar_t radiusLetter = ncArcSettings().radiusWordLetter;
    BlockWord& radius = overlay.lay(radiusLetter, table.at(radiusLetter));
    BlockWord& cu = overlay.lay(plane.centreU, table.at(plane.centreU));
    BlockWord& cv = overlay.lay(plane.centreV, table.at(plane.centreV));
    radius.present = cu.present = cv.present = 0;
    if (ownArc && b.words[5].present) {
        const txpos base = ncCornerArcStart(m.programPos); // the arc handler's base of centre words
        cu.present = cv.present = 1;
        cu.value = b.words[5].value - posAt(base, plane.u);
        cv.value = b.words[6].value - posAt(base, plane.v);
        cu.negative = cv.negative = 0;
    } else if (isArc(b.motionCode) && b.words[4].present) {
        radius.present = 1;
        radius.value = b.words[4].value;
    }
    return overlay;
}

void runRecord(const BlockWords& words, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def)
{
    if (isArc(motionCode)) {
        ncExecArcBlock(words, motionCode, address, def);
        return;
    }
    ncGenerateBlockMove(words, kMotionTypeCutting, kMotionTagCutting, kLineKindCutting);
}

} // namespace

CornerEngineState& ncCornerEngines()
{
    static CornerEngineState state;
    return state;
}

void ncResetCornerEngines()
{
    ncCornerEngines() = CornerEngineState{};
    ncGeneratedBlocks().generatedBlockCount = 0;
}

GeneratedBlockQueue& ncGeneratedBlocks()
{
    static GeneratedBlockQueue queue;
    return queue;
}

void ncSelectCornerEngine(const KeywordDefinition* def)
{
    if (!def)
        return;
    CornerEngine& activeCornerEngine = ncCornerEngines().activeCornerEngine;
    const CornerEngine before = activeCornerEngine;
    if (ncControllerTypeId() == kControllerSiemens || ncControllerTypeId() == kControllerHeidenhain) {
        activeCornerEngine = cornerEngineSiemens;
    } else if (ncTurningMachine()) {
        if (optionIs(def, L"oturn"))
            activeCornerEngine = cornerEngineOturn;
        else if (optionIs(def, L"fturn"))
            activeCornerEngine = cornerEngineFmill;
        else if (optionIs(def, L"sturn") || optionIs(def, L"mturn"))
            activeCornerEngine = cornerEngineSturn;
    } else if (optionIs(def, L"fmill")) {
        activeCornerEngine = cornerEngineFmill;
    } else if (optionIs(def, L"omill")) {
        activeCornerEngine = cornerEngineOmill;
    } else if (optionIs(def, L"tmill")) {
        activeCornerEngine = cornerEngineTmill;
    }
    if (activeCornerEngine != before)
        ncCountFullBlock(); // what kept blocks decided about the corner engine no longer holds
}

bool ncIsMillingCornerEngine()
{
    const CornerEngine e = ncCornerEngines().activeCornerEngine;
    return e == cornerEngineFmill || e == cornerEngineOmill || e == cornerEngineTmill || e == cornerEngineSiemens;
}

void ncGenQueueDropFirst(int32_t* count, GeneratedBlock* queue)
{
    if (!count || *count <= 0)
        return;
    for (int32_t i = 1; i < *count && i < kGeneratedBlockCapacity; ++i)
        queue[i - 1] = queue[i];
    --*count;
}

bool ncValueWithin(double a, double b, double c)
{
    if (b > a)
        return a - 1e-10 < c && c < b + 1e-10;
    return b - 1e-10 < c && c < a + 1e-10;
}

CornerEngine ncCornerEngineFor(int32_t motionCode, const KeywordDefinition* def)
{
    CornerEngineState& s = ncCornerEngines();
    const int32_t serial = ncDefinitionSerial();
    if (s.definitionSerial != serial) {
        s.activeCornerEngine = nullptr;
        s.definitionSerial = serial;
    }
    int32_t& seen = handlerSerial(motionCode);
    if (def && seen != serial) {
        seen = serial;
        if (!s.activeCornerEngine)
            ncSelectCornerEngine(def);
    }
    if (!s.activeCornerEngine)
        return nullptr;
    return motionCode == kMoveCutting || ncIsMillingCornerEngine() ? s.activeCornerEngine : nullptr;
}

bool ncRunCornerEngine(const BlockWords& words, CornerEngine engine, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def)
{
    GeneratedBlockQueue& q = ncGeneratedBlocks();
    q.generatedBlockCount = 0;
    const int result = engine(words, address, def, ncDistanceModeInForce(words), &q.blocks[0], &q.blocks[1]);
    if (result < 0) {
        ncReportBlockMessage(result, kLocationCornerEngine);
        return true;
    }
    const bool milling = ncIsMillingCornerEngine();
    // a milling engine that made no corner leaves the block as it was written
    if (result == 0 || (milling && result == 1))
        return false;
    q.generatedBlockCount = result;
    for (int i = 0; q.generatedBlockCount > 0; ++i) {
        const GeneratedBlock b = q.blocks[0];
        ncGenQueueDropFirst(&q.generatedBlockCount, q.blocks.data());
        for (wchar_t c : {L'A', L'C', L','})
            ncSpendWord(c);
        const WordOverlay overlay = recordOverlay(words, b, i == 0 && isArc(motionCode), !milling);
        const BlockWords pieceWords(words.table(), &overlay);
        if (i == 0) {
            // the window holds the block as the look-ahead read it: the compensation takes
            // the shortened move from the move itself
            MoveWindow& w = ncCompPath().window;
            w.curStart.present = w.curEnd.present = 0;
            runRecord(pieceWords, motionCode, address, def);
        } else {
            CornerEngineState& s = ncCornerEngines();
            s.runningCornerPiece = true;
            runRecord(pieceWords, b.motionCode, nullptr, nullptr);
            s.runningCornerPiece = false;
        }
    }
    return true;
}

bool ncRecordCornerNextMove(const BlockWords& words, int32_t motionCode, const KeywordDefinition* def)
{
    if (engRunState().lookAheadKind != kLookAheadMillEngine || !ncIsMillingCornerEngine())
        return false;
    const CornerEngineState& s = ncCornerEngines();
    MoveWindow& w = ncCompPath().window;
    if (isArc(motionCode))
        ncPutArcMoveElements(words, w.nextStart, w.nextEnd, motionCode, s.cornerNextPos, def, 0);
    else
        compDescribeLineFrom(words, w.nextStart, w.nextEnd, s.cornerNextPos);
    return true;
}

bool ncRecordTurnEngineMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (engRunState().lookAheadKind != kLookAheadComp)
        return false;
    const CornerEngine engine = ncCornerEngineFor(kMoveCutting, def);
    if (!engine || ncIsMillingCornerEngine())
        return false;
    // the records are made again when the block runs: the pass keeps none of them
    GeneratedBlock first, second;
    if (engine(words, address, def, ncModal().lookAheadIncrementalMode, &first, &second) <= 0)
        return false;
    motRecordGeneratedLookAhead(first, false);
    return true;
}

txpos ncCornerArcStart(const txpos& programPos)
{
    const CornerEngineState& s = ncCornerEngines();
    const int32_t block = engRunState().blockIndex;
    if (s.runningCornerPiece)
        return programPos;
    if (block == s.cornerStartBlock)
        return s.cornerStartPos;
    if (block == s.cornerNextBlock)
        return s.cornerNextPos;
    return programPos;
}
