/*
 * Checks how the selected row of the controller table decides whether a controller object or a
 * hook function serves each request. The fixture swaps in a four-row table and a class factory,
 * and both the hook and the object log what reaches them. Each test selects a row, issues requests
 * and compares the logs or the returned values. The table, factory and selection are global, so
 * they are put back after every test.
 */
#include "engine/core/engine_fixture.h"
#include "macro/cnc_controller.h"

namespace {

std::vector<long> g_hookRequests;

long recordingHook(long request, wchar_t*, void*, long, void*, void*, long)
{
    g_hookRequests.push_back(request);
    // An arbitrary but recognisable reply, so a test can tell that a result came from the hook.
    return 77;
}

struct RecordingController : CNC {
    // Static because the factory gives the object away and the tests keep no pointer to it.
    static inline std::vector<std::string> calls;
    void Initialise() override { calls.push_back("init"); }
    void FullReset() override { calls.push_back("full reset"); }
    void mdbgRecorderClear() override { calls.push_back("recorder clear"); }
    void* ExecuteStatement(wchar_t*, void*, long) override { return this; }
};

std::unique_ptr<CNC> factory(long id, const std::vector<std::wstring>&)
{
    if (id == 2 || id == 16)
        return std::make_unique<RecordingController>();
    return nullptr;
}

class ControllerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        saved_ = cncControllerTable();
        cncControllerTable() = {{1, L"FIRST", recordingHook}, {2, L"BOTH", recordingHook},
                                {3, L"NEITHER", nullptr}, {16, L"OSP", recordingHook}};
        cncSetClassFactory(factory);
        g_hookRequests.clear();
        RecordingController::calls.clear();
    }
    void TearDown() override
    {
        cncSetClassFactory(nullptr);
        cncControllerTable() = saved_;
        // The default is selected last, once the saved table is back and the hook preference is
        // cleared.
        cncSelection().preferHook = false;
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    std::vector<ControllerRow> saved_;
};

TEST_F(ControllerTest, ObjectOrHookServesByThePreferHookSetting)
{
    // The argument is a zero-based row index, not an id: 1 picks the row with id 2, which has both
    // hook and object.
    cncSelectController(1, {});
    cncInitialise();
    cncFullReset();
    EXPECT_TRUE(g_hookRequests.empty());
    EXPECT_EQ(RecordingController::calls, (std::vector<std::string>{"init", "full reset", "recorder clear"}));

    cncSelection().preferHook = true;
    cncSelectController(1, {});
    cncInitialise();
    cncFullReset();
    EXPECT_EQ(g_hookRequests, (std::vector<long>{1, -1}));
    EXPECT_EQ(cncGetClassObject(), nullptr);
}

TEST_F(ControllerTest, ARowWithNeitherFallsBackToTheFirstRow)
{
    // Index 2 is the row with id 3, which has no hook and gets nullptr from the factory, so id 1
    // is selected.
    cncSelectController(2, {});
    EXPECT_EQ(cncSelection().controllerId, 1);
    EXPECT_EQ(cncSelection().cncDialectHook, recordingHook);
    EXPECT_EQ(reinterpret_cast<long>(cncExecuteStatement(nullptr, nullptr, 0)), 77);
}

TEST_F(ControllerTest, WithoutHookOrObjectRequestsDoNothing)
{
    cncControllerTable() = {{1, L"FIRST", nullptr}};
    cncSelectController(0, {});
    EXPECT_EQ(cncExecuteStatement(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(cncGetLatheCycle(), 0);
    EXPECT_EQ(cncArcPermitted(), 1);
    EXPECT_FALSE(cncIsOspController());
    EXPECT_FALSE(cncCallStoredCallback(1, nullptr));
}

TEST_F(ControllerTest, OspQueryAndArcPermissionDoNotAskTheHook)
{
    cncSelection().preferHook = true;
    cncSelectController(3, {});
    EXPECT_TRUE(cncIsOspController());
    EXPECT_EQ(cncArcPermitted(), 1);
    EXPECT_TRUE(g_hookRequests.empty());
    InsertedBlock inserted;
    cncEndOfBlock(inserted);
    cncCallMacroByCode(6031, nullptr, nullptr);
    // Only the last two calls reach the hook: the end of block arrives as 6002, and the macro code
    // is passed on unchanged.
    EXPECT_EQ(g_hookRequests, (std::vector<long>{6002, 6031}));
}

} // namespace
