// A started engine in a chosen mode with its work units, and helpers for work tests:
// records of works and jigs, the stock-engine slots restored after each test.
#pragma once
#include <unistd.h>

#include "engine_fixture.h"
#include "stock_engine_slots.h"
#include "work_units.h"

class WorkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        savedSlots_ = wrkStockEngineSlots();
        savedMode_ = engState().modeFlags;
        // standard-stock files are named by the run number: one per process, as tests run in parallel
        engState().runNo = static_cast<int32_t>(getpid());
    }
    void TearDown() override
    {
        wrkStockEngineSlots() = savedSlots_;
        engState().modeFlags = savedMode_;
        EngineTest::TearDown();
    }

    static tagWrkJigInterface workRecord(int32_t id, int32_t unit = 0)
    {
        tagWrkJigInterface r{};
        r.id = id;
        wrkDefaultWorkParam(&r);
        r.unit = unit;
        return r;
    }

    static tagWrkJigInterface boxRecord(int32_t id, double x, double y, double z)
    {
        tagWrkJigInterface r{};
        r.id = id;
        r.shape = kShapeBox;
        r.dims[0] = x;
        r.dims[1] = y;
        r.dims[4] = z;
        r.col = 0x8080;
        return r;
    }

    static std::vector<int32_t> workIds(int32_t unit)
    {
        std::vector<int32_t> ids;
        for (WorkItem* w = wrkGetUnit(unit)->works; w; w = w->next)
            ids.push_back(w->id);
        return ids;
    }

    StockEngineSlots savedSlots_;
    int32_t savedMode_ = 0;
};
