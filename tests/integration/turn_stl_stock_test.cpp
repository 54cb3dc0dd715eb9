// A turn-mill job on a stock read from an STL file, as a user runs it through txshell: the
// turning centre of examples/turnmill.mch with milling on turning, a hexagonal bar as STL, a
// slot milled into its end face. The milled solid keeps the file's own faces, so its volume is admesh's figure for the
// file less the slot's; the turning profile is the bar's revolved envelope.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "txl_tcstock.h"

namespace {

// The bar: a hexagonal prism along Z, 30 from the axis to its corners, 100 long; placed with
// its end face at Z-100 like the example's bar.
constexpr double kCornerRadius = 30, kBarLength = 100;
constexpr int kSides = 6;

// With crossingBlock, a second closed shell in the same file: the block 4 x 4 x 6 from
// (1, -2) to (5, 2) across the bar's end face, so that the two shells cross each other there.
void writeHexagonalBar(const std::string& path, bool crossingBlock = false)
{
    std::ofstream out(path);
    out << "solid hexagon\n";
    auto corner = [](int i) {
        const double a = 2 * kPi * (i % kSides) / kSides;
        return std::pair<double, double>{kCornerRadius * std::cos(a), kCornerRadius * std::sin(a)};
    };
    auto triangle = [&out](double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                           double cz) {
        char text[400];
        std::snprintf(text, sizeof text,
                      " facet normal 0 0 0\n  outer loop\n   vertex %.9f %.9f %.9f\n   vertex %.9f %.9f %.9f\n"
                      "   vertex %.9f %.9f %.9f\n  endloop\n endfacet\n",
                      ax, ay, az, bx, by, bz, cx, cy, cz);
        out << text;
    };
    for (int i = 0; i < kSides; ++i) {
        const auto [ax, ay] = corner(i);
        const auto [bx, by] = corner(i + 1);
        triangle(ax, ay, 0, bx, by, 0, bx, by, kBarLength);
        triangle(ax, ay, 0, bx, by, kBarLength, ax, ay, kBarLength);
        triangle(0, 0, kBarLength, ax, ay, kBarLength, bx, by, kBarLength);
        triangle(0, 0, 0, bx, by, 0, ax, ay, 0);
    }
    if (crossingBlock) {
        const double x[2] = {1, 5}, y[2] = {-2, 2}, z[2] = {kBarLength - 3, kBarLength + 3};
        // the corners as bits x, y, z; each side as two outward triangles
        const auto at = [&](int i) { return std::array<double, 3>{x[i & 1], y[(i >> 1) & 1], z[i >> 2]}; };
        const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : sides)
            for (const auto& t : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
                const auto a = at(t[0]), b = at(t[1]), c = at(t[2]);
                triangle(a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]);
            }
    }
    out << "endsolid hexagon\n";
}

// Milling from the start: the D10 flat end mill plunges 5 deep at the axis and runs to X10.,
// a diameter: 5 along X.
const char* const kProgram = "O3200\nM60\nT0404\nG98 G17 S2000 M03 M08\nG00 X0. Y0.\nZ-95.\nG01 Z-105. F100.\nX10.\n"
                             "G00 Z-90.\nM61\nM30\n";
constexpr double kMillRadius = 5;
constexpr double kSlotVolume = 5 * (5 * 2 * kMillRadius + kPi * kMillRadius * kMillRadius);

class TurnMillStlStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        copyExampleFiles(folder_, {"turnmill.tol"});
        // the example's turning centre with milling on turning, so the stock is built for milling
        std::string machine = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/turnmill.mch"));
        const std::string on = "TURNMILL_ON         M60\n";
        ASSERT_NE(machine.find(on), std::string::npos);
        machine.insert(machine.find(on) + on.size(), "TURNMILL_ON         IN_MCTOOL\n");
        std::ofstream(path(L"turnmill.mch")) << machine;
        std::ofstream(path(L"slot.nc")) << kProgram;
        std::ofstream(path(L"job.txb")) << "LOADMACHINE turnmill.mch\nLOADTOOLSET turnmill.tol\n"
                                           "LOADSTL bar.stl 0 0 -200\nCUT slot.nc ic_asw_a_ milled.wrk\nEXIT\n";
    }
    std::string path(const wchar_t* name) const { return platToUtf8(folder_.file(name)); }
    ProgramOutcome run() const
    {
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                          {"-dravik_%_", "-batchmode", "-batch", "job.txb", "-batchmanager", "report.txt"});
    }

    const TempFolder folder_{"turn-stl-stock-"}, runtime_{"turn-stl-runtime-"}, data_{"turn-stl-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

TEST_F(TurnMillStlStock, TheMilledSolidKeepsTheFilesFacesAndItsVolume)
{
    if (std::system("command -v admesh > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not on PATH";
    writeHexagonalBar(path(L"bar.stl"));
    const double fileVolume = AdmeshVolume(path(L"bar.stl"));
    ASSERT_GT(fileVolume, 0);
    const ProgramOutcome outcome = run();
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder_.file(L"report.txt")), "0,0,3\n") << outcome.output;

    TXLtcstock* stock = txlCreateTCStock();
    ASSERT_GE(txlLoadTCStock(stock, folder_.file(L"milled.wrk").c_str()), 0);
    ASSERT_NE(stock->brep, nullptr);
    // the tool's solid has 36 sides: it removes up to 0.5 % less than the round tool
    const double milled = fileVolume - slVolumeBrep(stock->brep);
    EXPECT_NEAR(milled, kSlotVolume * (1 - 0.0025), kSlotVolume * 0.0025) << "solid " << slVolumeBrep(stock->brep);
    ASSERT_NE(stock->turnRvl, nullptr);
    EXPECT_NEAR(slVolumeRvl(stock->turnRvl), kPi * kCornerRadius * kCornerRadius * kBarLength, 1.0);
    txlDestroyTCStock(stock);
}

// A stock whose file holds two shells crossing each other where the tool plunges: the
// boolean cannot join the cut pieces into a closed solid. The run says so with the cause,
// counts it as an error and the plunge removes nothing.
TEST_F(TurnMillStlStock, ACutTheSolidCannotTakeIsReportedWithItsCause)
{
    writeHexagonalBar(path(L"bar.stl"), true);
    std::ofstream(path(L"job.txb")) << "LOADMACHINE turnmill.mch\nLOADTOOLSET turnmill.tol\nLOADSTL bar.stl 0 0 -200\n"
                                       "CUTVOLUME on\nCUT slot.nc ic_asw_a_ milled.wrk\nEXIT\n";
    const ProgramOutcome outcome = run();
    EXPECT_NE(outcome.output.find("slot.nc:7: error -7905: The cut cannot be subtracted from the stock, or the "
                                  "silhouette is too short: the cut pieces cannot be joined into a closed solid"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(readBytes(folder_.file(L"report.txt")).rfind("1,", 0), 0u) << readBytes(folder_.file(L"report.txt"));
    const std::string rows = readBytes(folder_.file(L"slot.csv"));
    EXPECT_NE(rows.find("1,T4,0.000,"), std::string::npos) << rows;
}

TEST_F(TurnMillStlStock, AnStlCutShortIsReportedAsAFileThatCannotBeRead)
{
    std::ofstream(path(L"bar.stl")) << "solid broken\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0\n";
    const ProgramOutcome outcome = run();
    EXPECT_NE(outcome.output.find("error -3909: The stock of a work cannot be built or its work file cannot be "
                                  "loaded. (The file cannot be read.)"),
              std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.output.find("An argument is missing"), std::string::npos) << outcome.output;
}

} // namespace
