// The axis set-up dialog's calls on the fixture machine: the declared axes, the initial and
// reference positions that the run's reference-point moves take, and the start-point switch
// the run's reset reads.
#include <gtest/gtest.h>

#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_axis_settings.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "core/axis_table.h"
#include "handlers/axis_paths.h"

namespace {

class AxisSettings : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    }
};

TEST_F(AxisSettings, TheFirstPathsAxesAreListedInDeclarationOrder)
{
    ASSERT_GE(guiGetAxisCnt(0), 3);
    EXPECT_GE(guiGetAllAxisCnt(), guiGetAxisCnt(0));
    const struct {
        int n;
        wchar_t letter;
        int function;
    } axes[] = {{0, L'X', 110}, {1, L'Y', 111}, {2, L'Z', 112}};
    for (const auto& c : axes) {
        int function = 0, internal = 0;
        wchar_t letter = 0, flag = 9;
        EXPECT_EQ(guiGetAddrname(0, c.n, &function, &letter, &internal, &flag), 0);
        EXPECT_EQ(letter, c.letter) << c.n;
        EXPECT_EQ(function, c.function) << c.n;
    }
    int function = -7;
    EXPECT_EQ(guiGetAddrname(0, 40, &function, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(function, -7);
}

TEST_F(AxisSettings, PositionsReachTheRunsReferenceValues)
{
    tagGUIPackParams params{};
    params.dbls[0] = 150.0;
    params.dbls[1] = 400.0;
    ASSERT_EQ(guiSetAxisPosSetting(2, &params), 0);
    tagGUIPackParams read{};
    ASSERT_EQ(guiGetAxisPosSetting(2, &read), 0);
    EXPECT_EQ(read.flags[0], L'Z');
    EXPECT_EQ(read.flags[1], 0);
    EXPECT_EQ(read.dbls[0], 150.0);
    EXPECT_EQ(read.dbls[1], 400.0);
    // the reference-point moves take the base axes' positions from these settings
    ProcessSettings& settings = ncProcessSettings();
    EXPECT_EQ(ncSetAxisReferenceValues(0, settings, 100).z, 150.0);
    EXPECT_EQ(ncSetAxisReferenceValues(0, settings, 101).z, 400.0);

    guiSetInitAxis(txpos{1, 2, 30}, txpos{0, 0, 0});
    ASSERT_EQ(guiGetAxisPosSetting(2, &read), 0);
    EXPECT_EQ(read.dbls[0], 30.0);
    guiSetReferenceAxis(1, txpos{5, 6, 7});
    const txpos second = ncSetAxisReferenceValues(0, settings, 102);
    EXPECT_EQ(second.x, 5.0);
    EXPECT_EQ(second.y, 6.0);
    EXPECT_EQ(second.z, 7.0);
    guiSetReferenceAxis(4, txpos{9, 9, 9}); // no fifth reference position
    EXPECT_EQ(ncSetAxisReferenceValues(0, settings, 104).x, 0.0);
}

// The start-point switch read by the run's reset: off, the start point is a program point;
// on, the machine set-up origin less the work shift in force is added to it, so the first
// incremental move starts from the point on the machine.
TEST_F(AxisSettings, TheResetTakesTheStartPointFromTheMachineWhenSwitchedOn)
{
    tagGUIPackParams params{};
    params.dbls[0] = 30.0;
    ASSERT_EQ(guiSetAxisPosSetting(2, &params), 0); // Z starts at 30
    ncProcessSettings().settingOrigin = {4, -2, 5};
    loadProgram("G91 G00 Z-1.\nM30\n");
    const struct {
        long on;
        txpos end;
    } cases[] = {{0, {0, 0, 29}}, {1, {4, -2, 34}}, {0, {0, 0, 29}}};
    for (const auto& c : cases) {
        guiSetInitialToolFromM(c.on);
        EXPECT_EQ(guiGetInitialToolFromM(), c.on);
        treset_sw(0);
        contexec();
        txpos at{};
        guiBatchGetCurrPos(&at);
        EXPECT_NEAR(at.x, c.end.x, 1e-9) << c.on;
        EXPECT_NEAR(at.y, c.end.y, 1e-9) << c.on;
        EXPECT_NEAR(at.z, c.end.z, 1e-9) << c.on;
    }
    ncProcessSettings().settingOrigin = {0, 0, 0};
}

TEST_F(AxisSettings, AnAxisOutsideTheTableIsRefused)
{
    tagGUIPackParams params{};
    int32_t seen = -1;
    messageCodesAfter(seen);
    EXPECT_EQ(guiSetAxisPosSetting(15, &params), -1);
    EXPECT_EQ(messageCodesAfter(seen), std::vector<long>{-3917});
    EXPECT_EQ(guiSetAxisPosSetting(0, nullptr), 0);
    EXPECT_EQ(guiGetAxisPosSetting(15, &params), -1);
    EXPECT_EQ(guiGetAxisPosSetting(-1, &params), -1);
    EXPECT_EQ(guiGetAxisPosSetting(0, nullptr), -1);
}

TEST_F(AxisSettings, IndexHeadAxesAreTheLettersBoundToAnIndexHeadKeyword)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionWith({{"J5.3K5.3", "J5.3K5.3B5.3C9.3"}},
                                                              "C_AXIS_INDEXHEAD  C\nB_AXIS_INDEXHEAD  B\n"),
                                       L"mch-")
                                 .c_str()),
              0);
    const struct {
        const wchar_t* letter;
        bool head;
    } cases[] = {{L"C", true}, {L"B", true}, {L"CX", true}, {L"X", false}, {L"J", false}, {L"Q", false}, {L"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(guiIsIdxHeadAxis(c.letter), c.head) << platToUtf8(c.letter);
    const int32_t loaded = engState().definitionLoadSerial;
    engState().definitionLoadSerial = 0; // no definition read
    EXPECT_FALSE(guiIsIdxHeadAxis(L"C"));
    engState().definitionLoadSerial = loaded;
}

} // namespace
