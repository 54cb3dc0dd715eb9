// OSP statements through the run driver: named variables, N-label jumps, WHILE loops,
// values written as expressions or "#" constants, and the controller rows of the factory.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <ostream>

#include "controllers/osp_cnc.h"
#include "engine/controllers/osp_run_fixture.h"
#include "controllers/osp_offset_texts.h"
#include "core/controller_select.h"
#include "core/tool_state.h"
#include "macro/modal_calls.h"
#include "motion/motion_record_kinds.h"
#include "motion/motion_state.h"
#include "ncdata/block_words.h"
#include "ncdata/exec_start.h"
#include "ncdata/nc_program_list.h"
#include "gui_macro_debugger.h"
#include "macro/program_flow.h"
#include "gui_engine.h"
#include "ncdata/nc_output_block.h"
#include "support/record_codes.h"

namespace {

// Feeds short OSP programs to the engine and judges them by what they leave behind: motion
// records, variables, reported message codes and inserted blocks. Most tests use runWhole, which
// clears the records and messages first, so one test can run several programs in turn. Tests that
// need the state between two blocks step with blockexec instead. Switches, trace levels, start
// settings and the line writer are shared by the whole process, so a test that changes one puts it
// back before it ends.
TEST_F(OspRun, TheFactoryMakesTheClassOfEachOspRow)
{
    struct Case {
        const char* controller;
        long id;
        const wchar_t* name;
        const wchar_t* prefix;
        bool classic;
    };
    // The id does not settle the variable prefix: MULTUS and MULTUS_L both have id 30, yet the
    // first names its variables VC and the second V.
    const Case cases[] = {
        {"OSPU100M", 15, L"OSP-M-CL", L"VC", true}, {"OSP7000", 15, L"OSP-M-CL", L"VC", true},
        {"OSP5000L", 15, L"OSP-M-CL", L"VC", true}, {"OSPU100L", 15, L"OSP-M-CL", L"VC", true},
        {"OSPP200L", 30, L"OSP-L", L"V", true},     {"MULTUS", 30, L"OSP-L", L"VC", true},
        {"MULTUS_L", 30, L"OSP-L", L"V", true},     {"OSP_M", 29, L"OSP-M", L"VC", false},
        {"OSP_L", 30, L"OSP-L", L"V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        // Stops the test here on a null object, since the checks below dereference it.
        ASSERT_NE(object_, nullptr);
        EXPECT_EQ(object_->controllerId(), c.id);
        EXPECT_EQ(object_->controllerName(), c.name);
        EXPECT_EQ(object_->variablePrefix(), c.prefix);
        EXPECT_EQ(object_->classicTables(), c.classic);
        EXPECT_TRUE(cncIsOspController());
        EXPECT_EQ(std::wstring(guiGetMacroName()), c.name) << "as the macro debugger shows it";
        EXPECT_EQ(std::wstring(guiGetMacroVarNullString()), L"EMPTY");
    }
    loadController("MACTURN");
    EXPECT_EQ(object_, nullptr) << "MACTURN runs through its hook alone";
}

TEST_F(OspRun, AnIfJumpBackToALabelRepeatsTheMoves)
{
    runWhole("VC1=0.\nN10 G01 X=VC1*10. Y0. F500.\nVC1=VC1+1.\nIF [VC1 LT 3.] N10\nM30\n");
    // The body runs with VC1 at 0, 1 and 2; the third increment makes it 3, the condition fails
    // and the run falls through to M30.
    EXPECT_EQ(movesX(), (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_TRUE(allMessageCodes().empty());
    EXPECT_EQ(variable(L"VC1"), 3.0);
}

TEST_F(OspRun, AWhileLoopRepeatsItsBodyAndPassesOverAFalseOne)
{
    // The first loop leaves VC1 at 3, so the second condition is false from the start and X99.
    // must not appear among the moves.
    runWhole("VC1=0.\nWHILE [VC1 LT 3.] DO 1\nG01 X=VC1*10. Y0. F500.\nVC1=VC1+1.\nEND 1\n"
             "WHILE [VC1 LT 0.] DO 2\nG01 X99. Y0.\nEND 2\nM30\n");
    EXPECT_EQ(movesX(), (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, JumpAndLoopFaultsAreReportedAndTheProgramGoesOn)
{
    struct Case {
        const char* program;
        long code;
    };
    const Case cases[] = {
        {"GOTO 10\n", kMsgMacroGotoValue},
        {"GOTO N99\n", kMsgNoSequence},
        {"GOTO N1234567\n", kMsgNoSequence}, // never cut to N123456
        {"WHILE [1 EQ 1] 1\n", kMsgMacroWhileWithoutDo},
        {"DO 7\nG01 X1.\n", kMsgMacroNoEnd},
        {"END [\n", kMsgMacroEndValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        msgSwitches().noErrorQueue = true;
        // A fault may stop the run, and runWhole then continues it, up to four contexec calls in
        // all, so the X5. move after the fault can still be reached.
        runWhole(std::string(c.program) + "G01 X5. Y0. F500.\nM30\n");
        msgSwitches().noErrorQueue = false;
        EXPECT_EQ(timesReported(c.code), 1);
        ASSERT_FALSE(movesX().empty());
        // Compares the last move alone, because a case may move before it, as the G01 X1. after DO
        // 7 can.
        EXPECT_EQ(movesX().back(), 5.0);
    }
}

TEST_F(OspRun, AddressValuesTakeExpressionsHexConstantsAndShiftLetters)
{
    runWhole("VC2=4.\nG01 X=VC2*2. Y0. F500.\nG01 X#1F\nSX12.\nG01 X3.+20\nM30\n");
    // In order: 4*2 is 8, #1F is hexadecimal for 31, the S before X12. leaves the X value at 12,
    // and 3.+20 is 23.
    EXPECT_EQ(movesX(), (std::vector<double>{8.0, 31.0, 12.0, 23.0}));
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, ABlockBeginningWithADollarIsPassedOver)
{
    // Neither $ block may act: X50. would add a move, and $VC1=9 would overwrite the 4.
    runWhole("G01 X1. Y0. F500.\n$G01 X50.\nG01 X2.\nVC1=4\n$VC1=9\nM30\n");
    EXPECT_EQ(movesX(), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(variable(L"VC1"), 4.0);
    EXPECT_EQ(allMessageCodes(), std::vector<long>{});
}

TEST_F(OspRun, NamedLocalsCommonsAndDeclaredNamesKeepTheirValues)
{
    runWhole("AA=5\nVC12=AA*2\nVC1999=1\nM30\n");
    EXPECT_EQ(variable(L"AA"), 5.0);
    EXPECT_EQ(variable(L"VC12"), 10.0);
    EXPECT_EQ(variable(L"VC1999"), 1.0);
    // Starts at 1 so that the 0 expected below has to come from the read itself.
    int kind = 1;
    EXPECT_EQ(variable(L"EMPTY", &kind), 0.0);
    EXPECT_EQ(kind, 0);
    // VC1999 kept its value above, while VC2001 lies beyond the commons and reads as undefined
    // with the value 0.
    EXPECT_EQ(variable(L"VC2001", &kind), 0.0);
    EXPECT_EQ(kind, 0);

    loadController("OSP_L");
    runWhole("V3=TD\nM30\n");
    // Called for the kind alone; the value returned is not used.
    variable(L"TD", &kind);
    EXPECT_EQ(kind, 0) << "TD is undefined before an assignment";
    runWhole("TD=5\nM30\n");
    EXPECT_EQ(variable(L"TD", &kind), 5.0);
    EXPECT_EQ(kind, 1);
}

TEST_F(OspRun, ACallRunsTheNamedProgramItsCountOfTimesWithItsArguments)
{
    runWhole("VC1=0\nAA=1\nCALL OSUB Q2 AA=5\nG01 X=AA Y0. F500.\nM30\n"
             "OSUB\nVC1=VC1+1\nG01 X=AA*VC1 Y0. F500.\nAA=7\nRTS\n");
    EXPECT_EQ(movesX(), (std::vector<double>{5.0, 10.0, 1.0})) << "each repeat gets AA = 5; the caller keeps AA = 1";
    EXPECT_EQ(variable(L"VC1"), 2.0);
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, AProgramNamedInItsHeaderIsFoundByItsNameWhereTheRunStarts)
{
    // OMIT or an OG assignment opening a block, and a name after another word, head no program
    // (two OG blocks would be two programs of one name)
    const std::string program = "G01 X1. Y0. F500.\nM30\nOMIT R2\nG01 X7.\nG01 X9. OABC\nOG=3\nOG=3\nM30\n"
                                "OSUB\nG01 X5. Y0. F500.\nM30\nO0100\nG01 X6. Y0. F500.\nM30\nOSUC\nM30\n";
    struct Case {
        const wchar_t* start;
        int selector;
        double number;
        double firstX;
    };
    // Selector 1 looks for a name, given without its leading O, and selector 0 for a number. SUB
    // starts at OSUB and moves to 5 first; 100 finds O0100 and moves to 6. MIT and ABC match no
    // header, so the run starts at the top with X1. A wrong match on OMIT would show as 7.
    const Case cases[] = {
        {L"SUB", 1, 0.0, 5.0}, {L"MIT", 1, 0.0, 1.0}, {L"ABC", 1, 0.0, 1.0},
        {L"", 0, 100.0, 6.0},  {L"", 0, 0.0, 1.0}, // a named header has no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The start settings have to be in place before runWhole opens and resets the program.
        runExecStart().selector = c.selector;
        runExecStart().programName = c.start;
        runExecStart().sequenceNumber = c.number;
        runWhole(program);
        ASSERT_FALSE(movesX().empty()) << std::wstring(c.start).size();
        EXPECT_EQ(movesX().front(), c.firstX);
    }
    // Back to the defaults, or later runs would go on looking for the last start.
    runExecStart() = ExecStart{};
}

TEST_F(OspRun, WithItsSwitchOnAProgramNumberIsWrittenAsAnExpression)
{
    // with the switch the value names the program in four digits; without it, it numbers it
    struct Case {
        const char* header;
        bool on, found;
    };
    // The sum is 105. With the switch on it is written as O0105, which matches the first header
    // but not O105; with it off, the number 105 finds O105.
    for (const Case& c : {Case{"O0105", true, true}, Case{"O105", true, false}, Case{"O105", false, true}}) {
        SCOPED_TRACE(std::string(c.header) + (c.on ? " on" : " off"));
        tagGUIPackParams params{};
        params.flags[4] = c.on ? 1 : 0; // switch 6
        guiSetTempEnvSetting(&params);
        msgSwitches().noErrorQueue = true;
        runWhole(std::string("VC1=100\nCALL O=VC1+5\nG01 X1. Y0. F500.\nM30\n") + c.header +
                 "\nG01 X5. Y0. F500.\nRTS\n");
        msgSwitches().noErrorQueue = false;
        // When the program is found, its X5. comes ahead of the caller's X1.; when it is not, the
        // caller carries on and makes its own move alone.
        const std::vector<double> moves = c.found ? std::vector<double>{5.0, 1.0} : std::vector<double>{1.0};
        EXPECT_EQ(movesX(), moves);
        EXPECT_EQ(timesReported(kMsgCallProgramNotFound), c.found ? 0 : 1);
    }
    tagGUIPackParams on{};
    on.flags[4] = 1;
    guiSetTempEnvSetting(&on);
    runWhole("CALL O=20000\nM30\nO0105\nRTS\n"); // beyond the program numbers: no name
    EXPECT_EQ(timesReported(kMsgCallProgramNotFound), 1);
    // The value-initialised block has its flags at zero, which turns the switch off again for
    // later tests.
    guiSetTempEnvSetting(std::make_unique<tagGUIPackParams>().get());
}

TEST_F(OspRun, TheCallStackNamesTheProgramsByTheirHeaders)
{
    ncProgramNameSettings().mode = 1; // programs listed by name
    ASSERT_EQ(prgOpenProgram(writeFile("OMAIN\nG01 X1. Y0. F500.\nCALL OSUB\nM30\nOSUB\nG01 X2.\nRTS\n").c_str()), 0);
    treset_sw(0);
    // Steps block by block and stops as soon as the call is entered, because the stack must be
    // read while OSUB is still running. The limit of 20 keeps a call that never happens from
    // looping for ever.
    for (int i = 0; i < 20 && ncCallDepth() != 1; ++i)
        blockexec();
    ASSERT_EQ(ncCallDepth(), 1);
    guiSetMacroStacks();
    std::vector<std::wstring> lines;
    for (int32_t i = 0; i < guiGetMacroStacks()->count; ++i)
        lines.emplace_back(guiGetMacroStacks()->entries[i].text);
    // Restored ahead of the size assertion, which would leave the test at once on failure.
    ncProgramNameSettings().mode = 0;
    ASSERT_EQ(lines.size(), 2u);
    // The innermost program comes first. Its eleven characters cover the channel and the name up
    // to the >; the text after that, which depends on where the run stands, is not compared. The
    // caller's entry below is compared whole, with the CALL block it is waiting in.
    EXPECT_EQ(lines[0].substr(0, 11), L"[CH1] OSUB>");
    EXPECT_EQ(lines[1], L"[CH1] OMAIN>CALL OSUB");
}

TEST_F(OspRun, UnderTheMacroTraceAProgramHeaderListsTheNamedLocalsItWasEnteredWith)
{
    for (const int16_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        engRunState().ncTraceLevel = mode;
        runWhole("AA=5\nCALL OSUB BB=2 CC=EMPTY\nM30\nOSUB\nRTS\n");
        engRunState().ncTraceLevel = 0;
        // Messages with code 0 are trace text. A leading space marks a list of locals, and the
        // rest are traced blocks.
        std::vector<std::wstring> locals, traced;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == 0)
                (n->msg.text[0] == L' ' ? locals : traced).emplace_back(n->msg.text);
        // the CALL block's O word names the program it calls: no header, no second trace
        const std::wstring expected = L"    BB=2.000        CC=null         \n";
        // Modes 1 and 2 both list the locals, once. The list holds the call's arguments and not
        // the caller's AA; an argument passed as EMPTY is shown as null.
        EXPECT_EQ(locals, mode == 0 ? std::vector<std::wstring>{} : std::vector<std::wstring>{expected});
        // The executed block itself is traced in mode 2 alone.
        EXPECT_EQ(std::count(traced.begin(), traced.end(), L"0> CALL OSUB BB=2 CC=EMPTY\n"), mode == 2 ? 1 : 0);
    }
}

TEST_F(OspRun, RtsInTheMainProgramIsReportedAndEndsTheRun)
{
    msgSwitches().noErrorQueue = true;
    runWhole("G01 X1. Y0. F500.\nRTS\nG01 X2.\nM30\n");
    msgSwitches().noErrorQueue = false;
    EXPECT_EQ(allMessageCodes(), std::vector<long>{kMsgReturnOutsideMain});
    // The run ends at the RTS, so the X2. after it is not reached.
    EXPECT_EQ(movesX(), (std::vector<double>{1.0}));
}

TEST_F(OspRun, ACallOfAMissingProgramIsReportedAndPassesNoArguments)
{
    msgSwitches().noErrorQueue = true;
    runWhole("AA=1\nCALL OSUX AA=5\nG01 X=AA Y0. F500.\nM30\nOSUB\nRTS\n");
    msgSwitches().noErrorQueue = false;
    EXPECT_EQ(timesReported(kMsgCallProgramNotFound), 1);
    // The move goes to 1 and not 5: the AA=5 of the failed call must not leak into the caller's
    // own AA.
    EXPECT_EQ(movesX(), (std::vector<double>{1.0}));
}

TEST_F(OspRun, AfterModinEachMoveCallsTheProgramWithItsOwnWords)
{
    runWhole("MODIN OSUB AA=2\nG01 X10. Y0. F500.\nG01 X20.\nMODOUT\nG01 X30.\nM30\n"
             "OSUB\nVC3=VC3+1\nG01 X=PX+AA Y1.\nRTS\n");
    // PX is the X of the move that triggered the call, so 10 and 20 are followed by 10+2 and 20+2.
    // The move inside OSUB does not trigger another call, and X30. comes after MODOUT.
    EXPECT_EQ(movesX(), (std::vector<double>{10.0, 12.0, 20.0, 22.0, 30.0}));
    EXPECT_EQ(variable(L"VC3"), 2.0) << "MODOUT ends the calls";
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, ModalCallLimitsAreReported)
{
    struct Case {
        std::string program;
        long code;
    };
    // The names differ, OS0 to OS6, so a repeated name cannot be the cause of the report in this
    // case.
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += "MODIN OS" + std::to_string(i) + "\n";
    const Case cases[] = {
        {"MODIN OSUB\nMODIN OSUB\n", kMsgModalCallRegistered},
        {seven, kMsgTooManyModalCalls},
    };
    for (const Case& c : cases) {
        msgSwitches().noErrorQueue = true;
        runWhole(c.program + "M30\nOSUB\nRTS\n");
        msgSwitches().noErrorQueue = false;
        EXPECT_EQ(timesReported(c.code), 1) << c.program;
    }
}

TEST_F(OspRun, ACopyRangeRunsItsCountOfTimesWithAStepShiftEach)
{
    // each pass writes its X1. again (the shift is the next test's)
    loadController("OSP_M", "osp_m.mch", {}, "ROTATE_ON  G11  osp  1  replace\nROTATE_CANCEL  G10\n");
    struct Count {
        const char* q;
        size_t runs;
    };
    // A count of zero, a negative count and no count at all each still run the range once.
    for (const Count& c : {Count{"Q0", 1}, Count{"Q-2", 1}, Count{"", 1}, Count{"Q2", 2}, Count{"Q3", 3}}) {
        SCOPED_TRACE(c.q);
        runWhole(std::string("N10 COPY ") + c.q + " X0\nG01 X1. Y0. F500.\nN50 COPYE X10.\nG01 X99.\nM30\n", 8);
        EXPECT_EQ(allMessageCodes(), std::vector<long>{});
        // Q3 therefore expects 1, 1, 1 and then the 99 that follows the range.
        std::vector<double> moves(c.runs, 1.0);
        moves.push_back(99.0);
        EXPECT_EQ(movesX(), moves);
    }
}

TEST_F(OspRun, ACopyRangeIsShiftedByItsStepTimesTheRepeatAndTheCancelEndsTheShift)
{
    // the shift texts carry six decimals
    const std::vector<std::pair<std::string, std::string>> addresses = {
        {"P5Q5.3", "P5.6Q5.3"}, {"X5.3Y5.3Z5.3", "X5.6Y5.6Z5.6"}};
    struct Case {
        const char* binding;
        std::vector<double> moves;
    };
    // With replace, the shifts are 0, 10 and 20, so X1. is reached at 1, 11 and 21, and the cancel
    // leaves 99 unshifted. Without it they add up: 0, then 10, then 10+20=30, which gives 31. The
    // cancel removes the last 20, and the remaining 10 turns X99. into 109.
    const Case cases[] = {
        {"ROTATE_ON  G11  osp  1  replace\n", {1.0, 11.0, 21.0, 99.0}},
        // each shift a step on the last, and the cancel takes back only the last step
        {"ROTATE_ON  G11  osp\n", {1.0, 11.0, 31.0, 109.0}},
    };
    // the same 10 mm step with a point and in the definition's thousandths
    for (const Case& c : cases)
        for (const char* step : {"X10.", "X10000"}) {
            SCOPED_TRACE(std::string(c.binding) + step);
            loadController("OSP_M", "osp_m.mch", addresses, std::string(c.binding) + "ROTATE_CANCEL  G10\n");
            const std::string program =
                std::string("N10 COPY Q3 X0\nG01 X1. Y0. F500.\nN50 COPYE ") + step + "\nG01 X99.\nM30\n";
            // Does the preparation of runWhole by hand, because the position has to be read after
            // each block, not at the end of the run.
            ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
            treset_sw(0);
            mofClearRecordedMotions();
            msgRebuildFilteredList(0);
            // where the tool stands after each block that moved it
            std::vector<double> reached;
            for (size_t i = 0, moves = 0; i < 40 && !engRunState().mainProgramEnded; ++i) {
                blockexec();
                // Blocks that add no line record, such as COPY or an inserted shift, are passed
                // over, so there is one entry per moving block. The position includes the shift,
                // while the record's X is the programmed 1.
                if (movesX().size() > moves)
                    reached.push_back(motPathMotion().lastPosition.x);
                moves = movesX().size();
            }
            EXPECT_EQ(allMessageCodes(), std::vector<long>{});
            // The sizes must agree before the loop below indexes reached by the length of the
            // expected list.
            ASSERT_EQ(reached.size(), c.moves.size());
            for (size_t i = 0; i < c.moves.size(); ++i)
                EXPECT_NEAR(reached[i], c.moves[i], 1e-9) << i;
        }
}

// Calls the text functions directly, with no controller loaded. A term is the base plus the step
// count times the increment, so 10 with an increment of 5 at step 2 gives 20.
TEST(OspOffsetText, EachTermStepsItsBaseByItsIncrement)
{
    const auto word = [](double value, bool point) {
        BlockWord w;
        w.present = 1;
        w.hasPoint = point ? 1 : 0;
        w.value = value;
        return w;
    };
    EXPECT_EQ(ospShiftTerm(L'X', word(10.0, true), word(5.0, true), 2), L"X20. ");
    // an increment typed without a point is already in millimetres: written without one it
    // would be read again in thousandths
    EXPECT_EQ(ospShiftTerm(L'X', word(0.0, false), word(40.0, false), 1), L"X40. ");
    // For an angle, the point in the text follows the words: 100+3*1 has none and becomes P103,
    // while 100+2*1.5 is also 103 but keeps a point because its increment was typed with one.
    EXPECT_EQ(ospAngleTerm(word(100.0, false), word(1.0, false), 3), L"P103 ");
    EXPECT_EQ(ospAngleTerm(word(100.0, false), word(1.5, true), 2), L"P103. ");
    EXPECT_EQ(ospShiftTerm(L'Y', BlockWord{}, BlockWord{}, 4), L"Y0. ") << "absent words count 0";
    // No repetition at all yields the cancel line.
    EXPECT_EQ(ospOffsetLineText(nullptr), L"G10\n");
    OspRepetition r;
    r.p = word(7.0, false);
    r.dp = word(2.0, false);
    r.step = 1;
    // P is 7+1*2=9, and the axis words that were never set still appear as zeros.
    EXPECT_EQ(ospOffsetLineText(&r), L"G11 X0. Y0. Z0. P9 \n") << "one P word, the step's";
}

TEST_F(OspRun, ACopyeWithoutCopyDoesNothingAndAShiftTextThatDoesNotFitIsReported)
{
    runWhole("G01 X1. Y0. F500.\nN50 COPYE X10.\nG01 X2.\nM30\n");
    EXPECT_EQ(movesX(), (std::vector<double>{1.0, 2.0}));
    EXPECT_TRUE(allMessageCodes().empty());
    // Leaves room for ten characters, fewer than the G11 line needs even for an empty repetition.
    InsertedBlock inserted{std::wstring(kInsertedBlockChars - 10, L' ')};
    OspRepetition r;
    EXPECT_FALSE(ospFormatOffsetLine(inserted, &r));
    // A refused line must leave the text as it was, since a truncated block would still be run as
    // NC code.
    EXPECT_EQ(inserted.ncInsertedBlockText.size(), kInsertedBlockChars - 10) << "nothing is appended cut";
}

TEST_F(OspRun, AssignmentsOfWordNamesBecomeInsertedBlocks)
{
    struct Case {
        const char* controller;
        std::vector<std::wstring> assignments; // one block
        int currentTool;
        const wchar_t* inserted;
    };
    // The T word is two digits of tool and two of offset. TG=5 alone gives 0500, and TG=123 keeps
    // its first two digits, 12. OG alone takes the tool from the current one, so tool 12 with OG=3
    // gives T1203. On the lathe row, BT=1 and BT=2 stand for B90. and B0., and TGX is not taken
    // for TG.
    const Case cases[] = {
        {"OSP_M", {L"TG=5"}, 0, L"T0500\n"},
        {"OSP_M", {L"TG=5", L"OG=3"}, 0, L"T0503\n"},
        {"OSP_M", {L"TG=123", L"OG=4"}, 0, L"T1204\n"},
        {"OSP_M", {L"OG=3"}, 12, L"T1203\n"},
        {"OSP_M", {L"SB=1200"}, 0, L""}, // a lathe name only
        {"OSP_L", {L"TL=7", L"BA=45."}, 0, L"T7 B45.\n"},
        {"OSP_L", {L"BT=1"}, 0, L"B90.\n"},
        {"OSP_L", {L"BT=2"}, 0, L"B0.\n"},
        {"OSP_L", {L"BA=-12.5"}, 0, L"B-12.5\n"},
        {"OSP_L", {L"SB=1200"}, 0, L"S1200.000000\n"},
        {"MULTUS", {L"TG=3", L"OG=7"}, 0, L"T0307\n"},
        {"OSP_L", {L"TGX=1"}, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        loadController(c.controller);
        runWhole("M30\n");
        // Supplies the tool half of the T word for the case that assigns OG without TG.
        ncToolState().currentToolNumber = c.currentTool;
        EXPECT_EQ(insertedBy(c.assignments), c.inserted);
    }
}

} // namespace

namespace {

// Plane points (X, Y) of the line and arc records, arcs with their centre.
struct PathPoint {
    int32_t code;
    // Lines leave the centre at 0, so the comparison can treat both kinds alike.
    double x, y, centreX, centreY;
    // Allows 1e-6 of difference, because arc ends and centres are computed and need not be exact
    // doubles. The record code has to match exactly.
    bool operator==(const PathPoint& o) const
    {
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
        return code == o.code && near(x, o.x) && near(y, o.y) && near(centreX, o.centreX) && near(centreY, o.centreY);
    }
};
// Lets a failed comparison print readable points in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const PathPoint& p)
{
    return out << p.code << " (" << p.x << ", " << p.y << ") c(" << p.centreX << ", " << p.centreY << ")";
}

// Keeps the order of the records and drops kinds other than lines and XY arcs. The meaning of
// values depends on the kind: the third is Z in a line record but the centre's X in an XY arc, so
// the code must be tested before it is read.
std::vector<PathPoint> pathPoints()
{
    std::vector<PathPoint> points;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kLineRecord)
            points.push_back({kLineRecord, r.values[0], r.values[1], 0.0, 0.0});
        else if (r.code == kArcCwXYRecord || r.code == kArcCcwXYRecord) // clockwise, counter-clockwise arcs in XY
            points.push_back({r.code, r.values[0], r.values[1], r.values[2], r.values[3]});
    return points;
}

TEST_F(OspRun, CalrgTurnsTheRadiusSignOfItsOwnBlocksArc)
{
    runWhole("G01 X0 Y0 F500.\nG02 X10. Y10. R10.\nCALRG G02 X20. Y20. R10.\nG02 X30. Y30. R10.\nM30\n");
    // Clockwise from (10, 10) to (20, 20) with R10 the short arc has its centre at (20, 10). CALRG
    // makes the radius act as -10, which selects the long arc about (10, 20). The third arc is
    // back on its short side, centre (30, 20), so the change does not outlive its block.
    const std::vector<PathPoint> expected = {
        {kLineRecord, 0, 0, 0, 0}, {kArcCwXYRecord, 10, 10, 10, 0}, {kArcCwXYRecord, 20, 20, 10, 20}, {kArcCwXYRecord, 30, 30, 30, 20}};
    EXPECT_EQ(pathPoints(), expected);
    EXPECT_TRUE(allMessageCodes().empty());
}

// A corner engine resolves the arc before the arc handler does: the block's radius is turned
// once for each, not turned back by the second.
TEST_F(OspRun, CalrgTurnsTheRadiusOnceUnderACornerEngine)
{
    loadController("OSP_M", "osp_m.mch", {{"GM/N5", "GM/,N5"}, {"CUTTING_MOVE        G01", "CUTTING_MOVE        G01  fmill"}});
    runWhole("G01 X0 Y0 F500.\nCALRG G02 X10. Y10. R10. ,R2.\nM30\n");
    // The centre (0, 10) is that of the turned radius; a second turn would bring back the short
    // arc's (10, 0).
    const std::vector<PathPoint> expected = {{kLineRecord, 0, 0, 0, 0}, {kArcCwXYRecord, 10, 10, 0, 10}};
    EXPECT_EQ(pathPoints(), expected);
}

TEST_F(OspRun, NcylMemorisesTheHoleCycleWithoutDrilling)
{
    struct Case {
        const char* cycleBlock;
        std::vector<double> drilledX;
    };
    // NCYL may stand before or after the cycle's words. Either way the hole at X10. is left out,
    // but the cycle stays active and drills at the following X20.
    const Case cases[] = {
        {"G81 X10. Y0. Z-5. R2. F100.", {10.0, 20.0}},
        {"G81 X10. Y0. Z-5. R2. F100. NCYL", {20.0}},
        {"NCYL G81 X10. Y0. Z-5. R2. F100.", {20.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycleBlock);
        runWhole(std::string("G00 X0 Y0 Z10.\n") + c.cycleBlock + "\nX20.\nG80\nM30\n");
        std::vector<double> drilled;
        // A hole shows as a line record that reaches the cycle's depth, Z-5.; the positioning and
        // retract moves are at other heights.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && std::fabs(r.values[2] + 5.0) < 1e-9)
                drilled.push_back(r.values[0]);
        EXPECT_EQ(drilled, c.drilledX);
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

TEST_F(OspRun, ChfrAndChfcAskTheCornerEngineForARoundingOrAChamfer)
{
    loadController("OSP_M", "osp_m.mch", {{"CUTTING_MOVE        G01", "CUTTING_MOVE        G01  omill"}});
    struct Case {
        const char* statement;
        std::vector<PathPoint> path;
    };
    // The corner is (10, 0) and L2 cuts 2 mm off each side, so the first line stops at (8, 0) and
    // the next starts at (10, 2). CHFR joins them with an arc about (8, 2), CHFC with a straight
    // line.
    const Case cases[] = {
        {"CHFR ", {{kLineRecord, 0, 0, 0, 0}, {kLineRecord, 8, 0, 0, 0}, {kArcCcwXYRecord, 10, 2, 8, 2}, {kLineRecord, 10, 10, 0, 0}}},
        {"CHFC ", {{kLineRecord, 0, 0, 0, 0}, {kLineRecord, 8, 0, 0, 0}, {kLineRecord, 10, 2, 0, 0}, {kLineRecord, 10, 10, 0, 0}}},
        {"", {{kLineRecord, 0, 0, 0, 0}, {kLineRecord, 10, 0, 0, 0}, {kLineRecord, 10, 10, 0, 0}}}, // L alone asks nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // The statement goes in front of G01 in the same block, and its own trailing blank
        // separates the two.
        runWhole(std::string("G01 X0 Y0 F500.\n") + c.statement + "G01 X10. L2\nG01 Y10.\nM30\n");
        EXPECT_EQ(pathPoints(), c.path);
        EXPECT_TRUE(allMessageCodes().empty());
    }
    // the program's first cutting move, after a rapid, rounds its corner too
    runWhole("G00 X0 Y0\nCHFR G01 X10. L2 F500.\nG01 Y10.\nM30\n");
    // The same path as the first case is expected, since a rapid is recorded with the line code
    // too.
    EXPECT_EQ(pathPoints(), cases[0].path);
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, WhenAskedAnArcNeedsBothAxisWordsOfItsPlane)
{
    struct Case {
        const char* plane;
        const char* refused; // an arc that lacks one plane word
        const char* accepted;
    };
    const Case cases[] = {
        {"G17", "G02 X10. R5.", "G02 X10. Y0. R5."},
        {"G18", "G02 Z-10. R5.", "G02 X10. Z-10. R10."},
        {"G19", "G02 Y10. R5.", "G02 Y10. Z0. R5."},
    };
    cncSelection().arcQueryOption = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        msgSwitches().noErrorQueue = true;
        // The move back to the origin gives the accepted arc the start its radius was chosen for,
        // whatever the refused block did.
        runWhole(std::string("G01 X0 Y0 Z0 F500.\n") + c.plane + "\n" + c.refused + "\nG01 X0 Y0 Z0\n" + c.accepted +
                 "\nM30\n");
        msgSwitches().noErrorQueue = false;
        EXPECT_EQ(timesReported(kMsgOspPlaneWordMissing), 1);
        size_t arcs = 0;
        // The record code divided by 100 is the motion kind, which covers arcs in all three planes
        // without naming each code.
        for (const MofRecord& r : mofRecordedMotions())
            arcs += motIsArcKind(static_cast<MotionRecordKind>(r.code / 100)) ? 1 : 0;
        EXPECT_EQ(arcs, 1u) << "the refused arc moves nothing";
    }
    cncSelection().arcQueryOption = false;
    // The G17 arc refused above now passes without the report, because the option is off again.
    runWhole("G01 X0 Y0 F500.\nG02 X10. R5.\nM30\n");
    EXPECT_EQ(timesReported(kMsgOspPlaneWordMissing), 0) << "not asked unless the definition says so";
}

namespace {
// Filled by captureLine while it is installed as the line writer, and cleared before each mode so
// the lines of one run do not count in the next.
std::vector<std::wstring> g_lines;
void captureLine(const std::wstring& line) { g_lines.push_back(line); }
} // namespace

// In the trace modes that rewrite the program, an assignment that became a word stays in its
// block's line as written; the word it became runs as a block of its own.
TEST_F(OspRun, ARewrittenProgramKeepsTheAssignmentsThatBecameWords)
{
    for (const int16_t mode : {3, 4}) {
        SCOPED_TRACE(mode);
        g_lines.clear();
        // The previous writer is kept and put back after the run, so output from later tests does
        // not end up in g_lines.
        const OutputLineWriter saved = ncSetOutputLineWriter(captureLine);
        engRunState().ncTraceLevel = mode;
        runWhole("TG=5 OG=3\nM30\n");
        engRunState().ncTraceLevel = 0;
        ncSetOutputLineWriter(saved);
        // The T word made from TG=5 and OG=3 must not show up as a line of its own.
        EXPECT_EQ(g_lines, (std::vector<std::wstring>{L"TG=5 OG=3", L"M30"}));
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

} // namespace

