// The 5-axis grid edition's clean-up of lone spans after an STL stock is rasterised, switched
// by the settings file's GridRemoveLoneSpans, through txshell: a 10 mm cube loses the 2 x 2
// columns at each corner, which two outward neighbours (past the grid) leave unsupported,
// and a spike thinner than a cell standing 5 mm on its top goes too.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using Corner = std::array<double, 3>;

// The closed box from lo to hi as twelve outward triangles of a text STL.
std::string boxFacets(const Corner& lo, const Corner& hi)
{
    const double x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    const std::array<std::array<Corner, 4>, 6> faces{{
        {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
        {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
        {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
        {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
        {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
    }};
    std::string text;
    for (const auto& f : faces)
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            text += "facet normal 0 0 0\nouter loop\n";
            for (int i : t)
                text += "vertex " + std::to_string(f[i][0]) + " " + std::to_string(f[i][1]) + " " +
                        std::to_string(f[i][2]) + "\n";
            text += "endloop\nendfacet\n";
        }
    return text;
}

double volumeOf(const std::string& log)
{
    const size_t at = log.find("Stock volume ");
    return at == std::string::npos ? -1.0 : std::strtod(log.c_str() + at + 13, nullptr);
}

// The stock's volume after LOADSTL of the facets, with the clean-up switched as given.
double stockVolume(const std::string& facets, bool cleanUp)
{
    const TempFolder folder{"lone-spans-"}, runtime{"lone-spans-runtime-"}, data{"lone-spans-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    std::filesystem::create_directories(data.path() / "txshell");
    writeBytes(platFromUtf8((data.path() / "txshell" / "txshell2025.xml").string()),
               std::string("<config><Common><GridRemoveLoneSpans>") + (cleanUp ? "1" : "0") +
                   "</GridRemoveLoneSpans></Common></config>");
    writeBytes(folder.file(L"part.stl"), "solid part\n" + facets + "endsolid part\n");
    writeBytes(folder.file(L"b.txb"), "LOADSTL part.stl\nPRINTVOLUME\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-kestal_%_", "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return volumeOf(readBytes(folder.file(L"b.log")));
}

TEST(LoneSpans, TheCleanUpDropsASpikeOneCellThickAndTheCornerColumns)
{
    const std::string cube = boxFacets({0, 0, 0}, {10, 10, 10});
    const std::string spiked = cube + boxFacets({4.95, 4.95, 10}, {5.05, 5.05, 15});
    const double cell = 0.2 * 0.2;
    // the cube's 51 x 51 columns of 10 mm, each the part of a square of one pitch about its
    // grid point that lies in the cube: 10 x 10 x 10
    EXPECT_NEAR(stockVolume(cube, false), 1000, 1e-3);
    const double cleaned = stockVolume(cube, true);
    // a corner's 2 x 2 columns are a quarter, two halves and a whole pitch square
    const double corners = 4 * (0.25 + 0.5 + 0.5 + 1) * cell * 10;
    EXPECT_NEAR(cleaned, 1000 - corners, 1e-3) << "2 x 2 columns go at each corner";
    EXPECT_GT(stockVolume(spiked, false), cleaned + corners + cell * 5 - 1e-3) << "the spike stands";
    // the spike goes, within one cell-millimetre of the column it stood on
    EXPECT_NEAR(stockVolume(spiked, true), cleaned, cell);
}

} // namespace
