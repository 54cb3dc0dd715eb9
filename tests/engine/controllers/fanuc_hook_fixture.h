// A started engine whose only controller row is FANUC_CNC with its hook, and hooks
// preferred: every controller request goes through the hook instead of a class object.
#pragma once
#include <vector>

#include "controllers/fanuc_dispatcher.h"
#include "engine/core/engine_fixture.h"
#include "macro/cnc_controller.h"
#include "macro/fanuc_cnc.h"

class FanucHookTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        saved_ = cncControllerTable();
        cncControllerTable() = {{1, L"FANUC_CNC", hookFanucCnc}};
        cncSelection().preferHook = true;
        cncSelectController(0, {});
    }
    void TearDown() override
    {
        cncSelection().preferHook = false;
        cncControllerTable() = saved_;
        cncSelectDefaultController();
        EngineTest::TearDown();
    }
    std::vector<ControllerRow> saved_;
};
