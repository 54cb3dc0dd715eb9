// Rotary-axis objects (a plain A, B or C axis, or a slant axis whose rotation line is
// inclined), the angle calculator that turns a tool direction into the angles of one or two
// of them, and the single-axis solver of the one-axis machine types.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "kinematics/kin_path_record.h"

constexpr long kMsgRotarySolveFailed = -2088;
constexpr long kLocationRotarySolve = 459;

// The engine setting the solvers keep from the engine start. The user's rotary-axis
// tolerance (how far a slant formula's sine or cosine may pass 1) and the switch that solves
// any axis directions numerically are read where an axis object is initialised and where a
// calculator is made.
struct KinSolverSettings {
    double kinRotaryTolerance = 1e-6; // how far an axis component may change under a turn
};
KinSolverSettings& kinSolverSettings();
// The engine start takes the user's configured rotary tolerance; none (0 or less) keeps 1e-6.
void kinSetRotaryTolerance(double configured);


struct CRotateAxis {
    int32_t code = 0;                  // 33 A, 34 B, 35 C
    std::array<double, 3> angles{};    // a slant axis's inclination about X, Y, Z (degrees)
    txpos direction{0, 0, 0};         // unit vector of the rotation line
    bool slant = false;
    bool numericOnly = false;          // the angle between two vectors is not taken about it
    double tolerance = 0.0;

    // Sets the direction from the code (turned by the angles for a slant axis) and the
    // tolerance from the user's settings.
    void initialise();
    // The rotation slot for t radians.
    KinM4 rotation(double t) const;
    // The second solution of a first axis from a first one; false without a second axis.
    bool secondSolution(double a, const CRotateAxis* second, double* out) const;
    // Whether a turn about this axis can take d to v.
    bool canTurn(const txpos& d, const txpos& v) const;
    // The first-axis angle that brings the reference towards v when the second axis has the
    // code; false when the formula does not apply or fails.
    bool firstAngle(int32_t secondCode, const txpos& v, double* out) const;
    // The angle about this axis from p to q; false when this axis does not answer it.
    bool angleBetween(const txpos& p, const txpos& q, double* out) const;
};

// One solution: first and second angle (radians) with their valid flags.
struct KinAngleSolution {
    double first = 0.0;
    bool firstValid = false;
    double second = 0.0;
    bool secondValid = false;
};

// Finds every solution of one or two axes for a target direction, the reference being
// (0, 0, 1). Holds its lists on the stack: nothing is allocated per solve.
class CRotateAngleCalculator {
public:
    static constexpr int kMaxSolutions = 20;

    CRotateAngleCalculator(const CRotateAxis* first, const CRotateAxis* second);
    bool solve(const txpos& target);
    int count() const { return count_; }
    const KinAngleSolution& solution(int i) const { return solutions_[i]; }

private:
    bool solveOne(const txpos& target);
    bool solveTwo(const txpos& target);
    void add(double first, double second);

    const CRotateAxis* first_;
    const CRotateAxis* second_;
    bool general_;
    std::array<KinAngleSolution, kMaxSolutions> solutions_{};
    int count_ = 0;
};

// A plain axis of the code, for an axis the definition gave no object.
CRotateAxis kinPlainRotaryAxis(int32_t code);
// The rotary-axis object of axis 0-14 (null when the axis has none).
const CRotateAxis* kinRotaryAxisObject(int32_t axisIndex);
// Builds the objects from the machine definition: one for every A, B and C axis, a slant
// one where the definition gave the axis rotate angles.
void kinBuildRotaryAxes();
// Makes every slant axis a plain one again (a type that cannot turn about inclined lines).
void kinDropSlantAxes();

// Angles moved by whole turns into [low, low + 360], snapped to an integer within 1e-10;
// |x| moved into [-180, 180].
double normaliseAngle(double x, double low);
double wrap180(double x);

// The turn (degrees) of the axis |code| names (33 A, 34 B, 35 C) that brings the tool onto
// the target direction, from the axis's current machine value; a negative code negates the
// angle (table axes). Under the stroke link the turn goes round by whole turns where that
// keeps the axis inside its stroke. 0 with -2088 reported when the path has no such axis or
// no angle reaches the target.
double kinSolveSingleAxis(int32_t code, const txpos& target);

// Reports the message with the current block's text and the detail after it.
void kinReportWithBlockText(long code, long location, const std::wstring& detail = {});
// Axis-table index of the path's last axis related to a rotary code, -1 for none.
int32_t kinRotaryAxisIndex(int32_t reference);
// The current path's tool direction, that the solve commands turn into angles.
txpos kinToolVector();
// The rotation slot of the path's A, B or C axis for t radians: its rotary-axis object's
// rotation (a slant axis turns about its own line), else the plain slot.
KinM4 kinBuilderA(double t);
KinM4 kinBuilderB(double t);
KinM4 kinBuilderC(double t);

// One axis's two candidate solutions: angles in degrees in [0, 360], moves from the axis's
// current machine value in [-180, 180]. Under the stroke link the axis's stroke limits and
// where it stands (offset, its value in the limits' terms) come with them, and the choice
// fills the positions each move reaches.
struct KinRotaryCandidates {
    double current = 0.0;
    std::array<double, 2> angle{}, move{};
    bool limited = false;
    double lower = 0.0, upper = 0.0, offset = 0.0, tolerance = 1e-10;
    std::array<double, 2> position{};
};

// While a machine model is loaded the choice of rotary solutions keeps the axes inside the
// axis table's stroke limits. The model link answers for an axis (0-14): true with the axis's
// current value and the model's decimal tolerance while it holds, false without a model.
using KinStrokeLinkSource = bool (*)(int axisIndex, double* position, double* tolerance);
KinStrokeLinkSource& kinStrokeLinkSource();
// 1 to take candidate 1, 0 for candidate 2, by the block's direction mode (shortest move
// otherwise); the axis whose direction rule decides is the first when crFirst is set.
int kinPreferSolution(const KinRotaryCandidates& first, const KinRotaryCandidates& second, bool crFirst);
// The candidates of the axis |code| names (33 A, 34 B, 35 C) from two calculator angles
// (radians): negated for a negative code, times the axis's direction factor, from where the
// axis stands.
KinRotaryCandidates kinFillCandidate(int32_t code, double angle1, double angle2);
// Picks one candidate for both axes of a solve: the moves for the plus (50) and minus (51)
// commands, whose direction rule belongs to the first axis when it is the CR_DIRECTION axis
// (firstIndex 0-based), and for any command with flag set; else the angles.
void kinChooseRotarySolution(const KinRotaryCandidates& first, const KinRotaryCandidates& second, int32_t firstIndex,
                             long command, bool flag, double* firstOut, double* secondOut);
// |x| moved by whole turns into [-180, 180].
double wrap180(double x);

// Picks between a two-axis solution (angle1, angle2 in degrees) and its second solution by
// the axes' codes (33 A, 34 B, 35 C; 85, 86, 87 the same with the reversed second
// solution): the chosen moves with flag set, else the chosen angles, each in place. The
// offsets lower both candidates of their axis (an axis whose zero sits turned on its mount).
struct KinSolutionOffsets {
    double first = 0.0, second = 0.0;
};
void kinRotarySolutionStep(int32_t firstCode, int32_t secondCode, bool flag, int32_t crCode, bool useTriples,
                           double* angle1, double* angle2, KinSolutionOffsets offsets = {});
// The same for the plus (50) and minus (51) solve commands.
void kinRotarySolutionStepShort(double* angle1, double* angle2, int32_t firstCode, int32_t secondCode, long command,
                                KinSolutionOffsets offsets = {});
