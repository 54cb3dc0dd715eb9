// The feed status texts a run writes: the F word with its zeros kept, a one-digit feed as the
// digit and the table's feed, and the feed mode's code, on the turret lathe fixture.
#include <string>

#include "engine/handlers/lathe_run_fixture.h"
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
    };
    for (const Case& c : cases) {
        runLastBlock(std::string("G00X20.Z10.\n") + c.before, c.block);
        EXPECT_EQ(ncStatusInputs().feed, c.feed) << c.block;
        EXPECT_EQ(ncStatusInputs().feedMode, c.mode) << c.block;
    }
}

} // namespace
