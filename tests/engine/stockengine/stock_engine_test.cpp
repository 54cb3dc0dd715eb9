// Choosing the stock engine from the mode flags: the order of the mode tests, the slots
// of the chosen engine only, and the size of the tile stock's worker pool.
#include <sched.h>

#include "engine/work/work_fixture.h"
#include "sl_bass_pool.h"

namespace {

int32_t g_installed = 0;

template <int32_t Mode>
void install(StockEngineSlots& slots)
{
    g_installed = Mode;
    // Mode is a template argument, so the lambda captures nothing and can stand in a plain
    // function slot; its result tells which engine filled the slots.
    slots.save = [](int32_t, const wchar_t*) -> long { return Mode; };
}

class StockEngineSlotsTest : public WorkTest {
protected:
    void SetUp() override
    {
        WorkTest::SetUp();
        // Registering returns the installer held before, so saved_ follows the order of kModes,
        // and the tear-down relies on that when it puts them back by index.
        for (int32_t mode : kModes)
            saved_.push_back(stkRegisterEngine(mode, nullptr));
        stkRegisterEngine(kModeTileStock, install<kModeTileStock>);
        stkRegisterEngine(kModeGrid3Axis, install<kModeGrid3Axis>);
        stkRegisterEngine(kModeGridMultiAxis, install<kModeGridMultiAxis>);
        stkRegisterEngine(kModeTurning, install<kModeTurning>);
        stkRegisterEngine(kModeToolEdition, install<kModeToolEdition>);
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved_.size(); ++i)
            stkRegisterEngine(kModes[i], saved_[i]);
        engState().ncEngineModeFlags = savedMode_;
        // Selecting again must come after the installers and the flags are back, since it fills
        // the slots from both; until then they hold the lambdas of the tests.
        wrkSelectStockEngine();
        WorkTest::TearDown();
    }
    static constexpr int32_t kModes[] = {kModeTileStock, kModeGrid3Axis, kModeGridMultiAxis, kModeTurning,
                                         kModeToolEdition};
    std::vector<StockEngineInstaller> saved_;
};

TEST_F(StockEngineSlotsTest, ModeFlagsChooseOneEngineInTheirOrder)
{
    struct Case {
        int32_t flags, engine;
    };
    // Where flags of several engines are set, the earlier test wins: 0x31 is tile in spite of
    // 0x01, 0x0A is multi-axis before turning, and 0x0C is turning before the tool edition. 0x40
    // and 0 choose none.
    const Case cases[] = {
        {0x10, kModeTileStock}, {0x20, kModeTileStock}, {0x31, kModeTileStock}, // tile is tested first
        {0x01, kModeGrid3Axis}, {0x03, kModeGrid3Axis}, {0x02, kModeGridMultiAxis},
        {0x0A, kModeGridMultiAxis}, {0x08, kModeTurning}, {0x0C, kModeTurning},
        {0x04, kModeToolEdition}, {0x40, 0}, {0x00, 0},
    };
    for (const Case& c : cases) {
        g_installed = 0;
        engState().ncEngineModeFlags = c.flags;
        // The test's installers set only save, so this slot can become null only by being emptied
        // during the selection.
        stkSlots().cut = [](int32_t, const StockCutMove&) -> int32_t { return 1; };
        EXPECT_EQ(wrkSelectStockEngine(), 0);
        EXPECT_EQ(g_installed, c.engine) << "flags " << c.flags;
        EXPECT_EQ(stkSlots().cut, nullptr) << "every slot is emptied first";
        const StockSaveSlot save = stkSlots().save;
        EXPECT_EQ(save ? save(0, L"") : 0, c.engine) << "flags " << c.flags;
    }
}

TEST_F(StockEngineSlotsTest, TileSelectionStartsThePoolAndClearsTheStockTable)
{
    engState().ncEngineModeFlags = kModeTileStock;
    // Both start away from zero so that the clearing can be seen.
    stkConversionWarnings() = 3;
    stkRegroupPending() = 1;
    wrkSelectStockEngine();
    EXPECT_GE(slBassThreadPoolGetSize(), 1u);
    EXPECT_EQ(stkConversionWarnings(), 0);
    EXPECT_EQ(stkRegroupPending(), 0);
    for (int32_t id = 0; id < kWrkWorkTableSize; ++id)
        EXPECT_EQ(*wrkStockEntry(id), nullptr);
    // An id inside the table gives the address of an entry, here an empty one; the first id past
    // the end gives no address at all.
    EXPECT_EQ(wrkStockEntry(kWrkWorkTableSize), nullptr);
}

// A process started on a few of the machine's processors (taskset, a container) must not
// start a worker for every processor the machine has: they would only take turns.
TEST_F(StockEngineSlotsTest, ThePoolFollowsTheProcessorsTheEngineMayRunOn)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all))
            cpus.push_back(c);
    // The larger set below has three processors, so a fourth is needed for it to be a real
    // restriction.
    if (cpus.size() < 4)
        GTEST_SKIP() << "needs four processors";
    engState().ncEngineModeFlags = kModeTileStock;
    for (size_t allowed : {size_t{1}, size_t{3}}) {
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t k = 0; k < allowed; ++k)
            CPU_SET(cpus[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        // The pool is sized during the selection, so the restriction must be in force before it.
        // The second pass must also resize the pool of the first: one processor gives one worker,
        // three give two.
        wrkSelectStockEngine();
        const uint32_t workers = slBassThreadPoolGetSize();
        // The full set is put back before the check, so a failed comparison cannot leave the later
        // tests restricted.
        sched_setaffinity(0, sizeof all, &all);
        EXPECT_EQ(workers, stkTilePoolWorkers(false, static_cast<unsigned>(allowed))) << allowed << " processors";
    }
}

TEST(StockEnginePoolSize, OneWorkerLessThanTheHardwareAtLeastOne)
{
    struct Case {
        bool single;
        unsigned hardware;
        int32_t workers;
    };
    // 16 processors give 15 workers, while 0 and 1 would give -1 and 0 and are raised to 1. The
    // single flag gives one worker even with 16.
    const Case cases[] = {{false, 0, 1}, {false, 1, 1}, {false, 2, 1}, {false, 3, 2}, {false, 16, 15},
                          {true, 16, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(stkTilePoolWorkers(c.single, c.hardware), c.workers) << c.hardware;
}

} // namespace
