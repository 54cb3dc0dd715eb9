// What of the engine start-up others call: the motion wiring, which callers driving motion
// without a full start-up (the motion benchmark) need as well, and the definition defaults.
#pragma once

// Motion sits below the works and the tools: it reaches the works' cut, the cut-volume
// accounting and the tool set-up through the sinks this sets.
void engConnectMotionSinks();
// The machine-definition defaults: the handler slots and stored callbacks of the dialect
// selection, and the first controller selected and initialised. Start-up and every
// definition read begin with them.
void engResetDefinitionDefaults();
