// The check before a cutting move as a batch user meets it, through txshell: cutting with
// the coolant off, with the spindle stopped, or with a turning insert set for the other
// spindle direction is said once per run, and said again only after the switch that put it
// right. Milling on the example mill's definition, turning on the turning example's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plat_text.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

constexpr const char* kCoolantOff = "The tool cuts with the coolant off.";
constexpr const char* kSpindleStopped = "The tool cuts with the spindle stopped.";
constexpr const char* kInsertHand = "The turning insert is set for the other spindle direction.";

struct Case {
    const char* name;
    bool lathe;
    const char* program; // blocks after the tool call, before M30
    int coolantOff, spindleStopped, insertHand; // how often each is said
};

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

ProgramOutcome runCase(const Case& c)
{
    const TempFolder folder{"cutcheck-"}, runtime{"cutcheck-runtime-"}, data{"cutcheck-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const std::string examples = TX_EXAMPLES_DIR;
    const std::string stem = c.lathe ? "/lathe_turn" : "/job";
    std::filesystem::copy_file(examples + stem + ".mch", platToUtf8(folder.file(L"d.mch")));
    std::filesystem::copy_file(examples + stem + ".tol", platToUtf8(folder.file(L"d.tol")));
    writeBytes(folder.file(L"d.nc"), std::string("O1\n") + (c.lathe ? "T0101\n" : "T1 M06\n") + c.program + "M30\n");
    writeBytes(folder.file(L"d.txb"),
               std::string("LOADMACHINE d.mch\nLOADTOOLSET d.tol\n") +
                   (c.lathe ? "LOADBARMATERIAL 60 100 0 0 -200\n" : "LOADBOXMATERIAL 100 80 30\n") +
                   "CUT d.nc\nEXIT\n");
    return runProgram(TXSHELL_PROGRAM, folder.path().string(),
                      {c.lathe ? "-dravik_%_" : "-qor_%_", "-batchmode", "-batch", "d.txb"});
}

TEST(CutCheckBatch, CuttingWithoutCoolantOrSpindleIsSaidOncePerRunAndAgainAfterTheSwitch)
{
    // three facing passes 1 mm into the box's top, then the tool goes up
    const std::string passes = "G00 X-10. Y10. Z29.\nG01 X110. F1200.\nY20.\nX-10.\nG00 Z40.\n";
    // a face 1 mm off the bar's end and a turn along it
    const std::string turn = "G00 X64. Z-101.\nG01 X0. F0.2\nG00 Z-98.\nX50.\nG01 Z-161. F0.25\nX62.\nG00 Z5.\n";
    const std::string mill[] = {
        "S3000 M03\nM08\n" + passes,                              // as a programmer writes it
        passes + passes,                                          // neither, in every move
        "S3000 M03\n" + passes + "M05\n" + passes + "M03\nM05\n" + passes, // stopped twice
        "M08\n" + passes + "M09\n" + passes + "M08\nM09\n" + passes,       // off twice
    };
    const std::string lathe[] = {
        "G99 S800 M04\nM08\n" + turn, // the plain insert with the work turning its way
        "G99 S800 M03\nM08\n" + turn, // the other way
        "G99 S800\nM08\n" + turn,     // the work spindle stopped, its speed given
    };
    const Case cases[] = {
        {"mill with spindle and coolant", false, mill[0].c_str(), 0, 0, 0},
        {"mill without either", false, mill[1].c_str(), 1, 1, 0},
        {"mill spindle stopped after a start", false, mill[2].c_str(), 1, 2, 0},
        {"mill coolant off after it was on", false, mill[3].c_str(), 2, 1, 0},
        {"lathe insert with the spindle", true, lathe[0].c_str(), 0, 0, 0},
        {"lathe insert against the spindle", true, lathe[1].c_str(), 0, 0, 1},
        {"lathe work spindle stopped", true, lathe[2].c_str(), 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramOutcome outcome = runCase(c);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(count(outcome.output, kCoolantOff), static_cast<size_t>(c.coolantOff)) << outcome.output;
        EXPECT_EQ(count(outcome.output, kSpindleStopped), static_cast<size_t>(c.spindleStopped)) << outcome.output;
        EXPECT_EQ(count(outcome.output, kInsertHand), static_cast<size_t>(c.insertHand)) << outcome.output;
    }
}

} // namespace
