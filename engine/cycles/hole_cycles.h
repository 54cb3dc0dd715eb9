// The hole-making canned cycles: the reset of their state (handlers/hole_cycle_state.h), the
// block a keyword handler fills for one cycle, the set-up that dispatches it to an expander,
// and the routines the expanders share.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/axis_table.h"
#include "core/nc_word_defs.h"
#include "handlers/hole_cycle_state.h"
#include "sl_types.h"
#include "core/engine_status.h"

// Interpreter reset: every field of the state back to its start value, and the OSP contour
// and thread records of the last run let go.
void cycResetHoleCycleState();

// One hole-cycle block as a keyword handler describes it to the set-up.
struct HoleCycleSpec {
    AddressDefinition* address = nullptr;
    KeywordDefinition* def = nullptr;
    int32_t cycle = 0;
    double dwell = 0.0;      // minutes at the bottom
    double extraValue = 0.0; // default Q of the back boring of the multi-step expander
    uint16_t markerType = 0; // motion type of the zero-length record that starts each hole
    uint16_t retractType = 0; // motion type from the bottom back up
    uint16_t positioningType = 0;
    uint16_t initialOption = 0;
    uint16_t tosnuc = 0;
    uint16_t specialCycle = 0; // 1 two-stage pecks, 2 decreasing pecks, 4 back boring, 8 multi-boring
    uint16_t turning = 0;      // bit 0 turning drilling, bit 1 side drilling along X
    double peckReturn = 0.0;
    uint16_t backBoring = 0;
    bool incremental = false; // the mode the cycle's words are read and its moves put in
};
// A spec of the cycle with its marker and retract types and the words' mode, every other
// field 0.
HoleCycleSpec cycSpec(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int cycle, uint16_t markerType,
                      uint16_t retractType);
constexpr uint16_t kSpecialTwoStage = 1, kSpecialDecreasing = 2, kSpecialBackBoring = 4, kSpecialMultiBoring = 8;
constexpr uint16_t kTurningDrill = 1, kTurningSide = 2;

// Set-up and dispatch of one cycle block; the conversational controllers call it too.
void cycHoleCycleOptions(const BlockWords& words, HoleCycleSpec spec);
void cycExpandHoleCycle(const BlockWords& words, const HoleCycleSpec& spec);
void cycExpandTosnucHoleCycle(const BlockWords& words, const HoleCycleSpec& spec);
// The second dialect's set-up and expander: no offsets, repeats by L only.
void cycSeicosCycleOptions(const BlockWords& words, HoleCycleSpec spec);
void cycExpandSeicosHoleCycle(const BlockWords& words, const HoleCycleSpec& spec);

// The cycle text: the word's letter and number (the G number the definition binds replaces
// the cycle number), at most the last three digits, "-" before a negative number.
void cycSetCycleText(int number, const AddressDefinition* address, const KeywordDefinition* def);
// Adds the time of an "at=" option of def (m minutes, h hours, else seconds) to the run time.
void cycAddOptionTime(const KeywordDefinition* def);

// A message of the block being run, reported once: not by the passes that meet the block
// before the run does.
bool cycReportsInThisRun();
void cycReportBlock(long number, long location);
// Block words as the cycles read them: present, and the value in program units.
bool cycWordPresent(const BlockWords& words, wchar_t letter);
bool cycAnyWordOf(const BlockWords& words, const wchar_t* letters);
double cycWordValue(const BlockWords& words, wchar_t letter);
// Dwell of a P word in minutes (0 without P); extra is added before the truncation.
double cycDwellOfWord(const BlockWords& words, wchar_t letter, double extra = 0.0);
// The modal motion function is bound to G1 (option "bygroup1" positions at the feed then).
bool cycModalMotionIsG1();
bool cycHasOption(const KeywordDefinition* def, const wchar_t* option);
// The first option of def, in the order 1 to 6, whose first count characters equal those of
// text ignoring case (an option as long as a shorter text matches it); null when none.
const wchar_t* ncKeywordHasOptionPrefix(const KeywordDefinition* def, const wchar_t* text, size_t count);
// The factor of a level word (R, a two-stage K) that the definition's "dia_r_g19" has
// written as a diameter in the YZ plane: 0.5 there, else 1. The word stays as written.
double cycYZDiameterWordFactor(const KeywordDefinition* def);

// Extra travel of the pecks, added to the run's lengths and times without records.
void cycAccountPecks(double peckReturn);
void cycAccountHighSpeedPecks(double peckReturn);
// The pecks of the two-stage and the decreasing-peck multi-step cycles.
void cycAccountTosnucPecks(const HoleCycleSpec& spec);
// Number of pecks of depth q beyond the first in a travel d; 0 when q is not positive.
long cycPeckCount(double travel, double peck);
// A length accounted as a move of the type, along the first component.
void cycAccountLength(int motionType, double length);

// Shared moves and levels of the expanders.
struct CycleAxes {
    int drill = 2, a = 0, b = 1; // indexes 0 X, 1 Y, 2 Z
};
CycleAxes cycPlaneAxes();
// Holes of a block: L, or K as written when byK, gives their number; L0 or K0 may only
// memorize the position. A count beyond the allowed one is reported and refused.
struct CycleRepeats {
    long count = 1;
    bool memorizeOnly = false;
    bool refused = false;
};
CycleRepeats cycRepeats(const BlockWords& words, const CycleAxes& axes, bool byK);
// An additional axis that runs parallel to the plane's normal and drills in its place: the
// cycle block that carries its word chooses it, the cancel gives the drilling back to the
// normal. Its levels are its own program values; it moves by its word and the refresh of
// the axis positions, the plane axes standing still.
struct ParallelDrillAxis {
    int number = 0; // axis number 1 to 15; 0: the plane's normal drills
    wchar_t letter = 0;
    explicit operator bool() const { return number != 0; }
};
// The first additional axis declared parallel to the normal (56 X, 57 Y, 58 Z) whose word
// the block has becomes the drilling axis; without one the drilling axis stays.
void cycSelectParallelDrillAxis(const BlockWords& words, int32_t normalCode);
// The block has a word of an additional axis parallel to X, Y or Z.
bool cycParallelAxisWordPresent(const BlockWords& words);
// The parallel axis that drills now; none when the drilling axis is X, Y or Z.
ParallelDrillAxis cycParallelDrillAxis();
// The parallel axis a hole-cycle block drills with: one with an additional-axis word may
// choose one parallel to its normal (coordinate drill); the one chosen before stays until
// the cancel.
ParallelDrillAxis cycBlockDrillAxis(const BlockWords& words, const HoleCycleSpec& spec, int drill);
// Moves the parallel axis to level (a program value): its word laid over the block's and
// read as absolute by the refresh of the axis positions.
void cycMoveParallelAxis(const BlockWords& words, const ParallelDrillAxis& axis, double level);
// The refresh of the block's other additional-axis words, the drilling axis's hidden.
void cycRefreshBesideParallelAxis(const BlockWords& words, const ParallelDrillAxis& axis);
double cycParallelAxisLevel(const ParallelDrillAxis& axis);
// While it lives, the moves the cycles put are those of a parallel drilling axis: on a path
// with a tool-rotating axis they go as multi-axis records that carry that axis's value.
class CycParallelMoves {
public:
    CycParallelMoves(const BlockWords& words, bool parallel);
    ~CycParallelMoves();
    CycParallelMoves(const CycParallelMoves&) = delete;
    CycParallelMoves& operator=(const CycParallelMoves&) = delete;

private:
    bool on_ = false;
};
// The reference point of the parallel axis less its work offset.
double cycParallelMachineZeroLevel(const ParallelDrillAxis& axis);
// Where the drilling axis goes next: the plane normal's coordinate of the target, or the
// parallel axis by its word while the target keeps the tool where the plane axes hold it.
class CycDrillLevels {
public:
    CycDrillLevels(const BlockWords& words, int drill, const ParallelDrillAxis& parallel)
        : words_(words), drill_(drill), parallel_(parallel)
    {
    }
    void to(txpos& target, double level) const;
    // The offset the levels carry: none for the parallel axis's own values.
    double offset() const;
    int drill() const { return drill_; }
    const BlockWords& words() const { return words_; }
    bool parallel() const { return static_cast<bool>(parallel_); }
    const ParallelDrillAxis& parallelAxis() const { return parallel_; }

private:
    const BlockWords& words_;
    int drill_;
    ParallelDrillAxis parallel_;
};

// The first cycle block after another move takes the drilling-axis position as its levels;
// a parallel axis takes its own when the block has an additional-axis word.
void cycCaptureInitialLevel(const HoleCycleSpec& spec, const CycleAxes& axes, const ParallelDrillAxis& parallel = {});
// Hole i of the block (from 0), offsets included, the words in their mode; and the program
// position after it.
txpos cycHoleTarget(const BlockWords& words, const CycleAxes& axes, bool turning, long i);
void cycEndHole(const CycleAxes& axes, const txpos& target, double level);
// The mode in force, in which the moves below are put unless the caller gives the cycle's.
bool cycModalIncremental();
// A straight move to target (X, Y, Z) of the motion type and line kind; the program
// position follows it, less the offsets. incremental: the mode the move is put in.
void cycPutMove(const txpos& target, int motionType, int lineKind, bool incremental = cycModalIncremental());
// The positioning to a hole: a 45-degree rapid in two legs when that mode is on.
void cycPutPositioning(const txpos& target, int motionType, const CycleAxes& axes,
                       bool incremental = cycModalIncremental());
// A retract to the level with the return rate in place of the rapid rate, marked as the
// cycle's return.
void cycPutReturnMove(txpos target, int drillAxis, double level, int motionType,
                      bool incremental = cycModalIncremental());
// The rapid after that retract, marked as the cycle's return too.
void cycPutReturnRapid(const txpos& target, bool incremental = cycModalIncremental());
// The feed that drills the hole; while the hole check is on in a run it is recorded as a
// hole made by the active cycle.
// drill: the coordinate the cycle drills along (0 X, 1 Y, 2 Z); -1 the plane's normal.
void cycPutHoleFeed(const txpos& target, bool incremental = cycModalIncremental(), int drill = -1);
double cycMachineZeroLevel(int drillAxis);
// The return point of the drilling axis; false, and its absence reported at location, when
// none was stored.
bool cycReturnPoint(long location, double* level);
// The rotary words of the block move the table or head with the positioning, in one
// multi-axis record, the words in their mode; false when the block has none.
bool cycPutRotaryPositioning(const BlockWords& words, const txpos& target, int motionType);
void cycShowBottomLevel();
void cycShowCycleText();
// The compensation offsets every level and target of the expanders carries.
txpos cycOffsets();
// A count word (K, L) as the program wrote it: an axis keyword may have scaled the live word.
double cycWrittenCount(const BlockWords& words, wchar_t letter);
constexpr long kMaxCycleRepeats = 9999;
constexpr long kMsgNoReturnPoint = -2087;
