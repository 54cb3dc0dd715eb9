// The GUI's work-model calls at their edges: units missing, created and cleared, the
// chuck calls refused where the model keeps no chucks, item defaults and names, and the
// dimension slots of a shape's definition-order values.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_fixture.h"
#include "gui_work.h"
#include "work/work_units.h"

namespace {

class WorkJigApi : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The mode flags belong to the engine and outlast a test, so they are read once the base
        // set-up has run and put back before the base tear-down.
        savedMode_ = engState().ncEngineModeFlags;
    }
    void TearDown() override
    {
        engState().ncEngineModeFlags = savedMode_;
        EngineTest::TearDown();
    }
    // ints[3] of the unit's block, or -2 when the call fails.
    long unitType(long unit)
    {
        *params_ = tagGUIPackParams{};
        // The block was cleared just above, so what a test reads from params_ afterwards cannot be
        // left over from an earlier unit.
        return guiGetWUDParamsWJ(unit, params_.get()) == 0 ? params_->ints[3] : -2;
    }
    static tagWrkJigInterface chuckRecord(int32_t id)
    {
        tagWrkJigInterface record{};
        // The id goes in before the defaults are asked for, because the name follows it: id 3 gets
        // a name ending in 4.
        record.id = id;
        guiGetDefaultParamWJ(kGuiChuckKind, &record);
        return record;
    }

    std::unique_ptr<tagGUIPackParams> params_ = std::make_unique<tagGUIPackParams>();
    int32_t savedMode_ = 0;
};

TEST_F(WorkJigApi, UnitsMissingCreatedAndCleared)
{
    EXPECT_EQ(guiGetWUDCnt(), 1);
    EXPECT_EQ(guiGetWUDParamsWJ(-1, params_.get()), -1);
    EXPECT_EQ(unitType(2), -2);
    EXPECT_EQ(params_->ints[0], 0);
    EXPECT_EQ(guiSetWUDParamsWJ(2, 1, {1, 2, 3}, 0), -1);

    // Unit ids may leave gaps: unit 2 is created beside unit 0 and the count goes from 1 to 2,
    // while 4 is refused and not counted.
    EXPECT_EQ(guiCreateWUD(2), 0);
    EXPECT_EQ(guiCreateWUD(4), -1);
    EXPECT_EQ(guiGetWUDCnt(), 2);
    EXPECT_EQ(guiSetWUDParamsWJ(2, 1, {1, 2, 3}, 0), 0);
    EXPECT_EQ(unitType(2), 1);
    EXPECT_EQ(params_->trailDbls[4], 2.0);

    // unit 0 holds work 0 from the start; the clear flag empties it after storing the values
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    EXPECT_EQ(works, 1);
    EXPECT_EQ(guiSetWUDParamsWJ(0, 2, {5, 0, 0}, 1), 0);
    EXPECT_EQ(unitType(0), 2);
    EXPECT_EQ(params_->trailDbls[3], 5.0);
    EXPECT_EQ(params_->ints[0], 0);
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    EXPECT_EQ(works, 0);
}

TEST_F(WorkJigApi, ChucksGoWhereTheModelKeepsThem)
{
    tagWrkJigInterface chuck = chuckRecord(3);
    EXPECT_EQ(chuck.col, 0x8000u);
    EXPECT_EQ(chuck.unit, 0);
    EXPECT_EQ(std::wstring(chuck.name).back(), L'4');
    // The first argument decides, not the record's own unit: the same record, with unit 0 in it,
    // is refused for 1 and taken for 0.
    EXPECT_EQ(guiSetChuckParamsWJ(1, &chuck), -1);
    EXPECT_EQ(guiSetChuckParamsWJ(0, &chuck), 0);
    long chucks = 0;
    guiGetAllItemCntWJ(nullptr, nullptr, &chucks);
    ASSERT_EQ(chucks, 1);
    tagWrkJigInterface listed{};
    // The second argument is a position counted from one, not an id: the only chuck, id 3, is
    // found at 1, and 0 is refused.
    EXPECT_EQ(guiGetChuckParamsWJ(-1, 1, &listed), 0);
    EXPECT_EQ(listed.id, 3);
    EXPECT_EQ(guiGetChuckParamsWJ(-1, 0, &listed), -1);

    // the 3-axis grid keeps no chucks: the call is taken and nothing is stored
    engState().ncEngineModeFlags = kModeGrid3Axis;
    EXPECT_EQ(guiGetEnableWorkCnt(), 1);
    tagWrkJigInterface other = chuckRecord(4);
    // The result 0 does not prove that the chuck was stored; only the count, still 1 from chuck 3,
    // shows that it was not.
    EXPECT_EQ(guiSetChuckParamsWJ(0, &other), 0);
    guiGetAllItemCntWJ(nullptr, nullptr, &chucks);
    EXPECT_EQ(chucks, 1);
}

TEST_F(WorkJigApi, WorkNamesAndUnits)
{
    params_->ints[0] = 0;
    // The two calls report differently: guiGetWorkName gives 1 when found and 0 when not,
    // guiGetWorkParam gives 0 and -1.
    EXPECT_EQ(guiGetWorkName(params_.get()), 1);
    tagWrkJigInterface work{};
    work.id = 0;
    EXPECT_EQ(guiGetWorkParam(&work), 0);
    EXPECT_STREQ(params_->texts[0], work.name);
    params_->ints[0] = 5;
    EXPECT_EQ(guiGetWorkName(params_.get()), 0);
    work.id = 5;
    EXPECT_EQ(guiGetWorkParam(&work), -1);
    EXPECT_EQ(guiGetWorkName(nullptr), 0);
}

TEST_F(WorkJigApi, ShapeValuesAndDimensionSlots)
{
    struct Case {
        long code;
        std::vector<int> slots; // slot of each definition value, in order
    } cases[] = {
        {8451, {0, 1, 4}},
        {11522, {1, 5}},
        {9478, {1, 2, 3, 5, 10, 11}},
        {10504, {1, 2, 3, 5, 8, 9, 10, 11}},
        {11013, {1, 12, 2, 10, 11}},
        {20999, {0, 8, 4, 1, 2, 3, 5, 6}},
        {21765, {0, 8, 4, 1, 2, 5}},
        {11904, {}},
    };
    // Each dimension holds 100 plus its slot, so a value tells where it came from: 11013 gives
    // 101, 112, 102, 110, 111.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        double dims[kWrkShapeDims], values[kWrkShapeParams];
        for (int i = 0; i < kWrkShapeDims; ++i)
            dims[i] = 100.0 + i;
        // The -1 marks the values past the shape's own count, which the call must leave alone; for
        // 11904 that is the whole array.
        std::fill(std::begin(values), std::end(values), -1.0);
        EXPECT_EQ(guiConvShapeParamWJ(c.code, dims, values, 1), 0);
        for (int p = 0; p < kWrkShapeParams; ++p)
            EXPECT_EQ(values[p], p < static_cast<int>(c.slots.size()) ? 100.0 + c.slots[static_cast<size_t>(p)] : -1.0) << p;

        // back: only the mapped slots change
        for (int p = 0; p < kWrkShapeParams; ++p)
            values[p] = p + 1.0;
        EXPECT_EQ(guiConvShapeParamWJ(c.code, dims, values, 0), 0);
        for (int s = 0; s < kWrkShapeDims; ++s) {
            const auto mapped = std::find(c.slots.begin(), c.slots.end(), s);
            // A mapped slot gets its place in the list plus one: for 8451 dims[4] becomes 3, while
            // the unmapped dims[2] stays 102.
            const double expected = mapped == c.slots.end() ? 100.0 + s : (mapped - c.slots.begin()) + 1.0;
            EXPECT_EQ(dims[s], expected) << s;
        }
    }
}

} // namespace
