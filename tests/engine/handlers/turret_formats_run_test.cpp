// Turret T words and the lathe offset keywords in programs run by the run driver on the
// turret lathe fixture (diameter X, ZX plane): tool and offset of each format, the status
// texts, the B angle of the ".B" formats, the nose-centre vector and diameter offsets.
#include <string>

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/tool_state.h"
#include "engine_status_codes.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "handlers/radius_comp.h"
#include "handlers/turret_formats.h"
#include "motion/mof_records.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgToolChangeCoolantOn = -6010;

class TurretRun : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        load("TURRET_Ttthh      T");
        ToolOffsetTable::set(3, TurningColumn::X, 2.0);
        ToolOffsetTable::set(3, TurningColumn::Z, -5.0);
        ToolOffsetTable::set(3, TurningColumn::NoseRadius, 0.4);
        ToolOffsetTable::set(3, TurningColumn::NoseDirection, 3.0);
    }
    static size_t countOf(int code)
    {
        const auto& r = mofRecordedMotions();
        return std::count_if(r.begin(), r.end(), [code](const MofRecord& m) { return m.code == code; });
    }
};

TEST_F(TurretRun, FormatsSplitToolAndOffset)
{
    struct Case {
        const char* binding;
        const char* before;
        const char* block;
        int32_t tool, offset;
        const wchar_t* status;
    };
    const Case cases[] = {
        {"TURRET_Ttthh      T", "", "T0203", 2, 3, L"P0003"},
        {"TURRET_Ttthh      T", "T0203\n", "T0003", 2, 3, L"P0003"}, // tool 0 keeps the tool
        {"TURRET_Ttthh      T", "T0203\n", "T0200", 2, 0, L"P0000"},
        {"TURRET_Tnntt00    T", "", "T0505", 5, 5, L"P005/R005"},
        {"TURRET_Tnntthh    T", "", "T0101", 1, 1, L"P001/R000"},
        {"TURRET_Ttthhnn    T", "", "T010203", 1, 2, L"P002/R003"},
        {"TURRET_Tth        T", "", "T23", 2, 3, L"P0003"},
        {"TURRET_Ttthhh_M6  T", "", "T012005", 12005, 5, L"P0005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        load(c.binding);
        runLastBlock(std::string("G00X20.Z5.\n") + c.before, c.block);
        EXPECT_EQ(ncToolState().currentToolNumber, c.tool);
        EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, c.offset);
        EXPECT_EQ(ncStatusInputs().lengthComp, c.status);
        EXPECT_GE(countOf(4010), 1u) << "the current position with the offset";
        EXPECT_TRUE(reported().empty());
    }
}

// Row 3: X 2.0 as a diameter, Z -5, nose radius 0.4 in direction 3.
TEST_F(TurretRun, OffsetRowGivesOffsetAndNoseCentre)
{
    struct Case {
        const char* plane;
        txpos noseCentre;
    };
    for (const Case& c : {Case{"G18", {-0.4, 0, -0.4}}, Case{"G17", {0, 0, 0}}}) {
        SCOPED_TRACE(c.plane);
        runLastBlock(std::string("G00X20.Z5.\n") + c.plane + "\n", "T0203");
        const TurretOffsets& t = ncTurretOffsets();
        EXPECT_DOUBLE_EQ(t.toolOffsetVector.x, 1.0) << "a diameter row is halved";
        EXPECT_DOUBLE_EQ(t.toolOffsetVector.z, -5.0);
        EXPECT_DOUBLE_EQ(t.noseCentreVector.x, c.noseCentre.x);
        EXPECT_DOUBLE_EQ(t.noseCentreVector.z, c.noseCentre.z);
        EXPECT_DOUBLE_EQ(ncModal().radiusCompRadius, 0.4);
        EXPECT_DOUBLE_EQ(ncModal().toolLengthCompValue.x, 1.0);
    }
}

// With TOOLEYE_FUNC the turning offset comes from the called tool's comment between its first
// two "$", not from the offset row (row 3 would give X 1.0, Z -5).
TEST_F(TurretRun, ToolEyeTakesTheOffsetFromTheToolComment)
{
    struct Case {
        const char* comment;
        const char* block;
        txpos offset;
    };
    const Case cases[] = {
        {"$X1.5 Z20.$", "T0203", {1.5, 0, 20.0}},
        {"rough $z 2 .5y3$ X9", "T0203", {0, 3.0, 2.5}}, // blanks skipped, nothing after the second "$"
        {"$X12345678", "T0203", {1234567.0, 0, 0}},     // at most seven characters
        {"$X-4 Z1$", "T0203", {0, 0, 1.0}},            // a sign ends the value
        {"no offset", "T0203", {0, 0, 0}},
        {"$X1.5$", "T0303", {0, 0, 0}}, // a tool the magazine does not hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        load("TURRET_Ttthh      T", "T6.2", "TOOLEYE_FUNC  ON\n");
        const std::string tools = std::string("T2 FLAT 10 50 5 3 ##") + c.comment + "\n";
        ASSERT_EQ(toolLoadTolFile(0, writeFile(tools, L"tol-").c_str(), 0), kToolOk);
        runLastBlock("G00X20.Z5.\n", c.block);
        const txpos& v = ncTurretOffsets().toolOffsetVector;
        EXPECT_DOUBLE_EQ(v.x, c.offset.x);
        EXPECT_DOUBLE_EQ(v.y, c.offset.y);
        EXPECT_DOUBLE_EQ(v.z, c.offset.z);
        EXPECT_DOUBLE_EQ(ncModal().toolLengthCompValue.z, c.offset.z) << "the offset is in force";
    }
}

TEST_F(TurretRun, BFormatsTurnTheTool)
{
    struct Case {
        const char* block;
        double angle;
    };
    load("TURRET_Ttthh.B    T");
    for (const Case& c : {Case{"T0101.1", 90.0}, Case{"T0101.11", 180.0}, Case{"T0101.2", 0.0}}) {
        SCOPED_TRACE(c.block);
        runLastBlock("G00X20.Z5.\n", c.block);
        EXPECT_EQ(ncToolState().currentToolNumber, 1);
        EXPECT_EQ(countOf(kMultiAxisRecord), 1u);
        EXPECT_DOUBLE_EQ(ncModal().programRotary.y, c.angle);
    }
}

// The block reader already refuses such a value; the tool and offset stay as they were.
TEST_F(TurretRun, ATValueBeyondAnyToolNumberChangesNothing)
{
    runLastBlock("G00X20.Z5.\nT0203\n#1=99999999999.\n", "T#1");
    EXPECT_EQ(reported().size(), 1u);
    EXPECT_EQ(ncToolState().currentToolNumber, 2);
    EXPECT_EQ(ncRadiusComp().radiusOffsetNumber, 3);
    EXPECT_TRUE(mofRecordedMotions().empty());
}

// Without a station the tool on the spindle is the station: 12005 then 12005005, and a
// third short word would pass any tool number.
TEST_F(TurretRun, ShortM6WordsCannotOverflowTheToolNumber)
{
    load("TURRET_Ttthhh_M6  T");
    runLastBlock("G00X20.Z5.\nT012005\nT005\n", "T005");
    EXPECT_EQ(reported(), std::vector<long>{-2004});
    EXPECT_EQ(ncToolState().currentToolNumber, 12005005);
}

TEST_F(TurretRun, CoolantOnIsReportedAndTheChangeGoesOn)
{
    runLastBlock("G00X20.Z5.\nM08\n", "T0203");
    EXPECT_EQ(reported(), std::vector<long>{kMsgToolChangeCoolantOn});
    EXPECT_EQ(ncToolState().currentToolNumber, 2);
}

// An offset the lathe cannot have fails its block (the engine's "operation failed"); a
// cancel with nothing in force does nothing.
TEST_F(TurretRun, LatheOffsetKeywords)
{
    struct Case {
        const char* before;
        const char* block;
        int32_t mode;
        size_t positionRecords; // kLineRecord
        size_t currentPositions;
        std::vector<long> reported;
    };
    const Case cases[] = {
        {"T0203\n", "G43.7", kLengthCompLathe, 1, 1, {}},
        {"T0200\n", "G43.7", kLengthCompLathe, 0, 0, {kEngOperationFailed}}, // offset 0: refused after the mode
        {"T0203\nG43.7\n", "G49", kLengthCancelled, 0, 1, {}},
        {"T0203\n", "G49", kLengthCancelled, 0, 0, {}}, // not in a compensation mode: nothing to cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + c.block);
        runLastBlock(std::string("G00X20.Z5.\n") + c.before, c.block);
        EXPECT_EQ(ncModal().lengthCompMode, c.mode);
        EXPECT_EQ(countOf(kLineRecord), c.positionRecords);
        EXPECT_EQ(countOf(4010), c.currentPositions);
        EXPECT_EQ(reported(), c.reported);
    }
}

// Off a lathe the keyword has no offset to apply: its block fails and nothing is put.
TEST_F(TurretRun, LatheOffsetOffALatheFails)
{
    loadWith({{"TURRET_Ttthh      T", "TURRET_Ttthh      T"}, {"LATHE       DIA\n", ""}});
    runLastBlock("G00X20.Z5.\nT0203\n", "G43.7");
    EXPECT_EQ(reported(), std::vector<long>{kEngOperationFailed});
    EXPECT_EQ(countOf(kLineRecord), 0u);
}

} // namespace
