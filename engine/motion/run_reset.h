// Brings the motion side of the engine back to a known state before a run.
#pragma once

void motResetRunState();
