// OSP system variables read and written by programs through the run driver, on the table
// controllers and on the classic ones.
#include <cwchar>
#include <string>
#include <vector>

#include "controllers/osp_cnc.h"
#include "core/tool_state.h"
#include "core/work_offset_state.h"
#include "gui_tools.h"
#include "engine/controllers/osp_run_fixture.h"

namespace {

struct VariableCase {
    const char* controller;
    const char* program; // assigns the value under test to VC1
    int kind;
    double value;
};

TEST_F(OspRun, SystemVariablesReadTheEngineValuesWithTheIndexRulesOfTheirTables)
{
    const VariableCase cases[] = {
        {"OSP_M", "VTOFH[5]=2.5\nVC1=VTOFH[5]\n", 1, 2.5},
        {"OSP_M", "VTOFD[7]=4.\nVC1=VTOFD[7]\n", 1, 4.0},
        {"OSP_M", "VC1=VTOFH[0]\n", 0, 0.0},
        {"OSP7000", "VC1=VTOFH[0]\n", 1, 0.0},
        {"OSP7000", "VTOFH[5]=2.5\nVC1=VTOFH[5]\n", 1, 2.5},
        {"OSP_M", "VC1=VTOFH[10001]\n", 0, 0.0},
        {"OSP_M", "VC1=VNTOL\n", 1, 0.0},
        {"OSP_M", "VC1=VZOFX[316]\n", 0, 0.0},
        {"OSP_M", "VZOFX[2]=12.5\nVC1=VZOFX[2]\n", 1, 12.5},
        {"OSP_M", "G01 X1. F100.\nVC1=VGCOD[1]\n", 1, 1.0},
        {"OSP7000", "G01 X1. F100.\nVC1=VGCOD[0]\n", 1, 1.0},
        {"OSP_M", "G00 X1.\nVC1=VGCOD[1]\n", 1, 254.0},
        {"OSP7000", "G00 X1.\nVC1=VGCOD[0]\n", 1, 254.0},
        {"OSP_M", "M03\nVC1=VMCOD[1]\n", 1, 3.0},
        {"OSP_M", "VC1=VATNT\n", 1, 0.0},
        {"OSP_M", "VC1=VPAI\n", 1, 3.141592653589793},
        {"OSP_M", "G01 X7. Y0. F100.\nVC1=VAPAX\n", 1, 7.0},
        {"OSP_M", "VSAPY=4.5\nVC1=VSAPY\n", 1, 4.5},
    };
    for (const VariableCase& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + ": " + c.program);
        loadController(c.controller);
        runWhole(std::string(c.program) + "M30\n");
        int kind = -1;
        EXPECT_EQ(variable(L"VC1", &kind), c.value);
        EXPECT_EQ(kind, c.kind);
        EXPECT_TRUE(allMessageCodes().empty()) << ::testing::PrintToString(allMessageCodes());
    }
}

// VATNT follows the index-head commands: the attachment mounted last, 0 after the cancel.
TEST_F(OspRun, TheLoadedAttachmentNumberIsTheLastOneMounted)
{
    loadController("OSP_M", "osp_m.mch", {}, "CHANGE_INDEXHEAD  M60  IDX0\nCHANGE_INDEXHEAD  M61  IDX1\nCANCEL_INDEXHEAD  M62\n");
    const std::string head = "IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n";
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 " + head + "IDX1 " + head, L"idx-").c_str()), 0);
    const std::pair<const char*, double> cases[] = {{"M61\n", 1.0}, {"M61\nM62\n", 0.0}};
    for (const auto& [blocks, number] : cases) {
        SCOPED_TRACE(blocks);
        runWhole(std::string("G90 G00 X0 Y0 Z0\n") + blocks + "VC1=VATNT\nM30\n");
        EXPECT_EQ(variable(L"VC1"), number);
    }
}

// The control drops a write it cannot store without a word: a read-only row, an element the
// row does not have, a common beyond the count, EMPTY.
TEST_F(OspRun, AWriteNoVariableCanStoreIsDroppedWithoutAMessage)
{
    for (const char* program : {"VGCOD[1]=5\n", "VPAI=3\n", "VTOFH[0]=1\n", "VZOFX[316]=1\n", "VC2001=1\n",
                                "EMPTY=3\n"}) {
        SCOPED_TRACE(program);
        msgSwitches().noErrorQueue = true;
        runWhole(std::string(program) + "M30\n");
        msgSwitches().noErrorQueue = false;
        EXPECT_TRUE(allMessageCodes().empty()) << ::testing::PrintToString(allMessageCodes());
    }
    EXPECT_EQ(variable(L"VPAI"), 3.141592653589793);
    int kind = 1;
    EXPECT_EQ(variable(L"VC2001", &kind), 0.0);
    EXPECT_EQ(kind, 0);
}

// A strict read (an address value, an assignment's right side, an IF) of a name nothing
// knows is reported with the name: the word would otherwise have no value and its move go
// nowhere unseen. Arguments (P and a letter) a call may leave out, and names that are
// known, read without a message.
TEST_F(OspRun, AStrictReadOfANameNothingKnowsIsReportedWithTheName)
{
    const struct {
        const char* program;
        bool reported;
    } cases[] = {
        {"G01 X=QQ Y0. F500.\n", true},
        {"VC1=QQ+1\n", true},
        {"IF [QQ EQ 1] NA1\nNA1\n", true},
        {"G01 X=PC Y0. F500.\n", false},
        {"QQ=2\nG01 X=QQ Y0. F500.\n", false},
        {"G01 X=VC7 Y0. F500.\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        runWhole(std::string(c.program) + "M30\n");
        std::vector<std::wstring> details;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (n->msg.code == kMsgNoSuchVariable)
                details.emplace_back(n->msg.detail);
        EXPECT_EQ(details, c.reported ? std::vector<std::wstring>{L"QQ"} : std::vector<std::wstring>{});
    }
}

TEST_F(OspRun, AWriteToABareWritableSystemVariableIsTaken)
{
    msgSwitches().noErrorQueue = true;
    runWhole("VALRM=5\nM30\n");
    msgSwitches().noErrorQueue = false;
    EXPECT_EQ(timesReported(kMsgMacroAlarm), 1) << "the alarm variable raises the alarm";
    EXPECT_EQ(timesReported(kMsgMacroWriteRefused), 0);
}

} // namespace

namespace {

TEST_F(OspRun, G15WithAnHWordSelectsTheWorkOffsetRowAndNoLengthOffset)
{
    struct Case {
        const char* selection;
        double row; // VACOD after the selection
        double x;   // machine X of a move to X0
    };
    const Case cases[] = {
        {"G15 H3", 3.0, 100.0},
        {"G15 H0", 0.0, 5.0},
        {"G15 H250", -1.0, 0.0},
        {"G15 H3.5", -1.0, 0.0},
        {"G54", -1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        runWhole(std::string("VZOFX[3]=100.\nVZOFX[0]=5.\nVTOFH[3]=40.\n") + c.selection +
                 "\nG01 X0. Y0. F100.\nVC1=VACOD\nVC2=VHCOD\nVC3=VAPAX\nM30\n");
        EXPECT_EQ(variable(L"VC1"), c.row);
        EXPECT_EQ(variable(L"VC2"), 0.0) << "the H word named a row, not a length offset";
        EXPECT_EQ(variable(L"VC3"), c.x);
        EXPECT_TRUE(allMessageCodes().empty());
    }
    wchar_t name[16] = {};
    std::wcsncpy(name, ncWorkOffsets().rows[200].name.data(), 15);
    EXPECT_STREQ(name, L"G15H200");
    EXPECT_EQ(ncWorkOffsets().rows[201].name[0], 0);
}

} // namespace

namespace {

TEST_F(OspRun, TheFixtureOffsetSelectsTheRowItsPWordWrote)
{
    loadController("OSP_M", "osp_m.mch", {{"ADDRESS     GM/", "ADDRESS     GM/B5.3"}},
                   "B_AXIS  B  6  +GB\nFIXTURE_OFFSET_OSP  G56  B\n");
    runWhole("VZOFX[1]=100.\nG56 H1 P2 B0.\nG01 X0. Y0. F100.\nVC1=VACOD\nVC2=VAPAX\nVC3=VZOFX[2]\nM30\n");
    EXPECT_EQ(variable(L"VC3"), 100.0);
    EXPECT_EQ(variable(L"VC1"), 2.0);
    EXPECT_EQ(variable(L"VC2"), 100.0);
    EXPECT_TRUE(allMessageCodes().empty());
}

} // namespace

namespace {

TEST_F(OspRun, HaAndDaApplyTheOffsetsOfTheCurrentToolAndDaAssignedIsAVariable)
{
    runWhole("T5 M06\nHA\nDA\nVC1=VHCOD\nVC2=VDCOD\nDA=7\nVC3=DA\nG01 X1. Y0. F100.\nM30\n");
    EXPECT_EQ(variable(L"VC1"), 5.0);
    EXPECT_EQ(variable(L"VC2"), 5.0);
    EXPECT_EQ(variable(L"VC3"), 7.0);
    EXPECT_EQ(movesX(), (std::vector<double>{1.0}));
    EXPECT_TRUE(allMessageCodes().empty());
}

TEST_F(OspRun, ADWordBesideDaSelectsItsOwnOffsetAndTheNextBlockStartsAfresh)
{
    // the block's own D word, written before DA or after it, is the offset the block selects
    for (const char* block : {"D3 DA", "DA D3"}) {
        SCOPED_TRACE(block);
        runWhole("T5 M06\n" + std::string(block) + "\nVC1=VDCOD\nDA\nVC2=VDCOD\nD2\nVC3=VDCOD\nM30\n");
        EXPECT_EQ(variable(L"VC1"), 3.0);
        EXPECT_EQ(variable(L"VC2"), 5.0);
        EXPECT_EQ(variable(L"VC3"), 2.0);
        EXPECT_TRUE(allMessageCodes().empty());
    }
}

} // namespace

namespace {

TEST_F(OspRun, OnTheSmtExtAdrMachineTgAndPnSelectTools)
{
    struct Case {
        const char* assignment;
        int32_t selected;
    };
    // the controller line names the machine, in any case
    for (const Case& c : {Case{"TG=12345", 234}, Case{"PN=1234", 34}}) {
        SCOPED_TRACE(c.assignment);
        loadController("OSP_M SMT_EXT_ADR");
        runWhole("T7 M06\n" + std::string(c.assignment) + "\nVC1=TG\nVC2=PN\nM30\n");
        EXPECT_EQ(ncToolState().nextToolNumber, c.selected);
        EXPECT_EQ(variable(L"VC1"), 7.0);
        EXPECT_EQ(variable(L"VC2"), 7.0);
        EXPECT_TRUE(allMessageCodes().empty());
    }
    loadController("OSP_M");
    runWhole("T7 M06\nTG=12345\nM30\n");
    EXPECT_NE(ncToolState().nextToolNumber, 234) << "elsewhere TG makes a T word";
}

} // namespace
