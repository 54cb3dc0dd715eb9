// The controller table carries the FANUC hook on the FANUC_CNC rows: it serves when hooks
// are preferred, and for a controller whose class is not kept and which has no hook.
#include "controllers/siemens_hook.h"
#include "controllers/fanuc_variants.h"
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
        CncHook serving; // null: the class object serves
        bool objectKept;
    };
    const Case cases[] = {
        {L"FANUC_CNC", false, nullptr, true},
        {L"F_CNC", true, hookFanucCnc, false},
        {L"FANUC_16M", false, hookFanuc16M, false}, // no class: its own hook serves
        {L"F_18M", false, hookFanuc16M, false},
        {L"FANUC_T", false, hookFanucT, false},
        {L"FANUC30i", false, nullptr, true},        // a kept class serves unless hooks are preferred
        {L"FANUC30i", true, hookFanuc30i, false},
        {L"FANUC_CNCEX", false, nullptr, true},
        {L"FANUC_CNCEX", true, hookFanucCncEx, false},
        {L"FANUC15", true, nullptr, true},          // no hook: the class serves whatever the preference
        {L"SIEMENS", false, siemensHook, false},
    };
    for (const Case& c : cases) {
        cncSelection().preferHook = c.preferHook;
        cncSelectController(rowOf(c.name), {});
        EXPECT_EQ(cncSelection().cncDialectHook, c.serving) << platToUtf8(c.name);
        EXPECT_EQ(cncGetClassObject() != nullptr, c.objectKept) << platToUtf8(c.name);
    }
}

} // namespace
