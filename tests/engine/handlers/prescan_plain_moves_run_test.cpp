// The reset's pass runs a block of a motion word and axis words the short way (a line's
// move without the handler chain, an arc's handler without the axis words' handlers) and
// stores a kept block's words in one go: after every block it must leave what the full
// handlers over words stored one by one leave, and blocks next to that shape must take the
// full way.
#include <cstring>
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/position_transforms.h"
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
    kwHandler modalFunction = nullptr;
    const KeywordDefinition* modalDef = nullptr;
    double modalCode = 0.0;
    TravelRange travel;
};

PassState passState()
{
    PassState s;
    std::memcpy(static_cast<void*>(&s.modal), &ncModal(), sizeof(ModalState));
    s.extents = motRunExtents();
    s.progress = engRunState().progressCount;
    s.pathEnd = motPathMotion().lastPosition;
    s.motionWord = ncStatusInputs().moveAbsolute;
    const ParserDefinitions& d = ncParserDefinitions();
    const ModalGroup& motion = d.groupsG[d.interpolationGroup];
    s.modalFunction = motion.handler;
    s.modalDef = motion.def;
    s.modalCode = motion.value;
    std::memcpy(static_cast<void*>(&s.travel), &ncTravelRange(), sizeof(TravelRange));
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
    EXPECT_EQ(shortWay.modalFunction, full.modalFunction);
    EXPECT_EQ(shortWay.modalDef, full.modalDef);
    EXPECT_EQ(shortWay.modalCode, full.modalCode);
    EXPECT_EQ(std::memcmp(&shortWay.travel, &full.travel, sizeof(TravelRange)), 0);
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
    PassState passOver(const std::string& program, bool shortWay, uint64_t& blocksShort, bool inOneGo = true)
    {
        open(program); // the start state the pass begins from
        PlainMoveSlots& slots = ncPlainMoveSlots();
        slots.enabled = shortWay;
        ncWholeReplaySwitch().enabled = inOneGo;
        const uint64_t before = slots.blocksRun;
        runPreScan();
        blocksShort = slots.blocksRun - before;
        slots.enabled = true;
        ncWholeReplaySwitch().enabled = true;
        return passState();
    }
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
    } cases[] = {
        {"rapid", "", "G00X10.Y20.", 2},
        {"cutting move", "G01F300.", "G01X-5.Z-2.", 2},
        {"one axis", "G01F300.", "G01Z4.5", 2},
        {"incremental mode", "G91G01F300.", "G01X1.5Y-2.", 2},
        {"after a plane change", "G18", "G00X3.Z-1.", 2},
        {"rapid feed threshold crossed", "G01F99999.", "G01X2.Y2.", 2},
        {"modal change to rapid", "G01X1.F100.", "G00Y7.", 2},
        {"radius compensation", "G01F300.D1G41X5.", "G01X8.Y3.", 2},
        {"arc by radius", "G01F300.", "G02X10.Y0.R5.", 2},
        {"arc by centre", "G01F300.", "G03X0.Y0.I-5.J0.", 2},
        {"full circle, helical", "G01F300.", "G02X0.Y0.Z-1.I0.J5.", 2},
        {"arc in the ZX plane", "G18G01F300.", "G03X5.Z5.I5.K0.", 2},
        {"incremental arc", "G91G01F300.", "G02X4.Y4.R4.", 2},
        {"arc with radius compensation", "G01F300.D1G41X5.", "G03X8.Y3.R6.", 2},
        {"arc radius too small", "G01F300.", "G02X10.Y0.R4.", 2},
        {"arc word without a point", "G01F300.", "G02X10.Y0.R5000", 0},
        {"with a feed word", "", "G01X3.F250.", 2},
        {"feed written without a point", "", "G01X3.F250", 2},
        {"feed word alone", "G01X1.F100.", "F400.", 0},
        {"plane change", "", "G19G01Y2.Z2.F100.", 0},
        {"absolute and incremental words", "", "G91G00X1.", 0},
        {"word without a point", "G01F300.", "G01X125", 0},
        {"letter twice", "G01F300.", "G01X1.X2.", 0},
        {"line with an arc centre word", "G01F300.", "G01X3.I5.", 0},
        {"unknown code", "G01F300.", "G01X2.G7.", 0},
        {"sequence number", "G01F300.", "N10G01X2.", 0},
        // the first reading after the cycle meets it in force (the handler then cancels it)
        {"canned cycle in force", "G99G81X10.Y10.Z-5.R2.F100.", "G00X30.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lead = std::string("G90G17G00X0Y0Z0\n") + c.before + "\n";
        const std::string twice = lead + c.block + "\n" + c.block + "\n";
        uint64_t leadShort = 0;
        passOver(lead, true, leadShort);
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
            if (program != lead + c.block + "\n") { // the readings of the block itself
                EXPECT_EQ(viaShortWay - leadShort, c.shortBlocks);
            }
        }
    }
}

} // namespace
