// The engine's side of the asynchronous tile subtraction: cut-volume accounting as serial
// pool tasks, the total cut volume of all works, the collection of each stock's subtract
// result after a run or single block.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

// Queue serial tasks, so each runs after every subtraction pushed before it. The pointers
// are written on a worker: the caller keeps them alive until a later wait.
void trxBassCutVolumeInit();
void trxBassCutVolumeTermAsync(float* single, double* out1, double* out2);
void trxBassCutVolumeUpdateMaxAsync(double* maximum, double* out1, double* out2);
void trxBassCutVolumeTermMaxAsync(float* single, double* maximum);

// With wait: the volume the works' subtractions removed since their stocks were built or
// since the last total (accounting is reopened); without: what the stock objects kept.
double wrkTotalCutVolume(bool wait);

// Reads and resets every tile stock's subtract result, marks changed works, reports failures.
void wrkCollectSubtractResults();

// At the run-state reset: waits for the pool (its tasks write the run totals) and restarts
// every stock's own removed-volume count.
void tileInitRunCutVolume();

