// Every machine type as a user runs it through txshell: the tables (or the head) are
// positioned, then the D10 flat end mill plunges 8 deep where the type's frame puts the top
// of a 40 mm cube of stock that sits off every axis. The removed volume, worked out here from
// the tables' turns alone, shows whether the cut found the work where the frame has it; a
// wrong turn, order or side puts the plunge beside the cube or at another depth.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "sl_angle.h"
#include "support/batch_exit.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

using Vec = std::array<double, 3>;
constexpr double kRadius = 5, kDepth = 8;
// The cube of stock in work coordinates, its lower corner and its size.
constexpr Vec kCubeLow{10, 20, 5};
constexpr double kCube = 40;

struct Turn {
    int axis; // 0 A, 1 B, 2 C
    double degrees;
    Vec line{}; // the unit direction of an inclined table's line; none: X, Y or Z for A, B or C
};

// A table turned back by its angle: the right-handed turn by +angle about its line (A about
// X, B about Y, C about Z unless inclined), all tables about the machine origin.
Vec turned(const Turn& t, double degrees, const Vec& p)
{
    Vec n = t.line;
    if (n == Vec{})
        n[t.axis] = 1;
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const double along = n[0] * p[0] + n[1] * p[1] + n[2] * p[2];
    const Vec across{n[1] * p[2] - n[2] * p[1], n[2] * p[0] - n[0] * p[2], n[0] * p[1] - n[1] * p[0]};
    Vec q{};
    for (int i = 0; i < 3; ++i)
        q[i] = p[i] * c + across[i] * s + n[i] * along * (1 - c);
    return q;
}

enum class Rest { Upright, TurnedOverY, MirroredX };
enum class Tool { Vertical, Horizontal };

struct TypeCase {
    const char* type;
    std::vector<Turn> tables; // turned back in this order: the base table first
    Rest rest = Rest::Upright;
    Tool tool = Tool::Vertical;
    const char* head = nullptr; // the head's positioning and its return, for head types
};

// The work point of a machine point: the rest frame, then each table turned back.
Vec workOf(const TypeCase& k, Vec m)
{
    if (k.rest == Rest::TurnedOverY)
        m = {-m[0], m[1], -m[2]};
    else if (k.rest == Rest::MirroredX)
        m[0] = -m[0];
    for (const Turn& t : k.tables)
        m = turned(t, t.degrees, m);
    return m;
}

Vec machineOf(const TypeCase& k, Vec w)
{
    for (auto t = k.tables.rbegin(); t != k.tables.rend(); ++t)
        w = turned(*t, -t->degrees, w);
    if (k.rest == Rest::TurnedOverY)
        w = {-w[0], w[1], -w[2]};
    else if (k.rest == Rest::MirroredX)
        w[0] = -w[0];
    return w;
}

// The part of the vertical line at (x, y) inside the cube: [low, high], empty when low > high.
std::array<double, 2> cubeSpan(const TypeCase& k, double x, double y)
{
    const Vec base = workOf(k, {x, y, 0}), up0 = workOf(k, {x, y, 1});
    const Vec up{up0[0] - base[0], up0[1] - base[1], up0[2] - base[2]};
    double low = -1e9, high = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double a = kCubeLow[i], b = kCubeLow[i] + kCube;
        if (std::fabs(up[i]) < 1e-12) {
            if (base[i] < a || base[i] > b)
                return {1, 0};
            continue;
        }
        double t0 = (a - base[i]) / up[i], t1 = (b - base[i]) / up[i];
        if (t0 > t1)
            std::swap(t0, t1);
        low = std::max(low, t0);
        high = std::min(high, t1);
    }
    return {low, high};
}

struct Plunge {
    double x, y, above, bottom, volume;
};

// Where the plunge goes (over the image of the cube's centre, down to 8 below the top found
// there), and the volume it removes: for the upright tool the cube's material above the
// bottom over the tool's disc; a tool lying across the spindle (its 60 mm reaching past the
// cube's half width either way) sweeps a slot of half the cube's width.
Plunge plungeOf(const TypeCase& k)
{
    const Vec centre = machineOf(k, {kCubeLow[0] + kCube / 2, kCubeLow[1] + kCube / 2, kCubeLow[2] + kCube / 2});
    Plunge p{centre[0], centre[1], 0, 0, 0};
    const double top = cubeSpan(k, p.x, p.y)[1];
    p.bottom = top - kDepth;
    constexpr int n = 400;
    const double cell = 2 * kRadius / n;
    double highest = top;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double dx = -kRadius + (i + 0.5) * cell, dy = -kRadius + (j + 0.5) * cell;
            if (dx * dx + dy * dy > kRadius * kRadius)
                continue;
            const auto span = cubeSpan(k, p.x + dx, p.y + dy);
            highest = std::max(highest, span[1]);
            p.volume += std::max(0.0, span[1] - std::max(span[0], p.bottom)) * cell * cell;
        }
    p.above = highest + 2;
    if (k.tool == Tool::Horizontal)
        p.volume = kCube / 2 * (2 * kRadius * kDepth + kPi * kRadius * kRadius / 2);
    return p;
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    return text;
}

std::string programOf(const TypeCase& k, const Plunge& p)
{
    std::string words;
    for (const Turn& t : k.tables)
        words += std::string(" ") + "ABC"[t.axis] + number(t.degrees);
    std::string text = "O1\nG90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y0 Z150.\n";
    if (!words.empty())
        text += "G00" + words + "\n";
    if (k.head)
        text += k.head;
    text += "G00 X" + number(p.x) + " Y" + number(p.y) + "\nG00 Z" + number(p.above) + "\nG01 Z" + number(p.bottom) +
            " F300.\nG00 Z150.\nM30\n";
    return text;
}

// The example table machine with the type and all three rotary axes.
std::string definitionOf(const std::string& example, const char* type)
{
    std::string text = std::regex_replace(example, std::regex("MULTIAXIS[^\n]*"),
                                          std::string("MULTIAXIS   ") + type + " 0 0 0 1 1 1 0");
    return std::regex_replace(text, std::regex("C_AXIS +C +4 +\\+GC(\r?\n)B_AXIS +B +5 +\\+GB"),
                              "A_AXIS      A  4  +GA$1B_AXIS      B  5  +GB$1C_AXIS      C  6  +GC");
}

constexpr int kA = 0, kB = 1, kC = 2;
const Vec kInclinedB{0, std::cos(-43 * kPi / 180), std::sin(-43 * kPi / 180)};
constexpr const char* kHeadThere = "G00 A30. B30. C30.\nG00 A0 B0 C0\n";

const TypeCase kCases[] = {
    // heads: the stock stays where it was loaded
    {"INGERSOLL", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"GIMBLE", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_AonB", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_AonC", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_BonA", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_BonC", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_A", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_B", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    {"SPN_B90", {}, Rest::Upright, Tool::Horizontal, kHeadThere},
    {"IGNORE_ABC", {}, Rest::Upright, Tool::Vertical, kHeadThere},
    // one table
    {"TABLE_A", {{kA, 90}}},
    {"TABLE_B", {{kB, -90}}},
    {"TABLE_C", {{kC, 90}}},
    {"TABLE_C_InvZ", {{kC, 90}}, Rest::TurnedOverY},
    {"SPN_INDEX_TBL_A", {{kA, -90}}},
    {"SPN_INDEX_TBL_B", {{kB, 90}}},
    {"SPN_INDEX_TBL_C", {{kC, -90}}},
    {"SPN_INDEX_TBL_YonC", {{kC, 90}}},
    // a head over one table
    {"SPN_A_TBL_B", {{kB, 90}}},
    {"SPN_A_TBL_C", {{kC, 90}}},
    {"SPN_B_TBL_A", {{kA, 90}}},
    {"SPN_B_TBL_C", {{kC, 90}}},
    {"EX_SPN_B_TBL_C", {{kC, 90}}},
    {"SPN_B_M0L90_TBL_C", {{kC, 90}}},
    {"SPN_B90_TBL_C", {{kC, 90}}, Rest::Upright, Tool::Horizontal},
    {"TURRET_TBL_C", {{kC, 90}}},
    {"TURRET_Bp90_TBL_C", {{kC, 90}}},
    {"TURRET_Bm90_TBL_C", {{kC, 90}}, Rest::MirroredX},
    // two tables, the base one turned back first
    {"TABLE_AonB", {{kB, 90}, {kA, 90}}},
    {"TABLE_BonA", {{kA, 90}, {kB, 90}}},
    {"TABLE_ConA", {{kA, 90}, {kC, 90}}},
    {"TABLE_ConB", {{kB, 90}, {kC, 90}}},
    // the B table turns about a line inclined 43 degrees down from Y in the YZ plane
    {"TABLE_ConB43", {{kB, 30, kInclinedB}, {kC, 90}}},
    {"TABLE_AonC", {{kC, 90}, {kA, 90}}},
    {"TABLE_BonC", {{kC, 90}, {kB, 90}}},
    {"SPN_INDEX_TBL_INDEX", {{kC, 90}, {kB, -90}}},
    {"SPN_A90_TBL_AonC", {{kC, 90}, {kA, 90}}, Rest::Upright, Tool::Horizontal},
    {"SPN_A90_TBL_BonC", {{kC, 90}, {kB, 90}}, Rest::Upright, Tool::Horizontal},
    {"TGR_200", {{kC, 90}, {kB, 90}}, Rest::Upright, Tool::Horizontal},
    // three tables about one centre: C carries A, which carries B
    {"TABLE_ABC", {{kC, 50}, {kA, 30}, {kB, 40}}},
    {"SPN_UINDEX", {{kC, 50}, {kA, 30}, {kB, 40}}},
    {"SPN_UINDEX_BonC", {{kC, -120}, {kA, 20}, {kB, -35}}},
};

TEST(MachineTypesCut, APlungeAfterTheRotaryPositioningFindsTheWorkWhereTheFramePutsIt)
{
    static_assert(std::size(kCases) == 42, "every machine type");
    const TempFolder folder{"machine-types-"}, runtime{"machine-types-runtime-"}, data{"machine-types-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"five_axis_table.mch", "job.tol"});
    const std::string example = readBytes(folder.file(L"five_axis_table.mch"));
    writeBytes(folder.file(L"plunge.txb"), "LOADMACHINE type.mch\nLOADTOOLSET job.tol\n"
                                           "LOADBOXMATERIAL 40 40 40 10 20 5\nCUTVOLUME on\nCUT plunge.nc\nEXIT\n");
    for (const TypeCase& k : kCases) {
        SCOPED_TRACE(k.type);
        const Plunge p = plungeOf(k);
        writeBytes(folder.file(L"type.mch"), definitionOf(example, k.type));
        writeBytes(folder.file(L"plunge.nc"), programOf(k, p));
        std::remove(platToUtf8(folder.file(L"plunge.csv")).c_str());
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "plunge.txb"});
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        const std::vector<std::string> graph = csvLines(readBytes(folder.file(L"plunge.csv")));
        ASSERT_GE(graph.size(), 2u) << outcome.output;
        const double removed = csvNumberAt(graph.back(), 2); // the totals line
        // the tile stock's bars resolve a plunge across them by their pitch
        EXPECT_NEAR(removed, p.volume, 0.03 * p.volume + 1.0) << programOf(k, p);
    }
}

} // namespace

namespace {

// examples/table_abc.*: the universal-index table's plunge as the README tells it.
TEST(MachineTypesCut, TheUniversalIndexTableExampleCutsTheTurnedCube)
{
    const TempFolder folder{"table-abc-"}, runtime{"table-abc-runtime-"}, data{"table-abc-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"table_abc.mch", "table_abc.nc", "table_abc.txb", "job.tol"});
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "table_abc.txb", "-batchmanager",
                                               "report.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"report.txt")), "0,0,3\n");
    const TypeCase table{"TABLE_ABC", {{kC, 50}, {kA, 30}, {kB, 40}}};
    const Plunge p = plungeOf(table);
    // the program's words are the plunge's, to the least increment
    const std::string program = readBytes(folder.file(L"table_abc.nc"));
    EXPECT_NE(program.find("G00 X" + number(p.x) + " Y" + number(p.y) + "\r\n"), std::string::npos);
    EXPECT_NE(program.find("G01 Z" + number(p.bottom) + " F300.\r\n"), std::string::npos);
    const std::vector<std::string> graph = csvLines(readBytes(folder.file(L"table_abc.csv")));
    ASSERT_GE(graph.size(), 2u);
    EXPECT_NEAR(p.volume, 586.3, 0.05) << "the README's hand value";
    EXPECT_NEAR(csvNumberAt(graph.back(), 2), p.volume, 0.03 * p.volume);
}

} // namespace
