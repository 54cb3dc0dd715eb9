// The run's cut volume of a cutting move, for the cutting graph and the analyses: a move's
// accounting opens and closes around it, and the queued accounting of a stock engine whose
// cuts run as tasks (the tile stock) is reached through its slots; with another engine
// those calls do nothing.
#pragma once
#include <cstdint>

class tagToolList;

// Opens a cutting move's accounting when the switch, the run and the move's tool (null for
// none) ask for it (tile stock: queues the init task); false when the move is not accounted.
bool anlBeginMoveCutVolume(int16_t motionType, const tagToolList* tool);
// Closes the accounting of a move opened above with its cutting-graph record. Tile stock: a
// task adds what the move removed to the record, the run cut volume and *alsoInto once the
// move's subtractions have run. Grid stock: the record takes what the move's steps added to
// the run cut volume; alsoInto is not written.
void anlEndMoveCutVolume(double* alsoInto = nullptr);

// The engine's queued accounting (see the slots of the same names in stock_engine.h).
void cutOpenCutVolume();
void cutCloseCutVolume(float* single, double* out1, double* out2);
void cutCloseCutVolumeKeepMax(double* maximum, double* out1, double* out2);
void cutTakeMaxCutVolume(float* single, double* maximum);
// 0 with an engine that keeps no such count.
double cutTotalCutVolume(bool wait);
