// Hole-cycle programs run by the run driver on the fixture machine, with the cycle
// keywords the fixture lacks bound, and readers of the records a block put.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/mof_records.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"

// One put line record: its motion type, line kind and end point (rounded to 1e-6).
struct CycleMove {
    int type;
    int lineKind;
    double x, y, z;
    bool operator==(const CycleMove&) const = default;
};

inline double round6(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

// The line records put since the last clear.
inline std::vector<CycleMove> cycleMoves()
{
    std::vector<CycleMove> out;
    for (const MofRecord& r : mofRecordedMotions())
        if (motRecordKindOfCode(r.code) == MotionRecordKind::Line)
            out.push_back({r.header.motionType, r.lineKind, round6(r.values[0]), round6(r.values[1]),
                           round6(r.values[2])});
    return out;
}

// The end points of the zero-length marker records of the given motion type.
inline std::vector<CycleMove> markers(int type)
{
    std::vector<CycleMove> out;
    for (const CycleMove& m : cycleMoves())
        if (m.type == type)
            out.push_back(m);
    return out;
}

class HoleCycleRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // the cycles go before the return-mode keywords, whose handlers then run first; E
        // and five-digit L words are read
        loadMachine(extraBindings(), {{"MODAL_GROUP   9  G80", "MODAL_GROUP   9  G80 G73 G76"},
                                      {"L4F5.3", "L5E5.3F5.3"},
                                      {"MC_CYCLE80          G80", "MC_CYCLE73 G73\nMC_CYCLE76 G76\nMC_CYCLE80 G80"}});
    }
    virtual std::string extraBindings() const
    {
        return "MC_CYCLE83_RETURN_VAL  0.5\n"
               "MC_CYCLE73_RETURN_VAL  0.25\n"
               "MC_CYCLE_RETURN_TO_SPOINT   G198\n"
               "MC_CYCLE_RETURN_POINT       G199\n";
    }
    // Runs the set-up blocks, clears the records and runs the blocks under test.
    void run(const std::string& setup, const std::string& tested, int testedBlocks = 1)
    {
        int setupBlocks = 0;
        for (char ch : setup)
            setupBlocks += ch == '\n';
        open(setup + tested + "M30\n");
        step(setupBlocks);
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        step(testedBlocks);
    }
    static double programZ() { return ncModal().programPos.z; }
    // Loads the fixture's tool file and makes tool `number` of the given kind; null when
    // the file or the tool is missing.
    static tagToolList* loadToolOfKind(int32_t number, int32_t kind)
    {
        const std::wstring path = platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/milling_tools.tol");
        if (toolLoadTolFile(0, path.c_str(), 0) != kToolOk)
            return nullptr;
        tagToolList* tool = txlGetToolAttr(toolChannelRecord(0).magazine, number);
        if (tool)
            tool->kind = kind;
        return tool;
    }
};
