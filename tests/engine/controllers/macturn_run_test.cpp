// The MACTURN hook through the run driver on the OSP fixture: the lathe word names, the 999 VC
// commons, G15 H rows 0 to 50 chosen by whole numbers only, and five modal calls a level.
#include <string>

#include "controllers/macturn_hook.h"
#include "core/engine_state.h"
#include "core/work_offset_state.h"
#include "macro/modal_calls.h"
#include "macro/program_flow.h"
#include "osp_run_fixture.h"
#include "session/run_driver.h"

namespace {

// Runs short OSP programs through the run driver with the MACTURN controller loaded on top of the
// OSP fixture, then reads variables, work offset rows, moves and messages. Whole programs go
// through runWhole; the G15 test resets and runs a single block, so the row it reads is the one
// that block left. The noErrorQueue and turning switches are global, so a test that sets one
// clears it again at its end.
class MacturnRun : public OspRun {
protected:
    void SetUp() override
    {
        OspRun::SetUp();
        loadController("MACTURN");
    }
    // Gives the location of the first message with this code, or -1 if the list holds none.
    static int32_t locationOf(long code)
    {
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == code)
                return n->msg.location;
        return -1;
    }
};

TEST_F(MacturnRun, TheLatheWordNamesBecomeAnInsertedBlock)
{
    runWhole("M30\n");
    // TL=5 becomes T5 and BT=1 becomes B90., joined in one inserted line.
    EXPECT_EQ(insertedBy({L"TL=5", L"BT=1"}), L"T5 B90.\n");
}

// A write beyond the last common stores nothing, without a message.
TEST_F(MacturnRun, CommonsEndAtVC999)
{
    msgSwitches().noErrorQueue = true;
    runWhole("VC999=2\nVC1000=1\nVC1=VC1000\nM30\n");
    msgSwitches().noErrorQueue = false;
    EXPECT_EQ(variable(L"VC999"), 2.0);
    // Starting at 1 makes the 0 expected below come from the call itself.
    int kind = 1;
    variable(L"VC1000", &kind);
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(allMessageCodes().empty()) << ::testing::PrintToString(allMessageCodes());
}

TEST_F(MacturnRun, G15SelectsRowsZeroToFiftyByWholeH)
{
    struct Case {
        const char* h;
        double row;
    };
    // 0, 3 and 50 select their rows; 51 is past the last row, 2.5 is not whole and -1 is negative,
    // so each of these leaves -1, no row.
    for (const Case& c : {Case{"3", 3}, Case{"0", 0}, Case{"50", 50}, Case{"51", -1}, Case{"2.5", -1},
                          Case{"-1", -1}}) {
        SCOPED_TRACE(c.h);
        ASSERT_EQ(prgOpenProgram(writeFile(std::string("G15 H") + c.h + "\nM30\n").c_str()), 0);
        treset_sw(0);
        blockexec();
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.row);
    }
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[3].name.data()), L"G15H03");
    EXPECT_EQ(std::wstring(ncWorkOffsets().rows[51].name.data()), L"");
}

TEST_F(MacturnRun, ASixthModalCallOnALevelIsRefused)
{
    std::string program;
    // Registers OS0 to OS5 on one level; five fit, so OS5 is the refused call whose block the last
    // message must show.
    for (int i = 0; i < 6; ++i)
        program += "MODIN OS" + std::to_string(i) + "\n";
    msgSwitches().noErrorQueue = true;
    runWhole(program + "M30\nOSUB\nRTS\n");
    msgSwitches().noErrorQueue = false;
    EXPECT_EQ(timesReported(kMsgTooManyModalCalls), 1);
    EXPECT_EQ(locationOf(kMsgTooManyModalCalls), msgLocation(33, 1));
    const MessageList* list = msgList();
    ASSERT_TRUE(list && list->last);
    EXPECT_EQ(std::wstring(list->last->msg.detail), L"MODIN OS5") << "the refused block is shown";
}

// The call messages are MACTURN's own: a program called modally twice, RTS in the main program.
TEST_F(MacturnRun, CallMessagesCarryTheMacturnLocation)
{
    struct Case {
        const char* program;
        long code;
    };
    const Case cases[] = {{"MODIN OSUB\nMODIN OSUB\nM30\nOSUB\nRTS\n", kMsgModalCallRegistered},
                          {"G01 X1. F100\nRTS\n", kMsgReturnOutsideMain}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        msgSwitches().noErrorQueue = true;
        runWhole(c.program);
        msgSwitches().noErrorQueue = false;
        EXPECT_EQ(timesReported(c.code), 1);
        EXPECT_EQ(locationOf(c.code), msgLocation(33, 0));
    }
}

TEST_F(MacturnRun, CHFCChamfersTheCornerAtTheEndOfItsBlock)
{
    struct Case {
        const char* block;
        size_t moves;
    };
    // the face move, its chamfer, then the turning move
    for (const Case& c : {Case{"G01 X40. CHFC L2. F0.2", 4}, Case{"G01 X40. F0.2", 3}}) {
        SCOPED_TRACE(c.block);
        engState().turning = true;
        loadController("MACTURN", "osp_l.mch",
                       {{"RAPID_MOVE          G00", "RAPID_MOVE          G00  oturn"},
                        {"CUTTING_MOVE        G01", "CUTTING_MOVE        G01  oturn"}});
        runWhole(std::string("G00 X0 Z0 S500 M03\n") + c.block + "\nG01 Z-20.\nM02\n");
        EXPECT_EQ(allMessageCodes(), std::vector<long>{});
        const std::vector<double> xs = movesX();
        // The G00 counts too: approach, face, chamfer and turning make 4, and without CHFC there
        // are 3.
        EXPECT_EQ(xs.size(), c.moves);
        ASSERT_FALSE(xs.empty());
        EXPECT_DOUBLE_EQ(xs.back(), 20.0) << "radius of X40.";
    }
    engState().turning = false;
}

} // namespace
