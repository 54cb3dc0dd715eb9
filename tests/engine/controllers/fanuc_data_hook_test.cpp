// The FANUC hook serves G10, offset answers, work-coordinate selection and the debugger's
// variable groups with the class code: the same store, the same numbers.
#include <algorithm>

#include "block_words.h"
#include "cnc_controller.h"
#include "engine_fixture.h"
#include "fanuc_cnc.h"
#include "fanuc_dispatcher.h"
#include "fanuc_variable_lists.h"
#include "mch_definition.h"
#include "mch_settings.h"
#include "nc_word_defs.h"
#include "offset_memory.h"
#include "work_offsets.h"

namespace {

class FanucDataHookTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        saved_ = cncControllerTable();
        cncControllerTable() = {{1, L"FANUC_CNC", hookFanucCnc}};
        cncSelection().preferHook = true;
        cncSelectController(0, {});
        mchDef().params.flags[kFlagD15] = 1;
        cncInitialise();
        cncFullReset();
        toolOffsetMemory() = OffsetMemory{};
        ncResetWorkOffsetState();
    }
    void TearDown() override
    {
        cncSelection().preferHook = false;
        cncControllerTable() = saved_;
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    static void word(wchar_t letter, double value, bool point = false)
    {
        BlockWord& w = ncBlockWords().at(letter);
        w.present = 1;
        w.value = value;
        w.hasPoint = point ? 1 : 0;
    }
    static void clearWords()
    {
        for (BlockWord& w : ncBlockWords().words)
            w.present = 0;
    }
    static double readVariable(long number)
    {
        vardats v;
        cncReadVariable(&v, number);
        return v.value;
    }
    std::vector<ControllerRow> saved_;
};

TEST_F(FanucDataHookTest, G10AndOffsetAnswersGoThroughTheHook)
{
    ASSERT_EQ(cncGetClassObject(), nullptr);
    clearWords();
    word(L'L', 10);
    word(L'P', 4);
    word(L'R', 1.25, true);
    cncSetDataByG10(nullptr, nullptr);
    clearWords();
    word(L'L', 2);
    word(L'P', 2);
    word(L'Y', 7.5, true);
    cncSetDataByG10(nullptr, nullptr);
    EXPECT_EQ(readVariable(2004), 1.25);
    EXPECT_EQ(readVariable(5242), 7.5); // G55 Y
    clearWords();
    word(L'H', 4);
    AddressDefinition h;
    h.letter = L'H';
    vardats answer;
    cncGetToolOffsetValue(&answer, &h, nullptr);
    EXPECT_EQ(answer.kind, 1);
    EXPECT_EQ(answer.value, 1.25);
}

TEST_F(FanucDataHookTest, SelectionOfWorkCoordinatesGoesThroughTheHook)
{
    struct Case {
        double g, p; // p < 0: no P word
        double index;
    } cases[] = {{53, -1, 0}, {56, -1, 4}, {54.1, 300, 307}, {54.1, 301, -1}, {54.1, 0, -1}, {54.2, 8, 315}};
    for (const Case& c : cases) {
        clearWords();
        if (c.p >= 0)
            word(L'P', c.p);
        ncWorkOffsets().workGCode = c.g;
        cncSelectWorkCoordinate(nullptr, nullptr);
        EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, c.index) << c.g << " P" << c.p;
    }
    cncSetWorkCoordIndex(nullptr, nullptr);
    EXPECT_EQ(ncWorkOffsets().currentWorkOffsetNumber, 1);
}

TEST_F(FanucDataHookTest, VariableGroupsOfTheHookHoldOnlyRangesWithVariables)
{
    VariableRangeFilters filters;
    ASSERT_TRUE(ncVariableListSlot(1));
    ASSERT_TRUE(ncVariableListSlot(1)(filters));
    ASSERT_EQ(filters.size(), 9u);
    EXPECT_EQ(filters.front()->name, L"#00100 - #00199");
    EXPECT_EQ(filters.back()->name, L"#00900 - #00999");
    ASSERT_TRUE(ncVariableListSlot(2)(filters));
    std::vector<std::wstring> names;
    for (const auto& f : filters)
        names.push_back(f->name);
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], L"#002001 - #003000");
    EXPECT_EQ(names[1], L"#003000 - #005000");
    EXPECT_EQ(names[2], L"#005001 - #006000");
    EXPECT_EQ(names[3], L"#007001 - #008000");
    EXPECT_EQ(names.back(), L"#115001 - #116000");
    for (const wchar_t* gone : {L"#006001 - #007000", L"#008001 - #009000", L"#009001 - #010000"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    EXPECT_TRUE(filters[0]->AcceptsNumber(2500));
    EXPECT_FALSE(filters[0]->AcceptsNumber(3001));
}

} // namespace
