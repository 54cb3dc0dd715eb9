// The controller table carries the FANUC hook on the FANUC_CNC rows: it serves when hooks
// are preferred, and for a controller whose class is not kept and which has no hook.
#include "controllers/fanuc_dispatcher.h"
#include "engine/core/engine_fixture.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"
#include "mchdef/mch_settings.h"

namespace {

class ControllerHookTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mchSelectDefaultController(); // fills the whole controller table
    }
    void TearDown() override
    {
        cncSelection().preferHook = false;
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    static size_t rowOf(const wchar_t* name)
    {
        const std::vector<ControllerRow>& table = cncControllerTable();
        for (size_t i = 0; i < table.size(); ++i)
            if (std::wstring(table[i].name) == name)
                return i;
        ADD_FAILURE() << "no row";
        return 0;
    }
};

TEST_F(ControllerHookTest, SelectionPicksHookOrObject)
{
    struct Case {
        const wchar_t* name;
        bool preferHook;
        bool hookServes;
        bool objectKept;
    };
    const Case cases[] = {
        {L"FANUC_CNC", false, false, true},
        {L"F_CNC", true, true, false},
        {L"FANUC_16M", false, true, false}, // no kept class, no hook of its own: the first row's hook
        {L"FANUC15", true, false, true},    // no hook: the class serves whatever the preference
    };
    for (const Case& c : cases) {
        cncSelection().preferHook = c.preferHook;
        cncSelectController(rowOf(c.name), {});
        EXPECT_EQ(cncSelection().hook == hookFanucCnc, c.hookServes) << c.name;
        EXPECT_EQ(cncGetClassObject() != nullptr, c.objectKept) << c.name;
    }
}

} // namespace
