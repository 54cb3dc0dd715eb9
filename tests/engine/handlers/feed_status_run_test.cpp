// The feed status texts a run writes: the F word with its zeros kept (the same text for a
// feed written again), a one-digit feed as the
// digit and the table's feed, the feed mode's code and the feed address a mode change
// keeps, on the turret lathe fixture.
#include <string>

#include "core/modal_state.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "handlers/nc_handlers.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"

namespace {

class FeedStatus : public LatheRun {};

TEST_F(FeedStatus, FeedAndModeTexts)
{
    load("TURRET_Ttthh      T", "T6.2", "F3  1250.\n");
    struct Case {
        const char* before;
        const char* block;
        const wchar_t* feed;
        const wchar_t* mode;
    };
    const Case cases[] = {
        {"G98\n", "G01X10.Z5.F100.", L"F100.0000", L"G98"},
        {"G99\nS500M03\n", "G01X10.Z5.F0.25", L"F0.2500", L"G99"},
        {"G98\n", "G01X10.Z5.F3", L"F3/1250.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F2", L"F2.0000", L"G98"},
        // a feed shown before, after others, and more feeds than the texts kept
        {"G98\n", "G01X10.Z5.F100.", L"F100.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F0.", L"F0.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F-0.", L"F-0.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F300.", L"F300.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F400.", L"F400.0000", L"G98"},
        {"G98\n", "G01X10.Z5.F100.", L"F100.0000", L"G98"},
    };
    for (const Case& c : cases) {
        runLastBlock(std::string("G00X20.Z10.\n") + c.before, c.block);
        EXPECT_EQ(ncStatusInputs().feed, c.feed) << c.block;
        EXPECT_EQ(ncStatusInputs().feedMode, c.mode) << c.block;
    }
}

// On a machine whose feed address is E, a feed mode change (which reads the block's feed
// again) leaves the address alone: the feeds after it are still read from E.
TEST_F(FeedStatus, AnotherFeedAddressOutlivesAFeedModeChange)
{
    loadWith({{"FEEDRATE          F", "FEEDRATE          E"}});
    runLastBlock("G98\nG00X20.Z10.\nG01X10.E100.\nG98\n", "G01X12.E200.");
    EXPECT_DOUBLE_EQ(ncModal().feedModal, 200.0);
    EXPECT_EQ(ncStatusInputs().feed, L"E200.0000");

    // called without its address, the feed handler reads E too
    BlockWord& e = ncBlockWords().at(L'E');
    e.present = e.hasPoint = 1;
    e.value = 300.0;
    kwFeedrate(ncCurrentBlockWords(), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(ncModal().feedModal, 300.0);
}

} // namespace

#include "engine/handlers/program_run_fixture.h"

namespace {

// The items of the status panel after a program's blocks: each shows what its block put into
// force (tool, move mode, spindle, length and radius compensation, coolant, plane, the work
// offset's name).
class StatusItemsRun : public ProgramRun {};

TEST_F(StatusItemsRun, TheItemsShowWhatTheProgramPutIntoForce)
{
    loadMachine("");
    // the plane is XY from the start: G17 then changes nothing, G18 and G17 show
    open("G90G17G54\nT1M06\nS1200M03\nM08\nG43H1Z50.\nG18\nG17\nG01X10.F200.\nG41D1X20.\nM30\n");
    step(9);
    struct Case {
        int32_t item;
        const wchar_t* text;
    };
    const Case cases[] = {{kStatTool, L"T1"},          {kStatMoveMode, L"G1"},           {kStatSpindle, L"M3/S1200"},
                          {kStatLengthComp, L"G43/H1/"}, {kStatDiaComp, L"G41"},           {kStatCoolant, L"M8"},
                          {kStatPlane, L"G17"},          {kStatWorkOffset, L"G54"}};
    for (const Case& c : cases) {
        const std::wstring text = ncFormatStatusItem(c.item, nullptr);
        EXPECT_NE(text.find(c.text), std::wstring::npos) << c.item << ": " << std::string(text.begin(), text.end());
    }
}

// The move-mode item shows G91 while incremental programming is in force and the motion word
// again once G90 is; the reset runs the start-up block's G90 after its search run, so a
// prepared run shows G90 whatever the program ends in.
TEST_F(StatusItemsRun, TheMoveModeItemShowsTheDistanceMode)
{
    loadMachine("");
    const struct {
        const char* program;
        int blocks;
        const wchar_t* shown;
    } cases[] = {{"G91 G01 X10. F200.\nM30\n", 1, L"G91"},
                 {"G91 G01 X10. F200.\nG90 G01 X5.\nM30\n", 2, L"G1"},
                 {"G01 X10. F200.\nG91\nG90\nM30\n", 3, L"G90"},
                 {"G91 G01 X10. F200.\nM30\n", 0, L"G90"},
                 {"G01 X10. F200.\nM30\n", 1, L"G1"}};
    for (const auto& c : cases) {
        open(c.program);
        step(c.blocks);
        const std::wstring text = ncFormatStatusItem(kStatMoveMode, nullptr);
        EXPECT_EQ(text, c.shown) << c.program << c.blocks << ": " << std::string(text.begin(), text.end());
    }
}

// The sequence item shows the number of the block that gave one, in whole numbers or with
// its fraction, or an OSP sequence name.
TEST_F(StatusItemsRun, TheSequenceItemShowsTheBlocksNumber)
{
    const struct {
        const char* program;
        const wchar_t* text;
        const char* machine;
    } cases[] = {{"N100 G01 X10. F200.\nM30\n", L"N100", ""},
                 {"N12.5 G01 X10. F200.\nM30\n", L"N12.5", ""},
                 {"NABC G01 X10. F200.\nM02\n", L"NABC", "MACRO  OSP_M\n"}};
    for (const auto& c : cases) {
        loadMachine(c.machine);
        open(c.program);
        step(1);
        const std::wstring text = ncFormatStatusItem(kStatSequence, nullptr);
        EXPECT_NE(text.find(c.text), std::wstring::npos) << c.program << std::string(text.begin(), text.end());
    }
}

} // namespace
