// Wakes every thread waiting in GetMessageW so that it looks at its timers again (the
// clock moved or was replaced).
#pragma once

void platWakeAllQueues();
