// A started engine with a run in progress, cutting on, a clean motion state and a cut
// slot that records every cut the steps make.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "engine/core/engine_fixture.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "sl_types.h"

struct RecordedCut {
    txpos start, end;
};

class MotionTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static std::vector<RecordedCut>& cuts();
    static std::vector<long> reported();
    // Puts a linear move (cutting or rapid) to p.
    static void moveTo(const txpos& p, bool rapid = false);
    // Puts an XY arc (kind 5 clockwise, 9 counter-clockwise) from the current position.
    static void arcXY(bool clockwise, const txpos& end, double cx, double cy, double turns = 1.0);
};

inline double sweptDegrees()
{
    const CurrentMove& m = motionExecState();
    return (m.endAngle - m.startAngle) * 57.29577951308232;
}
