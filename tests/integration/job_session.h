// The example job as a user would set it up: the engine started in the tile-stock
// edition, the machine definition, the tools of channel 0, the box stock as work 0, then
// the NC program run to its end. Shared by the integration test and the benchmark.
#pragma once
#include <cstdint>
#include <string>

#include "integration/example_job.h"
#include "sl_types.h"

struct JobFiles {
    std::wstring mch, tol, nc;
};

// The job's files in the examples folder.
JobFiles jobExampleFiles();

// Starts the engine with its data folder and cutting switched on; a single pool worker
// when asked, else the engine's own choice; in the edition of that start-up flag (-1: the
// tile-stock edition). 0 on success.
int jobStartEngine(const std::wstring& dataFolder, bool singleWorker, int edition = -1);

// The tile stock's default and coarsest fineness.
int jobDefaultFineness();
int jobCoarsestFineness();
// The fineness a test cuts the job at: the default, the coarsest under the sanitizers, whose
// instrumented cutting would otherwise take minutes (the figures the tests check hold at both).
int jobTestFineness();

// Reads the definition and the tool file and builds work 0 as the job's box stock at the
// fineness; 0, or the first failure.
long jobLoad(const JobFiles& files, const ExampleJob& job, int fineness = jobDefaultFineness());
// Builds (or builds anew) work 0 as the job's box stock; 0, or the failure.
long jobBuildStock(const ExampleJob& job, int fineness);
// Sets work id of unit 0 to a box of the size with its lower corner at the point and builds
// the works: 0, or the first failure.
long jobBuildBoxWork(int32_t id, const txpos& size, const txpos& corner, int fineness);

// Opens the program and runs it to its end; 0, or the program loader's failure.
long jobRun(const std::wstring& program);

// Volume of work 0's tile stock once every queued subtraction has landed; -1 without one.
double jobStockVolume();

// The example job's program with its bolt circle of six holes drilled by G81 (T3) instead of
// the macro's feed moves.
std::string jobBoltCircleByG81();
