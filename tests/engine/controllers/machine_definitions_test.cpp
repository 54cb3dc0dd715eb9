// The machine definitions of machines/: each loads without a message, and a program written
// the way that controller's programmers write it runs from one start to its end with the end
// points worked out by hand.
#include <cmath>
#include <string>
#include <vector>

#include "controllers/siemens_state.h"
#include "core/run_state.h"
#include "engine/controllers/data_machine_run.h"
#include "gui_files.h"
#include "core/modal_state.h"
#include "plat_text.h"

namespace {

class MachineDefinition : public DataMachineRun {
protected:
    void load(const std::string& file)
    {
        msgResetList(0);
        const std::string path = std::string(TX_MACHINES_DIR) + "/" + file;
        ASSERT_EQ(guiFileOpenMch(std::wstring(path.begin(), path.end()).c_str()), 0);
        EXPECT_EQ(reported(), std::vector<long>{}) << file << " loads with a message";
    }
    // "text | detail" of every message of the list, oldest first.
    static std::vector<std::wstring> reportedTexts()
    {
        std::vector<std::wstring> out;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            out.push_back(std::wstring(n->msg.text) + L" | " + n->msg.detail);
        return out;
    }
    // One start: the program runs to its end or to the first stop an error makes.
    void runOnce(const std::string& program)
    {
        open(program);
        mofClearRecordedMotions();
        msgResetList(0);
        contexec();
    }
};

// The X of every feed move down to the hole bottom at Z20: where the holes were drilled.
std::vector<double> holesAtZ20(const std::vector<std::vector<double>>& moves)
{
    std::vector<double> xs;
    for (const auto& m : moves)
        if (m[0] == kMotionTypeCutting && std::fabs(m[3] - 20.0) < 1e-3)
            xs.push_back(m[1]);
    return xs;
}

TEST_F(MachineDefinition, SiemensReadsItsProgramsAsWritten)
{
    struct Case {
        const char* what;
        const char* program;
        std::vector<double> holes; // X of each hole; empty: the last end point below
        std::vector<double> end;
    };
    const Case cases[] = {
        {"an integer is mm", "%_N_PART_MPF\nG0 X10 Y20 Z30\nM30\n", {}, {10, 20, 30}},
        {"MCALL after G91: the holes as programmed",
         "G90 G17 G54\nG0 X0 Y0 Z50\nMCALL CYCLE81(40,30,2,20)\nG91 X10\nX10\nMCALL\nG90 G0 Z50\nM30\n",
         {10, 20}, {}},
        {"a REPEAT of an incremental row drills a row",
         "G0 X0 Y0 Z50\nMCALL CYCLE81(40,30,2,20)\nG91\nROW: X10\nREPEAT ROW P2\nMCALL\nG90\nM30\n",
         {10, 20, 30}, {}},
        {"a label beginning with O", "G0 X0 Y0 Z50\nGOTOF OUT\nG0 X99\nOUT:\nG0 X5\nM30\n", {}, {5, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("siemens.mch");
        runOnce(c.program);
        EXPECT_TRUE(runState().mainProgramEnded);
        EXPECT_EQ(reported(), std::vector<long>{});
        const auto all = moves();
        ASSERT_FALSE(all.empty());
        if (!c.holes.empty()) {
            const std::vector<double> holes = holesAtZ20(all);
            ASSERT_EQ(holes.size(), c.holes.size());
            for (size_t i = 0; i < holes.size(); ++i)
                EXPECT_NEAR(holes[i], c.holes[i], 1e-3);
        } else {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(all.back()[static_cast<size_t>(i + 1)], c.end[static_cast<size_t>(i)], 1e-3);
        }
    }
}

// Elements of the language the engine does not run are refused by name; the run stops there
// instead of going on from a point the program never meant.
TEST_F(MachineDefinition, SiemensRefusesWhatItDoesNotRunByName)
{
    const char* blocks[][2] = {
        {"CIP X20 Y10 I1=15 J1=5", "CIP"}, {"G1 X=IC(10)", "IC"},   {"G1 X=AC(10)", "AC"},
        {"FOR R1=1 TO 3", "FOR"},          {"LOOP", "LOOP"},        {"MIRROR X0", "MIRROR"},
        {"AMIRROR Y0", "AMIRROR"},         {"SCALE X2 Y2", "SCALE"}, {"ASCALE X2", "ASCALE"},
    };
    for (const auto& [block, name] : blocks) {
        SCOPED_TRACE(block);
        load("siemens.mch");
        runOnce(std::string("G0 X0 Y0 Z50\nG1 F100 X10\n") + block + "\nG1 X30\nM30\n");
        ASSERT_EQ(reported(), std::vector<long>{kMsgSiemensNotSupported});
        const std::wstring text = reportedTexts().front();
        EXPECT_NE(text.find(L"not supported"), std::wstring::npos) << platToUtf8(text);
        EXPECT_NE(text.find(platFromUtf8(std::string(name) + " is not supported")), std::wstring::npos);
        EXPECT_FALSE(runState().mainProgramEnded);
        EXPECT_NEAR(moves().back()[1], 10.0, 1e-9) << "the refused block and those after it make no move";
    }
}

} // namespace
