// The engine start-up's wiring that callers driving motion without a full start-up (the
// motion benchmark) need as well.
#pragma once

// Motion sits below the works and the tools: it reaches the works' cut, the cut-volume
// accounting and the tool set-up through the sinks this sets.
void engConnectMotionSinks();
