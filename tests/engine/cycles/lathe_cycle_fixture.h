// Lathe-cycle programs run by the run driver on the lathe fixture (tests/data/
// fanuc_lathe.mch: X programmed as a diameter, the cycles in their two-block forms), and
// readers of the moves a run put, with X as the program writes it (a diameter).
#pragma once
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"

// One put move: its motion type, the end's X as a diameter and Z; arcs carry their kind.
struct LatheMove {
    int type;
    double x, z;
    bool operator==(const LatheMove&) const = default;
};

inline void PrintTo(const LatheMove& m, std::ostream* os) { *os << "{" << m.type << ", " << m.x << ", " << m.z << "}"; }

inline double round4(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }

class LatheRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadLathe();
    }
    // The lathe fixture with each (old line, new line) pair replaced and lines appended.
    void loadLathe(const std::vector<std::pair<std::string, std::string>>& replaced = {},
                   const std::string& appended = {}, const std::string& fixture = "fanuc_lathe.mch")
    {
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/" + fixture, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [from, to] : replaced) {
            const size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            bytes.replace(at, from.size(), to);
        }
        ASSERT_EQ(guiFileOpenMch(writeFile(bytes + "\n" + appended, L"mch-").c_str()), 0);
    }
    // The straight and arc moves put since the last clear; arcs have type 1002 (clockwise
    // in ZX) or 1010 (counter-clockwise).
    static std::vector<LatheMove> moves()
    {
        std::vector<LatheMove> out;
        for (const MofRecord& r : mofRecordedMotions()) {
            const MotionRecordKind kind = motRecordKindOfCode(r.code);
            if (kind == MotionRecordKind::Line)
                out.push_back({r.header.motionType, round4(2 * r.values[0]), round4(r.values[2])});
            else if (kind == MotionRecordKind::ArcCwZX || kind == MotionRecordKind::ArcCcwZX)
                out.push_back({1000 + static_cast<int>(kind), round4(2 * r.values[1]), round4(r.values[0])});
        }
        return out;
    }
    static std::vector<LatheMove> movesOfType(int type)
    {
        std::vector<LatheMove> out;
        for (const LatheMove& m : moves())
            if (m.type == type)
                out.push_back(m);
        return out;
    }
    // Runs the whole program; its moves and messages alone.
    void runLathe(const std::string& program) { runWhole(program + "M30\n"); }
    static constexpr int kRapid = 5;
    static constexpr int kCut = 3;
};

// A file of the examples folder.
inline std::string exampleFilePath(const char* name)
{
    return std::string(TX_TEST_DATA_DIR) + "/../../examples/" + name;
}

// An example program of examples/ on its own machine definition, run to its end by the run
// driver; each message the run reports fails the test.
class ExampleMachineRun : public LatheRun {
protected:
    explicit ExampleMachineRun(const char* machine) : machine_(machine) {}
    void SetUp() override
    {
        ProgramRun::SetUp();
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(exampleFilePath(machine_)).c_str()), 0);
    }
    void runExampleToEnd(const char* program)
    {
        ASSERT_EQ(prgOpenProgram(platFromUtf8(exampleFilePath(program)).c_str()), 0);
        treset_sw(0);
        msgRebuildFilteredList(0);
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            ADD_FAILURE() << n->msg.code << " " << platToUtf8(n->msg.text) << " [" << platToUtf8(n->msg.detail) << "]";
    }

private:
    const char* machine_;
};
