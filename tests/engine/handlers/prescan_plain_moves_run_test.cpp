// The reset's pass runs a block of a motion word and axis words the short way (a line's
// move without the handler chain, and of a kept line without storing its words; an arc's
// handler without the axis words' handlers) and stores a kept block's words in one go: after
// every block it must leave what the full handlers over words stored one by one leave, and
// blocks next to that shape must take the full way. The run takes such a kept block without
// the scanner and the handler chain too: it must leave what the full run leaves, the records,
// the record file and the messages included.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/position_transforms.h"
#include "motion/interpolators.h"
#include "motion/mof_file.h"
#include "motion/motion_buffer.h"
#include "motion/motion_state.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "ncdata/scanned_blocks.h"
#include "session/run_driver.h"

namespace {

// Everything the line handlers set that a later block, the run or the window reads.
struct PassState {
    ModalState modal;
    ProgramExtents extents;
    double progress = 0.0;
    txpos pathEnd{};
    std::wstring motionWord;
    std::wstring feedShown; // the status panel's feed
    kwHandler modalFunction = nullptr;
    const KeywordDefinition* modalDef = nullptr;
    double modalCode = 0.0;
    TravelRange travel;
    std::vector<double> lastValues; // of every address, in the definitions' order
    int16_t blockStatus = 0, blockConsumed = 0;
};

PassState passState()
{
    PassState s;
    std::memcpy(static_cast<void*>(&s.modal), &ncModal(), sizeof(ModalState));
    s.extents = motRunExtents();
    s.progress = engRunState().progressCount;
    s.pathEnd = motPathMotion().lastPosition;
    s.motionWord = ncStatusInputs().moveAbsolute;
    s.feedShown = ncStatusInputs().feed;
    const ParserDefinitions& d = ncParserDefinitions();
    const ModalGroup& motion = d.groupsG[d.interpolationGroup];
    s.modalFunction = motion.handler;
    s.modalDef = motion.def;
    s.modalCode = motion.value;
    std::memcpy(static_cast<void*>(&s.travel), &ncTravelRange(), sizeof(TravelRange));
    for (const AddressDefinition* a = d.ncFunctionBindings; a; a = a->next)
        s.lastValues.push_back(a->lastValue);
    s.blockStatus = ncBlockState().ncBlockStatus;
    s.blockConsumed = ncBlockConsumed();
    return s;
}

bool samePoint(const txpos& a, const txpos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void expectSame(const PassState& shortWay, const PassState& full)
{
    // the modal state as a whole, to the bit: the first byte that differs names the field
    const auto* a = reinterpret_cast<const unsigned char*>(&shortWay.modal);
    const auto* b = reinterpret_cast<const unsigned char*>(&full.modal);
    size_t differs = 0;
    while (differs < sizeof(ModalState) && a[differs] == b[differs])
        ++differs;
    EXPECT_EQ(differs, sizeof(ModalState)) << "modal state differs at byte " << differs;
    EXPECT_TRUE(samePoint(shortWay.extents.minimum, full.extents.minimum));
    EXPECT_TRUE(samePoint(shortWay.extents.maximum, full.extents.maximum));
    EXPECT_EQ(shortWay.progress, full.progress);
    EXPECT_TRUE(samePoint(shortWay.pathEnd, full.pathEnd));
    EXPECT_EQ(shortWay.motionWord, full.motionWord);
    EXPECT_EQ(shortWay.feedShown, full.feedShown);
    EXPECT_EQ(shortWay.modalFunction, full.modalFunction);
    EXPECT_EQ(shortWay.modalDef, full.modalDef);
    EXPECT_EQ(shortWay.modalCode, full.modalCode);
    // field by field: the record's padding bytes carry nothing and need not match
    EXPECT_EQ(shortWay.travel.trackingOn, full.travel.trackingOn);
    EXPECT_TRUE(samePoint(shortWay.travel.travelMin, full.travel.travelMin));
    EXPECT_TRUE(samePoint(shortWay.travel.travelMax, full.travel.travelMax));
    EXPECT_EQ(shortWay.travel.empty, full.travel.empty);
    EXPECT_EQ(shortWay.travel.toolLowestZ, full.travel.toolLowestZ);
    EXPECT_EQ(shortWay.travel.displayOffsetTracked, full.travel.displayOffsetTracked);
    EXPECT_EQ(shortWay.lastValues, full.lastValues);
    EXPECT_EQ(shortWay.blockStatus, full.blockStatus);
    EXPECT_EQ(shortWay.blockConsumed, full.blockConsumed);
}

class PlainMovePass : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("");
        ncModal().rapidExtraTime = 0.01; // kept by every reset: each rapid adds it
    }
    void TearDown() override
    {
        ncModal().rapidExtraTime = 0.0;
        ncPlainMoveSlots().enabled = true;
        ncWholeReplaySwitch().enabled = true;
        ProgramRun::TearDown();
    }
    // The state the reset's pass leaves at the end of program, the short way on or off and
    // the kept blocks' words stored in one go or word by word, and how many blocks went the
    // short way.
    PassState passOver(const std::string& program, bool shortWay, uint64_t& blocksShort, bool inOneGo = true,
                       bool keptLines = true)
    {
        open(program); // the start state the pass begins from
        PlainMoveSlots& slots = ncPlainMoveSlots();
        slots.enabled = shortWay;
        slots.keptBlocksEnabled = keptLines;
        ncWholeReplaySwitch().enabled = inOneGo;
        const uint64_t before = slots.blocksRun, keptBefore = slots.keptLines;
        runPreScan();
        blocksShort = slots.blocksRun - before;
        keptLines_ = slots.keptLines - keptBefore;
        slots.enabled = true;
        slots.keptBlocksEnabled = true;
        ncWholeReplaySwitch().enabled = true;
        return passState();
    }
    uint64_t keptLines_ = 0; // of the last pass's short blocks, those that stored no words
};

// Each block is read twice after the lead-in (the second reading replays the kept record),
// then a block without a motion word moves by the modal function the block left; the state
// is compared after each of those blocks.
TEST_F(PlainMovePass, LeavesWhatTheHandlersLeaveAfterEveryBlock)
{
    const struct {
        const char* name;
        const char* before; // the lead-in after the start position
        const char* block;
        uint64_t shortBlocks; // how many of the block's two readings go the short way (the
                              // reset that opens the program kept its record already)
        uint64_t keptLines;   // and of those, how many move without storing their words
    } cases[] = {
        {"rapid", "", "G00X10.Y20.", 2, 2},
        {"cutting move", "G01F300.", "G01X-5.Z-2.", 2, 2},
        {"one axis", "G01F300.", "G01Z4.5", 2, 2},
        {"incremental mode", "G91G01F300.", "G01X1.5Y-2.", 2, 2},
        {"after a plane change", "G18", "G00X3.Z-1.", 2, 2},
        {"rapid feed threshold crossed", "G01F99999.", "G01X2.Y2.", 2, 2},
        {"modal change to rapid", "G01X1.F100.", "G00Y7.", 2, 2},
        {"radius compensation", "G01F300.D1G41X5.", "G01X8.Y3.", 2, 2},
        {"arc by radius", "G01F300.", "G02X10.Y0.R5.", 2, 0},
        {"arc by centre", "G01F300.", "G03X0.Y0.I-5.J0.", 2, 0},
        {"full circle, helical", "G01F300.", "G02X0.Y0.Z-1.I0.J5.", 2, 0},
        {"arc in the ZX plane", "G18G01F300.", "G03X5.Z5.I5.K0.", 2, 0},
        {"incremental arc", "G91G01F300.", "G02X4.Y4.R4.", 2, 0},
        {"arc with radius compensation", "G01F300.D1G41X5.", "G03X8.Y3.R6.", 2, 0},
        {"arc radius too small", "G01F300.", "G02X10.Y0.R4.", 2, 0},
        {"arc word without a point", "G01F300.", "G02X10.Y0.R5000", 0, 0},
        {"with a feed word", "", "G01X3.F250.", 2, 2},
        {"feed written without a point", "", "G01X3.F250", 2, 2},
        {"feed word alone", "G01X1.F100.", "F400.", 0, 0},
        {"plane change", "", "G19G01Y2.Z2.F100.", 0, 0},
        {"absolute and incremental words", "", "G91G00X1.", 0, 0},
        {"word without a point", "G01F300.", "G01X125", 0, 0},
        {"letter twice", "G01F300.", "G01X1.X2.", 0, 0},
        {"line with an arc centre word", "G01F300.", "G01X3.I5.", 0, 0},
        {"unknown code", "G01F300.", "G01X2.G7.", 0, 0},
        {"sequence number", "G01F300.", "N10G01X2.", 0, 0},
        // the first reading after the cycle meets it in force (the handler then cancels it)
        {"canned cycle in force", "G99G81X10.Y10.Z-5.R2.F100.", "G00X30.", 1, 1},
        {"rotated coordinates", "G68X0Y0R30.G01F300.", "G01X10.Y5.", 2, 2},
        {"scaled coordinates", "G51X0Y0P2.", "G00X3.Y4.", 2, 2},
        {"length offset in force", "G43H1Z5.G01F100.", "G01Z-1.", 2, 2},
        {"work offset selected", "G55", "G00X10.Y10.", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lead = std::string("G90G17G00X0Y0Z0\n") + c.before + "\n";
        const std::string twice = lead + c.block + "\n" + c.block + "\n";
        uint64_t leadShort = 0;
        passOver(lead, true, leadShort);
        const uint64_t leadKept = keptLines_;
        for (const std::string& program : {lead + c.block + "\n", twice, twice + "X7.\n"}) {
            SCOPED_TRACE(program);
            uint64_t viaShortWay = 0, viaFull = 0;
            const uint64_t storedBefore = ncWholeReplaySwitch().blocks;
            const PassState shortWay = passOver(program, true, viaShortWay);
            EXPECT_GT(ncWholeReplaySwitch().blocks, storedBefore) << "the kept blocks are stored in one go";
            const PassState full = passOver(program, false, viaFull);
            expectSame(shortWay, full);
            EXPECT_EQ(viaFull, 0u);
            uint64_t viaWordByWord = 0;
            const PassState wordByWord = passOver(program, false, viaWordByWord, false);
            expectSame(shortWay, wordByWord);
            uint64_t viaScanner = 0; // the short way with every kept block replayed by the scanner
            const PassState scanned = passOver(program, true, viaScanner, true, false);
            expectSame(shortWay, scanned);
            EXPECT_EQ(viaScanner, viaShortWay);
            if (program != lead + c.block + "\n") { // the readings of the block itself
                EXPECT_EQ(viaShortWay - leadShort, c.shortBlocks);
                passOver(program, true, viaShortWay);
                EXPECT_EQ(keptLines_ - leadKept, c.keptLines);
            }
        }
    }
}

// An axis switched to diameters keeps its handler, which then halves its words: a kept line
// must not take them as written once the switch is made.
TEST_F(PlainMovePass, AnAxisSwitchedToDiametersIsNotTakenAsWritten)
{
    loadMachine("SET_DIA_AXIS        G10.9\n");
    const std::string program = "G90G17G00X0Y0Z0\nG00X10.Y4.\nG10.9X1.\nG00X10.Y4.\nG00X10.Y4.\n";
    uint64_t viaShortWay = 0, viaFull = 0;
    const PassState shortWay = passOver(program, true, viaShortWay);
    const uint64_t keptLines = keptLines_;
    const PassState full = passOver(program, false, viaFull);
    expectSame(shortWay, full);
    EXPECT_EQ(full.extents.maximum.x, 10.0); // the first X10. as written
    EXPECT_EQ(full.modal.programPos.x, 5.0); // the last ones halved
    EXPECT_EQ(keptLines, 1u);                // the line before the switch
}

// A kept arc moves without its words stored only where its handler would run the move alone
// and read its X, Y and Z words as written: under an axis conversion, and once an axis is
// switched to diameters, its words are stored and its handler runs. A kept arc whose
// definition has options reads them as its handler does.
TEST_F(PlainMovePass, AKeptArcMovesAsItsStoredWordsWould)
{
    const struct {
        const char* name;
        const char* bindings;
        std::pair<std::string, std::string> replaced; // a line of the definition and its stand-in
        const char* program;
        uint64_t keptArcs; // over the reset's pass and the pass after it
    } cases[] = {
        {"cylinder coordinates", "CYLINDERCOORD  G07.1\n", {},
         "G90G18G00X10.Y20.Z30.C90.\nG07.1C50.\nG03Z40.Y30.R20.\nG03Z40.Y30.R20.\nG07.1C0\nG02X20.Z40.R10.\n", 1},
        {"an axis switched to diameters", "SET_DIA_AXIS        G10.9\n", {},
         "G90G17G00X0Y0Z0\nG02X10.Y0.R5.\nG10.9X1.\nG02X20.Y0.R5.\nG02X10.Y0.R5.\n", 1},
        // the third word is the lead of each turn, not a pitch
        {"a definition's turn-count form", "", {"CLW_MOVE            G02", "CLW_MOVE  G02  tosnuc"},
         "G90G17G00X0Y0Z0\nG01X5.F300.\nG02X5.Y0.Z0.I-5.J0.K2.\nG02X5.Y0.Z0.I-5.J0.K2.\n", 3},
        // the arc gives Z alone and its X follows from the circle: 8, in the start's quadrant
        {"a definition's completion of a ZX arc", "", {"CCW_MOVE            G03", "CCW_MOVE  G03  spare  osp_arc"},
         "G90G18G00X0Y0Z0\nG01X10.F300.\nG03Z-6.I-10.K0.\nG01X10.Z0.\nG03Z-6.I-10.K0.\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> replaced;
        if (!c.replaced.first.empty())
            replaced.push_back(c.replaced);
        loadMachine(c.bindings, replaced);
        PlainMoveSlots& slots = ncPlainMoveSlots();
        const uint64_t before = slots.keptArcs;
        uint64_t viaShortWay = 0, viaFull = 0;
        const PassState shortWay = passOver(c.program, true, viaShortWay);
        const uint64_t kept = slots.keptArcs - before;
        const PassState full = passOver(c.program, false, viaFull);
        expectSame(shortWay, full);
        EXPECT_EQ(kept, c.keptArcs);
    }
}

} // namespace

namespace {

// What executing a line record leaves in the motion state, beyond what the handlers read.
struct MotionAfter {
    MotionRecordKind kind{};
    txpos start{}, end{}, prevStepPoint{}, stepPoint{}, lastPosition{}, lastStepPoint{};
    int32_t stepCount = 0, stepIndex = 0;
    double pathLength = 0.0, sequenceNumber = 0.0;
    int16_t flagWord = 0;
    bool newRecord = false, rotaryMove = false;
    size_t steps = 0;
    RunTotals totals;
    int32_t bufferCount = 0;
    size_t bufferTaken = 0;
    uint32_t stepFlags = 0;
    // an arc's
    txpos centre{};
    double startAngle = 0.0, endAngle = 0.0, radius = 0.0, helicalEnd = 0.0, turns = 0.0;
};

MotionAfter motionAfter()
{
    const CurrentMove& m = motionExecState();
    const PathMotion& path = motPathMotion();
    const StepState& s = motStepState();
    const MotionBuffer& b = mofBuffer();
    return {m.kind, m.start, m.end, m.prevStepPoint, m.stepPoint, path.lastPosition, path.lastStepPoint,
            m.stepCount, m.stepIndex, m.pathLength, path.sequenceNumber, s.flagWord, s.newRecord, s.rotaryMove,
            s.steps.size(), motRunTotals(), b.count, b.taken, b.stepFlags,
            m.centre, m.startAngle, m.endAngle, m.radius, m.helicalEnd, m.turns};
}

void expectSameMotion(const MotionAfter& a, const MotionAfter& b)
{
    EXPECT_EQ(a.kind, b.kind);
    for (const auto& [p, q] : {std::pair{a.start, b.start}, std::pair{a.end, b.end},
                               std::pair{a.prevStepPoint, b.prevStepPoint}, std::pair{a.stepPoint, b.stepPoint},
                               std::pair{a.lastPosition, b.lastPosition}, std::pair{a.lastStepPoint, b.lastStepPoint},
                               std::pair{a.totals.previousDirection, b.totals.previousDirection},
                               std::pair{a.centre, b.centre}})
        EXPECT_TRUE(samePoint(p, q)) << p.x << ' ' << p.y << ' ' << p.z << " / " << q.x << ' ' << q.y << ' ' << q.z;
    EXPECT_EQ(a.stepCount, b.stepCount);
    EXPECT_EQ(a.stepIndex, b.stepIndex);
    EXPECT_EQ(a.pathLength, b.pathLength);
    EXPECT_EQ(a.sequenceNumber, b.sequenceNumber);
    EXPECT_EQ(a.flagWord, b.flagWord);
    EXPECT_EQ(a.newRecord, b.newRecord);
    EXPECT_EQ(a.rotaryMove, b.rotaryMove);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.totals.rapidLength, b.totals.rapidLength);
    EXPECT_EQ(a.totals.rapidTime, b.totals.rapidTime);
    EXPECT_EQ(a.totals.cutLength, b.totals.cutLength);
    EXPECT_EQ(a.totals.cutTime, b.totals.cutTime);
    EXPECT_EQ(a.bufferCount, b.bufferCount);
    EXPECT_EQ(a.bufferTaken, b.bufferTaken);
    EXPECT_EQ(a.stepFlags, b.stepFlags);
    EXPECT_EQ(a.startAngle, b.startAngle);
    EXPECT_EQ(a.endAngle, b.endAngle);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.helicalEnd, b.helicalEnd);
    EXPECT_EQ(a.turns, b.turns);
}

} // namespace

// Without a copy of the records (a batch run) the pass executes its line and arc records
// the short way, and moves a kept arc block without storing its words: after every block the
// motion state, the totals and what the handlers read must be what the stored words and the
// executor's whole way leave, whatever frame the points go through.
TEST_F(PlainMovePass, LineAndArcRecordsTheShortWayLeaveWhatExecutingThemLeaves)
{
    const struct {
        const char* name;
        const char* program;
        bool shortLines;        // whether some line records go the short way
        bool arcRecords = true; // whether an arc block puts a record
        bool keptArcs = true;   // whether some arc blocks move without storing their words
        long reports = 0;       // a failure the pass must meet (it counts it; the run tells it)
    } cases[] = {
        {"rapid, cutting, incremental, no travel",
         "G00X10.Y20.Z5.\nG01X-5.Z-2.F300.\nG91X1.5Y-2.\nX0.\nG90G00X0.\n", true},
        {"after an arc, feed changes", "G01X10.F300.\nG02X20.Y10.R10.\nG01Y30.F1200.\nG03X10.Y40.I-10.J0.\nG00Z9.\n",
         true},
        {"work offset and length offset", "G55G00X10.Y10.\nG43H1Z5.\nG01Z-1.F100.\nG49G54G00Z20.\n", true},
        {"rotated and scaled coordinates", "G68X0Y0R30.\nG01X10.Y5.F300.\nG51X0Y0P2.\nG00X3.Y4.\nG50G69X1.\n", true},
        // a drilled hole's lines tell the hole sink where it lies: they go the whole way
        {"canned cycle", "G00Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nX20.Y-15.\nG80G00X0.\n", true},
        {"arcs by centre and radius in XY", "G01X10.F300.\nG03X0.Y10.I-10.J0.\nG02X10.Y0.R10.\nG03X0.Y10.R-10.\n", true},
        {"full circles, one helical", "G01X10.F300.\nG02X10.Y0.I-5.J0.\nG03X10.Y0.Z-3.I-5.J0.\nG01Z0.\n", true},
        {"arcs in ZX and YZ", "G01X10.F300.\nG18G02X0.Z10.I-10.K0.\nG03X10.Z0.R10.\nG19G02Y5.Z-5.J0.K-5.\n"
                              "G03Y0.Z0.R5.\nG17G01X0.\n", true},
        // a plane word in the arc's block: its words are stored
        {"helical arc in ZX", "G01X10.F300.\nG18G03X-10.Z0.Y-4.I-10.K0.\nG17G01Y0.\n", true, true, false},
        // the feed word's handler runs on the stored word: an arc keeps no feed word
        {"an arc's feed word", "G01X10.F300.\nG02X20.Y10.R10.F900.\nG01Y30.\nG02X20.Y10.R10.F900.\n", true, true, false},
        {"incremental arcs", "G91G01X10.F300.\nG03X-10.Y10.I-10.J0.\nG02X10.Y-10.R-10.\nG90G01X0.\n", true},
        {"arc in rotated and scaled coordinates", "G68X0Y0R30.\nG01X10.F300.\nG51X0Y0P2.\nG03X0.Y10.I-10.J0.\n"
                                                  "G50G69G01X0.\n", true},
        {"arc with a work and length offset", "G55G43H1Z5.\nG01X10.F300.\nG02X0.Y-10.R10.\nG49G54G00Z20.\n", true},
        // the arc is dropped (the run reports it), the next block moves from the arc's start
        {"radius too small for the chord", "G01X0.F300.\nG02X10.Y0.R4.\nG03X10.Y0.R-4.\nG01Y5.\n", true, false},
        {"a full circle by radius moves nothing", "G01X10.F300.\nG02X10.Y0.R5.\nG01Y5.\n", true, false},
        {"an arc without centre or radius", "G01X10.F300.\nG03X0.Y10.\nG01Y5.\n", true, false},
        {"centre words of minus zero", "G01X10.F300.\nG02X-10.Y0.I-0.J-0.\nG03X10.Y0.I10.J-0.\n", true},
        // three turns of a lead of 2 down to Z-6 (a lead whose turns miss the end is refused)
        {"a pitch word turns a helix", "G01X10.F300.\nG03X10.Y0.Z-6.I-10.J0.K-2.\nG01Z0.\n", true},
        // the first arc meets the cycle in force and cancels it; the next one finds none
        {"arcs after a canned cycle", "G00Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nG02X20.Y10.R5.\nG02X10.Y10.R5.\nX20.\n", true},
        {"an arc after a mode change in its own block", "G01X10.F300.\nG91G02X-10.Y10.R10.\nG02X10.Y-10.R-10.\n"
                                                         "G90G01X0.\n", true},
        // the end lies off the start's circle: the arc is reported and still moves
        {"radii of start and end differ", "G01X10.F300.\nG03X0.Y11.I-10.J0.\nG02X10.Y0.I0.J-11.\n", true, true, true,
         kMsgArcRadiusMismatch},
    };
    PlainMoveSlots& slots = ncPlainMoveSlots();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("G90G17G00X0Y0Z0\n") + c.program;
        std::string prefix;
        for (size_t at = 0, next; (next = program.find('\n', at)) != std::string::npos; at = next + 1) {
            prefix += program.substr(at, next + 1 - at);
            SCOPED_TRACE(prefix);
            PreScanLineSwitch& lever = motPreScanLineSwitch();
            PassState handlers[2];
            MotionAfter motion[2];
            uint64_t shortLines[2] = {};
            uint64_t shortArcs[2] = {};
            uint64_t keptArcs[2] = {};
            std::vector<long> messages[2];
            int64_t errors[2] = {};
            for (const bool on : {true, false}) {
                mofSetRecordCapacity(0);
                lever.enabled = on;
                slots.keptArcsEnabled = on;
                const uint64_t before = lever.lines, arcsBefore = lever.arcs, keptBefore = slots.keptArcs;
                int32_t seen = -1;
                messageCodesAfter(seen); // those of the passes before
                const int64_t errorsBefore = msgErrorsReported();
                uint64_t viaShortWay = 0;
                handlers[on] = passOver(prefix, true, viaShortWay);
                motion[on] = motionAfter();
                messages[on] = messageCodesAfter(seen);
                errors[on] = msgErrorsReported() - errorsBefore;
                shortLines[on] = lever.lines - before;
                shortArcs[on] = lever.arcs - arcsBefore;
                keptArcs[on] = slots.keptArcs - keptBefore;
                lever.enabled = true;
                slots.keptArcsEnabled = true;
                mofSetRecordCapacity(kMofRecordCopyCapacity);
            }
            expectSame(handlers[true], handlers[false]);
            expectSameMotion(motion[true], motion[false]);
            EXPECT_EQ(messages[true], messages[false]);
            EXPECT_EQ(errors[true], errors[false]);
            EXPECT_EQ(shortLines[false], 0u);
            EXPECT_EQ(shortArcs[false], 0u);
            EXPECT_EQ(keptArcs[false], 0u);
            if (prefix == program && c.shortLines) {
                EXPECT_GT(shortLines[true], 0u);
            }
            const bool arcs = program.find("G02") != std::string::npos || program.find("G03") != std::string::npos;
            if (prefix == program && arcs) {
                EXPECT_EQ(keptArcs[true] > 0, c.keptArcs);
                EXPECT_EQ(shortArcs[true] > 0, c.arcRecords);
            }
            if (prefix == program && c.reports) {
                EXPECT_GT(errors[true], 0) << "the failure " << c.reports << " was not met";
            }
        }
    }
}

// Where the pass keeps a copy of its records (the window's view of them), its arcs, kept
// ones included, go the whole way: every arc block's record is in the copy.
TEST_F(PlainMovePass, APassThatKeepsItsRecordsPutsEveryArc)
{
    open("G90G17G00X0Y0Z0\nG01X10.F300.\nG03X0.Y10.I-10.J0.\nG02X10.Y0.R10.\nG18G03X0.Z10.I-10.K0.\n");
    PlainMoveSlots& slots = ncPlainMoveSlots();
    const uint64_t arcsBefore = motPreScanLineSwitch().arcs, keptBefore = slots.keptArcs;
    mofClearRecordedMotions();
    runPreScan();
    EXPECT_GT(slots.keptArcs, keptBefore);
    EXPECT_EQ(motPreScanLineSwitch().arcs, arcsBefore);
    const size_t arcRecords = std::count_if(mofRecordedMotions().begin(), mofRecordedMotions().end(),
                                            [](const MofRecord& r) { return motIsArcKind(motRecordKindOfCode(r.code)); });
    EXPECT_EQ(arcRecords, 3u);
}

namespace {

class PlainMoveLathePass : public LatheRun {
protected:
    void TearDown() override
    {
        ncPlainMoveSlots().enabled = true;
        LatheRun::TearDown();
    }
    // The state the reset's pass leaves, the short way on or off, and how many of its blocks
    // were kept lines.
    PassState passOver(const std::string& program, bool shortWay, uint64_t& keptLines)
    {
        open(program);
        PlainMoveSlots& slots = ncPlainMoveSlots();
        slots.enabled = shortWay;
        const uint64_t before = slots.keptLines;
        runPreScan();
        keptLines = slots.keptLines - before;
        slots.enabled = true;
        return passState();
    }
};

} // namespace

// A lathe's X words are diameters, which the X handler halves: a kept block must not take
// its X word as written, in a line or an arc, while Z words (radius) may go the short way.
TEST_F(PlainMoveLathePass, DiameterWordsAreHalvedTheShortWayToo)
{
    load("TURRET_Ttthh      T");
    const std::string program = "G00X40.Z5.\nG01X30.Z-10.F0.2\nG01X30.Z-10.\nG02X40.Z-15.R5.\nG02X40.Z-15.R5.\n"
                                "G01Z-20.\nG01Z-20.\nG00X40.Z5.\n";
    uint64_t keptShort = 0, keptFull = 0;
    const PassState shortWay = passOver(program, true, keptShort);
    const PassState full = passOver(program, false, keptFull);
    expectSame(shortWay, full);
    EXPECT_EQ(full.extents.maximum.x, 20.0); // X40. as a radius
    EXPECT_GT(keptShort, 0u);                 // the Z lines
    EXPECT_EQ(keptFull, 0u);
}

namespace {

// Everything a run leaves that a later block, the window or the record file's reader reads.
struct RunAfter {
    PassState handlers;
    MotionAfter motion;
    std::vector<MofRecord> records;
    std::string recordFile; // without its header, which carries the date
    std::vector<long> messages;
    int64_t errors = 0; // in the run
};

// errorsBefore: the errors reported before the run began.
RunAfter runAfter(int64_t errorsBefore)
{
    mofout_flush();
    const std::string file = readBytes(mofout_path());
    return {passState(),
            motionAfter(),
            mofRecordedMotions(),
            file.substr(std::min<size_t>(file.size(), kMofHeaderBytes)),
            allMessageCodes(),
            msgErrorsReported() - errorsBefore};
}

void expectSameRecords(const std::vector<MofRecord>& a, const std::vector<MofRecord>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].code, b[i].code);
        EXPECT_EQ(a[i].lineKind, b[i].lineKind);
        EXPECT_EQ(std::memcmp(&a[i].header, &b[i].header, sizeof(mof_records)), 0);
        EXPECT_EQ(a[i].values, b[i].values);
        EXPECT_EQ(a[i].cycleReturn, b[i].cycleReturn);
    }
}

void expectSameRun(const RunAfter& shortWay, const RunAfter& full)
{
    expectSame(shortWay.handlers, full.handlers);
    expectSameMotion(shortWay.motion, full.motion);
    expectSameRecords(shortWay.records, full.records);
    EXPECT_TRUE(shortWay.recordFile == full.recordFile) << "the record files differ";
    EXPECT_EQ(shortWay.messages, full.messages);
    EXPECT_EQ(shortWay.errors, full.errors);
}

// The runs of a program with the run's short way on (run[true]) and off, each following a
// run of the same program: the reset's first record follows the last run's end.
template <class RunWhole>
void runBothWays(const std::string& program, RunWhole runWhole, RunAfter (&run)[2])
{
    PlainMoveSlots& slots = ncPlainMoveSlots();
    for (const bool on : {true, false}) {
        runWhole(program);
        slots.runBlocksEnabled = on;
        const int64_t errors = msgErrorsReported();
        runWhole(program);
        run[on] = runAfter(errors);
        slots.runBlocksEnabled = true;
    }
}

} // namespace

// The run takes each kept block of a motion word, axis words and a feed word without the
// scanner and the handler chain, and a kept line without storing its words: run on, or block
// by block with the state read after each block, it must leave what the full run leaves, and
// go the full way wherever the state asks.
TEST_F(PlainMovePass, TheRunsShortWayLeavesWhatTheFullRunLeaves)
{
    // an E address the controller's end of block keeps the last value of; feed per minute and
    // per revolution; a feed written without a point in tenths
    loadMachine("SELECT_MPM     G94\nSELECT_MPR     G95\n",
                {{"F5.3", "E5.3F5.3"}, {"FEEDRATE          F", "FEEDRATE          F  0.1"}});
    const struct {
        const char* name;
        const char* program;
        bool shortBlocks; // whether some of the run's blocks go the short way
        bool keptLines;   // whether some of those are kept lines that store no words
        bool keptArcs;    // and kept arcs that store none
    } cases[] = {
        {"lines, feeds, incremental, no travel",
         "G00X10.Y20.Z5.\nG01X-5.Z-2.F300.\nG91X1.5Y-2.\nX0.\nG01X1.5Y-2.\nG90G00X0.\nG00X10.Y20.Z5.\n", true, true,
         false},
        {"arcs by radius and centre, a helix",
         "G01X10.F300.\nG02X20.Y10.R10.\nG01Y30.F1200.\nG03X10.Y40.I-10.J0.\nG02X10.Y40.Z-1.I0.J5.\n"
         "G02X20.Y10.R10.\nG00Z9.\n",
         true, true, true},
        // the arc fails in the run: its block stops there, the next block runs on
        {"an arc whose radius is too small", "G01X0.Y0.F300.\nG02X10.Y0.R4.\nG01X3.\nG02X10.Y0.R4.\nG01X3.\n", true,
         true, true},
        // the run says once a block that the arc has no centre
        {"an arc without centre or radius", "G01X10.F300.\nG03X0.Y10.\nG01Y5.\nG03X0.Y10.\nG01X10.Y0.\n", true, true,
         true},
        {"a full circle by radius moves nothing", "G01X10.F300.\nG02X10.Y0.R5.\nG01Y5.\nG02X10.Y5.R5.\n", true, true,
         true},
        {"arcs in the ZX and YZ planes",
         "G01X10.F300.\nG18\nG02X0.Z10.I-10.K0.\nG03X10.Z0.R10.\nG19\nG02Y5.Z-5.J0.K-5.\nG03Y0.Z0.R5.\nG18\n"
         "G02X0.Z10.I-10.K0.\nG17G01X0.\n",
         true, true, true},
        {"incremental arcs", "G91G01X10.F300.\nG03X-10.Y10.I-10.J0.\nG02X10.Y-10.R-10.\nG03X-10.Y10.I-10.J0.\n"
                             "G90G01X0.\n",
         true, false, true},
        {"a pitch word turns a helix", "G01X10.F300.\nG03X10.Y0.Z-6.I-10.J0.K2.\nG01Z0.\nG03X10.Y0.Z-6.I-10.J0.K2.\n",
         true, true, true},
        {"work and length offsets", "G55G00X10.Y10.\nG43H1Z5.\nG01Z-1.F100.\nG01Z-1.\nG49G54G00Z20.\nG00X10.Y10.\n",
         true, true, false},
        {"arcs under work and length offsets", "G55G43H1Z5.\nG01X10.F300.\nG02X0.Y-10.R10.\nG02X-10.Y0.R10.\n"
                                               "G49G54G00Z20.\n",
         true, true, true},
        {"rotated and scaled coordinates",
         "G68X0Y0R30.\nG01X10.Y5.F300.\nG01X10.Y5.\nG51X0Y0P2.\nG00X3.Y4.\nG00X3.Y4.\nG50G69X1.\nG00X3.Y4.\n", true,
         true, false},
        {"arcs in rotated and scaled coordinates",
         "G68X0Y0R30.\nG01X10.F300.\nG03X0.Y10.I-10.J0.\nG51X0Y0P2.\nG03X-10.Y0.I0.J-10.\nG50G69G01X0.\n", true, true,
         true},
        // an arc under compensation and its start and cancel blocks go the full way
        {"radius compensation", "G01F300.D1G41X5.\nG01X8.Y3.\nG03X8.Y10.R6.\nG01X8.Y3.\nG40G01X0.Y0.\nG01X8.Y3.\n"
                                "G03X8.Y10.R6.\n",
         true, true, true},
        // the first arc meets the cycle in force and cancels it; the next one finds none
        {"canned cycle", "G00Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nX20.Y-15.\nG00X30.\nG80G00X0.\nG00X30.\n", true, true,
         false},
        {"arcs after a canned cycle", "G00Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nG02X20.Y10.R5.\nG02X10.Y10.R5.\nX20.\n",
         true, true, true},
        {"machine coordinates", "G53G00X10.\nG00X10.\nG53G00X10.\nG02X20.Y0.R5.\n", true, true, true},
        // an arc's feed word is stored
        {"a plane change, a rapid feed threshold", "G18\nG03X5.Z5.I5.K0.F300.\nG17G01X2.Y2.F99999.\nG01X2.Y2.\n", true,
         true, false},
        // the lines and arcs after an E word leave the tables holding that block's words
        {"E words between lines", "G01X1.F300.\nG01X2.E3.\nG01X3.\nG01X3.\nE5.\nG00X4.\nG01X2.E3.\nG00X4.\n", true, true,
         false},
        {"E words before arcs", "G01X1.F300.\nG01X2.E3.\nG02X12.Y10.R10.\nE5.\nG03X2.Y0.R10.\nG01X2.E3.\n"
                                "G02X12.Y10.R10.\n",
         true, true, true},
        // a modal call follows each move
        {"a modal call", "G66P9010\nG00X1.\nG00X2.\nG02X12.Y0.R5.\nG67\nG00X2.\nM30\nO9010\nG91G01Z-1.F100.\nG90\nM99\n",
         true, true, true},
        // each line's feed taken from its kept record: changes, the status, the extremes
        {"feeds on lines", "G01X1.F300.\nG01X2.F1200.\nG01X3.F300.\nG00X4.F50.\nG01X2.F1200.\nG01X3.F300.\n", true,
         true, false},
        // the zero feed's message, said once
        {"a zero feed", "G01X1.F300.\nG01X2.F0.\nG01X3.F0.\nG01X4.F300.\nG01X2.F0.\n", true, true, false},
        // without a point, in the feed definition's unit
        {"feeds without a point", "G01X1.F300\nG01X2.F1200\nG01X1.F300\nG01X2.F1200\n", true, true, false},
        {"feed per revolution", "S1000M03\nG95G01X1.F.2\nG01X2.F.3\nG01X1.F.2\nS500\nG01X2.F.3\nG94G01X3.F300.\n",
         true, true, false},
    };
    PlainMoveSlots& slots = ncPlainMoveSlots();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("G90G17G00X0Y0Z0\n") + c.program + "M30\n";
        const int blocks = static_cast<int>(std::count(program.begin(), program.end(), '\n'));
        for (const bool stepwise : {false, true}) {
            SCOPED_TRACE(stepwise ? "block by block" : "run on");
            std::vector<RunAfter> after[2];
            uint64_t shortBlocks[2] = {}, keptLines[2] = {}, keptArcs[2] = {};
            for (const bool on : {true, false}) {
                // the reset's first record numbers its block after the last run's end: each
                // run follows a run of the same program
                runWhole(program);
                slots.runBlocksEnabled = on;
                const uint64_t before = slots.runBlocks, keptBefore = slots.runKeptLines;
                const uint64_t arcsBefore = slots.runKeptArcs;
                if (stepwise) {
                    open(program);
                    mofClearRecordedMotions();
                    msgRebuildFilteredList(0);
                    const int64_t errors = msgErrorsReported();
                    for (int i = 0; i < blocks; ++i) {
                        step();
                        after[on].push_back(runAfter(errors));
                    }
                } else {
                    const int64_t errors = msgErrorsReported();
                    runWhole(program);
                    after[on].push_back(runAfter(errors));
                }
                shortBlocks[on] = slots.runBlocks - before;
                keptLines[on] = slots.runKeptLines - keptBefore;
                keptArcs[on] = slots.runKeptArcs - arcsBefore;
                slots.runBlocksEnabled = true;
            }
            ASSERT_EQ(after[true].size(), after[false].size());
            for (size_t i = 0; i < after[true].size(); ++i) {
                SCOPED_TRACE(i);
                expectSameRun(after[true][i], after[false][i]);
            }
            EXPECT_EQ(shortBlocks[false], 0u);
            EXPECT_EQ(shortBlocks[true] > 0, c.shortBlocks);
            EXPECT_EQ(keptLines[true] > 0, c.keptLines);
            EXPECT_EQ(keptArcs[true] > 0, c.keptArcs);
        }
    }
}

// What a kept line's readiness decided holds only until a block runs in full: a cycle
// selected between two readings of the same kept line must be met by the second one as the
// full handlers meet it.
TEST_F(PlainMovePass, ACycleSelectedBetweenTwoBlocksOfTheSameShapeIsMet)
{
    const struct {
        const char* name;
        const char* block;
        uint64_t shortBlocks; // of the three readings, the ones that go the short way
        uint64_t keptMoves;   // and of those, the ones that move without stored words
    } cases[] = {
        {"rapid", "G00X30.Y5.", 2, 2},
        {"cutting move", "G01X30.Y5.F100.", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = std::string(c.block) + "\n";
        const std::string program = "G90G17G00X0Y0Z0\n" + block + "G99G81X10.Y10.Z-5.R2.F100.\n" + block + block;
        uint64_t viaShortWay = 0, viaFull = 0;
        const uint64_t arcsBefore = ncPlainMoveSlots().keptArcs;
        const PassState shortWay = passOver(program, true, viaShortWay);
        const uint64_t keptMoves = keptLines_ + ncPlainMoveSlots().keptArcs - arcsBefore;
        const PassState full = passOver(program, false, viaFull);
        expectSame(shortWay, full);
        EXPECT_EQ(viaShortWay, c.shortBlocks);
        EXPECT_EQ(keptMoves, c.keptMoves) << "the reading that meets the cycle stores its words";
    }
}

// A kept block's record keeps what its readiness decided: a change between two readings of
// the same kept line or arc must be met by the later readings as the full handlers meet it,
// whether a block run in full selects a cycle or switches an axis record to diameters.
TEST_F(PlainMovePass, EachChangeBetweenTwoBlocksOfTheSameKeptShapeIsMet)
{
    const struct {
        const char* name;
        const char* change;
        uint64_t keptLines; // of the pass's three readings of the line
        uint64_t keptArcs;  // of the pass's and the run's readings of the arc
    } changes[] = {
        {"a cycle selected", "G99G81X10.Y10.Z-5.R2.F100.", 2, 3},
        {"an axis switched to diameters", "G10.9X1.", 1, 2},
    };
    loadMachine("SET_DIA_AXIS        G10.9\n");
    for (const bool arc : {false, true})
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(arc ? "arc, " : "line, ") + c.name);
            const std::string block = arc ? "G02X30.Y5.R20.\n" : "G01X30.Y5.\n";
            const std::string program = "G90G17G00X0Y0Z0F100.\n" + block + c.change + "\n" + block + block;
            PlainMoveSlots& slots = ncPlainMoveSlots();
            uint64_t viaShortWay = 0, viaFull = 0;
            const uint64_t arcsBefore = slots.keptArcs;
            const PassState shortWay = passOver(program, true, viaShortWay);
            const uint64_t keptMoves = arc ? slots.keptArcs - arcsBefore : keptLines_;
            const PassState full = passOver(program, false, viaFull);
            expectSame(shortWay, full);
            EXPECT_EQ(keptMoves, arc ? c.keptArcs : c.keptLines);
        }
}

// After the search run the move-mode item shows the pass's last motion word, whichever way
// its blocks went (the reset that follows the pass runs the start-up block over it).
TEST_F(PlainMovePass, TheMotionWordShownAfterThePassIsItsLast)
{
    const struct {
        const char* program;
        long code;
    } cases[] = {
        {"G01X1.F100.\nG00X2.\n", 0},
        {"G00X2.\nG01X1.F100.\nG01X3.\n", 1},
        {"G01X1.F100.\nG02X0.Y0.I-.5J0.\n", 2},
        {"G02X0.Y0.I-.5J0.F100.\nG03X0.Y0.I-.5J0.\nX2.\n", 3},
        {"G01X1.F100.\nG90\n", 90}, // the word held back is older than the mode's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        open(std::string("G90G17G00X0Y0Z0\n") + c.program + "M30\n");
        ncStatusInputs().moveAbsolute.clear();
        runPreScan();
        EXPECT_EQ(ncStatusInputs().moveAbsolute, statFormatAddressInt(L'G', c.code, 10));
    }
}

// A feed keyword bound to E: the controller's end of block keeps the E word's last value, and
// reads it from the tables, so a line with that feed word stores its words.
TEST_F(PlainMovePass, AFeedWordTheEndOfBlockReadsIsStored)
{
    loadMachine("", {{"F5.3", "E5.3F5.3"}, {"FEEDRATE          F", "FEEDRATE          E"}});
    const std::string program = "G90G17G00X0Y0Z0\nG01X1.E300.\nG01X2.E200.\nG01X1.E300.\nG01X2.E200.\nM30\n";
    RunAfter run[2];
    runBothWays(program, [this](const std::string& p) { runWhole(p); }, run);
    expectSameRun(run[true], run[false]);
    EXPECT_EQ(run[true].handlers.modal.eCodeModal, 200.0);
    EXPECT_EQ(run[true].handlers.modal.feedModal, 200.0);
}

// An address the definition declares without binding a keyword to it selects nothing, so a
// line's block may carry its word and still look like the short way's shape; the line's
// move reads a rotary or tool-axis word all the same, and no pass may drop it.
TEST_F(PlainMovePass, ALinesRotaryWordWithoutADefinitionStillMoves)
{
    loadMachine("", {{"K5.3", "K5.3B5.3"}});
    const std::string program = "G90G17G00X0Y0Z0\nG01X1.B5.F100.\nG01X1.B5.F100.\nG00X2.B7.\nG00X2.B7.\nM30\n";
    uint64_t viaShortWay = 0, viaFull = 0;
    const PassState shortWay = passOver(program, true, viaShortWay);
    const PassState full = passOver(program, false, viaFull);
    expectSame(shortWay, full);
    EXPECT_EQ(full.modal.programPos.x, 2.0);
    RunAfter run[2];
    runBothWays(program, [this](const std::string& p) { runWhole(p); }, run);
    expectSameRun(run[true], run[false]);
}

// A roughing cycle's contour is captured move by move, each move read with its block's
// sequence number: a line or an arc of the contour without one must not be taken as the
// block before it, whose words the tables would still hold had the move not stored its own.
TEST_F(PlainMoveLathePass, AContoursMovesAreCapturedAsTheirOwnBlocks)
{
    load("TURRET_Ttthh      T");
    const struct {
        const char* name;
        const char* contour; // blocks N10 to N40
    } cases[] = {
        {"lines", "N10G00X20.\nG01Z-20.\nG01X40.\nN40G01Z-40.\n"},
        // read as the first block again, the arc would start the contour (Z in the first block:
        // a contour along both axes)
        {"an arc after the first block", "N10G00X20.Z2.\nG03Z-5.R5.\nG01Z-20.\nG01X40.\nN40G01Z-40.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("G99S500M03\nG00X42.Z2.\nG71U1.5R0.5\nG71P10Q40U0W0F0.2\n") +
                                    c.contour + "G70P10Q40\nG00X42.Z2.\nG01Z-5.F0.2\nG01X30.\nG00X42.Z2.\nM30\n";
        uint64_t keptShort = 0, keptFull = 0;
        const PassState shortWay = passOver(program, true, keptShort);
        const PassState full = passOver(program, false, keptFull);
        expectSame(shortWay, full);
        EXPECT_EQ(keptFull, 0u);
        RunAfter run[2];
        runBothWays(program, [this](const std::string& p) { runWhole(p); }, run);
        expectSameRun(run[true], run[false]);
        EXPECT_TRUE(run[true].messages.empty());
    }
}
