#include "engine/motion/motion_fixture.h"

#include "handlers/machine_functions.h"
#include "motion/motion_buffer.h"
#include "motion/run_reset.h"
#include "stockengine/stock_engine.h"

std::vector<RecordedCut>& MotionTest::cuts()
{
    static std::vector<RecordedCut> recorded;
    return recorded;
}

void MotionTest::SetUp()
{
    EngineTest::SetUp();
    engRunState().runKind = kRunContinuous;
    engRunState().cuttingRun = 1;
    motResetRunState();
    ncModal() = ModalState{};
    ncModal().feedModal = 1000.0;
    // the moves cut as a program that starts the spindle and the coolant cuts
    MachineFunctionState& functions = ncMachineFunctions();
    functions = MachineFunctionState{};
    functions.ncSpindleState = kSpindleClockwise;
    functions.ncCoolantState = 1;
    cuts().clear();
    // the engine starts with work 0, so every move reaches the cut slot once
    stkSlots().cut = [](int32_t, const StockCutMove& move) -> int32_t {
        cuts().push_back({move.start, move.end});
        return 0;
    };
    msgRebuildFilteredList(0);
}

void MotionTest::TearDown()
{
    stkSlots().cut = nullptr;
    mofMotionHook() = nullptr;
    engRunState().runKind = kRunIdle;
    engRunState().cuttingRun = 0;
    EngineTest::TearDown();
}

std::vector<long> MotionTest::reported()
{
    std::vector<long> codes;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        codes.push_back(n->msg.code);
    return codes;
}

void MotionTest::moveTo(const txpos& p, bool rapid)
{
    mofPutLine(p, rapid ? kMotionTypeRapid : kMotionTypeCutting, rapid ? kLineKindRapid : kLineKindCutting);
}

void MotionTest::arcXY(bool clockwise, const txpos& end, double cx, double cy, double turns)
{
    const ArcRecordValues v{end.x, end.y, cx, cy, end.z, turns, 0, 0, 0, 0, 0, 0};
    mofPutArc(clockwise ? MotionRecordKind::ArcCwXY : MotionRecordKind::ArcCcwXY, v, kMotionTypeCutting,
              kLineKindCutting);
}
