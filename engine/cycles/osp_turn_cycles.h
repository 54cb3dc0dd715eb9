// The OSP turning-centre cycles that drill, plunge and cut threads with a driven tool: the
// words as the program wrote them, the positioning record that turns C, the repetition of a
// cycle at equal C angles, and the pending return of a chained thread cut.
#pragma once
#include <initializer_list>

#include "handlers/pos_math.h"
#include "sl_types.h"
#include "core/engine_status.h"
#include "ncdata/block_words.h"

struct AddressDefinition;
struct KeywordDefinition;

// Most repetitions of one cycle block around C.
constexpr long kOspMaxRepetitions = 65535;

// Axis indexes of a turning cycle (0 X, 2 Z): the axis that drills or threads, the other.
struct OspTurnAxes {
    int drill = 2, side = 0;
};

// A word as written (no input-unit scaling); present or not.
bool ospWord(const BlockWords& words, wchar_t letter);
double ospWordValue(const BlockWords& words, wchar_t letter);
// The words with the present ones of letters halved when halve is set (diameters on a
// diameter-programmed lathe, read as radii): halved takes the words' own overlay (if any)
// and the halved copies, and the view returned reads it over the words' table, which stays
// as the block wrote it. halved must outlive the view.
BlockWords ospHalvedWords(const BlockWords& words, WordOverlay& halved, std::initializer_list<wchar_t> letters, bool halve);
// X words are diameters the cycles halve: a diameter lathe with X in diameter setting.
bool ospXIsDiameter(const BlockWords& words);
// A positioning or synchronised record (code 1621) to p with C at c: the rotary values of the
// path's kinematics, the interpolation tag, C as its last value (0 with withC false); the
// program position and C follow it. incremental: the mode the record's move is put in (the
// mode in force when not given).
void ospPutRotaryRecord(const txpos& p, double c, int motionType, double tag, bool withC, bool incremental);
void ospPutRotaryRecord(const txpos& p, double c, int motionType, double tag, bool withC = true);
double ospProgramC();
// The holes of a block at equal C angles: Q's integer part (0 counts 1), step 360 / n; false
// after reporting a count beyond the bound.
bool ospRepetitions(const BlockWords& words, long location, long& count, double& step);
// Reports the number at location with the block as detail; the block stays consumed.
void ospReport(long number, long location);
// An active axis conversion turns the block's words into the machine's before a cycle reads
// them.
void ospApplyAxisConversion(const BlockWords& words);
// The runs that only scan the program: the cycles move nothing there.
bool ospScanRun();
// Whether one of the block's M words is the code.
bool ospHasMCode(const BlockWords& words, int code);
// The block's F, run as an ordinary F word.
void ospApplyFeedWord(const BlockWords& words);

// The return a chained thread cut leaves for the cancel; null when none.
using OspThreadReturn = void (*)();
OspThreadReturn& ospPendingThreadReturn();
