// The run's playback at the animation speeds: a step of a run takes its share of the
// machine time, sped up by the speed's factor, with the tool drawn on its way.
#pragma once
#include "sl_types.h"

// The factor machine time is sped up by at each slider position (0 slowest): the level's
// frame time (run options) over a frame's; 0 for the fastest position, which runs flat out.
double viewPlaybackFactor(int slider);
// Plays the current path's steps up to `to` in the active view, from where the tool was last
// drawn, once they owe a frame's time; nothing in a batch, at the fastest speed or for the
// path's first step. The run's stop flag ends it at the next frame. Called under the engine
// lock, which each frame's wait releases.
void viewPlayStep(const txpos& to, int stepType);
// The next step of every path is its first (a reset).
void viewForgetPlayedSteps();
