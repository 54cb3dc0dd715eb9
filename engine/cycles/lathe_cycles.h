// The lathe canned cycles: the controller's lathe-cycle slot and the last finished cycle,
// the steps every cycle handler takes on them, the contour capture, the mirrored output
// of the cycles' moves, the contour walks and the area roughing the executors call.
#pragma once
#include <cstdint>
#include <string>

#include "core/nc_word_defs.h"
#include "sl_area.h"
#include "txl_lathe_cycle.h"
#include "core/engine_status.h"

constexpr long kMsgLatheCycleOpen = -2055;
constexpr long kMsgLatheContour = -2056;
constexpr long kMsgLatheNoSlot = -2057;
constexpr long kLocationContourEnd = 155;

// Parameter slots of the record.
enum LatheSlot : int {
    kSlotStartX = 0, kSlotStartY = 1, kSlotStartZ = 2,
    kSlotP = 3, kSlotQ = 4, kSlotU = 5, kSlotW = 6, kSlotI = 7, kSlotK = 8,
    kSlotDepth = 9, kSlotFeed = 10, kSlotSpeed = 11, kSlotTool = 12,
    kSlotRetract = 21, kSlotSwitch = 22, kSlotContourType = 23, kSlotFeedFirst = 24,
    kSlotOptionValue = 25, kSlotIncreaseOn = 26, kSlotIncrease = 27, kSlotContourKind = 28,
};

// Output kinds of a cycle move (ncOutputCycleMove's kind bits).
enum LatheMoveKind : int16_t {
    kLatheRapid = 0, kLatheCut = 1, kLatheArcCw = 2, kLatheArcCcw = 4, kLatheFeed = 8,
};

// The jump the program flow makes for the cycles (installed by the controllers, which own
// the program flow): the block with a sequence number, and a text position.
struct LatheCycleFlow {
    int64_t (*gotoWord)(wchar_t letter, double value) = nullptr;
    int64_t (*jumpToText)(int64_t position) = nullptr;
    int64_t (*gotoLabel)(wchar_t letter, const std::wstring& label, int direction) = nullptr;
};
void lcSetProgramFlow(const LatheCycleFlow& flow);
// The text position of the block after the one being run, and the jump there.
int64_t lcBlockAfterRunning();
void lcJumpToText(int64_t position);
// Makes the block labelled N label (searched back, then forward) the next one; false, the
// program position unchanged, when there is none.
bool lcGotoLabel(const std::wstring& label);
// Makes the block with sequence number N value the next one; false when there is none.
bool lcGotoSequence(double value);
// Frees what a controller's slot held and the last finished cycle: the controller's reset.
void lcReleaseCycle(void* cycle);
// The controller's end of block while its slot holds a record.
void lcEndOfBlock();

// Record slots.
inline bool lcGiven(const tagLatheCycle* r, int slot) { return r->given[slot] != 0; }
inline double lcValue(const tagLatheCycle* r, int slot, double absent = 0.0)
{
    return r->given[slot] ? r->slots[slot] : absent;
}
inline void lcSet(tagLatheCycle* r, int slot, double value)
{
    r->slots[slot] = value;
    r->given[slot] = 1;
}

// The controller's cell for the cycle in progress (no cell when it offers none), and the
// last finished cycle.
struct LatheCycleCell {
    void** cell = nullptr;
    tagLatheCycle* record() const { return cell ? static_cast<tagLatheCycle*>(*cell) : nullptr; }
    void set(tagLatheCycle* r) const { *cell = r; }
    explicit operator bool() const { return cell != nullptr; }
};
LatheCycleCell lcSlot();
tagLatheCycle*& lcLastCycle();

// Handler steps. Each report names the block and marks it consumed, so that the parser
// does not run its words as an ordinary move.
void lcReport(long number, long location);
// The slot, or no cell after reporting -2057.
LatheCycleCell lcTakeSlot(long location);
// The rule for a record already in the slot: true when the handler goes on to make a
// fresh record, false when the block is done (nothing to do in a look-ahead pass, a
// pre-scanned G70 kept, or another cycle reported and retired).
bool lcExistingRecordRule(LatheCycleCell slot, int ownCode, long location);
// Frees the last cycle and any record in the slot and puts a fresh one there; null after
// reporting -100.
tagLatheCycle* lcNewRecord(LatheCycleCell slot, int code, long location);
// Starts the capture of the contour blocks; false after reporting -100.
bool lcStartCapture(tagLatheCycle* r, LatheCycleExecutor executor, long location);
// Moves the slot's record to the last cycle, clears the slot and the capture.
void lcRetire(LatheCycleCell slot);
// Notes in a direction summary (0 none, 1 up, 2 down, 3 both) a move from one value to another.
void lcTrackDirection(int16_t& summary, double from, double to);
// The motion hook of the capture.
long lcContourCaptureHook(int code, const double* values, int16_t motionType, int pathClass);
// 0 when the contour never goes back towards the start face (type 1: nor towards the axis).
int lcCheckContourMonotonic(const tagArea* area, int type);
// Emits one move of a cycle given in the canonical frame, mirrored back into the program's.
void lcOutputMirroredSegment(const tagLatheCycle* r, int16_t kind, double x, double y, double z, double i,
                             double j, double k);
// A rapid or straight cut to (u, v) of the canonical frame.
void lcRapidTo(const tagLatheCycle* r, tagfposuv p);
void lcFeedTo(const tagLatheCycle* r, tagfposuv p);
void lcMoveTo(const tagLatheCycle* r, tagfposuv p, bool atFeed);
// The block's words as the program wrote them, before the axis handlers of the block scaled
// them, halved diameters or moved one address's word to another: what a cycle reads its
// words from. The cycle's entry takes them once and hands them to the helpers below.
BlockWords lcWrittenWords();
// A word of the written block in program units (written without a point: least
// increments); 0 when absent.
double ncScaledWordValue(const BlockWords& written, wchar_t letter);
bool lcWord(const BlockWords& written, wchar_t letter);
// The word as stored (sequence numbers and counts).
double lcStoredWord(const BlockWords& written, wchar_t letter);
// A word in program units into a slot when the block has it; F, S and T into theirs.
void lcStoreScaled(const BlockWords& written, tagLatheCycle* r, int slot, wchar_t letter);
void lcStoreFeedWords(const BlockWords& written, tagLatheCycle* r);
// P and Q present, Q after P, into their slots; false after reporting.
bool lcTakeSequenceRange(const BlockWords& written, tagLatheCycle* r, long location);
// X words are diameters on this machine.
bool lcDiameterX(const BlockWords& words);
// The option text n (from 0) of a keyword's definition read as a number; 0 when empty.
double lcOption(const KeywordDefinition* def, int n);
bool lcOptionIsOne(const KeywordDefinition* def, int n);
// The cycle's feed: when given, the block's feed is the cycle's F in the feed mode in force
// (per revolution only while the spindle turns); without it the feed in force cuts. The feed
// before is saved and given back by lcRestoreFeed.
void lcSetCycleFeed(bool given, double value);
// A thread's feed: its lead per revolution, or the lead times the speed per minute.
void lcSetThreadFeed(double lead);
void lcRestoreFeed();

// Contour walks of the executors.
tagfposuv lcEndPrimitivePoint(const tagArea* area);
tagPrimList* lcEndPrimitive(const tagArea* area);
txpos lcOutputAreaContour(const tagLatheCycle* r, const tagArea* area, bool feedFirst, double du, double dv);
void lcOutputContour(const tagLatheCycle* r, tagPrimList* first, tagfposuv a, tagPrimList* last, tagfposuv b);
// Moves captured after block Q's last move (blocks that Q itself ran) follow the cycle.
void lcOutputTrailingMoves(const tagLatheCycle* r, const tagArea* area);
// Draws the contour of the cycle in the slot, else of the last one.
void lcDrawCycleArea(int flags);
// The element of that contour under the window point (top-left origin) of the view, in a
// selection pass of its own: appended to the pick list with its ends and centre in program
// coordinates and the block that made it. 1 when one was hit, 0 when none, kEngFailed without a view
// or a contour.
long lcPickContourElement(struct SLview* view, int x, int y);

// Area roughing: straight levels, straight levels with a second allowance, pockets.
struct AreaPassValues {
    tagfposuv start;   // the contour's first point
    double depth = 0;  // first level step
    double feed = 0;   // 0: the feed in force
    double retract = 0;
    int growth = 0;    // percent the step changes after each level
    int approachAtFeed = 0;
    int contourMode = 0;
    double clearance = 0;
};
long lcAreaContourPass(const tagLatheCycle* r, tagArea* area, const AreaPassValues& v);
long lcAreaFinishContour(const tagLatheCycle* r, tagArea* finish, tagArea* rough, const AreaPassValues& v);
long lcAreaRoughingPasses(const tagLatheCycle* r, tagArea* finish, tagArea* rough, const AreaPassValues& v);
// A copy of source closed by a line from its end up to level v; null when none is needed.
tagArea* lcReplaceArea(tagArea** slot, double level, tagArea* source);
void lcFreeAreaSlot(tagArea** slot);
