// Programs run by the run driver on the turret lathe fixture (tests/data/fanuc_lathe.mch:
// diameter X, ZX plane) with its T binding replaced; the turning offsets are cleared after
// each test.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "tools/offset_memory.h"

class LatheRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        engState().turning = true;
    }
    void TearDown() override
    {
        toolOffsetMemory() = OffsetMemory{};
        engState().turning = false;
        ProgramRun::TearDown();
    }
    // The fixture with its T binding replaced, the T address format and further lines.
    void load(const std::string& binding, const std::string& tFormat = "T6.2", const std::string& appended = {})
    {
        loadWith({{"TURRET_Ttthh      T", binding}, {"T6.2", tFormat}}, appended);
    }
    // The fixture with the first occurrence of each (old text, new text) pair replaced and
    // further lines.
    void loadWith(const std::vector<std::pair<std::string, std::string>>& replaced, const std::string& appended = {})
    {
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/fanuc_lathe.mch", std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        for (const auto& [from, to] : replaced)
            bytes.replace(bytes.find(from), from.size(), to);
        ASSERT_EQ(guiFileOpenMch(writeFile(bytes + "\n" + appended, L"mch-").c_str()), 0);
    }
};
