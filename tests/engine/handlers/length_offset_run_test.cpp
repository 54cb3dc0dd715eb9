// The H word's length offset in programs run by the run driver: where its value comes from
// (the tool file, or measured from the mounted tool), and how far it moves the machine
// axes on either control point of the tools.
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/length_comp.h"
#include "handlers/radius_comp.h"
#include "tools/channel_tools.h"
#include "tools/cut_tool_setup.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"

namespace {

// T1: tool 50 long in a holder 60 long; the file's H1 is far from that.
constexpr const char* kTools = "/1 STD_HOLDER 40 60\nT1 FLAT 10 50 20 1 /1\nH1 1000\n";
// A spindle head whose pivot lies 150 above the spindle nose.
constexpr const char* kPivot = "B_AXIS  B  5  +GB\nMULTIAXIS  SPN_B  0 0 0 0 0 0 0  pivotz=150\n";
constexpr const char* kLengthLine = "SET_CUTTER_LENGTH_OFFSET    H  set_length";

class LengthOffsetRun : public ProgramRun {
protected:
    void TearDown() override
    {
        toolSetOffsetGeometry(1, 0.0);
        ProgramRun::TearDown();
    }
};

TEST_F(LengthOffsetRun, TheHValueMovesTheAxesAndTheToolPostureKeepsTheTipOnTheProgram)
{
    struct Case {
        const char* lengthLine;
        const char* controlPoint;
        const char* hWord;
        const char* extraLines;
        double hValue;  // the length offset in force
        double tipZ;    // the tool tip below the control point, as motion records carry it
    };
    const Case cases[] = {
        // the file's value is replaced by tool + holder length
        {kLengthLine, "END_OF_TOOL", "H1", "", 110.0, 0.0},
        {kLengthLine, "MACHINE_ZEROPT", "H1", "", 110.0, -110.0},
        // and the head's pivot length is added with "+pivot"
        {"SET_CUTTER_LENGTH_OFFSET    H  set_length+pivot", "END_OF_TOOL", "H1", kPivot, 260.0, 0.0},
        {kLengthLine, "END_OF_TOOL", "H1", kPivot, 110.0, 0.0},
        // without the option the file's value stands, however far from the tool
        {"SET_CUTTER_LENGTH_OFFSET    H", "END_OF_TOOL", "H1", "", 1000.0, 0.0},
        {"SET_CUTTER_LENGTH_OFFSET    H", "MACHINE_ZEROPT", "H1", "", 1000.0, -110.0},
        // the H number is the tool's
        {"SET_CUTTER_LENGTH_OFFSET    H  set_tno", "MACHINE_ZEROPT", "H7", "", 1000.0, -110.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lengthLine) + " " + c.controlPoint);
        loadMachine(std::string("CTRL_POINT  ") + c.controlPoint + "\n" + c.extraLines, {{kLengthLine, c.lengthLine}});
        ASSERT_EQ(toolLoadTolFile(0, writeFile(kTools, L"tol-").c_str(), 0), kToolOk);
        open(std::string("G90G00X0Y0Z200.\nT1M06\nG43") + c.hWord + "\nG01Z10.F100\nM30\n");
        step(4);
        const ModalState& m = ncModal();
        EXPECT_EQ(ncLengthComp().lengthOffsetNumber, 1);
        EXPECT_DOUBLE_EQ(ncLengthComp().lengthOffsetValue, c.hValue);
        EXPECT_DOUBLE_EQ(toolOffsetGeometry(1), c.hValue);
        EXPECT_DOUBLE_EQ(m.programPos.z, 10.0);
        EXPECT_DOUBLE_EQ(m.machinePos.z, 10.0 + c.hValue) << "the axes carry the length offset";
        EXPECT_NEAR(toolPosture().toolTipOffset.z, c.tipZ, 1e-9);
        EXPECT_EQ(static_cast<size_t>(timesReported(kMsgToolChangeMill)), reported().size()) << "only the change note";
    }
}

// The wear entry G10 writes joins the geometry entry only where the definition asks for it
// ("ofs_m"); a D word bound to the length offset reads the radius table, geometry and wear.
TEST_F(LengthOffsetRun, TheWearEntryJoinsTheLengthWhereTheDefinitionAsks)
{
    struct Case {
        const char* lengthLine;
        const char* offsetWord;
        double length; // the length offset in force after G43
    };
    const Case cases[] = {
        {"SET_CUTTER_LENGTH_OFFSET    H", "H1", 120.0},
        {"SET_CUTTER_LENGTH_OFFSET    H  ofs_m", "H1", 116.0},
        {"SET_CUTTER_LENGTH_OFFSET    D", "D1", 30.0},
        {"SET_CUTTER_LENGTH_OFFSET    D  ofs_m", "D1", 29.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthLine);
        toolOffsetMemory() = OffsetMemory{};
        loadMachine("", {{kLengthLine, c.lengthLine}, {"SET_CUTTER_DIAMETER_OFFSET  D  set_radius", ""}});
        runWhole(std::string("G90G00X0Y0Z200.\nG10L10P1R120.\nG10L11P1R-4.\nG10L12P1R30.\nG10L13P1R-1.\nG43") +
                 c.offsetWord + "\nG01Z10.F100\nM30\n");
        EXPECT_DOUBLE_EQ(ncLengthComp().lengthOffsetValue, c.length);
        EXPECT_DOUBLE_EQ(ncModal().machinePos.z, 10.0 + c.length);
    }
    EXPECT_EQ(ncRadiusComp().dCodeModal, 1.0) << "the D word keeps its number as the D code";
}

} // namespace
