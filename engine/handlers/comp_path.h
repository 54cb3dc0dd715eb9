// Cutter and nose-radius compensation path: the tool centre follows the programmed path
// offset by the compensation radius, with a start-up move, a corner between each two moves
// and a cancel move. The programmed path is put as it is (motion type 2 or 4, the
// compensated line kind); the tool-centre moves follow with the move's own motion type.
//
// Moves are described in the working plane by MoveElement records; the look-ahead pass
// fills the move window with the move that follows the one being run.
#pragma once
#include <cstdint>

#include "core/modal_state.h"
#include "core/nc_word_defs.h"
#include "handlers/arc_geometry.h"
#include "sl_types.h"

constexpr int32_t kCompLineCode = 403;
constexpr long kMsgCompReversed = -2021;
constexpr long kMsgCompArcCircles = -2020;
constexpr long kMsgCompArcRadius = -2022;
constexpr long kMsgCompNoMoveTurning = -2035;
constexpr long kMsgCompZeroMoveTurning = -2036;
constexpr long kMsgCompZeroMove = -2038;

// One end of a move in the working plane (first, second plane coordinate).
struct MoveElement {
    MoveElement* next = nullptr; // chains the elements of one corner
    int16_t present = 0;
    int32_t recordCode = kCompLineCode; // 403 line; 512/612/712 clockwise arcs, 912/1012/1112 others
    int32_t motionCode = 0;             // arcs: 5020 clockwise, 5021 counter-clockwise
    double dir[2] = {0, 0};             // offset vector: tool centre minus programmed point
    double angle = 0.0;                 // angle of the offset vector
    double point[2] = {0, 0};           // programmed point
    double centre[2] = {0, 0};          // arcs only
    bool isArc() const { return recordCode != kCompLineCode; }
};

// The previous, current and next move, each by its start and end element.
struct MoveWindow {
    MoveElement prevStart, prevEnd;
    MoveElement curStart, curEnd;
    MoveElement nextStart, nextEnd;
};

// What the look-ahead pass saw of a block without a move in the plane.
constexpr int32_t kNoMoveNoPlaneTravel = 0x1;
constexpr int32_t kNoMovePlaneWordOnly = 0x2;

struct CompPathState {
    MoveWindow window;
    MoveElement compCornerBuffer[4];
    MoveElement* compCornerList = nullptr;  // first element of the current corner
    MoveElement* compCornerExtra = nullptr; // line from a corner to the offset start of a following arc
    MoveElement compLastElement;            // the last element put (a copy: the window moves on)
    int16_t lastElementSet = 0;
    double compPlaneVector[2] = {0, 0};     // the programmed move in the plane
    double compPrevPlaneVector[2] = {0, 0}; // the tool-centre move last checked
    double compTurnValue = 0.0;
    int32_t noMoveFlags = 0;
    // Without overcut (COMP_NO_OVERCUT): the moves read ahead follow each other from here,
    // and the block whose move the compensation cannot follow is passed over.
    txpos stackedStart{0, 0, 0};
    int16_t stackedStartValid = 0;
    int32_t skippedBlock = -1;
    int16_t cornerHeld = 0; // the last look-ahead met a block that keeps the offset
};
// The start of the move the look-ahead records: start, or where the last recorded move ended.
txpos compLookAheadStart(const txpos& start);
void compLookAheadMovedTo(const txpos& end);
CompPathState& ncCompPath();
// Run start: an empty window and no pending corner.
void ncResetCompPath();

// The two plane axes (0 X, 1 Y, 2 Z) and the third one of the working plane.
struct CompPlane {
    int u, v, w;
};
CompPlane compPlane();
double compAngleOf(double u, double v); // atan2, or +-pi/2 when |u| < 1e-7
double compNormalAngle(double a);       // brought into 0 .. 2 pi
// The offset angle of a move direction on the side the look-ahead sees.
double compOffsetAngle(double moveAngle);

// The compensation step of the motion generator after a straight move was put: the
// motion type and line kind are those the move handler gave; wordGiven tells which of X,
// Y, Z the move wrote (a move without a plane word keeps the last offset vector).
void compAfterLineMove(const BlockWords& words, int16_t motionType, int32_t lineKind, const bool (&wordGiven)[3]);

// Look-ahead pass: the move handler describes its straight move from start; compForm 1
// scales the direction by the compensation radius.
void motRecordLookAheadVector(const BlockWords& words, const txpos& start, int compForm);
// Look-ahead pass of the compensation: a block that keeps the offset of the move before it
// (a corner arc or a kept vector) stands in the window as that move's end, so that the move
// ends on its own offset.
void compRecordLookAheadHold();

// While one lives, the tool-centre records pass the motion buffer's gate (the records put
// under compensation that are neither the programmed path nor the tool centre are kept out).
class CompOutputScope {
public:
    CompOutputScope();
    ~CompOutputScope();
    CompOutputScope(const CompOutputScope&) = delete;
    CompOutputScope& operator=(const CompOutputScope&) = delete;
};
// A position record (motion type 0): the programmed path's marker moves to p.
void compPutPosition(const BlockWords& words, const txpos& p);

// The elements of the block's move from start with the unit direction of travel instead
// of an offset (what the corner engines read of a following move).
void compDescribeLineFrom(const BlockWords& words, MoveElement& first, MoveElement& last, const txpos& start);
// The elements of the block's arc from start: with the offset (compForm 1) or with the unit
// direction of travel (0). False when the block gives no arc; end then is not to be used,
// else it is the arc's end as programmed.
bool ncPutArcMoveElements(const BlockWords& words, MoveElement& first, MoveElement& last, int32_t motionCode,
                          const txpos& start, const KeywordDefinition* def, int compForm, txpos* end = nullptr);

// The elements of a straight move from start to end, with the offset vector.
void compDescribeLine(MoveElement& first, MoveElement& last, const txpos& start, const txpos& end);
struct GeneratedBlock;
// Compensation look-ahead while a corner engine's generated blocks run: the next move is
// the queued block (the corner), not the next block of the program; incrementalWords says
// that its end is given as increments.
void motRecordGeneratedLookAhead(const GeneratedBlock& b, bool incrementalWords);

// Automatic nose-radius compensation (SEICOS lathes): on while the automatic mode is.
bool compAutomaticMode();
// The SEICOS compensation mode when it is the automatic one or its cancel (both place the
// nose itself), else 0.
int32_t ncAutoRadiusCompMode();
// Before a move's target is resolved: a cutting move is put as the programmed path and
// counts towards the start-up; a rapid move after two cutting moves ends the compensation.
// callerMotionType is the handler's; motionType and lineKind are those the move is put with.
void compAutomaticStage(int16_t callerMotionType, int16_t& motionType, int32_t& lineKind);
// The side of the cutting move (du, dv) just put, before the compensation states run.
void compAutomaticSide(double du, double dv);
// The window's previous pair takes the offsets of the side of the move being run; the
// current pair those of the side of the move the look-ahead found.
void compAutomaticCurrentSide();
void compAutomaticNextSide();
// The corner of the automatic compensation: where the two offsets cross.
void seicosCompCorner();
// A side requested for one move, or the first move, has been served.
void compAutomaticCornerDone();

// Corner geometry between E1 (ends at the corner) and E2 (starts there).
void compBuildCorner(const MoveElement& e1, const MoveElement& e2);
// Puts a chain of elements into the motion chain.
void compEmitElements(const BlockWords& words, MoveElement* first, int16_t motionType, int32_t lineKind);
// The tool-centre target of an element.
txpos compElementEndPoint(const MoveElement& e, int16_t motionType);
// The arc record of an arc element; out gets the tool-centre target. Returns the record code.
int32_t compElementArcRecord(ArcRecord& arc, txpos& out, const MoveElement& e, int16_t motionType);

// Look-ahead requests.
constexpr int kLookAheadComp = 1207;
constexpr int kLookAheadTurnEngine = 1208;
constexpr int kLookAheadMillEngine = 1209;
constexpr int kLookAheadCycleEnd = 1210;
constexpr long kMsgNoCycleEnd = -2053;
constexpr int kLookAheadBlocks = 160;
// Reads ahead from the block after blockNumber until the request's move is recorded. For
// the milling corner engines the number of the block that holds the move (0 when none).
// For the turning engines also the number of the block that names X, Z, A, U or W; its
// words are then in ncLookAheadWords(). For the end of a lathe cycle 0 when a block with
// G80 follows, else kMsgNoCycleEnd; the blocks it read are read again by the run.
int ncLookAheadNextMove(const BlockWords& words, int request, int32_t blockNumber);
// A program end (M02, M30) read by a look-ahead pass: the pass reads no further.
void ncLookAheadProgramEndRead();
struct BlockWordTable;
BlockWordTable& ncLookAheadWords();
