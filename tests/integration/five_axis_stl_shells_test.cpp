// An STL of several closed shells as the 5-axis grid's stock, through txshell: shells that
// touch or overlap are their union, as one closed shell of the same solid is, never a stock
// with the lower shell cut short or hollowed out where the upper one meets it; and the walls
// under the overhang stand where they are, not half a cell out.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using Corner = std::array<double, 3>;
using Triangle = std::array<Corner, 3>;

void addBox(std::vector<Triangle>& out, Corner lo, Corner hi)
{
    const auto at = [&](int i) { return Corner{i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]}; };
    // outward faces, two triangles each, corners counter-clockwise seen from outside
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        out.push_back({at(f[0]), at(f[1]), at(f[2])});
        out.push_back({at(f[0]), at(f[2]), at(f[3])});
    }
}

// The T profile (x, z) extruded along y from 0 to 30: a stem 10..20 wide to z 20 under a cap
// 0..30 wide from z 20 to 25, one closed shell.
std::vector<Triangle> tPrism()
{
    const std::array<std::array<double, 2>, 8> p{{{10, 0}, {20, 0}, {20, 20}, {30, 20}, {30, 25}, {0, 25}, {0, 20}, {10, 20}}};
    const int caps[6][3] = {{0, 1, 2}, {0, 2, 7}, {5, 6, 7}, {5, 7, 2}, {5, 2, 3}, {5, 3, 4}};
    const auto c = [&](size_t i, double y) { return Corner{p[i][0], y, p[i][1]}; };
    std::vector<Triangle> out;
    for (const auto& t : caps) {
        out.push_back({c(t[0], 0), c(t[1], 0), c(t[2], 0)});
        out.push_back({c(t[0], 30), c(t[2], 30), c(t[1], 30)});
    }
    for (size_t i = 0; i < p.size(); ++i) {
        const size_t j = (i + 1) % p.size();
        out.push_back({c(i, 0), c(j, 30), c(j, 0)});
        out.push_back({c(i, 0), c(i, 30), c(j, 30)});
    }
    return out;
}

std::string stlText(const std::vector<Triangle>& triangles)
{
    std::string text = "solid shells\n";
    for (const Triangle& t : triangles) {
        text += " facet normal 0 0 0\n  outer loop\n";
        for (const Corner& c : t)
            text += "   vertex " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
        text += "  endloop\n endfacet\n";
    }
    return text + "endsolid shells\n";
}

double figureAfter(const std::string& log, const std::string& label)
{
    const size_t at = log.find(label);
    return at == std::string::npos ? -1 : std::atof(log.c_str() + at + label.size());
}

TEST(FiveAxisStlShells, ShellsThatTouchOrOverlapAreTheirUnion)
{
    const struct {
        const char* name;
        double stemTop; // the stem box's top; the cap sits on z 20; 0 for the one-shell T prism
        double handVolume;
    } cases[] = {
        {"one closed T prism", 0, 10500},
        {"stem touching the cap", 20, 10500},
        {"stem 1 mm into the cap", 21, 10500},
        {"stem 0.1 mm under the cap", 19.9, 10470},
        {"stem 5 mm under the cap", 15, 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"fiveshells-"}, runtime{"fiveshells-runtime-"}, data{"fiveshells-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch"});
        std::vector<Triangle> shells;
        if (c.stemTop == 0) {
            shells = tPrism();
        } else {
            addBox(shells, {10, 0, 0}, {20, 30, c.stemTop});
            addBox(shells, {0, 0, 20}, {30, 30, 25});
        }
        writeBytes(folder.file(L"t.stl"), stlText(shells));
        writeBytes(folder.file(L"b.txb"),
                   "LOADMACHINE job.mch\nLOADSTL t.stl\nPRINTVOLUME\nPRINTZ 15 15\nPRINTZ 10 15\nPRINTZ 5 15\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-kestal_%_", "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        const std::string log = readBytes(folder.file(L"b.log"));
        // each wall under the cap as far out as it is: half a cell (0.1 mm) of it would be 60 mm3
        EXPECT_NEAR(figureAfter(log, "Stock volume "), c.handVolume, 10) << log;
        for (const char* at : {"Z25.000 at X15.000 Y15.000", "Z25.000 at X10.000 Y15.000", "Z25.000 at X5.000 Y15.000"})
            EXPECT_NE(log.find(at), std::string::npos) << at << "\n" << log;
    }
}

} // namespace
