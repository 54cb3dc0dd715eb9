// Machine-type handlers: rotary axis values, the TABLE_C table commands, TABLE_ABC's
// composites, the refusal of IGNORE_ABC and the selection by name.
#include <cmath>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_types.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

class KinTypes : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        kinRotaryState() = KinRotaryState{};
        kinParams().fill(0.0);
        kinParams()[3] = kinParams()[4] = kinParams()[5] = 1.0;
        kinPathRecords()[0] = KinPathRecord{};
        msgRebuildFilteredList(0);
    }
    static std::vector<long> reported()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            codes.push_back(n->msg.code);
        return codes;
    }
    static txpos call(KinHandler h, long command, double* a, double* b, double* c, txpos* p = nullptr)
    {
        txpos out{9, 9, 9};
        h(&out, command, a, b, c, p);
        return out;
    }
};

TEST_F(KinTypes, RotaryAxisValueFollowsTheModeDigits)
{
    struct Case {
        int modeDigits; // A B C
        int32_t direction;
        double last, value, move, machine;
    } cases[] = {
        {0, 0, 350, 10, 20, 10},     // shortest, rolling over
        {0, 0, 350, 170, 180, 170},  // a half turn stays positive
        {0, 0, 350, 171, -179, 171},
        {100, 0, 20, 10, 350, 10},   // sign gives the direction
        {100, 0, 10, 10, 0, 10},
        {100, 0, 5, -10, -355, 10},
        {200, 0, 350, 10, -340, 10}, // direction word 0: negative
        {300, 0, 0, 400, 400, 400},  // linear: no rollover
    };
    for (const Case& c : cases) {
        kinRotaryState() = KinRotaryState{};
        kinParams()[6] = c.modeDigits;
        kinRotaryState().lastMachine[0] = kinRotaryState().lastLinear[0] = c.last;
        kinRotaryState().direction[0] = c.direction;
        double v = c.value;
        EXPECT_NEAR(kinRotaryAxisValue(kAxisCodeRotA, &v), c.move, 1e-9) << c.modeDigits << " " << c.value;
        EXPECT_NEAR(v, c.machine, 1e-9);
    }
}

TEST_F(KinTypes, NegativeDirectionFactorNegatesOnlyTheMove)
{
    kinParams()[5] = -1.0;
    kinRotaryState().lastMachine[2] = 350;
    double v = 10;
    EXPECT_NEAR(kinRotaryAxisValue(kAxisCodeRotC, &v), -20, 1e-9);
    EXPECT_NEAR(v, 10, 1e-9);
}

TEST_F(KinTypes, TableCCarriesAndTurnsBackPoints)
{
    KinPathRecord& r = kinCurrentRecord();
    r.centreC = {10, 20, -5};
    r.currentProgPos = {1, 2, 3};
    double c = 90;
    txpos p{3, -4, 7};
    const txpos carried = call(kinTableC, KIN_CMD_TABLE_POINT, nullptr, nullptr, &c, &p);
    EXPECT_NEAR(carried.x, -13, 1e-9);
    EXPECT_NEAR(carried.y, 24, 1e-9);
    EXPECT_NEAR(carried.z, 7, 1e-12);
    c = 30;
    const txpos back = call(kinTableC, KIN_CMD_UNROTATE_POINT, nullptr, nullptr, &c, &p);
    EXPECT_NEAR(back.x, 4.598076, 1e-6);
    EXPECT_NEAR(back.y, -1.964102, 1e-6);
}

TEST_F(KinTypes, TableCMoveAddsTheSetUpTriples)
{
    KinPathRecord& r = kinCurrentRecord();
    r.rotaryTriple1[2] = 12;
    r.rotaryTriple2[2] = 5;
    struct Case {
        double* c;
        double degrees;
    };
    double c30 = 30;
    for (const Case& k : {Case{nullptr, 17}, Case{&c30, 47}}) {
        const txpos out = call(kinTableC, KIN_CMD_TABLE_MOVE, nullptr, nullptr, k.c);
        EXPECT_DOUBLE_EQ(out.z, k.c ? 30.0 : 0.0);
        const txpos turned = posMultiM4x4({1, 0, 0}, r.tableMoveMatrix);
        EXPECT_NEAR(std::atan2(turned.y, turned.x) / kDeg, k.degrees, 1e-9);
    }
}

TEST_F(KinTypes, AxisMasksAndUnknownCommands)
{
    const txpos c = call(kinTableC, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr);
    EXPECT_EQ(c.z, 1.0);
    EXPECT_EQ(c.x + c.y, 0.0);
    const txpos abc = call(kinTableABC, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr);
    EXPECT_EQ(abc.x + abc.y + abc.z, 3.0);
    const txpos none = call(kinTableABC, KIN_CMD_TABLE_POINT, nullptr, nullptr, nullptr);
    EXPECT_EQ(none.x + none.y + none.z, 0.0);
}

TEST_F(KinTypes, TableABCInverseUndoesItsForwardComposite)
{
    double a = 20, b = 35, c = 50;
    call(kinTableABC, KIN_CMD_INIT, nullptr, nullptr, nullptr);
    call(kinTableABC, KIN_CMD_SET_ANGLES, &a, &b, &c);
    const KinPathRecord& r = kinCurrentRecord();
    const KinM4 product = kinM4x4Multiply(r.forwardMatrix, r.inverseMatrix);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], kKinIdentity[i], 1e-12) << i;
}

TEST_F(KinTypes, IgnoreABCRefusesRotaryWork)
{
    double zero = 0, tiny = 1e-11, half = 0.5;
    call(kinIgnoreABC, KIN_CMD_AXIS_VALUES, &zero, &tiny, nullptr);
    EXPECT_TRUE(reported().empty());
    call(kinIgnoreABC, KIN_CMD_AXIS_VALUES, &zero, &tiny, &half);
    EXPECT_EQ(reported(), std::vector<long>{kMsgRotaryIgnored});
    call(kinIgnoreABC, KIN_CMD_SOLVE, nullptr, nullptr, nullptr);
    EXPECT_EQ(reported().size(), 2u);
    EXPECT_DOUBLE_EQ(half, 0.5);
}

TEST_F(KinTypes, HandlersAreSelectedByExactName)
{
    EXPECT_EQ(kinHandlerByName(L"TABLE_C"), &kinTableC);
    EXPECT_EQ(kinHandlerByName(L"SPN_INDEX_TBL_C"), &kinTableC);
    EXPECT_EQ(kinHandlerByName(L"SPN_UINDEX_BonC"), &kinTableABC);
    EXPECT_EQ(kinHandlerByName(L"table_c"), nullptr);
}

} // namespace

namespace {

TEST_F(KinTypes, SingleTablesTurnPointsAboutTheirAxis)
{
    double a = 30;
    call(kinTableA, KIN_CMD_SET_ANGLES, &a, nullptr, nullptr);
    const KinPathRecord& r = kinCurrentRecord();
    EXPECT_NEAR(r.axisRotA[6], 0.5, 1e-12);
    EXPECT_NEAR(r.axisRotA[9], -0.5, 1e-12);
    EXPECT_NEAR(r.inverseA[6], -0.5, 1e-12);
    a = 0; // back to zero after a turn rebuilds the slot
    call(kinTableA, KIN_CMD_SET_ANGLES, &a, nullptr, nullptr);
    EXPECT_NEAR(r.axisRotA[6], 0.0, 1e-12);

    double b = 90;
    txpos p{1, 5, 0};
    const txpos q = call(kinTableB, KIN_CMD_TABLE_POINT, nullptr, &b, nullptr, &p);
    EXPECT_NEAR(q.y, 5.0, 1e-12); // y unchanged by a B turn
    EXPECT_NEAR(std::hypot(q.x, q.z), 1.0, 1e-12);
    EXPECT_EQ(call(kinTableA, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr).x, 1.0);
    EXPECT_EQ(call(kinTableB, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr).y, 1.0);
}

TEST_F(KinTypes, SpnBHeadTurnsTheToolAxis)
{
    double b = 90;
    call(kinSpnB, KIN_CMD_INIT, nullptr, nullptr, nullptr);
    call(kinSpnB, KIN_CMD_SET_ANGLES, nullptr, &b, nullptr);
    double x = 0, y = 0, z = 1;
    const txpos tip = call(kinSpnB, KIN_CMD_HEAD_POINT, &x, &y, &z);
    EXPECT_NEAR(tip.x, 1.0, 1e-12);
    EXPECT_NEAR(tip.z, 0.0, 1e-12);
    EXPECT_EQ(call(kinSpnB, KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr).y, 1.0);
    txpos p{1, 2, 3};
    const txpos none = call(kinSpnB90, KIN_CMD_UNROTATE_POINT, nullptr, nullptr, &z, &p);
    EXPECT_EQ(none.x + none.y + none.z, 0.0);
}

} // namespace
