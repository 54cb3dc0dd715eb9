// OSP programs through the run driver on tests/data/osp_m.mch, with the MACRO line swapped
// for another OSP row when a test names one; the error queue stays on.
#pragma once
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controllers/osp_cnc.h"
#include "core/controller_select.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "motion/mof_records.h"
#include "session/run_driver.h"
#include "support/record_codes.h"

class OspRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        loadController("OSP_M");
    }
    // Reads the fixture definition with its MACRO line naming the controller, the first
    // occurrence of each replacement's text replaced and the extra lines appended.
    void loadController(const std::string& controller, const std::string& fixture = "osp_m.mch",
                        const std::vector<std::pair<std::string, std::string>>& replacements = {},
                        const std::string& extraLines = "")
    {
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/" + fixture, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string definition = bytes.str();
        const size_t at = definition.find("MACRO       ");
        ASSERT_NE(at, std::string::npos);
        definition.replace(at, definition.find('\n', at) - at, "MACRO       " + controller);
        for (const auto& [from, to] : replacements) {
            const size_t where = definition.find(from);
            ASSERT_NE(where, std::string::npos) << from;
            definition.replace(where, from.size(), to);
        }
        definition += extraLines;
        ASSERT_EQ(guiFileOpenMch(writeFile(definition, L"mch-").c_str()), 0);
        object_ = dynamic_cast<CNCOspBase*>(cncGetClassObject());
    }
    // Opens the program and runs it to its end with the records and messages of the run alone
    // (on over as many stops as errors make).
    void runWhole(const std::string& program, int stops = 4)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        for (int i = 0; i < stops && !engRunState().mainProgramEnded; ++i)
            contexec();
    }
    // The block that the statements, each offered as a block's statement (a line of its
    // own), insert after their block.
    static std::wstring insertedBy(const std::vector<std::wstring>& statements)
    {
        InsertedBlock inserted;
        StatementValue value;
        value.insertedBlock = &inserted;
        for (std::wstring text : statements) {
            text += L"\n";
            cncExecuteStatement(text.data(), &value, 0);
        }
        return inserted.ncInsertedBlockText;
    }
    // X of every cutting or rapid move record of the run.
    static std::vector<double> movesX()
    {
        std::vector<double> xs;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                xs.push_back(r.values[0]);
        return xs;
    }
    double variable(const wchar_t* name, int* kind = nullptr)
    {
        vardats v;
        std::wcsncpy(v.name, name, kVardatsNameChars - 1);
        cncReadVariable(&v, -1);
        if (kind)
            *kind = v.kind;
        return v.value;
    }
    static long timesReported(long code)
    {
        const std::vector<long> codes = allMessageCodes();
        return std::count(codes.begin(), codes.end(), code);
    }
    CNCOspBase* object_ = nullptr;
};
