// Programs run end to end through the block parser over the FANUC-like fixture definition,
// with the argument letters A, B and C added and M98 taking the repeat count in front of a
// four-digit program number. A test may add definition lines and controller options, and
// may have the FANUC hook serve instead of the controller object.
#pragma once
#include <algorithm>

#include "engine/core/fixture_definition.h"
#include "engine/macro/macro_fixture.h"
#include "gui_files.h"
#include "macro/macro_call_args.h"
#include "macro/program_flow.h"
#include "ncdata/block_words.h"
#include "session/run_driver.h"

inline std::string callFixtureDefinition(const std::string& controllerOptions, const std::string& extraLines)
{
    std::string definition = fixtureDefinitionBytes();
    const auto insertAfter = [&definition](const std::string& key, const std::string& addition) {
        const size_t at = definition.find(key);
        if (at != std::string::npos)
            definition.insert(at + key.size(), addition);
    };
    insertAfter("ADDRESS     GM/", "A5.3B5.3C5.3");
    insertAfter("CALL_SUBPRO_M98     M98", " l4p4");
    insertAfter("MACRO       FANUC_CNC", controllerOptions);
    return definition + extraLines;
}

class MacroCallTest : public MacroTest {
protected:
    void SetUp() override
    {
        MacroTest::SetUp();
        cncSetClassFactory(cncFanucClassFactory);
        cncSelection().preferHook = preferHook();
        ASSERT_EQ(guiFileOpenMch(writeFile(callFixtureDefinition(controllerOptions(), extraDefinition())).c_str()), 0);
        cncFullReset();
        // Motion handlers that are not built yet report errors; they must not stop these runs.
        msgSwitches().noErrorQueue = true;
    }
    void TearDown() override
    {
        msgSwitches().noErrorQueue = false;
        cncSelection().preferHook = false;
        MacroTest::TearDown();
    }
    virtual bool preferHook() const { return false; }
    virtual std::string controllerOptions() const { return ""; }
    virtual std::string extraDefinition() const { return ""; }
    void run(const std::string& program)
    {
        loadProgram(program);
        cncFullReset();
        contexec();
    }
    double variable(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v.kind ? v.value : -1.0;
    }
    bool reported(long code)
    {
        const std::vector<long> codes = messageCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};
