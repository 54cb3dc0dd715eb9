// An STL file as the stock of the 3-axis grid edition, through txshell: its facets are
// rasterised into the height grid, so a box read from STL is the grid LOADBOXMATERIAL builds
// for the same box, before the example job and after it. A load the grid memory cannot hold,
// a file's or a box's, leaves the stock that stood before it, or none.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using Corner = std::array<double, 3>;

// The 100 x 80 x 30 box of the example job as a text STL, its outward faces two triangles each.
std::string boxStl()
{
    const double x = 100, y = 80, z = 30;
    const std::array<std::array<Corner, 4>, 6> faces{{
        {{{0, 0, 0}, {0, y, 0}, {x, y, 0}, {x, 0, 0}}},
        {{{0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}}},
        {{{0, 0, 0}, {x, 0, 0}, {x, 0, z}, {0, 0, z}}},
        {{{0, y, 0}, {0, y, z}, {x, y, z}, {x, y, 0}}},
        {{{0, 0, 0}, {0, 0, z}, {0, y, z}, {0, y, 0}}},
        {{{x, 0, 0}, {x, y, 0}, {x, y, z}, {x, 0, z}}},
    }};
    std::string text = "solid box\n";
    auto vertex = [&text](const Corner& c) {
        text += "   vertex " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + "\n";
    };
    for (const auto& f : faces)
        for (const std::array<int, 3>& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            text += " facet normal 0 0 0\n  outer loop\n";
            for (int i : t)
                vertex(f[static_cast<size_t>(i)]);
            text += "  endloop\n endfacet\n";
        }
    return text + "endsolid box\n";
}

std::string volumesOf(const std::string& log)
{
    std::string lines;
    for (size_t at = log.find("Stock volume"); at != std::string::npos; at = log.find("Stock volume", at + 1))
        lines += log.substr(at, log.find_first_of("\r\n", at) - at) + "\n";
    return lines;
}

TEST(GridStlStock, ABoxReadFromStlIsTheGridOfTheSameBox)
{
    const TempFolder folder{"gridstl-"}, runtime{"gridstl-runtime-"}, data{"gridstl-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc"});
    writeBytes(folder.file(L"box.stl"), boxStl());
    const std::string cut = "PRINTVOLUME\nCUT job.nc\nPRINTVOLUME\n";
    writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADSTL box.stl\n" + cut +
                                          "LOADBOXMATERIAL 100 80 30\n" + cut + "EXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    // 100 x 80 x 30 before the cut, the box's own size; the job then removes the same cells
    // from either grid
    const std::string figures = "Stock volume 240000.000 mm3\nStock volume 223731.805 mm3\n";
    EXPECT_EQ(volumesOf(readBytes(folder.file(L"b.log"))), figures + figures) << outcome.output;
}

// With one megabyte the 5-axis grid cannot hold the 100 x 80 x 30 box, read from STL or given
// by its sizes: the load fails, and what is measured and cut afterwards is the stock from
// before the load, or there is none and the cut says so, never a stock nobody loaded nor a
// work record without its stock. A stock the memory holds only at a coarser pitch says which
// pitch.
TEST(GridStlStock, AStockTheGridMemoryCannotHoldLeavesTheStockBeforeIt)
{
    const std::string smallBox = "Stock volume 4000.000 mm3\nStock volume 4000.000 mm3\n";
    const struct {
        const char* name;
        const char* before;
        const char* load;
        bool namesTheFile;
        std::string figures;
        size_t noStock; // lines saying there is no stock to measure or to cut
    } cases[] = {
        {"STL, no stock before", "", "LOADSTL box.stl\n", true, "", 3},
        {"STL, a small box before", "LOADBOXMATERIAL 20 20 10\n", "LOADSTL box.stl\n", true, smallBox, 0},
        {"box, no stock before", "", "LOADBOXMATERIAL 100 80 30\n", false, "", 3},
        {"box, a small box before", "LOADBOXMATERIAL 20 20 10\n", "LOADBOXMATERIAL 100 80 30\n", false, smallBox, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"gridstl-"}, runtime{"gridstl-runtime-"}, data{"gridstl-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch", "job.tol", "job.nc"});
        writeBytes(folder.file(L"box.stl"), boxStl());
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\n" + std::string(c.before) + c.load +
                                              "PRINTVOLUME\nCUT job.nc\nPRINTVOLUME\nEXIT\n");
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                                  {"-kestal_%_", "-memsize", "1", "-batchmode", "-batch", "b.txb"});
        const std::string log = readBytes(folder.file(L"b.log"));
        EXPECT_NE(log.find("The grid memory is exhausted"), std::string::npos) << log;
        EXPECT_EQ(log.find("The work or shape file cannot be loaded") != std::string::npos, c.namesTheFile) << log;
        EXPECT_EQ(log.find("An engine operation failed"), std::string::npos) << log;
        EXPECT_EQ(volumesOf(log), c.figures) << log;
        size_t noStock = 0;
        for (const char* line : {"there is no stock to measure", "There is no stock to cut"})
            for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
                ++noStock;
        EXPECT_EQ(noStock, c.noStock) << log;
    }
}

// A pitch the grid could not take, raised for the memory or set from a small box, is a
// warning: the stock is built and the batch ends without errors.
TEST(GridStlStock, APitchTheGridCannotTakeIsAWarning)
{
    const struct {
        const char* name;
        const char* box;
        const char* memory; // -memsize, MB
        std::vector<std::string> said; // in the log
    } cases[] = {
        {"memory", "100 100 100", "1",
         {"warning : The grid pitch was raised above the one asked: 0.5633", "==> Grid pitch used: 0.5633"}},
        {"small box", "2 2 2", "64", {"warning : The grid pitch is that of a small box.", "==> pitch 0.0267"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"gridpitch-"}, runtime{"gridpitch-runtime-"}, data{"gridpitch-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch", "job.tol"});
        writeBytes(folder.file(L"b.txb"),
                   "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL " + std::string(c.box) + "\nEXIT\n");
        const ProgramOutcome run = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-kestal_%_", "-memsize", c.memory, "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string log = readBytes(folder.file(L"b.log"));
        for (const std::string& line : c.said)
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find("error"), std::string::npos) << log;
    }
}

} // namespace
