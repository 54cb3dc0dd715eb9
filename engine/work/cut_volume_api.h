// The run's cut-volume switch, which the host sets for the tools of the current channel.
#pragma once

// While it is on (guiBatchSetCutVolume), every cutting move of a tool whose cut-volume flag
// is set adds what it removed to the run cut volume.
bool& wrkCutVolumeSwitch();
