#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/status_items.h"
#include "motion/rotary_step.h"
#include "sl_rvl_ops.h"
#include "tools/offset_memory.h"
#include "view/pick_list.h"
#include "gui_axis_settings.h"
#include "gui_pick_reference.h"
#include "txl_biteshape.h"
#include "txl_checks.h"
#include "txl_toolshape.h"
#include "engine/core/engine_fixture.h"
#include "tx_math.h"

namespace {

// Starts the engine from a block with the given selector flags set.
int initWith(std::initializer_list<int> flags)
{
    tagGUIPackParams params{};
    for (int f : flags)
        params.flags[f] = 1;
    return guiInitParamFields(params);
}

TEST(EngineStartup, EditionIsTheFirstSetSelectorInPriorityOrder)
{
    struct Case {
        std::initializer_list<int> flags;
        int result;
        int32_t mode;
        const wchar_t* word;
    };
    const Case cases[] = {
        {{kFlagQor}, 0, kModeTileStock, L"Qor"},
        {{kFlagBrenmo, kFlagQor}, 0, kModeTileStock, L"Qor"},
        {{kFlagPelmor, kFlagBrenmo}, 0, kModeToolEdition, L"Pelmor"},
        {{kFlagBrenmo, kFlagKestal}, 0, kModeGrid3Axis, L"Brenmo"},
        {{kFlagKestal, kFlagDravik}, 0, kModeGridMultiAxis, L"Kestal"},
        {{kFlagDravik}, 0, kModeTurning, L"Dravik"},
        {{}, kStartupNoEdition, 0, nullptr},
    };
    std::vector<wchar_t> letters;
    for (const Case& c : cases) {
        EXPECT_EQ(initWith(c.flags), c.result);
        EXPECT_EQ(engState().ncEngineModeFlags, c.mode);
        if (c.word) {
            EXPECT_STREQ(engState().editionWord, c.word);
            letters.push_back(static_cast<wchar_t>(towupper(engState().editionLetter[0])));
        }
    }
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    EXPECT_EQ(letters.size(), 5u); // one letter per edition, distinct ignoring case
}

TEST(EngineStartup, StartsAndStopsInEveryModeRepeatedly)
{
    struct Case {
        long flags;
        int result;
        int16_t managerMode;
    };
    const Case cases[] = {{1, 0, 0}, {2, 0, 1}, {4, -1, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(initWith({kFlagQor}), 0);
        engState().machineModelManagerMode = 0;
        EXPECT_EQ(guiInitDll(c.flags), c.result) << c.flags;
        EXPECT_EQ(engState().machineModelManagerMode, c.managerMode);
        EXPECT_NE(msgList(), nullptr); // state exists even when the result is -1
        EXPECT_NE(statItems(), nullptr);
        guiTermDll();
        EXPECT_EQ(msgList(), nullptr);
    }
}

// A program's offset writes (G10, #10001=…) belong to that engine session: a restarted
// engine's tools must not take another session's lengths.
TEST(EngineStartup, OffsetsWrittenByProgramsGoWithTheEngine)
{
    ASSERT_EQ(initWith({kFlagQor}), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    ASSERT_TRUE(toolSetOffset(OffsetTable::Length, 1, false, 2.5));
    guiTermDll();
    ASSERT_EQ(initWith({kFlagQor}), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    double length = -1;
    ASSERT_TRUE(toolGetOffset(OffsetTable::Length, 1, false, &length));
    EXPECT_EQ(length, 0.0);
    guiTermDll();
}

// What the user picked and where the paths start belong to the engine that had them: the
// next engine starts with nothing picked and every path at the work zero.
TEST(EngineStartup, PicksAndStartPointsGoWithTheEngine)
{
    ASSERT_EQ(initWith({kFlagQor}), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    pickAddStockPoint(0, {1, 2, 3}, {0, 0, 1});
    guiSetInitAxis(txpos{10, 20, 150}, txpos{0, 0, 0});
    txpos picked{};
    ASSERT_EQ(guiStdPickGetPick(&picked), 0);
    guiTermDll();
    ASSERT_EQ(initWith({kFlagQor}), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    EXPECT_EQ(guiStdPickGetPick(&picked), -1);
    EXPECT_EQ(ncProcessSettings().pathStartXYZ[0].z, 0.0);
    guiTermDll();
}

TEST(EngineStartup, LookAheadStackSizeIsMultipleOfTenThousandWithinOneToTen)
{
    ASSERT_EQ(initWith({kFlagQor}), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    const struct {
        long n;
        int32_t records;
    } cases[] = {{0, 10000}, {11, 10000}, {10, 100000}, {3, 30000}, {-1, 10000}};
    for (const auto& c : cases) {
        guiSetLsStackSize(c.n);
        EXPECT_EQ(engState().lookAheadStackSize, c.records);
        EXPECT_EQ(engState().workBuffers[47].size(), static_cast<size_t>(c.records) * 24);
    }
    guiTermDll();
}

TEST(EngineStartup, WorkDirectoryAndSubstitutionsComeFromTheStartupBlock)
{
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    params.flags[kFlagSubstitution] = 1;
    std::wcscpy(params.texts[3], L"ab{"); // two pairs; the second maps to a blank
    ASSERT_EQ(guiInitParamFields(params), 0);
    guiSetAppDataPath(L"/data/app");
    ASSERT_EQ(guiInitDll(1), 0);
    EXPECT_EQ(engState().workDirectory, L"/data/app/_TXwrk_");
    ASSERT_EQ(engState().substitutions.size(), 2u);
    EXPECT_EQ(engState().substitutions[0], std::make_pair(L'a', L'b'));
    EXPECT_EQ(engState().substitutions[1], std::make_pair(L'{', L' '));
    guiTermDll();

    params.flags[kFlagWorkBaseFolder] = 1;
    std::wcscpy(params.paths[1], L"/work/base/");
    ASSERT_EQ(guiInitParamFields(params), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    EXPECT_EQ(engState().workDirectory, L"/work/base/_TXwrk_");
    guiTermDll();
}

// Starts the Qor edition with one start-up flag at the given value: 0 once started.
int startWithFlag(int flag, int16_t value)
{
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    params.flags[flag] = value;
    if (const int rc = guiInitParamFields(params); rc != 0)
        return rc;
    return guiInitDll(1);
}

TEST(EngineStartup, RapidRotaryDivisionFollowsItsStartupFlag)
{
    for (const int16_t flag : {1, 0}) {
        ASSERT_EQ(startWithFlag(kFlagDivideRapidRotary, flag), 0);
        EXPECT_EQ(motRotaryStepSettings().divideRapid, flag != 0);
        guiTermDll();
    }
}

// The chords of the pieces of an arc of radius 10 about the origin, 100 degrees from end
// to end, as profiles divide it.
std::vector<double> arcPieceChords()
{
    std::vector<double> chords;
    const double end = 100 * kPi / 180;
    slRvlDivideWith(
        103, {10, 0, 0}, {10 * std::cos(end), 0, 10 * std::sin(end)}, {0, 0, 0}, 0,
        [](void* out, txpos a, txpos b, txpos, txpos, long, txpos, double, long*) {
            static_cast<std::vector<double>*>(out)->push_back(std::hypot(b.x - a.x, b.z - a.z));
        },
        &chords);
    return chords;
}

// The switch of equal arc pieces: without it the fixed step leaves a shorter last piece.
TEST(EngineStartup, ArcDivisionIntoEqualPiecesFollowsItsStartupFlag)
{
    for (const int16_t flag : {0, 1}) {
        ASSERT_EQ(startWithFlag(kFlagArcDivisionOne, flag), 0);
        const std::vector<double> chords = arcPieceChords();
        ASSERT_GE(chords.size(), 4u);
        const auto [lo, hi] = std::minmax_element(chords.begin(), chords.end());
        if (flag)
            EXPECT_NEAR(*lo, *hi, 1e-9) << chords.size() << " pieces";
        else
            EXPECT_GT(*hi - *lo, 1e-3) << "the last piece is what the step leaves";
        guiTermDll();
    }
    slSetRvlArcDiv(0); // the mode lives for the process
}

// Each start fixes the inserts' arc division from its own block: a start without the flag
// after one with it divides as usual again.
TEST(EngineStartup, InsertArcDivisionFollowsItsStartupFlag)
{
    for (const int16_t flag : {1, 0}) {
        tagGUIPackParams params{};
        params.flags[kFlagQor] = 1;
        params.flags[kFlagArcDivisionOne] = flag;
        ASSERT_EQ(guiInitParamFields(params), 0);
        ASSERT_EQ(guiInitDll(1), 0);
        EXPECT_EQ(txlGetBiteArcDiv(), flag);
        guiTermDll();
    }
}

// The same flag divides a holder's arcs every 10 degrees: a half circle from (10, 0) to
// (10, 50) of a user holder outline is 18 pieces with it and the usual least 5 without it,
// beside one piece for each straight segment.
TEST(EngineStartup, HolderArcDivisionFollowsItsStartupFlag)
{
    tagHolderList holder{};
    holder.kind = kHolderUser;
    const double values[6] = {10, 0, 10, 50, 20, 60};
    std::copy(values, values + 6, holder.values);
    holder.valueCount = 6;
    holder.radii[1] = 25;
    for (const int16_t flag : {1, 0}) {
        ASSERT_EQ(startWithFlag(kFlagArcDivisionOne, flag), 0);
        long pieces = 0;
        ASSERT_EQ(txlCheckHolderDivide(&holder, &pieces), 0);
        EXPECT_EQ(pieces, flag ? 1 + 18 + 1 : 1 + 5 + 1);
        guiTermDll();
    }
}

TEST(EngineStartup, ParameterFieldsReadBackOnlyTheReturnedFlagsAndText1)
{
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    params.flags[16] = 7;
    params.flags[17] = 1;
    params.flags[kFlagReturnText1] = 1;
    std::wcscpy(params.texts[1], L"returned");
    // a text without its terminator is cut at its width, never read past it
    std::fill(std::begin(params.texts[2]), std::end(params.texts[2]), L'x');
    params.flags[11] = 1;
    ASSERT_EQ(guiInitParamFields(params), 0);
    EXPECT_EQ(guiGetParamFieldU(16), 7);
    EXPECT_EQ(guiGetParamFieldU(17), 0);
    EXPECT_EQ(engStartup().texts[2].size(), static_cast<size_t>(kGuiTextChars));
    wchar_t buffer[256] = L"unchanged";
    EXPECT_EQ(guiGetParamFieldC(2, buffer), 0);
    EXPECT_STREQ(buffer, L"unchanged");
    EXPECT_EQ(guiGetParamFieldC(1, buffer), 0);
    EXPECT_STREQ(buffer, L"returned");
}

TEST(EngineStartup, ProjectValuesApplyOnceAfterTheFirstLoad)
{
    tagGUIPackParams params{};
    params.flags[kFlagQor] = 1;
    params.ints[0] = 5;
    ASSERT_EQ(guiInitParamFields(params), 0);
    guiSetParamFieldsAfterLoadPrj();
    EXPECT_EQ(engState().modelMemoryBytes, 5u << 20);
    engState().modelMemoryBytes = 0;
    guiSetParamFieldsAfterLoadPrj();
    EXPECT_EQ(engState().modelMemoryBytes, 0u);
}

TEST(EngineStartup, MajorVersion) { EXPECT_EQ(guiGetMajorVersion(), 27); }

} // namespace
