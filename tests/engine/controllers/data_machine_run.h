// A program run by the run driver on a machine definition of tests/data, with lines of it
// replaced, and the variables the run left read through the controller.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/controller_select.h"
#include "core/macro_value_record.h"
#include "engine/handlers/program_run_fixture.h"
#include "support/record_codes.h"

class DataMachineRun : public ProgramRun {
protected:
    void loadDataMachine(const std::string& file, const std::vector<std::pair<std::string, std::string>>& replaced = {})
    {
        std::ifstream in(std::string(TX_TEST_DATA_DIR) + "/" + file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [from, to] : replaced) {
            const size_t at = bytes.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            bytes.replace(at, from.size(), to);
        }
        ASSERT_EQ(guiFileOpenMch(writeFile(bytes, L"mch-").c_str()), 0);
    }
    static double variable(long number, int* kind = nullptr)
    {
        vardats v;
        cncReadVariable(&v, number);
        if (kind)
            *kind = v.kind;
        return v.value;
    }
    static bool defined(long number)
    {
        int kind = 0;
        variable(number, &kind);
        return kind != 0;
    }
    // The straight moves put: motion type, X, Y and Z as recorded.
    static std::vector<std::vector<double>> moves()
    {
        std::vector<std::vector<double>> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord)
                out.push_back({static_cast<double>(r.header.motionType), r.values[0], r.values[1], r.values[2]});
        return out;
    }
};
