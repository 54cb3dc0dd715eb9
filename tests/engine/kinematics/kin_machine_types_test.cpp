// Every machine type: the forward composite undone by the inverse one over a table of poses,
// and the values the types give at their singular and named poses.
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_types.h"
#include "kinematics/kin_work_frame.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

const wchar_t* const kAllTypes[] = {
    L"INGERSOLL", L"GIMBLE", L"SPN_AonB", L"SPN_AonC", L"SPN_BonA", L"SPN_BonC", L"TABLE_ABC", L"TABLE_A",
    L"TABLE_B", L"TABLE_C", L"TABLE_C_InvZ", L"TABLE_AonB", L"TABLE_AonC", L"TABLE_BonA", L"TABLE_BonC",
    L"TABLE_ConA", L"TABLE_ConB", L"TABLE_ConB43", L"SPN_A", L"SPN_B", L"SPN_B90", L"SPN_B90_TBL_C",
    L"SPN_B_M0L90_TBL_C", L"SPN_A_TBL_B", L"SPN_A_TBL_C", L"SPN_B_TBL_A", L"SPN_B_TBL_C", L"EX_SPN_B_TBL_C",
    L"SPN_INDEX_TBL_INDEX", L"SPN_INDEX_TBL_A", L"SPN_INDEX_TBL_B", L"SPN_INDEX_TBL_C", L"SPN_INDEX_TBL_YonC",
    L"SPN_UINDEX", L"SPN_UINDEX_BonC", L"TURRET_TBL_C", L"TURRET_Bp90_TBL_C", L"TURRET_Bm90_TBL_C", L"TGR_200",
    L"SPN_A90_TBL_BonC", L"SPN_A90_TBL_AonC", L"IGNORE_ABC"};

class MachineTypes : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        kinRotaryState() = KinRotaryState{};
        kinEngine().slots.fill(nullptr);
        kinParams().fill(0.0);
        kinParams()[3] = kinParams()[4] = kinParams()[5] = 1.0;
        msgRebuildFilteredList(0);
    }
    void TearDown() override
    {
        kinEngine().slots.fill(nullptr);
        kinEngine().machinePlane = kMachinePlaneXY;
        EngineTest::TearDown();
    }
    // The type in slot 0 after a path reset on the plane.
    static void install(KinHandler h, int32_t plane)
    {
        kinEngine().slots.fill(nullptr);
        kinEngine().slots[0] = h;
        kinEngine().machinePlane = plane;
        kinPathRecords()[0].setupAngles = {0, 0, 0};
        kinResetPathMatrices();
    }
    static txpos call(long command, double* a, double* b, double* c, txpos* p = nullptr)
    {
        txpos out{9, 9, 9};
        EXPECT_TRUE(kinCallHandler(out, command, a, b, c, p));
        return out;
    }
    static int reported(long code)
    {
        int n = 0;
        for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
            n += m->msg.code == code;
        return n;
    }
};

void expectNear(const txpos& got, const txpos& want, double tolerance, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

std::string narrow(const wchar_t* w) { return std::string(w, w + std::wcslen(w)); }

TEST_F(MachineTypes, EveryTypeHasAHandler)
{
    for (const wchar_t* name : kAllTypes)
        EXPECT_NE(kinHandlerByName(name), nullptr) << narrow(name);
    EXPECT_EQ(kinHandlerByName(L"GIMBLE"), kinHandlerByName(L"SPN_BonC"));
    EXPECT_EQ(kinHandlerByName(L"SPN_INDEX_TBL_INDEX"), kinHandlerByName(L"TABLE_BonC"));
    EXPECT_EQ(kinHandlerByName(L"TURRET_Bp90_TBL_C"), kinHandlerByName(L"TURRET_TBL_C"));
    EXPECT_EQ(kinHandlerByName(L"spn_bonc"), nullptr);
}

// A tool tip and a direction carried by the forward composite come back through the inverse.
TEST_F(MachineTypes, InverseCompositeUndoesTheForwardOneAtEveryPose)
{
    const double angles[] = {0, 30, -30, 90, 179.9, 180, 359.9};
    const txpos tip{12.5, -40, 73}, direction{0.48, -0.6, 0.64};
    for (int32_t plane : {10, 13})
        for (const wchar_t* name : kAllTypes) {
            install(kinHandlerByName(name), plane);
            for (double a : angles)
                for (double b : angles)
                    for (double c : angles) {
                        call(KIN_CMD_SET_ANGLES, &a, &b, &c);
                        const KinPathRecord& r = kinCurrentRecord();
                        const KinM4 back = kinM4x4Multiply(r.forwardMatrix, r.inverseMatrix);
                        const std::string pose = narrow(name) + " plane " + std::to_string(plane) + " at " +
                                                 std::to_string(a) + " " + std::to_string(b) + " " +
                                                 std::to_string(c);
                        expectNear(posMultiM4x4(tip, back), tip, 1e-9, pose);
                        KinM4 turn = back;
                        turn[3] = turn[7] = turn[11] = 0;
                        expectNear(posMultiM4x4(direction, turn), direction, 1e-9, pose);
                        if (HasFailure())
                            return;
                    }
        }
}

// The nutating head at B 0 leaves the tool on the C axis and turns it by C - 90; the
// program's points reach the machine as they are, whatever the head's turn.
TEST_F(MachineTypes, IngersollNutationAtTheSingularPose)
{
    install(kinIngersoll, kMachinePlaneXY);
    double b = 0, c = 40;
    call(KIN_CMD_SET_ANGLES, nullptr, &b, &c);
    const KinPathRecord& r = kinCurrentRecord();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(r.axisRotB[i], kKinIdentity[i], 1e-12) << i;
    EXPECT_NEAR(r.axisRotC[0], std::cos(-50 * kDeg), 1e-12);
    EXPECT_NEAR(r.axisRotC[1], std::sin(-50 * kDeg), 1e-12);
    b = 180;
    call(KIN_CMD_SET_ANGLES, nullptr, &b, &c);
    EXPECT_NEAR(std::acos(r.axisRotB[0]) / kDeg, 100.0, 1e-9); // the tilt at B 180
    double x = 12, y = -34, z = 56;
    expectNear(call(KIN_CMD_MACHINE_POINT, &x, &y, &z), {12, -34, 56}, 0, "machine point");
}

TEST_F(MachineTypes, TurretsTiltTheToolAxisAndMirrorX)
{
    double x = 10, y = 20, z = 30;
    install(kinTurretBm90TblC, kMachinePlaneXY);
    expectNear(call(KIN_CMD_MACHINE_POINT, &x, &y, &z), {-10, 20, 30}, 0, "Bm90");
    expectNear(posMultiM4x4({0, 0, 1}, kinCurrentRecord().tiltRotation), {-1, 0, 0}, 1e-12, "Bm90 tilt");
    install(kinTurretTblC, kMachinePlaneXY);
    expectNear(call(KIN_CMD_MACHINE_POINT, &x, &y, &z), {10, 20, 30}, 0, "TBL_C");
    expectNear(posMultiM4x4({0, 0, 1}, kinCurrentRecord().tiltRotation), {1, 0, 0}, 1e-12, "TBL_C tilt");

    // Index mode: B 0, C 90 turns the head point a quarter about Z and keeps the frame.
    for (KinHandler h : {kinTurretTblC, kinTurretBm90TblC}) {
        install(h, kMachinePlaneXY);
        KinPathRecord& r = kinCurrentRecord();
        const KinM4 frame = r.machineFrame;
        r.indexMode = 1;
        double b = 0, c = 90, one = 1, zero = 0;
        call(KIN_CMD_SET_ANGLES, nullptr, &b, &c);
        expectNear(call(KIN_CMD_HEAD_POINT, &one, &zero, &zero), {0, 1, 0}, 1e-12, "index head");
        EXPECT_EQ(r.machineFrame, frame);
    }
}

TEST_F(MachineTypes, UpsideDownTableTurnsTheFrameOverY)
{
    install(kinTableC, kMachinePlaneXY);
    const txpos upright = posMultiM4x4({10, 20, 30}, kinCurrentRecord().machineFrame);
    install(kinTableCInvZ, kMachinePlaneXY);
    const txpos over = posMultiM4x4({10, 20, 30}, kinCurrentRecord().machineFrame);
    expectNear(over, {-upright.x, upright.y, -upright.z}, 1e-12, "turned over");
}

// The 90-degree head types pass the table's answers through, the head point tilted.
TEST_F(MachineTypes, TiltedHeadOverTableTiltsOnlyTheHeadPoint)
{
    install(kinSpnA90TblAonC, kMachinePlaneXY);
    double x = 0, y = 0, z = 1;
    expectNear(call(KIN_CMD_HEAD_POINT, &x, &y, &z), {0, -1, 0}, 1e-12, "head point");
    txpos p{1, 2, 3};
    expectNear(call(KIN_CMD_TABLE_POINT, &x, &y, &z, &p), {0, 0, 0}, 0, "no table point");
    expectNear(call(KIN_CMD_AXIS_MASK, nullptr, nullptr, nullptr), {1, 0, 1}, 0, "mask");
}

// The stock's placement and the type's own machine frame are one: with its tables turned, one
// at a time and all at once, the work point the cut takes for a point the frame carries is
// the one it takes at the tables' zero. Head types move the tool, not the work: their
// placement never moves. Where the tables stand is the txshell plunges' business (the
// machine-types integration test).
TEST_F(MachineTypes, TheStockSitsWhereTheTypesFramePutsTheWork)
{
    struct Case {
        const wchar_t* name;
        const char* tables; // the axes that carry the work
    };
    const Case cases[] = {
        {L"INGERSOLL", ""}, {L"GIMBLE", ""}, {L"SPN_AonB", ""}, {L"SPN_AonC", ""}, {L"SPN_BonA", ""},
        {L"SPN_BonC", ""}, {L"TABLE_ABC", "ABC"}, {L"TABLE_A", "A"}, {L"TABLE_B", "B"}, {L"TABLE_C", "C"},
        {L"TABLE_C_InvZ", "C"}, {L"TABLE_AonB", "AB"}, {L"TABLE_AonC", "AC"}, {L"TABLE_BonA", "AB"},
        {L"TABLE_BonC", "BC"}, {L"TABLE_ConA", "AC"}, {L"TABLE_ConB", "BC"}, {L"TABLE_ConB43", "BC"},
        {L"SPN_A", ""}, {L"SPN_B", ""}, {L"SPN_B90", ""}, {L"SPN_B90_TBL_C", "C"}, {L"SPN_B_M0L90_TBL_C", "C"},
        {L"SPN_A_TBL_B", "B"}, {L"SPN_A_TBL_C", "C"}, {L"SPN_B_TBL_A", "A"}, {L"SPN_B_TBL_C", "C"},
        {L"EX_SPN_B_TBL_C", "C"}, {L"SPN_INDEX_TBL_INDEX", "BC"}, {L"SPN_INDEX_TBL_A", "A"},
        {L"SPN_INDEX_TBL_B", "B"}, {L"SPN_INDEX_TBL_C", "C"}, {L"SPN_INDEX_TBL_YonC", "C"},
        {L"SPN_UINDEX", "ABC"}, {L"SPN_UINDEX_BonC", "ABC"}, {L"TURRET_TBL_C", "C"},
        {L"TURRET_Bp90_TBL_C", "C"}, {L"TURRET_Bm90_TBL_C", "C"}, {L"TGR_200", "BC"},
        {L"SPN_A90_TBL_BonC", "BC"}, {L"SPN_A90_TBL_AonC", "AC"}, {L"IGNORE_ABC", ""},
    };
    static_assert(std::size(cases) == std::size(kAllTypes));
    const txpos points[] = {{0, 0, 0}, {40, -25, 12}, {-7, 31, -18}};
    // one table at a time, then every table at once
    const double poses[][3] = {{30, 0, 0}, {0, 40, 0}, {0, 0, 50}, {30, 40, 50}, {90, -90, 90}, {-25, 65, -140}};
    for (const Case& t : cases) {
        install(kinHandlerByName(t.name), kMachinePlaneXY);
        // the tables at zero: the frame's image of each point and the work point the cut takes
        kinTurnTo(0, 0, 0);
        std::vector<txpos> atZero;
        for (const txpos& w : points)
            atZero.push_back(kinWorkPoint(posMultiM4x4(w, kinCurrentRecord().machineFrame)));
        for (const auto& pose : poses) {
            double angles[3] = {0, 0, 0};
            for (int axis = 0; axis < 3; ++axis)
                if (std::strchr(t.tables, "ABC"[axis]))
                    angles[axis] = pose[axis];
            kinTurnTo(angles[0], angles[1], angles[2]);
            const std::string what = narrow(t.name) + " at " + std::to_string(angles[0]) + " " +
                                     std::to_string(angles[1]) + " " + std::to_string(angles[2]);
            for (size_t i = 0; i < std::size(points); ++i)
                expectNear(kinWorkPoint(posMultiM4x4(points[i], kinCurrentRecord().machineFrame)), atZero[i], 1e-9,
                           what);
            EXPECT_EQ(kinTurnsTheWork(), *t.tables != 0) << what;
        }
    }
}

} // namespace

// The machine point of every type, asked the short way, is the handler's answer bit for
// bit: with the tables or the head turned, a matrix of the type's own and a negative zero.
TEST_F(MachineTypes, TheMachinePointIsTheHandlersAnswer)
{
    const txpos points[] = {{12.5, -3.25, 40}, {-0.0, 0.0, -0.0}, {1e9, -7e-9, 3}};
    KinM4 ownMatrix = kinM4x4RotAxis(0.3, 1, 2, 3);
    ownMatrix[3] = 5, ownMatrix[7] = -0.5;
    for (const wchar_t* name : kAllTypes) {
        install(kinHandlerByName(name), kMachinePlaneXY);
        double a = 15, b = -30, c = 45;
        call(KIN_CMD_SET_ANGLES, &a, &b, &c);
        for (const KinM4& own : {kKinIdentity, ownMatrix}) {
            kinCurrentRecord().progToMachine = own;
            for (const txpos& p : points) {
                double x = p.x, y = p.y, z = p.z;
                const txpos want = call(KIN_CMD_MACHINE_POINT, &x, &y, &z);
                txpos got{9, 9, 9};
                ASSERT_TRUE(kinMachinePoint(got, p)) << narrow(name);
                EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                    << narrow(name) << " at " << p.x << " " << p.y << " " << p.z;
            }
        }
    }
    kinEngine().slots.fill(nullptr);
    txpos untouched{9, 9, 9};
    EXPECT_FALSE(kinMachinePoint(untouched, points[0])) << "no handler, no machine point";
    EXPECT_EQ(untouched.x, 9);
}
