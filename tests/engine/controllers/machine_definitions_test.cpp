// The machine definitions of machines/: each loads without a message, and a program written
// the way that controller's programmers write it runs from one start to its end with the end
// points worked out by hand.
#include <cmath>
#include <string>
#include <vector>

#include "controllers/siemens_state.h"
#include "core/run_state.h"
#include "engine/controllers/data_machine_run.h"
#include "gui_files.h"
#include "core/modal_state.h"
#include "plat_text.h"

namespace {

class MachineDefinition : public DataMachineRun {
protected:
    void load(const std::string& file)
    {
        msgRebuildFilteredList(0);
        const std::string path = std::string(TX_MACHINES_DIR) + "/" + file;
        ASSERT_EQ(guiFileOpenMch(std::wstring(path.begin(), path.end()).c_str()), 0);
        EXPECT_EQ(reported(), std::vector<long>{}) << file << " loads with a message";
    }
    // "text | detail" of every message of the list, oldest first.
    static std::vector<std::wstring> reportedTexts()
    {
        std::vector<std::wstring> out;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            out.push_back(std::wstring(n->msg.text) + L" | " + n->msg.detail);
        return out;
    }
    // One start: the program runs to its end or to the first stop an error makes.
    void runOnce(const std::string& program)
    {
        open(program);
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        contexec();
    }
};

constexpr long kMsgCutterCompCancelled = 9061;

// The X of every feed move down to the hole bottom at Z20: where the holes were drilled.
std::vector<double> holesAtZ20(const std::vector<std::vector<double>>& moves)
{
    std::vector<double> xs;
    for (const auto& m : moves)
        if (m[0] == static_cast<double>(kMotionTypeCutting) && std::fabs(m[3] - 20.0) < 1e-3)
            xs.push_back(m[1]);
    return xs;
}

TEST_F(MachineDefinition, SiemensReadsItsProgramsAsWritten)
{
    struct Case {
        const char* what;
        const char* program;
        std::vector<double> holes; // X of each hole; empty: the last end point below
        std::vector<double> end;
    };
    const Case cases[] = {
        {"an integer is mm", "%_N_PART_MPF\nG0 X10 Y20 Z30\nM30\n", {}, {10, 20, 30}},
        {"MCALL after G91: the holes as programmed",
         "G90 G17 G54\nG0 X0 Y0 Z50\nMCALL CYCLE81(40,30,2,20)\nG91 X10\nX10\nMCALL\nG90 G0 Z50\nM30\n",
         {10, 20}, {}},
        {"a REPEAT of an incremental row drills a row",
         "G0 X0 Y0 Z50\nMCALL CYCLE81(40,30,2,20)\nG91\nROW: X10\nREPEAT ROW P2\nMCALL\nG90\nM30\n",
         {10, 20, 30}, {}},
        {"a label beginning with O", "G0 X0 Y0 Z50\nGOTOF OUT\nG0 X99\nOUT:\nG0 X5\nM30\n", {}, {5, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("siemens.mch");
        runOnce(c.program);
        EXPECT_TRUE(engRunState().mainProgramEnded);
        EXPECT_EQ(reported(), std::vector<long>{});
        const auto all = moves();
        ASSERT_FALSE(all.empty());
        if (!c.holes.empty()) {
            const std::vector<double> holes = holesAtZ20(all);
            ASSERT_EQ(holes.size(), c.holes.size());
            for (size_t i = 0; i < holes.size(); ++i)
                EXPECT_NEAR(holes[i], c.holes[i], 1e-3);
        } else {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(all.back()[static_cast<size_t>(i + 1)], c.end[static_cast<size_t>(i)], 1e-3);
        }
    }
}

// Elements of the language the engine does not run are refused by name; the run stops there
// instead of going on from a point the program never meant.
TEST_F(MachineDefinition, SiemensRefusesWhatItDoesNotRunByName)
{
    const char* blocks[][2] = {
        {"CIP X20 Y10 I1=15 J1=5", "CIP"}, {"G1 X=IC(10)", "IC"},   {"G1 X=AC(10)", "AC"},
        {"FOR R1=1 TO 3", "FOR"},          {"LOOP", "LOOP"},        {"MIRROR X0", "MIRROR"},
        {"AMIRROR Y0", "AMIRROR"},         {"SCALE X2 Y2", "SCALE"}, {"ASCALE X2", "ASCALE"},
    };
    for (const auto& [block, name] : blocks) {
        SCOPED_TRACE(block);
        load("siemens.mch");
        runOnce(std::string("G0 X0 Y0 Z50\nG1 F100 X10\n") + block + "\nG1 X30\nM30\n");
        ASSERT_EQ(reported(), std::vector<long>{kMsgLanguageElementNotSupported});
        const std::wstring text = reportedTexts().front();
        EXPECT_NE(text.find(L"not supported"), std::wstring::npos) << platToUtf8(text);
        EXPECT_NE(text.find(platFromUtf8(std::string(name) + " is not supported")), std::wstring::npos);
        EXPECT_FALSE(engRunState().mainProgramEnded);
        EXPECT_NEAR(moves().back()[1], 10.0, 1e-9) << "the refused block and those after it make no move";
    }
}


// Straight moves as (motion type, X, Y, Z), the repeats of a point left out: a cycle's
// stop at a level it already stands on is no end point of its own.
std::vector<std::vector<double>> endPoints(const std::vector<std::vector<double>>& moves)
{
    std::vector<std::vector<double>> out;
    for (const auto& m : moves) {
        if (m[0] != static_cast<double>(kMotionTypeRapid) && m[0] != static_cast<double>(kMotionTypeCutting))
            continue;
        if (!out.empty() && std::fabs(out.back()[1] - m[1]) < 1e-9 && std::fabs(out.back()[2] - m[2]) < 1e-9 &&
            std::fabs(out.back()[3] - m[3]) < 1e-9)
            continue;
        out.push_back(m);
    }
    return out;
}

// A plate: G54, spindle and coolant, a feed move in G91, a G81 hole returning to the
// initial level (Z50), the end with M30 between tape marks.
constexpr const char* kMillProgram =
    "%\nO1000 (PLATE)\nG90 G21 G17 G40 G49 G80\nG54 G00 X10. Y20. Z50.\nS1000 M03\nM08\nG01 Z-2. F200.\n"
    "X30.\nG91 X10.\nG90 G00 Z50.\nG81 G98 X50. Y40. Z-5. R2. F100.\nG80\nM09\nM05\nM30\n%\n";
constexpr double R = kMotionTypeRapid, F = kMotionTypeCutting;
const std::vector<std::vector<double>> kMillPoints = {
    {R, 10, 20, 50}, {F, 10, 20, -2}, {F, 30, 20, -2}, {F, 40, 20, -2}, {R, 40, 20, 50},
    {R, 50, 40, 50}, {R, 50, 40, 2},  {F, 50, 40, -5}, {R, 50, 40, 2}, {R, 50, 40, 50}, // out through R
};
// A shaft: X is a diameter (the records hold its radius), G50 S clamps the spindle, G96/G97.
constexpr const char* kLatheProgram =
    "%\nO2000 (SHAFT)\nG21 G40 G99\nG50 S3000\nG96 S200 M03\nG00 X60. Z5.\nG01 Z-20. F0.2\nX80.\n"
    "G00 X100. Z50.\nG97 S1000\nM05\nM30\n%\n";
const std::vector<std::vector<double>> kLathePoints = {{R, 30, 0, 5}, {F, 30, 0, -20}, {F, 40, 0, -20}, {R, 50, 0, 50}};

TEST_F(MachineDefinition, EachDefinitionRunsAProgramOfItsDialectToItsEnd)
{
    const std::string fanuc7m = "%\nO1000 (PLATE)\nG90 G17 G40 G49\nG54 G00 X10. Y20. Z50.\nS1000 M03\nM08\n"
                                "G01 Z-2. F200.\nX30.\nG91 X10.\nG90 G00 Z50.\nM09\nM05\nM30\n%\n";
    const std::vector<std::vector<double>> fanuc7mPoints(kMillPoints.begin(), kMillPoints.begin() + 5);
    const std::string osp = "G15 H1\nG00 X10. Y20. Z50.\nS1000 M03\nM08\nG01 Z-2. F200\nX30.\nG00 Z50.\nM09\nM05\nM02\n";
    const std::vector<std::vector<double>> ospPoints = {{R, 10, 20, 50}, {F, 10, 20, -2}, {F, 30, 20, -2}, {R, 30, 20, 50}};
    const std::string ospLathe = "G00 X60. Z5.\nS500 M03\nG01 Z-20. F0.2\nX80.\nG00 X100. Z50.\nM05\nM02\n";
    const std::string heidenhain = "BEGIN PGM PLATE MM\nTOOL CALL 1 Z S3000\nL Z+50 FMAX\nL X+0 Y+0 FMAX\n"
                                   "L Z-2 F200\nL X+60\nRND R5\nL Y+30\nL Z+50 FMAX M30\nEND PGM PLATE MM\n";
    const std::vector<std::vector<double>> heidenhainPoints = {
        {R, 0, 0, 50}, {F, 0, 0, -2}, {F, 55, 0, -2}, {F, 60, 30, -2}, {R, 60, 30, 50}}; // the arc ends at (60, 5)
    const std::string siemens = "; PLATE\nN10 G90 G17 G54\nN20 T1 M6\nN30 S1000 M3\nN40 G0 X10 Y20 Z50\n"
                                "N50 G1 Z-2 F200\nN60 X30\nN70 G91 X10\nN80 G90 G0 Z50\nN90 M30\n";
    // the 520 names the program of M98 by E
    const std::string tosnuc520 = "%\nO1000 (PLATE)\nG90 G21 G17 G40 G49 G80\nG54 G00 X10. Y20. Z50.\nS1000 M03\nM08\n"
                                  "G01 Z-2. F200.\nX30.\nG91 X10.\nG90 G00 Z50.\nM98 E2000\nG80\nM09\nM05\nM30\n"
                                  "O2000\nG81 G98 X50. Y40. Z-5. R2. F100.\nM99\n%\n";
    struct Case {
        const char* file;
        std::string program;
        std::vector<std::vector<double>> points;
    };
    const Case cases[] = {
        {"fanuc_mill.mch", kMillProgram, kMillPoints},    {"fanuc_16m.mch", kMillProgram, kMillPoints},
        {"fanuc_0m.mch", kMillProgram, kMillPoints},      {"fanuc_cncex.mch", kMillProgram, kMillPoints},
        {"fanuc30i.mch", kMillProgram, kMillPoints},      {"fanuc15.mch", kMillProgram, kMillPoints},
        {"yasnac.mch", kMillProgram, kMillPoints},        {"asahi8450.mch", kMillProgram, kMillPoints},
        {"fanuc_7m.mch", fanuc7m, fanuc7mPoints},         {"meldas_m.mch", kMillProgram, kMillPoints},
        {"nedac.mch", kMillProgram, kMillPoints},         {"tosnuc_m.mch", kMillProgram, kMillPoints},
        {"fanuc_lathe.mch", kLatheProgram, kLathePoints}, {"fanuc_t.mch", kLatheProgram, kLathePoints},
        {"meldas_500l.mch", kLatheProgram, kLathePoints}, {"seicos_t.mch", kLatheProgram, kLathePoints},
        {"osp_m.mch", osp, ospPoints},                    {"osp_l.mch", ospLathe, kLathePoints},
        {"macturn.mch", ospLathe, kLathePoints},          {"heidenhain.mch", heidenhain, heidenhainPoints},
        {"siemens.mch", siemens, fanuc7mPoints},
        {"meldas_m2a.mch", kMillProgram, kMillPoints},    {"nedac_m.mch", kMillProgram, kMillPoints},
        {"tosnuc520.mch", tosnuc520, kMillPoints},       {"tosnuc600.mch", kMillProgram, kMillPoints},
        {"ospu100m.mch", osp, ospPoints},                 {"osp7000.mch", osp, ospPoints},
        {"osp5000l.mch", ospLathe, kLathePoints},         {"ospu100l.mch", ospLathe, kLathePoints},
        {"ospp200l.mch", ospLathe, kLathePoints},         {"multus.mch", ospLathe, kLathePoints},
        {"multus_l.mch", ospLathe, kLathePoints},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        load(c.file);
        runOnce(c.program);
        EXPECT_TRUE(engRunState().mainProgramEnded) << "one start runs it to its end";
        std::vector<long> errors;
        for (long code : reported())
            if (code < 0)
                errors.push_back(code);
        EXPECT_EQ(errors, std::vector<long>{});
        const std::vector<std::vector<double>> points = endPoints(moves());
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(points[i][k], c.points[i][k], 1e-3) << "move " << i + 1;
    }
}

// The tape mark, G10 L2 and G53 on the FANUC mill: the work offset is set by the program,
// and G53 Z0. goes to machine zero for its block (its record is in machine coordinates).
TEST_F(MachineDefinition, FanucMillSetsItsWorkOffsetAndMovesInMachineCoordinates)
{
    load("fanuc_mill.mch");
    runOnce("%\nO1000 (OFFSET)\nG90 G21 G17 G40 G80\nG10 L2 P1 X-100. Y-50. Z-200.\nG54 G00 X10. Y20. Z50.\n"
            "G01 X30. F200.\nG53 Z0.\nM30\n%\n");
    EXPECT_TRUE(engRunState().mainProgramEnded);
    EXPECT_EQ(reported(), std::vector<long>{kMsgCutterCompCancelled});
    const std::vector<std::vector<double>> expected = {{R, 10, 20, 50}, {F, 30, 20, 50}, {R, -70, -30, 0}};
    EXPECT_EQ(endPoints(moves()), expected);
    EXPECT_NEAR(ncModal().machinePos.x, -70.0, 1e-9);
    EXPECT_NEAR(ncModal().machinePos.y, -30.0, 1e-9);
    EXPECT_NEAR(ncModal().machinePos.z, 0.0, 1e-9);
}

// A code the definition does not list is an error with its text, and its block moves nothing.
TEST_F(MachineDefinition, AnUnlistedCodeIsAnErrorAndMakesNoMove)
{
    struct Case {
        const char* file;
        const char* program;
    };
    const Case cases[] = {
        {"fanuc_mill.mch", "G90 G00 X0 Y0 Z50.\nG123 X10.\nM30\n"},
        {"fanuc_mill.mch", "G90 G00 X0 Y0 Z50.\nM77\nM30\n"},
        {"fanuc_mill.mch", "G90 G00 X0 Y0 Z50.\nG07.5 X10.\nM30\n"},
        {"fanuc_mill.mch", "G90 G00 X0 Y0 Z50.\nG20\nM30\n"},
        {"siemens.mch", "G0 X0 Y0 Z50\nG1 X10 F100 M77\nM30\n"},
        {"heidenhain.mch", "BEGIN PGM P MM\nL X+0 Y+0 Z+50 FMAX\nL X+10 M77\nEND PGM P MM\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.program);
        load(c.file);
        runOnce(c.program);
        const std::vector<long> codes = reported();
        ASSERT_FALSE(codes.empty());
        EXPECT_LT(codes.front(), 0);
        EXPECT_EQ(std::wstring(msgList()->first->msg.text), L"The machine definition does not list this G or M code, or binds no function to this motion word.");
        const std::vector<std::vector<double>> expected = {{R, 0, 0, 50}};
        EXPECT_EQ(endPoints(moves()), expected);
    }
}

} // namespace
