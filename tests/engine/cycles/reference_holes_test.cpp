// Hole positions and levels against a reference interpreter: the programs of
// tests/data/cycles/drill_programs.txt run by the run driver give, per hole, the same X, Y,
// R level, bottom and final level as rs274_holes.txt (written by rs274_holes.py from the
// reference interpreter's output) within 1e-6.
#include <fstream>
#include <map>
#include <sstream>

#include "engine/cycles/hole_cycle_fixture.h"

namespace {

struct Hole {
    double x, y, r, bottom, end;
};

std::string dataFile(const char* name) { return std::string(TX_TEST_DATA_DIR) + "/cycles/" + name; }

// Program name -> its blocks.
std::map<std::string, std::string> programs()
{
    std::map<std::string, std::string> out;
    std::ifstream in(dataFile("drill_programs.txt"));
    std::string line, name;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#')
            continue;
        if (line.empty())
            name.clear();
        else if (name.empty())
            name = line;
        else
            out[name] += line + "\n";
    }
    return out;
}

std::map<std::string, std::vector<Hole>> referenceHoles()
{
    std::map<std::string, std::vector<Hole>> out;
    std::ifstream in(dataFile("rs274_holes.txt"));
    std::string name;
    int number = 0;
    Hole h{};
    while (in >> name >> number >> h.x >> h.y >> h.r >> h.bottom >> h.end)
        out[name].push_back(h);
    return out;
}

// The holes of the records: each starts at a marker, its R level is the next move's, its
// bottom the deepest feed, its end the last level before the tool moves in the plane.
std::vector<Hole> holesOf(const std::vector<CycleMove>& moves)
{
    std::vector<Hole> out;
    bool open = false;
    double x = 0, y = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        const CycleMove& m = moves[i];
        const bool planeMove = std::fabs(m.x - x) > 1e-9 || std::fabs(m.y - y) > 1e-9;
        x = m.x, y = m.y;
        if (planeMove)
            open = false;
        if ((m.type >= 29 && m.type <= 37) || (m.type >= 41 && m.type <= 50)) {
            out.push_back({m.x, m.y, i + 1 < moves.size() ? moves[i + 1].z : m.z, m.z, m.z});
            open = true;
            continue;
        }
        if (!open)
            continue;
        if (m.type == kMotionTypeCutting)
            out.back().bottom = std::min(out.back().bottom, m.z);
        out.back().end = m.z;
    }
    return out;
}

TEST_F(HoleCycleRun, HolesAgreeWithTheReferenceInterpreter)
{
    const auto reference = referenceHoles();
    const auto blocks = programs();
    ASSERT_FALSE(reference.empty());
    for (const auto& [name, text] : blocks) {
        SCOPED_TRACE(name);
        open(text + "M30\n");
        mofClearRecordedMotions();
        step(static_cast<int>(std::count(text.begin(), text.end(), '\n')));
        const std::vector<Hole> ours = holesOf(cycleMoves());
        const auto found = reference.find(name);
        ASSERT_NE(found, reference.end());
        ASSERT_EQ(ours.size(), found->second.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            const Hole& a = ours[i];
            const Hole& b = found->second[i];
            EXPECT_NEAR(a.x, b.x, 1e-6) << "hole " << i + 1;
            EXPECT_NEAR(a.y, b.y, 1e-6) << "hole " << i + 1;
            EXPECT_NEAR(a.r, b.r, 1e-6) << "hole " << i + 1;
            EXPECT_NEAR(a.bottom, b.bottom, 1e-6) << "hole " << i + 1;
            EXPECT_NEAR(a.end, b.end, 1e-6) << "hole " << i + 1;
        }
        EXPECT_EQ(reported(), std::vector<long>{});
    }
}

} // namespace
