// The check before a cutting move as a batch user meets it, through txshell: cutting with
// the coolant off, with the spindle stopped, with a turning insert set for the other spindle
// direction or at a zero feed is said once per run, and said again only after the switch
// that put it right; a tool change lets the next tool be told of the coolant and the feed.
// Milling on the example mill's definition, turning on the turning example's (also in the
// milling edition, and with no tool called, which holds the check to the work spindle), and
// milling on the turn-milling example's after M60.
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
constexpr const char* kZeroFeed = "The cutting move has zero feed.";

enum class Setup { kMill, kLathe, kLatheWithoutTool, kLatheInMillingEdition, kTurnMill };

struct Case {
    const char* name;
    Setup setup;
    const char* program; // blocks after the setup's tool call, before M30
    int coolantOff, spindleStopped, insertHand, zeroFeed; // how often each is said
    const char* firstTool = nullptr; // the tool file's T1 line in place of the example's
};

struct SetupFiles {
    const char* stem;
    const char* edition;
    bool bar;
    const char* toolCall; // the program's first block
};

SetupFiles filesOf(Setup setup)
{
    switch (setup) {
    case Setup::kMill: return {"/job", "-qor_%_", false, "T1 M06\n"};
    case Setup::kLathe: return {"/lathe_turn", "-dravik_%_", true, "T0101\n"};
    case Setup::kLatheWithoutTool: return {"/lathe_turn", "-dravik_%_", true, ""};
    case Setup::kLatheInMillingEdition: return {"/lathe_turn", "-qor_%_", true, "T0101\n"};
    case Setup::kTurnMill: return {"/turnmill", "-dravik_%_", true, "T0101\n"};
    }
    return {};
}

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
    const SetupFiles files = filesOf(c.setup);
    std::filesystem::copy_file(examples + files.stem + ".mch", platToUtf8(folder.file(L"d.mch")));
    std::filesystem::copy_file(examples + files.stem + ".tol", platToUtf8(folder.file(L"d.tol")));
    if (c.firstTool) {
        std::string tools = readBytes(folder.file(L"d.tol"));
        const size_t from = tools.find("\nT1 ") + 1, to = tools.find('\n', from);
        tools.replace(from, to - from, c.firstTool);
        writeBytes(folder.file(L"d.tol"), tools);
    }
    writeBytes(folder.file(L"d.nc"), std::string("O1\n") + files.toolCall + c.program + "M30\n");
    writeBytes(folder.file(L"d.txb"),
               std::string("LOADMACHINE d.mch\nLOADTOOLSET d.tol\n") +
                   (files.bar ? "LOADBARMATERIAL 60 100 0 0 -200\n" : "LOADBOXMATERIAL 100 80 30\n") +
                   "CUT d.nc\nEXIT\n");
    return runProgram(TXSHELL_PROGRAM, folder.path().string(), {files.edition, "-batchmode", "-batch", "d.txb"});
}

TEST(CutCheckBatch, CuttingWithoutCoolantOrSpindleIsSaidOncePerRunAndAgainAfterTheSwitch)
{
    // three facing passes 1 mm into the box's top, then the tool goes up
    const std::string passes = "G00 X-10. Y10. Z29.\nG01 X110. F1200.\nY20.\nX-10.\nG00 Z40.\n";
    // the same passes 1 mm lower with the feed the program gives them, none
    const std::string unfed = "G00 X-10. Y10. Z28.\nG01 X110.\nY20.\nX-10.\nG00 Z40.\n";
    const std::string started = "S3000 M03\nM08\n";
    // a face 1 mm off the bar's end and a turn along it
    const std::string turn = "G00 X64. Z-101.\nG01 X0. F0.2\nG00 Z-98.\nX50.\nG01 Z-161. F0.25\nX62.\nG00 Z5.\n";
    const std::string mill[] = {
        "S3000 M03\nM08\n" + passes,                              // as a programmer writes it
        passes + passes,                                          // neither, in every move
        "S3000 M03\n" + passes + "M05\n" + passes + "M03\nM05\n" + passes, // stopped twice
        "M08\n" + passes + "M09\n" + passes + "M08\nM09\n" + passes,       // off twice
        started + unfed + unfed,                                   // no F word at all, said once
        passes + "T1 M06\n" + passes,                              // the next tool is warned again
        started + unfed + "T1 M06\n" + started + unfed,            // of its zero feed too
    };
    const std::string lathe[] = {
        "G99 S800 M04\nM08\n" + turn, // the plain insert with the work turning its way
        "G99 S800 M03\nM08\n" + turn, // the other way
        "G99 S800\nM08\n" + turn,     // the work spindle stopped, its speed given
    };
    // after the facing M60 hands M03 to the end mill T4, which cuts a slot into the end face
    const std::string slot = "G00 X-20. Y-15.\nZ-95.\nG01 Z-106. F100.\nX20.\nG00 Z-95.\n";
    const std::string turnMill[] = {
        lathe[0] + "M05\nM60\nT0404\nG98 G17 S2000 M03\n" + slot, // the milling spindle started
        lathe[0] + "M05\nM60\nT0404\nG98 G17 S2000\n" + slot,     // not
    };
    const Case cases[] = {
        {"mill with spindle and coolant", Setup::kMill, mill[0].c_str(), 0, 0, 0, 0},
        {"mill without either", Setup::kMill, mill[1].c_str(), 1, 1, 0, 0},
        {"mill spindle stopped after a start", Setup::kMill, mill[2].c_str(), 1, 2, 0, 0},
        {"mill coolant off after it was on", Setup::kMill, mill[3].c_str(), 2, 1, 0, 0},
        {"mill without a feed", Setup::kMill, mill[4].c_str(), 0, 0, 0, 1},
        {"mill without either, a tool change between", Setup::kMill, mill[5].c_str(), 2, 1, 0, 0},
        {"mill without a feed, a tool change between", Setup::kMill, mill[6].c_str(), 0, 0, 0, 2},
        {"lathe insert with the spindle", Setup::kLathe, lathe[0].c_str(), 0, 0, 0, 0},
        {"lathe insert against the spindle", Setup::kLathe, lathe[1].c_str(), 0, 0, 1, 0},
        {"lathe work spindle stopped", Setup::kLathe, lathe[2].c_str(), 0, 1, 0, 0},
        {"lathe without a tool, the work turning", Setup::kLatheWithoutTool, lathe[0].c_str(), 0, 0, 0, 0},
        {"lathe without a tool, the work turning the other way", Setup::kLatheWithoutTool, lathe[1].c_str(), 0, 0, 0,
         0},
        {"lathe without a tool, the work spindle stopped", Setup::kLatheWithoutTool, lathe[2].c_str(), 0, 1, 0, 0},
        {"lathe in the milling edition", Setup::kLatheInMillingEdition, lathe[0].c_str(), 0, 0, 0, 0},
        {"lathe in the milling edition, spindle stopped", Setup::kLatheInMillingEdition, lathe[2].c_str(), 0, 1, 0,
         0},
        {"turn-mill end mill started", Setup::kTurnMill, turnMill[0].c_str(), 0, 0, 0, 0},
        {"turn-mill end mill not started", Setup::kTurnMill, turnMill[1].c_str(), 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramOutcome outcome = runCase(c);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(count(outcome.output, kCoolantOff), static_cast<size_t>(c.coolantOff)) << outcome.output;
        EXPECT_EQ(count(outcome.output, kSpindleStopped), static_cast<size_t>(c.spindleStopped)) << outcome.output;
        EXPECT_EQ(count(outcome.output, kInsertHand), static_cast<size_t>(c.insertHand)) << outcome.output;
        EXPECT_EQ(count(outcome.output, kZeroFeed), static_cast<size_t>(c.zeroFeed)) << outcome.output;
    }
}

// A left-hand insert is the right-hand one mirrored, as a negative setting angle mirrors it:
// LEFTBITE 5 and RIGHTBITE -5 are the same insert and are warned alike, and LEFTBITE -5 is
// the plain one again.
TEST(CutCheckBatch, AnInsertIsWarnedByTheSideItCutsWithWhicheverWayItsHandIsWritten)
{
    const std::string turn = "G00 X64. Z-101.\nG01 X0. F0.2\nG00 Z-98.\nX50.\nG01 Z-161. F0.25\nX62.\nG00 Z5.\n";
    const std::string ccw = "G99 S800 M04\nM08\n" + turn, cw = "G99 S800 M03\nM08\n" + turn;
    const auto tool = [](const char* angle, const char* hand) {
        return std::string("T1 ") + angle + " 1 " + hand + " OUTERCUT 2 95 25 20 20 16 5 Q 80 12.7 0.8";
    };
    const std::string lines[] = {tool("5", "RIGHTBITE"), tool("-5", "RIGHTBITE"), tool("5", "LEFTBITE"),
                                 tool("-5", "LEFTBITE")};
    const Case cases[] = {
        {"RIGHTBITE 5, work counter-clockwise", Setup::kLathe, ccw.c_str(), 0, 0, 0, 0, lines[0].c_str()},
        {"RIGHTBITE 5, work clockwise", Setup::kLathe, cw.c_str(), 0, 0, 1, 0, lines[0].c_str()},
        {"RIGHTBITE -5, work counter-clockwise", Setup::kLathe, ccw.c_str(), 0, 0, 1, 0, lines[1].c_str()},
        {"RIGHTBITE -5, work clockwise", Setup::kLathe, cw.c_str(), 0, 0, 0, 0, lines[1].c_str()},
        {"LEFTBITE 5, work counter-clockwise", Setup::kLathe, ccw.c_str(), 0, 0, 1, 0, lines[2].c_str()},
        {"LEFTBITE 5, work clockwise", Setup::kLathe, cw.c_str(), 0, 0, 0, 0, lines[2].c_str()},
        {"LEFTBITE -5, work counter-clockwise", Setup::kLathe, ccw.c_str(), 0, 0, 0, 0, lines[3].c_str()},
        {"LEFTBITE -5, work clockwise", Setup::kLathe, cw.c_str(), 0, 0, 1, 0, lines[3].c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramOutcome outcome = runCase(c);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(count(outcome.output, kInsertHand), static_cast<size_t>(c.insertHand)) << outcome.output;
    }
}

} // namespace
