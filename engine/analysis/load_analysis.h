// The cutting-load analysis of the 3-axis height grid: while it is on, each cutting step of
// an analysed tool is measured as the grid cuts it (the deepest cut and the width of the
// cells it lowered across the move) and kept as one record of the run's load file.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sl_types.h"
#include "core/engine_status.h"
#include "core/made_at_first_use.h"


// One analysed step.
struct LoadRecord {
    double sequence = 0; // the block's N number (0 without one)
    int32_t tool = 0;
    double feed = 0, speed = 0;
    double depth = 0, width = 0; // millimetres
    double load = 0;             // removal rate, mm3/min (per spindle turn: mm3)
};

// The lowest and highest removal rate (mm3/s) of the block being run while load rate
// tracking is on and the feed optimisation is off, with the spindle speed at each; a lowest
// rate below 0 means none was kept yet. topSpeed is the highest spindle speed seen under
// constant surface speed.
struct RateExtremes {
    double lowest = -1.0, highest = -1.0;
    double lowestSpeed = 0.0, highestSpeed = 0.0, topSpeed = 0.0;
    int64_t block = -1; // the text position of the block they belong to
};

// What the accounting of a move by revolutions needs at its end.
struct RevolutionMove {
    bool open = false;    // the move may be stepped by revolutions
    bool stepped = false; // it was: its steps did the accounting
    double cutTime = 0.0, cutLength = 0.0; // the run's totals when it began
};

struct LoadState {
    int32_t settings = 0; // kLoad* bits
    double optFeedMax = 2000, optFeedMin = 10, optFeedPitch = 10, optPitchPerTurn = 0.01;
    std::wstring optFile;
    int16_t optSaveNcDir = 0;
    std::vector<LoadRecord> records;
    // analyse flags the user changed, by tool list and number; every other tool is analysed
    std::map<std::pair<long, long>, int16_t> toolChoices;
    bool speedReported = false; // the missing feed or speed is reported once a record set
    double maxStepVolume = 0.0; // the largest volume one step removed, under load maximum only
    RateExtremes rates;
    RevolutionMove move;
};
// Read at every move and step of a run.
struct LoadStateTag;
inline LoadState& loadState() { return MadeAtFirstUse<LoadState, LoadStateTag>::get(); }

// The observer calls of the stock's cut, installed while the analysis is on: the step opens
// before the sweep, each lowered cell adds to it, and the step closes into a record.
void loadWriteCuttingLoad(const txpos& a, const txpos& b, double toolRadius);
void loadGridCellCallback(double x, double y, double before, double after);
void loadCloseStep();
// One tab-separated line of the load file: N, tool, F, S, depth, width, load.
std::wstring loadWriteRecordLine(const LoadRecord& record);
// Installs or removes the grid observer to match the settings.
void loadApplySettings();

// The per-revolution analysis of a straight cutting move: whether this move is analysed (the
// analysis and its per-revolution evaluation on, a cutting run, a cutting move, the path's
// tool chosen for the analysis) and the feed per revolution as its step.
bool loadRevolutionSteps(int16_t motionType, double* stepLength);
// The analysis and its per-revolution evaluation on, a cutting move, the path's tool chosen:
// its moves are accounted revolution by revolution whenever a cutting run steps them.
bool loadAnalysesEveryRevolution(int16_t motionType);
// A move begins: true when the analysis may step it by revolutions (its end must then be
// accounted with motAccountCutMove).
bool loadBeginMove(int16_t motionType);
// A move ends: true when it was stepped by revolutions, so its steps did the accounting and
// the move adds nothing of its own; under load maximum only its largest step becomes the
// move's cutting-graph record.
bool motAccountCutMove();
// One step's accounting: the volume before it, opened before the step cuts; closed after it
// cut from p to q into the cutting graph, the tool's and the run's cut volume.
double loadBeginCutStep();
void loadAccountCutStep(double before, const txpos& p, const txpos& q);
// Appends a cutting-graph record of the current block (volume, time in seconds, length);
// true when one was appended.
bool motGraphCutRecord(double volume, double seconds, double length);
