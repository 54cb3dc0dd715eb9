// The machine model during a run: the loaded model follows the axis value store step by
// step, every step is checked for colliding components before the axes move, and each
// colliding pair is reported (-5020) with the block that drove it.
#pragma once

constexpr long kMsgMachineCollision = -5020;
constexpr long kLocationMachineReport = 392;

// Model number of the loaded machine model, -1 when none is loaded.
long vmModelNumber();
// Loads a machine file as the run's model (collision check on); the model number or the
// model's status. The previous model is unloaded first.
long vmLoadModel(const wchar_t* path);
long vmUnloadModel();
// Brings the model to the run's start: status cleared, axes at the store's values.
void vmResetForRun();
// Checks the step from the current axis values to the targets and reports what collides;
// the model's result, 0 without a model.
long vmCheckCollisionNow();
// Moves the model's axes to the store's current values; the model's result.
long vmUpdateAxisPositions();
void vmReportCollisions(long flags);
// At the end of a block: closes the block's segment of the collision history, keeping the
// replay count's last blocks while the replay is on, none while it is off.
void vmCheckCollisionSteps();
