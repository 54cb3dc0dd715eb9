// The engine's feed-optimisation settings. The output switches and the three margins are
// the optimisation-output settings of the run options (settings exchange type 10); the
// rule values are kept here and exchanged as types 11 to 16.
#pragma once
#include <array>
#include <cstdint>

#include "gui_types.h"

#include "core/run_options.h"

enum OptFeedMode : int16_t { kOptFeedComputed = 0, kOptFeedSpecified = 1, kOptFeedProgrammed = 2 };

struct OptSettings {
    int16_t feedMode = kOptFeedComputed;
    double maxFeed = 1000.0, minFeed = 10.0, defaultFeed = 1000.0, pitch = 1.0, distance = 100.0;
    // set: blocks run under cutter radius compensation keep their feed
    int16_t onlyWithoutRadiusComp = 0;
    int16_t zAngle = 0;
    // mm/min feeds of slots 0 to 5 (down 90, 60, 30, up 90, 60, 30), then rates in % of
    // slots 6 to 11 in the same order
    std::array<double, 12> zAngleValues{100, 300, 600, 300, 600, 700, 100, 100, 100, 100, 100, 100};
    int16_t corner = 0, cornerTable = 0;
    double cornerAngle = 120.0, cornerBefore = 2.0, cornerAfter = 2.0, cornerRate = 50.0, cornerFeed = 300.0;
    std::array<double, 5> cornerRanges{}, cornerRates{}, cornerFeeds{};
    int16_t airCut = 0;
    double airSpeed = 1000.0, airNearSpeed = 0.0, airDistance = 0.0;
    int16_t approach = 0;
    double approachFeed = 0.0, approachRate = 100.0, approachDistance = 2.0;
    int16_t machineTime = 0;
    double overrideM = 1.0, overrideS = 100.0;
    int16_t anyChosen = 0; // the batch's OPTIMIZE chose at least one optimisation
};
OptSettings& optSettings();
// The switches of the optimisation-output word.
bool optOutputOn(uint32_t bit);
// The settings brought into their valid ranges before a run: negative margins 0, feeds and
// distances below 0 to their defaults, rates outside 0 to 100 to 100, the corner angle
// outside 0 to 180 to 120.
void optClampFeedSettings();

// The settings exchange of types 11 to 16: 0, or -1 for another type.
int optExchangeSettings(long type, tagGUIPackParams* params, bool set);
