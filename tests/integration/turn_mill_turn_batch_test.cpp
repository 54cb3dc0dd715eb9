// Turning and milling in turn on the example's turning centre, as a user runs it through
// txshell: a bar D60 x 100 standing at Z-200..-100, faced and turned with the CNMG insert
// (nose 0.8), drilled with the D10 end mill off the axis in between. The stock's volume is
// checked against hand figures and the milled solid's STL against admesh's bounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plat_text.h"
#include "sl_angle.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

constexpr double kBarRadius = 30, kBarLength = 100, kHoleRadius = 5;
const double kBarVolume = kPi * kBarRadius * kBarRadius * kBarLength;

// The moves of the program, each ending clear of the stock with the spindle stopped.
std::string facing(const char* z, const char* xEnd)
{
    return std::string("T0101\nG99 S800 M04 M08\nG00 X64. Z") + z + "\nG01 X" + xEnd + " F0.2\nG00 Z-90.\nM05 M09\n";
}
std::string hole(const char* y)
{
    return std::string("M60\nT0404\nG98 G17 S2000 M03 M08\nG00 X0. Y") + y +
           "\nZ-95.\nG01 Z-105. F100.\nG00 Z-90.\nG00 X80. Y0.\nM05 M09\nM61\n";
}
const std::string kOuterTurn = "T0101\nG99 S800 M04 M08\nG00 X56. Z-99.\nG01 Z-130. F0.2\nG00 X64.\nZ-90.\nM05 M09\n";

// A hole 4 deep below Z-101, of which a facing to Z-102 leaves 3.
double holeVolume(double depth) { return kPi * kHoleRadius * kHoleRadius * depth; }
double faceVolume(double depth) { return kPi * kBarRadius * kBarRadius * depth; }
// The outer turn: D60 to D56 from the face at `top` down to Z-130.
double outerTurnVolume(double top) { return kPi * (kBarRadius * kBarRadius - 28.0 * 28.0) * (top + 130); }

class TurnMillTurn : public ::testing::Test {
protected:
    void SetUp() override { copyExampleFiles(folder_, {"turnmill.mch", "turnmill.tol"}); }

    // Runs the program; `solidAsStl` exports the milled solid rather than the turned profile.
    ProgramOutcome run(const std::string& program, bool solidAsStl) const
    {
        writeText(L"job.nc", "O3101\n" + program + "M30\n");
        writeText(L"job.txb", "LOADMACHINE turnmill.mch\nLOADTOOLSET turnmill.tol\nLOADBARMATERIAL 60 100 0 0 -200\n"
                              "CUT job.nc ic_asw_a_ job.wrk\nPRINTVOLUME\nEXIT\n");
        std::vector<std::string> args{"-dravik_%_", "-batchmode", "-batch", "job.txb", "-batchmanager", "report.txt",
                                      "-convstl", path(L"job.stl")};
        if (solidAsStl)
            args.insert(args.begin() + 1, "-vostrel");
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(), args);
    }
    std::string path(const wchar_t* name) const { return platToUtf8(folder_.file(name)); }
    void writeText(const wchar_t* name, const std::string& text) const
    {
        std::FILE* f = std::fopen(path(name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    // The last "Stock volume" the run's log printed; -1 without one.
    double printedVolume() const
    {
        const std::string log = readBytes(folder_.file(L"job.log"));
        const size_t at = log.rfind("Stock volume ");
        return at == std::string::npos ? -1 : std::strtod(log.c_str() + at + 13, nullptr);
    }
    // admesh's "Min Z" and "Max Z" of the exported STL.
    void stlHeight(double* minZ, double* maxZ) const
    {
        const std::string report = path(L"job.stl") + ".admesh";
        ASSERT_EQ(std::system(("admesh '" + path(L"job.stl") + "' > '" + report + "' 2>&1").c_str()), 0);
        const std::string text = readBytes(platFromUtf8(report));
        const size_t lo = text.find("Min Z = "), hi = text.find("Max Z = ");
        ASSERT_NE(lo, std::string::npos) << text;
        ASSERT_NE(hi, std::string::npos) << text;
        *minZ = std::strtod(text.c_str() + lo + 8, nullptr);
        *maxZ = std::strtod(text.c_str() + hi + 8, nullptr);
    }
    static bool haveAdmesh() { return std::system("command -v admesh > /dev/null 2>&1") == 0; }

    const TempFolder folder_{"turn-mill-turn-"}, runtime_{"turn-mill-turn-runtime-"}, data_{"turn-mill-turn-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

// A second facing after milling, to the centre or past it: the milled solid loses the faced
// layer (its top below Z-101.2, where the nose's arc stops at the axis) and stands where the
// bar stands; nothing is reported.
TEST_F(TurnMillTurn, ASecondFacingAfterMillingIsTakenOffTheSolid)
{
    if (!haveAdmesh())
        GTEST_SKIP() << "admesh is not on PATH";
    for (const char* end : {"0.", "-2."}) {
        SCOPED_TRACE(std::string("facing to X") + end);
        const ProgramOutcome outcome =
            run(facing("-101.", "0.") + hole("10.") + facing("-102.", end) + hole("-10."), true);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(readBytes(folder_.file(L"report.txt")), "0,0,3\n") << outcome.output;
        double minZ = 0, maxZ = 0;
        stlHeight(&minZ, &maxZ);
        EXPECT_NEAR(minZ, -200, 1e-3);
        EXPECT_LT(maxZ, -101.2);
        EXPECT_GT(maxZ, -102);
    }
}

// Turned again after that: the faced layer stays off the profile, and the volume is the bar's
// less both facings, both holes (3 deep below the second face) and the outer turn.
TEST_F(TurnMillTurn, TurningAfterAFacingToTheCentreKeepsItOff)
{
    const ProgramOutcome outcome =
        run(facing("-101.", "0.") + hole("10.") + facing("-102.", "0.") + hole("-10.") + kOuterTurn, false);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const double hand = kBarVolume - faceVolume(2) - 2 * holeVolume(3) - outerTurnVolume(-102);
    // the nose's fillets stay on the stock; a hole the second facing crossed counts its top twice
    EXPECT_NEAR(printedVolume(), hand, 100);
    if (!haveAdmesh())
        return;
    double minZ = 0, maxZ = 0;
    stlHeight(&minZ, &maxZ);
    EXPECT_LT(maxZ, -101.2);
}

// Milling before a later turning stays in the volume: the profile rebuilt from the milled
// solid cannot hold a hole off the axis.
TEST_F(TurnMillTurn, HolesMilledBeforeATurningStayInTheVolume)
{
    const ProgramOutcome outcome = run(facing("-101.", "0.") + hole("10.") + kOuterTurn + hole("-10."), false);
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const double hand = kBarVolume - faceVolume(1) - 2 * holeVolume(4) - outerTurnVolume(-101);
    EXPECT_NEAR(printedVolume(), hand, 100);
}

} // namespace
