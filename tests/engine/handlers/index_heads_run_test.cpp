// Index heads and index tables in programs run by the run driver: a second-angle turn told
// in steps the short way round, whatever the size of the word; mounting and dismounting an
// attachment without a machine model; the index table records; the P check of high-speed
// machining blocks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/tool_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "gui_tools.h"
#include "handlers/index_heads.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_attach.h"
#include "motion/mof_records.h"
#include "support/record_codes.h"

namespace {

constexpr int kHeadRecord = 1416;
constexpr int kTableRecord = 1514;
constexpr int kAttachmentRecord = 5501;

class IndexHeadRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // C is the head's angle, not a machine axis
        const std::string bindings("C_AXIS_INDEXHEAD  C\nCHANGE_INDEXHEAD  M60  IDX0\nCHANGE_INDEXHEAD  M61  IDX1\nCANCEL_INDEXHEAD  M62\n"
                                   "INDEXHEAD  M63  30  45  T5\nINDEXTABLE_A  M64  90\nINDEXTABLE_B  M65  45\n"
                                   "INDEXTABLE_B_INCR  M66  10\nHISPEED_MACHINING  G05  P_CHECK\n"
                                   "ROTATE_INDEXHEAD_BC  M67  30  K\nINPUT_C_INDEXHEAD  M68  10\nB_AXIS_INDEXHEAD  B\n"
                                   "IGNORE_ADDRESS  Y\n");
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({{"J5.3K5.3", "J5.3K5.3B5.3C9.3"}}, bindings), L"mch-").c_str()), 0);
        // the channel's attachment list: one right-angle head, number 0
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
    }
    // The number of the attachment the channel's station carries, -1 none.
    static long stationAttachment()
    {
        const tagAttachList* a = toolChannelRecord(0).station.attachment;
        return a ? a->number : -1;
    }
    static std::vector<MofRecord> recordsOf(int code)
    {
        std::vector<MofRecord> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == code)
                out.push_back(r);
        return out;
    }
    // The second-angle change of each head record of the last block, one per position and
    // rapid pair.
    static std::vector<double> secondAngleSteps()
    {
        std::vector<double> out;
        const std::vector<MofRecord> records = recordsOf(kHeadRecord);
        for (size_t i = 0; i < records.size(); i += 2) {
            EXPECT_EQ(records[i].header.motionType, kMotionTypePosition);
            EXPECT_EQ(records[i + 1].header.motionType, kMotionTypeRapid);
            out.push_back(records[i].values[5]);
        }
        return out;
    }
    static std::vector<double> withLast(std::vector<double> v, double last)
    {
        v.push_back(last);
        return v;
    }
    static std::vector<double> steps(double from, double by, int n)
    {
        std::vector<double> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(from + i * by);
        return out;
    }
};

TEST_F(IndexHeadRun, SecondAngleTurnsInStepsTheShortWay)
{
    struct Case {
        const char* before;
        const char* block;
        // second angle minus the head's angle before the block; the last step is the word
        std::vector<double> steps;
        double headAngle;
    };
    const Case cases[] = {
        {"C350.\n", "C10.", steps(0, 1, 20), 370.0},   // unwound to 370
        {"", "C270.", withLast(steps(0, -1, 89), 270.0), 270.0}, // 270 forward is 90 back
        {"", "C180.", steps(0, 1, 180), 180.0},        // exactly half a turn goes forward
        {"", "C-100000000.", steps(0, 1, 80), 80.0}, // one fmod, not 277,778 additions
        {"", "C0.", {0.0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock(std::string("G90G00X0Y0Z0\nM60\n") + c.before, c.block);
        std::vector<double> got = secondAngleSteps();
        for (double& v : got)
            v = std::round(v * 1e9) / 1e9;
        EXPECT_EQ(got, c.steps);
        EXPECT_DOUBLE_EQ(ncIndexHeadState().headAngles.z, c.headAngle);
        EXPECT_EQ(ncModal().HeadMovedFlag, 1);
        EXPECT_TRUE(recordsOf(kLineRecord).empty()) << "the head's word is no move";
    }
}

TEST_F(IndexHeadRun, WithoutAHeadTheWordOnlySetsTheSlot)
{
    runLastBlock("G90G00X0Y0Z0\n", "C90.");
    EXPECT_TRUE(recordsOf(kHeadRecord).empty());
    EXPECT_DOUBLE_EQ(ncIndexHeadState().slots[0].current, 90.0);
    EXPECT_DOUBLE_EQ(ncIndexHeadState().headAngles.z, 0.0);
}

// The head words read their path's own multi-axis values: B's increment and direction, C's
// direction (the values after the structure's name: A, B, C increments, A, B, C directions).
TEST_F(IndexHeadRun, HeadWordsTakeTheirPathsIncrementAndDirection)
{
    const std::string bindings("C_AXIS_INDEXHEAD  C\nB_AXIS_INDEXHEAD  B\nCHANGE_INDEXHEAD  M60  IDX0\n"
                               "MULTIAXIS  IGNORE_ABC  0 0.5 0 0 -1 -1 0\n");
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({{"J5.3K5.3", "J5.3K5.3B5C9.3"}}, bindings), L"mch-").c_str()), 0);
    ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
    runLastBlock("G90G00X0Y0Z0\n", "B90");
    EXPECT_DOUBLE_EQ(ncIndexHeadState().slots[1].target, -45.0) << "90 increments of 0.5, turning the other way";
    runLastBlock("G90G00X0Y0Z0\n", "C30.");
    EXPECT_DOUBLE_EQ(ncIndexHeadState().slots[0].target, -30.0) << "C turns the other way";
}

TEST_F(IndexHeadRun, MountAndDismount)
{
    struct Case {
        const char* before;
        const char* block;
        double attachment;
        std::vector<long> messages;
        int mounted;
    };
    // each attachment record also mounts (or takes off) the station's attachment
    const Case cases[] = {
        {"", "M60", 0.0, {}, 0},
        {"", "M61", 1.0, {-1153}, -1}, // no such attachment: reported, the head still goes to 0
        {"M60\nC30.\n", "M62", -1.0, {}, -1},
        {"", "M62", -1.0, {}, -1},    // without a machine model: the record and the zero pair
        {"M08\n", "M60", 0.0, {-6012}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock(std::string("G90G00X0Y0Z0\n") + c.before, c.block);
        const std::vector<MofRecord> attachment = recordsOf(kAttachmentRecord);
        ASSERT_EQ(attachment.size(), 1u);
        EXPECT_EQ(attachment[0].values[0], c.attachment);
        const std::vector<MofRecord> head = recordsOf(kHeadRecord);
        ASSERT_EQ(head.size(), 2u);
        for (const MofRecord& r : head)
            EXPECT_EQ(std::vector<double>(r.values.begin() + 3, r.values.begin() + 9), std::vector<double>(6, 0.0));
        EXPECT_EQ(reported(), c.messages);
        EXPECT_EQ(ncIndexHeadState().mountedIndex, c.mounted);
        EXPECT_EQ(stationAttachment(), c.mounted);
        EXPECT_EQ(ncIndexHeadState().headAngles.z, 0.0);
    }
}

// The tool setting's mount pick of an attachment: the same change as the program's command,
// made between runs.
TEST_F(IndexHeadRun, AttachmentMountedByHandAsByItsCommand)
{
    runLastBlock("G90G00X0Y0Z0\n", "M62");
    struct Case {
        long number;
        std::vector<long> messages;
        int mounted;
    };
    const Case cases[] = {{0, {}, 0}, {1, {-1153}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        guiManuSetIdxhead(c.number);
        const std::vector<MofRecord> attachment = recordsOf(kAttachmentRecord);
        ASSERT_EQ(attachment.size(), 1u);
        EXPECT_EQ(attachment[0].values[0], static_cast<double>(c.number));
        EXPECT_EQ(reported(), c.messages);
        EXPECT_EQ(ncIndexHeadState().mountedIndex, c.mounted);
        EXPECT_EQ(stationAttachment(), c.mounted);
    }
}

// A T word that changes the tool takes the mounted head off first (in the editions that
// keep heads); an offset alone keeps it.
TEST_F(IndexHeadRun, ToolChangeByOffsetWordTakesTheHeadOff)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({{"J5.3K5.3", "J5.3K5.3B5.3C9.3"},
                                                              {"TOOL_NUMBER       T", "CHANGE_TOOL_OFFSET  T  tthh"}},
                                                             "CHANGE_INDEXHEAD  M60  IDX0\n"),
                                       L"mch-")
                                 .c_str()),
              0);
    const int32_t keptFlags = engState().ncEngineModeFlags;
    engState().ncEngineModeFlags = 2;
    for (const char* block : {"T0201", "T0002"}) {
        runLastBlock("G90G00X0Y0Z0\nM60\n", block);
        const bool changed = std::string(block) == "T0201";
        const std::vector<MofRecord> attachment = recordsOf(kAttachmentRecord);
        ASSERT_EQ(attachment.size(), changed ? 1u : 0u) << block;
        if (changed) {
            EXPECT_EQ(attachment[0].values[0], -1.0);
        }
        EXPECT_EQ(ncIndexHeadState().mountedIndex, changed ? -1 : 0) << block;
    }
    engState().ncEngineModeFlags = keptFlags;
}

// With the machine zero point as control point the compensation takes the mounted head's
// offset out of the path's tip vector: the right-angle head carries its tool point 100 out
// and 50 down and turns the 110 of tool and holder onto +X. Once per G value; never
// without a head or on a machine controlled at the tool's end.
TEST_F(IndexHeadRun, AutoCompensationTakesTheHeadsOffsetOutOfTheTipVector)
{
    struct Case {
        const char* controlPoint;
        const char* before;
        const char* block;
        size_t positionRecords;
        txpos tip;
    };
    const txpos withHead{210, 0, -50}, ownVector{110, 0, 0};
    const Case cases[] = {
        {"MACHINE_ZEROPT", "M60\nT1M06\n", "G170", 1, ownVector},
        {"MACHINE_ZEROPT", "M60\nT1M06\nG170\n", "G170", 0, ownVector}, // the same G value again
        {"MACHINE_ZEROPT", "M60\nT1M06\nG170\n", "G171", 1, ownVector},
        {"MACHINE_ZEROPT", "M60\nT1M06\n", "G172", 0, withHead},           // the cancel changes nothing
        {"MACHINE_ZEROPT", "M60\nM62\nT1M06\n", "G170", 0, {0, 0, -110}}, // no head
        {"END_OF_TOOL", "M60\nT1M06\n", "G170", 0, withHead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controlPoint) + " " + c.before + c.block);
        const std::string bindings = std::string("CTRL_POINT  ") + c.controlPoint +
                                     "\nCHANGE_INDEXHEAD  M60  IDX0\nCANCEL_INDEXHEAD  M62\nAUTOCOMP_INDEXHEAD  G170\n"
                                     "AUTOCOMP_INDEXHEAD  G171\nAUTOCOMPCANCEL_INDEXHEAD  G172\n";
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({}, bindings), L"mch-").c_str()), 0);
        ASSERT_EQ(guiLoadIdxFile(writeFile("IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n", L"idx-").c_str()), 0);
        ASSERT_EQ(toolLoadTolFile(0, writeFile("/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\n", L"tol-").c_str(), 0),
                  kToolOk);
        runLastBlock(std::string("G90G00X0Y0Z0\n") + c.before, c.block);
        EXPECT_EQ(recordsOf(4010).size(), c.positionRecords);
        const txpos tip = toolPosture().pathTipVector[0];
        EXPECT_NEAR(tip.x, c.tip.x, 1e-9);
        EXPECT_NEAR(tip.y, c.tip.y, 1e-9);
        EXPECT_NEAR(tip.z, c.tip.z, 1e-9);
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(IndexHeadRun, IndexHeadLoadsItsToolBeforeTurning)
{
    runLastBlock("G90G00X0Y0Z0\n", "M63");
    EXPECT_EQ(ncToolState().currentToolNumber, 5);
    const std::vector<MofRecord>& records = mofRecordedMotions();
    const auto station = std::find_if(records.begin(), records.end(), [](const MofRecord& r) { return r.code == kToolStationRecord; });
    const auto head = std::find_if(records.begin(), records.end(), [](const MofRecord& r) { return r.code == kHeadRecord; });
    ASSERT_NE(head, records.end());
    EXPECT_LT(station, head);
    EXPECT_EQ(head->values[4], 30.0);
    EXPECT_EQ(head->values[5], 45.0);
    EXPECT_EQ(ncIndexHeadState().headAngles.y, 30.0);
}

// The head's other commands turn it only while an attachment is mounted; each change is one
// record pair with the change of both angles.
TEST_F(IndexHeadRun, HeadCommandsNeedAMountedHead)
{
    struct Case {
        const char* before;
        const char* block;
        size_t records;
        double firstChange, secondChange;
        txpos angles;
    };
    const Case cases[] = {
        {"M60\n", "M67K45.", 2, 30, 45, {0, 30, 45}},
        {"", "M67K45.", 0, 0, 0, {0, 0, 0}},
        {"M60\nM67K45.\n", "M68", 2, 0, 10, {0, 30, 55}},
        {"M60\nC20.\n", "B45.", 2, 45, 0, {0, 45, 20}},
        {"", "B45.", 0, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + c.block);
        runLastBlock(std::string("G90G00X0Y0Z0\n") + c.before, c.block);
        const std::vector<MofRecord> head = recordsOf(kHeadRecord);
        ASSERT_EQ(head.size(), c.records);
        if (!head.empty()) {
            EXPECT_DOUBLE_EQ(head[0].values[4], c.firstChange);
            EXPECT_DOUBLE_EQ(head[0].values[5], c.secondChange);
        }
        const txpos& a = ncIndexHeadState().headAngles;
        EXPECT_EQ(std::vector<double>({a.x, a.y, a.z}), std::vector<double>({c.angles.x, c.angles.y, c.angles.z}));
        EXPECT_TRUE(recordsOf(kLineRecord).empty());
        EXPECT_TRUE(reported().empty());
    }
}

TEST_F(IndexHeadRun, IgnoredAddressLeavesTheBlock)
{
    runLastBlock("G90G00X0Y0Z0\n", "G00X5.Y7.");
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 5.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.y, 0.0) << "the Y word is dropped";
    EXPECT_TRUE(reported().empty());
}

// A table keyword names one angle: the other two go back to 0.
TEST_F(IndexHeadRun, IndexTableRecords)
{
    runLastBlock("M64\n", "M65");
    const std::vector<MofRecord> table = recordsOf(kTableRecord);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].header.motionType, kMotionTypeRapid);
    EXPECT_EQ(std::vector<double>(table[0].values.begin() + 3, table[0].values.begin() + 9),
              (std::vector<double>{-90.0, 45.0, 0.0, 90.0, 0.0, 0.0}));
    runLastBlock("M65\n", "M66");
    EXPECT_EQ(ncIndexHeadState().tableAngles.y, 55.0);
    EXPECT_EQ(ncIndexHeadState().tableAngles.x, 0.0);
}

TEST_F(IndexHeadRun, HighSpeedMachiningChecksItsPWord)
{
    struct Case {
        const char* block;
        std::vector<long> messages;
    };
    const Case cases[] = {{"G05", {-2530}}, {"G05P1.", {-2529}}, {"G05P10000", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G00X0Y0Z0\n", c.block);
        EXPECT_EQ(reported(), c.messages);
    }
}

} // namespace
