// A started engine in a chosen mode with its work units, and helpers for work tests:
// records of works and jigs, the stock-engine slots restored after each test.
#pragma once
#include "engine/core/engine_fixture.h"
#include "support/stl_box.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

class WorkTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        savedSlots_ = stkSlots();
        savedMode_ = engState().ncEngineModeFlags;
    }
    void TearDown() override
    {
        stkSlots() = savedSlots_;
        engState().ncEngineModeFlags = savedMode_;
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

    // A closed x × y × z box written by the STL writer (text or binary) into the test folder.
    std::wstring writeStlBox(double x, double y, double z, const wchar_t* name = L"box.stl", int binary = 0)
    {
        const std::wstring path = tempFolder_ + name;
        files_.push_back(path);
        EXPECT_EQ(writeStlBoxFile(path, x, y, z, binary), 0);
        return path;
    }

    StockEngineSlots savedSlots_;
    int32_t savedMode_ = 0;
};
