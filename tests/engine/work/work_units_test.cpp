// Work units and items: defaults, the GUI records in and out, identifier limits, listing,
// regrouping order and state flags.
#include <cwchar>

#include "core/path_registry.h"
#include "motion/motion_sinks.h"
#include "engine/work/work_fixture.h"
#include "sl_bass.h"
#include "txl_stock.h"
#include "work/work_cut.h"

namespace {

using WorkUnitsTest = WorkTest;

TEST_F(WorkUnitsTest, EngineStartsWithDefaultWorkZero)
{
    tagWrkJigInterface r{};
    // The id in the record selects the work to read, so it is set before the call.
    r.id = 0;
    // The result is the number of the unit that holds the work, here unit 0, not merely a success
    // code.
    ASSERT_EQ(wrkGetWorkParam(&r), 0);
    EXPECT_EQ(r.shape, kShapeBox);
    EXPECT_EQ(r.dims[0], 100);
    EXPECT_EQ(r.dims[1], 100);
    EXPECT_EQ(r.dims[4], 100);
    EXPECT_EQ(r.prec, 0.2);
    EXPECT_EQ(r.col, 0x8080u);
    EXPECT_STREQ(r.name, L"Work1");
    EXPECT_GT(r.fineness, 0);
}

TEST_F(WorkUnitsTest, EmptyNameIsFilledInTheCallersRecordToo)
{
    tagWrkJigInterface r = boxRecord(3, 10, 10, 10);
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    // A default name counts from one: id 3 becomes Work4, as id 0 is Work1. It is written through
    // the pointer, so the caller's record changes as well.
    EXPECT_STREQ(r.name, L"Work4");
    // Ids may have gaps; adding 3 creates neither 1 nor 2.
    EXPECT_EQ(workIds(0), (std::vector<int32_t>{0, 3}));
}

TEST_F(WorkUnitsTest, IdentifierLimitsDependOnTheMode)
{
    struct Case {
        int32_t mode, id;
        long result;
        bool created;
    };
    // Tile stock mode takes ids 0 to 7. In the grid mode id 3 is accepted with result 0 yet makes
    // no item, so a zero result does not prove that the work exists. Each case has its own id, so
    // an item left by an earlier case cannot satisfy a later one.
    const Case cases[] = {
        {kModeTileStock, 7, 0, true},
        {kModeTileStock, 8, kEngFailed, false},   // beyond the per-work tables
        {kModeTileStock, -1, kEngFailed, false},
        {kModeGrid3Axis, 3, 0, false},                    // grid modes keep one work per unit
        {kModeGrid3Axis, 9, kEngFailed, false},
    };
    for (const Case& c : cases) {
        engState().ncEngineModeFlags = c.mode;
        tagWrkJigInterface r = boxRecord(c.id, 5, 5, 5);
        EXPECT_EQ(wrkSetWorkParam(0, &r), c.result) << c.mode << " id " << c.id;
        EXPECT_EQ(wrkFindWork(c.id) != nullptr, c.created) << c.mode << " id " << c.id;
    }
}

TEST_F(WorkUnitsTest, BadOrMissingUnitIsRefused)
{
    // The record itself is valid, so the unit number is the only reason for the refusals. Setting
    // a work or jig does not create a missing unit.
    tagWrkJigInterface r = boxRecord(1, 5, 5, 5);
    EXPECT_EQ(wrkSetWorkParam(-1, &r), kEngFailed);
    EXPECT_EQ(wrkSetWorkParam(2, &r), kEngFailed); // unit 2 was never created
    EXPECT_EQ(wrkSetJigParam(4, &r), kEngFailed);
}

TEST_F(WorkUnitsTest, JigsAreIgnoredInThreeAxisGridMode)
{
    engState().ncEngineModeFlags = kModeGrid3Axis;
    tagWrkJigInterface r = boxRecord(0, 5, 5, 5);
    // The call reports success although nothing is stored, so only the unit's list shows that the
    // jig was dropped.
    EXPECT_EQ(wrkSetJigParam(0, &r), 0);
    EXPECT_EQ(wrkGetUnit(0)->jigs, nullptr);
}

TEST_F(WorkUnitsTest, RecordRoundTripsThroughAnItem)
{
    // Unit 1 has to exist before a work can be set in it.
    ASSERT_EQ(wrkCreateUnit(1), 0);
    tagWrkJigInterface in = boxRecord(2, 30, 20, 10);
    std::wcscpy(in.name, L"Plate");
    in.unit = 1;
    in.pos = {1, 2, 3};
    in.rot = {0, 0, 45};
    in.col = 0x112233;
    in.prec = 0.05;
    in.fineness = 7;
    in.donotcut = 1;
    in.chucktype = 2;
    ASSERT_EQ(wrkSetWorkParam(1, &in), 0);
    tagWrkJigInterface out{};
    out.id = 2;
    EXPECT_EQ(wrkGetWorkParam(&out), 1); // the unit where it was found
    EXPECT_STREQ(out.name, L"Plate");
    EXPECT_EQ(out.unit, 1);
    EXPECT_EQ(out.dims[0], 30);
    EXPECT_EQ(out.pos.z, 3);
    EXPECT_EQ(out.rot.z, 45);
    EXPECT_EQ(out.col, 0x112233u);
    EXPECT_EQ(out.prec, 0.05);
    EXPECT_EQ(out.fineness, 7);
    EXPECT_EQ(out.donotcut, 1);
    EXPECT_EQ(out.chucktype, 2);
    // Only this bit is compared, as other state bits may be set too.
    EXPECT_EQ(wrkFindWork(2)->state & kWrkStateModified, kWrkStateModified);
}

TEST_F(WorkUnitsTest, WorkFilePathAndItsStateBit)
{
    const std::wstring file = tempFolder_ + L"plate.wrk";
    tagWrkJigInterface r = workRecord(0);
    r.has_wrkfile = 1;
    std::wcscpy(r.wrkfile, file.c_str());
    // Cleared so that the bit checked below can only come from the next call.
    wrkFindWork(0)->state = 0;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    EXPECT_TRUE(wrkFindWork(0)->state & kWrkStateNewWorkFile);

    wrkFindWork(0)->state = 0; // the same path again is no new file
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    EXPECT_FALSE(wrkFindWork(0)->state & kWrkStateNewWorkFile);

    // The zeroed record also selects id 0, the work under test.
    tagWrkJigInterface out{};
    wrkGetWorkParam(&out);
    EXPECT_EQ(out.has_wrkfile, 1);
    EXPECT_EQ(std::wstring(out.wrkfile), file);

    // the standard stock is no work file of the user's
    pathSetName(kPathWorkFile, 0, (tempFolder_ + L"_tx$stdstock__10").c_str(), kPathSetPath);
    // The path was changed in the registry and not through the record, so this read must recognise
    // the standard stock by its name and report no work file.
    wrkGetWorkParam(&out);
    EXPECT_EQ(out.has_wrkfile, 0);
    EXPECT_STREQ(out.wrkfile, L"");

    // r.wrkfile is not cleared here, so the flag alone must remove the registered path.
    r.has_wrkfile = 0;
    wrkSetWorkParam(0, &r);
    wchar_t path[kWrkPathChars];
    wrkGetWorkFilePath(0, path);
    EXPECT_STREQ(path, L"");
}

TEST_F(WorkUnitsTest, ListingFillsRecordsAndRefusesASmallArray)
{
    ASSERT_EQ(wrkCreateUnit(1), 0);
    for (int32_t id : {4, 5}) {
        tagWrkJigInterface r = boxRecord(id, 5, 5, 5);
        r.unit = 1;
        ASSERT_EQ(wrkSetWorkParam(1, &r), 0);
    }
    tagWrkJigInterface records[3];
    // Unit -1 lists the works of all units, unit by unit: work 0 of unit 0, then 4 and 5 of unit
    // 1.
    ASSERT_EQ(wrkGetWorkParamList(-1, 3, records), 0);
    EXPECT_EQ(records[0].id, 0);
    EXPECT_EQ(records[1].id, 4);
    EXPECT_EQ(records[2].id, 5);
    ASSERT_EQ(wrkGetWorkParamList(1, 3, records), 0);
    EXPECT_EQ(records[0].id, 4);
    EXPECT_EQ(records[2].id, 0); // zeroed, unused
    // Three works do not fit into two records. The listing before left 5 in records[1], so the 4
    // found there next was written by this failing call.
    EXPECT_EQ(wrkGetWorkParamList(-1, 2, records), kEngFailed);
    EXPECT_EQ(records[1].id, 4); // filled so far stays
}

TEST_F(WorkUnitsTest, RegroupingInsertsInIdentifierOrder)
{
    struct Case {
        std::vector<int32_t> target;
        std::vector<int32_t> expected;
    };
    // The moved work 1 has to go in front of 2 and 5, between 0 and 2, and into an empty list,
    // which are separate paths of a linked insertion.
    const Case cases[] = {{{2, 5}, {1, 2, 5}}, {{0, 2}, {0, 1, 2}}, {{}, {1}}};
    stkSlots() = StockEngineSlots{}; // the rebuild after regrouping makes facets only
    for (const Case& c : cases) {
        // Each case starts from fresh units, or the works of the case before would still be
        // listed.
        wrkTermUnits();
        ASSERT_EQ(wrkCreateUnit(0), 0);
        ASSERT_EQ(wrkCreateUnit(1), 0);
        // Unit 0 must be empty so that only the moved work can show up there. The result is stored
        // back, or the unit would keep a pointer to freed items.
        wrkGetUnit(0)->works = wrkFreeItemList(wrkGetUnit(0)->works);
        for (int32_t id : c.target) {
            tagWrkJigInterface r = boxRecord(id, 5, 5, 5);
            r.unit = 1;
            ASSERT_EQ(wrkSetWorkParam(1, &r), 0);
        }
        // Setting a work files it under the unit given in the call, even when the record names
        // another. The mismatch made here is what regrouping resolves.
        tagWrkJigInterface moved = boxRecord(1, 5, 5, 5);
        moved.unit = 1; // recorded in unit 0, belongs to unit 1
        ASSERT_EQ(wrkSetWorkParam(0, &moved), 0);
        wrkRegroupItemsByUnit();
        EXPECT_EQ(workIds(0), std::vector<int32_t>{});
        EXPECT_EQ(workIds(1), c.expected);
    }
}

TEST_F(WorkUnitsTest, DeletingAllUnitsKeepsTheRecordsEmpty)
{
    // As in the listing, -1 means every unit. The works go but the unit's record stays, so
    // wrkGetUnit still finds it.
    ASSERT_EQ(wrkDeleteUnit(-1), 0);
    ASSERT_NE(wrkGetUnit(0), nullptr);
    EXPECT_EQ(wrkGetUnit(0)->works, nullptr);
    EXPECT_EQ(wrkCreateUnit(0), 0);
    EXPECT_EQ(wrkGetUnit(0)->works, nullptr); // work 0 is not created again
}

TEST_F(WorkUnitsTest, StateFlags)
{
    WorkItem* w = wrkFindWork(0);
    w->state = kWrkStateSaved | kWrkStateNewWorkFile;
    // The flags do not mirror each other: setting Modified drops Saved, while setting Saved below
    // leaves Modified in place. The new work file bit survives both.
    wrkSetWorkFlags(0, 0, kWrkStateModified);
    EXPECT_EQ(w->state, kWrkStateModified | kWrkStateNewWorkFile);
    wrkSetWorkFlags(0, 0, kWrkStateSaved);
    EXPECT_EQ(w->state, kWrkStateModified | kWrkStateNewWorkFile | kWrkStateSaved);
    w->auxStl = 1;
    // A reset takes away Saved and the auxStl mark only; Modified and the new work file bit
    // remain.
    wrkResetAllWorks();
    EXPECT_EQ(w->state, kWrkStateModified | kWrkStateNewWorkFile);
    EXPECT_EQ(w->auxStl, 0);
}

TEST_F(WorkUnitsTest, ChucksKeepJawAndClamp)
{
    tagWrkJigInterface r = boxRecord(0, 5, 5, 5);
    r.jawshape = kShapeJawBlock;
    r.jawdims[0] = 10;
    r.clamp = 1;
    r.clampval = 2.5;
    ASSERT_EQ(wrkSetJigChuckParam(kWrkKindChuck, 0, &r), 0);
    tagWrkJigInterface out{};
    EXPECT_EQ(wrkGetJigChuckParam(kWrkKindChuck, &out), 0);
    EXPECT_EQ(out.jawshape, kShapeJawBlock);
    EXPECT_EQ(out.jawdims[0], 10);
    EXPECT_EQ(out.clamp, 1);
    EXPECT_EQ(out.clampval, 2.5);
    // The clamp of the record must also reach the item's current clamp, which the record read back
    // above does not show.
    EXPECT_EQ(wrkGetUnit(0)->chucks->currentClamp, 1);
}

// The steps of a run ask the jig check only while some unit holds a jig or a chuck: each
// change of the lists tells them, or a run would check jigs that are gone or miss new ones.
TEST_F(WorkUnitsTest, TheStepsKnowWhetherAnyUnitHoldsAJigOrAChuck)
{
    // Being static, it can be used by the lambdas of the table without a capture; a lambda with a
    // capture would not convert to the plain function pointer in Step.
    static constexpr auto addItem = [](int32_t kind, int32_t unit) {
        tagWrkJigInterface r = boxRecord(1, 5, 5, 5);
        r.unit = unit;
        return wrkSetJigChuckParam(kind, unit, &r);
    };
    ASSERT_EQ(wrkCreateUnit(1), 0);
    struct Step {
        const char* what;
        long (*change)();
        bool held;
    };
    // The steps build on one another and the expected answer flips each time, so a change that
    // forgets to report itself is caught at once. Adding to unit 1 after every unit was deleted
    // works because the unit records stay.
    const Step steps[] = {
        {"a jig added", [] { return addItem(kWrkKindJig, 0); }, true},
        {"its unit deleted", [] { return wrkDeleteUnit(0); }, false},
        {"a chuck added in unit 1", [] { return addItem(kWrkKindChuck, 1); }, true},
        {"every unit deleted", [] { return wrkDeleteUnit(-1); }, false},
        {"a jig added again", [] { return addItem(kWrkKindJig, 1); }, true},
        {"the units ended", [] { wrkTermUnits(); return 0L; }, false},
    };
    EXPECT_FALSE(motJigsHeld()) << "at start";
    for (const Step& step : steps) {
        // A failed step ends the test, since the later ones start from the state it leaves.
        ASSERT_EQ(step.change(), 0) << step.what;
        EXPECT_EQ(motJigsHeld(), step.held) << step.what;
    }
}

} // namespace

namespace {

TEST_F(WorkUnitsTest, FinenessReachesTheTileStockAndComesBack)
{
    // The stock is made by hand and put in the work's entry, so the setting can be followed
    // without building a work.
    TXLstock* stock = txlCreateStock();
    ASSERT_NE(stock, nullptr);
    stock->bass = slCreateBass();
    *wrkStockEntry(0) = stock; // freed with the unit
    tagWrkJigInterface r = workRecord(0);
    r.fineness = 9;
    ASSERT_EQ(wrkSetWorkParam(0, &r), 0);
    // Starts at 0, so a read that writes nothing cannot pass for the expected 9.
    double item = 0;
    slGetBassItems(stock->bass, 2, &item);
    EXPECT_EQ(item, 9);

    // Now the other way: the stock is changed behind the item's back, and the sync has to carry
    // the 4 into the item's shape.
    slSetBassItems(stock->bass, 2, 4);
    wrkSyncWorkResolution();
    EXPECT_EQ(wrkFindWork(0)->shape.fineness, 4);
}

} // namespace
