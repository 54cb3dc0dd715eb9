// A program run by the run driver on the fixture machine with extra keyword bindings:
// treset_sw, then single blocks (blockexec) or the rest of the program (contexec).
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "motion/mof_records.h"

class ProgramRun : public EngineTest {
protected:
    // Loads the fixture definition with the C axis, the given lines added and lines replaced.
    void loadMachine(const std::string& bindings, std::vector<std::pair<std::string, std::string>> replaced = {})
    {
        replaced.emplace_back("J5.3K5.3", "J5.3K5.3C5.3");
        const std::string mch = fixtureDefinitionWith(replaced, "C_AXIS      C  4  +GC\n" + bindings);
        ASSERT_EQ(guiFileOpenMch(writeFile(mch, L"mch-").c_str()), 0);
    }
    void open(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
    }
    // Opens the program and runs it to its end (on over stops an error makes), with the
    // records and messages of the run alone, not those of the reset's search run.
    void runWhole(const std::string& program)
    {
        open(program);
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
    }
    static void step(int blocks = 1)
    {
        for (int i = 0; i < blocks; ++i)
            blockexec();
    }
    // Opens before + block, runs the blocks of before, then the block alone with the records
    // and messages of that block only; before ends each of its blocks with a newline.
    void runLastBlock(const std::string& before, const std::string& block)
    {
        open(before + block + "\nM30\n");
        step(static_cast<int>(std::count(before.begin(), before.end(), '\n')));
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        step();
    }
    // The records of the kind's code put since the records were last cleared.
    static std::vector<MofRecord> recordsWithCode(int code)
    {
        std::vector<MofRecord> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == code)
                out.push_back(r);
        return out;
    }
    static std::vector<long> reported() { return allMessageCodes(); }
    static long timesReported(long code)
    {
        const auto codes = reported();
        return std::count(codes.begin(), codes.end(), code);
    }
};
