// Time the boolean has spent in each of its stages, summed over every call since the process
// began: what a benchmark reads to say where a cut's time goes.
#pragma once

namespace brb {

enum class Stage { Bind, Symbols, Loops, Spread, Cut, Classify, Collapse, Install, Count };

struct StageClock {
    double seconds[static_cast<int>(Stage::Count)]{};
    long calls = 0; // calls that reached the first stage
};

StageClock& stageClock();
const char* stageName(Stage stage);

} // namespace brb
