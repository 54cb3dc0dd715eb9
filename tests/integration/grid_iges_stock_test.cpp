// An IGES surface as the 3-axis grid's stock, through txshell: a horizontal plane is a block
// one pitch thick under it like a tilted plane is a block under its slope, a trimmed hole is
// left out of either, and a model seen from above only edge-on is refused in words.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

struct Entity {
    int type;
    std::string params; // comma-separated, without the type and the closing ';'
    const char* status;  // "00010000": used by another entity (a trimmed surface's base)
};

std::string padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

std::string numbered(const std::string& text, char section, int sequence)
{
    char tail[16];
    std::snprintf(tail, sizeof tail, "%c%7d\n", section, sequence);
    return padded(text, 72) + tail;
}

std::string columns8(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& f : fields)
        line += std::string(8 - f.size(), ' ') + f;
    return line;
}

// A file of the entities in order, each entity's directory pointer 2i + 1.
std::string igesFile(const std::vector<Entity>& entities)
{
    std::string directory, parameters;
    int dLine = 0, pLine = 0;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities[i];
        const std::string pointer = std::to_string(2 * i + 1);
        std::vector<std::string> lines{""};
        std::string text = std::to_string(e.type) + "," + e.params + ";";
        for (size_t from = 0; from < text.size();) {
            size_t to = text.find_first_of(",;", from) + 1;
            if (lines.back().size() + (to - from) > 64)
                lines.emplace_back();
            lines.back() += text.substr(from, to - from);
            from = to;
        }
        const std::string type = std::to_string(e.type), start = std::to_string(pLine + 1);
        directory += numbered(columns8({type, start, "0", "0", "0", "0", "0", "0", e.status}), 'D', ++dLine);
        directory += numbered(columns8({type, "0", "0", std::to_string(lines.size()), "0", "", "", "0", "0"}), 'D',
                              ++dLine);
        for (const std::string& l : lines) {
            char ref[16];
            std::snprintf(ref, sizeof ref, "%8s", pointer.c_str());
            parameters += numbered(padded(l, 64) + ref, 'P', ++pLine);
        }
    }
    char counts[40];
    std::snprintf(counts, sizeof counts, "S%7dG%7dD%7dP%7d", 1, 1, dLine, pLine);
    return numbered("plane", 'S', 1) + numbered("1H,,1H;,5Hplane;", 'G', 1) + directory + parameters +
           numbered(counts, 'T', 1);
}

// A bilinear surface over the unit square of (u, v) through four corners, given as
// "x,y,z" in the order (0,0), (1,0), (0,1), (1,1).
std::string bilinear(const std::string& corners)
{
    return "1,1,1,1,0,0,1,0,0,0,0,1,1,0,0,1,1,1,1,1,1," + corners + ",0,1,0,1";
}

// The surface trimmed by one inner loop: the circle about (0.5, 0.5) of radius 0.1 in (u, v),
// an ellipse of 10 x 8 mm on the 100 x 80 plane.
std::vector<Entity> withHole(const std::string& corners)
{
    return {{128, bilinear(corners), "00010000"},
            {100, "0,0.5,0.5,0.6,0.5,0.6,0.5", "00000000"},
            {142, "0,1,3,0,1", "00000000"},
            {144, "1,0,1,0,5", "00000000"}};
}

const char* const kFlat = "0,0,20,100,0,20,0,80,20,100,80,20";
const char* const kTilted = "0,0,20,100,0,20,0,80,21,100,80,21"; // rising 1 mm along Y
const double kPlane = 100.0 * 80, kHole = M_PI * 10 * 8;

struct Outcome {
    ProgramOutcome run;
    std::string log;
};

Outcome loadIges(const std::string& iges)
{
    const TempFolder folder{"gridiges-"}, runtime{"gridiges-runtime-"}, data{"gridiges-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch", "job.tol"});
    writeBytes(folder.file(L"model.igs"), iges);
    writeBytes(folder.file(L"i.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                      "LOADIGES model.igs\nPRINTVOLUME\nEXIT\n");
    Outcome out;
    out.run = runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "i.txb"});
    out.log = readBytes(folder.file(L"i.log"));
    return out;
}

double figureAfter(const std::string& log, const std::string& key)
{
    const size_t at = log.find(key);
    return at == std::string::npos ? -1 : std::stod(log.substr(at + key.size()));
}

TEST(GridIgesStock, APlaneIsABlockUnderItWhetherFlatOrTilted)
{
    struct Case {
        const char* name;
        std::vector<Entity> model;
        double volume; // by hand: the plan area times the mean thickness under the surface
        double height; // the block's height: one pitch (0.2) for the flat plane; the slope and 1 % below it
    };
    const std::vector<Case> cases{
        {"flat", {{128, bilinear(kFlat), "00000000"}}, kPlane * 0.2, 0.2},
        {"flat with a trimmed hole", withHole(kFlat), (kPlane - kHole) * 0.2, 0.2},
        {"tilted 1 mm with a trimmed hole", withHole(kTilted), (kPlane - kHole) * (0.01 + 0.5), 1.01},
        // 100.495 wide with its margins, 502.475 cells at the pitch: the cells round to 502 whole
        // ones of 0.2002, which is no pitch raised for the memory
        {"flat 99.5 x 80", {{128, bilinear("0,0,20,99.5,0,20,0,80,20,99.5,80,20"), "00000000"}}, 99.5 * 80 * 0.2,
         0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = loadIges(igesFile(c.model));
        EXPECT_EQ(out.run.status, 0) << out.run.output;
        EXPECT_EQ(out.run.output.find(": error"), std::string::npos) << out.run.output;
        // the grid's cells at the rim and the hole's edge make up under 1 %
        EXPECT_NEAR(figureAfter(out.log, "Stock volume "), c.volume, c.volume * 0.01) << out.log;
        const size_t size = out.log.find("Stock size ");
        ASSERT_NE(size, std::string::npos) << out.log;
        EXPECT_NEAR(figureAfter(out.log.substr(size), " Z"), c.height, 1e-3) << out.log;
    }
}

TEST(GridIgesStock, AModelSeenOnlyEdgeOnIsRefusedAndTheStockStays)
{
    const Outcome out = loadIges(igesFile({{128, bilinear("0,40,0,100,40,0,0,40,30,100,40,30"), "00000000"}}));
    EXPECT_EQ(out.run.status, 8) << out.run.output;
    EXPECT_NE(out.run.output.find("error -3909"), std::string::npos) << out.run.output;
    EXPECT_NE(out.run.output.find("no surface of the file faces up"), std::string::npos) << out.run.output;
    EXPECT_NEAR(figureAfter(out.log, "Stock volume "), 100.0 * 80 * 30, 1e-3) << out.log;
}

} // namespace
