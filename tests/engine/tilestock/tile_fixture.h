// A started engine in the tile-stock edition for the tile slot tests: message codes
// reported since the last look, and a work-file path in the test's temporary folder.
#pragma once
#include <array>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "sl_bass.h"
#include "stockengine/stock_engine.h"
#include "tilestock/tile_stock.h"
#include "work/work_units.h"

class TileEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_NE(stkSlots().build, nullptr) << "the tile-stock edition installs the tile slots";
    }

    void TearDown() override
    {
        engFreeStockModels();
        for (WorkItem& item : items_)
            wrkFreeShapeObjects(&item.shape);
        EngineTest::TearDown();
    }

    // A coarse fineness keeps the stocks of the tests small.
    static constexpr int32_t kBoxFineness = 1;

    // Builds a box stock from (0, 0, 0) to the sizes into a work through the build slot.
    void buildBox(int32_t work, double x, double y, double z, int32_t fineness = kBoxFineness)
    {
        buildShape(work, kShapeBox, {{0, x}, {1, y}, {4, z}}, fineness);
    }

    // Builds a bar of the diameter standing on (0, 0, 0) along +Z.
    void buildBar(int32_t work, double diameter, double height, int32_t fineness = kBoxFineness)
    {
        buildShape(work, kShapeCylinder, {{1, diameter}, {5, height}}, fineness);
    }

    // Builds the shape of the code with the dimensions given as (index, value) into a work
    // through the build slot.
    void buildShape(int32_t work, int32_t code, std::initializer_list<std::pair<int, double>> dims,
                    int32_t fineness = kBoxFineness)
    {
        WorkItem& item = items_[static_cast<size_t>(work)];
        wrkFreeShapeObjects(&item.shape);
        item = WorkItem{};
        item.id = work;
        item.shape.code = code;
        for (const auto& [index, value] : dims)
            item.shape.dims[index] = value;
        item.shape.fineness = fineness;
        ASSERT_EQ(stkSlots().build(work, &item), 0);
        ASSERT_NE(wrkTileBassOf(work), nullptr);
    }

    static double stockVolume(int32_t work) { return slVolumeBass(wrkTileBassOf(work)); }

    // Codes of the messages reported since the previous call, in order.
    std::vector<long> newMessageCodes()
    {
        std::vector<long> codes;
        int seen = 0;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            if (seen++ >= seenMessages_)
                codes.push_back(n->msg.code);
        seenMessages_ = seen;
        return codes;
    }

    // The detail text of the newest message.
    static std::wstring lastDetail()
    {
        MessageList* list = msgList();
        return list && list->last ? list->last->msg.detail : L"";
    }

    std::wstring tempPath(const std::wstring& name)
    {
        const std::wstring path = tempFolder_ + L"/" + name;
        files_.push_back(path);
        return path;
    }

private:
    int seenMessages_ = 0;
    std::array<WorkItem, kWrkWorkTableSize> items_{};
};
